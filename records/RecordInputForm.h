#pragma once
// The record input form as the record operations open it: one new form for
// each operation, set up, shown modally over an owner window, its result read
// and the form given back. The window (dlgInputEx, in records/forms) installs
// its maker; until it is built the stand-in tells the operator that
// "资料录入" is not built yet and closes as a form closed without saving.
// Tests install a fake.
#include "platform/db/Recordset.h"
#include <QString>
#include <functional>
#include <memory>

class QWidget;
namespace db { class Connection; }
namespace forms { class Form; }
namespace grid { class GridModel; }

// What Init hands the form.
struct RecordInputSetup {
    int Oper = 2;                     // 2 and 8 add, 3 change, 5 approve
    long GridType = 0;                // the table's DBTblList identifier
    long ParentID = 0;                // the group or parent the record is filed under
    grid::GridModel* Grid = nullptr;  // the caller's grid, or none
    db::RecordsetPtr Rs;              // the record (empty for an add), or none when it would not open
    QString Detail;                   // a description of the record the new one belongs to
    db::Recordset* ParentRs = nullptr;
    QString TableGroup;
    long MsgID = 0;                   // the rights object the save tests
};

// The result of the form: 1 once it saved the record, 2 when it closed
// without saving (what Init leaves there).
enum : int { inputSaved = 1, inputNotSaved = 2 };

class RecordInputForm {
public:
    virtual ~RecordInputForm() = default;
    // Keeps the set-up and puts 2 into the result.
    virtual void Init(const RecordInputSetup& setup) = 0;
    // The connection the form reads and writes through instead of the open set's.
    virtual void SetDbAdo(db::Connection* conn) = 0;
    virtual void SetNeedAuth(long needAuth) = 0;
    // The parent record of a new child record.
    virtual void SetPID(long parentID) = 0;
    // The related record (the plan row a repair or inspection record carries out).
    virtual void SetRelID(long relID) = 0;
    // A group chosen in the group tree of a browse form the input form
    // opened as picker: the group's identifier, its text and the group
    // table; it goes into the form's group field.
    virtual void SetSelGroup(long groupID, const QString& groupText, const QString& groupTable) = 0;
    // Shown modally over owner; returns when the operator has closed it.
    virtual void ShowModal(QWidget* owner) = 0;
    // 1 or 2, as above.
    virtual int Ret() const = 0;
};

// The record input form a window is (the window implements the interface
// beside forms::Form), or null; a picker that the form opened finds it so.
RecordInputForm* InputFormOf(forms::Form* window);

// Makes a new form for one operation.
using RecordInputMaker = std::function<std::unique_ptr<RecordInputForm>()>;

// Installs the maker of the form (empty: the stand-in again); returns the one before.
RecordInputMaker InstallRecordInputForm(RecordInputMaker maker);

// A new form from the installed maker.
std::unique_ptr<RecordInputForm> NewRecordInputForm();

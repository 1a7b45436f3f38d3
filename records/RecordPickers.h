#pragma once
// The record pickers as set-ups of the browse form, and the small record
// helpers around the browse form.
//
// A picker opens the browse form in pick mode, modally, over the main
// window (SelectUserEx: over the calling form), with the calling form as the
// window the chosen rows are handed back to (its SetControlText). What each
// picker sets up is a list of calls on the browse form, made in their order
// after the form is created and before it is shown; the browse module plays
// them onto its form (ApplyPickerPlan there) and shows it.
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; class Recordset; }
namespace grid { class GridModel; }

// One set-up call of the browse form.
struct PickerCall {
    enum Kind {
        Init,          // Init(number, calling form): 1 vendors, 2 customers, 3 members, 6 equipment, 7 employees
        InitEx,        // InitEx(number, text = "DBTblList", calling form)
        SetParm,       // the caption (text)
        SetHideToolBar,
        SetShowProp,
        SetShowNav,
        SetShowTree,
        SetMulInsert,
        SetSqlCont,    // the extra condition (text), from the program, never the operator
    };
    Kind kind;
    long number = 0;   // the list, or the flag of a setter
    QString text;
    bool operator==(const PickerCall& o) const { return kind == o.kind && number == o.number && text == o.text; }
};

struct PickerPlan {
    QList<PickerCall> calls;
    bool overCaller = false; // shown over the calling form, else over the main window
};

// The customers, or the members while the member switch is on; an empty
// caption keeps the form's own. The first customer picker of the run in the
// product 22 turns the member switch on for the rest of the run
// (glngUseMember(), controls/ValueLists.h).
PickerPlan CustomerPicker(bool multi, const QString& caption);
PickerPlan VenderPicker(bool multi, const QString& caption);
// The equipment, narrowed by a condition the program makes.
PickerPlan EquipPicker(bool multi, const QString& sqlCont);
PickerPlan EmployeePicker(bool multi);
// The users: with the user groups (UseGroup 1) list 523 with its
// navigation, else list 533 without.
PickerPlan UserPicker(bool multi, bool useGroups);
// The users over the calling form: list 5121 with navigation and tree, or 533.
PickerPlan UserExPicker(bool useGroups);
// The tables of DBTblList 4018 (without tool bar) and 4139 (its tool bar stays).
PickerPlan ZLObjPicker();
PickerPlan XMObjPicker();

// Whether the user groups are in use (system parameter UseGroup = 1).
bool UseUserGroups();

// The records of table whose value of field occurs more than once, into the
// grid's data rows (the rows are replaced). The browse form passes "Code",
// "BarCode" and "Name" of the table or view it lists; names that are no
// plain identifiers fail without a statement, and so does a failed load.
Result FindSameRecords(const QString& field, grid::GridModel* grid, const QString& table);
// Its statement.
QString FindSameStatement(const QString& field, const QString& table);

// The two text blocks of the browse form's detail pane for the current record
// of rs: "caption: value" + CR LF per column of the grid type's definitions
// (gGridDisps), from the first to the second-to-last, leaving out hidden
// columns and the column keyed "groupname"; positions 1 to 19 into first, 20
// on into second. A field rs lacks shows an empty value. No record: the
// texts are left as they are (Ok). A grid type the cache does not hold fails.
Result FillDetailInfo(db::Recordset* rs, long gridType, QString& first, QString& second);

// The equipment identifiers issued to a project (v_Equip_IODOut by
// ProjName, bound), joined by "," in the view's order; none: the empty text.
Result GetProjOutEquipIDs(db::Connection& c, const QString& projectName, QString& ids);

// Whether a record-set field type is a date (7, 133, 134, 135); the numeric
// and kind tests are IsNumericType and GetFieldKind (core/RecordHelp.h).
bool IsDateType(int fieldType);

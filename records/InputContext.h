#pragma once
// What the record input form hands the engines that act on its record: the
// field rules and defaults (records/InputRules.h), the sub-record rows
// (records/InputSubRows.h) and the asset-sheet rules a module installs
// (records/InputAssets.h). The form fills it once it has read its table
// definition and keeps it up to date (the record's ID after the first save).
#include <QString>
#include <memory>

class ControlItems;
class InputFormHost;
namespace db { class Connection; class Recordset; }
namespace forms { class Form; }
namespace grid { class GridModel; }

struct InputContext {
    db::Connection* Conn = nullptr;   // the connection the form reads and writes through
    forms::Form* Form = nullptr;      // the input form (owner of pickers and messages)
    ControlItems* Ctrls = nullptr;    // the input controls laid out from the table definition
    grid::GridModel* SubGrid = nullptr;  // the sub-record rows, or none
    long GridType = 0;                // the table's DBTblList identifier
    QString TableName;                // the record's table
    QString SubTable;                 // its sub-record table (DBTblList TableSub), or empty
    QString RelField;                 // the sub-record column that names the record (DBTblList RelField)
    QString SubTableView;             // the view the sub-records are read from (empty: SubTable)
    int PropType = 0;                 // form kind: 1 goods lines, 6 asset sheet, 7 bar codes only, else 0
    bool JYDone = false;              // the JYState control no longer reads "在检" (its click rule sets it)
    int Oper = 2;                     // 2 and 8 add, 3 change, 5 approve, below 0 view only
    long RecordID = 0;                // the record's ID once stored, else 0
    long ParentID = 0;                // the group or parent a new record is filed under
    long OwnerID = 0;                 // the owner record (an equipment for its sheets), or 0
    long RelID = 0;                   // the related record (a plan row), or 0

    // Kept by the form, read and written by the field rules (records/InputRules.h).
    QString TableGroup;               // the group table of the records (DBTblList TableGroup or the caller's)
    long MsgID = 0;                   // the table's permission object
    std::shared_ptr<db::Recordset> Record;  // the record as loaded (positioned on it; none or empty for an add)
    std::shared_ptr<db::Recordset> Owner;   // the owner's row (of TableGroup), or none: read by OwnerID when needed
    InputFormHost* Host = nullptr;          // the form's fixed controls the rules reach, or none
    bool Ready = false;               // the form is laid out after opening: until then change, validate and click do nothing
    bool Changed = false;             // the record changed since it was loaded or saved (the rules set it)
    QString SelKey;                   // the field the picker opened last fills (SetControlText reads it)
};

// The fixed controls of the input form that field rules act on. The form
// implements it and hands it over in InputContext::Host; every function does
// nothing until then.
class InputFormHost {
public:
    virtual ~InputFormHost() = default;
    // The button cmdAddLike ("入库确定" of the issue sheet): shown or hidden.
    virtual void ShowAddLike(bool shown) { (void)shown; }
    // The tool bar's "OK" button.
    virtual void EnableOK(bool enabled) { (void)enabled; }
    // The form closes without saving (a new record that must not be entered).
    virtual void CloseForm() {}
};

#pragma once
// Adding, copying, changing and approving one record of a DBTblList table
// through the record input form (records/RecordInputForm.h): the rights test
// before anything opens, the record set the form gets, the child rule, the
// owner window, the result and the action-log row.
//
// Operations: 2 add a new record, 8 add a new record like the selected one,
// 3 change the selected record, 5 open it for approval; any other number is
// passed on. Before the form opens the rights test counts 8 as the add right
// (2) and 3 as the browse right (1); the change right is the form's, at its
// save. The result is the form's: 1 it saved at least once, 2 it closed
// without saving; 0 when nothing was opened (right refused, no record, the
// child rule, an error before the form closed).
//
// The action-log row ("增加" for 2 and 8 without a code, the code being the
// new record's; "修改" for the others with the selected record's code) is
// written only after a save (result 1), when action logging is on.
// Table names come from the definitions, never from the operator; a name
// that is no plain identifier opens no record set. Record identifiers are
// bound.
#include <QString>

class QWidget;
namespace db { class Connection; class Recordset; }
namespace grid { class GridModel; }

struct RecordEditCall {
    int Oper = 2;
    long ParentValue = 0;             // the group or parent a new record is filed under
    grid::GridModel* Grid = nullptr;  // its current row names the selected record ("ID", "Code")
    long GridType = 0;                // the DBTblList identifier of the table
    QString TableName;
    QString Detail;                   // a description of the record the new one belongs to
    db::Recordset* ParentRs = nullptr;
    QString TableGroup;
    long MsgID = 0;                   // the rights object; 0 or less: no rights test
    db::Connection* Conn = nullptr;   // null: the open account set
    long AddChild = 0;                // 1: the new record becomes a child of the selected one (one level only)
    long RelID = 0;                   // above 0: the related record (SetRelID)
    long NeedAuth = 0;
    long RecordID = 0;                // above 0: this record instead of the grid's current row (also without a grid)
    // The window that holds the grid; the form is shown over it. Null (no
    // grid, a grid on the workspace): over the main window.
    QWidget* Owner = nullptr;
};

// The general entry.
int ObjectAddEdit(const RecordEditCall& call);

// Changes the record named by the current row of a mixed result list (columns
// "OrderID", "OrderType", "ObjID", "TableName"): operation 3 without a rights
// test (the form tests the change right at its save), over the main window,
// nothing logged.
int ObjectEditFind(grid::GridModel* grid, db::Connection* conn, long msgID);

// Carries out a repair or inspection plan row (the grid's current row, its
// "ID"): adds the repair record ("equip_wxjh" → Equip_WX, list 6003) or the
// inspection record ("equip_jyjh" → Equip_JYJLM, list 6022) filed under
// parentID and pointing back to the plan row. Any other plan table opens
// nothing (0).
int ObjectAddExec(grid::GridModel* grid, const QString& planTable, long parentID, const QString& detail);

// The right an operation is tested against before the form opens: 8 → 2, 3 → 1, any other itself.
int RightOfOperation(int oper);

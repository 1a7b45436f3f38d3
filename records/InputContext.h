#pragma once
// What the record input form hands the engines that act on its record: the
// field rules and defaults (records/InputRules.h), the sub-record rows
// (records/InputSubRows.h) and the asset-sheet rules a module installs
// (records/InputAssets.h). The form fills it once it has read its table
// definition and keeps it up to date (the record's ID after the first save).
#include <QString>

class ControlItems;
namespace db { class Connection; }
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
    int Oper = 2;                     // 2 and 8 add, 3 change, 5 approve, below 0 view only
    long RecordID = 0;                // the record's ID once stored, else 0
    long ParentID = 0;                // the group or parent a new record is filed under
    long OwnerID = 0;                 // the owner record (an equipment for its sheets), or 0
    long RelID = 0;                   // the related record (a plan row), or 0
    QString SelKey;                   // the field whose picker is open (its button was clicked), or empty
};

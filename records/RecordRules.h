#pragma once
// The edit and delete rules of master records and simple documents, and
// their deletion with the dependent rows.
//
// Rules, for one record (CanEditRecord) and for every selected row of a grid
// (CanEditRows), each refusal told in its warning box:
// - the user Admin (Sys_Users, the name in any letter case) is never changed
//   or deleted;
// - without a rights object (0) that is the only rule; a holder of the
//   audit right (right 5 of the rights object) passes the other two; without it:
// - a record of a table under approval (field AuthStatus) whose AuthResult
//   is neither empty nor "未通过" is refused;
// - with the system parameter OnlyOperMe 1 a record made by another user
//   (BillMan neither empty nor the logged-in user) is refused.
//
// The relation table SysTblRelD (system database) names, per master table,
// its dependent tables: TableRel (names joined by "|"), RelKey (their
// column(s) holding the record's value, joined by ","), RelField (the
// record's field(s) whose values those columns hold, joined by ","; empty:
// the record's ID), RelKey2 (a further column that must equal the list
// identifier of the master table, for tables several masters share) and
// RelMode: 0 the dependent rows are deleted with the record, 1 a dependent
// row refuses the delete (the record is in use, such as a customer's code
// in bills). A rule with several fields pairs them: the dependent rows are
// those that hold every one of the record's values (a bill header holds the
// customer's code and name), an empty value matching an empty or Null
// column; a record whose values are all empty names no rows. A rule without
// fields has one key column. A dependent table the set does not hold has no
// rows.
//
// Deleting a record is one transaction: its row, its action-log row
// (forced), the dependent rows of SysTblRelD, its approval rows
// (OA_AuthStep, OA_FlowAuthList by DBID and ObjID, HT_Auth by OrderType and
// OrderID), and with the dependents flag the bills and rows of the detail
// tabs and of the detail table. A failing step takes the whole record back:
// its row and its dependents stay, and the operator is told. Table and
// column names come from the definitions (plain identifiers only); values
// are bound.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace grid { class GridModel; }

// May the record be changed or deleted? A refusal has shown its box; a record
// that is not there may. A record that cannot be read is refused, told.
bool CanEditRecord(long msgID, long recordID, const QString& table);

// CanEditRecord for each selected row ("ID") in selection order, stopping at
// the first refusal; false when no row is selected.
bool CanEditRows(long msgID, grid::GridModel* grid, const QString& table);

// One relation row of SysTblRelD.
struct TableRelation {
    QStringList tables;   // TableRel split at "|", blanks dropped
    QStringList keys;     // RelKey split at ","
    QStringList fields;   // RelField split at ","; empty: ID
    QString key2;         // RelKey2
    int mode = 0;         // 0 delete with the record, 1 refuse the delete
};

// The relation rows of a master table (compared without letter case), from
// the system database, or from the shipped one when the run's copy is older
// and lacks the table. No rows: nothing depends on the table.
Result LoadTableRelations(const QString& table, QList<TableRelation>& out);

// The first reason why the record (its field values read from table) may not
// be deleted because a dependent row refuses it, or empty when none does;
// a failed test is a failure.
Result RecordInUse(db::Connection& c, const QString& table, long listID, long recordID,
                   const QList<TableRelation>& relations, QString& inUse);

// One detail tab of the browse form as the delete reads it: its table and,
// for a tab of bills, their bill type.
struct DeleteTab {
    QString TableName;
    long OrderType = 0;
};

struct DeleteCall {
    long ListID = 0;                  // the DBTblList identifier of the table
    long MsgID = 0;                   // the rights object; 0: only the administrator rule
    grid::GridModel* Grid = nullptr;  // its selected rows are deleted ("ID", "Code", "Name")
    QString TableName;
    bool DelDependents = false;       // also the tabs' rows (ObjID = the record; not bills) and the detail table's
    QList<DeleteTab> Tabs;
    QString DetailTable;              // rows by BillCode = the row's Code, by PID = its ID
};

// Deletes the selected rows: the delete right (4), CanEditRows, the in-use
// relations of every row, the confirmation, then one transaction per record
// from the last selected row to the first; a deleted record's grid row goes.
// The first record that fails stops the work: it stays whole, the operator
// is told ("删除失败：" and the reason) and the failure comes back without a
// reason. The remaining rows are renumbered (and OrderNo with them where the
// table has it). A refusal or a No comes back as a failure without a reason;
// deleted (when given) counts the records deleted.
Result ObjectDel(const DeleteCall& call, int* deleted = nullptr);

// One record in the caller's transaction on c (steps as above); the grid
// row's code and name make the log row. A record no longer there (another
// station deleted it) is no failure and writes nothing.
Result DeleteRecord(db::Connection& c, const DeleteCall& call, long recordID, const QString& code, const QString& name);

// Deletes every record of the grid whose column of the key is empty (the
// browse form passes "Name"): after the delete right, the rules and the
// in-use relations of those rows and a confirmation, each record as
// ObjectDel deletes one. A grid without that column deletes nothing and
// renumbers nothing (Ok); no empty row: "没有需要删除的空记录！".
Result ObjectDelNull(const DeleteCall& call, const QString& columnKey, int* deleted = nullptr);

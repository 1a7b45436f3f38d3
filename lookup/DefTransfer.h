#pragma once
// The transfer of one definition between the system database and another
// database that holds the definition tables (a grid style file, the product's
// definition file): a list row and its detail rows, one of the pairs
//   GridList/GridDisp      by GridType (the detail's key and the list's),
//   OrderList/OrderField   by ObjID = the list row's ID,
//   DBTblList/DBTblField   by ObjID = the list row's ID,
// field by field by name; fields the target lacks are passed over, so every
// field both tables have travels.
//
// direction 1 copies from the other database into the system database, -1
// the other way. The target's list row of the identifier is overwritten (added
// when missing), its detail rows of the key are deleted and the source's
// detail rows added:
// - into the system database GridDisp rows are numbered by the system
//   database; OrderField and DBTblField rows take the next free identifiers of
//   their table (read under the table's new-ID lock, so two workstations do
//   not take the same), their values converted by the kinds of the target's
//   fields;
// - into the other database the rows keep their identifiers, except a GridDisp
//   row whose identifier the other database already gives to another row
//   (a column of another grid type): the other database numbers it.
//
// The transfer is whole or nothing: it runs in one transaction of the target
// (a savepoint when the caller has one open), so a failure leaves the target
// as it was.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// One definition; otherName says what the other database is in the reason of
// a missing list row ("样式文件" gives "样式文件的GridList中没有 7"; the system
// database is "系统数据库"). Ok, doing nothing, for identifier 0 or a
// direction other than 1 and -1.
// Failures: table or key names that are no identifiers ("表名无效"), a
// system or other database not given (91), a source without the list row
// (3021), and any refused read or write (the database's reason). Each is
// written to the error log under "mdlGridEx", "GridDispImpExpSingle", with the
// list table and identifier as context, and comes back with its reason.
Result TransferDefinition(int direction, long id, const QString& listTable, const QString& detailTable,
                          const QString& keyField, db::Connection* other, const QString& otherName);

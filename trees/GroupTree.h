#pragma once
// Group tables (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) and the
// identifiers of new rows of any table.
//
// New identifiers: the largest value of the field ("ID" when empty) over the
// whole table, plus 1; 1 for an empty table. A value below 1 never comes back
// from a success (a table holding only negative identifiers gets 1), so 0
// means the query failed: the table or field does not exist, or the
// connection is missing or broken. The reason is in the connection's
// LastError() (or "no connection").
//
// On the server (kind 1) several workstations add rows at once. There every
// answer is also taken from a locked counter per table and field (the table
// Sys_NewID, made on first use): the answer is above both the largest value
// and the last answer handed out, and the numbering lock of the table and
// field (LockNewID's) and the counter row stay held until the caller's
// transaction ends. The largest value is read once that lock is held, so the
// rows another station stored under it count, also several rows numbered
// from one answer. So two workstations never get the same value,
// inside a transaction or not; a value handed out and never inserted is not
// handed out again there. On a file (kind 0, one writer) the rule holds as
// stated: after the row with the largest value is deleted, its value comes
// back.
#include <QString>
#include <QVariant>

namespace db { class Connection; }

// The next identifier; 0 when the query failed (see above).
int GetNewID(db::Connection* c, const QString& table, const QString& field = {});

// The first of count identifiers in a row (count >= 1), as count calls of
// GetNewID give when each row is stored before the next call: for a caller
// that adds count rows at once, in its transaction. On the server all of
// them are taken from the counter at once (held as GetNewID holds its
// answer); 0 when the query failed or count is below 1.
int GetNewIDs(db::Connection* c, const QString& table, int count, const QString& field = {});

// The largest value of the field; 0 when none or when the query fails.
long GetMaxID(db::Connection* c, const QString& table, const QString& field = {});

// The smallest value of the field in the table; 0 when the query fails,
// gives no row or the value is empty.
long GetMinID(db::Connection* c, const QString& table, const QString& field);

// The current accounting year and month (0 until an accounting period is set).
void SetCWPeriod(int year, int month);
int CWYear();
int CWMonth();

// The largest value of the field over the rows whose BillDate lies in the
// current accounting month, plus 1; 1 when none; 0 when the query failed.
int GetNewIDByMonth(db::Connection* c, const QString& table, const QString& field = {});

// Inside a transaction of c: holds back every other connection that asks for
// the same table and field (case-insensitive) until the transaction ends, so
// that reading the largest value (or searching a free one) and inserting the
// row that takes it are one step for every workstation. Kind 1 takes a
// transaction-level advisory lock keyed by the text "table.field" in lower
// case; kind 0 needs nothing (the file has one writer at a time). False, with
// c's LastError, when the lock cannot be taken; outside a transaction the
// lock ends with the statement and protects nothing.
bool LockNewID(db::Connection* c, const QString& table, const QString& field = {});

// The identifiers of the group's ancestors in the table, read through
// ParentID, nearest parent first, comma-separated, without 0; empty when the
// group has no parent, is not in the table or the table cannot be read. A
// parent chain that loops ends at the first group met again.
QString GetParentIndexS(db::Connection* c, long groupID, const QString& table);

// The ParentID of the row (a number), with its Name in name (empty for a
// Null name); an invalid QVariant, name untouched, when there is no such row
// or the table cannot be read.
QVariant GetIndexParent(db::Connection* c, long id, const QString& table, QString& name);

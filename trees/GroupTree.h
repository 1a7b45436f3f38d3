#pragma once
// Group trees over tables with ID, ParentID and OrderNo.
#include <QString>

namespace db { class Connection; }

// The next identifier of a table: the largest value of the field ("ID" when
// empty) plus 1; 1 for an empty table or when the query gives nothing.
int GetNewID(db::Connection* c, const QString& table, const QString& field = {});

// Inside a transaction of c: holds back every other connection that asks for
// the same table and field (case-insensitive) until the transaction ends, so
// that reading the largest value (or searching a free one) and inserting the
// row that takes it are one step for every workstation. Kind 1 takes a
// transaction-level advisory lock keyed by the text "table.field" in lower
// case; kind 0 needs nothing (the file has one writer at a time). False, with
// c's LastError, when the lock cannot be taken; outside a transaction the
// lock ends with the statement and protects nothing.
bool LockNewID(db::Connection* c, const QString& table, const QString& field = {});

// The smallest value of the field in the table; 0 when the query fails,
// gives no row or the value is empty.
long GetMinID(db::Connection* c, const QString& table, const QString& field);

// The identifiers of the group's ancestors in the table, read through
// ParentID, nearest parent first, comma-separated, without 0; empty when the
// group has no parent or the table cannot be read.
QString GetParentIndexS(db::Connection* c, long groupID, const QString& table);

#pragma once
// Group trees over tables with ID, ParentID and OrderNo.
#include <QString>

namespace db { class Connection; }

// The next identifier of a table: the largest value of the field ("ID" when
// empty) plus 1; 1 for an empty table or when the query gives nothing.
int GetNewID(db::Connection* c, const QString& table, const QString& field = {});

// The smallest value of the field in the table; 0 when the query fails,
// gives no row or the value is empty.
long GetMinID(db::Connection* c, const QString& table, const QString& field);

// The identifiers of the group's ancestors in the table, read through
// ParentID, nearest parent first, comma-separated, without 0; empty when the
// group has no parent or the table cannot be read.
QString GetParentIndexS(db::Connection* c, long groupID, const QString& table);

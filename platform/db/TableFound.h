#pragma once
// Whether a table exists, as Connection::TableExists answers, remembered
// once the connection found it: a table found inside a transaction is
// remembered once that transaction commits, and forgotten when any level
// of it rolls back. What was remembered goes when the connection closes or
// runs a statement that may drop or alter a table. For the tables the
// program makes itself on first use and never drops, asked at every save.
#include <QString>

namespace db {

class Connection;

bool TableFound(Connection& c, const QString& name);

} // namespace db

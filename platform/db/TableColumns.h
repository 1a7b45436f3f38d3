#pragma once
// The columns of a table as a record set of `Select *` on it reports them
// (names and field type codes), remembered by the connection for statements
// that write the table's rows themselves, so that a save does not read an
// empty record set of the table every time. What was remembered goes when
// the connection closes, runs a statement that may drop or alter a table,
// rolls back any level of a transaction, or has a statement fail (a table
// changed by another session then shows its new columns at the next try).
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class Connection;

struct TableColumnList {
    QStringList names;      // as the record set spells them
    std::vector<int> types; // db::FieldTypeCode of each
};

// Null when the table cannot be read (the connection's LastError tells why)
// or the name is no plain SQL name.
std::shared_ptr<const TableColumnList> TableColumns(Connection& c, const QString& table);

} // namespace db

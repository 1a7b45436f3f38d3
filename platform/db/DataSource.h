#pragma once
// Data sources of the shipped databases: a folder with schema.sql (statements
// ending with ";" at the end of a line, "--" comments allowed) and
// rows/<Table>.csv or rows/<Table>.<part>.csv (UTF-8, the first line the column names, RFC 4180 quoting;
// an empty unquoted field is Null, "" the empty text). A uses.txt names other
// source folders (relative paths, one a line) that are loaded first, so tables
// two databases share are written once.
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

class Connection;

// Runs schema.sql and loads every rows/*.csv into its table, all in one
// transaction, with bound inserts whose values take the types of the table's
// columns. Returns the empty text on success, otherwise the reason (nothing
// of the source is left in the database then).
QString LoadDataSource(Connection& c, const QString& dir);

// One field of a CSV record: its text, and whether it was quoted.
struct CsvField {
    QString text;
    bool quoted = false;
    bool isNull() const { return !quoted && text.isEmpty(); }
};

// Parses RFC 4180 text (CRLF or LF line ends, an optional byte-order mark).
// Returns false with the reason and the 1-based line on malformed quoting.
bool ParseCsv(const QString& text, QList<QList<CsvField>>* records, QString* error);

// The statements of a schema file, without their closing ";".
QStringList SplitSchema(const QString& text);

} // namespace db

#pragma once
// Small services on a row of a grid or a table: the file-server address of
// the file a grid row names, and the grid type stored in a row.
#include <QString>
#include <QVariant>

namespace db { class Connection; }
namespace grid { class GridModel; }

// The address of a file on the file server: server + "/" + path, with
// "http://" put ahead of a server that does not start with "http" (exact
// lower case: "HTTP://host" gets a second scheme). Slashes are not trimmed.
QString GridFileURL(const QString& serverHTTP, const QString& path);

// Opens the file of the grid's current row on the file server (ServerHTTP
// of the set's parameters): the row's cells FilePath + "/" + FileName + "."
// + FileExt, opened through GoWebURL. A grid without a current data row, or
// without one of the three columns, opens nothing.
void OpenGridFileURL(const grid::GridModel& g);

// The GridType of the row of that ID: the number (0 when the row is missing)
// or an invalid QVariant when the query could not be run (an unknown or
// unsafe table name, a failed statement: the reason shown in a warning).
QVariant GetGridTypeByID(db::Connection& c, const QString& table, long id);

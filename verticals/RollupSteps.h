#pragma once
// The statements of the roll-up cases (internal to verticals/): every query
// and write of a case goes through these helpers, which bind the values, run
// the statement under its own savepoint when the caller has a transaction
// open (so that a refused statement takes back only itself and the case
// goes on), and write a refused statement to the error log under the module
// word "mdlRollup", the case's procedure name and the statement.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QVariantList>

namespace db { class Connection; }
class ControlItems;

namespace rollupsql {

// A write; false (logged) when the database refused it.
bool Exec(db::Connection& c, const QString& proc, const QString& sql, const QVariantList& params = {});
// A query's rows, opened under a savepoint of its own when the caller has a
// transaction open (also inside a transaction kept whole), so that a query
// the database refuses takes back only itself; null when it cannot be
// opened, with the reason in *why. Nothing is logged: every step helper of
// the roll-ups and calculations opens its queries through this one.
db::RecordsetPtr OpenAlone(db::Connection& c, const QString& sql, const QVariantList& params, QString* why);
// A query's rows; null (logged) when it cannot be opened.
db::RecordsetPtr Open(db::Connection& c, const QString& proc, const QString& sql, const QVariantList& params = {});
// The first column of the query's first row as a number: 0 for no row, a
// Null, or a query that failed (logged).
double Number(db::Connection& c, const QString& proc, const QString& sql, const QVariantList& params = {});
// A field of the current row: the text (empty for a Null or a missing field)
// and its leading number (0 for an empty or non-numeric text).
QString Text(const db::Recordset& rs, const QString& field);
double Num(const db::Recordset& rs, const QString& field);
// A date field as the value to bind: Null when empty or no date.
QVariant DateValue(const db::Recordset& rs, const QString& field);
// A date typed in a control as the value to bind: Null when empty or no date.
QVariant DateValue(const QString& text);
// A called service's failure, written to the log as a refused statement is.
void LogFailure(const QString& proc, const QString& what, const Result& r);

} // namespace rollupsql

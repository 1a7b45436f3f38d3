#pragma once
// The operator's work tables and views of the analyses: temporary tables and
// views of the connection (on both kinds), so that no operator needs rights
// to make tables in the set and operators on one server set keep their rows
// apart. A copy is named after its base table, the operator's identifier
// with at least three digits and a suffix (Anly_CKCJB, operator 7, "1":
// Anly_CKCJB0071) and has the base table's columns and defaults; it is
// emptied at every run and lives until the connection closes.
#include "core/Result.h"
#include "reports/RptDefs.h"
#include <QString>

namespace db { class Connection; }

// base + the identifier ("%03d", never cut) + suffix.
QString AnlyWorkName(const QString& base, long userId, const QString& suffix);

// The operator's copy of the work table base, made when the connection has
// none yet, emptied; name receives its name.
Result AnlyWorkTable(db::Connection& c, const QString& base, long userId, const QString& suffix, QString& name);

// A temporary view name on select (made anew: an older one is dropped).
// A view keeps no bound values: the values of select are written into its
// text as literals of the engine.
Result AnlyTempView(db::Connection& c, const QString& name, const BoundSql& select);

// Drops the temporary view or table name when there is one.
Result AnlyDropTempView(db::Connection& c, const QString& name);
Result AnlyDropTempTable(db::Connection& c, const QString& name);

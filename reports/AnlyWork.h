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
#include <QStringList>

namespace db { class Connection; }

// base + the identifier ("%03d", never cut) + suffix.
QString AnlyWorkName(const QString& base, long userId, const QString& suffix);

// The operator's copy of the work table base, made when the connection has
// none yet, emptied; name receives its name.
Result AnlyWorkTable(db::Connection& c, const QString& base, long userId, const QString& suffix, QString& name);

// The operator's copy of base (named as AnlyWorkTable names it) filled by
// select in one statement; name receives its name. The select yields the
// columns cols of base (named so), in that order. On the server the copy is
// made anew from the select: a table created from a select may read it on
// several workers, an insert cannot. Each of base's columns is cast to its
// type in base, a column the select lacks is Null, and the copy has no
// defaults; its values are written into the statement as literals. On the
// file the copy is emptied and the select inserted.
Result AnlyWorkTableAs(db::Connection& c, const QString& base, long userId, const QString& suffix, const QStringList& cols,
                       const BoundSql& select, QString& name);

// A temporary view name on select (made anew: an older one is dropped).
// A view keeps no bound values: the values of select are written into its
// text as literals of the engine.
Result AnlyTempView(db::Connection& c, const QString& name, const BoundSql& select);

// Drops the temporary view or table name when there is one.
Result AnlyDropTempView(db::Connection& c, const QString& name);
Result AnlyDropTempTable(db::Connection& c, const QString& name);

#pragma once
// Contract progress, acceptance and profit: the summary fields of a
// contract (HTB) and of its project (HT_XMB) recomputed from their detail
// tables. Each call works on the connection it is given and tells the first
// statement that failed; the later statements still run.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// The project's totals over its contracts.
Result UpdateHTXMB(db::Connection& c, long projectID);
// The contract's receipt, payment and profit fields; detailTable and
// detailID name the detail record just saved (empty and 0 for none).
Result UpdateHTLR(db::Connection& c, const QString& contractTable, long contractID, const QString& detailTable,
                  long detailID);
// The contract's progress totals (table "HT_JDGL" or "HTB") or receipt
// totals ("HT_SFB" or "HTB") overall, for the month and for the year, then
// the totals of its project.
Result UpdateJDFK(db::Connection& c, const QString& table, long contractID);

#pragma once
// Contract progress, acceptance and profit: the summary fields of a
// contract (HTB) and of its project (HT_XMB) recomputed from their detail
// tables. Each call works on the connection it is given and tells the first
// statement that failed; the later statements still run.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// The amount a contract's balances, share received and profit are taken
// of: its approved amount once that is above 0, else its contract amount.
double ContractBasis(double totalPrice, double authMoney);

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

// Plugs the contract totals into the engines below: a payment record whose
// approval concluded refreshes its contract (UpdateHTLR). A failure there is
// logged and does not refuse the approval.
void InstallContractProgress();

#pragma once
// One bill operation, one transaction.
//
// Saving a bill (header, lines, bar-code details, stock rows, sources, cost,
// party totals, a generated issue bill), deleting, voiding, auditing with its
// advance bill, a follow-on bill and an approval submission each run as ONE
// transaction on the set's connection: any failure takes all of it back and
// the reason reaches the operator; nothing of it stays half written.
//
// While the transaction is open nothing is shown (no message box, no window
// is opened): what the operator is to be told, or which windows are to be
// opened, is collected and shown by the caller after the commit or the
// rollback. Input is held off while it runs (the busy pointer of the shell).
#include "core/Result.h"
#include <QString>
#include <QVariantList>
#include <functional>

namespace db { class Connection; }

// Runs body in a transaction of c kept whole (db/WholeTransaction.h). Commits
// when body succeeds; rolls back and returns body's failure otherwise; a failed
// commit is a failure with the connection's reason. A body that throws rt::Error
// is a failure with that error's description. Nested inside a transaction of the
// caller it runs as a savepoint of it; a failed statement fails the bill.
Result RunBillTransaction(db::Connection& c, const std::function<Result()>& body);

// The failure of the statement that just failed on c ("what" names the step
// for the operator): c's last error as the reason.
Result DbFail(db::Connection& c, const QString& what = {});

// The sum in the first column of the statement's first row (0 for no row or
// Null); a statement that fails is DbFail(c).
Result SumOf(db::Connection& c, const QString& sql, const QVariantList& params, double& value);

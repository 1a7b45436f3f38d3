#pragma once
// The action log: rows of Sys_Log in the open account set.
//
// A row carries the code, operation and action texts of its caller, the
// logged-in user, the computer and the time; on a set of data version above
// 12 also the year and month of the day and the login / operation flags
// (FlagL for "Login" and "登陆", none for "LoginOut" and "退出", FlagO for
// every other action; the texts compared exactly). A column Sys_Log lacks is
// left out. Writing a row never fails its caller: a row that cannot be
// written goes to the error log, and inside a transaction it is written
// under a savepoint of its own, so that its failure leaves the caller's
// work as it was.
#include <QString>

namespace db { class Connection; }
class clsOrder;

// When forced or action logging is on (SysSetting().AutoLog), appends one row
// to Sys_Log of the open set. Failures go to the error log ("AddLogInfoEx").
void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, bool forced = false);

// The row of a bill operation, on the bill's connection (inside its
// transaction): AddLogInfoEx with the bill's Code and OrderCaption, not
// forced. Failures go to the error log ("AddLogInfo").
void AddLogInfo(db::Connection& c, const clsOrder& order, const QString& action);

// The row itself, on a given connection; true when written (the reason of a
// failure in conn's LastError).
bool AddLogRow(db::Connection* conn, const QString& billCode, const QString& operation, const QString& action,
               const QString& userName);

#pragma once
// The action log: rows of Sys_Log in the open account set.
#include <QString>

namespace db { class Connection; }

// When forced or action logging is on (SysSetting().AutoLog), appends one row
// to Sys_Log with the bill code, operation and action, the logged-in user,
// the computer and the time. Failures go to the error log.
void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, bool forced = false);

// The row itself, on a given connection; true when written.
bool AddLogRow(db::Connection* conn, const QString& billCode, const QString& operation, const QString& action,
               const QString& userName);

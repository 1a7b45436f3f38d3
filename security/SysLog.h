#pragma once
// The rows of the account set's log table Sys_Log as the log viewer lists
// them: later than the start and not later than the end, newest first, at
// most a given number. The two times are bound values, so the statement is
// the same on either database kind and whatever the locale.
#include "platform/db/Recordset.h"
#include <QDateTime>
#include <QString>

namespace db { class Connection; }

// The statement, with "?" for the start and the end.
QString SysLogSql(int count);

// Opens the listed rows; null when the statement fails (the connection's
// LastError tells why). A count below 1 lists nothing.
db::RecordsetPtr OpenSysLog(db::Connection* conn, const QDateTime& start, const QDateTime& end, int count);

#pragma once
// Two small services of the bill records that the control engine uses before
// the bill subsystem is built above it: reading one record of a table by its
// identifier, and the date-arithmetic unit of a period word.
#include "platform/db/Recordset.h"
#include <QString>

namespace db { class Connection; }

// "Select * From " + table + " Where ID=?" with the identifier bound, on conn
// (null: the open account set). An empty record set when no row has that
// identifier; null when the statement cannot run (no connection, no such
// table), with nothing logged: the caller decides.
db::RecordsetPtr OpenRsByID(int id, db::Connection* conn, const QString& table);

// The unit of rt::DateAdd for a period word: "yyyy" for "年", "m" for "月",
// "d" for "日", "h" for "小时"; empty for any other word (compared exactly).
QString GetDateAddInterval(const QString& unitWord);

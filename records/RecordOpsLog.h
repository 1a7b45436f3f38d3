#pragma once
// The action-log rows of the record operations (Sys_Log of the open set):
// the record's code, the operation and action texts, the logged-in user, the
// computer and the time; on a set of data version above 12 also the year and
// month and the operation flag FlagO. A column the table lacks is left out.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// Writes the row on c (inside the caller's transaction when one is open, so
// that it lands or goes with the caller's work). A refused write fails with
// the database's reason.
Result WriteRecordLog(db::Connection& c, const QString& code, const QString& operation, const QString& action);

// The row of an add or a change after a save: written only while action
// logging is on (SysSetting().AutoLog), on the open set; a failure goes to
// the error log ("mdlDoc", procName) and nothing else.
void LogRecordAction(const QString& code, const QString& action, const char* procName);

/*
 * Appends action rows to the Sys_Log table. One function writes the row and reports failure as a
 * Result; the other is the entry for record operations, which checks the setting and the
 * connection first and sends a failed Result to the error log, so it does not undo or hide a save
 * already made.
 */
#include "records/RecordOpsLog.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QDateTime>

Result WriteRecordLog(db::Connection& c, const QString& code, const QString& operation, const QString& action)
{
    try {
        // The condition is never true, so no old log rows are read; the set only supplies the
        // columns for the new row.
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Sys_Log Where 1=2"));
        if (!rs)
            return Result::Fail(c.LastError(), rt::errDatabase);
        const StartValues& s = Start();
        // Taken once so that the time, year and month agree even when the row is written across
        // midnight at a month's end.
        const QDateTime now = rt::Now();
        rs->AddNew();
        auto set = [&](const char* column, const QVariant& value) {
            const QString col = QString::fromLatin1(column);
            // A column the table lacks is passed over, so differing table layouts still get a row
            // with the values they can hold.
            if (rs->HasField(col))
                rs->SetValue(col, value);
        };
        set("BillCode", code);
        set("Operation", operation);
        set("Action", action);
        set("LoginUserName", LoginUser().UserName);
        set("OccurTime", now);
        set("ComputerName", s.PCName);
        set("ComputerIP", s.LocalIP);
        set("ComputerUser", s.WinUserName);
        if (DataVersion().DBVer > 12) {
            set("TJYear", now.date().year());
            set("TJMonth", now.date().month());
            set("FlagO", 1);
        }
        rs->Update();
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    }
    return Result::Ok();
}

void LogRecordAction(const QString& code, const QString& action, const char* procName)
{
    // Tested first, so with logging off no connection is even asked for.
    if (SysSetting().AutoLog == 0)
        return;
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    if (const Result r = WriteRecordLog(*c, code, QString(), action); !r)
        WriteErrorLog("mdlDoc", QString::fromLatin1(procName), code, r.reason);
}

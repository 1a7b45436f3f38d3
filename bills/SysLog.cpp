/*
 * Appends action rows to Sys_Log and diverts failures to the error log. AddLogInfoEx and
 * AddLogInfo decide whether to log and on which connection, AddLogRow guards the write with a
 * savepoint when a transaction is open, and writeRow fills the columns. The failure reason travels
 * through the shared rt::Err(), which both entry points clear before the write and logFailure
 * reads after it.
 */
#include "bills/SysLog.h"
#include "bills/record/clsOrder.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QDateTime>

namespace {

bool writeRow(db::Connection* conn, const QString& billCode, const QString& operation, const QString& action,
              const QString& userName, QString& why)
{
    // The condition is never true, so the recordset opens empty and serves only to add a row.
    db::RecordsetPtr rs = conn->OpenRecordset(QStringLiteral("Select * From Sys_Log Where 1=2"), 600);
    if (!rs) {
        why = conn->LastError();
        return false;
    }
    const StartValues& s = Start();
    rs->AddNew();
    auto set = [&](const char* column, const QVariant& value) {
        const QString col = QString::fromLatin1(column);
        if (rs->HasField(col))
            rs->SetValue(col, value);
    };
    // The clock is read once, so OccurTime, TJYear and TJMonth agree even when the month turns
    // during the write.
    const QDateTime now = rt::Now();
    set("BillCode", billCode);
    set("Action", action);
    set("Operation", operation);
    set("LoginUserName", userName);
    set("OccurTime", now);
    set("ComputerName", s.PCName);
    set("ComputerIP", s.LocalIP);
    set("ComputerUser", s.WinUserName);
    if (DataVersion().DBVer > 12) {
        set("TJYear", now.date().year());
        set("TJMonth", now.date().month());
        // "Login" sets FlagL and "LoginOut" sets neither flag, while "login" in lower case falls
        // through to FlagO.
        if (action == QLatin1String("Login") || action == QStringLiteral("登陆"))
            set("FlagL", 1);
        else if (action != QLatin1String("LoginOut") && action != QStringLiteral("退出"))
            set("FlagO", 1);
    }
    if (!rs->TryUpdate(&why)) {
        // Drops the pending new row after the failed update.
        rs->CancelUpdate();
        return false;
    }
    return true;
}

} // namespace

bool AddLogRow(db::Connection* conn, const QString& billCode, const QString& operation, const QString& action,
               const QString& userName)
{
    if (!conn)
        return false;
    // Inside the caller's transaction (also one kept whole) the row has a
    // savepoint of its own.
    const bool nested = conn->InTransaction();
    if (nested && !db::BeginWholeTrans(*conn))
        return false;
    bool ok = false;
    QString why;
    // A thrown rt::Error is turned into a plain failure here, so that the savepoint below is still
    // rolled back.
    try {
        ok = writeRow(conn, billCode, operation, action, userName, why);
    } catch (const rt::Error& e) {
        why = e.description();
    }
    if (nested) {
        // This commit ends only the inner level; the log row still stands or falls with the
        // caller's transaction.
        if (ok && !conn->CommitTrans()) {
            ok = false;
            why = conn->LastError();
        } else if (!ok) {
            conn->RollbackTrans();
        }
    }
    if (!ok)
        rt::Err().Set(rt::Error(rt::errDatabase, why));
    return ok;
}

namespace {

void logFailure(db::Connection* c, const char* proc, const QString& billCode)
{
    // AddLogRow can return false without setting an error, as when the savepoint cannot be opened.
    // The connection's own message is used then. The test relies on the callers having cleared
    // Err, or an older error would be logged instead.
    if (rt::Err().Number == 0)
        rt::Err().Set(rt::Error(rt::errDatabase, c->LastError()));
    WriteErrorLog("mdlJXC", QString::fromLatin1(proc), billCode);
}

} // namespace

void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, bool forced)
{
    // A forced call is written even with AutoLog at 0.
    if (!forced && SysSetting().AutoLog == 0)
        return;
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    rt::Err().Clear();
    if (!AddLogRow(c, billCode, operation, action, LoginUser().UserName))
        logFailure(c, "AddLogInfoEx", billCode);
}

void AddLogInfo(db::Connection& c, const clsOrder& order, const QString& action)
{
    if (SysSetting().AutoLog == 0)
        return;
    rt::Err().Clear();
    // Uses the bill's connection rather than gDbAdo(), so the row belongs to the bill's
    // transaction and disappears if that is rolled back.
    if (!AddLogRow(&c, order.Code, order.OrderCaption, action, LoginUser().UserName))
        logFailure(&c, "AddLogInfo", order.Code);
}

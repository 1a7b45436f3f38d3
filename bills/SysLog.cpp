#include "bills/SysLog.h"
#include "core/Session.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QDateTime>

bool AddLogRow(db::Connection* conn, const QString& billCode, const QString& operation, const QString& action,
               const QString& userName)
{
    if (!conn)
        return false;
    const StartValues& s = Start();
    return conn->Execute(QStringLiteral("Insert Into Sys_Log (BillCode, Operation, Action, LoginUserName, OccurTime, "
                                        "ComputerIP, ComputerName, ComputerUser) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {billCode, operation, action, userName, rt::Now(), s.LocalIP, s.PCName,
                          s.WinUserName},
                         600);
}

void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, bool forced)
{
    if (!forced && SysSetting().AutoLog == 0)
        return;
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        if (!AddLogRow(c, billCode, operation, action, LoginUser().UserName))
            rt::Raise(rt::errDatabase, c->LastError());
        return;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("mdlSysLog", QStringLiteral("AddLogInfoEx"), billCode);
}

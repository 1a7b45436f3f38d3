#include "accounts/LoginLog.h"
#include "accounts/DbOpen.h"
#include "core/LinkNotice.h"
#include "core/Session.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QDateTime>
#include <QRandomGenerator>

namespace {

QDateTime now() { return rt::Now(); }

// Runs a statement, passing over any error; true when it succeeded.
bool tryExecute(db::Connection* c, const QString& sql, const QVariantList& params, int timeoutSec = 600)
{
    try {
        return c && c->TryExecute(sql, params, timeoutSec);
    } catch (...) {
        return false;
    }
}

} // namespace

QString LoginRunKey()
{
    static const QString key = [] {
        QString start = Start().StartTimeKey;
        if (start.isEmpty())
            start = now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The start second orders the runs; the rest tells apart runs that
        // started in the same second.
        return start + QLatin1Char('.') + now().toString(QStringLiteral("zzz")) + QLatin1Char('-') +
               QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    }();
    return key;
}

bool AddLoginRecord(const QString& userName, db::Connection* set)
{
    db::Connection* c = set ? set : gDbAdo();
    if (!c)
        return false;
    const StartValues& s = Start();
    const QString key = LoginRunKey();
    // A re-login of the same run renews its record.
    if (!tryExecute(c,
                    QStringLiteral("Update Sys_Log Set LoginUserName=?, Resultion='1', OccurTime=?, ComputerIP=?, "
                                   "ComputerName=?, ComputerUser=? Where BillCode=? And Action='Login'"),
                    {userName, now(), s.LocalIP, s.PCName, s.WinUserName, key}))
        return false;
    if (c->RowsAffected() > 0)
        return true;
    return tryExecute(c,
                      QStringLiteral("Insert Into Sys_Log (BillCode, Action, LoginUserName, Resultion, OccurTime, "
                                     "ComputerIP, ComputerName, ComputerUser) Values (?, 'Login', ?, '1', ?, ?, ?, ?)"),
                      {key, userName, now(), s.LocalIP, s.PCName, s.WinUserName});
}

bool SetLoginResult(const QString& userName, long result, db::Connection* set)
{
    db::Connection* c = set ? set : gDbAdo();
    if (!c)
        return false;
    if (result == 1 && !userName.isEmpty())
        AddLoginRecord(userName, c);
    return tryExecute(c, QStringLiteral("Update Sys_Log Set  Resultion=? Where BillCode=? And Action='Login'"),
                      {QString::number(result), LoginRunKey()});
}

bool CheckSingleLogin(QString& userName, QString& computerIP)
{
    bool result = true;
    if (userName.isEmpty() || computerIP.isEmpty()) {
        userName = LoginUser().UserName;
        computerIP = Start().LocalIP;
    }
    db::Connection* c = gDbAdo();
    if (!c)
        return true;
    const QString key = LoginRunKey();
    db::RecordsetPtr rs;
    try {
        rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Log Where  LoginUserName=? And Resultion='1'  And "
                                             "Action='Login'   And BillCode>?  Order By BillCode"),
                              {userName, key}, 300);
    } catch (...) {
        rs.reset();
    }
    if (!rs) {
        // A server that went away: the operator has been told, and the
        // connection opens a new session by itself once the server answers,
        // so the next check goes on from there.
        if (c->LinkLost())
            return true;
        // Otherwise the connection is taken as lost and made anew.
        const bool server = c->Kind() == db::KindServer;
        bool back = false;
        try {
            back = DBAdoConnect(gDbAdoRef());
        } catch (...) {
        }
        if (!back) {
            if (server)
                AnnounceLinkLost();
            else
                ui::MsgBox(QStringLiteral("因为长时间不动，单机数据库连接自动断开了,请关闭软件之后再重新打开！"),
                           ui::vbExclamation);
        }
        return true;
    }
    try {
        if (!rs->Eof()) {
            const QString otherIP = rs->Text(QStringLiteral("ComputerIP"));
            if (otherIP != computerIP) {
                ui::MsgBox(QStringLiteral("系统检测到用户名【") + userName + QStringLiteral("】,在IP=[") + otherIP +
                               QStringLiteral("]上登录！您将被迫下线！"),
                           ui::vbExclamation);
                result = false;
            }
        }
    } catch (...) {
    }
    tryExecute(c, QStringLiteral("Update Sys_Log Set OccurTime=? Where BillCode=? And Action='Login'"), {now(), key});
    try {
        rs->Close();
    } catch (...) {
    }
    return result;
}

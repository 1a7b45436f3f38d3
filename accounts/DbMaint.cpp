#include "accounts/DbMaint.h"
#include "core/ErrorLog.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

namespace {

// A connection object on the server of the run-wide connection settings.
std::unique_ptr<db::Connection> serverOfSettings()
{
    auto c = std::make_unique<db::Connection>();
    const DBSettingValues& s = DBSetting();
    c->SetKind(db::KindServer);
    c->SetSource(s.DBSource);
    c->SetUser(s.DBUser);
    c->SetPassword(s.DBPwd);
    return c;
}

} // namespace

QString DBBackupDatabase(const QString& filePath, const QString& dbName, db::Connection* conn, bool keepEarlier)
{
    (void)keepEarlier; // a dump file holds one backup: it is always replaced
    QString reason;
    try {
        if (!conn)
            rt::Raise(rt::errObjectNotSet);
        reason = conn->BackupDatabase(dbName.isEmpty() ? conn->DBName() : dbName, filePath);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        reason = rt::Err().Description;
    }
    if (!reason.isEmpty()) {
        if (rt::Err().Number == 0)
            rt::Err().Number = rt::errDatabase;
        rt::Err().Description = reason;
        WriteErrorLog("mdlSystem", QStringLiteral("DBBackupDatabase"), reason);
    }
    return reason;
}

QString DBRestoreDatabase(const QString& backupFile, const QString& dbName, const QString& dataFolder, int fileNo,
                          bool replace)
{
    (void)dataFolder; // the server keeps its databases' files where it keeps them
    (void)fileNo;     // a dump file holds one backup
    try {
        auto c = serverOfSettings();
        return c->RestoreDatabase(backupFile, dbName, replace);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        const QString reason = rt::Err().Description;
        rt::Err().Clear();
        return reason.isEmpty() ? QStringLiteral("恢复数据库失败") : reason;
    }
}

QString DBCompactDatabase(std::unique_ptr<db::Connection>& conn)
{
    QString reason;
    try {
        if (!conn) {
            reason = QStringLiteral("没有打开的帐套");
        } else {
            // The compaction works on a connection of its own, opened after
            // the account set's has been closed.
            db::Connection c;
            c.SetKind(conn->Kind());
            c.SetSource(conn->Source());
            c.SetDBName(conn->DBName());
            c.SetUser(conn->User());
            c.SetPassword(conn->Password());
            conn->Close();
            conn.reset();
            if (!c.Open())
                reason = c.LastError();
            else
                reason = c.Compact();
            c.Close();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        reason = rt::Err().Description;
        rt::Err().Clear();
    }
    if (conn) {
        conn->Close();
        conn.reset();
    }
    if (reason.isEmpty()) {
        ui::MsgBox(QStringLiteral("已经成功压缩数据库了！"), ui::vbInformation);
    } else {
        if (rt::Err().Number == 0)
            rt::Err().Number = rt::errDatabase;
        rt::Err().Description = reason;
        WriteErrorLog("mdlSystem", QStringLiteral("DBCompactDatabase"));
        ui::MsgBox(QStringLiteral("压缩数据库失败：") + reason, ui::vbExclamation);
    }
    return reason;
}

QList<int> DBServerSessions(const QString& dbName, QString* error)
{
    auto c = serverOfSettings();
    const QList<int> pids = c->DatabaseSessions(dbName);
    if (error)
        *error = c->LastError();
    return pids;
}

QString DBEndSessions(const QString& dbName)
{
    auto c = serverOfSettings();
    return c->EndSessions(dbName);
}

#include "accounts/DbMaint.h"
#include "core/ErrorLog.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Feedback.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WorkRunner.h"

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

namespace {
// A connection object with the settings of conn (not opened).
std::unique_ptr<db::Connection> likeConnection(const db::Connection& conn)
{
    auto c = std::make_unique<db::Connection>();
    c->SetKind(conn.Kind());
    c->SetSource(conn.Source());
    c->SetDBName(conn.DBName());
    c->SetUser(conn.User());
    c->SetPassword(conn.Password());
    return c;
}
} // namespace

bool WorkCanceled(const QString& reason) { return reason == db::CanceledReason(); }

QString DBBackupDatabase(const QString& filePath, const QString& dbName, db::Connection* conn, bool keepEarlier)
{
    (void)keepEarlier; // a dump file holds one backup: it is always replaced
    QString reason;
    try {
        if (!conn)
            rt::Raise(rt::errObjectNotSet);
        // The copy or the dump works on a connection of its own.
        std::unique_ptr<db::Connection> own = likeConnection(*conn);
        const QString name = dbName.isEmpty() ? conn->DBName() : dbName;
        reason = ui::RunLongWork(QStringLiteral("正在备份数据库"), [&](rt::Feedback& feedback) {
            feedback.SetStep(QStringLiteral("正在备份数据库") + name + QStringLiteral("……"));
            if (own->Kind() == db::KindFile && !own->Open())
                return own->LastError();
            const QString why = own->BackupDatabase(name, filePath, &feedback);
            own->Close();
            return why;
        });
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        reason = rt::Err().Description;
    }
    if (!reason.isEmpty() && !WorkCanceled(reason)) {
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
        return ui::RunLongWork(QStringLiteral("正在恢复数据库"), [&](rt::Feedback& feedback) {
            feedback.SetStep(QStringLiteral("正在恢复数据库") + dbName + QStringLiteral("……"));
            return c->RestoreDatabase(backupFile, dbName, replace, &feedback);
        });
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
            // The compaction works on a connection (or for a file a handle)
            // of its own, opened after the account set's has been closed.
            std::unique_ptr<db::Connection> own = likeConnection(*conn);
            conn->Close();
            conn.reset();
            reason = ui::RunLongWork(QStringLiteral("正在压缩数据库"), [&](rt::Feedback& feedback) {
                if (own->Kind() == db::KindFile)
                    return db::CompactDatabaseFile(own->Source(), &feedback);
                // The server's compaction runs to its end once it began.
                feedback.SetStep(QStringLiteral("正在压缩数据库……"));
                if (feedback.IsCanceled())
                    return db::CanceledReason();
                QString why = own->Open() ? own->Compact() : own->LastError();
                own->Close();
                return why;
            });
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
    } else if (!WorkCanceled(reason)) {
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

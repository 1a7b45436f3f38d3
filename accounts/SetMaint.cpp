#include "accounts/SetMaint.h"
#include "accounts/NewSet.h"
#include "core/Folders.h"
#include "core/HostInfo.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SetFilePath(const QString& code)
{
    return JoinPath(WorkFolder(), code) + QStringLiteral(".sys");
}

bool ListedInDbList(db::Connection* mng, const QString& code, bool* failed)
{
    db::RecordsetPtr rs = mng->OpenRecordset(QStringLiteral("Select * From DBList Where DBName=?"), QVariantList{code});
    *failed = !rs;
    return rs && rs->RecordCount() > 0;
}

QString CreateSetFile(const QString& tmpl, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(tmpl, path))
        return QStringLiteral("文件[") + path + QStringLiteral("]无法写入");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    DBInitMtl(path, QString(), QString());
    return {};
}

QString RemoveSetStorage(db::Connection* mng, bool network, const QString& code, const QString& source)
{
    if (!network) {
        if (QFileInfo::exists(source) && !QFile::remove(source))
            return QStringLiteral("文件[") + source + QStringLiteral("]无法删除");
        return {};
    }
    if (!mng)
        return rt::ErrorText(rt::errObjectRequired);
    ui::BusyScope wait;
    mng->EndSessions(code);
    if (mng->DatabaseExists(code))
        return mng->DropDatabase(code);
    return {};
}

bool RemoveDbListRow(db::Connection* mng, const QString& code, QString* error)
{
    if (mng && mng->Execute(QStringLiteral("Delete From DBList Where DBName=?"), QVariantList{code}))
        return true;
    if (error)
        *error = mng ? mng->LastError() : rt::ErrorText(rt::errObjectRequired);
    return false;
}

QString NewSetTemplate(int dbType)
{
    const QString data = QDir(DataRoot()).filePath(QStringLiteral("Data"));
    return dbType == 0 ? QDir(data).filePath(QStringLiteral("tmpvq.sys")) : QDir(data).filePath(QStringLiteral("pgsql/tmpvq"));
}

QString ProposeFreeListCode(db::Connection* mng, int* counter)
{
    if (!mng)
        return QString();
    for (;;) {
        const QString code = rt::App().EXEName + QString::number((*counter)++);
        bool failed = false;
        const bool listed = ListedInDbList(mng, code, &failed);
        if (failed)
            return QString();
        if (!listed)
            return code;
    }
}

bool ServerIsLocal(bool emptyIsLocal, QString* resolved)
{
    QString host = DBSetting().DBSource.trimmed();
    // host[:port]; a bracketed IPv6 address keeps its colons.
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1).section(QLatin1Char(']'), 0, 0);
    else if (host.count(QLatin1Char(':')) == 1)
        host = host.section(QLatin1Char(':'), 0, 0);
    QString ip;
    if (!host.isEmpty() && host != QLatin1String("."))
        ip = GetLocalIP(host).trimmed();
    if (resolved)
        *resolved = ip;
    if (ip == QLatin1String("127.0.0.1") || (!ip.isEmpty() && ip == Start().LocalIP))
        return true;
    return emptyIsLocal && (ip.isEmpty() || ip == QLatin1String("."));
}

bool AddDbListRow(db::Connection* mng, const QString& dbName, const QString& chineseName, const QString& source,
                  const QDateTime& created, QString* error)
{
    if (!mng) {
        if (error)
            *error = rt::ErrorText(rt::errObjectRequired);
        return false;
    }
    const bool ok = mng->Execute(
        QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime) Values (?, ?, ?, ?)"),
        QVariantList{dbName, chineseName, source, created});
    if (!ok && error)
        *error = mng->LastError();
    return ok;
}


#include "accounts/SetMaint.h"
#include "accounts/DbOpen.h"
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

Result CreateSetFile(const QString& tmpl, const QString& path, const QString& corpName)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(tmpl, path))
        return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入"));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    DBInitMtl(path, QString(), QString(), corpName);
    return Result::Ok();
}

Result RemoveSetStorage(db::Connection* mng, bool network, const QString& code, const QString& source)
{
    if (!network) {
        if (QFileInfo::exists(source) && !QFile::remove(source))
            return Result::Fail(QStringLiteral("文件[") + source + QStringLiteral("]无法删除"));
        return Result::Ok();
    }
    if (!mng)
        return Result::Fail(rt::ErrorText(rt::errObjectRequired), rt::errObjectRequired);
    ui::BusyScope wait;
    mng->EndSessions(code);
    if (mng->DatabaseExists(code)) {
        const QString why = mng->DropDatabase(code);
        if (!why.isEmpty())
            return Result::Fail(why);
    }
    return Result::Ok();
}

namespace {
Result executed(db::Connection* mng, const QString& sql, const QVariantList& values)
{
    if (!mng)
        return Result::Fail(rt::ErrorText(rt::errObjectRequired), rt::errObjectRequired);
    if (!mng->Execute(sql, values))
        return Result::Fail(mng->LastError(), rt::errDatabase);
    return Result::Ok();
}
} // namespace

Result RemoveDbListRow(db::Connection* mng, const QString& code)
{
    return executed(mng, QStringLiteral("Delete From DBList Where DBName=?"), {code});
}

Result RenameListedSet(db::Connection* mng, const QString& code, const QString& name)
{
    return executed(mng, QStringLiteral("Update DBList Set ChineseName= ? Where DBName=?"), {name, code});
}

Result SetDefaultSet(db::Connection* mng, const QString& code, bool isDefault)
{
    if (!isDefault)
        return executed(mng, QStringLiteral("Update DBList Set IsDft= 0 Where DBName=?"), {code});
    if (!mng)
        return Result::Fail(rt::ErrorText(rt::errObjectRequired), rt::errObjectRequired);
    // One default: cleared everywhere and set on this row, together.
    db::Transaction tr(*mng);
    const bool ok = mng->Execute(QStringLiteral("Update DBList Set IsDft= 0")) &&
                    mng->Execute(QStringLiteral("Update DBList Set IsDft= 1 Where DBName=?"), QVariantList{code}) &&
                    tr.Commit();
    return ok ? Result::Ok() : Result::Fail(mng->LastError(), rt::errDatabase);
}

Result ConnectListedSet(db::Connection* mng, const QString& dbName, const QString& source,
                        std::unique_ptr<db::Connection>& set)
{
    DBSettingValues& s = DBSetting();
    s.DBName = dbName;
    if (s.DBType == 0) {
        s.DBSource = source;
        if (SysIni().RunInfo == 1)
            s.DBSource = NewSetTemplate(0); // the data-root mode works on the template itself
        if (!QFileInfo::exists(s.DBSource))
            return Result::Fail(QStringLiteral("文件") + s.DBSource + QStringLiteral("不存在！请删掉该帐套后新建一个帐套！"));
    } else {
        if (!db::Connection::IsValidDatabaseName(dbName) || !mng || !mng->DatabaseExists(dbName))
            return Result::Fail(QStringLiteral("数据库") + dbName +
                                QStringLiteral(" 不存在！请联系系统管理员删掉该帐套后新建一个帐套！"));
        s.DBName = SysIni().RunInfo == 1 ? QStringLiteral("tmpvq") : dbName;
    }
    if (!DBAdoConnect(set))
        return Result::Fail(QStringLiteral("连接数据库 ") + s.DBSource + QStringLiteral(" 失败！"));
    return Result::Ok();
}

namespace {
QString SameFile(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

QString SetCodeRefusal(db::Connection* mng, bool network, const QString& code, const QString& ownFile)
{
    if (code.isEmpty())
        return QStringLiteral("帐套代号不能为空,请输入帐套代号！");
    if (!db::Connection::IsValidDatabaseName(code))
        return QStringLiteral("帐套代号[") + code + QStringLiteral("]不合法,只能由字母、数字、下划线或汉字组成！");
    bool failed = false;
    if (ListedInDbList(mng, code, &failed))
        return QStringLiteral("帐套") + code + QStringLiteral(" 已经存在,请重新输入!");
    if (failed)
        return QStringLiteral("帐套列表无法读取：") + (mng ? mng->LastError() : rt::ErrorText(rt::errObjectRequired));
    if (!network) {
        const QString path = SetFilePath(code);
        if (QFileInfo::exists(path) && SameFile(path) != SameFile(ownFile))
            return QStringLiteral("帐套") + code + QStringLiteral(" 的文件已经存在,请重新输入!") + QStringLiteral("\r") +
                   QStringLiteral("文件：") + path;
    }
    return QString();
}

bool IsOpenSet(const QString& code, const QString& source)
{
    db::Connection* open = gDbAdo();
    if (!open || !open->IsOpen())
        return false;
    if (open->Kind() == db::KindServer)
        return open->DBName().compare(code, Qt::CaseInsensitive) == 0;
    return !source.isEmpty() && SameFile(open->Source()) == SameFile(source);
}

QString ListedCodeOfFile(db::Connection* mng, const QString& file)
{
    if (!mng)
        return QString();
    const QString wanted = SameFile(file);
    db::RecordsetPtr rs = mng->OpenRecordset(QStringLiteral("Select DBName, DBSource From DBList"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        if (SameFile(rs->Text(QStringLiteral("DBSource"))) == wanted)
            return rs->Text(QStringLiteral("DBName"));
    return QString();
}

bool IsServerAccountSet(db::Connection* mng, const QString& dbName)
{
    if (!mng || !db::Connection::IsValidDatabaseName(dbName) || !mng->DatabaseExists(dbName))
        return false;
    db::Connection test;
    test.SetKind(db::KindServer);
    test.SetSource(mng->Source());
    test.SetUser(mng->User());
    test.SetPassword(mng->Password());
    test.SetDBName(dbName);
    if (!test.Open())
        return false;
    const bool ours = bool(test.OpenRecordset(QStringLiteral("Select * From Sys_DBInfo")));
    test.Close();
    rt::Err().Clear();
    return ours;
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


/*
 * Keeps the list of account sets, the DBList table on the mng connection, in step with what stores
 * them: a .sys file in the work folder, or a database on the server. A new file set is built under
 * a temporary name, filled, listed, and only then given its final name, so the list can tell what
 * a creation cut short has left. ResolveLeftSets and the start of CreateListedSet settle such
 * builds by asking the list. The remaining functions edit list rows, remove storage, check codes,
 * and connect a listed set through the shared DBSetting values.
 */
#include "accounts/SetMaint.h"
#include "accounts/SetFiles.h"
#include "accounts/DbOpen.h"
#include "accounts/NewSet.h"
#include "core/Folders.h"
#include "core/HostInfo.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/FileTurn.h"
#include "platform/ui/Shell.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

// Code A1 gives A1.sys in the work folder. ResolveLeftSets spells the same ending in its search
// pattern, so the two must change together.
QString SetFilePath(const QString& code)
{
    return JoinPath(WorkFolder(), code) + QStringLiteral(".sys");
}

// A false result alone does not mean that the code is free: *failed tells an unreadable list from
// a missing row, and callers look at it before they go on. failed is written on each call and must
// not be null.
bool ListedInDbList(db::Connection* mng, const QString& code, bool* failed)
{
    db::RecordsetPtr rs = mng->OpenRecordset(QStringLiteral("Select * From DBList Where DBName=?"), QVariantList{code});
    *failed = !rs;
    return rs && rs->RecordCount() > 0;
}

namespace {
// The build file with what SQLite may have left beside it.
void removeBuildFile(const QString& build)
{
    db::RemoveDatabaseFile(build);
}

// The build takes the set's name, unless a file has that name already: as
// one file, its log folded in, so that nothing of it is left under the build
// name. 0, or the error number (EEXIST the name is taken, EBUSY the build is
// held or cannot be settled).
int takeName(const QString& build, const QString& path)
{
    // Settled before the rename, because the rename moves one file only and rows still in a log
    // beside it would stay behind. EBUSY keeps this case apart from EEXIST, the one result on
    // which resolveLeftFile deletes the build.
    if (!db::SettleDatabaseFile(build).isEmpty())
        return EBUSY;
    // A log left by a deleted file of this name would otherwise lie beside the renamed build as if
    // it were its own.
    db::RemoveOrphanSideFiles(path);
    return RenameToFreeName(build, path);
}

bool renameBuild(const QString& build, const QString& path)
{
    return takeName(build, path) == 0;
}
} // namespace

// A1.sys becomes A1.sys$vbnew in the same folder, so taking the final name is a plain rename
// within one file system. ResolveLeftSets gets the code back by cutting this ending off, so it
// must stay a pure suffix.
QString SetBuildPath(const QString& path)
{
    return path + QStringLiteral("$vbnew");
}

// Copies the template to the build name, fills it, lets publish record it, then renames it.
// publish runs before the rename, so a kill between the two leaves a listed build that can still
// be completed. recorded answers 1, 0 or -1 for a build found at the start; without it, such a
// build is discarded.
Result CreateSetFile(const QString& tmpl, const QString& path, const QString& corpName, const std::function<Result()>& publish,
                     const std::function<int()>& recorded)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString build = SetBuildPath(path);
    // Creations of one file take their turns; the turn of a killed one is free.
    rt::FileTurn turn(build + QStringLiteral(".lock"));
    if (!turn.Take())
        return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入：") + turn.Reason());
    // Looked at only once the turn is held, since the creation waited for may have just finished
    // this very file.
    if (QFileInfo::exists(path))
        return Result::Fail(SetListedText(path));
    // A creation that had recorded its build was killed while this one waited for its turn.
    if (recorded && QFileInfo::exists(build)) {
        // An unreadable list stops the creation here: going on would delete a build that may hold
        // a listed set.
        const int listed = recorded();
        if (listed < 0)
            return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入：帐套列表无法读取"));
        if (listed == 1) {
            // The listed build is completed, not rebuilt. The caller still gets errSetListed,
            // because the code belongs to the earlier creation.
            if (!renameBuild(build, path))
                return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入"));
            return Result::Fail(SetListedText(path), errSetListed);
        }
    }
    removeBuildFile(build);
    if (!db::CopyDatabaseFile(tmpl, build).isEmpty()) {
        removeBuildFile(build);
        return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入"));
    }
    QFile::setPermissions(build, QFile::permissions(build) | QFileDevice::WriteOwner);
    // Empty user and dbName make this the file kind: the build's path alone names the set to fill.
    DBInitMtl(build, QString(), QString(), corpName);
    if (publish) {
        // Nothing was recorded when publish fails, so the build can go and its reason is passed on
        // unchanged.
        if (const Result r = publish(); !r) {
            removeBuildFile(build);
            return r;
        }
    }
    // A listed build that cannot take its name stays for ResolveLeftSets.
    if (!renameBuild(build, path)) {
        // With publish given, the row is in the list by now and the build holds that set's only
        // data, so only an unlisted build is removed.
        if (!publish)
            removeBuildFile(build);
        return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入"));
    }
    return Result::Ok();
}

// CreateListedSet compares an error with this text to recognise a code that is taken, so the same
// code must give the same text each time.
QString SetListedText(const QString& code)
{
    return QStringLiteral("帐套") + code + QStringLiteral(" 已经存在,请重新输入!");
}

namespace {
// Whether DBList lists the code with the file path: 1 yes, 0 no, -1 the list cannot tell.
int listedWithFile(db::Connection* mng, const QString& code, const QString& path)
{
    db::RecordsetPtr rs = mng->OpenRecordset(QStringLiteral("Select DBSource From DBList Where DBName=?"), QVariantList{code});
    if (!rs)
        return -1;
    bool listed = false;
    // Paths are compared cleaned, so another spelling of the same file matches. A row with this
    // code but a different file counts as 0: the build in the work folder is not that set's.
    for (; !rs->Eof(); rs->MoveNext())
        listed = listed || CleanFilePath(rs->Text(QStringLiteral("DBSource"))) == CleanFilePath(path);
    return int(listed);
}

// What a creation of the code that was cut short left in the work folder:
// the build of a listed set takes its name, any other goes.
void resolveLeftFile(db::Connection* mng, const QString& code)
{
    const QString path = SetFilePath(code);
    const QString build = SetBuildPath(path);
    rt::FileTurn turn(build + QStringLiteral(".lock"));
    if (!turn.TryTake())
        return; // a creation is at work on it
    if (!QFileInfo::exists(build))
        return;
    const int listed = listedWithFile(mng, code, path);
    if (listed < 0)
        return; // the list cannot tell: the build stays as it is
    if (!listed) {
        removeBuildFile(build);
        return;
    }
    // A listed build goes only when a file has the set's name already; one
    // that cannot be renamed for another reason stays for the next attempt.
    if (takeName(build, path) == EEXIST)
        removeBuildFile(build);
}

// Whether DBList lists the code (asked about the build of a killed creation): 1, 0, -1 cannot tell.
int listedCode(db::Connection* mng, const QString& code)
{
    bool failed = false;
    const bool listed = ListedInDbList(mng, code, &failed);
    return failed ? -1 : int(listed);
}

void resolveLeftBuild(db::Connection* mng, const QString& code)
{
    mng->ResolveBuild(code, [&] { return listedCode(mng, code); });
}
} // namespace

void ResolveLeftSets(db::Connection* mng, bool network)
{
    if (!mng)
        return;
    if (network) {
        const QStringList builds = mng->PendingBuilds();
        for (const QString& code : builds)
            resolveLeftBuild(mng, code);
        return;
    }
    // Builds, and the turns of creations killed before their builds began.
    const QString suffix = SetBuildPath(QStringLiteral(".sys"));
    const QString lock = QStringLiteral(".lock");
    const QDir work(WorkFolder());
    QStringList codes;
    for (const QString& f : work.entryList({QStringLiteral("*") + suffix, QStringLiteral("*") + suffix + lock}, QDir::Files | QDir::Hidden)) {
        // A1.sys$vbnew.lock has 17 characters; less 10 for the suffix and 5 for the lock ending,
        // the first 2 remain: A1. A build and its lock give the same code, hence the check for
        // duplicates.
        const QString code = f.left(f.size() - suffix.size() - (f.endsWith(lock) ? lock.size() : 0));
        if (!codes.contains(code))
            codes << code;
    }
    for (const QString& code : std::as_const(codes))
        resolveLeftFile(mng, code);
}

// Settles leftovers, checks the list, then creates the file or the database with the listing as a
// step inside the creation. source may be null and is written only on success: the file's path, or
// the server.
Result CreateListedSet(db::Connection* mng, bool network, const QString& tmpl, const QString& code,
                       const QString& name, const QDateTime& created, QString* source)
{
    if (!mng)
        return Result::Fail(rt::ErrorText(rt::errObjectRequired), rt::errObjectRequired);
    // What an earlier attempt at this code left is settled first.
    if (network)
        resolveLeftBuild(mng, code);
    else
        resolveLeftFile(mng, code);
    bool failed = false;
    // This check spares building a set for a taken code. Of two creations at the same moment, the
    // unique key on DBName decides when the row is inserted.
    if (ListedInDbList(mng, code, &failed))
        return Result::Fail(SetListedText(code), errSetListed);
    if (failed)
        return Result::Fail(mng->LastError(), rt::errDatabase);
    const auto list = [&](const QString& listedSource) {
        QString error;
        if (AddDbListRow(mng, code, name, listedSource, created, &error))
            return Result::Ok();
        return Result::Fail(error, error == SetListedText(code) ? errSetListed : int(rt::errDatabase));
    };

    if (!network) {
        const QString path = SetFilePath(code);
        const Result r = CreateSetFile(tmpl, path, name, [&] { return list(path); },
                                       [&] { return listedWithFile(mng, code, path); });
        if (r && source)
            *source = path;
        return r;
    }
    const QString server = mng->Source();
    const QString user = mng->User();
    // The steps can hand back only text, so the Result of the listing is kept here with its error
    // number and looked at before the text of CreateDatabase.
    Result listed = Result::Ok();
    db::Connection::CreateSteps steps;
    steps.fill = [&](const QString& build) {
        DBInitMtl(server, user, build, name);
        return QString();
    };
    steps.publish = [&] {
        listed = list(server);
        // An empty text means success to the caller of the step, so a failure without a reason
        // gets a text here.
        return listed ? QString() : (listed.reason.isEmpty() ? SetListedText(code) : listed.reason);
    };
    steps.recorded = [&] { return listedCode(mng, code); };
    const QString why = mng->CreateDatabase(code, tmpl, steps);
    if (!listed)
        return listed;
    if (!why.isEmpty())
        return Result::Fail(why, rt::errDatabase);
    if (source)
        *source = server;
    return Result::Ok();
}

// Tries the key first; when it exists already, nothing else happens. Otherwise duplicates are
// removed and the key is tried again: of rows 3 and 7 with the same DBName, row 3 stays. Rows with
// a null DBName are left alone in both kinds, since a unique index accepts several nulls.
Result EnsureDbListKey(db::Connection* mng)
{
    if (!mng)
        return Result::Fail(rt::ErrorText(rt::errObjectRequired), rt::errObjectRequired);
    const QString key = QStringLiteral("Create Unique Index If Not Exists DBList_DBName On DBList (DBName)");
    if (mng->Execute(key))
        return Result::Ok();
    // A list from before the key may list a code twice: the first row stays.
    const QString once = mng->Kind() == db::KindServer
                             ? QStringLiteral("Delete From DBList a Using DBList b Where a.DBName = b.DBName And a.ctid > b.ctid")
                             : QStringLiteral("Delete From DBList Where DBName Is Not Null And rowid Not In "
                                              "(Select Min(rowid) From DBList Where DBName Is Not Null Group By DBName)");
    db::Transaction t(*mng);
    if (!mng->Execute(once) || !mng->Execute(key) || !t.Commit())
        return Result::Fail(mng->LastError(), rt::errDatabase);
    return Result::Ok();
}

// Removes the storage only; the DBList row is left to RemoveDbListRow. An empty source or a
// database that no longer exists counts as success. The file kind uses source alone, the server
// kind mng and code.
Result RemoveSetStorage(db::Connection* mng, bool network, const QString& code, const QString& source)
{
    if (!network) {
        // The file goes with its log and the log's index.
        if (!source.isEmpty() && !db::RemoveDatabaseFile(source))
            return Result::Fail(QStringLiteral("文件[") + source + QStringLiteral("]无法删除"));
        return Result::Ok();
    }
    if (!mng)
        return Result::Fail(rt::ErrorText(rt::errObjectRequired), rt::errObjectRequired);
    ui::BusyScope wait;
    // PostgreSQL refuses to drop a database that still has sessions, so they are ended first.
    mng->EndSessions(code);
    if (mng->DatabaseExists(code)) {
        const QString why = mng->DropDatabase(code);
        if (!why.isEmpty())
            return Result::Fail(why);
    }
    return Result::Ok();
}

namespace {
// Ok means that the statement ran, not that a row matched: the number of changed rows is not
// looked at.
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

// Changes the displayed name only; DBName, and with it the file or database, stays.
Result RenameListedSet(db::Connection* mng, const QString& code, const QString& name)
{
    return executed(mng, QStringLiteral("Update DBList Set ChineseName= ? Where DBName=?"), {name, code});
}

Result SetDefaultSet(db::Connection* mng, const QString& code, bool isDefault)
{
    // Clearing touches this row alone, so the list may end up with no default.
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

// DBAdoConnect is given only the connection to fill, so the target goes through DBSetting. Those
// values are written before the checks and stay changed when the call fails.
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
        // In the data-root mode the listed name is checked, but the connection goes to the
        // template database.
        s.DBName = SysIni().RunInfo == 1 ? QStringLiteral("tmpvq") : dbName;
    }
    if (!DBAdoConnect(set))
        return Result::Fail(QStringLiteral("连接数据库 ") + s.DBSource + QStringLiteral(" 失败！"));
    return Result::Ok();
}

QString SetCodeRefusal(db::Connection* mng, bool network, const QString& code, const QString& ownFile)
{
    if (code.isEmpty())
        return QStringLiteral("帐套代号不能为空,请输入帐套代号！");
    if (!db::Connection::IsValidDatabaseName(code))
        return QStringLiteral("帐套代号[") + code + QStringLiteral("]不合法,只能由字母、数字、下划线或汉字组成！");
    bool failed = false;
    if (ListedInDbList(mng, code, &failed))
        return SetListedText(code);
    if (failed)
        return QStringLiteral("帐套列表无法读取：") + (mng ? mng->LastError() : rt::ErrorText(rt::errObjectRequired));
    if (!network) {
        const QString path = SetFilePath(code);
        // ownFile exempts the set's own file when it already lies at the code's path. An empty
        // ownFile matches no path, so an existing file there then refuses the code.
        if (QFileInfo::exists(path) && CleanFilePath(path) != CleanFilePath(ownFile))
            return QStringLiteral("帐套") + code + QStringLiteral(" 的文件已经存在,请重新输入!") + QStringLiteral("\r") +
                   QStringLiteral("文件：") + path;
    }
    return QString();
}

// A server set is recognised by its database name regardless of case, a file set by its cleaned
// path; code plays no part for files.
bool IsOpenSet(const QString& code, const QString& source)
{
    db::Connection* open = gDbAdo();
    if (!open || !open->IsOpen())
        return false;
    if (open->Kind() == db::KindServer)
        return open->DBName().compare(code, Qt::CaseInsensitive) == 0;
    return !source.isEmpty() && CleanFilePath(open->Source()) == CleanFilePath(source);
}

QString ListedCodeOfFile(db::Connection* mng, const QString& file)
{
    if (!mng)
        return QString();
    // Compared here and not in the SQL, because the list may spell the same path differently. An
    // unreadable list gives the same empty text as an unlisted file.
    const QString wanted = CleanFilePath(file);
    db::RecordsetPtr rs = mng->OpenRecordset(QStringLiteral("Select DBName, DBSource From DBList"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        if (CleanFilePath(rs->Text(QStringLiteral("DBSource"))) == wanted)
            return rs->Text(QStringLiteral("DBName"));
    return QString();
}

bool IsServerAccountSet(db::Connection* mng, const QString& dbName)
{
    if (!mng || !db::Connection::IsValidDatabaseName(dbName) || !mng->DatabaseExists(dbName))
        return false;
    // A connection of its own leaves the open set and mng untouched. A database counts as an
    // account set when its Sys_DBInfo table can be read.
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

// counter is both input and output, and ends one past the code returned: with 3 listed and 4 free,
// starting at 3 gives the code ending in 4 and leaves 5. An unreadable list ends the search with
// an empty text. Files in the work folder are not considered.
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
    // [::1]:5432 gives ::1 and pc1:5432 gives pc1. A bare ::1 has more than one colon and stays
    // whole.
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
    // An empty host and a single dot are not looked up, so both arrive here with an empty ip and
    // the caller's emptyIsLocal decides.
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
    if (!ok && error) {
        // The key of DBName refuses a code that is listed already.
        const QString why = mng->LastError();
        // The insert's own error was saved in why first, since this query may replace LastError.
        // If the list cannot be read either, that saved error is reported.
        bool failed = false;
        *error = ListedInDbList(mng, dbName, &failed) ? SetListedText(dbName) : why;
    }
    return ok;
}


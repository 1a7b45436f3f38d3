// The account-set work taken out of the list and the backup and restore
// dialogs, without any window: the default mark, backups and restores of set
// files, and the copy of an imported set file.
#include "EngineFixture.h"
#include "TestSupport.h"
#include "accounts/ImportSet.h"
#include "accounts/SetFiles.h"
#include "accounts/SetMaint.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/DbFixture.h"
#include "platform/db/TempFiles.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace enginetest;

namespace {
// A set file with one marker row.
bool MakeSet(const QString& file, const QString& marker)
{
    if (!MakeFile(file, QStringLiteral("tmpvq")))
        return false;
    auto c = OpenFile(file);
    return c->Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code='CorpName'"), {marker});
}
QString Marker(const QString& file)
{
    auto c = OpenFile(file);
    return Scalar(c.get(), QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'"));
}

// A set file with a row committed that is still only in the log beside the
// file: two connections stay open, so that neither folds it in at its close.
struct LoggedSetFile {
    std::unique_ptr<db::Connection> writer, reader;
};
bool MakeLoggedSet(const QString& file, LoggedSetFile* set)
{
    if (!MakeFile(file, QStringLiteral("tmpvq")))
        return false;
    set->writer = OpenFile(file);
    set->reader = OpenFile(file);
    return set->reader->IsOpen()
           && set->writer->Execute(QStringLiteral("Insert Into Sys_Info (Code, Cont) Values ('LogMark', 'in the log')"));
}
QString LogMark(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QStringLiteral("<no file>");
    auto c = OpenFile(file);
    return Scalar(c.get(), QStringLiteral("Select Cont From Sys_Info Where Code='LogMark'"));
}
QStringList SideFiles(const QString& file)
{
    QStringList out;
    for (const char* tail : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(file + QLatin1String(tail)))
            out << QLatin1String(tail);
    return out;
}
} // namespace

class TstSetWork : public QObject {
    Q_OBJECT
private slots:
    void oneDefaultSet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dbmng.sys"));
        QVERIFY(MakeFile(path, QStringLiteral("dbmng")));
        auto mng = OpenFile(path);
        for (const char* code : {"a", "b", "c"})
            EXEC_ON(mng, QStringLiteral("Insert Into DBList (DBName, IsDft) Values ('%1', 0)").arg(QLatin1String(code)));
        const QString marks = QStringLiteral("Select DBName From DBList Where IsDft=1 Order By DBName");

        QVERIFY(SetDefaultSet(mng.get(), QStringLiteral("a"), true));
        QVERIFY(SetDefaultSet(mng.get(), QStringLiteral("b"), true));
        QCOMPARE(Rows(mng.get(), marks), QStringList{QStringLiteral("b")});
        QVERIFY(SetDefaultSet(mng.get(), QStringLiteral("b"), false));
        QCOMPARE(Rows(mng.get(), marks), QStringList());

        // A list that cannot be written keeps its marks and tells why.
        QVERIFY(SetDefaultSet(mng.get(), QStringLiteral("c"), true));
        mng->Close();
        const Result r = SetDefaultSet(mng.get(), QStringLiteral("a"), true);
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        mng = OpenFile(path);
        QCOMPARE(Rows(mng.get(), marks), QStringList{QStringLiteral("c")});
        QCOMPARE(SetDefaultSet(nullptr, QStringLiteral("a"), false).number, int(rt::errObjectRequired));
    }

    void renameAndRemoveListRows()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFile(dir.filePath(QStringLiteral("dbmng.sys")), QStringLiteral("dbmng")));
        auto mng = OpenFile(dir.filePath(QStringLiteral("dbmng.sys")));
        EXEC_ON(mng, QStringLiteral("Insert Into DBList (DBName, ChineseName) Values ('a', '甲')"));
        QVERIFY(RenameListedSet(mng.get(), QStringLiteral("a"), QStringLiteral("O'Brien 乙")));
        QCOMPARE(Scalar(mng.get(), QStringLiteral("Select ChineseName From DBList")), QStringLiteral("O'Brien 乙"));
        QVERIFY(RemoveDbListRow(mng.get(), QStringLiteral("a")));
        QCOMPARE(Scalar(mng.get(), QStringLiteral("Select Count(*) From DBList")), QStringLiteral("0"));
    }

    // A restore takes a backup that is an account set, and only such a one;
    // the live file stays as it was otherwise.
    void restoreTakesOnlyAnAccountSet()
    {
        QTemporaryDir dir;
        const QString live = dir.filePath(QStringLiteral("live.sys"));
        const QString good = dir.filePath(QStringLiteral("good.bak"));
        const QString text = dir.filePath(QStringLiteral("text.bak"));
        QVERIFY(MakeSet(live, QStringLiteral("live")));
        QVERIFY(MakeSet(good, QStringLiteral("backup")));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("no database\n");
        }
        auto set = OpenFile(live);

        Result r = RestoreSetFile(*set, text, live);
        QVERIFY(!r);
        QCOMPARE(r.number, errNotAnAccountSet);
        QVERIFY2(r.reason.contains(text), qPrintable(r.reason));
        QCOMPARE(Marker(live), QStringLiteral("live"));
        QVERIFY(dbtest::OwnTemps(dir.path()).isEmpty());

        r = RestoreSetFile(*set, dir.filePath(QStringLiteral("missing.bak")), live);
        QVERIFY(!r);
        QCOMPARE(r.number, 75);
        QCOMPARE(Marker(live), QStringLiteral("live"));

        QVERIFY(RestoreSetFile(*set, good, live));
        QVERIFY(!set->IsOpen());
        QCOMPARE(Marker(live), QStringLiteral("backup"));
    }

    // Which file is refused how: one whose table list is damaged (every page
    // after the first overwritten) is damaged, not foreign; text is no set.
    void refusalTellsDamagedFromForeign_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("import");
        QTest::newRow("table list damaged") << "damaged" << "]已经损坏，不能用来恢复" << "数据库 已经损坏！";
        QTest::newRow("plain text") << "text" << "]不是帐套数据库" << "数据库 不是";
        QTest::newRow("sound set") << "sound" << "" << "";
    }
    void refusalTellsDamagedFromForeign()
    {
        QFETCH(QString, how);
        QFETCH(QString, refusal);
        QFETCH(QString, import);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("set.sys"));
        if (how == u"text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else {
            QVERIFY(MakeSet(file, QStringLiteral("set")));
        }
        if (how == u"damaged") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            QVERIFY(size > 8192);
            f.seek(4096);
            QByteArray junk(int(size - 4096), '\0');
            for (int i = 0; i < junk.size(); ++i)
                junk[i] = char((i * 131 + 7) & 0xff);
            QCOMPARE(f.write(junk), junk.size());
        }
        const QString why = SetFileRefusal(file, file);
        if (refusal.isEmpty())
            QCOMPARE(why, QString());
        else
            QVERIFY2(why.startsWith(QStringLiteral("文件[") + file + refusal), qPrintable(why));
        QString reason;
        QCOMPARE(CheckImportFile(file, &reason), import.isEmpty());
        if (!import.isEmpty())
            QVERIFY2(reason.startsWith(import), qPrintable(reason));
    }

    // A backup with 8 KiB overwritten is no set to restore, to import or to
    // add: the live file stays, the operator learns that the file is damaged.
    void damagedFileIsRefused()
    {
        QTemporaryDir dir;
        const QString live = dir.filePath(QStringLiteral("live.sys"));
        const QString damaged = dir.filePath(QStringLiteral("damaged.bak"));
        QVERIFY(MakeSet(live, QStringLiteral("live")));
        QVERIFY(MakeSet(damaged, QStringLiteral("backup")));
        QVERIFY(IsAccountSetFile(damaged));
        QVERIFY(dbtest::Damage(damaged));
        QVERIFY(!IsAccountSetFile(damaged));
        auto set = OpenFile(live);

        const Result r = RestoreSetFile(*set, damaged, live);
        QVERIFY(!r);
        QCOMPARE(r.number, errNotAnAccountSet);
        QVERIFY2(r.reason.contains(damaged) && r.reason.contains(QStringLiteral("损坏")), qPrintable(r.reason));
        QCOMPARE(Marker(live), QStringLiteral("live"));
        QCOMPARE(OpenFile(live)->CheckIntegrity(), QString());

        QString reason;
        QVERIFY(!CheckImportFile(damaged, &reason));
        QVERIFY2(reason.contains(QStringLiteral("损坏")), qPrintable(reason));
        const QString target = dir.filePath(QStringLiteral("imported.sys"));
        const Result copy = CopySetFileTo(damaged, target);
        QVERIFY(!copy);
        QCOMPARE(copy.number, errNotAnAccountSet);
        QVERIFY(!QFile::exists(target));
        QVERIFY(dbtest::OwnTemps(dir.path()).isEmpty());
    }

    // A folder chosen as the backup is refused as what it is.
    void folderIsNoBackup()
    {
        QTemporaryDir dir;
        const QString live = dir.filePath(QStringLiteral("live.sys"));
        QVERIFY(MakeSet(live, QStringLiteral("live")));
        const QString folder = dir.filePath(QStringLiteral("folder.bak"));
        QVERIFY(QDir().mkpath(folder));
        auto set = OpenFile(live);
        const Result r = RestoreSetFile(*set, folder, live);
        QVERIFY(!r);
        QCOMPARE(r.number, errNotAnAccountSet);
        QVERIFY2(r.reason.contains(QStringLiteral("文件夹")), qPrintable(r.reason));
        QVERIFY(set->IsOpen());
        QCOMPARE(Marker(live), QStringLiteral("live"));
    }

    // Temporaries that a killed copy left in the backup folder go with the
    // next backup there; the operator's files stay.
    void backupClearsLeftovers()
    {
        QTemporaryDir dir;
        const QString live = dir.filePath(QStringLiteral("live.sys"));
        QVERIFY(MakeSet(live, QStringLiteral("live")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bk"))));
        const QString leftover = dir.filePath(QStringLiteral("bk/") + db::OwnTempPrefix() + QString::number(dbtest::DeadPid())
                                              + QStringLiteral("-12345678"));
        const QString mine = dir.filePath(QStringLiteral("bk/x.bak.tmp~"));
        for (const QString& f : {leftover, mine}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(50000, 'x'));
        }
        auto set = OpenFile(live);
        QVERIFY(BackupSetFile(*set, live, dir.filePath(QStringLiteral("bk/") + QString(251, u'n') + QStringLiteral(".bak"))));
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(QFile::exists(mine));
        QCOMPARE(Marker(dir.filePath(QStringLiteral("bk/") + QString(251, u'n') + QStringLiteral(".bak"))), QStringLiteral("live"));
    }

    // The set is open again after its backup, whether the copy worked or not.
    void backupOpensTheSetAgain()
    {
        QTemporaryDir dir;
        const QString live = dir.filePath(QStringLiteral("live.sys"));
        QVERIFY(MakeSet(live, QStringLiteral("live")));
        auto set = OpenFile(live);
        const QString target = dir.filePath(QStringLiteral("live.bak"));
        QVERIFY(BackupSetFile(*set, live, target));
        QVERIFY(set->IsOpen());
        QCOMPARE(Marker(target), QStringLiteral("live"));

        const Result r = BackupSetFile(*set, live, dir.filePath(QStringLiteral("no/such/folder/x.bak")));
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        QVERIFY(set->IsOpen());
    }

    // An imported set file whose target another program made after the code
    // was checked (a creation of that code): that file stays as it is.
    void importedFileNeverReplacesASet()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("chosen.sys")), target = dir.filePath(QStringLiteral("work/x.sys"));
        QVERIFY(MakeSet(chosen, QStringLiteral("imported")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("work"))));
        QVERIFY(MakeSet(target, QStringLiteral("made")));
        const Result r = CopySetFileTo(chosen, target);
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(target), qPrintable(r.reason));
        QCOMPARE(Marker(target), QStringLiteral("made"));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("work"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.sys")});
        // A free target takes the copy.
        const QString free = dir.filePath(QStringLiteral("work/y.sys"));
        QVERIFY(CopySetFileTo(chosen, free));
        QCOMPARE(Marker(free), QStringLiteral("imported"));
    }

    void copiesHoldRowsStillInTheLog_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* p : {"backup", "restore", "import", "template copy"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }

    // Every copy of a set file holds the rows that are still only in the log
    // beside it (a plain copy of the file alone misses them).
    void copiesHoldRowsStillInTheLog()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logged.sys"));
        LoggedSetFile set;
        QVERIFY(MakeLoggedSet(file, &set));
        QVERIFY(QFile::copy(file, dir.filePath(QStringLiteral("plain.sys"))));
        QVERIFY(LogMark(dir.filePath(QStringLiteral("plain.sys"))) != QStringLiteral("in the log"));

        const QString out = dir.filePath(QStringLiteral("out.sys"));
        if (path == QLatin1String("backup")) {
            QVERIFY(BackupSetFile(*set.writer, file, out));
        } else if (path == QLatin1String("restore")) {
            QVERIFY(MakeSet(out, QStringLiteral("live")));
            auto live = OpenFile(out);
            QVERIFY(RestoreSetFile(*live, file, out));
        } else if (path == QLatin1String("import")) {
            QVERIFY(CopySetFileTo(file, out));
        } else {
            // The template of a new set, as in the data-root mode where the
            // program works on the template itself.
            QVERIFY(CreateSetFile(file, out, QStringLiteral("新帐套")));
            QCOMPARE(Marker(out), QStringLiteral("新帐套"));
        }
        QCOMPARE(LogMark(out), QStringLiteral("in the log"));
        QCOMPARE(SideFiles(out), QStringList());
        QCOMPARE(OpenFile(out)->CheckIntegrity(), QString());
        QCOMPARE(Scalar(set.reader.get(), QStringLiteral("Select Cont From Sys_Info Where Code='LogMark'")),
                 QStringLiteral("in the log"));
        QVERIFY(dbtest::OwnTemps(dir.path()).isEmpty());
    }

    // A restore while another program has the set open: that program sees the
    // backup, and what it writes afterwards stays with it, in a sound file.
    void restoreWhileTheSetIsOpenElsewhere()
    {
        QTemporaryDir dir;
        const QString live = dir.filePath(QStringLiteral("live.sys"));
        const QString good = dir.filePath(QStringLiteral("good.bak"));
        QVERIFY(MakeSet(good, QStringLiteral("backup")));
        LoggedSetFile other;
        QVERIFY(MakeLoggedSet(live, &other));
        auto set = OpenFile(live);

        QVERIFY(RestoreSetFile(*set, good, live));
        QCOMPARE(Scalar(other.reader.get(), QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'")),
                 QStringLiteral("backup"));
        QCOMPARE(Scalar(other.reader.get(), QStringLiteral("Select Count(*) From Sys_Info Where Code='LogMark'")),
                 QStringLiteral("0"));
        EXEC_ON(other.writer, QStringLiteral("Update Sys_Info Set Cont='after' Where Code='CorpName'"));
        other.writer.reset();
        other.reader.reset();
        QCOMPARE(SideFiles(live), QStringList());
        QCOMPARE(OpenFile(live)->CheckIntegrity(), QString());
        QCOMPARE(Marker(live), QStringLiteral("after"));
        QVERIFY(dbtest::OwnTemps(dir.path()).isEmpty());
    }

    // A set deleted from the list goes with its log, also while it is open
    // elsewhere; a new set of that code then starts clean.
    void deletedSetTakesItsLog()
    {
        testsupport::ProgramFolder prog;
        SysSetting().DftPathWork = prog.path();
        const QString file = SetFilePath(QStringLiteral("gone"));
        LoggedSetFile set;
        QVERIFY(MakeLoggedSet(file, &set));
        QCOMPARE(SideFiles(file), (QStringList{QStringLiteral("-wal"), QStringLiteral("-shm")}));
        QVERIFY(RemoveSetStorage(nullptr, false, QStringLiteral("gone"), file));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(SideFiles(file), QStringList());
        QVERIFY(MakeSet(file, QStringLiteral("new")));
        QCOMPARE(LogMark(file), QStringLiteral("<none>"));
        QCOMPARE(OpenFile(file)->CheckIntegrity(), QString());
        set = LoggedSetFile();
        QCOMPARE(Marker(file), QStringLiteral("new"));
        SysSetting().DftPathWork.clear();
    }

    // A server backup imported under a code whose database another program
    // made after the code was checked: that database stays as it is.
    void importedDumpNeverReplacesASet()
    {
        SKIP_WITHOUT_SERVER(db::KindServer);
        const dbtest::Server srv = dbtest::TestServer();
        DBSettingValues& s = DBSetting();
        s.DBType = 1;
        s.DBSource = srv.source;
        s.DBUser = srv.user;
        s.DBPwd = srv.password;
        dbtest::Scratch scratch;
        std::unique_ptr<db::Connection> other = scratch.make(db::KindServer), made = scratch.make(db::KindServer);
        QVERIFY(other && made);
        QVERIFY(other->Execute(QStringLiteral("Create Table Mark (Cont VARCHAR(20))")));
        QVERIFY(other->Execute(QStringLiteral("Insert Into Mark (Cont) Values ('imported')")));
        QTemporaryDir dir;
        const QString dump = dir.filePath(QStringLiteral("other.bak"));
        QCOMPARE(other->BackupTo(dump), QString());
        QVERIFY(made->Execute(QStringLiteral("Create Table Mark (Cont VARCHAR(20))")));
        QVERIFY(made->Execute(QStringLiteral("Insert Into Mark (Cont) Values ('made')")));

        const Result r = RestoreSetDump(dump, made->DBName());
        QVERIFY(!r);
        QCOMPARE(r.reason, QStringLiteral("数据库已经存在!"));
        QVERIFY(made->Open());
        QCOMPARE(Scalar(made.get(), QStringLiteral("Select Cont From Mark")), QStringLiteral("made"));
        // A free code takes the backup.
        const QString code = made->DBName() + QStringLiteral("i");
        scratch.own(code);
        QVERIFY2(RestoreSetDump(dump, code), qPrintable(code));
        db::Connection imported;
        dbtest::SetServer(imported, srv, code);
        QVERIFY(imported.Open());
        QCOMPARE(Scalar(&imported, QStringLiteral("Select Cont From Mark")), QStringLiteral("imported"));
        imported.Close();
        s = DBSettingValues();
    }

    // An imported set file goes to the first free name of the work folder; a
    // file already there under that name is taken as it is.
    void importedFileTakesAFreeName()
    {
        testsupport::ProgramFolder prog;
        SysSetting().DftPathWork = prog.path();
        const QString exe = rt::App().EXEName;
        QVERIFY(MakeSet(prog.file(exe + QStringLiteral("0.sys")), QStringLiteral("taken")));
        QTemporaryDir outside;
        const QString chosen = outside.filePath(QStringLiteral("other.sys"));
        QVERIFY(MakeSet(chosen, QStringLiteral("imported")));

        int n = 0;
        QString name, target;
        QVERIFY(CopySetFileIn(chosen, &n, &name, &target));
        QCOMPARE(name, exe + QStringLiteral("1"));
        QCOMPARE(target, prog.file(exe + QStringLiteral("1.sys")));
        QCOMPARE(Marker(target), QStringLiteral("imported"));
        QCOMPARE(Marker(prog.file(exe + QStringLiteral("0.sys"))), QStringLiteral("taken"));

        // The next free name is the chosen file itself: nothing is copied.
        const QString inPlace = prog.file(exe + QStringLiteral("2.sys"));
        QVERIFY(MakeSet(inPlace, QStringLiteral("in place")));
        QVERIFY(CopySetFileIn(inPlace, &n, &name, &target));
        QCOMPARE(target, inPlace);
        QCOMPARE(Marker(inPlace), QStringLiteral("in place"));
        SysSetting().DftPathWork.clear();
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstSetWork t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_setwork.moc"

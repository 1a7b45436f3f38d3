// Opening an account set for work without any window: the default set of
// this computer, the login, what is read from the set afterwards and the
// announcement the main window listens to.
#include "platform/db/DbFixture.h"
#include "EngineFixture.h"
#include "TestSupport.h"
#include "accounts/OpenSet.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace enginetest;

namespace {

// The login callback: records what it was given and confirms as the
// administrator of the template (as the login dialog does) when told to.
struct Login {
    // The answer the callback gives; false plays an operator who cancels, and then nobody is
    // logged in.
    bool confirm = true;
    int calls = 0;
    QString source;      // the file of the set it was given
    bool openWhenGiven = false;

    // The function keeps a pointer to this object, so the Login must outlive its use and stay
    // where it is. The counts and the source are recorded before the answer, which makes them
    // valid for a cancelled login too.
    SetLogin callback()
    {
        return [this](db::Connection* set) {
            ++calls;
            // A null set is recorded as an empty source and as not open, so a test fails on its
            // comparison instead of crashing here.
            source = set ? set->Source() : QString();
            openWhenGiven = set && set->IsOpen();
            if (confirm) {
                LoginIdentity who;
                who.UserName = QStringLiteral("Admin");
                who.UserID = 2;
                CurrentSession().LogIn(who);
            }
            return confirm;
        };
    }
};

} // namespace

class TstOpenSet : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    // The program name before the test; init replaces it and cleanup puts it back.
    QString m_oldExe;
    std::unique_ptr<ui::ScriptedDialogsScope> m_dialogs;

    // The work folder of the account sets (not made yet) and the default set in it.
    QString workFolder() const { return m_work.filePath(QStringLiteral("sets/local")); }
    // Both paths are derived from m_work, which lives as long as the test object, so they stay the
    // same from one test to the next.
    QString defaultSet() const { return workFolder() + QStringLiteral("/velboData.sys"); }

private slots:
    // The session, settings and parameters are process-wide, so each test starts by putting them
    // in a known state. The dialogs scope is new for each test as well, which lets a test compare
    // messages() with just the texts it caused itself.
    void init()
    {
        CurrentSession().Reset();
        m_oldExe = rt::App().EXEName;
        rt::App().EXEName = QStringLiteral("velbo");
        SysIni().RunInfo = 0;
        DBSetting() = DBSettingValues();
        SysSetting().DftPathWork = workFolder();
        SoftParm().DftDBMtlFile = QStringLiteral("mtl12.sys");
        ParmSet() = ParmSetValues();
        m_dialogs = std::make_unique<ui::ScriptedDialogsScope>();
    }
    // The session and the databases are closed while the dialogs are still scripted, so a message
    // raised on the way would not reach a real window. The work folder goes last, once its set
    // files are closed, and its removal lets the next test start without a default set.
    void cleanup()
    {
        CurrentSession().Reset();
        CloseSysDbs();
        m_dialogs.reset();
        SysIni().RunInfo = 0;
        DBSetting() = DBSettingValues();
        SysSetting().DftPathWork.clear();
        SoftParm().DftDBMtlFile.clear();
        rt::App().EXEName = m_oldExe;
        QDir(workFolder()).removeRecursively();
    }

    void defaultSetFile_data()
    {
        QTest::addColumn<int>("runInfo");
        QTest::addColumn<bool>("withWorkFolder");
        QTest::addColumn<QString>("expected"); // relative to the data-root parent
        QTest::newRow("work folder") << 0 << true << "<work>/velboData.sys";
        QTest::newRow("no work folder: the program folder") << 0 << false << "velbo/velboData.sys";
        // A work folder is configured here too, yet RunInfo 1 takes precedence and leads to the
        // shared template.
        QTest::newRow("data root: the template itself") << 1 << true << "Data/tmpvq.sys";
    }
    void defaultSetFile()
    {
        QFETCH(int, runInfo);
        QFETCH(bool, withWorkFolder);
        QFETCH(QString, expected);
        testsupport::DataRootFolder layout;
        SysIni().RunInfo = runInfo;
        if (!withWorkFolder)
            SysSetting().DftPathWork.clear();
        // The marker <work> is six characters long, so mid(6) leaves /velboData.sys to follow the
        // work folder. Other rows are relative to the layout's root: Data/tmpvq.sys becomes the
        // root, a slash and that path.
        const QString want = expected.startsWith(QLatin1String("<work>"))
                                 ? workFolder() + expected.mid(6)
                                 : layout.root() + QLatin1Char('/') + expected;
        QCOMPARE(DefaultSetFile(), want);
    }

    void noSetOpenTakesTheDefaultSet_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("login confirmed") << true;
        QTest::newRow("login cancelled") << false;
    }
    // Follows the whole path with no set open: the default set is made from the template, the
    // login is asked, and the announcement comes only after a confirmed login. A cancelled login
    // leaves the new file in place but announces nothing and loads nothing.
    void noSetOpenTakesTheDefaultSet()
    {
        QFETCH(bool, confirm);
        testsupport::ProgramFolder prog(true);
        // The missing folder proves that OpenAccountSet makes it along with the file.
        QVERIFY(!QFileInfo::exists(workFolder()));
        CurrentSession().SetSetName(QStringLiteral("旧帐套")); // the name of a set opened before
        Login login;
        login.confirm = confirm;
        QSignalSpy opened(&CurrentSession(), &Session::SetOpened);
        // The start value -1 tells "not announced" from "announced before any login", which would
        // store 0.
        int loginsWhenAnnounced = -1;
        QObject listener;
        // The listener is the context of the connection, which ends with it. It is declared after
        // the variables the lambda refers to and so is destroyed before them.
        connect(&CurrentSession(), &Session::SetOpened, &listener, [&] { loginsWhenAnnounced = login.calls; });

        const Result r = OpenAccountSet(login.callback());
        QCOMPARE(r.ok, confirm);
        // The reason is empty in both rows: cancelling the login is the operator's own choice and
        // needs no explanation.
        QCOMPARE(r.reason, QString());
        QCOMPARE((*m_dialogs)->messages(), QStringList());
        // The set is made from the template before the operator logs in to it.
        QVERIFY(QFileInfo::exists(defaultSet()));
        // A file copy takes over the permissions of its original, so a read-only template could
        // otherwise yield a set nobody can write to.
        QVERIFY(QFileInfo(defaultSet()).isWritable());
        QCOMPARE(login.calls, 1);
        QCOMPARE(login.source, defaultSet());
        QVERIFY(login.openWhenGiven);
        auto made = OpenFile(defaultSet());
        QCOMPARE(Rows(made.get(), QStringLiteral("Select UserName From Sys_Users Where UserName='Admin'")),
                 QStringList{QStringLiteral("Admin")});
        // The template goods were added to the new set.
        auto mtl = OpenFile(prog.file(QStringLiteral("Data/mtl12.sys")));
        const QString goods = Scalar(mtl.get(), QStringLiteral("Select Count(*) From Pub_CJB"));
        // A count of zero on both sides would make the next comparison meaningless.
        QVERIFY(goods.toInt() > 0);
        QCOMPARE(Scalar(made.get(), QStringLiteral("Select Count(*) From Pub_CJB")), goods);

        QCOMPARE(opened.count(), confirm ? 1 : 0);
        if (confirm) {
            QCOMPARE(loginsWhenAnnounced, 1);
            QCOMPARE(gDbAdo()->Source(), defaultSet());
            // The caption does not keep the name of the set before.
            QCOMPARE(CurrentSession().DisplayName(), QStringLiteral("velboData"));
        }
        QCOMPARE(DataVersion().DBVer, confirm ? 15 : 0); // nothing is read from a set nobody logged in to
        // The earlier name is cleared for a cancelled login as well, since this check stands
        // outside the branch above.
        QCOMPARE(CurrentSession().SetName(), QString());
    }

    void announcedWithVersionRightsAndParametersInForce_data()
    {
        QTest::addColumn<bool>("alreadyOpen");
        QTest::newRow("default set") << false;
        QTest::newRow("set open already") << true;
    }
    // At the moment of the announcement the version and parameters must already be those of the
    // set. The test plants different values in the file and in memory, then looks at them from
    // inside the signal. With a set open already, that one is used and no login is asked.
    void announcedWithVersionRightsAndParametersInForce()
    {
        QFETCH(bool, alreadyOpen);
        testsupport::ProgramFolder prog(true);
        QTemporaryDir elsewhere;
        const QString file = alreadyOpen ? elsewhere.filePath(QStringLiteral("Shop.sys")) : defaultSet();
        // QFile::copy does not create folders, and the work folder does not exist yet.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(QFile::copy(prog.file(QStringLiteral("Data/tmpvq.sys")), file));
        // The copied file may be read-only like its original, while the statements below need to
        // write.
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
        {
            auto c = OpenFile(file);
            // These values differ from what would be found otherwise: the plain template reads as
            // version 15 in the other tests, and NeedAudit is set to 1 in memory below. Reading
            // 17, 4 and 0 afterwards therefore shows that the file was loaded.
            EXEC_ON(c, QStringLiteral("Update Pub_ParmSet Set Value='4' Where Code='MoneyLen'"));
            EXEC_ON(c, QStringLiteral("Update Pub_ParmSet Set Value='0' Where Code='NeedAudit'"));
            EXEC_ON(c, QStringLiteral("Insert Into Sys_DBInfo (DBVer) Values (17)"));
        }
        // Placed directly in the run-wide connection, the set counts as open without passing
        // through the login.
        if (alreadyOpen)
            gDbAdoRef() = OpenFile(file);
        // What an earlier set left behind.
        ParmSet().NeedAudit = 1;
        // A right of the user the login callback uses, left over in memory. It must not survive
        // the loading of this set's rights.
        clsPerm stale;
        stale.UserID = 2;
        stale.MsgID = 7;
        UserPerms().Set(stale);

        Login login;
        bool loadedWhenAnnounced = false;
        QObject listener;
        // The result is worked out inside the slot, because checks after the call could not tell
        // whether loading came before or after the signal.
        connect(&CurrentSession(), &Session::SetOpened, &listener,
                [&] { loadedWhenAnnounced = DataVersion().DBVer == 17 && ParmSet().MoneyLen == 4; });
        QSignalSpy opened(&CurrentSession(), &Session::SetOpened);

        const Result r = OpenAccountSet(login.callback());
        QVERIFY(r.ok);
        QCOMPARE((*m_dialogs)->messages(), QStringList());
        QCOMPARE(login.calls, alreadyOpen ? 0 : 1);
        QCOMPARE(gDbAdo()->Source(), file);
        QCOMPARE(opened.count(), 1);
        QVERIFY(loadedWhenAnnounced);
        QCOMPARE(DataVersion().DBVer, 17);
        // The rights are those of this set's role tree; the earlier set's record is gone.
        QVERIFY(!UserPerms().Find(2, 7));
        QVERIFY(!UserPerms().LoadFailed());
        // An empty table would also lack the stale record, so some rights must really have been
        // loaded.
        QVERIFY(UserPerms().Count() > 0);
        QCOMPARE(ParmSet().MoneyLen, 4.0);
        QCOMPARE(ParmSet().NeedAudit, 0);
        QCOMPARE(ParmSet().AmountLen, 2.0); // unchanged rows come from the set too
        // The fallback 9 differs from the stored values, so 4 and 0 can only come from the
        // parameters.
        QCOMPARE(GetParmValue(QStringLiteral("MoneyLen"), QStringLiteral("9")), QStringLiteral("4"));
        QCOMPARE(GetParmValue(QStringLiteral("NeedAudit"), QStringLiteral("9")), QStringLiteral("0"));
    }

    // A failed copy ends the opening before the login. The reason is returned for the caller to
    // show and names the source and the target; no connection and no half-made file may remain.
    void templateThatCannotBeCopied()
    {
        testsupport::ProgramFolder prog; // no Data/: the template is missing
        Login login;
        QSignalSpy opened(&CurrentSession(), &Session::SetOpened);
        const Result r = OpenAccountSet(login.callback());
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, QStringLiteral("文件[") + prog.file(QStringLiteral("Data/tmpvq.sys")) + QStringLiteral("]无法复制到[") +
                               defaultSet() + QStringLiteral("]！"));
        QCOMPARE(login.calls, 0);
        QCOMPARE(opened.count(), 0);
        QVERIFY(!gDbAdo());
        QVERIFY(!QFileInfo::exists(defaultSet()));
    }

    // With RunInfo 1 the shared template itself is opened for work, not a copy of it.
    void dataRootOpensTheSharedTemplate()
    {
        testsupport::DataRootFolder layout;
        SysIni().RunInfo = 1;
        Login login;
        QSignalSpy opened(&CurrentSession(), &Session::SetOpened);
        const Result r = OpenAccountSet(login.callback());
        QVERIFY(r.ok);
        QCOMPARE((*m_dialogs)->messages(), QStringList());
        const QString shared = layout.root() + QStringLiteral("/Data/tmpvq.sys");
        QCOMPARE(login.source, shared);
        QCOMPARE(gDbAdo()->Source(), shared);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(DataVersion().DBVer, 15);
        // No set of its own is made in the work folder or the program folder.
        QVERIFY(!QFileInfo::exists(defaultSet()));
        QVERIFY(!QFileInfo::exists(layout.program() + QStringLiteral("/velboData.sys")));
    }

    // Unlike the failed copy, this failure has already shown its message, so the returned reason
    // stays empty and a caller that displays reasons does not report it twice.
    void dataRootWithoutTheSharedTemplate()
    {
        testsupport::DataRootFolder layout;
        QVERIFY(QFile::remove(layout.data(QStringLiteral("tmpvq.sys"))));
        SysIni().RunInfo = 1;
        Login login;
        QSignalSpy opened(&CurrentSession(), &Session::SetOpened);
        const Result r = OpenAccountSet(login.callback());
        QVERIFY(!r.ok);
        // The failed connection has told the operator already; nothing is made in its place.
        QCOMPARE(r.reason, QString());
        QCOMPARE((*m_dialogs)->messages().size(), 1);
        QVERIFY((*m_dialogs)->messages().first().endsWith(QStringLiteral("连接失败！")));
        QCOMPARE(login.calls, 0);
        QCOMPARE(opened.count(), 0);
        // Opening must not leave an empty database in place of the missing template.
        QVERIFY(!QFileInfo::exists(layout.data(QStringLiteral("tmpvq.sys"))));
        QVERIFY(!QFileInfo::exists(defaultSet()));
    }

    // Compacted, the same set is open again for the same operator: a new
    // connection on the same database, announced once, nobody logged out.
    void compactionOpensTheSameSetAgain_data() { dbtest::AddKindRows(); }
    void compactionOpensTheSameSetAgain()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        dbtest::Scratch scratch;
        std::unique_ptr<db::Connection> c = scratch.make(kind);
        QVERIFY(c);
        EXEC_ON(c, QStringLiteral("Create Table Sys_Info (ID INTEGER, Code VARCHAR(50), Cont TEXT)"));
        EXEC_ON(c, QStringLiteral("Insert Into Sys_Info Values (1, 'CorpName', '甲')"));
        // Both names are read before the move below, after which c is null.
        const QString source = c->Source(), dbName = c->DBName();
        gDbAdoRef() = std::move(c);
        LoginIdentity who;
        who.UserName = QStringLiteral("Admin");
        who.UserID = 2;
        CurrentSession().LogIn(who);
        CurrentSession().SetSetName(QStringLiteral("总店"));
        // Kept for comparing addresses only; the connection behind it is replaced by the
        // compaction and must not be used through this pointer.
        const db::Connection* before = gDbAdo();
        QSignalSpy opened(&CurrentSession(), &Session::SetOpened);
        QSignalSpy closed(&CurrentSession(), &Session::SetClosed);
        const Result r = CompactOpenSet();
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE((*m_dialogs)->messages(), QStringList{QStringLiteral("已经成功压缩数据库了！")});
        QVERIFY(gDbAdo() && gDbAdo() != before && gDbAdo()->IsOpen());
        QCOMPARE(gDbAdo()->Source(), source);
        QCOMPARE(gDbAdo()->DBName(), dbName);
        QCOMPARE(Scalar(gDbAdo(), QStringLiteral("Select Cont From Sys_Info")), QStringLiteral("甲"));
        QVERIFY(LoginUser().LoggedIn);
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        QCOMPARE(CurrentSession().SetName(), QStringLiteral("总店"));
        QCOMPARE(opened.count(), 1);
        // The set is announced as opened again without being announced as closed, so listeners see
        // one signal for the whole compaction.
        QCOMPARE(closed.count(), 0);
        // The scratch database goes out of scope at the end of this function, before cleanup runs,
        // so the session is reset here first.
        CurrentSession().Reset();
    }

    // Two ways of reporting the same state: CompactOpenSet returns the text as its reason and
    // shows nothing, while RequireOpenSet shows it itself and answers false.
    void compactionWithoutAnOpenSet()
    {
        QSignalSpy opened(&CurrentSession(), &Session::SetOpened);
        const Result r = CompactOpenSet();
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, NoOpenSetText());
        QVERIFY((*m_dialogs)->messages().isEmpty()); // the caller tells the operator
        QCOMPARE(opened.count(), 0);
        QVERIFY(!RequireOpenSet());
        QCOMPARE((*m_dialogs)->messages(), QStringList{NoOpenSetText()});
    }
};

// Supplies a main with a QCoreApplication, so the tests run without a display; the scripted
// dialogs are set up in init.
QTEST_GUILESS_MAIN(TstOpenSet)
#include "tst_openset.moc"

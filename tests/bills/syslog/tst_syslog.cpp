/*
 * Checks what AddLogInfoEx and AddLogInfo write to the Sys_Log table, and what they do when the
 * row can't be written. Tests start with openSet, which builds a new database in a temporary
 * program folder and connects the shared connection, then log something and read the table back as
 * text. The user, machine names and clock are fixed once for the whole run, so expected rows can
 * be spelled out in full. Settings, login and connection are global state, so cleanup closes the
 * connection and switches logging off between tests.
 */
#include "accounts/engine/EngineFixture.h"
#include "TestSupport.h"
#include "accounts/DbOpen.h"
#include "bills/SysLog.h"
#include "bills/record/clsOrder.h"
#include "core/Session.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>

using namespace enginetest;

class TstSysLog : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    void openSet()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>();
        // Start from default settings, so that nothing an earlier test left in this global reaches
        // the new connection.
        DBSetting() = DBSettingValues();
        DBSetting().DBSource = m_prog->file(QStringLiteral("set.sys"));
        QVERIFY(MakeFile(DBSetting().DBSource, QStringLiteral("tmpvq")));
        QVERIFY(DBAdoConnect(gDbAdoRef()));
    }
    // Gives one string per record with the columns joined by '|', in ID order, so first() is the
    // oldest row.
    QStringList logRows()
    {
        return Rows(gDbAdo(), QStringLiteral("Select BillCode, Operation, Action, LoginUserName, OccurTime, ComputerIP, "
                                             "ComputerName, ComputerUser From Sys_Log Order By ID"));
    }

private slots:
    void initTestCase()
    {
        Start().LocalIP = QStringLiteral("10.0.0.1");
        Start().PCName = QStringLiteral("PC1");
        Start().WinUserName = QStringLiteral("op");
        LoginUser().UserName = QStringLiteral("Admin");
        // With the clock fixed, OccurTime reads 2026-03-01 09:15:00, and the year and month
        // columns read 2026 and 3.
        rt::FixClock(QDateTime(QDate(2026, 3, 1), QTime(9, 15, 0)));
    }
    void cleanupTestCase() { rt::SetClock({}); }
    void cleanup()
    {
        // The database file lives in the program folder, so the connection is closed before m_prog
        // is reset.
        CloseDbAdo();
        SysSetting().AutoLog = 0;
        m_prog.reset();
    }

    // A row is expected when either the switch or the forced argument is on; only off and unforced
    // together leave the table empty.
    void writtenWhenForcedOrSwitchedOn_data()
    {
        QTest::addColumn<double>("autoLog");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("written");
        QTest::newRow("off") << 0.0 << false << false;
        QTest::newRow("off, forced") << 0.0 << true << true;
        QTest::newRow("on") << 1.0 << false << true;
        QTest::newRow("on, forced") << 1.0 << true << true;
    }
    void writtenWhenForcedOrSwitchedOn()
    {
        QFETCH(double, autoLog);
        QFETCH(bool, forced);
        QFETCH(bool, written);
        openSet();
        SysSetting().AutoLog = autoLog;
        AddLogInfoEx(QStringLiteral("XS-0001"), QStringLiteral("销售单"), QStringLiteral("增加操作"), forced);
        QCOMPARE(logRows(),
                 written ? QStringList{QStringLiteral("XS-0001|销售单|增加操作|Admin|2026-03-01 09:15:00|10.0.0.1|PC1|op")}
                         : QStringList());
    }

    void textsAreStoredAsGiven()
    {
        openSet();
        // Quotes, a semicolon and a comment mark would break or change a statement built by
        // joining text. The value has no '|', so the first three sections below are exactly the
        // three stored texts.
        const QString odd = QStringLiteral("O'Brien's \"单\"; Delete From Sys_Log --");
        AddLogInfoEx(odd, odd, odd, true);
        AddLogInfoEx(QStringLiteral("2"), QString(), QStringLiteral("清除数据"), true);
        QCOMPARE(logRows().size(), 2);
        QCOMPARE(logRows().first().section(QLatin1Char('|'), 0, 2), odd + QLatin1Char('|') + odd + QLatin1Char('|') + odd);
    }

    // Above data version 12 the row also carries the day's year and month and
    // one of the login / operation flags; at 12 and below only the base columns.
    void yearMonthAndFlags_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("extra"); // TJYear|TJMonth|FlagL|FlagO
        QTest::newRow("12: base columns only") << 12 << QStringLiteral("增加操作") << QStringLiteral("<null>|<null>|0|0");
        QTest::newRow("13: an operation") << 13 << QStringLiteral("增加操作") << QStringLiteral("2026|3|0|1");
        QTest::newRow("13: Login") << 13 << QStringLiteral("Login") << QStringLiteral("2026|3|1|0");
        QTest::newRow("13: 登陆") << 13 << QStringLiteral("登陆") << QStringLiteral("2026|3|1|0");
        // Signing out sets neither flag, while an action outside the login and logout words counts
        // as an operation.
        QTest::newRow("13: LoginOut") << 13 << QStringLiteral("LoginOut") << QStringLiteral("2026|3|0|0");
        QTest::newRow("13: 退出") << 13 << QStringLiteral("退出") << QStringLiteral("2026|3|0|0");
        QTest::newRow("13: login in lower case is an operation") << 13 << QStringLiteral("login") << QStringLiteral("2026|3|0|1");
    }
    void yearMonthAndFlags()
    {
        QFETCH(int, version);
        QFETCH(QString, action);
        QFETCH(QString, extra);
        openSet();
        DataVersion().DBVer = version;
        AddLogInfoEx(QStringLiteral("B1"), QStringLiteral("销售单"), action, true);
        QCOMPARE(Rows(gDbAdo(), QStringLiteral("Select TJYear, TJMonth, FlagL, FlagO From Sys_Log")), QStringList{extra});
    }

    void missingColumnIsLeftOut()
    {
        openSet();
        // Rebuild the table without the time, computer, year, month and flag columns. At version
        // 13 the row must still go in with the columns that exist, and nothing may reach the error
        // log.
        EXEC_ON(gDbAdo(), QStringLiteral("Drop Table Sys_Log"));
        EXEC_ON(gDbAdo(), QStringLiteral("Create Table Sys_Log (ID COUNTER, BillCode VARCHAR(50), Operation VARCHAR(255), "
                                         "Action TEXT, LoginUserName VARCHAR(50))"));
        // Removed first, so that a file found at the end can only come from this call.
        QFile::remove(ErrorLogPath());
        DataVersion().DBVer = 13;
        AddLogInfoEx(QStringLiteral("B1"), QString(), QStringLiteral("增加操作"), true);
        QCOMPARE(Rows(gDbAdo(), QStringLiteral("Select BillCode, Operation, Action, LoginUserName From Sys_Log")),
                 QStringList{QStringLiteral("B1||增加操作|Admin")});
        QVERIFY(!QFile::exists(ErrorLogPath()));
    }

    // A bill's row inside the bill's transaction: written with it, and a row
    // that cannot be written leaves the bill's work standing.
    void billRowInsideTheBillsTransaction()
    {
        openSet();
        clsOrder o;
        o.Code = QStringLiteral("XS-9");
        o.OrderCaption = QStringLiteral("销售出库单");
        db::Connection& c = *gDbAdo();
        AddLogInfo(c, o, QStringLiteral("增加操作")); // logging off: nothing
        QCOMPARE(logRows().size(), 0);
        SysSetting().AutoLog = 1;
        QVERIFY(c.BeginTrans());
        AddLogInfo(c, o, QStringLiteral("增加操作"));
        QVERIFY(c.CommitTrans());
        QCOMPARE(logRows().size(), 1);
        QVERIFY(logRows().first().startsWith(QStringLiteral("XS-9|销售出库单|增加操作|Admin")));

        QFile::remove(ErrorLogPath());
        // The trigger refuses each later insert into Sys_Log. Raise(Abort) undoes just the failing
        // statement and keeps the transaction open.
        EXEC_ON(gDbAdo(), QStringLiteral("Create Trigger no_log Before Insert On Sys_Log Begin Select Raise(Abort, 'refused'); End"));
        QVERIFY(c.BeginTrans());
        // Work done on both sides of the refused log row: the table before it and the insert after
        // it must both survive the commit.
        EXEC_ON(gDbAdo(), QStringLiteral("Create Table Work (A INTEGER)"));
        AddLogInfo(c, o, QStringLiteral("删除操作"));
        EXEC_ON(gDbAdo(), QStringLiteral("Insert Into Work (A) Values (1)"));
        QVERIFY2(c.CommitTrans(), qPrintable(c.LastError()));
        QCOMPARE(Scalar(gDbAdo(), QStringLiteral("Select Count(*) From Work")), QStringLiteral("1"));
        // Still the one row from the first transaction; the refused one added nothing.
        QCOMPARE(logRows().size(), 1);
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QStringLiteral("AddLogInfo")) && text.contains(QStringLiteral("XS-9")), qPrintable(text));
    }

    void failureGoesToTheErrorLog()
    {
        openSet();
        EXEC_ON(gDbAdo(), QStringLiteral("Drop Table Sys_Log"));
        QFile::remove(ErrorLogPath());
        // With the table gone the insert fails, and the failure shows only as an error log entry
        // naming AddLogInfoEx.
        AddLogInfoEx(QStringLiteral("B1"), QStringLiteral("op"), QStringLiteral("act"), true); // no throw
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("AddLogInfoEx")));
        CloseDbAdo();
        AddLogInfoEx(QStringLiteral("B1"), QStringLiteral("op"), QStringLiteral("act"), true); // no set: nothing
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Lives as long as the run, so it covers dialogs raised in any of the tests.
    ui::ScriptedDialogsScope dialogs;
    TstSysLog t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_syslog.moc"

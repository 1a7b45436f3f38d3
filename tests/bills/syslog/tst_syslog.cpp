#include "accounts/engine/EngineFixture.h"
#include "TestSupport.h"
#include "accounts/DbOpen.h"
#include "bills/SysLog.h"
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
        DBSetting() = DBSettingValues();
        DBSetting().DBSource = m_prog->file(QStringLiteral("set.sys"));
        QVERIFY(MakeFile(DBSetting().DBSource, QStringLiteral("tmpvq")));
        QVERIFY(DBAdoConnect(gDbAdoRef()));
    }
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
        rt::FixClock(QDateTime(QDate(2026, 3, 1), QTime(9, 15, 0)));
    }
    void cleanupTestCase() { rt::SetClock({}); }
    void cleanup()
    {
        CloseDbAdo();
        SysSetting().AutoLog = 0;
        m_prog.reset();
    }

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
        const QString odd = QStringLiteral("O'Brien's \"单\"; Delete From Sys_Log --");
        AddLogInfoEx(odd, odd, odd, true);
        AddLogInfoEx(QStringLiteral("2"), QString(), QStringLiteral("清除数据"), true);
        QCOMPARE(logRows().size(), 2);
        QCOMPARE(logRows().first().section(QLatin1Char('|'), 0, 2), odd + QLatin1Char('|') + odd + QLatin1Char('|') + odd);
    }

    void failureGoesToTheErrorLog()
    {
        openSet();
        EXEC_ON(gDbAdo(), QStringLiteral("Drop Table Sys_Log"));
        QFile::remove(ErrorLogPath());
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
    ui::ScriptedDialogsScope dialogs;
    TstSysLog t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_syslog.moc"

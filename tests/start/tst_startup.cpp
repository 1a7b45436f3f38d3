#include "TestSupport.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "core/start/StartUp.h"
#include "grids/GridDisp.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Gbk.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmMain.h"
#include <QApplication>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

using namespace testsupport;

namespace {

const QByteArray kIni = "[SysInfo]\r\nRunInfo=0\r\nShowDebug=0\r\nFirstRun=0\r\n[DBSet]\r\nDBType=0\r\n";

QStringList logLines(const ProgramFolder& folder)
{
    QStringList out;
    const QList<QByteArray> lines = folder.read(QStringLiteral("Log/ErrorOper.log")).split('\n');
    for (const QByteArray& l : lines)
        if (!l.trimmed().isEmpty())
            out << rt::FromGbk(l.trimmed());
    return out;
}

// True when the call ended the program.
template <typename F>
bool endsProgram(F&& call)
{
    try {
        call();
    } catch (const rt::ProgramEnded&) {
        return true;
    }
    return false;
}

void resetRunState()
{
    CloseSysDbs();
    SoftParm() = SoftParmValues();
    Start() = StartValues();
    SysIni() = SysInfoValues();
    DBSetting() = DBSettingValues();
    rt::Err().Clear();
}

} // namespace

class TstStartup : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        resetRunState();
        rt::App().EXEName = QStringLiteral("velbo");
        SetCommandLine({});
        SetProductParm(); // Main sets the product before the initialisation
    }
    void cleanup()
    {
        frmMain::destroy();
        ReleaseInstanceLock();
        resetRunState();
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("quoted path with blanks") << "\"D:\\My Sets\\a b.sys\"" << "D:\\My Sets\\a b.sys";
        QTest::newRow("word and switch") << "books /min" << "books";
        QTest::newRow("only a switch") << "/nowizard" << "";
        QTest::newRow("tab first") << " a.sys\t/x \"y\"" << "a.sys";
        QTest::newRow("only quotes") << "\"\" \"\"" << "";
    }
    void commandLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(GetCmdLineFile(line), expected);
    }

    void argumentsJoinAsOneCommandLine()
    {
        SetCommandLine({QStringLiteral("a b.sys"), QStringLiteral("/x")});
        QCOMPARE(CommandLine(), QStringLiteral("\"a b.sys\" /x"));
        QCOMPARE(GetCmdLineFile(), QStringLiteral("a b.sys"));
    }

    void fullStart()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        Main();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        QVERIFY2(logLines(folder).isEmpty(), qPrintable(logLines(folder).join('\n')));
        QCOMPARE(rt::App().Title, QStringLiteral("Velbo销售管理"));
        QCOMPARE(Start().ApproveCaption, QStringLiteral("审核"));
        QCOMPARE(Start().UnApproveCaption, QStringLiteral("反审"));
        QVERIFY(gDbSys() && gDbSys()->IsOpen());
        QCOMPARE(SoftParm().DftCfgFile, QStringLiteral("syscfg12.sys"));
        QVERIFY(gGridDisp() && gGridDisp()->Count() > 0);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} ([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"))
                    .match(Start().StartTimeKey).hasMatch());
        QVERIFY(frmMain::exists() && frmMain::instance()->isVisible());
        // no splash window is left over
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("frmSplash") || !w->isVisible());
    }

    void notANumberDBTypeStopsTheInitialisation()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), "[SysInfo]\r\nRunInfo=0\r\n[DBSet]\r\nDBType=abc\r\n");
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        Main();
        const QStringList lines = logLines(folder);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(QStringLiteral(" mdlSystemInitSysInfo() Err(13):") + rt::ErrorText(13) + QLatin1Char('"')),
                 qPrintable(lines[0]));
        QVERIFY(!gDbSys());                       // steps after 5 were skipped
        QVERIFY(SoftParm().StrGridListIndex.isEmpty());
        QVERIFY(Start().StartTimeKey.isEmpty());
        QVERIFY(frmMain::exists() && frmMain::instance()->isVisible());
    }

    void missingSysInfoIniIsCreated()
    {
        ProgramFolder folder(true);
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        InitSysInfo();
        QCOMPARE(dialogs->messages().value(0), QStringLiteral("系统文件 SysInfo.ini 丢失,程序将不能正常运行!"));
        QVERIFY(QFile::exists(folder.file(QStringLiteral("SysInfo.ini"))));
        QCOMPARE(SysIni().RunInfo, 0);
        QCOMPARE(DataRoot(), folder.path());
        QVERIFY(gDbSys() && gDbSys()->IsOpen());
    }

    void englishApproveCaptionsNeedBothSwitches_data()
    {
        QTest::addColumn<QByteArray>("switches");
        QTest::addColumn<QString>("approve");
        QTest::newRow("both") << QByteArray("LanMul=1\r\nLanKind=1\r\n") << "Audit";
        QTest::newRow("kind only") << QByteArray("LanKind=1\r\n") << "审核";
        QTest::newRow("mul only") << QByteArray("LanMul=1\r\n") << "审核";
    }
    void englishApproveCaptionsNeedBothSwitches()
    {
        QFETCH(QByteArray, switches);
        QFETCH(QString, approve);
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), "[SysInfo]\r\nRunInfo=0\r\n" + switches);
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        InitSysInfo();
        QCOMPARE(Start().ApproveCaption, approve);
        QCOMPARE(Start().UnApproveCaption, approve == QLatin1String("Audit") ? QStringLiteral("UnAudit") : QStringLiteral("反审"));
    }

    void missingSystemDatabaseEndsTheProgram()
    {
        ProgramFolder folder(false);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        QVERIFY(endsProgram(InitSysInfo));
        QCOMPARE(dialogs->messages().value(0),
                 QStringLiteral("系统文件丢失【") + folder.path() + QStringLiteral("/Data/vqcfg.sys】，请重新安装软件！"));
    }

    void missingProductRowEndsTheProgram()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        {
            db::Connection c;
            c.SetKind(db::KindFile);
            c.SetSource(folder.file(QStringLiteral("Data/vqcfg.sys")));
            QVERIFY(c.Open());
            QVERIFY(c.Execute(QStringLiteral("Delete From SoftParm Where SoftID=12")));
        }
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        QVERIFY(endsProgram(InitSysInfo));
        QVERIFY(dialogs->messages().isEmpty());
        const QStringList lines = logLines(folder);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("mdlSoftPramInitSoftParm() Err(0):无法读取软件配置信息")), qPrintable(lines[0]));
    }

    void systemDatabaseUpgrades()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        const QString path = folder.file(QStringLiteral("Data/vqcfg.sys"));
        {
            db::Connection c;
            c.SetKind(db::KindFile);
            c.SetSource(path);
            QVERIFY(c.Open());
            QVERIFY(c.Execute(QStringLiteral("Update DBInfo Set DBSysVer=1")));
            QVERIFY(c.Execute(QStringLiteral("Update AnlyList Set IsHide=Null")));
        }
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        InitSysInfo();
        QCOMPARE(SysVersions().DBSysVer, 2); // the column was there already: filled from Caption
        db::RecordsetPtr rs = gDbSys()->OpenRecordset(QStringLiteral("Select Count(*) As N From GridDisp Where Name Is Null Or Name<>Caption"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 0);
        rs = gDbSys()->OpenRecordset(QStringLiteral("Select Count(*) As N From AnlyList Where IsHide Is Null"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 0);
        QCOMPARE(GetDBSysVer(gDbSys()), 2);
    }

    void secondCopyIsRefused()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        // Another process holds the instance lock of this program folder.
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), InstanceLockPath()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        const bool ended = endsProgram(Main);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(ended);
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(dialogs->shown()[0].text, QStringLiteral("程序velbo 已经运行！"));
        QCOMPARE(dialogs->shown()[0].style, int(ui::vbCritical | ui::vbOKOnly));
        QVERIFY(!frmMain::exists());
        QVERIFY(!gDbSys());
        // once the other copy has gone, a start goes ahead
        QVERIFY(!IsPrevInstance());
    }
};

// "--hold-lock PATH": hold the instance lock until standard input closes.
int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        QLockFile lock(QString::fromLocal8Bit(argv[2]));
        if (!lock.tryLock(0))
            return 2;
        fputs("locked\n", stdout);
        fflush(stdout);
        char buf[16];
        while (fread(buf, 1, sizeof buf, stdin) > 0) {
        }
        return 0;
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    rt::InitApp();
    TstStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"

/*
 * Runs InitIniInfo on a SysInfo.ini written into a temporary program folder and checks the values
 * it leaves in SysIni() and Start(), the file afterwards and the messages shown. These values are
 * process-wide, so they are reset around every test. initEnds() turns an end of the program into a
 * return value, which lets a test look at the state after it. The connection settings come from a
 * section of their own through ReadDBSetting, which the tests call after InitIniInfo.
 */
#include "SettingsFixture.h"
#include "core/Passwords.h"
#include "core/System.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Gbk.h"
#include "platform/ui/Dialogs.h"

using namespace settingstest;
using namespace rt::reg;

namespace {

// Runs InitIniInfo; true when it ended the program.
bool initEnds()
{
    // A named object, so that it lasts until the call below has returned.
    testsupport::CatchEnd end;
    return testsupport::EndsProgram(InitIniInfo);
}

// Also called in the middle of a test, where it stands for a new start of the program with the
// files left as they are.
void resetValues()
{
    Start() = StartValues();
    SysIni() = SysInfoValues();
    DBSetting() = DBSettingValues();
}

QString iniValue(const QString& section, const QString& key)
{
    // The default tells a missing key from one that is present but empty.
    return gIniSys().ReadStringEx(section, key, QStringLiteral("<none>")).toString();
}

} // namespace

class TstSysInfo : public QObject {
    Q_OBJECT

private slots:
    // Qt calls init and cleanup around each test function and each data row.
    void init() { resetValues(); }
    void cleanup() { resetValues(); }

    void missingFileWarnsAndKeepsDataInTheProgramFolder()
    {
        Sandbox box;
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!initEnds());
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("系统文件 SysInfo.ini 丢失,程序将不能正常运行!")});
        // The run creates the file it has just reported missing. That is why the second run below
        // takes the other path, with RunInfo 1 and the parent folder as data root.
        QVERIFY(QFileInfo::exists(box.folder.file(QStringLiteral("SysInfo.ini"))));
        QCOMPARE(SysIni().RunInfo, 0);
        QCOMPARE(DataRoot(), box.folder.path());
        QCOMPARE(SysIni().ShowDebug, 1);
        QCOMPARE(SysIni().FirstRun, 0);
        // The prefix is put on even when no address is set.
        QCOMPARE(SysIni().Email, QStringLiteral("mailto:"));
        QVERIFY(QFileInfo::exists(box.folder.file(QStringLiteral("web.ini"))));

        // a file that exists without the key still means the parent folder
        resetValues();
        QVERIFY(!initEnds());
        QCOMPARE(SysIni().RunInfo, 1);
        QCOMPARE(DataRoot(), QFileInfo(box.folder.path()).absolutePath());
    }

    void readsSectionSysInfo()
    {
        Sandbox box;
        box.folder.write(QStringLiteral("SysInfo.ini"),
                         rt::ToGbk(QStringLiteral("[SysInfo]\r\nRunInfo=0\r\nShowDebug=0\r\nEmail=a@b.c\r\nQQ=12345\r\n"
                                                  "3ExternExe=计算器.exe\r\nAnitCodeMode=2\r\nHTProjName=x\r\n")));
        // The URLs are read from web.ini, although the section has the same name as in
        // SysInfo.ini.
        box.folder.write(QStringLiteral("web.ini"), "[SysInfo]\r\nURLPut=http://put\r\n");
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!initEnds());
        QVERIFY(dialogs->messages().isEmpty());
        const SysInfoValues& s = SysIni();
        QCOMPARE(s.RunInfo, 0);
        QCOMPARE(s.ShowDebug, 0);
        QCOMPARE(s.Email, QStringLiteral("mailto:a@b.c"));
        QCOMPARE(s.QQ, QStringLiteral("12345"));
        // The digit in front of the key is the place counted from one, so 3ExternExe lands at
        // index 2 and the other four stay empty.
        QCOMPARE(s.ExternExe, (QStringList{QString(), QString(), QStringLiteral("计算器.exe"), QString(), QString()}));
        QCOMPARE(s.AnitCodeMode, 2);
        QCOMPARE(s.HTProjName, 0); // not a number
        QCOMPARE(s.URLPut, QStringLiteral("http://put"));
        QCOMPARE(Start().ApproveCaption, QString()); // left as the start sequence set it
    }

    void approveCaptions_data()
    {
        QTest::addColumn<QString>("lan");
        QTest::addColumn<QString>("approve");
        // Both keys must be 1 for the English captions; either one alone changes nothing.
        QTest::newRow("both") << "LanMul=1\r\nLanKind=1\r\n" << "Audit";
        QTest::newRow("kind only") << "LanKind=1\r\n" << "审核";
        QTest::newRow("multi only") << "LanMul=1\r\n" << "审核";
    }
    void approveCaptions()
    {
        QFETCH(QString, lan);
        QFETCH(QString, approve);
        Sandbox box;
        box.folder.write(QStringLiteral("SysInfo.ini"), ("[SysInfo]\r\n" + lan).toLatin1());
        // Preset as before a real start, because without the switch the captions are left as they
        // were.
        Start().ApproveCaption = QStringLiteral("审核");
        Start().UnApproveCaption = QStringLiteral("反审");
        QVERIFY(!initEnds());
        QCOMPARE(Start().ApproveCaption, approve);
        QCOMPARE(Start().UnApproveCaption, approve == QLatin1String("Audit") ? QStringLiteral("UnAudit") : QStringLiteral("反审"));
    }

    void firstRunClearsTheUserStoreAndEnds()
    {
        Sandbox box;
        box.folder.write(QStringLiteral("SysInfo.ini"), "[SysInfo]\r\nFirstRun=1\r\nRunInfo=0\r\n");
        // The same name goes into Config.ini and into the per-user store; only the second copy may
        // be cleared.
        SaveRegSetting(QStringLiteral("SkinType"), 1); // Config.ini
        RegWriteValue(HKEY_CURRENT_USER, kSetting, QStringLiteral("SkinType"), 1, true);
        RegWriteValue(HKEY_CURRENT_USER, kPos + QStringLiteral("\\dlgBackRestore"), QStringLiteral("cmbFilePath"),
                      QStringLiteral("a\r"), true);
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(initEnds());
        // The flag is set back before the program ends, otherwise every later start would end the
        // same way. The missing RegTimes counts as 0 and becomes 1.
        QCOMPARE(iniValue("SysInfo", "FirstRun"), QStringLiteral("0"));
        QCOMPARE(iniValue("SysInfo", "RegTimes"), QStringLiteral("1"));
        QVERIFY(!keyExists(kSetting));
        QVERIFY(!keyExists(kPos));
        QCOMPARE(GetRegSetting(QStringLiteral("SkinType"), 0).toString(), QStringLiteral("1"));
        const QStringList msgs = dialogs->messages();
        QCOMPARE(msgs.size(), 2);
        QVERIFY(msgs[0].startsWith(QStringLiteral("系统正在初始化配置控件")));
        QCOMPARE(msgs[0].count(QLatin1Char('\r')), 4);
        QCOMPARE(msgs[1], QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！"));

        // the next start runs normally
        resetValues();
        dialogs->clear();
        QVERIFY(!initEnds());
        QVERIFY(dialogs->messages().isEmpty());
    }

    void secondSetupGivesAdviceAndEnds()
    {
        Sandbox box;
        // With RegTimes already at 1 this counts as a repeated setup: the counter goes to 2 and
        // the second message differs.
        box.folder.write(QStringLiteral("SysInfo.ini"), "[SysInfo]\r\nFirstRun=1\r\nRegTimes=1\r\n");
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(initEnds());
        QCOMPARE(iniValue("SysInfo", "RegTimes"), QStringLiteral("2"));
        QCOMPARE(iniValue("SysInfo", "FirstRun"), QStringLiteral("0"));
        const QStringList msgs = dialogs->messages();
        QCOMPARE(msgs.size(), 2);
        // Only the start and the end are compared, since the text between them names the operating
        // system of the machine.
        QVERIFY(msgs[1].startsWith(QStringLiteral("系统检测到您的操作系统是[")));
        QVERIFY(msgs[1].endsWith(QStringLiteral("然后重新启动计算机之后再运行软件！")));
    }

    void connectionSettings()
    {
        Sandbox box;
        // The file holds the password in encoded form, and ReadDBSetting gives it back as plain
        // text.
        const QString stored = EncodePwd(QStringLiteral("服务器密码1"));
        box.folder.write(QStringLiteral("SysInfo.ini"),
                         rt::ToGbk(QStringLiteral("[DBSet]\r\nDBSource=10.0.0.5\r\nDBType=1\r\nDBPwd=") + stored + "\r\n"));
        QVERIFY(!initEnds());
        ReadDBSetting();
        QCOMPARE(DBSetting().DBSource, QStringLiteral("10.0.0.5"));
        QCOMPARE(DBSetting().DBType, 1);
        // The file has neither a user nor a project name, so these two values are the defaults.
        QCOMPARE(DBSetting().DBUser, QStringLiteral("sa"));
        QCOMPARE(DBSetting().DBPwd, QStringLiteral("服务器密码1"));
        QCOMPARE(DBSetting().DBProj, QStringLiteral("velbo_mgr"));

        // written back the way the connection dialog does, read again
        gIniSys().WriteString(QStringLiteral("DBSet"), QStringLiteral("DBPwd"), EncodePwd(QString()));
        gIniSys().WriteString(QStringLiteral("DBSet"), QStringLiteral("DBProj"), QStringLiteral("账套_mgr"));
        ReadDBSetting();
        QCOMPARE(DBSetting().DBPwd, QString());
        QCOMPARE(DBSetting().DBProj, QStringLiteral("账套_mgr"));
        QVERIFY(box.folder.read(QStringLiteral("SysInfo.ini")).contains(rt::ToGbk(QStringLiteral("DBProj=账套_mgr"))));
    }

    void connectionTypeThatIsNoNumberRaises()
    {
        Sandbox box;
        box.folder.write(QStringLiteral("SysInfo.ini"), "[DBSet]\r\nDBType=net\r\n");
        // The bad type does not disturb InitIniInfo; the error comes only from ReadDBSetting.
        QVERIFY(!initEnds());
        try {
            ReadDBSetting();
            QFAIL("no error");
        } catch (const rt::Error& e) {
            // A bad number raises a type mismatch here, whereas HTProjName=x in the other section
            // quietly became 0.
            QCOMPARE(e.number(), int(rt::errTypeMismatch));
        }
    }
};

QTEST_MAIN(TstSysInfo)
#include "tst_sysinfo.moc"

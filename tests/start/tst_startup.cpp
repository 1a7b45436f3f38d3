#include "TestSupport.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "app/StartUp.h"
#include "app/WalkAgent.h"
#include "accounts/LoginLog.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "core/ui/QtTranslations.h"
#include "platform/runtime/Registry.h"
#include "accounts/DbOpen.h"
#include "accounts/forms/dlgLogin.h"
#include "accounts/forms/dlgWzdFile.h"
#include "records/forms/dlgInputDB.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Gbk.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmMain.h"
#include "shell/frmDocument.h"
#include "platform/commandbars/CommandBars.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopeGuard>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace testsupport;

namespace {

const QByteArray kIni = "[SysInfo]\r\nRunInfo=0\r\nShowDebug=0\r\nFirstRun=0\r\n[DBSet]\r\nDBType=0\r\n";

// Runs one statement on the system database of the program folder.
bool ExecInSysDb(const ProgramFolder& folder, const QString& sql)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(folder.file(QStringLiteral("Data/vqcfg.sys")));
    return c.Open() && c.Execute(sql);
}

// Clicks what a walk clicks: the control of that name or caption, found
// where the walk agent finds it, gets a real press and release at its centre.
bool ClickOn(const QString& name)
{
    const std::optional<QPoint> at = WalkAgent::Where(name);
    if (!at)
        return false;
    QWidget* w = QApplication::widgetAt(*at);
    if (!w)
        return false;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(*at));
    return true;
}

// Clicks into the named text box, selects what it holds and types the text
// over it, one key stroke a character.
bool TypeInto(const QString& name, const QString& text)
{
    if (!ClickOn(name))
        return false;
    QWidget* w = QApplication::widgetAt(*WalkAgent::Where(name));
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    return true;
}

void resetRunState()
{
    // The stores of a run point into its program folder and its databases.
    ResetPosStore();
    ResetSettingsStore();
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
        // An argument keeps the account-set list away, except where a test wants it.
        SetCommandLine({QStringLiteral("nolist")});
        SetProductParm(); // Main sets the product before the initialisation
    }
    void cleanup()
    {
        SetDriveRoot(QString());
        rt::reg::SetStoreFile(QString());
        CurrentSession().Reset();
        frmMain::destroy();
        ReleaseInstanceLock();
        InstallQtTranslations(QStringLiteral("none")); // Qt's built-in texts again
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

    // The main road of a first start, driven the way the walk drives the
    // running program: the real message box offers a new set, the operator
    // types its name into the new-set dialog, picks it in the account-set
    // list and takes 确定, and logs in as Admin with an empty password. Each
    // control is found by its name or caption as the walk agent finds it and
    // gets a real mouse click or key strokes. The main window then names the
    // set and the user, and the set holds this run's login record.
    void fullStart()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        std::unique_ptr<ui::Dialogs> before = ui::ReplaceDialogs(ui::CreateQtDialogs());
        const auto restoreDialogs = qScopeGuard([&] { ui::InstallDialogs(std::move(before)); });
        CatchEnd end;
        // The operator's folders and the per-user store of this test only.
        SetDriveRoot(folder.path());
        rt::reg::SetStoreFile(folder.file(QStringLiteral("registry.ini")));
        SetCommandLine({});
        // The message boxes are Qt's own: each is answered with 确定 as it comes up.
        QStringList boxes;
        QTimer answerBoxes;
        answerBoxes.setInterval(20);
        connect(&answerBoxes, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            boxes << box->text();
            if (!ClickOn(QStringLiteral("确定")))
                box->reject();
        });
        answerBoxes.start();
        QStringList seen;
        forms::ModalHookScope modal([&](forms::Form& f) {
            seen << f.Name();
            if (f.Name() == QLatin1String("dlgInputDB")) {
                QVERIFY(TypeInto(QStringLiteral("txtCode"), QStringLiteral("demo")));
                QVERIFY(TypeInto(QStringLiteral("txtName"), QStringLiteral("演示帐套")));
                QVERIFY(ClickOn(QStringLiteral("确定")));
            } else if (f.Name() == QLatin1String("dlgWzdFile")) {
                auto& d = static_cast<dlgWzdFile&>(f);
                QCOMPARE(d.grdPage->Rows(), d.grdPage->FixedRows() + 1);
                QVERIFY(ClickOn(QStringLiteral("演示帐套"))); // the row of the new set
                QCOMPARE(d.grdPage->Row(), d.grdPage->FixedRows());
                QVERIFY(ClickOn(QStringLiteral("确定")));
            } else if (f.Name() == QLatin1String("frmLogin")) {
                auto& d = static_cast<frmLogin&>(f);
                QCOMPARE(d.cmbUserID->Text(), QStringLiteral("Admin"));
                QCOMPARE(d.txtPwd->Text(), QString());
                QVERIFY(ClickOn(QStringLiteral("确定"))); // the login's, above the list's
            } else {
                f.Unload();
            }
            if (QTest::currentTestFailed() && f.IsShown())
                f.Unload(); // a failed check returned early: do not wait on the window
        });
        Main();
        answerBoxes.stop();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0), QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！"));
        QVERIFY2(boxes.at(1).startsWith(QStringLiteral("帐套")) && boxes.at(1).endsWith(QStringLiteral("增加成功")),
                 qPrintable(boxes.at(1))); // the new set is told
        // The offer comes up while the list loads, before it shows.
        QVERIFY2(seen.size() == 3, qPrintable(seen.join(u',')));
        QCOMPARE(seen, (QStringList{QStringLiteral("dlgInputDB"), QStringLiteral("dlgWzdFile"), QStringLiteral("frmLogin")}));
        QVERIFY2(folder.logLines().isEmpty(), qPrintable(folder.logLines().join('\n')));
        QCOMPARE(rt::App().Title, QStringLiteral("Velbo销售管理"));
        QCOMPARE(Start().ApproveCaption, QStringLiteral("审核"));
        QCOMPARE(Start().UnApproveCaption, QStringLiteral("反审"));
        QVERIFY(gDbSys() && gDbSys()->IsOpen());
        QCOMPARE(SoftParm().DftCfgFile, QStringLiteral("syscfg12.sys"));
        QVERIFY(gGridDisps() && gGridDisps()->Count() > 0);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} ([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"))
                    .match(Start().StartTimeKey).hasMatch());
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        QVERIFY(frmMain::exists() && frmMain::instance()->isVisible());
        QVERIFY2(frmMain::instance()->windowTitle().endsWith(QStringLiteral("_演示帐套")),
                 qPrintable(frmMain::instance()->windowTitle()));
        QCOMPARE(frmMain::instance()->ModeText(), QStringLiteral("单机版"));
        QVERIFY2(frmMain::instance()->DatabaseText().contains(QStringLiteral("demo")), qPrintable(frmMain::instance()->DatabaseText()));
        QVERIFY2(frmMain::instance()->UserText().contains(QStringLiteral("Admin")), qPrintable(frmMain::instance()->UserText()));
        // The menus of the design, the workspace in the client area, the minute timer.
        QVERIFY(frmMain::instance()->CmdBars()->Count() == 2);
        QVERIFY(frmMain::instance()->FindCommand(ID_FILE_BACKUP));
        QVERIFY(frmMain::instance()->DBOpened());
        QVERIFY(frmMain::instance()->Workspace() && frmMain::instance()->Workspace()->IsShown());
        QVERIFY(frmMain::instance()->ReminderTimerActive());
        // The set holds this run's login record, open.
        db::RecordsetPtr login = gDbAdo()->OpenRecordset(
            QStringLiteral("Select * From Sys_Log Where Action='Login' And BillCode=?"), {LoginRunKey()});
        QVERIFY(login && !login->Eof());
        QCOMPARE(login->Text(QStringLiteral("LoginUserName")), QStringLiteral("Admin"));
        QCOMPARE(login->Text(QStringLiteral("Resultion")), QStringLiteral("1"));
        // no splash window is left over
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("frmSplash") || !w->isVisible());
    }

    // With a command-line argument the main window stays up without a set.
    void argumentSkipsTheList()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        QStringList seen;
        forms::ModalHookScope modal([&](forms::Form& f) { seen << f.Name(); f.Unload(); });
        SetCommandLine({QStringLiteral("some file.sys")});
        Main();
        QVERIFY(seen.isEmpty());
        QVERIFY(!gDbAdo() || !gDbAdo()->IsOpen());
        QVERIFY(frmMain::exists() && frmMain::instance()->isVisible());
    }

    // The first filling of the system database runs before the main window
    // exists; the pointer is the hourglass while it copies.
    void firstFillShowsTheHourglass()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        QVERIFY(ExecInSysDb(folder, QStringLiteral("Update SysInfo Set ValueF=0")));
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        SetCommandLine({QStringLiteral("some file.sys")});
        bool hourglass = false;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!frmMain::exists() && QGuiApplication::overrideCursor() &&
                QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
                hourglass = true;
        });
        probe.start();
        Main();
        probe.stop();
        db::RecordsetPtr rs = gDbSys()->OpenRecordset(QStringLiteral("Select ValueF From SysInfo"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Text(QStringLiteral("ValueF")), QStringLiteral("1")); // the fill ran
        QVERIFY(hourglass);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void notANumberDBTypeStopsTheInitialisation()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), "[SysInfo]\r\nRunInfo=0\r\n[DBSet]\r\nDBType=abc\r\n");
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        Main();
        const QStringList lines = folder.logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(QStringLiteral(" mdlSystemInitSysInfo() Err(13):") + rt::ErrorText(13) + QLatin1Char('"')),
                 qPrintable(lines[0]));
        QVERIFY(!gDbSys());                       // steps after 5 were skipped
        QVERIFY(SoftParm().StrGridListIndex.isEmpty());
        QVERIFY(Start().StartTimeKey.isEmpty());
        QVERIFY(frmMain::exists() && frmMain::instance()->isVisible());
    }

    // After an initialisation that stopped early the main window still comes
    // up and the account-set list opens over it; closing the list ends the run.
    void listAfterAStoppedInitialisation()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), "[SysInfo]\r\nRunInfo=0\r\n[DBSet]\r\nDBType=abc\r\n");
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        SetDriveRoot(folder.path());
        SetCommandLine({});
        QStringList seen;
        bool mainShown = false;
        forms::ModalHookScope modal([&](forms::Form& f) {
            seen << f.Name();
            mainShown = mainShown || (frmMain::exists() && frmMain::instance()->isVisible());
            f.Unload();
        });
        QVERIFY(EndsProgram(Main));
        QVERIFY(seen.contains(QStringLiteral("dlgWzdFile")));
        QVERIFY(mainShown);
        QCOMPARE(folder.logLines().size(), 1); // the initialisation's own line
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

    // As shipped the interface is Chinese with the multi-language switch on.
    // The language command gives the second captions (and Qt's English
    // buttons) to the windows opened after it, leaves the open ones as they
    // are, and the next start comes up in the second language.
    void languageSwitchShowsAfterwardsAndAtTheNextStart()
    {
        ProgramFolder folder(true);
        QFile shipped(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/SysInfo.ini"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("SysInfo.ini"), shipped.readAll());
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        SetDriveRoot(folder.path());
        rt::reg::SetStoreFile(folder.file(QStringLiteral("registry.ini")));
        const bool qtTexts = !QtTranslationFile(QStringLiteral("zh_CN")).isEmpty();
        if (!qtTexts)
            qWarning("qtbase_zh_CN.qm is not installed: Qt's own buttons are not checked");
        // What a login dialog opened now shows: its caption, OK and a check box.
        auto loginTexts = [] {
            frmLogin dlg(nullptr);
            dlg.Load();
            const QStringList texts{dlg.Caption(), dlg.cmdOK->Caption(), dlg.chkIsSave->Caption()};
            dlg.Unload();
            return texts;
        };
        auto cancelText = [] {
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            return box.button(QDialogButtonBox::Cancel)->text();
        };
        const QStringList chinese{QStringLiteral("登录"), QStringLiteral("确定(&Y)"), QStringLiteral("记住密码")};
        const QStringList english{QStringLiteral("Login"), QStringLiteral("&OK"), QStringLiteral("Remember password")};

        Main();
        QCOMPARE(SysIni().LanMul, 1.0);
        QCOMPARE(loginTexts(), chinese);
        if (qtTexts)
            QCOMPARE(cancelText(), QStringLiteral("取消"));
        frmLogin open(nullptr);
        open.Load();
        frmMain::instance()->MenuCommand(ID_LAN_SWITCH);
        QCOMPARE(open.cmdOK->Caption(), QStringLiteral("确定(&Y)"));
        open.Unload();
        QCOMPARE(loginTexts(), english);
        if (qtTexts)
            QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        QCOMPARE(gIniSys().ReadString(QStringLiteral("SysInfo"), QStringLiteral("LanKind")), QStringLiteral("1"));

        // The next start, on the same program folder.
        frmMain::destroy();
        ReleaseInstanceLock();
        resetRunState();
        SetProductParm();
        Main();
        QCOMPARE(SysIni().LanKind, 1.0);
        QCOMPARE(Start().ApproveCaption, QStringLiteral("Audit"));
        QCOMPARE(loginTexts(), english);
        if (qtTexts)
            QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        QVERIFY2(folder.logLines().isEmpty(), qPrintable(folder.logLines().join(u'\n')));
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
        QVERIFY(EndsProgram(InitSysInfo));
        QCOMPARE(dialogs->messages().value(0),
                 QStringLiteral("系统文件丢失【") + folder.path() + QStringLiteral("/Data/vqcfg.sys】，请重新安装软件！"));
    }

    // An empty system database is named to the operator in a message box of
    // its own, which the splash window does not cover; then the program ends.
    void emptySystemDatabaseIsNamedOverTheSplash()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        folder.write(QStringLiteral("Data/vqcfg.sys"), QByteArray());
        std::unique_ptr<ui::Dialogs> before = ui::ReplaceDialogs(ui::CreateQtDialogs());
        const auto restore = qScopeGuard([&] {
            ui::InstallDialogs(std::move(before));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmSplash"))
                    delete w; // the end of the program took the start with it
        });
        CatchEnd end;
        QStringList boxes;
        bool splashOverBox = false;
        QTimer answerBoxes;
        answerBoxes.setInterval(20);
        connect(&answerBoxes, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            boxes << box->text();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmSplash") && w->isVisible())
                    splashOverBox = true; // it stays on top of every other window
            box->accept();
        });
        answerBoxes.start();
        QVERIFY(EndsProgram(Main));
        answerBoxes.stop();
        QCOMPARE(boxes, QStringList{QStringLiteral("系统文件【") + folder.file(QStringLiteral("Data/vqcfg.sys"))
                                    + QStringLiteral("】是空文件，请重新安装软件！")});
        QVERIFY(!splashOverBox);
        QVERIFY(!frmMain::exists());
    }

    void missingProductRowEndsTheProgram()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        QVERIFY(ExecInSysDb(folder, QStringLiteral("Delete From SoftParm Where SoftID=12")));
        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        QVERIFY(EndsProgram(InitSysInfo));
        QVERIFY(dialogs->messages().isEmpty());
        const QStringList lines = folder.logLines();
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

        // ... and listens for later copies (here: this test).
        QLocalServer running;
        QLocalServer::removeServer(InstanceServerName());
        QVERIFY(running.listen(InstanceServerName()));

        ui::ScriptedDialogsScope dialogs;
        CatchEnd end;
        rt::App().Title = QStringLiteral("Velbo"); // the title before the product's is set
        const bool ended = EndsProgram(Main);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(ended);
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(dialogs->shown()[0].text, QStringLiteral("程序velbo 已经运行！"));
        QCOMPARE(dialogs->shown()[0].style, int(ui::vbCritical | ui::vbOKOnly));
        // The caption is the title the main window shows, not "Velbo".
        QCOMPARE(dialogs->shown()[0].title, QStringLiteral("Velbo销售管理"));
        // The running copy was asked to come to the front.
        QVERIFY(running.waitForNewConnection(5000));
        QLocalSocket* request = running.nextPendingConnection();
        QVERIFY(request);
        QVERIFY(request->bytesAvailable() > 0 || request->waitForReadyRead(5000));
        QCOMPARE(request->readAll(), QByteArray("show\n"));
        QVERIFY(!frmMain::exists());
        QVERIFY(!gDbSys());
        // once the other copy has gone, a start goes ahead
        QVERIFY(!IsPrevInstance());
    }

    // The running copy answers a later one: its main window comes back from
    // the task bar and to the front.
    void theRunningCopyComesToTheFront()
    {
        QVERIFY(!IsPrevInstance()); // this copy holds the lock
        QVERIFY(ListenForLaterCopies());
        frmMain* main = frmMain::instance();
        main->show();
        main->showMinimized();
        QTRY_VERIFY(main->isMinimized());
        QVERIFY(AskRunningCopyToShow());
        QTRY_VERIFY(!main->isMinimized());
        QVERIFY(main->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(main));
        // Without a running copy nobody answers.
        ReleaseInstanceLock();
        QVERIFY(!AskRunningCopyToShow(200));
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
    // The operator's folders and the per-user store of this run stay out of
    // the home folder (the start creates the default folders).
    QTemporaryDir home;
    qputenv("VELBO_DRIVE_ROOT", QFile::encodeName(home.path()));
    qputenv("VELBO_REGISTRY_FILE", QFile::encodeName(home.filePath(QStringLiteral("registry.ini"))));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    rt::InitApp();
    TstStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"

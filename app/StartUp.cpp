#include "app/StartUp.h"
#include "app/Modules.h"
#include "accounts/Accounts.h"
#include "accounts/forms/ShowWzdFile.h"
#include "core/ErrorLog.h"
#include "core/HostInfo.h"
#include "core/ui/QtTranslations.h"
#include "core/ui/WinPos.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "grids/GridSetup.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/forms/WaitCursor.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include <QCryptographicHash>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <unistd.h>
#include <memory>

namespace {
QString commandLine;
std::unique_ptr<QLockFile> instanceLock;
std::unique_ptr<QLocalServer> instanceServer;

// While the start works under its splash window, a window that comes up for
// the operator (a message, a question) would be hidden by it: the splash
// stays above every other window. It steps aside while such a window shows.
class SplashGivesWay : public QObject {
public:
    explicit SplashGivesWay(QWidget* splash) : m_splash(splash) { qApp->installEventFilter(this); }
    ~SplashGivesWay() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!m_splash || w == m_splash || !w->isWindow()
            || (w->windowType() != Qt::Dialog && w->windowType() != Qt::Window))
            return false;
        if (event->type() == QEvent::Show) {
            if (m_asking.isEmpty())
                m_splash->hide();
            if (!m_asking.contains(w))
                m_asking.append(w);
        } else {
            m_asking.removeAll(w);
            m_asking.removeAll(nullptr);
            if (m_asking.isEmpty())
                m_splash->show();
        }
        return false;
    }

private:
    QPointer<QWidget> m_splash;
    QList<QPointer<QWidget>> m_asking;
};

// The part of the lock and socket names that tells this program file and user apart.
QString InstanceTag()
{
    const QByteArray exe = (rt::App().Path + QLatin1Char('/') + rt::App().EXEName).toUtf8() + '|' + QByteArray::number(uint(::getuid()));
    return QString::fromLatin1(QCryptographicHash::hash(exe, QCryptographicHash::Sha1).toHex().left(12));
}
}

void SetCommandLine(const QStringList& args)
{
    QStringList parts;
    for (const QString& a : args)
        parts << (a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    commandLine = parts.join(QLatin1Char(' '));
}

QString CommandLine() { return commandLine; }

QString GetCmdLineFile(const QString& line)
{
    QString s = line.trimmed();
    int tab = s.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        s = s.left(tab);
    int slash = s.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        s = s.left(slash);
    s.remove(QLatin1Char('"'));
    return s.trimmed();
}

QString GetCmdLineFile() { return GetCmdLineFile(commandLine); }

QString InstanceLockPath()
{
    // One lock per program file and user (as one desktop session sees its own copies).
    return QDir::temp().filePath(rt::App().EXEName + QLatin1Char('-') + InstanceTag() + QStringLiteral(".lock"));
}

QString InstanceServerName() { return rt::App().EXEName + QLatin1Char('-') + InstanceTag() + QStringLiteral(".show"); }

void BringRunningCopyToFront()
{
    if (!frmMain::exists())
        return;
    frmMain* main = frmMain::instance();
    if (main->isMinimized())
        main->showNormal();
    else
        main->show();
    main->raise();
    main->activateWindow();
    // A modal dialog over it (the account-set list, a question) stays on top.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

bool ListenForLaterCopies()
{
    if (instanceServer)
        return true;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // This copy holds the instance lock: a socket left by a copy that died is stale.
    QLocalServer::removeServer(InstanceServerName());
    if (!server->listen(InstanceServerName()))
        return false;
    QLocalServer* s = server.get();
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        while (QLocalSocket* peer = s->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] {
                while (peer->canReadLine()) {
                    if (peer->readLine().trimmed() == "show") {
                        BringRunningCopyToFront();
                        peer->write("ok\n");
                        peer->flush();
                    }
                }
            });
        }
    });
    instanceServer = std::move(server);
    return true;
}

bool AskRunningCopyToShow(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceServerName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("show\n");
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

bool IsPrevInstance()
{
    if (instanceLock)
        return false; // this copy holds the lock
    auto lock = std::make_unique<QLockFile>(InstanceLockPath());
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return true;
    instanceLock = std::move(lock);
    return false;
}

void ReleaseInstanceLock()
{
    if (instanceServer) {
        instanceServer->close();
        instanceServer.reset();
    }
    instanceLock.reset();
}

void InitSysInfo()
{
    try {
        StartValues& sv = Start();
        sv.ApproveCaption = QStringLiteral("审核");                           // 1
        sv.UnApproveCaption = QStringLiteral("反审");
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\") + rt::App().EXEName, // 2
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        SetIniStore(rt::ConfigFolder() + QStringLiteral("/Config.ini"));       // 3
        InitIniInfo();                                                        // 4
        ReadDBSetting();                                                      // 5
        LoadSysSetting();                                                     // 6
        InitDbSys();                                                          // 7
        SetPosStoreDb(gDbSys());                                              // 8
        InitSoftParm();                                                       // 9
        DBSysInit();                                                          // 10
        InitGridDispFromDB();                                                 // 11
        // 12: the address (a name look-up, slow where the resolver is) once the main window shows
        sv.PCName = GetPCName();                                              // 13
        sv.WinUserName = GetWinUserName();                                    // 14
        sv.StartTimeKey = rt::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); // 15
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("InitSysInfo"), QString(), rt::Err().Description);
    }
}

void Main()
{
    if (IsPrevInstance()) {
        // The running copy comes to the front, and the message over it
        // carries the title its main window shows.
        AskRunningCopyToShow();
        SetProductParm();
        ui::MsgBox(QStringLiteral("程序") + rt::App().EXEName + QStringLiteral(" 已经运行！"), ui::vbCritical | ui::vbOKOnly,
                   rt::App().Title);
        rt::End(0);
    }
    SetProductParm();
    // Every module installs its hooks, windows and commands.
    InstallBuiltModules();

    QPointer<frmSplash> splash = new frmSplash();
    splash->show();
    rt::DoEvents();

    {
        // Until the main window exists the hourglass still shows while the
        // initialisation works (the first filling of the system database).
        forms::HourglassShell startShell;
        ui::ShellScope scope(&startShell);
        SplashGivesWay giveWay(splash);
        InitSysInfo();
    }
    // Qt's own texts follow the interface language the settings name.
    InstallQtTranslations();
    rt::DoEvents();

    frmMain* main = frmMain::instance(); // from here on the shell service of the run
    if (splash)
        splash->close();
    rt::DoEvents();
    main->show();
    // The window manager places the main window; the dialogs of the start
    // centre over it, so they wait (a short while at most) until it is there.
    if (QWindow* w = main->windowHandle()) {
        QElapsedTimer placed;
        placed.start();
        while (!w->isExposed() && placed.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    rt::DoEvents();
    // What the first window does not need: the answer to copies started
    // later (they bring the main window to the front, so there is nothing to
    // answer before it shows); this computer's address, for the login records
    // and the server checks of the set list that comes next.
    ListenForLaterCopies();
    try {
        Start().LocalIP = GetLocalIP(QString());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("InitSysInfo"), QString(), rt::Err().Description);
    }

    if (GetCmdLineFile().isEmpty())
        ShowWzdFile(true);
}

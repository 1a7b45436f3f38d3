#include "shell/frmMain.h"
#include "shell/CmdRouter.h"
#include "accounts/Accounts.h"
#include "accounts/forms/ShowWzdFile.h"
#include "accounts/DbMaint.h"
#include "accounts/DbOpen.h"
#include "accounts/LoginLog.h"
#include "accounts/OpenSet.h"
#include "accounts/forms/dlgDBClear.h"
#include "accounts/forms/dlgLogin.h"
#include "accounts/forms/dlgSysInfo.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/System.h"
#include "core/ui/QtTranslations.h"
#include "accounts/forms/BackRestore.h"
#include "controls/forms/frmPubRes.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmOption.h"
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

static frmMain* theMain = nullptr;

namespace {
// How often the single-login check runs.
constexpr int LoginCheckMs = 60 * 1000;

QString UserPanelText() { return QStringLiteral("当前用户：") + LoginUser().UserName; }
} // namespace

frmMain* frmMain::instance()
{
    if (!theMain)
        theMain = new frmMain();
    return theMain;
}

bool frmMain::exists() { return theMain != nullptr; }

void frmMain::destroy()
{
    delete theMain;
}

// The caption while a set is open: the set's name, the program and its version.
static QString MainCaption()
{
    const rt::AppInfo& a = rt::App();
    return CurrentSession().DisplayName() + QStringLiteral("_") + a.Title + QStringLiteral(" V") + QString::number(a.Major) +
           QLatin1Char('.') + QString::number(a.Minor) + QLatin1Char('.') + QString::number(a.Revision);
}

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(rt::App().Title);
    resize(1024, 720);
    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(240);
    m_progress->setVisible(false);
    m_mode = new QLabel(this);
    m_database = new QLabel(this);
    m_user = new QLabel(this);
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_mode);
    statusBar()->addPermanentWidget(m_database);
    statusBar()->addPermanentWidget(m_user);
    setCentralWidget(new QWidget(this));
    m_loginTimer = new QTimer(this);
    m_loginTimer->setInterval(LoginCheckMs);
    connect(m_loginTimer, &QTimer::timeout, this, &frmMain::CheckLoginNow);
    BuildMenus();
    ui::Ui().SetOwner(this);
    m_previousShell = ui::InstallShell(this);
    Session& session = CurrentSession();
    connect(&session, &Session::SetOpened, this, [this] {
        ShowSetInfo();
        StartLoginTimer();
    });
    connect(&session, &Session::SetClosed, this, [this] {
        StopLoginTimer();
        // Work under way (the account-set list) keeps its progress line.
        const QString working = ProgressVisible() ? m_status->text() : QString();
        ShowSetInfo();
        if (!working.isEmpty())
            m_status->setText(working);
    });
    connect(&session, &Session::SetNameChanged, this, [this] {
        if (gDbAdo())
            setWindowTitle(MainCaption());
    });
    connect(&session, &Session::UserChanged, this, [this] {
        if (gDbAdo())
            m_user->setText(UserPanelText());
    });
}

frmMain::~frmMain()
{
    if (ui::Ui().Owner() == this)
        ui::Ui().SetOwner(nullptr);
    if (&ui::MainShell() == this)
        ui::InstallShell(m_previousShell);
    theMain = nullptr;
}

void frmMain::BuildMenus()
{
    struct Item { int id; const char* caption; bool groupBefore; const char* iconKey; };
    const Item items[] = {
        {cmdAccountSet, "帐套管理(&A)...", false, "AccountSet"}, {cmdBackup, "数据备份(&B)...", true, "Backup"},
        {cmdRestore, "数据恢复(&R)...", false, "Restore"},       {cmdDBClear, "数据清除(&D)...", false, "DBClear"},
        {cmdCompact, "压缩数据库(&Y)", false, "Compact"},        {cmdSysInfo, "单位资料(&I)...", true, "SysInfo"},
        {cmdUserSet, "用户设置(&U)...", true, "UserSet"},       {msgPwdSet, "口令设置(&P)...", false, "Edit"},
        {msgSysLog, "系统日志(&G)...", false, "Find"},
        {cmdLanguage, "切换语言(&L)", true, "Language"},         {cmdOption, "外观选项(&O)...", false, "Option"},
        {cmdExit, "退出(&X)", true, "Exit"},
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    for (const Item& it : items) {
        if (it.groupBefore)
            file->addSeparator();
        QAction* a = file->addAction(frmPubRes::ToolIcon(QString::fromLatin1(it.iconKey)), QString::fromUtf8(it.caption));
        const int id = it.id;
        connect(a, &QAction::triggered, this, [this, id] { MenuCommand(id); });
        m_actions.insert(id, a);
    }
}

void frmMain::SetProgressOn(const QString& text)
{
    m_status->setText(text);
    m_progress->setValue(0);
    m_progress->setVisible(true);
    rt::DoEvents();
}

void frmMain::SetProgressValue(int value)
{
    m_progress->setValue(value > 99 ? 100 : qMax(0, value));
}

void frmMain::SetProgressOff(const QString&)
{
    m_status->clear();
    m_progress->setVisible(false);
}

QString frmMain::StatusText() const { return m_status->text(); }
int frmMain::ProgressValue() const { return m_progress->value(); }
bool frmMain::ProgressVisible() const { return !m_progress->isHidden(); }
void frmMain::SetSetName(const QString& name) { CurrentSession().SetSetName(name); }

QString frmMain::ModeText() const { return m_mode->text(); }
QString frmMain::DatabaseText() const { return m_database->text(); }
QString frmMain::UserText() const { return m_user->text(); }
QAction* frmMain::CommandAction(int id) const { return m_actions.value(id); }

bool frmMain::OpenFile()
{
    try {
        // The engine connects, logs in and loads; the session's announcement
        // then shows the set here.
        const Result r = OpenAccountSet([](db::Connection* set) { return ShowLogin(set); });
        if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("OpenFile"));
    }
    return false;
}

void frmMain::ShowSetInfo()
{
    db::Connection* c = gDbAdo();
    if (!c) {
        m_status->clear();
        m_mode->clear();
        m_database->clear();
        m_user->clear();
        setWindowTitle(rt::App().Title);
        return;
    }
    if (c->Kind() == db::KindServer) {
        m_mode->setText(QStringLiteral("网络版"));
        m_database->setText(QStringLiteral("服务器：") + c->Source() + QStringLiteral("  数据库：") + c->DBName());
    } else {
        m_mode->setText(QStringLiteral("单机版"));
        m_database->setText(QStringLiteral("文件：") + c->Source());
    }
    m_user->setText(UserPanelText());
    // The panels say which set and user; the status line is free for the next piece of work.
    m_status->clear();
    setWindowTitle(MainCaption());
}

forms::Form* frmMain::GetActiveDoc() const
{
    forms::Form* f = forms::FindForm(QStringLiteral("frmDocument"));
    return f && f->IsLoaded() ? f : nullptr;
}

void frmMain::SetStatusText(const QString& text) { m_status->setText(text); }

QWidget* frmMain::ActiveWindow()
{
    forms::Form* f = GetActiveDoc();
    return f ? f : ActiveChild();
}

forms::Form* frmMain::ActiveChild() const
{
    const QList<forms::Form*> open = forms::OpenForms();
    for (int i = open.size() - 1; i >= 0; --i)
        if (open[i]->IsShown() && !open[i]->IsModal())
            return open[i];
    return nullptr;
}

void frmMain::Compact()
{
    if (forms::Form* child = ActiveChild()) {
        if (ui::MsgBox(QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        if (!child->Unload())
            return; // the window stays open (its own question was cancelled)
    }
    // The same set opens again for the same operator afterwards.
    const Result r = CompactOpenSet();
    if (!r.reason.isEmpty())
        ui::MsgBox(r.reason, ui::vbExclamation);
}

void frmMain::MenuCommand(int id)
{
    try {
        // These commands work on the open set: without one they say so.
        const bool needsSet = id == cmdBackup || id == cmdRestore || id == cmdDBClear || id == cmdCompact || id == cmdSysInfo;
        if (needsSet && !RequireOpenSet())
            return;
        switch (id) {
        case cmdAccountSet:
            ShowWzdFile(true);
            break;
        case cmdBackup:
            ShowBackRestore(0, forms::vbModal);
            break;
        case cmdRestore:
            ShowBackRestore(1, forms::vbModal);
            break;
        case cmdDBClear: {
            std::map<QString, std::shared_ptr<clsCalcParm>> dic;
            dlgDBClear dlg;
            dlg.Init(gDbAdo(), &dic);
            dlg.Show(forms::vbModal, this);
            break;
        }
        case cmdCompact:
            Compact();
            break;
        case cmdUserSet:
            WinCmdMsg(msgUserSet);
            break;
        case cmdSysInfo: {
            dlgSysInfo* dlg = dlgSysInfo::instance();
            if (!dlg->IsShown())
                dlg->Show(forms::vbModal, this);
            break;
        }
        case cmdLanguage: {
            SysIni().LanKind = SysIni().LanKind == 1 ? 0 : 1;
            gIniSys().WriteString(QStringLiteral("SysInfo"), QStringLiteral("LanKind"), QString::number(int(SysIni().LanKind)));
            // Qt's own dialogs opened from now on speak the new language too.
            InstallQtTranslations();
            break;
        }
        case cmdOption: {
            frmOption dlg;
            dlg.Show(forms::vbModal, this);
            break;
        }
        case cmdExit:
            close();
            break;
        case msgPwdSet:
        case msgSysLog:
            WinCmdMsg(id);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("MenuCommand"), QString::number(id));
    }
}

void frmMain::StartLoginTimer()
{
    if (gDbAdo() && LoginUser().LoggedIn)
        m_loginTimer->start();
}

void frmMain::StopLoginTimer() { m_loginTimer->stop(); }
bool frmMain::LoginTimerActive() const { return m_loginTimer->isActive(); }
int frmMain::LoginTimerInterval() const { return m_loginTimer->interval(); }

void frmMain::CheckLoginNow()
{
    // Only while a set is open and a user logged in to it.
    if (!gDbAdo() || !LoginUser().LoggedIn)
        return;
    QString user, address;
    if (!CheckSingleLogin(user, address))
        rt::End(0);
}

void frmMain::closeEvent(QCloseEvent* e)
{
    StopLoginTimer();
    if (gDbAdo() && LoginUser().LoggedIn)
        SetLoginResult(LoginUser().UserName, 0);
    QMainWindow::closeEvent(e);
}

// The execute handler of the main window's command bars. Every menu entry
// and tool-bar button delivers its command identifier here: the browse right
// of the identifier is tested (but for re-login), the main window carries out
// its own step for the identifier, and an identifier without a step of the
// main window is handed to the active workspace, whose WinCmdMsg passes it
// to the command router (before any set is open, with no workspace yet, it
// goes to the router itself, which tells the operator that no set is open).
// Between the two, the identifiers the modules registered (core/Module.h) run
// their module's handler (RunModuleCommand). A command the main window or a
// module carried out ends here: the router never acts on it a second time
// (some identifiers of the menus mean other windows in the router's table,
// 全选 1064 a bank bill).
#include "accounts/OpenSet.h"
#include "accounts/forms/ShowWzdFile.h"
#include "accounts/forms/dlgLogin.h"
#include "controls/EditCmds.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "core/ui/ModuleWindows.h"
#include "core/ui/QtTranslations.h"
#include "lookup/DataHelp.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "shell/CmdRouter.h"
#include "shell/HelpTools.h"
#include "shell/frmAbout.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"
#include "shell/frmOption.h"
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Starts the first of the programs found on the PATH, detached; tells the
// operator when none is there.
void StartDesktopProgram(const QStringList& programs, const QString& what)
{
    for (const QString& p : programs) {
        const QString exe = QStandardPaths::findExecutable(p);
        if (!exe.isEmpty() && QProcess::startDetached(exe, {}))
            return;
    }
    ui::MsgBox(QStringLiteral("本机没有找到") + what + QStringLiteral("程序，无法启动！"), ui::vbExclamation);
}

// The update program of the program folder, started when it is there.
void StartUpdate()
{
    const QString dir = rt::App().Path;
    for (const QString& name : {QStringLiteral("update"), QStringLiteral("update.exe")}) {
        const QString exe = dir + QLatin1Char('/') + name;
        if (QFileInfo(exe).isExecutable()) {
            QProcess::startDetached(exe, {QStringLiteral("1")}, dir);
            return;
        }
    }
    ui::MsgBox(QStringLiteral("没有找到在线更新程序【") + dir + QStringLiteral("/update】！"), ui::vbExclamation);
}

// Opens a web page of SysInfo.ini; without an address there the operator is
// told where it is set.
void GoWebPage(const QString& address, const QString& what, const QString& key)
{
    if (address.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("没有设置") + what + QStringLiteral("地址，请在 SysInfo.ini 的 [SysInfo] 中设置 ") + key +
                       QStringLiteral("！"),
                   ui::vbInformation);
        return;
    }
    GoWebURL(address);
}

// Starts a mail to the address of SysInfo.ini with the desktop's mail
// program; without an address, or when no program takes the mail, the
// operator is told so, and shown the address to write to himself.
void SendEmail()
{
    QString address = SysIni().Email.trimmed();
    if (address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7).trimmed();
    if (address.isEmpty()) {
        ui::MsgBox(QStringLiteral("没有设置Email地址，请在 SysInfo.ini 的 [SysInfo] 中设置 Email！"), ui::vbInformation);
        return;
    }
    bool opened = false;
    {
        ui::BusyScope busy;
        opened = ui::OpenUrlWithDesktop(QUrl(QStringLiteral("mailto:") + address));
    }
    if (!opened)
        ui::MsgBox(QStringLiteral("这台计算机上没有可以发送邮件的程序，无法自动打开邮件。") + QStringLiteral("\r") +
                       QStringLiteral("请用您的邮件程序发邮件到：") + address,
                   ui::vbInformation);
}

} // namespace

// The main window's own steps, by identifier.
class MainCommands {
public:
    explicit MainCommands(frmMain& m) : main(m) {}
    // Carries out the main window's step of the identifier; false when the
    // main window has none (the identifier goes on to the router).
    bool Run(int id);

private:
    void ReLogin();
    void Compact();
    frmMain& main;
};

void frmMain::CmdBars_Execute(cmdbars::CommandBarControl* control)
{
    if (!control)
        return;
    const int id = control->Id();
    const QString caption = control->Caption();
    // 1. the workspace of this moment (it may be none).
    QPointer<frmDocument> doc = GetActiveDoc();
    bool handled = false;
    try {
        // 2. the browse right, but for re-login.
        if (id != ID_FILE_CONVERTUSER && id != ID_FILE_JBGL && IsOperDeniedMsg(id, 1))
            return;
        // 3. the main window's own step, or else the step a module registered
        // for the identifier; either ends the command.
        MainCommands steps(*this);
        handled = steps.Run(id) || RunModuleCommand(id, caption, this);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("CmdBars_Execute"), QString::number(id));
        handled = true;
    }
    if (handled)
        return;
    // 4. the hand-over to the router through the workspace, when it is still open.
    if (doc && doc->IsLoaded())
        doc->WinCmdMsg(id);
    else if (!Workspace())
        ::WinCmdMsg(id); // no set open yet: the router tells so for what it serves
}

bool MainCommands::Run(int id)
{
    WindowOpeners& open = Openers();
    switch (id) {
    case ID_FILE_OPEN: {
        if (frmDocument* doc = main.GetActiveDoc()) {
            if (ui::MsgBox(QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
                return true;
            doc->Unload(); // the workspace stays while the main window stays
        }
        ShowWzdFile(true);
        return true;
    }
    case ID_FILE_CLOSE:
    case ID_APP_EXIT:
        main.close();
        return true;
    case ID_FILE_CONVERTUSER:
    case ID_FILE_JBGL:
        ReLogin();
        return true;
    case ID_FILE_COMPACT:
        Compact();
        return true;
    case ID_VIEW_SHOWBIGICON:
    case ID_VIEW_SHOWICONMIDDLE:
    case ID_VIEW_SHOWICONSMALLL:
        SetToolBarIconSize(*main.CmdBars(), id == ID_VIEW_SHOWBIGICON ? 2 : id == ID_VIEW_SHOWICONMIDDLE ? 1 : 0);
        return true;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EDIT_SELECTALL: {
        forms::Form* child = main.ActiveChild();
        QObject* control = child ? static_cast<QObject*>(child->ActiveControl()) : nullptr;
        if (id == ID_EDIT_CUT)
            EditCut(control);
        else if (id == ID_EDIT_COPY)
            EditCopy(control);
        else if (id == ID_EDIT_PASTE)
            EditPaste(control);
        else
            EditSelectAll(control);
        return true;
    }
    case ID_WINDOW_CASCADE:
        main.Arrange(0);
        return true;
    case ID_WINDOW_TILE_HORZ:
        main.Arrange(1);
        return true;
    case ID_WINDOW_ARRANGE:
        main.Arrange(2);
        return true;
    case ID_VIEW_STATUS_BAR:
        main.SetStatusBarShown(!main.StatusBarShown());
        return true;
    case ID_VIEW_SKIN: {
        auto* dlg = qobject_cast<frmOption*>(main.GetActiveFormByName(QStringLiteral("frmOption")));
        if (!dlg) {
            dlg = new frmOption;
            dlg->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
        }
        if (!dlg->IsShown())
            dlg->Show(forms::vbModeless, &main);
        return true;
    }
    case ID_TOOL_SETTING:
        open.ShowSysSet(QString());
        return true;
    case ID_APP_ABOUT: {
        frmAbout dlg;
        dlg.Show(forms::vbModal, &main);
        return true;
    }
    case ID_HELP_MANUAL:
        ShowHelpFile(&main);
        return true;
    case ID_TOOL_CALC:
        StartDesktopProgram({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                             QStringLiteral("mate-calc"), QStringLiteral("xcalc")},
                            QStringLiteral("计算器"));
        return true;
    case ID_TOOL_NOTEPAD:
        StartDesktopProgram({QStringLiteral("gedit"), QStringLiteral("kate"), QStringLiteral("mousepad"),
                             QStringLiteral("pluma"), QStringLiteral("xed"), QStringLiteral("leafpad"),
                             QStringLiteral("gnome-text-editor")},
                            QStringLiteral("记事本"));
        return true;
    case ID_TOOL_QUERYMOBILE:
    case ID_TOOL_QUERYIP:
    case ID_TOOL_QUERYTIME:
    case ID_TOOL_QUERYPOSTCODE:
    case ID_TOOL_QUERYIDCARD:
        RunToolExe(id);
        return true;
    case ID_HELP_UPDATEONLINE:
        StartUpdate();
        return true;
    case ID_HELP_SENDEMAIL:
        SendEmail();
        return true;
    case ID_HELP_SHOWWEB:
        GoWebPage(SysIni().URL, QStringLiteral("主页"), QStringLiteral("URL"));
        return true;
    case ID_HELP_SHOWWEBB:
    case ID_HELP_ADVERTISE:
        GoWebPage(SysIni().URLAdv, QStringLiteral("公告"), QStringLiteral("URLAdv"));
        return true;
    case ID_FILE_PREVIEW: {
        // The active child window's own statistics, whatever its kind; a
        // window without statistics of its own leaves them to the workspace
        // (the report window), and before any set is open the router tells so.
        forms::Form* child = main.ActiveChild();
        if (child && !qobject_cast<frmDocument*>(child) &&
            QMetaObject::invokeMethod(child, "WinCmdMsg", Qt::DirectConnection, Q_ARG(int, ID_FILE_PREVIEW),
                                      Q_ARG(QString, QString()), Q_ARG(QString, QString())))
            return true;
        if (frmDocument* doc = main.Workspace())
            doc->WinCmdMsg(ID_FILE_PREVIEW);
        else
            ::WinCmdMsg(ID_FILE_PREVIEW);
        return true;
    }
    case ID_FILE_EXPORTEXCEL:
    case 1066: // 上一书签
    case 1067: // 下一书签
    case 1068: // 清除所有书签
    case 1069: { // 设置书签
        // Commands of the window the operator works in (export its list, its
        // bookmarks): offered to the active child window; they never reach
        // the router, whose table uses the same numbers for other windows
        // (1094 a stock transfer bill, 1067 the cash and bank list).
        forms::Form* child = main.ActiveChild();
        if (child && !qobject_cast<frmDocument*>(child))
            QMetaObject::invokeMethod(child, "WinCmdMsg", Qt::DirectConnection, Q_ARG(int, id), Q_ARG(QString, QString()),
                                      Q_ARG(QString, QString()));
        return true;
    }
    case ID_LAN_SWITCH:
        SysIni().LanKind = SysIni().LanKind == 1 ? 0 : 1;
        gIniSys().WriteString(QStringLiteral("SysInfo"), QStringLiteral("LanKind"), QString::number(int(SysIni().LanKind)));
        // Qt's own dialogs opened from now on speak the new language too.
        InstallQtTranslations();
        return true;
    default:
        if (id >= ID_EXTERN_FIRST && id <= ID_EXTERN_LAST) {
            open.RunExternExe(id);
            return true;
        }
        return false;
    }
}

void MainCommands::ReLogin()
{
    // Without a child window, or without a set any more (one that could not
    // be opened again under the workspace): connect and log in afresh.
    db::Connection* set = gDbAdo();
    if (!main.ActiveChild() || !set) {
        main.mblnDBOpened = false;
        main.OpenFile();
        return;
    }
    // The set's connection closed under the workspace: the same set again.
    if (!set->IsOpen()) {
        bool opened = false;
        {
            ui::BusyScope wait;
            opened = set->Open();
        }
        if (!opened) {
            ui::MsgBox(set->LastError() + QStringLiteral("连接失败！"), ui::vbExclamation);
            return;
        }
    }
    // Nobody logged in to it: the opening asks for the login and loads the work.
    if (!LoginUser().LoggedIn) {
        main.mblnDBOpened = false;
        main.OpenFile();
        return;
    }
    frmLogin dlg(set);
    dlg.Show(forms::vbModal, &main);
    if (dlg.Modal != 1)
        return;
    // The run's one login record has been renewed by the login for the new
    // operator, which ends the previous login: it stays marked logged in.
    LoginIdentity who = LoginUser(); // the typed password stays the previous one
    who.UserName = dlg.mstrUserName;
    who.UserID = long(rt::Val(dlg.mlngLoginID));
    who.LoggedIn = true;
    CurrentSession().LogIn(who);
    LoadUserGroupName(); // the new operator's group, not the previous one's
    InitUserPermAll(0);
    if (const long base = GetGroupPermType(SoftParm().TableGroup))
        InitUserGroupPerm(base, who.UserID);
    main.m_panels[4]->setText(QStringLiteral("当前用户：") + who.UserName);
}

void MainCommands::Compact()
{
    if (!RequireOpenSet())
        return;
    if (forms::Form* child = main.ActiveChild()) {
        if (ui::MsgBox(QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        if (!child->Unload() && child != main.Workspace())
            return; // the window stays open (its own question was cancelled)
    }
    // The same set opens again for the same operator afterwards.
    const Result r = CompactOpenSet();
    if (!r.reason.isEmpty())
        ui::MsgBox(r.reason, ui::vbExclamation);
}

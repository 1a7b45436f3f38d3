/*
 * Registers three menu commands and the service that opens the rights windows. The command
 * handlers go through Openers(), and Windows implements the service that Install provides: it
 * shows the shared log and permission forms, or a password dialog made for the one call. The
 * handler for user settings first passes UserAdminAllowed, which asks about two objects and tells
 * the operator when either is refused.
 */
#include "security/forms/Module.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "security/forms/dlgPerm.h"
#include "security/forms/dlgPwd.h"
#include "security/forms/dlgSysLog.h"

namespace {

enum : int {
    cmdSysLogForum = 1031,
    cmdUserSet = 1073,
    cmdSafeSet = 1074,
    cmdOperMng = 1249,
};

QWidget* Owner() { return ui::MainShell().OwnerWindow(); }

class Windows : public RightsWindowService {
public:
    void ShowSysLog(long lGridType) override
    {
        dlgSysLog* dlg = dlgSysLog::instance();
        // Init runs even when the log is already on screen, so a call with another grid type
        // reaches the visible window without a second Show.
        dlg->Init(lGridType);
        if (!dlg->IsShown())
            dlg->Show(forms::vbModeless, Owner());
    }
    void ShowPerm(int modal) override
    {
        dlgPerm* dlg = dlgPerm::instance();
        if (!dlg->IsShown())
            dlg->Show(modal, Owner());
    }
    void ShowPwd(db::Connection* conn, const QString& strUsrName, long lPermType) override
    {
        dlgPwd dlg;
        dlg.Init(conn, strUsrName, lPermType);
        dlg.Show(forms::vbModal, Owner());
    }
};

void UserSet(const CommandCall&)
{
    if (UserAdminAllowed())
        Openers().ShowPerm(forms::vbModal);
}

void SafeSet(const CommandCall& cmd) { Openers().ShowPwd(cmd.session.Db(), cmd.session.User().UserName, 0); }

void Forum(const CommandCall&) { Openers().ShowSysLog(110); }

} // namespace

bool UserAdminAllowed()
{
    if (!IsOperDenied(cmdUserSet, 1) && !IsOperDenied(cmdOperMng, 1))
        return true;
    ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                   QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
               ui::vbExclamation);
    return false;
}

void SecurityModule::Install(Services& services)
{
    // The registry receives a bare pointer, so the object is static and outlives this call.
    static Windows windows;
    services.Provide<RightsWindowService>(&windows);
}

void SecurityModule::Commands(CommandTable& table)
{
    table.Add(cmdUserSet, UserSet, CommandTable::NeedsOpenSet);
    table.Add(cmdSafeSet, SafeSet, CommandTable::NeedsOpenSet);
    table.Add(cmdSysLogForum, Forum, CommandTable::NeedsOpenSet);
}

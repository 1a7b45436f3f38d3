#include "shell/CmdRouter.h"
#include "accounts/forms/dlgSysInfo.h"
#include "accounts/OpenSet.h"
#include "core/ErrorLog.h"
#include "accounts/forms/BackRestore.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"
#include "security/Permissions.h"
#include "security/forms/dlgPwd.h"
#include "security/forms/dlgSysLog.h"
#include "core/Session.h"
#include "security/forms/dlgPerm.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmMain.h"

void WinCmdMsg(int lMsgID, const QString&, const QString&)
{
    try {
        switch (lMsgID) {
        case msgBackup:
        case msgRestore:
            if (!RequireOpenSet() || IsOperDeniedMsg(lMsgID, 1))
                return;
            ShowBackRestore(lMsgID == msgBackup ? 0 : 1, forms::vbModal);
            return;
        case msgSysInfo: {
            if (!RequireOpenSet() || IsOperDeniedMsg(lMsgID, 1))
                return;
            dlgSysInfo* dlg = dlgSysInfo::instance();
            dlg->SetMsgID(lMsgID);
            if (!dlg->IsShown())
                dlg->Show(forms::vbModeless, frmMain::instance());
            return;
        }
        case msgPwdSet: {
            if (!RequireOpenSet() || IsOperDeniedMsg(lMsgID, 1))
                return;
            dlgPwd dlg;
            dlg.Init(gDbAdo(), LoginUser().UserName, 0);
            dlg.Show(forms::vbModal, frmMain::instance());
            return;
        }
        case msgSysLogEx:
        case msgSysLog: {
            if (!RequireOpenSet() || IsOperDeniedMsg(lMsgID, 1))
                return;
            dlgSysLog* dlg = dlgSysLog::instance();
            dlg->Init(110);
            if (!dlg->IsShown())
                dlg->Show(forms::vbModeless, frmMain::instance());
            return;
        }
        case msgUserSet:
        case msgOperMng: {
            if (!RequireOpenSet())
                return;
            // Administrators only: both user-administration objects must allow
            // browsing; the first that refuses is told to the operator.
            if (!IsAdministrator()) {
                IsOperDeniedMsg(IsOperDenied(lMsgID, 1) ? lMsgID : (lMsgID == msgUserSet ? msgOperMng : msgUserSet), 1);
                return;
            }
            dlgPerm* dlg = dlgPerm::instance();
            if (!dlg->IsShown())
                dlg->Show(lMsgID == msgUserSet ? forms::vbModal : forms::vbModeless, frmMain::instance());
            return;
        }
        default:
            return;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlCommand", QStringLiteral("WinCmdMsg"), QString::number(lMsgID));
        return;
    }
}

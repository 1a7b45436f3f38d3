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

bool WinCmdMsg(int lMsgID)
{
    try {
        switch (lMsgID) {
        case msgBackup:
        case msgRestore:
            if (!RequireOpenSet() || IsOperDeniedMsg(lMsgID, 1))
                return true;
            ShowBackRestore(lMsgID == msgBackup ? 0 : 1, forms::vbModal);
            return true;
        case msgSysInfo: {
            if (!RequireOpenSet() || IsOperDeniedMsg(lMsgID, 1))
                return true;
            dlgSysInfo* dlg = dlgSysInfo::instance();
            dlg->SetMsgID(lMsgID);
            if (!dlg->IsShown())
                dlg->Show(forms::vbModeless, frmMain::instance());
            return true;
        }
        case msgPwdSet: {
            if (!RequireOpenSet() || IsOperDeniedMsg(lMsgID, 1))
                return true;
            dlgPwd dlg;
            dlg.Init(gDbAdo(), LoginUser().UserName, 0);
            dlg.Show(forms::vbModal, frmMain::instance());
            return true;
        }
        case msgSysLogEx:
        case msgSysLog: {
            if (!RequireOpenSet() || IsOperDeniedMsg(lMsgID, 1))
                return true;
            dlgSysLog* dlg = dlgSysLog::instance();
            dlg->Init(110);
            if (!dlg->IsShown())
                dlg->Show(forms::vbModeless, frmMain::instance());
            return true;
        }
        case msgUserSet:
        case msgOperMng: {
            if (!RequireOpenSet())
                return true;
            // Administrators only: both user-administration objects must allow
            // browsing; the first that refuses is told to the operator.
            if (!IsAdministrator()) {
                IsOperDeniedMsg(IsOperDenied(lMsgID, 1) ? lMsgID : (lMsgID == msgUserSet ? msgOperMng : msgUserSet), 1);
                return true;
            }
            dlgPerm* dlg = dlgPerm::instance();
            if (!dlg->IsShown())
                dlg->Show(lMsgID == msgUserSet ? forms::vbModal : forms::vbModeless, frmMain::instance());
            return true;
        }
        default:
            return false;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlCommand", QStringLiteral("WinCmdMsg"), QString::number(lMsgID));
        return true;
    }
}

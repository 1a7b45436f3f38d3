/*
 * Runs two modal dialogs on the session's connection; the new user's id and name go back through
 * reference arguments that stay untouched unless the dialog ends with ModalResult 1.
 */
#include "security/forms/dlgPermUsers.h"
#include "core/Session.h"
#include "platform/ui/Shell.h"
#include "security/forms/dlgAddUser.h"
#include "security/forms/dlgPwd.h"

bool PermAddUser(long parentID, long& id, QString& name)
{
    dlgAddUser dlg;
    dlg.SetConnection(gDbAdo());
    dlg.Init(parentID);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (dlg.ModalResult != 1)
        return false;
    id = dlg.mlngUserID;
    name = dlg.mstrUserName;
    return true;
}

void PermEditPassword(const QString& userName)
{
    dlgPwd dlg;
    // Type 1 makes dlgPwd skip its old-password comparison.
    dlg.Init(gDbAdo(), userName, 1);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
}

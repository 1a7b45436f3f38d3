// The browse form's command dispatch: every menu entry, tool-bar button and
// key of the form ends in WinCmdMsg with a command identifier.
#include "browse/forms/dlgCustomer.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/forms/Intrinsics.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <QSet>

namespace {

// What stays enabled in a view-only or approval list.
const QSet<long>& ViewOnlyCommands()
{
    static const QSet<long> ids{1034, 1035, 1036, 1037, 1038, 1040, 1042, 1127, 1142, 1155};
    return ids;
}

} // namespace

void dlgCustomer::CmdBars_Update(cmdbars::CommandBarControl* control)
{
    if (!control)
        return;
    if (control->Id() == 1158)
        control->SetEnabled(mbShowProp);
    if ((mlngBrowState == 1 || mlngAuthState == 1) && !ViewOnlyCommands().contains(control->Id()))
        control->SetEnabled(false);
}

void dlgCustomer::WinCmdMsg(long iMsgID)
{
    switch (iMsgID) {
    case 65532:
        if (txtValue->Visible())
            txtValue->SetFocus();
        else if (cmbValue->Visible())
            cmbValue->SetFocus();
        return;
    case 1145:
        ProcSelect(0);
        return;
    case 15:
        ProcSelect(1);
        return;
    default:
        return;
    }
}

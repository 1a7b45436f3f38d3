// The bill finder's drop-down items: the print variants under "套打" and the
// choice of the bill types its type list shows under "设置".
#include "bills/forms/dlgFindOrder.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInput.h"
#include <exception>

void dlgFindOrder::tbrTop_ButtonMenuClick(const QString& key)
{
    if (key == QLatin1String("PrintList"))
        ProcPrintPreview(0);
    else if (key == QLatin1String("PrintAll"))
        PrintOrderList(grdPage, 1, 0);
    else if (key == QLatin1String("PrintSel"))
        PrintOrderList(grdPage, 0, 0);
    else if (key == QLatin1String("PrintSet"))
        PrintOrderList(grdPage, 0, 1);
    else if (key == QLatin1String("SetOrderList"))
        ProcSetOrderList();
}

void dlgFindOrder::ProcSetOrderList()
{
    try {
        db::Connection* sys = gDbSys();
        if (!sys)
            return;
        dlgInput dlg;
        dlg.Init(14);
        dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
        if (dlg.mRet != 1) {
            if (dlg.IsLoaded())
                dlg.Unload();
            return;
        }
        std::vector<long> all;
        std::vector<long> hidden;
        for (int i = 0; i < dlg.ListCount(); ++i) {
            all.push_back(dlg.ListItemData(i));
            if (dlg.ListTicked(i))
                hidden.push_back(dlg.ListItemData(i));
        }
        if (dlg.IsLoaded())
            dlg.Unload();
        // Every type is written; one that fails does not stop the others,
        // and the operator learns which were not kept.
        if (const Result r = SaveHiddenOrderTypes(*sys, all, hidden); !r) {
            WriteErrorLog(this, QStringLiteral("ProcSetOrderList"), {}, r.reason);
            ui::MsgBox(r.reason, ui::vbExclamation);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcSetOrderList"));
    }
}

#include "lookup/BackRestore.h"
#include "accounts/DbOpen.h"
#include "accounts/dlgBackRestore.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmMain.h"

bool ShowBackRestore(int operKind, int showStyle)
{
    // Each step runs even when an earlier one failed.
    auto* dlg = new dlgBackRestore();
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
    const bool restore = operKind != 0;
    try {
        dlg->Init(gDbAdo(), restore ? 1 : 0);
    } catch (...) {}
    if (restore) {
        if (ui::MsgBox(QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes) {
            dlg->deleteLater();
            return false;
        }
        try {
            if (gDbAdo())
                gDbAdo()->Close();
        } catch (...) {}
        try {
            if (frmMain::exists()) {
                forms::Form* active = frmMain::instance()->GetActiveDoc();
                if (!active)
                    active = frmMain::instance()->ActiveChild();
                if (active && active != dlg)
                    active->Unload();
            }
        } catch (...) {}
    }
    try {
        dlg->Show(showStyle == forms::vbModal ? forms::vbModal : forms::vbModeless, ui::Ui().Owner());
    } catch (...) {
        return false;
    }
    return true;
}

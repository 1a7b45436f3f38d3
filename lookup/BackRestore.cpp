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
            db::Connection* set = gDbAdo();
            if (set && set->IsOpen()) {
                // The set is closed while the dialog is open, and the single-login
                // check waits, so that nothing opens the set again behind the
                // restore. A restore that succeeds ends the program; when the
                // dialog closes without one, the set is opened again.
                const bool timerWasOn = frmMain::exists() && frmMain::instance()->LoginTimerActive();
                if (timerWasOn)
                    frmMain::instance()->StopLoginTimer();
                set->Close();
                QObject::connect(dlg, &forms::Form::Unloaded, dlg, [set, timerWasOn] {
                    try {
                        if (gDbAdo() == set && !set->IsOpen())
                            set->Open();
                        if (timerWasOn && frmMain::exists())
                            frmMain::instance()->StartLoginTimer();
                    } catch (...) {}
                });
            }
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

#include "accounts/forms/BackRestore.h"
#include "accounts/DbOpen.h"
#include "accounts/forms/dlgBackRestore.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"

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
                ui::MainShell().PauseLoginTimer();
                set->Close();
                QObject::connect(dlg, &forms::Form::Unloaded, dlg, [set] {
                    try {
                        if (gDbAdo() == set && !set->IsOpen() && set->Open())
                            ui::MainShell().ShowSetWindows();
                    } catch (...) {}
                    ui::MainShell().ResumeLoginTimer();
                });
            }
        } catch (...) {}
        try {
            ui::MainShell().CloseSetWindows();
        } catch (...) {}
    }
    try {
        dlg->Show(showStyle == forms::vbModal ? forms::vbModal : forms::vbModeless, ui::Ui().Owner());
    } catch (...) {
        return false;
    }
    return true;
}

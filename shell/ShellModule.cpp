/*
 * Registers a service that opens the options dialog, so other modules can reach it without
 * including the dialog's header. The service reuses a dialog that is open or kept from before.
 */
#include "shell/ShellModule.h"
#include "core/ui/ModuleWindows.h"
#include "platform/forms/Form.h"
#include "platform/ui/Shell.h"
#include "shell/dlgSysSet.h"
#include <QPointer>

namespace {

class Windows : public OptionsWindowService {
public:
    // The options open already, or the one kept for the run; a key opens its page.
    void ShowSysSet(const QString& strKey) override
    {
        static QPointer<dlgSysSet> shared;
        dlgSysSet* dlg = nullptr;
        for (forms::Form* f : forms::OpenForms())
            if (f->Name() == QLatin1String("dlgSysSet"))
                dlg = qobject_cast<dlgSysSet*>(f);
        if (!dlg) {
            if (!shared)
                shared = new dlgSysSet;
            dlg = shared;
        }
        if (!strKey.isEmpty())
            dlg->Init(strKey);
        if (!dlg->IsShown())
            dlg->Show(forms::vbModeless, ui::MainShell().OwnerWindow());
    }
};

} // namespace

void ShellModule::Install(Services& services)
{
    // The registry receives only the address, so the object is static and outlives this call.
    static Windows windows;
    services.Provide<OptionsWindowService>(&windows);
}

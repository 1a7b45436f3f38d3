#include "trees/forms/TreePicker.h"
#include "core/Session.h"
#include "platform/forms/Form.h"
#include "platform/ui/Shell.h"
#include "trees/forms/dlgTree.h"

void TreePickerService::SelectTreeNode(forms::Form* frm, int cmdID, int nodeID, const QString& table, int allRights)
{
    dlgTree dlg;
    dlg.Init(gDbAdo(), frm, table, cmdID, nodeID, QString());
    dlg.SetAllRight(allRights);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (dlg.IsLoaded())
        dlg.Unload();
}

void InstallTreePicker()
{
    static TreePickerService service;
    InstallPickers(&service);
}

#include "io/forms/ImportEntry.h"
#include "core/ErrorLog.h"
#include "io/forms/dlgImpData.h"
#include "platform/tree/TreeModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QApplication>
#include <functional>

namespace {

// Sets the wizard up and shows it: modeless over the main window, modal
// while another modal window is up (a modeless window could not be reached
// under it).
void OpenWizard(const std::function<void(dlgImpData&)>& setUp)
{
    try {
        dlgImpData* w = ImpDataWizard();
        setUp(*w);
        QWidget* owner = ui::MainShell().OwnerWindow();
        if (!owner)
            owner = ui::Ui().Owner();
        if (w->IsShown()) {
            w->raise();
            w->activateWindow();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != w && modal->isVisible())
            w->Show(forms::vbModal, owner);
        else
            w->Show(forms::vbModeless, owner);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlIO", QStringLiteral("OpenImpData"));
    }
}

} // namespace

dlgImpData* ImpDataWizard()
{
    if (auto* f = qobject_cast<dlgImpData*>(forms::FindForm(QStringLiteral("dlgImpData"))))
        return f;
    // The wizard lives until it is unloaded ("退出", the close box); a hidden
    // one stays loaded and is found again.
    auto* w = new dlgImpData();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(w, &forms::Form::Unloaded, w, &QObject::deleteLater);
    return w;
}

void ProcImport(forms::Form* frmP, long lngParentID, long lngGridType, const QString& strTableGroup,
                const QString& strTable, grid::GridModel* Grid, const QString& strCaption)
{
    OpenWizard([&](dlgImpData& w) { w.Init(frmP, lngParentID, lngGridType, strTableGroup, strTable, Grid, strCaption, 0); });
}

void ProcImportProp(forms::Form* frmP, long lngParentID, long lngGridType, const QString& strTableGroup,
                    const QString& strTable, grid::GridModel* Grid, const QString& strCaption)
{
    OpenWizard([&](dlgImpData& w) { w.Init(frmP, lngParentID, lngGridType, strTableGroup, strTable, Grid, strCaption, 2); });
}

void ProcImportTree(forms::Form* frmP, long, long lngGridType, const QString&, const QString& strTable,
                    tree::TreeModel* tree, const QString&)
{
    OpenWizard([&](dlgImpData& w) { w.InitTree(frmP, tree, lngGridType, strTable); });
}

void GridImportMtl(forms::Form* frmP, grid::GridModel* Grid, long lngGridType, const QString& strTable, long lObjID)
{
    OpenWizard([&](dlgImpData& w) { w.InitEx(frmP, Grid, lngGridType, strTable, lObjID, QString()); });
}

void ShowImpBarCodes(forms::Form* frmP, grid::GridModel* Grid, long lngGridType, const QString& strTable, long lObjID,
                     const QString& strField)
{
    OpenWizard([&](dlgImpData& w) { w.InitEx(frmP, Grid, lngGridType, strTable, lObjID, strField); });
}

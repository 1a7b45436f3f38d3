#include "controls/forms/DlgToolBar.h"
#include "core/ui/Language.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/ui/ImageList.h"
#include "controls/forms/frmPubRes.h"

void SetDlgToolBar(cmdbars::Toolbar* toolbar)
{
    if (!toolbar)
        return;
    ui::ImageList& images = frmPubRes::imlToolbarIcons();
    toolbar->SetImageList(&images);
    for (int i = 1; i <= toolbar->Buttons().Count(); ++i) {
        cmdbars::ToolbarButton* b = toolbar->Buttons().Item(i);
        if (b->Style() == cmdbars::tbrSeparator)
            continue;
        if (images.HasKey(b->Key()))
            b->SetImage(b->Key());
    }
    SetFormLanguage(toolbar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
}

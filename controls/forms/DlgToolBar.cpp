#include "controls/forms/DlgToolBar.h"
#include "core/ui/Language.h"
#include "platform/commandbars/CommandBars.h"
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

void SetDlgPopupIcons(cmdbars::CommandBars& bars)
{
    bars.SetIcons(&frmPubRes::imlCommandIcons());
    for (int b = 1; b <= bars.Count(); ++b) {
        cmdbars::CommandBar* bar = bars.Item(b);
        for (int i = 1; i <= bar->Controls().Count(); ++i) {
            cmdbars::CommandBarControl* c = bar->Controls().Item(i);
            const int id = frmPubRes::ToolIconId(c->Parameter());
            c->SetIconId(id > 0 ? id : -1);
        }
    }
}

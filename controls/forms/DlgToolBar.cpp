#include "controls/forms/DlgToolBar.h"
#include "core/ui/Language.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/ui/ImageList.h"
#include "controls/forms/frmPubRes.h"

namespace {
// The picture of a button key: the entry of that key, keys compared without
// case as the tool bar compares them; 0 when the list has none.
int PictureOfKey(const ui::ImageList& images, const QString& key)
{
    if (key.isEmpty())
        return 0;
    if (const int exact = images.IndexOf(key))
        return exact;
    for (int i = 1; i <= images.Count(); ++i)
        if (images.Key(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}
} // namespace

void SetDlgToolBar(cmdbars::Toolbar* toolbar)
{
    if (!toolbar)
        return;
    ui::ImageList& images = frmPubRes::imlToolbarIcons();
    toolbar->SetImageList(&images);
    const int count = toolbar->Buttons().Count();
    for (int i = 1; i <= count; ++i) {
        cmdbars::ToolbarButton* b = toolbar->Buttons().Item(i);
        if (b->Key().isEmpty() || b->Style() == cmdbars::tbrSeparator)
            continue;
        // A key without a picture keeps the picture the button had.
        if (const int picture = PictureOfKey(images, b->Key()))
            b->SetImage(images.Key(picture));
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

// The pop-up menus of the browse form: the entries of each area come from
// browse/BrowseMenus.h by the form's state, are built into a fresh pop-up
// bar of the form's command bars and shown at the mouse; the entry chosen
// goes to WinCmdMsg through the bars' Execute, and the bars' Update enables
// the entries as the form's mode allows.
#include "browse/BrowseMenus.h"
#include "browse/forms/dlgCustomer.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"

namespace {

void AddEntries(cmdbars::CommandBar* bar, const QList<BrowseMenuItem>& entries)
{
    for (const BrowseMenuItem& e : entries) {
        if (e.items.isEmpty()) {
            bar->Controls().Add(cmdbars::ControlButton, int(e.id), e.caption)->SetBeginGroup(e.beginGroup);
            continue;
        }
        cmdbars::CommandBarControl* host = bar->Controls().Add(cmdbars::ControlButtonPopup, int(e.id), e.caption);
        host->SetBeginGroup(false);
        AddEntries(host->CommandBar(), e.items);
    }
}

} // namespace

void dlgCustomer::SetupMenus()
{
    // The main list: the picker's menu when another form opened this one.
    connect(grdPage, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(mfrmParent ? 5 : 1);
    });
    connect(grdProp, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(2);
    });
}

void dlgCustomer::ShowPopupMenu(int iType)
{
    BrowseMenuState state;
    state.softID = mlngSoftID;
    state.productID = SoftParm().SoftID;
    state.showTree = mlngShowTree;
    state.gridType = mlngGridType;
    state.tableName = mstrTableName;
    state.hasFilePath = grdPage->ColIndex(QStringLiteral("FilePath")) > 0;
    if (clsPropPtr tab = mColProp.Item(QString::number(mcurPropPage) + QLatin1Char('K'))) {
        state.hasCurrentTab = true;
        state.tabGridType = tab->GridType;
    }
    QList<BrowseMenuItem> entries;
    if (const Result r = BrowseMenu(iType, state, entries); !r) {
        WriteErrorLog(QStringLiteral("dlgCustomer"), QStringLiteral("ShowPopupMenu"), {}, r.reason);
        return;
    }
    if (entries.isEmpty())
        return;
    try {
        cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        AddEntries(bar, entries);
        bar->ShowPopup();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(QStringLiteral("dlgCustomer"), QStringLiteral("ShowPopupMenu"), {}, rt::Err().Description);
    }
}

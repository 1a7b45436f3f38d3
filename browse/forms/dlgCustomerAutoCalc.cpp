// The browse form's whole-table calculations (through the installed
// BrowseAutoCalc), the asset list's 资产计提 button and the period menu of
// its search button.
#include "browse/BrowseAutoCalc.h"
#include "browse/forms/dlgCustomer.h"
#include "controls/forms/DateButtonMenu.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"

void dlgCustomer::RunAutoCalcCommand(long iMsgID)
{
    db::Connection* c = Db();
    if (!c)
        return;
    // The calculations show the hourglass while they work.
    switch (iMsgID) {
    case 1467:
        BrowseAutoCalcs().ScrapExpiredAssets(*c);
        return;
    case 1468:
        BrowseAutoCalcs().CalcLentAssetRents(*c);
        return;
    case 1515:
        BrowseAutoCalcs().ProcAutoCalc(*c, mstrTableName, true);
        return;
    case 1829: {
        // A fixed row is no asset: nothing to do.
        const int r = grdPage->Row();
        if (r < grdPage->FixedRows() || r >= grdPage->Rows())
            return;
        long id = 0;
        const int col = grdPage->ColIndex(QStringLiteral("ID"));
        if (col >= 0)
            id = grdPage->TextMatrix(r, col).toLong();
        BrowseAutoCalcs().BuildAssetUnitRows(*c, id, 5120);
        return;
    }
    default:
        return;
    }
}

void dlgCustomer::RunDailyCalcOnLoad()
{
    db::Connection* c = Db();
    if (!c)
        return;
    BrowseAutoCalcs().ProcAutoCalc(*c, mstrTableName, false);
}

void dlgCustomer::AddZCJTButton(long msgID, cmdbars::Toolbar* bar)
{
    if (msgID != 5076 || !bar)
        return;
    rt::PassOver([&] { bar->Buttons().Remove(1); });
    rt::PassOver([&] { bar->Buttons().Add(1, QStringLiteral("ZCJT"), QStringLiteral("资产计提")); });
}

void dlgCustomer::InitFindPeriodMenu(int kind)
{
    rt::PassOver([&] {
        cmdbars::ToolbarButton* find = tbrFind->Buttons().Item(QStringLiteral("Find"));
        InitDateButtonMenu(find, kind);
        // The advanced search stays the first entry of the menu.
        if (!find->ButtonMenus().Exists(QStringLiteral("AdvSql")))
            find->ButtonMenus().Add(1, QStringLiteral("AdvSql"), QStringLiteral("高级查询"));
    });
}

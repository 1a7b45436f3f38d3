// The bill finder's commands: the tool bars, the pop-up menus, the
// attachment commands, the approval of listed documents, the settlement.
#include "bills/forms/dlgFindOrder.h"
#include "platform/grid/GridModel.h"

void dlgFindOrder::tbrTop_ButtonClick(const QString& key)
{
    if (key == QLatin1String("FindOrder"))
        LoadRsOrderToGrid();
    else if (key == QLatin1String("Exit"))
        Unload();
}

void dlgFindOrder::tbrPropEx_ButtonClick(const QString& key) { (void)key; }

void dlgFindOrder::grdPage_MouseDown(int button, int shift, double x, double y)
{
    (void)button;
    (void)shift;
    (void)x;
    (void)y;
}

void dlgFindOrder::grdProp_MouseDown(int button, int shift, double x, double y)
{
    (void)button;
    (void)shift;
    (void)x;
    (void)y;
}

void dlgFindOrder::ShowPopupMenu(int kind) { (void)kind; }

void dlgFindOrder::CmdBars_Execute(int id)
{
    if (id == 1)
        ProcSeeOrder();
    else if (id == 7)
        ProcInsertMtl();
}

void dlgFindOrder::WinCmdMsg(long iMsgID, long wParam, long lParam)
{
    (void)iMsgID;
    (void)wParam;
    (void)lParam;
}

void dlgFindOrder::ProcAuthItem(grid::GridModel* grid) { (void)grid; }

void dlgFindOrder::cmdAudid_Click() {}

void dlgFindOrder::cmdAuthTemp_Click() {}

void dlgFindOrder::grdSum_AfterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol)
{
    (void)oldTopRow;
    (void)oldLeftCol;
    (void)newTopRow;
    if (grdPage && newLeftCol >= 0 && newLeftCol < grdPage->Cols())
        grdPage->SetLeftCol(newLeftCol);
}

// The bill finder's receipts and payments from the listed bills: the open
// amounts, the edits of the list, the build of the money bills.
#include "bills/forms/dlgFindOrder.h"
#include "platform/grid/GridModel.h"

void dlgFindOrder::UpdateWSFMoney(grid::GridModel* grid, long lType)
{
    (void)grid;
    (void)lType;
}

void dlgFindOrder::ProcBuildOrder(long lMsgID) { (void)lMsgID; }

void dlgFindOrder::grdPage_BeforeEdit(int row, int col, bool& cancel)
{
    (void)row;
    (void)col;
    cancel = true;
}

void dlgFindOrder::grdPage_ValidateEdit(int row, int col, bool& cancel)
{
    (void)row;
    (void)col;
    (void)cancel;
}

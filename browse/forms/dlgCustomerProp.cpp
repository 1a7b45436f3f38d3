// The detail pane of the browse form: the tabs of the current record, their
// grids, pictures and files, and the pane's tool bars.
#include "browse/forms/dlgCustomer.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"

void dlgCustomer::SetupProp() {}

void dlgCustomer::InitTabProp() { mColProp.Clear(); }

void dlgCustomer::InitTabPropEx(long lID) { (void)lID; }

void dlgCustomer::LoadProp(long tabIndex, long lID, bool setUp)
{
    (void)tabIndex;
    (void)lID;
    (void)setUp;
}

void dlgCustomer::ProcProp(int oper) { (void)oper; }

void dlgCustomer::PropPropCopy() {}

void dlgCustomer::ClearProp()
{
    grdProp->SetRows(grdProp->FixedRows());
    grdPropPic->SetRows(grdPropPic->FixedRows());
    lstProp->ListItems().Clear();
}

void dlgCustomer::ProcPropCommand(long iMsgID) { (void)iMsgID; }

void dlgCustomer::tbrProp_ButtonClick(cmdbars::ToolbarButton* button) { (void)button; }

void dlgCustomer::tbrPropEx_ButtonClick(cmdbars::ToolbarButton* button) { (void)button; }

void dlgCustomer::TabProp_Click() {}

void dlgCustomer::TabPropEx_Click() {}

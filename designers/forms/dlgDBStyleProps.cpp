// The list grid's rows as the current layout, the list-row properties, the
// default report list and the automatic layout of the layout designer.
#include "designers/forms/dlgDBStyle.h"

void dlgDBStyle::grdPage_AfterRowColChange(int oldRow, int, int newRow, int)
{
    if (newRow != oldRow)
        ChooseListRow(newRow);
    LoadDftRptList(mlngObjID);
}

void dlgDBStyle::grdPage_BeforeEdit(int, int, bool&) {}

void dlgDBStyle::grdPage_ValidateEdit(int, int, bool&) {}

void dlgDBStyle::grdPage_CellButtonClick(int, int) {}

void dlgDBStyle::LoadDftRptList(long) {}

void dlgDBStyle::grdProp_BeforeEdit(int, int, bool&) {}

void dlgDBStyle::grdProp_CellButtonClick(int, int) {}

void dlgDBStyle::grdLeft() {}

/*
 * Turns the keys and double clicks of a pick list into the caller's confirm or cancel callback.
 */
#include "grids/forms/PickList.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/KeyCodes.h"

void PickListKeyDown(int& keyCode, const std::function<void()>& confirm, const std::function<void()>& cancel)
{
    if (keyCode == ui::vbKeyReturn) {
        // The key is cleared before the callback runs, so it counts as used up whatever the
        // callback does.
        keyCode = 0;
        confirm();
    } else if (keyCode == ui::vbKeyEscape) {
        keyCode = 0;
        cancel();
    }
}

void PickListDblClick(grid::GridModel* g, int col, const std::function<void()>& confirm)
{
    const int row = g->MouseRow();
    if (row < g->FixedRows() || row >= g->Rows())
        return;
    g->Select(row, col);
    confirm();
}

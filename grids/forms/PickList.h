#pragma once
// The keys and clicks of a pop-up pick list grid: Enter takes the current
// row, Esc closes the list without a choice, and a double click on a data
// row takes that row.
#include <functional>

namespace grid { class GridModel; }

// Enter calls confirm, Esc calls cancel; either key is then used up
// (keyCode 0). Other keys are left as they are.
void PickListKeyDown(int& keyCode, const std::function<void()>& confirm, const std::function<void()>& cancel);

// A double click on a data row selects that row from column col and calls
// confirm; one on the caption rows or below the last row does nothing.
void PickListDblClick(grid::GridModel* g, int col, const std::function<void()>& confirm);

#pragma once
// Size-matrix columns: one grid column per size of a goods' size group, keyed
// by the size's key (size ID + "K"), placed before the column keyed SizeEx.
// A column counts as a size column when its text in row 0 begins with "尺码".
namespace grid { class GridModel; }

// Adapts the grid to the size group (gdicSizeGroup, lookup/SizeGroups.h):
// hides every size column, then shows the columns of the group's sizes,
// adding those the grid lacks before SizeEx in the group's order (key, width
// 200 twips per character of the name, the size ID as the data of row 0,
// centred, and unless noHeader the header "尺码" CR name in the fixed rows).
// A group that is not in memory leaves the grid as it is. A failure (a grid
// without SizeEx) is written to the error log ("GridUpdateSizeColList") and
// ends the work there: a column just added stays at the right end.
void GridUpdateSizeColList(long sizeGroupID, grid::GridModel* g, bool noHeader);

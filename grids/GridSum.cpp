#include "grids/GridSum.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

int GridSumLabelCol(const grid::GridModel*)
{
    return 0;
}

bool IsGridTotalsRow(const grid::GridModel*, int)
{
    return false;
}

void GridAppendSumRowByRs(grid::GridModel*, db::Recordset*, bool) {}

void GridAppendSumRowEx(grid::GridModel*, bool, bool) {}

void GridUpdateSumRow(grid::GridModel*) {}

void GridCalcSumRow(grid::GridModel*, grid::GridModel*) {}

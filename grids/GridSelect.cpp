#include "grids/GridSelect.h"

void SelectGridByCol(grid::GridModel*, const QString&, const QString&) {}
double GridGetColSum(const grid::GridModel*, const QString&) { return 0; }
double GridGetColSumAll(const grid::GridModel*, const QString&) { return 0; }
void GridKeyPressEdit(QObject*, int, int) {}
void GridHideColByKey(grid::GridModel*, const QString&, bool) {}
void GridCopySrcToDst(grid::GridModel*, grid::GridModel*, long, const QString&, long, long, long) {}
void GridSelSrcToDst(grid::GridModel*, grid::GridModel*, bool, bool, long) {}
void GridSelDstToSrc(grid::GridModel*, grid::GridModel*, long) {}

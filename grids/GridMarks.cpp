#include "grids/GridMarks.h"

void GridMarkSelRows(grid::GridModel*, db::Connection*, const QString&) {}
void GridClearMark(grid::GridModel*, db::Connection*, const QString&) {}
void GridGotoMarkRow(grid::GridModel*, int) {}
QString GridGetOrderBy(int, bool defaultOrder, const QString& prefix)
{
    if (!defaultOrder)
        return {};
    return prefix.isEmpty() ? QStringLiteral(" Order By ID") : QStringLiteral(" Order By ") + prefix + QStringLiteral(".ID");
}
void ClearGridOrderByCache() {}

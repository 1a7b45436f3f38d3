/*
 * Fits a grid's size columns to one size group in two passes. The first hides the columns that row
 * 0 marks as sizes; the second shows or adds one column per size of the group. Columns are found
 * by key, so one added earlier is shown again and not added twice.
 */
#include "grids/GridSize.h"
#include "core/ErrorLog.h"
#include "lookup/SizeGroups.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

void GridUpdateSizeColList(long sizeGroupID, grid::GridModel* g, bool noHeader)
{
    if (!g)
        return;
    auto sizes = gdicSizeGroup().Item(QString::number(sizeGroupID) + u'K');
    if (!sizes)
        return;
    try {
        for (int c = g->FixedCols(); c < g->Cols(); ++c)
            if (g->Rows() > 0 && g->TextMatrix(0, c).startsWith(QStringLiteral("尺码")))
                g->SetColHidden(c, true);
        const int sizeEx = g->ColIndex(QStringLiteral("SizeEx"));
        const auto& items = sizes->Items();
        // Walked from last to first because each new column goes to the same index, sizeEx, and
        // pushes the earlier ones right. With SizeEx at 5 and sizes A, B, C, adding C, B, A leaves
        // A at 5, B at 6, C at 7 and SizeEx at 8.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const clsCalcParm& size = **it;
            const int have = g->ColIndex(size.Key);
            if (have > 0) {
                g->SetColHidden(have, false);
                continue;
            }
            g->SetCols(g->Cols() + 1);
            const int c = g->Cols() - 1;
            g->SetColKey(c, size.Key);
            g->SetColWidth(c, 200 * int(size.Name.size()));
            if (g->Rows() > 0)
                g->SetCell(grid::cpData, qlonglong(rt::Val(size.Key)), 0, c);
            if (!noHeader) {
                const QString header = QStringLiteral("尺码\r") + size.Name;
                // Row 0 gets the header even in a grid without fixed rows, since the hiding pass
                // above looks for the prefix there.
                const int last = std::max(g->FixedRows(), 1);
                for (int r = 0; r < last && r < g->Rows(); ++r)
                    g->SetTextMatrix(r, c, header);
            }
            g->SetColAlignment(c, grid::alCenterCenter);
            g->SetColPosition(c, sizeEx);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("GridUpdateSizeColList"));
    }
}

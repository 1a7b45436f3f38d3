/*
 * Keeps one shared set of functions through which other code reaches the goods lines of grid rows.
 * The defaults store and read a row's line in the grid itself and answer the rest with null, false
 * or no action. Installing a set replaces it whole, with gaps filled from those defaults.
 */
#include "grids/GridRowGoods.h"
#include "platform/grid/GridModel.h"

namespace {
GoodsLineServices defaults()
{
    GoodsLineServices s;
    s.RowLine = [](const grid::GridModel& g, int row) {
        // A row outside the grid gives a null line, so callers need no range check of their own.
        return row >= 0 && row < g.Rows() ? g.RowObject<GoodsLineRecord>(row) : GoodsLinePtr();
    };
    s.SetRowLine = [](grid::GridModel& g, int row, const GoodsLinePtr& line) {
        if (row >= 0 && row < g.Rows())
            g.SetRowObject<GoodsLineRecord>(row, line);
    };
    s.NewLine = [] { return GoodsLinePtr(); };
    s.IsExistMtlCode = [](const QString&) { return false; };
    s.GetMtlFromDBByCode = [](const QString&, int, const QString&, const QString&) { return GoodsLinePtr(); };
    s.UpdateMtlToGrid = [](grid::GridModel&, const GoodsLinePtr&, int, bool) {};
    s.UpdateGridRowToMtl = [](const grid::GridModel&, int, GoodsLineRecord&) {};
    return s;
}

GoodsLineServices& installed()
{
    static GoodsLineServices s = defaults();
    return s;
}
} // namespace

const GoodsLineServices& GoodsLines() { return installed(); }

GoodsLineServices SetGoodsLineServices(GoodsLineServices services)
{
    GoodsLineServices before = installed();
    // Gaps are filled from fresh defaults, not from the set being replaced, and no member is left
    // empty to be called.
    const GoodsLineServices d = defaults();
    if (!services.RowLine) services.RowLine = d.RowLine;
    if (!services.SetRowLine) services.SetRowLine = d.SetRowLine;
    if (!services.NewLine) services.NewLine = d.NewLine;
    if (!services.IsExistMtlCode) services.IsExistMtlCode = d.IsExistMtlCode;
    if (!services.GetMtlFromDBByCode) services.GetMtlFromDBByCode = d.GetMtlFromDBByCode;
    if (!services.UpdateMtlToGrid) services.UpdateMtlToGrid = d.UpdateMtlToGrid;
    if (!services.UpdateGridRowToMtl) services.UpdateGridRowToMtl = d.UpdateGridRowToMtl;
    installed() = std::move(services);
    return before;
}

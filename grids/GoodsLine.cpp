/*
 * Keeps one process-wide set of replaceable goods-line functions. The starting set answers with
 * null lines, "not found" or no action, so the six functions can be called without testing them
 * first. Installing a set replaces the whole and hands back the former one, which a caller can
 * install again later.
 */
#include "grids/GoodsLine.h"

namespace {
GoodsLineServices defaults()
{
    GoodsLineServices s;
    s.RowLine = [](const grid::GridModel&, int) { return GoodsLinePtr(); };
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
    // Gaps are filled from the defaults, not from the set in force: passing only RowLine turns the
    // other five back into do-nothing functions.
    const GoodsLineServices d = defaults();
    if (!services.RowLine) services.RowLine = d.RowLine;
    if (!services.NewLine) services.NewLine = d.NewLine;
    if (!services.IsExistMtlCode) services.IsExistMtlCode = d.IsExistMtlCode;
    if (!services.GetMtlFromDBByCode) services.GetMtlFromDBByCode = d.GetMtlFromDBByCode;
    if (!services.UpdateMtlToGrid) services.UpdateMtlToGrid = d.UpdateMtlToGrid;
    if (!services.UpdateGridRowToMtl) services.UpdateGridRowToMtl = d.UpdateGridRowToMtl;
    installed() = std::move(services);
    return before;
}

/*
 * Loads side-list nodes on demand and moves goods between the side list, the goods tree and the
 * line grid. The transfer picks its branch by ctx.MsgID and then by the button index, and the
 * moves made here are followed by linesChanged. Steps wrapped in rt::PassOver may fail without
 * stopping those behind them.
 */
#include "bills/order/SideList.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "core/ErrorLog.h"
#include "bills/order/HotelMode.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSelect.h"
#include "grids/GridTree.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <exception>

bool SideListCanEdit() { return false; }

void SideListAfterCollapse(OrderContext& ctx, int row, int state)
{
    grid::GridModel* g = ctx.grdLeft;
    if (!g || row < g->FixedRows() || row >= g->Rows() || state != grid::outlineExpanded)
        return;
    rt::PassOver([&] {
        const grid::GridNode node = g->GetNode(row);
        const grid::GridNode child = node.GetNode(grid::ntFirstChild);
        if (!child.IsValid())
            return;
        // Row data other than -1 or -2 loads nothing: a first child that carries, say, 57 leaves
        // the node as it is when it is opened.
        const int mark = int(rt::Val(g->RowData(child.Row()).toString()));
        if (mark == -1) {
            const QString field = ctx.TableGroupEx.toLower() == u"pub_cjb" ? QStringLiteral("GroupID")
                                                                            : QStringLiteral("ObjID");
            LoadGridChild(g, gDbAdo(), ctx.TableGroupEx, node, field);
        } else if (mark == -2) {
            LoadGridIndex(g, gDbAdo(), ctx.TableGroup, node);
        }
    });
}

void SideListAfterRowColChange(OrderContext& ctx, int oldRow, int newRow)
{
    grid::GridModel* g = ctx.grdLeft;
    // The guard looks at the grid's current row, while newRow is checked separately below: a
    // newRow outside the data rows leaves ctx.ObjID at its earlier value, yet HotelModeWins is
    // still called.
    if (!g || oldRow == newRow || g->Row() < g->FixedRows() || ctx.JZMode != 1)
        return;
    try {
        const int c = g->ColIndex(QStringLiteral("ID"));
        if (c >= 0 && newRow >= g->FixedRows() && newRow < g->Rows())
            ctx.ObjID = long(rt::Val(g->TextMatrix(newRow, c)));
        HotelModeWins().SideListAfterRowColChange(ctx, oldRow, newRow);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("grdLeft_AfterRowColChange"));
    }
}

namespace {

void linesChanged(OrderContext& ctx)
{
    // Set before the totals, so the bill counts as changed even if CalcOrderMtlPrice throws.
    ctx.Changed = true;
    ::CalcOrderMtlPrice(ctx);
}

} // namespace

void SideListTransfer(OrderContext& ctx, OrderView& view, int index)
{
    grid::GridModel* left = ctx.grdLeft;
    grid::GridModel* page = ctx.grdPage;
    const long cmd = ctx.MsgID;
    if (!left || !page || (index != 0 && index != 1))
        return;
    switch (cmd) {
    case 1162:
    case 1163:
    case 1164:
        if (index == 0) {
            rt::PassOver([&] { view.InsertTreeGoods(); });
        } else if (cmd == 1164) {
            // The selected rows are listed before the first insert, so an insert that alters the
            // selection cannot change which rows are taken.
            const std::vector<int> rows = [&] {
                std::vector<int> out;
                for (int i = 0; i < left->SelectedRows(); ++i)
                    out.push_back(left->SelectedRow(i, true));
                return out;
            }();
            // One PassOver per row: if the second of three fails, the first and third are still
            // inserted.
            for (int r : rows)
                rt::PassOver([&] {
                    clsMtl line;
                    UpdateGridRowToMtlEx(*left, r, line);
                    ::InsertMtl(ctx, view, line, true);
                });
            if (!rows.empty())
                linesChanged(ctx);
        } else {
            rt::PassOver([&] { GridSelDstToSrc(page, left); });
            linesChanged(ctx);
        }
        break;
    case 1167:
    case 1168:
        // The flags differ by command: 1167 passes true, false and 1168 passes false, true; the
        // way back passes true, true for both.
        if (index == 0)
            rt::PassOver([&] { GridSelSrcToDst(left, page, cmd == 1167, cmd == 1168); });
        else
            rt::PassOver([&] { GridSelSrcToDst(page, left, true, true); });
        linesChanged(ctx);
        break;
    default:
        break;
    }
}

void SideListMouseDown(OrderContext&, OrderView& view, int button)
{
    if (button == 2)
        view.ShowLinePopup(3);
}

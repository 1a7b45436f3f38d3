/*
 * Puts goods and fee records into rows of the bill's line grid, fills the header from a picked
 * goods, and adds or deletes lines on command. A goods record is cloned, priced, set to the bill's
 * tax mode and then written to its row, so the grid shows finished values. All functions share the
 * OrderContext, whose grdPage is the line grid and whose Changed flag marks the bill as edited.
 * The add and delete commands check the operator's right and the bill's lock before they touch a
 * row. Failures in the insert, replace, add and delete functions are logged here and do not reach
 * the caller.
 */
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/BillTax.h"
#include "bills/record/clsFee.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlBom.h"
#include "goods/rules/MtlLookup.h"
#include "goods/rules/MtlStock.h"
#include "grids/GridLoad.h"
#include "grids/GridOrder.h"
#include "grids/GridRows.h"
#include "grids/GridSum.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <exception>
#include <map>

namespace {

// Form name under which the failures caught in these functions are logged.
const char* const kForm = "dlgOrder";

// Runs one step of a goods insertion: a row or column the grid does not have
// is passed over, any other error goes on to the caller.
template <typename F>
void GridStep(F&& f)
{
    // The whole callable is one step: after a bad index the rest of its body is skipped, so work
    // that must happen regardless belongs in a GridStep of its own.
    try {
        f();
    } catch (const rt::Error& e) {
        if (e.number() != rt::errBadIndex)
            throw;
    }
}

// Null both when the form has no header controls and when GetItem finds none, so callers need a
// single test.
ControlItem* HeaderItem(const OrderContext& ctx, const char* field)
{
    return ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(QString::fromLatin1(field)) : nullptr;
}

// The result tells whether the header has the field, not whether the text was accepted: a failing
// SetText still returns true. SetMtl relies on this to choose between CLCode and the Custom
// fields.
bool SetHeaderText(const OrderContext& ctx, const char* field, const QString& text)
{
    ControlItem* item = HeaderItem(ctx, field);
    if (!item)
        return false;
    rt::PassOver([&] { item->SetText(text); });
    return true;
}

// The bill refuses line additions and deletions once audited, printed or
// executed by a later bill (FlagE counts prints up).
bool IsLinesLocked(const OrderContext& ctx)
{
    // A context without an order counts as unlocked. CheckFlag 1 locks by itself, and so does
    // FlagE from 1 upwards: CheckFlag 0 with FlagE 2 is locked, CheckFlag 0 with FlagE 0 is open.
    if (!ctx.Order || (ctx.Order->CheckFlag != 1 && ctx.Order->FlagE < 1))
        return false;
    ui::MsgBox(QStringLiteral("已经审核或者执行的单据,不能再做增加删除操作!"), ui::vbExclamation);
    return true;
}

} // namespace

void InsertMtl(OrderContext& ctx, OrderView& view, const clsMtl& tMtl, bool bAddRow)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g)
        return;
    try {
        clsMtlPtr line = tMtl.Clone();
        line->ID = -1;
        const QString customer = ctx.Order ? ctx.Order->Customer : QString();

        if (ctx.BusinessType == 2) {
            const int kind = int(SysSetting().DftPriceType);
            if (kind == 1) {
                line->SalePrice = line->Price1;
                line->SetOriginPrice(line->SalePrice);
            } else if (kind == 2) {
                line->SalePrice = line->Price2;
                line->SetOriginPrice(line->SalePrice);
            } else if (kind == 3) {
                // The sale price goes in first, so the line has a list price even when the bill
                // names no customer and the last-price lookup is skipped.
                line->SetOriginPrice(line->SalePrice);
                if (!customer.isEmpty())
                    UpdateMtlLastPrice(customer, *line);
            } else {
                line->SetOriginPrice(line->SalePrice);
            }
        } else {
            line->SetOriginPrice(line->CostPrice);
        }

        // Only the mode without bAddRow refuses a goods already listed; with bAddRow the same code
        // may stand on several lines.
        if (!bAddRow) {
            bool present = false;
            GridStep([&] {
                const int col = g->ColIndex(QStringLiteral("CLCode"));
                if (col >= 0)
                    present = g->FindRow(line->Code, g->FixedRows(), col) >= 0;
            });
            // Grids that show the code under the key Code: the rows' lines tell.
            for (int r = g->FixedRows(); !present && r < g->Rows(); ++r)
                if (const clsMtlPtr m = RowMtl(*g, r); m && !m->Code.isEmpty() && m->Code == line->Code)
                    present = true;
            if (present)
                return;
        }

        // The free row the operator types the next goods into stays last:
        // a goods handed in while it is current goes in its place.
        bool atFreeRow = false;
        // A row counts as free when it has no record, or a goods record with an empty code, and
        // every cell outside the fixed columns is blank. A row where only a quantity was typed is
        // therefore kept, and the new line goes after it.
        if (bAddRow) {
            const int cur = g->Row();
            if (cur >= g->FixedRows() && cur < g->Rows() && !g->IsTotalsRow(cur)) {
                const clsMtlPtr m = RowMtl(*g, cur);
                atFreeRow = !g->HasRowObject(cur) || (m && m->Code.isEmpty());
                for (int c = g->FixedCols(); atFreeRow && c < g->Cols(); ++c)
                    if (!g->TextMatrix(cur, c).trimmed().isEmpty())
                        atFreeRow = false;
            }
        }
        const int row = GridInsertRow(g, bAddRow && !atFreeRow);
        // Set as soon as the row exists, so the bill stays marked as changed even if a later step
        // fails and leaves the row half filled.
        ctx.Changed = true;

        GridStep([&] { line->AgioFlag = GetAgioFlagByCode(line->Code); });
        // The hospitality discount does not apply here: that mode is not part of this system.
        const double ratio = 1;
        line->SetAgio(line->AgioFlag == 1 ? ratio : 1);

        // The tax mode is applied before the line is written to the grid, because the cells are
        // filled from the line as it stands then.
        ApplyBillTax(ctx.AddsTax, *line);
        GridStep([&] { UpdateMtlToGrid(*g, line, row, true); });

        if (ctx.OrderType == 56) {
            line->PDAmount = line->Amount();
            // The counted cell is what the book-stock step reads: empty for
            // nothing counted, so that the count takes the book stock.
            GridStep([&] {
                const int pd = g->ColIndex(QStringLiteral("PDAmount"));
                if (pd > 0)
                    g->SetTextMatrix(row, pd, line->PDAmount != 0 ? rt::NumText(line->PDAmount) : QString());
            });
            QString warehouse;
            if (ControlItem* item = HeaderItem(ctx, "InCK"))
                warehouse = item->Text();
            GridStep([&] { UpdateCKKC(*g, warehouse, *line, row, view.CodeText()); });
        }
        // Comes last, since the count and book-stock steps above can still change the row it works
        // from.
        GridStep([&] { UpdateTailGridByRow(*g, row); });
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kForm, QStringLiteral("InsertMtl"));
    }
}

void ReplaceMtl(OrderContext& ctx, OrderView&, const clsMtl& tMtl)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g)
        return;
    try {
        clsMtlPtr line = tMtl.Clone();
        const int row = g->Row();
        // Rejects a fixed row as well as a position past the end, so a heading never receives a
        // goods record.
        if (row < g->FixedRows() || row >= g->Rows()) {
            ui::MsgBox(QStringLiteral("没有可供替换的行！"), ui::vbExclamation);
            return;
        }
        line->SetOriginPrice(ctx.InOutType == 1 ? line->CostPrice : line->SalePrice);
        ApplyBillTax(ctx.AddsTax, *line);
        GridStep([&] { UpdateMtlToGrid(*g, line, row, false); });
        ctx.Changed = true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kForm, QStringLiteral("ReplaceMtl"));
    }
}

void SetMtl(OrderContext& ctx, OrderView& view, clsMtl& tMtl)
{
    // PickForInput is a one-time request. It is cleared even when showing the goods fails, so the
    // next pick goes to the header again.
    if (ctx.PickForInput == 1) {
        rt::PassOver([&] { view.ShowQuickEntryGoods(tMtl); });
        ctx.PickForInput = 0;
        return;
    }
    // A form without a CLCode field takes the goods through the Custom fields. Only on this path
    // does a quantity of 0 become 1, and the Amount fields filled below then show 1 too.
    if (!SetHeaderText(ctx, "CLCode", tMtl.Code)) {
        SetHeaderText(ctx, "Custom10", tMtl.Code);
        if (tMtl.Amount() == 0)
            tMtl.SetAmount(1);
        SetHeaderText(ctx, "Custom9", rt::NumText(tMtl.Amount()));
        SetHeaderText(ctx, "Custom8", tMtl.Name);
    }
    SetHeaderText(ctx, "CLName", tMtl.Name);
    SetHeaderText(ctx, "Unit", tMtl.Unit);
    SetHeaderText(ctx, "XHType", tMtl.XHType);
    SetHeaderText(ctx, "JGAmount", rt::NumText(tMtl.Amount()));
    SetHeaderText(ctx, "Amount", rt::NumText(tMtl.Amount()));
    // The header fields already show the chosen quantity; from here on the goods stands for one
    // unit. Picking 5 pieces writes 5 to Amount, but HeaderMtl and the bill-of-materials expansion
    // get a quantity of 1.
    tMtl.SetAmount(1);
    ctx.HeaderMtl = tMtl.Clone();
    ctx.Changed = true;
    if (ctx.ChildGridType != 0 && ctx.grdPage) {
        rt::PassOver([&] { (void)ExpandMtlBOM(*ctx.grdPage, tMtl); });
        // On a bill without added tax, unsaved lines that carry a tax rate are switched to the
        // bill's mode and their rows refreshed. Saved lines keep the tax they were stored with.
        if (!ctx.AddsTax)
            for (int r = ctx.grdPage->FixedRows(); r < ctx.grdPage->Rows(); ++r)
                if (const clsMtlPtr m = RowMtl(*ctx.grdPage, r); m && !m->IsSaved && m->Cess != 0) {
                    ApplyBillTax(false, *m);
                    GridStep([&] { UpdateTailGridByRow(*ctx.grdPage, r); });
                }
        // Runs after the tax pass, so the totals are taken from the corrected lines.
        rt::PassOver([&] { CalcOrderMtlPrice(ctx); });
    }
}

void ProcAddDelMtl(OrderContext& ctx, OrderView&, long lngType)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g)
        return;
    try {
        if (IsOperDeniedMsg(ctx.MsgID, int(lngType)))
            return;
        if (IsLinesLocked(ctx))
            return;
        if (lngType == 2) {
            const int row = GridInsertRow(g, true);
            auto line = std::make_shared<clsMtl>();
            // Cells the new row already holds are read into the line first; the discount and ID
            // set below then overrule what was read.
            GridStep([&] { UpdateGridRowToMtl(*g, row, *line); });
            // A new line starts undiscounted unless the bill carries a discount;
            // a discount of 0 would make its amount 0.
            const double agio = ctx.Order && ctx.Order->Agio != 0 ? ctx.Order->Agio : 1;
            line->SetAgio(agio);
            line->ID = -1;
            g->SetRowObject<clsMtl>(row, line);
            GridStep([&] {
                // The test against FixedCols covers both a missing column (a negative index) and
                // one that lies in the fixed part.
                const int col = g->ColIndex(QStringLiteral("Agio"));
                if (col >= g->FixedCols())
                    g->SetTextMatrix(row, col, rt::NumText(agio));
            });
            ctx.Changed = true;
        } else if (lngType == 4) {
            // Saved consumption lines of the hospitality bills may not go; this
            // system keeps no such lines, the test stays for bills loaded with them.
            const std::vector<int> selected = g->SelectedRowList();
            bool any = false;
            // This pass only inspects the selection; GridDelSelRows does the deleting. One saved
            // line on a type above 2000 therefore stops the whole command before any row is gone,
            // and that row loses its selection.
            for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
                const int r = *it;
                if (r < g->FixedRows() || r >= g->Rows())
                    continue;
                const clsMtlPtr line = RowMtl(*g, r);
                if (!line)
                    continue;
                if (ctx.OrderType > 2000 && line->IsSaved) {
                    ui::MsgBox(QStringLiteral("已经保存的消费信息不能删除，请选择消费退单！"), ui::vbExclamation);
                    g->SetIsSelected(r, false);
                    return;
                }
                any = true;
            }
            if (any) {
                // A false result leaves before the recount and without marking the bill changed.
                if (!GridDelSelRows(g, QString(), 0))
                    return;
                // Nothing stored is touched here: the save rewrites the lines
                // and gives the removed goods their stock and sources back.
                ctx.Changed = true;
                CalcOrderMtlPrice(ctx);
            }
        }
        // Renumbering follows both commands, since an insertion or a deletion shifts the rows
        // below it.
        GridSetRowNo(g);
        if (ctx.grdSum)
            ShowLineTotalsRow(ctx);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kForm, QStringLiteral("ProcAddDelMtl"));
    }
}

void ProcAddDelFee(OrderContext& ctx, OrderView&, long lngType)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g)
        return;
    try {
        if (IsOperDeniedMsg(ctx.MsgID, int(lngType)))
            return;
        if (IsLinesLocked(ctx))
            return;
        if (lngType == 2) {
            const int row = GridInsertRow(g, true);
            auto fee = std::make_shared<clsFee>();
            // The fee record is filled from the new row's cells before it is attached, so row and
            // record start out equal.
            GetFeeFromGridByRow(*g, row, *fee);
            g->SetRowObject<clsFee>(row, fee);
            ctx.Changed = true;
        } else if (lngType == 4) {
            // Unlike the goods command, no line is inspected beforehand. The fee totals are
            // recounted even when nothing was deleted, but the bill is marked changed only after a
            // deletion.
            if (GridDelSelRows(g, QString(), 0))
                ctx.Changed = true;
            CalcOrderFeePrice(ctx, QString());
        }
        GridSetRowNo(g);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kForm, QStringLiteral("ProcAddDelFee"));
    }
}

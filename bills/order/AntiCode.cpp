/*
 * Turns one scanned package code into a row of the detail grid and a quantity on a goods line.
 * Both entry points split on stock-in or other bills: stock-in scans go through packageIn or
 * goodsBarCode, the others check the code against the detail grid and then find the line.
 * ctx.ScanMtl carries the goods line from step to step. Refusals come before a row or quantity is
 * written, and bill totals are left to InsertMtlByCode, which recalculates them afterwards.
 */
#include "bills/order/AntiCode.h"
#include "bills/order/BarCodeInput.h"
#include "bills/order/LineInsert.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridSum.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <exception>

namespace {

bool stockIn(const OrderContext& ctx) { return ctx.InOutType == 1; }

// The duplicate test of the package codes, an exact comparison of the text. Without a detail grid
// or its AntiCode column nothing counts as scanned before.
bool detailHas(const OrderContext& ctx, const QString& antiCode)
{
    return ctx.grdDetail && FindGridRowByKey(*ctx.grdDetail, QStringLiteral("AntiCode"), antiCode) >= 0;
}

// A column the grid does not have is passed over, so a layout without one of the detail columns
// still takes the others.
void setCell(grid::GridModel& g, int row, const char* key, const QString& text)
{
    const int c = g.ColIndex(QString::fromLatin1(key));
    if (c >= 0)
        g.SetTextMatrix(row, c, text);
}

// One detail row for the code of the line ScanMtl, with the package quantity.
void addDetailRow(OrderContext& ctx, const QString& code, int q)
{
    // No detail grid means no row, but the callers carry on: packageIn still adds the quantity to
    // the goods line.
    if (!ctx.grdDetail)
        return;
    grid::GridModel& d = *ctx.grdDetail;
    const int row = d.AddItem(QString());
    setCell(d, row, "BillCode", ctx.Order ? ctx.Order->Code : QString());
    setCell(d, row, "CLCode", ctx.ScanMtl ? ctx.ScanMtl->Code : QString());
    setCell(d, row, "AntiCode", code);
    setCell(d, row, "BarCode", ctx.ScanMtl ? ctx.ScanMtl->BarCode : QString());
    setCell(d, row, "Amount", QString::number(q));
    if (ctx.grdDetailSum)
        GridCalcSumRow(&d, ctx.grdDetailSum);
    ctx.Changed = true;
}

// ScanMtl becomes the line of the current row (an empty record without one).
void takeCurrentLine(OrderContext& ctx)
{
    clsMtlPtr line = ctx.grdPage ? RowMtl(*ctx.grdPage, ctx.grdPage->Row()) : clsMtlPtr();
    // Never null afterwards, so the callers read ScanMtl->Code directly; an empty Code tells them
    // that the row holds no goods.
    ctx.ScanMtl = line ? line : std::make_shared<clsMtl>();
}

// Adds q to the first line of the goods of ScanMtl.
void addToGoodsLine(OrderContext& ctx, int q)
{
    if (!ctx.grdPage || !ctx.ScanMtl)
        return;
    // Searched by goods code: with two lines of the same goods the quantity lands on the first
    // one, which need not be the current row, and ScanMtl moves to it.
    const int r = FindLineRow(*ctx.grdPage, LineKey::Code, ctx.ScanMtl->Code);
    if (r < 0)
        return;
    const clsMtlPtr line = RowMtl(*ctx.grdPage, r);
    if (!line)
        return;
    line->SetAmount(line->Amount() + q);
    UpdateMtlToGrid(*ctx.grdPage, line, r, true);
    ctx.ScanMtl = line;
}

// The line last inserted (InsertMtl puts its copy on the current row).
clsMtlPtr insertedLine(OrderContext& ctx, const clsMtlPtr& handedIn)
{
    if (ctx.grdPage) {
        const clsMtlPtr cur = RowMtl(*ctx.grdPage, ctx.grdPage->Row());
        // Both codes have to match, because the current row may hold another line; in that case
        // the record handed in is returned.
        if (cur && cur->Code == handedIn->Code && cur->BarCode == handedIn->BarCode)
            return cur;
    }
    return handedIn;
}

// A goods bar code: its line, inserted at quantity 0 when the bill has none.
void goodsBarCode(OrderContext& ctx, OrderView& view, const QString& code)
{
    if (!ctx.grdPage)
        return;
    const int r = FindLineRow(*ctx.grdPage, LineKey::BarCode, code);
    if (r >= 0) {
        if (const clsMtlPtr line = RowMtl(*ctx.grdPage, r))
            ctx.ScanMtl = line;
        return;
    }
    const clsMtlPtr m = GetMtlFromDBByCode(code, int(ctx.BusinessType), QString(), QStringLiteral("BarCode"));
    // The bar code only opens the line. The quantity comes with the package codes scanned next,
    // which packageIn adds to the current line.
    m->SetAmount(0);
    ::InsertMtl(ctx, view, *m, true);
    ctx.Changed = true;
    ctx.ScanMtl = insertedLine(ctx, m);
}

// A stock-in package code of quantity q for the current line.
bool packageIn(OrderContext& ctx, const QString& code, int q)
{
    takeCurrentLine(ctx);
    // Both codes are needed: the detail row stores them, and addToGoodsLine finds its line by the
    // goods code.
    if (ctx.ScanMtl->BarCode.isEmpty() || ctx.ScanMtl->Code.isEmpty())
        return false;
    if (detailHas(ctx, code))
        return false;
    addDetailRow(ctx, code, q);
    addToGoodsLine(ctx, q);
    return true;
}

} // namespace

int AntiCodeAmount0(const QString& code)
{
    // Only the length counts: 9 characters give 96, 10 or 11 give 12. InsertMtlByAntiCode checks
    // the length first, so the 0 never reaches a line there.
    switch (code.size()) {
    case 8: return 48;
    case 9: return 96;
    case 10: case 11: return 12;
    default: return 0;
    }
}

int AntiCodeAmount1(const QString& code, bool in)
{
    switch (code.size()) {
    case 8:
        // The leading character that means 20 depends on the direction: "91234567" gives 20 on a
        // stock-in bill and 48 on any other.
        return code.at(0) == QLatin1Char(in ? '9' : '8') ? 20 : 48;
    case 10: {
        const QString two = code.left(2);
        if (two == QStringLiteral("11") || two == QStringLiteral("21"))
            return 36;
        if (two == QStringLiteral("12") || two == QStringLiteral("22"))
            return 24;
        return 12;
    }
    case 12:
        // "912345678900" gives 5 and "112345678900" gives 12; with any other ending the code
        // counts as 1.
        if (code.endsWith(QStringLiteral("00")))
            return code.at(0) == QLatin1Char('9') ? 5 : 12;
        return 1;
    default:
        return 0;
    }
}

bool InsertMtlByAntiCode(OrderContext& ctx, OrderView& view, const QString& code)
{
    try {
        const int n = int(code.size());
        if (stockIn(ctx)) {
            if (n >= 8 && n <= 11)
                return packageIn(ctx, code, AntiCodeAmount0(code));
            if (n == 13) {
                goodsBarCode(ctx, view, code);
                return true;
            }
            return false;
        }
        if (n < 8 || n > 11 || !ctx.grdPage)
            return false;
        if (detailHas(ctx, code))
            return false;
        QString barCode;
        clsMtlPtr source;
        QString goods = GetMtlCodeByAntiCode(code, barCode, source);
        // Second try without the last two characters: 10 characters are looked up as 8, 11 as 9.
        // The quantity below still follows from the full code, so it stays 12.
        if (goods.isEmpty() && (n == 10 || n == 11))
            goods = GetMtlCodeByAntiCode(code.left(n - 2), barCode, source);
        if (goods.isEmpty())
            return false;
        const int q = AntiCodeAmount0(code);
        const int r = FindLineRow(*ctx.grdPage, LineKey::BarCode, barCode);
        if (r < 0) {
            const clsMtlPtr m = GetMtlFromDBByCode(goods, int(ctx.BusinessType), ctx.Order ? ctx.Order->Customer : QString(),
                                                   QStringLiteral("Code"));
            m->SetAmount(q);
            // Only a new line takes the three texts from the stock-in record; a line already on
            // the bill keeps its own.
            if (source) {
                m->CusText1 = source->CusText1;
                m->CusText2 = source->CusText2;
                m->CusText3 = source->CusText3;
            }
            ::InsertMtl(ctx, view, *m, true);
            ctx.ScanMtl = insertedLine(ctx, m);
        } else {
            const clsMtlPtr line = RowMtl(*ctx.grdPage, r);
            if (!line)
                return false;
            line->SetAmount(line->Amount() + q);
            UpdateMtlToGrid(*ctx.grdPage, line, r, true);
            ctx.ScanMtl = line;
        }
        addDetailRow(ctx, code, q);
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("InsertMtlByCode"));
        return false;
    }
}

bool InsertMtlByAntiCodeEx(OrderContext& ctx, OrderView& view, const QString& code)
{
    try {
        const int n = int(code.size());
        const bool package = n == 8 || n == 10 || n == 12;
        if (stockIn(ctx)) {
            if (package)
                return packageIn(ctx, code, AntiCodeAmount1(code, true));
            goodsBarCode(ctx, view, code);
            return true;
        }
        if (!package || !ctx.grdPage)
            return false;
        grid::GridModel& g = *ctx.grdPage;
        // With the current row among the fixed rows, the scan goes to the last row instead of
        // being ignored.
        if (g.Row() < g.FixedRows() && g.Rows() > g.FixedRows())
            g.SetRow(g.Rows() - 1);
        takeCurrentLine(ctx);
        if (ctx.ScanMtl->Code.isEmpty())
            return false;
        if (detailHas(ctx, code.left(8)) || detailHas(ctx, code))
            return false;
        int q = AntiCodeAmount1(code, false);
        // "123456789012" is refused here when its pack "123456789000" is already a detail row.
        if (n == 12 && !code.endsWith(QStringLiteral("00"))) {
            if (detailHas(ctx, code.left(10) + QStringLiteral("00")))
                return false;
            q = 1;
        }
        // The row has to be in the grid first: UpdateMtlAmountByDetail sums the detail rows and
        // would miss this code otherwise.
        addDetailRow(ctx, code, q);
        UpdateMtlAmountByDetail(ctx, view, ctx.ScanMtl->Code);
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("InsertMtlByCode"));
        return false;
    }
}

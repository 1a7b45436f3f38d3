/*
 * Puts goods on a bill from scanned or typed codes. InsertMtlByCode hands a scan to the
 * batch-number input, to the anti-code schemes or, line by line, to InsertMtlByCodeOne, which
 * changes an existing line or inserts a new one. Two records in OrderContext spare a long bill
 * full walks: ScanIndex maps bar codes to rows, and ScanSums keeps the sums the last scan left.
 * ScanDelta collects the differences of one Enter and applies them at the end, or has the whole
 * bill calculated when ScanSums no longer fits. The manual box and the batch import recalculate
 * everything themselves.
 */
#include "bills/order/BarCodeInput.h"
#include "bills/order/AntiCode.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/BillTax.h"
#include "bills/record/BillValueChecks.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Folders.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlLookup.h"
#include "goods/rules/MtlStock.h"
#include "goods/rules/ScaleBarCode.h"
#include "grids/GridSum.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QStringList>
#include <cmath>
#include <limits>
#include <exception>
#include <vector>

namespace {

QString customerOf(const OrderContext& ctx) { return ctx.Order ? ctx.Order->Customer : QString(); }

void logFailure(const std::exception& e, const QString& proc)
{
    // WriteErrorLog is given only the form and procedure names, so the error has to be in rt::Err
    // before the call.
    rt::Err().Set(e);
    WriteErrorLog("dlgOrder", proc);
}

// A quantity after the separator: a plain decimal number, or nothing. A
// number no line can take (not finite, beyond the stored quantity) is told
// to the operator, naming the scanned line.
bool scanQuantity(const QString& line, const QString& text, double& qty)
{
    bool ok = false;
    qty = text.trimmed().toDouble(&ok);
    if (!ok && !text.trimmed().isEmpty() && std::isinf(qty))
        ok = true; // a number beyond the range of doubles: refused below
    if (ok && (!std::isfinite(qty) || !FitsStoredNumber(QStringLiteral("Amount"), qty))) {
        ui::MsgBox(QStringLiteral("扫描框[") + line + QStringLiteral("]中的数量[") + text.trimmed() +
                       QStringLiteral("]不是有效的数量，请重新输入！"),
                   ui::vbExclamation);
        return false;
    }
    // False without a message when the text is empty or not a number; the caller must not use qty
    // then.
    return ok;
}

// The totals after lines changed.
void totals(OrderContext& ctx)
{
    ::CalcOrderMtlPrice(ctx);
}

// Number columns that ScanDelta leaves out of the column sums. Case is ignored, so "CJPrice"
// matches too.
bool priceKey(const QString& key)
{
    const QString k = key.toLower();
    return k == QStringLiteral("price") || k == QStringLiteral("agio") || k == QStringLiteral("cjprice") ||
           k == QStringLiteral("originprice");
}

// Rounds to eight decimals, so that sums carried from scan to scan do not gather binary
// remainders: 0.1 + 0.2 becomes 0.3 again.
double tidy(double v) { return std::round(v * 1e8) / 1e8; }

} // namespace

// What the scans of one Enter changed in the goods sums, row by row: the
// rows' sums are taken off before a row changes and added after, so that
// the totals need not walk every line of a long bill at each scan.
class ScanDelta {
public:
    // Must be created before the first line changes: m_rowsBefore is the row count Known compares
    // with the one the last scan stored.
    explicit ScanDelta(OrderContext& ctx) : m_ctx(ctx), m_rowsBefore(ctx.grdPage ? ctx.grdPage->Rows() : 0)
    {
        if (ctx.grdPage)
            m_cells.assign(size_t(ctx.grdPage->Cols()), 0.0);
        if (!Known())
            ctx.ScanIndex.valid = false; // the lines may have changed elsewhere
    }
    // The bill is as the last scan left it.
    bool Known() const
    {
        // Exact comparison of doubles works because Apply copies both totals from the bill, so an
        // untouched bill gives identical values. Apply asks again: if a step in between wrote
        // other totals, the full calculation is used.
        const OrderContext::ScanTotals& s = m_ctx.ScanSums;
        return m_ctx.Order && s.order == m_ctx.Order.get() && s.rows == m_rowsBefore &&
               s.total == m_ctx.Order->TotalPrice && s.totalHK == m_ctx.Order->TotalSumHK;
    }
    // Sub reads the row before a change and Add after it, so only the difference remains: a line
    // sum going from 20 to 50 leaves 30 in m_t. A new row needs Add alone.
    void Sub(int row) { take(row, -1); }
    void Add(int row) { take(row, 1); }
    // Writes the totals into the bill, its header fields and the totals row.
    void Apply();

private:
    void take(int row, int sign);
    OrderContext& m_ctx;
    int m_rowsBefore;
    // Net changes of the three sums of OrderRowSums over the rows touched, not totals; m_cells
    // holds the same for each column.
    double m_t = 0, m_h = 0, m_j = 0;
    std::vector<double> m_cells;
};

void ScanDelta::take(int row, int sign)
{
    grid::GridModel* g = m_ctx.grdPage;
    // Totals and subtotal rows repeat amounts of the lines; taking them in would count those
    // twice.
    if (!g || row < g->FixedRows() || row >= g->Rows() || g->IsTotalsRow(row) || g->IsSubtotal(row))
        return;
    const OrderLineSums l = OrderRowSums(*g, row, true);
    m_t += sign * l.p;
    m_h += sign * l.hk;
    m_j += sign * l.jf;
    // m_cells has the column count of the constructor's time, so the loop stops there if the grid
    // has gained columns since.
    for (int c = g->FixedCols(); c < g->Cols() && c < int(m_cells.size()); ++c)
        if (IsGridNumberCol(g, c) && !priceKey(g->ColKey(c)))
            m_cells[size_t(c)] += sign * g->ValueMatrix(row, c);
}

void ScanDelta::Apply()
{
    OrderContext::ScanTotals& s = m_ctx.ScanSums;
    grid::GridModel* g = m_ctx.grdPage;
    if (!g || !m_ctx.Order) {
        totals(m_ctx);
        return;
    }
    // Asked before anything is written, since the steps below change the bill totals that Known
    // compares.
    const bool known = Known();
    if (!known) {
        // Not left by a scan: the whole bill once, then scan by scan again.
        totals(m_ctx);
        // The collected differences are not used in this branch: the rows read here already
        // contain the changes of this Enter, and adding m_t as well would count them twice.
        s.sumP = s.sumHK = s.sumJF = 0;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            const OrderLineSums l = OrderRowSums(*g, r, true);
            s.sumP += l.p;
            s.sumHK += l.hk;
            s.sumJF += l.jf;
        }
    } else {
        // No other line is read: a stored sum of 100 and a difference of 30 give 130.
        s.sumP = tidy(s.sumP + m_t);
        s.sumHK = tidy(s.sumHK + m_h);
        s.sumJF = tidy(s.sumJF + m_j);
        SetOrderMtlTotals(m_ctx, s.sumP, s.sumHK, s.sumJF);
        if (grid::GridModel* sum = m_ctx.grdSum) {
            // A totals row with other columns than the grid cannot be adjusted cell by cell, so it
            // is built anew.
            if (sum->Rows() < 1 || sum->Cols() != g->Cols()) {
                ShowLineTotalsRow(m_ctx);
            } else {
                for (int c = g->FixedCols(); c < g->Cols() && c < int(m_cells.size()); ++c)
                    if (m_cells[size_t(c)] != 0)
                        sum->SetTextMatrix(0, c, GridTotalText(tidy(sum->ValueMatrix(0, c) + m_cells[size_t(c)])));
                // A rate cannot be carried on by adding differences. It is worked out again once
                // both sums are final: SumLR 20 and SumCost 80 give 25. With a cost sum of 0
                // nothing is divided.
                const int rate = sum->ColIndex(QStringLiteral("SumLRRate"));
                const int lrCol = sum->ColIndex(QStringLiteral("SumLR"));
                const int costCol = sum->ColIndex(QStringLiteral("SumCost"));
                if (rate > 0 && lrCol > 0 && costCol > 0 && sum->ValueMatrix(0, costCol) != 0)
                    sum->SetTextMatrix(0, rate,
                                       GridTotalText(sum->ValueMatrix(0, lrCol) * 100 / sum->ValueMatrix(0, costCol)));
            }
        }
    }
    // Stored last, with the totals just written and the present row count, so that the next scan
    // recognises the bill. The order pointer serves for comparison only.
    s.order = m_ctx.Order.get();
    s.rows = g->Rows();
    s.total = m_ctx.Order->TotalPrice;
    s.totalHK = m_ctx.Order->TotalSumHK;
}

int FindGridRowByKey(const grid::GridModel& g, const QString& key, const QString& text)
{
    const int c = g.ColIndex(key);
    if (c < 0)
        return -1;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        // A text in a totals or subtotal row must not pass for a data row.
        if (g.IsTotalsRow(r) || g.IsSubtotal(r))
            continue;
        if (g.TextMatrix(r, c) == text)
            return r;
    }
    return -1;
}

int FindLineRow(const grid::GridModel& g, LineKey key, const QString& text)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (!g.HasRowObject(r))
            continue;
        const clsMtlPtr m = RowMtl(g, r);
        if (!m || g.IsTotalsRow(r))
            continue;
        // An empty text is compared like any other: it finds the first line whose field is empty.
        const QString& v = key == LineKey::BarCode ? m->BarCode : key == LineKey::Code ? m->Code : m->PiHao;
        if (v == text)
            return r;
    }
    return -1;
}

namespace {

void rebuildIndex(OrderContext& ctx)
{
    OrderContext::ScanRowIndex& x = ctx.ScanIndex;
    const grid::GridModel& g = *ctx.grdPage;
    x.rowOf.clear();
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (!g.HasRowObject(r) || g.IsTotalsRow(r))
            continue;
        const clsMtlPtr m = RowMtl(g, r);
        // The first row wins when a bar code occurs twice, as in FindLineRow, so both searches
        // agree. Lines without a bar code are not indexed. The record's address is stored to
        // notice later that another record stands on the row.
        if (m && !m->BarCode.isEmpty() && !x.rowOf.contains(m->BarCode))
            x.rowOf.insert(m->BarCode, {r, m.get()});
    }
    x.grid = &g;
    x.rows = g.Rows();
    x.valid = true;
}

// The first row of the bar code's line, by the index (rebuilt when the grid
// is not as the index left it, or a row moved under it).
int scanRowOf(OrderContext& ctx, const QString& code)
{
    OrderContext::ScanRowIndex& x = ctx.ScanIndex;
    const grid::GridModel& g = *ctx.grdPage;
    // Two passes are enough: the first may meet an outdated entry and drop the index, the second
    // rebuilds it from the grid and looks again.
    for (int pass = 0; pass < 2; ++pass) {
        if (!x.valid || x.grid != &g || x.rows != g.Rows())
            rebuildIndex(ctx);
        const auto it = x.rowOf.constFind(code);
        // A miss is final and the grid is not searched, so whatever changes the lines has to drop
        // or update the index, as ScanDelta and noteInsertedRow do.
        if (it == x.rowOf.constEnd())
            return -1;
        const clsMtlPtr m = RowMtl(g, it->row);
        if (m && m.get() == it->line && m->BarCode == code)
            return it->row;
        x.valid = false;
    }
    return -1;
}

// A line inserted at row: the rows below it move down one.
void noteInsertedRow(OrderContext& ctx, int row)
{
    OrderContext::ScanRowIndex& x = ctx.ScanIndex;
    const grid::GridModel& g = *ctx.grdPage;
    // The index can be carried on only if exactly one row was added since it was right. In any
    // other case it is dropped, and the next scanRowOf rebuilds it.
    if (!x.valid || x.grid != &g || x.rows + 1 != g.Rows()) {
        x.valid = false;
        return;
    }
    // A line inserted at row 3 moves the entries 3 and 4 to 4 and 5. A line added at the end moves
    // nothing, which saves the walk.
    if (row < g.Rows() - 1)
        for (auto it = x.rowOf.begin(); it != x.rowOf.end(); ++it)
            if (it->row >= row)
                ++it->row;
    x.rows = g.Rows();
    const clsMtlPtr m = RowMtl(g, row);
    if (m && !m->BarCode.isEmpty()) {
        const auto it = x.rowOf.constFind(m->BarCode);
        // The new line replaces a known one only when it stands above it, so the index keeps
        // naming the first row. The shift has to come before: an entry on the same row would
        // otherwise compare as equal and stay.
        if (it == x.rowOf.constEnd() || it->row > row)
            x.rowOf.insert(m->BarCode, {row, m.get()});
    }
}

} // namespace

// ---- the manual boxes ----

QuickGoods LookUpInputCode(OrderContext& ctx, OrderView& view, const QString& code)
{
    QuickGoods out;
    QString c = code;
    for (;;) {
        const clsMtlPtr m = GetMtlFromDBByCode(c, 1, customerOf(ctx), QStringLiteral("Code"));
        // Filled before the check, so a search without result still returns the last code tried.
        out.code = c;
        out.unit = m->Unit;
        out.name = m->Name;
        out.price = rt::NumText(ctx.InOutType == 1 ? m->CostPrice : m->SalePrice);
        if (!m->Code.isEmpty()) {
            out.found = true;
            return out;
        }
        QString picked = c;
        // Picking the same code again ends the loop too; it would find nothing again and open the
        // picker without end.
        if (!view.PickInputCode(picked, QString()) || picked.isEmpty() || picked == c)
            return out;
        c = picked;
    }
}

namespace {

// The number typed into a manual box, when a line can take it (finite and
// within the stored column); otherwise told naming the box, and false.
bool boxNumber(const QString& text, const QString& column, const QString& box, double& value)
{
    try {
        value = rt::Val(text);
    } catch (const rt::Error&) {
        // Infinity sends a text rt::Val throws on into the same refusal as a number that is too
        // large.
        value = std::numeric_limits<double>::infinity();
    }
    if (std::isfinite(value) && FitsStoredNumber(column, value))
        return true;
    ui::MsgBox(QStringLiteral("[") + box + QStringLiteral("]中的值[") + text.trimmed() +
                   QStringLiteral("]不是有效的数字，请重新输入！"),
               ui::vbExclamation);
    return false;
}

} // namespace

bool InsertMtlByInput(OrderContext& ctx, OrderView& view, QuickEntry& in)
{
    double amount = 0, p = 0;
    // Both numbers are checked before any lookup, so a refusal leaves the bill as it was. The
    // second box is not looked at when the first fails, which keeps it to one message.
    if (!boxNumber(in.amount, QStringLiteral("Amount"), QStringLiteral("数量"), amount) ||
        !boxNumber(in.price, QStringLiteral("Price"), QStringLiteral("单价"), p))
        return false;
    QString code = in.code;
    if (!IsExistMtlCode(code)) {
        QString picked = code;
        // The choice goes back into the entry as well. If the operator picks nothing, the typed
        // code is looked up all the same and ends below without goods.
        if (view.PickInputCode(picked, in.code)) {
            code = picked;
            in.code = picked;
        }
    }
    const clsMtlPtr m = GetMtlFromDBByCode(code, int(ctx.BusinessType), customerOf(ctx), QStringLiteral("Code"));
    if (m->Code.isEmpty())
        return false;
    m->SetAmount(amount);
    m->SetOriginPrice(p);
    // The typed price is the cost price for InOutType 1 and 0 and the sale price for other bills;
    // the origin price takes it in both cases.
    if (ctx.InOutType == 1 || ctx.InOutType == 0)
        m->CostPrice = p;
    else
        m->SalePrice = p;
    m->UpdatePrice(p);
    // Replaces the bar code of the goods record, even with an empty box.
    m->BarCode = in.barCode;
    ::InsertMtl(ctx, view, *m, true);
    ctx.Changed = true;
    totals(ctx);
    return true;
}

// ---- the bar-code box ----

bool InsertMtlByCodeOne(OrderContext& ctx, OrderView& view, const QString& code, double& qty)
{
    // Without a ScanDelta the line is searched in the grid itself, and recalculating the totals is
    // up to the caller.
    return InsertMtlByCodeOne(ctx, view, code, qty, nullptr);
}

// qty goes in and out: for a scale bar code it returns the weight, or the quantity worked out from
// the money. delta may be null.
bool InsertMtlByCodeOne(OrderContext& ctx, OrderView& view, const QString& code, double& qty, ScanDelta* delta)
{
    try {
        grid::GridModel* g = ctx.grdPage;
        if (!g)
            return false;
        const int r = delta ? scanRowOf(ctx, code) : FindLineRow(*g, LineKey::BarCode, code);
        if (r >= 0) {
            const clsMtlPtr line = RowMtl(*g, r);
            if (!line)
                return false;
            // The old sums have to be taken off before either branch writes to the row; afterwards
            // they can no longer be read.
            if (delta)
                delta->Sub(r);
            // Order type 56 sets the count instead of adding to it: scans of 5 and 3 leave 3 here,
            // while other bills reach 8.
            if (ctx.OrderType == 56) {
                QString warehouse;
                if (ctx.mCtrlItems)
                    if (const ControlItem* ck = ctx.mCtrlItems->GetItem(QStringLiteral("InCK")))
                        warehouse = ck->Text();
                line->PDAmount = qty;
                if (const int pd = g->ColIndex(QStringLiteral("PDAmount")); pd >= 0)
                    g->SetTextMatrix(r, pd, rt::NumText(qty)); // the count is read from its cell
                UpdateCKKC(*g, warehouse, *line, r, view.CodeText());
                UpdateTailGridByRow(*g, r);
            } else {
                line->SetAmount(line->Amount() + qty);
                UpdateMtlToGrid(*g, line, r, true);
            }
            if (delta)
                delta->Add(r);
            ctx.Changed = true;
            return true;
        }
        clsMtlPtr m = GetMtlFromDBByCode(code, int(ctx.BusinessType), QString(), QStringLiteral("BarCode"));
        m->SetAmount(qty);
        // Only a code that finds no goods by bar code is read as a scale bar code.
        if (m->Code.isEmpty()) {
            QString goods;
            double weight = 0, money = 0;
            ParseScaleBarCode(code, goods, weight, money);
            if (goods.isEmpty())
                return false;
            m = GetMtlFromDBByCode(goods, int(ctx.BusinessType), QString(), QStringLiteral("Code"));
            if (m->Code.isEmpty())
                return false;
            if (weight != 0) {
                qty = weight;
                m->SetAmount(weight);
                if (money != 0) {
                    // The sale price is worked back from the label: money 12 for weight 1.5 gives
                    // 8.
                    m->SalePrice = money / weight;
                    m->SetCJPrice(m->SalePrice);
                }
            } else if (money != 0) {
                // Money alone gives the quantity through the origin price: 12 at a price of 8
                // makes 1.5. A price of 0 is thrown before the insertion, so it ends in the log
                // and false with no line added.
                if (m->OriginPrice() == 0)
                    throw rt::Error(11, QStringLiteral("Division by zero"));
                m->SetAmount(money / m->OriginPrice());
                qty = m->Amount();
            } else {
                // m is a new record since the second lookup, so the scanned quantity has to be set
                // again.
                m->SetAmount(qty);
            }
        }
        // The count before the insertion shows whether InsertMtl really added a row; without one,
        // neither the sums nor the index may move.
        const int rows = g->Rows();
        ::InsertMtl(ctx, view, *m, true);
        if (delta && g->Rows() > rows) {
            // Nothing was taken off for a new row, so it is only added. InsertMtl has left it as
            // the current row.
            delta->Add(g->Row());
            noteInsertedRow(ctx, g->Row());
        }
        ctx.Changed = true;
        return true;
    } catch (const std::exception& e) {
        logFailure(e, QStringLiteral("InsertMtlByCodeOne"));
        return false;
    }
}

bool InsertMtlByPiHao(OrderContext& ctx, OrderView& view, const QString& text)
{
    try {
        const int n = int(text.size());
        // Eight characters are a batch number: one already on the bill is refused, a new one
        // brings its stored line along with the PosCode scanned before it.
        if (n == 8) {
            if (!ctx.grdPage || FindLineRow(*ctx.grdPage, LineKey::PiHao, text) >= 0)
                return false;
            const clsMtlPtr m = GetMtlFromDBByField(text, QStringLiteral("JXC_IOCKCJB"), QStringLiteral("PiHao"));
            if (!m->Code.isEmpty()) {
                if (!ctx.PosCode.isEmpty())
                    m->PosCode = ctx.PosCode;
                ::InsertMtl(ctx, view, *m, true);
                ctx.Changed = true;
                totals(ctx);
                return true;
            }
            return false;
        }
        // The first ten characters stay in ctx.PosCode for the batch numbers that follow, until
        // another such scan replaces them. Scans of other lengths change nothing and return true.
        if (n == 10 || n == 11)
            ctx.PosCode = text.left(10);
        return true;
    } catch (const std::exception& e) {
        logFailure(e, QStringLiteral("InsertMtlByCode"));
        return false;
    }
}

bool InsertMtlByCode(OrderContext& ctx, OrderView& view, const QString& text, QString* rest)
{
    if (text.isEmpty())
        return false;
    // Leaves before the ScanDelta is created, because InsertMtlByPiHao recalculates the totals
    // itself.
    if (SysIni().AnitCodeMode == 2)
        return InsertMtlByPiHao(ctx, view, text);
    ui::BusyScope busy;
    bool ok = true;
    ScanDelta delta(ctx);
    try {
        if (ctx.BarCodeMode != 0) {
            if (SysIni().AnitCodeMode == 1)
                InsertMtlByAntiCodeEx(ctx, view, text);
            else
                InsertMtlByAntiCode(ctx, view, text);
        } else {
            const QString sep = ctx.BarCodeSep == QStringLiteral("逗号") ? QStringLiteral(",") : QStringLiteral("\t");
            const QStringList lines = text.split(QStringLiteral("\r\n"));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString& line = lines[i];
                // Set before the line is handled: if the second of three lines A, B, C throws, the
                // caller keeps B and C. After a complete run the text is emptied below.
                if (rest)
                    *rest = lines.mid(i).join(QStringLiteral("\r\n"));
                // With a comma as separator "6901,3" is code 6901 with quantity 3; without a
                // separator the whole line is the code and the quantity 1.
                const int p = int(line.indexOf(sep));
                double qty = 1;
                QString code = line;
                if (p >= 0) {
                    code = line.left(p);
                    // The throw ends the whole scan at this line; the lines before it stay on the
                    // bill and are still summed below.
                    if (!scanQuantity(line, line.mid(p + sep.size()), qty))
                        throw rt::Error(13, QStringLiteral("Type mismatch: ") + line);
                }
                if (code.isEmpty() && lines.size() > 1)
                    continue; // the empty line a scanner ends its list with
                InsertMtlByCodeOne(ctx, view, code, qty, &delta);
            }
        }
        if (rest)
            rest->clear();
    } catch (const std::exception& e) {
        logFailure(e, QStringLiteral("InsertMtlByCode"));
        ok = false;
    }
    // Also runs after a failure, since lines taken before it have changed the bill. The anti-code
    // functions do not feed the ScanDelta, so their bills are calculated whole.
    if (ctx.BarCodeMode != 0) {
        totals(ctx);
        if (ctx.grdDetail && ctx.grdDetailSum)
            GridCalcSumRow(ctx.grdDetail, ctx.grdDetailSum);
    } else {
        delta.Apply();
    }
    return ok;
}

// ---- the batch input of a list of codes ----

QString ScanLogPath(const QDateTime& when)
{
    QString folder = SysSetting().DftPathLog;
    if (folder.isEmpty())
        folder = rt::StateFolder() + QStringLiteral("/Log"); // beside the other logs of the run
    // The name carries the time down to the second, so imports started at different seconds write
    // separate files.
    return JoinPath(folder, when.toString(QStringLiteral("yy-MM-dd_hhmmss")) + QStringLiteral(".txt"));
}

// Makes one line for each selected row with an acceptable bar code. Returns the number of lines
// added, 0 when no data row is selected, and -1 when the goods are missing or an error occurred.
int GridImpMtlByBarCode(OrderContext& ctx, OrderView& view, grid::GridModel& grdSrc, const QuickEntry& in)
{
    ui::ProgressScope progress(QStringLiteral("开始导入卡号"));
    int added = 0;
    try {
        clsMtlPtr tmpl = std::make_shared<clsMtl>();
        tmpl->Code = in.code;
        // These bills build their lines from the chosen goods, so the goods must exist. With
        // InOutType -1 each line is read by its bar code instead, and the template's code is
        // enough.
        if (ctx.InOutType == 1 || ctx.InOutType == 0) {
            clsMtlPtr m = in.code.isEmpty()
                              ? clsMtlPtr()
                              : GetMtlFromDBByCode(in.code, int(ctx.BusinessType), customerOf(ctx), QStringLiteral("Code"));
            if (!m || m->Code.isEmpty()) {
                ui::MsgBox(QStringLiteral("请先选择商品，再扫描条码！"), ui::vbExclamation);
                return -1;
            }
            tmpl = m;
            tmpl->SetAmount(rt::Val(in.amount));
        }
        const double price = rt::Val(in.price);
        tmpl->UpdatePrice(price);
        ctx.ScanMtl = tmpl;
        ui::BusyScope busy;
        // The selection is collected first without the header rows, so that n counts data rows
        // only and the progress ends at 100 when all are taken.
        std::vector<int> rows;
        for (int i = 0; i < grdSrc.SelectedRows(); ++i)
            if (grdSrc.SelectedRow(i, true) >= grdSrc.FixedRows())
                rows.push_back(grdSrc.SelectedRow(i, true));
        const int n = int(rows.size());
        if (n < 1 || !ctx.grdPage)
            return 0;
        grid::GridModel& g = *ctx.grdPage;
        const int bcCol = grdSrc.ColIndex(QStringLiteral("BarCode"));
        QString log;
        const QString crlf = QStringLiteral("\r\n");
        for (int r : rows) {
            // Each row needs a record of its own; with a shared one every line would end up with
            // the last bar code.
            clsMtlPtr line = tmpl->Clone();
            const QString bc = bcCol < 0 ? QString() : grdSrc.TextMatrix(r, bcCol);
            if (bc.isEmpty()) {
                log += QStringLiteral("行号[%1]条码为空！").arg(r) + crlf;
                continue;
            }
            // This also catches a code selected twice, because the lines added earlier in this run
            // are already in the grid.
            if (FindLineRow(g, LineKey::BarCode, bc) >= 0) {
                log += QStringLiteral("已经扫描过该条码[%1]，请勿重复扫描！").arg(bc) + crlf;
                continue;
            }
            if (ctx.InOutType == 1) {
                // On a stock-in bill, a stored quantity above 0 means the bar code has been taken
                // in before.
                if (GetSumAmountByBarCode(bc, ctx.LineTable, 1) > 0) {
                    log += QStringLiteral("已经扫描过该条码[%1]，请勿重复扫描！").arg(bc) + crlf;
                    continue;
                }
            } else if (ctx.InOutType == -1) {
                // The stored line replaces the template's copy: goods going out must have come in
                // under this bar code, and the sum below has to be at least 1.
                line = GetMtlFromDBByBarCode(bc, ctx.LineTable);
                if (line->Code.isEmpty()) {
                    log += QStringLiteral("条码%1还未入库，请先做入库操作，再出库!").arg(bc) + crlf;
                    continue;
                }
                if (GetSumAmountByBarCodeEx(bc, ctx.LineTable) < 1) {
                    log += QStringLiteral("条码%1已经扫描出库或者还未扫描入库！").arg(bc) + crlf;
                    continue;
                }
                line->ID = -1; // a new line of this bill, not the stored one
            }
            // The rate first: a typed price is the price with the bill's tax.
            ApplyBillTax(ctx.AddsTax, *line);
            // A price of 0 counts as not typed, so a line read by its bar code keeps its own.
            if (price != 0)
                line->UpdatePrice(price);
            line->BarCode = bc;
            const int row = g.AddItem(QString());
            UpdateMtlToGrid(g, line, row, true);
            // Only rows that became lines get their number in column 0.
            grdSrc.SetTextMatrix(r, 0, QString::number(r));
            ++added;
            ctx.Changed = true;
            // Adding 0.5 rounds to the nearest percent: 2 of 3 shows 67.
            progress.SetValue(int(added * 100.0 / n + 0.5));
        }
        totals(ctx);
        // The log file is written even when it is empty, but opened only when a row was refused.
        const QString path = ScanLogPath(QDateTime::currentDateTime());
        CreateFolderTree(FsParentFolder(path));
        WriteTextFile(log, path, false);
        if (!log.isEmpty())
            ui::OpenWrittenFile(path);
        // Ends the busy state before the message waits for the operator.
        busy.Restore();
        ui::MsgBox(QStringLiteral("成功导入%1条记录!").arg(added), ui::vbInformation);
        return added;
    } catch (const std::exception& e) {
        logFailure(e, QStringLiteral("GridImpMtlByBarCode"));
        // The lines added before the error stay on the bill, so its totals have to follow although
        // the result is -1.
        if (added > 0)
            totals(ctx);
        return -1;
    }
}

// ---- the detail grid ----

void UpdateMtlAmountByDetail(OrderContext& ctx, OrderView&, const QString& sCode)
{
    if (!ctx.grdDetail || !ctx.grdPage)
        return;
    grid::GridModel& d = *ctx.grdDetail;
    const int codeCol = d.ColIndex(QStringLiteral("CLCode"));
    const int amountCol = d.ColIndex(QStringLiteral("Amount"));
    if (codeCol < 0 || amountCol < 0)
        return;
    // The line's quantity is replaced, not raised: detail rows of 12, 12 and 1 make 25, and no
    // rows make 0. With several lines of the same goods the first one gets the whole sum.
    double s = 0;
    for (int r = d.FixedRows(); r < d.Rows(); ++r)
        if (!d.IsTotalsRow(r) && d.TextMatrix(r, codeCol) == sCode)
            s += rt::Val(d.TextMatrix(r, amountCol));
    const int row = FindLineRow(*ctx.grdPage, LineKey::Code, sCode);
    if (row < 0)
        return;
    const clsMtlPtr line = RowMtl(*ctx.grdPage, row);
    if (!line)
        return;
    // Set only on a real difference, so working out the same sum again does not mark the bill as
    // changed.
    if (line->Amount() != s)
        ctx.Changed = true;
    line->SetAmount(s);
    UpdateMtlToGrid(*ctx.grdPage, line, row, true);
}

bool DetailAmountEdited(OrderContext& ctx, OrderView& view, int row, int col, const QString& editText,
                        bool* refused)
{
    // refused tells the two false results apart: it stays false for another column and becomes
    // true for a number that cannot be stored.
    if (refused)
        *refused = false;
    grid::GridModel* d = ctx.grdDetail;
    if (!d || d->ColKey(col) != QStringLiteral("Amount"))
        return false;
    double v = 0;
    try {
        v = rt::Val(editText);
    } catch (const rt::Error&) {
        v = std::numeric_limits<double>::infinity();
    }
    if (!std::isfinite(v) || !FitsStoredNumber(QStringLiteral("Amount"), v)) {
        // The message counts data rows from 1: with two fixed rows, grid row 4 is named as 3.
        ui::MsgBox(QStringLiteral("明细第%1行[数量]的值[").arg(row - d->FixedRows() + 1) + editText.trimmed() +
                       QStringLiteral("]不是有效的数量，请重新输入！"),
                   ui::vbExclamation);
        if (refused)
            *refused = true;
        return false;
    }
    // The cell has to hold the new number before the next step, which adds up the cells and not
    // the edit text.
    d->SetTextMatrix(row, col, rt::NumText(v));
    const int codeCol = d->ColIndex(QStringLiteral("CLCode"));
    UpdateMtlAmountByDetail(ctx, view, codeCol < 0 ? QString() : d->TextMatrix(row, codeCol));
    return true;
}

void ProcEditMtlAmount(OrderContext&, OrderView&) {}

int LinePopupKind(long msgID, long gridTypeC)
{
    // The message number goes before the grid type: these four give 7 whatever the grid shows. 0
    // comes back when neither is known.
    if (msgID == 1162 || msgID == 1163 || msgID == 1167 || msgID == 1168)
        return 7;
    switch (gridTypeC) {
    case 7: case 8: case 157: case 158: return 1;
    case 10: case 11: case 170: case 193: return 2;
    case 28: return 9;
    case 2105: case 2205: return 6;
    case 2107: case 2207: return 5;
    case 2113: return 7;
    default: return 0;
    }
}

// Unlike LinePopupKind this has no 0: any grid type other than 90 gets 10.
int DetailPopupKind(long gridTypeD) { return gridTypeD == 90 ? 8 : 10; }

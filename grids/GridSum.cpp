/*
 * Adds up grid columns in two halves: columnTotals reads cell values into a vector with one slot
 * per grid column, and the filled slots are then written as text into a totals row of the same
 * grid or row 0 of a second grid. Each operation picks a Rule that decides whether price columns
 * take part. A slot still NaN means no row was counted there, and its cell keeps what it had.
 * Operations on the grid itself fix the totals row first and sum only the rows above it.
 */
#include "grids/GridSum.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <cmath>
#include <vector>

namespace {

// MarkGridTotalsRow writes this text and IsGridTotalsRow compares against it, so both must use the
// one string.
const QString& totalsLabel()
{
    static const QString label = QStringLiteral("合计：");
    return label;
}

bool isPriceKey(const grid::GridModel* g, int c)
{
    const QString key = g->ColKey(c).toLower();
    return key == QLatin1String("price") || key == QLatin1String("agio") || key == QLatin1String("cjprice") ||
           key == QLatin1String("originprice");
}

// The row's RowData is the number 1 (a subtotal row of the report loader).
bool isSubtotalMark(const grid::GridModel* g, int r)
{
    const QVariant d = g->RowData(r);
    if (!d.isValid() || d.isNull())
        return false;
    bool ok = false;
    const double v = d.toDouble(&ok);
    // Text is refused even when it reads as a number: RowData "1" is no mark, the number 1 is.
    return ok && d.typeId() != QMetaType::QString && v == 1;
}

// Which columns are summed by an operation's rule.
enum class Rule {
    NumberCols,      // every whole-number or floating column
    NoWholePrices,   // floating columns; whole-number columns unless price keys
    NoPrices,        // whole-number or floating columns unless price keys
};

bool summed(const grid::GridModel* g, int c, Rule rule)
{
    if (!IsGridNumberCol(g, c))
        return false;
    // A whole-number "price" column is summed under NumberCols only; a floating one also under
    // NoWholePrices, but not under NoPrices.
    switch (rule) {
    case Rule::NumberCols:
        return true;
    case Rule::NoWholePrices:
        return g->ColDataType(c) == grid::dtDouble || !isPriceKey(g, c);
    case Rule::NoPrices:
        return !isPriceKey(g, c);
    }
    return false;
}

// The totals of the counted rows per summed column, from the cells' values;
// NaN where no row was counted. Totals rows never count.
std::vector<double> columnTotals(const grid::GridModel* g, int firstRow, int lastRow, Rule rule, bool subtotalsOnly)
{
    // Fixed columns get slots too, which stay NaN, so a slot's index is the grid's column index.
    std::vector<double> totals(size_t(std::max(g->Cols(), 0)), std::nan(""));
    for (int r = firstRow; r <= lastRow; ++r) {
        // Counting an earlier totals row would double the amounts it already holds.
        if (IsGridTotalsRow(g, r))
            continue;
        if (subtotalsOnly && !isSubtotalMark(g, r))
            continue;
        for (int c = g->FixedCols(); c < g->Cols(); ++c)
            if (summed(g, c, rule)) {
                // The first counted cell turns NaN into 0 before adding: 2.5 and then 4 give 2.5,
                // then 6.5.
                double& t = totals[size_t(c)];
                t = (std::isnan(t) ? 0.0 : t) + g->ValueMatrix(r, c);
            }
    }
    return totals;
}

void writeTotals(grid::GridModel* g, int row, const std::vector<double>& totals)
{
    for (int c = 0; c < int(totals.size()) && c < g->Cols(); ++c)
        if (!std::isnan(totals[size_t(c)]))
            g->SetTextMatrix(row, c, GridTotalText(totals[size_t(c)]));
}

// Clears old totals and gives "0" to number columns that the rule leaves out. It must run before
// writeTotals, or it would wipe the new totals.
void resetNumberCells(grid::GridModel* g, int row)
{
    for (int c = g->FixedCols(); c < g->Cols(); ++c)
        if (IsGridNumberCol(g, c))
            g->SetTextMatrix(row, c, QStringLiteral("0"));
}

// Runs one write on its own, so that a failure in it does not stop the writes after it.
template <class F> void step(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
}

} // namespace

bool IsGridNumberCol(const grid::GridModel* g, int c)
{
    const int type = g->ColDataType(c);
    return type == grid::dtLong || type == grid::dtDouble;
}

QString GridTotalText(double v)
{
    if (!std::isfinite(v))
        rt::Raise(rt::errOverflow);
    return rt::NumText(v);
}

void MarkGridTotalsRow(grid::GridModel* g, int r)
{
    g->SetIsTotalsRow(r, true);
    g->SetTextMatrix(r, GridSumLabelCol(g), totalsLabel());
}

int GridSumLabelCol(const grid::GridModel* g)
{
    if (!g)
        return 0;
    // With column 1 hidden, column 2 whole-number and column 3 visible text, the label goes to
    // column 3.
    for (int c = std::max(g->FixedCols(), 0); c < g->Cols(); ++c)
        if (!g->ColHidden(c) && !IsGridNumberCol(g, c))
            return c;
    return 0;
}

bool IsGridTotalsRow(const grid::GridModel* g, int r)
{
    if (!g || r < g->FixedRows() || r >= g->Rows())
        return false;
    // Either sign is enough, so a row that carries only the label text is also kept out of the
    // sums.
    return g->IsTotalsRow(r) || (g->Cols() > 0 && g->TextMatrix(r, GridSumLabelCol(g)) == totalsLabel());
}

void GridAppendSumRowByRs(grid::GridModel* g, db::Recordset*, bool subtotalsOnly)
{
    if (!g)
        return;
    // The old row count is the new row's index: with one fixed and three data rows, row 4 is added
    // and rows 1 to 3 are summed.
    const int row = g->Rows();
    g->SetRows(row + 1);
    MarkGridTotalsRow(g, row);
    writeTotals(g, row, columnTotals(g, g->FixedRows(), row - 1, Rule::NumberCols, subtotalsOnly));
}

void GridAppendSumRowEx(grid::GridModel* g, bool subtotalsOnly, bool addRow)
{
    if (!g)
        return;
    // Refreshing in place needs a row below the fixed ones: the caption row
    // is never taken for the totals row.
    if (!addRow && g->Rows() <= g->FixedRows())
        return;
    if (addRow)
        g->SetRows(g->Rows() + 1);
    const int row = g->Rows() - 1;
    resetNumberCells(g, row);
    MarkGridTotalsRow(g, row);
    writeTotals(g, row, columnTotals(g, g->FixedRows(), row - 1, Rule::NoWholePrices, subtotalsOnly));
}

void GridUpdateSumRow(grid::GridModel* g)
{
    if (!g || g->Rows() <= g->FixedRows())
        return;
    // An existing totals row is reused, so repeated calls do not stack totals rows. If it is the
    // only row left, the summed range is empty and its number cells show "0".
    if (!IsGridTotalsRow(g, g->Rows() - 1))
        g->SetRows(g->Rows() + 1);
    const int row = g->Rows() - 1;
    resetNumberCells(g, row);
    g->SetIsSubtotal(row, true);
    MarkGridTotalsRow(g, row);
    writeTotals(g, row, columnTotals(g, g->FixedRows(), row - 1, Rule::NoWholePrices, false));
}

void GridCalcSumRow(grid::GridModel* g, grid::GridModel* sumGrid)
{
    if (!g || !sumGrid)
        return;
    grid::GridModel* s = sumGrid;
    step([&] {
        if (s->Rows() < 1)
            s->SetRows(1);
    });
    // Zeroing comes before the check for data rows, so an emptied grid shows zeros and not its
    // former totals.
    for (int c = g->FixedCols(); c < g->Cols(); ++c)
        if (c < s->Cols())
            step([&] { s->SetTextMatrix(0, c, QStringLiteral("0")); });
    if (g->Rows() <= g->FixedRows())
        return;
    const int label = GridSumLabelCol(g);
    // Label column 0 is also the answer when no column suits, so no label is written then.
    if (label > 0 && label < s->Cols())
        step([&] { s->SetTextMatrix(0, label, totalsLabel()); });
    std::vector<double> totals;
    // If summing fails, the vector stays empty and the zeros written above remain.
    step([&] { totals = columnTotals(g, g->FixedRows(), g->Rows() - 1, Rule::NoPrices, false); });
    for (int c = 0; c < int(totals.size()) && c < s->Cols(); ++c)
        if (!std::isnan(totals[size_t(c)]))
            step([&] { s->SetTextMatrix(0, c, GridTotalText(totals[size_t(c)])); });
    // Must follow the totals, because it reads SumLR and SumCost back from row 0: 30 and 120 give
    // 30 * 100 / 120 = 25.
    step([&] {
        const int rate = s->ColIndex(QStringLiteral("SumLRRate"));
        if (rate <= 0)
            return;
        const int lrCol = s->ColIndex(QStringLiteral("SumLR"));
        const int costCol = s->ColIndex(QStringLiteral("SumCost"));
        const double lr = lrCol > 0 ? rt::Val(s->TextMatrix(0, lrCol)) : 0;
        const double cost = costCol > 0 ? rt::Val(s->TextMatrix(0, costCol)) : 0;
        if (cost != 0)
            s->SetTextMatrix(0, rate, GridTotalText(lr * 100 / cost));
    });
    step([&] { s->SetColWidth(0, g->ColWidth(0)); });
}

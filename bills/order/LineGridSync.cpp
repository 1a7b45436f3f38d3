/*
 * Copies the line and detail grids into the bill document and brings the document's results back
 * to the grids. A pull gives the document its own copies of the row objects, so later changes
 * there reach the grid only when a document signal has them copied back. Each pulled line
 * remembers its grid row, and the handlers find the row by that number, so it holds only while no
 * row is inserted or removed after the pull. The grids are asked for anew on each signal, and a
 * handler that gets none leaves the grid side alone.
 */
#include "bills/order/LineGridSync.h"

#include "goods/line/MtlGrid.h"
#include "grids/GridSum.h"
#include "platform/grid/GridModel.h"

namespace {

// One key per column, fixed ones included, so that position c here and in cellsOf means the same
// column.
QStringList keysOf(const grid::GridModel& g)
{
    QStringList keys;
    keys.reserve(g.Cols());
    for (int c = 0; c < g.Cols(); ++c)
        keys << g.ColKey(c).trimmed();
    return keys;
}

QStringList cellsOf(const grid::GridModel& g, int row)
{
    QStringList cells;
    cells.reserve(g.Cols());
    for (int c = 0; c < g.Cols(); ++c)
        cells << g.TextMatrix(row, c);
    return cells;
}

} // namespace

void PullLines(const grid::GridModel& g, BillContent& doc)
{
    doc.Columns = keysOf(g);
    doc.FixedColumns = g.FixedCols();
    doc.Lines.clear();
    // With no rows and one fixed row the difference is -1, which as size_t would be an enormous
    // reservation; hence the floor of 0.
    doc.Lines.reserve(size_t(std::max(0, g.Rows() - g.FixedRows())));
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        BillLine l;
        l.row = r;
        l.cells = cellsOf(g, r);
        // Subtotal and totals rows are pulled too, only marked, so a line's index plus FixedRows
        // gives its row at the time of the pull.
        l.subtotal = g.IsSubtotal(r) || g.IsTotalsRow(r);
        if (clsMtlPtr m = g.RowObject<clsMtl>(r))
            l.mtl = std::make_shared<clsMtl>(*m);
        else if (auto f = g.RowObject<clsFee>(r))
            l.fee = std::make_shared<clsFee>(*f);
        else {
            // A row without an object is read from its cells into cellsMtl, with ID -1 set before
            // the read. As mtl stays null, goodsRow and ShowSavedLines pass such a line over.
            l.cellsMtl = std::make_shared<clsMtl>();
            l.cellsMtl->ID = -1;
            UpdateGridRowToMtl(g, r, *l.cellsMtl);
        }
        doc.Lines.push_back(std::move(l));
    }
}

void PullDetails(const grid::GridModel& g, BillContent& doc)
{
    doc.DetailColumns = keysOf(g);
    doc.Details.clear();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        doc.Details.push_back(cellsOf(g, r));
}

// Writes into the object the row already holds rather than replacing it, so other holders of that
// pointer see the saved values too.
void ShowSavedLines(grid::GridModel& g, const BillContent& doc)
{
    for (const BillLine& l : doc.Lines) {
        if (l.row < g.FixedRows() || l.row >= g.Rows())
            continue;
        if (l.mtl) {
            if (clsMtlPtr now = g.RowObject<clsMtl>(l.row))
                *now = *l.mtl;
            else
                g.SetRowObject<clsMtl>(l.row, std::make_shared<clsMtl>(*l.mtl));
        } else if (l.fee) {
            if (auto now = g.RowObject<clsFee>(l.row))
                *now = *l.fee;
            else
                g.SetRowObject<clsFee>(l.row, std::make_shared<clsFee>(*l.fee));
        }
    }
}

namespace {

// The columns of a goods line that hold a price or a rate per unit: a total
// of them means nothing.
bool isUnitValueKey(const QString& key)
{
    static const QStringList keys{QStringLiteral("Price"),    QStringLiteral("CJPrice"), QStringLiteral("OriginPrice"),
                                  QStringLiteral("CostPrice"), QStringLiteral("SalePrice"), QStringLiteral("UPrice1"),
                                  QStringLiteral("UPrice2"),  QStringLiteral("Agio"),    QStringLiteral("Cess")};
    return keys.contains(key.trimmed(), Qt::CaseInsensitive);
}

} // namespace

void ShowTotalsRow(grid::GridModel* g, grid::GridModel* sum)
{
    if (!g || !sum)
        return;
    // Sums first and blanks afterwards, since the sum also fills columns whose total has no
    // meaning. Column c must be the same in both grids; the label column keeps its text.
    GridCalcSumRow(g, sum);
    if (sum->Rows() < 1)
        return;
    const int label = GridSumLabelCol(g);
    for (int c = g->FixedCols(); c < g->Cols() && c < sum->Cols(); ++c)
        if (c != label && (!IsGridNumberCol(g, c) || isUnitValueKey(g->ColKey(c))))
            sum->SetTextMatrix(0, c, QString());
}

// The document is the QObject parent and deletes this object, so the m_doc reference needs no
// check.
LineGridSync::LineGridSync(BillDocument& doc, GridOf page, GridOf detail, GridOf sum)
    : QObject(&doc), m_doc(doc), m_page(std::move(page)), m_detail(std::move(detail)), m_sum(std::move(sum))
{
    connect(&doc, &BillDocument::lineChanged, this, &LineGridSync::changed);
    connect(&doc, &BillDocument::linesTotalled, this, &LineGridSync::totalled);
    connect(&doc, &BillDocument::flushRequested, this, &LineGridSync::pull);
    connect(&doc, &BillDocument::linesDropped, this, &LineGridSync::dropped);
    connect(&doc, &BillDocument::linesSaved, this, &LineGridSync::saved);
    connect(&doc, &BillDocument::stockFlagged, this, &LineGridSync::flagged);
    connect(&doc, &BillDocument::lineSelected, this, &LineGridSync::selected);
}

void LineGridSync::pull()
{
    if (grid::GridModel* g = m_page ? m_page() : nullptr)
        PullLines(*g, m_doc);
    else {
        // Without a grid the lines are emptied, so that those of an earlier pull don't linger.
        m_doc.Lines.clear();
        m_doc.Columns.clear();
        m_doc.FixedColumns = 0;
    }
    if (grid::GridModel* d = m_detail ? m_detail() : nullptr)
        PullDetails(*d, m_doc);
    else {
        m_doc.Details.clear();
        m_doc.DetailColumns.clear();
    }
}

void LineGridSync::dropped(const QList<int>& rows)
{
    grid::GridModel* g = m_page ? m_page() : nullptr;
    if (!g)
        return;
    // Removing a row moves the ones below it up: for rows 5 and 3, taking 3 first would leave the
    // old row 6 at 5.
    for (int r : rows) // highest first
        if (r >= g->FixedRows() && r < g->Rows())
            g->RemoveItem(r);
}

void LineGridSync::saved()
{
    if (grid::GridModel* g = m_page ? m_page() : nullptr)
        ShowSavedLines(*g, m_doc);
}

// The line grid and the document's goods line i with the row it stands in;
// no grid when the grid is gone or the line has no goods row there.
LineGridSync::GoodsRow LineGridSync::goodsRow(int i) const
{
    grid::GridModel* g = m_page ? m_page() : nullptr;
    if (!g || i < 0 || i >= int(m_doc.Lines.size()))
        return {};
    const BillLine& l = m_doc.Lines[size_t(i)];
    if (l.row < g->FixedRows() || l.row >= g->Rows() || !l.mtl)
        return {};
    return {g, &l, l.row};
}

void LineGridSync::changed(int i)
{
    const auto [g, line, r] = goodsRow(i);
    if (!g)
        return;
    const BillLine& l = *line;
    if (clsMtlPtr now = g->RowObject<clsMtl>(r)) {
        // Compares pointers, not contents: a row that already shares the document's object needs
        // no copy.
        if (now != l.mtl)
            *now = *l.mtl;
    } else {
        g->SetRowObject<clsMtl>(r, std::make_shared<clsMtl>(*l.mtl));
    }
    UpdateTailGridByRow(*g, r);
}

void LineGridSync::totalled()
{
    ShowTotalsRow(m_page ? m_page() : nullptr, m_sum ? m_sum() : nullptr);
}

void LineGridSync::flagged(int i)
{
    const auto [g, line, r] = goodsRow(i);
    if (!g)
        return;
    const BillLine& l = *line;
    // Only the flag is copied, so the row's other values stay as the grid has them.
    if (clsMtlPtr now = g->RowObject<clsMtl>(r))
        now->KCFlag = l.mtl->KCFlag;
    // A zero flag leaves the present colour as it is. The column check keeps the range from ending
    // before it starts when all columns are fixed.
    if (l.mtl->KCFlag != 0 && g->Cols() > g->FixedCols())
        g->SetCell(grid::cpBackColor, qint64(0xB58BFA), r, g->FixedCols(), r, g->Cols() - 1);
}

void LineGridSync::selected(int i)
{
    grid::GridModel* g = m_page ? m_page() : nullptr;
    if (!g || i < 0 || i >= int(m_doc.Lines.size()))
        return;
    const int r = m_doc.Lines[size_t(i)].row;
    if (r >= g->FixedRows() && r < g->Rows())
        g->SetRow(r);
}

#include "platform/report/Sheet.h"
#include "platform/report/Internal.h"
#include "platform/report/TabFormat.h"
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QBuffer>
#include <algorithm>
#include <array>

namespace report {

namespace {

const Cell& emptyCell()
{
    static const Cell c;
    return c;
}

enum Side { sLeft, sTop, sRight, sBottom };

Edge& edgeOf(Borders& b, int side)
{
    switch (side) {
    case sLeft: return b.left;
    case sTop: return b.top;
    case sRight: return b.right;
    default: return b.bottom;
    }
}

} // namespace

Sheet::Sheet() = default;

Sheet::Sheet(int rows, int cols)
{
    SetRows(rows);
    SetCols(cols);
    m_modified = false;
    m_revision = 0;
}

Sheet::Sheet(const Sheet& other)
{
    *this = other;
    m_changed = nullptr;
}

Sheet& Sheet::operator=(const Sheet& other)
{
    if (this == &other)
        return *this;
    auto keep = std::move(m_changed);
    m_rows = other.m_rows;
    m_cols = other.m_cols;
    m_cells = other.m_cells;
    m_rowHeights = other.m_rowHeights;
    m_colWidths = other.m_colWidths;
    m_defRowHeight = other.m_defRowHeight;
    m_defColWidth = other.m_defColWidth;
    m_fontName = other.m_fontName;
    m_fontSize = other.m_fontSize;
    m_merges = other.m_merges;
    m_pictures = other.m_pictures;
    m_fixedRows = other.m_fixedRows;
    m_detailRowsPerPage = other.m_detailRowsPerPage;
    m_footerRows = other.m_footerRows;
    m_preFooterRows = other.m_preFooterRows;
    m_detailFirst = other.m_detailFirst;
    m_detailCount = other.m_detailCount;
    m_groupField = other.m_groupField;
    m_masterField = other.m_masterField;
    m_detailField = other.m_detailField;
    m_page = other.m_page;
    m_templateMark = other.m_templateMark;
    m_selection = other.m_selection;
    m_curRow = other.m_curRow;
    m_curCol = other.m_curCol;
    m_modified = other.m_modified;
    m_revision = other.m_revision + 1;
    m_changed = std::move(keep);
    return *this;
}

bool Sheet::operator==(const Sheet& o) const
{
    return m_rows == o.m_rows && m_cols == o.m_cols && m_cells == o.m_cells && m_rowHeights == o.m_rowHeights
        && m_colWidths == o.m_colWidths && m_defRowHeight == o.m_defRowHeight && m_defColWidth == o.m_defColWidth
        && m_fontName == o.m_fontName && m_fontSize == o.m_fontSize && m_merges == o.m_merges
        && m_pictures == o.m_pictures && m_fixedRows == o.m_fixedRows
        && m_detailRowsPerPage == o.m_detailRowsPerPage && m_footerRows == o.m_footerRows
        && m_preFooterRows == o.m_preFooterRows && m_detailFirst == o.m_detailFirst
        && m_detailCount == o.m_detailCount && m_groupField == o.m_groupField
        && m_masterField == o.m_masterField && m_detailField == o.m_detailField && m_page == o.m_page
        && m_templateMark == o.m_templateMark;
}

void Sheet::touch()
{
    m_modified = true;
    ++m_revision;
    if (m_changed)
        m_changed();
}

Cell* Sheet::cell(int row, int col)
{
    if (!IsCell(row, col))
        return nullptr;
    return &m_cells[row - 1][col - 1];
}

Range Sheet::clip(const Range& range) const
{
    Range r = range.Normalized();
    r.row1 = std::max(r.row1, 1);
    r.col1 = std::max(r.col1, 1);
    r.row2 = std::min(r.row2, m_rows);
    r.col2 = std::min(r.col2, m_cols);
    return r;
}

template <typename F>
void Sheet::forRange(const Range& range, F&& f)
{
    const Range r = clip(range);
    if (r.IsEmpty())
        return;
    for (int i = r.row1; i <= r.row2; ++i)
        for (int j = r.col1; j <= r.col2; ++j)
            f(m_cells[i - 1][j - 1], i, j);
    touch();
}

// ---- shape

namespace {

// Merges and pictures cut back to the first n rows (or columns, by the
// members named): those that begin beyond are dropped, the others end at n
// at the latest; a merge left with one cell is no merge.
void trimSpans(QList<Range>& merges, QList<Picture>& pictures, int n, int Range::*first, int Range::*last)
{
    QList<Range> kept;
    for (Range m : merges) {
        if (m.*first > n)
            continue;
        m.*last = std::min(m.*last, n);
        if (!m.IsSingleCell())
            kept << m;
    }
    merges = kept;
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.cells.*first > n; }),
                   pictures.end());
    for (Picture& p : pictures)
        p.cells.*last = std::min(p.cells.*last, n);
}

} // namespace

void Sheet::SetRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    if (rows < m_rows) {
        m_cells.resize(rows);
        m_rowHeights.resize(rows);
        trimSpans(m_merges, m_pictures, rows, &Range::row1, &Range::row2);
        m_fixedRows = std::min(m_fixedRows, rows);
    } else {
        while (m_cells.size() < rows) {
            m_cells.append(QList<Cell>(m_cols));
            m_rowHeights.append(0);
        }
    }
    m_rows = rows;
    touch();
}

void Sheet::SetCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    for (auto& row : m_cells)
        row.resize(cols);
    m_colWidths.resize(cols);
    if (cols < m_cols) {
        trimSpans(m_merges, m_pictures, cols, &Range::col1, &Range::col2);
    }
    m_cols = cols;
    touch();
}

// ---- cells

const Cell& Sheet::At(int row, int col) const
{
    if (!IsCell(row, col))
        return emptyCell();
    return m_cells[row - 1][col - 1];
}

void Sheet::SetCell(int row, int col, const Cell& value)
{
    if (Cell* c = cell(row, col)) {
        *c = value;
        touch();
    }
}

QString Sheet::CellText(int row, int col) const { return At(row, col).text; }

void Sheet::SetCellText(int row, int col, const QString& text)
{
    if (Cell* c = cell(row, col)) {
        c->text = text;
        c->value = QVariant();
        touch();
    }
}

QVariant Sheet::CellValue(int row, int col) const { return At(row, col).value; }

void Sheet::SetCellValue(int row, int col, const QVariant& value)
{
    if (Cell* c = cell(row, col)) {
        c->value = value;
        c->text.clear();
        touch();
    }
}

bool Sheet::IsFormula(int row, int col) const
{
    const Cell& c = At(row, col);
    return !c.value.isValid() && c.text.startsWith(QLatin1Char('='));
}

double Sheet::CellUserValue(int row, int col) const { return At(row, col).userValue; }

void Sheet::SetCellUserValue(int row, int col, double value)
{
    if (Cell* c = cell(row, col)) {
        c->userValue = value;
        touch();
    }
}

void Sheet::SetUserValue(const Range& range, double value)
{
    forRange(range, [&](Cell& c, int, int) { c.userValue = value; });
}

QString Sheet::CellUserString(int row, int col) const { return At(row, col).userString; }

void Sheet::SetCellUserString(int row, int col, const QString& text)
{
    if (Cell* c = cell(row, col)) {
        c->userString = text;
        touch();
    }
}

void Sheet::ClearCells(const Range& range)
{
    forRange(range, [](Cell& c, int, int) {
        c.text.clear();
        c.value = QVariant();
    });
}

// ---- formats

CellStyle Sheet::Style(int row, int col) const { return At(row, col).style; }

void Sheet::SetStyle(const Range& range, const CellStyle& style)
{
    forRange(range, [&](Cell& c, int, int) { c.style = style; });
}

void Sheet::SetFontName(const Range& range, const QString& name)
{
    forRange(range, [&](Cell& c, int, int) { c.style.fontName = name; });
}

void Sheet::SetFontSize(const Range& range, double points)
{
    forRange(range, [&](Cell& c, int, int) { c.style.fontSize = points; });
}

void Sheet::SetBold(const Range& range, bool on)
{
    forRange(range, [&](Cell& c, int, int) { c.style.bold = on; });
}

void Sheet::SetItalic(const Range& range, bool on)
{
    forRange(range, [&](Cell& c, int, int) { c.style.italic = on; });
}

void Sheet::SetUnderline(const Range& range, bool on)
{
    forRange(range, [&](Cell& c, int, int) { c.style.underline = on; });
}

void Sheet::SetHorzAlign(const Range& range, int align)
{
    if (align < alAuto || align > alFar)
        return;
    forRange(range, [&](Cell& c, int, int) { c.style.hAlign = align; });
}

void Sheet::SetVertAlign(const Range& range, int align)
{
    if (align < alNear || align > alFar)
        return;
    forRange(range, [&](Cell& c, int, int) { c.style.vAlign = align; });
}

void Sheet::SetWordWrap(const Range& range, bool on)
{
    forRange(range, [&](Cell& c, int, int) { c.style.wrap = on; });
}

void Sheet::SetTextColor(const Range& range, const QColor& color)
{
    forRange(range, [&](Cell& c, int, int) { c.style.textColor = color; });
}

void Sheet::SetBackColor(const Range& range, const QColor& color)
{
    forRange(range, [&](Cell& c, int, int) { c.style.backColor = color; });
}

void Sheet::SetNumberStyle(const Range& range, int style, int decimals)
{
    decimals = std::clamp(decimals, 0, 10);
    forRange(range, [&](Cell& c, int, int) {
        c.style.numberStyle = style;
        c.style.decimals = decimals;
    });
}

void Sheet::SetCellFinanceHeadType(const Range& range)
{
    forRange(range, [](Cell& c, int, int) { c.style.cellType = ctFinanceHeader; });
}

void Sheet::SetCellFinanceType(const Range& range)
{
    forRange(range, [](Cell& c, int, int) { c.style.cellType = ctFinance; });
}

void Sheet::SetCellNormalType(int row, int col)
{
    if (Cell* c = cell(row, col)) {
        c->style.cellType = ctNormal;
        touch();
    }
}

void Sheet::SetDefaultFont(const QString& name, double points)
{
    m_fontName = name;
    if (points > 0)
        m_fontSize = points;
    touch();
}

// ---- borders

void Sheet::setEdge(int row, int col, int side, const Edge& edge)
{
    if (Cell* c = cell(row, col))
        edgeOf(c->borders, side) = edge;
    switch (side) {
    case sLeft:
        if (Cell* n = cell(row, col - 1))
            n->borders.right = edge;
        break;
    case sRight:
        if (Cell* n = cell(row, col + 1))
            n->borders.left = edge;
        break;
    case sTop:
        if (Cell* n = cell(row - 1, col))
            n->borders.bottom = edge;
        break;
    default:
        if (Cell* n = cell(row + 1, col))
            n->borders.top = edge;
        break;
    }
}

namespace {

// Which edges of cell (r, c) of range rg a border kind touches.
void kindEdges(int kind, const Range& rg, int r, int c, bool out[4])
{
    const bool first = r == rg.row1, last = r == rg.row2, left = c == rg.col1, right = c == rg.col2;
    auto any = [&](std::initializer_list<int> kinds) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
    out[sTop] = (first && any({bkAll, bkOuter, bkTop, bkTopBottom})) || (!first && any({bkAll, bkInner, bkInnerHorz}));
    out[sBottom] = last && any({bkAll, bkOuter, bkBottom, bkTopBottom});
    out[sLeft] = (left && any({bkAll, bkOuter, bkLeft, bkLeftRight})) || (!left && any({bkAll, bkInner, bkInnerVert}));
    out[sRight] = right && any({bkAll, bkOuter, bkRight, bkLeftRight});
}

} // namespace

bool Sheet::DrawCellBorder(const Range& range, int lineStyle, int kind, const QColor& color)
{
    if (kind < bkAll || kind > bkInnerVert || lineStyle < lsNone || lineStyle > lsDashDotDot)
        return false;
    const Range rg = clip(range);
    if (rg.IsEmpty())
        return false;
    const Edge e{lineStyle == lsNone ? int(lsThin) : lineStyle, color};
    for (int r = rg.row1; r <= rg.row2; ++r)
        for (int c = rg.col1; c <= rg.col2; ++c) {
            bool sides[4];
            kindEdges(kind, rg, r, c, sides);
            for (int s = 0; s < 4; ++s)
                if (sides[s])
                    setEdge(r, c, s, e);
        }
    touch();
    return true;
}

bool Sheet::ClearCellBorder(const Range& range, int kind)
{
    if (kind < bkAll || kind > bkInnerVert)
        return false;
    const Range rg = clip(range);
    if (rg.IsEmpty())
        return false;
    for (int r = rg.row1; r <= rg.row2; ++r)
        for (int c = rg.col1; c <= rg.col2; ++c) {
            bool sides[4];
            kindEdges(kind, rg, r, c, sides);
            for (int s = 0; s < 4; ++s)
                if (sides[s])
                    setEdge(r, c, s, Edge{});
        }
    touch();
    return true;
}

Borders Sheet::CellBorders(int row, int col) const { return At(row, col).borders; }

// ---- merges

bool Sheet::MergeCells(const Range& range)
{
    Range rg = clip(range);
    if (rg.IsEmpty() || rg.IsSingleCell())
        return false;
    bool grown = true;
    while (grown) {
        grown = false;
        for (int i = 0; i < m_merges.size(); ++i) {
            const Range& m = m_merges[i];
            if (m.Intersects(rg)) {
                rg = Range(std::min(rg.row1, m.row1), std::min(rg.col1, m.col1), std::max(rg.row2, m.row2),
                           std::max(rg.col2, m.col2));
                m_merges.removeAt(i);
                grown = true;
                break;
            }
        }
    }
    m_merges.append(rg);
    touch();
    return true;
}

void Sheet::UnmergeCells(const Range& range)
{
    const Range rg = range.Normalized();
    const auto before = m_merges.size();
    m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(), [&](const Range& m) { return m.Intersects(rg); }),
                   m_merges.end());
    if (m_merges.size() != before)
        touch();
}

Range Sheet::MergeAt(int row, int col) const
{
    for (const Range& m : m_merges)
        if (m.Contains(row, col))
            return m;
    return Range::Cell(row, col);
}

// ---- inserting and deleting

namespace {

// A stretch [a, b] of rows (or columns) after inserting count at `at`.
void shiftSpan(int& a, int& b, int at, int count)
{
    if (a >= at) {
        a += count;
        b += count;
    } else if (b >= at) {
        b += count;
    }
}

// After deleting [first, first+count-1]; false when nothing is left.
bool cutSpan(int& a, int& b, int first, int count)
{
    const int last = first + count - 1;
    if (b < first)
        return true;
    if (a > last) {
        a -= count;
        b -= count;
        return true;
    }
    const int keepBefore = std::max(0, first - a);
    const int keepAfter = std::max(0, b - last);
    if (keepBefore + keepAfter == 0)
        return false;
    a = std::min(a, first);
    b = a + keepBefore + keepAfter - 1;
    return true;
}

// Merges and pictures after deleting count rows (or columns, by the members
// named) from first: cut short, or dropped when nothing of them is left; a
// merge left with one cell is no merge.
void cutSpans(QList<Range>& merges, QList<Picture>& pictures, int first, int count, int Range::*lo, int Range::*hi)
{
    QList<Range> keptMerges;
    for (Range m : merges)
        if (cutSpan(m.*lo, m.*hi, first, count) && !m.IsSingleCell())
            keptMerges << m;
    merges = keptMerges;
    QList<Picture> keptPictures;
    for (Picture p : pictures)
        if (cutSpan(p.cells.*lo, p.cells.*hi, first, count))
            keptPictures << p;
    pictures = keptPictures;
}

// Cells shifted along rows (down or up) or along columns (right or left):
// the ends of a range along the shift and across it, and the cell at a
// place along and a place across.
struct Axis {
    explicit Axis(bool rows) : rows(rows)
    {
        ends = rows ? std::array{&Range::row1, &Range::row2, &Range::col1, &Range::col2}
                    : std::array{&Range::col1, &Range::col2, &Range::row1, &Range::row2};
    }
    template <class Cells>
    auto& cell(Cells& cells, int along, int across) const
    {
        return rows ? cells[along - 1][across - 1] : cells[across - 1][along - 1];
    }
    bool rows;
    std::array<int Range::*, 4> ends; // lo, hi along; lo, hi across
};

} // namespace

void Sheet::shiftReferences(bool rows, int at, int delta)
{
    for (auto& row : m_cells)
        for (Cell& c : row)
            if (!c.value.isValid() && c.text.startsWith(QLatin1Char('=')))
                c.text = detail::ShiftReferences(c.text, rows, at, delta);
}

void Sheet::InsertRows(int before, int count)
{
    if (count <= 0 || before < 1 || before > m_rows + 1)
        return;
    for (int i = 0; i < count; ++i) {
        m_cells.insert(before - 1, QList<Cell>(m_cols));
        m_rowHeights.insert(before - 1, 0);
    }
    m_rows += count;
    for (Range& m : m_merges)
        shiftSpan(m.row1, m.row2, before, count);
    for (Picture& p : m_pictures)
        shiftSpan(p.cells.row1, p.cells.row2, before, count);
    if (before <= m_fixedRows)
        m_fixedRows += count;
    if (m_detailFirst > 0) {
        int a = m_detailFirst, b = m_detailFirst + std::max(m_detailCount, 1) - 1;
        shiftSpan(a, b, before, count);
        m_detailFirst = a;
        if (m_detailCount > 0)
            m_detailCount = b - a + 1;
    }
    shiftReferences(true, before, count);
    touch();
}

void Sheet::InsertCols(int before, int count)
{
    if (count <= 0 || before < 1 || before > m_cols + 1)
        return;
    for (auto& row : m_cells)
        for (int i = 0; i < count; ++i)
            row.insert(before - 1, Cell{});
    for (int i = 0; i < count; ++i)
        m_colWidths.insert(before - 1, 0);
    m_cols += count;
    for (Range& m : m_merges)
        shiftSpan(m.col1, m.col2, before, count);
    for (Picture& p : m_pictures)
        shiftSpan(p.cells.col1, p.cells.col2, before, count);
    shiftReferences(false, before, count);
    touch();
}

void Sheet::DeleteRows(int first, int count)
{
    if (first < 1 || first > m_rows || count <= 0)
        return;
    count = std::min(count, m_rows - first + 1);
    m_cells.remove(first - 1, count);
    m_rowHeights.remove(first - 1, count);
    m_rows -= count;
    cutSpans(m_merges, m_pictures, first, count, &Range::row1, &Range::row2);
    if (m_fixedRows >= first)
        m_fixedRows = std::max(first - 1, m_fixedRows - count);
    if (m_detailFirst > 0) {
        int a = m_detailFirst, b = m_detailFirst + std::max(m_detailCount, 1) - 1;
        if (cutSpan(a, b, first, count)) {
            m_detailFirst = a;
            if (m_detailCount > 0)
                m_detailCount = b - a + 1;
        } else {
            m_detailFirst = m_detailCount = 0;
        }
    }
    shiftReferences(true, first, -count);
    touch();
}

void Sheet::DeleteCols(int first, int count)
{
    if (first < 1 || first > m_cols || count <= 0)
        return;
    count = std::min(count, m_cols - first + 1);
    for (auto& row : m_cells)
        row.remove(first - 1, count);
    m_colWidths.remove(first - 1, count);
    m_cols -= count;
    cutSpans(m_merges, m_pictures, first, count, &Range::col1, &Range::col2);
    shiftReferences(false, first, -count);
    touch();
}

void Sheet::InsertCells(const Range& range, bool shiftDown)
{
    const Range rg = range.Normalized();
    if (rg.row1 < 1 || rg.col1 < 1 || rg.row1 > m_rows + 1 || rg.col1 > m_cols + 1)
        return;
    if (shiftDown && rg.col1 <= 1 && rg.col2 >= m_cols) {
        InsertRows(rg.row1, rg.RowCount());
        return;
    }
    if (!shiftDown && rg.row1 <= 1 && rg.row2 >= m_rows) {
        InsertCols(rg.col1, rg.ColCount());
        return;
    }
    const Axis ax(shiftDown);
    const auto [lo, hi, xlo, xhi] = ax.ends;
    auto at = [&](int a, int x) -> Cell& { return ax.cell(m_cells, a, x); };
    const int n = rg.*hi - rg.*lo + 1;
    const int x2 = std::min(rg.*xhi, shiftDown ? m_cols : m_rows);
    const int oldLen = shiftDown ? m_rows : m_cols;
    if (shiftDown)
        SetRows(m_rows + n);
    else
        SetCols(m_cols + n);
    for (int x = rg.*xlo; x <= x2; ++x) {
        for (int a = oldLen; a >= rg.*lo; --a)
            at(a + n, x) = at(a, x);
        for (int a = rg.*lo; a < rg.*lo + n; ++a)
            at(a, x) = Cell{};
    }
    Range moved = rg;
    moved.*hi = shiftDown ? m_rows : m_cols;
    moved.*xhi = x2;
    QList<Range> merges;
    for (Range m : m_merges) {
        const bool inside = m.*xlo >= rg.*xlo && m.*xhi <= x2;
        if (m.*hi >= rg.*lo && m.Intersects(moved)) {
            if (!inside)
                continue; // a merge that would tear apart is split
            shiftSpan(m.*lo, m.*hi, rg.*lo, n);
        }
        merges << m;
    }
    m_merges = merges;
    touch();
}

void Sheet::DeleteCells(const Range& range, bool shiftUp)
{
    const Range rg = clip(range);
    if (rg.IsEmpty())
        return;
    if (shiftUp && rg.col1 <= 1 && rg.col2 >= m_cols) {
        DeleteRows(rg.row1, rg.RowCount());
        return;
    }
    if (!shiftUp && rg.row1 <= 1 && rg.row2 >= m_rows) {
        DeleteCols(rg.col1, rg.ColCount());
        return;
    }
    const Axis ax(shiftUp);
    const auto [lo, hi, xlo, xhi] = ax.ends;
    auto at = [&](int a, int x) -> Cell& { return ax.cell(m_cells, a, x); };
    const int n = rg.*hi - rg.*lo + 1;
    const int len = shiftUp ? m_rows : m_cols;
    for (int x = rg.*xlo; x <= rg.*xhi; ++x) {
        for (int a = rg.*lo; a <= len; ++a)
            at(a, x) = a + n <= len ? at(a + n, x) : Cell{};
    }
    QList<Range> merges;
    for (Range m : m_merges) {
        if (m.*hi >= rg.*lo && m.*xhi >= rg.*xlo && m.*xlo <= rg.*xhi) {
            const bool inside = m.*xlo >= rg.*xlo && m.*xhi <= rg.*xhi;
            if (!inside || !cutSpan(m.*lo, m.*hi, rg.*lo, n) || m.IsSingleCell())
                continue;
        }
        merges << m;
    }
    m_merges = merges;
    touch();
}

// ---- sizes

int Sheet::RowHeight(int row) const
{
    if (row < 1 || row > m_rows)
        return 0;
    const int h = m_rowHeights[row - 1];
    return h > 0 ? h : m_defRowHeight;
}

void Sheet::SetRowHeight(int row, int pixels)
{
    if (row < 1 || row > m_rows)
        return;
    m_rowHeights[row - 1] = std::max(pixels, 0);
    touch();
}

int Sheet::ColWidth(int col) const
{
    if (col < 1 || col > m_cols)
        return 0;
    const int w = m_colWidths[col - 1];
    return w > 0 ? w : m_defColWidth;
}

void Sheet::SetColWidth(int col, int pixels) { SetColWidth(col, col, pixels); }

void Sheet::SetColWidth(int col1, int col2, int pixels)
{
    if (col1 > col2)
        std::swap(col1, col2);
    col1 = std::max(col1, 1);
    col2 = std::min(col2, m_cols);
    if (col1 > col2)
        return;
    for (int c = col1; c <= col2; ++c)
        m_colWidths[c - 1] = std::max(pixels, 0);
    touch();
}

void Sheet::SetDefaultRowHeight(int pixels)
{
    if (pixels > 0) {
        m_defRowHeight = pixels;
        touch();
    }
}

void Sheet::SetDefaultColWidth(int pixels)
{
    if (pixels > 0) {
        m_defColWidth = pixels;
        touch();
    }
}

// ---- page layout

bool Sheet::SetFixedRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows > m_rows)
        return false;
    for (const Range& m : m_merges)
        if (m.row1 <= rows && m.row2 > rows)
            return false;
    m_fixedRows = rows;
    touch();
    return true;
}

void Sheet::SetDetailRowsPerPage(qint16 rows)
{
    m_detailRowsPerPage = std::max<qint16>(rows, 0);
    touch();
}

void Sheet::SetFooterRows(qint16 rows)
{
    m_footerRows = std::max<qint16>(rows, 0);
    touch();
}

void Sheet::SetPreFooterRows(qint16 rows)
{
    m_preFooterRows = std::max<qint16>(rows, 0);
    touch();
}

void Sheet::SetDetailBand(int firstRow, int rowCount)
{
    if (firstRow <= 0) {
        m_detailFirst = m_detailCount = 0;
    } else {
        m_detailFirst = firstRow;
        m_detailCount = std::max(rowCount, 1);
    }
    touch();
}

void Sheet::SetGroupField(const QString& field)
{
    m_groupField = field.trimmed();
    touch();
}

void Sheet::SetLinkFields(const QString& masterField, const QString& detailField)
{
    m_masterField = masterField.trimmed();
    m_detailField = detailField.trimmed();
    touch();
}

void Sheet::SetPage(const PageSetup& page)
{
    m_page = page;
    touch();
}

// ---- pictures

int Sheet::AddPicture(const Picture& picture)
{
    m_pictures.append(picture);
    touch();
    return int(m_pictures.size()) - 1;
}

void Sheet::SetPicture(int index, const Picture& picture)
{
    if (index < 0 || index >= m_pictures.size())
        return;
    m_pictures[index] = picture;
    touch();
}

void Sheet::RemovePicture(int index)
{
    if (index < 0 || index >= m_pictures.size())
        return;
    m_pictures.removeAt(index);
    touch();
}

Outcome Sheet::InsertPictureFile(const QString& path, bool inCell, const Range& cells)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Outcome::Fail(QStringLiteral("图片文件") + path + QStringLiteral("无法打开：") + f.errorString());
    const QByteArray bytes = f.readAll();
    QBuffer buf;
    buf.setData(bytes);
    QImageReader reader(&buf);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return Outcome::Fail(QStringLiteral("文件") + path + QStringLiteral("不是可读的图片"));
    const Range rg = clip(cells);
    if (rg.IsEmpty())
        return Outcome::Fail(QStringLiteral("图片的位置不在表格内"));
    Picture p;
    p.inCell = inCell;
    p.cells = rg;
    if (!inCell) {
        p.cells = Range::Cell(rg.row1, rg.col1);
        p.width = size.width();
        p.height = size.height();
    }
    p.data = bytes;
    AddPicture(p);
    return Outcome::Ok();
}

// ---- formula shortcut

void Sheet::RangeSum(const Range& range, int kind)
{
    const Range rg = clip(range);
    if (rg.IsEmpty() || kind < 1 || kind > 3)
        return;
    const bool down = kind == 2 || kind == 3, across = kind == 1 || kind == 3;
    if (down && rg.row2 + 1 > m_rows)
        SetRows(rg.row2 + 1);
    if (across && rg.col2 + 1 > m_cols)
        SetCols(rg.col2 + 1);
    auto ref = [](int r, int c) { return ColumnName(c) + QString::number(r); };
    if (down)
        for (int c = rg.col1; c <= rg.col2; ++c)
            SetCellText(rg.row2 + 1, c, QStringLiteral("=Sum(%1:%2)").arg(ref(rg.row1, c), ref(rg.row2, c)));
    if (across)
        for (int r = rg.row1; r <= rg.row2; ++r)
            SetCellText(r, rg.col2 + 1, QStringLiteral("=Sum(%1:%2)").arg(ref(r, rg.col1), ref(r, rg.col2)));
    if (down && across)
        SetCellText(rg.row2 + 1, rg.col2 + 1,
                    QStringLiteral("=Sum(%1:%2)").arg(ref(rg.row1, rg.col1), ref(rg.row2, rg.col2)));
}

// ---- selection

void Sheet::SetSelection(const Range& range) { m_selection = clip(range); }

void Sheet::SetCurrentCell(int row, int col)
{
    if (!IsCell(row, col))
        return;
    m_curRow = row;
    m_curCol = col;
    m_selection = MergeAt(row, col);
}

// ---- template state and files

void Sheet::SetTemplateMark(bool mark)
{
    m_templateMark = mark;
    touch();
}

QString Sheet::Snapshot() const { return ToTabText(*this); }

bool Sheet::Restore(const QString& snapshot)
{
    Sheet s;
    if (!FromTabText(snapshot, s))
        return false;
    *this = s;
    m_modified = false;
    m_selection = Range();
    m_curRow = m_curCol = 0;
    if (m_changed)
        m_changed();
    return true;
}

Outcome Sheet::OpenFile(const QString& path)
{
    Sheet s;
    if (Outcome o = LoadTabFile(path, s); !o)
        return o;
    *this = s;
    m_modified = false;
    m_selection = Range();
    m_curRow = m_curCol = 0;
    if (m_changed)
        m_changed();
    return Outcome::Ok();
}

Outcome Sheet::SaveFile(const QString& path)
{
    if (Outcome o = SaveTabFile(path, *this); !o)
        return o;
    m_modified = false;
    return Outcome::Ok();
}

} // namespace report

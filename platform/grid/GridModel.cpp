/*
 * Holds a grid's rows, columns, cell texts, cursor, selection, outline and open edit, and reports
 * changes to a view through signals. Setters change the state and then call notifyLayout or
 * notifyCells, which emit at once or, with redraw off, leave a flag that SetRedraw settles later.
 * The User methods turn operator actions into calls of the same setters, several of them after a
 * signal that can cancel the action. Handlers run inside the emits and may resize or delete the
 * grid, so code that goes on afterwards has to check a QPointer and its indexes again. The lists
 * of shown rows, selected rows and row ids are caches built on demand, and a change to the rows
 * must mark them stale.
 */
#include "platform/grid/GridModel.h"

#include "platform/runtime/Convert.h"
#include "platform/runtime/CsvText.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QCollator>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace grid {

namespace {
constexpr int DefaultColWidth = 960;  // twips (64 pixels)
constexpr int DefaultRowHeight = 285; // twips (19 pixels)

// Dates and booleans are left out on purpose of this test: Sort adds them itself, while general
// alignment and the number cells of a saved worksheet do not apply to them.
bool isNumericType(int t)
{
    return t == dtShort || t == dtLong || t == dtSingle || t == dtDouble || t == dtCurrency || t == dtDecimal;
}

// Blank text is unchecked, "true" in any case is checked, and otherwise a number other than 0 is.
// So "-1" and "0.5" give true, while "0" and "yes" give false.
bool textIsChecked(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return false;
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && v != 0;
}

// Reads "yyyy-M-d" or "yyyy/M/d", optionally followed by " H:m[:s]", without
// the general conversion (sorting 100,000 dates must stay quick). False when
// the text has another form.
bool quickDate(const QString& text, double* serial)
{
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    // Reads up to maxDigits digits and leaves p on the first character not taken. The cap is what
    // refuses run-together dates: "20240115" gives the year 2024, and then the next character is
    // no separator.
    auto number = [&](int maxDigits, int* out) {
        int n = 0, digits = 0;
        while (p < end && digits < maxDigits && p->isDigit()) {
            n = n * 10 + (p->unicode() - '0');
            ++p;
            ++digits;
        }
        *out = n;
        return digits > 0;
    };
    int y, m, d, hh = 0, mm = 0, ss = 0;
    if (!number(4, &y) || p == end || (*p != QLatin1Char('-') && *p != QLatin1Char('/')))
        return false;
    // The second separator has to be the same as the first, so "2024-1/5" is refused here and left
    // to the general conversion.
    const QChar sep = *p++;
    if (!number(2, &m) || p == end || *p != sep)
        return false;
    ++p;
    if (!number(2, &d))
        return false;
    // The time is optional, but an hour needs its minutes: "2024-1-5 7:30" is taken and "2024-1-5
    // 7" is not. A text that goes on after the seconds is refused as well.
    if (p < end) {
        if (*p != QLatin1Char(' ') && *p != QLatin1Char('T'))
            return false;
        ++p;
        if (!number(2, &hh) || p == end || *p != QLatin1Char(':'))
            return false;
        ++p;
        if (!number(2, &mm))
            return false;
        if (p < end) {
            if (*p != QLatin1Char(':'))
                return false;
            ++p;
            if (!number(2, &ss) || p != end)
                return false;
        }
    }
    const QDate date(y, m, d);
    if (!date.isValid() || hh > 23 || mm > 59 || ss > 59)
        return false;
    // The serial counts days from 1899-12-30 with the time as a fraction of a day, so 1900-01-01
    // 12:00 gives 2.5.
    static const QDate base(1899, 12, 30);
    *serial = double(base.daysTo(date)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
    return true;
}

// Tries the quick form first and goes through rt::IsDate and rt::CDate for other texts. Both ways
// count from the same day, so their serials can be compared with each other. The 0 returned with
// *ok false is no date.
double dateSerial(const QString& text, bool* ok)
{
    double v = 0;
    if (quickDate(text, &v)) {
        *ok = true;
        return v;
    }
    if (!rt::IsDate(text)) {
        *ok = false;
        return 0;
    }
    *ok = true;
    const QDateTime d = rt::CDate(text);
    static const QDate base(1899, 12, 30);
    return double(base.daysTo(d.date())) + d.time().msecsSinceStartOfDay() / 86400000.0;
}
} // namespace

// Splits a list text at each | into entries with a stored value and a shown text. "#1;Yes|#2;No"
// gives data 1 with text Yes and data 2 with text No; a plain entry uses its text for both.
ComboListInfo ParseComboList(const QString& list)
{
    ComboListInfo info;
    QString s = list;
    // This exact text asks for a button in the cell and is no list, so it is tested before
    // anything is split.
    if (s == QLatin1String("...")) {
        info.cellButton = true;
        return info;
    }
    // A leading | allows free typing and is not an empty first entry. It is cut off before the
    // split, and "|" alone gives free typing with no items.
    if (s.startsWith(QLatin1Char('|'))) {
        info.freeTyping = true;
        s = s.mid(1);
    }
    if (s.isEmpty())
        return info;
    for (const QString& part : s.split(QLatin1Char('|'))) {
        ComboItem item;
        if (part.startsWith(QLatin1Char('#'))) {
            const int semi = part.indexOf(QLatin1Char(';'));
            // Without a semicolon the code is its own caption: "#7" gives 7 for both data and
            // text.
            if (semi > 0) {
                item.data = part.mid(1, semi - 1);
                item.text = part.mid(semi + 1);
            } else {
                item.data = part.mid(1);
                item.text = item.data;
            }
        } else {
            item.data = part;
            item.text = part;
        }
        info.items.append(item);
    }
    return info;
}

// ---------------------------------------------------------------- GridNode

bool GridNode::IsValid() const { return Row() >= 0; }
// The id names the row and m_hint only shortens the search. The result is -1 when the row is gone
// or the handle has no model, and the other methods build on that.
int GridNode::Row() const { return m_model ? m_model->rowOfNode(m_id, m_hint) : -1; }
// A node whose row is gone answers 0 here, which is also the level of a real top node; IsValid
// tells the two apart.
int GridNode::Level() const
{
    const int r = Row();
    return r < 0 ? 0 : m_model->RowOutlineLevel(r);
}
int GridNode::Children() const
{
    const int r = Row();
    return r < 0 ? 0 : int(m_model->childRows(r).size());
}
// A state other than outlineExpanded counts as not expanded, and so does a node whose row is gone.
bool GridNode::Expanded() const
{
    const int r = Row();
    return r >= 0 && m_model->IsCollapsed(r) == outlineExpanded;
}
GridNode GridNode::GetNode(int relation) const
{
    const int r = Row();
    if (r < 0)
        return {};
    const int rr = m_model->GetNodeRow(r, relation);
    return rr < 0 ? GridNode() : m_model->GetNode(rr);
}
// The row is looked up afresh from the id for the call, as rows may have moved since the handle
// was made.
GridNode GridNode::AddNode(int relation, const QString& text)
{
    if (!IsValid())
        return {};
    return m_model->addNode(Row(), relation, text);
}
void GridNode::Move(int how)
{
    if (IsValid())
        m_model->moveNode(Row(), how);
}

// ---------------------------------------------------------------- basics

GridModel::GridModel(QObject* parent) : QObject(parent)
{
    // A new grid has 10 columns and 50 rows. The fields are set directly and nothing is emitted,
    // since nobody can be connected to an object still under construction.
    m_cols.resize(10);
    m_rows.reserve(50);
    for (int i = 0; i < 50; ++i)
        m_rows.push_back(newRow());
    m_row = m_rowSel = 1;
    m_col = m_colSel = 1;
}

GridModel::~GridModel() = default;

// The id stays with the record when rows are sorted or moved, which is how GridNode and moveNode
// find a row again. rowIndexOfId takes 0 to mean no row.
GridModel::RowRec GridModel::newRow()
{
    RowRec r;
    r.id = m_nextId++;
    return r;
}

// -1, the cursor's value for no row, raises here too; SetRow and SetRowSel let it through before
// they call this.
void GridModel::checkRow(int r) const
{
    if (r < 0 || r >= Rows())
        rt::Raise(rt::errBadIndex);
}
void GridModel::checkCol(int c) const
{
    if (c < 0 || c >= Cols())
        rt::Raise(rt::errBadIndex);
}
const GridModel::RowRec& GridModel::rowAt(int r) const
{
    checkRow(r);
    return m_rows[size_t(r)];
}
GridModel::RowRec& GridModel::rowAt(int r)
{
    checkRow(r);
    return m_rows[size_t(r)];
}
// Makes a row's object at the first access. Until then rec.object holds the maker itself, which
// pending marks, and makeNo tells the maker which object is meant. Code that reads rec.object as
// the finished object has to come through here first.
const GridModel::RowRec& GridModel::madeRowAt(int r) const
{
    const RowRec& rec = rowAt(r);
    if (rec.pending) {
        // The maker is let go whatever Make does: a row is made once.
        const auto maker = std::static_pointer_cast<RowObjectMaker>(std::move(rec.object));
        // The record is emptied before Make runs. If Make throws, the row is left without an
        // object, and not with a void pointer that still leads to the maker.
        rec.object.reset();
        rec.objectType = nullptr;
        rec.pending = false;
        const std::type_info* type = nullptr;
        std::shared_ptr<void> made = maker->Make(rec.makeNo, type);
        rec.object = std::move(made);
        rec.objectType = rec.object ? type : nullptr;
    }
    return rec;
}

// With redraw off the change is only noted, so a thousand changes in a row cost one layout signal
// when redraw comes on again.
void GridModel::notifyLayout()
{
    if (m_redraw)
        emit layoutChanged();
    else
        m_pendingLayout = true;
}
void GridModel::notifyCells()
{
    if (m_redraw)
        emit cellsChanged();
    else
        m_pendingCells = true;
}
// Belongs after rows were added, removed or reordered. The shown rows, the selected rows and the
// id index all hold row numbers, which would otherwise lead to the wrong records.
void GridModel::structureChanged()
{
    m_visibleDirty = true;
    selectionChanged();
    m_idDirty = true;
    notifyLayout();
}

// This is a switch and not a count: one call with true turns redraw on however many calls with
// false came before. Code that turns it off for a while has to remember the old state, as LoadGrid
// does.
void GridModel::SetRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    if (on) {
        // The flags are copied and cleared before the emit, because a handler may switch redraw
        // off and on again. If both are set, only the layout signal goes out.
        const bool layout = m_pendingLayout, cells = m_pendingCells;
        m_pendingLayout = m_pendingCells = false;
        if (layout)
            emit layoutChanged();
        else if (cells)
            emit cellsChanged();
    }
}

int GridModel::rowIndexOfId(quint32 id) const
{
    if (id == 0)
        return -1;
    // The index is rebuilt in one pass over the rows when it is stale; until the next structure
    // change a lookup is a single hash access.
    if (m_idDirty) {
        m_idIndex.clear();
        m_idIndex.reserve(qsizetype(m_rows.size()));
        for (size_t i = 0; i < m_rows.size(); ++i)
            m_idIndex.insert(m_rows[i].id, int(i));
        m_idDirty = false;
    }
    return m_idIndex.value(id, -1);
}

int GridModel::rowOfNode(quint32 id, int& hint) const
{
    // Loaders insert and remove rows next to the nodes they hold, so the row
    // is nearly always where it was or one off.
    for (int r : {hint, hint + 1, hint - 1})
        if (r >= 0 && r < Rows() && m_rows[size_t(r)].id == id)
            return hint = r;
    // A miss stores -1 in the hint. The next call then tries rows -1, 0 and -2, of which only 0
    // can exist, and comes back to the index.
    hint = rowIndexOfId(id);
    return hint;
}

// ---------------------------------------------------------------- shape

void GridModel::SetRows(int n)
{
    if (n < 0)
        rt::Raise(rt::errInvalidCall);
    // The open edit is dropped without ValidateEdit, since its row may be about to go.
    if (m_editing)
        CancelEdit();
    if (n < Rows()) {
        m_rows.resize(size_t(n));
    } else {
        // Geometric growth: a grid grown a row at a time moves its rows only
        // a logarithmic number of times.
        if (size_t(n) > m_rows.capacity()) {
            // With room for 100 rows, asking for 101 reserves 200, while asking for 500 reserves
            // exactly 500.
            m_rows.reserve(std::max(size_t(n), m_rows.capacity() * 2));
            ++m_rowStorageMoves;
        }
        while (Rows() < n)
            m_rows.push_back(newRow());
    }
    // The fixed rows are cut down first, because the cursor and top row below are measured against
    // them.
    if (m_fixedRows > n)
        m_fixedRows = n;
    // A cursor beyond the end goes to the last row, or to -1 when no data row is left. With one
    // fixed row and the cursor on row 8, shrinking to 5 rows puts it on 4 and shrinking to 1 row
    // gives -1. Growing the grid later does not bring it back from -1.
    const int oldRow = m_row, oldCol = m_col;
    if (m_row >= n)
        m_row = n > m_fixedRows ? n - 1 : -1;
    if (n <= m_fixedRows)
        m_row = -1;
    if (m_rowSel >= n || m_row < 0)
        m_rowSel = m_row;
    if (m_topRow >= n || m_topRow < m_fixedRows)
        m_topRow = m_fixedRows;
    structureChanged();
    if (oldRow != m_row)
        emit AfterRowColChange(oldRow, oldCol, m_row, m_col);
}

void GridModel::SetCols(int n)
{
    if (n < 0)
        rt::Raise(rt::errInvalidCall);
    if (m_editing)
        CancelEdit();
    if (n < Cols()) {
        // Rows store cells only up to the last one written, so only the longer ones are cut.
        // Extras beyond the last column go as well, or old colours and pictures would come back
        // when the grid is widened again.
        for (RowRec& r : m_rows) {
            if (int(r.cells.size()) > n)
                r.cells.resize(size_t(n));
            if (r.extras) {
                for (auto it = r.extras->begin(); it != r.extras->end();)
                    it = it.key() >= n ? r.extras->erase(it) : std::next(it);
            }
        }
    }
    m_cols.resize(size_t(n));
    if (m_fixedCols > n)
        m_fixedCols = n;
    if (m_col >= n)
        m_col = n - 1;
    if (m_colSel >= n)
        m_colSel = m_col;
    if (m_leftCol >= n || m_leftCol < m_fixedCols)
        m_leftCol = m_fixedCols;
    if (m_sortCol >= n)
        m_sortCol = -1;
    // The cached lists hold row numbers, which a change of columns leaves valid, so a layout
    // signal is enough here.
    notifyLayout();
}

void GridModel::SetFixedRows(int n)
{
    if (n < 0)
        rt::Raise(rt::errInvalidCall);
    // More fixed rows than there are rows makes the grid grow, so the fixed count stays within the
    // row count.
    if (n > Rows())
        SetRows(n);
    // An unscrolled grid stays unscrolled: its top row follows the fixed rows.
    if (m_topRow < n || m_topRow == m_fixedRows)
        m_topRow = n;
    m_fixedRows = n;
    // The list of shown rows begins at the first data row, so a new number of fixed rows makes it
    // stale although no row was added or removed.
    structureChanged();
}

void GridModel::SetFixedCols(int n)
{
    if (n < 0)
        rt::Raise(rt::errInvalidCall);
    if (n > Cols())
        SetCols(n);
    if (m_leftCol < n || m_leftCol == m_fixedCols)
        m_leftCol = n;
    m_fixedCols = n;
    notifyLayout();
}

// Common way of moving the cursor for the setters and the operator actions. It closes an edit on
// another cell, stores the four values and then emits cursorChanged, AfterRowColChange and
// AfterSelChange in that order. The values are stored unchecked, so callers have to check them.
// Inserting, removing and moving rows adjust m_row without coming here.
void GridModel::setCursor(int row, int col, int rowSel, int colSel)
{
    const int oR = m_row, oC = m_col, oRS = m_rowSel, oCS = m_colSel;
    QPointer<GridModel> alive(this); // a handler may close the form with the grid
    if (m_editing && (row != m_editRow || col != m_editCol)) {
        FinishEdit();
        if (!alive)
            return;
    }
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    // With redraw off the view gets a cell repaint later in place of cursorChanged; the two
    // signals further down go out at once in either case.
    if (oR != row || oC != col || oRS != rowSel || oCS != colSel) {
        if (m_redraw)
            emit cursorChanged();
        else
            m_pendingCells = true;
    }
    if (oR != row || oC != col) {
        emit AfterRowColChange(oR, oC, row, col);
        // A handler that moved the cursor on has raised the selection change
        // itself; this one would name a selection that is gone.
        if (!alive || m_row != row || m_col != col || m_rowSel != rowSel || m_colSel != colSel)
            return;
    }
    // A moved cursor counts as a changed selection too, since the range starts at the cursor.
    if (oRS != rowSel || oCS != colSel || oR != row || oC != col)
        emit AfterSelChange(oRS, oCS, rowSel, colSel);
}

void GridModel::SetRow(int r)
{
    // -1 is accepted and means no current row; other values out of range raise.
    if (r != -1)
        checkRow(r);
    // The range shrinks to the new row. In by-row mode its column end is kept, so a selection
    // across the whole row stays that wide.
    setCursor(r, m_col, r, m_selectionMode == selByRow ? m_colSel : m_col);
}
void GridModel::SetCol(int c)
{
    if (c != -1)
        checkCol(c);
    // Only the column range shrinks; the selected rows stay as they are.
    setCursor(m_row, c, m_rowSel, c);
}
void GridModel::SetRowSel(int r)
{
    if (r != -1)
        checkRow(r);
    setCursor(m_row, m_col, r, m_colSel);
}
void GridModel::SetColSel(int c)
{
    if (c != -1)
        checkCol(c);
    setCursor(m_row, m_col, m_rowSel, c);
}
void GridModel::Select(int row, int col, int rowSel, int colSel)
{
    checkRow(row);
    checkCol(col);
    // A negative end falls back to the start on that axis, so row 3, column 1 with ends -1 and -1
    // selects just that cell.
    if (rowSel < 0)
        rowSel = row;
    if (colSel < 0)
        colSel = col;
    checkRow(rowSel);
    checkCol(colSel);
    setCursor(row, col, rowSel, colSel);
}
void GridModel::SelectAll()
{
    if (Rows() <= m_fixedRows || !m_allowSelection || !m_allowBigSelection || Cols() <= m_fixedCols)
        return;
    // In list-box mode a row is selected by its serial and not by the range, so each data row
    // needs one. Rows that have a serial keep it, and with it their place in the selection order.
    if (m_selectionMode == selListBox) {
        for (int r = m_fixedRows; r < Rows(); ++r)
            if (!m_rows[size_t(r)].selSerial)
                m_rows[size_t(r)].selSerial = m_nextSelSerial++;
        selectionChanged();
        notifyCells();
    }
    setCursor(m_fixedRows, m_fixedCols, Rows() - 1, Cols() - 1);
}

void GridModel::SetSelectionMode(int mode)
{
    m_selectionMode = mode;
    notifyCells();
}
void GridModel::SetWordWrap(bool on)
{
    m_wordWrap = on;
    notifyCells();
}
void GridModel::SetBackColor(qint64 ole)
{
    m_backColor = ole;
    notifyCells();
}
// ---- background beyond the cells
void GridModel::SetBackColorBkg(qint64 ole)
{
    m_backColorBkg = ole;
    notifyCells();
}
// ----
void GridModel::SetForeColor(qint64 ole)
{
    m_foreColor = ole;
    notifyCells();
}

void GridModel::SetTopRow(int r)
{
    checkRow(r);
    // Fixed rows do not scroll, so with 2 fixed rows a request for row 0 gives row 2.
    if (r < m_fixedRows)
        r = m_fixedRows;
    if (r == m_topRow)
        return;
    m_topRow = r;
    if (m_redraw)
        emit scrolled();
    else
        m_pendingLayout = true; // the view catches up when Redraw is on again
}
int GridModel::BottomRow() const
{
    const auto& vis = VisibleRows();
    if (vis.empty())
        return Rows() - 1;
    int i = VisibleIndexOf(m_topRow);
    if (i < 0) {
        // The top row may be hidden or inside a collapsed node. The next shown row below it takes
        // its place, and if there is none the last shown row is the answer.
        i = int(std::lower_bound(vis.begin(), vis.end(), m_topRow) - vis.begin());
        if (i >= int(vis.size()))
            return vis.back();
    }
    // Counted in shown rows and not in row numbers: from shown index 3 with room for 5 rows the
    // last is index 7, or the end of the list if that comes first.
    const int last = std::min(int(vis.size()) - 1, i + std::max(1, m_visibleRowCount) - 1);
    return vis[size_t(last)];
}
void GridModel::SetLeftCol(int c)
{
    checkCol(c);
    if (c < m_fixedCols)
        c = m_fixedCols;
    if (c == m_leftCol)
        return;
    m_leftCol = c;
    if (m_redraw)
        emit scrolled();
    else
        m_pendingLayout = true;
}
void GridModel::SetVisibleRowCount(int n) { m_visibleRowCount = std::max(1, n); }
void GridModel::SetMousePosition(int row, int col)
{
    m_mouseRow = row;
    m_mouseCol = col;
}

// 1 spares the fixed rows and columns, other values clear the whole grid. Texts go along with the
// cells' extras such as colours and pictures, while the row's data, height and outline state stay.
void GridModel::Clear(int where)
{
    const int r0 = where == 1 ? m_fixedRows : 0;
    const int c0 = where == 1 ? m_fixedCols : 0;
    for (int r = r0; r < Rows(); ++r) {
        RowRec& rec = m_rows[size_t(r)];
        for (int c = c0; c < int(rec.cells.size()); ++c)
            rec.cells[size_t(c)].clear();
        if (rec.extras) {
            for (auto it = rec.extras->begin(); it != rec.extras->end();)
                it = it.key() >= c0 ? rec.extras->erase(it) : std::next(it);
        }
    }
    notifyCells();
}

// ---------------------------------------------------------------- columns

QString GridModel::ColKey(int c) const
{
    checkCol(c);
    return m_cols[size_t(c)].key;
}
void GridModel::SetColKey(int c, const QString& key)
{
    checkCol(c);
    m_cols[size_t(c)].key = key;
}
// Case is ignored and the first match wins. A column without a key does not match, so an empty key
// gives -1 and not the first unnamed column.
int GridModel::ColIndex(const QString& key) const
{
    for (size_t c = 0; c < m_cols.size(); ++c)
        if (m_cols[c].key.compare(key, Qt::CaseInsensitive) == 0 && !m_cols[c].key.isEmpty())
            return int(c);
    return -1;
}
int GridModel::ColWidth(int c) const
{
    checkCol(c);
    const int w = m_cols[size_t(c)].width;
    return w < 0 ? DefaultColWidth : w;
}
void GridModel::SetColWidth(int c, int twips)
{
    checkCol(c);
    // Negative widths are all stored as -1, which ColWidth reads as the default; 0 is a width of
    // its own.
    m_cols[size_t(c)].width = twips < 0 ? -1 : twips;
    notifyLayout();
}
int GridModel::ColDataType(int c) const
{
    checkCol(c);
    return m_cols[size_t(c)].dataType;
}
void GridModel::SetColDataType(int c, int type)
{
    checkCol(c);
    m_cols[size_t(c)].dataType = type;
    notifyCells();
}
QString GridModel::ColFormat(int c) const
{
    checkCol(c);
    return m_cols[size_t(c)].format;
}
void GridModel::SetColFormat(int c, const QString& format)
{
    checkCol(c);
    m_cols[size_t(c)].format = format;
    notifyCells();
}
bool GridModel::ColHidden(int c) const
{
    checkCol(c);
    return m_cols[size_t(c)].hidden;
}
void GridModel::SetColHidden(int c, bool hidden)
{
    checkCol(c);
    m_cols[size_t(c)].hidden = hidden;
    notifyLayout();
}
int GridModel::ColAlignment(int c) const
{
    checkCol(c);
    return m_cols[size_t(c)].alignment;
}
void GridModel::SetColAlignment(int c, int alignment)
{
    checkCol(c);
    m_cols[size_t(c)].alignment = alignment;
    notifyCells();
}
QString GridModel::ColComboList(int c) const
{
    checkCol(c);
    return m_cols[size_t(c)].comboList;
}
void GridModel::SetColComboList(int c, const QString& list)
{
    checkCol(c);
    ColRec& col = m_cols[size_t(c)];
    col.comboList = list;
    // The old table goes first, so a new list without codes leaves no captions of the former list
    // behind.
    col.captions.reset();
    QHash<QString, QString> captions;
    // The table from code to caption is built once here, so that DisplayText does not parse the
    // list for each cell. Entries whose code equals their text are left out, and for a code listed
    // twice the first caption counts.
    for (const ComboItem& item : ParseComboList(list).items)
        if (item.data != item.text && !captions.contains(item.data))
            captions.insert(item.data, item.text);
    if (!captions.isEmpty())
        col.captions = std::make_shared<const QHash<QString, QString>>(std::move(captions));
    notifyCells();
}
QString GridModel::ValueCaption(int c, const QString& value) const
{
    checkCol(c);
    const auto& captions = m_cols[size_t(c)].captions;
    if (!captions)
        return value;
    const auto it = captions->constFind(value);
    return it == captions->constEnd() ? value : it.value();
}
bool GridModel::MergeCol(int c) const
{
    checkCol(c);
    return m_cols[size_t(c)].mergeCol;
}
void GridModel::SetMergeCol(int c, bool on)
{
    checkCol(c);
    m_cols[size_t(c)].mergeCol = on;
    notifyCells();
}
// A grid-wide list that is not empty wins over the column's own one. The captions shown in cells
// come from the column's list in either case.
ComboListInfo GridModel::EffectiveComboList(int col) const
{
    checkCol(col);
    return ParseComboList(m_comboList.isEmpty() ? m_cols[size_t(col)].comboList : m_comboList);
}

void GridModel::SetColPosition(int c, int pos)
{
    checkCol(c);
    checkCol(pos);
    if (c == pos)
        return;
    if (m_editing)
        CancelEdit();
    // Moves one element and shifts those in between: moving column 1 to 3 turns A B C D into A C D
    // B.
    auto rotate = [&](auto& v) {
        if (c < pos)
            std::rotate(v.begin() + c, v.begin() + c + 1, v.begin() + pos + 1);
        else
            std::rotate(v.begin() + pos, v.begin() + c, v.begin() + c + 1);
    };
    rotate(m_cols);
    const int n = Cols();
    // Gives a column's new number and must agree with rotate. For a move from 1 to 3, column 1
    // becomes 3, 2 becomes 1, 3 becomes 2 and 0 stays.
    auto mapCol = [&](int x) {
        if (x == c)
            return pos;
        if (c < pos && x > c && x <= pos)
            return x - 1;
        if (pos < c && x >= pos && x < c)
            return x + 1;
        return x;
    };
    for (RowRec& r : m_rows) {
        const int need = std::max(c, pos) + 1;
        // A row may store fewer cells than the grid has columns. One that ends before both
        // positions has nothing to move; one that ends between them is filled up with empty cells,
        // because rotate needs the further position to exist.
        if (int(r.cells.size()) > std::min(c, pos)) {
            if (int(r.cells.size()) < need)
                r.cells.resize(size_t(std::min(n, need)));
            rotate(r.cells);
        }
        if (r.extras && !r.extras->isEmpty()) {
            // Extras are keyed by column number. They go into a fresh table, since renaming keys
            // in place could overwrite an entry that has not moved yet.
            QHash<int, CellExtra> moved;
            for (auto it = r.extras->begin(); it != r.extras->end(); ++it)
                moved.insert(mapCol(it.key()), std::move(it.value()));
            *r.extras = std::move(moved);
        }
    }
    // The sort column, the outline column, the cursor and the selection end follow their columns
    // to the new numbers.
    if (m_sortCol >= 0)
        m_sortCol = mapCol(m_sortCol);
    m_outlineCol = mapCol(m_outlineCol);
    const int oldCol = m_col;
    if (m_col >= 0)
        m_col = mapCol(m_col);
    if (m_colSel >= 0)
        m_colSel = mapCol(m_colSel);
    // Told at once even with Redraw off: a totals grid moves its cells along.
    emit columnMoved(c, pos);
    notifyLayout();
    if (oldCol != m_col)
        emit AfterRowColChange(m_row, oldCol, m_row, m_col);
}

bool GridModel::colIsNumeric(int c) const { return isNumericType(m_cols[size_t(c)].dataType); }

// ---------------------------------------------------------------- rows

int GridModel::RowHeight(int r) const
{
    // RowHeightMin lifts the rows of default height; a height set on a row
    // is kept as set (a 2-twip placeholder row stays out of sight).
    const int h = rowAt(r).height;
    return h < 0 ? std::max(DefaultRowHeight, m_rowHeightMin) : h;
}
void GridModel::SetRowHeight(int r, int twips)
{
    rowAt(r).height = twips < 0 ? -1 : twips;
    notifyLayout();
}
void GridModel::SetRowHeightMin(int twips)
{
    m_rowHeightMin = std::max(0, twips);
    notifyLayout();
}
bool GridModel::RowHidden(int r) const { return rowAt(r).hidden; }
void GridModel::SetRowHidden(int r, bool hidden)
{
    RowRec& rec = rowAt(r);
    if (rec.hidden == hidden)
        return;
    rec.hidden = hidden;
    m_visibleDirty = true;
    notifyLayout();
}
bool GridModel::MergeRow(int r) const { return rowAt(r).mergeRow; }
void GridModel::SetMergeRow(int r, bool on)
{
    rowAt(r).mergeRow = on;
    notifyCells();
}

void GridModel::moveRows(int first, int last, int to)
{
    // [first, last] goes in front of the row that is at index `to` now
    // (to == Rows(): to the end). `to` must lie outside the block.
    if (to >= first && to <= last + 1)
        return;
    // With rows A B C D E, moving rows 1 to 2 in front of row 4 gives A D B C E: a block that
    // moves down ends up at `to` minus its length. The cursor numbers are not touched here;
    // moveNode puts them right itself.
    if (to < first)
        std::rotate(m_rows.begin() + to, m_rows.begin() + first, m_rows.begin() + last + 1);
    else
        std::rotate(m_rows.begin() + first, m_rows.begin() + last + 1, m_rows.begin() + to);
    structureChanged();
}

void GridModel::SetRowPosition(int r, int pos)
{
    checkRow(r);
    checkRow(pos);
    if (r == pos)
        return;
    if (m_editing)
        CancelEdit();
    // moveRows wants the row to go in front of, counted before the move, hence the extra 1 on the
    // way down: row 2 to position 5 goes in front of row 6 and ends at 5. The cursor keeps its row
    // number.
    moveRows(r, r, pos > r ? pos + 1 : pos);
}

QVariant GridModel::RowData(int r) const { return rowAt(r).data; }
void GridModel::SetRowData(int r, const QVariant& data)
{
    RowRec& rec = rowAt(r);
    rec.data = data;
    // A row carries either a plain value or an object, so setting one clears the other. A maker
    // that was never used is dropped here too, and pending has to go with it, or madeRowAt would
    // look for a maker.
    rec.object.reset();
    rec.objectType = nullptr;
    rec.pending = false;
}
void GridModel::setRowObject(int r, std::shared_ptr<void> object, const std::type_info* type)
{
    RowRec& rec = rowAt(r);
    rec.object = std::move(object);
    rec.objectType = rec.object ? type : nullptr;
    rec.pending = false;
    rec.data = QVariant();
}
void GridModel::SetRowObjectMaker(int r, std::shared_ptr<RowObjectMaker> maker, quint32 n)
{
    RowRec& rec = rowAt(r);
    rec.data = QVariant();
    rec.objectType = nullptr;
    // Has to be read before the maker is moved away below. A null maker leaves the row with
    // neither data nor object.
    rec.pending = bool(maker);
    rec.makeNo = n;
    // The maker waits in the object's own field until madeRowAt replaces it with what it makes.
    rec.object = std::static_pointer_cast<void>(std::move(maker));
}

int GridModel::AddItem(const QString& text, int index)
{
    // Both -1 and Rows() append; indexes in between insert in front of that row.
    if (index < -1 || index > Rows())
        rt::Raise(rt::errBadIndex);
    const int at = index < 0 ? Rows() : index;
    RowRec rec = newRow();
    if (!text.isEmpty()) {
        const QStringList parts = text.split(QLatin1Char('\t'));
        // Tabs separate the cells. Texts beyond the last column are dropped, and columns without a
        // text store nothing and read as empty.
        const int n = std::min(int(parts.size()), Cols());
        rec.cells.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            rec.cells.push_back(parts[i]);
    }
    const bool atEnd = at == Rows();
    const size_t capacity = m_rows.capacity();
    m_rows.insert(m_rows.begin() + at, std::move(rec));
    // A changed capacity means that the vector moved its rows to new storage, which also ends
    // references to row records.
    if (m_rows.capacity() != capacity)
        ++m_rowStorageMoves;
    if (!atEnd) {
        // Rows from the insert position on move down by one, and the cursor and selection end go
        // with them: a row inserted at 3 moves a cursor on 5 to 6. No cursor signal goes out,
        // since the cursor is still on the same record.
        if (m_row >= at)
            ++m_row;
        if (m_rowSel >= at)
            ++m_rowSel;
        if (m_editing && m_editRow >= at)
            ++m_editRow; // the open edit stays with its row
        m_idDirty = true;
    } else if (!m_idDirty) {
        // Appending changes no other row's number, so the index takes one more entry instead of a
        // full rebuild.
        m_idIndex.insert(m_rows.back().id, at);
    }
    // The short way needs an index that is current and covers exactly the rows before this one,
    // which the size test confirms.
    if (atEnd && !m_visibleDirty && at >= m_fixedRows && m_visibleIndex.size() == size_t(at)) {
        // A plain row at the end: shown unless it falls inside a collapsed
        // node, which the last rebuild noted. Loading row by row with the
        // view attached stays linear.
        if (m_visibleTailInside) {
            // The index has one entry for each row, shown or not, and -1 means not shown. Without
            // this entry the size test above would fail for the next row.
            m_visibleIndex.push_back(-1);
        } else {
            m_visibleIndex.push_back(int(m_visible.size()));
            m_visible.push_back(at);
        }
    } else {
        m_visibleDirty = true;
    }
    // structureChanged is not used here, as it would mark the shown rows and the id index stale
    // and undo the savings made above.
    selectionChanged();
    notifyLayout();
    return at;
}

void GridModel::RemoveItem(int r)
{
    checkRow(r);
    // The open edit goes with its row; another row's removal leaves it open.
    if (m_editing && r == m_editRow)
        CancelEdit();
    else if (m_editing && r < m_editRow)
        --m_editRow;
    m_rows.erase(m_rows.begin() + r);
    if (m_fixedRows > Rows())
        m_fixedRows = Rows();
    const int oldRow = m_row, oldCol = m_col;
    // A cursor below the removed row moves up with its record. If its own row goes, it keeps the
    // number and so lands on the row that followed, or on the new last row.
    if (m_row > r || m_row >= Rows())
        --m_row;
    // When no data row is left, the cursor becomes -1: with one fixed and one data row, removing
    // row 1 takes it first to 0 and then to -1.
    if (m_row < m_fixedRows && Rows() <= m_fixedRows)
        m_row = -1;
    if (m_rowSel > r || m_rowSel >= Rows())
        --m_rowSel;
    if (m_row < 0)
        m_rowSel = -1;
    // The top row keeps its number unless that is now past the end.
    if (m_topRow >= Rows())
        m_topRow = std::max(m_fixedRows, Rows() - 1);
    structureChanged();
    if (oldRow != m_row)
        emit AfterRowColChange(oldRow, oldCol, m_row, m_col);
}

// ---------------------------------------------------------------- cells

QString GridModel::TextMatrix(int r, int c) const
{
    const RowRec& rec = rowAt(r);
    checkCol(c);
    // Rows store cells only up to the last one written, so a missing cell is an empty one and no
    // error.
    return size_t(c) < rec.cells.size() ? rec.cells[size_t(c)] : QString();
}
void GridModel::SetTextMatrix(int r, int c, const QString& text)
{
    RowRec& rec = rowAt(r);
    checkCol(c);
    // Empty text beyond the stored cells changes nothing, so it takes no storage and sends no
    // signal. Writing column 5 of an empty row stores six cells.
    if (size_t(c) >= rec.cells.size()) {
        if (text.isEmpty())
            return;
        rec.cells.resize(size_t(c) + 1);
    }
    rec.cells[size_t(c)] = text;
    notifyCells();
}
void GridModel::SetRowTexts(int r, std::vector<QString> texts)
{
    RowRec& rec = rowAt(r);
    // Surplus texts are cut off and empty ones at the end dropped, so the row keeps the short form
    // that the other cell methods expect. Cells that had a text before and get none now read as
    // empty.
    if (texts.size() > m_cols.size())
        texts.resize(m_cols.size());
    while (!texts.empty() && texts.back().isEmpty())
        texts.pop_back();
    rec.cells = std::move(texts);
    notifyCells();
}
void GridModel::ReserveRows(int n)
{
    // n counts the rows still to come on top of the present ones; a negative n counts as none.
    const size_t want = m_rows.size() + size_t(std::max(n, 0));
    if (want > m_rows.capacity()) {
        m_rows.reserve(want);
        ++m_rowStorageMoves;
    }
}
// Turns a cell into a number by its column type first. A boolean column gives -1 or 0 and a date
// column the day serial; a date column's text that is no date falls through to the rest. There
// "true" gives -1, the same as a checked cell, and rt::Val handles what rt::IsNumeric turns down.
double GridModel::ValueMatrix(int r, int c) const
{
    const QString t = TextMatrix(r, c);
    const int type = m_cols[size_t(c)].dataType;
    if (type == dtBoolean)
        return textIsChecked(t) ? -1 : 0;
    if (type == dtDate) {
        bool ok = false;
        const double v = dateSerial(t, &ok);
        if (ok)
            return v;
    }
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return -1;
    if (rt::IsNumeric(t))
        return rt::CDbl(t);
    return rt::Val(t);
}
QString GridModel::Text() const
{
    if (m_row < 0 || m_col < 0)
        return {};
    return TextMatrix(m_row, m_col);
}
void GridModel::SetText(const QString& text)
{
    // Text gives an empty string when there is no current cell, but writing without one raises.
    checkRow(m_row);
    checkCol(m_col);
    SetTextMatrix(m_row, m_col, text);
}
QString GridModel::DisplayText(int r, int c) const
{
    const QString t = TextMatrix(r, c);
    const ColRec& col = m_cols[size_t(c)];
    // A caption wins over the column's format. Both apply to data rows only, so a header text that
    // happens to equal a code is shown as it stands.
    if (col.captions && r >= m_fixedRows) {
        const auto it = col.captions->constFind(t);
        if (it != col.captions->constEnd())
            return it.value();
    }
    if (col.format.isEmpty() || t.isEmpty() || r < m_fixedRows)
        return t;
    if (col.dataType == dtDate) {
        // A text that does not fit the column's type is shown unformatted instead of raising.
        if (rt::IsDate(t))
            return rt::Format(rt::CDate(t), col.format);
        return t;
    }
    if (rt::IsNumeric(t))
        return rt::Format(rt::CDbl(t), col.format);
    return t;
}
bool GridModel::CellChecked(int r, int c) const { return textIsChecked(TextMatrix(r, c)); }
void GridModel::SetCellChecked(int r, int c, bool checked)
{
    SetTextMatrix(r, c, checked ? QStringLiteral("True") : QStringLiteral("False"));
}

// Creates the entry when there is none, so it is for writing; reading through it would fill the
// table with default entries, which is what extraOf avoids. Neither of the two checks its indexes.
// The reference holds only until the row's table changes.
GridModel::CellExtra& GridModel::extra(int r, int c)
{
    RowRec& rec = m_rows[size_t(r)];
    if (!rec.extras)
        rec.extras = std::make_unique<QHash<int, CellExtra>>();
    return (*rec.extras)[c];
}
const GridModel::CellExtra* GridModel::extraOf(int r, int c) const
{
    const RowRec& rec = m_rows[size_t(r)];
    if (!rec.extras)
        return nullptr;
    auto it = rec.extras->constFind(c);
    return it == rec.extras->constEnd() ? nullptr : &it.value();
}

QVariant GridModel::Cell(int property, int r1, int c1, int r2, int c2) const
{
    // A negative first corner means the cursor cell and a negative second corner means the first
    // one. A call without corners thus reads the current cell, and raises when there is none.
    if (r1 < 0)
        r1 = m_row;
    if (c1 < 0)
        c1 = m_col;
    if (r2 < 0)
        r2 = r1;
    if (c2 < 0)
        c2 = c1;
    checkRow(r1);
    checkCol(c1);
    checkRow(r2);
    checkCol(c2);
    const CellExtra* x = extraOf(r1, c1);
    switch (property) {
    // Only the text covers the whole range, with tabs between cells and carriage returns between
    // rows, whichever corner comes first. The other properties answer for r1, c1 alone.
    case cpText: {
        QStringList lines;
        for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r) {
            QStringList cells;
            for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
                cells << TextMatrix(r, c);
            lines << cells.join(QLatin1Char('\t'));
        }
        return lines.join(QLatin1Char('\r'));
    }
    case cpAlignment:
        return CellAlignment(r1, c1);
    case cpPicture:
        return x ? QVariant(x->picture) : QVariant(QImage());
    case cpPictureAlignment:
        return x ? x->pictureAlignment : int(alLeftCenter);
    case cpChecked:
        return CellChecked(r1, c1);
    case cpBackColor:
        return CellBackColor(r1, c1);
    case cpForeColor:
        return CellForeColor(r1, c1);
    case cpData:
        return x ? x->data : QVariant();
    case cpLeft:
        return cellLeft(r1, c1);
    case cpTop:
        return cellTop(r1, c1);
    case cpWidth:
        return cellWidth(r1, c1);
    case cpHeight:
        return cellHeight(r1, c1);
    default:
        rt::Raise(rt::errInvalidCall);
    }
}

void GridModel::SetCell(int property, const QVariant& value, int r1, int c1, int r2, int c2)
{
    if (r1 < 0)
        r1 = m_row;
    if (c1 < 0)
        c1 = m_col;
    if (r2 < 0)
        r2 = r1;
    if (c2 < 0)
        c2 = c1;
    checkRow(r1);
    checkCol(c1);
    checkRow(r2);
    checkCol(c2);
    // The left, top, width and height that Cell can report are results of the layout and cannot be
    // set. The test stands in front of the loop, so a wrong property raises before a cell has
    // changed.
    if (property != cpText && property != cpAlignment && property != cpPicture && property != cpPictureAlignment &&
        property != cpChecked && property != cpBackColor && property != cpForeColor && property != cpData)
        rt::Raise(rt::errInvalidCall);
    // The flag is switched by hand because SetRedraw would emit when it goes back on. The single
    // notifyCells after the loop covers the whole range.
    const bool redraw = m_redraw;
    m_redraw = false;
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r) {
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
            switch (property) {
            case cpText:
                SetTextMatrix(r, c, value.toString());
                break;
            case cpChecked:
                SetCellChecked(r, c, rt::StrToBool(rt::CStr(value)) || value.toBool());
                break;
            case cpAlignment:
                extra(r, c).alignment = value.toInt();
                break;
            case cpPicture:
                if (value.isNull() || !value.canConvert<QImage>() || value.value<QImage>().isNull()) {
                    // Clearing the picture of a cell without extras must not create an entry for
                    // it.
                    if (extraOf(r, c))
                        extra(r, c).picture = QImage();
                } else {
                    extra(r, c).picture = value.value<QImage>();
                }
                break;
            case cpPictureAlignment:
                extra(r, c).pictureAlignment = value.toInt();
                break;
            case cpBackColor:
                extra(r, c).back = value.toLongLong();
                break;
            case cpForeColor:
                extra(r, c).fore = value.toLongLong();
                break;
            case cpData:
                extra(r, c).data = value;
                break;
            }
        }
    }
    m_redraw = redraw;
    notifyCells();
}

qint64 GridModel::CellBackColor(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    const CellExtra* x = extraOf(r, c);
    // A negative colour in the extras means not set, and the grid's colour shows. HasCellBackColor
    // tells a cell's own colour from an equal grid colour.
    return x && x->back >= 0 ? x->back : m_backColor;
}
qint64 GridModel::CellForeColor(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    const CellExtra* x = extraOf(r, c);
    return x && x->fore >= 0 ? x->fore : m_foreColor;
}
bool GridModel::HasCellBackColor(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    const CellExtra* x = extraOf(r, c);
    return x && x->back >= 0;
}
QImage GridModel::CellPicture(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    const CellExtra* x = extraOf(r, c);
    return x ? x->picture : QImage();
}
int GridModel::CellPictureAlignment(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    const CellExtra* x = extraOf(r, c);
    return x ? x->pictureAlignment : int(alLeftCenter);
}
int GridModel::CellAlignment(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    const CellExtra* x = extraOf(r, c);
    // The cell's own alignment comes first and the column's second. Only alGeneral goes on to the
    // rule below, where a header is centred even over a numeric column.
    if (x && x->alignment >= 0)
        return x->alignment;
    const int a = m_cols[size_t(c)].alignment;
    if (a != alGeneral)
        return a;
    // General: numbers to the right, the rest to the left.
    if (r >= m_fixedRows && colIsNumeric(c))
        return alRightCenter;
    if (r < m_fixedRows)
        return alCenterCenter;
    return alLeftCenter;
}

int GridModel::ColWidthPixels(int c) const
{
    // Each column is rounded to pixels on its own, and the positions below are sums of these
    // pixels. Rounding a sum of twips instead could put a cell a pixel away from the end of its
    // neighbour.
    return ColHidden(c) ? 0 : ui::ToPixels(ColWidth(c) * m_layoutScale);
}
int GridModel::RowHeightPixels(int r) const { return ui::ToPixels(RowHeight(r) * m_layoutScale); }
// Takes the layout scale out again: at a scale of 1.5, pixels worth 450 twips on the screen give
// 300.
int GridModel::DesignTwips(int pixels) const { return int(std::lround(ui::ToTwips(pixels) / m_layoutScale)); }

int GridModel::cellLeft(int row, int col) const
{
    (void)row;
    int px = 0;
    for (int c = 0; c < m_fixedCols && c < col; ++c)
        px += ColWidthPixels(c);
    // Data columns begin behind the fixed ones with the left column, and columns scrolled away
    // count backwards from there. With 100-pixel columns, one fixed column and left column 4,
    // column 5 lies at 200 and column 3 at 0.
    if (col >= m_fixedCols) {
        if (col >= m_leftCol)
            for (int c = m_leftCol; c < col; ++c)
                px += ColWidthPixels(c);
        else
            for (int c = col; c < m_leftCol; ++c)
                px -= ColWidthPixels(c);
    }
    return ui::ToTwips(px);
}
int GridModel::cellTop(int row, int col) const
{
    (void)col;
    int px = 0;
    for (int r = 0; r < m_fixedRows && r < row; ++r)
        px += RowHidden(r) ? 0 : RowHeightPixels(r);
    if (row >= m_fixedRows) {
        // Adds up the shown rows between this row and the top row; a row above the top row gets
        // the sum taken off.
        const int from = std::min(row, m_topRow), to = std::max(row, m_topRow);
        int sum = 0;
        for (int r = from; r < to; ++r)
            if (IsRowShown(r))
                sum += RowHeightPixels(r);
        px += row >= m_topRow ? sum : -sum;
    }
    return ui::ToTwips(px);
}
int GridModel::cellWidth(int row, int col) const
{
    // The size is that of the whole merged block, in which hidden columns count 0.
    const Span s = MergedRange(row, col);
    int px = 0;
    for (int c = s.c1; c <= s.c2; ++c)
        px += ColWidthPixels(c);
    return ui::ToTwips(px);
}
int GridModel::cellHeight(int row, int col) const
{
    const Span s = MergedRange(row, col);
    int px = 0;
    for (int r = s.r1; r <= s.r2; ++r)
        if (IsRowShown(r))
            px += RowHeightPixels(r);
    return ui::ToTwips(px);
}

int GridModel::CellLeft() const
{
    checkCol(m_col);
    return cellLeft(m_row, m_col);
}
int GridModel::CellTop() const
{
    checkRow(m_row);
    return cellTop(m_row, m_col);
}
int GridModel::CellWidth() const
{
    checkRow(m_row);
    checkCol(m_col);
    return cellWidth(m_row, m_col);
}
int GridModel::CellHeight() const
{
    checkRow(m_row);
    checkCol(m_col);
    return cellHeight(m_row, m_col);
}

// ---------------------------------------------------------------- merges

void GridModel::SetMergeCells(int mode)
{
    m_mergeCells = mode;
    notifyCells();
}

// Reads a text without index checks and without a copy, as the merge tests compare many
// neighbours. A cell that is not stored gives the shared empty string. The reference must not be
// kept past a change of the row.
const QString& GridModel::cellText(int r, int c) const
{
    static const QString empty;
    const RowRec& rec = m_rows[size_t(r)];
    return size_t(c) < rec.cells.size() ? rec.cells[size_t(c)] : empty;
}

bool GridModel::mergeable(int r, int c) const
{
    // Every mode but mergeFixedOnly lets all cells take part; that one needs a fixed row or a
    // fixed column.
    return m_mergeCells != mergeFixedOnly || r < m_fixedRows || c < m_fixedCols;
}

GridModel::Span GridModel::rowSpan(int r, int c) const
{
    Span s{r, c, r, c};
    if (!m_rows[size_t(r)].mergeRow)
        return s;
    // Widens the cell to both sides while the neighbours have the same text: A A A B gives columns
    // 0 to 2 for each of the first three. A hidden column ends the run, and so does the border
    // between fixed and data columns. Empty texts would join as well, so callers sort them out
    // first.
    const QString& text = cellText(r, c);
    const bool fixedCol = c < m_fixedCols;
    auto joins = [&](int cc) {
        return !m_cols[size_t(cc)].hidden && (cc < m_fixedCols) == fixedCol && mergeable(r, cc) &&
               cellText(r, cc) == text;
    };
    while (s.c1 > 0 && joins(s.c1 - 1))
        --s.c1;
    while (s.c2 + 1 < Cols() && joins(s.c2 + 1))
        ++s.c2;
    return s;
}

// Whether cell (u, c) and the cell below it lie in one block. Rows take part
// in a vertical block only with the same block across (same columns); in the
// restricted mode a data cell joins the one below only where the cells to its
// left join as well.
bool GridModel::joinsDown(int u, int c) const
{
    const int l = u + 1;
    if (l >= Rows() || !mergeable(u, c) || !mergeable(l, c) || (u < m_fixedRows) != (l < m_fixedRows))
        return false;
    const bool fixedOnly = m_mergeCells == mergeFixedOnly;
    // The column has to be set to merge, except that header rows also merge downwards without it
    // in the fixed-only mode.
    if (!m_cols[size_t(c)].mergeCol && !(fixedOnly && u < m_fixedRows))
        return false;
    const QString& text = cellText(u, c);
    if (text.isEmpty() || cellText(l, c) != text)
        return false;
    if (l < m_fixedRows ? m_rows[size_t(l)].hidden : !IsRowShown(l))
        return false;
    // A block has to be a rectangle. If the upper row joins columns 1 to 3 and the lower one only
    // 1 to 2, the two stay apart even though their texts are equal.
    const Span su = rowSpan(u, c), sl = rowSpan(l, c);
    if (su.c1 != sl.c1 || su.c2 != sl.c2)
        return false;
    if (fixedOnly || u < m_fixedRows || su.c1 <= m_fixedCols)
        return true;
    // Goes on with the block to the left until the first data column is reached. Two equal cells
    // under different texts in the column before them therefore stay two blocks.
    const int lc = su.c1 - 1;
    return m_cols[size_t(lc)].mergeCol && joinsDown(u, lc);
}

GridModel::Span GridModel::MergedRange(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    Span s{r, c, r, c};
    // Empty cells stay single, or blank areas would run together into large blocks.
    if (m_mergeCells == mergeNever || !mergeable(r, c) || cellText(r, c).isEmpty())
        return s;
    s = rowSpan(r, c);
    // Down the column when the column merges (header rows merge downwards in
    // the fixed-only mode too); each step costs only the rows it joins.
    auto shown = [&](int rr) { return rr < m_fixedRows ? !m_rows[size_t(rr)].hidden : IsRowShown(rr); };
    // joinsDown looks only at whether its lower row is shown, so on the way up the upper row needs
    // a test of its own.
    while (s.r1 > 0 && shown(s.r1 - 1) && joinsDown(s.r1 - 1, c))
        --s.r1;
    while (joinsDown(s.r2, c))
        ++s.r2;
    return s;
}

// ---------------------------------------------------------------- selection

void GridModel::clearFlags()
{
    // Takes away only the flags of single rows; the range from m_row to m_rowSel is separate and
    // stays selected.
    for (RowRec& r : m_rows)
        r.selSerial = 0;
    selectionChanged();
}

const std::vector<int>& GridModel::selectedList() const
{
    // The list is reused while the version and the five values it was built from are unchanged.
    // Since m_row and m_rowSel are compared here, a cursor move needs no call to selectionChanged.
    if (m_selCacheVersion == m_selVersion && m_selCacheRow == m_row && m_selCacheRowSel == m_rowSel &&
        m_selCacheMode == m_selectionMode && m_selCacheFixed == m_fixedRows && m_selCacheRows == Rows())
        return m_selCache;
    const int lo = std::min(m_row, m_rowSel), hi = std::max(m_row, m_rowSel);
    // List-box mode goes by the flags alone. In the other modes the rows between m_row and
    // m_rowSel count too, unless one end is -1 or in the fixed rows.
    const bool range = m_selectionMode != selListBox && lo >= m_fixedRows;
    m_selCache.clear();
    for (int r = m_fixedRows; r < Rows(); ++r)
        if (m_rows[size_t(r)].selSerial || (range && r >= lo && r <= hi))
            m_selCache.push_back(r);
    m_selCacheVersion = m_selVersion;
    m_selCacheRow = m_row;
    m_selCacheRowSel = m_rowSel;
    m_selCacheMode = m_selectionMode;
    m_selCacheFixed = m_fixedRows;
    m_selCacheRows = Rows();
    // The list in selection order is derived from this one; emptying it makes SelectedRow sort
    // again.
    m_selOrderCache.clear();
    return m_selCache;
}

int GridModel::SelectedRows() const { return int(selectedList().size()); }

int GridModel::SelectedRow(int i, bool inSelectionOrder) const
{
    const std::vector<int>& rows = selectedList();
    if (i < 0 || i >= int(rows.size()))
        rt::Raise(rt::errBadIndex);
    if (!inSelectionOrder)
        return rows[size_t(i)];
    // selectedList empties this list when it rebuilds its own, so different sizes mean that it has
    // yet to be sorted.
    if (m_selOrderCache.size() != rows.size()) {
        // Range rows (no serial) count as selected first, in row order.
        m_selOrderCache = rows;
        // Rows 2, 5 and 9 with the serials 7, 0 and 3 come out as 5, 9, 2.
        std::stable_sort(m_selOrderCache.begin(), m_selOrderCache.end(), [this](int a, int b) {
            return m_rows[size_t(a)].selSerial < m_rows[size_t(b)].selSerial;
        });
    }
    return m_selOrderCache[size_t(i)];
}

// Answers for one row by the same rule as selectedList and without building the list. A change to
// one of the two has to be made in the other.
bool GridModel::IsSelected(int r) const
{
    const RowRec& rec = rowAt(r);
    if (rec.selSerial)
        return true;
    const int lo = std::min(m_row, m_rowSel), hi = std::max(m_row, m_rowSel);
    return m_selectionMode != selListBox && r >= m_fixedRows && lo >= m_fixedRows && r >= lo && r <= hi;
}

void GridModel::SetIsSelected(int r, bool selected)
{
    RowRec& rec = rowAt(r);
    // A row that is selected already keeps its serial, so selecting it again does not move it to
    // the end of the selection order.
    if (selected && !rec.selSerial)
        rec.selSerial = m_nextSelSerial++;
    else if (!selected)
        rec.selSerial = 0;
    selectionChanged();
    notifyCells();
}

int GridModel::FindRow(const QString& text, int start, int col, bool caseSensitive, bool fullMatch) const
{
    if (col >= 0)
        checkCol(col);
    if (start < m_fixedRows)
        start = m_fixedRows;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = start; r < Rows(); ++r) {
        // A negative column searches the rows' data as text instead of a cell. A row that holds an
        // object has no such data and is compared as an empty value.
        const QString t = col >= 0 ? TextMatrix(r, col) : rt::CStr(m_rows[size_t(r)].data);
        // Without fullMatch the start of the cell is enough, so an empty search text finds the
        // first row looked at.
        if (fullMatch ? t.compare(text, cs) == 0 : t.startsWith(text, cs))
            return r;
    }
    return -1;
}

// ---------------------------------------------------------------- sort

void GridModel::Sort(int col, int order)
{
    checkCol(col);
    if (order != sortAscending && order != sortDescending)
        rt::Raise(rt::errInvalidCall);
    if (m_editing)
        CancelEdit();
    const int n = Rows() - m_fixedRows;
    // Noted even when there is nothing to sort, so the next click on the same header still turns
    // the order round.
    m_sortCol = col;
    m_sortOrder = order;
    if (n <= 1) {
        notifyLayout();
        return;
    }
    const int type = m_cols[size_t(col)].dataType;
    // The keys are worked out once for each row, because the comparison runs many times more often
    // than there are rows.
    struct Key {
        double num;
        int kind; // 0 empty, 1 number, 2 text
    };
    std::vector<Key> keys(static_cast<size_t>(n)); // by data row (row - FixedRows)
    // In a typed column each cell that is not empty counts as a number, whatever it says. In other
    // columns the form of the single text decides between number and text.
    const bool byNumber = isNumericType(type) || type == dtDate || type == dtBoolean;
    bool anyText = false, outline = false;
    for (int i = 0; i < n; ++i) {
        const int r = m_fixedRows + i;
        const QString t = TextMatrix(r, col);
        Key& k = keys[size_t(i)];
        outline = outline || m_rows[size_t(r)].subtotal;
        if (t.isEmpty()) {
            k = {0, 0};
        } else if (byNumber) {
            k = {ValueMatrix(r, col), 1};
        } else if (rt::IsNumeric(t)) {
            k = {rt::CDbl(t), 1};
        } else {
            k = {0, 2};
            anyText = true;
        }
    }
    // Collation keys make comparing texts cheap. They are indexed by data row like the other keys,
    // so rows without a text get an empty key to keep the places aligned.
    std::vector<QCollatorSortKey> textKeys;
    if (anyText) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        textKeys.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            textKeys.push_back(collator.sortKey(keys[size_t(i)].kind == 2 ? TextMatrix(m_fixedRows + i, col) : QString()));
    }
    const bool desc = order == sortDescending;
    auto less = [&](int a, int b) { // data row indexes
        const Key& ka = keys[size_t(a)];
        const Key& kb = keys[size_t(b)];
        int cmp;
        // The kinds rank as empty, number, text: ascending order gives an empty cell, 2, 10, abc,
        // and descending order the reverse with empty cells last.
        if (ka.kind != kb.kind)
            cmp = ka.kind < kb.kind ? -1 : 1;
        else if (ka.kind == 1)
            cmp = ka.num < kb.num ? -1 : (ka.num > kb.num ? 1 : 0);
        else if (ka.kind == 2)
            cmp = textKeys[size_t(a)].compare(textKeys[size_t(b)]);
        else
            cmp = 0;
        // The comparison is turned round and not the finished list, so rows with equal keys keep
        // their former order in both directions.
        return desc ? cmp > 0 : cmp < 0;
    };

    std::vector<int> orderOf; // data row indexes in their new order
    orderOf.reserve(size_t(n));
    if (!outline) {
        orderOf.resize(size_t(n));
        std::iota(orderOf.begin(), orderOf.end(), 0);
        std::stable_sort(orderOf.begin(), orderOf.end(), less);
    } else {
        // An outline sorts the nodes among their siblings, each with its
        // subtree; plain rows right under a node stay in front of its children.
        std::function<void(int)> emitNode = [&](int r) { // r: a row, or FixedRows - 1 for the top
            int next = r + 1;
            if (r >= m_fixedRows)
                orderOf.push_back(r - m_fixedRows);
            // Lists the direct children first, as the rows between the node and its first child
            // are the plain rows that must stay in front. Without children these run to the end of
            // the subtree, or to the end of the grid for the top.
            std::vector<int> kids = childRows(r);
            const int firstKid = kids.empty() ? (r < m_fixedRows ? Rows() : subtreeEnd(r) + 1) : kids.front();
            for (int x = next; x < firstKid; ++x)
                orderOf.push_back(x - m_fixedRows);
            std::stable_sort(kids.begin(), kids.end(),
                             [&](int a, int b) { return less(a - m_fixedRows, b - m_fixedRows); });
            for (int k : kids)
                emitNode(k);
        };
        // The row before the first data row stands for the top of the outline. From there each
        // node is put out before its own rows, so a subtree stays in one piece.
        emitNode(m_fixedRows - 1);
    }
    // Whole records are moved out and back again, so id, height, extras, selection and outline
    // state travel with the texts.
    std::vector<RowRec> sorted;
    sorted.reserve(size_t(n));
    for (int i : orderOf)
        sorted.push_back(std::move(m_rows[size_t(m_fixedRows + i)]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + m_fixedRows);
    // The cursor stays on its row number; the selection shrinks to it.
    m_rowSel = m_row;
    structureChanged();
}

// ---------------------------------------------------------------- totals rows

bool GridModel::IsTotalsRow(int r) const { return rowAt(r).totals; }
void GridModel::SetIsTotalsRow(int r, bool on) { rowAt(r).totals = on; }

// ---------------------------------------------------------------- outline

bool GridModel::IsSubtotal(int r) const { return rowAt(r).subtotal; }
void GridModel::SetIsSubtotal(int r, bool on)
{
    // This flag makes a row an outline node. Rows without it have no say in what is collapsed,
    // whatever level or state they carry.
    rowAt(r).subtotal = on;
    m_visibleDirty = true;
    notifyLayout();
}
int GridModel::RowOutlineLevel(int r) const { return rowAt(r).level; }
void GridModel::SetRowOutlineLevel(int r, int level)
{
    // The level is kept in 16 bits, so it is limited before it is narrowed: 40000 becomes 32000
    // and -1 becomes 0.
    rowAt(r).level = qint16(std::clamp(level, 0, 32000));
    m_visibleDirty = true;
    notifyLayout();
}
int GridModel::IsCollapsed(int r) const { return rowAt(r).collapsed; }
void GridModel::SetIsCollapsed(int r, int state)
{
    RowRec& rec = rowAt(r);
    if (state < outlineExpanded || state > outlineCollapsed)
        rt::Raise(rt::errInvalidCall);
    if (rec.collapsed == state)
        return;
    rec.collapsed = quint8(state);
    m_visibleDirty = true;
    notifyLayout();
}
void GridModel::SetOutlineCol(int c)
{
    checkCol(c);
    m_outlineCol = c;
    notifyCells();
}
void GridModel::SetOutlineBar(int style)
{
    m_outlineBar = style;
    notifyLayout();
}

// A node's subtree runs from its row to the row before the next node row of
// the same or a lower level (plain rows in between belong to it).
int GridModel::subtreeEnd(int r) const
{
    // Take nodes of level 1 and 2, a plain row, and nodes of level 2 and 1 in rows 1 to 5. The
    // subtree of row 1 ends at 4 and that of row 2 at 3. A node without rows below it ends at its
    // own row.
    const int level = levelOf(r);
    int e = r + 1;
    while (e < Rows() && !(m_rows[size_t(e)].subtotal && m_rows[size_t(e)].level <= level))
        ++e;
    return e - 1;
}

// The nearest node row above with a lower level; -1 at the top level.
int GridModel::parentRow(int r) const
{
    const int level = levelOf(r);
    for (int p = r - 1; p >= m_fixedRows; --p)
        if (m_rows[size_t(p)].subtotal && m_rows[size_t(p)].level < level)
            return p;
    return -1;
}

std::vector<int> GridModel::childRows(int r) const
{
    std::vector<int> out;
    int first, last, minLevel;
    // A row in front of the data rows stands for an unseen root above the whole outline. Its level
    // of -1 lets nodes of level 0 count as children.
    if (r < m_fixedRows) {
        first = m_fixedRows;
        last = Rows() - 1;
        minLevel = -1;
    } else {
        if (!m_rows[size_t(r)].subtotal)
            return out;
        first = r + 1;
        last = subtreeEnd(r);
        minLevel = levelOf(r);
    }
    // Direct children: node rows whose nearest node above with a lower level is r.
    std::vector<int> stack; // levels of the open nodes below r
    for (int i = first; i <= last; ++i) {
        const RowRec& rec = m_rows[size_t(i)];
        if (!rec.subtotal)
            continue;
        // Levels may leave gaps. Below a node of level 0, nodes of level 2, 1 and 2 give the first
        // two as children: the 1 closes the first 2, and the last 2 lies under the 1.
        while (!stack.empty() && stack.back() >= rec.level)
            stack.pop_back();
        if (stack.empty() && rec.level > minLevel)
            out.push_back(i);
        stack.push_back(rec.level);
    }
    return out;
}

GridNode GridModel::GetNode(int r)
{
    checkRow(r);
    // Plain rows and fixed rows give an invalid node and no error; only an index out of range
    // raises.
    if (!m_rows[size_t(r)].subtotal || r < m_fixedRows)
        return {};
    return GridNode(this, m_rows[size_t(r)].id, r);
}

int GridModel::GetNodeRow(int r, int relation)
{
    checkRow(r);
    if (!m_rows[size_t(r)].subtotal || r < m_fixedRows)
        return -1;
    switch (relation) {
    case ntParent:
        return parentRow(r);
    case ntFirstChild:
    case ntLastChild: {
        const auto kids = childRows(r);
        if (kids.empty())
            return -1;
        return relation == ntFirstChild ? kids.front() : kids.back();
    }
    case ntNextSibling: {
        // The row after the subtree is a node; it is the next sibling unless
        // it lies outside the parent. Walking siblings costs their subtrees only.
        const int e = subtreeEnd(r) + 1;
        if (e >= Rows())
            return -1;
        // The node at e has the same level as r or a lower one. A lower level can still be a
        // sibling where levels leave gaps: with a parent of level 0 and r at level 3, a following
        // node of level 2 belongs to the same parent.
        if (levelOf(e) == levelOf(r))
            return e;
        const int p = parentRow(r);
        return p < 0 || levelOf(e) > levelOf(p) ? e : -1;
    }
    case ntPreviousSibling: {
        // Going up, the nodes whose subtrees reach the row just above r; the
        // one of lowest level that is not above r's level is the sibling.
        const int level = levelOf(r);
        // From the last of the levels 0, 1, 2, 1 the walk up notes the 2, replaces it by the 1 and
        // stops there as the levels are equal. Going on only with lower levels is what skips nodes
        // nested deeper.
        int found = -1, minLevel = std::numeric_limits<int>::max();
        for (int j = r - 1; j >= m_fixedRows; --j) {
            const RowRec& rec = m_rows[size_t(j)];
            if (!rec.subtotal || rec.level >= minLevel)
                continue;
            if (rec.level < level)
                break; // the parent
            found = j;
            minLevel = rec.level;
            if (rec.level == level)
                break;
        }
        return found;
    }
    case ntFirstSibling:
    case ntLastSibling: {
        // Top-level nodes have no parent row, so their siblings are the children of the unseen
        // root.
        const int p = parentRow(r);
        const auto sibs = childRows(p < 0 ? m_fixedRows - 1 : p);
        const auto it = std::find(sibs.begin(), sibs.end(), r);
        if (it == sibs.end())
            return -1;
        return relation == ntFirstSibling ? sibs.front() : sibs.back();
    }
    default:
        rt::Raise(rt::errInvalidCall);
    }
}

int GridModel::insertNode(int at, int level, const QString& text)
{
    // The row is made without texts, because AddItem would split the text at tabs and begin in
    // column 0, while a node's text belongs whole into the outline column.
    const int r = AddItem(QString(), at);
    RowRec& rec = m_rows[size_t(r)];
    rec.subtotal = true;
    rec.level = qint16(level);
    if (!text.isEmpty() && m_outlineCol < Cols()) {
        // The new row has no cells yet, so this only makes room up to the outline column.
        rec.cells.resize(size_t(m_outlineCol) + 1);
        rec.cells[size_t(m_outlineCol)] = text;
    }
    return r;
}

GridNode GridModel::addNode(int r, int relation, const QString& text)
{
    // Place and level are settled before the insert, as it shifts the row numbers. A first child
    // goes right below the node and so in front of its plain rows. A last child and a next sibling
    // both go behind the subtree and differ only in level.
    const int level = levelOf(r);
    int at, newLevel;
    switch (relation) {
    case ntFirstChild:
        at = r + 1;
        newLevel = level + 1;
        break;
    case ntLastChild:
        at = subtreeEnd(r) + 1;
        newLevel = level + 1;
        break;
    case ntNextSibling:
        at = subtreeEnd(r) + 1;
        newLevel = level;
        break;
    case ntPreviousSibling:
        at = r;
        newLevel = level;
        break;
    case ntFirstSibling:
        at = GetNodeRow(r, ntFirstSibling);
        newLevel = level;
        break;
    case ntLastSibling:
        at = subtreeEnd(GetNodeRow(r, ntLastSibling)) + 1;
        newLevel = level;
        break;
    default:
        rt::Raise(rt::errInvalidCall);
    }
    const int nr = insertNode(at, newLevel, text);
    return GridNode(this, m_rows[size_t(nr)].id, nr);
}

void GridModel::moveNode(int r, int how)
{
    // The node takes its whole subtree along. Rows r to end move as one block, and the levels stay
    // as they are because the target is among the siblings.
    const int end = subtreeEnd(r);
    int target = -1; // the sibling to go in front of, or after
    switch (how) {
    case nmUp: {
        const int prev = GetNodeRow(r, ntPreviousSibling);
        if (prev < 0)
            return;
        target = prev;
        break;
    }
    case nmDown: {
        const int next = GetNodeRow(r, ntNextSibling);
        if (next < 0)
            return;
        // moveRows counts places before the move, so going down means going in front of the row
        // that follows the sibling's subtree.
        target = subtreeEnd(next) + 1;
        break;
    }
    case nmFirst: {
        const int first = GetNodeRow(r, ntFirstSibling);
        if (first == r)
            return;
        target = first;
        break;
    }
    case nmLast: {
        const int last = GetNodeRow(r, ntLastSibling);
        if (last == r)
            return;
        target = subtreeEnd(last) + 1;
        break;
    }
    default:
        rt::Raise(rt::errInvalidCall);
    }
    if (m_editing)
        CancelEdit();
    // Keep the cursor and the selection on the rows they were on.
    const quint32 curId = m_row >= 0 ? m_rows[size_t(m_row)].id : 0;
    const quint32 selId = m_rowSel >= 0 ? m_rows[size_t(m_rowSel)].id : 0;
    const int oldRow = m_row;
    moveRows(r, end, target);
    // moveRows marks the id index stale, so these lookups already see the new order. The ids had
    // to be read before the move.
    if (curId)
        m_row = rowIndexOfId(curId);
    if (selId)
        m_rowSel = rowIndexOfId(selId);
    if (m_row != oldRow)
        emit AfterRowColChange(oldRow, m_col, m_row, m_col);
}

const std::vector<int>& GridModel::VisibleRows() const
{
    if (m_visibleDirty) {
        m_visible.clear();
        m_visibleIndex.assign(m_rows.size(), -1);
        // One pass over the data rows is enough: after a collapsed node the rows are hidden until
        // a node of the same or a lower level ends its subtree. The caller gets a reference to the
        // cached list, whose content changes at the next rebuild.
        std::vector<int> collapsedLevels; // levels of the collapsed nodes we are inside
        for (int r = m_fixedRows; r < Rows(); ++r) {
            const RowRec& rec = m_rows[size_t(r)];
            if (rec.subtotal)
                while (!collapsedLevels.empty() && collapsedLevels.back() >= rec.level)
                    collapsedLevels.pop_back();
            const bool inside = !collapsedLevels.empty();
            if (!inside && !rec.hidden) {
                m_visibleIndex[size_t(r)] = int(m_visible.size());
                m_visible.push_back(r);
            }
            // A collapsed node inside another one is not noted, as the outer one hides its rows
            // already. A collapsed node that is hidden itself still hides its subtree.
            if (rec.subtotal && rec.collapsed == outlineCollapsed && !inside)
                collapsedLevels.push_back(rec.level);
        }
        // Tells AddItem whether a plain row appended next falls inside a collapsed node.
        m_visibleTailInside = !collapsedLevels.empty();
        m_visibleDirty = false;
    }
    return m_visible;
}
int GridModel::VisibleIndexOf(int r) const
{
    // Called only to bring the index up to date before it is read. Fixed rows are not in it and
    // give -1.
    VisibleRows();
    return r >= 0 && r < int(m_visibleIndex.size()) ? m_visibleIndex[size_t(r)] : -1;
}
bool GridModel::IsRowShown(int r) const
{
    // Fixed rows take no part in the outline, so their own hidden flag decides.
    if (r < m_fixedRows)
        return !rowAt(r).hidden;
    return VisibleIndexOf(r) >= 0;
}

// ---------------------------------------------------------------- editing

bool GridModel::EditCell()
{
    if (m_editing) {
        if (m_editRow == m_row && m_editCol == m_col)
            return true;
        // The edit of another cell closes first; while it is refused, it stays.
        if (!FinishEdit())
            return false;
    }
    if (m_row < m_fixedRows || m_col < m_fixedCols || m_row < 0 || m_col < 0)
        return false;
    const int r = m_row, c = m_col;
    QPointer<GridModel> alive(this);
    // A handler may move the cursor, remove the row, open an editor itself or
    // close the form with the grid.
    auto stillHere = [&] {
        // The two signals below can change the state, so cell, size and edit are all tested again
        // after each. alive comes first because the other tests read members.
        return alive && !m_editing && m_row == r && m_col == c && r < Rows() && c < Cols() && r >= m_fixedRows &&
               c >= m_fixedCols;
    };
    bool cancel = false;
    emit BeforeEdit(r, c, cancel);
    // If the handler opened the editor on this very cell itself, the caller is told that the cell
    // is being edited; otherwise the attempt has failed.
    if (cancel || !stillHere())
        return alive && m_editing && !cancel && m_editRow == r && m_editCol == c;
    emit StartEdit(r, c, cancel);
    if (cancel || !stillHere())
        return alive && m_editing && !cancel && m_editRow == r && m_editCol == c;
    m_editing = true;
    m_editRow = m_row;
    m_editCol = m_col;
    // Text and list are read after both signals, so a list that a handler set in one of them
    // applies to this edit.
    m_editText = TextMatrix(m_row, m_col);
    m_comboItems = EffectiveComboList(m_col).items;
    // A coded cell of the column's own list opens on its caption.
    if (m_comboList.isEmpty())
        m_editText = ValueCaption(m_col, m_editText);
    // Picks the list entry that belongs to the opening text before editorOpened is raised, so a
    // handler finds it set.
    matchComboIndex();
    emit editorOpened(m_editRow, m_editCol);
    return true;
}

QString GridModel::storedEditText(int c) const
{
    // The column's coded entry whose caption was chosen or typed gives its
    // code; any other text is stored as it stands.
    const auto& captions = m_cols[size_t(c)].captions;
    if (!captions)
        return m_editText;
    // An entry counts as coded only if the column's own table has the same caption for its code.
    // Entries of a grid-wide list that do not agree with that table are stored as text.
    auto coded = [&](const ComboItem& item) {
        const auto it = captions->constFind(item.data);
        return item.text == m_editText && it != captions->constEnd() && it.value() == item.text;
    };
    // The chosen entry is tried before the search, as two codes may share a caption and only the
    // index tells which was picked.
    if (m_comboIndex >= 0 && m_comboIndex < m_comboItems.size() && coded(m_comboItems[m_comboIndex]))
        return m_comboItems[m_comboIndex].data;
    for (const ComboItem& item : m_comboItems)
        if (coded(item))
            return item.data;
    // Reached when the list of this edit has no fitting entry, for example with a grid-wide list.
    // With the column list "#1;Yes|#2;No" the text No is stored as 2.
    for (auto it = captions->constBegin(); it != captions->constEnd(); ++it)
        if (it.value() == m_editText)
            return it.key();
    return m_editText;
}

bool GridModel::isDateEditor(int c) const
{
    if (c < 0 || c >= Cols() || m_cols[size_t(c)].dataType != dtDate)
        return false;
    // A date column with a list or a cell button is edited through those and does not count.
    const ComboListInfo list = EffectiveComboList(c);
    return !list.isCombo() && !list.cellButton;
}

void GridModel::matchComboIndex()
{
    // An index that still fits the text is kept. Searching again would move a pick among equal
    // texts to the first of them.
    if (m_comboIndex >= 0 && m_comboIndex < m_comboItems.size() && m_comboItems[m_comboIndex].text == m_editText)
        return;
    m_comboIndex = -1;
    for (int i = 0; i < m_comboItems.size(); ++i)
        if (m_comboItems[i].text == m_editText) {
            m_comboIndex = i;
            break;
        }
}

void GridModel::SetEditText(const QString& text)
{
    if (m_editText == text)
        return;
    m_editText = text;
    if (m_editing) {
        matchComboIndex();
        emit editTextChanged(text);
    }
}

void GridModel::SetComboIndex(int i)
{
    if (!m_editing)
        return;
    if (i < -1 || i >= m_comboItems.size())
        rt::Raise(rt::errBadIndex);
    // SetEditText looks for the first entry with that text, so the index asked for has to be set
    // after it to win among equal texts. -1 leaves the text and only takes back the choice.
    if (i >= 0)
        SetEditText(m_comboItems[i].text);
    m_comboIndex = i;
}

QString GridModel::ComboData(int i) const
{
    // A negative index means the current entry; when there is none, the result is empty and
    // nothing is raised.
    if (i < 0)
        i = m_comboIndex;
    if (i < 0)
        return {};
    if (i >= m_comboItems.size())
        rt::Raise(rt::errBadIndex);
    return m_comboItems[i].data;
}

bool GridModel::FinishEdit()
{
    // True means that no edit is open and the caller may go on. False means that the edit was
    // refused, was closed by a handler or that the grid is gone.
    if (!m_editing)
        return true;
    // A handler that closes the edit again from inside ValidateEdit (its
    // message box takes the focus) is told no; the outer close goes on.
    if (m_validating)
        return false;
    const int r = m_editRow, c = m_editCol;
    bool cancel = false;
    QPointer<GridModel> alive(this);
    m_validating = true;
    emit ValidateEdit(r, c, cancel);
    // m_validating is a member, so it must not be reset once the grid is gone.
    if (!alive)
        return false;
    m_validating = false;
    if (cancel)
        return false;
    // The handler closed the edit itself (removed its row, cleared the grid,
    // cancelled): the text is dropped, it never lands in another row.
    if (!m_editing || m_editRow != r || m_editCol != c)
        return false;
    // The edit ends before its text is written, so handlers of the cell change find no open
    // editor. The edit text and the list stay in place, as storedEditText reads them below.
    m_editing = false;
    m_editRow = m_editCol = -1;
    if (r < Rows() && c < Cols())
        SetTextMatrix(r, c, storedEditText(c));
    emit editorClosed();
    emit AfterEdit(r, c);
    return bool(alive); // callers go on only with a grid
}

void GridModel::CancelEdit()
{
    // Neither ValidateEdit nor AfterEdit is raised; the text is dropped and only editorClosed
    // tells of the end.
    if (!m_editing)
        return;
    m_editing = false;
    m_editRow = m_editCol = -1;
    emit editorClosed();
}

void GridModel::ShowCell(int r, int c)
{
    checkRow(r);
    checkCol(c);
    if (r >= m_fixedRows) {
        const int vi = VisibleIndexOf(r);
        // A hidden row or one inside a collapsed node has no place to scroll to, so the top row
        // stays.
        if (vi >= 0) {
            const int top = VisibleIndexOf(m_topRow);
            const int n = std::max(1, m_visibleRowCount);
            // Scrolls no further than needed: a row above becomes the top row and a row below
            // becomes the last one. With the top at shown index 10 and room for 5 rows, index 17
            // makes 13 the new top.
            if (top < 0 || vi < top)
                SetTopRow(r);
            else if (vi >= top + n)
                SetTopRow(m_visible[size_t(vi - n + 1)]);
        }
    }
    if (c >= m_fixedCols && c < m_leftCol)
        SetLeftCol(c);
    else if (c > m_leftCol) {
        // Keep the left column while the cell fits in a typical width of 12 columns' worth.
        int width = 0;
        // Columns are given up on the left until the rest fits, though never the wanted one. With
        // 100-pixel columns at scale 1 the view counts as 768 pixels: columns 1 to 10 take 1000,
        // so three are given up and column 4 becomes the left one.
        for (int x = m_leftCol; x <= c; ++x)
            width += ColWidthPixels(x);
        int left = m_leftCol;
        const int view = 12 * ui::ToPixels(DefaultColWidth * m_layoutScale);
        while (width > view && left < c) {
            width -= ColWidthPixels(left);
            ++left;
        }
        SetLeftCol(left);
    }
}

// ---------------------------------------------------------------- drag

void GridModel::SetDragSource(const QString& formName, const QString& tableName)
{
    m_dragForm = formName;
    m_dragTable = tableName;
}

QMimeData* GridModel::CreateDragData() const
{
    QStringList rows;
    const int n = SelectedRows();
    // Rows are listed in row order, not in the order they were selected, and end up as a text like
    // rows=3,5.
    for (int i = 0; i < n; ++i)
        rows << QString::number(SelectedRow(i));
    // arg fills all three places in one go, so a percent sign followed by a digit in a name is not
    // taken for a place.
    const QString text = QStringLiteral("form=%1\ntable=%2\nrows=%3").arg(m_dragForm, m_dragTable, rows.join(QLatin1Char(',')));
    // The object gets no parent, so it belongs to the caller.
    auto* data = new QMimeData;
    data->setData(QLatin1String(RowsMimeType), text.toUtf8());
    data->setText(m_dragForm + QLatin1Char('|') + m_dragTable);
    return data;
}

// ---------------------------------------------------------------- operator actions

void GridModel::UserMouseDown(int row, int col, int button, int shift, double x, double y)
{
    bool cancel = false;
    // Stored before the signals, so their handlers can ask which cell was hit.
    m_mouseRow = row;
    m_mouseCol = col;
    QPointer<GridModel> alive(this);
    emit BeforeMouseDown(button, shift, x, y, cancel);
    if (!alive || cancel)
        return;
    emit MouseDown(button, shift, x, y);
    if (!alive)
        return;
    // A press outside the data rows selects nothing. With the left button in a fixed row it counts
    // as a header click, even when selecting is not allowed.
    if (row < m_fixedRows || col < 0 || row >= Rows() || col >= Cols() || !m_allowSelection) {
        if (row >= 0 && row < m_fixedRows && col >= 0 && col < Cols() && button == ui::vbLeftButton)
            UserHeaderClick(col);
        return;
    }
    // A press in a fixed column selects the row but keeps the cursor in its data column, or takes
    // the first data column if the cursor has none.
    if (col < m_fixedCols)
        col = m_col >= m_fixedCols ? m_col : m_fixedCols;
    if (col >= Cols())
        return;
    // An edit whose text is refused stays open, and the press then changes neither cursor nor
    // selection.
    if (m_editing && !FinishEdit())
        return;
    if (m_selectionMode == selListBox) {
        // Ctrl turns a single row on or off, Shift selects from the cursor to the row, and a plain
        // press leaves only that row selected.
        if (shift & ui::vbCtrlMask) {
            SetIsSelected(row, !m_rows[size_t(row)].selSerial);
            setCursor(row, col, row, col);
        } else if ((shift & ui::vbShiftMask) && m_row >= m_fixedRows) {
            // The cursor is the fixed end of the range and stays there, so a second press with
            // Shift starts from the same row again.
            const int from = m_row;
            clearFlags();
            for (int r = std::min(from, row); r <= std::max(from, row); ++r)
                SetIsSelected(r, true);
            setCursor(from, col, row, col);
        } else {
            clearFlags();
            SetIsSelected(row, true);
            setCursor(row, col, row, col);
        }
        return;
    }
    // Rows flagged one by one are dropped unless Ctrl is held; the range itself is replaced by
    // setCursor below in either case.
    if (!(shift & ui::vbCtrlMask))
        clearFlags();
    // In by-row mode the range reaches to the last column, whichever cell was pressed.
    const int lastCol = m_selectionMode == selByRow ? Cols() - 1 : col;
    if ((shift & ui::vbShiftMask) && m_row >= m_fixedRows)
        setCursor(m_row, m_col, row, m_selectionMode == selByRow ? lastCol : col);
    else
        setCursor(row, col, row, lastCol);
    if (!alive)
        return;
    // Handlers raised by setCursor may have made the grid smaller, so the indexes are tested once
    // more before m_cols is read.
    if (m_editable == edKbdMouse && col < Cols() && row < Rows() && m_cols[size_t(col)].dataType == dtBoolean &&
        button == ui::vbLeftButton)
        UserToggleCheck(row, col);
}

void GridModel::UserDblClick(int row, int col)
{
    m_mouseRow = row;
    m_mouseCol = col;
    QPointer<GridModel> alive(this);
    emit DblClick();
    // The cell must still be the current one after the signal. Boolean cells are left out, as they
    // are toggled and not typed into.
    if (alive && m_editable != edNone && row >= m_fixedRows && col >= m_fixedCols && row == m_row && col == m_col &&
        m_cols[size_t(col)].dataType != dtBoolean)
        EditCell();
}

int GridModel::UserKeyDown(int keyCode, int shift)
{
    QPointer<GridModel> alive(this);
    emit KeyDown(keyCode, shift);
    // The code is looked at again after the signal: a handler that sets it to 0 keeps the key from
    // the grid. The caller gets the changed code back.
    if (alive && keyCode != 0)
        applyKey(keyCode, shift);
    return keyCode;
}

int GridModel::UserKeyUp(int keyCode, int shift)
{
    emit KeyUp(keyCode, shift);
    return keyCode;
}

int GridModel::UserKeyPress(int keyAscii)
{
    QPointer<GridModel> alive(this);
    emit KeyPress(keyAscii);
    // Codes below 32 are control characters. Any other key on an editable data cell opens the
    // editor, and its character takes the place of the old text.
    if (alive && keyAscii >= 32 && m_editable != edNone && !m_editing && m_col >= m_fixedCols && m_row >= m_fixedRows &&
        m_cols[size_t(m_col)].dataType != dtBoolean) {
        // A date cell's editor keeps a date: the key opens it on the cell's date.
        if (EditCell() && !isDateEditor(m_editCol))
            SetEditText(QString(QChar(keyAscii)));
    }
    return keyAscii;
}

void GridModel::moveCursorBy(int dRows, int dCols, int shift)
{
    // The open edit closes first: its handlers may change the rows.
    QPointer<GridModel> alive(this);
    if (m_editing && !FinishEdit())
        return;
    if (m_row < 0 || m_col < 0 || m_row >= Rows() || m_col >= Cols())
        return;
    int r = m_row, c = m_col;
    const auto& vis = VisibleRows();
    if (dRows != 0 && !vis.empty()) {
        int vi = VisibleIndexOf(r);
        // The cursor may be on a row that is not shown; counting then starts at the next shown row
        // below it. That place may lie just past the end of the list, which the clamp puts right.
        if (vi < 0)
            vi = int(std::lower_bound(vis.begin(), vis.end(), r) - vis.begin());
        // The limit lets callers ask for more than there is: Ctrl+Home and Ctrl+End pass the full
        // row count and land on the first or last shown row.
        vi = std::clamp(vi + dRows, 0, int(vis.size()) - 1);
        r = vis[size_t(vi)];
    }
    if (dCols != 0) {
        int step = dCols > 0 ? 1 : -1;
        for (int n = std::abs(dCols); n > 0; --n) {
            // Hidden columns are jumped over and do not count as a step: with column 3 hidden, one
            // step right from 2 gives 4. At the edge the cursor stays on the last shown column it
            // reached.
            int x = c + step;
            while (x >= m_fixedCols && x < Cols() && m_cols[size_t(x)].hidden)
                x += step;
            if (x < m_fixedCols || x >= Cols())
                break;
            c = x;
        }
    }
    if ((shift & ui::vbShiftMask) && m_selectionMode != selListBox) {
        setCursor(m_row, m_col, r, c);
    } else {
        if (m_selectionMode == selListBox) {
            clearFlags();
            SetIsSelected(r, true);
        }
        setCursor(r, c, r, m_selectionMode == selByRow ? Cols() - 1 : c);
    }
    // Handlers raised by setCursor may have removed rows or columns, and ShowCell would raise on
    // an index that is gone.
    if (alive && r < Rows() && c < Cols())
        ShowCell(r, c);
}

void GridModel::applyKey(int keyCode, int shift)
{
    using namespace ui;
    // One row less than fits, so with 10 visible rows a page is 9. It is at least 1, or the keys
    // would do nothing in a very low grid.
    const int page = std::max(1, m_visibleRowCount - 1);
    switch (keyCode) {
    case vbKeyUp:
        moveCursorBy(-1, 0, shift);
        break;
    case vbKeyDown:
        moveCursorBy(1, 0, shift);
        break;
    case vbKeyLeft:
        moveCursorBy(0, -1, shift);
        break;
    case vbKeyRight:
        moveCursorBy(0, 1, shift);
        break;
    case vbKeyPageUp:
        moveCursorBy(-page, 0, shift);
        break;
    case vbKeyPageDown:
        moveCursorBy(page, 0, shift);
        break;
    case vbKeyHome:
        if (shift & vbCtrlMask)
            moveCursorBy(-Rows(), 0, shift & ~vbCtrlMask);
        else
            moveCursorBy(0, -Cols(), shift);
        break;
    case vbKeyEnd:
        if (shift & vbCtrlMask)
            moveCursorBy(Rows(), 0, shift & ~vbCtrlMask);
        else
            moveCursorBy(0, Cols(), shift);
        break;
    case vbKeyF2:
    case vbKeyReturn:
        // The same keys open and close the edit. Closing is tried first and does not ask whether
        // the grid is still editable.
        if (m_editing)
            FinishEdit();
        else if (m_editable != edNone)
            EditCell();
        break;
    case vbKeyEscape:
        CancelEdit();
        break;
    case vbKeySpace:
        if (!m_editing && m_editable != edNone && m_row >= m_fixedRows && m_col >= m_fixedCols &&
            m_cols[size_t(m_col)].dataType == dtBoolean)
            UserToggleCheck(m_row, m_col);
        break;
    default:
        break;
    }
}

// Runs a whole edit the way an operator would: close the open one, move the cursor, open the cell,
// set the text and finish. The usual signals are raised on the way, and the first step that is
// refused gives false.
bool GridModel::UserEdit(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    if (m_editable == edNone)
        return false;
    if (m_editing && !FinishEdit())
        return false;
    QPointer<GridModel> alive(this);
    if (row != m_row || col != m_col)
        setCursor(row, col, row, m_selectionMode == selByRow ? Cols() - 1 : col);
    if (!alive || !EditCell())
        return false;
    SetEditText(text);
    if (!FinishEdit()) {
        // A refused edit would stay open, so it is cancelled and a failed call leaves no editor
        // behind.
        if (alive)
            CancelEdit();
        return false;
    }
    return true;
}

void GridModel::UserComboDropDown()
{
    if (m_editing && !m_comboItems.isEmpty())
        emit ComboDropDown(m_editRow, m_editCol);
}

void GridModel::UserComboPick(int index)
{
    if (!m_editing)
        return;
    if (index >= 0 && index < m_comboItems.size()) {
        // Set directly and not through SetEditText, which would emit editTextChanged and look for
        // the first entry with that text. An index outside the list leaves text and choice as they
        // were.
        m_editText = m_comboItems[index].text;
        m_comboIndex = index;
    }
    // A handler that sets this to false keeps the edit open after the list has closed.
    bool finish = true;
    QPointer<GridModel> alive(this);
    emit ComboCloseUp(m_editRow, m_editCol, finish);
    if (alive && finish)
        FinishEdit();
}

void GridModel::UserCellButton(int row, int col)
{
    checkRow(row);
    checkCol(col);
    emit CellButtonClick(row, col);
}

bool GridModel::UserToggleCheck(int row, int col)
{
    // Read before any handler runs, so the cell turns from the state it had at the click.
    const bool was = CellChecked(row, col);
    if (m_editable == edNone)
        return false;
    if (m_editing && !FinishEdit())
        return false;
    QPointer<GridModel> alive(this);
    if (row != m_row || col != m_col)
        setCursor(row, col, row, m_selectionMode == selByRow ? Cols() - 1 : col);
    if (!alive || !EditCell())
        return false;
    // The new state goes through the same edit as typed text, so BeforeEdit, StartEdit and
    // ValidateEdit can each refuse it.
    m_editText = was ? QStringLiteral("False") : QStringLiteral("True");
    if (!FinishEdit()) {
        if (alive)
            CancelEdit();
        return false;
    }
    return true;
}

bool GridModel::UserScroll(int topRow, int leftCol)
{
    // The inner max keeps the upper limit from falling below the lower one in a grid without data
    // rows, which std::clamp does not allow.
    topRow = std::clamp(topRow, m_fixedRows, std::max(m_fixedRows, Rows() - 1));
    leftCol = std::clamp(leftCol, m_fixedCols, std::max(m_fixedCols, Cols() - 1));
    if (topRow == m_topRow && leftCol == m_leftCol)
        return true;
    bool cancel = false;
    const int oT = m_topRow, oL = m_leftCol;
    QPointer<GridModel> alive(this);
    emit BeforeScroll(oT, oL, topRow, leftCol, cancel);
    if (!alive || cancel)
        return false;
    // The handler may have changed the grid's size.
    topRow = std::min(topRow, Rows() - 1);
    leftCol = std::min(leftCol, Cols() - 1);
    if (Rows() > m_fixedRows)
        SetTopRow(topRow);
    if (Cols() > m_fixedCols)
        SetLeftCol(leftCol);
    // Reports the position actually reached, which may differ from the one announced before the
    // scroll.
    emit AfterScroll(oT, oL, m_topRow, m_leftCol);
    return true;
}

bool GridModel::UserResize(int row, int col, int twips)
{
    if (row >= 0)
        checkRow(row);
    if (col >= 0)
        checkCol(col);
    bool cancel = false;
    QPointer<GridModel> alive(this);
    emit BeforeUserResize(row, col, cancel);
    if (!alive || cancel || row >= Rows() || col >= Cols())
        return false;
    // A column wins when both indexes are given; -1 stands for the one that is not resized. The
    // size is kept at 0 or more, because the setters take a negative one as a return to the
    // default.
    if (col >= 0)
        SetColWidth(col, std::max(0, twips));
    else if (row >= 0)
        SetRowHeight(row, std::max(0, twips));
    emit AfterUserResize(row, col);
    return true;
}

void GridModel::UserHeaderClick(int col)
{
    checkCol(col);
    if (!(m_explorerBar & exSort))
        return;
    // A second click on a column sorted ascending turns it to descending; a click on another
    // column starts with ascending.
    int order = (m_sortCol == col && m_sortOrder == sortAscending) ? sortDescending : sortAscending;
    QPointer<GridModel> alive(this);
    emit BeforeSort(col, order);
    // Column and order are tested again, because BeforeSort may have changed them or the size of
    // the grid.
    if (!alive || col >= Cols() || (order != sortAscending && order != sortDescending))
        return;
    Sort(col, order);
    emit AfterSort(col, order);
}

void GridModel::UserMoveColumn(int from, int to)
{
    if (!(m_explorerBar & exMove))
        return;
    // Fixed columns can neither be dragged nor have a column put among them.
    if (from < m_fixedCols || to < m_fixedCols)
        return;
    SetColPosition(from, to);
}

bool GridModel::UserSetCollapsed(int row, int state)
{
    checkRow(row);
    if (!m_rows[size_t(row)].subtotal)
        return false;
    bool cancel = false;
    QPointer<GridModel> alive(this);
    // The id carries the node across the signal: if a handler inserts three rows above row 5, the
    // node is found again at row 8.
    const quint32 id = m_rows[size_t(row)].id;
    emit BeforeCollapse(row, state, cancel);
    if (!alive || cancel)
        return false;
    // A loading handler may insert or remove rows, the node's own among them.
    row = rowOfNode(id, row);
    if (row < 0 || !m_rows[size_t(row)].subtotal)
        return false;
    SetIsCollapsed(row, state);
    emit AfterCollapse(row, state);
    return true;
}

QMimeData* GridModel::UserStartDrag(int* allowedEffects)
{
    QMimeData* data = CreateDragData();
    // Both effects are offered at first and a handler may take them away; none left means no drag.
    int effects = 1 | 2;
    QPointer<GridModel> alive(this);
    emit StartDrag(data, effects);
    // The drag data does not belong to the grid and outlives it, so it is still there to be
    // deleted below.
    if (!alive)
        effects = 0;
    if (allowedEffects)
        *allowedEffects = effects;
    // The data is deleted here when the drag is called off; otherwise the caller takes it over.
    if ((effects & 3) == 0) {
        delete data;
        return nullptr;
    }
    return data;
}

// ---------------------------------------------------------------- font and files

void GridModel::SetFontSize(float points)
{
    // Written as a negated comparison so that a value that is not a number is refused as well.
    if (!(points > 0) || points > 1638)
        rt::Raise(rt::errInvalidPropertyValue);
    if (m_fontSize == points)
        return;
    m_fontSize = points;
    notifyLayout();
}

void GridModel::SetLayoutScale(double factor)
{
    // The scale only enlarges: a factor below 1 counts as 1. This also keeps DesignTwips from
    // dividing by zero.
    factor = std::max(1.0, factor);
    if (qFuzzyCompare(m_layoutScale, factor))
        return;
    m_layoutScale = factor;
    notifyLayout();
}

namespace {
constexpr int errFileAccess = 75; // path/file access error
constexpr int errFileFormat = 321; // invalid file format
// The most columns and cells a loaded file may give the grid (a worksheet's
// columns; a file beyond them is refused before the grid grows).
constexpr int kMaxLoadCols = 16384;
// At the full 16384 columns this allows 244 lines.
constexpr qint64 kMaxLoadCells = 4000000;

// Lines of separated fields; quoted fields may hold separators, quotes ("")
// and line breaks.
QList<QStringList> parseText(const QString& text, QChar sep)
{
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    // any tells a line that has begun from no line at all. Without it a last line would be lost if
    // it held just an empty quoted field, and a text that ends with a line break gets no extra
    // line from it.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // Two quotes inside a quoted field stand for one and the field goes on; a single
                // one ends the quoted part.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens a quoted field only while the field is empty, so in 5" pipe it is an
            // ordinary character.
            quoted = any = true;
        } else if (ch == sep) {
            fields << field;
            field.clear();
            any = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // A carriage return with a line feed behind it counts as one break. Either character
            // alone ends a line too.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // An empty line comes out as a line with one empty field, so it keeps its place among
            // the rows.
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += ch;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        fields << field;
        lines << fields;
    }
    return lines;
}

QString decodeText(const QByteArray& bytes)
{
    // The encodings are tried from the most to the least certain. UTF-8 has to come before
    // GB18030, because its bytes often decode as GB18030 without an error but into the wrong
    // characters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    // Not every Qt build knows this encoding; without it the local 8-bit encoding is the last
    // resort.
    if (gb.isValid()) {
        text = gb(bytes);
        if (!gb.hasError())
            return text;
    }
    return QString::fromLocal8Bit(bytes);
}

const QString SheetNs = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
} // namespace

void GridModel::SaveGrid(const QString& fileName, int kind, int flags)
{
    if (kind != fileCommaText && kind != fileTabText && kind != fileExcel)
        rt::Raise(rt::errInvalidCall);
    // Flags other than 0 take the fixed rows and columns along; with 0 only the data cells are
    // written. LoadGrid has to be called with the same choice, or the cells land in other places.
    const int r0 = flags ? 0 : m_fixedRows, c0 = flags ? 0 : m_fixedCols;
    if (kind == fileCommaText) {
        // Comma text goes through rt::CsvFile, which marks texts that look like formulas; LoadGrid
        // takes the mark off again with rt::CsvUnmarked.
        rt::CsvFile csv(fileName);
        if (!csv.Open())
            rt::Raise(errFileAccess, fileName);
        for (int r = r0; r < Rows(); ++r) {
            QStringList cells;
            for (int c = c0; c < Cols(); ++c)
                cells << TextMatrix(r, c);
            csv.WriteLine(cells);
        }
        if (!csv.Commit())
            rt::Raise(errFileAccess, fileName);
        return;
    }
    // QSaveFile replaces the target only at commit, so a failure halfway leaves the former file as
    // it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        rt::Raise(errFileAccess, fileName);
    if (kind == fileExcel) {
        QXmlStreamWriter w(&file);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
        w.writeDefaultNamespace(SheetNs);
        w.writeNamespace(SheetNs, QStringLiteral("ss"));
        w.writeStartElement(SheetNs, QStringLiteral("Workbook"));
        w.writeStartElement(SheetNs, QStringLiteral("Worksheet"));
        w.writeAttribute(SheetNs, QStringLiteral("Name"), QStringLiteral("Sheet1"));
        w.writeStartElement(SheetNs, QStringLiteral("Table"));
        for (int r = r0; r < Rows(); ++r) {
            w.writeStartElement(SheetNs, QStringLiteral("Row"));
            for (int c = c0; c < Cols(); ++c) {
                const QString t = TextMatrix(r, c);
                w.writeStartElement(SheetNs, QStringLiteral("Cell"));
                w.writeStartElement(SheetNs, QStringLiteral("Data"));
                // Numbers of data cells go as numbers; codes with leading zeros stay text.
                bool num = false;
                // A text is written as a number only if the number prints back to the same text.
                // 12.5 does; 007 comes back as 7 and 1.50 as 1.5, so these stay strings.
                const double v = t.trimmed().toDouble(&num);
                const bool asNumber = num && r >= m_fixedRows && c >= m_fixedCols && colIsNumeric(c) &&
                                      QString::number(v, 'g', 15) == t.trimmed();
                w.writeAttribute(SheetNs, QStringLiteral("Type"),
                                 asNumber ? QStringLiteral("Number") : QStringLiteral("String"));
                w.writeCharacters(t);
                w.writeEndElement();
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndDocument();
    } else {
        // Tab text: the texts as they stand, one line a row.
        QString out;
        for (int r = r0; r < Rows(); ++r) {
            QStringList cells;
            for (int c = c0; c < Cols(); ++c)
                cells << TextMatrix(r, c);
            out += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
        // decodeText recognizes UTF-8 by this mark when the file is loaded again.
        file.write("\xEF\xBB\xBF");
        file.write(out.toUtf8());
    }
    if (!file.commit())
        rt::Raise(errFileAccess, fileName);
}

void GridModel::LoadGrid(const QString& fileName, int kind, int flags)
{
    if (kind != fileCommaText && kind != fileTabText && kind != fileExcel)
        rt::Raise(rt::errInvalidCall);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        rt::Raise(rt::errFileNotFound, fileName);
    QList<QStringList> lines;
    if (kind == fileExcel) {
        QXmlStreamReader x(&file);
        // Reading stops at the end of the first worksheet; later ones are not looked at.
        bool inFirstSheet = false, sheetDone = false;
        QStringList row;
        while (!x.atEnd() && !sheetDone) {
            x.readNext();
            if (x.isStartElement()) {
                const auto name = x.name();
                if (name == QLatin1String("Worksheet"))
                    inFirstSheet = true;
                else if (inFirstSheet && name == QLatin1String("Row"))
                    row.clear();
                else if (inFirstSheet && name == QLatin1String("Cell")) {
                    // A cell may name its column, counted from 1, when cells before it were left
                    // out: index 4 after a single cell adds two empty ones and then the cell
                    // itself. The limit is tested before the filling, so a huge index cannot make
                    // the row grow.
                    const QString at = x.attributes().value(SheetNs, QStringLiteral("Index")).toString();
                    if (!at.isEmpty()) {
                        bool ok = false;
                        const int index = at.toInt(&ok);
                        if (!ok || index < 1 || index > kMaxLoadCols)
                            rt::Raise(errFileFormat, fileName);
                        while (row.size() < index - 1)
                            row << QString();
                    }
                    if (row.size() >= kMaxLoadCols)
                        rt::Raise(errFileFormat, fileName);
                    // The cell gets its place at once and the Data element fills it in later, so a
                    // cell without data stays empty and the next ones keep their columns.
                    row << QString();
                } else if (inFirstSheet && name == QLatin1String("Data") && !row.isEmpty())
                    row.last() = x.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (x.isEndElement()) {
                if (inFirstSheet && x.name() == QLatin1String("Row"))
                    lines << row;
                else if (x.name() == QLatin1String("Worksheet"))
                    sheetDone = true;
            }
        }
        if (x.hasError() && lines.isEmpty())
            rt::Raise(rt::errFileNotFound, fileName);
    } else {
        lines = parseText(decodeText(file.readAll()), kind == fileCommaText ? QLatin1Char(',') : QLatin1Char('\t'));
        if (kind == fileCommaText)
            for (QStringList& l : lines)
                for (QString& field : l)
                    field = rt::CsvUnmarked(field); // the mark the writer put before a formula-like text
    }
    const int r0 = flags ? 0 : m_fixedRows, c0 = flags ? 0 : m_fixedCols;
    int width = 0;
    for (const QStringList& l : lines)
        width = std::max(width, int(l.size()));
    // Tested before the grid is touched, so a refused file leaves the old content in place. The
    // product is taken in 64 bits, and an empty line counts as one cell. 300 lines of 16384 fields
    // make 4,915,200 cells and are refused.
    if (width > kMaxLoadCols || qint64(lines.size()) * std::max(width, 1) > kMaxLoadCells)
        rt::Raise(errFileFormat, fileName);
    const bool redraw = m_redraw;
    // With redraw off the many changes below end in one signal.
    SetRedraw(false);
    const int fixedRows = m_fixedRows, fixedCols = m_fixedCols;
    // Cutting the grid down to its fixed rows throws the old data rows away whole, with their
    // data, heights and extras, so the rows added below start blank.
    SetRows(fixedRows); // the data rows go
    // When the file brings the fixed cells too, the old headers are emptied first, as the file may
    // have fewer of them.
    if (flags)
        Clear(0);
    SetRows(std::max(fixedRows, r0 + int(lines.size())));
    // The grid takes the width of the file and so may lose columns as well as gain them, though
    // not its fixed ones. Columns that remain keep their settings.
    SetCols(std::max(fixedCols, c0 + width));
    for (int i = 0; i < lines.size(); ++i)
        for (int j = 0; j < lines[i].size(); ++j)
            SetTextMatrix(r0 + i, c0 + j, lines[i][j]);
    // Goes back to the caller's state: if redraw was off before the load, the pending signal waits
    // until the caller switches it on.
    SetRedraw(redraw);
}

} // namespace grid

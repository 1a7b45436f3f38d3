/*
 * Shows a report sheet as an editable table and turns design commands into calls on it. The table
 * model reads cells straight from the Sheet, the view paints borders and pictures over them, and
 * the SheetDesigner methods act on the sheet's own selection and then rebuild the view. Edits made
 * directly on the sheet come back through its change callback, which queues one rebuild. The
 * selection is kept in the sheet and copied both ways, and m_syncing silences the view's signals
 * while the view is being written. Sheet rows and columns count from 1, Qt's from 0, so indexes
 * shift by one at this border.
 */
#include "platform/report/SheetDesigner.h"
#include "platform/report/Formula.h"
#include "platform/report/Internal.h"
#include "platform/report/PrintJob.h"
#include "platform/ui/Dialogs.h"
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace report {

// ---- the table model over the sheet ----

class SheetTableModel : public QAbstractTableModel {
public:
    explicit SheetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The pointer changes between the begin and end of the reset, so the view drops its old
    // indexes before it asks the new sheet for its size. A null sheet is allowed and gives a table
    // of 0 rows and 0 columns.
    void setSheet(Sheet* sheet)
    {
        beginResetModel();
        m_sheet = sheet;
        endResetModel();
    }
    // Inserting, deleting or restoring changes the sheet without row or column signals from the
    // model, so a full reset announces it. A reset also loses the view's selection and current
    // index, which SheetDesigner::sync puts back afterwards.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void setEditable(bool on) { m_editable = on; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A table has no child items: a valid parent must answer 0, or Qt would take the cells for
        // a tree.
        return parent.isValid() || !m_sheet ? 0 : m_sheet->Rows();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !m_sheet ? 0 : m_sheet->Cols();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_sheet || !index.isValid())
            return {};
        const int r = index.row() + 1, c = index.column() + 1;
        switch (role) {
        case Qt::DisplayRole: return DisplayText(*m_sheet, r, c);
        case Qt::EditRole: {
            // The editor opens on the typed text, so a formula is edited as a formula and not as
            // its result. A cell filled by data has no text and offers its value instead;
            // committing that stores it as text, and the sheet then drops the value.
            const QString t = m_sheet->CellText(r, c);
            if (t.isEmpty() && m_sheet->CellValue(r, c).isValid())
                return m_sheet->CellValue(r, c).toString();
            return t;
        }
        case Qt::FontRole: {
            const CellStyle s = m_sheet->Style(r, c);
            // An empty font name or a size of 0 or less means the sheet's default, looked up at
            // each call, so a changed default font shows in these cells without touching their
            // styles.
            QFont f(s.fontName.isEmpty() ? m_sheet->DefaultFontName() : s.fontName);
            f.setPointSizeF(s.fontSize > 0 ? s.fontSize : m_sheet->DefaultFontSize());
            f.setBold(s.bold);
            f.setItalic(s.italic);
            f.setUnderline(s.underline);
            return f;
        }
        case Qt::TextAlignmentRole: {
            const CellStyle s = m_sheet->Style(r, c);
            Qt::Alignment a;
            if (s.hAlign == alNear)
                a = Qt::AlignLeft;
            else if (s.hAlign == alCenter)
                a = Qt::AlignHCenter;
            else if (s.hAlign == alFar)
                a = Qt::AlignRight;
            else {
                // Alignment by content works on the displayed text: "1,234.5%" loses the comma and
                // the percent sign, reads as 1234.5 and goes right, while "abc" fails to convert
                // and goes left. Text style keeps even digits on the left.
                bool number = false;
                DisplayText(*m_sheet, r, c).remove(QLatin1Char(',')).remove(QLatin1Char('%')).toDouble(&number);
                a = number && s.numberStyle != nsText ? Qt::AlignRight : Qt::AlignLeft;
            }
            // Only top and bottom are tested, so a value that is neither of the two is centred
            // vertically.
            a |= s.vAlign == alNear ? Qt::AlignTop : s.vAlign == alFar ? Qt::AlignBottom : Qt::AlignVCenter;
            return int(a);
        }
        case Qt::BackgroundRole: {
            const QColor bc = m_sheet->Style(r, c).backColor;
            // An empty QVariant, not an invalid brush, lets the view fall back to its own palette
            // when no colour is set.
            return bc.isValid() ? QVariant(QBrush(bc)) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor tc = m_sheet->Style(r, c).textColor;
            return tc.isValid() ? QVariant(QBrush(tc)) : QVariant();
        }
        case Qt::ToolTipRole: {
            // The user string and user value are not part of the cell's displayed text, so the
            // tooltip is where the designer reveals them. An empty string and the value 0 count as
            // not set; with both unset there is no tooltip.
            QStringList tip;
            if (!m_sheet->CellUserString(r, c).isEmpty())
                tip << QStringLiteral("用户自定义字符串：") + m_sheet->CellUserString(r, c);
            if (m_sheet->CellUserValue(r, c) != 0)
                tip << QStringLiteral("用户自定义数值：") + QString::number(m_sheet->CellUserValue(r, c));
            return tip.isEmpty() ? QVariant() : QVariant(tip.join(QLatin1Char('\n')));
        }
        default: return {};
        }
    }

    // No dataChanged is emitted here. The refresh comes from the sheet's change callback through
    // SheetDesigner::changed, which waits for the event loop, so the model is not reset while the
    // editor is still handing over its text.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!m_sheet || !index.isValid() || role != Qt::EditRole || !m_editable)
            return false;
        m_sheet->SetCellText(index.row() + 1, index.column() + 1, value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (m_editable)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Fixed header rows stand out in the row header.
        if (role == Qt::BackgroundRole && orientation == Qt::Vertical && m_sheet && section < m_sheet->FixedRows())
            return QBrush(QColor(255, 236, 179));
        if (role == Qt::ToolTipRole && orientation == Qt::Vertical && m_sheet && section < m_sheet->FixedRows())
            return QStringLiteral("固定行表头");
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return ColumnName(section + 1);
        return QString::number(section + 1);
    }

private:
    Sheet* m_sheet = nullptr;
    bool m_editable = true;
};

namespace {

// Cells that wrap their text get the wrap feature, the others not.
class SheetDelegate : public QStyledItemDelegate {
public:
    SheetDelegate(QObject* parent, const Sheet* const* sheet) : QStyledItemDelegate(parent), m_sheet(sheet) {}

protected:
    // The base class fills the option first and the cell's own wrap setting is applied last, so it
    // wins over the view-wide setting, which the designer turns off. Clearing the flag explicitly
    // keeps a cell without wrap on one line whatever the view says.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const Sheet* s = *m_sheet;
        if (s && s->Style(index.row() + 1, index.column() + 1).wrap)
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
    }

private:
    // Address of the designer's sheet pointer, not the sheet itself: after SetSheet the delegate
    // sees the new sheet, or null, without being replaced. The pointer variable must live as long
    // as the delegate.
    const Sheet* const* m_sheet;
};

} // namespace

// ---- the view ----

QRect SheetTableView::rangeRect(const Range& range) const
{
    if (!model())
        return {};
    // The union of the two corner cells covers the whole range. For a corner inside a span,
    // visualRect gives the rectangle of the full span, so a merged cell is measured in full.
    const QRect a = visualRect(model()->index(range.row1 - 1, range.col1 - 1));
    const QRect b = visualRect(model()->index(range.row2 - 1, range.col2 - 1));
    return a.united(b);
}

// The base class paints cells, backgrounds and grid first; borders and then pictures go on top, as
// cell backgrounds would otherwise cover them.
void SheetTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!m_sheet || !model() || m_sheet->Rows() == 0 || m_sheet->Cols() == 0)
        return;
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    // rowAt and columnAt give -1 where the viewport reaches past the cells, as with a small sheet
    // in a large window; the first or last row or column is used then. The results count from 0: 4
    // to 9 makes the loop below visit sheet rows 5 to 10.
    int r1 = rowAt(area.top()), r2 = rowAt(area.bottom());
    int c1 = columnAt(area.left()), c2 = columnAt(area.right());
    if (r1 < 0)
        r1 = 0;
    if (r2 < 0)
        r2 = m_sheet->Rows() - 1;
    if (c1 < 0)
        c1 = 0;
    if (c2 < 0)
        c2 = m_sheet->Cols() - 1;
    for (int r = r1 + 1; r <= r2 + 1; ++r)
        for (int c = c1 + 1; c <= c2 + 1; ++c) {
            const Borders b = m_sheet->CellBorders(r, c);
            if (b.IsEmpty())
                continue;
            const QRect cell = QTableView::visualRect(model()->index(r - 1, c - 1));
            // For an unmerged cell this is the cell alone, so its four neighbours lie outside and
            // each set edge is drawn. In a merge over rows 1 to 2 and columns 1 to 3, cell (1,2)
            // draws its top line, as row 0 is outside, but not its left or right one.
            const Range m = m_sheet->MergeAt(r, c);
            // Built from the header sections, not from the span's rectangle: each cell of a merge
            // draws just its own piece of the outer frame. With the span's rectangle, one cell's
            // edge would run along the whole merge.
            QRect rc(columnViewportPosition(c - 1), rowViewportPosition(r - 1), columnWidth(c - 1), rowHeight(r - 1));
            // A hidden row or column gives an invalid rectangle, and its borders are left out.
            if (!cell.isValid())
                continue;
            // Lines inside a merged range are not drawn.
            if (b.left.IsSet() && !m.Contains(r, c - 1)) {
                p.setPen(detail::EdgePen(b.left));
                p.drawLine(rc.topLeft(), rc.bottomLeft());
            }
            if (b.right.IsSet() && !m.Contains(r, c + 1)) {
                p.setPen(detail::EdgePen(b.right));
                p.drawLine(rc.topRight(), rc.bottomRight());
            }
            if (b.top.IsSet() && !m.Contains(r - 1, c)) {
                p.setPen(detail::EdgePen(b.top));
                p.drawLine(rc.topLeft(), rc.topRight());
            }
            if (b.bottom.IsSet() && !m.Contains(r + 1, c)) {
                p.setPen(detail::EdgePen(b.bottom));
                p.drawLine(rc.bottomLeft(), rc.bottomRight());
            }
        }
    for (const Picture& pic : m_sheet->Pictures()) {
        QImage image;
        // Picture data that does not decode is passed over and the remaining pictures are still
        // drawn.
        if (!image.loadFromData(pic.data))
            continue;
        QRect target;
        if (pic.inCell) {
            // A picture in cells is scaled to fit its range with its proportions kept, then
            // centred. A 200 by 100 image in a 100 by 100 box becomes 100 by 50 and starts 25
            // pixels below the top of the box.
            const QRect box = rangeRect(pic.cells.Normalized());
            const QSize size = image.size().scaled(box.size(), Qt::KeepAspectRatio);
            target = QRect(box.topLeft() + QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
        } else {
            // A floating picture hangs on its first cell with x and y as pixel offsets, so it
            // moves along when rows or columns before it change size. A width or height of 0 takes
            // the image's own measure, each on its own.
            const QRect anchor = rangeRect(Range::Cell(pic.cells.row1, pic.cells.col1));
            const QSize size(pic.width > 0 ? pic.width : image.width(), pic.height > 0 ? pic.height : image.height());
            target = QRect(anchor.topLeft() + QPoint(pic.x, pic.y), size);
        }
        if (target.intersects(area))
            p.drawImage(target, image);
    }
}

// ---- the designer ----

SheetDesigner::SheetDesigner(QWidget* parent) : QWidget(parent)
{
    m_model = new SheetTableModel(this);
    m_view = new SheetTableView(this);
    m_view->setModel(m_model);
    // A view does not take ownership of its delegate, so the view is also made its parent to have
    // it deleted.
    m_view->setItemDelegate(new SheetDelegate(m_view, const_cast<const Sheet* const*>(&m_sheet)));
    // The sheet keeps a single Range as its selection, so the view must not allow several separate
    // blocks.
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The selection model exists only once setModel has run, so these connections must come after
    // it. Another setModel call would bring a new selection model without them; SetSheet therefore
    // keeps the same model and swaps the sheet inside it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { viewCurrentChanged(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { viewSelectionChanged(); });
    // This signal is raised by a dragged header and also by sync setting the stored widths.
    // Without the m_syncing test each rebuild would write the sizes back as changes and mark the
    // sheet modified.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!m_syncing && m_sheet && m_editable)
            m_sheet->SetColWidth(col + 1, size);
    });
    connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        if (!m_syncing && m_sheet && m_editable)
            m_sheet->SetRowHeight(row + 1, size);
    });
    // A fresh menu is built for each click, as its entries are enabled or disabled while it is
    // built. popup returns at once, so the menu deletes itself on closing.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = BuildContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_view->viewport()->mapToGlobal(pos));
    });
    auto* del = new QShortcut(QKeySequence::Delete, m_view);
    // The shortcut works only while the table itself has the focus. In an open cell editor the
    // Delete key still removes characters instead of emptying the selected cells.
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this] {
        if (m_editable)
            ClearCells();
    });
}

// The sheet may be gone before the designer (a window's member destroyed
// before its child widgets): the designer never touches it on the way out,
// and the callback it leaves behind does nothing once the designer is gone.
SheetDesigner::~SheetDesigner() = default;

// A sheet holds one callback, so with two designers on the same sheet only the one that called
// this last would follow its changes.
void SheetDesigner::listen()
{
    if (m_sheet)
        m_sheet->SetChangedCallback([self = QPointer<SheetDesigner>(this)] {
            if (self)
                self->changed();
        });
}

// The old sheet is detached first, so it no longer reports to this designer; it must therefore
// still exist at this point, or have been replaced by null before it went. The designer does not
// own either sheet. Passing null empties the view.
void SheetDesigner::SetSheet(Sheet* sheet)
{
    if (m_sheet)
        m_sheet->SetChangedCallback(nullptr);
    m_sheet = sheet;
    m_view->SetSheet(sheet);
    m_syncing = true;
    m_model->setSheet(sheet);
    m_syncing = false;
    listen();
    sync();
}

// For use after the sheet's content was replaced as a whole, as Restore does. It rebuilds at once
// instead of waiting for the timer and announces the current cell, so listeners can read its text
// and format again.
void SheetDesigner::Reload()
{
    listen();
    sync();
    if (m_sheet)
        emit CurrentCellChanged(CurrentRow(), CurrentCol());
}

// The switch acts in three places: the model refuses edits, the view opens no editor, and
// m_editable blocks header resizing, the Delete key and the context menu entries. Commands called
// from code, such as SetBold or InsertRow, do not look at it.
void SheetDesigner::SetEditable(bool on)
{
    m_editable = on;
    m_model->setEditable(on);
    m_view->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
}

// Each change is signalled, but the costly rebuild is queued once: 500 cell changes in a loop give
// 500 SheetChanged signals and one sync. A direct sync in between clears m_pending, and the timer
// then finds nothing to do. Changes made during a sync queue nothing, which prevents an endless
// round.
void SheetDesigner::changed()
{
    emit SheetChanged();
    if (m_syncing || m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            sync();
    });
}

// The order matters: the model reset brings the new row and column counts, spans and sizes need
// those counts, and the selection comes last because the reset has cleared it. The m_syncing flag
// covers the whole run, so none of this is written back to the sheet as a user's action.
void SheetDesigner::sync()
{
    m_pending = false;
    m_syncing = true;
    m_model->reset();
    m_view->clearSpans();
    if (m_sheet) {
        // A sheet always has a current cell while it has cells.
        if (!m_sheet->IsCell(m_sheet->CurrentRow(), m_sheet->CurrentCol()) && m_sheet->IsCell(1, 1))
            m_sheet->SetCurrentCell(1, 1);
        for (const Range& m0 : m_sheet->Merges()) {
            const Range m = m0.Normalized();
            // A span of one cell means nothing to the table view, and Qt warns about it.
            if (!m.IsSingleCell() && !m.IsEmpty())
                m_view->setSpan(m.row1 - 1, m.col1 - 1, m.RowCount(), m.ColCount());
        }
        for (int r = 1; r <= m_sheet->Rows(); ++r)
            m_view->setRowHeight(r - 1, m_sheet->RowHeight(r));
        for (int c = 1; c <= m_sheet->Cols(); ++c)
            m_view->setColumnWidth(c - 1, m_sheet->ColWidth(c));
    }
    syncSelectionToView();
    m_syncing = false;
    m_view->viewport()->update();
}

// Copies the sheet's current cell and selection into the view. It runs inside sync and also on its
// own, so the former value of m_syncing is saved and put back; plainly setting false would lift
// the guard in the middle of a sync.
void SheetDesigner::syncSelectionToView()
{
    if (!m_sheet || m_sheet->Rows() == 0 || m_sheet->Cols() == 0)
        return;
    const bool was = m_syncing;
    m_syncing = true;
    QItemSelectionModel* sm = m_view->selectionModel();
    const int r = m_sheet->CurrentRow(), c = m_sheet->CurrentCol();
    // NoUpdate moves the current cell without touching the selection, which is rebuilt separately
    // below.
    if (m_sheet->IsCell(r, c))
        sm->setCurrentIndex(m_model->index(r - 1, c - 1), QItemSelectionModel::NoUpdate);
    const Range sel = m_sheet->Selection().Normalized();
    sm->clearSelection();
    if (!sel.IsEmpty() && m_sheet->IsCell(sel.row1, sel.col1)) {
        // A selection reaching past the sheet is cut to it, as the model has no index there: rows
        // 3 to 8 on a sheet of 5 rows select rows 3 to 5. If even its first cell is outside, the
        // current cell is selected instead.
        const int r2 = qMin(sel.row2, m_sheet->Rows()), c2 = qMin(sel.col2, m_sheet->Cols());
        sm->select(QItemSelection(m_model->index(sel.row1 - 1, sel.col1 - 1), m_model->index(r2 - 1, c2 - 1)),
                   QItemSelectionModel::Select);
    } else if (m_sheet->IsCell(r, c)) {
        sm->select(m_model->index(r - 1, c - 1), QItemSelectionModel::Select);
    }
    m_syncing = was;
}

void SheetDesigner::viewCurrentChanged()
{
    if (m_syncing || !m_sheet)
        return;
    const QModelIndex i = m_view->selectionModel()->currentIndex();
    if (!i.isValid())
        return;
    // SetCurrentCell also replaces the sheet's selection by the cell, so the old range has to be
    // read before that call to be restorable after it.
    const Range keep = m_sheet->Selection();
    m_sheet->SetCurrentCell(i.row() + 1, i.column() + 1);
    // A selection being dragged out keeps its extent (selectionChanged follows).
    if (m_view->selectionModel()->selectedIndexes().size() > 1 && !keep.IsEmpty())
        m_sheet->SetSelection(keep);
    emit CurrentCellChanged(i.row() + 1, i.column() + 1);
}

// Stores what the user selected in the view as one range. An empty view selection is ignored, so
// the sheet keeps its last range and commands still have something to act on.
void SheetDesigner::viewSelectionChanged()
{
    if (m_syncing || !m_sheet)
        return;
    const QItemSelection sel = m_view->selectionModel()->selection();
    if (sel.isEmpty())
        return;
    // Qt may report several pieces, for instance around merged cells, so their bounding rectangle
    // is taken. Rows 1 to 2 in column 0 together with row 1 in columns 1 to 3 give rows 1 to 2,
    // columns 0 to 3, stored as Range(2, 1, 3, 4).
    int r1 = INT_MAX, c1 = INT_MAX, r2 = -1, c2 = -1;
    for (const QItemSelectionRange& s : sel) {
        r1 = qMin(r1, s.top());
        c1 = qMin(c1, s.left());
        r2 = qMax(r2, s.bottom());
        c2 = qMax(c2, s.right());
    }
    m_sheet->SetSelection(Range(r1 + 1, c1 + 1, r2 + 1, c2 + 1));
    emit SelectionChanged();
}

// Decides what a design command acts on: the selection if its first cell lies on the sheet,
// otherwise the current cell, otherwise an empty range, on which commands do nothing. The
// selection is not cut at the sheet's end here; the sheet clips ranges itself.
Range SheetDesigner::target() const
{
    if (!m_sheet)
        return {};
    const Range sel = m_sheet->Selection().Normalized();
    if (!sel.IsEmpty() && m_sheet->IsCell(sel.row1, sel.col1))
        return sel;
    if (m_sheet->IsCell(m_sheet->CurrentRow(), m_sheet->CurrentCol()))
        return Range::Cell(m_sheet->CurrentRow(), m_sheet->CurrentCol());
    return {};
}

// Common end of the design commands. It rebuilds the view at once, which also cancels the rebuild
// queued by the change callback, and repeats the current cell signal though the cell may not have
// moved, so that format boxes read the new state.
void SheetDesigner::formatDone()
{
    sync();
    emit CurrentCellChanged(CurrentRow(), CurrentCol());
}

// ---- selection and cells ----

Range SheetDesigner::Selection() const { return target(); }

void SheetDesigner::SetSelection(const Range& range)
{
    if (!m_sheet)
        return;
    const Range r = range.Normalized();
    if (!m_sheet->IsCell(r.row1, r.col1))
        return;
    const int oldRow = CurrentRow(), oldCol = CurrentCol();
    // The current cell must be set first, since that call selects just this cell; the other way
    // round the requested range would be lost.
    m_sheet->SetCurrentCell(r.row1, r.col1);
    m_sheet->SetSelection(r);
    syncSelectionToView();
    emit SelectionChanged();
    // Unlike SetCurrentCell, which emits both signals on each call, a new range over the same
    // current cell reports only the selection.
    if (oldRow != CurrentRow() || oldCol != CurrentCol())
        emit CurrentCellChanged(CurrentRow(), CurrentCol());
}

int SheetDesigner::CurrentRow() const { return m_sheet ? m_sheet->CurrentRow() : 0; }
int SheetDesigner::CurrentCol() const { return m_sheet ? m_sheet->CurrentCol() : 0; }

void SheetDesigner::SetCurrentCell(int row, int col)
{
    if (!m_sheet || !m_sheet->IsCell(row, col))
        return;
    m_sheet->SetCurrentCell(row, col);
    syncSelectionToView();
    emit SelectionChanged();
    emit CurrentCellChanged(CurrentRow(), CurrentCol());
}

QString SheetDesigner::CellText(int row, int col) const { return m_sheet ? m_sheet->CellText(row, col) : QString(); }

// Setting a text from code redraws the view but sends no CurrentCellChanged, unlike the format
// commands that end in formatDone.
void SheetDesigner::SetCellText(int row, int col, const QString& text)
{
    if (!m_sheet)
        return;
    m_sheet->SetCellText(row, col, text);
    sync();
}

double SheetDesigner::CellUserValue(int row, int col) const { return m_sheet ? m_sheet->CellUserValue(row, col) : 0; }

void SheetDesigner::SetUserValue(const Range& range, double value)
{
    if (!m_sheet)
        return;
    m_sheet->SetUserValue(range, value);
    sync();
}

QString SheetDesigner::CellUserString(int row, int col) const
{
    return m_sheet ? m_sheet->CellUserString(row, col) : QString();
}

void SheetDesigner::SetCellUserString(int row, int col, const QString& text)
{
    if (!m_sheet)
        return;
    m_sheet->SetCellUserString(row, col, text);
    sync();
}

// ---- formats ----

CellStyle SheetDesigner::CurrentStyle() const
{
    // The style of the current cell stands for the whole selection in format boxes and dialogs,
    // even where the other cells differ.
    if (!m_sheet)
        return {};
    return m_sheet->Style(m_sheet->CurrentRow(), m_sheet->CurrentCol());
}

// An empty name in the style means the sheet's default font, so the name that is really used is
// returned; FontSize does the same for a size of 0 or less.
QString SheetDesigner::FontName() const
{
    const QString n = CurrentStyle().fontName;
    return n.isEmpty() && m_sheet ? m_sheet->DefaultFontName() : n;
}

double SheetDesigner::FontSize() const
{
    const double s = CurrentStyle().fontSize;
    return s <= 0 && m_sheet ? m_sheet->DefaultFontSize() : s;
}

// Shared body of the format commands. The argument is a Sheet call that has to name its range r,
// the local declared in here: SetBold(r, on) becomes m_sheet->SetBold(r, on). Because of the plain
// returns it fits only functions without a result, and nothing may rely on code placed after it
// being reached.
#define VELBO_FORMAT_OP(call)   \
    if (!m_sheet)               \
        return;                 \
    const Range r = target();   \
    if (r.IsEmpty())            \
        return;                 \
    m_sheet->call;              \
    formatDone();

void SheetDesigner::SetBold(bool on) { VELBO_FORMAT_OP(SetBold(r, on)) }
void SheetDesigner::SetItalic(bool on) { VELBO_FORMAT_OP(SetItalic(r, on)) }
void SheetDesigner::SetUnderline(bool on) { VELBO_FORMAT_OP(SetUnderline(r, on)) }
void SheetDesigner::SetWordWrap(bool on) { VELBO_FORMAT_OP(SetWordWrap(r, on)) }
void SheetDesigner::SetHorzAlign(int align) { VELBO_FORMAT_OP(SetHorzAlign(r, align)) }
void SheetDesigner::SetVertAlign(int align) { VELBO_FORMAT_OP(SetVertAlign(r, align)) }
void SheetDesigner::SetFontName(const QString& name) { VELBO_FORMAT_OP(SetFontName(r, name)) }
void SheetDesigner::SetFontSize(double points) { VELBO_FORMAT_OP(SetFontSize(r, points)) }
void SheetDesigner::SetTextColor(const QColor& color) { VELBO_FORMAT_OP(SetTextColor(r, color)) }
void SheetDesigner::SetBackColor(const QColor& color) { VELBO_FORMAT_OP(SetBackColor(r, color)) }
void SheetDesigner::SetNumberStyle(int style, int decimals) { VELBO_FORMAT_OP(SetNumberStyle(r, style, decimals)) }
void SheetDesigner::SetFinanceHeadType() { VELBO_FORMAT_OP(SetCellFinanceHeadType(r)) }
void SheetDesigner::SetFinanceType() { VELBO_FORMAT_OP(SetCellFinanceType(r)) }

#undef VELBO_FORMAT_OP

void SheetDesigner::SetNormalType()
{
    if (!m_sheet)
        return;
    const Range r = target();
    // The sheet offers this call for a single cell only, hence the loop. The test for an empty
    // range sits in the loop condition, so nothing is changed for one.
    for (int row = r.row1; row <= r.row2 && !r.IsEmpty(); ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            m_sheet->SetCellNormalType(row, col);
    formatDone();
}

namespace {

// Stored colour numbers of the colour dialog: 0x00BBGGRR.
qint64 toStored(const QColor& c, const QColor& fallback)
{
    // A cell without a colour starts the dialog on the fallback. Red 255, green 128, blue 0 is
    // stored as 255 + 128 * 256 = 33023.
    const QColor x = c.isValid() ? c : fallback;
    return qint64(x.red()) | (qint64(x.green()) << 8) | (qint64(x.blue()) << 16);
}

// Reverses toStored. Bits above the lowest 24 are ignored, so the result is a valid colour for
// whatever number comes in.
QColor fromStored(qint64 v)
{
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

bool chooseColor(const QString& title, const QColor& now, const QColor& fallback, QColor& chosen)
{
    qint64 picked = 0;
    // On cancel the caller's colour stays as it was, and the false result keeps the callers from
    // applying it.
    if (!ui::Ui().ColorDialog(title, toStored(now, fallback), &picked))
        return false;
    chosen = fromStored(picked);
    return true;
}

} // namespace

bool SheetDesigner::ChooseTextColor()
{
    QColor c;
    if (!m_sheet || target().IsEmpty() || !chooseColor(QStringLiteral("字体颜色"), CurrentStyle().textColor, Qt::black, c))
        return false;
    SetTextColor(c);
    return true;
}

bool SheetDesigner::ChooseBackColor()
{
    QColor c;
    if (!m_sheet || target().IsEmpty() || !chooseColor(QStringLiteral("单元背景色"), CurrentStyle().backColor, Qt::white, c))
        return false;
    SetBackColor(c);
    return true;
}

// Needs no sheet and draws nothing: the colour is kept in the designer, and DrawBorder uses it
// whenever it is called without a valid colour of its own.
bool SheetDesigner::ChooseLineColor()
{
    QColor c;
    if (!chooseColor(QStringLiteral("线型设置"), m_lineColor, Qt::black, c))
        return false;
    m_lineColor = c;
    return true;
}

namespace {

// One hook for the whole program, shared by all designers and created on first use. While it is
// set it answers in place of the dialog, with its result meaning OK or cancel.
SheetDesigner::NumberStyleHook& numberStyleHook()
{
    static SheetDesigner::NumberStyleHook hook;
    return hook;
}

// The number display style dialog: the style from a list, the decimals.
bool runNumberStyleDialog(QWidget* owner, int& style, int& decimals)
{
    if (const auto& hook = numberStyleHook())
        return hook(style, decimals);
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("设置单元数字显示格式"));
    auto* kinds = new QComboBox(&dialog);
    const QList<QPair<int, QString>> styles = {{nsGeneral, QStringLiteral("常规")},
                                               {nsNumber, QStringLiteral("数值")},
                                               {nsPercent, QStringLiteral("百分比")},
                                               {nsThousands, QStringLiteral("千分位")},
                                               {nsText, QStringLiteral("文本")}};
    for (const auto& s : styles) {
        kinds->addItem(s.second, s.first);
        if (s.first == style)
            kinds->setCurrentIndex(kinds->count() - 1);
    }
    auto* places = new QSpinBox(&dialog);
    // The box limits what it is given: a stored number of decimals outside 0 to 10 appears as the
    // nearer limit, and that is what OK returns.
    places->setRange(0, 10);
    places->setValue(decimals);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("显示格式："), kinds);
    form->addRow(QStringLiteral("小数位数："), places);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    style = kinds->currentData().toInt();
    decimals = places->value();
    return true;
}

} // namespace

// Returns the former hook so that a caller can put it back afterwards. An empty hook brings the
// dialog back.
SheetDesigner::NumberStyleHook SheetDesigner::SetNumberStyleHook(NumberStyleHook hook)
{
    NumberStyleHook old = std::move(numberStyleHook());
    numberStyleHook() = std::move(hook);
    return old;
}

bool SheetDesigner::ChooseNumberStyle()
{
    if (!m_sheet || target().IsEmpty())
        return false;
    // The dialog starts from the current cell, but the choice is written to the whole selection,
    // both style and decimals.
    int style = CurrentStyle().numberStyle, decimals = CurrentStyle().decimals;
    if (!runNumberStyleDialog(this, style, decimals))
        return false;
    SetNumberStyle(style, decimals);
    return true;
}

// ---- merges, inserting and deleting ----

bool SheetDesigner::Merge(bool on)
{
    if (!m_sheet)
        return false;
    const Range r = target();
    if (r.IsEmpty())
        return false;
    // Splitting merges has no result to report, so it counts as done; false comes only from a
    // merge the sheet refused or from an empty target.
    bool ok = true;
    if (on)
        ok = m_sheet->MergeCells(r);
    else
        m_sheet->UnmergeCells(r);
    formatDone();
    return ok;
}

void SheetDesigner::InsertCells(bool shiftDown)
{
    if (!m_sheet || target().IsEmpty())
        return;
    m_sheet->InsertCells(target(), shiftDown);
    formatDone();
}

// Inserts one row above the current cell however many rows are selected, whereas DeleteRows
// removes all selected rows. Without a current cell the new row goes in at the top.
void SheetDesigner::InsertRow()
{
    if (!m_sheet)
        return;
    m_sheet->InsertRows(CurrentRow() > 0 ? CurrentRow() : 1);
    formatDone();
}

void SheetDesigner::InsertCol()
{
    if (!m_sheet)
        return;
    m_sheet->InsertCols(CurrentCol() > 0 ? CurrentCol() : 1);
    formatDone();
}

void SheetDesigner::ClearCells()
{
    if (!m_sheet || target().IsEmpty())
        return;
    m_sheet->ClearCells(target());
    formatDone();
}

void SheetDesigner::DeleteCells(bool shiftUp)
{
    if (!m_sheet || target().IsEmpty())
        return;
    m_sheet->DeleteCells(target(), shiftUp);
    formatDone();
}

void SheetDesigner::DeleteRows()
{
    const Range r = target();
    if (!m_sheet || r.IsEmpty())
        return;
    m_sheet->DeleteRows(r.row1, r.RowCount());
    // The rows after the deleted ones have moved up, so the cursor stays on the same row number
    // unless the sheet has become too short: deleting rows 8 to 10 of 10 leaves 7, and min(8, 7)
    // puts it on row 7.
    m_sheet->SetCurrentCell(qMin(r.row1, m_sheet->Rows()), qMin(r.col1, m_sheet->Cols()));
    formatDone();
}

void SheetDesigner::DeleteCols()
{
    const Range r = target();
    if (!m_sheet || r.IsEmpty())
        return;
    m_sheet->DeleteCols(r.col1, r.ColCount());
    m_sheet->SetCurrentCell(qMin(r.row1, m_sheet->Rows()), qMin(r.col1, m_sheet->Cols()));
    formatDone();
}

// ---- borders ----

bool SheetDesigner::DrawBorder(int kind, int lineStyle, const QColor& color)
{
    if (!m_sheet || target().IsEmpty())
        return false;
    const bool ok = m_sheet->DrawCellBorder(target(), lineStyle, kind, color.isValid() ? color : m_lineColor);
    formatDone();
    return ok;
}

bool SheetDesigner::ClearBorder(int kind)
{
    if (!m_sheet || target().IsEmpty())
        return false;
    const bool ok = m_sheet->ClearCellBorder(target(), kind);
    formatDone();
    return ok;
}

// ---- page layout ----

int SheetDesigner::FixedRows() const { return m_sheet ? m_sheet->FixedRows() : 0; }

bool SheetDesigner::SetFixedRows(int rows)
{
    if (!m_sheet)
        return false;
    // The sheet refuses a count whose lower line would cut through a merge, and that refusal is
    // passed on. The rebuild repaints the row headers, where fixed rows are coloured.
    const bool ok = m_sheet->SetFixedRows(rows);
    formatDone();
    return ok;
}

int SheetDesigner::DetailRowsPerPage() const { return m_sheet ? m_sheet->DetailRowsPerPage() : 0; }
int SheetDesigner::FooterRows() const { return m_sheet ? m_sheet->FooterRows() : 0; }
int SheetDesigner::PreFooterRows() const { return m_sheet ? m_sheet->PreFooterRows() : 0; }

void SheetDesigner::SetDetailRowsPerPage(int rows)
{
    if (m_sheet)
        m_sheet->SetDetailRowsPerPage(qint16(rows));
    sync();
}

void SheetDesigner::SetFooterRows(int rows)
{
    if (m_sheet)
        m_sheet->SetFooterRows(qint16(rows));
    sync();
}

void SheetDesigner::SetPreFooterRows(int rows)
{
    if (m_sheet)
        m_sheet->SetPreFooterRows(qint16(rows));
    sync();
}

// ---- pictures and sums ----

bool SheetDesigner::InsertPicture(const QString& path, bool inCell, QString* reason)
{
    if (!m_sheet || target().IsEmpty()) {
        if (reason)
            *reason = QStringLiteral("没有选择单元格");
        return false;
    }
    // The reason is copied on success as well, so the return value, not the text, tells whether
    // the picture went in.
    const Outcome o = m_sheet->InsertPictureFile(path, inCell, target());
    if (reason)
        *reason = o.reason;
    sync();
    return o.ok;
}

void SheetDesigner::RangeSum(int kind)
{
    if (!m_sheet || target().IsEmpty())
        return;
    // The sum formulas go beside or below the selected range, and the sheet may grow for them; the
    // rebuild in formatDone brings the added row or column into the view.
    m_sheet->RangeSum(target(), kind);
    formatDone();
}

// ---- formula shortcuts ----

QString SheetDesigner::SumVertFormula(int row, int col)
{
    // For row 5 and a column lettered C this gives "=Sum(C5:C0)". The end of the range is the
    // literal row 0, not the number of a real row.
    const QString letters = ColumnName(col);
    return QStringLiteral("=Sum(") + letters + QString::number(row) + QLatin1Char(':') + letters
           + QStringLiteral("0)");
}

QString SheetDesigner::PageSubtotalFormula()
{
    // The separator is the full-width comma U+FF0C, written as an escape because it is easily
    // taken for the ASCII one. Code comparing this text with one that has an ASCII comma finds no
    // match.
    return QStringLiteral("=FieldPageCount(\"@SumP\"\uFF0C0)");
}

QString SheetDesigner::PageNumberFormula()
{
    // Text pieces and function results are joined with &, so on page 2 of 5 the cell reads "第2页
    // 共5页".
    return QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\"");
}

QString SheetDesigner::PrintTimeFormula()
{
    return QStringLiteral("=Now()");
}

// Uses only the first cell of the selection. With that cell in row 5 the formula starts at row 5
// and is written into row 6, over whatever stood there. The sheet is lengthened first if row 5 was
// its last, since a text set outside the sheet would be lost.
void SheetDesigner::SumVert()
{
    const Range r = target();
    if (!m_sheet || r.IsEmpty())
        return;
    if (r.row1 + 1 > m_sheet->Rows())
        m_sheet->SetRows(r.row1 + 1);
    m_sheet->SetCellText(r.row1 + 1, r.col1, SumVertFormula(r.row1, r.col1));
    formatDone();
}

// Only the first cell of the selection receives the formula, and its former text or value is
// replaced; PageNumber and PrintTime work the same way.
void SheetDesigner::PageSubtotal()
{
    const Range r = target();
    if (!m_sheet || r.IsEmpty())
        return;
    m_sheet->SetCellText(r.row1, r.col1, PageSubtotalFormula());
    formatDone();
}

void SheetDesigner::PageNumber()
{
    const Range r = target();
    if (!m_sheet || r.IsEmpty())
        return;
    m_sheet->SetCellText(r.row1, r.col1, PageNumberFormula());
    formatDone();
}

void SheetDesigner::PrintTime()
{
    const Range r = target();
    if (!m_sheet || r.IsEmpty())
        return;
    m_sheet->SetCellText(r.row1, r.col1, PrintTimeFormula());
    formatDone();
}

// ---- dialogs of the design commands ----

namespace {

SheetDesigner::ListChoiceHook& listChoiceHook()
{
    static SheetDesigner::ListChoiceHook hook;
    return hook;
}

SheetDesigner::CellFormatHook& cellFormatHook()
{
    static SheetDesigner::CellFormatHook hook;
    return hook;
}

struct NamedValue {
    int value;
    const char16_t* name;
};

// The entries appear in the boxes in the order of these tables. The numbers, not the positions,
// end up in the cell style, so entries can be reordered freely.
const NamedValue kNumberStyles[] = {
    {nsGeneral, u"常规"}, {nsNumber, u"数值"}, {nsPercent, u"百分比"}, {nsThousands, u"千分位"}, {nsText, u"文本"}};
const NamedValue kHorz[] = {{alAuto, u"按内容"}, {alNear, u"居左"}, {alCenter, u"居中"}, {alFar, u"居右"}};
const NamedValue kVert[] = {{alNear, u"居上"}, {alCenter, u"居中"}, {alFar, u"居下"}};
const NamedValue kTypes[] = {{ctNormal, u"普通单元"}, {ctFinanceHeader, u"财务表头"}, {ctFinance, u"财务表览"}};

// Fills a box from one of the tables, whose length N is taken from the array itself. The number
// travels as item data and is read back with currentData. If no entry matches the current value,
// the first one stays chosen.
template <size_t N>
QComboBox* namedBox(QWidget* parent, const NamedValue (&items)[N], int current)
{
    auto* box = new QComboBox(parent);
    for (const NamedValue& v : items) {
        box->addItem(QString::fromUtf16(v.name), v.value);
        if (v.value == current)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// The style carries the starting values in and the choice out, and the dialog leaves it untouched
// on cancel. OK writes six fields; font and colours pass through as they came.
bool runCellFormatDialog(QWidget* owner, CellStyle& style)
{
    if (const auto& hook = cellFormatHook())
        return hook(style);
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("单元设置"));
    QComboBox* kinds = namedBox(&dialog, kNumberStyles, style.numberStyle);
    auto* places = new QSpinBox(&dialog);
    places->setRange(0, 10);
    places->setValue(style.decimals);
    QComboBox* horz = namedBox(&dialog, kHorz, style.hAlign);
    QComboBox* vert = namedBox(&dialog, kVert, style.vAlign);
    QComboBox* type = namedBox(&dialog, kTypes, style.cellType);
    auto* wrap = new QCheckBox(QStringLiteral("文字自动换行"), &dialog);
    wrap->setChecked(style.wrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("显示格式："), kinds);
    form->addRow(QStringLiteral("小数位数："), places);
    form->addRow(QStringLiteral("水平对齐："), horz);
    form->addRow(QStringLiteral("垂直对齐："), vert);
    form->addRow(QStringLiteral("单元类型："), type);
    form->addRow(QString(), wrap);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    style.numberStyle = kinds->currentData().toInt();
    style.decimals = places->value();
    style.hAlign = horz->currentData().toInt();
    style.vAlign = vert->currentData().toInt();
    style.cellType = type->currentData().toInt();
    style.wrap = wrap->isChecked();
    return true;
}

} // namespace

SheetDesigner::ListChoiceHook SheetDesigner::SetListChoiceHook(ListChoiceHook hook)
{
    ListChoiceHook old = std::move(listChoiceHook());
    listChoiceHook() = std::move(hook);
    return old;
}

SheetDesigner::CellFormatHook SheetDesigner::SetCellFormatHook(CellFormatHook hook)
{
    CellFormatHook old = std::move(cellFormatHook());
    cellFormatHook() = std::move(hook);
    return old;
}

// Returns the position in the list counted from 0, or -1 for cancel. A hook is asked even for an
// empty list, and an answer outside the list is turned into -1, so callers may use a result of 0
// or more as an index directly.
int SheetDesigner::ChooseFromList(QWidget* owner, const QString& title, const QString& prompt, const QStringList& items)
{
    if (const auto& hook = listChoiceHook()) {
        const int i = hook(title, items);
        return i >= 0 && i < items.size() ? i : -1;
    }
    if (items.isEmpty())
        return -1;
    QDialog dialog(owner);
    dialog.setWindowTitle(title);
    auto* list = new QListWidget(&dialog);
    list->addItems(items);
    // The first entry is chosen beforehand, so pressing OK straight away gives 0.
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* box = new QVBoxLayout(&dialog);
    if (!prompt.isEmpty())
        box->addWidget(new QLabel(prompt, &dialog));
    box->addWidget(list);
    box->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

bool SheetDesigner::ChooseFunction()
{
    // The formula goes into the current cell only, not the whole selection, and the cell is fixed
    // before the dialog opens.
    const int r = CurrentRow(), c = CurrentCol();
    if (!m_sheet || !m_sheet->IsCell(r, c))
        return false;
    // What the sheet's formulas offer, with the text each puts into the cell.
    const QList<QPair<QString, QString>> functions = {
        {QStringLiteral("Sum  求和"), SumVertFormula(1, c)}, // the column down to the row above
        {QStringLiteral("FieldPageCount  分页小计"), PageSubtotalFormula()},
        {QStringLiteral("Page  页码"), QStringLiteral("=Page()")},
        {QStringLiteral("MaxPage  总页数"), QStringLiteral("=MaxPage()")},
        {QStringLiteral("第n页 共m页"), PageNumberFormula()},
        {QStringLiteral("Now  打印时间"), PrintTimeFormula()},
    };
    QStringList names;
    for (const auto& f : functions)
        names << f.first;
    // The names were added in the order of the function list, so the returned position picks the
    // matching formula there.
    const int i = ChooseFromList(this, QStringLiteral("函数列表"), QStringLiteral("请选择要插入当前单元的公式："), names);
    if (i < 0)
        return false;
    m_sheet->SetCellText(r, c, functions[i].second);
    formatDone();
    return true;
}

bool SheetDesigner::ChoosePageSetup()
{
    if (!m_sheet)
        return false;
    // The dialog works on a copy, which goes back to the sheet on OK only; a cancelled dialog
    // therefore does not mark the template modified.
    PageSetup page = m_sheet->Page();
    if (!RunPageSetupDialog(page, this))
        return false;
    m_sheet->SetPage(page);
    formatDone();
    return true;
}

bool SheetDesigner::ChooseCellFormat()
{
    const Range t = target();
    if (!m_sheet || t.IsEmpty())
        return false;
    // The choice is compared with the current cell, not with each selected one. If the current
    // cell is centred and the others are left-aligned, changing just the wrap setting leaves all
    // alignments alone; levelling them takes a choice that differs from the current cell.
    const CellStyle now = CurrentStyle();
    CellStyle s = now;
    if (!runCellFormatDialog(this, s))
        return false;
    // Only what the dialog holds changes; fonts and colours stay each cell's own.
    if (s.numberStyle != now.numberStyle || s.decimals != now.decimals)
        m_sheet->SetNumberStyle(t, s.numberStyle, s.decimals);
    if (s.hAlign != now.hAlign)
        m_sheet->SetHorzAlign(t, s.hAlign);
    if (s.vAlign != now.vAlign)
        m_sheet->SetVertAlign(t, s.vAlign);
    if (s.wrap != now.wrap)
        m_sheet->SetWordWrap(t, s.wrap);
    if (s.cellType != now.cellType) {
        if (s.cellType == ctFinanceHeader)
            m_sheet->SetCellFinanceHeadType(t);
        else if (s.cellType == ctFinance)
            m_sheet->SetCellFinanceType(t);
        else
            for (int row = t.row1; row <= t.row2; ++row)
                for (int col = t.col1; col <= t.col2; ++col)
                    m_sheet->SetCellNormalType(row, col);
    }
    formatDone();
    return true;
}

// ---- template state ----

bool SheetDesigner::IsModified() const { return m_sheet && m_sheet->IsModified(); }
void SheetDesigner::SetModified(bool modified)
{
    if (m_sheet)
        m_sheet->SetModified(modified);
}
QString SheetDesigner::Snapshot() const { return m_sheet ? m_sheet->Snapshot() : QString(); }

bool SheetDesigner::Restore(const QString& snapshot)
{
    if (!m_sheet)
        return false;
    // The whole sheet may have been replaced, with its size, merges and selection, so the full
    // reload follows. After a failure the sheet is unchanged and the reload merely draws it again.
    const bool ok = m_sheet->Restore(snapshot);
    Reload();
    return ok;
}

// ---- context menu ----

void SheetDesigner::AddContextMenuItem(const QString& caption, const QString& command, int kind, bool checked)
{
    // Kind 3 is a separator, whose caption and command are not used in the menu; kind 2 is an
    // entry with a tick set from checked; other kinds are plain entries. The list is read when the
    // next menu is built, so a menu already open does not change.
    m_menu.append({caption, command, kind, checked});
}

void SheetDesigner::RemoveContextMenuItem(const QString& caption)
{
    // Goes backwards because removeAt moves the later entries forward; a forward loop would skip
    // the one after each removal. All items with this caption go, not just the first.
    for (int i = int(m_menu.size()) - 1; i >= 0; --i)
        if (m_menu[i].caption == caption)
            m_menu.removeAt(i);
}

void SheetDesigner::ClearContextMenu() { m_menu.clear(); }

// The signal goes out first and for any command, so a window can handle its own ones even without
// a sheet. Because a listener may have changed the sheet or the cell, both are read after it.
// Commands are recognised by a name contained anywhere in the text, so surrounding text does no
// harm.
void SheetDesigner::RunContextCommand(const QString& command)
{
    emit ContextCommand(command);
    if (!m_sheet)
        return;
    const int r = CurrentRow(), c = CurrentCol();
    if (command.contains(QLatin1String("OnSetCellUserStringValue"))) {
        if (!m_sheet->IsCell(r, c))
            return;
        bool ok = false;
        const QString s = ui::Ui().InputBox(QStringLiteral("请输入单元格的用户自定义字符串："),
                                            QStringLiteral("设置用户自定义字符串"), m_sheet->CellUserString(r, c), &ok);
        // OK with an empty input is accepted and clears the user string; for the numeric value
        // below, an empty input means no change.
        if (ok)
            SetCellUserString(r, c, s);
    } else if (command.contains(QLatin1String("OnSetCellUserValue"))) {
        if (!m_sheet->IsCell(r, c))
            return;
        bool ok = false;
        const QString s = ui::Ui().InputBox(QStringLiteral("请输入单元格的用户自定义数值："),
                                            QStringLiteral("设置用户自定义数值"),
                                            QString::number(m_sheet->CellUserValue(r, c)), &ok);
        // Cancel or blank input keeps the old value; to clear it, 0 has to be entered. The
        // conversion ignores the system's number format: " 12.5 " is taken as 12.5, while "12,5"
        // brings up the message and changes nothing.
        if (!ok || s.trimmed().isEmpty())
            return;
        bool number = false;
        const double v = s.trimmed().toDouble(&number);
        if (!number) {
            ui::MsgBox(QStringLiteral("请输入数值！"), ui::vbExclamation);
            return;
        }
        SetUserValue(Range::Cell(r, c), v);
    } else if (command.contains(QLatin1String("OnChooseFont"))) {
        QFont f(FontName());
        f.setPointSizeF(FontSize());
        f.setBold(Bold());
        f.setItalic(Italic());
        f.setUnderline(Underline());
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, f, this, QStringLiteral("设置单元字体"));
        if (!ok)
            return;
        // The five properties are set on the sheet directly and the view is rebuilt once at the
        // end. Going through SetFontName, SetBold and the others of this class would rebuild it
        // five times.
        const Range t = target();
        m_sheet->SetFontName(t, chosen.family());
        m_sheet->SetFontSize(t, chosen.pointSizeF());
        m_sheet->SetBold(t, chosen.bold());
        m_sheet->SetItalic(t, chosen.italic());
        m_sheet->SetUnderline(t, chosen.underline());
        formatDone();
    } else if (command.contains(QLatin1String("OnSetCellShowStyle"))) {
        ChooseNumberStyle();
    } else if (command.contains(QLatin1String("AutoWrap"))) {
        // One state is read, reversed and written to the whole selection, so a mixed selection
        // becomes uniform.
        SetWordWrap(!WordWrap());
    }
}

// Builds a new menu on each call, with the built-in entries first and the added ones after them.
// It belongs to the parent, so a caller that opens it often should have it deleted on closing, as
// the constructor does.
QMenu* SheetDesigner::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Built-in entries call the designer's methods directly and send no ContextCommand signal;
    // only the added entries below go through RunContextCommand. Entries are greyed out when the
    // designer is read-only or has no sheet at the moment of building.
    auto add = [this, menu](const QString& text, auto fn) {
        QAction* a = menu->addAction(text, this, fn);
        a->setEnabled(m_editable && m_sheet);
    };
    add(QStringLiteral("前插行"), [this] { InsertRow(); });
    add(QStringLiteral("前插列"), [this] { InsertCol(); });
    add(QStringLiteral("删除行"), [this] { DeleteRows(); });
    add(QStringLiteral("删除列"), [this] { DeleteCols(); });
    menu->addSeparator();
    add(QStringLiteral("单元组合"), [this] { Merge(true); });
    add(QStringLiteral("单元取消组合"), [this] { Merge(false); });
    add(QStringLiteral("清除单元"), [this] { ClearCells(); });
    for (const MenuItem& item : m_menu) {
        if (item.kind == 3) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(item.caption);
        a->setEnabled(m_editable && m_sheet);
        if (item.kind == 2) {
            a->setCheckable(true);
            a->setChecked(item.checked);
        }
        // The command is copied into the handler, since item refers into m_menu, which may be
        // changed or cleared while the menu is open.
        const QString command = item.command;
        connect(a, &QAction::triggered, this, [this, command] { RunContextCommand(command); });
    }
    return menu;
}

} // namespace report

/*
 * Shows a list model in two stacked panes, an icon/list pane and a report pane, which share one Qt
 * item model. Changes in the list model arrive through ListItemModel, which announces them to Qt
 * and has the view put back icon places, settings and selection. Input goes the other way: a pane
 * hands its mouse, key and drag events to the view, which calls the model's Operator functions and
 * decides whether the pane's own handling still runs. The flags m_syncing, m_inMouse and
 * m_changing keep the view's own updates from being taken for choices of the operator. Event
 * handlers run inside these calls and may delete the list, so the press and key paths check for
 * that before they go on.
 */
#include "platform/listview/ListView.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QAbstractTableModel>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include "platform/ui/DropEffects.h"
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPixmap>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace listview {

using detail::ItemData;

namespace {

Qt::Alignment alignmentOf(int alignment)
{
    switch (alignment) {
    case lvwColumnRight: return Qt::AlignRight | Qt::AlignVCenter;
    case lvwColumnCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A pane passes the operator's input to the list view before its own handling.
template <class Base>
class Pane : public Base {
public:
    explicit Pane(ListView* owner) : Base(owner), o(owner) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The pane's own handling is passed as a call, so that the view can run it between
        // MouseDown and the selection of the item.
        o->paneMousePress(this, e, [&] { Base::mousePressEvent(e); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The pane finishes first and the event goes out last, so nothing here uses the pane once
        // a handler has run.
        Base::mouseReleaseEvent(e);
        o->paneMouseRelease(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPointer<QWidget> alive(this); // a MouseMove handler may delete the list
        o->paneMouseMove(e);
        if (alive)
            Base::mouseMoveEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        Base::mouseDoubleClickEvent(e);
        o->paneDoubleClick();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // True means that the key was swallowed, that a changed key has already gone to the base
        // class, or that the list is gone. In all three cases the pane must not handle the event
        // again.
        if (!o->paneKeyPress(this, e, [this](QKeyEvent* k) { Base::keyPressEvent(k); }))
            Base::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (!o->paneKeyRelease(e))
            Base::keyReleaseEvent(e);
    }
    void startDrag(Qt::DropActions actions) override
    {
        // False leaves the drag to Qt, which in the icon view moves the icons.
        if (!o->paneStartDrag(actions))
            Base::startDrag(actions);
    }
    ListView* o;
};

// The icon pane, with the icon places open to the list view.
class ListPane : public Pane<QListView> {
public:
    using Pane<QListView>::Pane;
    using QListView::rectForIndex;
    using QListView::setPositionForIndex;

    QRect visualRect(const QModelIndex& index) const override
    {
        // A place may still be waiting for the queued flush, and Qt would answer with its own
        // layout instead of the model's Left and Top.
        o->flushPositions();
        return QListView::visualRect(index);
    }
    QModelIndex indexAt(const QPoint& point) const override
    {
        o->flushPositions();
        return QListView::indexAt(point);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        o->flushPositions();
        QListView::paintEvent(e);
    }
};

// The cast holds because init creates m_list as a ListPane.
ListPane* listPaneOf(QListView* list) { return static_cast<ListPane*>(list); }

} // namespace

// The item-model face of a ListViewModel: one row per item, column 0 the
// item text, the next columns the sub-items of the column headers.
class ListItemModel : public QAbstractTableModel, public detail::ListListener {
public:
    ListItemModel(ListViewModel* model, ListView* view) : QAbstractTableModel(view), m(model), v(view)
    {
        m->addListener(this);
    }
    ~ListItemModel() override
    {
        // The pointer is null here if the model went first, since modelDestroyed has cleared it.
        if (m)
            m->removeListener(this);
    }

    ItemData* itemOf(const QModelIndex& index) const
    {
        // Null stands for a list that is gone, an invalid index or a row past the end, so callers
        // test the result.
        return m && index.isValid() && index.row() < m->items().size() ? m->items()[index.row()].get() : nullptr;
    }
    // Item positions count from 1 and Qt rows from 0: the item with index 5 is in row 4. This
    // relies on the list model renumbering its items before it announces the end of a change.
    QModelIndex indexOf(ItemData* item) const
    {
        // Only a live item of this view's list has an index.
        return item && m && item->model == m ? index(item->index - 1, 0) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return m && !parent.isValid() ? int(m->items().size()) : 0;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // At least one column is reported, so that the item texts show in a list without column
        // headers.
        return m && !parent.isValid() ? std::max(1, int(m->headers().size())) : 0;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        ItemData* item = itemOf(index);
        if (!item)
            return {};
        // The header decides which text its column shows: a subItemIndex of 0 gives the item text,
        // 2 gives subItems[1]. A column without a header uses its own number, and a sub-item that
        // was never set shows as empty text.
        const int sub = index.column() < m->headers().size() ? m->headers()[index.column()]->subItemIndex
                                                             : index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (sub == 0)
                return item->text;
            return sub <= item->subItems.size() ? item->subItems[sub - 1] : QString();
        case Qt::DecorationRole: {
            if (index.column() != 0)
                return {};
            const QImage picture = m->PictureOf(ListItem::fromData(item));
            return picture.isNull() ? QVariant() : QVariant(QPixmap::fromImage(picture));
        }
        case Qt::TextAlignmentRole:
            if (m->View() == lvwReport && index.column() < m->headers().size())
                return int(alignmentOf(m->headers()[index.column()]->alignment));
            return {};
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!m || orientation != Qt::Horizontal || section >= m->headers().size())
            return {};
        if (role == Qt::DisplayRole)
            return m->headers()[section]->text;
        if (role == Qt::TextAlignmentRole)
            return int(alignmentOf(m->headers()[section]->alignment));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!itemOf(index))
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        // Ending an edit writes the item text, so the sub-item columns are not editable.
        if (index.column() == 0)
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!itemOf(index) || role != Qt::EditRole)
            return false;
        // The index is only checked here. The text goes to the item whose edit the model has noted
        // as begun, and false comes back if AfterLabelEdit cancels.
        return m->OperatorEndLabelEdit(value.toString());
    }

    // ListListener
    void beginInsert(int row) override
    {
        // Counted up before Qt hears of the rows: the panes may move their current index during
        // the change, and a count above 0 stops that from selecting another item in the model.
        ++v->m_changing;
        beginInsertRows({}, row, row);
    }
    void endInsert() override
    {
        endInsertRows();
        --v->m_changing;
        v->schedulePositions();
    }
    void beginRemove(int row) override
    {
        ++v->m_changing;
        beginRemoveRows({}, row, row);
    }
    void endRemove() override
    {
        endRemoveRows();
        --v->m_changing;
        v->schedulePositions();
        // Qt moves the current index to a neighbour when the current row goes. This puts back what
        // the model has selected, which may be nothing.
        v->syncSelection();
    }
    void beginReset() override
    {
        ++v->m_changing;
        beginResetModel();
    }
    void endReset() override
    {
        endResetModel();
        --v->m_changing;
        // A reset makes the panes forget their selection and may have changed the columns, so
        // widths, sort mark, icon places and selection are set again.
        v->applySettings();
        v->syncSelection();
    }
    void itemChanged(ItemData* item) override
    {
        const QModelIndex first = indexOf(item);
        if (first.isValid())
            emit dataChanged(first, index(first.row(), columnCount() - 1));
    }
    void positionsChanged() override { v->schedulePositions(); }
    void selectionChanged() override { v->syncSelection(); }
    void settingsChanged() override
    {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        // Pictures and alignment depend on the settings, so all cells are announced as changed. An
        // empty list is left out because its last row would be -1.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        v->applySettings();
    }
    void labelEditRequested(ItemData* item) override { v->openLabelEditor(item); }
    void modelDestroyed() override
    {
        beginResetModel();
        // Cleared inside the reset, so that Qt finds 0 rows and 0 columns when it asks again and
        // the destructor does not call a model that is gone.
        m = nullptr;
        endResetModel();
        v->modelGone();
    }

    ListViewModel* m;
    ListView* v;
};

namespace {

// Raises BeforeLabelEdit as the operator opens a label editor.
class LabelDelegate : public QStyledItemDelegate {
public:
    explicit LabelDelegate(ListView* view) : QStyledItemDelegate(view), v(view) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!v->Model())
            return nullptr;
        // For an edit opened by program, StartLabelEdit has already raised BeforeLabelEdit, so it
        // is not raised a second time. When the model refuses, no editor is returned and Qt opens
        // none.
        if (!v->programEdit() && !v->Model()->OperatorBeginLabelEdit(v->itemAt(index)))
            return nullptr;
        // The flag serves one editor; the next one the operator opens has to ask the model.
        v->clearProgramEdit();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    ListView* v;
};

} // namespace

// Without a model from the caller the view makes its own as a child object, which Qt deletes along
// with the view.
ListView::ListView(QWidget* parent) : QWidget(parent), m_model(new ListViewModel(this)) { init(); }

ListView::ListView(ListViewModel* model, QWidget* parent) : QWidget(parent), m_model(model) { init(); }

ListView::~ListView()
{
    // The hit tester holds this view and a caller's model may outlive it, so it is cleared first.
    // The panes then let go of the item model, and deleting that here takes it off the model's
    // listeners while the view's members still exist, not later when Qt deletes the child objects.
    if (m_model)
        m_model->setHitTester({});
    m_list->setModel(nullptr);
    m_report->setModel(nullptr);
    delete m_items;
    m_items = nullptr;
}

void ListView::init()
{
    m_items = new ListItemModel(m_model, this);
    m_list = new ListPane(this);
    m_report = new Pane<QTreeView>(this);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_report);
    m_report->setRootIsDecorated(false);
    m_report->setUniformRowHeights(true);
    m_report->setItemsExpandable(false);
    m_report->header()->setSectionsClickable(true);
    m_report->header()->setStretchLastSection(false);
    for (QAbstractItemView* pane : {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_report)}) {
        pane->setModel(m_items);
        pane->setItemDelegate(new LabelDelegate(this));
        pane->setSelectionMode(QAbstractItemView::SingleSelection);
        pane->setMouseTracking(true);
        connect(pane->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    // Escape closes the editor without a call to setData, so the model has to be
                    // told here that the edit is over.
                    if (hint == QAbstractItemDelegate::RevertModelCache && m_model)
                        m_model->OperatorCancelLabelEdit();
                });
        connect(pane->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    // The keyboard moved the selection: the model follows, without an event.
                    if (!m_syncing && !m_inMouse && !m_changing && m_model && current.isValid()) {
                        // SetSelectedItem comes back through syncSelection, which sets the current
                        // index of both panes. The flag stops those moves from entering here
                        // again.
                        m_syncing = true;
                        m_model->SetSelectedItem(itemAt(current));
                        m_syncing = false;
                    }
                });
    }
    connect(m_report->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Sections count from 0 and column headers from 1, so a click on section 2 reports header
        // 3.
        if (m_model && section < m_model->ColumnHeaders().Count())
            m_model->OperatorColumnClick(m_model->ColumnHeaders().Item(section + 1));
    });
    connect(m_report->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // applySettings sets m_syncing while it applies the widths. Without this test its pixel
        // sizes would be turned back into twips and written over the model's widths.
        if (m_model && !m_syncing)
            m_model->setHeaderWidthFromView(section, ui::ToTwips(size));
    });
    connect(m_list, &QListView::indexesMoved, this, [this](const QModelIndexList& moved) {
        if (!m_model || m_model->View() != lvwIcon)
            return;
        for (const QModelIndex& i : moved) {
            const ListItem item = itemAt(i);
            if (!item)
                continue;
            // This rectangle is in the coordinates of the whole contents, not of the visible part,
            // so a move in a scrolled list still gives the right Left and Top.
            const QRect r = listPaneOf(m_list)->rectForIndex(i);
            m_model->OperatorMoveItem(item, ui::ToTwips(r.x()), ui::ToTwips(r.y()));
        }
    });
    // The pane is chosen at the time of the call, so HitTest follows a later change of View. A
    // point with no item under it gives an empty ListItem.
    m_model->setHitTester([this](double x, double y) {
        QAbstractItemView* pane = currentPane();
        return itemAt(pane->indexAt(QPoint(ui::ToPixels(x), ui::ToPixels(y))));
    });
    applySettings();
    syncSelection();
}

void ListView::modelGone()
{
    m_model = nullptr;
}

QAbstractItemView* ListView::currentPane() const
{
    return m_model && m_model->View() == lvwReport ? static_cast<QAbstractItemView*>(m_report)
                                                   : static_cast<QAbstractItemView*>(m_list);
}

QModelIndex ListView::indexOfItem(const ListItem& item) const { return m_items->indexOf(item.data()); }

ListItem ListView::itemAt(const QModelIndex& index) const { return ListItem::fromData(m_items->itemOf(index)); }

void ListView::applySettings()
{
    if (!m_model)
        return;
    const int view = m_model->View();
    m_stack->setCurrentWidget(currentPane());
    const ui::ImageList* images = view == lvwIcon ? m_model->Icons() : m_model->SmallIcons();
    const QSize iconSize = images ? images->ImageSize() : (view == lvwIcon ? QSize(32, 32) : QSize(16, 16));
    const auto triggers = m_model->LabelEdit() == lvwAutomatic
                              ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                              : QAbstractItemView::NoEditTriggers;
    switch (view) {
    case lvwIcon:
        m_list->setViewMode(QListView::IconMode);
        m_list->setMovement(QListView::Free);
        // Fixed keeps the icons at their places when the list is resized; with Adjust, QListView
        // would lay them out again.
        m_list->setResizeMode(QListView::Fixed);
        m_list->setWrapping(true);
        m_list->setGridSize(ui::SizeFromTwips(m_model->IconSpacing().width(), m_model->IconSpacing().height()));
        break;
    case lvwSmallIcon:
    case lvwList:
        m_list->setViewMode(QListView::ListMode);
        m_list->setMovement(QListView::Static);
        m_list->setFlow(view == lvwSmallIcon ? QListView::LeftToRight : QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setResizeMode(QListView::Adjust);
        // An empty size turns the grid off, which would otherwise stay from the icon view.
        m_list->setGridSize(QSize());
        break;
    default: {
        m_report->setIconSize(iconSize);
        // The old value is put back afterwards instead of false, because this can run while
        // another sync is under way.
        const bool was = m_syncing;
        m_syncing = true;
        for (int c = 0; c < m_model->headers().size(); ++c)
            m_report->header()->resizeSection(c, ui::ToPixels(m_model->headers()[c]->width));
        m_syncing = was;
        m_report->header()->setVisible(m_model->ColumnHeaders().Count() > 0);
        m_report->header()->setSortIndicatorShown(m_model->Sorted());
        if (m_model->Sorted()) {
            // The column stays at -1 if no header shows the sort key, and Qt then draws no sort
            // mark.
            int column = -1;
            for (int c = 0; c < m_model->headers().size(); ++c)
                if (m_model->headers()[c]->subItemIndex == m_model->SortKey())
                    column = c;
            m_report->header()->setSortIndicator(column, m_model->SortOrder() == lvwDescending ? Qt::DescendingOrder
                                                                                               : Qt::AscendingOrder);
        }
        break;
    }
    }
    m_list->setIconSize(iconSize);
    m_list->setEditTriggers(triggers);
    m_report->setEditTriggers(triggers);
    // This has to follow the switch above, since setMovement turns dragging on or off by itself.
    // The icon view needs dragging in both drag modes, as the operator moves icons with it.
    m_list->setDragEnabled(view == lvwIcon || m_model->OLEDragMode() == ccOLEDragAutomatic);
    m_report->setDragEnabled(m_model->OLEDragMode() == ccOLEDragAutomatic);

    QCursor cursor;
    switch (m_model->MousePointer()) {
    case ccArrow: cursor = QCursor(Qt::ArrowCursor); break;
    case ccCross: cursor = QCursor(Qt::CrossCursor); break;
    case ccIBeam: cursor = QCursor(Qt::IBeamCursor); break;
    case ccHourglass: cursor = QCursor(Qt::WaitCursor); break;
    case ccCustom:
        cursor = m_model->MouseIcon().isNull() ? QCursor(Qt::PointingHandCursor)
                                               : QCursor(QPixmap::fromImage(m_model->MouseIcon()));
        break;
    default: break;
    }
    for (QAbstractItemView* pane : {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_report)}) {
        // Unsetting lets the pane take the cursor of its parent widgets again, which a plain arrow
        // cursor would cover.
        if (m_model->MousePointer() == ccDefault)
            pane->viewport()->unsetCursor();
        else
            pane->viewport()->setCursor(cursor);
    }
    // A size of 0 or less leaves the font as it is. The font is set on the list view and passes
    // from there to the panes.
    if (m_model->FontSize() > 0) {
        QFont f = font();
        f.setPointSizeF(m_model->FontSize());
        setFont(f);
    }
    // This comes last because the view mode and grid size set above make QListView lay out the
    // icons afresh.
    applyPositions();
}

// Each change of the rows makes QListView forget every icon place, and each
// place given to it may lay the list out again: the places are put back once
// for a run of changes, before the list paints or answers where an icon is.
void ListView::schedulePositions()
{
    if (!m_model || m_model->View() != lvwIcon)
        return;
    m_positionsPending = true;
    if (m_flushQueued)
        return;
    // 500 inserts in a row queue one call, not 500. If a paint puts the icons in place before that
    // call runs, it finds nothing pending and does nothing.
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushQueued = false;
            flushPositions();
        },
        Qt::QueuedConnection);
}

void ListView::flushPositions()
{
    // The panes' visualRect and indexAt come here too, so m_placing stops a geometry question
    // asked during applyPositions from starting it again.
    if (m_positionsPending && !m_placing)
        applyPositions();
}

void ListView::applyPositions()
{
    if (!m_model || m_model->View() != lvwIcon || m_placing)
        return;
    m_positionsPending = false;
    m_placing = true;
    for (const auto& item : m_model->items())
        listPaneOf(m_list)->setPositionForIndex(QPoint(ui::ToPixels(item->left), ui::ToPixels(item->top)),
                                    m_items->indexOf(item.get()));
    m_placing = false;
    m_list->viewport()->update();
}

void ListView::syncSelection()
{
    if (!m_model)
        return;
    const QModelIndex i = indexOfItem(m_model->SelectedItem());
    const bool was = m_syncing;
    m_syncing = true;
    // Both panes are set, so that the selection is right when the View changes to the other one.
    for (QAbstractItemView* pane : {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_report)}) {
        if (i.isValid()) {
            pane->setCurrentIndex(i);
        } else {
            pane->clearSelection();
            // clearSelection leaves the current index where it was, so this clears it too.
            pane->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
    m_syncing = was;
}

void ListView::openLabelEditor(ItemData* item)
{
    const QModelIndex i = m_items->indexOf(item);
    if (!i.isValid())
        return;
    // The flag tells LabelDelegate not to ask the model again. It is also cleared below, for the
    // case that edit() does not get as far as making an editor.
    m_programEdit = true;
    currentPane()->edit(i);
    m_programEdit = false;
}

void ListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reportArea();
}

void ListView::reportArea()
{
    // The icon pane is measured whichever pane shows, as the area decides how many icon cells fit
    // in a row or column.
    if (m_model)
        m_model->SetArrangeArea(QSize(ui::ToTwips(m_list->viewport()->width()), ui::ToTwips(m_list->viewport()->height())));
}

// The order is MouseDown, the pane's own handling, then for the left button the selection with
// ItemClick and Click.
void ListView::paneMousePress(QAbstractItemView* pane, QMouseEvent* event, const std::function<void()>& base)
{
    if (!m_model) {
        base();
        return;
    }
    // A handler may delete the list (its form goes): then it stops here.
    const QPointer<ListView> alive(this);
    const QPoint pos = event->position().toPoint();
    m_model->OperatorMouseDown(ui::ButtonFromQt(event->button()), ui::ShiftFromQt(event->modifiers()),
                               ui::ToTwips(pos.x()), ui::ToTwips(pos.y()));
    if (!alive)
        return;
    // Looked up after MouseDown, whose handler may have changed the rows, and before the pane's
    // own handling.
    const QModelIndex hit = pane->indexAt(pos);
    // The pane moves its current index inside base(). The flag keeps that from selecting in the
    // model, so that OperatorClick below makes the selection and raises ItemClick with it.
    m_inMouse = true;
    base();
    if (!alive)
        return;
    m_inMouse = false;
    if (!m_model)
        return;
    if (event->button() != Qt::LeftButton) {
        // Another button selects the item under the pointer, so that a
        // pop-up menu opened from MouseDown acts on it, but is no ItemClick.
        if (hit.isValid())
            m_model->SetSelectedItem(itemAt(hit));
        syncSelection();
        return;
    }
    m_syncing = true;
    m_model->OperatorClick(itemAt(hit));
    if (!alive)
        return;
    m_syncing = false;
    // A press on empty space leaves the model's selection alone while the pane may have dropped
    // its own; this shows it again.
    syncSelection();
}

void ListView::paneMouseRelease(QMouseEvent* event)
{
    if (!m_model)
        return;
    const QPoint pos = event->position().toPoint();
    m_model->OperatorMouseUp(ui::ButtonFromQt(event->button()), ui::ShiftFromQt(event->modifiers()),
                             ui::ToTwips(pos.x()), ui::ToTwips(pos.y()));
}

void ListView::paneMouseMove(QMouseEvent* event)
{
    if (!m_model)
        return;
    const QPoint pos = event->position().toPoint();
    // Qt reports no single button for a move, so the buttons held down are passed, unlike in press
    // and release.
    m_model->OperatorMouseMove(ui::ButtonFromQt(event->buttons()), ui::ShiftFromQt(event->modifiers()),
                               ui::ToTwips(pos.x()), ui::ToTwips(pos.y()));
}

void ListView::paneDoubleClick()
{
    if (m_model)
        m_model->OperatorDblClick();
}

// KeyDown is raised first, then KeyPress if the key has a character. A handler that sets either
// value to 0 swallows the key; after a 0 from KeyDown there is no KeyPress. False hands the
// unchanged event back to the pane.
bool ListView::paneKeyPress(QAbstractItemView*, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base)
{
    if (!m_model)
        return false;
    const QPointer<ListView> alive(this); // a handler may delete the list
    const int shift = ui::ShiftFromQt(event->modifiers());
    const int code = ui::KeyCodeFromQt(event->key());
    int newCode = code;
    if (code != 0) {
        newCode = m_model->OperatorKeyDown(code, shift);
        if (!alive || newCode == 0) {
            event->accept();
            return true;
        }
    }
    const int ascii = ui::KeyAsciiFromEvent(*event);
    if (ascii != 0 && m_model) {
        const int typed = m_model->OperatorKeyPress(ascii);
        if (!alive || typed == 0) {
            event->accept();
            return true;
        }
        // If a handler turns 97 into 65, the pane gets a typed A instead of a. A changed character
        // goes before a key code changed in KeyDown, which is then not sent.
        if (typed != ascii) {
            QKeyEvent other = ui::TypedKeyEvent(typed, event->modifiers());
            base(&other);
            event->setAccepted(other.isAccepted());
            return true;
        }
    }
    // The character was left alone or there was none, so the key that KeyDown put in goes to the
    // pane in place of the pressed one.
    if (newCode != code) {
        QKeyEvent changed(QEvent::KeyPress, ui::QtKeyFromKeyCode(newCode), event->modifiers());
        base(&changed);
        event->setAccepted(changed.isAccepted());
        return true;
    }
    return false;
}

bool ListView::paneKeyRelease(QKeyEvent* event)
{
    const int code = ui::KeyCodeFromQt(event->key());
    if (!m_model || code == 0)
        return false;
    const QPointer<ListView> alive(this);
    // A deleted list also answers true, so that the pane does not go on to its base class.
    if (m_model->OperatorKeyUp(code, ui::ShiftFromQt(event->modifiers())) == 0 || !alive) {
        event->accept();
        return true;
    }
    return false;
}

bool ListView::paneStartDrag(Qt::DropActions supportedActions)
{
    if (!m_model || m_model->OLEDragMode() != ccOLEDragAutomatic)
        return false; // the icons' own moving
    auto* data = new QMimeData;
    const ListItem item = m_model->SelectedItem();
    if (item)
        data->setText(item.Text());
    const int allowed = m_model->OperatorStartDrag(data, ui::EffectsFromActions(supportedActions));
    // With no drag to take it over, the data is deleted here; otherwise setMimeData gives it to
    // the drag. True still goes back, so that the pane does not start a drag of its own.
    if (allowed == vbDropEffectNone) {
        delete data;
        return true;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(ui::ActionsFromEffects(allowed));
    return true;
}

} // namespace listview

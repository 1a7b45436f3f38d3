/*
 * Shows a TreeModel in a QTreeView and turns mouse, keyboard, label-edit and drag input into the
 * model's Operator calls. TreeItemModel answers Qt's queries straight from the node data, and its
 * listener half passes model changes on so that the view follows in rows, selection and expansion.
 * Qt reports those changes through the same callbacks as operator input, so shared marks tell them
 * apart: m_syncing while model state is copied into the view, m_changing while rows or focus
 * change, m_inMouse while the base view handles a press. Handlers may delete the view, hence the
 * QPointer checks after calls into the model.
 */
#include "platform/tree/TreeView.h"

#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include "platform/ui/DropEffects.h"
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

namespace tree {

using detail::NodeData;

// The item-model face of a TreeModel, for QTreeView.
class TreeItemModel : public QAbstractItemModel, public detail::TreeListener {
public:
    TreeItemModel(TreeModel* model, TreeView* view) : QAbstractItemModel(view), m(model), v(view)
    {
        m->addListener(this);
    }
    ~TreeItemModel() override
    {
        // After modelDestroyed the pointer is null and there is no list left to leave.
        if (m)
            m->removeListener(this);
    }

    // An index carries the bare NodeData pointer and does not keep the node alive. Removals must
    // therefore run between beginRemove and endRemove, or inside a reset, so that Qt drops its
    // indexes in time.
    static NodeData* nodeOf(const QModelIndex& index) { return static_cast<NodeData*>(index.internalPointer()); }
    // Only a live node of this view's tree has an index.
    QModelIndex indexOf(NodeData* n) const { return n && m && n->model == m ? createIndex(n->row, 0, n) : QModelIndex(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (!m || column != 0 || row < 0)
            return {};
        // An invalid parent stands for the top level, which has no NodeData of its own.
        const auto& siblings = parent.isValid() ? nodeOf(parent)->children : m->topLevel();
        return row < siblings.size() ? createIndex(row, 0, siblings[row].get()) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        // The parent's index is built from its stored row. Qt compares indexes by row, column and
        // pointer, so a stale row would make two indexes of one node differ.
        NodeData* p = nodeOf(child)->parent;
        return p ? createIndex(p->row, 0, p) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Only column 0 has children, as Qt expects of a tree.
        if (!m || parent.column() > 0)
            return 0;
        return int(parent.isValid() ? nodeOf(parent)->children.size() : m->topLevel().size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m || !index.isValid())
            return {};
        NodeData* n = nodeOf(index);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return n->text;
        case Qt::DecorationRole: {
            const QIcon icon = m->IconOf(Node::fromData(n));
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        case Qt::CheckStateRole:
            // No value, rather than Unchecked, is what makes the delegate draw no box at all.
            if (!m->Checkboxes())
                return {};
            return n->checked ? Qt::Checked : Qt::Unchecked;
        // The drop target borrows the selection colours of the active window, since the tree often
        // has no focus while something is dragged over it.
        case Qt::BackgroundRole:
            if (m->DropHighlight().data() == n)
                return v->palette().brush(QPalette::Active, QPalette::Highlight);
            return {};
        case Qt::ForegroundRole:
            if (m->DropHighlight().data() == n)
                return v->palette().brush(QPalette::Active, QPalette::HighlightedText);
            return {};
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The invalid index is the empty area below the nodes; it accepts drops too.
        if (!m || !index.isValid())
            return Qt::ItemIsDropEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        if (m->Checkboxes())
            f |= Qt::ItemIsUserCheckable;
        if (m->OLEDragMode() == ccOLEDragAutomatic)
            f |= Qt::ItemIsDragEnabled;
        if (m->OLEDropMode() == ccOLEDropManual)
            f |= Qt::ItemIsDropEnabled;
        return f;
    }
    // Receives what the delegate commits: a click on a check box or the text of a label editor.
    // Both go through the Operator methods, so the control's events are raised for them.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!m || !index.isValid())
            return false;
        const Node node = Node::fromData(nodeOf(index));
        if (role == Qt::CheckStateRole) {
            const bool checked = value.toInt() == Qt::Checked;
            // OperatorCheck toggles, so it may run only when the wanted state differs: Checked for
            // a node already checked would otherwise clear the mark.
            if (checked != node.Checked())
                m->OperatorCheck(node);
            return true;
        }
        // The index is not handed on, because the edit was begun on the model beforehand. A false
        // answer means that the node took no text.
        if (role == Qt::EditRole)
            return m->OperatorEndLabelEdit(value.toString());
        return false;
    }

    // TreeListener
    void beginInsert(NodeData* parent, int row) override
    {
        // Raised before Qt hears of the rows: the base view may move its current index meanwhile,
        // and currentChanged must not take that for an operator's choice. It is a counter, so
        // nested changes work.
        ++v->m_changing;
        beginInsertRows(indexOf(parent), row, row);
    }
    void endInsert(NodeData* node) override
    {
        endInsertRows();
        --v->m_changing;
        // The parent may have been marked expanded before this child existed, so its state is
        // compared again now that it has a row to show.
        if (node->parent)
            v->syncExpanded(node->parent);
        // New rows start collapsed in the view. A moved subtree comes in with its expansion marks,
        // which are applied to all its levels here.
        v->applyExpanded(node);
        // A moved subtree may hold the selected node.
        for (NodeData* s = m->SelectedItem().data(); s; s = s->parent)
            if (s == node) {
                v->syncSelection();
                break;
            }
    }
    void beginRemove(NodeData* parent, int row) override
    {
        ++v->m_changing;
        // Qt picks a neighbour as current when the current row is about to go, already within this
        // call; m_changing has to be up by then.
        beginRemoveRows(indexOf(parent), row, row);
    }
    void endRemove() override
    {
        endRemoveRows();
        --v->m_changing;
        // Replaces the neighbour that Qt may have made current with the model's own selection, or
        // with none.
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
        // A reset makes the view forget every expansion and the current index, so both are rebuilt
        // from the model.
        for (const auto& top : m->topLevel())
            v->applyExpanded(top.get());
        v->syncSelection();
    }
    void nodeChanged(NodeData* node) override
    {
        const QModelIndex i = indexOf(node);
        if (i.isValid())
            emit dataChanged(i, i);
    }
    void expandedChanged(NodeData* node) override { v->syncExpanded(node); }
    void selectionChanged() override { v->syncSelection(); }
    void settingsChanged() override { v->applySettings(); }
    void labelEditRequested(NodeData* node) override { v->openLabelEditor(node); }
    void modelDestroyed() override
    {
        beginResetModel();
        // Cleared between the two reset calls, so that when Qt asks again the tree is already
        // empty and no query reaches the dying model.
        m = nullptr;
        endResetModel();
        v->modelGone();
    }

    TreeModel* m;
    TreeView* v;
};

// Raises BeforeLabelEdit as the operator opens a label editor; a cancel
// leaves the editor closed.
class TreeLabelDelegate : public QStyledItemDelegate {
public:
    explicit TreeLabelDelegate(TreeView* view) : QStyledItemDelegate(view), v(view) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!v->m_model)
            return nullptr;
        // An edit the program asked for arrives with m_programEdit set and is not announced again.
        // One started by the operator must first pass OperatorBeginLabelEdit; a null editor keeps
        // the label closed.
        if (!v->m_programEdit && !v->m_model->OperatorBeginLabelEdit(v->nodeAt(index)))
            return nullptr;
        v->m_programEdit = false;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    TreeView* v;
};

// The view makes its own model here and owns it as its QObject parent.
TreeView::TreeView(QWidget* parent) : QTreeView(parent), m_model(new TreeModel(this)) { init(); }

// Shows a model that belongs to someone else and may outlive the view. It must not be null, as
// init uses it at once.
TreeView::TreeView(TreeModel* model, QWidget* parent) : QTreeView(parent), m_model(model) { init(); }

TreeView::~TreeView()
{
    // The hit tester captures this view, and a borrowed model could still call it after the view
    // is gone.
    if (m_model)
        m_model->setHitTester({});
    // Deleted here rather than with the other QObject children, so that it leaves the model's
    // listener list while the TreeView members it calls into still exist.
    delete m_items;
    m_items = nullptr;
}

void TreeView::init()
{
    m_items = new TreeItemModel(m_model, this);
    setModel(m_items);
    setItemDelegate(new TreeLabelDelegate(this));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
    // Takes twips relative to the viewport. A point beside all rows gives an invalid index and so
    // an empty handle.
    m_model->setHitTester([this](double x, double y) {
        return nodeAt(indexAt(QPoint(ui::ToPixels(x), ui::ToPixels(y))));
    });
    // Reports only expansions made in the view. One copied from the model by syncExpanded runs
    // under m_syncing and would otherwise come back as an operator action.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!m_syncing && m_model && index.isValid())
            m_model->OperatorExpand(nodeAt(index), true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!m_syncing && m_model && index.isValid())
            m_model->OperatorExpand(nodeAt(index), false);
    });
    applySettings();
    // The model may already hold nodes, expansion marks and a selection, for which no listener
    // call will come.
    for (const auto& top : m_model->topLevel())
        applyExpanded(top.get());
    syncSelection();
}

void TreeView::modelGone()
{
    m_model = nullptr;
}

QModelIndex TreeView::indexOfNode(const Node& node) const { return m_items->indexOf(node.data()); }

// Reads the node pointer straight out of the index, so the index must come from m_items and still
// be current.
Node TreeView::nodeAt(const QModelIndex& index) const
{
    return index.isValid() ? Node::fromData(TreeItemModel::nodeOf(index)) : Node();
}

void TreeView::applySettings()
{
    if (!m_model)
        return;
    // The model's default of 285 twips is 19 pixels at 96 dots per inch (285 * 96 / 1440).
    setIndentation(ui::ToPixels(m_model->Indentation()));
    // These triggers cover the operator's ways in only; openLabelEditor calls edit() directly,
    // which works with NoEditTriggers as well.
    setEditTriggers(m_model->LabelEdit() == tvwAutomatic
                        ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
    setAcceptDrops(m_model->OLEDropMode() == ccOLEDropManual);
    setDragEnabled(m_model->OLEDragMode() == ccOLEDragAutomatic);
    QPalette p = palette();
    // The inactive colours apply while the tree's window is not the active one. Painting the
    // highlight as plain base and text makes the selected row look like any other; the other
    // branch keeps the active colours.
    if (m_model->HideSelection()) {
        p.setBrush(QPalette::Inactive, QPalette::Highlight, p.brush(QPalette::Inactive, QPalette::Base));
        p.setBrush(QPalette::Inactive, QPalette::HighlightedText, p.brush(QPalette::Inactive, QPalette::Text));
    } else {
        p.setBrush(QPalette::Inactive, QPalette::Highlight, p.brush(QPalette::Active, QPalette::Highlight));
        p.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                   p.brush(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(p);
    // Size 0 leaves the view's font as it stands.
    if (m_model->FontSize() > 0) {
        QFont f = font();
        f.setPointSizeF(m_model->FontSize());
        setFont(f);
    }
    viewport()->update();
}

// Makes the view's current row match the model's selected node; the model is not changed. It can
// run inside a click that already set m_syncing, so the former value is put back instead of false.
void TreeView::syncSelection()
{
    if (!m_model)
        return;
    const QModelIndex i = indexOfNode(m_model->SelectedItem());
    const bool was = m_syncing;
    m_syncing = true;
    if (i.isValid()) {
        setCurrentIndex(i);
    } else {
        clearSelection();
        // clearSelection leaves the current index in place, so that is reset separately; otherwise
        // the keyboard would go on from the old row.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_syncing = was;
}

void TreeView::syncExpanded(NodeData* node)
{
    const QModelIndex i = m_items->indexOf(node);
    // Equal states stop here, which also ends the round trip when the operator expanded the node
    // in the view and the model reports it back.
    if (!i.isValid() || isExpanded(i) == node->expanded)
        return;
    const bool was = m_syncing;
    m_syncing = true;
    setExpanded(i, node->expanded);
    m_syncing = was;
}

// Walks the whole subtree, parents first, including children of collapsed nodes, so that these
// show rightly once their parent opens. Collapsed nodes need no call because fresh rows are
// collapsed.
void TreeView::applyExpanded(NodeData* node)
{
    if (node->expanded)
        syncExpanded(node);
    for (const auto& c : node->children)
        applyExpanded(c.get());
}

void TreeView::openLabelEditor(NodeData* node)
{
    const QModelIndex i = m_items->indexOf(node);
    if (!i.isValid())
        return;
    // Tells createEditor to skip OperatorBeginLabelEdit. It is cleared again after edit(), since
    // Qt may refuse the edit without reaching createEditor, and the next operator edit would then
    // pass unannounced.
    m_programEdit = true;
    edit(i);
    m_programEdit = false;
}

void TreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // This hint comes from Escape. A committed edit has already reached the model through setData
    // before the editor closes, so it needs no call here.
    if (hint == QAbstractItemDelegate::RevertModelCache && m_model)
        m_model->OperatorCancelLabelEdit();
    QTreeView::closeEditor(editor, hint);
}

void TreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    // The keyboard moved the selection: as a click on the new node.
    if (!m_syncing && !m_inMouse && !m_changing && m_model && current.isValid()) {
        m_syncing = true;
        m_model->OperatorClick(nodeAt(current));
        m_syncing = false;
    }
}

void TreeView::focusInEvent(QFocusEvent* event)
{
    // The keyboard arriving picks no node: the base view would make the first
    // node current (and so click it) when none is selected.
    ++m_changing;
    QTreeView::focusInEvent(event);
    if (m_model && m_model->SelectedItem().IsNothing() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --m_changing;
}

// Raises MouseDown first, lets the base view handle the press, then decides what was clicked.
// MouseDown handlers therefore still see the old selection.
void TreeView::mousePressEvent(QMouseEvent* event)
{
    if (!m_model) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // A handler may delete the view (its form goes): then it stops here.
    const QPointer<TreeView> alive(this);
    const QPoint pos = event->position().toPoint();
    m_model->OperatorMouseDown(ui::ButtonFromQt(event->button()), ui::ShiftFromQt(event->modifiers()),
                               ui::ToTwips(pos.x()), ui::ToTwips(pos.y()));
    // Another button than the left one leaves the selected node as it is
    // and raises no NodeClick: a pop-up menu opened from MouseDown acts on
    // the selected node.
    if (!alive || event->button() != Qt::LeftButton || !m_model)
        return;
    // The press may expand a node, and its Expand handler may remove nodes
    // or rebuild the tree: the node under the pointer is held by a
    // persistent index, which such a change clears.
    const QPersistentModelIndex hit = indexAt(pos);
    // Kept apart from hit, which turns invalid if the node is removed during the press: that case
    // must not count as a click on the empty area, which selects nothing.
    const bool onNode = hit.isValid();
    // The base view moves the current index during the press. With this mark currentChanged stays
    // silent, and the one click is reported below.
    m_inMouse = true;
    QTreeView::mousePressEvent(event);
    if (!alive)
        return;
    m_inMouse = false;
    if (!m_model)
        return;
    if (hit.isValid() && visualRect(hit).contains(pos)) {
        m_syncing = true;
        m_model->OperatorClick(nodeAt(hit));
        if (!alive)
            return;
        m_syncing = false;
        // A NodeClick handler may have selected another node, so the view is matched to the
        // model's final choice.
        syncSelection();
    } else if (!onNode) {
        m_model->OperatorClick(Node());
    } else {
        // Beside the node's picture and text (the indentation, the expander):
        // no choice, whatever the base view made current.
        syncSelection();
    }
}

void TreeView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointer<TreeView> alive(this);
    // The base view goes first, so a check box toggled by this release raises NodeCheck before
    // MouseUp.
    QTreeView::mouseReleaseEvent(event);
    if (!alive || !m_model)
        return;
    const QPoint pos = event->position().toPoint();
    m_model->OperatorMouseUp(ui::ButtonFromQt(event->button()), ui::ShiftFromQt(event->modifiers()),
                             ui::ToTwips(pos.x()), ui::ToTwips(pos.y()));
}

void TreeView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_model) {
        const QPointer<TreeView> alive(this);
        const QPoint pos = event->position().toPoint();
        // A move event has no button of its own, so the buttons held down are passed. This
        // precedes the base view, which may start a drag and not return until the drop.
        m_model->OperatorMouseMove(ui::ButtonFromQt(event->buttons()), ui::ShiftFromQt(event->modifiers()),
                                   ui::ToTwips(pos.x()), ui::ToTwips(pos.y()));
        if (!alive)
            return;
    }
    QTreeView::mouseMoveEvent(event);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointer<TreeView> alive(this);
    m_inMouse = true;
    // The base view expands or collapses a node with children here, so Expand or Collapse comes
    // before DblClick.
    QTreeView::mouseDoubleClickEvent(event);
    if (!alive)
        return;
    m_inMouse = false;
    if (m_model)
        m_model->OperatorDblClick();
}

// Raises KeyDown, then KeyPress, and only then lets the base view act on the key. While a label is
// being edited neither is raised.
void TreeView::keyPressEvent(QKeyEvent* event)
{
    if (!m_model || state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const QPointer<TreeView> alive(this); // a handler may delete the view
    const int shift = ui::ShiftFromQt(event->modifiers());
    const int code = ui::KeyCodeFromQt(event->key());
    int newCode = code;
    if (code != 0) {
        newCode = m_model->OperatorKeyDown(code, shift);
        // Code 0 from the handlers swallows the key, so KeyPress does not follow either.
        if (!alive || newCode == 0) {
            event->accept();
            return;
        }
    }
    const int ascii = ui::KeyAsciiFromEvent(*event);
    if (ascii != 0 && m_model) {
        const int typed = m_model->OperatorKeyPress(ascii);
        if (!alive || typed == 0) {
            event->accept();
            return;
        }
        // Handlers put another character in place of the typed one, so the base view gets an event
        // made for it. Its accepted state is copied back, because Qt reads the original event when
        // deciding whether the parent widget gets the key.
        if (typed != ascii) {
            QKeyEvent other = ui::TypedKeyEvent(typed, event->modifiers());
            QTreeView::keyPressEvent(&other);
            event->setAccepted(other.isAccepted());
            return;
        }
    }
    // KeyDown handlers exchanged the key: the base view acts on the new one, for instance moving
    // as for another arrow key.
    if (newCode != code) {
        QKeyEvent changed(QEvent::KeyPress, ui::QtKeyFromKeyCode(newCode), event->modifiers());
        QTreeView::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TreeView::keyReleaseEvent(QKeyEvent* event)
{
    const QPointer<TreeView> alive(this);
    const int code = ui::KeyCodeFromQt(event->key());
    // The handlers run inside this condition, and alive is tested after them; either a code of 0
    // or a deleted view ends the key here.
    if (m_model && code != 0 && (m_model->OperatorKeyUp(code, ui::ShiftFromQt(event->modifiers())) == 0 || !alive)) {
        event->accept();
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

void TreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_model || m_model->OLEDropMode() != ccOLEDropManual) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Remembered for dragLeaveEvent, because a leave event carries no position.
    m_lastDragPos = pos;
    const int effect = m_model->OperatorDragOver(event->mimeData(), ui::EffectsFromActions(event->possibleActions()),
                                                 ui::ButtonFromQt(event->buttons()),
                                                 ui::ShiftFromQt(event->modifiers()), ui::ToTwips(pos.x()),
                                                 ui::ToTwips(pos.y()), vbEnter);
    ui::ApplyEffect(event, effect);
    event->accept(); // keep receiving drag-over events whatever the effect
}

void TreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_model || m_model->OLEDropMode() != ccOLEDropManual) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    m_lastDragPos = pos;
    const int effect = m_model->OperatorDragOver(event->mimeData(), ui::EffectsFromActions(event->possibleActions()),
                                                 ui::ButtonFromQt(event->buttons()),
                                                 ui::ShiftFromQt(event->modifiers()), ui::ToTwips(pos.x()),
                                                 ui::ToTwips(pos.y()), vbOver);
    // Unlike on entering, nothing is accepted afterwards, so the effect chosen by the handlers
    // stands for this position.
    ui::ApplyEffect(event, effect);
}

void TreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    // The leave is reported without data or effects; the answer is ignored, as nothing can be
    // dropped any more.
    if (m_model && m_model->OLEDropMode() == ccOLEDropManual)
        m_model->OperatorDragOver(nullptr, vbDropEffectNone, 0, 0, ui::ToTwips(m_lastDragPos.x()),
                                  ui::ToTwips(m_lastDragPos.y()), vbLeave);
    event->accept();
}

// The base view is not called, so Qt moves or inserts no rows itself: what a drop does to the tree
// is up to the OLEDragDrop handlers.
void TreeView::dropEvent(QDropEvent* event)
{
    if (!m_model || m_model->OLEDropMode() != ccOLEDropManual) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int effect = m_model->OperatorDragDrop(event->mimeData(), ui::EffectsFromActions(event->possibleActions()),
                                                 ui::ButtonFromQt(event->buttons()),
                                                 ui::ShiftFromQt(event->modifiers()), ui::ToTwips(pos.x()),
                                                 ui::ToTwips(pos.y()));
    ui::ApplyEffect(event, effect);
}

// Replaces the base version, which would remove the dragged rows from the item model after a move.
// Here the tree stays as it is unless a handler changes it.
void TreeView::startDrag(Qt::DropActions supportedActions)
{
    if (!m_model || m_model->OLEDragMode() != ccOLEDragAutomatic)
        return;
    auto* data = new QMimeData;
    const Node node = m_model->SelectedItem();
    // The selected node's text is the default content; OLEStartDrag handlers get the same object
    // and may add to it.
    if (node)
        data->setText(node.Text());
    const int allowed = m_model->OperatorStartDrag(data, ui::EffectsFromActions(supportedActions));
    if (allowed == vbDropEffectNone) {
        // Still owned here when the drag is refused; from setMimeData on the QDrag owns it.
        delete data;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(ui::ActionsFromEffects(allowed));
}

} // namespace tree

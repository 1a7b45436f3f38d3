/*
 * Holds a tree of nodes that a program changes through Node and Nodes and that views follow as
 * listeners. The sibling lists own the nodes through shared pointers, while m_order and m_keys
 * hold plain pointers for access by index and by key. Node is a shared handle that can outlive the
 * node's place in the tree; a null model marks such a node, and live() tests for it. Changes of
 * shape are announced to the listeners before and after, and the Operator methods apply user input
 * and emit the signals.
 */
#include "platform/tree/TreeModel.h"

#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"

#include <algorithm>

namespace tree {

using detail::NodeData;

namespace {

[[noreturn]] void raiseNoObject()
{
    rt::Raise(errNoObject, QStringLiteral("对象变量未设置"));
}

[[noreturn]] void raiseRemoved()
{
    rt::Raise(errNodeRemoved, QStringLiteral("节点已被删除"));
}

// Lists the node first, then its descendants, depth first. The pointers do not own, so the caller
// keeps the top node alive while using them.
void collect(NodeData* node, QList<NodeData*>& out)
{
    out.append(node);
    for (const auto& c : node->children)
        collect(c.get(), out);
}

} // namespace

// ---- Node ----------------------------------------------------------------

NodeData& Node::live() const
{
    // An empty handle and a removed node raise different errors. The model is set to null by
    // remove, clear and the destructor, so a caller that gets past this point may use d->model.
    if (!d)
        raiseNoObject();
    if (!d->model)
        raiseRemoved();
    return *d;
}

Node Node::fromData(NodeData* data)
{
    // Joins the ownership that already exists, so a plain pointer from m_order or m_keys becomes a
    // handle that keeps the node alive. The data must already be held by a shared pointer, as add
    // sees to.
    return data ? Node(data->shared_from_this()) : Node();
}

QString Node::Key() const
{
    // Only an empty handle is refused here, not a removed node: key, text and tag can still be
    // read after the removal, for instance by a program that holds the handle.
    if (!d)
        raiseNoObject();
    return d->key;
}

void Node::SetKey(const QString& key) const
{
    // Goes through the model, because its key table has to change together with the node.
    live().model->setKey(d.get(), key);
}

QString Node::Text() const
{
    if (!d)
        raiseNoObject();
    return d->text;
}

void Node::SetText(const QString& text) const
{
    // live() has checked the model here, which the next line relies on.
    live().text = text;
    d->model->changed(d.get());
}

QVariant Node::Tag() const
{
    if (!d)
        raiseNoObject();
    return d->tag;
}

void Node::SetTag(const QVariant& tag) const
{
    // Listeners are not told, unlike for a new text or image.
    live().tag = tag;
}

QVariant Node::Image() const { return live().image; }

void Node::SetImage(const QVariant& image) const
{
    live().image = image;
    d->model->changed(d.get());
}

QVariant Node::SelectedImage() const { return live().selectedImage; }

void Node::SetSelectedImage(const QVariant& image) const
{
    live().selectedImage = image;
    d->model->changed(d.get());
}

bool Node::Checked() const { return live().checked; }

void Node::SetChecked(bool checked) const
{
    if (live().checked == checked)
        return;
    d->checked = checked;
    d->model->changed(d.get());
}

bool Node::Expanded() const { return live().expanded; }

void Node::SetExpanded(bool expanded) const { live().model->setExpanded(d.get(), expanded); }

bool Node::Selected() const { return live().model->m_selected == d; }

void Node::SetSelected(bool selected) const
{
    TreeModel* m = live().model;
    // Clearing acts only on the node that is selected now, so it cannot take the selection away
    // from another one.
    if (selected)
        m->SetSelectedItem(*this);
    else if (m->m_selected == d)
        m->SetSelectedItem(Node());
}

int Node::Children() const { return int(live().children.size()); }

Node Node::Child() const
{
    const auto& c = live().children;
    return c.isEmpty() ? Node() : Node(c.first());
}

Node Node::Next() const
{
    const auto& s = live().model->siblingsOf(d->parent);
    // row is the node's place in its sibling list, kept right by renumberRows, so the neighbour is
    // found without a search. With three siblings, the one at row 2 has no next.
    return d->row + 1 < s.size() ? Node(s[d->row + 1]) : Node();
}

Node Node::Previous() const
{
    const auto& s = live().model->siblingsOf(d->parent);
    return d->row > 0 ? Node(s[d->row - 1]) : Node();
}

Node Node::Parent() const { return fromData(live().parent); }

void Node::SetParent(const Node& parent) const
{
    TreeModel* m = live().model;
    NodeData* p = nullptr;
    if (parent) {
        if (parent.live().model != m)
            rt::Raise(rt::errInvalidCall);
        p = parent.d.get();
        // The walk starts at the new parent itself, so it refuses the node as its own parent as
        // well as any descendant; either would cut the branch off as a loop.
        for (NodeData* up = p; up; up = up->parent)
            if (up == d.get())
                rt::Raise(rt::errInvalidCall, QStringLiteral("节点不能移到它自己的下级"));
    }
    // The row is counted while the node may still be in that list; move clamps it after taking the
    // node out. The last of 3 rows is thus asked for as 3 and becomes 2.
    m->move(d.get(), p, int(m->siblingsOf(p).size()));
}

Node Node::Root() const
{
    NodeData* n = &live();
    while (n->parent)
        n = n->parent;
    return fromData(n);
}

// The list holds at least this node, so it is never empty here.
Node Node::FirstSibling() const { return Node(live().model->siblingsOf(d->parent).first()); }

Node Node::LastSibling() const { return Node(live().model->siblingsOf(d->parent).last()); }

QString Node::FullPath() const
{
    QStringList texts;
    // Climbs from the node to the top and puts each text in front, so the topmost text comes
    // first.
    for (NodeData* n = &live(); n; n = n->parent)
        texts.prepend(n->text);
    return texts.join(d->model->PathSeparator());
}

int Node::Index() const
{
    // Removals only mark the indexes as stale; they are counted again when somebody asks.
    live().model->renumberIndexes();
    return d->index;
}

TreeModel* Node::Tree() const { return live().model; }

// ---- Nodes ---------------------------------------------------------------

int Nodes::Count() const { return int(m->m_order.size()); }

Node Nodes::Item(int index) const
{
    // Indexes start at 1 and follow the order of adding, not the position in the tree.
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return Node::fromData(m->m_order[index - 1]);
}

Node Nodes::Item(const QString& key) const
{
    NodeData* n = m->m_keys.value(key);
    // An empty key means a node without one; such nodes are not in the key table and cannot be
    // found this way.
    if (!n || key.isEmpty())
        rt::Raise(rt::errElementNotFound);
    return Node::fromData(n);
}

Node Nodes::Find(const QString& key) const
{
    // Gives an empty Node for an unknown key, where Item raises.
    return key.isEmpty() ? Node() : Node::fromData(m->m_keys.value(key));
}

Node Nodes::Add(const Node& relative, int relationship, const QString& key, const QString& text,
                const QVariant& image, const QVariant& selectedImage)
{
    NodeData* r = nullptr;
    if (relative) {
        if (relative.live().model != m)
            rt::Raise(rt::errInvalidCall);
        r = relative.d.get();
    }
    return m->add(r, relationship, key, text, image, selectedImage);
}

Node Nodes::Add(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                const QVariant& image, const QVariant& selectedImage)
{
    // An empty key means no relative; a key that is given but unknown raises in Item.
    const Node relative = relativeKey.isEmpty() ? Node() : Item(relativeKey);
    return Add(relative, relationship, key, text, image, selectedImage);
}

// The temporary Node from Item holds the node until remove has returned.
void Nodes::Remove(int index) { m->remove(Item(index).d.get()); }

void Nodes::Remove(const QString& key) { m->remove(Item(key).d.get()); }

void Nodes::Remove(const Node& node)
{
    if (node.live().model != m)
        rt::Raise(rt::errElementNotFound);
    m->remove(node.d.get());
}

void Nodes::Clear() { m->clear(); }

// ---- TreeModel -----------------------------------------------------------

TreeModel::TreeModel(QObject* parent) : QObject(parent) {}

TreeModel::~TreeModel()
{
    // The loop runs over a copy, so a listener that leaves the list during the call does not
    // disturb it. The listeners hear of the end while the nodes still point to the model.
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->modelDestroyed();
    // Handles may outlive the model; with the pointer cleared they raise an error and do not reach
    // a dead object.
    for (NodeData* n : std::as_const(m_order))
        n->model = nullptr;
}

QList<TreeModel::Ptr>& TreeModel::siblingsOf(NodeData* parent)
{
    // Nodes without a parent stand in m_top, so a null parent means the top level throughout.
    return parent ? parent->children : m_top;
}

TreeModel::Ptr TreeModel::ptrOf(NodeData* node) { return node ? node->shared_from_this() : Ptr(); }

Node TreeModel::add(NodeData* relative, int relationship, const QString& key, const QString& text,
                    const QVariant& image, const QVariant& selectedImage)
{
    // Both checks come before any change, so a refused call leaves the tree and the key table as
    // they were.
    if (relationship < tvwFirst || relationship > tvwChild)
        rt::Raise(rt::errInvalidCall);
    if (!key.isEmpty() && m_keys.contains(key))
        rt::Raise(rt::errKeyNotUnique);

    NodeData* parent = nullptr;
    int row = 0;
    if (!relative) {
        // Without a relative the node goes to the top level: in front for tvwFirst, at the end for
        // the other relationships.
        row = relationship == tvwFirst ? 0 : int(m_top.size());
    } else if (relationship == tvwChild) {
        parent = relative;
        row = int(relative->children.size());
    } else {
        parent = relative->parent;
        switch (relationship) {
        case tvwFirst: row = 0; break;
        case tvwLast: row = int(siblingsOf(parent).size()); break;
        // Beside a relative at row 2, tvwNext gives row 3; tvwPrevious gives row 2 and pushes the
        // relative to 3.
        case tvwNext: row = relative->row + 1; break;
        default: row = relative->row; break; // tvwPrevious
        }
    }
    // A sorted top level overrides the place asked for; the order of child nodes is not touched by
    // sorting.
    if (!parent && m_sorted)
        row = sortedRow(text);

    auto node = std::make_shared<NodeData>();
    node->model = this;
    node->key = key;
    node->text = text;
    node->image = image;
    node->selectedImage = selectedImage;
    if (!key.isEmpty())
        m_keys.insert(key, node.get());
    m_order.append(node.get());
    // Right even while other indexes are stale, since the new node stands last in m_order.
    node->index = int(m_order.size());
    // Comes last, so that a listener told of the insertion already finds the node by key and by
    // index.
    insertAt(parent, row, node);
    return Node(node);
}

void TreeModel::insertAt(NodeData* parent, int row, const Ptr& node)
{
    // One copy serves both loops, so a listener that got beginInsert also gets endInsert, even if
    // the list changes in between.
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->beginInsert(parent, row);
    auto& s = siblingsOf(parent);
    s.insert(row, node);
    node->parent = parent;
    // Only nodes at or behind the new place have shifted. The rows are right again before
    // endInsert goes out.
    renumberRows(parent, row);
    for (auto* l : listeners)
        l->endInsert(node.get());
}

TreeModel::Ptr TreeModel::takeAt(NodeData* parent, int row)
{
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->beginRemove(parent, row);
    // The list may have held the last reference, so the pointer is handed to the caller: move puts
    // the branch back elsewhere, remove lets it go. Until then the node keeps its old parent and
    // row.
    Ptr node = siblingsOf(parent).takeAt(row);
    renumberRows(parent, row);
    for (auto* l : listeners)
        l->endRemove();
    return node;
}

void TreeModel::remove(NodeData* node)
{
    QList<NodeData*> gone;
    // The whole branch goes, so the descendants are gathered as well; their model, keys and places
    // in m_order must be cleared too.
    collect(node, gone);
    const Ptr keep = ptrOf(node); // alive until the listeners are done
    // The selection, the drop highlight and the edited node are dropped before the node is taken
    // out, so listeners do not meet a marked node that is no longer in the tree.
    const bool selectionGone = m_selected && gone.contains(m_selected.get());
    if (selectionGone)
        m_selected.reset();
    if (m_dropHighlight && gone.contains(m_dropHighlight.get()))
        m_dropHighlight.reset();
    if (m_editing && gone.contains(m_editing.get()))
        m_editing.reset();
    takeAt(node->parent, node->row);
    for (NodeData* n : gone) {
        n->model = nullptr;
        if (!n->key.isEmpty())
            m_keys.remove(n->key);
    }
    bool taken = false;
    if (gone.size() == 1) {
        // A node's place in the collection is its index less the removals
        // made before it since the indexes were last counted: removing nodes
        // from the front or the back of a run finds it at once.
        const int last = int(node->index) - 1;
        // With indexes 1 to 5 just counted, removing node 1 finds it at place 0. Node 2 still has
        // index 2: place 1 now holds node 3, but 1 less the one removal gives 0, where it stands.
        // Removing from the back hits at the first try.
        for (const int at : {last, last - m_removedSinceCount}) {
            // The pointer is compared because either place is only a guess; a wrong one would drop
            // another node.
            if (at >= 0 && at < m_order.size() && m_order.at(at) == node) {
                m_order.removeAt(at);
                taken = true;
                break;
            }
        }
    }
    // The fallback for branches and missed guesses goes through the whole list. It recognises the
    // nodes to drop by their null model, so it must follow the loop above.
    if (!taken)
        m_order.removeIf([](NodeData* n) { return !n->model; });
    m_removedSinceCount += int(gone.size());
    m_indexesStale = true;
    // Told last, when keys and order are right again and a listener may query the model.
    if (selectionGone) {
        const auto listeners = m_listeners;
        for (auto* l : listeners)
            l->selectionChanged();
    }
}

void TreeModel::clear()
{
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->beginReset();
    // Handles still held outside now raise the error for removed nodes.
    for (NodeData* n : std::as_const(m_order))
        n->model = nullptr;
    // Holds the old top nodes, and with them their branches, until the listeners have finished the
    // reset.
    const QList<Ptr> keep = m_top;
    m_top.clear();
    m_order.clear();
    m_keys.clear();
    m_selected.reset();
    m_dropHighlight.reset();
    m_editing.reset();
    m_indexesStale = false;
    m_removedSinceCount = 0;
    for (auto* l : listeners)
        l->endReset();
}

void TreeModel::move(NodeData* node, NodeData* parent, int row)
{
    // The branch moves as a whole; keys, indexes and the expanded state stay, as only the parent
    // and the rows change.
    const Ptr keep = takeAt(node->parent, node->row);
    // Clamped after the removal, because a row counted before it can be one too large within the
    // same list.
    row = std::clamp(row, 0, int(siblingsOf(parent).size()));
    insertAt(parent, row, keep);
}

void TreeModel::MoveNode(const Node& node, const Node& relative, int relationship)
{
    NodeData* n = &node.live();
    if (n->model != this)
        rt::Raise(rt::errElementNotFound);
    if (relationship < tvwFirst || relationship > tvwChild)
        rt::Raise(rt::errInvalidCall);
    if (!relative) {
        move(n, nullptr, relationship == tvwFirst ? 0 : int(m_top.size()));
        return;
    }
    NodeData* r = &relative.live();
    if (r->model != this)
        rt::Raise(rt::errElementNotFound);
    // A node placed beside or below itself stays where it is, without an error.
    if (r == n)
        return;
    NodeData* parent = relationship == tvwChild ? r : r->parent;
    // Checked before the node is taken out, as an error raised after that would lose the branch.
    for (NodeData* up = parent; up; up = up->parent)
        if (up == n)
            rt::Raise(rt::errInvalidCall, QStringLiteral("节点不能移到它自己的下级"));
    // Take the node out first, then place it beside the relative's new row.
    const Ptr keep = takeAt(n->parent, n->row);
    int row = 0;
    switch (relationship) {
    case tvwFirst: row = 0; break;
    case tvwChild:
    case tvwLast: row = int(siblingsOf(parent).size()); break;
    // r->row is read after the removal, which may have shifted it. Moving A behind C in A, B, C:
    // without A, C stands at row 1, so A goes to row 2 and the order is B, C, A.
    case tvwNext: row = r->row + 1; break;
    default: row = r->row; break;
    }
    insertAt(parent, row, keep);
}

void TreeModel::renumberRows(NodeData* parent, int from)
{
    const auto& s = siblingsOf(parent);
    const auto* nodes = s.constData();
    for (int i = from; i < s.size(); ++i)
        nodes[i]->row = i;
}

void TreeModel::renumberIndexes() const
{
    if (!m_indexesStale)
        return;
    // One pass here replaces a recount after each removal, so removing many nodes in a row stays
    // cheap.
    for (int i = 0; i < m_order.size(); ++i)
        m_order[i]->index = i + 1;
    m_indexesStale = false;
    m_removedSinceCount = 0;
}

// A binary search, which relies on m_top being in order. Texts that differ only in case count as
// equal, and the new one goes behind: "pear" added to "apple" and "Pear" gets row 2.
int TreeModel::sortedRow(const QString& text) const
{
    // The top level is in text order: after the last node whose text does not sort behind.
    const auto at = std::upper_bound(m_top.cbegin(), m_top.cend(), text, [](const QString& t, const Ptr& n) {
        return QString::compare(t, n->text, Qt::CaseInsensitive) < 0;
    });
    return int(at - m_top.cbegin());
}

void TreeModel::sortTop()
{
    // Announced as a reset, since any top node may change its row.
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->beginReset();
    // The stable sort keeps nodes with equal texts in their former order.
    std::stable_sort(m_top.begin(), m_top.end(), [](const Ptr& a, const Ptr& b) {
        return QString::compare(a->text, b->text, Qt::CaseInsensitive) < 0;
    });
    renumberRows(nullptr);
    for (auto* l : listeners)
        l->endReset();
}

void TreeModel::changed(NodeData* node)
{
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->nodeChanged(node);
}

void TreeModel::setKey(NodeData* node, const QString& key)
{
    // Tested first, or the node's own key would be reported as taken by the check below.
    if (node->key == key)
        return;
    if (!key.isEmpty() && m_keys.contains(key))
        rt::Raise(rt::errKeyNotUnique);
    // The old key is given up only after the new one has been accepted, so a refused key leaves
    // the node reachable as before.
    if (!node->key.isEmpty())
        m_keys.remove(node->key);
    node->key = key;
    if (!key.isEmpty())
        m_keys.insert(key, node);
}

void TreeModel::setExpanded(NodeData* node, bool expanded)
{
    if (node->expanded == expanded)
        return;
    // The flag is set and the listeners are told even for a node without children; the Expand and
    // Collapse signals are kept to nodes that have some.
    node->expanded = expanded;
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->expandedChanged(node);
    if (node->children.isEmpty())
        return;
    // This handle keeps the node alive while the connected slots run, even if one of them removes
    // it.
    const Node n = Node::fromData(node);
    if (expanded)
        emit Expand(n);
    else
        emit Collapse(n);
}

void TreeModel::settingsChanged()
{
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->settingsChanged();
}

Node TreeModel::SelectedItem() const { return Node(m_selected); }

void TreeModel::SetSelectedItem(const Node& node)
{
    Ptr p;
    if (node) {
        if (node.live().model != this)
            rt::Raise(rt::errElementNotFound);
        p = node.d;
    }
    if (p == m_selected)
        return;
    const Ptr old = m_selected;
    // Set before the calls of changed, so that a listener fetching the icon through IconOf sees
    // the new state for both the old node and the new one.
    m_selected = p;
    if (old && old->model)
        changed(old.get());
    if (p)
        changed(p.get());
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->selectionChanged();
}

Node TreeModel::DropHighlight() const { return Node(m_dropHighlight); }

void TreeModel::SetDropHighlight(const Node& node)
{
    Ptr p;
    if (node) {
        if (node.live().model != this)
            rt::Raise(rt::errElementNotFound);
        p = node.d;
    }
    if (p == m_dropHighlight)
        return;
    const Ptr old = m_dropHighlight;
    // Both nodes are announced as for the selection, but there is no separate call for the
    // highlight as such.
    m_dropHighlight = p;
    if (old && old->model)
        changed(old.get());
    if (p)
        changed(p.get());
}

Node TreeModel::HitTest(double x, double y) const { return m_hitTester ? m_hitTester(x, y) : Node(); }

void TreeModel::ExpandAll()
{
    const int last = m_nodes.Count();
    // A slot on Expand may remove nodes, and Item raises past the end, so the count is read anew
    // in each round. Nodes added meanwhile lie beyond last and are not visited, which bounds the
    // loop.
    for (int i = 1; i <= last && i <= m_nodes.Count(); ++i)
        m_nodes.Item(i).SetExpanded(true);
}

void TreeModel::StartLabelEdit()
{
    // Passing true marks the edit as started by the program, which is allowed in tvwManual mode
    // too.
    if (!m_selected || !OperatorBeginLabelEdit(Node(m_selected), true))
        return;
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->labelEditRequested(m_selected.get());
}

void TreeModel::SetImageList(ui::ImageList* images)
{
    m_images = images;
    settingsChanged();
}

void TreeModel::SetSorted(bool sorted)
{
    m_sorted = sorted;
    // Turning sorting off leaves the nodes as they stand; only later additions go where they are
    // asked for.
    if (sorted)
        sortTop();
}

void TreeModel::SetIndentation(int twips)
{
    // A negative width becomes 0.
    m_indentation = std::max(0, twips);
    settingsChanged();
}

void TreeModel::SetLabelEdit(int mode)
{
    if (mode != tvwAutomatic && mode != tvwManual)
        rt::Raise(rt::errInvalidCall);
    m_labelEdit = mode;
    settingsChanged();
}

void TreeModel::SetCheckboxes(bool on)
{
    m_checkboxes = on;
    settingsChanged();
}

void TreeModel::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    settingsChanged();
}

void TreeModel::SetOLEDragMode(int mode)
{
    m_oleDragMode = mode;
    settingsChanged();
}

void TreeModel::SetOLEDropMode(int mode)
{
    m_oleDropMode = mode;
    settingsChanged();
}

void TreeModel::SetFontSize(double points)
{
    m_fontSize = points;
    settingsChanged();
}

QIcon TreeModel::IconOf(const Node& node) const
{
    // Yields an empty icon for a removed node or an empty handle, where most Node calls would
    // raise.
    if (!m_images || !node || !node.d->model)
        return {};
    const NodeData& n = *node.d;
    // A selected node without a picture of its own for that state falls back to its ordinary
    // image.
    const bool selectedPicture = m_selected == node.d && n.selectedImage.isValid() && !n.selectedImage.isNull();
    return m_images->IconOrNull(selectedPicture ? n.selectedImage : n.image);
}

// ---- operator actions ----------------------------------------------------

void TreeModel::OperatorClick(const Node& node)
{
    if (node) {
        // The selection changes before NodeClick, so a slot already reads the new SelectedItem. A
        // click beside the nodes leaves the selection alone and emits only Click.
        SetSelectedItem(node);
        emit NodeClick(node);
    }
    emit Click();
}

void TreeModel::OperatorDblClick() { emit DblClick(); }

void TreeModel::OperatorCheck(const Node& node)
{
    // Needed before the next line, which reads node.d directly while forming the argument, ahead
    // of the check inside SetChecked.
    node.live();
    node.SetChecked(!node.d->checked);
    // Emitted here and not in SetChecked, so a check mark set by the program does not cause the
    // signal.
    emit NodeCheck(node);
}

void TreeModel::OperatorExpand(const Node& node, bool expand) { node.SetExpanded(expand); }

int TreeModel::OperatorKeyDown(int keyCode, int shift)
{
    emit KeyDown(keyCode, shift);
    // Returned after the signal, so the caller gets the value as it stands once the slots have
    // run.
    return keyCode;
}

int TreeModel::OperatorKeyUp(int keyCode, int shift)
{
    emit KeyUp(keyCode, shift);
    return keyCode;
}

int TreeModel::OperatorKeyPress(int keyAscii)
{
    emit KeyPress(keyAscii);
    return keyAscii;
}

void TreeModel::OperatorMouseDown(int button, int shift, double x, double y) { emit MouseDown(button, shift, x, y); }

void TreeModel::OperatorMouseUp(int button, int shift, double x, double y) { emit MouseUp(button, shift, x, y); }

void TreeModel::OperatorMouseMove(int button, int shift, double x, double y) { emit MouseMove(button, shift, x, y); }

bool TreeModel::OperatorBeginLabelEdit(const Node& node, bool byProgram)
{
    if (node.live().model != this)
        rt::Raise(rt::errElementNotFound);
    if (!byProgram && m_labelEdit == tvwManual)
        return false;
    SetSelectedItem(node);
    bool cancel = false;
    emit BeforeLabelEdit(cancel);
    // A slot may have refused the edit or removed the node; in both cases no edit begins.
    if (cancel || !node.d->model)
        return false;
    m_editing = node.d;
    return true;
}

bool TreeModel::OperatorEndLabelEdit(const QString& text)
{
    // The edit is closed before the signal goes out, so a nested call from a slot finds nothing to
    // end and returns false.
    const Ptr node = std::move(m_editing);
    m_editing.reset();
    if (!node || !node->model)
        return false;
    bool cancel = false;
    QString newString = text;
    emit AfterLabelEdit(cancel, newString);
    if (cancel || !node->model)
        return false;
    // newString is taken, not text, as a slot may have replaced it. The old text stands until this
    // line, so a refusal needs no undoing.
    node->text = newString;
    changed(node.get());
    return true;
}

void TreeModel::OperatorCancelLabelEdit() { m_editing.reset(); }

int TreeModel::OperatorDragOver(const QMimeData* data, int effect, int button, int shift, double x, double y,
                                int state)
{
    emit OLEDragOver(data, effect, button, shift, x, y, state);
    // The effect goes back to the caller after the slots have run, as in the drop and drag-start
    // calls below.
    return effect;
}

int TreeModel::OperatorDragDrop(const QMimeData* data, int effect, int button, int shift, double x, double y)
{
    emit OLEDragDrop(data, effect, button, shift, x, y);
    return effect;
}

int TreeModel::OperatorStartDrag(QMimeData* data, int allowedEffects)
{
    emit OLEStartDrag(data, allowedEffects);
    return allowedEffects;
}

} // namespace tree

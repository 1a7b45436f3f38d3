#pragma once
// The tree view with keyed nodes: the state of a tree (its nodes, their keys,
// texts, tags, pictures, check marks and expansion, the selected node and the
// drop target) and the operator's actions on it, without any widget. The
// TreeView widget paints a TreeModel and hands the operator's clicks, keys,
// expansions, label edits and drops back to it.
//
// Nodes live in one collection in the order they were added: Nodes().Item(i)
// (1-based) walks that order, which is not the order of the tree on screen.
// Removing a node removes its subtree and moves the later nodes up; a new node
// goes to the end of the collection wherever it stands in the tree.
//
// A Node is a handle: copies refer to the same node, and an empty handle
// stands for no node. Navigation answers an empty handle where there is no
// such node (Child of a leaf, Next of the last sibling, Parent of a top node).
// Any use of an empty handle raises 91; a handle of a removed node still reads
// its Key, Text and Tag, every other use raises 35605.
#include "platform/runtime/Error.h"
#include "platform/ui/DropEffects.h"
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QMimeData;

namespace ui {
class ImageList;
}

namespace tree {

// Relationship argument of Nodes().Add.
enum Relationship : int { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
// LabelEdit: the operator may start editing a label (F2, a click on the
// selected node), or only the program may (StartLabelEdit).
enum LabelEditMode : int { tvwAutomatic = 0, tvwManual = 1 };
// Drop effects of the drag events.
using ui::DropEffect;
using ui::vbDropEffectNone;
using ui::vbDropEffectCopy;
using ui::vbDropEffectMove;
// State argument of OLEDragOver.
enum DragOverState : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };
// OLEDragMode / OLEDropMode.
enum OleMode : int { ccOLEDragManual = 0, ccOLEDragAutomatic = 1, ccOLEDropNone = 0, ccOLEDropManual = 1 };

// Errors of this family besides 35601/35602.
constexpr int errNoObject = rt::errObjectNotSet; // a node was needed and none was given
constexpr int errNodeRemoved = rt::errControlRemoved; // the node was removed from its tree

class TreeModel;
class Nodes;

namespace detail {
struct NodeData;
}

class Node {
public:
    Node() = default;

    bool IsNothing() const { return !d; }
    explicit operator bool() const { return bool(d); }
    bool operator==(const Node& other) const { return d == other.d; }
    bool operator!=(const Node& other) const { return d != other.d; }

    // Keys are unique within a tree (compared exactly); an empty key is no key.
    // A new key already used by another node raises 35602.
    QString Key() const;
    void SetKey(const QString& key) const;
    QString Text() const;
    void SetText(const QString& text) const;
    QVariant Tag() const;
    void SetTag(const QVariant& tag) const;
    // A position (number) or a key (text) in the tree's image list; empty = none.
    QVariant Image() const;
    void SetImage(const QVariant& image) const;
    QVariant SelectedImage() const;
    void SetSelectedImage(const QVariant& image) const;

    bool Checked() const;
    void SetChecked(bool checked) const; // raises no NodeCheck
    // Marking a node expanded raises Expand (once, when it was collapsed and
    // has children); marking it collapsed raises Collapse.
    bool Expanded() const;
    void SetExpanded(bool expanded) const;
    bool Selected() const;
    void SetSelected(bool selected) const; // raises no NodeClick

    int Children() const;
    Node Child() const; // the first child
    Node Next() const;
    Node Previous() const;
    Node Parent() const;
    // Moves the node with its subtree to the end of the children of the new
    // parent (an empty handle: to the end of the top level). A parent inside
    // the node's own subtree raises 5.
    void SetParent(const Node& parent) const;
    Node Root() const; // the top-level ancestor (the node itself on the top level)
    Node FirstSibling() const;
    Node LastSibling() const;
    // The texts from the top-level ancestor down to the node, joined by the
    // tree's PathSeparator.
    QString FullPath() const;
    // Position in the tree's collection, 1-based.
    int Index() const;
    TreeModel* Tree() const;

    // For the view.
    detail::NodeData* data() const { return d.get(); }
    static Node fromData(detail::NodeData* data);

private:
    friend class TreeModel;
    friend class Nodes;
    explicit Node(std::shared_ptr<detail::NodeData> data) : d(std::move(data)) {}
    detail::NodeData& live() const; // raises 91 / 35605
    std::shared_ptr<detail::NodeData> d;
};

// The node collection of a tree.
class Nodes {
public:
    int Count() const;
    // By 1-based position (bad ones raise 35601) or by key (missing raises 35601).
    Node Item(int index) const;
    Node Item(const QString& key) const;
    Node operator()(int index) const { return Item(index); }
    Node operator()(const QString& key) const { return Item(key); }
    // The node of a key, or an empty handle.
    Node Find(const QString& key) const;
    bool Exists(const QString& key) const { return !Find(key).IsNothing(); }

    // Adds a node placed by relationship to a relative: tvwFirst/tvwLast as
    // the first/last sibling of the relative, tvwNext/tvwPrevious right after
    // or before it, tvwChild as its last child. Without a relative the node
    // goes to the top level (first for tvwFirst, else last; by text when the
    // tree is Sorted). A used key raises 35602, a bad relationship 5.
    Node Add(const Node& relative = {}, int relationship = tvwLast, const QString& key = {},
             const QString& text = {}, const QVariant& image = {}, const QVariant& selectedImage = {});
    // The same with the relative given by key (an empty key: no relative).
    Node Add(const QString& relativeKey, int relationship = tvwLast, const QString& key = {},
             const QString& text = {}, const QVariant& image = {}, const QVariant& selectedImage = {});

    // Removes a node with its subtree.
    void Remove(int index);
    void Remove(const QString& key);
    void Remove(const Node& node);
    void Clear();

private:
    friend class TreeModel;
    explicit Nodes(TreeModel* model) : m(model) {}
    TreeModel* m;
};

namespace detail {
// What a view needs to hear of the model, as it happens.
class TreeListener {
public:
    virtual ~TreeListener() = default;
    virtual void beginInsert(NodeData* parent, int row) = 0;
    virtual void endInsert(NodeData* node) = 0;
    virtual void beginRemove(NodeData* parent, int row) = 0;
    virtual void endRemove() = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    virtual void nodeChanged(NodeData* node) = 0;
    virtual void expandedChanged(NodeData* node) = 0;
    virtual void selectionChanged() = 0;
    virtual void settingsChanged() = 0;
    virtual void labelEditRequested(NodeData* node) = 0;
    virtual void modelDestroyed() = 0;
};
} // namespace detail

class TreeModel : public QObject {
    Q_OBJECT
public:
    explicit TreeModel(QObject* parent = nullptr);
    ~TreeModel() override;

    tree::Nodes& Nodes() { return m_nodes; }
    const tree::Nodes& Nodes() const { return m_nodes; }

    // The selected node (an empty handle when none). Setting it raises no NodeClick.
    Node SelectedItem() const;
    void SetSelectedItem(const Node& node);
    // The node shown as drop target (an empty handle when none).
    Node DropHighlight() const;
    void SetDropHighlight(const Node& node);
    // The node under a point of the control, in twips; an empty handle when
    // no node is there or no view shows the tree.
    Node HitTest(double x, double y) const;
    // Marks every node expanded, by position from 1 to the number of nodes at
    // the start; nodes that the Expand handlers add behind that count stay as
    // they are.
    void ExpandAll();
    // Moves a node with its subtree to the place that Nodes().Add would give a
    // new node with the same relative and relationship (no relative: the top
    // level). A place inside the node's own subtree raises 5.
    void MoveNode(const Node& node, const Node& relative, int relationship);
    // Asks the view to open the label editor on the selected node.
    void StartLabelEdit();

    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    ui::ImageList* ImageList() const { return m_images; }
    void SetImageList(ui::ImageList* images);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted); // keeps the top level in text order
    int Indentation() const { return m_indentation; } // twips
    void SetIndentation(int twips);
    int LabelEdit() const { return m_labelEdit; }
    void SetLabelEdit(int mode);
    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool on);
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide);
    QString PathSeparator() const { return m_pathSeparator; }
    void SetPathSeparator(const QString& separator) { m_pathSeparator = separator; }
    int OLEDragMode() const { return m_oleDragMode; }
    void SetOLEDragMode(int mode);
    int OLEDropMode() const { return m_oleDropMode; }
    void SetOLEDropMode(int mode);
    double FontSize() const { return m_fontSize; } // points, 0 = the default font
    void SetFontSize(double points);

    // The picture of a node as the tree shows it: its selected image while it
    // is selected and has one, else its image; a null icon for none.
    QIcon IconOf(const Node& node) const;

    // Operator actions, as the view reports them; each raises the events the
    // control raises for it.
    void OperatorClick(const Node& node);          // selects; NodeClick, Click
    void OperatorDblClick();                        // DblClick
    void OperatorCheck(const Node& node);          // toggles the check mark; NodeCheck
    void OperatorExpand(const Node& node, bool expand); // Expand / Collapse
    int OperatorKeyDown(int keyCode, int shift);    // KeyDown; the code after the handlers
    int OperatorKeyUp(int keyCode, int shift);      // KeyUp
    int OperatorKeyPress(int keyAscii);             // KeyPress
    void OperatorMouseDown(int button, int shift, double x, double y);
    void OperatorMouseUp(int button, int shift, double x, double y);
    void OperatorMouseMove(int button, int shift, double x, double y);
    // Starts a label edit on a node (selecting it): false when LabelEdit is
    // manual for an operator start or BeforeLabelEdit cancels.
    bool OperatorBeginLabelEdit(const Node& node, bool byProgram = false);
    // Ends the edit with the typed text: AfterLabelEdit may cancel or change
    // it; true when the node took a text.
    bool OperatorEndLabelEdit(const QString& text);
    void OperatorCancelLabelEdit();
    // Drag events: the effect after the handlers.
    int OperatorDragOver(const QMimeData* data, int effect, int button, int shift, double x, double y, int state);
    int OperatorDragDrop(const QMimeData* data, int effect, int button, int shift, double x, double y);
    // A drag starts from the tree (OLEDragMode automatic): the allowed effects
    // after OLEStartDrag, 0 refuses the drag.
    int OperatorStartDrag(QMimeData* data, int allowedEffects);

    // For the view.
    const QList<std::shared_ptr<detail::NodeData>>& topLevel() const { return m_top; }
    void addListener(detail::TreeListener* listener) { m_listeners.append(listener); }
    void removeListener(detail::TreeListener* listener) { m_listeners.removeAll(listener); }
    void setHitTester(std::function<Node(double, double)> tester) { m_hitTester = std::move(tester); }

signals:
    void NodeClick(tree::Node node);
    void NodeCheck(tree::Node node);
    void Expand(tree::Node node);
    void Collapse(tree::Node node);
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void BeforeLabelEdit(bool& cancel);
    void AfterLabelEdit(bool& cancel, QString& newString);
    // data is null when the drag leaves the tree (state vbLeave).
    void OLEDragOver(const QMimeData* data, int& effect, int button, int shift, double x, double y, int state);
    void OLEDragDrop(const QMimeData* data, int& effect, int button, int shift, double x, double y);
    void OLEStartDrag(QMimeData* data, int& allowedEffects);

private:
    friend class tree::Nodes;
    friend class tree::Node;
    using Ptr = std::shared_ptr<detail::NodeData>;

    QList<Ptr>& siblingsOf(detail::NodeData* parent);
    Ptr ptrOf(detail::NodeData* node);
    Node add(detail::NodeData* relative, int relationship, const QString& key, const QString& text,
             const QVariant& image, const QVariant& selectedImage);
    void insertAt(detail::NodeData* parent, int row, const Ptr& node);
    Ptr takeAt(detail::NodeData* parent, int row);
    void remove(detail::NodeData* node);
    void clear();
    void move(detail::NodeData* node, detail::NodeData* parent, int row);
    void renumberRows(detail::NodeData* parent, int from = 0);
    void renumberIndexes() const;
    int sortedRow(const QString& text) const;
    void sortTop();
    void changed(detail::NodeData* node);
    void setKey(detail::NodeData* node, const QString& key);
    void setExpanded(detail::NodeData* node, bool expanded);
    void settingsChanged();

    tree::Nodes m_nodes{this};
    QList<Ptr> m_top;
    mutable QList<detail::NodeData*> m_order;
    mutable bool m_indexesStale = false;
    mutable int m_removedSinceCount = 0; // nodes removed since the indexes were counted
    QHash<QString, detail::NodeData*> m_keys;
    Ptr m_selected;
    Ptr m_dropHighlight;
    Ptr m_editing;
    QVariant m_tag;
    ui::ImageList* m_images = nullptr;
    bool m_sorted = false;
    int m_indentation = 285;
    int m_labelEdit = tvwAutomatic;
    bool m_checkboxes = false;
    bool m_hideSelection = true;
    QString m_pathSeparator = QStringLiteral("\\");
    int m_oleDragMode = ccOLEDragManual;
    int m_oleDropMode = ccOLEDropNone;
    double m_fontSize = 0;
    QList<detail::TreeListener*> m_listeners;
    std::function<Node(double, double)> m_hitTester;
};

namespace detail {
struct NodeData : std::enable_shared_from_this<NodeData> {
    TreeModel* model = nullptr; // none once removed
    NodeData* parent = nullptr;
    QList<std::shared_ptr<NodeData>> children;
    int row = 0;   // among its siblings
    int index = 0; // in the collection, 1-based
    QString key;
    QString text;
    QVariant tag;
    QVariant image;
    QVariant selectedImage;
    bool checked = false;
    bool expanded = false;
};
} // namespace detail

} // namespace tree

Q_DECLARE_METATYPE(tree::Node)

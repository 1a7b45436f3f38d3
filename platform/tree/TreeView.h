#pragma once
// The tree view widget: paints a TreeModel on a QTreeView and hands the
// operator's clicks, check marks, expansions, keys, label edits and drops to
// the model, which raises the events. Mouse positions reach the events in
// twips from the top left of the tree's client area.
#include "platform/tree/TreeModel.h"

#include <QTreeView>

namespace tree {

class TreeItemModel;

class TreeView : public QTreeView {
    Q_OBJECT
public:
    // A view on a model of its own.
    explicit TreeView(QWidget* parent = nullptr);
    // A view on a model that the caller keeps (it may go before the view).
    explicit TreeView(TreeModel* model, QWidget* parent = nullptr);
    ~TreeView() override;

    TreeModel* Model() const { return m_model; }
    QModelIndex indexOfNode(const Node& node) const;
    Node nodeAt(const QModelIndex& index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TreeItemModel;
    friend class TreeLabelDelegate;
    void init();
    void applySettings();
    void syncSelection();
    void syncExpanded(detail::NodeData* node);
    void applyExpanded(detail::NodeData* node);
    void openLabelEditor(detail::NodeData* node);
    void modelGone();

    TreeModel* m_model = nullptr;
    TreeItemModel* m_items = nullptr;
    bool m_syncing = false;
    bool m_inMouse = false;
    bool m_programEdit = false;
    int m_changing = 0; // the model is changing rows: the view's own current moves are no clicks
    QPoint m_lastDragPos;
};

} // namespace tree

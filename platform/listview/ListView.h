#pragma once
// The list view widget: paints a ListViewModel, as icons the operator may
// move (a QListView in icon mode, each icon at its Left/Top), as small icons
// or a list (QListView), or as a report with column headers (QTreeView), and
// hands clicks, keys, column clicks, label edits and icon moves to the model.
// Mouse positions reach the events in twips from the top left of the list's
// client area.
#include "platform/listview/ListViewModel.h"

#include <QAbstractItemDelegate>
#include <QWidget>

class QAbstractItemView;
class QListView;
class QStackedLayout;
class QTreeView;
class QMouseEvent;
class QKeyEvent;

namespace listview {

class ListItemModel;

class ListView : public QWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    // A view on a model that the caller keeps (it may go before the view).
    explicit ListView(ListViewModel* model, QWidget* parent = nullptr);
    ~ListView() override;

    ListViewModel* Model() const { return m_model; }
    // The pane that shows the current View: the icon/list pane or the report pane.
    QAbstractItemView* currentPane() const;
    QListView* listPane() const { return m_list; }
    QTreeView* reportPane() const { return m_report; }
    QModelIndex indexOfItem(const ListItem& item) const;
    ListItem itemAt(const QModelIndex& index) const;

    // The panes' operator input (called by the panes).
    void paneMousePress(QAbstractItemView* pane, QMouseEvent* event, const std::function<void()>& base);
    void paneMouseRelease(QMouseEvent* event);
    void paneMouseMove(QMouseEvent* event);
    void paneDoubleClick();
    bool paneKeyPress(QAbstractItemView* pane, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base);
    bool paneKeyRelease(QKeyEvent* event);
    bool paneStartDrag(Qt::DropActions supportedActions); // false: leave it to the pane
    bool programEdit() const { return m_programEdit; }
    // Puts the icons at their model places if a change left them unplaced
    // (the panes call it before they paint or answer a geometry question).
    void flushPositions();
    void clearProgramEdit() { m_programEdit = false; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ListItemModel;
    void init();
    void applySettings();
    void applyPositions();
    void schedulePositions();
    void syncSelection();
    void openLabelEditor(detail::ItemData* item);
    void modelGone();
    void reportArea();

    ListViewModel* m_model = nullptr;
    ListItemModel* m_items = nullptr;
    QStackedLayout* m_stack = nullptr;
    QListView* m_list = nullptr;
    QTreeView* m_report = nullptr;
    bool m_syncing = false;
    bool m_inMouse = false;
    bool m_programEdit = false;
    bool m_placing = false;
    bool m_positionsPending = false; // the icons need their model places again
    bool m_flushQueued = false;
    int m_changing = 0; // the model is changing rows: the panes' own current moves are no choices
};

} // namespace listview

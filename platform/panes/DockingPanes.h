#pragma once
// Docking panes: panes known by a numeric id, docked at a side of the main
// window, each hosting a form. A pane that is shown without a form asks for
// one through AttachPane; closing a pane can be cancelled. The layout (side,
// size, closed and hidden state of every pane) is kept as a text.
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class QDockWidget;
namespace ui {
class ImageList;
}

namespace panes {

enum DockingDirection : int { DockLeftOf = 0, DockRightOf = 1, DockTopOf = 2, DockBottomOf = 3 };

class DockingPanesModel;

class DockingPane {
public:
    int Id() const { return m_id; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    int Direction() const { return m_direction; }
    void SetDirection(int direction);
    // The size in twips: the width for a pane at the left or right, the
    // height for one at the top or bottom.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int widthTwips, int heightTwips);
    // The picture of the pane icon in the manager's image list (key or
    // 1-based position); by default the pane's id.
    QVariant IconId() const { return m_iconId; }
    void SetIconId(const QVariant& icon);

    // The form the pane shows.
    QWidget* Handle() const { return m_handle; }
    void Attach(QWidget* form);

    bool IsClosed() const { return m_closed; }
    bool IsHidden() const { return m_hidden; }
    bool IsVisible() const { return !m_closed && !m_hidden; }

    void Select();
    void Close();
    void Hide();

private:
    friend class DockingPanesModel;
    DockingPane(DockingPanesModel* owner, int id) : m_owner(owner), m_id(id), m_iconId(id) {}
    DockingPanesModel* m_owner;
    int m_id;
    QString m_title;
    int m_direction = DockLeftOf;
    int m_width = 3000;
    int m_height = 3000;
    QVariant m_iconId;
    QPointer<QWidget> m_handle;
    bool m_closed = true;
    bool m_hidden = false;
};

class DockingPanesModel : public QObject {
    Q_OBJECT
public:
    explicit DockingPanesModel(QObject* parent = nullptr);
    ~DockingPanesModel() override;

    // A new pane, closed until shown. An id already used raises 35602, a bad
    // direction 5.
    DockingPane* CreatePane(int id, int widthTwips, int heightTwips, int direction);
    // The pane of an id, nullptr when there is none.
    DockingPane* FindPane(int id) const;
    int PaneCount() const { return int(m_panes.size()); }
    // 1-based, in the order of creation; a bad index raises 35601.
    DockingPane* Pane(int index) const;
    void DestroyPane(int id);
    void DestroyAll();

    // Opens the pane (asking for its form through AttachPane when it has
    // none) and makes it the active one. A missing id raises 35601.
    void ShowPane(int id);
    // Closes the pane after Closing (cancellable); Closed follows.
    // Returns false when the close was cancelled.
    bool ClosePane(int id);
    // Hides the pane without closing it (no events).
    void HidePane(int id);
    int ActivePaneId() const { return m_active; }

    ui::ImageList* Icons() const { return m_icons; }
    void SetIcons(ui::ImageList* icons);

    // The layout of all panes as text, and back. Panes the text names but
    // the manager does not have are passed over. Returns false on a bad text
    // (nothing changed).
    QString SaveState() const;
    bool LoadState(const QString& text);

    // The operator clicks the close button of a pane.
    void OperatorClose(int id) { ClosePane(id); }
    // The operator resized a docked pane (sizes in twips); no events.
    void OperatorResize(int id, int widthTwips, int heightTwips);

signals:
    void AttachPane(panes::DockingPane* pane);
    void Closing(panes::DockingPane* pane, bool& cancel);
    void Closed(panes::DockingPane* pane);
    void Activated(panes::DockingPane* pane);
    // For the view.
    void PaneCreated(panes::DockingPane* pane);
    void PaneChanged(panes::DockingPane* pane);
    void PaneDestroyed(int id);
    void IconsChanged();

private:
    friend class DockingPane;
    DockingPane& pane(int id) const;
    void changed(DockingPane* pane) { emit PaneChanged(pane); }

    std::vector<std::unique_ptr<DockingPane>> m_panes;
    int m_active = 0;
    ui::ImageList* m_icons = nullptr;
};

// The view: one dock widget per pane in a main window.
class DockingPaneManager : public QObject {
    Q_OBJECT
public:
    DockingPaneManager(DockingPanesModel* model, QMainWindow* window);
    DockingPanesModel* model() const { return m_model; }
    QDockWidget* DockWidget(int id) const { return m_docks.value(id); }

private:
    void create(DockingPane* pane);
    void sync(DockingPane* pane);

    DockingPanesModel* m_model;
    QMainWindow* m_window;
    QHash<int, QDockWidget*> m_docks;
};

} // namespace panes

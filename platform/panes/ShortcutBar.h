#pragma once
// The shortcut bar: a column of groups, each a button with a caption and an
// icon and a client window that fills the bar's client area while its group is
// selected. The first ExpandedLinesCount groups show as full-width buttons,
// the rest as small icons in the bottom row beside the expand button.
// ShortcutCaption is the caption band that goes with it.
#include <QFrame>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
namespace ui {
class ImageList;
}

namespace panes {

class ShortcutBarModel;

class ShortcutBarItem {
public:
    int Id() const { return m_id; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    QString Tooltip() const { return m_tooltip; }
    void SetTooltip(const QString& tip);
    // The picture in the bar's image lists: key or 1-based position; by
    // default the item's id.
    QVariant IconId() const { return m_iconId; }
    void SetIconId(const QVariant& icon);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QWidget* Client() const { return m_client; }
    void SetClient(QWidget* client);
    bool Selected() const;

private:
    friend class ShortcutBarModel;
    ShortcutBarItem(ShortcutBarModel* owner, int id) : m_owner(owner), m_id(id), m_iconId(id) {}
    ShortcutBarModel* m_owner;
    int m_id;
    QString m_caption;
    QString m_tooltip;
    QVariant m_iconId;
    bool m_visible = true;
    QPointer<QWidget> m_client;
};

class ShortcutBarModel : public QObject {
    Q_OBJECT
public:
    explicit ShortcutBarModel(QObject* parent = nullptr);
    ~ShortcutBarModel() override;

    // Adds a group at the end. An id already used raises 35602.
    ShortcutBarItem* AddItem(int id, const QString& caption, QWidget* client = nullptr);
    // 1-based in the bar's order; a bad index raises 35601.
    ShortcutBarItem* Item(int index) const;
    ShortcutBarItem* FindItem(int id) const;
    int ItemCount() const { return int(m_items.size()); }
    void RemoveItem(int id);
    void RemoveAll();

    // The selected group; selecting another one raises SelectedChanged.
    ShortcutBarItem* Selected() const { return m_selected; }
    void SetSelected(ShortcutBarItem* item);
    void SelectId(int id);

    // How many groups show as full buttons (0 or more; groups past the count
    // show as small icons). Items hidden with SetVisible do not count.
    int ExpandedLinesCount() const { return m_expandedLines; }
    void SetExpandedLinesCount(int count);
    // Whether a visible group is one of those shown in full.
    bool IsExpanded(const ShortcutBarItem* item) const;

    ui::ImageList* Icons() const { return m_icons; }
    ui::ImageList* IconsBig() const { return m_iconsBig; }
    void SetImageList(ui::ImageList* small, ui::ImageList* big = nullptr);

    // Operator actions.
    void ClickItem(int id);
    // The expand button; a handler that sets cancel keeps the default menu away.
    bool ClickExpandButton();

signals:
    void SelectedChanged(panes::ShortcutBarItem* item);
    void ExpandButtonDown(bool& cancel);
    // For the view.
    void ItemsChanged();

private:
    friend class ShortcutBarItem;
    std::vector<std::unique_ptr<ShortcutBarItem>> m_items;
    ShortcutBarItem* m_selected = nullptr;
    int m_expandedLines = 4;
    ui::ImageList* m_icons = nullptr;
    ui::ImageList* m_iconsBig = nullptr;
};

// The view.
class ShortcutBar : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutBar(ShortcutBarModel* model, QWidget* parent = nullptr);
    ShortcutBarModel* model() const { return m_model; }
    // The button of a group (full or small), for tests and look-ups.
    QToolButton* Button(int id) const { return m_buttons.value(id); }
    QToolButton* ExpandButton() const { return m_expand; }

private:
    void rebuild();
    void syncSelection();

    ShortcutBarModel* m_model;
    QStackedWidget* m_client;
    QWidget* m_empty;
    QVBoxLayout* m_fullButtons;
    QHBoxLayout* m_smallButtons;
    QToolButton* m_expand;
    QHash<int, QToolButton*> m_buttons;
};

// The caption band: a text on a shaded band, as at the top of a shortcut
// bar's client area.
class ShortcutCaption : public QFrame {
    Q_OBJECT
public:
    explicit ShortcutCaption(QWidget* parent = nullptr);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // A smaller band (the second line under a main caption).
    bool SubItemCaption() const { return m_sub; }
    void SetSubItemCaption(bool sub);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    bool m_sub = false;
};

} // namespace panes

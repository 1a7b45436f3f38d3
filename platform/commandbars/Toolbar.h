#pragma once
// The tool bar of the forms: buttons kept by position (1-based) and by key,
// captions, tool tips, pictures from an image list, separators and drop-down
// buttons whose menus hold keyed entries. The model holds all state and
// raises ButtonClick / ButtonMenuClick; ToolbarView (a QToolBar) paints it and
// forwards the operator's clicks to ClickButton / ClickButtonMenu.
//
// Keys are compared without regard to case, both for look-up and for the
// uniqueness test ("Save" and "save" are one key). An empty key is no key.
#include <QMenu>
#include <QPointer>
#include <functional>
#include <QString>
#include <QToolBar>
#include <QVariant>
#include <memory>
#include <vector>

namespace ui {
class ImageList;
}

namespace cmdbars {

class Toolbar;
class ToolbarButton;

// Button styles.
enum ButtonStyle : int {
    tbrDefault = 0,
    tbrCheck = 1,
    tbrButtonGroup = 2,
    tbrSeparator = 3,
    tbrPlaceholder = 4,
    tbrDropdown = 5,
};

// Button values.
enum ButtonValue : int { tbrUnpressed = 0, tbrPressed = 1 };

// One entry of a drop-down button's menu.
class ButtonMenu {
public:
    int Index() const;
    ToolbarButton* Parent() const { return m_button; }
    const QString& Key() const { return m_key; }
    void SetKey(const QString& key); // 35602 when another entry of the menu has it
    const QString& Text() const { return m_text; }
    void SetText(const QString& text);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    const QVariant& Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }

private:
    friend class ButtonMenuCollection;
    ButtonMenu(ToolbarButton* button, QString key, QString text);
    void changed();
    ToolbarButton* m_button;
    QString m_key;
    QString m_text;
    bool m_visible = true;
    bool m_enabled = true;
    QVariant m_tag;
};

// The menu entries of one button, 1-based, by position or key.
class ButtonMenuCollection {
public:
    int Count() const { return int(m_items.size()); }
    // A position (number) or a key (text); 35601 when there is none.
    ButtonMenu* Item(const QVariant& indexOrKey) const;
    ButtonMenu* operator()(const QVariant& indexOrKey) const { return Item(indexOrKey); }
    bool Exists(const QVariant& indexOrKey) const { return find(indexOrKey) >= 0; }
    // Adds at a 1-based position (0 = at the end); a used key raises 35602,
    // a position beyond Count() + 1 raises 5.
    ButtonMenu* Add(int index = 0, const QString& key = {}, const QString& text = {});
    void Remove(const QVariant& indexOrKey);
    void Clear();

private:
    friend class ToolbarButton;
    friend class ButtonMenu;
    explicit ButtonMenuCollection(ToolbarButton* button) : m_button(button) {}
    int find(const QVariant& indexOrKey) const; // 0-based, -1 when absent
    int indexOf(const ButtonMenu* menu) const;
    ToolbarButton* m_button;
    std::vector<std::unique_ptr<ButtonMenu>> m_items;
};

class ToolbarButton {
public:
    int Index() const;
    Toolbar* Parent() const { return m_toolbar; }
    const QString& Key() const { return m_key; }
    void SetKey(const QString& key); // 35602 when another button has it
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    const QString& ToolTipText() const { return m_toolTip; }
    void SetToolTipText(const QString& text);
    // A key (text) or a position (number) in the tool bar's image list; an
    // empty value or 0 shows no picture. While the tool bar has an image list
    // a picture that is not in it raises 35601 and the old one stays.
    const QVariant& Image() const { return m_image; }
    void SetImage(const QVariant& image);
    int Style() const { return m_style; }
    void SetStyle(int style); // 5 for a style out of 0..5
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // tbrPressed (1) or tbrUnpressed (0); check and group buttons keep it down.
    int Value() const { return m_value; }
    void SetValue(int value);
    const QVariant& Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    const QString& Description() const { return m_description; }
    void SetDescription(const QString& text) { m_description = text; }
    ButtonMenuCollection& ButtonMenus() { return m_menus; }
    const ButtonMenuCollection& ButtonMenus() const { return m_menus; }

private:
    friend class ToolbarButtons;
    friend class ButtonMenuCollection;
    friend class ButtonMenu;
    ToolbarButton(Toolbar* toolbar, QString key, QString caption, int style);
    void changed();
    Toolbar* m_toolbar;
    QString m_key;
    QString m_caption;
    QString m_toolTip;
    QString m_description;
    QVariant m_image;
    int m_style = tbrDefault;
    bool m_visible = true;
    bool m_enabled = true;
    int m_value = tbrUnpressed;
    QVariant m_tag;
    ButtonMenuCollection m_menus{this};
};

// The buttons of a tool bar, 1-based, by position or key.
class ToolbarButtons {
public:
    int Count() const { return int(m_items.size()); }
    ToolbarButton* Item(const QVariant& indexOrKey) const; // 35601 when there is none
    ToolbarButton* operator()(const QVariant& indexOrKey) const { return Item(indexOrKey); }
    bool Exists(const QVariant& indexOrKey) const { return find(indexOrKey) >= 0; }
    // Adds at a 1-based position (0 = at the end). A used key raises 35602, a
    // position beyond Count() + 1 raises 5, a picture not in the image list 35601.
    ToolbarButton* Add(int index = 0, const QString& key = {}, const QString& caption = {}, int style = tbrDefault,
                       const QVariant& image = {});
    void Remove(const QVariant& indexOrKey);
    void Clear();

private:
    friend class Toolbar;
    friend class ToolbarButton;
    explicit ToolbarButtons(Toolbar* toolbar) : m_toolbar(toolbar) {}
    int find(const QVariant& indexOrKey) const;
    int indexOf(const ToolbarButton* button) const;
    Toolbar* m_toolbar;
    std::vector<std::unique_ptr<ToolbarButton>> m_items;
};

class Toolbar : public QObject {
    Q_OBJECT
public:
    explicit Toolbar(QString name = {}, QObject* parent = nullptr);
    ~Toolbar() override;

    const QString& Name() const { return m_name; }
    ToolbarButtons& Buttons() { return m_buttons; }
    const ToolbarButtons& Buttons() const { return m_buttons; }

    // The pictures of the buttons (not owned; the shared lists live for the run).
    ui::ImageList* ImageList() const { return m_images; }
    void SetImageList(ui::ImageList* images);
    // The icon a button shows: its picture from the image list, or none.
    QIcon ButtonIcon(const ToolbarButton& button) const;

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    const QVariant& Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }

    // The operator clicks a button: nothing happens for a hidden or disabled
    // button (or tool bar), a separator or a placeholder. A check button
    // toggles its value, a group button goes down and the other buttons of
    // its group (the run of group buttons around it) come up. Then
    // ButtonClick. Returns whether the click was taken.
    bool ClickButton(const QVariant& indexOrKey);
    // The operator chooses an entry of a drop-down button's menu; nothing
    // happens when the button or the entry is hidden or disabled.
    bool ClickButtonMenu(const QVariant& buttonIndexOrKey, const QVariant& menuIndexOrKey);

signals:
    void ButtonClick(cmdbars::ToolbarButton* button);
    void ButtonMenuClick(cmdbars::ButtonMenu* buttonMenu);
    // Anything shown changed (buttons, captions, states, pictures).
    void Changed();

private:
    friend class ToolbarButton;
    friend class ToolbarButtons;
    friend class ButtonMenu;
    friend class ButtonMenuCollection;
    void changed() { emit Changed(); }
    void checkImage(const QVariant& image) const;
    QString m_name;
    ToolbarButtons m_buttons{this};
    ui::ImageList* m_images = nullptr;
    bool m_visible = true;
    bool m_enabled = true;
    QVariant m_tag;
};

// The QToolBar that shows a Toolbar. It rebuilds itself after the model
// changes (once the event loop runs, or at once through Refresh) and hands
// the operator's clicks to the model. A change made while a click of its
// own is handled rebuilds it only once that click is over: the handler may
// run an event loop (a message box), and a rebuild there would delete the
// button whose click is still under way.
class ToolbarView : public QToolBar {
    Q_OBJECT
public:
    explicit ToolbarView(Toolbar* model, QWidget* parent = nullptr);
    Toolbar* model() const { return m_model; }
    // Rebuilds the shown buttons from the model now.
    void Refresh();
    // The action that shows a button (null for a hidden one or a separator).
    QAction* actionFor(const ToolbarButton* button) const;
    // The size the pictures are shown at: the image list's (16 by 16 without
    // one), grown with the bar's font beyond 9 points. The bar is never
    // lower than its buttons, whose captions stand under their pictures.
    QSize ButtonIconSize() const;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void scheduleRefresh();
    bool holds(const ToolbarButton* button) const;
    // Runs a click handler of the model; a rebuild asked for meanwhile follows it.
    void handleClick(const std::function<void()>& click);
    QPointer<Toolbar> m_model;
    bool m_pending = false;
    int m_clicking = 0; // clicks of this view being handled
    std::vector<std::pair<const ToolbarButton*, QAction*>> m_actions;
    std::vector<QMenu*> m_menus;
};

} // namespace cmdbars

Q_DECLARE_METATYPE(cmdbars::ToolbarButton*)
Q_DECLARE_METATYPE(cmdbars::ButtonMenu*)

#pragma once
// Command bars: the menu bar, the tool bars and the pop-up menus of a window,
// held as data. Every control carries a numeric command id; choosing it (a
// click, a pop-up entry, a bound key) raises Execute with the control, and
// before a control is shown Update lets the program decide whether it is
// enabled, checked or visible. The bars form a 1-based collection; each bar
// has its 1-based Controls; a pop-up control opens a bar of its own.
//
// The model needs no display. CommandBarsView (CommandBarsView.h) shows the
// docked bars of a QMainWindow on its QMenuBar and QToolBars and turns the key
// bindings into shortcuts; pop-up bars are shown by the installed
// PopupPresenter (a QMenu; tests install ScriptedPopups and choose the answer).
#include <QIcon>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ui {
class ImageList;
}

namespace cmdbars {

class CommandBars;
class CommandBar;
class CommandBarControl;

// Control types. A pop-up control (every type but ControlButton) opens a bar
// of its own; ControlButtonPopup and ControlSplitButtonPopup can also be
// executed themselves.
enum ControlType : int {
    ControlButton = 1,
    ControlPopup = 2,
    ControlButtonPopup = 3,
    ControlSplitButtonPopup = 4,
};

// Where a bar sits. BarPopup bars are never docked: they are shown by ShowPopup.
enum BarPosition : int { BarTop = 0, BarBottom = 1, BarLeft = 2, BarRight = 3, BarFloating = 4, BarPopup = 5 };

// Flags of CommandBar::ShowPopup. TPM_NONOTIFY: choosing an entry raises no
// Execute (the caller acts on the returned id); TPM_RETURNCMD: the chosen id
// is returned (it always is).
enum PopupFlags : int { TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100 };

// Modifier flags of a key binding (the key itself is a virtual-key code:
// ui::vbKeyF3, 'P' ...).
enum KeyBindingFlags : int { FVIRTKEY = 1, FSHIFT = 4, FCONTROL = 8, FALT = 16 };

// Ids of the list controls: a control with such an id stands in a menu for
// a list of entries that is made as the menu opens (see CommandBars::ListEntries).
enum ListControlId : int {
    ToolBarListId = 59392, // the tool bars, each with a check mark while it is shown
    WindowListId = 35000,  // the open windows; the program supplies the list
};

// One entry of a list control.
struct ListEntry {
    QString caption;
    bool checked = false;
    std::function<void()> activate; // what choosing the entry does
};

// A control as data, for bars defined in tables.
struct ControlDef {
    int type = ControlButton;
    int id = 0;
    QString caption;
    QString parameter;
    QString category;
    bool beginGroup = false;
    QString toolTip;
    int iconId = 0; // 0: the control's id
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    QList<ControlDef> controls; // the entries of a pop-up control
};

// A bar as data.
struct BarDef {
    QString title;
    int barId = 0;
    int position = BarTop;
    bool menuBar = false; // becomes the ActiveMenuBar
    int row = 0;          // docking row of a tool bar
    QList<ControlDef> controls;
};

class CommandBarControl {
public:
    // Position in its bar, 1-based.
    int Index() const;
    cmdbars::CommandBar* Parent() const { return m_parent; }
    CommandBars* Owner() const;
    int Type() const { return m_type; }
    bool IsPopup() const { return m_type != ControlButton; }
    // The type as a name: "ICommandBarButton" for a button, "ICommandBarPopup"
    // for the pop-up types (callers tell pop-ups by it).
    QString TypeName() const;
    int Id() const { return m_id; }
    void SetId(int id);
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    const QString& Parameter() const { return m_parameter; }
    void SetParameter(const QString& parameter) { m_parameter = parameter; }
    const QString& Category() const { return m_category; }
    void SetCategory(const QString& category) { m_category = category; }
    const QString& ToolTipText() const { return m_toolTip; }
    void SetToolTipText(const QString& text);
    const QString& DescriptionText() const { return m_description; }
    void SetDescriptionText(const QString& text) { m_description = text; }
    // The control starts a group: a separator line is drawn before it.
    bool BeginGroup() const { return m_beginGroup; }
    void SetBeginGroup(bool beginGroup);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    // The picture: the entry of the command bars' icon list keyed by this
    // number in decimal; 0 (the default) means the control's id.
    int IconId() const { return m_iconId ? m_iconId : m_id; }
    void SetIconId(int iconId);
    // Font size in points; 0 keeps the bars' font.
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double points);
    bool Temporary() const { return m_temporary; }
    const QVariant& Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    // The bar a pop-up control opens; null for a button.
    cmdbars::CommandBar* CommandBar() const { return m_bar.get(); }
    // Takes the control out of its bar. The object stays readable until the
    // next pop-up bar is built, so a handler that still holds it is safe.
    void Delete();
    // The operator chooses the control: Execute when it is visible, enabled
    // and not a plain pop-up. Returns whether Execute was raised.
    bool Execute();

private:
    friend class CommandBarControls;
    friend class CommandBars;
    CommandBarControl(cmdbars::CommandBar* parent, int type, int id, QString caption, bool temporary);
    void changed();
    cmdbars::CommandBar* m_parent;
    int m_type;
    int m_id;
    QString m_caption;
    QString m_parameter;
    QString m_category;
    QString m_toolTip;
    QString m_description;
    bool m_beginGroup = false;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_checked = false;
    int m_iconId = 0;
    double m_fontSize = 0;
    bool m_temporary = false;
    QVariant m_tag;
    std::unique_ptr<cmdbars::CommandBar> m_bar;
};

// The controls of one bar, 1-based.
class CommandBarControls {
public:
    int Count() const { return int(m_items.size()); }
    CommandBarControl* Item(int index) const; // 35601 outside 1..Count
    CommandBarControl* operator()(int index) const { return Item(index); }
    // Adds a control before the 1-based position `before` (0 or Count() + 1:
    // at the end). A type outside 1..4 or a position beyond Count() + 1 raises 5.
    CommandBarControl* Add(int type, int id, const QString& caption, int before = 0, bool temporary = false);
    // Adds a control and, for a pop-up, its entries, from data.
    CommandBarControl* Add(const ControlDef& def, int before = 0);
    // The first control with the id (and the type, unless 0) in bar order;
    // visibleOnly passes over hidden controls, recursive also searches the
    // bars of pop-up controls (each right after its pop-up). Null when none.
    CommandBarControl* Find(int type, int id, bool visibleOnly = false, bool recursive = false) const;
    void DeleteAll();

private:
    friend class CommandBar;
    friend class CommandBarControl;
    friend class CommandBars;
    explicit CommandBarControls(cmdbars::CommandBar* bar) : m_bar(bar) {}
    // Add without announcing it: callers raise Changed once the control is complete.
    CommandBarControl* insert(int type, int id, const QString& caption, int before, bool temporary);
    CommandBarControl* insert(const ControlDef& def, int before);
    cmdbars::CommandBar* m_bar;
    std::vector<std::unique_ptr<CommandBarControl>> m_items;
};

class CommandBar {
public:
    // Position in the command bars (1-based); 0 for the bar of a pop-up
    // control and for a bar taken out of the collection.
    int Index() const;
    CommandBars* Owner() const { return m_owner; }
    // The pop-up control that opens this bar, null for the bars of the collection.
    CommandBarControl* ParentControl() const { return m_parentControl; }
    int BarId() const { return m_barId; }
    void SetBarId(int id) { m_barId = id; }
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title);
    int Position() const { return m_position; }
    void SetPosition(int position);
    bool IsMenuBar() const;
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // Docking row of a tool bar: bars of one row sit side by side in bar order.
    int Row() const { return m_row; }
    void SetRow(int row);
    CommandBarControls& Controls() { return m_controls; }
    const CommandBarControls& Controls() const { return m_controls; }
    CommandBarControl* FindControl(int type, int id, bool visibleOnly = false, bool recursive = false) const
    {
        return m_controls.Find(type, id, visibleOnly, recursive);
    }
    // Icon size of this bar in pixels; an empty size uses the options
    // (LargeIcons). SetIconSize(16|24|32, same) is what the icon-size
    // commands use; views take it at the next RecalcLayout.
    QSize IconSize() const { return m_iconSize; }
    void SetIconSize(int cx, int cy) { m_iconSize = QSize(cx, cy); }
    // Shows the bar as a pop-up menu at a screen position (the cursor when
    // none is given). Update is raised for each control first; the chosen
    // entry raises Execute and its id is returned, 0 when the menu is
    // dismissed or has no visible entry. A bar of the collection is taken out
    // of it afterwards: a pop-up built for one click lives for that click.
    int ShowPopup(QPoint globalPos);
    int ShowPopup();
    // The same with PopupFlags: with TPM_NONOTIFY the chosen entry raises no
    // Execute and only its id is returned (still 0 for a dismissed menu).
    int ShowPopup(int flags, QPoint globalPos);
    // Lays this bar out again (see CommandBars::RecalcLayout).
    void RecalcLayout();
    // Takes the bar out of the collection (readable until the next pop-up bar is built).
    void Delete();

private:
    friend class CommandBars;
    friend class CommandBarControl;
    friend class CommandBarControls;
    CommandBar(CommandBars* owner, QString title, int position, CommandBarControl* parentControl);
    void changed();
    CommandBars* m_owner;
    CommandBarControl* m_parentControl;
    QString m_title;
    int m_barId = 0;
    int m_position;
    bool m_visible = true;
    int m_row = 0;
    QSize m_iconSize;
    CommandBarControls m_controls{this};
};

// Key bindings: a key with modifiers delivers a command id to Execute.
struct KeyBinding {
    int fVirt = 0; // FSHIFT | FCONTROL | FALT (FVIRTKEY is accepted and ignored)
    int key = 0;   // virtual-key code
    int id = 0;
};

class CommandBarKeyBindings {
public:
    // A later binding of the same key and modifiers replaces the earlier one.
    void Add(int fVirt, int key, int id);
    int Count() const { return int(m_items.size()); }
    KeyBinding Item(int index) const; // 1-based; 35601 outside 1..Count
    void DeleteAll();
    // The command bound to a key code with a shift mask (ui::vbShiftMask ...), 0 when none.
    int Find(int keyCode, int shift) const;
    // The shift mask (ui::vbShiftMask ...) of a binding's flags.
    static int ShiftOf(int fVirt);

private:
    friend class CommandBars;
    explicit CommandBarKeyBindings(CommandBars* owner) : m_owner(owner) {}
    CommandBars* m_owner;
    std::vector<KeyBinding> m_items;
};

class CommandBarsOptions {
public:
    // Large icons (32 pixels) instead of small ones (16) on bars without an icon size of their own.
    bool LargeIcons() const { return m_largeIcons; }
    void SetLargeIcons(bool large) { m_largeIcons = large; }
    // Font size of the bars in points; 0 keeps the system font.
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double points) { m_fontSize = points; }

private:
    bool m_largeIcons = false;
    double m_fontSize = 0;
};

class CommandBars : public QObject {
    Q_OBJECT
public:
    explicit CommandBars(QObject* parent = nullptr);
    ~CommandBars() override;

    int Count() const { return int(m_bars.size()); }
    CommandBar* Item(int index) const; // 1-based; 35601 outside 1..Count
    CommandBar* operator()(int index) const { return Item(index); }
    // The menu bar (null until one is added).
    CommandBar* ActiveMenuBar() const { return m_menuBar; }
    // Adds the menu bar (the first one becomes ActiveMenuBar).
    CommandBar* AddMenuBar(const QString& title);
    // Adds a bar at the end of the collection; position BarPopup for a pop-up menu.
    CommandBar* Add(const QString& title, int position);
    // Adds a bar with its controls from data.
    CommandBar* Add(const BarDef& def);
    // The first control with the id in bar order (see CommandBarControls::Find).
    CommandBarControl* FindControl(int type, int id, bool visibleOnly = false, bool recursive = false) const;

    CommandBarKeyBindings& KeyBindings() { return m_keys; }
    const CommandBarKeyBindings& KeyBindings() const { return m_keys; }
    CommandBarsOptions& Options() { return m_options; }
    const CommandBarsOptions& Options() const { return m_options; }

    // Pictures of the controls by icon id (the key is the id in decimal); not owned.
    ui::ImageList* Icons() const { return m_icons; }
    void SetIcons(ui::ImageList* icons);
    QIcon ControlIcon(const CommandBarControl& control) const;
    // The icon size a bar shows: its own, else 32 with LargeIcons, else 16.
    QSize EffectiveIconSize(const CommandBar& bar) const;

    // The entries a list control stands for as its menu opens: the tool bars
    // for ToolBarListId (choosing one shows or hides it), the entries of the
    // program's provider for other ids (WindowListId). Empty for a control
    // that is no list.
    using ListProvider = std::function<QList<ListEntry>()>;
    void SetListProvider(int id, ListProvider provider);
    bool IsList(const CommandBarControl& control) const;
    QList<ListEntry> ListEntries(const CommandBarControl& control);

    // The visual theme of the bars (an integer of the program's theme table).
    int VisualTheme() const { return m_visualTheme; }
    void SetVisualTheme(int theme);

    // Raises Update for each control of one bar (before the bar is shown).
    void UpdateControls(cmdbars::CommandBar* bar);
    // Raises Update for each control of the docked bars that are visible
    // (the menu bar's own controls and the tool bars' controls). Views call
    // it on an idle tick.
    void UpdateDocked();
    // UpdateDocked, then the views lay the bars out again (icon sizes, rows, fonts).
    void RecalcLayout();

    // A colour of the bars' theme as an OLE colour, for windows that match
    // their background to the bars: indexes 0..30 are the system colours of
    // that number (0x80000000 + index); the bars have no colours of their own
    // beyond those, so every other index gives the face colour (0x8000000F).
    qint64 ThemeColor(int index) const;

    // The borders in pixels that the window's client area keeps free (for
    // child windows) beside the docked bars: GetClientBordersWidth lets the
    // program widen them (the status bar below, say); 0 on every side when
    // no handler changes them.
    QMargins ClientBordersWidth();

    // The operator presses a key: when a binding holds it, the command is
    // executed (see ExecuteCommand) and true returned, else false.
    bool PressKey(int keyCode, int shift = 0);
    // Executes a command id as a bound key does: the control with that id
    // anywhere in the bars (a stand-in control with the id and no caption when
    // there is none) gets Update and, when enabled, Execute. Returns whether
    // Execute was raised.
    bool ExecuteCommand(int id);

signals:
    void Execute(cmdbars::CommandBarControl* control);
    void Update(cmdbars::CommandBarControl* control);
    // Asked by ClientBordersWidth; a handler sets the borders it needs in pixels.
    void GetClientBordersWidth(int& left, int& top, int& right, int& bottom);
    // Bars or controls were added, removed or rearranged, or the layout was recalculated.
    void Changed();
    // A shown property of one control changed (caption, enabled, checked, visible ...).
    void ControlChanged(cmdbars::CommandBarControl* control);

private:
    friend class CommandBar;
    friend class CommandBarControl;
    friend class CommandBarControls;
    friend class CommandBarKeyBindings;
    void structureChanged() { emit Changed(); }
    // Held while events of the bars are being raised (pop-ups shown, Update,
    // Execute): what handlers delete meanwhile is freed only afterwards.
    struct BusyScope;
    CommandBar* addBar(const QString& title, int position);
    void retire(std::unique_ptr<CommandBar> bar);
    void retire(std::unique_ptr<CommandBarControl> control);
    void freeRetired();
    std::unique_ptr<CommandBar> takeBar(CommandBar* bar);
    std::vector<std::unique_ptr<CommandBar>> m_bars;
    CommandBar* m_menuBar = nullptr;
    CommandBarKeyBindings m_keys{this};
    CommandBarsOptions m_options;
    ui::ImageList* m_icons = nullptr;
    int m_visualTheme = 0;
    int m_busy = 0;
    std::map<int, ListProvider> m_lists;
    std::unique_ptr<CommandBar> m_standIns; // holds the stand-in controls of unbound ids
    std::vector<std::unique_ptr<CommandBar>> m_retiredBars;
    std::vector<std::unique_ptr<CommandBarControl>> m_retiredControls;
};

// Shows pop-up bars. The program installs the QMenu one (CreateQtPopupPresenter
// in CommandBarsView.h); tests install ScriptedPopups.
class PopupPresenter {
public:
    virtual ~PopupPresenter() = default;
    // Shows the bar at a screen position and returns the control the
    // operator chose, from the bar or from the bar of one of its pop-ups;
    // null when the menu was dismissed. The presenter raises Update for the
    // bars of pop-ups it opens (CommandBars::UpdateControls).
    virtual CommandBarControl* Choose(CommandBar& bar, QPoint globalPos) = 0;
};

// The installed presenter; the QMenu one is created on first use when none was installed.
PopupPresenter& Popups();
std::unique_ptr<PopupPresenter> ReplacePopupPresenter(std::unique_ptr<PopupPresenter> presenter);

// Test double: answers from a queue and records every pop-up shown.
class ScriptedPopups : public PopupPresenter {
public:
    struct Shown {
        QString title;     // the bar's title ("Popup")
        QPoint pos;        // where it was asked to appear
        QList<int> ids;    // the visible entries, top to bottom (one level)
        QStringList items; // their captions; "-" before an entry that starts a group;
                           // "(x)" appended for a disabled entry, "[v]" for a checked one
    };
    // The operator chooses the entry with the id (searched in the bar and in
    // the bars of its visible, enabled pop-ups; a pop-up itself is no entry). An id that is not offered
    // (absent, hidden or disabled) dismisses the menu and is listed in problems().
    void QueueChoice(int id) { m_queue.append(id); }
    // The operator closes the menu without a choice.
    void QueueDismiss() { m_queue.append(0); }

    CommandBarControl* Choose(CommandBar& bar, QPoint globalPos) override;

    const QList<Shown>& shown() const { return m_shown; }
    int pending() const { return int(m_queue.size()); }
    const QStringList& problems() const { return m_problems; }
    void clear();

private:
    QList<int> m_queue; // 0 = dismiss
    QList<Shown> m_shown;
    QStringList m_problems;
};

// Installs a ScriptedPopups for the life of the object; the presenter
// installed before comes back afterwards.
class ScriptedPopupsScope {
public:
    ScriptedPopupsScope();
    ~ScriptedPopupsScope();
    ScriptedPopupsScope(const ScriptedPopupsScope&) = delete;
    ScriptedPopupsScope& operator=(const ScriptedPopupsScope&) = delete;
    ScriptedPopups& operator*() { return *m_p; }
    ScriptedPopups* operator->() { return m_p; }

private:
    ScriptedPopups* m_p;
    std::unique_ptr<PopupPresenter> m_previous;
};

} // namespace cmdbars

Q_DECLARE_METATYPE(cmdbars::CommandBarControl*)

/*
 * Turns the command bar model into Qt widgets on a host window: menus, docked tool bars and window
 * shortcuts. Refresh discards what was built before, walks the model again and records in m_shown
 * which action stands for which control. ControlChanged is handled in place where it can be, while
 * Changed sets m_pending and leaves the rebuild to the event loop. Until that has run, the check
 * from aliveCheck answers false, so actions and menus that hold raw control pointers ask it first.
 * FillMenu also serves the pop-up presenter, which returns the chosen control instead of executing
 * it.
 */
#include "platform/commandbars/CommandBarsView.h"

#include "platform/ui/KeyCodes.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

namespace cmdbars {

namespace {

const char* const kControlProperty = "cmdbarsControl";

// The control's own size wins, then the size in the owner's options; if neither is above 0 the
// action keeps its font. With a control size of 0 and an option of 9, the action gets 9 points.
void applyFont(QAction* action, const CommandBarControl& control)
{
    double size = control.FontSize();
    if (size <= 0 && control.Owner())
        size = control.Owner()->Options().FontSize();
    if (size > 0) {
        QFont font = action->font();
        font.setPointSizeF(size);
        action->setFont(font);
    }
}

void applyState(QAction* action, const CommandBarControl& control)
{
    action->setText(control.Caption());
    action->setToolTip(control.ToolTipText().isEmpty() ? control.Caption() : control.ToolTipText());
    action->setEnabled(control.Enabled());
    // Once checkable, an action stays checkable, so that a control going from checked to unchecked
    // is still shown as a check item without its mark. One that has not been checked so far stays
    // a plain action.
    action->setCheckable(control.Checked() || action->isCheckable());
    action->setChecked(control.Checked());
    if (control.Owner())
        action->setIcon(control.Owner()->ControlIcon(control));
    applyFont(action, control);
}

QAction* newControlAction(CommandBarControl* control, QObject* parent)
{
    auto* action = new QAction(parent);
    // The pointer travels as a plain number, which ControlOfAction turns back. The action does not
    // own the control, so the number is of use only while the control exists.
    action->setProperty(kControlProperty, QVariant::fromValue(quintptr(control)));
    applyState(action, *control);
    return action;
}

Qt::ToolBarArea areaOf(int position)
{
    switch (position) {
    case BarBottom: return Qt::BottomToolBarArea;
    case BarLeft: return Qt::LeftToolBarArea;
    case BarRight: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

// The sub-menus of a menu are its own children; they go when it is refilled.
void clearMenu(QMenu* menu)
{
    // QMenu::clear() would leave the sub-menu objects behind as children, and each refill would
    // add more. Taking direct children is enough, since each sub-menu deletes its own nested ones.
    // deleteLater keeps a sub-menu that is still handling an event alive until the event loop
    // runs.
    for (QMenu* sub : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    menu->clear();
}

} // namespace

// An action without the property, such as a separator or a list entry, gives an empty value, which
// reads as 0 and so comes back as null, just like a null action.
CommandBarControl* ControlOfAction(const QAction* action)
{
    if (!action)
        return nullptr;
    return reinterpret_cast<CommandBarControl*>(action->property(kControlProperty).value<quintptr>());
}

// Walks the controls by 1-based position and calls itself for each nested bar, so the whole tree
// below the bar is built at once and the nesting of visible bars has to end somewhere. It only
// appends: to refill a menu, call clearMenu first.
void FillMenu(QMenu* menu, CommandBar* bar, bool executeOnTrigger, const std::function<bool()>& live)
{
    for (int i = 1; i <= bar->Controls().Count(); ++i) {
        CommandBarControl* control = bar->Controls().Item(i);
        if (!control->Visible())
            continue;
        // The test for an empty menu prevents a separator at the top when the controls before this
        // one are hidden.
        if (control->BeginGroup() && !menu->isEmpty())
            menu->addSeparator();
        if (CommandBar* own = control->CommandBar()) {
            auto* sub = new QMenu(control->Caption(), menu);
            sub->menuAction()->setEnabled(control->Enabled());
            if (control->Owner())
                sub->setIcon(control->Owner()->ControlIcon(*control));
            // Each opening refills the sub-menu: the update comes first, so that the entries are
            // made from the states it leaves. The check precedes any use of own, which may be gone
            // after a change of the bars. With the sub-menu as context, the connection ends with
            // it.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, own, executeOnTrigger, live] {
                if (live && !live())
                    return;
                if (own->Owner())
                    own->Owner()->UpdateControls(own);
                clearMenu(sub);
                FillMenu(sub, own, executeOnTrigger, live);
            });
            // Filled once now so that the menu shows its arrow and size.
            FillMenu(sub, own, executeOnTrigger, live);
            menu->addMenu(sub);
            continue;
        }
        if (control->Owner() && control->Owner()->IsList(*control)) {
            // A list control stands for the entries of its list.
            for (const ListEntry& entry : control->Owner()->ListEntries(*control)) {
                QAction* item = menu->addAction(entry.caption);
                item->setCheckable(true);
                item->setChecked(entry.checked);
                // Connected whatever executeOnTrigger says, because a list entry carries no
                // control that a caller could read from the action and execute later.
                if (entry.activate)
                    QObject::connect(item, &QAction::triggered, item, entry.activate);
            }
            continue;
        }
        QAction* action = newControlAction(control, menu);
        menu->addAction(action);
        // Without this connection the choice has no effect of its own; the caller gets it through
        // ControlOfAction. An empty live counts as a yes.
        if (executeOnTrigger)
            QObject::connect(action, &QAction::triggered, action, [control, live] {
                if (!live || live())
                    control->Execute();
            });
    }
}

// --- the QMenu presenter ---------------------------------------------------

namespace {

class QtPopupPresenter : public PopupPresenter {
public:
    // Blocks until the menu closes. The control is read from the action while the local menu,
    // which owns that action, still exists. Null comes back when the menu is dismissed and also
    // for a list entry, whose own activate has run by then.
    CommandBarControl* Choose(CommandBar& bar, QPoint globalPos) override
    {
        QMenu menu;
        FillMenu(&menu, &bar, false);
        return ControlOfAction(menu.exec(globalPos));
    }
};

} // namespace

std::unique_ptr<PopupPresenter> CreateQtPopupPresenter() { return std::make_unique<QtPopupPresenter>(); }

// --- CommandBarsView -------------------------------------------------------

CommandBarsView::CommandBarsView(CommandBars* model, QWidget* host) : QObject(host), m_model(model), m_host(host)
{
    // The two signals take different paths: a change of the bars waits for the event loop, a
    // change of one control is applied to its actions directly.
    connect(model, &CommandBars::Changed, this, &CommandBarsView::scheduleRefresh);
    connect(model, &CommandBars::ControlChanged, this, &CommandBarsView::controlChanged);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_model)
            m_model->UpdateDocked();
    });
    m_idle.start(500);
    Refresh();
}

// What was built belongs to the window or its bars and stays there. The shortcuts fall silent
// because their connections have this view as context; the other actions rely on aliveCheck.
CommandBarsView::~CommandBarsView() = default;

void CommandBarsView::setIdleInterval(int ms)
{
    if (ms <= 0) {
        m_idle.stop();
        return;
    }
    m_idle.start(ms);
}

void CommandBarsView::scheduleRefresh()
{
    // Rebuilding at once could delete the action whose choice is being handled.
    if (m_pending)
        return;
    m_pending = true;
    // Several changes in one go lead to a single rebuild, since later calls find m_pending set. If
    // Refresh was called directly in the meantime, the flag is down again and the timer does
    // nothing.
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            Refresh();
    });
}

// QMainWindow::menuBar() creates a menu bar when there is none, so the model is asked first and a
// window without an active menu bar does not gain an empty one.
QMenuBar* CommandBarsView::menuBar() const
{
    auto* window = qobject_cast<QMainWindow*>(m_host.data());
    return window && m_model && m_model->ActiveMenuBar() ? window->menuBar() : nullptr;
}

QList<QToolBar*> CommandBarsView::toolBars() const
{
    QList<QToolBar*> bars;
    for (const auto& bar : m_toolBars)
        if (bar)
            bars << bar.data();
    return bars;
}

QAction* CommandBarsView::actionFor(const CommandBarControl* control) const
{
    for (const Shown& shown : m_shown)
        if (shown.control == control && shown.action)
            return shown.action;
    return nullptr;
}

// Captures a guarded pointer instead of this, and tests it before calling live(), so the function
// can be called after the view has been destroyed.
std::function<bool()> CommandBarsView::aliveCheck()
{
    return [self = QPointer<CommandBarsView>(this)] { return self && self->live(); };
}

// Updates every action that shows the control, since one control can have several entries in
// m_shown. Controls inside pop-up menus have no entry there; their menus are refilled on opening.
void CommandBarsView::controlChanged(CommandBarControl* control)
{
    bool found = false;
    for (const Shown& shown : m_shown) {
        if (shown.control != control || !shown.action)
            continue;
        found = true;
        // Showing, hiding or starting a group adds or removes actions and separators, which cannot
        // be done on the action alone, so the bars are rebuilt and the loop stops.
        if (shown.visible != control->Visible() || shown.beginGroup != control->BeginGroup()) {
            scheduleRefresh();
            return;
        }
        if (QMenu* menu = shown.action->menu()) {
            menu->setTitle(control->Caption());
            shown.action->setEnabled(control->Enabled());
        } else {
            applyState(shown.action, *control);
        }
    }
    // A hidden control of the menu bar or a docked bar shown again has no
    // action yet: the bars are built anew.
    if (!found && control->Visible()) {
        const CommandBar* bar = control->Parent();
        if (bar && (bar->IsMenuBar() || (bar->Index() > 0 && bar->Position() != BarPopup)))
            scheduleRefresh();
    }
}

// m_pending goes down first, which makes the new actions live and cancels a rebuild still waiting.
// A host that is not a QMainWindow gets the shortcuts alone.
void CommandBarsView::Refresh()
{
    m_pending = false;
    m_shown.clear();
    auto* window = qobject_cast<QMainWindow*>(m_host.data());
    if (window) {
        buildMenuBar(window);
        buildToolBars(window);
    }
    buildShortcuts();
}

void CommandBarsView::buildMenuBar(QMainWindow* window)
{
    for (const auto& menu : m_menus)
        if (menu)
            menu->deleteLater();
    m_menus.clear();
    // clear() only takes the actions off the menu bar; the ones made here go
    // too (later: a choice being handled may still be using one).
    if (m_filledMenuBar) {
        const QList<QAction*> old = m_filledMenuBar->actions();
        m_filledMenuBar->clear();
        for (QAction* action : old)
            if (action->parent() == m_filledMenuBar)
                action->deleteLater();
        m_filledMenuBar = nullptr;
    }
    // The old content is already gone here, so a model that has lost its menu bar leaves an empty
    // one behind, and window->menuBar() is not called needlessly.
    CommandBar* bar = m_model ? m_model->ActiveMenuBar() : nullptr;
    if (!bar)
        return;
    QMenuBar* menuBar = window->menuBar();
    menuBar->clear();
    m_filledMenuBar = menuBar;
    menuBar->setVisible(bar->Visible());
    const std::function<bool()> alive = aliveCheck();
    for (int i = 1; i <= bar->Controls().Count(); ++i) {
        CommandBarControl* control = bar->Controls().Item(i);
        if (!control->Visible())
            continue;
        if (control->BeginGroup() && i > 1)
            menuBar->addSeparator();
        if (CommandBar* own = control->CommandBar()) {
            auto* menu = new QMenu(control->Caption(), menuBar);
            m_menus.emplace_back(menu);
            connect(menu, &QMenu::aboutToShow, menu, [alive, menu, own] {
                if (!alive())
                    return;
                if (own->Owner())
                    own->Owner()->UpdateControls(own);
                clearMenu(menu);
                FillMenu(menu, own, true, alive);
            });
            FillMenu(menu, own, true, alive);
            QAction* action = menuBar->addMenu(menu);
            action->setEnabled(control->Enabled());
            m_shown.push_back({control, action, control->Visible(), control->BeginGroup()});
            continue;
        }
        QAction* action = newControlAction(control, menuBar);
        connect(action, &QAction::triggered, action, [alive, control] {
            if (alive())
                control->Execute();
        });
        menuBar->addAction(action);
        m_shown.push_back({control, action, control->Visible(), control->BeginGroup()});
    }
}

// The menu and the action are children of the tool bar and go with it, which is why the menu is
// not entered in m_menus.
QAction* CommandBarsView::addButton(QToolBar* toolBar, CommandBarControl* control)
{
    QAction* action = newControlAction(control, toolBar);
    const std::function<bool()> alive = aliveCheck();
    if (CommandBar* own = control->CommandBar()) {
        auto* menu = new QMenu(toolBar);
        connect(menu, &QMenu::aboutToShow, menu, [alive, menu, own] {
            if (!alive())
                return;
            if (own->Owner())
                own->Owner()->UpdateControls(own);
            clearMenu(menu);
            FillMenu(menu, own, true, alive);
        });
        FillMenu(menu, own, true, alive);
        action->setMenu(menu);
    }
    // A pure pop-up control just opens its menu. Any other type executes on a click, even when it
    // has a menu as well.
    if (control->Type() != ControlPopup)
        connect(action, &QAction::triggered, action, [alive, control] {
            if (alive())
                control->Execute();
        });
    toolBar->addAction(action);
    // The tool button exists only after addAction, so the mode is set last. A pop-up opens its
    // menu from the whole button; other types get a separate arrow beside the part that executes.
    if (control->CommandBar())
        if (auto* tool = qobject_cast<QToolButton*>(toolBar->widgetForAction(action)))
            tool->setPopupMode(control->Type() == ControlPopup ? QToolButton::InstantPopup
                                                               : QToolButton::MenuButtonPopup);
    return action;
}

void CommandBarsView::buildToolBars(QMainWindow* window)
{
    for (const auto& old : m_toolBars) {
        if (!old)
            continue;
        // The break is tied to the tool bar it precedes, so it is removed while that bar is still
        // in the window's layout.
        window->removeToolBarBreak(old);
        window->removeToolBar(old);
        old->deleteLater();
    }
    m_toolBars.clear();
    if (!m_model)
        return;
    int lastRow[4] = {0, 0, 0, 0};
    bool any[4] = {false, false, false, false};
    for (int b = 1; b <= m_model->Count(); ++b) {
        CommandBar* bar = m_model->Item(b);
        if (bar->IsMenuBar() || bar->Position() == BarPopup)
            continue;
        const Qt::ToolBarArea area = areaOf(bar->Position());
        // Each dock area tracks its rows separately, and positions outside the range share slot 0.
        // A break goes in when the row differs from that of the bar before it in the same area:
        // rows 1, 1, 2 give one break, before the third bar.
        const int slot = bar->Position() >= BarTop && bar->Position() <= BarRight ? bar->Position() : 0;
        if (any[slot] && bar->Row() != lastRow[slot])
            window->addToolBarBreak(area);
        any[slot] = true;
        lastRow[slot] = bar->Row();
        auto* toolBar = new QToolBar(bar->Title(), window);
        // Numbered by position in the model, skipped bars included: if bar 1 is the menu bar, the
        // first tool bar is named "bar2".
        toolBar->setObjectName(QStringLiteral("bar%1").arg(b));
        toolBar->setIconSize(m_model->EffectiveIconSize(*bar));
        toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        window->addToolBar(area, toolBar);
        m_toolBars.emplace_back(toolBar);
        for (int i = 1; i <= bar->Controls().Count(); ++i) {
            CommandBarControl* control = bar->Controls().Item(i);
            if (!control->Visible())
                continue;
            if (control->BeginGroup() && !toolBar->actions().isEmpty())
                toolBar->addSeparator();
            QAction* action = addButton(toolBar, control);
            m_shown.push_back({control, action, control->Visible(), control->BeginGroup()});
        }
        toolBar->setVisible(bar->Visible());
    }
}

void CommandBarsView::buildShortcuts()
{
    for (const auto& shortcut : m_shortcuts)
        if (shortcut)
            shortcut->deleteLater();
    m_shortcuts.clear();
    if (!m_model || !m_host)
        return;
    const CommandBarKeyBindings& keys = m_model->KeyBindings();
    for (int i = 1; i <= keys.Count(); ++i) {
        const KeyBinding binding = keys.Item(i);
        const int shift = CommandBarKeyBindings::ShiftOf(binding.fVirt);
        const int qtKey = ui::QtKeyFromKeyCode(binding.key);
        // A key code without a Qt counterpart gets no shortcut; the binding stays in the model.
        if (qtKey == Qt::Key_unknown)
            continue;
        auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(ui::QtFromShift(shift), Qt::Key(qtKey))), m_host);
        shortcut->setContext(Qt::WindowShortcut);
        // Key and shift are captured as values, so the shortcut does not depend on the binding
        // list, and the model looks the pair up when it is pressed.
        const int key = binding.key;
        connect(shortcut, &QShortcut::activated, this, [this, key, shift] {
            if (m_model)
                m_model->PressKey(key, shift);
        });
        m_shortcuts.emplace_back(shortcut);
    }
}

} // namespace cmdbars

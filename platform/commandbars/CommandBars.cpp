#include "platform/commandbars/CommandBars.h"

#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>

namespace cmdbars {

struct CommandBars::BusyScope {
    explicit BusyScope(CommandBars* bars) : m_bars(bars)
    {
        if (bars)
            ++bars->m_busy;
    }
    ~BusyScope()
    {
        if (m_bars)
            --m_bars->m_busy;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    QPointer<CommandBars> m_bars;
};

// --- CommandBarControl -----------------------------------------------------

CommandBarControl::CommandBarControl(cmdbars::CommandBar* parent, int type, int id, QString caption, bool temporary)
    : m_parent(parent), m_type(type), m_id(id), m_caption(std::move(caption)), m_temporary(temporary)
{
    if (type != ControlButton)
        m_bar.reset(new cmdbars::CommandBar(parent->Owner(), m_caption, BarPopup, this));
}

int CommandBarControl::Index() const
{
    if (!m_parent)
        return 0;
    const auto& items = m_parent->m_controls.m_items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this)
            return int(i) + 1;
    return 0;
}

CommandBars* CommandBarControl::Owner() const { return m_parent ? m_parent->Owner() : nullptr; }

void CommandBarControl::changed()
{
    if (CommandBars* owner = Owner())
        emit owner->ControlChanged(this);
}

void CommandBarControl::SetId(int id) { m_id = id; }

void CommandBarControl::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    if (m_bar)
        m_bar->m_title = caption;
    changed();
}

void CommandBarControl::SetToolTipText(const QString& text)
{
    if (m_toolTip == text)
        return;
    m_toolTip = text;
    changed();
}

void CommandBarControl::SetBeginGroup(bool beginGroup)
{
    if (m_beginGroup == beginGroup)
        return;
    m_beginGroup = beginGroup;
    changed();
}

void CommandBarControl::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

void CommandBarControl::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}

void CommandBarControl::SetChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    changed();
}

void CommandBarControl::SetIconId(int iconId)
{
    if (m_iconId == iconId)
        return;
    m_iconId = iconId;
    changed();
}

void CommandBarControl::SetFontSize(double points)
{
    if (m_fontSize == points)
        return;
    m_fontSize = points;
    changed();
}

void CommandBarControl::Delete()
{
    if (!m_parent)
        return;
    auto& items = m_parent->m_controls.m_items;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->get() != this)
            continue;
        std::unique_ptr<CommandBarControl> self = std::move(*it);
        items.erase(it);
        CommandBars* owner = Owner();
        owner->retire(std::move(self));
        owner->structureChanged();
        return;
    }
}

QString CommandBarControl::TypeName() const
{
    return m_type == ControlButton ? QStringLiteral("ICommandBarButton") : QStringLiteral("ICommandBarPopup");
}

bool CommandBarControl::Execute()
{
    CommandBars* owner = Owner();
    if (!owner || !m_visible || !m_enabled || m_type == ControlPopup)
        return false;
    emit owner->Execute(this);
    return true;
}

// --- CommandBarControls ----------------------------------------------------

CommandBarControl* CommandBarControls::Item(int index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return m_items[index - 1].get();
}

CommandBarControl* CommandBarControls::insert(int type, int id, const QString& caption, int before, bool temporary)
{
    if (type < ControlButton || type > ControlSplitButtonPopup || before < 0 || before > Count() + 1)
        rt::Raise(rt::errInvalidCall);
    const int at = before == 0 ? Count() : before - 1;
    auto* control = new CommandBarControl(m_bar, type, id, caption, temporary);
    m_items.insert(m_items.begin() + at, std::unique_ptr<CommandBarControl>(control));
    return control;
}

CommandBarControl* CommandBarControls::Add(int type, int id, const QString& caption, int before, bool temporary)
{
    CommandBarControl* control = insert(type, id, caption, before, temporary);
    if (CommandBars* owner = m_bar->Owner())
        owner->structureChanged();
    return control;
}

CommandBarControl* CommandBarControls::Add(const ControlDef& def, int before)
{
    CommandBarControl* control = insert(def, before);
    if (CommandBars* owner = m_bar->Owner())
        owner->structureChanged();
    return control;
}

CommandBarControl* CommandBarControls::insert(const ControlDef& def, int before)
{
    CommandBarControl* control = insert(def.type, def.id, def.caption, before, false);
    control->m_parameter = def.parameter;
    control->m_category = def.category;
    control->m_beginGroup = def.beginGroup;
    control->m_toolTip = def.toolTip;
    control->m_iconId = def.iconId;
    control->m_visible = def.visible;
    control->m_enabled = def.enabled;
    control->m_checked = def.checked;
    if (control->CommandBar())
        for (const ControlDef& child : def.controls)
            control->CommandBar()->m_controls.insert(child, 0);
    return control;
}

CommandBarControl* CommandBarControls::Find(int type, int id, bool visibleOnly, bool recursive) const
{
    for (const auto& item : m_items) {
        if (visibleOnly && !item->Visible())
            continue;
        if (item->Id() == id && (type == 0 || item->Type() == type))
            return item.get();
        if (recursive && item->CommandBar())
            if (CommandBarControl* found = item->CommandBar()->m_controls.Find(type, id, visibleOnly, true))
                return found;
    }
    return nullptr;
}

void CommandBarControls::DeleteAll()
{
    if (m_items.empty())
        return;
    CommandBars* owner = m_bar->Owner();
    for (auto& item : m_items)
        owner->retire(std::move(item));
    m_items.clear();
    owner->structureChanged();
}

// --- CommandBar ------------------------------------------------------------

CommandBar::CommandBar(CommandBars* owner, QString title, int position, CommandBarControl* parentControl)
    : m_owner(owner), m_parentControl(parentControl), m_title(std::move(title)), m_position(position)
{
}

int CommandBar::Index() const
{
    if (m_parentControl || !m_owner)
        return 0;
    for (size_t i = 0; i < m_owner->m_bars.size(); ++i)
        if (m_owner->m_bars[i].get() == this)
            return int(i) + 1;
    return 0;
}

bool CommandBar::IsMenuBar() const { return m_owner && m_owner->m_menuBar == this; }

void CommandBar::changed()
{
    if (m_owner && !m_parentControl)
        m_owner->structureChanged();
}

void CommandBar::SetTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    changed();
}

void CommandBar::SetPosition(int position)
{
    if (position < BarTop || position > BarPopup)
        rt::Raise(rt::errInvalidCall);
    if (m_position == position)
        return;
    m_position = position;
    changed();
}

void CommandBar::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

void CommandBar::SetRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    changed();
}

int CommandBar::ShowPopup() { return ShowPopup(QCursor::pos()); }

int CommandBar::ShowPopup(QPoint globalPos) { return ShowPopup(0, globalPos); }

int CommandBar::ShowPopup(int flags, QPoint globalPos)
{
    QPointer<CommandBars> owner = m_owner;
    int id = 0;
    {
        CommandBars::BusyScope busy(owner);
        owner->UpdateControls(this);
        bool anyVisible = false;
        for (const auto& item : m_controls.m_items)
            anyVisible = anyVisible || item->Visible();
        CommandBarControl* chosen = anyVisible ? Popups().Choose(*this, globalPos) : nullptr;
        if (chosen) {
            const int chosenId = chosen->Id();
            if (flags & TPM_NONOTIFY) {
                // Only what Execute would have taken counts as a choice.
                if (chosen->Visible() && chosen->Enabled() && chosen->Type() != ControlPopup)
                    id = chosenId;
            } else if (chosen->Execute()) {
                id = chosenId;
            }
        }
        // A handler may have closed the window and its bars with it.
        if (!owner)
            return id;
    }
    // A pop-up bar of the collection lives for one showing.
    if (!m_parentControl && Index() > 0 && m_position == BarPopup)
        Delete();
    return id;
}

void CommandBar::RecalcLayout()
{
    if (m_owner)
        m_owner->RecalcLayout();
}

void CommandBar::Delete()
{
    if (m_parentControl || !m_owner || Index() == 0)
        return;
    CommandBars* owner = m_owner;
    if (owner->m_menuBar == this)
        owner->m_menuBar = nullptr;
    owner->retire(owner->takeBar(this));
    owner->structureChanged();
}

// --- CommandBarKeyBindings -------------------------------------------------

int CommandBarKeyBindings::ShiftOf(int fVirt)
{
    int shift = 0;
    if (fVirt & FSHIFT)
        shift |= ui::vbShiftMask;
    if (fVirt & FCONTROL)
        shift |= ui::vbCtrlMask;
    if (fVirt & FALT)
        shift |= ui::vbAltMask;
    return shift;
}

void CommandBarKeyBindings::Add(int fVirt, int key, int id)
{
    const int shift = ShiftOf(fVirt);
    for (KeyBinding& b : m_items)
        if (b.key == key && ShiftOf(b.fVirt) == shift) {
            b = KeyBinding{fVirt, key, id};
            m_owner->structureChanged();
            return;
        }
    m_items.push_back(KeyBinding{fVirt, key, id});
    m_owner->structureChanged();
}

KeyBinding CommandBarKeyBindings::Item(int index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return m_items[index - 1];
}

void CommandBarKeyBindings::DeleteAll()
{
    m_items.clear();
    m_owner->structureChanged();
}

int CommandBarKeyBindings::Find(int keyCode, int shift) const
{
    shift &= ui::vbShiftMask | ui::vbCtrlMask | ui::vbAltMask;
    for (const KeyBinding& b : m_items)
        if (b.key == keyCode && ShiftOf(b.fVirt) == shift)
            return b.id;
    return 0;
}

// --- CommandBars -----------------------------------------------------------

CommandBars::CommandBars(QObject* parent) : QObject(parent) {}

CommandBars::~CommandBars() = default;

CommandBar* CommandBars::Item(int index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return m_bars[index - 1].get();
}

CommandBar* CommandBars::AddMenuBar(const QString& title)
{
    CommandBar* bar = Add(title, BarTop);
    if (!m_menuBar)
        m_menuBar = bar;
    return bar;
}

CommandBar* CommandBars::addBar(const QString& title, int position)
{
    if (position < BarTop || position > BarPopup)
        rt::Raise(rt::errInvalidCall);
    // Bars and controls taken out earlier are freed once a new bar is built:
    // by then no handler of the pop-up they belonged to is running.
    if (position == BarPopup)
        freeRetired();
    m_bars.emplace_back(new CommandBar(this, title, position, nullptr));
    return m_bars.back().get();
}

CommandBar* CommandBars::Add(const QString& title, int position)
{
    CommandBar* bar = addBar(title, position);
    structureChanged();
    return bar;
}

CommandBar* CommandBars::Add(const BarDef& def)
{
    CommandBar* bar = addBar(def.title, def.menuBar ? int(BarTop) : def.position);
    if (def.menuBar && !m_menuBar)
        m_menuBar = bar;
    bar->m_barId = def.barId;
    bar->m_row = def.row;
    for (const ControlDef& control : def.controls)
        bar->m_controls.insert(control, 0);
    structureChanged();
    return bar;
}

CommandBarControl* CommandBars::FindControl(int type, int id, bool visibleOnly, bool recursive) const
{
    for (const auto& bar : m_bars)
        if (CommandBarControl* found = bar->m_controls.Find(type, id, visibleOnly, recursive))
            return found;
    return nullptr;
}

void CommandBars::SetIcons(ui::ImageList* icons)
{
    m_icons = icons;
    structureChanged();
}

QIcon CommandBars::ControlIcon(const CommandBarControl& control) const
{
    if (!m_icons || control.IconId() == 0)
        return {};
    const int i = m_icons->IndexOf(QString::number(control.IconId()));
    return i > 0 ? m_icons->IconOrNull(i) : QIcon();
}

QSize CommandBars::EffectiveIconSize(const CommandBar& bar) const
{
    if (bar.IconSize().isValid() && !bar.IconSize().isEmpty())
        return bar.IconSize();
    return m_options.LargeIcons() ? QSize(32, 32) : QSize(16, 16);
}

void CommandBars::SetListProvider(int id, ListProvider provider)
{
    if (provider)
        m_lists[id] = std::move(provider);
    else
        m_lists.erase(id);
}

bool CommandBars::IsList(const CommandBarControl& control) const
{
    return control.Type() == ControlButton && (control.Id() == ToolBarListId || m_lists.count(control.Id()));
}

QList<ListEntry> CommandBars::ListEntries(const CommandBarControl& control)
{
    if (control.Type() != ControlButton)
        return {};
    if (auto it = m_lists.find(control.Id()); it != m_lists.end())
        return it->second();
    if (control.Id() != ToolBarListId)
        return {};
    QList<ListEntry> entries;
    for (int b = 1; b <= Count(); ++b) {
        CommandBar* bar = Item(b);
        if (bar->IsMenuBar() || bar->Position() == BarPopup)
            continue;
        entries.append({bar->Title(), bar->Visible(), [this, bar] {
                            // The bar may have gone while the menu was open.
                            for (const auto& own : m_bars)
                                if (own.get() == bar)
                                    bar->SetVisible(!bar->Visible());
                        }});
    }
    return entries;
}

void CommandBars::SetVisualTheme(int theme)
{
    if (m_visualTheme == theme)
        return;
    m_visualTheme = theme;
    structureChanged();
}

void CommandBars::UpdateControls(cmdbars::CommandBar* bar)
{
    if (!bar)
        return;
    // The controls as they stand now, each asked once; a handler may delete
    // controls (they stay allocated while busy) and those are passed over.
    BusyScope busy(this);
    std::vector<CommandBarControl*> controls;
    controls.reserve(bar->m_controls.m_items.size());
    for (const auto& item : bar->m_controls.m_items)
        controls.push_back(item.get());
    for (CommandBarControl* control : controls)
        if (control->Parent() == bar)
            emit Update(control);
}

void CommandBars::UpdateDocked()
{
    for (int b = 1; b <= Count(); ++b) {
        CommandBar* bar = Item(b);
        if (bar->Visible() && bar->Position() != BarPopup)
            UpdateControls(bar);
    }
}

void CommandBars::RecalcLayout()
{
    UpdateDocked();
    structureChanged();
}

qint64 CommandBars::ThemeColor(int index) const
{
    constexpr qint64 systemColor = 0x80000000LL;
    if (index >= 0 && index <= 30)
        return systemColor + index;
    return systemColor + 0x0F; // the face colour
}

QMargins CommandBars::ClientBordersWidth()
{
    int left = 0, top = 0, right = 0, bottom = 0;
    emit GetClientBordersWidth(left, top, right, bottom);
    return QMargins(left, top, right, bottom);
}

bool CommandBars::PressKey(int keyCode, int shift)
{
    const int id = m_keys.Find(keyCode, shift);
    if (id == 0)
        return false;
    ExecuteCommand(id);
    return true;
}

bool CommandBars::ExecuteCommand(int id)
{
    CommandBarControl* control = FindControl(0, id, false, true);
    if (!control) {
        if (!m_standIns)
            m_standIns.reset(new CommandBar(this, QString(), BarPopup, nullptr));
        control = m_standIns->m_controls.Find(0, id);
        if (!control) {
            control = new CommandBarControl(m_standIns.get(), ControlButton, id, QString(), true);
            m_standIns->m_controls.m_items.emplace_back(control);
        }
    }
    BusyScope busy(this);
    emit Update(control);
    // Taken out by the handler: nothing left to execute.
    if (!control->Parent() || !control->Enabled() || control->Type() == ControlPopup)
        return false;
    emit Execute(control);
    return true;
}

std::unique_ptr<CommandBar> CommandBars::takeBar(CommandBar* bar)
{
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it)
        if (it->get() == bar) {
            std::unique_ptr<CommandBar> taken = std::move(*it);
            m_bars.erase(it);
            return taken;
        }
    return nullptr;
}

void CommandBars::retire(std::unique_ptr<CommandBar> bar)
{
    if (bar)
        m_retiredBars.push_back(std::move(bar));
}

void CommandBars::retire(std::unique_ptr<CommandBarControl> control)
{
    if (!control)
        return;
    control->m_parent = nullptr; // Index 0, no owner: it no longer raises events
    m_retiredControls.push_back(std::move(control));
}

void CommandBars::freeRetired()
{
    if (m_busy > 0)
        return;
    m_retiredControls.clear();
    m_retiredBars.clear();
}

// --- pop-up presenters -----------------------------------------------------

std::unique_ptr<PopupPresenter> CreateQtPopupPresenter(); // CommandBarsView.cpp

namespace {
std::unique_ptr<PopupPresenter>& installedPresenter()
{
    static std::unique_ptr<PopupPresenter> presenter;
    return presenter;
}
} // namespace

PopupPresenter& Popups()
{
    auto& presenter = installedPresenter();
    if (!presenter)
        presenter = CreateQtPopupPresenter();
    return *presenter;
}

std::unique_ptr<PopupPresenter> ReplacePopupPresenter(std::unique_ptr<PopupPresenter> presenter)
{
    std::unique_ptr<PopupPresenter> previous = std::move(installedPresenter());
    installedPresenter() = std::move(presenter);
    return previous;
}

namespace {

// The control with the id among the entries the operator can reach: visible
// and enabled, in the bar or in the bars of its visible, enabled pop-ups
// (whose Update is raised as they would open).
CommandBarControl* reachable(CommandBar& bar, int id)
{
    for (int i = 1; i <= bar.Controls().Count(); ++i) {
        CommandBarControl* c = bar.Controls().Item(i);
        if (!c->Visible() || !c->Enabled())
            continue;
        // In a menu a pop-up of any type only opens its entries.
        if (c->Id() == id && !c->CommandBar())
            return c;
        if (c->CommandBar()) {
            bar.Owner()->UpdateControls(c->CommandBar());
            if (CommandBarControl* found = reachable(*c->CommandBar(), id))
                return found;
        }
    }
    return nullptr;
}

} // namespace

CommandBarControl* ScriptedPopups::Choose(CommandBar& bar, QPoint globalPos)
{
    Shown shown;
    shown.title = bar.Title();
    shown.pos = globalPos;
    for (int i = 1; i <= bar.Controls().Count(); ++i) {
        const CommandBarControl* c = bar.Controls().Item(i);
        if (!c->Visible())
            continue;
        QString text = c->Caption();
        if (!c->Enabled())
            text += QStringLiteral("(x)");
        if (c->Checked())
            text += QStringLiteral("[v]");
        if (c->BeginGroup() && !shown.items.isEmpty())
            shown.items << QStringLiteral("-");
        shown.items << text;
        shown.ids << c->Id();
    }
    m_shown << shown;
    if (m_queue.isEmpty())
        return nullptr;
    const int id = m_queue.takeFirst();
    if (id == 0)
        return nullptr;
    CommandBarControl* chosen = reachable(bar, id);
    if (!chosen)
        m_problems << QStringLiteral("pop-up \"%1\": entry %2 is not offered").arg(bar.Title()).arg(id);
    return chosen;
}

void ScriptedPopups::clear()
{
    m_queue.clear();
    m_shown.clear();
    m_problems.clear();
}

ScriptedPopupsScope::ScriptedPopupsScope()
{
    auto popups = std::make_unique<ScriptedPopups>();
    m_p = popups.get();
    m_previous = ReplacePopupPresenter(std::move(popups));
}

ScriptedPopupsScope::~ScriptedPopupsScope() { ReplacePopupPresenter(std::move(m_previous)); }

} // namespace cmdbars

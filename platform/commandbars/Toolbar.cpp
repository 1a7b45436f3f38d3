/*
 * Holds a tool bar model of buttons and drop-down entries, and a QToolBar that displays it.
 * Setters and collections report upwards through changed() to the Toolbar, and the view answers
 * the Changed signal with a rebuild from the event loop. A click goes the other way: the action
 * finds the button's present index, and handleClick runs ClickButton or ClickButtonMenu, which
 * update the value and emit the signal. Handlers may change or remove anything meanwhile, so the
 * view holds rebuilds back during a click and checks its raw pointers against the model before
 * using them.
 */
#include "platform/commandbars/Toolbar.h"

#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"

#include <QEvent>
#include <QFontInfo>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace cmdbars {

namespace {

// Keys differing only in case count as the same, both in lookups and in the check for duplicates.
bool sameKey(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A text is a key; anything else a 1-based position. Returns 0-based, -1 when absent.
template <typename Items>
int findIn(const Items& items, const QVariant& indexOrKey)
{
    if (!indexOrKey.isValid())
        return -1;
    // A text is not tried as a number: "2" looks for an item with the key "2". An empty text finds
    // nothing, though items without a key have an empty one.
    if (indexOrKey.typeId() == QMetaType::QString) {
        const QString key = indexOrKey.toString();
        if (key.isEmpty())
            return -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (sameKey(items[i]->Key(), key))
                return int(i);
        return -1;
    }
    bool ok = false;
    // With three items, 1 to 3 become 0 to 2, while 0, 4 and values that are not numbers give -1.
    const int n = indexOrKey.toInt(&ok);
    if (!ok || n < 1 || n > int(items.size()))
        return -1;
    return n - 1;
}

// Unlike findIn, this gives a 1-based position and 0 when absent, which is what the Index methods
// return.
template <typename Items, typename T>
int positionOf(const Items& items, const T* item)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item)
            return int(i) + 1;
    return 0;
}

// Any number of items may go without a key. The item passed as except is left out of the
// comparison, so it can be given its own key again or change the case of it.
template <typename Items, typename T>
void checkKeyFree(const Items& items, const QString& key, const T* except)
{
    if (key.isEmpty())
        return;
    for (const auto& item : items)
        if (item.get() != except && sameKey(item->Key(), key))
            rt::Raise(rt::errKeyNotUnique);
}

// No picture means an invalid or null value, an empty text or the number 0. Text is settled before
// toInt, which would turn a key such as "open" into 0.
bool imageIsNone(const QVariant& image)
{
    if (!image.isValid() || image.isNull())
        return true;
    if (image.typeId() == QMetaType::QString)
        return image.toString().isEmpty();
    return image.toInt() == 0;
}

} // namespace

// --- ButtonMenu ------------------------------------------------------------

ButtonMenu::ButtonMenu(ToolbarButton* button, QString key, QString text)
    : m_button(button), m_key(std::move(key)), m_text(std::move(text))
{
}

// Looked up on each call and not stored, so it stays right when entries before this one are added
// or removed.
int ButtonMenu::Index() const { return m_button->m_menus.indexOf(this); }

void ButtonMenu::SetKey(const QString& key)
{
    // Checked before the assignment, so a duplicate key raises and the old one stays.
    checkKeyFree(m_button->m_menus.m_items, key, this);
    m_key = key;
}

void ButtonMenu::SetText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    changed();
}

void ButtonMenu::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

void ButtonMenu::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}

// An entry has no listener of its own; its button passes the news on to the tool bar.
void ButtonMenu::changed() { m_button->changed(); }

// --- ButtonMenuCollection --------------------------------------------------

int ButtonMenuCollection::find(const QVariant& indexOrKey) const { return findIn(m_items, indexOrKey); }

int ButtonMenuCollection::indexOf(const ButtonMenu* menu) const { return positionOf(m_items, menu); }

ButtonMenu* ButtonMenuCollection::Item(const QVariant& indexOrKey) const
{
    const int i = find(indexOrKey);
    // Raise has to leave the function here, since the next line uses the index unchecked. The
    // other lookups in these collections rely on the same.
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    return m_items[i].get();
}

ButtonMenu* ButtonMenuCollection::Add(int index, const QString& key, const QString& text)
{
    // The cast gives the template a type to deduce, which a bare nullptr would not; null means
    // that no item is exempt.
    checkKeyFree(m_items, key, static_cast<const ButtonMenu*>(nullptr));
    if (index < 0 || index > Count() + 1)
        rt::Raise(rt::errInvalidCall);
    // Index 0 appends, any other value is the position the new entry will have. With three
    // entries, 0 and 4 both insert at offset 3, and 1 inserts at offset 0.
    const int at = index == 0 ? Count() : index - 1;
    auto* menu = new ButtonMenu(m_button, key, text);
    m_items.insert(m_items.begin() + at, std::unique_ptr<ButtonMenu>(menu));
    m_button->changed();
    return menu;
}

void ButtonMenuCollection::Remove(const QVariant& indexOrKey)
{
    const int i = find(indexOrKey);
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    // Destroys the entry, so pointers to it held elsewhere dangle from here on. The view's
    // handlers therefore compare addresses before they use one.
    m_items.erase(m_items.begin() + i);
    m_button->changed();
}

void ButtonMenuCollection::Clear()
{
    if (m_items.empty())
        return;
    m_items.clear();
    m_button->changed();
}

// --- ToolbarButton ---------------------------------------------------------

ToolbarButton::ToolbarButton(Toolbar* toolbar, QString key, QString caption, int style)
    : m_toolbar(toolbar), m_key(std::move(key)), m_caption(std::move(caption)), m_style(style)
{
}

int ToolbarButton::Index() const { return m_toolbar->m_buttons.indexOf(this); }

void ToolbarButton::SetKey(const QString& key)
{
    checkKeyFree(m_toolbar->m_buttons.m_items, key, this);
    m_key = key;
}

void ToolbarButton::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    changed();
}

void ToolbarButton::SetToolTipText(const QString& text)
{
    if (m_toolTip == text)
        return;
    m_toolTip = text;
    changed();
}

void ToolbarButton::SetImage(const QVariant& image)
{
    // Raises for a picture the list lacks, before anything is stored.
    m_toolbar->checkImage(image);
    m_image = image;
    changed();
}

void ToolbarButton::SetStyle(int style)
{
    if (style < tbrDefault || style > tbrDropdown)
        rt::Raise(rt::errInvalidCall);
    if (m_style == style)
        return;
    m_style = style;
    // Only check and group buttons can stay pressed, so a button changed to another style must not
    // carry a pressed value along. Setting the field directly leaves a single changed() for the
    // whole step.
    if (style != tbrCheck && style != tbrButtonGroup)
        m_value = tbrUnpressed;
    changed();
}

void ToolbarButton::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

void ToolbarButton::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}

void ToolbarButton::SetValue(int value)
{
    // Any value other than 0 counts as pressed.
    value = value ? tbrPressed : tbrUnpressed;
    if (m_value == value)
        return;
    m_value = value;
    // A group button going down releases the others of its group.
    if (value == tbrPressed && m_style == tbrButtonGroup) {
        // A group is an unbroken run of buttons with the group style; any other style ends it, and
        // hidden buttons still belong. With styles group, group, separator, group, group, pressing
        // the fourth releases the fifth and leaves the first two alone. The fields are written
        // directly, so the released buttons do not report one by one.
        auto& items = m_toolbar->m_buttons.m_items;
        const int me = Index() - 1;
        for (int i = me - 1; i >= 0 && items[i]->m_style == tbrButtonGroup; --i)
            items[i]->m_value = tbrUnpressed;
        for (int i = me + 1; i < int(items.size()) && items[i]->m_style == tbrButtonGroup; ++i)
            items[i]->m_value = tbrUnpressed;
    }
    changed();
}

void ToolbarButton::changed() { m_toolbar->changed(); }

// --- ToolbarButtons --------------------------------------------------------

int ToolbarButtons::find(const QVariant& indexOrKey) const { return findIn(m_items, indexOrKey); }

int ToolbarButtons::indexOf(const ToolbarButton* button) const { return positionOf(m_items, button); }

ToolbarButton* ToolbarButtons::Item(const QVariant& indexOrKey) const
{
    const int i = find(indexOrKey);
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    return m_items[i].get();
}

ToolbarButton* ToolbarButtons::Add(int index, const QString& key, const QString& caption, int style,
                                   const QVariant& image)
{
    checkKeyFree(m_items, key, static_cast<const ToolbarButton*>(nullptr));
    if (index < 0 || index > Count() + 1 || style < tbrDefault || style > tbrDropdown)
        rt::Raise(rt::errInvalidCall);
    // All checks come before the button is created, so a failing call leaves the collection as it
    // was.
    m_toolbar->checkImage(image);
    const int at = index == 0 ? Count() : index - 1;
    auto* button = new ToolbarButton(m_toolbar, key, caption, style);
    button->m_image = image;
    m_items.insert(m_items.begin() + at, std::unique_ptr<ToolbarButton>(button));
    m_toolbar->changed();
    return button;
}

void ToolbarButtons::Remove(const QVariant& indexOrKey)
{
    const int i = find(indexOrKey);
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    m_items.erase(m_items.begin() + i);
    m_toolbar->changed();
}

void ToolbarButtons::Clear()
{
    if (m_items.empty())
        return;
    m_items.clear();
    m_toolbar->changed();
}

// --- Toolbar ---------------------------------------------------------------

Toolbar::Toolbar(QString name, QObject* parent) : QObject(parent), m_name(std::move(name))
{
    setObjectName(m_name);
}

Toolbar::~Toolbar() = default;

// Pictures already set on the buttons are not checked against the new list; ButtonIcon gives an
// empty icon for a key that is not in it.
void Toolbar::SetImageList(ui::ImageList* images)
{
    m_images = images;
    changed();
}

void Toolbar::checkImage(const QVariant& image) const
{
    // Without an image list every picture is accepted, so buttons can get their pictures before
    // the tool bar gets its list.
    if (!m_images || imageIsNone(image))
        return;
    if (image.typeId() == QMetaType::QString) {
        if (!m_images->HasKey(image.toString()))
            rt::Raise(rt::errElementNotFound);
        return;
    }
    const int n = image.toInt();
    if (n < 1 || n > m_images->Count())
        rt::Raise(rt::errElementNotFound);
}

QIcon Toolbar::ButtonIcon(const ToolbarButton& button) const
{
    if (!m_images || imageIsNone(button.Image()))
        return {};
    const QVariant& image = button.Image();
    if (image.typeId() == QMetaType::QString) {
        const int i = m_images->IndexOf(image.toString());
        return i > 0 ? m_images->IconOrNull(i) : QIcon();
    }
    return m_images->IconOrNull(image.toInt());
}

void Toolbar::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

void Toolbar::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}

// Raises if there is no such button, but returns false for one that cannot be clicked now. True
// means that the signal has been emitted.
bool Toolbar::ClickButton(const QVariant& indexOrKey)
{
    ToolbarButton* button = m_buttons.Item(indexOrKey);
    if (!m_enabled || !m_visible || !button->Visible() || !button->Enabled() || button->Style() == tbrSeparator
        || button->Style() == tbrPlaceholder)
        return false;
    // The value changes before the signal, so a handler reads the new state. A check button flips;
    // a group button goes down and stays down when clicked again, yet the signal is still emitted.
    if (button->Style() == tbrCheck)
        button->SetValue(button->Value() == tbrPressed ? tbrUnpressed : tbrPressed);
    else if (button->Style() == tbrButtonGroup)
        button->SetValue(tbrPressed);
    // The handler may remove the button, so it is not touched after this.
    emit ButtonClick(button);
    return true;
}

// Both lookups raise when nothing is found. The entry and its button must each be visible and
// enabled, and the button must have the dropdown style.
bool Toolbar::ClickButtonMenu(const QVariant& buttonIndexOrKey, const QVariant& menuIndexOrKey)
{
    ToolbarButton* button = m_buttons.Item(buttonIndexOrKey);
    ButtonMenu* menu = button->ButtonMenus().Item(menuIndexOrKey);
    if (!m_enabled || !m_visible || !button->Visible() || !button->Enabled() || button->Style() != tbrDropdown
        || !menu->Visible() || !menu->Enabled())
        return false;
    emit ButtonMenuClick(menu);
    return true;
}

// --- ToolbarView -----------------------------------------------------------

ToolbarView::ToolbarView(Toolbar* model, QWidget* parent) : QToolBar(parent), m_model(model)
{
    setObjectName(model->Name());
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(model, &Toolbar::Changed, this, &ToolbarView::scheduleRefresh);
    Refresh();
}

void ToolbarView::scheduleRefresh()
{
    // Rebuilding at once could delete the action whose click is being handled.
    if (m_pending)
        return;
    m_pending = true;
    // A handler that opens a dialog runs an event loop of its own, in which this timer can fire.
    // The click count then stops the rebuild and m_pending stays set for handleClick to see.
    QTimer::singleShot(0, this, [this] {
        if (m_pending && m_clicking == 0)
            Refresh(); // else the click's end rebuilds
    });
}

void ToolbarView::handleClick(const std::function<void()>& click)
{
    // The handler may delete the view; the guarded pointer tells, and no member is touched after
    // that.
    QPointer<ToolbarView> self(this);
    ++m_clicking;
    click();
    if (!self)
        return;
    // Clicks can nest through a dialog's event loop, so the outermost one to end takes care of the
    // rebuild. The flag is lowered first because scheduleRefresh returns at once while it is set,
    // and the earlier timer may already have fired in vain.
    if (--m_clicking == 0 && m_pending) {
        m_pending = false;
        scheduleRefresh(); // after the button's own handling of the click has returned
    }
}

// Compares addresses without following the given pointer, so it may be asked about a button that
// no longer exists. The caller must have made sure that m_model is set.
bool ToolbarView::holds(const ToolbarButton* button) const
{
    // A click queued before the model removed the button finds it gone.
    const ToolbarButtons& buttons = m_model->Buttons();
    for (int i = 1; i <= buttons.Count(); ++i)
        if (buttons.Item(i) == button)
            return true;
    return false;
}

// Null for hidden buttons, separators and placeholders, which get no entry in m_actions.
QAction* ToolbarView::actionFor(const ToolbarButton* button) const
{
    for (const auto& [b, a] : m_actions)
        if (b == button)
            return a;
    return nullptr;
}

void ToolbarView::Refresh()
{
    m_pending = false;
    // clear() only takes the actions off the bar; the ones made here go too
    // (later: a click being handled may still be using one).
    const QList<QAction*> old = actions();
    clear();
    // The parent test spares actions that others have put on the bar: they are taken off but not
    // deleted.
    for (QAction* action : old)
        if (action->parent() == this)
            action->deleteLater();
    m_actions.clear();
    for (QMenu* menu : m_menus)
        menu->deleteLater();
    m_menus.clear();
    if (!m_model)
        return;
    Toolbar* model = m_model;
    setIconSize(ButtonIconSize());
    setVisible(model->Visible());
    setEnabled(model->Enabled());
    const ToolbarButtons& buttons = model->Buttons();
    for (int i = 1; i <= buttons.Count(); ++i) {
        ToolbarButton* button = buttons.Item(i);
        if (!button->Visible())
            continue;
        if (button->Style() == tbrSeparator) {
            addSeparator();
            continue;
        }
        if (button->Style() == tbrPlaceholder) {
            auto* gap = new QWidget(this);
            gap->setFixedWidth(8);
            addWidget(gap);
            continue;
        }
        auto* action = new QAction(model->ButtonIcon(*button), button->Caption(), this);
        action->setToolTip(button->ToolTipText().isEmpty() ? button->Caption() : button->ToolTipText());
        action->setEnabled(button->Enabled());
        if (button->Style() == tbrCheck || button->Style() == tbrButtonGroup) {
            action->setCheckable(true);
            action->setChecked(button->Value() == tbrPressed);
        }
        // The model decides the pressed state; the action follows at the next refresh.
        connect(action, &QAction::triggered, this, [this, button, action] {
            if (!m_model || !holds(button))
                return;
            // Qt has already toggled a checkable action when triggered arrives. This puts it back
            // to the model's value, and ClickButton then decides the new one. setChecked does not
            // emit triggered, so the handler is not entered again.
            action->setChecked(button->Value() == tbrPressed);
            // The position is read now, and the click passes on a number that the model looks up
            // itself, so the button pointer is not needed later.
            const int index = button->Index();
            handleClick([this, index] {
                if (m_model)
                    m_model->ClickButton(index);
            });
        });
        if (button->Style() == tbrDropdown) {
            auto* menu = new QMenu(this);
            m_menus.push_back(menu);
            const ButtonMenuCollection& menus = button->ButtonMenus();
            for (int m = 1; m <= menus.Count(); ++m) {
                ButtonMenu* entry = menus.Item(m);
                if (!entry->Visible())
                    continue;
                QAction* item = menu->addAction(entry->Text());
                if (model->ImageList())
                    item->setIcon(model->ImageList()->IconOrNull(entry->Key()));
                item->setEnabled(entry->Enabled());
                connect(item, &QAction::triggered, this, [this, button, entry] {
                    if (!m_model || !holds(button))
                        return;
                    // The entry may have moved or gone since the menu was built, so its present
                    // position is searched by address. If it was second and the first has been
                    // removed, k is 1; if it is gone, nothing happens.
                    const ButtonMenuCollection& now = button->ButtonMenus();
                    // The handler may remove the button: nothing of it is used after the click.
                    for (int k = 1; k <= now.Count(); ++k)
                        if (now.Item(k) == entry) {
                            const int index = button->Index();
                            handleClick([this, index, k] {
                                if (m_model)
                                    m_model->ClickButtonMenu(index, k);
                            });
                            return;
                        }
                });
            }
            action->setMenu(menu);
        }
        addAction(action);
        // The tool button is there only once the action is on the bar. In this mode the button
        // itself clicks and the arrow beside it opens the menu.
        if (button->Style() == tbrDropdown)
            if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(action)))
                tool->setPopupMode(QToolButton::MenuButtonPopup);
        m_actions.emplace_back(button, action);
    }
    // Never lower than its buttons with their captions under their pictures.
    setMinimumHeight(sizeHint().height());
}

// Pictures grow with the font but do not shrink below their own size. At 9 points or less the
// factor is 1; at 12 points it is 1.33, so 16 pixels become 21. QFontInfo gives a point size even
// for a font set in pixels.
QSize ToolbarView::ButtonIconSize() const
{
    const QSize base = m_model && m_model->ImageList() ? m_model->ImageList()->ImageSize() : QSize(16, 16);
    const QFontInfo info(font());
    const double scale = qMax(1.0, info.pointSizeF() / 9.0);
    return QSize(qRound(base.width() * scale), qRound(base.height() * scale));
}

// Measures a temporary button with the view's font, style and icon size, and raises the height to
// fit it; the width stays as QToolBar computes it. The blank picture takes up the room of a real
// one.
QSize ToolbarView::sizeHint() const
{
    QSize hint = QToolBar::sizeHint();
    // As high as a button with a picture and a caption, also while the
    // buttons have no pictures yet (the dialogs give them theirs as they load).
    QToolButton probe;
    probe.setFont(font());
    probe.setToolButtonStyle(toolButtonStyle());
    probe.setIconSize(iconSize());
    QPixmap blank(iconSize());
    blank.fill(Qt::transparent);
    probe.setIcon(QIcon(blank));
    probe.setText(QStringLiteral("确定"));
    QStyleOptionToolBar opt;
    initStyleOption(&opt);
    // Frame and item margin lie both above and below the button, hence the doubling: with metrics
    // of 1 and 2, a button 50 high needs 56.
    const int frame = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, &opt, this)
                      + style()->pixelMetric(QStyle::PM_ToolBarItemMargin, &opt, this);
    hint.setHeight(qMax(hint.height(), probe.sizeHint().height() + 2 * frame));
    return hint;
}

void ToolbarView::changeEvent(QEvent* event)
{
    QToolBar::changeEvent(event);
    // Icon size and minimum height are both derived from the font in Refresh, so they have to be
    // worked out again.
    if (event->type() == QEvent::FontChange)
        scheduleRefresh();
}

} // namespace cmdbars

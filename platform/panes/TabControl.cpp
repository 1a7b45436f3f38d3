/*
 * Keeps a list of tabs with one current position, and shows it as a strip beside a stack of pages.
 * The model holds the state and checks each request; the view listens to its signals and copies
 * captions, flags, icons and the current tab into the Qt widgets. Clicks and access keys travel
 * the other way: the bar passes them to ClickTab, which runs the switch events in SetCurrTab, and
 * the bar moves when the model reports back. The order of signals matters, because TabInserted and
 * TabRemoved shift the view's page list before TabsChanged rebuilds the strip from it.
 */
#include "platform/panes/TabControl.h"

#include "platform/panes/PaneErrors.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace panes {

// ---------------------------------------------------------------- model

TabModel::TabModel(QObject* parent) : QObject(parent) {}

// The bounds check behind the per-tab accessors. It relies on rt::Raise not returning, since the
// lookup follows directly.
TabModel::Tab& TabModel::tab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        rt::Raise(rt::errBadIndex);
    return m_tabs[index];
}

// Borrows the check of the other overload; the cast is harmless because nothing is written and the
// result is const again.
const TabModel::Tab& TabModel::tab(int index) const { return const_cast<TabModel*>(this)->tab(index); }

QString TabModel::Caption() const
{
    QStringList parts;
    for (const Tab& t : m_tabs)
        parts.append(t.caption);
    return parts.join(QLatin1Char('|'));
}

// Each caption makes a fresh tab, visible and enabled, without data or picture, so the old per-tab
// values are lost. Empty parts count: "a||b" gives three tabs, the middle one without a caption.
void TabModel::SetCaption(const QString& captions)
{
    ++m_revision;
    m_tabs.clear();
    if (!captions.isEmpty())
        for (const QString& c : captions.split(QLatin1Char('|')))
            m_tabs.append(Tab{c, {}, {}, true, true});
    // Only the position is kept, not the tab: with tab 3 current, "a|b" leaves two tabs and tab 1
    // current, and an empty text ends at -1.
    const int old = m_current;
    if (m_current >= Count())
        m_current = Count() - 1;
    emit TabsChanged();
    if (old != m_current)
        emit CurrentChanged(m_current);
}

int TabModel::AddTab(const QString& caption, int index)
{
    if (index < -1 || index > Count())
        rt::Raise(rt::errBadIndex);
    const int at = index < 0 ? Count() : index;
    ++m_revision;
    m_tabs.insert(at, Tab{caption, {}, {}, true, true});
    // The current tab keeps its identity when one is put before it: with tab 1 current, inserting
    // at 0 or 1 makes it tab 2. A current of -1 is below every position and stays.
    if (m_current >= at)
        ++m_current;
    // Must come before TabsChanged, so that the view has moved its pages when it rebuilds.
    emit TabInserted(at);
    emit TabsChanged();
    return at;
}

void TabModel::RemoveTab(int index)
{
    // Called for its bounds check alone; a bad index raises before anything changes.
    tab(index);
    ++m_revision;
    m_tabs.removeAt(index);
    // Of three tabs with tab 2 current, removing 0 or 2 gives 1. With tab 1 current, removing 1
    // keeps the number 1, now the following tab. Removing the sole tab gives -1.
    if (m_current > index || m_current >= Count())
        --m_current;
    emit TabRemoved(index);
    emit TabsChanged();
}

void TabModel::Clear()
{
    ++m_revision;
    m_tabs.clear();
    m_current = -1;
    emit TabsChanged();
}

QString TabModel::TabCaption(int index) const { return tab(index).caption; }

void TabModel::SetTabCaption(int index, const QString& caption)
{
    tab(index).caption = caption;
    emit TabChanged(index);
}

bool TabModel::TabVisible(int index) const { return tab(index).visible; }

void TabModel::SetTabVisible(int index, bool visible)
{
    tab(index).visible = visible;
    emit TabChanged(index);
}

QVariant TabModel::TabData(int index) const { return tab(index).data; }

// No signal goes out, as the view does not show the data.
void TabModel::SetTabData(int index, const QVariant& data) { tab(index).data = data; }

QVariant TabModel::TabPicture(int index) const { return tab(index).picture; }

void TabModel::SetTabPicture(int index, const QVariant& picture)
{
    tab(index).picture = picture;
    emit TabChanged(index);
}

bool TabModel::TabEnabled(int index) const { return tab(index).enabled; }

void TabModel::SetTabEnabled(int index, bool enabled)
{
    tab(index).enabled = enabled;
    emit TabChanged(index);
}

void TabModel::SetCurrTab(int index)
{
    if (index < -1 || index >= Count())
        RaiseInvalidValue();
    if (index == m_current)
        return;
    bool cancel = false;
    // At this point m_current is still the old tab, so a cancel has nothing to restore. The index
    // is checked again afterwards because handlers run arbitrary code.
    emit BeforeSwitch(index, cancel);
    // The handler may have replaced or removed the tabs, or switched itself.
    if (cancel || index >= Count() || index == m_current)
        return;
    const int old = m_current;
    // Kept to tell after Switch whether a handler changed the tab list, which makes the view
    // rebuild with the new tab current.
    const quint64 revision = m_revision;
    m_current = index;
    emit Switch(old, index, cancel);
    if (cancel) {
        // The handler may have shortened the list, so the old position is capped: going back to 4
        // with three tabs left gives 2, and with none left -1.
        m_current = std::min(old, Count() - 1);
        // A view rebuilt inside the handler showed the new tab.
        if (revision != m_revision)
            emit CurrentChanged(m_current);
        return;
    }
    emit CurrentChanged(m_current);
}

void TabModel::SetFont(const QFont& font)
{
    m_font = font;
    emit FontChanged();
}

void TabModel::SetFontSize(float size)
{
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(size > 0) || !std::isfinite(size))
        RaiseInvalidValue();
    m_font.setPointSizeF(size);
    emit FontChanged();
}

// The list is held by plain pointer and not owned, so it must stay alive while set. TabsChanged
// makes the view look up the icons again.
void TabModel::SetImageList(ui::ImageList* images)
{
    m_images = images;
    emit TabsChanged();
}

void TabModel::SetTabHeight(int twips)
{
    if (twips < 0)
        RaiseInvalidValue();
    if (m_tabHeight == twips)
        return;
    m_tabHeight = twips;
    emit StripChanged();
}

void TabModel::SetTabsPosition(int position)
{
    // syncStrip indexes its tables with this value, so the range check here keeps those lookups in
    // bounds.
    if (position < tabsTop || position > tabsRight)
        RaiseInvalidValue();
    if (m_position == position)
        return;
    m_position = position;
    emit StripChanged();
}

void TabModel::OperatorMouseDown(int button, int shift, double x, double y)
{
    emit MouseDown(button, shift, x, y);
}

void TabModel::ClickTab(int index)
{
    if (index < 0 || index >= Count() || !m_tabs[index].visible || !m_tabs[index].enabled)
        return;
    SetCurrTab(index);
    // SetCurrTab does not report a cancel, so the result is read from m_current. A click on the
    // tab that is already current raises Click without any switch events.
    if (m_current == index)
        emit Click();
}

// ---------------------------------------------------------------- view

namespace {

// A tab bar that hands mouse clicks to the model instead of switching itself.
class ModelTabBar : public QTabBar {
public:
    ModelTabBar(TabModel* model, QWidget* parent) : QTabBar(parent), m_model(model) {}

protected:
    // An access key in a caption (Alt+letter) switches through the model too.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
            for (int i = 0; i < count(); ++i)
                if (QKeySequence::mnemonic(tabText(i)) == key) {
                    // The shortcut is taken as handled even when the model refuses the tab;
                    // passing it on would let QTabBar switch by itself.
                    m_model->ClickTab(i);
                    return true;
                }
        }
        return QTabBar::event(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint pos = event->position().toPoint();
        m_model->OperatorMouseDown(ui::ButtonFromQt(event->button()), ui::ShiftFromQt(event->modifiers()),
                                   ui::ToTwips(pos.x()), ui::ToTwips(pos.y()));
        if (event->button() != Qt::LeftButton) {
            QTabBar::mousePressEvent(event);
            return;
        }
        // Looked up after MouseDown went out, because its handler may have changed the tabs under
        // the pointer.
        const int index = tabAt(event->position().toPoint());
        if (index >= 0)
            m_model->ClickTab(index);
        event->accept();
    }
    // The press before a double click has switched already; the double click
    // itself is no further press.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    // QTabBar would change its current tab on the wheel and on arrow keys, past the model and its
    // events; ignored events go on to the parent widget.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }

private:
    TabModel* m_model;
};

} // namespace

TabControl::TabControl(TabModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new ModelTabBar(model, this);
    m_bar->setExpanding(false);
    m_bar->setDrawBase(true);
    m_stack = new QStackedWidget(this);
    m_empty = new QWidget(m_stack);
    // The empty widget stands in for a tab without a page.
    m_stack->addWidget(m_empty);
    layout->addWidget(m_bar);
    layout->addWidget(m_stack, 1);
    // Pages stay with their tabs when tabs come and go.
    connect(m_model, &TabModel::TabInserted, this, [this](int index) {
        // The page list may be shorter than the tab list, since SetPage grows it on demand;
        // positions past its end need no entry.
        if (index < m_pages.size())
            m_pages.insert(index, nullptr);
    });
    connect(m_model, &TabModel::TabRemoved, this, [this](int index) {
        if (index < m_pages.size())
            if (QWidget* p = m_pages.takeAt(index))
                m_stack->removeWidget(p);
    });
    connect(m_model, &TabModel::TabsChanged, this, &TabControl::rebuild);
    connect(m_model, &TabModel::TabChanged, this, &TabControl::syncTab);
    connect(m_model, &TabModel::CurrentChanged, this, &TabControl::syncCurrent);
    connect(m_model, &TabModel::FontChanged, this, [this] { m_bar->setFont(m_model->Font()); });
    connect(m_model, &TabModel::StripChanged, this, &TabControl::syncStrip);
    m_bar->setFont(m_model->Font());
    rebuild();
    syncStrip();
}

void TabControl::syncStrip()
{
    auto* box = static_cast<QBoxLayout*>(layout());
    const int position = m_model->TabsPosition();
    static constexpr QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                                QTabBar::RoundedEast};
    // Both tables follow the order of the TabsPosition values: 2 (tabsLeft) takes RoundedWest and
    // LeftToRight, which puts the bar left of the stack.
    static constexpr QBoxLayout::Direction directions[] = {QBoxLayout::TopToBottom, QBoxLayout::BottomToTop,
                                                           QBoxLayout::LeftToRight, QBoxLayout::RightToLeft};
    m_bar->setShape(shapes[position]);
    box->setDirection(directions[position]);
    const bool column = position == tabsLeft || position == tabsRight;
    // setFixedWidth and setFixedHeight set minimum and maximum together, so both are released
    // first; otherwise a strip moved from the top to the left would keep its old fixed height.
    m_bar->setMinimumSize(0, 0);
    m_bar->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (m_model->TabHeight() > 0) {
        const int px = ui::ToPixels(m_model->TabHeight());
        if (column)
            m_bar->setFixedWidth(px);
        else
            m_bar->setFixedHeight(px);
    }
    // A strip thinner than a pixel is not shown at all.
    m_bar->setVisible(m_model->TabHeight() == 0 || ui::ToPixels(m_model->TabHeight()) > 0);
}

void TabControl::SetPage(int index, QWidget* page)
{
    if (index < 0 || index >= m_model->Count())
        rt::Raise(rt::errBadIndex);
    // Fills the gap with nulls: the first page set at index 2 gets two empty entries before it.
    while (m_pages.size() <= index)
        m_pages.append(nullptr);
    // removeWidget does not delete the old page; it remains a child of the stack.
    if (m_pages[index] && m_pages[index] != page)
        m_stack->removeWidget(m_pages[index]);
    m_pages[index] = page;
    if (page && m_stack->indexOf(page) < 0)
        m_stack->addWidget(page);
    syncCurrent();
}

QWidget* TabControl::Page(int index) const { return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr; }

void TabControl::rebuild()
{
    // Removing and adding tabs makes the bar choose a current tab itself; its signals stay blocked
    // meanwhile.
    const QSignalBlocker block(m_bar);
    while (m_bar->count() > 0)
        m_bar->removeTab(m_bar->count() - 1);
    for (int i = 0; i < m_model->Count(); ++i) {
        m_bar->addTab(QString());
        syncTab(i);
    }
    // Pages follow the tabs by position.
    while (m_pages.size() > m_model->Count()) {
        if (QWidget* p = m_pages.takeLast())
            m_stack->removeWidget(p);
    }
    // Settles the current tab once all tabs exist. While the loop runs, syncTab may ask for a
    // position the bar has not got yet, which QTabBar ignores.
    syncCurrent();
}

void TabControl::syncTab(int index)
{
    if (index < 0 || index >= m_bar->count())
        return;
    m_bar->setTabText(index, m_model->TabCaption(index));
    {
        // Hiding or disabling its current tab makes the bar pick another one.
        const QSignalBlocker block(m_bar);
        m_bar->setTabVisible(index, m_model->TabVisible(index));
        m_bar->setTabEnabled(index, m_model->TabEnabled(index));
    }
    // Undoes a choice the bar made while its signals were blocked above.
    if (m_bar->currentIndex() != m_model->CurrTab() && m_model->CurrTab() >= 0)
        syncCurrent();
    // An icon is set in every case, so taking away the picture or the image list clears the old
    // one.
    const QVariant pic = m_model->TabPicture(index);
    m_bar->setTabIcon(index, m_model->ImageList() && pic.isValid() && !pic.toString().isEmpty()
                                 ? m_model->ImageList()->IconOrNull(pic)
                                 : QIcon());
}

// Brings bar and stack to the model's current tab; Page returns null for -1 or a tab without a
// page, and the empty widget shows.
void TabControl::syncCurrent()
{
    const QSignalBlocker block(m_bar);
    const int cur = m_model->CurrTab();
    m_bar->setCurrentIndex(cur);
    QWidget* page = Page(cur);
    m_stack->setCurrentWidget(page ? page : m_empty);
}

} // namespace panes

/*
 * Holds dockable panes as plain data, sized in twips, and mirrors them in the dock widgets of a
 * main window. The model's operations change a pane's fields first and emit a signal afterwards;
 * the manager answers by rereading the whole pane in sync. Resizes and close requests travel the
 * other way, from the dock to the model, and a flag on the dock stops sync's own resizing from
 * being reported back. Signal handlers may destroy the pane being worked on, so the model looks
 * its id up again after emitting before it touches the pane further.
 */
#include "platform/panes/DockingPanes.h"

#include "platform/panes/PaneErrors.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QDockWidget>

namespace panes {

// ---------------------------------------------------------------- pane

void DockingPane::SetTitle(const QString& title)
{
    m_title = title;
    m_owner->changed(this);
}

void DockingPane::SetDirection(int direction)
{
    if (direction < DockLeftOf || direction > DockBottomOf)
        rt::Raise(rt::errInvalidCall);
    m_direction = direction;
    m_owner->changed(this);
}

void DockingPane::SetSize(int widthTwips, int heightTwips)
{
    if (widthTwips < 0 || heightTwips < 0)
        RaiseInvalidValue();
    m_width = widthTwips;
    m_height = heightTwips;
    m_owner->changed(this);
}

void DockingPane::SetIconId(const QVariant& icon)
{
    m_iconId = icon;
    m_owner->changed(this);
}

// With a null form the pane counts as unattached, so the next ShowPane emits AttachPane again.
void DockingPane::Attach(QWidget* form)
{
    m_handle = form;
    m_owner->changed(this);
}

void DockingPane::Select() { m_owner->ShowPane(m_id); }
void DockingPane::Close() { m_owner->ClosePane(m_id); }
void DockingPane::Hide() { m_owner->HidePane(m_id); }

// ---------------------------------------------------------------- model

DockingPanesModel::DockingPanesModel(QObject* parent) : QObject(parent) {}

DockingPanesModel::~DockingPanesModel() = default;

DockingPane& DockingPanesModel::pane(int id) const
{
    DockingPane* p = FindPane(id);
    if (!p)
        rt::Raise(rt::errElementNotFound);
    return *p;
}

// All checks come before the list is touched, so a refused call adds nothing. PaneCreated goes out
// last because its receiver reads the direction and size at once.
DockingPane* DockingPanesModel::CreatePane(int id, int widthTwips, int heightTwips, int direction)
{
    if (FindPane(id))
        rt::Raise(rt::errKeyNotUnique);
    if (direction < DockLeftOf || direction > DockBottomOf)
        rt::Raise(rt::errInvalidCall);
    if (widthTwips < 0 || heightTwips < 0)
        RaiseInvalidValue();
    m_panes.push_back(std::unique_ptr<DockingPane>(new DockingPane(this, id)));
    DockingPane* p = m_panes.back().get();
    p->m_width = widthTwips;
    p->m_height = heightTwips;
    p->m_direction = direction;
    emit PaneCreated(p);
    return p;
}

// Unlike pane(), reports an unknown id as null instead of raising. The pointer stays good while
// other panes come and go, since the list holds owning pointers, not the panes themselves.
DockingPane* DockingPanesModel::FindPane(int id) const
{
    for (const auto& p : m_panes)
        if (p->m_id == id)
            return p.get();
    return nullptr;
}

DockingPane* DockingPanesModel::Pane(int index) const
{
    // The position is 1-based: 1 gives m_panes[0]. Testing it before the cast keeps 0 from
    // wrapping to a huge unsigned index.
    if (index < 1 || index > PaneCount())
        rt::Raise(rt::errElementNotFound);
    return m_panes[size_t(index - 1)].get();
}

void DockingPanesModel::DestroyPane(int id)
{
    // Called only for its error: an unknown id raises here, before anything changes.
    pane(id);
    for (auto it = m_panes.begin(); it != m_panes.end(); ++it)
        if ((*it)->m_id == id) {
            m_panes.erase(it);
            break;
        }
    if (m_active == id)
        m_active = 0;
    // The pane no longer exists at this point, so the signal carries just its id.
    emit PaneDestroyed(id);
}

void DockingPanesModel::DestroyAll()
{
    // Emptiness is tested anew each round, so PaneDestroyed handlers may themselves destroy panes.
    while (!m_panes.empty())
        DestroyPane(m_panes.back()->m_id);
}

void DockingPanesModel::ShowPane(int id)
{
    DockingPane* p = &pane(id);
    // The handlers may destroy the pane: stop once it is gone.
    if (!p->m_handle) {
        // Gives a handler the chance to call Attach the first time the form is needed. If none
        // does, the pane is still shown, without a form.
        emit AttachPane(p);
        if (FindPane(id) != p)
            return;
    }
    p->m_closed = false;
    p->m_hidden = false;
    // Must precede PaneChanged: sync raises the dock only when the pane is already the active one.
    m_active = id;
    emit PaneChanged(p);
    if (FindPane(id) != p)
        return;
    emit Activated(p);
}

// Returns false only when a Closing handler cancels. A pane that is already closed gives true and
// emits nothing.
bool DockingPanesModel::ClosePane(int id)
{
    DockingPane* p = &pane(id);
    if (p->m_closed)
        return true;
    bool cancel = false;
    emit Closing(p, cancel);
    if (FindPane(id) != p)
        return true; // destroyed by the handler: closed for good
    if (cancel)
        return false;
    p->m_closed = true;
    if (m_active == id)
        m_active = 0;
    emit PaneChanged(p);
    if (FindPane(id) == p)
        emit Closed(p);
    return true;
}

// Handlers cannot veto this, and the closed flag is left as it was.
void DockingPanesModel::HidePane(int id)
{
    DockingPane& p = pane(id);
    if (p.m_hidden)
        return;
    p.m_hidden = true;
    if (m_active == id)
        m_active = 0;
    emit PaneChanged(&p);
}

// Emits no PaneChanged: the size comes from the dock, and a signal would make sync resize that
// same dock again.
void DockingPanesModel::OperatorResize(int id, int widthTwips, int heightTwips)
{
    DockingPane& p = pane(id);
    p.m_width = std::max(0, widthTwips);
    p.m_height = std::max(0, heightTwips);
}

void DockingPanesModel::SetIcons(ui::ImageList* icons)
{
    m_icons = icons;
    emit IconsChanged();
}

// One line per pane: "Pane id=3 direction=0 width=3000 height=4000 closed=0 hidden=0".
QString DockingPanesModel::SaveState() const
{
    // Titles, icons and forms are not stored, so whoever creates the panes must set them again.
    QStringList lines;
    for (const auto& p : m_panes)
        lines.append(QStringLiteral("Pane id=%1 direction=%2 width=%3 height=%4 closed=%5 hidden=%6")
                         .arg(p->m_id)
                         .arg(p->m_direction)
                         .arg(p->m_width)
                         .arg(p->m_height)
                         .arg(p->m_closed ? 1 : 0)
                         .arg(p->m_hidden ? 1 : 0));
    return lines.join(QLatin1Char('\n'));
}

// Works in two passes: the whole text is parsed first, so a malformed line returns false with no
// pane altered. Ids without a pane are skipped, panes the text doesn't mention keep their state,
// and an empty text succeeds without effect.
bool DockingPanesModel::LoadState(const QString& text)
{
    struct Line {
        int id, direction, width, height;
        bool closed, hidden;
    };
    QList<Line> parsed;
    for (const QString& raw : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = raw.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words[0] != QLatin1String("Pane"))
            return false;
        QHash<QString, int> values;
        for (int i = 1; i < words.size(); ++i) {
            const int eq = words[i].indexOf(QLatin1Char('='));
            bool ok = false;
            // For "width=3000" eq is 5, giving the name "width" and the value 3000. A word with no
            // "=" or with nothing before it fails the line.
            const int v = eq > 0 ? words[i].mid(eq + 1).toInt(&ok) : 0;
            if (!ok)
                return false;
            values.insert(words[i].left(eq), v);
        }
        // The order of the names is free and unknown ones are ignored, but these six must be
        // present.
        for (const char* k : {"id", "direction", "width", "height", "closed", "hidden"})
            if (!values.contains(QLatin1String(k)))
                return false;
        const int dir = values.value(QStringLiteral("direction"));
        if (dir < DockLeftOf || dir > DockBottomOf || values.value(QStringLiteral("width")) < 0
            || values.value(QStringLiteral("height")) < 0)
            return false;
        parsed.append(Line{values.value(QStringLiteral("id")), dir, values.value(QStringLiteral("width")),
                           values.value(QStringLiteral("height")), values.value(QStringLiteral("closed")) != 0,
                           values.value(QStringLiteral("hidden")) != 0});
    }
    for (const Line& l : parsed) {
        DockingPane* p = FindPane(l.id);
        if (!p)
            continue;
        p->m_direction = l.direction;
        p->m_width = l.width;
        p->m_height = l.height;
        p->m_hidden = l.hidden;
        if (l.closed) {
            // Restoring a closed pane bypasses ClosePane, so no Closing handler can refuse it.
            p->m_closed = true;
            emit PaneChanged(p);
        } else {
            // Run even for a hidden pane, so that its form gets attached. ShowPane clears the
            // hidden flag and makes the pane active, which is why both are corrected below.
            ShowPane(l.id);
            if (FindPane(l.id) != p)
                continue; // a handler destroyed it
            p->m_hidden = l.hidden;
            if (l.hidden && m_active == l.id)
                m_active = 0;
            emit PaneChanged(p);
        }
    }
    return true;
}

// ---------------------------------------------------------------- view

namespace {

// A dock widget whose close button asks the model.
class PaneDock : public QDockWidget {
public:
    PaneDock(DockingPanesModel* model, int id, QWidget* parent) : QDockWidget(parent), m_model(model), m_id(id) {}
    // True while sync sizes and shows the dock; resizeEvent then reports nothing to the model.
    bool syncing = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (syncing) {
            event->accept();
            return;
        }
        // Ignoring the event keeps Qt from hiding the dock by itself; it disappears when sync
        // finds the pane no longer visible.
        event->ignore();
        m_model->OperatorClose(m_id);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QDockWidget::resizeEvent(event);
        // Layout changes to a dock that isn't visible are skipped too, so they don't overwrite the
        // stored size.
        if (!syncing && isVisible())
            m_model->OperatorResize(m_id, ui::ToTwips(width()), ui::ToTwips(height()));
    }

private:
    DockingPanesModel* m_model;
    int m_id;
};

Qt::DockWidgetArea areaOf(int direction)
{
    switch (direction) {
    case DockRightOf: return Qt::RightDockWidgetArea;
    case DockTopOf: return Qt::TopDockWidgetArea;
    case DockBottomOf: return Qt::BottomDockWidgetArea;
    // Takes DockLeftOf and any value outside the enumeration.
    default: return Qt::LeftDockWidgetArea;
    }
}

} // namespace

DockingPaneManager::DockingPaneManager(DockingPanesModel* model, QMainWindow* window)
    : QObject(window), m_model(model), m_window(window)
{
    connect(m_model, &DockingPanesModel::PaneCreated, this, &DockingPaneManager::create);
    connect(m_model, &DockingPanesModel::PaneChanged, this, &DockingPaneManager::sync);
    connect(m_model, &DockingPanesModel::PaneDestroyed, this, [this](int id) {
        if (QDockWidget* d = m_docks.take(id)) {
            // The form is a child of the dock and would be deleted with it, so it is detached
            // first.
            if (QWidget* w = d->widget()) {
                w->hide();
                w->setParent(nullptr);
            }
            delete d;
        }
    });
    connect(m_model, &DockingPanesModel::IconsChanged, this, [this] {
        for (int i = 1; i <= m_model->PaneCount(); ++i)
            sync(m_model->Pane(i));
    });
    // Panes created before the manager existed sent their signal unheard, so their docks are made
    // here.
    for (int i = 1; i <= m_model->PaneCount(); ++i)
        create(m_model->Pane(i));
}

void DockingPaneManager::create(DockingPane* pane)
{
    auto* dock = new PaneDock(m_model, pane->Id(), m_window);
    // QMainWindow identifies docks by object name when saving its layout; pane 3 becomes "pane3".
    dock->setObjectName(QStringLiteral("pane%1").arg(pane->Id()));
    // Registered before sync, which finds the dock through this map.
    m_docks.insert(pane->Id(), dock);
    m_window->addDockWidget(areaOf(pane->Direction()), dock);
    sync(pane);
}

// Can be repeated freely: the form and the area are only reassigned when they differ from what the
// dock has.
void DockingPaneManager::sync(DockingPane* pane)
{
    // The cast holds because create puts nothing but PaneDock objects into the map.
    auto* dock = static_cast<PaneDock*>(m_docks.value(pane->Id()));
    if (!dock)
        return;
    dock->setWindowTitle(pane->Title());
    ui::ImageList* icons = m_model->Icons();
    dock->setWindowIcon(icons ? icons->IconOrNull(pane->IconId()) : QIcon());
    if (pane->Handle() && dock->widget() != pane->Handle())
        dock->setWidget(pane->Handle());
    const Qt::DockWidgetArea area = areaOf(pane->Direction());
    if (m_window->dockWidgetArea(dock) != area)
        m_window->addDockWidget(area, dock);
    // Side docks are sized by width, top and bottom docks by height: a pane of 3000 by 4000 twips
    // uses 3000 on the left and 4000 at the top.
    const bool horizontal = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    dock->syncing = true;
    m_window->resizeDocks({dock}, {ui::ToPixels(horizontal ? pane->Width() : pane->Height())},
                          horizontal ? Qt::Horizontal : Qt::Vertical);
    dock->setVisible(pane->IsVisible());
    dock->syncing = false;
    if (pane->IsVisible() && m_model->ActivePaneId() == pane->Id())
        dock->raise();
}

} // namespace panes

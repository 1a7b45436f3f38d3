/*
 * Answers one-line requests on a local socket with the screen position of a named part of the
 * running user interface. Serve reads the line, Answer parses it, and Where goes through the
 * windows twice: findIn searches their contents first, window titles and names follow. Nothing is
 * cached, so each answer reflects the widgets as they stand at that moment. The lookups are static
 * and need no listening agent; the server is the only state an agent holds.
 */
#include "app/WalkAgent.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeView.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <cstdio>

namespace {

// A caption as the operator reads it: without its access key ("(&Y)" or a
// lone "&") and without a trailing "..." or "…".
QString plain(QString text)
{
    // Must run before the lone "&" is removed, because the pattern needs it: "确定(&Y)..." becomes
    // "确定..." here and "确定" at the end.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    text.remove(accessKey);
    // A doubled "&" stands for a literal one, so it is parked as a control character while the
    // single ones go: "Save && &Close" ends as "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.trimmed();
    // The trim above lets an ellipsis followed by blanks be seen; the trim below drops the blank
    // left over from "Open ...".
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    else if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

// Both sides go through plain, so the request may carry an access key or ellipsis that the caption
// lacks, and the reverse. Letter case counts.
bool captionIs(const QString& caption, const QString& wanted)
{
    if (caption.isEmpty())
        return false;
    return caption == wanted || plain(caption) == plain(wanted);
}

// The rectangle must be in w's own coordinates; for item views that is the viewport, not the view.
QPoint centreOf(const QWidget* w, const QRect& local) { return w->mapToGlobal(local.center()); }

bool shown(const QWidget* w) { return w && w->isVisible() && !w->size().isEmpty(); }

// The texts a widget shows as its own caption.
QStringList captionsOf(const QWidget* w)
{
    QStringList out;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        out << b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        out << l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        out << g->title();
    // Added for every kind of widget, so a button with only a picture can still be found.
    if (!w->accessibleName().isEmpty())
        out << w->accessibleName();
    return out;
}

// Items inside a widget that are no widgets of their own: menu and tool-bar
// actions, tabs, cells.
std::optional<QPoint> itemIn(QWidget* w, const QString& name)
{
    // The first class that fits decides, so a GridView is read through its own model and never
    // reaches the general item-view branch.
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        for (QAction* a : bar->actions())
            if (a->isVisible() && (a->objectName() == name || captionIs(a->text(), name))) {
                const QRect r = bar->actionGeometry(a);
                // An action without a place on the bar is passed over, and the search goes on to a
                // later one that matches.
                if (!r.isEmpty())
                    return centreOf(bar, r);
            }
    } else if (auto* menu = qobject_cast<QMenu*>(w)) {
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator() && (a->objectName() == name || captionIs(a->text(), name))) {
                const QRect r = menu->actionGeometry(a);
                if (!r.isEmpty())
                    return centreOf(menu, r);
            }
    } else if (auto* tools = qobject_cast<QToolBar*>(w)) {
        for (QAction* a : tools->actions())
            if (a->isVisible() && (a->objectName() == name || captionIs(a->text(), name)))
                if (QWidget* b = tools->widgetForAction(a); shown(b))
                    return centreOf(b, b->rect());
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && captionIs(tabs->tabText(i), name))
                return centreOf(tabs, tabs->tabRect(i));
    } else if (auto* grid = qobject_cast<grid::GridView*>(w)) {
        grid::GridModel* m = grid->model();
        // Row by row, so of several equal cells the topmost one with a visible rectangle wins, and
        // the leftmost within its row.
        for (int r = 0; r < m->Rows(); ++r)
            for (int c = 0; c < m->Cols(); ++c)
                if (captionIs(m->TextMatrix(r, c), name) || captionIs(m->DisplayText(r, c), name)) {
                    const QRect cell = grid->CellRect(r, c);
                    if (!cell.isEmpty())
                        return centreOf(grid->viewport(), cell);
                }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        const QAbstractItemModel* m = view->model();
        if (!m)
            return std::nullopt;
        auto* treeView = qobject_cast<tree::TreeView*>(view);
        // A node of a tree matches by its text or its key.
        auto matches = [&](const QModelIndex& i) {
            if (captionIs(i.data(Qt::DisplayRole).toString(), name))
                return true;
            // Only a tree's first column is compared by key, and exactly, without the allowances
            // made for captions.
            if (!treeView || i.column() != 0)
                return false;
            const tree::Node node = treeView->nodeAt(i);
            return node && !node.Key().isEmpty() && node.Key() == name;
        };
        // Breadth first from the invisible root: nodes near the top are tried before deeper ones.
        // The limit is tested only between parents, so a flat list of 8000 rows is still read in
        // full, while a large tree stops after the parent that reaches 5000.
        QList<QModelIndex> todo{QModelIndex()};
        int seen = 0;
        while (!todo.isEmpty() && seen < 5000) {
            const QModelIndex parent = todo.takeFirst();
            for (int r = 0; r < m->rowCount(parent); ++r)
                for (int c = 0; c < m->columnCount(parent); ++c) {
                    const QModelIndex i = m->index(r, c, parent);
                    ++seen;
                    if (c == 0 && m->hasChildren(i))
                        todo << i;
                    if (!matches(i))
                        continue;
                    QRect rect = view->visualRect(i);
                    // An empty rectangle means the item is not laid out at all, so only one that
                    // has a place outside the viewport is scrolled to. The rectangle must then be
                    // read again, since scrolling moves it.
                    if (!rect.isEmpty() && !rect.intersects(view->viewport()->rect())) {
                        // Shown under open parents but scrolled away: brought into sight.
                        view->scrollTo(i);
                        rect = view->visualRect(i);
                    }
                    if (rect.intersects(view->viewport()->rect()))
                        return centreOf(view->viewport(), rect);
                }
        }
    }
    return std::nullopt;
}

// The widget of a control of a form shown in the window, by the control's
// name as the form knows it (letter case aside; "name(index)" for a member of
// a control array): also controls of other families hosted on the form
// (grids, trees), whose widgets carry no name of their own, and controls the
// form made at run time.
QWidget* controlView(QWidget* window, const QString& name)
{
    // "txt(3)" gives base "txt" and index 3. Without an index, index stays -1 and the first shown
    // control of that name is taken.
    static const QRegularExpression arrayName(QStringLiteral("^(.+)\\((\\d+)\\)$"));
    QString base = name;
    int index = -1;
    if (const QRegularExpressionMatch m = arrayName.match(name); m.hasMatch()) {
        base = m.captured(1);
        index = m.captured(2).toInt();
    }
    for (forms::Form* f : forms::OpenForms()) {
        if (!f || f->window() != window)
            continue;
        for (forms::Control* c : f->Controls())
            if (c->Name().compare(base, Qt::CaseInsensitive) == 0 && (index < 0 || c->Index() == index) &&
                shown(c->View()))
                return c->View();
    }
    return nullptr;
}

// One window: object names first, then captions and the items inside.
std::optional<QPoint> findIn(QWidget* window, const QString& name)
{
    // findChildren descends the whole object tree. The window itself stays in the list because an
    // open menu is its own window and its actions are found through itemIn; its own name and
    // captions are left to Where.
    QList<QWidget*> all{window};
    all += window->findChildren<QWidget*>();
    // A full pass over object names comes first, so a button named "save" wins over an earlier
    // label that reads "save".
    for (QWidget* w : all)
        if (shown(w) && w->objectName() == name && w != window)
            return centreOf(w, w->rect());
    if (QWidget* w = controlView(window, name))
        return centreOf(w, w->rect());
    for (QWidget* w : all) {
        if (!shown(w))
            continue;
        if (w != window)
            for (const QString& caption : captionsOf(w))
                if (captionIs(caption, name))
                    return centreOf(w, w->rect());
        if (auto p = itemIn(w, name))
            return p;
    }
    return std::nullopt;
}

// The visible top-level windows in the order they are searched: the open
// menu, the modal dialog, the active window, then the others.
QList<QWidget*> windowsInOrder()
{
    QList<QWidget*> out;
    // Drops null, hidden and repeated windows, so a modal dialog that is also active keeps its
    // earlier place.
    auto add = [&](QWidget* w) {
        if (w && shown(w) && !out.contains(w))
            out << w;
    };
    add(QApplication::activePopupWidget());
    add(QApplication::activeModalWidget());
    add(QApplication::activeWindow());
    // Menus other than the active popup are left out; with a submenu open, its parent menu is not
    // listed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(w) == nullptr || w == QApplication::activePopupWidget())
            add(w);
    return out;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

} // namespace

// The caller owns the agent and must keep it while requests are to be answered, as destroying it
// closes the server.
std::unique_ptr<WalkAgent> WalkAgent::FromEnvironment()
{
    const QString path = qEnvironmentVariable(EnvName);
    if (path.isEmpty())
        return nullptr;
    auto agent = std::make_unique<WalkAgent>();
    if (!agent->Listen(path)) {
        std::fprintf(stderr, "walk agent: cannot listen on %s: %s\n", qPrintable(path), qPrintable(agent->ErrorString()));
        return nullptr;
    }
    return agent;
}

// The server exists from construction on, so ErrorString and the destructor need no null check.
WalkAgent::WalkAgent() : m_server(std::make_unique<QLocalServer>()) {}

WalkAgent::~WalkAgent()
{
    if (m_server->isListening())
        m_server->close();
}

bool WalkAgent::Listen(const QString& path)
{
    // Has to happen before listen, which fails while the path is taken.
    if (QFile::exists(path))
        QLocalServer::removeServer(path);
    if (!m_server->listen(path))
        return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, &WalkAgent::Serve);
    return true;
}

QString WalkAgent::ErrorString() const { return m_server->errorString(); }

void WalkAgent::Serve()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* s = m_server->nextPendingConnection()) {
        // Deleted later rather than at once, because the disconnect can come from within the
        // socket's own handler.
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        // May run several times for one connection: until a whole line is there it leaves the data
        // unread. Decoding the complete line also keeps a multi-byte character from being split
        // between two arrivals.
        auto answer = [s] {
            if (!s->canReadLine())
                return;
            const QString request = QString::fromUtf8(s->readLine()).trimmed();
            s->write((Answer(request) + QLatin1Char('\n')).toUtf8());
            s->flush();
            s->disconnectFromServer();
        };
        // With the socket as context the connection ends with it, so the captured pointer is not
        // used after its deletion.
        connect(s, &QLocalSocket::readyRead, s, answer);
        answer(); // the line may have come with the connection
    }
}

QString WalkAgent::Answer(const QString& request)
{
    const QString line = request.trimmed();
    if (line == QLatin1String("windows"))
        return Windows().join(QLatin1Char('\n'));
    // Everything after the blank is the name, inner blanks included: "where Save file" looks for
    // "Save file". A bare "where" has lost its blank to the trim and is answered as an unknown
    // request.
    if (line.startsWith(QLatin1String("where "))) {
        const QString name = line.mid(6).trimmed();
        if (name.isEmpty())
            return QStringLiteral("error where needs a name");
        if (const auto p = Where(name))
            return QString::number(p->x()) + QLatin1Char(' ') + QString::number(p->y());
        return QStringLiteral("none");
    }
    return QStringLiteral("error unknown request: ") + line;
}

std::optional<QPoint> WalkAgent::Where(const QString& name)
{
    const QList<QWidget*> windows = windowsInOrder();
    for (QWidget* w : windows)
        if (auto p = findIn(w, name))
            return p;
    // Runs only after the contents of all windows have failed, so a title never hides a control of
    // the same text in a later window. The centre is that of the frame, title bar included.
    for (QWidget* w : windows)
        if (captionIs(w->windowTitle(), name) || w->objectName() == name)
            return w->frameGeometry().center();
    return std::nullopt;
}

QStringList WalkAgent::Windows()
{
    QStringList out;
    // Null when no window of the program is active; every line then begins with "-".
    QWidget* active = QApplication::activeWindow();
    for (QWidget* w : windowsInOrder())
        out << (w == active ? QStringLiteral("active") : QStringLiteral("-")) + QLatin1Char('\t') + nameOf(w) +
                   QLatin1Char('\t') + w->windowTitle();
    return out;
}

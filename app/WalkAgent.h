#pragma once
// The walk agent: lets a walk script (scripts/walk.sh) find the program's
// controls by name, so that it can move the real pointer of the X server onto
// them and click. Named controls are no windows of their own on the X
// server; the agent tells where they stand on the screen.
//
// It runs only when the environment variable VELBO_WALK_AGENT names a socket
// path; the program then listens on that local socket. One request a
// connection, one line of text (UTF-8); the answer follows and the agent
// closes the connection:
//
//   where <name>  -> "<x> <y>": the centre, in screen pixels, of the visible
//                    control whose object name, caption or text, or accessible
//                    name is <name>: a widget, a control of a form by the
//                    name the form gives it (letter case aside, "name(3)" for
//                    a member of a control array; also grids and trees hosted
//                    on the form and controls made at run time), a tool-bar
//                    button, an item of the menu bar or of an open menu, a
//                    tab, a cell of a list or grid, a node of a tree by its
//                    text or key (scrolled into sight when its parents are
//                    open); a window's title as a last resort. A caption
//                    matches with or without its access key ("确定(&Y)",
//                    "确定") and a trailing "...". The open menu, the modal
//                    dialog and the active window are searched first, then
//                    the other windows; object names before captions.
//                    "none" when nothing matches.
//   windows       -> one line per visible top-level window, in the order
//                    they are searched: "active" or "-", its object name
//                    (the class name when it has none) and its title,
//                    separated by tabs.
//
// Anything else is answered with "error <what>".
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QLocalServer;

class WalkAgent : public QObject {
public:
    // The environment variable that switches the agent on.
    static constexpr const char* EnvName = "VELBO_WALK_AGENT";

    // The agent listening on the socket the environment names; null when the
    // variable is not set or the socket cannot be listened on (a line on
    // standard error says why).
    static std::unique_ptr<WalkAgent> FromEnvironment();

    WalkAgent();
    ~WalkAgent() override;

    // Listens on the path (a stale socket file there is removed first).
    bool Listen(const QString& path);
    QString ErrorString() const;

    // The answer to one request line.
    static QString Answer(const QString& request);
    // The screen centre of the control of that name (see the header).
    static std::optional<QPoint> Where(const QString& name);
    // The visible top-level windows, as the "windows" answer lists them.
    static QStringList Windows();

private:
    void Serve();
    std::unique_ptr<QLocalServer> m_server;
};

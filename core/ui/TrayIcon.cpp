/*
 * Shows one notification icon per CSystrayIcon and passes mouse actions on it to the owner.
 * CSystrayIcon keeps the record and the visible state and sends add, modify and delete commands to
 * a NotifyShell, which by default is the shared DesktopShell. That shell maps owner and identifier
 * to a QSystemTrayIcon, and its activation signal comes back to the owner as a posted
 * TrayCallbackEvent. Initialize has to fill the record before ShowIcon; changes made while the
 * icon is hidden wait in the record until it is shown.
 */
#include "core/ui/TrayIcon.h"
#include <QApplication>
#include <QSystemTrayIcon>
#include <map>
#include <utility>

namespace {

constexpr int kRecordSize = 88;
constexpr int kIconId = 1;
constexpr int kAllFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
constexpr int kTipLength = 63;

// The desktop's system tray: one QSystemTrayIcon per owner and identifier.
class DesktopShell : public NotifyShell {
public:
    bool ShellNotifyIcon(int dwMessage, const NotifyIconData& data) override
    {
        const Key key{data.hWnd.data(), data.uID};
        auto it = m_icons.find(key);
        switch (dwMessage) {
        case NIM_ADD: {
            // QSystemTrayIcon belongs to the widgets module and needs a QApplication; the cast
            // also gives null when there is no application object at all.
            if (!qobject_cast<QApplication*>(QCoreApplication::instance())
                || !QSystemTrayIcon::isSystemTrayAvailable())
                return fail(errNoTray);
            if (it != m_icons.end())
                return fail(errExists);
            Entry e;
            e.icon = new QSystemTrayIcon();
            e.message = data.uCallbackMessage;
            e.owner = data.hWnd;
            // An add takes over the whole record whatever uFlags says; only a modify is limited to
            // the named fields.
            apply(e, data, kAllFlags);
            QSystemTrayIcon* icon = e.icon;
            // The icon is also the connection's context, so deleting it ends the connection. The
            // lambda holds the key rather than the entry, and deliver looks the entry up anew to
            // get the current message.
            QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                             [this, key](QSystemTrayIcon::ActivationReason reason) { deliver(key, reason); });
            m_icons.emplace(key, e);
            icon->show();
            return ok();
        }
        case NIM_MODIFY:
            if (it == m_icons.end())
                return fail(errNoIcon);
            apply(it->second, data, data.uFlags);
            return ok();
        case NIM_DELETE:
            if (it == m_icons.end())
                return fail(errNoIcon);
            // Without an application object the tray icon itself is not touched; only its entry is
            // dropped.
            if (QCoreApplication::instance()) {
                it->second.icon->hide();
                delete it->second.icon;
            }
            m_icons.erase(it);
            return ok();
        default:
            return fail(errNoIcon);
        }
    }
    int GetLastError() const override { return m_lastError; }

private:
    using Key = std::pair<const QObject*, int>;
    struct Entry {
        QSystemTrayIcon* icon = nullptr;
        int message = 0;
        QPointer<QObject> owner;
    };

    static void apply(Entry& e, const NotifyIconData& data, int flags)
    {
        if (flags & NIF_ICON)
            e.icon->setIcon(data.hIcon);
        if (flags & NIF_TIP)
            e.icon->setToolTip(data.szTip);
        if (flags & NIF_MESSAGE)
            e.message = data.uCallbackMessage;
    }
    void deliver(const Key& key, QSystemTrayIcon::ActivationReason reason)
    {
        auto it = m_icons.find(key);
        // The QPointer turns null when the owner is destroyed, so late clicks are dropped.
        if (it == m_icons.end() || !it->second.owner)
            return;
        // Posted, not sent: the owner handles it later from the event loop, and Qt deletes the
        // event after delivery.
        QCoreApplication::postEvent(it->second.owner, new TrayCallbackEvent(it->second.message, int(reason)));
    }
    bool ok()
    {
        m_lastError = 0;
        return true;
    }
    bool fail(int code)
    {
        m_lastError = code;
        return false;
    }

    std::map<Key, Entry> m_icons;
    int m_lastError = 0;
};

} // namespace

NotifyShell& DesktopNotifyShell()
{
    // Never destroyed: icons may be removed while the program shuts down.
    static auto* shell = new DesktopShell();
    return *shell;
}

QEvent::Type TrayCallbackEvent::eventType()
{
    // Registered once on first use, so all callback events share one type that owners can compare
    // with.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

CSystrayIcon::CSystrayIcon(NotifyShell* shell, QObject* parent)
    : QObject(parent), m_shell(shell ? shell : &DesktopNotifyShell())
{
}

CSystrayIcon::~CSystrayIcon()
{
    HideIcon();
}

// Call it while no icon is shown: m_visible becomes false without a delete command, and HideIcon
// does nothing while it is false.
void CSystrayIcon::Initialize(QObject* hWnd, const QIcon& hIcon, const QString& sTip, int uCallbackMessage)
{
    m_data.cbSize = kRecordSize;
    m_data.hWnd = hWnd;
    m_data.uID = kIconId;
    m_data.uFlags = kAllFlags;
    m_data.uCallbackMessage = uCallbackMessage;
    m_data.hIcon = hIcon;
    m_data.szTip = sTip.left(kTipLength);
    m_visible = false;
    m_updateOnChange = true;
}

bool CSystrayIcon::ShowIcon()
{
    // False here means already shown and emits nothing; NIError comes only from a refused shell
    // call.
    if (m_visible)
        return false;
    if (!m_shell->ShellNotifyIcon(NotifyShell::NIM_ADD, m_data)) {
        emit NIError(m_shell->GetLastError());
        return false;
    }
    m_visible = true;
    return true;
}

bool CSystrayIcon::HideIcon()
{
    if (!m_visible)
        return false;
    // After a failed delete m_visible stays true, so a later HideIcon tries again.
    if (!m_shell->ShellNotifyIcon(NotifyShell::NIM_DELETE, m_data)) {
        emit NIError(m_shell->GetLastError());
        return false;
    }
    m_visible = false;
    return true;
}

bool CSystrayIcon::Update()
{
    if (!m_visible)
        return false;
    const bool done = m_shell->ShellNotifyIcon(NotifyShell::NIM_MODIFY, m_data);
    if (!done)
        emit NIError(m_shell->GetLastError());
    return done;
}

// Narrows the flags to one field for a single modify, then sets them back to 1 + 2 + 4 = 7. While
// the icon is hidden Update sends nothing, and the next ShowIcon carries the new value.
void CSystrayIcon::SetField(int flag)
{
    // With updating off, several setters can run and one call of Update then sends their values
    // together.
    if (!m_updateOnChange)
        return;
    m_data.uFlags = flag;
    Update();
    m_data.uFlags = kAllFlags;
}

void CSystrayIcon::SetIconHandle(const QIcon& hIcon)
{
    m_data.hIcon = hIcon;
    SetField(NIF_ICON);
}

void CSystrayIcon::SetTipText(const QString& sTip)
{
    m_data.szTip = sTip.left(kTipLength);
    SetField(NIF_TIP);
}

void CSystrayIcon::SetCallbackMessage(int uCallbackMessage)
{
    m_data.uCallbackMessage = uCallbackMessage;
    SetField(NIF_MESSAGE);
}

void CSystrayIcon::SetVisible(bool bVisible)
{
    if (bVisible)
        ShowIcon();
    else
        HideIcon();
}

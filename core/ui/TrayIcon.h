#pragma once
// The program's icon in the notification area of the desktop.
//
// CSystrayIcon keeps one notification-icon record (owner, picture, tip text,
// callback message), adds it to the notification area, changes it while it is
// shown and removes it again, at the latest when the object is destroyed.
// Mouse actions on the icon reach the owner as a TrayCallbackEvent carrying the
// callback message; the class itself handles none of them.
//
// The notification area is reached through a NotifyShell: the desktop's system
// tray (QSystemTrayIcon) by default. Where the desktop has none (a headless
// session), adding the icon fails like any failed shell call.
#include <QEvent>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

// Flags of the record: which fields a call carries.
enum NotifyIconFlags : int { NIF_MESSAGE = 1, NIF_ICON = 2, NIF_TIP = 4 };

struct NotifyIconData {
    int cbSize = 0;
    QPointer<QObject> hWnd;       // the owner that gets the callback message
    int uID = 0;
    int uFlags = 0;
    int uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip;                // at most 63 characters
};

// The notification area.
class NotifyShell {
public:
    enum Command : int { NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2 };
    // Last-error codes of the desktop's tray.
    enum Error : int { errNoTray = 1, errNoIcon = 2, errExists = 3 };
    virtual ~NotifyShell() = default;
    // Adds, modifies (the fields that uFlags names) or deletes the icon of the
    // record's owner and identifier. False on failure (LastError tells why).
    virtual bool ShellNotifyIcon(int dwMessage, const NotifyIconData& data) = 0;
    virtual int GetLastError() const = 0;
};

// The desktop's system tray; the one every icon uses unless it is given another.
NotifyShell& DesktopNotifyShell();

// What the owner gets when the operator acts on the icon.
class TrayCallbackEvent : public QEvent {
public:
    TrayCallbackEvent(int message, int reason)
        : QEvent(eventType()), Message(message), Reason(reason) {}
    static QEvent::Type eventType();
    int Message; // the callback message of the record
    int Reason;  // QSystemTrayIcon::ActivationReason
};

class CSystrayIcon : public QObject {
    Q_OBJECT
public:
    // shell: the notification area to use; null for the desktop's tray.
    explicit CSystrayIcon(NotifyShell* shell = nullptr, QObject* parent = nullptr);
    // Removes a shown icon.
    ~CSystrayIcon() override;

    // Fills the record and switches UpdateOnChange on. Shows nothing.
    void Initialize(QObject* hWnd, const QIcon& hIcon, const QString& sTip, int uCallbackMessage);
    bool ShowIcon();
    bool HideIcon();
    // Sends the record again to the shown icon.
    bool Update();

    QIcon IconHandle() const { return m_data.hIcon; }
    void SetIconHandle(const QIcon& hIcon);
    QString TipText() const { return m_data.szTip; }
    void SetTipText(const QString& sTip);
    int CallbackMessage() const { return m_data.uCallbackMessage; }
    void SetCallbackMessage(int uCallbackMessage);
    void SetUpdateOnChange(bool bUpdate) { m_updateOnChange = bUpdate; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool bVisible);

    // The record as it stands (flags are 7 between calls).
    const NotifyIconData& Data() const { return m_data; }

signals:
    // A shell call failed; ErrorNumber is the shell's last-error code.
    void NIError(int ErrorNumber);

private:
    void SetField(int flag);
    NotifyShell* m_shell;
    NotifyIconData m_data;
    bool m_visible = false;
    bool m_updateOnChange = false;
};

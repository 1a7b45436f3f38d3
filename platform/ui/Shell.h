#pragma once
// The main window as a service for everything below it: the window that
// dialogs are shown over, the status-bar text, the progress bar, the active
// child window and the single-login timer. The main window implements it and
// it is installed while it exists (the start sequence makes it); until then, and in engine tests without a
// window, a silent shell stands in. Tests install a RecordingShell, which keeps
// what it was told.
//
// Progress is switched on and off through a ProgressScope, so that it goes
// off on every way out of the work, an exception included.
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

class Shell {
public:
    virtual ~Shell() = default;
    // The main window, or null while there is none.
    virtual QWidget* OwnerWindow() { return nullptr; }
    // The status line of the main window.
    virtual void SetStatusText(const QString&) {}
    // The progress bar: shown at 0 with the text in the status line, moved
    // (0..100, larger values show 100), hidden with the status line cleared.
    virtual void ProgressOn(const QString&) {}
    virtual void ProgressValue(int) {}
    virtual void ProgressOff(const QString& = {}) {}
    // The workspace document when one is open, otherwise the topmost shown
    // modeless child window; null when there is none.
    virtual QWidget* ActiveWindow() { return nullptr; }
    // Closes the windows of the open set before work that takes the set away
    // (a restore): the active child window, then the workspace, which asks
    // nothing then. False when a window stays open (its own question was
    // cancelled).
    virtual bool CloseSetWindows() { return true; }
    // Shows the workspace of the open set again when such work did not happen.
    virtual void ShowSetWindows() {}
    // The hourglass while engine work runs; calls nest, the pointer comes
    // back when the outermost one ends.
    virtual void BusyOn() {}
    virtual void BusyOff() {}
    // Finishes opening the account set the account-set list connected (the
    // main window's OpenFile: log in when needed, load, show the set); the
    // result is OpenFile's. Without a main window nothing happens.
    virtual bool OpenFile() { return false; }
    // The single-login check: a pause stops it when it runs, and the resume
    // that ends the outermost pause starts it again only when a pause
    // stopped it. Pauses nest.
    virtual void PauseLoginTimer();
    virtual void ResumeLoginTimer();

protected:
    // The timer the pauses act on: whether it runs; starting or stopping it.
    virtual bool LoginTimerRunning() const { return false; }
    virtual void RunLoginTimer(bool) {}

private:
    int m_timerPauses = 0;
    bool m_timerStopped = false; // the outermost pause stopped a running timer
};

// The installed shell (the silent one while none is installed).
Shell& MainShell();
// Installs a shell, not owned; null puts the silent one back. Returns the one
// installed before (null for the silent one).
Shell* InstallShell(Shell* shell);

// Progress on for the life of the object.
class ProgressScope {
public:
    explicit ProgressScope(const QString& text);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void SetValue(int value);
    // Switches it off before the scope ends (only once).
    void Off();

private:
    bool m_on = true;
};

// The hourglass for the life of the object (also when an exception passes).
class BusyScope {
public:
    BusyScope() { MainShell().BusyOn(); }
    ~BusyScope() { Restore(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    // Ends it before the scope ends (once).
    void Restore()
    {
        if (m_on)
            MainShell().BusyOff();
        m_on = false;
    }

private:
    bool m_on = true;
};

// The single-login check paused for the life of the object.
class LoginTimerPause {
public:
    LoginTimerPause() { MainShell().PauseLoginTimer(); }
    ~LoginTimerPause() { MainShell().ResumeLoginTimer(); }
    LoginTimerPause(const LoginTimerPause&) = delete;
    LoginTimerPause& operator=(const LoginTimerPause&) = delete;
};

// Test double: keeps the state a main window would show and a log of the
// calls ("status <text>", "progress on <text>", "progress <n>", "progress off",
// "timer pause", "timer resume").
class RecordingShell : public Shell {
public:
    QWidget* OwnerWindow() override { return owner; }
    void SetStatusText(const QString& text) override;
    void ProgressOn(const QString& text) override;
    void ProgressValue(int value) override;
    void ProgressOff(const QString& text = {}) override;
    QWidget* ActiveWindow() override { return activeWindow; }
    void BusyOn() override { ++busyDepth; }
    void BusyOff() override { --busyDepth; }
    void PauseLoginTimer() override;
    void ResumeLoginTimer() override;

    QWidget* owner = nullptr;
    QWidget* activeWindow = nullptr;
    int busyDepth = 0;
    QString statusText;
    bool progressVisible = false;
    int progressValue = 0;
    bool loginTimerActive = false; // as a started timer would be
    QStringList calls;

protected:
    bool LoginTimerRunning() const override { return loginTimerActive; }
    void RunLoginTimer(bool run) override { loginTimerActive = run; }
};

// Installs a shell for the life of the object and puts back the one before.
class ShellScope {
public:
    explicit ShellScope(Shell* shell) : m_previous(InstallShell(shell)) {}
    ~ShellScope() { InstallShell(m_previous); }
    ShellScope(const ShellScope&) = delete;
    ShellScope& operator=(const ShellScope&) = delete;

private:
    Shell* m_previous;
};

// A RecordingShell installed for the life of the object.
class RecordingShellScope {
public:
    RecordingShellScope() : m_scope(&m_shell) {}
    RecordingShell& operator*() { return m_shell; }
    RecordingShell* operator->() { return &m_shell; }

private:
    RecordingShell m_shell;
    ShellScope m_scope;
};

} // namespace ui

#pragma once
// The main window: owner of every modal dialog, with the menu of the account
// set commands, the status line and progress bar that long operations drive,
// the status bar panels (mode, database, user) and the single-login timer.
// It is the shell service (platform/ui/Shell.h) of everything below it while
// it exists, and follows the session (core/Session.h): an opened or closed
// set and a changed user show in the caption and the status bar.
#include "platform/forms/WaitCursor.h"
#include <QHash>
#include <QMainWindow>

class QLabel;
class QProgressBar;
class QTimer;
class QAction;
namespace forms { class Form; }

// Command identifiers of the main window's own commands.
enum MainCommand : int {
    cmdAccountSet = 101,   // account-set list
    cmdBackup = 102,
    cmdRestore = 103,
    cmdDBClear = 104,      // data clean-up
    cmdCompact = 105,
    cmdSysInfo = 106,      // company information
    cmdLanguage = 107,     // interface language switch
    cmdOption = 108,       // appearance options
    cmdExit = 109,
    cmdUserSet = 110,      // users and rights
};

class frmMain : public QMainWindow, public forms::HourglassShell {
    Q_OBJECT
public:
    // The one main window, created on first use.
    static frmMain* instance();
    static bool exists();
    static void destroy();

    void SetProgressOn(const QString& text);
    void SetProgressValue(int value);
    void SetProgressOff(const QString& text = {});

    QString StatusText() const;
    int ProgressValue() const;
    bool ProgressVisible() const;

    // Finishes opening an account set through the engine (connects the
    // default one and logs in when none is open); always false.
    bool OpenFile() override;
    // Writes the status bar panels and the caption from the open set and user.
    void ShowSetInfo();
    // The display name of the open set for the caption (empty: its file or
    // database name); kept by the session.
    void SetSetName(const QString& name);
    QString ModeText() const;      // status panel: network or single-user mode
    QString DatabaseText() const;  // status panel: server and database, or the file
    QString UserText() const;      // status panel: the logged-in user

    // Runs one of the main window's commands (MainCommand).
    void MenuCommand(int id);
    QAction* CommandAction(int id) const;

    // The single-login check: started after a login, ends the program when
    // the check reports that the user logged in elsewhere.
    void StartLoginTimer();
    void StopLoginTimer();
    bool LoginTimerActive() const;
    void CheckLoginNow();          // one tick of the timer
    int LoginTimerInterval() const;

    // The workspace document and the active child window (null when none).
    forms::Form* GetActiveDoc() const;
    forms::Form* ActiveChild() const;

    // The shell service.
    QWidget* OwnerWindow() override { return this; }
    void SetStatusText(const QString& text) override;
    void ProgressOn(const QString& text) override { SetProgressOn(text); }
    void ProgressValue(int value) override { SetProgressValue(value); }
    void ProgressOff(const QString& text = {}) override { SetProgressOff(text); }
    QWidget* ActiveWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool LoginTimerRunning() const override { return LoginTimerActive(); }
    void RunLoginTimer(bool run) override { run ? StartLoginTimer() : StopLoginTimer(); }

private:
    frmMain();
    ~frmMain() override;
    void BuildMenus();
    void Compact();
    QLabel* m_status = nullptr;
    QLabel* m_mode = nullptr;
    QLabel* m_database = nullptr;
    QLabel* m_user = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_loginTimer = nullptr;
    QHash<int, QAction*> m_actions;
    ui::Shell* m_previousShell = nullptr;
};

#pragma once
// The main window: owner of every other window of the program. It carries
// the menu bar and the tool bar "标准" as command bars (their controls are rows
// of CmdBarItem in the system database), a status bar of seven panels with the
// progress bar that long operations lay over panel 2, the minute timer of the
// reminders, and, once an account set is open, the workspace window in its
// client area. It is the shell service (platform/ui/Shell.h) of everything
// below it while it exists, and follows the session (core/Session.h): an
// opened or closed set and a changed user show in the caption and the panels.
//
// Every control of the bars delivers its command identifier to
// CmdBars_Execute (MainCommands.cpp): the browse-right test, the main window's
// own step for the identifier or else the handler a module registered for it,
// and for the other identifiers the hand-over to the workspace's WinCmdMsg
// (the command router).
#include "platform/forms/WaitCursor.h"
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class frmDocument;
namespace forms { class Form; }
namespace cmdbars {
class CommandBars;
class CommandBarControl;
class CommandBarsView;
struct BarDef;
} // namespace cmdbars
namespace db { class Connection; }
namespace ui { class ImageList; }

// Command identifiers of the main window's design (the menu bar, the tool bar
// and the commands the main window carries out itself).
enum MainCommand : int {
    IDR_MENUBAR = 1,
    IDR_STANDARD = 143,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_APP_EXIT = 57665,
    ID_FILE_USERSET = 1073,
    ID_FILE_SAFESET = 1074,
    ID_FILE_EXPORT = 1075,
    ID_FILE_IMPORT = 1076,
    ID_FILE_PREVIEW = 1077,
    ID_FILE_CONVERTUSER = 1078,
    ID_FILE_EXPORTEXCEL = 1094,
    ID_FILE_JBGL = 1183,
    ID_FILE_CLEAR = 1184,
    ID_FILE_BACKUP = 1186,
    ID_FILE_RESTORE = 1187,
    ID_FILE_COMPACT = 1188,
    ID_FILE_DBUPDATE = 1193,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECTALL = 1064,
    ID_BOOKMARK = 1065,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_SKIN = 1093,
    ID_VIEW_SHOWBIGICON = 1097,
    ID_VIEW_TOOLBARICON = 1099,
    ID_VIEW_SHOWICONMIDDLE = 1100,
    ID_VIEW_SHOWICONSMALLL = 1103,
    ID_ADDRESS = 1079,
    ID_TOOL = 1025,
    ID_TOOL_CALC = 1026,
    ID_TOOL_QUERYMOBILE = 1027,
    ID_TOOL_QUERYIP = 1028,
    ID_TOOL_SETTING = 1029,
    ID_TOOL_QUERYTIME = 1030,
    ID_TOOL_FORUM = 1031,
    ID_TOOL_QUERYPOSTCODE = 1104,
    ID_TOOL_QUERYIDCARD = 1160,
    ID_TOOL_NOTEPAD = 1185,
    ID_TOOL_CORPSET = 1191,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    XTP_ID_WINDOWLIST = 35000,
    XTP_ID_TOOLBARLIST = 59392,
    ID_APP_ABOUT = 57664,
    ID_HELP_SENDEMAIL = 1020,
    ID_HELP_SHOWWEB = 1021,
    ID_HELP_MANUAL = 1022,
    ID_HELP_UPDATEONLINE = 1023,
    ID_HELP_ADVERTISE = 1118,
    ID_HELP_SHOWWEBB = 1197,
    ID_PERSON = 1043,
    ID_HOTEL = 1161,
    ID_HOTEL_SPGL = 1175,
    ID_OBJECT_SET = 1182,
    ID_HOTEL_HYGL = 1189,
    ID_HOTEL_YGGL = 1192,
    ID_HOTEL_JSGL = 1198,
    ID_HOTEL_SHOUPGL = 1199,
    ID_OBJECT_WXJH = 1203,
    ID_OBJECT_JXJH = 1204,
    ID_OBJECT_IO = 1205,
    ID_OBJECT_SY = 1207,
    ID_OBJECT_WX = 1208,
    ID_OBJECT_PD = 1219,
    ID_EXTERN_FIRST = 1651, // the external programs of the Tools menu, 1651 .. 1655
    ID_EXTERN_LAST = 1655,
    ID_LAN_TRANSLATE = 1902,
    ID_LAN_SWITCH = 1905,
    ID_SOFT_SPECIAL = 1656,
};

class frmMain : public QMainWindow, public forms::HourglassShell {
    Q_OBJECT
public:
    // The one main window, created (and loaded) on first use.
    static frmMain* instance();
    static bool exists();
    static void destroy();

    // The progress display over panel 2, with its text in panel 1.
    void SetProgressOn(const QString& strProg);
    void SetProgressOff(const QString& strProg = {});
    // A value above 99 shows 100; a value below 0 is passed over.
    void SetProgressValue(int lngProg);
    // Advances the bar, at most to 100.
    void SetProgressStep(int lngStep);
    int GetProgressValue() const;

    QString StatusText() const;    // panel 1
    int ProgressValue() const { return GetProgressValue(); }
    bool ProgressVisible() const;
    QString SupportText() const;   // panel 2
    QString ModeText() const;      // panel 3: network or single-user mode
    QString DatabaseText() const;  // panel 4: server and database, or the file
    QString UserText() const;      // panel 5: the logged-in user
    QString PanelText(int index) const; // 1 .. 7
    int PanelCount() const;

    // Opens the chosen account set (OpenFile.cpp): connects the default set
    // and logs in when none is open, loads the set's lists and rights, shows
    // the set and the user, opens the workspace and starts the minute timer.
    // A connection that fails leaves the set unopened. Always false.
    bool OpenFile() override;
    // Writes the status bar panels and the caption from the open set and user.
    void ShowSetInfo();
    // The display name of the open set for the caption; kept by the session.
    void SetSetName(const QString& name);
    // True once an account set has been opened and connected.
    bool DBOpened() const { return mblnDBOpened; }

    // The command bars: bar 1 the menu bar, bar 2 the tool bar.
    cmdbars::CommandBars* CmdBars() const { return m_bars.get(); }
    cmdbars::CommandBarsView* CmdBarsView() const { return m_view.get(); }
    // The control of a command anywhere in the bars, null when none.
    cmdbars::CommandBarControl* FindCommand(int id) const;
    // Executes a command as its menu entry would (the availability of the
    // command applies first; a disabled one does nothing). True when it ran.
    bool MenuCommand(int id);
    // The execute handler of the command bars (MainCommands.cpp).
    void CmdBars_Execute(cmdbars::CommandBarControl* control);
    // The state query of the command bars: the availability of a control.
    void CmdBars_Update(cmdbars::CommandBarControl* control);

    // The bars' design adjusted at load: the 操作 menu and four tools taken
    // out, the external programs and, in translation mode, the language
    // entries added to the Tools menu.
    void InitMenuTheme(cmdbars::CommandBars& bars);
    // The tool bar's icons: 0 16, 1 24, 2 32 pixels; the code is kept in
    // the settings (ShowIconSize), any other code leaves the size as it is.
    void InitToolBarTherme(cmdbars::CommandBars& bars, int lShowIconSize);
    // The first open window of the program of that form name (compared
    // exactly), null when none.
    forms::Form* GetActiveFormByName(const QString& sName) const;
    // Unloads the first open window of that name; nothing when none.
    void UnloadDlg(const QString& sDlgName);

    // The workspace when it is the active child window; null otherwise
    // (also while another child window is active).
    frmDocument* GetActiveDoc() const;
    // The workspace window when it is open, active or not.
    frmDocument* Workspace() const;
    // The active child window: the active shown modeless window owned by the
    // program (the workspace while the main window itself is active); null
    // when none.
    forms::Form* ActiveChild() const;
    // The child windows to arrange: the shown modeless top-level windows.
    QList<forms::Form*> ChildWindows() const;
    // Cascade (0), tile (1) or arrange (2) the child windows.
    void Arrange(int how);

    // The minute timer of the reminders: enabled once a set is open.
    bool ReminderTimerActive() const;
    int ReminderTimerInterval() const;
    void StartReminderTimer();
    // One tick: the reminder at the first and every configured tick, the
    // configured web page at the third tick at most once a day.
    void timUpdate_Timer();
    int TickCount() const { return m_ticks; }

    // The single-login check: started after a login, ends the program when
    // the check reports that the user logged in elsewhere.
    void StartLoginTimer();
    void StopLoginTimer();
    bool LoginTimerActive() const;
    void CheckLoginNow();          // one tick of the timer
    int LoginTimerInterval() const;

    // The status bar: shown or hidden by command 59393.
    bool StatusBarShown() const;
    void SetStatusBarShown(bool shown);

    // The shell service.
    QWidget* OwnerWindow() override { return this; }
    void SetStatusText(const QString& text) override;
    void ProgressOn(const QString& text) override { SetProgressOn(text); }
    void ProgressValue(int value) override { SetProgressValue(value); }
    void ProgressOff(const QString& text = {}) override { SetProgressOff(text); }
    QWidget* ActiveWindow() override;
    bool CloseSetWindows() override;
    void ShowSetWindows() override;

    // The definitions of the bars, read from CmdBarItem of a system database
    // (the menu bar and the tool bar, in that order); empty when the table
    // cannot be read.
    static QList<cmdbars::BarDef> LoadBarDefs(db::Connection* sys);
    // The availability rule of each command that has one (CmdBarState):
    // Never, ActiveChild, FileDB, ShowDebug, SoftID, LanKind.
    static QHash<int, QString> LoadBarRules(db::Connection* sys);
    // The caption: the title and version, with "_" and the set's name while
    // one is open, or a trailing blank while none is.
    static QString MainCaption(const QString& setName);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool LoginTimerRunning() const override { return LoginTimerActive(); }
    void RunLoginTimer(bool run) override { run ? StartLoginTimer() : StopLoginTimer(); }

private:
    frmMain();
    ~frmMain() override;
    friend class MainCommands;
    void BuildBars();
    // Unloads every window of the program, the workspace last; false, with
    // the rest left open, when a window refuses to close.
    bool MDIForm_Unload();
    // OpenFile.cpp: shows the workspace in the client area.
    void ShowWorkspace();

    std::unique_ptr<cmdbars::CommandBars> m_bars;
    std::unique_ptr<cmdbars::CommandBarsView> m_view;
    std::unique_ptr<ui::ImageList> m_icons;
    QHash<int, QString> m_barRules;
    QList<QLabel*> m_panels; // the seven panels
    QProgressBar* m_progress = nullptr;
    QTimer* m_loginTimer = nullptr;
    QTimer* m_timUpdate = nullptr;
    QWidget* m_client = nullptr;
    QPointer<frmDocument> m_doc;
    int m_ticks = 0;
    bool mblnDBOpened = false;
    ui::Shell* m_previousShell = nullptr;
};

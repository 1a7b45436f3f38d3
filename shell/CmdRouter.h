#pragma once
// The command router: a numeric command identifier from a menu, tool bar or
// workspace icon opens its window or runs its action after the permission
// test. What each identifier does is the command table (shell/CmdTable.h);
// the windows are reached through the window openers (core/ui/ModuleWindows.h).
//
// One command, in order:
//   1. without an open account set and a logged-in operator, an identifier
//      the table serves with a window or action tells the operator so
//      (NoOpenSetText) and ends; any other identifier does nothing;
//   2. right 1 (browse) of the identifier (IsOperDeniedMsg), for every
//      identifier: a refusal has been told by the test and ends the command;
//   3. the row of the identifier; none: nothing happens (no box, no log);
//   4. the further rights tests of the row, then the calls on its window:
//      Init or InitEx, the setters, SetMsgID, Show with the main window as
//      owner. A step that fails is passed over and the next one runs, except
//      that a window whose initialisation failed is not shown; after the
//      command one error-log line is written (module "mdlNav", "WinCmdMsg",
//      empty context, the failures) when any step failed.
//
// wParam is read by three commands only: 1077 (a report identifier), 1242 and
// 1243 ("HideProp" keeps the detail pane hidden), 1246 (a field name whose
// classification list opens). lParam is never read.

// Command identifiers that other code names.
enum RouterCommand : int {
    msgBackup = 1186,   // backup of the open set
    msgRestore = 1187,  // restore of the open set
    msgSysInfo = 1294,  // company information
    msgSysLogEx = 1031, // system log (as 1293)
    msgPwdSet = 1292,   // the operator's own password
    msgSysLog = 1293,   // system log
    msgUserSet = 1073,  // users and rights (permission editor, modal)
    msgOperMng = 1249,  // operators and rights (permission editor, modeless)
};

#include <QString>

class QWidget;

// The menu commands of the modules (core/Module.h, InstalledCommands()): the
// main window hands every identifier it does not carry out itself here
// before the workspace. An identifier no module registered returns false.
// Otherwise the handler runs and the result is true: a handler that needs an
// open set tells the operator when none is open or nobody is logged in
// (NoOpenSetText) instead of running. Errors go out to the caller.
bool RunModuleCommand(int id, const QString& caption, QWidget* owner);

// Runs one command; an identifier the router does not serve does nothing.
void WinCmdMsg(int iMsgID, const QString& wParam = {}, const QString& lParam = {});

// The filter texts of the approval lists for the user name (the name quoted,
// matched as one whole entry of the name lists): "Waiting" (NextAuthMan
// names the user), "Own" (BillMan is the user), "Approved" (AuthEdManList
// names the user); each followed by " And ParentID=0".
QString ApprovalFilter(const QString& list, const QString& userName);

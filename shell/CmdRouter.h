#pragma once
// The command router: a numeric command identifier from a menu, tool bar or
// workspace icon opens its window after the permission test.

// Router identifiers of the account-set windows.
enum RouterCommand : int {
    msgBackup = 1102,   // backup of the open set
    msgRestore = 1103,  // restore of the open set
    msgSysInfo = 1106,  // company information
    msgSysLogEx = 1031, // system log (as 1293)
    msgPwdSet = 1292,   // the operator's own password
    msgSysLog = 1293,   // system log
    msgUserSet = 1073,  // users and rights (permission editor, modal)
    msgOperMng = 1249,  // operators and rights (permission editor, modeless)
};

#include <QString>

// Runs one command: the browse-right test, then the window or action of the
// identifier; an identifier the router does not know does nothing.
void WinCmdMsg(int iMsgID, const QString& wParam = {}, const QString& lParam = {});

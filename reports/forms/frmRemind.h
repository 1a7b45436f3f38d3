#pragma once
// The report opener and the reminder window.
//
// ShowReportWindow opens the one shared report window (frmReport::instance())
// on the definitions "AnlyList" as reports/RptOpen.h says: the workspace's
// report list, 统计查询 and the router's report commands come here. A window
// open already comes to the front with the new settings; its tree and report
// stay as they are.
//
// ShowRemindWindow is what the main window's minute timer asks for: while
// the reminder setting of the product is on, every open report window is
// closed and a report window in reminder mode (caption "提醒显示", the
// reminder reports only, those with rows marked "[*]" after the marks of every
// reminder report were refreshed) opens on the report of "TipAnlyType". That window
// is a report window of its own beside the shared one, made anew when none
// is loaded.
//
// Both write their failures to the error log (module "mdlDoc", "ShowReport"
// or "ShowRemind") and show nothing.

class frmReport;

void ShowReportWindow(long lAnlyType, bool bShowNav);
void ShowRemindWindow();

// Makes the report window's MarkRemindNodes append the run's reminder marks
// (reports/RptRemind.h) to the node texts: "X" of a report with rows reads "X[*]".
void InstallRemindMarks();

// The reminder window the last ShowRemindWindow showed; null when none is loaded.
frmReport* RemindWindow();

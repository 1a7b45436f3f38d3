#pragma once
// What the report opener and the reminder opener hand to the report window.
//
// The report window opens on the definitions "AnlyList" with the product's
// top-level report list and the debug switch of SysInfo.ini. The reminder
// window opens only while the setting "ShowRemind" + product identifier
// (ShowRemind12) is 1, on the report of the setting "TipAnlyType"
// (default 1), in reminder mode with the caption "提醒显示".
#include <QString>
#include <optional>

struct ReportOpenCall {
    long anlyType = -1;                          // the report to preselect; -1 none
    QString table = QStringLiteral("AnlyList");  // the definitions table
    QString rptIndex;                            // the top-level report list; empty: all
    bool showNav = true;                         // the report tree shown
    int showDebug = 0;                           // the statement box and the tree's group editing
    bool remind = false;                         // reminder mode
    QString caption;                             // the caption set; empty: the window's own
};

// The report window's opening (ShowReport): lAnlyType -1 without a report to preselect.
ReportOpenCall ReportOpening(long lAnlyType, bool bShowNav);

// The reminder window's opening (ShowRemind); nothing while the settings have it off.
std::optional<ReportOpenCall> RemindOpening();

// The name of the reminder setting of this product ("ShowRemind12").
QString RemindSettingName();

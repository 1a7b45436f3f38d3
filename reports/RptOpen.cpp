/*
 * Builds the ReportOpenCall for the report window and derives the reminder's call from it, so both
 * share the report list and debug switch.
 */
#include "reports/RptOpen.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "platform/runtime/Convert.h"

ReportOpenCall ReportOpening(long lAnlyType, bool bShowNav)
{
    ReportOpenCall c;
    c.anlyType = lAnlyType;
    c.rptIndex = SoftParm().RptStrIndex;
    c.showNav = bShowNav;
    c.showDebug = SysIni().ShowDebug;
    return c;
}

QString RemindSettingName() { return QStringLiteral("ShowRemind") + QString::number(SoftParm().SoftID); }

std::optional<ReportOpenCall> RemindOpening()
{
    const long type = long(rt::Val(rt::CStr(GetRegSetting(QStringLiteral("TipAnlyType"), 1))));
    // The reminder defaults to 0, so it stays off until the setting is exactly 1.
    if (rt::Val(rt::CStr(GetRegSetting(RemindSettingName(), 0))) != 1)
        return std::nullopt;
    ReportOpenCall c = ReportOpening(type, true);
    c.remind = true;
    c.caption = QStringLiteral("提醒显示");
    return c;
}

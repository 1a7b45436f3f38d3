#include "verticals/forms/EquipStats.h"
#include "platform/ui/Shell.h"
#include "reports/forms/ReportRecount.h"
#include "verticals/EquipDayCountReport.h"
#include "verticals/EquipDayCounts.h"

void InstallEquipStats()
{
    InstallEquipDayCountReport();
    // Every piece of equipment is recounted: the report's condition does not
    // narrow the month's run.
    InstallDayCountRecount([](db::Connection& c, int year, int month, const BoundSql&) {
        ui::ProgressScope progress(QStringLiteral("开始计算完好天数"));
        return daycounts::CalcEquipTJAll(c, year, month, [&progress](int v) { progress.SetValue(v); });
    });
}

#pragma once
// The report window's command "重新计算完好利用天数" over the equipment day
// counts: the equipment module installs the whole-month recount (the year,
// the month 1..12, the report's condition); without it the command tells
// the operator that it is not built.
#include "core/Result.h"
#include "reports/RptDefs.h"
#include <functional>

namespace db { class Connection; }

using DayCountRecount = std::function<Result(db::Connection&, int year, int month, const BoundSql& condition)>;

// Replaces the installed recount (empty: none).
void InstallDayCountRecount(DayCountRecount recount);
const DayCountRecount& InstalledDayCountRecount();

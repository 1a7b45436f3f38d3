/*
 * Keeps the one installed recount in a function-local static, which is empty until something is
 * installed.
 */
#include "reports/forms/ReportRecount.h"

namespace {

DayCountRecount& installed()
{
    static DayCountRecount r;
    return r;
}

} // namespace

void InstallDayCountRecount(DayCountRecount recount) { installed() = std::move(recount); }

const DayCountRecount& InstalledDayCountRecount() { return installed(); }

#pragma once
// The states of the maintenance plans (Equip_WXJH) and inspection plans
// (Equip_JYJH) of the equipment: how close a plan is to being due.
//
// A plan row has a kind JHType (0 a date-cycle plan, 1 a run-hour plan, any
// other kind keeps the state it has) and a state JHState:
//
//   0 switched off: never changed by anything here (every kind)
//   1 run-hour plan: the hours run since the last maintenance or inspection
//     are not above Period
//   2..6 date-cycle plan, by the days d from today to DateN (DateBands)
//   7 run-hour plan: more hours run than Period
//
// The per-plan recomputation (UndateJHState) and the refresh of a whole
// table (UpdateJHStateAll) use the one table of date bands, with today taken
// from the program's clock (rt::Date(), which tests can fix); the refresh of
// a table touches only the date-cycle plans that are switched on.
//
// The plan table is named by the caller: only "Equip_WXJH" and "Equip_JYJH"
// (any letter case) are accepted, any other name fails. Every call works on
// the connection it is given, inside the caller's transaction when it has
// one (the refresh of a table opens its own otherwise). A failed statement
// fails the call with the database's reason. A plan that cannot be worked
// out (no next date, a period unit outside 年/月/日/小时, no done date) is
// written to the error log and left as it is; the call succeeds.
#include "core/Result.h"
#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace db { class Connection; }

namespace plans {

enum State : int {
    StateOff = 0,
    StateHoursWithin = 1,
    StateOverdue = 2,
    StateDueToday = 3,
    StateDueTomorrow = 4,
    StateDueInMonth = 5,
    StateLater = 6,
    StateHoursOver = 7,
};

// One band of the date states: next dates from fromDays to toDays days after
// today (both ends included; no end: open on that side).
struct DateBand {
    int state;
    std::optional<int> fromDays;
    std::optional<int> toDays;
};
// The bands, disjoint and covering every day: overdue (< 0), today (0),
// tomorrow (1), within a month (2..30), later (> 30).
const std::array<DateBand, 5>& DateBands();
// The state of a date-cycle plan whose next date is days after today.
int DateState(qint64 days);

// The table name as stored ("Equip_WXJH" / "Equip_JYJH"), or empty for any
// other name.
QString PlanTable(const QString& name);

// The hours the equipment ran (Equip_YX, Period summed) from the day of its
// latest maintenance (Equip_WX.WXDate, for "Equip_WXJH") or inspection
// (v_Equip_JYJLD.JYDate, for "Equip_JYJH") on, that day included; every hour
// when there is none.
Result GetJHRunHours(db::Connection& c, const QString& planTable, long equipID, double& hours);

// Recomputes and stores the state of one plan (nothing written for a plan
// that is switched off or of another kind, or that is not there).
Result UndateJHState(db::Connection& c, const QString& planTable, long planID);

// The plan was carried out on done: a date-cycle plan gets DateL = done and
// DateN = done moved on by Period PeriodUnit (months clipped to the month's
// length; "小时" gives a time of day); a run-hour plan keeps its dates. Then
// its state is recomputed. A plan switched off keeps its dates and state.
Result UpdatJHAllByID(db::Connection& c, const QString& planTable, const QDate& done, long planID);

// The state of every date-cycle plan of the table that is switched on, by
// the date bands, in one transaction; the main window's progress bar shows
// "开始更新计划ID" meanwhile. A plan without a next date keeps its state.
Result UpdateJHStateAll(db::Connection& c, const QString& planTable);

} // namespace plans

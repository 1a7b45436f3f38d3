#pragma once
// The day counts and running hours of the equipment per month (Equip_TJD),
// with their quarter (Equip_TJS) and year (Equip_TJY) sums.
//
// One month's figures of one piece of equipment come from its source records:
// - days in good order (WHDays): the base (the calendar days of the month
//   when UseZRDaysWH is 1, else the WHDays setting) less the days under
//   repair; the days under repair are the days of the month covered by at
//   least one finished repair record (Equip_WX with WXEndDate, of any kind
//   but "保养"), overlapping records counted once; never below 0;
// - days checked out (CKDays): the days of the month covered by checked-out
//   spans; a span opens on an issue ("出库") while the equipment is in, or at
//   the first day when its latest movement before the month was an issue,
//   and closes on the next return ("入库") or at the month's last day; a
//   return without an open span adds nothing. Capped to the ZDDays setting
//   unless UseZRDaysLY is 1;
// - days in use (SYDays): the days of the month covered by use sheets;
// - days under repair while checked out (XCGZDays): repair days that lie in
//   checked-out spans; checked out in good order XCWHDays = CKDays − XCGZDays
//   (not below 0); LYDays = CKDays + SYDays;
// - running hours (YZHours): the Period of the running records whose end
//   day (DateN, else DateL) falls in the month; XCLYDays the number of
//   running records whose DateL falls in it.
// The month is [first day, first day of the next month).
//
// A quarter row holds the sums of its month rows (and each month's value
// under the suffix 1 to 3), a year row the sums of its month rows (and each
// quarter's under 1 to 4), unrounded. Both are rewritten from the stored
// month rows whenever a month row of theirs changes.
#include "core/Result.h"
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace db { class Connection; }

namespace daycounts {

// The counts that reach the quarter and year rows, as column names.
const QStringList& CountColumns();

struct Settings {
    double zdDays = 22, whDays = 22;
    bool naturalLY = false, naturalWH = false;
};
// The settings of the open set (Pub_ParmSet as loaded after login).
Settings CurrentSettings();

struct Span {
    QDate from, to; // both included
};
struct Movement {
    QDate day;
    bool out = false; // "出库"; otherwise "入库"
};

// The days of [first, last] covered by at least one span (spans cut to it;
// a span whose end lies before its start counts nothing).
int CoveredDays(const QList<Span>& spans, const QDate& first, const QDate& last);
// The covered days of [first, last] as disjoint spans in order.
QList<Span> Covered(const QList<Span>& spans, const QDate& first, const QDate& last);
// The checked-out spans of [first, last]: outAtStart whether the latest
// movement before first was an issue; moves the movements of the month in
// their order.
QList<Span> CheckedOutSpans(bool outAtStart, const QList<Movement>& moves, const QDate& first, const QDate& last);
// The days two sets of disjoint spans share.
int SharedDays(const QList<Span>& a, const QList<Span>& b);

// The source records of one piece of equipment for one month.
struct Sources {
    QList<Span> repairs, uses;
    bool outAtStart = false;
    QList<Movement> moves;
    double hours = 0;
    double runs = 0;
};

struct Figures {
    double whDays = 0, ckDays = 0, syDays = 0, lyDays = 0, xcgzDays = 0, xcwhDays = 0, xclyDays = 0, yzHours = 0;
    // By column name of CountColumns().
    double Value(const QString& column) const;
};

Figures FiguresOf(const Sources& s, int year, int month, const Settings& set);

// The sources of one month: of one piece of equipment (equipID > 0) or of
// all (0), keyed by equipment.
Result LoadSources(db::Connection& c, long equipID, int year, int month, QHash<long, Sources>& out);

// The quarter of a month, 1 to 4; 0 for a month outside 1 to 12.
int GetSeasonOfMonth(int month);

// The movement state of the equipment at the moment: the ZCIOType of its
// latest movement dated on or before it, "入库" without one.
Result GetSBIOState(db::Connection& c, long equipID, const QDateTime& at, QString& state);

// The month row's defaults when it is made: ZDDays and WHDays.
double DefaultZDDays(int year, int month, const Settings& set);
double DefaultWHDays(int year, int month, const Settings& set);

// Rewrites the quarter and year rows of one piece of equipment for a year
// from its stored month rows.
Result RollUp(db::Connection& c, long equipID, int year);

// The whole-month run: every piece of equipment gets its month row (made
// with the defaults when missing), every count of it recomputed from the
// sources, and the quarter and year rows of the year rewritten; in one
// transaction (all or nothing). A month below 1 changes nothing; a month
// above 12 or a year outside 1900..9999 is refused. progress (may be empty)
// receives 0..100.
Result CalcEquipTJAll(db::Connection& c, int year, int month, const std::function<void(int)>& progress = {});

} // namespace daycounts

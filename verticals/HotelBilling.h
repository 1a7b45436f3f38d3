#pragma once
// Stay totals, consumption lines and time billing of the hospitality module.
//
// A stay (clsHotel) collects its consumption lines in Hotel_XFMX. Lines of
// kinds 1 (technician), 2 (entertainment room) and 6 (room fee) are billed by
// time while their StopJS is 0: their quantity is not what the row stores but
// what has accrued from the line's billing start (JSBegin, else XFDate) to the
// end of the stay (its EndDate when it has one, else now), worked out here
// from the billing settings (gstrHotelJF). A stop stores the figures of that
// moment and StopJS 1; a restart moves the billing start on by the stopped
// span, so the span is never billed. Every other line is billed as stored.
//
// Every "now" is rt::Now() (platform/runtime/App.h), which tests fix.
// Every write runs in one transaction on the connection it is given (inside
// the caller's transaction: a part of it) and fails as a whole, with the
// reason in the Result. Nothing is shown; the windows tell the operator.
#include "core/Result.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db { class Connection; }
namespace grid { class GridModel; }
class clsHotel;
class clsMtl;

// ---- Billing settings ----------------------------------------------------------
// Eleven texts, elements 0..10, kept in the account set's Pub_ParmSet under the
// codes "HotelJF0" .. "HotelJF10":
//   0 check-in clock time before which the night before is billed too ("06:00")
//   1 check-out clock time after which half a day is added ("12:00")
//   2 check-out clock time after which a full day is added ("18:00")
//   3 grace minutes of those three times ("30")
//   4 minimum hours of hourly billing ("1")
//   5 hours after which an hourly room turns into a full day ("5")
//   6 clock time after which an hourly room turns into a full day ("00:00")
//   7 grace minutes of hourly billing ("5")
//   8 minutes a room stays in cleaning after check-out ("20")
//   9, 10 kept, not read.
constexpr int HotelJFCount = 11;
// The values a set without its rows works with (the options page's design values).
QStringList HotelJFDesignValues();
// The Pub_ParmSet code of element i.
QString HotelJFParmCode(int i);
// The texts in force for the run (always HotelJFCount of them).
QStringList& gstrHotelJF();
// Reads the texts from the set into gstrHotelJF(); a missing row gives the
// design value of its element.
Result LoadHotelJF(db::Connection& c);
// Writes the texts (missing ones as empty) into the set in one transaction,
// then into gstrHotelJF().
Result SaveHotelJF(db::Connection& c, const QStringList& texts);

// The settings read as numbers and clock times. A clock text that is no time
// (empty included) switches its rule off; a number text reads by its leading
// number (0 when none).
struct HotelJFRules {
    QTime dayStart;        // 0
    QTime halfDayAfter;    // 1
    QTime fullDayAfter;    // 2
    int graceMinutes = 0;  // 3
    double minHours = 0;   // 4
    double dayAfterHours = 0; // 5 (0: off)
    QTime dayAtClock;      // 6
    int hourGraceMinutes = 0; // 7
    double cleanMinutes = 0;  // 8
    static HotelJFRules From(const QStringList& texts);
};

// How a line accrues.
enum class TimeBilling {
    None,      // as stored
    Days,      // the day rules
    Hours,     // the hour rules
    HourRoom,  // the hour rules, turning into the day rules (hourly hotel room)
};
// Kind 6 (room fee): Days, or HourRoom when hourJF is not 0; kind 2
// (entertainment room): Hours, or Days when hourJF is 0; kind 1
// (technician): Hours; any other kind: None.
TimeBilling TimeBillingOf(int mtlType, int hourJF);

// Days billed from start to end (never below 1):
//   the calendar days from start's day to end's day, plus 1 when start is
//   more than the grace minutes before the day start (the night before),
//   plus 1 when end is more than the grace minutes after the full-day time,
//   else plus 0.5 when it is more than the grace minutes after the half-day
//   time (on the day of departure only when it is later than the day of
//   arrival or the arrival was before the day start).
double BilledDays(const HotelJFRules& r, const QDateTime& start, const QDateTime& end);
// Hours billed from start to end: the whole hours, plus 1 when the rest is
// more than the hourly grace minutes; never below the minimum hours.
double BilledHours(const HotelJFRules& r, const QDateTime& start, const QDateTime& end);
// Whether an hourly room from start to end has turned into a full day: it ran
// more than the day-after hours (plus the hourly grace), or it ran more than
// the hourly grace past the first day-at clock time after start.
bool HourRoomTurnsToDay(const HotelJFRules& r, const QDateTime& start, const QDateTime& end);

// The figures of one time-billed line from start to end.
struct Accrual {
    double quantity = 0;
    bool turnedToDay = false; // an hourly room now billed by the day (at dayPrice)
};
Accrual Accrue(const HotelJFRules& r, TimeBilling kind, const QDateTime& start, const QDateTime& end);

// Puts the running figures into a line read from Hotel_XFMX or v_HotelXF: when
// its StopJS is 0, it is time-billed and it is neither returned (TDFlag) nor
// a return's negative counter-line, Amount becomes the accrual from
// billingStart to end (and an hourly room turned into a day takes dayPrice as
// its list price, at its discount). Other lines are left as they are.
void ApplyAccrual(clsMtl& line, const QDateTime& billingStart, const QDateTime& end, double dayPrice,
                  const HotelJFRules& r);

// ---- Stay totals and lines --------------------------------------------------------
// The lines of a stay as they stand now: every Hotel_XFMX row of the bill code
// ordered by OrderNo, running ones with their accrual (marked saved).
Result StayLines(db::Connection& c, const QString& billCode, QList<std::shared_ptr<clsMtl>>& out);

// One stay's totals from its lines as they stand now: TotalPrice = sum of the
// line amounts, TotalSumHK = sum of quantity x list price, stored into its
// Hotel_BKKD rows and into rec when given.
Result CalcHotel(db::Connection& c, const QString& billCode, clsHotel* rec);
// The totals of a group (the resource, its main resource and those merged into
// either, all open) of the resource table (v_YL_SP when empty) into rec:
// TotalPrice rounded to 2 decimals, YJMoney and TotalSumHK as summed. With
// recompute, CalcHotel of each stay first.
Result CalcHotels(db::Connection& c, clsHotel& rec, bool recompute, const QString& view = {});

// Loads the lines of the bill code (running ones with their accrual) into the
// line grid, below its rows or (clear) instead of them, each marked saved.
Result LoadPropMtlRs(db::Connection& c, grid::GridModel& g, const QString& source, const QString& billCode,
                     bool clear);
// Shows only the rows of that bill code (all of them for an empty code), down
// to the first subtotal row.
void UpdateGridShow(grid::GridModel& g, const QString& billCode);

// The top-up line "最低消费补差价" of the stay (CLCode the resource's code).
Result AddMinConsumeLine(db::Connection& c, clsHotel& rec);
Result DelMinConsumeLine(db::Connection& c, clsHotel& rec);
// The minimum-consumption rule of a check-out, in one transaction: the top-up
// line removed, the totals recomputed (CalcHotels with recompute), and when
// the consumption is then below MinConsume a top-up of MinConsume minus the
// consumption added and the totals recomputed again.
Result ApplyMinConsume(db::Connection& c, clsHotel& rec, const QString& view = {});

// Rewrites the stay's lines from the line grid in one transaction: the old
// rows deleted, one row per grid row (OrderNo the row's place, BillMan the
// user, CKName the warehouse), then per line: a new technician line marks
// the technician busy and, assigned by rotation ("轮单"), moves him once from
// his current place to the end of the queue; an entertainment-room line takes
// that room when it is free; a goods line recounts its stock. Then the stay's
// totals. Only after the commit are the lines marked saved (and PrintFlag 1).
Result SaveXFMX(db::Connection& c, grid::GridModel& g, clsHotel* rec, const QString& warehouse = {},
                const QString& userName = {});

// The rotation queue: mode "轮单" moves the technician from the place YL_JS
// holds for him now to the end; those behind move up. Any other mode: nothing.
Result RotateJS(db::Connection& c, const QString& code, const QString& mode);
// "忙" -> "闲" / "闲" -> "忙" of one technician.
Result SetJSFree(db::Connection& c, const QString& code);
Result SetJSBusy(db::Connection& c, const QString& code);

// Stop (stop 1) or restart (0) the time billing of a saved line of kind 1, 2
// or 6, in one transaction. A stop stores the accrual to this moment (quantity,
// prices, amount), StopJS 1 and the stop moment; a technician goes idle. A
// restart sets StopJS 0 and moves the billing start on by the stopped span;
// a technician stays (or becomes) busy. The line record takes the new values.
// Refused: a line not saved ("还未保存，不能停止计费！"); other kinds change
// nothing (Ok with changed false).
Result ProcEditStopJS(db::Connection& c, clsMtl& line, int stop, bool* changed = nullptr);

// Freezes the running lines of a stay at this moment with their final figures
// (StopJS 1); with roomCode only the room lines (kinds 2 and 6) of that code.
Result FreezeRunningLines(db::Connection& c, const QString& lineTable, const QString& billCode,
                          const QString& roomCode = {});

// ---- Next step of a stay --------------------------------------------------------
// The window side installs the opener of the bill form in a hospitality mode:
// closes the open bill form, then (rec not null, next not 0) opens a new one
// with InitEx(rec, orderType, 1, 0, ""), SetMsgID(next), shown modeless.
using HotelNextOpener = std::function<Result(long next, long orderType, std::shared_ptr<clsHotel> rec)>;
void InstallHotelNextOpener(HotelNextOpener opener);
// After open (1162) the add-consumption step (1164), after add consumption the
// check-out (1166), with the bill type GetHotelOrderType(next, IsHotel); any
// other message only closes the bill form (next 0). Without an opener: Ok.
Result OpenHotelOrderNext(long msgID, std::shared_ptr<clsHotel> rec);

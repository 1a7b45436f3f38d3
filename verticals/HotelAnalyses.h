#pragma once
// The hospitality analyses of the report window: occupancy by guest source
// and room type with the day's counters, the rankings by consumption item
// and payment mode, the consumption list of a period and the twelve months
// of this year beside the year before.
//
// Each is an analysis builder (reports/AnlyFrame.h): it reads the begin and
// end dates of the panel (a.start, a.end: whole days, the end day included),
// the field condition of the panel (a.fieldSqlCon, its values bound, applied
// as it stands) and the options, fills its work tables in one transaction
// (the tables are shared by every user of the set, so a run never leaves
// them half filled) and loads the grid. A failed statement fails the run
// with the engine's reason and leaves the work tables as they were.
//
// Occupancy is departures over rooms times days of the window; with no rooms
// (of the set, or of a room type) it is 0, never a division by zero.
#include "reports/AnlyFrame.h"
#include <QStringList>
#include <functional>

// The builders' procedure names and grid types.
inline constexpr long kGridHotelOccupancy = 2146;
inline constexpr long kGridHotelRankings = 2147;
inline constexpr long kGridHotelYear = 2150;
inline constexpr long kGridHotelConsumption = 2156;

// Occupancy (Anly_Hotel_BKLY by guest source, shown; Anly_Hotel_FJLX by room
// type with the hourly-room and extra-bed lines) and the counters of the day
// in out.parms (lower-case keys: rooms by state, reservations, arrivals and
// departures, guests by sex, party size and area).
Result AnlyHotel(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
// The rankings: Anly_Hotel_PHB_I by consumption item, Anly_Hotel_PHB_O by
// payment mode with its totals row "合计" (shown).
Result AnlyHotelPHB(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
// The consumption list of the period: room fees of stays opened in it
// ("新开房"), of stays opened before it and still there at the cut-off of the
// begin day ("续住房"), and the goods consumed in it ("商品消费"); with the
// subtotal and total options of the panel.
Result AnlyHotelXF(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
// Anly_Hotel_Year: room-fee lines, occupancy, room fees, the average room
// fee and all consumption per month of this year (a.today, else the clock)
// and of the year before.
Result AnlyHotelYear(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

// The hospitality billing settings the consumption list reads: element 1
// (the check-out time after which half a day is added, "12:00") and element
// 3 (its grace minutes). The module that keeps the settings installs their
// source; without one (or with both empty) the cut-off is the begin day's
// midnight.
using HotelBillingSettingsSource = std::function<QStringList(db::Connection&)>;
void SetHotelAnlySettingsSource(HotelBillingSettingsSource source);

// The cut-off of the consumption list for the begin day: the day at the
// check-out time (00:00 when empty or unreadable) plus the grace minutes
// (none when empty or not a number).
QDateTime HotelXFCutOff(const QDate& beginDay, const QString& checkOutTime, const QString& graceMinutes);

// Installs the four builders into the analysis catalogue (once is enough;
// again replaces them).
void InstallHotelAnalyses();

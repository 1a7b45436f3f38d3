#pragma once
// The services of the equipment module that the asset-sheet rules call:
// the monthly statistics of one piece of equipment (Equip_TJD), its use
// state, the maintenance marks of its running records (Equip_YX), the
// inspection dates it takes from its plan (Equip_JYJH), the states and dates
// of the maintenance and inspection plans, and the issue bill of the parts an
// own repair used. Every call works on the connection it is given, inside
// the caller's transaction, and tells a failed statement as a Result.
//
// The installed services (EquipmentServices()) write what this file says of
// each call; the plan states and the season and year roll-ups of the
// statistics are not built yet: those calls write one line to the error log
// and change nothing.
#include "core/Result.h"
#include <QDate>
#include <QString>
#include <memory>

namespace db { class Connection; }
namespace grid { class GridModel; }

class EquipServices {
public:
    virtual ~EquipServices() = default;

    // One month's statistic of one piece of equipment by key (compared in
    // lower case): "whdays" days of the month under repair (the days of the
    // month covered by its Equip_WX rows from WXDate to WXEndDate, a repair
    // without an end taken as one day), "sydays" days in use (its Equip_SYD
    // lines, from their sheet's SYBeginDate to SYEndDate within the month),
    // "yzhours" the sum of Period of its Equip_YX rows dated in the month,
    // "ljyzhours" the sum of Period of all its Equip_YX rows but skipRunID,
    // "xclydays" the count of its Equip_YX rows dated in the month. The
    // equipment's month row of Equip_TJD is added when missing and takes the
    // value in the key's column. An unknown key changes nothing.
    virtual Result CalcEquipTJ(db::Connection& c, const QString& key, long equipID, int year, int month,
                               long skipRunID, double* value = nullptr) = 0;
    // "在修" and "在检" set UseState to "正在维修或检验" where it reads "完好";
    // any other state sets it to "完好".
    virtual Result UpdateEquipMentState(db::Connection& c, const QString& state, long equipID) = 0;
    // The maintenance marks of the running records of one day: mode 0 clears
    // BY1 and BY2 where they hold the bill code, then puts it into BY1 (kind
    // "一保") or BY2 (kind "二保") of the equipment's Equip_YX rows dated that
    // day; mode 1 takes the bill code and kind of the first repair record of
    // the equipment dated that day (nothing without one) and goes on as mode 0.
    virtual Result UpdateEquipYXBY(db::Connection& c, int mode, long equipID, const QString& billCode,
                                   const QString& kind, const QDate& day) = 0;
    // The equipment takes DateL, DateN and Period+PeriodUnit of its inspection
    // plan row as JYDateL, JYDateN and JYPeriod; nothing without the plan.
    virtual Result UpdateEquipMentJYDate(db::Connection& c, long equipID, long planID) = 0;
    // The state of one plan row recomputed from its next date.
    virtual Result UndateJHState(db::Connection& c, const QString& planTable, long planID) = 0;
    // A plan row carried out on lastDate: its last and next dates and state move on.
    virtual Result UpdatJHAllByID(db::Connection& c, const QString& planTable, const QDate& lastDate,
                                  long planID) = 0;
    // The issue bill (type 51, out of "配件仓库") of the parts an own repair
    // used: the goods lines of the parts grid's rows, the repair's bill code
    // as its source (the follow-on bill rules of bills/record/FollowOn.h).
    virtual Result BuildPartsIssue(db::Connection& c, const QString& repairCode, const grid::GridModel& parts) = 0;
};

// The installed services (never null).
EquipServices& EquipmentServices();
// Installs services (null: the ones of this file again); returns the ones
// installed before, so a test can put them back.
std::unique_ptr<EquipServices> InstallEquipServices(std::unique_ptr<EquipServices> services);
// The services of this file, for a replacement that keeps most of them.
std::unique_ptr<EquipServices> NewEquipServices();

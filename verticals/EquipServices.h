#pragma once
// The services of the equipment module that the asset-sheet rules call:
// the monthly statistics of one piece of equipment (Equip_TJD, with their
// quarter and year sums; see EquipDayCounts.h for what each count holds),
// its use state, the maintenance marks of its running records (Equip_YX),
// the inspection dates it takes from its plan (Equip_JYJH), the states and
// dates of the maintenance and inspection plans, and the issue bill of the
// parts an own repair used. Every call works on the connection it is given,
// inside the caller's transaction, and tells a failed statement as a Result.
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
    // lower case), recomputed from its source records: "whdays" days in good
    // order, "ckdays" days checked out (both also the repair days while
    // checked out), "xcgzdays" the repair days while checked out alone,
    // "sydays" days in use, "yzhours" running hours, "xclydays" running
    // records; "xcwhdays" and "lydays" recompute only the derived columns.
    // The month row is made with its defaults when missing; the derived
    // columns follow and the quarter and year rows are rewritten. value
    // receives the key's figure. "ljyzhours" writes nothing: the running
    // hours of all the equipment's running records but skipRunID. An unknown
    // key fails and changes nothing.
    virtual Result CalcEquipTJ(db::Connection& c, const QString& key, long equipID, int year, int month,
                               long skipRunID, double* value = nullptr) = 0;
    // "在修" and "在检" set UseState to "正在维修或检验" where it reads "完好";
    // any other state ends a repair or inspection: "正在维修或检验" becomes
    // "完好", any other UseState stays.
    virtual Result UpdateEquipMentState(db::Connection& c, const QString& state, long equipID) = 0;
    // The maintenance marks of running records (one rule for every day of a
    // maintenance): mode 0, a maintenance record saved: its bill code leaves
    // BY1 and BY2 of the equipment's running records, then goes into BY1
    // (kind "一保") or BY2 (kind "二保") of those dated from the day from to
    // the day to (from alone when to is empty or earlier); mode 1, a running
    // record of the day from saved: every maintenance record of the
    // equipment whose days hold that day marks its days again so.
    virtual Result UpdateEquipYXBY(db::Connection& c, int mode, long equipID, const QString& billCode,
                                   const QString& kind, const QDate& from, const QDate& to) = 0;
    // The equipment takes DateL, DateN and Period+PeriodUnit of its inspection
    // plan row as JYDateL, JYDateN and JYPeriod ("6月"); nothing without the
    // plan, nor (a line in the error log) when the plan lacks either date.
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

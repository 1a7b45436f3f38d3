/*
 * Writes the figures and marks that follow from an equipment's own records, and the bills that
 * follow from its repairs. Callers go through EquipmentServices(), which hands out one shared
 * object that InstallEquipServices can replace. Day counting is left to daycounts, plan arithmetic
 * to plans and bill building to MakeRelOrder; the rest is done here with bound SQL. Nothing here
 * opens a transaction: a method stops at its first failed statement and returns, so what ran
 * before it stays until the caller undoes it.
 */
#include "verticals/EquipServices.h"
#include "bills/order/LineGridSync.h"
#include "bills/record/FollowOn.h"
#include "core/ErrorLog.h"
#include "platform/runtime/App.h"
#include "platform/db/Connection.h"
#include "trees/GroupTree.h"
#include "verticals/AssetValues.h"
#include "verticals/EquipDayCounts.h"
#include "platform/runtime/Convert.h"
#include "verticals/EquipPlans.h"

namespace {

// Call it right after the failed statement, since it reads the connection's last error. The fixed
// text makes sure the Result carries a reason when the driver gives none.
Result dbFail(db::Connection& c)
{
    const QString why = c.LastError();
    return Result::Fail(why.isEmpty() ? QStringLiteral("数据库操作失败") : why);
}

// A call that is not built yet: one line in the error log, nothing changed.
Result notBuilt(const char* proc, const QString& context)
{
    WriteErrorLog("EquipServices", QString::fromLatin1(proc), context, QStringLiteral("not built yet"));
    return Result::Ok();
}

// The maintenance marks of one record: its bill code leaves every running
// record of the equipment, then goes into BY1 ("一保") or BY2 ("二保") of
// the running records dated on any day from its start to its end (its start
// day alone without an end or with one before it).
Result markSpan(db::Connection& c, const QVariant& e, const QString& code, const QString& kind, const QDate& from,
                QDate to)
{
    // Must come before the updates: with an empty code the last one would write '' over the marks
    // of other bills in the same days.
    if (code.isEmpty())
        return Result::Ok();
    // Clearing first lets a bill whose dates or kind were edited lose its old days. Moved from 3-5
    // May to 4-6 May, it leaves 3 May unmarked.
    if (!c.Execute(QStringLiteral("Update Equip_YX Set BY1='' Where ObjID=? And BY1=?"), {e, QVariant(code)}) ||
        !c.Execute(QStringLiteral("Update Equip_YX Set BY2='' Where ObjID=? And BY2=?"), {e, QVariant(code)}))
        return dbFail(c);
    QString column;
    if (kind == QStringLiteral("一保"))
        column = QStringLiteral("BY1");
    else if (kind == QStringLiteral("二保"))
        column = QStringLiteral("BY2");
    // Checked only after the clearing, so a record that now has another kind or no start date ends
    // up with no marks at all, and that counts as success.
    if (column.isEmpty() || !from.isValid())
        return Result::Ok();
    if (!to.isValid() || to < from)
        to = from;
    // The end is exclusive and one day on, so a time of day does not matter: 3 to 5 May becomes
    // from 3 May 00:00 to before 6 May 00:00, and a run at 23:30 on 5 May is marked. A mark of
    // another bill in that column is overwritten. Only the two fixed column names can reach %1.
    if (!c.Execute(QStringLiteral("Update Equip_YX Set %1=? Where ObjID=? And DateL>=? And DateL<?").arg(column),
                   {QVariant(code), e, QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))}))
        return dbFail(c);
    return Result::Ok();
}

// Keeps no data between calls; what a method knows comes from its arguments and the database, so
// one instance can serve any connection.
class Services : public EquipServices {
public:
    // Works in a fixed order: figures are computed in memory, the month row is made if needed, the
    // key's columns are stored, the derived columns are worked out from the stored ones, and
    // RollUp comes last.
    Result CalcEquipTJ(db::Connection& c, const QString& key, long equipID, int year, int month, long skipRunID,
                       double* value) override
    {
        const QString k = key.toLower();
        const QVariant e = qlonglong(equipID);
        if (k == QLatin1String("ljyzhours")) {
            db::RecordsetPtr rs = c.OpenRecordset(
                QStringLiteral("Select Sum(Period) From Equip_YX Where ObjID=? And ID<>?"), {e, qlonglong(skipRunID)});
            if (!rs)
                return dbFail(c);
            if (value)
                *value = rs->Eof() ? 0 : rs->Value(0).toDouble();
            return Result::Ok();
        }
        // The columns each key recomputes; the derived ones follow every key.
        QStringList columns;
        // The key's own column must stand first in its list, because columns.first() is the figure
        // handed back at the end. The two derived keys leave the list empty, and later steps take
        // the empty list as their sign.
        if (k == QLatin1String("whdays"))
            columns = {QStringLiteral("WHDays"), QStringLiteral("XCGZDays")};
        else if (k == QLatin1String("ckdays"))
            columns = {QStringLiteral("CKDays"), QStringLiteral("XCGZDays")};
        else if (k == QLatin1String("xcgzdays"))
            columns = {QStringLiteral("XCGZDays")};
        else if (k == QLatin1String("sydays"))
            columns = {QStringLiteral("SYDays")};
        else if (k == QLatin1String("yzhours"))
            columns = {QStringLiteral("YZHours")};
        else if (k == QLatin1String("xclydays"))
            columns = {QStringLiteral("XCLYDays")};
        else if (k != QLatin1String("xcwhdays") && k != QLatin1String("lydays"))
            return Result::Fail(QStringLiteral("没有这个统计项目：%1").arg(key));
        // Month 13 or 0 gives an invalid date and is refused here, before anything is written.
        const QDate first(year, month, 1);
        if (!first.isValid())
            return Result::Fail(QStringLiteral("统计月份无效：%1-%2").arg(year).arg(month));
        const daycounts::Settings set = daycounts::CurrentSettings();
        QHash<long, daycounts::Sources> sources;
        if (Result r = daycounts::LoadSources(c, equipID, year, month, sources); !r)
            return r;
        // Equipment without an entry in the hash gets a default-constructed Sources, so its
        // figures are still computed and stored.
        const daycounts::Figures f = daycounts::FiguresOf(sources.value(equipID), year, month, set);
        db::RecordsetPtr row = c.OpenRecordset(
            QStringLiteral("Select ID From Equip_TJD Where ObjID=? And TJYear=? And TJMonth=?"), {e, year, month});
        if (!row)
            return dbFail(c);
        // The updates below only change an existing row; without this insert they would match
        // nothing and still succeed. For the key "whdays" the default WHDays written here is
        // replaced at once.
        if (row->Eof()) {
            const int id = GetNewID(&c, QStringLiteral("Equip_TJD"));
            if (id < 1)
                return dbFail(c);
            if (!c.Execute(QStringLiteral("Insert Into Equip_TJD (ID, ObjID, TJYear, TJMonth, TJSeason, TJDate, ZDDays, "
                                          "WHDays) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {qlonglong(id), e, year, month, daycounts::GetSeasonOfMonth(month),
                            QDateTime(first, QTime(0, 0)), daycounts::DefaultZDDays(year, month, set),
                            daycounts::DefaultWHDays(year, month, set)}))
                return dbFail(c);
        }
        const QString where = QStringLiteral(" Where ObjID=? And TJYear=? And TJMonth=?");
        if (!columns.isEmpty()) {
            QStringList sets;
            QVariantList vals;
            for (const QString& col : columns) {
                sets << col + QStringLiteral("=?");
                vals << f.Value(col);
            }
            // The values are bound by position: first one for each column in sets, then the three
            // of the Where text.
            if (!c.Execute(QStringLiteral("Update Equip_TJD Set ") + sets.join(QLatin1Char(',')) + where,
                           vals + QVariantList{e, year, month}))
                return dbFail(c);
        }
        // Must follow the update above, as it reads the stored columns. With CKDays 10, SYDays 3
        // and XCGZDays 4, LYDays becomes 13 and XCWHDays 6; with CKDays 2 and XCGZDays 5, XCWHDays
        // is 0, not -3. Coalesce keeps one Null from making the whole result Null.
        if (!c.Execute(QStringLiteral("Update Equip_TJD Set LYDays=Coalesce(CKDays, 0)+Coalesce(SYDays, 0), "
                                      "XCWHDays=Case When Coalesce(CKDays, 0)>Coalesce(XCGZDays, 0) "
                                      "Then Coalesce(CKDays, 0)-Coalesce(XCGZDays, 0) Else 0 End") +
                           where,
                       {e, year, month}))
            return dbFail(c);
        if (Result r = daycounts::RollUp(c, equipID, year); !r)
            return r;
        // The derived figures exist only in the table, since SQL computed them, so they are read
        // back; other keys return the figure already in memory.
        if (value) {
            if (columns.isEmpty()) {
                db::RecordsetPtr d = c.OpenRecordset(QStringLiteral("Select %1 From Equip_TJD").arg(
                                                         k == QLatin1String("lydays") ? QStringLiteral("LYDays")
                                                                                      : QStringLiteral("XCWHDays")) +
                                                         where,
                                                     {e, year, month});
                *value = d && !d->Eof() ? d->Value(0).toDouble() : 0;
            } else {
                *value = f.Value(columns.first());
            }
        }
        return Result::Ok();
    }

    Result UpdateEquipMentState(db::Connection& c, const QString& state, long equipID) override
    {
        // Only a repair or an inspection under way is ended by a finished
        // one: a scrapped, issued or otherwise marked asset keeps its state.
        const QVariant e = qlonglong(equipID);
        const QVariant good = QStringLiteral("完好"), busy = QStringLiteral("正在维修或检验");
        const bool under = state == QStringLiteral("在修") || state == QStringLiteral("在检");
        // The last bound value is the state the asset must have now. When it has another, no row
        // matches, nothing changes and the call still succeeds.
        const bool ok = c.Execute(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And UseState=?"),
                                  under ? QVariantList{busy, e, good} : QVariantList{good, e, busy});
        return ok ? Result::Ok() : dbFail(c);
    }

    Result UpdateEquipYXBY(db::Connection& c, int mode, long equipID, const QString& billCode, const QString& kind,
                           const QDate& from, const QDate& to) override
    {
        const QVariant e = qlonglong(equipID);
        if (mode != 1)
            return markSpan(c, e, billCode, kind, from, to);
        // A running record of the day: every maintenance record whose days
        // hold it marks its days again, in the order of their start.
        if (!from.isValid())
            return Result::Ok();
        // Two spans overlap when each starts before the other ends. For 10 May a repair from 8 to
        // 12 May is found; one of 8 May without an end date counts for 8 May alone and is not.
        const QDateTime dayStart(from, QTime(0, 0)), dayAfter(from.addDays(1), QTime(0, 0));
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select BillCode, BYType, WXDate, WXEndDate From Equip_WX Where ObjID=? And WXDate<? "
                           "And Coalesce(WXEndDate, WXDate)>=? Order By WXDate, ID"),
            {e, dayAfter, dayStart});
        if (!rs)
            return dbFail(c);
        struct Found {
            QString code, kind;
            QDate from, to;
        };
        // The rows are copied out first, so that reading is finished before markSpan starts
        // updating on the same connection.
        QList<Found> found;
        for (; !rs->Eof(); rs->MoveNext())
            found.push_back({rs->Text(QStringLiteral("BillCode")), rs->Text(QStringLiteral("BYType")),
                             assets::DateOf(rs->Value(QStringLiteral("WXDate"))),
                             assets::DateOf(rs->Value(QStringLiteral("WXEndDate")))});
        // Each record marks its own whole span, not just the day asked for. Where two share a day
        // and a kind, the one that starts later writes last and its code stays; the ID settles
        // equal starts.
        for (const Found& f : found)
            if (Result r = markSpan(c, e, f.code, f.kind, f.from, f.to); !r)
                return r;
        return Result::Ok();
    }

    Result UpdateEquipMentJYDate(db::Connection& c, long equipID, long planID) override
    {
        db::RecordsetPtr rs =
            c.OpenRecordset(QStringLiteral("Select DateL, DateN, Period, PeriodUnit From Equip_JYJH Where ID=?"),
                            {qlonglong(planID)});
        if (!rs)
            return dbFail(c);
        if (rs->Eof())
            return Result::Ok();
        const QVariant last = rs->Value(QStringLiteral("DateL")), next = rs->Value(QStringLiteral("DateN"));
        if (last.isNull() || next.isNull()) {
            // A plan without its dates gives the asset none: it keeps its own.
            WriteErrorLog("EquipServices", QStringLiteral("UpdateEquipMentJYDate"),
                          QStringLiteral("plan %1").arg(planID), QStringLiteral("the plan has no last or next date"));
            return Result::Ok();
        }
        const QString period = rt::CStr(rs->Value(QStringLiteral("Period"))) + rs->Text(QStringLiteral("PeriodUnit"));
        if (!c.Execute(QStringLiteral("Update EquipMent Set JYDateL=?, JYDateN=?, JYPeriod=? Where ID=?"),
                       {last, next, QVariant(period), QVariant(qlonglong(equipID))}))
            return dbFail(c);
        return Result::Ok();
    }

    Result UndateJHState(db::Connection& c, const QString& planTable, long planID) override
    {
        return plans::UndateJHState(c, planTable, planID);
    }

    Result UpdatJHAllByID(db::Connection& c, const QString& planTable, const QDate& lastDate, long planID) override
    {
        return plans::UpdatJHAllByID(c, planTable, lastDate, planID);
    }

    Result BuildPartsIssue(db::Connection& c, const QString& repairCode, const grid::GridModel& parts) override
    {
        // The repair is not loaded: an order filled with just its type, code and warehouses serves
        // as the source for the follow-on rules. The bill that is made stays in a local, so the
        // caller learns only whether it worked.
        clsOrder repair;
        repair.SetOrderType(6003);
        repair.Code = repairCode;
        // The follow-on rules issue from the source's receiving warehouse.
        repair.OutCK = QStringLiteral("配件仓库");
        repair.InCK = repair.OutCK;
        BillContent doc;
        PullLines(parts, doc);
        clsOrderPtr made;
        return MakeRelOrder(c, repair, 51, doc, rt::Date().toString(QStringLiteral("yyyy-MM-dd")), made);
    }
};

std::unique_ptr<EquipServices>& installed()
{
    // Created on first use, so it is ready even for code that runs during static initialisation.
    // The reference to the pointer itself lets the installer swap the object.
    static std::unique_ptr<EquipServices> s = std::make_unique<Services>();
    return s;
}

} // namespace

EquipServices& EquipmentServices() { return *installed(); }

std::unique_ptr<EquipServices> InstallEquipServices(std::unique_ptr<EquipServices> services)
{
    // The holder is empty between these two lines and is filled again at once. A reference
    // obtained earlier from EquipmentServices() belongs to the object returned here and dies with
    // it if the caller drops the result.
    std::unique_ptr<EquipServices> before = std::move(installed());
    installed() = services ? std::move(services) : std::make_unique<Services>();
    return before;
}

std::unique_ptr<EquipServices> NewEquipServices() { return std::make_unique<Services>(); }

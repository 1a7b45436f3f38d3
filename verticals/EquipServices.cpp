#include "verticals/EquipServices.h"
#include "bills/order/LineGridSync.h"
#include "bills/record/FollowOn.h"
#include "core/ErrorLog.h"
#include "platform/runtime/App.h"
#include "platform/db/Connection.h"
#include "trees/GroupTree.h"
#include "verticals/AssetValues.h"
#include "verticals/EquipPlans.h"

namespace {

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

// The days of [from, to] that fall in the month.
int daysInMonth(QDate from, QDate to, int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid() || !from.isValid())
        return 0;
    if (!to.isValid() || to < from)
        to = from;
    const QDate last = first.addMonths(1).addDays(-1);
    const QDate a = std::max(from, first), b = std::min(to, last);
    return a > b ? 0 : int(a.daysTo(b)) + 1;
}

class Services : public EquipServices {
public:
    Result CalcEquipTJ(db::Connection& c, const QString& key, long equipID, int year, int month, long skipRunID,
                       double* value) override
    {
        const QString k = key.toLower();
        const QVariant e = qlonglong(equipID);
        const QDate first(year, month, 1);
        if (!first.isValid())
            return Result::Fail(QStringLiteral("统计月份无效：%1-%2").arg(year).arg(month));
        const QDateTime from(first, QTime(0, 0));
        const QDateTime to(first.addMonths(1), QTime(0, 0));
        double v = 0;
        QString column;
        if (k == QLatin1String("whdays")) {
            column = QStringLiteral("WHDays");
            db::RecordsetPtr rs =
                c.OpenRecordset(QStringLiteral("Select WXDate, WXEndDate From Equip_WX Where ObjID=? Order By ID"), {e});
            if (!rs)
                return dbFail(c);
            for (; !rs->Eof(); rs->MoveNext())
                v += daysInMonth(assets::DateOf(rs->Value("WXDate")), assets::DateOf(rs->Value("WXEndDate")), year,
                                 month);
        } else if (k == QLatin1String("sydays")) {
            column = QStringLiteral("SYDays");
            db::RecordsetPtr rs = c.OpenRecordset(
                QStringLiteral("Select M.SYBeginDate, M.SYEndDate From Equip_SYD D Inner Join Equip_SYM M On M.ID=D.PID "
                               "Where D.ObjID=? Order By D.ID"),
                {e});
            if (!rs)
                return dbFail(c);
            for (; !rs->Eof(); rs->MoveNext())
                v += daysInMonth(assets::DateOf(rs->Value("SYBeginDate")), assets::DateOf(rs->Value("SYEndDate")),
                                 year, month);
        } else if (k == QLatin1String("yzhours") || k == QLatin1String("xclydays") ||
                   k == QLatin1String("ljyzhours")) {
            QString sql;
            QVariantList params{e};
            if (k == QLatin1String("ljyzhours")) {
                column = QStringLiteral("LJYZHours");
                sql = QStringLiteral("Select Sum(Period) From Equip_YX Where ObjID=? And ID<>?");
                params << qlonglong(skipRunID);
            } else {
                column = k == QLatin1String("yzhours") ? QStringLiteral("YZHours") : QStringLiteral("XCLYDays");
                sql = QStringLiteral("Select %1 From Equip_YX Where ObjID=? And DateL>=? And DateL<?")
                          .arg(k == QLatin1String("yzhours") ? QStringLiteral("Sum(Period)")
                                                              : QStringLiteral("Count(*)"));
                params << from << to;
            }
            db::RecordsetPtr rs = c.OpenRecordset(sql, params);
            if (!rs)
                return dbFail(c);
            if (!rs->Eof())
                v = rs->Value(0).toDouble();
        } else {
            return Result::Ok();
        }
        if (value)
            *value = v;
        db::RecordsetPtr row = c.OpenRecordset(
            QStringLiteral("Select ID From Equip_TJD Where ObjID=? And TJYear=? And TJMonth=?"), {e, year, month});
        if (!row)
            return dbFail(c);
        if (row->Eof()) {
            const int id = GetNewID(&c, QStringLiteral("Equip_TJD"));
            if (id < 1)
                return dbFail(c);
            if (!c.Execute(QStringLiteral("Insert Into Equip_TJD (ID, ObjID, TJYear, TJMonth) Values (?, ?, ?, ?)"),
                           {qlonglong(id), e, year, month}))
                return dbFail(c);
        }
        if (!c.Execute(QStringLiteral("Update Equip_TJD Set %1=? Where ObjID=? And TJYear=? And TJMonth=?").arg(column),
                       {v, e, year, month}))
            return dbFail(c);
        return notBuilt("CalcEquipTJ", QStringLiteral("season and year roll-ups of %1 %2-%3").arg(equipID).arg(year).arg(month));
    }

    Result UpdateEquipMentState(db::Connection& c, const QString& state, long equipID) override
    {
        const QVariant e = qlonglong(equipID);
        const bool ok = state == QStringLiteral("在修") || state == QStringLiteral("在检")
                            ? c.Execute(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And UseState=?"),
                                        {QVariant(QStringLiteral("正在维修或检验")), e, QVariant(QStringLiteral("完好"))})
                            : c.Execute(QStringLiteral("Update EquipMent Set UseState=? Where ID=?"),
                                        {QVariant(QStringLiteral("完好")), e});
        return ok ? Result::Ok() : dbFail(c);
    }

    Result UpdateEquipYXBY(db::Connection& c, int mode, long equipID, const QString& billCode, const QString& kind,
                           const QDate& day) override
    {
        const QVariant e = qlonglong(equipID);
        const QDateTime from(day, QTime(0, 0)), to(day, QTime(23, 59, 59));
        QString code = billCode, by = kind;
        if (mode == 1) {
            db::RecordsetPtr rs = c.OpenRecordset(
                QStringLiteral("Select BillCode, BYType From Equip_WX Where ObjID=? And WXDate>=? And WXDate<=? Order By ID"),
                {e, from, to});
            if (!rs)
                return dbFail(c);
            if (rs->Eof())
                return Result::Ok();
            code = rs->Text("BillCode");
            by = rs->Text("BYType");
        }
        if (!day.isValid())
            return Result::Ok();
        if (!code.isEmpty() &&
            (!c.Execute(QStringLiteral("Update Equip_YX Set BY1='' Where ObjID=? And BY1=?"), {e, QVariant(code)}) ||
             !c.Execute(QStringLiteral("Update Equip_YX Set BY2='' Where ObjID=? And BY2=?"), {e, QVariant(code)})))
            return dbFail(c);
        QString column;
        if (by == QStringLiteral("一保"))
            column = QStringLiteral("BY1");
        else if (by == QStringLiteral("二保"))
            column = QStringLiteral("BY2");
        if (column.isEmpty())
            return Result::Ok();
        if (!c.Execute(QStringLiteral("Update Equip_YX Set %1=? Where ObjID=? And DateL>=? And DateL<=?").arg(column),
                       {QVariant(code), e, from, to}))
            return dbFail(c);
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
        const QString period = rs->Text("Period") + rs->Text("PeriodUnit");
        if (!c.Execute(QStringLiteral("Update EquipMent Set JYDateL=?, JYDateN=?, JYPeriod=? Where ID=?"),
                       {rs->Value("DateL"), rs->Value("DateN"), QVariant(period), QVariant(qlonglong(equipID))}))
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
    static std::unique_ptr<EquipServices> s = std::make_unique<Services>();
    return s;
}

} // namespace

EquipServices& EquipmentServices() { return *installed(); }

std::unique_ptr<EquipServices> InstallEquipServices(std::unique_ptr<EquipServices> services)
{
    std::unique_ptr<EquipServices> before = std::move(installed());
    installed() = services ? std::move(services) : std::make_unique<Services>();
    return before;
}

std::unique_ptr<EquipServices> NewEquipServices() { return std::make_unique<Services>(); }

/*
 * Keeps the stored JHState of plan rows in step with their next date or with the hours run. For
 * one plan, UpdatJHAllByID moves the dates on and then hands over to UndateJHState, which reads
 * the row again and picks the state through DateState or GetJHRunHours. UpdateJHStateAll applies
 * the same DateBands to a whole table, one Update per band. PlanTable comes first in each call
 * that takes a table name, because the name is put into the SQL text, where it can't be bound as a
 * parameter.
 */
#include "verticals/EquipPlans.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"
#include "verticals/AssetValues.h"
#include <cmath>

namespace plans {

namespace {

Result dbFail(db::Connection& c)
{
    // The fixed text stands in when the connection has no message, so a failure always carries a
    // reason.
    const QString why = c.LastError();
    return Result::Fail(why.isEmpty() ? QStringLiteral("数据库操作失败") : why);
}

Result badTable(const QString& name)
{
    return Result::Fail(QStringLiteral("不是计划表：%1").arg(name));
}

// A plan that cannot be worked out: logged, left as it is.
Result skipped(const char* proc, const QString& context, const QString& why)
{
    WriteErrorLog("mdlRpt", QString::fromLatin1(proc), context, why);
    return Result::Ok();
}

// Midnight at the start of the day, so that comparing a date-time column with >= takes in the
// whole day.
QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

} // namespace

const std::array<DateBand, 5>& DateBands()
{
    // Keep the bands free of gaps and overlaps: UpdateJHStateAll runs one Update per band, so a
    // row in a gap would keep its old state and a row in two bands would end with the later one's.
    static const std::array<DateBand, 5> bands{{
        {StateOverdue, std::nullopt, -1},
        {StateDueToday, 0, 0},
        {StateDueTomorrow, 1, 1},
        {StateDueInMonth, 2, 30},
        {StateLater, 31, std::nullopt},
    }};
    return bands;
}

int DateState(qint64 days)
{
    // An end without a value is open. For example, 30 days fails the first three bands and fits 2
    // to 30, giving StateDueInMonth, while 31 falls through to StateLater.
    for (const DateBand& b : DateBands())
        if ((!b.fromDays || days >= *b.fromDays) && (!b.toDays || days <= *b.toDays))
            return b.state;
    return StateLater; // not reached: the bands cover every day
}

QString PlanTable(const QString& name)
{
    // Returns the spelling of the literal and not the caller's, so one of these two fixed texts is
    // all that reaches the SQL.
    for (const char* t : {"Equip_WXJH", "Equip_JYJH"})
        if (name.trimmed().compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t);
    return {};
}

Result GetJHRunHours(db::Connection& c, const QString& planTable, long equipID, double& hours)
{
    // Zeroed before the first check, so a failed call leaves 0 here and no earlier figure.
    hours = 0;
    const QString t = PlanTable(planTable);
    if (t.isEmpty())
        return badTable(planTable);
    const bool repair = t == QLatin1String("Equip_WXJH");
    const QVariant e = qlonglong(equipID);
    // Max without Group By yields one row even when nothing matches, so equipment without a record
    // shows up as a Null date rather than as Eof.
    db::RecordsetPtr last = c.OpenRecordset(repair ? QStringLiteral("Select Max(WXDate) As D From Equip_WX Where ObjID=?")
                                                   : QStringLiteral("Select Max(JYDate) As D From v_Equip_JYJLD Where ObjID=?"),
                                            {e});
    if (!last)
        return dbFail(c);
    QDate from = last->Eof() ? QDate() : assets::DateOf(last->Value(QStringLiteral("D")));
    // A very early start date lets the same Sum query serve equipment that has no maintenance or
    // inspection yet.
    if (!from.isValid())
        from = QDate(1900, 1, 1);
    // The whole day of the last maintenance counts, whatever its time.
    db::RecordsetPtr sum = c.OpenRecordset(QStringLiteral("Select Sum(Period) As H From Equip_YX Where ObjID=? And DateL>=?"),
                                           QVariantList{e, dayStart(from)});
    if (!sum)
        return dbFail(c);
    if (!sum->Eof())
        hours = rt::Val(sum->Text(QStringLiteral("H")));
    return Result::Ok();
}

Result UndateJHState(db::Connection& c, const QString& planTable, long planID)
{
    const QString t = PlanTable(planTable);
    if (t.isEmpty())
        return badTable(planTable);
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ObjID, JHType, JHState, DateN, Period From %1 Where ID=?").arg(t), {qlonglong(planID)});
    if (!rs)
        return dbFail(c);
    if (rs->Eof())
        return Result::Ok();
    const long state = std::lround(rt::Val(rs->Text(QStringLiteral("JHState"))));
    const long kind = std::lround(rt::Val(rs->Text(QStringLiteral("JHType"))));
    if (state == StateOff)
        return Result::Ok();
    int next = int(state);
    if (kind == 0) {
        const QDate due = assets::DateOf(rs->Value(QStringLiteral("DateN")));
        if (!due.isValid())
            return skipped("UndateJHState", QStringLiteral("%1 %2").arg(t).arg(planID), QStringLiteral("计划没有下次日期"));
        // The count is negative once the date has passed: a plan due yesterday gives -1, hence
        // StateOverdue.
        next = DateState(rt::Date().daysTo(due));
    } else if (kind == 1) {
        double hours = 0;
        if (Result r = GetJHRunHours(c, t, long(rt::Val(rs->Text(QStringLiteral("ObjID")))), hours); !r)
            return r;
        // The comparison is strict: with a Period of 500, exactly 500 hours is still
        // StateHoursWithin and 500.5 is StateHoursOver.
        next = hours > rt::Val(rs->Text(QStringLiteral("Period"))) ? StateHoursOver : StateHoursWithin;
    } else {
        return Result::Ok();
    }
    if (next == state)
        return Result::Ok();
    if (!c.Execute(QStringLiteral("Update %1 Set JHState=? Where ID=?").arg(t), {QVariant(next), QVariant(qlonglong(planID))}))
        return dbFail(c);
    return Result::Ok();
}

Result UpdatJHAllByID(db::Connection& c, const QString& planTable, const QDate& done, long planID)
{
    const QString t = PlanTable(planTable);
    if (t.isEmpty())
        return badTable(planTable);
    const QString context = QStringLiteral("%1 %2").arg(t).arg(planID);
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select JHType, JHState, Period, PeriodUnit From %1 Where ID=?").arg(t), {qlonglong(planID)});
    if (!rs)
        return dbFail(c);
    if (rs->Eof())
        return Result::Ok();
    if (std::lround(rt::Val(rs->Text(QStringLiteral("JHState")))) == StateOff)
        return Result::Ok();
    const long kind = std::lround(rt::Val(rs->Text(QStringLiteral("JHType"))));
    // The calendar steps below need whole numbers, so a Period of 1.5 moves the date on by 2
    // units.
    const int period = int(std::lround(rt::Val(rs->Text(QStringLiteral("Period")))));
    const QString unit = rs->Text(QStringLiteral("PeriodUnit")).trimmed();
    if (!done.isValid())
        return skipped("UpdatJHAllByID", context, QStringLiteral("没有执行日期"));
    const QDateTime from = dayStart(done);
    QDateTime next;
    // Counting starts at midnight of the done day: 1 月 from 31 January 2023 gives 28 February
    // 2023, and 36 小时 from 1 May gives 2 May at 12:00.
    if (unit == QStringLiteral("年"))
        next = from.addYears(period);
    else if (unit == QStringLiteral("月"))
        next = from.addMonths(period);
    else if (unit == QStringLiteral("日"))
        next = from.addDays(period);
    else if (unit == QStringLiteral("小时"))
        next = from.addSecs(qint64(period) * 3600);
    else
        return skipped("UpdatJHAllByID", context, QStringLiteral("周期单位无效：") + unit);
    // The dates must be stored before the state is recomputed, because UndateJHState takes DateN
    // from the row and not from here.
    if (kind == 0 &&
        !c.Execute(QStringLiteral("Update %1 Set DateL=?, DateN=? Where ID=?").arg(t),
                   QVariantList{from, next, qlonglong(planID)}))
        return dbFail(c);
    return UndateJHState(c, t, planID);
}

Result UpdateJHStateAll(db::Connection& c, const QString& planTable)
{
    const QString t = PlanTable(planTable);
    if (t.isEmpty())
        return badTable(planTable);
    ui::ProgressScope progress(QStringLiteral("开始更新计划ID"));
    // Read once, so that a run passing midnight still measures every band from the same day.
    const QDate today = rt::Date();
    db::Transaction tr(c);
    int done = 0;
    for (const DateBand& b : DateBands()) {
        // The parameters follow the question marks in order, with the band limits appended last. A
        // Null JHState doesn't satisfy <> in SQL, so such a row is left alone too.
        QString sql = QStringLiteral("Update %1 Set JHState=? Where JHState<>? And JHType=? And DateN Is Not Null").arg(t);
        QVariantList params{b.state, int(StateOff), 0};
        // Day d runs from today + d at 00:00 to the next day's 00:00.
        if (b.fromDays) {
            sql += QStringLiteral(" And DateN>=?");
            params << dayStart(today.addDays(*b.fromDays));
        }
        if (b.toDays) {
            sql += QStringLiteral(" And DateN<?");
            // The limit is the day after the band's last day and is excluded. With today 1 March,
            // the band 2 to 30 runs from 3 March 00:00 to before 1 April 00:00, so a plan due at
            // 18:00 on 31 March is still in it.
            params << dayStart(today.addDays(*b.toDays + 1));
        }
        // Returning here skips the Commit below, so the bands already updated aren't committed on
        // their own.
        if (!c.Execute(sql, params, 600)) {
            const Result r = dbFail(c);
            WriteErrorLog("mdlRpt", QStringLiteral("UpdateJHStateAll"), t, r.reason);
            return r;
        }
        progress.SetValue(++done * 100 / int(DateBands().size()));
    }
    if (!tr.Commit()) {
        const Result r = dbFail(c);
        WriteErrorLog("mdlRpt", QStringLiteral("UpdateJHStateAll"), t, r.reason);
        return r;
    }
    return Result::Ok();
}

} // namespace plans

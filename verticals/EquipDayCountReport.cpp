/*
 * Turns the panel's year and period into one select over the stored day counts and hands its rows
 * to the report window. The panel's choice is first reduced to a period code, which picks the
 * month, quarter or year table, or a sum over month rows for a half year. That source is joined to
 * EquipMent, and the field condition and the order are put round the result. The figures are read
 * as daycounts stored them, under the names CountColumns gives.
 */
#include "verticals/EquipDayCountReport.h"
#include "grids/GridLoad.h"
#include "platform/db/Connection.h"
#include "verticals/EquipDayCounts.h"

namespace {

// The counts as the report shows them, from rows of alias T.
QString countList()
{
    QStringList cols;
    for (const QString& c : daycounts::CountColumns())
        cols << QStringLiteral("T.%1 As %1").arg(c);
    return cols.join(QStringLiteral(", "));
}

QString summedList()
{
    QStringList cols;
    for (const QString& c : daycounts::CountColumns())
        cols << QStringLiteral("Sum(Coalesce(%1, 0)) As %1").arg(c);
    return cols.join(QStringLiteral(", "));
}

} // namespace

Result AnlyEquipTJ(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    // Codes: 1 to 12 a month, 101 to 104 a quarter, 201 the year, 202 and 203 the half years. With
    // conKind 6, period 3 becomes 103, while period 9 on a day in May falls back to that day's
    // quarter, 102.
    int period = a.period;
    if (a.conKind == 6)
        period = (period >= 1 && period <= 4 ? period : daycounts::GetSeasonOfMonth(a.Today().month())) + 100;
    else if (a.conKind == 5)
        period = 201;
    if (a.year < 1900 || a.year > 9999)
        return Result::Fail(QStringLiteral("请输入正确的年份！"));
    QString source;
    QVariantList params;
    if (period >= 1 && period <= 12) {
        source = QStringLiteral("Select ObjID, ZDDays, %1 From Equip_TJD T Where TJYear=? And TJMonth=?").arg(countList());
        params << a.year << period;
    } else if (period >= 101 && period <= 104) {
        source = QStringLiteral("Select ObjID, ZDDays, %1 From Equip_TJS T Where TJYear=? And TJSeason=?").arg(countList());
        params << a.year << period - 100;
    } else if (period == 201) {
        // The year rows are written without ZDDays, so it is summed here from the month rows.
        source = QStringLiteral("Select ObjID, (Select Sum(D.ZDDays) From Equip_TJD D Where D.ObjID=T.ObjID "
                                "And D.TJYear=T.TJYear) As ZDDays, %1 From Equip_TJY T Where TJYear=?")
                     .arg(countList());
        params << a.year;
    } else if (period == 202 || period == 203) {
        source = QStringLiteral("Select ObjID, Sum(Coalesce(ZDDays, 0)) As ZDDays, %1 From Equip_TJD Where TJYear=? "
                                "And TJMonth>=? And TJMonth<=? Group By ObjID")
                     .arg(summedList());
        params << a.year << (period == 202 ? 1 : 7) << (period == 202 ? 6 : 12);
    } else {
        return Result::Fail(QStringLiteral("请选择时期"));
    }
    QStringList shown;
    for (const QString& col : daycounts::CountColumns())
        shown << QStringLiteral("S.") + col;
    // The select is wrapped as R so that the condition can name Code or ObjID without an alias.
    // Its parameters are appended last because its text follows the source's placeholders. The
    // inner join leaves out equipment without a row in the period.
    QString sql = QStringLiteral("Select * From (Select E.ID As ObjID, E.Code, E.Name, E.XHType, E.UseState, S.ZDDays, %1 "
                                 "From EquipMent E Inner Join (%2) S On S.ObjID=E.ID) R Where 1=1")
                      .arg(shown.join(QStringLiteral(", ")), source);
    if (!a.fieldSqlCon.IsEmpty()) {
        sql += QLatin1Char(' ') + a.fieldSqlCon.text;
        params << a.fieldSqlCon.params;
    }
    sql += QStringLiteral(" Order By Code, ObjID");
    out.rs = c.OpenRecordset(sql, params);
    if (!out.rs)
        return Result::Fail(c.LastError().isEmpty() ? QStringLiteral("数据库操作失败") : c.LastError());
    if (grid) {
        LoadGridByRs(grid, out.rs.get(), true);
        out.rs->MoveFirst();
    }
    out.gridLoaded = true;
    return Result::Ok();
}

bool InstallEquipDayCountReport()
{
    return InstallAnlyBuilder(6065, AnlyEquipTJ, QStringLiteral("AnlyEquipTJ"), QStringLiteral("正在统计完好利用天数"));
}

// Sales by month of a year, service due dates, operator activity, and
// purchases and sales by party in the base currency.
#include "core/ErrorLog.h"
#include "grids/GridLoad.h"
#include "grids/GridReport.h"
#include "lookup/BillServices.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlySql.h"
#include "reports/AnlyWork.h"

namespace {

// The sales bills: sales (41), their returns (42) and cash sales (44); a
// line counts with the sign of its issue (-IOType), so that returns and
// credit lines take off; void bills and lines are left out.
const char* const kSaleLines =
    " From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code=L.BillCode"
    " Where H.OrderType In (41,42,44) And Coalesce(H.FlagE,0)>-1 And Coalesce(L.EditFlag,0)>-1";

} // namespace

// One row per calendar month of the chosen year (every month, sold or not):
// quantity, value at the transaction prices, amount, cost, tax, gain, and
// the gain's change against the month before (months 2 to 12; no per cent
// of a month before without gain).
Result AnlySalesByMonthInYear(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    const int year = a.year > 0 ? a.year : a.Today().year();
    QString work;
    if (const Result r = AnlyWorkTable(c, QStringLiteral("Anly_SaleInYear"), a.userId, QString(), work); !r)
        return r;
    {
        AnlySql ins(c.Kind());
        ins << "Insert Into " << work << " (ID, Month) Values ";
        for (int m = 1; m <= 12; ++m) {
            ins << (m > 1 ? ", (" : "(");
            ins.Value(m) << ", ";
            ins.Value(m) << ")";
        }
        if (const Result r = ins.Exec(c); !r)
            return r;
    }
    AnlySql sums(c.Kind());
    sums << "(Select Month(H.BillDate) As M, Sum(-L.IOType*L.Amount) As SumAmount,"
            " Sum(-L.IOType*L.Amount*L.CJPrice) As SumCJPrice, Sum(-L.IOType*L.SumP) As SumPrice,"
            " Sum(-L.IOType*L.Amount*L.CostPrice) As SumCostPrice, Sum(-L.IOType*L.SumCess) As SumCessP"
         << kSaleLines << " And ";
    sums.DateFrom(QStringLiteral("H.BillDate"), QDateTime(QDate(year, 1, 1), QTime(0, 0)));
    sums << " And ";
    sums.DateBeforeNext(QStringLiteral("H.BillDate"), QDate(year, 12, 31));
    sums << " Group By Month(H.BillDate))";
    const BoundSql fill = AnlyUpdateFrom(
        c.Kind(), work,
        QStringLiteral("SumAmount = Coalesce(s.SumAmount,0), SumCJPrice = Coalesce(s.SumCJPrice,0), "
                       "SumPrice = Coalesce(s.SumPrice,0), SumCostPrice = Coalesce(s.SumCostPrice,0), "
                       "SumCessP = Coalesce(s.SumCessP,0)"),
        sums.Sql(), QStringLiteral("t.Month = s.M"));
    if (!c.Execute(fill.text, fill.params, 600))
        return Result::Fail(c.LastError());
    if (!c.Execute(QStringLiteral("Update ") + work + QStringLiteral(" Set SumGain = SumPrice - SumCostPrice"), 600))
        return Result::Fail(c.LastError());
    // The change against the month before: month 1 keeps 0.
    const BoundSql change = AnlyUpdateFrom(
        c.Kind(), work,
        QStringLiteral("IncSumGain = t.SumGain - s.SumGain, "
                       "PerSumGain = Case When s.SumGain <> 0 Then (t.SumGain - s.SumGain) * 100.0 / s.SumGain Else 0 End"),
        BoundSql{work, {}}, QStringLiteral("s.Month = t.Month - 1"));
    if (!c.Execute(change.text, change.params, 600))
        return Result::Fail(c.LastError());
    // Name and SumCount: the month and its amount, for the chart.
    out.rs = c.OpenRecordset(QStringLiteral("Select W.*, Cast(W.Month As VARCHAR(10)) + '月' As Name, W.SumPrice As SumCount From ") +
                                 work + QStringLiteral(" W Order By W.Month"),
                             300);
    if (!out.rs)
        return Result::Fail(c.LastError());
    if (grid) {
        LoadGridByRs(grid, out.rs.get(), true);
        out.rs->MoveFirst();
    }
    out.gridLoaded = true;
    return Result::Ok();
}

// The service records whose next service of the plan (1: BYDate1 and
// BYPeriod1, 2: BYDate2 and BYPeriod2) falls before the end of the reminder
// horizon (today plus the report's reminder days). A last service date that
// is empty or earlier than the installation counts from the installation;
// the stored records stay as they are.
Result AnlyCrmWX(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    const QString date = a.direction == 2 ? QStringLiteral("S.BYDate2") : QStringLiteral("S.BYDate1");
    const QString period = a.direction == 2 ? QStringLiteral("S.BYPeriod2") : QStringLiteral("S.BYPeriod1");
    const QString last = QStringLiteral("(Case When S.AZDate Is Not Null And (%1 Is Null Or %1 < S.AZDate) Then S.AZDate "
                                        "Else %1 End)")
                             .arg(date);
    const QString due = QStringLiteral("DateAdd('m', %1, %2)").arg(period, last);
    const QDate horizon = a.Today().addDays(a.tipDays > 0 ? a.tipDays : 30);
    AnlySql q(c.Kind());
    // A record without an interval has no periodic service.
    q << "Select S.*, " << last << " As LastBYDate, " << due << " As DQDate From v_Crm_SaleSvc S Where " << period
      << " > 0 And ";
    q.DateBeforeNext(due, horizon);
    q.AndPiece(a.fieldSqlCon);
    q << " Order By " << due << ", S.ID";
    Result r;
    out.rs = q.Open(c, &r);
    if (!out.rs)
        return Result::Fail(r.reason);
    if (grid) {
        LoadGridByRs(grid, out.rs.get(), true);
        out.rs->MoveFirst();
    }
    out.gridLoaded = true;
    return Result::Ok();
}

// The operators (user groups left out) without a login or an operation in
// the month.
// The activity report lists every operator with the month's counts, 0 for
// those, from its own query: nothing is written into the log. The command
// tells how many operators the month leaves without activity.
Result InitUserOper(db::Connection& c, int year, int month, const BoundSql&)
{
    if (month < 1 || month > 12)
        return Result::Fail(QStringLiteral("请先选择要统计的月份"));
    if (year < 1)
        return Result::Fail(QStringLiteral("请先输入要统计的年份"));
    const QDateTime from(QDate(year, month, 1), QTime(0, 0));
    AnlySql q(c.Kind());
    q << "Select Count(*) As N From (Select Distinct Name From Sys_Users Where Coalesce(IsGroup,0)=0"
         " And Coalesce(Name,'')<>'') U Where Not Exists (Select 1 From Sys_Log L Where L.LoginUserName=U.Name And ";
    q.DateFrom(QStringLiteral("L.OccurTime"), from);
    q << " And L.OccurTime < ";
    q.Value(from.addMonths(1));
    q << " And (Coalesce(L.FlagL,0)<>0 Or Coalesce(L.FlagO,0)<>0))";
    Result r;
    db::RecordsetPtr rs = q.Open(c, &r);
    if (!rs)
        return Result::Fail(r.reason);
    const long n = rs->Eof() ? 0 : long(rs->Value(0).toLongLong());
    ui::MsgBox(QStringLiteral("%1年%2月没有上线的用户共%3人，统计报表中已按0次列出，无需初始化。")
                   .arg(year)
                   .arg(month)
                   .arg(n),
               ui::vbInformation);
    return Result::Ok();
}

namespace {

// The number of a source value: Null and text that is no number count 0.
double Number(const db::Recordset& rs, const QString& field)
{
    if (!rs.HasField(field) || rs.IsNull(field))
        return 0;
    const QVariant v = rs.Value(field);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : rt::Val(v.toString());
}

QString TextOf(const db::Recordset& rs, const QString& field)
{
    return rs.HasField(field) ? rs.Text(field) : QString();
}

} // namespace

// The rows of the report's own query (totals per party and currency) with
// their money in the base currency of their currency (quantities as they
// are), summed per party code, base currency and party.
Result AnlyIOMoneyType(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    if (a.rptQuery.IsEmpty())
        return Result::Fail(QStringLiteral("报表没有定义查询语句"));
    const QString party = a.direction == 1 ? QStringLiteral("Vender") : QStringLiteral("Customer");
    QString work;
    if (const Result r = AnlyWorkTable(c, QStringLiteral("Anly_IO_MoneyType"), a.userId, QString(), work); !r)
        return r;
    db::RecordsetPtr src = c.OpenRecordset(a.rptQuery.text, a.rptQuery.params, 300);
    if (!src)
        return Result::Fail(c.LastError());
    const QString ins = QStringLiteral("Insert Into ") + work + QStringLiteral(" (ID, CorpCode, ") + party +
                        QStringLiteral(", MoneyType, SumAmount, SumHK, SumCessP, SumPrice) Values (?, ?, ?, ?, ?, ?, ?, ?)");
    const bool own = !c.InTransaction() && c.BeginTrans();
    long id = 0;
    for (; !src->Eof(); src->MoveNext()) {
        QString base;
        const double f = GetMoneyTranXS(TextOf(*src, QStringLiteral("MoneyType")), base);
        const QVariantList v{qlonglong(++id),
                             TextOf(*src, QStringLiteral("CorpCode")),
                             TextOf(*src, party),
                             base,
                             Number(*src, QStringLiteral("SumAmount")),
                             Number(*src, QStringLiteral("SumHK")) * f,
                             Number(*src, QStringLiteral("SumCessP")) * f,
                             Number(*src, QStringLiteral("SumPrice")) * f};
        if (!c.Execute(ins, v, 600)) {
            const Result r = Result::Fail(c.LastError());
            if (own)
                c.RollbackTrans();
            return r;
        }
    }
    if (own && !c.CommitTrans())
        return Result::Fail(c.LastError());
    out.rs = c.OpenRecordset(QStringLiteral("Select CorpCode, MoneyType, ") + party +
                                 QStringLiteral(", Sum(SumAmount) As SumAmountEx, Sum(SumHK) As SumHKEx, "
                                                "Sum(SumCessP) As SumCessPEx, Sum(SumPrice) As SumPriceEx, ") +
                                 party + QStringLiteral(" As Name, Sum(SumPrice) As SumCount From ") +
                                 work + QStringLiteral(" Group By CorpCode, MoneyType, ") + party +
                                 QStringLiteral(" Order By CorpCode, MoneyType, ") + party,
                             300);
    if (!out.rs)
        return Result::Fail(c.LastError());
    if (grid) {
        LoadGridByRsSum(grid, out.rs.get(), false, true, true, 0, 0, 0);
        out.rs->MoveFirst();
    }
    out.gridLoaded = true;
    return Result::Ok();
}

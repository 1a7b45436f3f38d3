// Purchases and sales by month, prices, the purchase-sales summary, the
// period comparison.
//
// Every builder here reads the goods lines of the stock bills that are not
// void (header FlagE and line EditFlag above -1): on the purchase side the
// receipts, purchase returns and cash purchases (31, 33, 36), on the sales
// side the sales issues, sales returns and cash sales (41, 42, 44). A line's
// quantity and amount count with its direction (IOType), so returns and
// negative lines (credit notes) reduce the figures; the sales side turns the
// sign so that goods going out count positive.
//
// Rows are keyed by every grouping column the window hands over (code,
// unit, name, model, and colour, size, batch with their options), a Null
// key read as the empty text, so that Null and '' make one group on both
// kinds.
#include "reports/AnlyBuilders.h"
#include "grids/GridReport.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/AnlySql.h"
#include "reports/AnlyWork.h"
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// The columns a grouping list may name, as the source and the work tables
// spell them.
const QStringList& KeyColumns()
{
    static const QStringList cols{QStringLiteral("CLCode"), QStringLiteral("Unit"),  QStringLiteral("CLName"),
                                  QStringLiteral("XHType"), QStringLiteral("Color"), QStringLiteral("SizeEx"),
                                  QStringLiteral("PiHao")};
    return cols;
}

// The grouping columns of list (the window's "CLCode,Unit,CLName,XHType ",
// ...), each checked against KeyColumns: the names go into the statements.
Result GroupColumns(const QString& list, QStringList& cols)
{
    if (const Result r = AnlyGroupColumns(list, KeyColumns(), cols); !r)
        return r;
    if (!cols.contains(QStringLiteral("CLCode")))
        cols.prepend(QStringLiteral("CLCode"));
    return Result::Ok();
}

// "Coalesce(S.CLCode,'') As CLCode, ..."
QString KeySelect(const QStringList& cols, const QString& alias = QStringLiteral("S"))
{
    QStringList out;
    for (const QString& c : cols)
        out << AnlySql::NullKey(alias + QLatin1Char('.') + c) + QStringLiteral(" As ") + c;
    return out.join(QStringLiteral(", "));
}

// "Coalesce(S.CLCode,''), ..." (the grouping of KeySelect).
QString KeyGroup(const QStringList& cols, const QString& alias = QStringLiteral("S"))
{
    QStringList out;
    for (const QString& c : cols)
        out << AnlySql::NullKey(alias + QLatin1Char('.') + c);
    return out.join(QStringLiteral(", "));
}

// "a.CLCode = b.CLCode And ..." over keys already read with Null as ''.
QString KeyMatch(const QStringList& cols, const QString& a, const QString& b)
{
    QStringList out;
    for (const QString& c : cols)
        out << a + QLatin1Char('.') + c + QStringLiteral(" = ") + b + QLatin1Char('.') + c;
    return out.join(QStringLiteral(" And "));
}

// The bill types of one side: 1 purchases, -1 sales.
QString SideTypes(int side)
{
    return side == 1 ? QStringLiteral("31, 33, 36") : QStringLiteral("41, 42, 44");
}

// The goods lines of one side's bills dated from `from` to before `before`
// (half-open), not void, as a derived table's select (no alias).
void SideLines(AnlySql& q, int side, const QDateTime& from, const QDateTime& before)
{
    q << "Select " << QString::number(side) << " As Side, H.BillDate As BillDate, H.Code As BillCode, "
      << "H.OrderType As OrderType, H.Vender As Vender, H.Customer As Customer, H.CustomerCode As CustomerCode, "
      << "H.BillMan As BillMan, H.EmpMan As EmpMan, L.ID As LineID, L.CKName As CKName, L.CLCode As CLCode, "
      << "L.CLName As CLName, L.XHType As XHType, L.Unit As Unit, L.Color As Color, L.SizeEx As SizeEx, "
      << "L.PiHao As PiHao, L.CodeEx As CodeEx, L.Amount As Amount, L.Price As Price, L.CostPrice As CostPrice, "
      << "L.SumP As SumP, L.IOType As IOType "
      << "From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
      << "Where H.OrderType In (" << SideTypes(side) << ") And Coalesce(H.FlagE, 0) > -1 "
      << "And Coalesce(L.EditFlag, 0) > -1 And ";
    q.DateFrom(QStringLiteral("H.BillDate"), from);
    q << " And H.BillDate < ";
    q.Value(before);
}

// "(lines of the side) S".
void Source(AnlySql& q, int side, const QDateTime& from, const QDateTime& before)
{
    q << "(";
    SideLines(q, side, from, before);
    q << ") S";
}

// The date range of the panel as a half-open range: from its start to
// before the day after its end (an end given with a time of day other than
// midnight, a business day that starts later, is taken as it stands and
// counts up to the second after it).
void PanelRange(const AnlyArgs& a, QDateTime& from, QDateTime& before)
{
    from = a.start.isValid() ? a.start : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    if (!a.end.isValid())
        before = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
    else if (a.end.time() == QTime(0, 0))
        before = QDateTime(a.end.date().addDays(1), QTime(0, 0));
    else
        before = a.end.addSecs(1);
}

Result Opened(db::RecordsetPtr rs, const Result& r, AnlyOutput& out)
{
    if (!rs)
        return r.ok ? Result::Fail(QStringLiteral("分析结果无法读取")) : r;
    out.rs = rs;
    return Result::Ok();
}

// Loads the result into the grid (an empty result leaves only the fixed rows).
void LoadGrid(grid::GridModel* grid, const AnlyArgs& a, AnlyOutput& out)
{
    if (grid && out.rs) {
        out.rs->MoveFirst();
        LoadGridByRsSum(grid, out.rs.get(), a.xj, a.zj, true, 0, 0, 0);
        out.rs->MoveFirst();
    } else if (grid) {
        AnlyClearGrid(grid);
    }
    out.gridLoaded = true;
}

// Opens the result and loads it into the grid.
Result OpenAndLoad(db::Connection& c, const AnlySql& q, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    Result r;
    db::RecordsetPtr rs = q.Open(c, &r);
    if (const Result o = Opened(rs, r, out); !o)
        return o;
    LoadGrid(grid, a, out);
    return Result::Ok();
}

// The temporary views of one run, dropped on every way out.
class ViewsOfRun {
public:
    ViewsOfRun(db::Connection& c, QStringList names) : m_c(c), m_names(std::move(names)) {}
    ~ViewsOfRun()
    {
        // The view that reads another goes first.
        for (auto it = m_names.crbegin(); it != m_names.crend(); ++it)
            AnlyDropTempView(m_c, *it);
    }
    ViewsOfRun(const ViewsOfRun&) = delete;
    ViewsOfRun& operator=(const ViewsOfRun&) = delete;

private:
    db::Connection& m_c;
    QStringList m_names;
};

// A ratio cell of the grid's totals row worked out from the row's sums,
// factor * part / base; empty over a base of 0.
void TotalsRatio(grid::GridModel* grid, const char* cell, const char* part, const char* base, double factor)
{
    if (!grid || grid->Rows() <= grid->FixedRows() || !IsGridTotalsRow(grid, grid->Rows() - 1))
        return;
    const int row = grid->Rows() - 1;
    const int cc = grid->ColIndex(QString::fromLatin1(cell));
    const int pc = grid->ColIndex(QString::fromLatin1(part));
    const int bc = grid->ColIndex(QString::fromLatin1(base));
    if (cc <= 0 || pc <= 0 || bc <= 0)
        return;
    const double b = grid->ValueMatrix(row, bc);
    grid->SetTextMatrix(row, cc, b == 0 ? QString() : GridTotalText(factor * grid->ValueMatrix(row, pc) / b));
}

} // namespace

// One row per group: the quantity and the value of each month of the year
// side by side (Amount1..12, Sum1..12; a month without lines stays empty),
// the year's totals (Amount, TotalPrice) being the sums of the month cells.
// Name and SumCount (the goods name and the year's value) feed the chart.
Result AnlyIOAmountByMonth(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    QStringList cols;
    if (const Result r = GroupColumns(a.groupFields, cols); !r)
        return r;
    if (a.year < 1900 || a.year > 9998)
        return Result::Fail(QStringLiteral("请输入要统计的年份"));
    const int side = a.direction == 1 ? 1 : -1;
    const QString d = QString::number(side);
    AnlySql q(c.Kind());
    q << "Select " << KeySelect(cols);
    for (int m = 1; m <= 12; ++m) {
        const QString month = QString::number(m);
        q << ", Sum(Case When Month(S.BillDate) = " << month << " Then " << d << "*S.Amount*S.IOType End) As Amount"
          << month << ", Sum(Case When Month(S.BillDate) = " << month << " Then " << d << "*S.SumP*S.IOType End) As Sum"
          << month;
    }
    q << ", Sum(" << d << "*S.Amount*S.IOType) As Amount, Sum(" << d << "*S.SumP*S.IOType) As TotalPrice"
      << ", Max(Coalesce(NullIf(S.CLName, ''), S.CLCode)) As Name, Sum(" << d << "*S.SumP*S.IOType) As SumCount From ";
    Source(q, side, QDateTime(QDate(a.year, 1, 1), QTime(0, 0)), QDateTime(QDate(a.year + 1, 1, 1), QTime(0, 0)));
    q << " Where 1 = 1";
    q.AndPiece(a.fieldSqlCon);
    q << " Group By " << KeyGroup(cols) << " Order By " << cols.join(QStringLiteral(", "));
    if (const Result o = OpenAndLoad(c, q, a, out, grid); !o)
        return o;
    return Result::Ok();
}

// One row per group of the period's lines in the direction of the side
// (purchases into stock, sales out of it): the highest, lowest and plain
// average price, and the party of the line at the highest and at the lowest
// price (the earliest such line of the group, then the first entered).
// Lines without a price take no part. Three temporary views of the
// operator (t_cjP, t_cjIO, t_cjSum + the operator's number), dropped at the
// end of the run whatever its outcome.
Result AnlyIOPrice(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    QStringList cols;
    if (const Result r = GroupColumns(a.groupFields, cols); !r)
        return r;
    const int side = a.direction == 1 ? 1 : -1;
    QDateTime from, before;
    PanelRange(a, from, before);
    const QString p = AnlyWorkName(QStringLiteral("t_cjP"), a.userId, QString());
    const QString io = AnlyWorkName(QStringLiteral("t_cjIO"), a.userId, QString());
    const QString sum = AnlyWorkName(QStringLiteral("t_cjSum"), a.userId, QString());
    ViewsOfRun views(c, {p, io, sum});

    AnlySql vp(c.Kind());
    vp << "Select " << KeySelect(cols) << ", S.IOType As IOType, Max(S.Price) As maxprice, Min(S.Price) As minprice, "
       << "Avg(S.Price) As avgprice From ";
    Source(vp, side, from, before);
    vp << " Where S.IOType = " << QString::number(side);
    vp.AndPiece(a.fieldSqlCon);
    vp << " Group By " << KeyGroup(cols) << ", S.IOType";
    if (const Result r = AnlyTempView(c, p, vp.Sql()); !r)
        return r;

    AnlySql vio(c.Kind());
    vio << "Select " << KeySelect(cols) << ", S.IOType As IOType, S.Price As Price, S.Vender As Vender, "
        << "S.Customer As Customer, Row_Number() Over (Partition By " << KeyGroup(cols) << ", S.IOType, S.Price "
        << "Order By S.BillDate, S.LineID) As PickNo From ";
    Source(vio, side, from, before);
    vio << " Where S.IOType = " << QString::number(side) << " And S.Price Is Not Null";
    vio.AndPiece(a.fieldSqlCon);
    if (const Result r = AnlyTempView(c, io, vio.Sql()); !r)
        return r;

    AnlySql vs(c.Kind());
    vs << "Select C.*, A.Vender As MaxVender, A.Customer As MaxCustomer, B.Vender As MinVender, "
       << "B.Customer As MinCustomer From " << p << " C Left Join " << io << " A On " << KeyMatch(cols, QStringLiteral("A"), QStringLiteral("C"))
       << " And A.IOType = C.IOType And A.Price = C.maxprice And A.PickNo = 1 Left Join " << io << " B On "
       << KeyMatch(cols, QStringLiteral("B"), QStringLiteral("C"))
       << " And B.IOType = C.IOType And B.Price = C.minprice And B.PickNo = 1";
    if (const Result r = AnlyTempView(c, sum, vs.Sql()); !r)
        return r;

    AnlySql q(c.Kind());
    q << "Select * From " << sum << " Order By " << cols.join(QStringLiteral(", "));
    if (const Result o = OpenAndLoad(c, q, a, out, grid); !o)
        return o;
    return Result::Ok();
}

// What was bought and what was sold in the same period, one row per group,
// in the operator's copy of Anly_CKCJB: QCAmount, QCSumPrice the purchased
// quantity and its cost (Amount * CostPrice), QMAmount, QMSumPrice the sold
// quantity and its value (Amount * Price), each a signed sum; BQAmount,
// BQSumPrice sold minus purchased; BQCusVal1 sold per purchased quantity and
// BQCusVal2 the margin on the sales value, 0 where their base is 0. One
// statement fills the table; the panel's own date condition is not used.
Result AnlyGXCJB(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    QStringList cols;
    if (const Result r = GroupColumns(a.groupFields, cols); !r)
        return r;
    QDateTime from, before;
    PanelRange(a, from, before);
    QString t;
    if (const Result r = AnlyWorkTable(c, QStringLiteral("Anly_CKCJB"), a.userId, QString(), t); !r)
        return r;
    AnlySql q(c.Kind());
    q << "Insert Into " << t << " (" << cols.join(QStringLiteral(", "))
      << ", QCAmount, QCSumPrice, QMAmount, QMSumPrice, BQAmount, BQSumPrice, BQCusVal1, BQCusVal2) Select "
      << cols.join(QStringLiteral(", ")) << ", QC, QCS, QM, QMS, QM - QC, QMS - QCS, "
      << "Case When QC <> 0 Then QM / QC Else 0 End, Case When QMS <> 0 Then (QMS - QCS) / QMS Else 0 End From (Select "
      << KeySelect(cols) << ", Sum(Case When S.Side = 1 Then S.Amount*S.IOType Else 0 End) As QC, "
      << "Sum(Case When S.Side = 1 Then S.Amount*S.CostPrice*S.IOType Else 0 End) As QCS, "
      << "Sum(Case When S.Side = -1 Then -1*S.Amount*S.IOType Else 0 End) As QM, "
      << "Sum(Case When S.Side = -1 Then -1*S.Amount*S.Price*S.IOType Else 0 End) As QMS From (";
    SideLines(q, 1, from, before);
    q << " Union All ";
    SideLines(q, -1, from, before);
    q << ") S Where 1 = 1";
    q.AndPiece(a.fieldSqlCon);
    q << " Group By " << KeyGroup(cols) << ") G";
    if (const Result r = q.Exec(c); !r)
        return r;
    AnlySql s(c.Kind());
    s << "Select T.*, Coalesce(NullIf(T.CLName, ''), T.CLCode) As Name, T.QMSumPrice As SumCount From " << t << " T Order By "
      << cols.join(QStringLiteral(", "));
    if (const Result o = OpenAndLoad(c, s, a, out, grid); !o)
        return o;
    TotalsRatio(grid, "BQCusVal1", "QMAmount", "QCAmount", 1);
    TotalsRatio(grid, "BQCusVal2", "BQSumPrice", "QMSumPrice", 1);
    return Result::Ok();
}

// The bounds of a period comparison: the chosen month or quarter of the
// year (current) and the one before it in the same year (previous), each
// half-open. False when there is no earlier period in the year.
bool ComparisonBounds(int year, int period, bool quarters, QDate& prevStart, QDate& curStart, QDate& curEnd)
{
    const int months = quarters ? 3 : 1;
    const int count = quarters ? 4 : 12;
    if (period < 2 || period > count || year < 1900 || year > 9998)
        return false;
    curStart = QDate(year, (period - 1) * months + 1, 1);
    prevStart = curStart.addMonths(-months);
    curEnd = curStart.addMonths(months);
    return true;
}

// The quantity and amount of each group in the chosen month or quarter
// (SumAmount, SumPrice) beside those of the one before it (PreAmount,
// PreSumPrice), their increases and the changes in per cent, in the
// operator's copy of Anly_IOAmountByPeriod; a change over an earlier figure
// of 0 has no percentage (Null), and neither has the totals row then. One
// statement fills the table. Name and SumCount (the goods name and the
// period's amount) feed the chart.
Result AnlyIOAmountByPeriod(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    QStringList cols;
    if (const Result r = GroupColumns(a.groupFields, cols); !r)
        return r;
    if (a.period == 0)
        return Result::Fail(QStringLiteral("请选择时期"));
    if (a.year < 1900 || a.year > 9998)
        return Result::Fail(QStringLiteral("请输入要统计的年份"));
    const bool quarters = a.conKind == 6;
    QDate prevStart, curStart, curEnd;
    if (!ComparisonBounds(a.year, a.period, quarters, prevStart, curStart, curEnd))
        return Result::Fail(quarters ? QStringLiteral("第一季度在本年没有上一季度可比较，请选择其他季度")
                                     : QStringLiteral("一月在本年没有上一月可比较，请选择其他月份"));
    const int side = a.direction == 1 ? 1 : -1;
    const QString d = QString::number(side);
    QString t;
    if (const Result r = AnlyWorkTable(c, QStringLiteral("Anly_IOAmountByPeriod"), a.userId, QString(), t); !r)
        return r;
    AnlySql q(c.Kind());
    q << "Insert Into " << t << " (" << cols.join(QStringLiteral(", "))
      << ", PreAmount, PreSumPrice, SumAmount, SumPrice, IncAmount, IncSumPrice, PerAmount, PerSumPrice) Select "
      << cols.join(QStringLiteral(", ")) << ", PA, PS, CA, CS, CA - PA, CS - PS, "
      << "Case When PA <> 0 Then 100 * (CA - PA) / PA End, Case When PS <> 0 Then 100 * (CS - PS) / PS End From (Select "
      << KeySelect(cols) << ", Sum(Case When S.BillDate < ";
    q.Value(QDateTime(curStart, QTime(0, 0)));
    q << " Then " << d << "*S.Amount*S.IOType Else 0 End) As PA, Sum(Case When S.BillDate < ";
    q.Value(QDateTime(curStart, QTime(0, 0)));
    q << " Then " << d << "*S.SumP*S.IOType Else 0 End) As PS, Sum(Case When S.BillDate >= ";
    q.Value(QDateTime(curStart, QTime(0, 0)));
    q << " Then " << d << "*S.Amount*S.IOType Else 0 End) As CA, Sum(Case When S.BillDate >= ";
    q.Value(QDateTime(curStart, QTime(0, 0)));
    q << " Then " << d << "*S.SumP*S.IOType Else 0 End) As CS From ";
    Source(q, side, QDateTime(prevStart, QTime(0, 0)), QDateTime(curEnd, QTime(0, 0)));
    q << " Where 1 = 1";
    q.AndPiece(a.fieldSqlCon);
    q << " Group By " << KeyGroup(cols) << ") G";
    if (const Result r = q.Exec(c); !r)
        return r;
    AnlySql s(c.Kind());
    s << "Select T.*, Coalesce(NullIf(T.CLName, ''), T.CLCode) As Name, T.SumPrice As SumCount From " << t << " T Order By "
      << cols.join(QStringLiteral(", "));
    if (const Result o = OpenAndLoad(c, s, a, out, grid); !o)
        return o;
    TotalsRatio(grid, "PerAmount", "IncAmount", "PreAmount", 100);
    TotalsRatio(grid, "PerSumPrice", "IncSumPrice", "PreSumPrice", 100);
    return Result::Ok();
}

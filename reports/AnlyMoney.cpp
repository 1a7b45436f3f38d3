// The money analyses: the balances of the cash and bank accounts over a
// period, the receivables and payables of the parties over a period, and
// the ageing of their open amounts. Each fills the operator's copy of its
// work table with every value bound, and leaves the table's rows (with Name
// and SumCount for the chart) as its result, which the frame loads into the
// grid.
#include "reports/AnlyMoney.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimals.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlySql.h"
#include "reports/AnlyWork.h"
#include "reports/RptQuery.h"
#include <QHash>
#include <array>
#include <vector>

namespace {

Result Failed(const Result& r, const QString& what)
{
    return Result::Fail(what + QStringLiteral("：") + r.reason, r.number);
}

Result Failed(db::Connection& c, const QString& what)
{
    return Result::Fail(what + QStringLiteral("：") + c.LastError());
}

// The period of the panel as half-open bounds: from the start of the first
// business day to the start of the day after the last one.
QDateTime PeriodFrom(const AnlyArgs& a)
{
    const QDate d = a.start.isValid() ? a.start.date() : QDate(1900, 1, 1);
    return RptDayStart(d, a.dayTimeStart);
}

QDateTime PeriodTo(const AnlyArgs& a)
{
    const QDate d = a.end.isValid() ? a.end.date() : a.Today();
    return RptDayStart(d.addDays(1), a.dayTimeStart);
}

Result OpenResult(db::Connection& c, const AnlySql& s, AnlyOutput& out, const QString& what)
{
    Result r;
    db::RecordsetPtr rs = s.Open(c, &r);
    if (!rs)
        return Failed(r, what);
    out.rs = rs;
    return Result::Ok();
}

} // namespace

// ---- cash and bank accounts

Result AnlyBankIO(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel*)
{
    QString t;
    if (Result r = AnlyWorkTable(c, QStringLiteral("Anly_BankSumByPeriod"), a.userId, QString(), t); !r)
        return r;
    const QDateTime from = PeriodFrom(a), to = PeriodTo(a);
    // One row per account of the list, its sums from one grouped pass over
    // the movements before the period's end: before the start (opening),
    // inside the period (in, out) and all of them (closing). An account
    // without movements keeps its zeros; movements of an account that is
    // not listed are not shown.
    AnlySql fill(c.Kind());
    fill << "Insert Into " << t
         << " (OrderNo, AccountName, BankAccount, QCMoney, BQMoneyIn, BQMoneyOut, QMMoney) "
            "Select B.OrderNo, B.Name, B.BankAccount, Coalesce(S.QC, 0), Coalesce(S.BIn, 0), Coalesce(S.BOut, 0), "
            "Coalesce(S.QM, 0) From Pub_Bank B Left Join (Select AccountName, Sum(Case When BillDate < ";
    fill.Value(from) << " Then TotalPriceReal Else 0 End) As QC, Sum(Case When BillDate >= ";
    fill.Value(from) << " Then TotalPriceIn Else 0 End) As BIn, Sum(Case When BillDate >= ";
    fill.Value(from) << " Then TotalPriceOut Else 0 End) As BOut, Sum(TotalPriceReal) As QM From v_sfbUnion Where ";
    fill << "BillDate < ";
    fill.Value(to) << " Group By AccountName) S On S.AccountName = B.Name";
    if (Result r = fill.Exec(c); !r)
        return Failed(r, QStringLiteral("统计现金银行账户的余额"));
    AnlySql result(c.Kind());
    result << "Select T.*, T.AccountName As Name, T.QMMoney As SumCount From " << t << " T Order By T.OrderNo, T.ID";
    return OpenResult(c, result, out, QStringLiteral("读取现金银行账户的余额"));
}

// ---- receivables and payables

Result AnlyYSF(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel*)
{
    QString t;
    if (Result r = AnlyWorkTable(c, QStringLiteral("Anly_YSF"), a.userId, QString(), t); !r)
        return r;
    const QString p = a.direction == 1 ? QStringLiteral("Customer") : QStringLiteral("Vender");
    const QDateTime from = PeriodFrom(a), to = PeriodTo(a);
    // One row per party with a row before the period's end: the opening
    // balance before the period, what arose and what was settled in it, the
    // closing balance over all of them. Every sum keeps its sign, so that
    // returns and credit notes lower what arose.
    AnlySql fill(c.Kind());
    // (The differences are taken of the sums, once a party.)
    fill << "Insert Into " << t << " (" << p << ", QCMoney, BQMoney, BQSFMoney, QMMoney) Select " << p
         << ", Sum(Case When BillDate < ";
    fill.Value(from) << " Then TotalPriceIn Else 0 End) - Sum(Case When BillDate < ";
    fill.Value(from) << " Then TotalPriceOut Else 0 End), Sum(Case When BillDate >= ";
    fill.Value(from) << " Then TotalPriceIn Else 0 End), Sum(Case When BillDate >= ";
    fill.Value(from) << " Then TotalPriceOut Else 0 End), Sum(TotalPriceIn) - Sum(TotalPriceOut) From v_ysfb Where "
                     << p << " <> '' And BillDate < ";
    fill.Value(to) << " Group By " << p;
    if (Result r = fill.Exec(c); !r)
        return Failed(r, a.direction == 1 ? QStringLiteral("统计客户的应收款") : QStringLiteral("统计供应商的应付款"));
    // The conditions of the panel's slots pick the parties shown.
    AnlySql result(c.Kind());
    result << "Select T.*, T." << p << " As Name, T.QMMoney As SumCount From " << t << " T Where 1=1";
    result.AndPiece(a.fieldSqlCon) << " Order By T." << p;
    return OpenResult(c, result, out, QStringLiteral("读取应收应付款"));
}

// ---- ageing

Result AnlySFB(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel*)
{
    QString t;
    if (Result r = AnlyWorkTable(c, QStringLiteral("Anly_SFB"), a.userId, QString(), t); !r)
        return r;
    const bool vendor = a.direction == -1;
    const QString p = vendor ? QStringLiteral("Vender") : QStringLiteral("Customer");
    // The open amount of every bill of the side that is not void, a return
    // counted against its party, summed per party, bill date and payment
    // term (an empty term counts 0); the conditions of the panel's slots
    // pick the bills.
    AnlySql bills(c.Kind());
    bills << "Select " << p << " As P, BillDate, Coalesce(SFKTimeLimit, 0) As Term, Sum(Case When OrderType In "
          << (vendor ? "(33)" : "(42)")
          << " Then -1 Else 1 End * (Coalesce(TotalPrice, 0) - Coalesce(YSFMoney, 0))) As W From JXC_IOCK Where "
             "OrderType In "
          << (vendor ? "(31, 33)" : "(41, 42, 48)") << " And Coalesce(FlagE, 0) > -1 And " << p << " <> ''";
    bills.AndPiece(a.fieldSqlCon) << " Group By " << p << ", BillDate, Coalesce(SFKTimeLimit, 0) Order By " << p;
    Result r;
    db::RecordsetPtr rs = bills.Open(c, &r);
    if (!rs)
        return Failed(r, vendor ? QStringLiteral("读取供应商的单据") : QStringLiteral("读取客户的单据"));

    // Every open amount into exactly one bucket of its party, parties in
    // the order of the bills; a party is one as the engine compares texts
    // (the server without regard to case).
    struct Row {
        QString party;
        std::array<double, 9> days{};
        double total = 0;
    };
    std::vector<Row> rows;
    QHash<QString, size_t> index;
    const QDate today = a.Today();
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString party = rs->Text(QStringLiteral("P"));
        const QString key = c.Kind() == db::KindServer ? party.toCaseFolded() : party;
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            it = index.insert(key, rows.size());
            rows.push_back(Row{party, {}, 0});
        }
        const QDate billDate = rs->Value(QStringLiteral("BillDate")).toDate();
        const auto term = static_cast<long long>(rt::Val(rs->Text(QStringLiteral("Term"))));
        const double w = rt::Val(rs->Text(QStringLiteral("W")));
        Row& row = rows[*it];
        row.days[size_t(AgeingBucket(AgeingDays(billDate, term, today)))] += w;
        row.total += w;
    }
    rs.reset();

    if (!rows.empty()) {
        if (!c.BeginTrans())
            return Failed(c, QStringLiteral("写入帐龄分析"));
        const QString insert = QStringLiteral("Insert Into ") + t + QStringLiteral(" (") + p +
                               QStringLiteral(", Days1, Days2, Days3, Days4, Days5, Days6, Days7, Days8, Days9, "
                                              "TotalMoney) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const Row& row : rows) {
            QVariantList v{row.party};
            for (double d : row.days)
                v << rt::RoundAway(d, rt::kMoneyScale);
            v << rt::RoundAway(row.total, rt::kMoneyScale);
            if (!c.Execute(insert, v)) {
                const Result failed = Failed(c, QStringLiteral("写入帐龄分析"));
                c.RollbackTrans();
                return failed;
            }
        }
        if (!c.CommitTrans())
            return Failed(c, QStringLiteral("写入帐龄分析"));
    }
    AnlySql result(c.Kind());
    result << "Select T.*, T." << p << " As Name, T.TotalMoney As SumCount From " << t << " T Order By T.ID";
    return OpenResult(c, result, out, QStringLiteral("读取帐龄分析"));
}

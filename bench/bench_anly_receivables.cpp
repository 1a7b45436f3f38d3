// The receivables analysis against the raw engine, in the same run: N bill
// rows of the customers (sales, returns and credit notes in JXC_IOCK, one in
// ten a receipt in JXC_SFB) over 5,000 customers and 400 days; the analysis
// of the last 30 days run through the frame (the operator's work table
// filled, read back and loaded into a report grid with its totals row)
// beside one raw GROUP BY with the same conditional sums over the same view,
// stepped through the sqlite3 C API (or read through libpq on the server of
// VELBO_TEST_PG), every value made a QString and kept in rows.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/AnlyBuilders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::Pair;
using bench::Seconds;

bool run(db::Connection& c, const QString& sql)
{
    if (c.Execute(sql))
        return true;
    std::printf("statement failed: %s\n%s\n", qPrintable(c.LastError()), qPrintable(sql));
    return false;
}

// N rows: nine in ten a sales bill (one in twenty of them a return, one in
// fifty a credit note of negative total), one in ten a receipt, dated over
// the last 400 days.
bool fill(db::Connection& c, int rows)
{
    const int receipts = rows / 10, bills = rows - receipts;
    db::Transaction t(c);
    const bool server = c.Kind() == db::KindServer;
    const QString day = server ? QStringLiteral("(date_trunc('day', now()) - make_interval(0, 0, 0, g % 400) + make_interval(0, 0, 0, 0, 0, g % 600))")
                               : QStringLiteral("datetime('now', 'start of day', '-' || (g % 400) || ' days', '+' || (g % 600) || ' minutes')");
    auto series = [server](int last, const QString& insert, const QString& select) {
        return server ? insert + u' ' + select + QStringLiteral(" From generate_series(0, %1) g").arg(last)
                      : QStringLiteral("With Recursive s(g) As (Select 0 Union All Select g + 1 From s Where g < %1) ").arg(last)
                            + insert + u' ' + select + QStringLiteral(" From s");
    };
    if (!run(c, series(bills - 1,
                       QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, FlagE, Customer, TotalPrice, YSFMoney)"),
                       QStringLiteral("Select g, Case When g % 20 = 7 Then 42 Else 41 End, 'XS' || g, %1, 0, '客户' || (g % 5000), "
                                      "Case When g % 50 = 3 Then -((g % 90) + 10) Else (g % 900) + 100 End, 0")
                           .arg(day))))
        return false;
    if (!run(c, series(receipts - 1,
                       QStringLiteral("Insert Into JXC_SFB (ID, OrderType, Code, BillDate, FlagE, Customer, TotalPrice, InAccount)"),
                       QStringLiteral("Select g, 81, 'SK' || g, %1, 0, '客户' || (g % 5000), (g % 700) + 50, '现金'").arg(day))))
        return false;
    return t.Commit() && c.Execute(QStringLiteral("Analyze"));
}

AnlyArgs lastMonth()
{
    AnlyArgs a;
    const QDate today = QDate::currentDate();
    a.start = QDateTime(today.addDays(-29), QTime(0, 0));
    a.end = QDateTime(today, QTime(0, 0));
    a.gridType = 83;
    a.userId = 1;
    a.zj = true;
    return a;
}

// The same sums in one statement, as the engine takes it.
QString rawStatement(db::Connection& c)
{
    const AnlyArgs a = lastMonth();
    const QString from = db::Connection::Quote(QDateTime(a.start.date(), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QString to = db::Connection::Quote(QDateTime(a.end.date().addDays(1), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Plain SQL of both engines as it stands (no translation).
    Q_UNUSED(c);
    return (QStringLiteral("Select Customer, Sum(Case When BillDate < %1 Then TotalPriceIn - TotalPriceOut Else 0 End) As QC, "
                                      "Sum(Case When BillDate >= %1 Then TotalPriceIn Else 0 End) As BQ, "
                                      "Sum(Case When BillDate >= %1 Then TotalPriceOut Else 0 End) As BQSF, "
                                      "Sum(TotalPriceIn - TotalPriceOut) As QM From v_ysfb "
                                      "Where Customer <> '' And BillDate < %2 Group By Customer Order By Customer")
                           .arg(from, to));
}

void setUpGrid(grid::GridModel& g)
{
    const QStringList money{QStringLiteral("QCMoney"), QStringLiteral("BQMoney"), QStringLiteral("BQSFMoney"),
                            QStringLiteral("QMMoney")};
    g.SetCols(2 + money.size());
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetColKey(1, QStringLiteral("Customer"));
    g.SetColDataType(1, grid::dtString);
    for (int i = 0; i < money.size(); ++i) {
        g.SetColKey(2 + i, money.at(i));
        g.SetColDataType(2 + i, grid::dtDouble);
    }
}

double program(db::Connection& c, qint64* sink)
{
    grid::GridModel g;
    setUpGrid(g);
    AnlyOutput out;
    QElapsedTimer t;
    t.start();
    const Result r = RunAnly(c, lastMonth(), out, &g);
    const double s = Seconds(t);
    if (!r || g.Rows() < 5000) {
        std::printf("  the analysis failed or shows %d rows: %s\n", g.Rows(), qPrintable(r.reason));
        return -1;
    }
    *sink += g.TextMatrix(g.Rows() - 1, 2).size();
    return s;
}

void measure(bench::Results& results, const QString& kind, db::Connection& c, int rows, int reps,
             const std::function<double()>& raw, qint64* sink)
{
    const QString what = QStringLiteral("receivables over %1 bill rows").arg(bench::Thousands(rows));
    const Pair p = bench::Alternate(qPrintable(what), reps, [&] { return program(c, sink); }, raw);
    results.Time(what + QStringLiteral(", ") + kind, p, 1.5,
                 QStringLiteral("work table, result and grid beside one raw GROUP BY with conditional sums"));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir state;
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QCoreApplication app(argc, argv);
    bench::Options o;
    o.rows = 1000000;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int rows = o.rows;
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");

    bench::Results results;
    qint64 sink = 0;
    std::printf("bench_anly_receivables: %s bill rows; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(rows)), o.reps, qPrintable(bench::LoadAverage()));
    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    const bench::FillSet filled = [&](db::Connection& c) { return fill(c, rows); };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("receivables.sys"));
        auto c = bench::NewFileSet(file, filled);
        if (!c) {
            results.Failed(QStringLiteral("receivables, SQLite"), QStringLiteral("≤ 1.5× raw"));
        } else {
            const QStringList pragmas = bench::ProgramPragmas(*c);
            const QString raw = rawStatement(*c);
            std::printf("SQLite (%s):\n  %s\n", qPrintable(file), qPrintable(raw));
            measure(results, QStringLiteral("SQLite"), *c, rows, o.reps,
                    [&] { return bench::RawTextRows(file, pragmas, raw, true, &sink); }, &sink);
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbreceivables"));
        auto c = bench::NewServerSet(pg, name, filled);
        if (!c) {
            results.Failed(QStringLiteral("receivables, PostgreSQL"), QStringLiteral("≤ 1.5× raw"));
        } else {
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            const QString raw = rawStatement(*c);
            std::printf("PostgreSQL (database %s):\n  %s\n", qPrintable(name), qPrintable(raw));
            measure(results, QStringLiteral("PostgreSQL"), *c, rows, o.reps,
                    [&] { return bench::RawPgTextRows(conninfo, raw, &sink); }, &sink);
            bench::DropServerSet(std::move(c), name);
        }
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server figures are left out\n");
    }
    results.PrintSummary(QStringLiteral("Receivables against the raw engine (median of %1, alternating)").arg(o.reps));
    if (sink == 42) std::printf(" ");
    return 0;
}

// The stock balance (商品库存统计, per goods, and 分仓库存统计, per warehouse)
// over N stock bill lines against the raw engine, in the same run: the
// builder run whole (its grouped statement into the operator's temporary
// work table, the result read and loaded into the report grid with its grand
// total) beside one raw GROUP BY over the lines joined with their headers
// with the same conditional sums (opening, in, out, each as quantity, value
// and user value), its rows read whole through the sqlite3 C API (or libpq
// on the server of VELBO_TEST_PG). The lines are purchases, sales, returns
// and transfers of 2,000 goods in two warehouses over two years.
#include "BenchSupport.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "reports/AnlyFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::Pair;
using bench::Seconds;

// The report window used by both sides: programRun hands it to the builder and rawStatement writes
// it into its conditions, so a change here moves both together. Both dates lie inside the two
// years fill covers (2025-01-01 plus 0 to 729 days, so up to 2026-12-31). That leaves lines before
// the window for the opening sums and lines after it for the end condition to drop.
const QDateTime kStart(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2026, 6, 30), QTime(23, 59, 59));

bool run(db::Connection& c, const QString& sql)
{
    if (c.Execute(sql))
        return true;
    std::printf("statement failed: %s\n%s\n", qPrintable(c.LastError()), qPrintable(sql));
    return false;
}

// N lines, ten a bill; bill g of type 31, 41, 33, 42 or 57 by g % 10, dated
// over 2025 and 2026.
bool fill(db::Connection& c, int lines)
{
    const int bills = (lines + 9) / 10;
    db::Transaction t(c);
    const bool server = c.Kind() == db::KindServer;
    // make_interval takes its arguments by position (years, months, weeks, days, hours), so the
    // zeros in front matter. Both dialects give the same moment: bill 731 falls on 2025-01-02 at
    // 11:00, from 731 % 730 = 1 and 731 % 24 = 11.
    const QString day = server ? QStringLiteral("(timestamp '2025-01-01' + make_interval(0, 0, 0, g % 730, g % 24))")
                               : QStringLiteral("datetime('2025-01-01', '+' || (g % 730) || ' days', '+' || (g % 24) || ' hours')");
    // Of twenty bills in a row ten are type 31, six 41, two 33, one 42 and one 57. In the texts
    // passed through arg, the space after each modulo sign must stay, because a percent sign
    // directly followed by a digit would be taken as a placeholder.
    const QString type = QStringLiteral("(Case When g % 10 < 5 Then 31 When g % 10 < 8 Then 41 When g % 10 = 8 Then 33 "
                                        "When g % 20 = 9 Then 42 Else 57 End)");
    // Builds an insert fed by the numbers 0 to last, both included, so callers pass their count
    // less one. The select text must come without a From clause and may refer only to g, the one
    // column both number sources offer.
    auto series = [server](int last, const QString& insert, const QString& select) {
        return server ? insert + u' ' + select + QStringLiteral(" From generate_series(0, %1) g").arg(last)
                      : QStringLiteral("With Recursive s(g) As (Select 0 Union All Select g + 1 From s Where g < %1) ").arg(last)
                            + insert + u' ' + select + QStringLiteral(" From s");
    };
    // Bill 0 and every 97th after it get FlagE -1, so the FlagE condition of the raw statement has
    // rows to reject.
    if (!run(c, series(bills - 1, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, FlagE)"),
                       QStringLiteral("Select g, %1, 'B' || g, %2, Case When g % 97 = 0 Then -1 Else 0 End").arg(type, day))))
        return false;
    // A line's direction follows its bill's type (transfers: out of 总仓
    // into 分仓 by the line's number).
    const QString bill = QStringLiteral("Cast(g / 10 As Integer)");
    const QString billType = QString(type).replace(QStringLiteral("g %"), bill + QStringLiteral(" %"));
    const QString io = QStringLiteral("(Case When %1 In (31, 42) Then 1 When %1 In (41, 33) Then -1 "
                                      "When g % 2 = 0 Then -1 Else 1 End)")
                           .arg(billType);
    const QString warehouse = QStringLiteral("(Case When %1 = 57 And g % 2 = 1 Then '分仓' When g % 5 = 0 Then '分仓' Else '总仓' End)")
                                  .arg(billType);
    // XHType changes with g % 7 while the goods code repeats every 2,000 lines, so one goods code
    // spreads over up to seven groups: at most 1,900 × 7 + 100 = 13,400 groups per goods. The
    // first 100 goods have a null XHType, which gives the Coalesce in the keys something to do,
    // and every 211th line is marked deleted by EditFlag -1.
    if (!run(c, series(lines - 1,
                       QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, XHType, Unit, Amount, "
                                      "CostPrice, CusVal1, IOType, EditFlag)"),
                       QStringLiteral("Select g, 'B' || %1, %2, 'G' || (g % 2000), '商品' || (g % 2000), "
                                      "Case When g % 2000 < 100 Then Null Else 'M' || (g % 7) End, '个', (g % 7) + 1, "
                                      "2.5 + (g % 3), 1, %3, Case When g % 211 = 0 Then -1 Else 0 End")
                           .arg(bill, warehouse, io))))
        return false;
    // Analyze comes after the commit and before any timing, so the planner has statistics of the
    // full tables for both sides.
    return t.Commit() && c.Execute(QStringLiteral("Analyze"));
}

// The raw statement: the same sums of the same lines in one grouped select.
QString rawStatement(int kind, bool perWarehouse)
{
    // The text form matches what fill stores in SQLite, where dates are compared as strings; year
    // first and zero-padded, string order is time order.
    auto lit = [kind](const QDateTime& d) {
        Q_UNUSED(kind);
        return QStringLiteral("'") + d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("'");
    };
    const QString keys = perWarehouse ? QStringLiteral("Coalesce(L.CKName,''), Coalesce(L.CLCode,''), Coalesce(L.Unit,''), "
                                                       "Coalesce(L.CLName,''), Coalesce(L.XHType,'')")
                                      : QStringLiteral("Coalesce(L.CLCode,''), Coalesce(L.Unit,''), Coalesce(L.CLName,''), "
                                                       "Coalesce(L.XHType,'')");
    const QString open = QStringLiteral("H.BillDate < %1").arg(lit(kStart));
    // Types 33 and 42 are sorted by bill type and not by direction. A type 33 line carries IOType
    // -1 and still belongs here, so it lowers the incoming sum; a type 42 line carries 1 and
    // lowers the outgoing one.
    const QString in = QStringLiteral("H.BillDate >= %1 And ((L.IOType=1 And H.OrderType<>42 And H.OrderType<>52) Or "
                                      "H.OrderType=33)")
                           .arg(lit(kStart));
    const QString out = QStringLiteral("H.BillDate >= %1 And ((L.IOType=-1 And H.OrderType<>33) Or H.OrderType=42 Or "
                                       "H.OrderType=52)")
                            .arg(lit(kStart));
    QStringList sums;
    for (const QString& part : {open, in, out})
        for (const char* v : {"L.Amount*L.IOType", "L.Amount*L.CostPrice*L.IOType", "L.CusVal1*L.Amount*L.IOType"})
            sums << QStringLiteral("Sum(Case When %1 Then %2 Else 0 End)").arg(part, QLatin1String(v));
    // The per-goods form leaves out type 57, whose lines move goods between warehouses and would
    // raise both the in and the out sums. The key list fills the select, the grouping and the
    // order alike, so the three cannot drift apart.
    return QStringLiteral("Select %1, %2 From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
                          "Where Coalesce(L.EditFlag,0) > -1 And H.OrderType >= 21 And H.OrderType <= 59 "
                          "And Coalesce(H.FlagE,0) > -1 And H.BillDate <= %3%4 Group By %1 Order By %1")
        .arg(keys, sums.join(QStringLiteral(", ")), lit(kEnd),
             perWarehouse ? QString() : QStringLiteral(" And H.OrderType<>57"));
}

// The builder run whole into the grid; its rows checked against the raw count.
double programRun(db::Connection& c, long gridType, grid::GridModel& g, int expectRows, qint64* sink)
{
    AnlyArgs a;
    a.start = kStart;
    a.end = kEnd;
    a.gridType = gridType;
    a.userId = 1;
    a.zj = true;
    AnlyOutput out;
    QElapsedTimer t;
    t.start();
    const Result r = RunAnly(c, a, out, &g);
    // The time is taken before the checks, so that comparing rows and printing stay out of the
    // figure. Every failure gives -1 in place of a time.
    const double s = Seconds(t);
    if (!r) {
        std::printf("  the builder failed: %s\n", qPrintable(r.reason));
        return -1;
    }
    if (!out.rs || out.rs->RecordCount() != expectRows) {
        std::printf("  the builder gave %d rows, the raw statement %d\n", out.rs ? out.rs->RecordCount() : -1, expectRows);
        return -1;
    }
    *sink += g.Rows();
    return s;
}

// Gives -1 when the count cannot be read; no result has that many rows, so programRun then reports
// each run as failed.
int rawRowCount(db::Connection& c, const QString& sql)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Count(*) From (") + sql + QStringLiteral(") q"));
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

void measure(bench::Results& results, const QString& kind, db::Connection& c, int lines, int reps,
             const std::function<double(const QString&)>& raw, qint64* sink)
{
    for (const auto& [gridType, what] : {std::pair{73L, "per goods"}, std::pair{74L, "per warehouse"}}) {
        grid::GridModel g;
        GridInitByType(&g, int(gridType));
        const QString sql = rawStatement(c.Kind(), gridType == 74);
        // The statement has a single Order By, at its end, so cutting there leaves the grouping
        // whole and spares a sort that a count does not need.
        const int rows = rawRowCount(c, sql.left(sql.indexOf(QStringLiteral(" Order By"))));
        const QString name = QStringLiteral("stock balance %1, %2 lines").arg(QLatin1String(what), bench::Thousands(lines));
        const Pair p = bench::Alternate(qPrintable(name), reps, [&] { return programRun(c, gridType, g, rows, sink); },
                                        [&] { return raw(sql); });
        results.Time(name + QStringLiteral(", ") + kind, p, 1.5,
                     QStringLiteral("%1 rows into the grid, beside one raw GROUP BY with the same conditional sums, read whole")
                         .arg(rows));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir state;
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QCoreApplication app(argc, argv);
    bench::Options o;
    o.rows = 1000000;
    o.reps = 3;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int lines = o.rows;

    QTemporaryDir prog;
    if (!bench::UseProgramCopy(prog.path(), QStringLiteral(VELBO_BUILT_PROGRAM)))
        return 1;
    // Must come before measure, which lays out its grids by type through GridInitByType.
    InitGridDispFromDB();
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");

    bench::Results results;
    qint64 sink = 0;
    std::printf("bench_anly_stock: %s lines; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(lines)), o.reps, qPrintable(bench::LoadAverage()));
    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    const bench::FillSet filled = [&](db::Connection& c) { return fill(c, lines); };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("stock.sys"));
        auto c = bench::NewFileSet(file, filled);
        if (!c) {
            results.Failed(QStringLiteral("stock balance, SQLite"), QStringLiteral("≤ 1.5× raw"));
        } else {
            const QStringList pragmas = bench::ProgramPragmas(*c);
            std::printf("SQLite (%s):\n", qPrintable(file));
            measure(results, QStringLiteral("SQLite"), *c, lines, o.reps,
                    [&](const QString& sql) { return bench::RawTextRows(file, pragmas, sql, true, &sink); }, &sink);
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbanly"));
        auto c = bench::NewServerSet(pg, name, filled);
        if (!c) {
            results.Failed(QStringLiteral("stock balance, PostgreSQL"), QStringLiteral("≤ 1.5× raw"));
        } else {
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            std::printf("PostgreSQL (database %s):\n", qPrintable(name));
            measure(results, QStringLiteral("PostgreSQL"), *c, lines, o.reps,
                    [&](const QString& sql) { return bench::RawPgTextRows(conninfo, sql, &sink); }, &sink);
            // The connection is handed over with the name, since PostgreSQL refuses to drop a
            // database that still has a session on it.
            bench::DropServerSet(std::move(c), name);
        }
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server runs are left out\n");
    }
    results.PrintSummary(QStringLiteral("Stock balance against the raw engine (median of %1, alternating)").arg(o.reps));
    // Using the sink's value keeps the compiler from treating the rows read as unused work.
    if (sink == 42) std::printf(" ");
    return 0;
}

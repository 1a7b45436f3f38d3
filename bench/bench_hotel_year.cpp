// The hospitality year comparison against the raw engine, in the same run: N
// consumption lines over the three years up to this one (one in five a room
// fee, the rest goods), the comparison of this year and the year before run
// through the frame (its work table emptied and filled in one transaction,
// read back and loaded into a report grid) beside one raw GROUP BY by year
// and month with the same conditional sums, stepped through the sqlite3 C
// API (or read through libpq on the server of VELBO_TEST_PG), every value
// made a QString and kept in rows.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "verticals/HotelAnalyses.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::Pair;
using bench::Seconds;

const QDate kToday(2026, 6, 15);

bool run(db::Connection& c, const QString& sql)
{
    if (c.Execute(sql))
        return true;
    std::printf("statement failed: %s\n%s\n", qPrintable(c.LastError()), qPrintable(sql));
    return false;
}

// 200 rooms; N lines dated over the three years before the end of this
// year, a room fee every fifth line.
bool fill(db::Connection& c, int rows)
{
    db::Transaction t(c);
    const bool server = c.Kind() == db::KindServer;
    auto series = [server](int last, const QString& insert, const QString& select) {
        return server ? insert + u' ' + select + QStringLiteral(" From generate_series(0, %1) g").arg(last)
                      : QStringLiteral("With Recursive s(g) As (Select 0 Union All Select g + 1 From s Where g < %1) ").arg(last)
                            + insert + u' ' + select + QStringLiteral(" From s");
    };
    if (!run(c, series(199, QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State)"),
                       QStringLiteral("Select g + 1, 'R' || g, 'R' || g, '标准间', 0"))))
        return false;
    const QString start = QStringLiteral("%1-01-01 00:00:00").arg(kToday.year() - 2);
    const QString when = server ? QStringLiteral("(date_trunc('year', timestamp '%1') + make_interval(0, 0, 0, g % 1095, 0, g % 1440))").arg(start)
                                : QStringLiteral("datetime('%1', '+' || (g % 1095) || ' days', '+' || (g % 1440) || ' minutes')").arg(start);
    if (!run(c, series(rows - 1,
                       QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, IsRoom, MtlType, Amount, "
                                      "OriginPrice, SumP, StopJS, XFDate)"),
                       QStringLiteral("Select g + 1, 'KD' || (g / 8), 'G' || (g % 300), Case When g % 5 = 0 Then '房费' Else '商品' End, "
                                      "Case When g % 5 = 0 Then 1 Else 0 End, Case When g % 5 = 0 Then 6 Else 0 End, "
                                      "(g % 3) + 1, (g % 200) + 10, ((g % 3) + 1) * ((g % 200) + 10), 1, %1")
                           .arg(when))))
        return false;
    return t.Commit() && c.Execute(QStringLiteral("Analyze"));
}

// The same sums in one statement, as the engine takes it.
QString rawStatement(db::Connection& c)
{
    const QString from = db::Connection::Quote(QStringLiteral("%1-01-01 00:00:00").arg(kToday.year() - 1));
    const QString to = db::Connection::Quote(QStringLiteral("%1-01-01 00:00:00").arg(kToday.year() + 1));
    // The month as each engine gives it best: the stored text's first seven
    // characters on SQLite, year * 100 + month on the server.
    const bool server = c.Kind() == db::KindServer;
    const QString ym = server ? QStringLiteral("(extract(year From XFDate) * 100 + extract(month From XFDate))")
                              : QStringLiteral("substr(XFDate, 1, 7)");
    return QStringLiteral("Select %1 As YM, Sum(Case When IsRoom = 1 Then 1 Else 0 End) As SumFJS, "
                          "Sum(Case When IsRoom = 1 Then SumP Else 0 End) As SumFJFY, "
                          "Sum(Case When IsRoom = 1 Then Amount Else 0 End) As SumAmount, Sum(SumP) As SumPrice "
                          "From Hotel_XFMX Where XFDate >= %2 And XFDate < %3 Group By %1 Order By %1")
        .arg(ym, from, to);
}

void setUpGrid(grid::GridModel& g)
{
    const QStringList cols{QStringLiteral("MonthEx"),    QStringLiteral("SumFJS"),     QStringLiteral("SumKFL"),
                           QStringLiteral("SumFJFY"),    QStringLiteral("PerPrice"),   QStringLiteral("SumPrice"),
                           QStringLiteral("SumFJSPre"),  QStringLiteral("SumKFLPre"),  QStringLiteral("SumFJFYPre"),
                           QStringLiteral("PerPricePre"), QStringLiteral("SumPricePre")};
    g.SetCols(1 + cols.size());
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (int i = 0; i < cols.size(); ++i) {
        g.SetColKey(1 + i, cols.at(i));
        g.SetColDataType(1 + i, grid::dtDouble);
    }
}

double program(db::Connection& c, qint64* sink)
{
    grid::GridModel g;
    setUpGrid(g);
    AnlyArgs a;
    a.gridType = kGridHotelYear;
    a.userId = 1;
    a.today = kToday;
    AnlyOutput out;
    QElapsedTimer t;
    t.start();
    const Result r = RunAnly(c, a, out, &g);
    const double s = Seconds(t);
    if (!r || g.Rows() != g.FixedRows() + 12) {
        std::printf("  the comparison failed or shows %d rows: %s\n", g.Rows(), qPrintable(r.reason));
        return -1;
    }
    *sink += g.TextMatrix(g.Rows() - 1, 6).size();
    return s;
}

void measure(bench::Results& results, const QString& kind, db::Connection& c, int rows, int reps,
             const std::function<double()>& raw, qint64* sink)
{
    const QString what = QStringLiteral("year comparison over %1 lines").arg(bench::Thousands(rows));
    const Pair p = bench::Alternate(qPrintable(what), reps, [&] { return program(c, sink); }, raw);
    results.Time(what + QStringLiteral(", ") + kind, p, 1.5,
                 QStringLiteral("work table, result and grid beside one raw GROUP BY by year and month"));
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
    InstallHotelAnalyses();

    bench::Results results;
    qint64 sink = 0;
    std::printf("bench_hotel_year: %s consumption lines; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(rows)), o.reps, qPrintable(bench::LoadAverage()));
    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    const bench::FillSet filled = [&](db::Connection& c) { return fill(c, rows); };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("hotelyear.sys"));
        auto c = bench::NewFileSet(file, filled);
        if (!c) {
            results.Failed(QStringLiteral("year comparison, SQLite"), QStringLiteral("≤ 1.5× raw"));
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
        const QString name = bench::NewServerSetName(QStringLiteral("vbhotelyear"));
        auto c = bench::NewServerSet(pg, name, filled);
        if (!c) {
            results.Failed(QStringLiteral("year comparison, PostgreSQL"), QStringLiteral("≤ 1.5× raw"));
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
    results.PrintSummary(QStringLiteral("Year comparison against the raw engine (median of %1, alternating)").arg(o.reps));
    if (sink == 42) std::printf(" ");
    return 0;
}

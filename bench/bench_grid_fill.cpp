// Grid fill against the raw engine, in the same run: a table of 10 columns
// loaded into a grid through LoadGridBySQL, at a tenth of the rows and at all
// of them, beside stepping the same statement through the sqlite3 C API and
// making a QString of every value. Also the growth of the fill from the small
// count to the large one (a linear fill grows tenfold).
// The large fill is left out when 40% of its rows already take longer than
// the cap (--grid-cap, 30 s): a fill that grows with the square of the rows
// would take minutes there. The memory a loaded grid holds per row is told
// too. With VELBO_TEST_PG set, the large fill is also run on that server
// (in a database the bench makes and drops) beside the same statement read
// through libpq into QStrings.
#include "BenchSupport.h"
#include "grids/GridLoad.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

using bench::Pair;
using bench::Seconds;

// A grid shaped as GridInitByType makes one: a caption row, a fixed column,
// one column per field keyed by its name, with the field's data type.
std::unique_ptr<grid::GridModel> shapedGrid()
{
    auto g = std::make_unique<grid::GridModel>();
    const QStringList& fields = bench::RowFields();
    const int types[] = {grid::dtLong,   grid::dtString, grid::dtString, grid::dtString,  grid::dtString,
                         grid::dtDate,   grid::dtDouble, grid::dtDouble, grid::dtBoolean, grid::dtString};
    g->SetRows(1);
    g->SetFixedRows(1);
    g->SetCols(int(fields.size()) + 1);
    g->SetFixedCols(1);
    for (int i = 0; i < fields.size(); ++i) {
        g->SetColKey(i + 1, fields[i]);
        g->SetColDataType(i + 1, types[i]);
        g->SetTextMatrix(0, i + 1, fields[i]);
    }
    return g;
}

QString selectOf(int rows) { return QStringLiteral("Select * From BenchRows Where ID <= %1").arg(rows); }

// Program: one fill of a fresh grid (the grid is made and dropped outside the time).
double programFill(db::Connection& c, int rows, qint64* sink)
{
    std::unique_ptr<grid::GridModel> g = shapedGrid();
    QElapsedTimer t;
    t.start();
    if (!LoadGridBySQL(g.get(), &c, selectOf(rows))) {
        std::printf("  fill failed: %s\n", qPrintable(c.LastError()));
        return -1;
    }
    const double s = Seconds(t);
    if (g->Rows() != rows + 1) {
        std::printf("  the grid got %d rows, %d expected\n", g->Rows() - 1, rows);
        return -1;
    }
    *sink += g->TextMatrix(rows, 2).size();
    return s;
}

// The bytes the heap hands out: the small blocks in use and the mapped ones.
double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// The bytes a loaded grid holds per row: the heap in use with the grid
// loaded and kept, less the heap in use before. (The resident size would
// tell less: the fills before this one leave freed memory in the process
// that the new grid takes up again without growing it.)
double bytesPerRow(db::Connection& c, int rows)
{
    std::unique_ptr<grid::GridModel> g = shapedGrid();
    const double before = heapInUse();
    if (!LoadGridBySQL(g.get(), &c, selectOf(rows))) return -1;
    return (heapInUse() - before) / rows;
}

void runServer(const bench::Options& o, const QString& pgText, int rows, bench::Results& results, qint64* sink)
{
    db::Connection c;
    bench::SetServer(c, pgText);
    const QString name = QStringLiteral("vbgrid_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    const QString label = QStringLiteral("%1 rows into a grid, PostgreSQL").arg(bench::Thousands(rows));
    const QString why = c.CreateDatabase(name, {});
    if (!why.isEmpty()) {
        std::printf("cannot make database %s: %s\n", qPrintable(name), qPrintable(why));
        results.Failed(label, QStringLiteral("≤ 2× raw"));
        return;
    }
    c.SetDBName(name);
    if (c.Open()) {
        std::printf("PostgreSQL (%s, database %s)\n  filling %s rows …\n", qPrintable(c.Source()), qPrintable(name),
                    qPrintable(bench::Thousands(rows)));
        if (bench::MakeRowTable(c, rows)) {
            const QString conninfo = pgText + QStringLiteral(" dbname=") + name.toLower();
            const QString sql = c.Translate(selectOf(rows));
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programFill(c, rows, sink); },
                                            [&] { return bench::RawPgTextRows(conninfo, sql, sink); });
            results.Time(label, p, 2.0, QStringLiteral("(%1 bytes a row held by the loaded grid)").arg(bytesPerRow(c, rows), 0, 'f', 0));
        } else {
            results.Failed(label, QStringLiteral("≤ 2× raw"));
        }
    } else {
        std::printf("cannot open database %s: %s\n", qPrintable(name), qPrintable(c.LastError()));
        results.Failed(label, QStringLiteral("≤ 2× raw"));
    }
    c.Close();
    c.SetDBName({});
    c.DropDatabase(name);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options o;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int large = o.gridRows, small = std::max(1, o.gridRows / 10), probe = std::max(small, o.gridRows * 2 / 5);

    QTemporaryDir tmp(o.dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-XXXXXX"))
                                      : QDir(o.dir).filePath(QStringLiteral("bench-XXXXXX")));
    if (!tmp.isValid()) {
        std::printf("cannot make a folder for the database file\n");
        return 1;
    }
    const QString file = QDir(tmp.path()).filePath(QStringLiteral("grid.sys"));
    db::Connection c;
    if (!bench::OpenProgramFile(c, file)) return 1;
    const QStringList pragmas = bench::ProgramPragmas(c);
    std::printf("bench_grid_fill: %s and %s rows x 10 columns through LoadGridBySQL; %d runs a side, alternating; load average %s\n"
                "SQLite (%s), pragmas of the program's connection, set on the raw one too:\n  %s\n",
                qPrintable(bench::Thousands(small)), qPrintable(bench::Thousands(large)), o.reps, qPrintable(bench::LoadAverage()), qPrintable(file), qPrintable(pragmas.join(u' ')));
    std::printf("  filling %s rows …\n", qPrintable(bench::Thousands(large)));
    if (!bench::MakeRowTable(c, large)) return 1;

    bench::Results results;
    qint64 sink = 0;
    auto fill = [&](int rows) {
        const QString sql = c.Translate(selectOf(rows));
        return bench::Alternate(qPrintable(QStringLiteral("%1 rows into a grid").arg(bench::Thousands(rows))), o.reps,
                                [&] { return programFill(c, rows, &sink); },
                                [&] { return bench::RawTextRows(file, pragmas, sql, true, &sink); });
    };
    // The raw read that drops every text at once, for comparison.
    auto dropped = [&](int rows, const Pair& p) {
        const QString sql = c.Translate(selectOf(rows));
        std::vector<double> t;
        for (int i = 0; i < o.reps; ++i) t.push_back(bench::RawTextRows(file, pragmas, sql, false, &sink));
        const double d = bench::Median(t);
        return QStringLiteral("(raw keeps the texts in rows; stepping and dropping them: %1 s, program %2× that)")
            .arg(d, 0, 'f', 3).arg(p.program / d, 0, 'f', 1);
    };
    const QString target = QStringLiteral("≤ 1.5× raw");
    const Pair p10 = fill(small);
    results.Time(QStringLiteral("%1 rows into a grid (LoadGridBySQL)").arg(bench::Thousands(small)), p10, 1.5,
                 p10.ok ? dropped(small, p10) : QString());

    // One fill at 40% of the large count tells whether the large one can finish.
    double probeSec = 0;
    if (large > small && probe > small && p10.ok) {
        std::printf("  one fill of %s rows to see how the time grows …", qPrintable(bench::Thousands(probe)));
        std::fflush(stdout);
        probeSec = programFill(c, probe, &sink);
        std::printf(" %.3f s\n", probeSec);
    }
    const QString growth = QStringLiteral("grid fill growth, %1 → %2 rows").arg(bench::Thousands(small), bench::Thousands(large));
    if (large <= small) {
        // nothing larger to measure
    } else if (probeSec < 0 || !p10.ok) {
        results.Failed(QStringLiteral("%1 rows into a grid (LoadGridBySQL)").arg(bench::Thousands(large)), target);
    } else if (probeSec > o.gridCapSec) {
        const double grows = probeSec / p10.program, rowsGrow = double(probe) / small;
        // time ~ rows^k, k from the two points; the large fill foreseen from
        // the probe with k, or with the square of the rows when k is larger
        // (the two points are too close to tell more)
        const double k = std::log(grows) / std::log(rowsGrow);
        const double foreseen = probeSec * std::pow(double(large) / probe, std::min(k, 2.0));
        const QString note = QStringLiteral("left out: %1 rows took %2 s (%3× the time of %4 rows; time grows as rows^%5), "
                                            "%6 rows would take at least %7 s")
                                 .arg(bench::Thousands(probe)).arg(probeSec, 0, 'f', 1).arg(grows, 0, 'f', 1).arg(bench::Thousands(small))
                                 .arg(k, 0, 'f', 1).arg(bench::Thousands(large)).arg(foreseen, 0, 'f', 0);
        results.Skipped(QStringLiteral("%1 rows into a grid (LoadGridBySQL)").arg(bench::Thousands(large)), target, note,
                        QStringLiteral("> %1 s").arg(o.gridCapSec, 0, 'f', 0));
        results.Skipped(growth, QStringLiteral("≤ 12×"), QStringLiteral("**no**: at least %1× foreseen").arg(foreseen / p10.program, 0, 'f', 0),
                        QStringLiteral("%1 s → ~%2 s").arg(p10.program, 0, 'f', 3).arg(foreseen, 0, 'f', 0));
    } else {
        const Pair p100 = fill(large);
        results.Time(QStringLiteral("%1 rows into a grid (LoadGridBySQL)").arg(bench::Thousands(large)), p100, 1.5,
                     p100.ok ? dropped(large, p100) : QString());
        if (p100.ok) results.Growth(growth, p10.program, p100.program, 12);
    }
    std::printf("  memory of a loaded grid of %s rows: %.0f bytes a row\n", qPrintable(bench::Thousands(large)), bytesPerRow(c, large));
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty())
        runServer(o, pg, large, results, &sink);
    else if (o.server)
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server fill is left out\n");
    results.PrintSummary(QStringLiteral("Grid fill against the raw engine (median of %1, alternating)").arg(o.reps));
    if (sink == 42) std::printf(" "); // keeps the reads from being left out
    return 0;
}

// The whole-set stock rebuild beside the raw GROUP BY aggregate over the
// stock-moving lines, and one pair's stock row rebuilt in a small and in a
// large set. Run by hand:
//
//   build/bench/bench_stock [--lines N] [--reps N] [--dir FOLDER] [--sqlite-only|--pg-only]
//
// N stock lines (default 1,000,000) over 100,000 warehouse/goods pairs in
// bills of 10 lines, 1% of the bills void, plus orders that move nothing.
// VELBO_TEST_PG names the server for the PostgreSQL figures (the bench makes
// its own database there and drops it after).
#include "BenchSupport.h"
#include "goods/rules/MtlStock.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::Seconds;

// The server text of VELBO_TEST_PG; empty when the figures leave the server out.
QString serverText() { return qEnvironmentVariable("VELBO_TEST_PG").trimmed(); }

// The middle figure; of an even count the upper one (bench::Median would
// take the mean of the two).
double median(std::vector<double> v)
{
    // The vector comes in by value, so the sort leaves the caller's timings in the order they were
    // taken.
    std::sort(v.begin(), v.end());
    // An empty list gives 0. Four timings 1, 2, 3, 4 give index 4 / 2 = 2, so 3; three timings 1,
    // 2, 3 give index 1, so 2.
    return v.empty() ? 0 : v[v.size() / 2];
}

// Every rebuild and check of the bench goes through here, so a failure prints its reason once and
// the caller only has to stop. diffs may be null, as for the small set, where no differences are
// counted.
bool rebuilt(db::Connection& c, bool checkOnly, QList<StockDiff>* diffs = nullptr)
{
    const Result r = RebuildStock(c, checkOnly, diffs);
    if (!r.ok)
        std::fprintf(stderr, "rebuild failed: %s\n", qPrintable(r.reason));
    return r.ok;
}

// Prints the engine's error together with the whole statement, since the fill statements are put
// together from pieces and the error alone would not show which one failed.
bool run(db::Connection& c, const QString& sql)
{
    if (c.Execute(sql))
        return true;
    std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(c.LastError()), qPrintable(sql));
    return false;
}

// The lines: line i in warehouse W(i % 100) of goods G((i / 100) % goods), bill
// B(i / 10); a third of them out. Bills of type 31, every 100th void; one
// order per 100 bills with lines of its own. With goods G0 … G(goods-1), so
// 1,000,000 lines over 1,000 goods and 10,000 lines over 10 goods both give
// 10 lines a pair: one pair's rebuild reads the same few lines in both.
bool fill(db::Connection& c, int lines, int goods = 1000)
{
    const int bills = (lines + 9) / 10;
    db::Transaction t(c);
    if (c.Kind() == db::KindServer) {
        if (!run(c, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, FlagE) Select g, 31, 'B' || g, "
                                   "Case When g % 100 = 7 Then -1 Else 0 End From generate_series(0, %1) g").arg(bills - 1)))
            return false;
        if (!run(c, QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                                   "Select g, 'B' || Cast(g / 10 As Integer), 'W' || (g % 100), 'G' || (Cast(g / 100 As Integer) % %2), (g % 7) + 1.25, "
                                   "Case When g % 3 = 0 Then -1 Else 1 End, Case When Cast(g / 10 As Integer) % 100 = 7 Then -1 Else 0 End "
                                   "From generate_series(0, %1) g").arg(lines - 1).arg(goods)))
            return false;
        // generate_series includes its end, so 100,000 bills give the 1,001 orders D0 to D1000.
        // The 10,001 order lines below run to g = 10,000, whose order is 10000 / 10 = D1000, so
        // each line has its header.
        if (!run(c, QStringLiteral("Insert Into JXC_Order (ID, OrderType, Code) Select g, 11, 'D' || g From generate_series(0, %1) g").arg(bills / 100)))
            return false;
        if (!run(c, QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, CKName, CLCode, Amount, IOType) Select g, 'D' || Cast(g / 10 As Integer), "
                                   "'W' || (g % 100), 'G' || (Cast(g / 100 As Integer) % %2), 5, -1 From generate_series(0, %1) g").arg(lines / 100).arg(goods)))
            return false;
    } else {
        // Stands in for generate_series on the file engine: it counts from 0 to %1, both included.
        // Each use fills %1 with its own last number.
        const QString series = QStringLiteral("With Recursive s(g) As (Select 0 Union All Select g + 1 From s Where g < %1) ");
        if (!run(c, series.arg(bills - 1) + QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, FlagE) Select g, 31, 'B' || g, "
                                                          "Case When g % 100 = 7 Then -1 Else 0 End From s")))
            return false;
        // The literal is filled on its own before it is joined to the series. %2 is the only place
        // marker in it, so the one arg(goods) lands there; the "% 100" and "% 7" have a blank
        // after the sign and are left alone.
        if (!run(c, series.arg(lines - 1) +
                        QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                                       "Select g, 'B' || Cast(g / 10 As Integer), 'W' || (g % 100), 'G' || (Cast(g / 100 As Integer) % %2), (g % 7) + 1.25, "
                                       "Case When g % 3 = 0 Then -1 Else 1 End, Case When Cast(g / 10 As Integer) % 100 = 7 Then -1 Else 0 End From s").arg(goods)))
            return false;
        if (!run(c, series.arg(bills / 100) + QStringLiteral("Insert Into JXC_Order (ID, OrderType, Code) Select g, 11, 'D' || g From s")))
            return false;
        if (!run(c, series.arg(lines / 100) +
                        QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, CKName, CLCode, Amount, IOType) Select g, 'D' || Cast(g / 10 As Integer), "
                                       "'W' || (g % 100), 'G' || (Cast(g / 100 As Integer) % %2), 5, -1 From s").arg(goods)))
            return false;
    }
    if (!t.Commit())
        return false;
    // Run after the commit, so the planner's statistics describe the filled tables and not empty
    // ones when the timings start.
    return run(c, QStringLiteral("Analyze"));
}

// Gives back an open connection to a new, empty set, or null after printing why. A server
// database's name goes on dropLater before the outcome is looked at, so one left half made by a
// failed creation is dropped as well. File sets are not listed there.
std::unique_ptr<db::Connection> makeSet(int kind, const QString& dir, const QString& name, QStringList* dropLater)
{
    auto c = std::make_unique<db::Connection>();
    const QString source = QStringLiteral(VELBO_SOURCE_DIR "/data/stock");
    QString why;
    if (kind == db::KindFile) {
        c->SetKind(db::KindFile);
        const QString file = QDir(dir).filePath(name + QStringLiteral(".sys"));
        why = c->CreateDatabase(file, source);
        c->SetSource(file);
    } else {
        bench::SetServer(*c, serverText());
        why = c->CreateDatabase(name, source);
        *dropLater << name;
        c->SetDBName(name);
    }
    // why is filled by a failed creation, and in that case Open is not tried. If only the opening
    // failed, why is empty and the connection's own error is printed.
    if (!why.isEmpty() || !c->Open()) {
        std::fprintf(stderr, "cannot make the set: %s\n", qPrintable(why.isEmpty() ? c->LastError() : why));
        return nullptr;
    }
    return c;
}

// The median time of one UpdateCkCLAmount over random pairs, in one transaction.
double perPair(db::Connection& c, int calls, int goods)
{
    // The fixed seed gives the same sequence of pairs in each run, so figures of two runs can be
    // compared. goods must be the number the set was filled with, or the calls would ask for goods
    // that have no lines.
    QRandomGenerator rnd(5);
    std::vector<double> times;
    db::Transaction t(c);
    for (int i = 0; i < calls; ++i) {
        clsMtl line;
        line.Code = QStringLiteral("G%1").arg(rnd.bounded(goods));
        const QString wh = QStringLiteral("W%1").arg(rnd.bounded(100));
        // The clock starts after the line and the warehouse name are made, so only the update
        // itself is measured. The commit lies outside the timings too.
        QElapsedTimer e;
        e.start();
        if (!UpdateCkCLAmount(c, wh, line).ok)
            return -1;
        times.push_back(Seconds(e));
    }
    t.Commit();
    return median(times);
}

// Times are in seconds. The difference counts start at -1, which no real count can be, so a count
// never taken is not mistaken for "no differences".
struct Figures {
    double aggregate = 0, aggregateRead = 0, rebuildFirst = 0, rebuildClean = 0, rebuildFix = 0, check = 0;
    int pairs = 0, diffsClean = -1, diffsBroken = -1, fixed = -1;
    double pairSmall = 0, pairLarge = 0;
};

// The order of the steps is part of the measurement. The first rebuild needs the stock table still
// empty, the repeated ones need it already right, and the damage comes after them. Moving a step
// changes what its figure means. On any failure it returns false and the caller prints no report.
bool benchKind(int kind, int lines, int reps, const QString& dir, QStringList* drop, Figures* f)
{
    const QString tag = kind == db::KindServer ? QStringLiteral("pg") : QStringLiteral("sqlite");
    // One random stamp is shared by both sets of a run, which keeps their names apart from sets
    // another run left behind or is using at the same time.
    const QString stamp = QString::number(QRandomGenerator::global()->generate(), 16);
    std::printf("[%s] filling %d lines ...\n", qPrintable(tag), lines);
    std::fflush(stdout);
    auto big = makeSet(kind, dir, QStringLiteral("vbbench_stk_big") + stamp, drop);
    if (!big || !fill(*big, lines))
        return false;

    // The raw aggregate: the GROUP BY over the view, evaluated whole on the engine.
    std::vector<double> agg;
    for (int r = 0; r < reps; ++r) {
        QElapsedTimer e;
        e.start();
        // The outer query reduces the result to one row, so hardly any transfer is timed, while
        // Sum(S) still makes the engine work out the sum of every pair.
        db::RecordsetPtr rs = big->OpenRecordset(QStringLiteral(
            "Select Count(*) As N, Sum(S) As T From (Select CkName, CLCode, Sum(Amount*IOType) As S From v_cjkc "
            "Group By CkName, CLCode) X"));
        if (!rs)
            return false;
        agg.push_back(Seconds(e));
        f->pairs = rs->Value(QStringLiteral("N")).toInt();
    }
    f->aggregate = median(agg);
    // The same aggregate with its rows read whole, as the rebuild reads them.
    std::vector<double> read;
    for (int r = 0; r < reps; ++r) {
        QElapsedTimer e;
        e.start();
        db::RecordsetPtr rs = big->OpenRecordset(QStringLiteral(
            "Select CkName, CLCode, Sum(Amount*IOType) As S From v_cjkc Group By CkName, CLCode"));
        if (!rs)
            return false;
        double total = 0;
        // Column 2, counted from 0, is S. Walking to the end inside the timed part makes this
        // figure include fetching every row.
        for (; !rs->Eof(); rs->MoveNext())
            total += rs->Value(2).toDouble();
        read.push_back(Seconds(e));
    }
    f->aggregateRead = median(read);

    QList<StockDiff> diffs;
    QElapsedTimer e;
    e.start();
    if (!rebuilt(*big, false, &diffs))
        return false;
    f->rebuildFirst = Seconds(e);

    std::vector<double> clean, checks;
    // Each round times a rebuild and then a check on a table the first rebuild has already put
    // right, so neither finds leftovers of an earlier step. diffsClean keeps the count of the last
    // round.
    for (int r = 0; r < reps; ++r) {
        e.start();
        if (!rebuilt(*big, false, &diffs))
            return false;
        clean.push_back(Seconds(e));
        e.start();
        if (!rebuilt(*big, true, &diffs))
            return false;
        checks.push_back(Seconds(e));
        f->diffsClean = int(diffs.size());
    }
    f->rebuildClean = median(clean);
    f->check = median(checks);

    // 1,000 broken figures and 100 missing rows: the check lists them, the rebuild mends them.
    run(*big, QStringLiteral("Update JXC_CKCJB Set Amount = Amount + 1 Where ID % 100 = 3"));
    run(*big, QStringLiteral("Delete From JXC_CKCJB Where ID % 1000 = 5"));
    if (!rebuilt(*big, true, &diffs))
        return false;
    f->diffsBroken = int(diffs.size());
    e.start();
    if (!rebuilt(*big, false, &diffs))
        return false;
    f->rebuildFix = Seconds(e);
    // This check runs outside the timed part and proves the mending: the count should have gone
    // from diffsBroken down to 0.
    if (!rebuilt(*big, true, &diffs))
        return false;
    f->fixed = int(diffs.size());

    f->pairLarge = perPair(*big, 2000, 1000);
    // Closes the large set before the small one is made, so only one of them is open during the
    // second timing.
    big.reset();

    // Rebuilt once before perPair, so that the pairs have their stock rows as they have in the
    // large set, and both timings do the same kind of work.
    auto small = makeSet(kind, dir, QStringLiteral("vbbench_stk_small") + stamp, drop);
    if (!small || !fill(*small, 10000, 10) || !rebuilt(*small, false))
        return false;
    f->pairSmall = perPair(*small, 2000, 10);
    return true;
}

void report(const char* kind, int lines, const Figures& f)
{
    const double ratio = f.aggregate > 0 ? f.rebuildClean / f.aggregate : 0;
    const double ratioFix = f.aggregate > 0 ? f.rebuildFix / f.aggregate : 0;
    const double pairRatio = f.pairSmall > 0 ? f.pairLarge / f.pairSmall : 0;
    std::printf("\n%s, %d lines, %d pairs\n", kind, lines, f.pairs);
    std::printf("  raw GROUP BY aggregate           %8.3f s  (evaluated on the engine, only a count sent back)\n", f.aggregate);
    std::printf("  raw GROUP BY aggregate, read     %8.3f s  (its rows read whole; the rebuild is %.2f x this)\n", f.aggregateRead,
                f.rebuildClean / f.aggregateRead);
    std::printf("  rebuild, empty stock table       %8.3f s  (%.2f x aggregate)\n", f.rebuildFirst, f.rebuildFirst / f.aggregate);
    std::printf("  rebuild, balances right          %8.3f s  (%.2f x aggregate; target <= 2: %s)\n", f.rebuildClean, ratio,
                ratio <= 2 ? "met" : "NOT met");
    std::printf("  rebuild, 1,100 pairs wrong       %8.3f s  (%.2f x aggregate)\n", f.rebuildFix, ratioFix);
    std::printf("  check mode                       %8.3f s  differences: %d when right, %d when broken, %d after the rebuild\n",
                f.check, f.diffsClean, f.diffsBroken, f.fixed);
    std::printf("  one UpdateCkCLAmount             %8.1f us at 10,000 lines, %.1f us at %d lines (%.2f x; target no slower, within 20%%: %s)\n",
                f.pairSmall * 1e6, f.pairLarge * 1e6, lines, pairRatio, pairRatio <= 1.2 ? "met" : "NOT met");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int lines = 1000000, reps = 3;
    bool sqlite = true, server = true;
    QString dir;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        // An option that takes a value counts only when a value follows; "--lines" as the last
        // word ends in the usage text. The lower limits also catch text that is no number: atoi
        // gives 0, which becomes 1,000 lines or 1 repeat.
        if (a == "--lines" && i + 1 < argc) lines = std::max(1000, std::atoi(argv[++i]));
        else if (a == "--reps" && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--dir" && i + 1 < argc) dir = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--sqlite-only") server = false;
        else if (a == "--pg-only") sqlite = false;
        else {
            std::printf("usage: %s [--lines N] [--reps N] [--dir FOLDER] [--sqlite-only|--pg-only]\n", argv[0]);
            return 2;
        }
    }
    // The folder and the SQLite files in it go away when main returns. Files made in a folder
    // given with --dir stay there.
    QTemporaryDir tmp(QDir::current().filePath(QStringLiteral("bench_stock_XXXXXX")));
    if (dir.isEmpty())
        dir = tmp.path();
    QStringList drop;
    int failed = 0;
    if (sqlite) {
        Figures f;
        if (benchKind(db::KindFile, lines, reps, dir, &drop, &f)) report("SQLite", lines, f);
        else ++failed;
    }
    if (server && !serverText().isEmpty()) {
        Figures f;
        if (benchKind(db::KindServer, lines, reps, dir, &drop, &f)) report("PostgreSQL", lines, f);
        else ++failed;
    } else if (server) {
        std::printf("\nPostgreSQL left out: VELBO_TEST_PG is not set\n");
    }
    // Done once benchKind has returned, because its connections are closed by then and PostgreSQL
    // does not drop a database that is still in use. Only server sets are listed, so a run with
    // SQLite alone never connects to the server here.
    if (!drop.isEmpty()) {
        db::Connection admin;
        bench::SetServer(admin, serverText());
        for (const QString& name : drop)
            if (admin.DatabaseExists(name))
                admin.DropDatabase(name);
    }
    // 0 when every kind that ran gave its figures, 1 when one failed, and 2 further up for wrong
    // arguments.
    return failed ? 1 : 0;
}

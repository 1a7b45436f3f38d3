// The stock-goods register against the raw engine, in the same run: N
// approved movement rows of 10,000 assets (2,000 articles of five models)
// over one year, the register of the year run through the frame (the
// operator's work table filled with the rows and their running balances in
// one statement, then read back as the report's result) beside one raw
// query of the same rows with the same running sums, in the register's
// order, stepped through the sqlite3 C API (or read through libpq on the
// server of VELBO_TEST_PG), every value made a QString and kept in rows.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "verticals/EquipAnalyses.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::Pair;
using bench::Seconds;

// Midnight of the first and the last day of the year that fill spreads the movements over. Both go
// to RunAnly as the bounds of the register, and rawStatement writes the same year as a half-open
// range, so the three have to be changed together.
const QDateTime kStart(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2026, 12, 31), QTime(0, 0));

// Prints the engine's message with the whole statement on failure, because fill builds its SQL
// from pieces and the message alone would not show what was run.
bool run(db::Connection& c, const QString& sql)
{
    if (c.Execute(sql))
        return true;
    std::printf("statement failed: %s\n%s\n", qPrintable(c.LastError()), qPrintable(sql));
    return false;
}

// 10,000 stock-goods assets; N movement rows over 2026, in and out by turns.
bool fill(db::Connection& c, int rows)
{
    db::Transaction t(c);
    const bool server = c.Kind() == db::KindServer;
    // Builds an insert fed by the numbers 0 to last, both ends included, so a caller passes the
    // row count less one. Both dialects name the number g, which lets one select text serve both.
    // SQLite has the With clause before the Insert, while the server draws from generate_series.
    // The arg(last) call binds to its own literal only and leaves the insert and select texts
    // alone.
    auto series = [server](int last, const QString& insert, const QString& select) {
        return server ? insert + u' ' + select + QStringLiteral(" From generate_series(0, %1) g").arg(last)
                      : QStringLiteral("With Recursive s(g) As (Select 0 Union All Select g + 1 From s Where g < %1) ").arg(last)
                            + insert + u' ' + select + QStringLiteral(" From s");
    };
    const QString bought = server ? QStringLiteral("(make_timestamp(2025, 1, 1, 0, 0, 0) + make_interval(0, 0, 0, g % 365))")
                                  : QStringLiteral("datetime('2025-01-01', '+' || (g % 365) || ' days')");
    // The name repeats every 2,000 assets and the model every 5. As 5 divides 2,000, a name always
    // meets the same model: g = 7 and g = 2007 both give 物资7 with X2. That makes 2,000
    // name-and-model keys of five assets each. The space after each modulo sign matters, since arg
    // would take a percent sign followed directly by a digit for a place marker.
    if (!run(c, series(9999,
                       QStringLiteral("Insert Into EquipMent (ID, Code, Name, XHType, EquipType, Price, Unit, Vender, EmpMan, "
                                      "BuyDate, DepartMent, UseDepartMent, BGMan, GroupID)"),
                       QStringLiteral("Select g + 1, 'SB' || g, '物资' || (g % 2000), 'X' || (g % 5), '库存物资', (g % 90) + 10, '件', "
                                      "'供应商' || (g % 40), '采购员' || (g % 9), %1, '部门' || (g % 12), '部门' || (g % 12), "
                                      "'保管员' || (g % 30), 0")
                           .arg(bought))))
        return false;
    // Days run from 0 to 364 and minutes from 0 to 599, so the latest possible movement falls on
    // 31 December at 09:59 and no row leaves the year.
    const QString day = server ? QStringLiteral("(make_timestamp(2026, 1, 1, 0, 0, 0) + make_interval(0, 0, 0, g % 365, 0, g % 600))")
                               : QStringLiteral("datetime('2026-01-01', '+' || (g % 365) || ' days', '+' || (g % 600) || ' minutes')");
    // ObjID goes round the assets, so g = 10000 comes back to asset 1. Of every three movements
    // two are 入库 and one is 出库, with amounts from 1 to 7. The type and status texts must stay as
    // the raw query filters them, or the row counts part.
    if (!run(c, series(rows - 1,
                       QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, Code, ZCIOType, AmountEx, BillDate, AuthStatus, SumMary)"),
                       QStringLiteral("Select g + 1, (g % 10000) + 1, 'ZC' || g, Case When g % 3 = 2 Then '出库' Else '入库' End, "
                                      "(g % 7) + 1, %1, '办理审结', '摘要' || (g % 100)")
                           .arg(day))))
        return false;
    // Analyze comes after the commit, so the planner's statistics describe the full tables for
    // both sides of the comparison.
    return t.Commit() && c.Execute(QStringLiteral("Analyze"));
}

// The same rows and running sums in one statement, as the engine takes it.
QString rawStatement(db::Connection& c)
{
    const bool server = c.Kind() == db::KindServer;
    const QString from = db::Connection::Quote(QStringLiteral("2026-01-01 00:00:00"));
    // The upper bound is exclusive, which takes in the whole of 31 December whatever the time of
    // day.
    const QString to = db::Connection::Quote(QStringLiteral("2027-01-01 00:00:00"));
    const QString memo = server ? QStringLiteral("to_char(BuyDate, 'YYYY-MM-DD')") : QStringLiteral("substr(BuyDate, 1, 10)");
    const QString key = QStringLiteral("Name || '_' || XHType");
    // The balance starts anew for each name and model. ID settles the order of movements with an
    // equal BillDate, so the running sums come out the same on every run. With differences of 3, 5
    // and -2 a partition shows 3, 8 and 6.
    const QString window = QStringLiteral("Partition By %1 Order By BillDate, ID Rows Between Unbounded Preceding And Current Row").arg(key);
    // The five values are put in by one arg call, which does not search the inserted texts for
    // markers again. The final order repeats the window's order behind the key, so balances are
    // read in the sequence they were summed.
    return QStringLiteral("Select %1 As NameX, Vender, EmpMan, BuyDate, Department, UseDepartMent, SumMary, BillDate, SJSubject, "
                          "LBSubject, EquipType, LYType, ZCIOType, Code, Name, BarCode, XHType, BGMan, Unit, Price, SumP, "
                          "AccountType, GroupID, AmountEx, Amount1, SumP1, Amount2, SumP2, "
                          "%2 || '_' || EmpMan || '_' || Vender As MemoF, "
                          "Sum(Amount1 - Amount2) Over (%3) As Amount3, Sum(SumP1 - SumP2) Over (%3) As SumP3 "
                          "From v_Equip_ZCIOEx Where EquipType = '库存物资' And AuthStatus = '办理审结' "
                          "And BillDate >= %4 And BillDate < %5 Order By %1, BillDate, ID")
        .arg(key, memo, window, from, to);
}

// Returns the seconds for running the register and walking its result, or -1 when it fails or its
// row count is not the number of movements filled in.
double program(db::Connection& c, int rows, qint64* sink)
{
    AnlyArgs a;
    a.gridType = kGridEquipStockRegister;
    a.userId = 1;
    a.start = kStart;
    a.end = kEnd;
    AnlyOutput out;
    QElapsedTimer t;
    t.start();
    const Result r = RunAnly(c, a, out, nullptr);
    qint64 n = 0;
    // Reading SumP3 of every row keeps the walk over the result inside the measured time, and the
    // summed text lengths give the loop a result that is used.
    if (r && out.rs)
        for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext())
            n += out.rs->Text(QStringLiteral("SumP3")).size();
    // The clock is read before the checks, so counting records and printing a failure cost the
    // program side nothing.
    const double s = Seconds(t);
    if (!r || !out.rs || out.rs->RecordCount() != rows) {
        std::printf("  the register failed or holds %lld rows: %s\n", out.rs ? qlonglong(out.rs->RecordCount()) : -1LL,
                    qPrintable(r.reason));
        return -1;
    }
    *sink += n;
    return s;
}

// The raw side arrives as a callable because each engine reads its rows in its own way. The 1.5 is
// the limit that the Failed lines in main spell out, so the two change together.
void measure(bench::Results& results, const QString& kind, db::Connection& c, int rows, int reps,
             const std::function<double()>& raw, qint64* sink)
{
    const QString what = QStringLiteral("stock-goods register over %1 movements").arg(bench::Thousands(rows));
    const Pair p = bench::Alternate(qPrintable(what), reps, [&] { return program(c, rows, sink); }, raw);
    results.Time(what + QStringLiteral(", ") + kind, p, 1.5,
                 QStringLiteral("work table with running balances and its rows read back beside one raw query with a running sum"));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir state;
    // Set before the application object and any session call, so that state kept under this
    // variable goes to a temporary folder.
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QCoreApplication app(argc, argv);
    bench::Options o;
    o.rows = 1000000;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int rows = o.rows;
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");
    InstallEquipAnalyses();

    bench::Results results;
    qint64 sink = 0;
    std::printf("bench_equip_register: %s movement rows; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(rows)), o.reps, qPrintable(bench::LoadAverage()));
    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    const bench::FillSet filled = [&](db::Connection& c) { return fill(c, rows); };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("register.sys"));
        auto c = bench::NewFileSet(file, filled);
        if (!c) {
            results.Failed(QStringLiteral("register, SQLite"), QStringLiteral("≤ 1.5× raw"));
        } else {
            // The session's set: the operator's data scope is read from it.
            gDbAdoRef() = std::move(c);
            const QStringList pragmas = bench::ProgramPragmas(*gDbAdo());
            const QString raw = rawStatement(*gDbAdo());
            std::printf("SQLite (%s):\n  %s\n", qPrintable(file), qPrintable(raw));
            measure(results, QStringLiteral("SQLite"), *gDbAdo(), rows, o.reps,
                    [&] { return bench::RawTextRows(file, pragmas, raw, true, &sink); }, &sink);
            // The connection is held globally and would otherwise outlive tmp, whose destructor
            // removes the folder with the database file.
            gDbAdoRef().reset();
        }
    }
    // Trimming makes a variable of blanks count as unset, which leads to the notice below instead
    // of a connection attempt.
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbequipreg"));
        auto c = bench::NewServerSet(pg, name, filled);
        if (!c) {
            results.Failed(QStringLiteral("register, PostgreSQL"), QStringLiteral("≤ 1.5× raw"));
        } else {
            // libpq takes dbname letter by letter, while PostgreSQL folds unquoted names to lower
            // case, hence the lowered name here.
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            gDbAdoRef() = std::move(c);
            const QString raw = rawStatement(*gDbAdo());
            std::printf("PostgreSQL (database %s):\n  %s\n", qPrintable(name), qPrintable(raw));
            measure(results, QStringLiteral("PostgreSQL"), *gDbAdo(), rows, o.reps,
                    [&] { return bench::RawPgTextRows(conninfo, raw, &sink); }, &sink);
            // The global connection is handed over with the drop, so nothing after this line may
            // rely on gDbAdo().
            bench::DropServerSet(std::move(gDbAdoRef()), name);
        }
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server figures are left out\n");
    }
    results.PrintSummary(QStringLiteral("Stock-goods register against the raw engine (median of %1, alternating)").arg(o.reps));
    // Gives the collected lengths a visible use, so the compiler cannot discard the reads that
    // produced them.
    if (sink == 42) std::printf(" ");
    return 0;
}

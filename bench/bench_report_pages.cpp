// The report window's pages against the raw engine, in the same run: a
// plain report (销售明细表, the bills' lines joined with their headers,
// ordered by date) over N sales bill lines, run by 查询 to its first page in
// the grid and stepped by 末页 to its last, beside the same page statement
// (LIMIT/OFFSET) stepped through the sqlite3 C API (or read through libpq on
// the server of VELBO_TEST_PG), every value made a QString and kept in rows.
// The first page is in the grid before the rows are counted (the count
// for the page label runs once the page is on screen): it is timed to the
// page in the grid beside the raw page, and to its count as well beside
// the raw page and the raw count, with the report's grand total off and on
// (then the count holds the sums of every line).
#include "BenchSupport.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "reports/forms/frmReport.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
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

// N lines, ten a bill, sales bills dated over the last 25 days.
bool fill(db::Connection& c, int lines)
{
    const int bills = (lines + 9) / 10;
    db::Transaction t(c);
    const bool server = c.Kind() == db::KindServer;
    const QString day = server ? QStringLiteral("(date_trunc('day', now()) - make_interval(0, 0, 0, g % 25) + make_interval(0, 0, 0, 0, 0, g % 600))")
                               : QStringLiteral("datetime('now', 'start of day', '-' || (g % 25) || ' days', '+' || (g % 600) || ' minutes')");
    auto series = [server](int last, const QString& insert, const QString& select) {
        return server ? insert + u' ' + select + QStringLiteral(" From generate_series(0, %1) g").arg(last)
                      : QStringLiteral("With Recursive s(g) As (Select 0 Union All Select g + 1 From s Where g < %1) ").arg(last)
                            + insert + u' ' + select + QStringLiteral(" From s");
    };
    if (!run(c, series(bills - 1,
                       QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, Customer, BillMan)"),
                       QStringLiteral("Select g, 41, '销售开单', 'XS' || g, %1, 0, '客户' || (g % 500), 'Admin'").arg(day))))
        return false;
    if (!run(c, series(lines - 1,
                       QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, Price, SumP, IOType, EditFlag)"),
                       QStringLiteral("Select g, 'XS' || Cast(g / 10 As Integer), '总仓', 'G' || (g % 1000), '商品' || (g % 1000), '个', "
                                      "(g % 7) + 1, 2.5, ((g % 7) + 1) * 2.5, -1, 0"))))
        return false;
    return t.Commit() && c.Execute(QStringLiteral("Analyze"));
}

// The statement as the engine receives it, with the values in it (the raw
// side has no parameters).
QString withValues(db::Connection& c, const BoundSql& s)
{
    QString text = c.Translate(s.text);
    for (int i = 0; i < s.params.size(); ++i) {
        const QVariant& v = s.params[i];
        const QString lit = v.metaType().id() == QMetaType::QDateTime
                                ? db::Connection::Quote(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                : db::Connection::Quote(v.toString());
        if (c.Kind() == db::KindServer)
            text.replace(QStringLiteral("$%1").arg(i + 1), lit);
        else
            text.replace(text.indexOf(u'?'), 1, lit);
    }
    return text;
}

frmReport* openReport()
{
    frmReport* f = frmReport::instance();
    if (f->IsLoaded())
        f->Unload();
    f->Init(9006, QStringLiteral("AnlyList"), QString(), false);
    f->Show(forms::vbModeless, nullptr);
    return f;
}

// 查询 until the first page is in the grid; with counted, until its page
// label and totals are set as well (the count runs once the page is shown).
double programFirst(frmReport* f, int lines, qint64* sink, bool counted = false)
{
    QElapsedTimer t;
    t.start();
    f->tbrTop_Click(QStringLiteral("Find"));
    if (counted)
        f->FinishCount();
    const double s = Seconds(t);
    f->FinishCount();
    if (f->RecordCount() != lines || f->grdPage->Rows() - f->grdPage->FixedRows() < 600) {
        std::printf("  the report counted %lld rows and shows %d, %d expected\n", f->RecordCount(),
                    f->grdPage->Rows() - f->grdPage->FixedRows(), lines);
        return -1;
    }
    *sink += f->grdPage->TextMatrix(f->grdPage->FixedRows(), 2).size();
    return s;
}

double programLast(frmReport* f, qint64* sink)
{
    f->tbrPage_Click(QStringLiteral("First"));
    QElapsedTimer t;
    t.start();
    f->tbrPage_Click(QStringLiteral("Last"));
    const double s = Seconds(t);
    if (f->CurPage() != f->PageCount()) {
        std::printf("  not on the last page\n");
        return -1;
    }
    *sink += f->grdPage->TextMatrix(f->grdPage->Rows() - 1, 2).size();
    return s;
}

struct Statements {
    QString first, last, count, totals;
};

Statements statements(db::Connection& c, frmReport* f, int lines)
{
    BoundSql unordered;
    const BoundSql sql = f->GetRptSql(&unordered);
    const qint64 lastOffset = (qint64(lines) - 1) / 600 * 600;
    return {withValues(c, BoundSql{sql.text + QStringLiteral(" Limit 600 Offset 0"), sql.params}),
            withValues(c, BoundSql{sql.text + QStringLiteral(" Limit 600 Offset %1").arg(lastOffset), sql.params}),
            withValues(c, BoundSql{QStringLiteral("Select Count(*) From (%1) q").arg(unordered.text), unordered.params}),
            withValues(c, BoundSql{QStringLiteral("Select Count(*), Sum(q.Amount), Sum(q.Price), Sum(q.SumP) From (%1) q")
                                       .arg(unordered.text),
                                   unordered.params})};
}

// The report's grand total on or off (its option box, as the operator ticks it).
void grandTotal(frmReport* f, bool on)
{
    if ((f->chkShowZJ->Value() != 0) != on)
        f->chkShowZJ->OperatorClick();
}

void measure(bench::Results& results, const QString& kind, frmReport* f, int lines, int reps, const Statements& s,
             const std::function<double(const QString&)>& raw, qint64* sink)
{
    const QString first = QStringLiteral("first page of %1 lines").arg(bench::Thousands(lines));
    const QString totals = first + QStringLiteral(" with the grand total");
    const QString last = QStringLiteral("last page of %1 lines").arg(bench::Thousands(lines));
    grandTotal(f, false);
    const Pair a = bench::Alternate(qPrintable(first), reps, [&] { return programFirst(f, lines, sink); },
                                    [&] { return raw(s.first); });
    results.Time(first + QStringLiteral(", ") + kind, a, 1.5, QStringLiteral("the page in the grid beside the raw page"));
    const Pair c = bench::Alternate(qPrintable(first + QStringLiteral(" and its count")), reps,
                                    [&] { return programFirst(f, lines, sink, true); },
                                    [&] {
                                        const double p = raw(s.first), n = raw(s.count);
                                        return p < 0 || n < 0 ? -1 : p + n;
                                    });
    results.Time(first + QStringLiteral(" and its count, ") + kind, c, 1.5,
                 QStringLiteral("with the page label's count, beside the raw page and the raw count"));
    const Pair d = bench::Alternate(qPrintable(last), reps, [&] { return programLast(f, sink); }, [&] { return raw(s.last); });
    results.Time(last + QStringLiteral(", ") + kind, d, 1.5);
    grandTotal(f, true);
    const Pair b = bench::Alternate(qPrintable(totals), reps, [&] { return programFirst(f, lines, sink, true); },
                                    [&] {
                                        const double p = raw(s.first), n = raw(s.totals);
                                        return p < 0 || n < 0 ? -1 : p + n;
                                    });
    results.Time(totals + QStringLiteral(", ") + kind, b, 1.5,
                 QStringLiteral("beside the raw page and the raw count and sums of all lines"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir state;
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QApplication app(argc, argv);
    bench::Options o;
    o.rows = 1000000;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int lines = o.rows;

    QTemporaryDir prog;
    if (!bench::UseProgramCopy(prog.path(), QStringLiteral(VELBO_BUILT_PROGRAM)))
        return 1;
    InitGridDispFromDB();
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");
    clsPerm perm;
    perm.UserID = 1;
    perm.MsgID = 100000 + SoftParm().SoftID;
    perm.PermString = QStringLiteral("|9006|");
    UserPerms().SetPermUserID(1);
    UserPerms().Set(perm);

    bench::Results results;
    qint64 sink = 0;
    std::printf("bench_report_pages: %s lines; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(lines)), o.reps, qPrintable(bench::LoadAverage()));
    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    const bench::FillSet filled = [&](db::Connection& c) { return fill(c, lines); };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("report.sys"));
        auto c = bench::NewFileSet(file, filled);
        if (!c) {
            results.Failed(QStringLiteral("pages, SQLite"), QStringLiteral("≤ 1.5× raw"));
        } else {
            gDbAdoRef() = std::move(c);
            const QStringList pragmas = bench::ProgramPragmas(*gDbAdo());
            frmReport* f = openReport();
            const Statements s = statements(*gDbAdo(), f, lines);
            std::printf("SQLite (%s):\n  %s\n  %s\n", qPrintable(file), qPrintable(s.first), qPrintable(s.totals));
            measure(results, QStringLiteral("SQLite"), f, lines, o.reps, s,
                    [&](const QString& sql) { return bench::RawTextRows(file, pragmas, sql, true, &sink); }, &sink);
            f->Unload();
            gDbAdoRef().reset();
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbreport"));
        auto c = bench::NewServerSet(pg, name, filled);
        if (!c) {
            results.Failed(QStringLiteral("pages, PostgreSQL"), QStringLiteral("≤ 1.5× raw"));
        } else {
            gDbAdoRef() = std::move(c);
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            frmReport* f = openReport();
            const Statements s = statements(*gDbAdo(), f, lines);
            std::printf("PostgreSQL (database %s):\n  %s\n  %s\n", qPrintable(name), qPrintable(s.first), qPrintable(s.totals));
            measure(results, QStringLiteral("PostgreSQL"), f, lines, o.reps, s,
                    [&](const QString& sql) { return bench::RawPgTextRows(conninfo, sql, &sink); }, &sink);
            f->Unload();
            bench::DropServerSet(std::move(gDbAdoRef()), name);
        }
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server pages are left out\n");
    }
    results.PrintSummary(QStringLiteral("Report pages against the raw engine (median of %1, alternating)").arg(o.reps));
    if (sink == 42) std::printf(" ");
    return 0;
}

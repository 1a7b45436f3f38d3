// The bill finder's list against the raw engine, in the same run: N sales
// issues (bill type 41, with some bills of other types beside them) listed
// into the finder's grid by its list load (the window opened on the type as
// the router opens it, the date range holding every bill), beside the same
// statement with its values written in, stepped through the sqlite3 C API
// (or read through libpq on the server of VELBO_TEST_PG), every value made
// a QString and kept in rows. The set is made from the shipped template; the
// definitions come from a copy of the built program's system database.
#include "BenchSupport.h"
#include "bills/FindOrder.h"
#include "bills/forms/dlgFindOrder.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

using bench::Pair;
using bench::Seconds;

const QDate kFirst(2025, 1, 1);

// rows sales issues over a year, and a tenth as many receipts beside them.
bool fill(db::Connection& c, int rows)
{
    db::Transaction tr(c);
    if (!c.Execute(QStringLiteral("Delete From JXC_IOCK")))
        return false;
    const int others = rows / 10;
    for (int i = 1; i <= rows + others; ++i) {
        const bool sale = i <= rows;
        if (!c.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, BillMan, CheckFlag, "
                                      "FlagE, CustomerCode, Customer, Vender, OutCK, InCK, EmpMan, TotalPrice, YSFMoney, "
                                      "YTMoney, YUSFK, Remark) Values (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                       {i, sale ? 41 : 31, sale ? QStringLiteral("销售开单") : QStringLiteral("采购收货"),
                        QStringLiteral("%1%2").arg(sale ? QStringLiteral("XS") : QStringLiteral("CG")).arg(i, 8, 10, QLatin1Char('0')),
                        QDateTime(kFirst.addDays(i % 365), QTime(8 + i % 10, i % 60)), QStringLiteral("操作员%1").arg(i % 7),
                        i % 2, QStringLiteral("KH%1").arg(i % 900, 5, 10, QLatin1Char('0')),
                        sale ? QStringLiteral("客户名称%1").arg(i % 900) : QString(),
                        sale ? QString() : QStringLiteral("供应商%1").arg(i % 300), QStringLiteral("总仓"), QStringLiteral("总仓"),
                        QStringLiteral("业务员%1").arg(i % 20), 100.0 + i % 1000, double(i % 50), QStringLiteral("备注%1").arg(i % 100)}))
            return std::printf("insert failed: %s\n", qPrintable(c.LastError())), false;
    }
    return tr.Commit();
}

// The finder opened for bill type 41 over the whole year.
dlgFindOrder* openFinder()
{
    dlgFindOrder* f = dlgFindOrder::instance();
    if (!f->IsShown()) {
        f->Init(nullptr, 41);
        f->Show(forms::vbModeless);
        QApplication::processEvents();
    }
    f->dtpStart->SetValue(QDateTime(kFirst, QTime(0, 0)));
    f->dtpEnd->SetValue(QDateTime(kFirst.addDays(400), QTime(0, 0)));
    return f;
}

// The finder's statement with its values written in, as the connection runs it.
QString rawStatement(db::Connection& c)
{
    SqlPiece sql;
    if (!FindListSql(openFinder()->ListRequest(), sql))
        return {};
    QString text;
    int next = 0;
    for (QChar ch : sql.text) {
        if (ch == u'?' && next < sql.params.size())
            text += c.Literal(sql.params.at(next++));
        else
            text += ch;
    }
    return c.Translate(text);
}

double programList(int rows, qint64* sink)
{
    dlgFindOrder* f = openFinder();
    f->grdPage->SetRows(f->grdPage->FixedRows());
    QElapsedTimer t;
    t.start();
    f->LoadRsOrderToGrid();
    const double sec = Seconds(t);
    const grid::GridModel& g = *f->grdPage;
    if (g.Rows() - g.FixedRows() != rows) {
        std::printf("  the list got %d rows, %d expected: %s\n", g.Rows() - g.FixedRows(), rows,
                    qPrintable(gDbAdo()->LastError()));
        return -1;
    }
    *sink += g.TextMatrix(g.Rows() - 1, 2).size();
    return sec;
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
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int rows = o.rows;

    QTemporaryDir prog;
    if (!bench::UseProgramCopy(prog.path(), QStringLiteral(VELBO_BUILT_PROGRAM)))
        return 1;
    InitGridDispFromDB();
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");

    bench::Results results;
    qint64 sink = 0;
    const QString target = QStringLiteral("≤ 1.5× raw");
    const QString label = QStringLiteral("%1 bills into the bill finder's list").arg(bench::Thousands(rows));
    std::printf("bench_find_order: %s sales issues (and %s receipts beside them); %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(rows)), qPrintable(bench::Thousands(rows / 10)), o.reps,
                qPrintable(bench::LoadAverage()));

    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    const bench::FillSet filled = [&](db::Connection& c) { return fill(c, rows); };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("finder.sys"));
        auto c = bench::NewFileSet(file, filled);
        if (!c) {
            results.Failed(label + QStringLiteral(", SQLite"), target);
        } else {
            gDbAdoRef() = std::move(c);
            db::Connection& s = *gDbAdo();
            const QStringList pragmas = bench::ProgramPragmas(s);
            const QString sql = rawStatement(s);
            std::printf("SQLite (%s): %s\n", qPrintable(file), qPrintable(sql));
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programList(rows, &sink); },
                                            [&] { return bench::RawTextRows(file, pragmas, sql, true, &sink); });
            results.Time(label + QStringLiteral(", SQLite"), p, 1.5, QString());
            dlgFindOrder::instance()->Unload();
            gDbAdoRef().reset();
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbfind"));
        auto c = bench::NewServerSet(pg, name, filled);
        if (!c) {
            results.Failed(label + QStringLiteral(", PostgreSQL"), target);
        } else {
            gDbAdoRef() = std::move(c);
            db::Connection& s = *gDbAdo();
            const QString sql = rawStatement(s);
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            std::printf("PostgreSQL (database %s): %s\n", qPrintable(name), qPrintable(sql));
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programList(rows, &sink); },
                                            [&] { return bench::RawPgTextRows(conninfo, sql, &sink); });
            results.Time(label + QStringLiteral(", PostgreSQL"), p, 1.5, QString());
            dlgFindOrder::instance()->Unload();
            bench::DropServerSet(std::move(gDbAdoRef()), name);
        }
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server list is left out\n");
    }
    results.PrintSummary(QStringLiteral("Bill finder list against the raw engine (median of %1, alternating)").arg(o.reps));
    delete dlgFindOrder::instance();
    if (sink == 42) std::printf(" ");
    return 0;
}

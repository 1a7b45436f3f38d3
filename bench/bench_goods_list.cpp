// The goods form's list against the raw engine, in the same run: the goods
// of the root group (every goods, 100,000 by default) listed into a goods
// grid through the list statement and LoadMtlRsToGrid, as the form lists
// them, beside the same statement stepped through the sqlite3 C API (or
// read through libpq on the server of VELBO_TEST_PG), every value made a
// QString and kept in rows. The set is made from the shipped template.
#include "BenchSupport.h"
#include "goods/GoodsList.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

using bench::Pair;
using bench::Seconds;

// The columns of the goods list (grid type 4).
const QStringList kKeys{"ID", "Code", "Name", "SName", "XHType", "Unit", "BarCode", "MtlType", "GroupName",
                        "SalePrice", "BuyPrice", "CostPrice", "FZUnit", "ProductArea", "BillDate", "Remark"};

std::unique_ptr<grid::GridModel> goodsGrid()
{
    auto g = std::make_unique<grid::GridModel>();
    g->SetRows(1);
    g->SetFixedRows(1);
    g->SetCols(int(kKeys.size()) + 1);
    g->SetFixedCols(1);
    for (int i = 0; i < kKeys.size(); ++i) {
        g->SetColKey(i + 1, kKeys[i]);
        g->SetTextMatrix(0, i + 1, kKeys[i]);
    }
    return g;
}

// The list statement of the root group, as the form makes it.
SqlCond rootStatement()
{
    GoodsListQuery q;
    q.allGroups = true;
    q.orderBy = QStringLiteral(" Order By Code");
    SqlCond s;
    GoodsListStatement(q, &s);
    return s;
}

// Three levels of groups and rows goods spread over them, through bound inserts.
bool fill(db::Connection& c, int rows)
{
    db::Transaction tr(c);
    for (int g = 1; g <= 13; ++g) {
        const int parent = g == 1 ? 0 : (g <= 4 ? 1 : 2 + (g % 3));
        if (!c.Execute(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)"),
                       {g, parent, g, QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0')), QStringLiteral("分组%1").arg(g)}))
            return std::printf("insert failed: %s\n", qPrintable(c.LastError())), false;
    }
    for (int i = 1; i <= rows; ++i)
        if (!c.Execute(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, XHType, Unit, BarCode, "
                                      "MtlType, SalePrice, BuyPrice, CostPrice, FZUnit, ProductArea, BillDate, Remark) "
                                      "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                       {i, 1 + i % 13, i, QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("商品名称%1").arg(i),
                        QStringLiteral("SP%1").arg(i), QStringLiteral("规格%1").arg(i % 50), QStringLiteral("个"),
                        QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')), 10.5 + i % 100, 7.25 + i % 100, 7.0,
                        QStringLiteral("箱=12"), QStringLiteral("产地%1").arg(i % 30),
                        QDateTime(QDate(2025, 1, 1).addDays(i % 365), QTime(9, 0)), QStringLiteral("备注")}))
            return std::printf("insert failed: %s\n", qPrintable(c.LastError())), false;
    return tr.Commit();
}

double programList(db::Connection& c, int rows, qint64* sink)
{
    std::unique_ptr<grid::GridModel> g = goodsGrid();
    const SqlCond s = rootStatement();
    QElapsedTimer t;
    t.start();
    if (!LoadMtlRsToGrid(*g, c, s.text, s.params)) {
        std::printf("  list failed: %s\n", qPrintable(c.LastError()));
        return -1;
    }
    const double sec = Seconds(t);
    if (g->Rows() != rows + 1) {
        std::printf("  the list got %d rows, %d expected\n", g->Rows() - 1, rows);
        return -1;
    }
    *sink += g->TextMatrix(rows, 2).size();
    return sec;
}

// Where the list's time goes: the record set read alone; the list loaded
// (the record set read again, then the rows filled from its records); every
// row's goods line asked for afterwards, in order, as a walk over the whole
// list would (the lines are made on first use); the grid let go with its
// record set and lines.
void parts(db::Connection& c, int rows)
{
    const SqlCond s = rootStatement();
    QElapsedTimer t;
    t.start();
    db::RecordsetPtr rs = c.OpenRecordset(s.text, s.params);
    const double open = Seconds(t);
    rs.reset();
    std::unique_ptr<grid::GridModel> g = goodsGrid();
    t.restart();
    if (!LoadMtlRsToGrid(*g, c, s.text, s.params))
        return (void)std::printf("  parts: the list failed\n");
    const double list = Seconds(t);
    t.restart();
    qint64 n = 0;
    for (int r = 1; r < g->Rows(); ++r)
        n += RowMtl(*g, r) ? 1 : 0;
    const double lines = Seconds(t);
    t.restart();
    g.reset();
    const double freed = Seconds(t);
    std::printf("  parts (%d rows): record set read %.3f s; list %.3f s (rows filled %.3f s past the read); "
                "every row's line asked for %.3f s (%lld lines); grid let go %.3f s\n",
                rows, open, list, list - open, lines, n, freed);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options o;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int rows = o.rows;
    InstallGoodsLineServices();
    bench::Results results;
    qint64 sink = 0;
    const QString target = QStringLiteral("≤ 1.5× raw");
    const QString label = QStringLiteral("%1 goods of the root group into the goods list").arg(bench::Thousands(rows));
    std::printf("bench_goods_list: %s goods; %d runs a side, alternating; load average %s\n", qPrintable(bench::Thousands(rows)),
                o.reps, qPrintable(bench::LoadAverage()));

    QTemporaryDir tmp(o.dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-XXXXXX"))
                                      : QDir(o.dir).filePath(QStringLiteral("bench-XXXXXX")));
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("goods.sys"));
        db::Connection c;
        c.SetKind(db::KindFile);
        const QString why = c.CreateDatabase(file, bench::TemplateDir());
        c.SetSource(file);
        if (!why.isEmpty() || !c.Open() || !fill(c, rows)) {
            std::printf("SQLite set: %s %s\n", qPrintable(why), qPrintable(c.LastError()));
            results.Failed(label + QStringLiteral(", SQLite"), target);
        } else {
            const QStringList pragmas = bench::ProgramPragmas(c);
            const QString sql = c.Translate(rootStatement().text);
            std::printf("SQLite (%s): %s\n", qPrintable(file), qPrintable(sql));
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programList(c, rows, &sink); },
                                            [&] { return bench::RawTextRows(file, pragmas, sql, true, &sink); });
            results.Time(label + QStringLiteral(", SQLite"), p, 1.5, QString());
            parts(c, rows);
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        db::Connection c;
        bench::SetServer(c, pg);
        const QString name = QStringLiteral("vbgoods_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        const QString why = c.CreateDatabase(name, bench::TemplateDir());
        c.SetDBName(name);
        if (!why.isEmpty() || !c.Open() || !fill(c, rows)) {
            std::printf("PostgreSQL set: %s %s\n", qPrintable(why), qPrintable(c.LastError()));
            results.Failed(label + QStringLiteral(", PostgreSQL"), target);
        } else {
            const QString sql = c.Translate(rootStatement().text);
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            std::printf("PostgreSQL (database %s): %s\n", qPrintable(name), qPrintable(sql));
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programList(c, rows, &sink); },
                                            [&] { return bench::RawPgTextRows(conninfo, sql, &sink); });
            results.Time(label + QStringLiteral(", PostgreSQL"), p, 1.5, QString());
            parts(c, rows);
        }
        c.Close();
        c.SetDBName({});
        c.DropDatabase(name);
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server list is left out\n");
    }
    results.PrintSummary(QStringLiteral("Goods list against the raw engine (median of %1, alternating)").arg(o.reps));
    if (sink == 42) std::printf(" ");
    return 0;
}

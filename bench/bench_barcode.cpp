// Scans into one bill: N different goods bar codes through the bill form's
// scanner box (InsertMtlByCode), each making a new line, then every code
// once more, each adding to its line. A scan's time at the first lines and
// at the last should stay alike (target: the last at most twice the
// first). Run by hand:
//
//   build/bench/bench_barcode [--scans N] [--dir FOLDER]
//
// The account set is a fresh SQLite set made from the shipped template.
#include "bills/order/BarCodeInput.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Gives a grid the columns the scanner code finds by key. The page grid starts as one fixed
// heading row with no lines, which main relies on when it counts lines as Rows less FixedRows; the
// sum grid has no heading, so its one row holds the totals.
void layOut(grid::GridModel& g, bool sum)
{
    const QStringList keys{QStringLiteral("ID"),     QStringLiteral("CLCode"), QStringLiteral("CLName"),
                           QStringLiteral("XHType"), QStringLiteral("Unit"),   QStringLiteral("BarCode"),
                           QStringLiteral("Amount"), QStringLiteral("OriginPrice"), QStringLiteral("Agio"),
                           QStringLiteral("CJPrice"), QStringLiteral("SumP"),  QStringLiteral("RelBillCode"),
                           QStringLiteral("AmountExec"), QStringLiteral("Remark")};
    g.SetCols(int(keys.size()));
    g.SetFixedRows(sum ? 0 : 1);
    g.SetRows(1);
    for (int c = 0; c < keys.size(); ++c) {
        g.SetColKey(c, keys[c]);
        if (keys[c] == QStringLiteral("Amount") || keys[c] == QStringLiteral("SumP") ||
            keys[c] == QStringLiteral("AmountExec") || keys[c] == QStringLiteral("OriginPrice") ||
            keys[c] == QStringLiteral("CJPrice") || keys[c] == QStringLiteral("Agio"))
            g.SetColDataType(c, 5);
    }
}

// Takes its own copy because it sorts. With an even count it picks the upper of the two middle
// values (the third of four), and an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
    double first = 0, last = 0;
};

// The median of the first and of the last `window` scans.
Figures ends(const std::vector<double>& t, size_t window)
{
    // Capped at half the list so the two windows never overlap: 2,000 scans keep 50 at each end,
    // 60 scans are cut to 30.
    window = std::min(window, t.size() / 2);
    return {median(std::vector<double>(t.begin(), t.begin() + long(window))),
            median(std::vector<double>(t.end() - long(window), t.end()))};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int scans = 2000;
    QString dir;
    const QStringList args = app.arguments();
    // The bound keeps args[i + 1] in range, so an option standing last without a value is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--scans"))
            scans = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--dir"))
            dir = args[i + 1];
    }
    QTemporaryDir tmp(dir.isEmpty() ? QDir::currentPath() + QStringLiteral("/bench_barcode_XXXXXX")
                                    : dir + QStringLiteral("/bench_barcode_XXXXXX"));
    auto c = std::make_unique<db::Connection>();
    c->SetKind(db::KindFile);
    const QString file = tmp.filePath(QStringLiteral("scan.sys"));
    const QString why = c->CreateDatabase(file, QStringLiteral(VELBO_SOURCE_DIR "/data/tmpvq"));
    c->SetSource(file);
    // A message from CreateDatabase means the set was not made; Open is then not tried, and the
    // message is printed in place of the connection's error.
    if (!why.isEmpty() || !c->Open()) {
        std::fprintf(stderr, "cannot make the set: %s\n", qPrintable(why.isEmpty() ? c->LastError() : why));
        return 1;
    }
    {
        db::Transaction t(*c);
        // The bar code is 69 and the number in eight digits, so goods 7 has 6900000007. The scan
        // loop below builds its codes the same way, and the two must stay alike or a scan finds no
        // goods.
        for (int i = 0; i < scans; ++i)
            if (!c->Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, AgioFlag, Cess) "
                                           "Values (?, ?, ?, '个', ?, 3, 5, 1, 0)"),
                            {50000 + i, QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')),
                             QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0'))})) {
                std::fprintf(stderr, "%s\n", qPrintable(c->LastError()));
                return 1;
            }
        t.Commit();
    }
    // The shared connection takes ownership here; c is empty from now on.
    gDbAdoRef() = std::move(c);
    ParmSet().MoneyLen = 2;
    InstallGoodsLineServices();

    grid::GridModel page, sum;
    layOut(page, false);
    layOut(sum, true);
    OrderContext ctx;
    auto order = std::make_shared<clsOrder>();
    order->SetOrderType(41);
    order->Code = QStringLiteral("XS-BENCH");
    ctx.Order = order;
    ctx.OrderType = 41;
    ctx.BusinessType = 2;
    ctx.InOutType = -1;
    ctx.PropType = 1;
    // The context holds plain pointers, so both grids must live as long as scanning goes on.
    ctx.grdPage = &page;
    ctx.grdSum = &sum;
    OrderView view;

    std::vector<double> fresh, again;
    QElapsedTimer timer;
    // The first pass meets every code for the first time and grows the bill; the second finds each
    // line already there, with the bill at full length throughout. Times are kept per scan in
    // microseconds.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < scans; ++i) {
            const QString code = QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0'));
            timer.start();
            InsertMtlByCode(ctx, view, code);
            (pass == 0 ? fresh : again).push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
    }
    const int lines = page.Rows() - page.FixedRows();
    const Figures a = ends(fresh, 50), b = ends(again, 50);
    // Each goods is scanned twice at a sale price of 5, so it adds 10 to the bill: 2,000 scans
    // must give 2,000 lines and 20,000. Whole numbers of this size are exact in a double, so the
    // plain comparison holds.
    const bool linesOk = lines == scans && order->TotalPrice == 10.0 * scans;
    std::printf("| workload | first lines (us/scan) | last lines (us/scan) | ratio | target | met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::printf("| %d new lines | %.1f | %.1f | %.2f | <= 2 | %s |\n", scans, a.first, a.last, a.last / a.first,
                a.last <= 2 * a.first ? "yes" : "no");
    std::printf("| %d repeats | %.1f | %.1f | %.2f | <= 2 | %s |\n", scans, b.first, b.last, b.last / b.first,
                b.last <= 2 * b.first ? "yes" : "no");
    std::printf("lines %d, bill total %.2f (%s)\n", lines, order->TotalPrice, linesOk ? "as scanned" : "NOT as scanned");
    // The exit code tells only whether the bill came out right; a missed ratio shows in the table
    // alone.
    return linesOk ? 0 : 1;
}

// The catalogue of the analyses and their run.
#include "reports/AnlyFrame.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "grids/GridReport.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyBuilders.h"
#include <algorithm>
#include <exception>
#include <vector>

namespace {

// The table is built on the first call and is then the same object for the rest of the run. It is
// handed out by non-const reference because InstallAnlyBuilder changes entries in place. No entry
// is added or removed after the build, so pointers into it stay good.
std::vector<AnlyEntry>& Entries()
{
    static std::vector<AnlyEntry> entries = [] {
        std::vector<AnlyEntry> e;
        // Makes one entry per grid type, all sharing the builder, direction, status and name. Kind
        // 0 runs the builder, 1 gives an empty grid with success, 2 waits for another module's
        // builder.
        auto add = [&e](std::initializer_list<long> types, AnlyBuilder b, int direction, const QString& status,
                        const char* name, int kind = 0) {
            for (long t : types)
                e.push_back({t, b, direction, status, QString::fromLatin1(name), kind});
        };
        const QString stock = QStringLiteral("正在进行商品库存统计");
        const QString calc = QStringLiteral("正在进行商品计算分析");
        // The stock balance: 0 per goods, 1 per warehouse and goods, 2 units
        // merged, 3 goods under their groups, 4 one row per group.
        add({73, 75, 183, 185}, AnlyCKCJB, 0, stock, "AnlyCKCJB");
        // The same builder serves several layouts; the direction stored here is what tells it
        // which one to produce.
        add({74, 184}, AnlyCKCJB, 1, stock, "AnlyCKCJB");
        add({76, 186}, AnlyCKCJB, 2, stock, "AnlyCKCJB");
        add({420}, AnlyCKCJB, 3, stock, "AnlyCKCJB");
        add({423}, AnlyCKCJB, 4, stock, "AnlyCKCJB");
        // The stock ledger: 1 with the warehouse grouping, 0 without.
        add({405}, AnlyCJBMX, 1, QStringLiteral("正在进行商品库存明细统计"), "AnlyCJBMX");
        add({413, 415}, AnlyCJBMX, 0, QStringLiteral("正在进行商品库存明细统计"), "AnlyCJBMX");
        add({72, 182}, AnlyCKKCByMonth, 0, calc, "AnlyCKKCByMonth");
        add({71, 181}, AnlyCKKCJG, 0, calc, "AnlyCKKCJG");
        add({505}, AnlyBankIO, 0, QStringLiteral("正在进行银计算分析"), "AnlyBankIO");
        // Money and goods flows: 1 customers or purchases, -1 vendors or sales
        // (as each builder states).
        add({83}, AnlyYSF, 1, QStringLiteral("正在进行应收付款分析"), "AnlyYSF");
        add({84}, AnlyYSF, -1, QStringLiteral("正在进行应收付款分析"), "AnlyYSF");
        add({81, 191}, AnlySFB, 1, QStringLiteral("正在进行应收帐应付帐分析"), "AnlySFB");
        add({82, 192}, AnlySFB, -1, QStringLiteral("正在进行应收帐应付帐分析"), "AnlySFB");
        add({52, 162}, AnlyIOAmountByMonth, 1, calc, "AnlyIOAmountByMonth");
        add({62, 172}, AnlyIOAmountByMonth, -1, calc, "AnlyIOAmountByMonth");
        add({51, 161}, AnlyIOPrice, 1, calc, "AnlyIOPrice");
        add({61, 171}, AnlyIOPrice, -1, calc, "AnlyIOPrice");
        add({65, 175}, AnlyGXCJB, 0, QStringLiteral("正在进行商品购销分析"), "AnlyGXCJB");
        add({53, 163}, AnlyIOAmountByPeriod, 1, calc, "AnlyIOAmountByPeriod");
        add({63, 173}, AnlyIOAmountByPeriod, -1, calc, "AnlyIOAmountByPeriod");
        add({64, 174}, AnlySalesByMonthInYear, -1, calc, "AnlySalesByMonthInYear");
        add({2073}, AnlyCrmWX, 1, QStringLiteral("正在计算"), "AnlyCrmWX");
        add({2074}, AnlyCrmWX, 2, QStringLiteral("正在计算"), "AnlyCrmWX");
        add({4140, 4141, 4142, 4143, 4144, 4145, 4146}, AnlyHTSFByMonth, 0, QStringLiteral("正在分析合同应收付款"),
            "AnlyHTSFByMonth");
        // With an empty status RunAnly shows no progress display.
        add({210}, AnlyIOMoneyType, 1, QString(), "AnlyIOMoneyType");
        add({313}, AnlyIOMoneyType, -1, QString(), "AnlyIOMoneyType");
        // Builders with no body: an empty grid.
        add({5026, 5029, 5035, 5074}, nullptr, 0, QString(), "AnlyNoOp", 1);
        // The builders of other modules.
        add({2146, 2147, 2150, 2156}, nullptr, 0, QStringLiteral("酒店分析"), "", 2);
        add({5117, 6097, 6122, 6065}, nullptr, 0, QStringLiteral("资产分析"), "", 2);
        // FindEntry searches by halves, so the entries must be in ascending grid type whatever
        // order they were added in above.
        std::sort(e.begin(), e.end(), [](const AnlyEntry& x, const AnlyEntry& y) { return x.gridType < y.gridType; });
        return e;
    }();
    return entries;
}

// Returns null for a type not in the table: for 77 the search stops at 81, the next type present,
// and the equality test rejects it.
AnlyEntry* FindEntry(long gridType)
{
    auto& e = Entries();
    const auto it = std::lower_bound(e.begin(), e.end(), gridType,
                                     [](const AnlyEntry& x, long t) { return x.gridType < t; });
    return it != e.end() && it->gridType == gridType ? &*it : nullptr;
}

} // namespace

// Fills a place the catalogue reserved for another module. Unknown types, built-in analyses, the
// empty-grid types and a null builder are refused with false and change nothing. The entry's
// direction is kept, so an installed builder is run with the 0 listed above.
bool InstallAnlyBuilder(long gridType, AnlyBuilder builder, const QString& name, const QString& status)
{
    AnlyEntry* e = FindEntry(gridType);
    // A module's entry stays its own once installed: kind 0 with a name.
    const bool modules = e && (e->kind == 2 || (e->kind == 0 && e->moduleEntry));
    if (!modules || !builder)
        return false;
    e->builder = builder;
    // RunAnly turns kind 2 away before it looks at the builder, so the kind has to change too;
    // moduleEntry then lets a later call replace the builder again.
    e->kind = 0;
    e->moduleEntry = true;
    e->name = name;
    // An empty status keeps the text the entry already has.
    if (!status.isEmpty())
        e->status = status;
    return true;
}

const AnlyEntry* AnlyCatalogue(long gridType)
{
    return FindEntry(gridType);
}

// The types come out in ascending order, as the table is sorted.
QList<long> AnlyGridTypes()
{
    QList<long> types;
    for (const AnlyEntry& x : Entries())
        types << x.gridType;
    return types;
}

Result AnlyNotBuilt(const QString& what)
{
    return Result::Fail(NotBuiltText(what));
}

void AnlyClearGrid(grid::GridModel* grid)
{
    if (grid)
        grid->SetRows(grid->FixedRows());
}

Result RunAnly(db::Connection& c, const AnlyArgs& args, AnlyOutput& out, grid::GridModel* grid)
{
    // Clears what an earlier run left, so the early returns below hand back an empty output.
    out = AnlyOutput();
    const AnlyEntry* e = AnlyCatalogue(args.gridType);
    if (!e) {
        AnlyClearGrid(grid);
        return Result::Fail(QStringLiteral("报表类型") + QString::number(args.gridType) + QStringLiteral("没有对应的分析"));
    }
    if (e->kind == 1) {
        AnlyClearGrid(grid);
        return Result::Ok();
    }
    if (e->kind == 2 || !e->builder) {
        AnlyClearGrid(grid);
        return Result::Fail(NotBuiltText(e->status));
    }
    // The catalogue's direction replaces the caller's: type 62 always runs AnlyIOAmountByMonth
    // with -1, the sales side.
    AnlyArgs a = args;
    a.direction = e->direction;
    Result r;
    {
        // The inner block ends the progress display before a failure is logged and the grid
        // cleared.
        std::unique_ptr<ui::ProgressScope> progress;
        if (!e->status.isEmpty())
            progress = std::make_unique<ui::ProgressScope>(e->status);
        try {
            r = e->builder(c, a, out, grid);
            // Loads the grid only for a builder that has not done so. Those going through LoadGrid
            // set gridLoaded, and a paged query leaves the grid untouched here.
            if (r && !out.gridLoaded && out.pagedQuery.IsEmpty() && grid) {
                if (out.rs) {
                    out.rs->MoveFirst();
                    LoadGridByRsSum(grid, out.rs.get(), a.xj, a.zj, true, 0, 0, 0);
                } else {
                    AnlyClearGrid(grid);
                }
            }
        } catch (const std::exception& ex) {
            // An exception becomes an ordinary failure and takes the same path as a failed Result.
            r = Result::Fail(QString::fromUtf8(ex.what()));
        }
    }
    // A failure discards any partial output and rows; it is logged only when it has a reason.
    if (!r) {
        if (!r.reason.isEmpty())
            WriteErrorLog("mdlRpt", e->name, QString(), r.reason);
        out = AnlyOutput();
        AnlyClearGrid(grid);
    }
    return r;
}

// Goods lines through the transfers of the goods line record, a line at a
// time: the copy (clsMtl::Clone), a record-set store and load of every
// column (clsMtl::Serial), a grid write with the computed cells
// (UpdateMtlToGrid), a grid read (UpdateGridRowToMtl) and a goods grid
// filled from a statement (LoadMtlRsToGrid). Each figure is the median of
// the runs, in microseconds a line. Run by hand:
//
//   build/bench/bench_goods_lines [--lines N] [--reps R]
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The columns of a bill's goods grid and of the stored goods lines.
const QStringList kGridKeys{"ID",       "OrderNo", "CLCode",      "CLName",  "XHType",  "Unit",    "BarCode",
                            "Color",    "SizeEx",  "PiHao",       "Amount",  "UBAmount", "UAmount1", "FZUnit",
                            "OriginPrice", "Agio", "CJPrice",     "Cess",    "Price",   "SumCess", "SumP",
                            "SumPEx",   "CostPrice", "SumLR",     "Remark",  "Memos",   "CusText1", "CusVal1",
                            "RelBillCode", "XQDate"};
// These names serve twice: main makes one text field of the detached record set for each, and
// prints their number beside the two Serial figures.
const QStringList kColumns{
    "ID",        "ObjID",      "OrderNo",   "CheckFlag", "AuthMan",   "AuthDate",   "BillMan",   "BillDate",
    "RowLevel",  "ParentID",   "IOType",    "Code",      "ParentCode", "MtlType",   "BarCode",   "Color",
    "SizeEx",    "PinPai",     "PiHao",     "FCode",     "SNPre",     "SNLen",      "PosCode",   "MoneyType",
    "Name",      "GroupID",    "GroupName", "BillCode",  "RelBillCode", "RelBillDate", "RelOrderType", "RelLineID",
    "ProductArea", "Provide",  "XHType",    "Unit",      "CodeEx",    "Amount",     "AmountExec", "PDAmount",
    "UpAmount",  "DownAmount", "CJPrice",   "OriginPrice", "BuyPrice", "CostPrice", "SalePrice", "Price",
    "Price1",    "Price2",     "Agio",      "Cess",      "SumCess",   "DefaultCK",  "AgioFlag",  "TDFlag",
    "EmpMan",    "IsRoom",     "RateType",  "Remark",    "Memos",     "SumP",       "SumPEx",    "UseDate",
    "ExpDate",   "XFDate",     "CKName",    "JF",        "SumJF",     "CusVal1",    "CusVal2",   "CusVal3",
    "CusText1",  "CusText2",   "CusText3",  "CusText4",  "CusText5",  "XQDate",     "SJJHDate",  "StopJS",
    "HourJF",    "ColorID",    "SizeGroupID", "ColorGroupID", "JS",   "FZUnit",     "UAmount1",  "UAmount2",
    "UBAmount",  "UPrice1",    "PrintFlag", "EditFlag"};

// The line depends on i alone, so every run and every workload meets the same data. i counts from
// 0, while ID and OrderNo count from 1.
clsMtlPtr sampleLine(int i)
{
    auto m = std::make_shared<clsMtl>();
    m->ID = i + 1;
    m->OrderNo = i + 1;
    // The number is padded to at least six digits, so i = 42 gives G000042. A longer number is
    // kept whole.
    m->Code = QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0'));
    m->Name = QStringLiteral("商品%1").arg(i);
    m->XHType = QStringLiteral("M6");
    m->Unit = QStringLiteral("个");
    m->BarCode = QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0'));
    m->Remark = QStringLiteral("备注");
    m->SetFZUnit(QStringLiteral("个,盒,箱=6=24"));
    // Amounts cycle through 30 to 36: i = 6 gives 36 and i = 7 gives 30 again.
    m->SetAmount(30 + i % 7);
    m->CalcFJAmount();
    m->Cess = 13;
    m->SetOriginPrice(12.5);
    m->SetAgio(0.9);
    m->CostPrice = 8;
    m->XQDate = QStringLiteral("2024-01-02");
    m->XFDate = QStringLiteral("2024-01-02 10:00:00");
    return m;
}

// The vector is taken by value, so sorting leaves the caller's order alone. With an even count the
// upper of the two middle values is returned: of four times, the third smallest. No times at all,
// as with --reps 0, give 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median over the runs of one workload, in microseconds a line.
double perLine(int reps, int lines, const std::function<void()>& prepare, const std::function<void()>& run)
{
    std::vector<double> t;
    QElapsedTimer timer;
    for (int r = 0; r < reps; ++r) {
        // Preparation runs before each timer start, so clearing or sizing the target never counts
        // towards the figure.
        prepare();
        timer.start();
        run();
        // Nanoseconds become microseconds and are then shared over the lines: a run of 40 ms over
        // 20000 lines is 40000 us, or 2 us a line.
        t.push_back(double(timer.nsecsElapsed()) / 1000.0 / lines);
    }
    return median(t);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int lines = 20000, reps = 5;
    const QStringList args = app.arguments();
    // The bound i + 1 keeps a value behind each option, so an option that ends the command line
    // without one is ignored. The value is looked at again as an option on the next turn, which
    // does nothing because a number matches neither name.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--lines"))
            lines = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--reps"))
            reps = args[i + 1].toInt();
    }
    // Set before the first sample line is built, so all workloads run under the same setting.
    ParmSet().MoneyLen = 2;
    // Built once, outside every timing. The clone, store, grid write and table insert all read
    // these same lines.
    std::vector<clsMtlPtr> source;
    for (int i = 0; i < lines; ++i)
        source.push_back(sampleLine(i));

    std::vector<clsMtlPtr> copies;
    // The copies of the previous run are released and the room for the new ones reserved in the
    // prepare step, so neither freeing nor vector growth is timed, only Clone and the push of its
    // pointer.
    const double clone = perLine(
        reps, lines, [&] { copies.clear(); copies.reserve(size_t(lines)); },
        [&] {
            for (const clsMtlPtr& m : source)
                copies.push_back(m->Clone());
        });

    // Every field is declared as text, the numbers and dates included, so no column gets a numeric
    // or date field here.
    QList<db::Recordset::FieldDef> defs;
    for (const QString& c : kColumns)
        defs.push_back({c, db::adVarWChar});
    db::RecordsetPtr rs = db::Recordset::CreateDetached(defs);
    // One record is added for the whole store test. Each Serial call writes over it, so the figure
    // holds no cost for a growing record set.
    rs->AddNew();
    // Adds up what Serial returns over the store and the load and over all runs. One refusal on
    // each of 20000 lines in 5 store runs would already show as 100000.
    int refused = 0;
    const double store = perLine(
        reps, lines, [] {},
        [&] {
            for (const clsMtlPtr& m : source)
                refused += m->Serial(false, *rs);
        });
    // The pending record is completed and made the current one before the load starts. It holds
    // the last source line, and the load reads that same record once for each line.
    rs->Update();
    rs->MoveFirst();
    // One object takes every loaded record and later every grid row, so making a clsMtl is not
    // part of either figure.
    clsMtl target;
    const double load = perLine(
        reps, lines, [] {},
        [&] {
            for (int i = 0; i < lines; ++i)
                refused += target.Serial(true, *rs);
        });

    grid::GridModel g;
    // One column more than there are keys, because column 0 is the fixed one; key c therefore sits
    // at column c + 1.
    g.SetCols(int(kGridKeys.size()) + 1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int c = 0; c < kGridKeys.size(); ++c)
        g.SetColKey(c + 1, kGridKeys[c]);
    // The grid is sized before the timer starts, with one row more than the lines for the fixed
    // row 0. Source line i goes to row i + 1.
    const double write = perLine(
        reps, lines, [&] { g.SetRows(lines + 1); },
        [&] {
            for (int i = 0; i < lines; ++i)
                UpdateMtlToGrid(g, source[size_t(i)], i + 1, true);
        });
    // Reads back the rows that the write runs left in the grid, so it has to come after them.
    const double read = perLine(
        reps, lines, [] {},
        [&] {
            for (int i = 0; i < lines; ++i)
                UpdateGridRowToMtl(g, i + 1, target);
        });

    // Declared ahead of the connection, so on leaving main the connection is destroyed first and
    // the folder with the database file after it.
    QTemporaryDir tmp(QDir::currentPath() + QStringLiteral("/bench_goods_lines_XXXXXX"));
    db::Connection c;
    c.SetKind(db::KindFile);
    const QString file = tmp.filePath(QStringLiteral("lines.sys"));
    const QString why = c.CreateDatabase(file, {});
    c.SetSource(file);
    // Stays 0 when the database cannot be made, opened or given its table; the last row of the
    // report then reads 0.000.
    double fill = 0;
    // CreateDatabase returns an empty text on success. The steps stop at the first failure, and
    // the else branch prints the creation message if there is one, otherwise the connection's last
    // error.
    if (why.isEmpty() && c.Open() && c.Execute(QStringLiteral("Create Table L (ID int, OrderNo int, Code varchar(20), Name varchar(40), "
                                             "XHType varchar(20), Unit varchar(10), BarCode varchar(20), Amount float, "
                                             "OriginPrice float, Agio float, CJPrice float, Cess float, CostPrice float, "
                                             "Remark varchar(40), FZUnit varchar(40), XQDate varchar(20))"))) {
        // One transaction spans all inserts, so SQLite does not have to commit each row by itself.
        // The inserting is not timed.
        db::Transaction t(c);
        // The insert names no columns, so the 16 values must stay in the order of the Create Table
        // above. The 16 in the report line for this workload is written by hand too.
        for (const clsMtlPtr& m : source)
            c.Execute(QStringLiteral("Insert Into L Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {m->ID, m->OrderNo, m->Code, m->Name, m->XHType, m->Unit, m->BarCode, m->Amount(),
                       m->OriginPrice(), m->Agio(), m->CJPrice(), m->Cess, m->CostPrice, m->Remark, m->FZUnit(),
                       m->XQDate});
        t.Commit();
        // The grid of the write and read tests is filled again here. The time covers running the
        // select as well as filling the rows.
        fill = perLine(reps, lines, [] {}, [&] { LoadMtlRsToGrid(g, c, QStringLiteral("Select * From L Order By ID")); });
    } else {
        std::fprintf(stderr, "no SQLite file for the grid fill: %s\n", qPrintable(why.isEmpty() ? c.LastError() : why));
    }

    std::printf("| workload (%d lines, median of %d) | us/line |\n|---|---|\n", lines, reps);
    std::printf("| Clone | %.3f |\n", clone);
    std::printf("| Serial store (%lld columns) | %.3f |\n", static_cast<long long>(kColumns.size()), store);
    std::printf("| Serial load (%lld columns) | %.3f |\n", static_cast<long long>(kColumns.size()), load);
    std::printf("| UpdateMtlToGrid + computed cells (%lld columns) | %.3f |\n",
                static_cast<long long>(kGridKeys.size()), write);
    std::printf("| UpdateGridRowToMtl | %.3f |\n", read);
    std::printf("| LoadMtlRsToGrid (SQLite, 16 columns) | %.3f |\n", fill);
    // The row count is taken after the last workload, so it shows what the fill left behind, or
    // the rows of the write test when the fill did not run.
    std::printf("refused fields: %d, grid rows %d\n", refused, g.Rows() - g.FixedRows());
    return 0;
}

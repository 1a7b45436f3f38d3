// Goods lines stored into the goods line tables of a new account set, the way
// line saving stores them (a new row, the record written into it, the row
// updated), and read back with all columns: on both kinds of set, a stored
// line reads back as the same line.
#include "TestSupport.h"
#include "core/SysParm.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/tst_mtllookup_set.h"
#include "platform/db/Recordset.h"
#include "grids/GridRowGoods.h"
#include "grids/GridSelect.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"
#include <QTest>
#include <cmath>
#include <functional>

namespace {

// A line as an operator leaves it on a bill.
struct LineCase {
    // Names the case in failure messages, since all cases run inside one test row.
    const char* tag;
    // Changes a fresh line from baseLine through its setters. The order of calls matters, because
    // the setters recount amounts and prices from what is already set.
    std::function<void(clsMtl&)> fill;
};

// Gives the members no case is about a value other than the default, so a column lost on the way
// shows up as a difference. The shared bill code is what gridLinesLoadAsShown selects by, and only
// the ID tells lines apart. Dates without a time are written date only, the form in which a
// midnight date reads back.
clsMtlPtr baseLine(int id)
{
    auto m = std::make_shared<clsMtl>();
    m->ID = id;
    m->OrderNo = 3;
    m->BillCode = QStringLiteral("RK-1");
    m->Code = QStringLiteral("A01");
    m->Name = QStringLiteral("可乐");
    m->Unit = QStringLiteral("瓶");
    m->CKName = QStringLiteral("总仓");
    m->IOType = 1;
    m->SNLen = QStringLiteral("12");
    m->RelBillCode = QStringLiteral("DD-9");
    m->RelBillDate = QStringLiteral("2026-03-04");
    m->RelOrderType = 11;
    m->RelLineID = 57;
    m->BillDate = QStringLiteral("2026-03-05 10:11:12");
    m->XFDate = QStringLiteral("2026-03-05 10:11:12");
    m->XQDate = QStringLiteral("2026-03-06");
    m->SJJHDate = QStringLiteral("2026-03-07");
    m->PiHao = QStringLiteral("20260101A");
    m->ExpDate = QStringLiteral("2027-01-01");
    m->Remark = QStringLiteral("备注");
    return m;
}

// The list is built once and handed out by reference. The functions capture nothing and each works
// on the line passed in, so both tests can run through the same cases without affecting each
// other.
const QList<LineCase>& cases()
{
    static const QList<LineCase> list = {
        {"auxiliary units split", [](clsMtl& m) {
             // The unit text comes before the parts, because its factors 6 and 24 are needed to
             // count them; a part set earlier would not be recounted.
             m.SetFZUnit(QStringLiteral("箱/提=6=24"));
             m.SetUAmount1(2);
             m.SetUBAmount(3);
             m.SetUAmount2(1); // 1 x 24 + 2 x 6 + 3
             m.SetCJPrice(2.5);
         }},
        {"auxiliary units, quantity entered in the base unit", [](clsMtl& m) {
             m.SetFZUnit(QStringLiteral("箱/提=6=24"));
             // Only the total is given and CalcFJAmount is not called, so the parts must come back
             // just as SetAmount leaves them.
             m.SetAmount(10);
             m.SetCJPrice(2.5);
         }},
        {"auxiliary units, quantity changed after the split", [](clsMtl& m) {
             m.SetFZUnit(QStringLiteral("箱/提=6=24"));
             m.SetAmount(30);
             m.CalcFJAmount();
             // The split is taken at 30, which is one 24 and one 6, and the total then moves to
             // 31. Loading follows the order of the columns, and a part read after the amount can
             // recount it, so this case shows whether total and parts both survive.
             m.SetAmount(31);
         }},
        {"list price with a discount and tax", [](clsMtl& m) {
             m.Cess = 13;
             m.SetOriginPrice(100);
             // 100 x 0.9 gives a deal price of 90, and 13 percent tax makes the price 101.7.
             m.SetAgio(0.9);
             m.SetAmount(2);
         }},
        {"no discount factor", [](clsMtl& m) {
             // With a discount of 0 the list price of 40 is itself the deal price. The negative
             // quantity and direction check that signs survive as well.
             m.SetAgio(0);
             m.SetOriginPrice(40);
             m.SetAmount(-3);
             m.IOType = -1;
         }},
        {"deal price without a list price", [](clsMtl& m) {
             m.Cess = 17;
             // The deal price is without tax: 8 x 1.17 gives a price of 9.36, and 1.25 of them
             // come to 11.7, of which 1.7 is tax.
             m.SetCJPrice(8);
             m.SetAmount(1.25);
         }},
    };
    return list;
}

// What a line must keep through the table, member by member, as text.
QList<QPair<QString, QString>> shape(clsMtl& m)
{
    // Six decimals absorb the noise of binary fractions, so 101.70000000000002 and 101.7 give the
    // same text. A difference well below a millionth goes unnoticed.
    auto n = [](double v) { return rt::NumText(rt::Round(v, 6)); };
    return {
        {"ID", QString::number(m.ID)}, {"OrderNo", QString::number(m.OrderNo)}, {"BillCode", m.BillCode},
        {"Code", m.Code}, {"Name", m.Name}, {"Unit", m.Unit}, {"CKName", m.CKName},
        {"IOType", QString::number(m.IOType)}, {"SNLen", m.SNLen}, {"RelBillCode", m.RelBillCode},
        {"RelBillDate", m.RelBillDate}, {"RelOrderType", QString::number(m.RelOrderType)},
        {"RelLineID", QString::number(m.RelLineID)}, {"BillDate", m.BillDate}, {"XFDate", m.XFDate},
        {"XQDate", m.XQDate}, {"SJJHDate", m.SJJHDate}, {"PiHao", m.PiHao}, {"ExpDate", m.ExpDate},
        {"Remark", m.Remark}, {"FZUnit", m.FZUnit()}, {"Amount", n(m.Amount())}, {"UAmount1", n(m.UAmount1())},
        {"UAmount2", n(m.UAmount2())}, {"UBAmount", n(m.UBAmount())}, {"OriginPrice", n(m.OriginPrice())},
        {"CJPrice", n(m.CJPrice())}, {"Agio", n(m.Agio())}, {"Cess", n(m.Cess)}, {"Price", n(m.Price())},
        {"SumP", n(m.SumP())}, {"SumCess", n(m.SumCess())},
    };
}

} // namespace

// Each test opens its own account set and reaches it through the global connection, so a test
// relies on nothing an earlier one stored. The log of the program folder serves as a second check:
// a field that a column refuses leaves a line there.
class TstMtlStore : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Made anew for each data row, so the log lines a test reads are its own.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup()
    {
        // The connection is global and would outlive the test. Releasing it here also covers a
        // failed check, which leaves the test function early, and it is done while the program
        // folder still exists.
        gDbAdoRef().reset();
        m_folder.reset();
    }

    void lineReadsBackAsStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        // Two kinds by two tables give four rows. lineWithDefaultsReadsItsPrices runs on the same
        // four.
        for (const int kind : {int(db::KindFile), int(db::KindServer)})
            for (const char* table : {"JXC_IOCKCJB", "JXC_OrderCJB"})
                QTest::newRow(qPrintable(dbtest::KindName(kind) + u'/' + QString::fromLatin1(table)))
                    << kind << QString::fromLatin1(table);
    }
    // Each case goes through the table alone: stored as a new row, selected by its ID, loaded into
    // an empty line and compared by shape. IDs count up from 501, so every select can meet only
    // its own row.
    void lineReadsBackAsStored()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        OPEN_SET(m_scratch, kind, {});
        db::Connection& c = *gDbAdo();
        int id = 500;
        for (const LineCase& lc : cases()) {
            const clsMtlPtr line = baseLine(++id);
            lc.fill(*line);
            {
                // The condition is never true, so the set brings no rows but all columns of the
                // table, and Serial stores by the columns it finds.
                db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
                QVERIFY2(rs, qPrintable(c.LastError()));
                rs->AddNew();
                // Serial fills the pending row that AddNew opened and returns the number of
                // refused fields. Nothing reaches the table until TryUpdate.
                QCOMPARE(line->Serial(false, *rs), 0);
                QString why;
                QVERIFY2(rs->TryUpdate(&why), qPrintable(why));
            }
            db::RecordsetPtr rs =
                c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), QVariantList{id});
            QVERIFY2(rs && rs->RecordCount() == 1, lc.tag);
            // A new line, so a member the load misses stays at its default instead of passing on
            // an old value.
            clsMtl back;
            QCOMPARE(back.Serial(true, *rs), 0);
            const auto want = shape(*line);
            // shape lists the members in a fixed order, so the same index means the same member on
            // both sides.
            const auto got = shape(back);
            for (int i = 0; i < want.size(); ++i)
                QVERIFY2(got[i].second == want[i].second,
                         qPrintable(QStringLiteral("%1: %2 stored %3, read back %4")
                                        .arg(QString::fromLatin1(lc.tag), want[i].first, want[i].second, got[i].second)));
        }
        QCOMPARE(m_folder->logLines(), QStringList());
    }

    // The lines of a bill grid, stored from their rows and loaded into a grid
    // of the same columns again, show the cells they showed before.
    void gridLinesLoadAsShown_data() { dbtest::AddKindRows(); }
    void gridLinesLoadAsShown()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, {});
        db::Connection& c = *gDbAdo();
        ui::RecordingShellScope shell;
        // Both grids are laid out from this one list, so a cell has the same column number in each
        // and can be compared by position.
        const QStringList keys = {"ID", "CLCode", "CLName", "Unit", "FZUnit", "Amount", "UAmount1", "UAmount2",
                                  "UBAmount", "OriginPrice", "Agio", "CJPrice", "Price", "PiHao", "XQDate",
                                  "SJJHDate", "RelBillCode", "RelBillDate", "RelOrderType", "Remark"};
        grid::GridModel shown;
        goodstest::LayOut(shown, keys);
        int id = 900;
        for (const LineCase& lc : cases()) {
            const clsMtlPtr line = baseLine(++id);
            lc.fill(*line);
            line->IsSaved = true;
            const int row = shown.AddItem();
            QVERIFY(UpdateMtlToGrid(shown, line, row, false));
        }
        for (int r = shown.FixedRows(); r < shown.Rows(); ++r) {
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJB Where 1=0"));
            QVERIFY(rs);
            rs->AddNew();
            // Stores the line held by the grid row, not the one built above, so whatever putting
            // it into the grid changed is stored too.
            QCOMPARE(RowMtl(shown, r)->Serial(false, *rs), 0);
            QString why;
            QVERIFY2(rs->TryUpdate(&why), qPrintable(why));
        }
        grid::GridModel loaded;
        goodstest::LayOut(loaded, keys);
        // The IDs rise with the rows of the first grid, and ordering by ID restores that sequence.
        // Without it the rows could come in another order and the comparison by row number would
        // fail.
        QVERIFY(LoadMtlRsToGrid(loaded, c, QStringLiteral("Select * From JXC_IOCKCJB Where BillCode=? Order By ID"),
                                {QStringLiteral("RK-1")}));
        // Checked before the cells, so that the loop below does not ask for rows that were not
        // loaded.
        QCOMPARE(loaded.Rows(), shown.Rows());
        for (int r = shown.FixedRows(); r < shown.Rows(); ++r)
            for (int col = 0; col < shown.Cols(); ++col)
                QVERIFY2(loaded.TextMatrix(r, col) == shown.TextMatrix(r, col),
                         qPrintable(QStringLiteral("row %1 %2: shown %3, loaded %4")
                                        .arg(r)
                                        .arg(shown.ColKey(col), shown.TextMatrix(r, col), loaded.TextMatrix(r, col))));
        QCOMPARE(m_folder->logLines(), QStringList());
    }

    // The grid library copies rows into a goods grid through the installed
    // goods services: by code, each row gets a goods line of the open set
    // priced from the row's tax-inclusive price; column by column, a line
    // read from the copied cells under a temporary identifier.
    void gridLibraryCopiesGoodsLines_data() { dbtest::AddKindRows(); }
    void gridLibraryCopiesGoodsLines()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind,
                 {QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, FZUnit, CostPrice, Cess) Values "
                                 "(8101, 'T01', '测试可乐', '瓶', '箱=24', 2, 13), (8102, 'T02', '测试茶', '盒', '', 4, 0)")});
        // Needed before the first copy, as the grid library reaches goods lines only through these
        // services.
        InstallGoodsLineServices();
        ui::RecordingShellScope shell;
        const double moneyLen = ParmSet().MoneyLen;
        // The setting is shared by the whole program, so the old value is kept and put back at the
        // end.
        ParmSet().MoneyLen = 2;
        // Column 0 is left alone: the first value of a row goes into column 1, under the first
        // key.
        auto lay = [](grid::GridModel& g, const QStringList& keys, const QList<QStringList>& rows) {
            goodstest::LayOut(g, keys);
            for (const QStringList& row : rows) {
                const int r = g.AddItem();
                for (int i = 0; i < row.size(); ++i)
                    g.SetTextMatrix(r, i + 1, row[i]);
            }
        };
        grid::GridModel src;
        lay(src, {"Code", "Amount", "Price", "Remark"}, {{"T01", "2", "11.3", "甲"}, {"T02", "3", "5", "乙"}});
        src.SetSelectionMode(grid::selListBox);
        src.SetIsSelected(1, true);
        src.SetIsSelected(2, true);

        grid::GridModel bill;
        lay(bill, {"ID", "CLCode", "CLName", "Amount", "CJPrice", "Price", "SumP"}, {});
        {
            ui::ScriptedDialogsScope dialogs;
            GridCopySrcToDst(&src, &bill, 1, QString(), 0, 0, 0);
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("成功导入2条记录!")});
        }
        QCOMPARE(bill.Rows(), 3);
        const clsMtlPtr first = RowMtl(bill, 1), second = RowMtl(bill, 2);
        QVERIFY(first && second);
        QCOMPARE(first->Code, QStringLiteral("T01"));
        QCOMPARE(first->ID, -1);
        QCOMPARE(first->Amount(), 2.0);
        // The row's price of 11.3 includes 13 percent tax, so the deal price is 11.3 / 1.13 = 10.
        QVERIFY(std::fabs(first->CJPrice() - 10) < 1e-9);
        // The source grid has no unit text, so this comes from the goods record; the remark below
        // comes from the source row, although the bill shows no such column.
        QCOMPARE(first->FZUnit(), QStringLiteral("箱=24"));
        QCOMPARE(first->Remark, QStringLiteral("甲"));
        // 2 x 10 x 1.13 = 22.6. The second line has no tax, so its sum is simply 3 x 5 = 15.
        QCOMPARE(goodstest::Cell(bill, 1, QStringLiteral("SumP")), QStringLiteral("22.6"));
        QCOMPARE(second->Code, QStringLiteral("T02"));
        QCOMPARE(goodstest::Cell(bill, 2, QStringLiteral("SumP")), QStringLiteral("15"));

        grid::GridModel plain;
        lay(plain, {"ID", "Code", "Name", "Amount"}, {});
        {
            ui::ScriptedDialogsScope dialogs;
            // Marked again so that the second copy does not depend on the selection the first one
            // left.
            src.SetIsSelected(1, true);
            src.SetIsSelected(2, true);
            GridCopySrcToDst(&src, &plain, 0, QStringLiteral("JXC_IOCKCJB"), 77, 0, 0);
        }
        QCOMPARE(plain.Rows(), 3);
        for (int r = 1; r <= 2; ++r) {
            const clsMtlPtr line = RowMtl(plain, r);
            QVERIFY2(line, qPrintable(QString::number(r)));
            QCOMPARE(line->Code, src.TextMatrix(r, 1));
            QVERIFY(line->ID < 0);
            // The row's ID cell and its line must carry the same temporary number, or the two
            // could not be matched.
            QCOMPARE(QString::number(line->ID), goodstest::Cell(plain, r, QStringLiteral("ID")));
            QCOMPARE(line->ObjID, 77);
            QCOMPARE(line->Amount(), rt::Val(src.TextMatrix(r, 2)));
        }
        // An empty set of services takes the goods services out again, so later tests start
        // without them.
        SetGoodsLineServices({});
        ParmSet().MoneyLen = moneyLen;
    }

    // A line row written with only some columns (old data, a statement of
    // its own) takes the table's defaults for the rest: read back, its deal
    // price is the one written, with no discount.
    void lineWithDefaultsReadsItsPrices_data() { lineReadsBackAsStored_data(); }
    void lineWithDefaultsReadsItsPrices()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        OPEN_SET(m_scratch, kind, {});
        db::Connection& c = *gDbAdo();
        struct Row {
            const char* tag;
            QString columns;
            QVariantList values;
            double cjPrice, originPrice, agio;
        };
        const QList<Row> rows = {
            {"deal price", "CJPrice", {2.5}, 2.5, 2.5, 1},
            {"deal price and tax rate", "CJPrice, Cess", {8.0, 13.0}, 8, 8, 1},
        };
        int id = 700;
        for (const Row& r : rows) {
            ++id;
            // One mark for each extra value: two values give ", ?, ?" after the fixed quantity 2.
            // The ID is bound first, then the values in the order of the column names.
            const QString marks = QStringLiteral(", ?").repeated(int(r.values.size()));
            QVERIFY2(c.Execute(QStringLiteral("Insert Into ") + table + QStringLiteral(" (ID, BillCode, CLCode, Amount, ") +
                                   r.columns + QStringLiteral(") Values (?, 'RK-2', 'A01', 2") + marks + u')',
                               QVariantList{id} + r.values),
                     qPrintable(c.LastError()));
            db::RecordsetPtr rs =
                c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), QVariantList{id});
            QVERIFY(rs && !rs->Eof());
            clsMtl back;
            QCOMPARE(back.Serial(true, *rs), 0);
            QVERIFY2(std::fabs(back.CJPrice() - r.cjPrice) < 1e-9, qPrintable(QStringLiteral("%1: CJPrice %2")
                                                                                   .arg(QString::fromLatin1(r.tag))
                                                                                   .arg(back.CJPrice())));
            QVERIFY2(std::fabs(back.OriginPrice() - r.originPrice) < 1e-9, r.tag);
            QVERIFY2(std::fabs(back.Agio() - r.agio) < 1e-9, r.tag);
            QCOMPARE(back.Amount(), 2.0);
        }
    }
};

// Runs without a GUI application, which is enough because the grids here are models and the
// dialogs are scripted.
QTEST_GUILESS_MAIN(TstMtlStore)
#include "tst_mtlstore.moc"

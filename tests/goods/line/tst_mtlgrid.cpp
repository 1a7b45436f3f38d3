// Goods lines in grid rows: writing a line into its row with the colours of
// its state, the computed columns and the expiry date, reading a row back,
// loading a query, and the goods line services of the grid library.
#include "RtErrorCheck.h"
#include "TestSupport.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlLineRecord.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridRowGoods.h"
#include "grids/GridOrder.h"
#include "lookup/Lists.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimals.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SysColor.h"
#include <QTest>

namespace {

using goodstest::Cell;
using goodstest::SetCell;

// A goods grid with one empty data row unless told otherwise.
void shape(grid::GridModel& g, const QStringList& keys, int rows = 1) { goodstest::LayOut(g, keys, rows); }

constexpr qint64 kGreen = ui::RGB(128, 228, 58);
constexpr qint64 kShadow = ui::SysColor(ui::vbButtonShadow);

} // namespace

class TstMtlGrid : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    double m_moneyLen = 0;

    // The error log holds exactly one line, and it names what.
    void loggedOnce(const QString& what)
    {
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].contains(what), qPrintable(log[0]));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_moneyLen = ParmSet().MoneyLen;
    }
    void cleanup()
    {
        ParmSet().MoneyLen = m_moneyLen;
        SetGoodsLineServices({});
        CurrentSession().Reset();
        m_folder.reset();
    }

    // No line: nothing written, nothing hung on the row. A grid without any
    // goods key: only the number, the line and the colours. A row past the
    // end: nothing written, still true; its refresh logs that no line is there.
    void emptyLineNoKeysAndRowPastTheEnd()
    {
        grid::GridModel g;
        shape(g, {QStringLiteral("Other"), QStringLiteral("Note")}, 2);
        QVERIFY(!UpdateMtlToGrid(g, nullptr, 1, true));
        QVERIFY(!g.HasRowObject(1));
        QCOMPARE(g.TextMatrix(1, 0), QString());

        auto line = std::make_shared<clsMtl>();
        line->Code = QStringLiteral("A1");
        QVERIFY(UpdateMtlToGrid(g, line, 2, true));
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(g.TextMatrix(2, 1), QString());
        QCOMPARE(g.TextMatrix(2, 2), QString());
        QCOMPARE(RowMtl(g, 2), line); // the same object, not a copy
        QCOMPARE(g.CellBackColor(2, 0), kGreen);
        QVERIFY(m_folder->logLines().isEmpty());

        QVERIFY(UpdateMtlToGrid(g, line, 7, false));
        QVERIFY(m_folder->logLines().isEmpty());
        QVERIFY(UpdateMtlToGrid(g, line, 7, true));
        QCOMPARE(g.Rows(), 3);
        loggedOnce(QStringLiteral("mdlMtlUpdateTailGridByRow(7)"));
    }

    // A failure other than a bad index ends the write at once: logged, false,
    // the cells before it written, no colours, no refresh.
    void failureEndsTheWrite()
    {
        grid::GridModel g;
        shape(g, {"Code", "Price", "Remark", "SumP"});
        auto line = std::make_shared<clsMtl>();
        line->Code = QStringLiteral("A1");
        line->Remark = QStringLiteral("after");
        line->SetCJPrice(1e308);
        line->Cess = 100; // the tax-inclusive price overflows
        QVERIFY(!UpdateMtlToGrid(g, line, 1, true));
        QCOMPARE(Cell(g, 1, "Code"), QStringLiteral("A1"));
        QCOMPARE(Cell(g, 1, "Price"), QString());
        QCOMPARE(Cell(g, 1, "Remark"), QString());
        QVERIFY(!g.HasCellBackColor(1, 0));
        QCOMPARE(RowMtl(g, 1), line);
        loggedOnce(QStringLiteral("mdlMtlUpdateMtlToGrid() Err(6)"));
    }

    // Colours of the line's state, later rules over earlier ones.
    void rowColours_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("tdFlag");
        QTest::addColumn<int>("editFlag");
        QTest::addColumn<qint64>("first"); // columns 0 to 3; 0: no colour of its own
        QTest::addColumn<qint64>("rest");  // columns 4 and after
        QTest::newRow("saved, plain") << true << 1.0 << 0 << 0 << qint64(0) << qint64(0);
        QTest::newRow("not saved") << false << 1.0 << 0 << 0 << kGreen << qint64(0);
        QTest::newRow("not saved, negative") << false << -2.0 << 0 << 0 << kShadow << qint64(0);
        QTest::newRow("saved, returned") << true << 3.0 << 1 << 0 << kShadow << qint64(0);
        QTest::newRow("being edited") << true << 3.0 << 0 << 1 << kGreen << kGreen;
        QTest::newRow("edited wins over returned") << false << -3.0 << 2 << 1 << kGreen << kGreen;
        QTest::newRow("edit flag 2 is no edit") << true << 3.0 << 0 << 2 << qint64(0) << qint64(0);
    }
    void rowColours()
    {
        QFETCH(bool, saved);
        QFETCH(double, amount);
        QFETCH(int, tdFlag);
        QFETCH(int, editFlag);
        QFETCH(qint64, first);
        QFETCH(qint64, rest);
        grid::GridModel g;
        shape(g, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Unit"),
                  QStringLiteral("Remark")});
        auto line = std::make_shared<clsMtl>();
        line->IsSaved = saved;
        line->SetAmount(amount);
        line->TDFlag = tdFlag;
        line->EditFlag = editFlag;
        QVERIFY(UpdateMtlToGrid(g, line, 1, false));
        for (int c = 0; c < g.Cols(); ++c) {
            const qint64 want = c <= 3 ? first : rest;
            QCOMPARE(g.HasCellBackColor(1, c), want != 0);
            if (want)
                QCOMPARE(g.CellBackColor(1, c), want);
        }
    }

    // What a line writes: members by key, the aliases, the closing stock,
    // the tax-inclusive price unrounded until the refresh rounds it.
    void writesByKey()
    {
        grid::GridModel g;
        shape(g, {"ID", "OrderNo", "Code", "CLCode", "Name", "CLName", "SName", "QMAmount", "Amount", "Price", "Agio",
                  "MtlType", "JS", "PerJS", "FZUnit", "UAmount1", "UBAmount", "XQDate", "SalePrice", "UseDate", "Cess"},
              3);
        auto line = std::make_shared<clsMtl>();
        line->ID = -4;
        line->OrderNo = 9;
        line->Code = QStringLiteral("A1");
        line->Name = QStringLiteral("螺钉");
        line->sName = QStringLiteral("LD");
        line->PDAmount = 10;
        line->SetAmount(3);
        line->Cess = 0;
        line->UpdatePrice(12.345678);
        line->SetFZUnit(QStringLiteral("a=2"));
        line->SetUAmount1(1);
        line->MtlType = 1;
        line->XQDate = QStringLiteral("2024-01-02");
        line->SalePrice = 1.0 / 3;
        line->UseDate = 6;
        line->Cess = 13; // after the price: the tax-inclusive price moves
        line->IsSaved = true;
        QVERIFY(UpdateMtlToGrid(g, line, 2, false));
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(Cell(g, 2, "ID"), QStringLiteral("-4"));
        QCOMPARE(Cell(g, 2, "OrderNo"), QStringLiteral("9"));
        QCOMPARE(Cell(g, 2, "Code"), QStringLiteral("A1"));
        QCOMPARE(Cell(g, 2, "CLCode"), QStringLiteral("A1"));
        QCOMPARE(Cell(g, 2, "Name"), QStringLiteral("螺钉"));
        QCOMPARE(Cell(g, 2, "CLName"), QStringLiteral("螺钉"));
        QCOMPARE(Cell(g, 2, "SName"), QStringLiteral("LD"));
        QCOMPARE(Cell(g, 2, "QMAmount"), QStringLiteral("7"));
        QCOMPARE(Cell(g, 2, "Amount"), QStringLiteral("3"));
        QCOMPARE(Cell(g, 2, "Price"), rt::NumText(12.345678 * 1.13));
        QCOMPARE(Cell(g, 2, "Agio"), QStringLiteral("1"));
        QCOMPARE(Cell(g, 2, "MtlType"), QStringLiteral("1"));
        QCOMPARE(Cell(g, 2, "JS"), QStringLiteral("0")); // written before PerJS turned it into 1
        QCOMPARE(Cell(g, 2, "PerJS"), QStringLiteral("3"));
        QCOMPARE(line->JS, 1.0);
        QCOMPARE(Cell(g, 2, "FZUnit"), QStringLiteral("a=2"));
        QCOMPARE(Cell(g, 2, "UAmount1"), QStringLiteral("1"));
        QCOMPARE(Cell(g, 2, "UBAmount"), QStringLiteral("0"));
        QCOMPARE(Cell(g, 2, "XQDate"), QStringLiteral("2024-01-02"));
        QCOMPARE(Cell(g, 2, "SalePrice"), QStringLiteral("0.333333333333333"));
        QCOMPARE(Cell(g, 2, "UseDate"), QStringLiteral("6"));
        QCOMPARE(Cell(g, 2, "Cess"), QString()); // the refresh writes the tax rate

        // Refresh: rounded price, the unit split, the tax rate.
        UpdateTailGridByRow(g, 2);
        QCOMPARE(Cell(g, 2, "Price"), QStringLiteral("13.9506"));
        QCOMPARE(Cell(g, 2, "UBAmount"), QStringLiteral("1"));
        QCOMPARE(Cell(g, 2, "UAmount1"), QStringLiteral("1"));
        QCOMPARE(Cell(g, 2, "Cess"), QStringLiteral("13"));
        QVERIFY(line->IsNeedCalcUnit);

        // A price of 12.345678 including tax: as it is, then to 4 places.
        auto plain = std::make_shared<clsMtl>();
        plain->UpdatePrice(12.345678);
        QVERIFY(UpdateMtlToGrid(g, plain, 3, false));
        QCOMPARE(Cell(g, 3, "Price"), QStringLiteral("12.345678"));
        QVERIFY(UpdateMtlToGrid(g, plain, 3, true));
        QCOMPARE(Cell(g, 3, "Price"), QStringLiteral("12.3457"));
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // The money columns to the money decimals, halves to even; the others
    // as computed.
    void refreshSums()
    {
        grid::GridModel g;
        shape(g, {"SumP", "SumCess", "SumPEx", "SumHK", "SumYH", "SumJF", "SumLR", "SumLRRate", "SumCost", "UPrice1",
                  "CJPrice", "OriginPrice", "CostPrice", "UAmount2"});
        ParmSet().MoneyLen = 2;
        auto line = std::make_shared<clsMtl>();
        line->SetFZUnit(QStringLiteral("a=4=8"));
        line->SetCJPrice(2.025);
        line->SetAmount(5);
        line->CostPrice = 1.5;
        line->JF = 0.1;
        line->CusVal1 = 1;
        line->Cess = 0;
        QVERIFY(UpdateMtlToGrid(g, line, 1, true));
        QCOMPARE(Cell(g, 1, "SumP"), QStringLiteral("10.13"));   // 10.125, halves away from zero
        QCOMPARE(Cell(g, 1, "SumPEx"), QStringLiteral("11.13")); // the amount plus the extras, rounded
        QCOMPARE(Cell(g, 1, "SumCess"), QStringLiteral("0"));
        QCOMPARE(Cell(g, 1, "SumHK"), QStringLiteral("10.13"));
        QCOMPARE(Cell(g, 1, "SumYH"), QStringLiteral("0"));
        QCOMPARE(Cell(g, 1, "SumJF"), QStringLiteral("0.5"));
        QCOMPARE(Cell(g, 1, "SumLR"), rt::NumText((2.025 - 1.5) * 5));
        QCOMPARE(Cell(g, 1, "SumLRRate"), rt::NumText((2.025 - 1.5) * 100 / 1.5));
        QCOMPARE(Cell(g, 1, "SumCost"), QStringLiteral("7.5"));
        QCOMPARE(Cell(g, 1, "UPrice1"), QStringLiteral("8.1"));
        QCOMPARE(Cell(g, 1, "CostPrice"), QStringLiteral("1.5"));
        QCOMPARE(Cell(g, 1, "UAmount2"), QStringLiteral("0")); // no UBAmount column: no split

        ParmSet().MoneyLen = 0;
        line->Cess = 10;
        UpdateTailGridByRow(g, 1);
        QCOMPARE(Cell(g, 1, "SumCess"), QStringLiteral("1"));
        QCOMPARE(Cell(g, 1, "SumP"), QStringLiteral("11"));

        // Arithmetic that fails ends the refresh in the log.
        line->mdUXS1 = 0.2;
        shape(g, {"Amount", "UBAmount", "SumP"});
        QVERIFY(UpdateMtlToGrid(g, line, 1, true));
        QCOMPARE(Cell(g, 1, "SumP"), QString());
        loggedOnce(QStringLiteral("mdlMtlUpdateTailGridByRow(1)"));
    }

    // The expiry date from a batch number that starts with its day.
    void expiry_data()
    {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("month end clips") << "20240131-7" << 1 << "" << "2024-02-29";
        QTest::newRow("a year on") << "20230615" << 12 << "2000-01-01" << "2024-06-15";
        QTest::newRow("no shelf life") << "20230615AB" << 0 << "" << "2023-06-15";
        QTest::newRow("seven characters leave it") << "2024013" << 5 << "keep" << "keep";
        QTest::newRow("letters keep a good date") << "abcdefgh" << 1 << "2030-01-01" << "2030-01-01";
        QTest::newRow("letters clear one before 1901") << "abcdefgh" << 1 << "1900-05-01" << "";
        QTest::newRow("no month 13: keeps the date") << "20241301" << 1 << "2025-01-01" << "2025-01-01";
        QTest::newRow("letters, no date: empty") << "abcdefgh" << 1 << "" << "";
        QTest::newRow("letters, no date text: empty") << "abcdefgh" << 1 << "later" << "";
    }
    void expiry()
    {
        QFETCH(QString, batch);
        QFETCH(int, months);
        QFETCH(QString, before);
        QFETCH(QString, after);
        grid::GridModel g;
        shape(g, {"PiHao", "ExpDate"});
        g.SetTextMatrix(1, 2, QStringLiteral("old cell"));
        auto line = std::make_shared<clsMtl>();
        line->PiHao = batch;
        line->UseDate = months;
        line->ExpDate = before;
        QVERIFY(UpdateMtlToGrid(g, line, 1, true));
        QCOMPARE(line->ExpDate, after);
        QCOMPARE(g.TextMatrix(1, 2), after);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // Reading a row back into its line.
    void readBack_data()
    {
        QTest::addColumn<QString>("idCell");
        QTest::addColumn<int>("id");
        QTest::newRow("empty") << "" << 5;
        QTest::newRow("zero") << "0" << 5;
        QTest::newRow("negative") << "-3" << 5;
        QTest::newRow("text") << "abc" << 5;
        QTest::newRow("rounds up") << "12.6" << 13;
        QTest::newRow("half to even") << "12.5" << 12;
        QTest::newRow("leading number") << "8号" << 8;
    }
    void readBack()
    {
        QFETCH(QString, idCell);
        QFETCH(int, id);
        grid::GridModel g;
        shape(g, {"ID", "Code", "OrderNo", "CLCode", "CLName", "Name", "Price", "OriginPrice", "CJPrice", "Agio", "Cess",
                  "Amount", "AgioFlag", "UseDate", "Remark", "XQDate", "GroupName"},
              3);
        SetCell(g, 3, "ID", idCell);
        SetCell(g, 3, "Code", "C-own");
        SetCell(g, 3, "CLCode", "C-cl");
        SetCell(g, 3, "CLName", "N-cl");
        SetCell(g, 3, "Name", "N-own");
        SetCell(g, 3, "OrderNo", "77");
        SetCell(g, 3, "Price", "150");
        SetCell(g, 3, "OriginPrice", "100");
        SetCell(g, 3, "CJPrice", "80");
        SetCell(g, 3, "Agio", "0.9");
        SetCell(g, 3, "Cess", "10");
        SetCell(g, 3, "Amount", "1,234.5");
        SetCell(g, 3, "AgioFlag", "0.5");
        SetCell(g, 3, "UseDate", "2.5");
        SetCell(g, 3, "Remark", " as typed ");
        SetCell(g, 3, "GroupName", "never read");
        clsMtl m;
        m.ID = 5;
        m.GroupName = QStringLiteral("own");
        UpdateGridRowToMtl(g, 3, m);
        QCOMPARE(m.ID, id);
        QCOMPARE(m.Code, QStringLiteral("C-cl"));
        QCOMPARE(m.Name, QStringLiteral("N-own"));
        QCOMPARE(m.OrderNo, 3);
        QCOMPARE(m.SalePrice, 150.0);
        QVERIFY(qAbs(m.CJPrice() - 90) < 1e-9);
        QVERIFY(qAbs(m.Price() - 99) < 1e-9); // derived from the deal price, not the cell
        QCOMPARE(m.OriginPrice(), 100.0);
        QCOMPARE(m.Amount(), 1.0);
        QCOMPARE(m.AgioFlag, 0);
        QCOMPARE(m.UseDate, 2);
        QCOMPARE(m.Remark, QStringLiteral(" as typed "));
        QCOMPARE(m.XQDate, QString());
        QCOMPARE(m.GroupName, QStringLiteral("own"));
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A row as a stored line shows it: its price before the discount kept to
    // the price scale (5.5 / 0.95 stored as 5.78947368). Read back, the line
    // keeps the deal price of its cell, so 7 x 5.5 x 1.13 is 43.505 and
    // shows 43.51; a deal price cell that the other two cells do not give
    // is still taken from them (readBack).
    void readBackKeepsTheShownDealPrice()
    {
        grid::GridModel g;
        shape(g, {"CLCode", "OriginPrice", "CJPrice", "Agio", "Cess", "Amount"}, 1);
        SetCell(g, 1, "CLCode", "G13");
        SetCell(g, 1, "OriginPrice", "5.78947368");
        SetCell(g, 1, "CJPrice", "5.5");
        SetCell(g, 1, "Agio", "0.95");
        SetCell(g, 1, "Cess", "13");
        SetCell(g, 1, "Amount", "7");
        clsMtl m;
        UpdateGridRowToMtl(g, 1, m);
        QCOMPARE(m.CJPrice(), 5.5);
        QCOMPARE(m.Agio(), 0.95);
        QCOMPARE(m.OriginPrice(), 5.78947368);
        QCOMPARE(rt::RoundAway(m.SumP(), 2), 43.51);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A row that is not there ends the reading in the log; OrderNo still
    // follows the row index in a grid without columns to read.
    void readBackFailures()
    {
        grid::GridModel g;
        shape(g, {"Code", "Name"});
        clsMtl m;
        m.Code = QStringLiteral("keep");
        UpdateGridRowToMtl(g, 9, m);
        QCOMPARE(m.Code, QStringLiteral("keep"));
        loggedOnce(QStringLiteral("mdlMtlUpdateGridRowToMtl(9)"));

        grid::GridModel bare;
        shape(bare, {"Other"});
        UpdateGridRowToMtl(bare, 4, m);
        QCOMPARE(m.OrderNo, 4);
        QCOMPARE(m_folder->logLines().size(), 1);
    }

    // A goods list row: identity, prices, quantity and master data; its six
    // plain columns must be there.
    void readListRow()
    {
        grid::GridModel g;
        shape(g, {"Code", "Name", "Amount", "XHType", "Unit", "ProductArea", "OriginPrice", "Agio", "Remark", "ID", "UseDate"}, 2);
        SetCell(g, 2, "Code", "A1");
        SetCell(g, 2, "Name", "钉");
        SetCell(g, 2, "Amount", "4");
        SetCell(g, 2, "XHType", "M6");
        SetCell(g, 2, "Unit", "个");
        SetCell(g, 2, "ProductArea", "沪");
        SetCell(g, 2, "OriginPrice", "10");
        SetCell(g, 2, "Agio", "0.5");
        SetCell(g, 2, "Remark", "not read");
        SetCell(g, 2, "ID", "99");
        SetCell(g, 2, "UseDate", "3");
        clsMtl m;
        m.ID = 7;
        UpdateGridRowToMtlEx(g, 2, m);
        QCOMPARE(m.Code, QStringLiteral("A1"));
        QCOMPARE(m.Name, QStringLiteral("钉"));
        QCOMPARE(m.OrderNo, 2);
        QCOMPARE(m.Amount(), 4.0);
        QCOMPARE(m.CJPrice(), 5.0);
        QCOMPARE(m.XHType, QStringLiteral("M6"));
        QCOMPARE(m.Unit, QStringLiteral("个"));
        QCOMPARE(m.ProductArea, QStringLiteral("沪"));
        QCOMPARE(m.UseDate, 3);
        QCOMPARE(m.ID, 7);
        QCOMPARE(m.Remark, QString());
        QVERIFY(m_folder->logLines().isEmpty());

        // Without a Unit column the reading stops there, logged.
        grid::GridModel lacking;
        shape(lacking, {"Code", "Name", "Amount", "XHType", "ProductArea", "UseDate"});
        SetCell(lacking, 1, "XHType", "M8");
        SetCell(lacking, 1, "UseDate", "5");
        clsMtl n;
        UpdateGridRowToMtlEx(lacking, 1, n);
        QCOMPARE(n.XHType, QStringLiteral("M8"));
        QCOMPARE(n.UseDate, 0);
        loggedOnce(QStringLiteral("mdlMtlUpdateGridRowToMtlEx(1)"));
    }

    // Loading a query: the rows replaced, each line saved and uncoloured,
    // progress per record, the first row current, redrawing back on.
    void loadQuery_data() { dbtest::AddKindRows(); }
    void loadQuery()
    {
        QFETCH(int, kind);
        DB_OPEN(c, m_scratch, kind);
        QVERIFY(c->Execute(QStringLiteral("Create Table G (ID int, Code varchar(10), Name varchar(20), Amount float, "
                                          "CJPrice float, Cess float)")));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(c->Execute(QStringLiteral("Insert Into G Values (?, ?, ?, ?, ?, ?)"),
                               QVariantList{i, QStringLiteral("G%1").arg(i), QStringLiteral("货%1").arg(i), i * 1.5, 10, 13}));
        grid::GridModel g;
        shape(g, {"Code", "Name", "Amount", "Price", "SumP"}, 3);
        g.SetRowObject<clsMtl>(2, std::make_shared<clsMtl>());
        g.SetCol(2);

        ui::RecordingShellScope shell;
        QVERIFY(!LoadMtlRsToGrid(g, *c, QStringLiteral("Select * From G Where ID > ?"), QVariantList{10}));
        QCOMPARE(g.Rows(), 1);
        QVERIFY(g.Redraw());
        QCOMPARE(shell->calls, (QStringList{"progress on 正在加载分部分项数据到网格", "progress off"}));

        shell->calls.clear();
        QVERIFY(LoadMtlRsToGrid(g, *c, QStringLiteral("Select * From G Order By ID")));
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(shell->calls, (QStringList{"progress on 正在加载分部分项数据到网格", "progress 25", "progress 50",
                                            "progress 75", "progress 100", "progress off"}));
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 2);
        QVERIFY(g.Redraw());
        for (int r = 1; r <= 4; ++r) {
            const clsMtlPtr m = RowMtl(g, r);
            QVERIFY(m);
            QVERIFY(m->IsSaved);
            QCOMPARE(g.TextMatrix(r, 0), QString::number(r));
            QCOMPARE(Cell(g, r, "Code"), QStringLiteral("G%1").arg(r));
            QCOMPARE(Cell(g, r, "Amount"), rt::NumText(r * 1.5));
            QCOMPARE(Cell(g, r, "SumP"), QString()); // loaded rows carry no sums
            QVERIFY(!g.HasCellBackColor(r, 0));
        }
        QVERIFY(qAbs(RowMtl(g, 2)->Price() - 11.3) < 1e-9);

        // A statement the database refuses: logged, false, the rows cut, redrawing on.
        shell->calls.clear();
        QVERIFY(!LoadMtlRsToGrid(g, *c, QStringLiteral("Select * From NoSuchTable")));
        QCOMPARE(g.Rows(), 1);
        QVERIFY(g.Redraw());
        QCOMPARE(shell->calls.last(), QStringLiteral("progress off"));
        loggedOnce(QStringLiteral("mdlMtlLoadMtlRsToGrid()"));
    }

    // The grid library's goods lines are the goods line records of the rows.
    void servicesOverRowRecords()
    {
        InstallGoodsLineServices();
        grid::GridModel g;
        shape(g, {"Code", "Amount", "Remark", "SumP"}, 2);
        const GoodsLineServices& s = GoodsLines();
        const GoodsLinePtr fresh = s.NewLine();
        QVERIFY(MtlOf(fresh));
        s.SetRowLine(g, 1, fresh);
        QCOMPARE(RowMtl(g, 1), MtlOf(fresh));

        auto line = std::make_shared<clsMtl>();
        line->Code = QStringLiteral("K");
        line->SetAmount(2);
        line->SetCJPrice(3);
        s.UpdateMtlToGrid(g, std::make_shared<MtlLineRecord>(line), 2, true);
        QCOMPARE(Cell(g, 2, "Code"), QStringLiteral("K"));
        QCOMPARE(Cell(g, 2, "SumP"), QStringLiteral("6"));
        const GoodsLinePtr view = s.RowLine(g, 2);
        QCOMPARE(MtlOf(view), line);
        view->SetRemark(QStringLiteral("via the view"));
        view->SetOrderNo(8);
        view->UpdatePrice(5);
        QCOMPARE(line->Remark, QStringLiteral("via the view"));
        QCOMPARE(line->OrderNo, 8);
        QCOMPARE(line->CJPrice(), 5.0);

        SetCell(g, 2, "Amount", "9");
        s.UpdateGridRowToMtl(g, 2, *view);
        QCOMPARE(line->Amount(), 9.0);
        QCOMPARE(view->Amount(), 9.0);

        QVERIFY(!s.RowLine(g, 99));
        s.SetRowLine(g, 2, nullptr);
        QVERIFY(!g.HasRowObject(2));
    }

    // The grid library numbers the goods lines of the rows themselves: the
    // records kept with the rows follow the table's new order.
    void gridLibraryNumbersTheRowRecords()
    {
        InstallGoodsLineServices();
        DB_OPEN(c, m_scratch, db::KindFile);
        QVERIFY(c->Execute(QStringLiteral("Create Table L (ID int, OrderNo int)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into L Values (5, 9), (6, 9), (7, 9)")));
        grid::GridModel g;
        shape(g, {"ID", "Code"}, 3);
        QList<clsMtlPtr> lines;
        for (int r = 1; r <= 3; ++r) {
            auto line = std::make_shared<clsMtl>();
            line->ID = 4 + r;
            line->OrderNo = 0;
            QVERIFY(UpdateMtlToGrid(g, line, r, false));
            lines << line;
        }
        int from = 0, to = 0;
        QString table = QStringLiteral("L");
        ui::RecordingShellScope shell;
        QVERIFY(RefreshOrderNo(&g, from, to, true, c, table).ok);
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(lines[r - 1]->OrderNo, r);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Sum(OrderNo) From L")).toInt(), 6);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select OrderNo From L Where ID=7")).toInt(), 3);
    }

    // Codes and goods by field from the open set, values bound; a field name
    // that is no identifier finds nothing.
    void servicesLookUpGoods_data() { dbtest::AddKindRows(); }
    void servicesLookUpGoods()
    {
        QFETCH(int, kind);
        InstallGoodsLineServices();
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("Create Table Pub_CJB (ID int, Code varchar(20), Name varchar(20), "
                                          "SalePrice float, CostPrice float, Price1 float, Price2 float)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_CJB Values (3, 'A''1', '钉', 12, 8, 11, 10)")));
        QVERIFY(c->Execute(QStringLiteral("Create View v_PubCJB As Select * From Pub_CJB")));
        gDbAdoRef() = std::move(c);
        gstrLocalMoney() = QStringLiteral("人民币");
        const GoodsLineServices& s = GoodsLines();
        QVERIFY(s.IsExistMtlCode(QStringLiteral("A'1")));
        QVERIFY(!s.IsExistMtlCode(QStringLiteral("A1")));
        QVERIFY(!s.IsExistMtlCode(QStringLiteral("' Or '1'='1")));

        const GoodsLinePtr buy = s.GetMtlFromDBByCode(QStringLiteral("A'1"), 1, QString(), QStringLiteral("Code"));
        QVERIFY(buy);
        const clsMtlPtr m = MtlOf(buy);
        QCOMPARE(m->Name, QStringLiteral("钉"));
        QCOMPARE(m->ID, -1);
        QCOMPARE(m->OriginPrice(), 8.0);
        QCOMPARE(m->MoneyType, QStringLiteral("人民币"));
        // A selling line: the operator's default price kind.
        const double kindBefore = SysSetting().DftPriceType;
        for (const auto& [kindOf, price] : {std::pair{0, 12.0}, {1, 11.0}, {2, 10.0}, {3, 12.0}}) {
            SysSetting().DftPriceType = kindOf;
            const clsMtlPtr sell = MtlOf(s.GetMtlFromDBByCode(QStringLiteral("A'1"), 2, QString(), QStringLiteral("Code")));
            QCOMPARE(sell->OriginPrice(), price);
            QCOMPARE(sell->SalePrice, price);
        }
        SysSetting().DftPriceType = kindBefore;
        QVERIFY(!s.GetMtlFromDBByCode(QStringLiteral("none"), 1, QString(), QStringLiteral("Code")));
        QVERIFY(!s.GetMtlFromDBByCode(QStringLiteral("1"), 1, QString(), QStringLiteral("1=1 Or Code")));
    }
};

QTEST_GUILESS_MAIN(TstMtlGrid)
#include "tst_mtlgrid.moc"

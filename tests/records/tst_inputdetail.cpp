// The detail lines of the record input form from other records, on both
// kinds: the quantity a picked asset brings to a new line (what is left to
// move, not that less the registered quantity), picked assets as lines with
// the asset rules' quantities and the header totals, asset bar codes typed
// or scanned (quantities after a comma, a second scan, codes no asset has,
// a quantity that is no number), the lines the related-document picker hands
// over, and the stock-take fill of a department.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/InputAssets.h"
#include "records/InputDetail.h"
#include "records/InputStockTake.h"
#include "verticals/AssetRules.h"
#include "SubGridSupport.h"
#include <QApplication>

using namespace billtest;

namespace {

// A sheet's header fields (text boxes, "key=value") over a form, with its line grid.
struct Sheet : forms::Form {
    explicit Sheet(long gridType, const QStringList& fields, const QStringList& keys) : forms::Form(QStringLiteral("dlgInputEx"))
    {
        items.SetForm(this);
        for (const QString& f : fields) {
            items.AddCtrl(ctlTextBox, f.section(u'=', 0, 0), QString(), 1200, 120 + 400 * items.Count(), 1500, 300, 0, 0);
            items.Items().last()->SetText(f.section(u'=', 1));
        }
        subgridtest::KeyedColumns(grid, keys);
        ctx.Form = this;
        ctx.Ctrls = &items;
        ctx.SubGrid = &grid;
        ctx.Conn = gDbAdo();
        ctx.GridType = gridType;
        ctx.PropType = 6;
        ctx.RelField = QStringLiteral("PID");
        ctx.Ready = true;
    }
    QString field(const QString& key) const { return items.GetItem(key) ? items.GetItem(key)->Text() : QStringLiteral("<none>"); }
    QString cell(int row, const char* key) const { return grid.TextMatrix(row, grid.ColIndex(QLatin1String(key))); }
    // The data rows as "key=value,key=value" of the keys asked.
    QStringList lines(const QStringList& keys) const
    {
        QStringList out;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            QStringList parts;
            for (const QString& k : keys)
                parts << k + u'=' + grid.TextMatrix(r, grid.ColIndex(k));
            out << parts.join(u',');
        }
        return out;
    }
    ControlItems items;
    grid::GridModel grid;
    InputContext ctx;
};

const QStringList kAssetKeys{QStringLiteral("ID"),       QStringLiteral("PID"),        QStringLiteral("ObjID"),
                             QStringLiteral("Code"),     QStringLiteral("Name"),       QStringLiteral("BarCode"),
                             QStringLiteral("Amount"),   QStringLiteral("AmountEx"),   QStringLiteral("AmountDiff"),
                             QStringLiteral("Price"),    QStringLiteral("SumP"),       QStringLiteral("SumPrice"),
                             QStringLiteral("Amount1"),  QStringLiteral("Amount2"),    QStringLiteral("IOState")};
const QStringList kTotals{QStringLiteral("TotalAmount="), QStringLiteral("TotalAmountEx="), QStringLiteral("TotalPrice="),
                          QStringLiteral("TotalPriceEx=")};

// Equipment 1..4: code, bar code, department, registered, in, out, stock, price.
void addEquipment()
{
    struct E { int id; const char* code; const char* bar; const char* dept; double amount, in, out, kc, price; const char* state; };
    const E rows[] = {
        {1, "SB1", "BC1", "工程部", 5, 2, 1, 4, 100, "完好"},
        {2, "SB2", "BC2", "工程部", 2, 0, 0, 2, 50, "完好"},
        {3, "SB3", "BC3", "技术部", 3, 3, 2, 1, 10, "已报废"},
        {4, "SB4", "BC4", "O'Neil部", 1, 0, 0, 1, 7, "完好"},
    };
    for (const E& e : rows)
        QVERIFY(Exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name, BarCode, UseDepartMent, Amount, AmountIn, AmountOut, "
                                    "AmountKC, Price, UseState, NewDepartMent) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {e.id, QString::fromUtf8(e.code), QStringLiteral("设备") + QString::fromUtf8(e.code), QString::fromUtf8(e.bar),
                      QString::fromUtf8(e.dept), e.amount, e.in, e.out, e.kc, e.price, QString::fromUtf8(e.state),
                      QStringLiteral("新部门")}));
}

} // namespace

class TstInputDetail : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("EquipMent"), QStringLiteral("Equip_FS")}));
        addEquipment();
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        InstallAssetRules(std::make_unique<AssetSheetRules>());
    }
    void cleanupTestCase()
    {
        InstallAssetRules(nullptr);
        CurrentSession().Reset();
    }

    // The quantity a new asset line moves by the sheet and its in/out kind.
    void newLineQuantity_data()
    {
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("ioType");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("handed");
        QTest::addColumn<double>("expected");
        QTest::newRow("in: what is not in yet") << 6073L << "入库" << 0.0 << 0.0 << 3.0;
        QTest::newRow("direct use: what is not out yet") << 6027L << "直接领用" << 0.0 << 0.0 << 4.0;
        QTest::newRow("out: the stock") << 6027L << "出库" << 0.0 << 0.0 << 4.5;
        QTest::newRow("no kind: the registered quantity") << 6026L << "" << 0.0 << 0.0 << 5.0;
        QTest::newRow("stock-take: as given") << 5036L << "入库" << 0.0 << 0.0 << 0.0;
        QTest::newRow("stock-take scan") << 5036L << "" << 3.0 << 0.0 << 3.0;
        QTest::newRow("disposal of an asset come in") << 5106L << "" << 0.0 << 3.0 << 5.0;
    }
    void newLineQuantity()
    {
        QFETCH(long, gridType);
        QFETCH(QString, ioType);
        QFETCH(double, given);
        QFETCH(double, handed);
        QFETCH(double, expected);
        inputdetail::AssetFigures f;
        f.amount = 5;
        f.amountIn = 2;
        f.amountOut = 1;
        f.amountKC = 4.5;
        f.amountOut = gridType == 5106 ? 10 : 1;
        f.amountCZ = 2;
        f.ioType = QStringLiteral("入库");
        QCOMPARE(inputdetail::NewLineQuantity(gridType, ioType, f, given, handed), expected);
    }

    // Picked assets become lines after the current one; a code already a line
    // adds nothing; a scrapped asset on the need sheet is refused; the totals follow.
    void pickedAssets_data() { dbtest::AddKindRows(); }
    void pickedAssets()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        Sheet s(6073, QStringList{"ZCIOType=入库"} + kTotals, kAssetKeys);
        QCOMPARE(inputdetail::InsertRelObjByID(s.ctx, QStringLiteral("v_EquipMent"), QStringLiteral("SB1"), 1), 1);
        QCOMPARE(inputdetail::InsertRelObjByID(s.ctx, QStringLiteral("v_EquipMent"), QStringLiteral("SB2"), 2), 2);
        QCOMPARE(inputdetail::InsertRelObjByID(s.ctx, QStringLiteral("v_EquipMent"), QStringLiteral("SB1"), 1), -1);
        // A line whose code the picker did not name is still found by the record's code.
        QCOMPARE(inputdetail::InsertRelObjByID(s.ctx, QStringLiteral("v_EquipMent"), QStringLiteral("?"), 1), -1);
        QCOMPARE(s.grid.Rows(), 3);
        QCOMPARE(s.lines({"ID", "ObjID", "Code", "Amount", "AmountEx", "AmountDiff", "Amount1", "SumPrice", "IOState"}),
                 (QStringList{"ID=,ObjID=1,Code=SB1,Amount=5,AmountEx=3,AmountDiff=-2,Amount1=3,SumPrice=300,IOState=完好",
                              "ID=,ObjID=2,Code=SB2,Amount=2,AmountEx=2,AmountDiff=0,Amount1=2,SumPrice=100,IOState=完好"}));
        QCOMPARE(s.grid.RowData(1).toString(), QStringLiteral("1"));
        QCOMPARE(s.field("TotalAmount"), QStringLiteral("7"));
        QCOMPARE(s.field("TotalAmountEx"), QStringLiteral("5"));
        QCOMPARE(s.field("TotalPrice"), QStringLiteral("600"));
        QCOMPARE(s.field("TotalPriceEx"), QStringLiteral("400"));
        QVERIFY(dialogs->messages().isEmpty());
        // A table name from elsewhere that is no name opens nothing.
        QCOMPARE(inputdetail::InsertRelObjByID(s.ctx, QStringLiteral("v_EquipMent; Drop Table EquipMent"), QStringLiteral("SB4"), 4), -1);

        Sheet need(4051, {}, kAssetKeys);
        QCOMPARE(inputdetail::InsertRelObjByID(need.ctx, QStringLiteral("EquipMent"), QStringLiteral("SB3"), 3), -1);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("该设备处于[已报废]状态，不能做设备需求引用计划！")});
        QCOMPARE(need.grid.Rows(), 1);
        QCOMPARE(inputdetail::InsertRelObjByID(need.ctx, QStringLiteral("EquipMent"), QStringLiteral("SB2"), 2), 1);
    }

    // Bar codes into a stock-take sheet: quantities after a comma, one
    // without, a second scan replacing the count, codes no asset has, and
    // a quantity that is no number; the totals after each.
    void assetBarCodes_data() { dbtest::AddKindRows(); }
    void assetBarCodes()
    {
        QFETCH(int, kind);
        openSet(kind);
        Sheet s(5036, kTotals, kAssetKeys);
        QVERIFY(inputdetail::InsertSBByBarCode(s.ctx, QStringLiteral("BC1,3\r\nBC2")));
        QCOMPARE(s.lines({"Code", "Amount", "AmountEx", "AmountDiff", "Amount1", "Amount2"}),
                 (QStringList{"Code=SB1,Amount=5,AmountEx=3,AmountDiff=-2,Amount1=0,Amount2=2",
                              "Code=SB2,Amount=2,AmountEx=1,AmountDiff=-1,Amount1=0,Amount2=1"}));
        QCOMPARE(s.field("TotalAmountEx"), QStringLiteral("4"));
        QCOMPARE(s.field("TotalPriceEx"), QStringLiteral("350"));

        // A second scan of SB1 counts 1: it replaces the 3, it is not added.
        QVERIFY(inputdetail::InsertSBByBarCode(s.ctx, QStringLiteral("BC1")));
        QCOMPARE(s.cell(1, "AmountEx"), QStringLiteral("1"));
        QCOMPARE(s.cell(1, "AmountDiff"), QStringLiteral("-4"));
        QCOMPARE(s.field("TotalAmountEx"), QStringLiteral("2"));

        // Codes no asset has, and the empty box, add nothing.
        QVERIFY(inputdetail::InsertSBByBarCode(s.ctx, QStringLiteral("NOPE")));
        QVERIFY(inputdetail::InsertSBByBarCode(s.ctx, QString()));
        QVERIFY(inputdetail::InsertSBByBarCode(s.ctx, QStringLiteral("' Or 1=1 --")));
        QCOMPARE(s.grid.Rows(), 3);

        // A quantity that is no number: the lines before it are taken, those after not.
        const Result r = inputdetail::InsertSBByBarCode(s.ctx, QStringLiteral("BC4,2\nBC3,x\nBC2,5"));
        QVERIFY(!r);
        QVERIFY(r.reason.contains(QStringLiteral("BC3")));
        QCOMPARE(s.grid.Rows(), 4);
        QCOMPARE(s.cell(3, "Code"), QStringLiteral("SB4"));
        QCOMPARE(s.cell(3, "AmountEx"), QStringLiteral("2"));
        QCOMPARE(s.cell(2, "AmountEx"), QStringLiteral("1"));
        QCOMPARE(s.field("TotalAmountEx"), QStringLiteral("4"));
    }

    // The box's lines as the scanner or the operator sends them.
    void barCodeLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("ok");
        QTest::newRow("one code") << "A1" << QStringList{"A1:1"} << true;
        QTest::newRow("empty box") << "" << QStringList{":1"} << true;
        QTest::newRow("quantity, CR LF") << "A1,3\r\nB2" << QStringList{"A1:3", "B2:1"} << true;
        QTest::newRow("LF alone, blank quantity part") << "A1, 2.5 \nB2,-1" << QStringList{"A1:2.5", "B2:-1"} << true;
        QTest::newRow("only the first comma") << "A1,2,3" << QStringList{} << false;
        QTest::newRow("no number after the comma") << "A1,2\nB2," << QStringList{"A1:2"} << false;
    }
    void barCodeLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, ok);
        QList<inputdetail::BarCodeLine> got;
        QCOMPARE(bool(inputdetail::ParseBarCodeLines(text, got)), ok);
        QStringList shown;
        for (const auto& l : got)
            shown << l.barCode + u':' + QString::number(l.amount);
        QCOMPARE(shown, lines);
    }

    // The related-document picker's selected rows: appended in reverse order
    // of its selection list, ID "0", RelID the source's ID, the totals after.
    void relatedLines()
    {
        Sheet s(4100, kTotals, QStringList{"ID", "RelID", "Code", "Amount", "SumP"});
        s.grid.SetRows(2);
        s.grid.SetTextMatrix(1, 3, QStringLiteral("OLD"));
        s.grid.SetTextMatrix(1, 4, QStringLiteral("1"));
        grid::GridModel src;
        subgridtest::KeyedColumns(src, {"ID", "Code", "Amount", "SumP", "Other"});
        src.SetRows(5);
        for (int r = 1; r < 5; ++r) {
            src.SetTextMatrix(r, 1, QString::number(100 + r));
            src.SetTextMatrix(r, 2, QStringLiteral("C%1").arg(r));
            src.SetTextMatrix(r, 3, QString::number(r));
            src.SetTextMatrix(r, 4, QString::number(10 * r));
        }
        int copied = -1;
        QVERIFY(inputdetail::InsertRelOrderInfo(s.ctx, src, copied));
        QCOMPARE(copied, 0);
        QCOMPARE(s.grid.Rows(), 2);

        src.SetIsSelected(3, true);
        src.SetIsSelected(1, true);
        src.SetIsSelected(4, true);
        QVERIFY(inputdetail::InsertRelOrderInfo(s.ctx, src, copied));
        QCOMPARE(copied, 3);
        QCOMPARE(s.lines({"ID", "RelID", "Code", "Amount"}),
                 (QStringList{"ID=,RelID=,Code=OLD,Amount=1", "ID=0,RelID=104,Code=C4,Amount=4",
                              "ID=0,RelID=101,Code=C1,Amount=1", "ID=0,RelID=103,Code=C3,Amount=3"}));
        QCOMPARE(s.field("TotalAmount"), QStringLiteral("9"));
        QCOMPARE(s.field("TotalPrice"), QStringLiteral("80"));

        // A source whose ID is no whole number ends the copy; the rows before stay.
        src.SetTextMatrix(1, 1, QStringLiteral("x"));
        const Result r = inputdetail::InsertRelOrderInfo(s.ctx, src, copied);
        QVERIFY(!r);
        QCOMPARE(copied, 1);
        QCOMPARE(s.grid.Rows(), 7);
        QCOMPARE(s.field("TotalAmount"), QStringLiteral("14"));

        // A source column at index 0 of the grid is not copied.
        Sheet first(4100, {}, {});
        first.grid.SetCols(2);
        first.grid.SetFixedCols(0);
        first.grid.SetColKey(0, QStringLiteral("Code"));
        first.grid.SetColKey(1, QStringLiteral("Amount"));
        src.SetTextMatrix(1, 1, QStringLiteral("101"));
        src.SetIsSelected(3, false);
        src.SetIsSelected(4, false);
        QVERIFY(inputdetail::InsertRelOrderInfo(first.ctx, src, copied));
        QCOMPARE(first.grid.TextMatrix(1, 0), QString());
        QCOMPARE(first.grid.TextMatrix(1, 1), QStringLiteral("1"));
    }

    // The stock-take fill: the equipment of the department (trimmed, a quote
    // in the name), run twice the lines are replaced; new lines without IDs.
    void stockTakeFill_data() { dbtest::AddKindRows(); }
    void stockTakeFill()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        Sheet s(5036, QStringList{"DepartMent= 工程部 "} + kTotals, kAssetKeys);
        s.grid.SetRows(2);
        s.grid.SetTextMatrix(1, 4, QStringLiteral("typed"));
        int rows = -1;
        QVERIFY(inputstocktake::FillDepartmentAssets(s.ctx, &rows));
        QCOMPARE(rows, 2);
        QCOMPARE(s.lines({"ID", "ObjID", "Code", "Amount", "AmountEx", "AmountDiff", "Amount2"}),
                 (QStringList{"ID=,ObjID=1,Code=SB1,Amount=5,AmountEx=0,AmountDiff=-5,Amount2=5",
                              "ID=,ObjID=2,Code=SB2,Amount=2,AmountEx=0,AmountDiff=-2,Amount2=2"}));
        QCOMPARE(s.field("TotalAmount"), QStringLiteral("7"));
        QCOMPARE(s.field("TotalPrice"), QStringLiteral("600"));
        QVERIFY(inputstocktake::FillDepartmentAssets(s.ctx, &rows));
        QCOMPARE(s.grid.Rows(), 3);

        s.items.GetItem(QStringLiteral("DepartMent"))->SetText(QStringLiteral("O'Neil部"));
        QVERIFY(inputstocktake::FillDepartmentAssets(s.ctx, &rows));
        QCOMPARE(s.lines({"Code"}), QStringList{"Code=SB4"});
        s.items.GetItem(QStringLiteral("DepartMent"))->SetText(QStringLiteral("无此部门"));
        QVERIFY(inputstocktake::FillDepartmentAssets(s.ctx, &rows));
        QCOMPARE(rows, 0);
        QCOMPARE(s.field("TotalAmount"), QStringLiteral("0"));

        Sheet none(5036, {}, kAssetKeys);
        const Result r = inputstocktake::FillDepartmentAssets(none.ctx);
        QVERIFY(!r);
        QCOMPARE(r.reason, QStringLiteral("无部门设置字段，无法自动盘点！"));
        QVERIFY(dialogs->messages().isEmpty());
    }
};

QTEST_MAIN(TstInputDetail)
#include "tst_inputdetail.moc"

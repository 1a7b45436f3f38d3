// The stock bills of the warehouse page through the real window, on both
// kinds of set, as their shipped layouts and line grids give them: a count
// line typed by code takes the warehouse's book stock and the typed count
// leaves the difference, which is what the save moves; a price change sets
// the goods' sale price to the price typed and moves no stock, and opened
// again shows its lines as saved; a transfer
// moves the goods from one warehouse into the other and refuses one
// warehouse for both; an assembly takes its components out at the price
// without tax and brings the product in, both on the stock rows, and opened
// again shows the product's price as saved.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QAction>
#include <QApplication>

using namespace billtest;
using formtest::col;
using formtest::header;

namespace {

const QString kMain = QStringLiteral("总仓");
const QString kShop = QStringLiteral("门店");

bool goods(const QString& code, double cost, double sale)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, ?, ?, 0, 1)"),
                {qlonglong(code.right(2).toInt() + 8700), code, QStringLiteral("商品") + code, QStringLiteral("个"), cost,
                 sale});
}

// Stock of the goods in the warehouse, as a stored receipt.
bool stock(const QString& code, double amount, const QString& warehouse)
{
    static long id = 9300;
    ++id;
    const QString bill = QStringLiteral("RK%1").arg(id);
    Head h;
    h.id = id;
    h.type = 31;
    h.code = bill;
    // The kept stock row follows the stored bill, as a save's does.
    return InsertHead(h) && InsertLine(QStringLiteral("JXC_IOCKCJB"), id, bill, code, amount, 1, warehouse) &&
           PutBillStockIn(*gDbAdo(), bill).ok;
}

double stockRow(const QString& code, const QString& warehouse)
{
    return Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName=? And CLCode=?"),
                 {warehouse, code})
        .toDouble();
}

// The stock the stored lines give: what came in less what went out.
double linesStock(const QString& code, const QString& warehouse)
{
    return Value(QStringLiteral("v_cjkc"), QStringLiteral("Sum(Amount*IOType)"), QStringLiteral("CkName=? And CLCode=?"),
                 {warehouse, code})
        .toDouble();
}

void clickTool(dlgOrder& f, const char* key)
{
    cmdbars::Toolbar* bar = f.tbrTop[0];
    cmdbars::ToolbarView* view = nullptr;
    for (cmdbars::ToolbarView* v : f.findChildren<cmdbars::ToolbarView*>())
        if (v->model() == bar)
            view = v;
    QVERIFY2(view, key);
    view->Refresh();
    QAction* action = view->actionFor(bar->Buttons().Item(QString::fromLatin1(key)));
    QVERIFY2(action, key);
    QWidget* button = view->widgetForAction(action);
    QVERIFY2(button && button->isEnabled(), key);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
}

void open(dlgOrder& f, long id, long msgID)
{
    f.Init(nullptr, id);
    f.SetMsgID(msgID);
    f.Show();
    QVERIFY(f.IsLoaded());
    QVERIFY(f.Context().Order);
}

QString cell(dlgOrder& f, int row, const char* key) { return f.grdPage->TextMatrix(row, col(f, key)); }

// Types into the header field and presses Enter in it, as its control raises the key.
void enter(dlgOrder& f, const char* field, const QString& text)
{
    ControlItem* item = f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItem(QString::fromLatin1(field)) : nullptr;
    QVERIFY2(item, field);
    item->SetText(text);
    f.SetFocusTo(item->mCtrl);
    int key = 13;
    item->Parent()->RaiseKeyPress(item, key);
}

} // namespace

class TestStockBillsWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    // Goods codes of the kind's own: the goods and stock look-ups keep what
    // they read by code for the run.
    QString m_a, m_b;

    void openSet(int kind)
    {
        m_a = kind == 0 ? QStringLiteral("S41") : QStringLiteral("T41");
        m_b = kind == 0 ? QStringLiteral("S42") : QStringLiteral("T42");
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("JXC_IOCK"),
                                          QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_CKCJB"),
                                          QStringLiteral("SC_BOM")}));
        QVERIFY(goods(m_a, 2, 5));
        QVERIFY(goods(m_b, 3, 6));
        InitSysParms();
        ParmSet().MoneyLen = 2;
        ParmSet().AllowZeroKC = 1;
        SysSetting().AutoCKTip = 0;
        ClearCKInfo();
    }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase() { m_program.Close(); }

    // A count of 3 where the books say 4: the typed code shows the book stock
    // as counted (nothing to move), the typed count leaves -1, and the saved
    // count brings the warehouse to what was counted; a second goods left as
    // the book says moves nothing.
    void countLeavesTheDifference_data() { dbtest::AddKindRows(); }
    void countLeavesTheDifference()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(stock(m_a, 4, kShop));
        QVERIFY(stock(m_b, 7, kShop));
        QVERIFY(stock(m_a, 9, kMain));
        ClearCKInfo();
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        open(f, 56, 1382);
        header(f, "InCK", kShop);
        grid::GridModel& g = *f.grdPage;
        for (const char* key : {"QMAmount", "PDAmount", "Amount"})
            QVERIFY2(col(f, key) >= g.FixedCols(), key);
        const int row = g.Rows() - 1;
        QVERIFY(g.UserEdit(row, col(f, "CLCode"), m_a));
        QCOMPARE(cell(f, row, "QMAmount"), QStringLiteral("4"));
        QCOMPARE(cell(f, row, "PDAmount"), QStringLiteral("4"));
        QCOMPARE(cell(f, row, "Amount"), QStringLiteral("0"));
        QVERIFY(g.UserEdit(row, col(f, "PDAmount"), QStringLiteral("3")));
        QCOMPARE(cell(f, row, "Amount"), QStringLiteral("-1"));
        QCOMPARE(cell(f, row, "QMAmount"), QStringLiteral("4"));
        const int second = g.Rows() - 1;
        QVERIFY(second > row);
        QVERIFY(g.UserEdit(second, col(f, "CLCode"), m_b));
        QCOMPARE(cell(f, second, "QMAmount"), QStringLiteral("7"));
        QCOMPARE(cell(f, second, "Amount"), QStringLiteral("0"));
        const QString code = f.txtCode->Text();
        clickTool(f, "Save");
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 1);
        QCOMPARE(stockRow(m_a, kShop), 3.0);
        QCOMPARE(linesStock(m_a, kShop), 3.0);
        QCOMPARE(linesStock(m_b, kShop), 7.0);
        QCOMPARE(linesStock(m_a, kMain), 9.0);
        QCOMPARE(Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("PDAmount"), QStringLiteral("BillCode=? And CLCode=?"),
                       {code, m_a})
                     .toDouble(),
                 3.0);
    }

    // A price change while negative stock is forbidden: it is no issue, so
    // no stock check refuses it; the sale price becomes the price typed into
    // the line, the line keeps it, and no warehouse's stock changes.
    void priceChangeSetsTheTypedPrice_data() { dbtest::AddKindRows(); }
    void priceChangeSetsTheTypedPrice()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(stock(m_a, 5, kMain));
        QVERIFY(Exec(QStringLiteral("Update Pub_CJB Set Cess=13 Where Code=?"), {m_a}));
        ClearCKInfo();
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        open(f, 54, 1049);
        header(f, "InCK", kMain);
        grid::GridModel& g = *f.grdPage;
        const int row = g.Rows() - 1;
        QVERIFY(g.UserEdit(row, col(f, "CLCode"), m_a));
        QCOMPARE(cell(f, row, "SalePrice"), QStringLiteral("5"));
        QVERIFY(g.UserEdit(row, col(f, "SalePrice"), QStringLiteral("6.5")));
        QVERIFY(g.UserEdit(row, col(f, "Amount"), QStringLiteral("3")));
        QVERIFY(g.UserEdit(row, col(f, "OriginPrice"), QStringLiteral("0.8")));
        QStringList typed;
        for (const char* key : {"Amount", "OriginPrice", "SumP", "SalePrice"})
            typed << cell(f, row, key);
        QVERIFY2(rt::Val(cell(f, row, "SumP")) != 0, qPrintable(typed.join(u'|')));
        const QString code = f.txtCode->Text();
        clickTool(f, "Save");
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 1);
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("SalePrice"), QStringLiteral("Code=?"), {m_a})
                     .toDouble(),
                 6.5);
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {code}), 1);
        QCOMPARE(Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("SalePrice"), QStringLiteral("BillCode=?"), {code}).toDouble(),
                 6.5);
        QCOMPARE(linesStock(m_a, kMain), 5.0);
        QCOMPARE(stockRow(m_a, kMain), 5.0);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功保存到数据库中!")});
        // Opened again from its icon, 末项 shows the line as it was saved.
        dlgOrder again;
        open(again, 54, 1049);
        clickTool(again, "Last");
        QCOMPARE(again.txtCode->Text(), code);
        const int shown = again.grdPage->FixedRows();
        QStringList back;
        for (const char* key : {"Amount", "OriginPrice", "SumP", "SalePrice"})
            back << cell(again, shown, key);
        QCOMPARE(back, typed);
    }

    // A transfer takes the goods out of one warehouse into the other; one
    // warehouse for both is refused and nothing is saved.
    void transferMovesBetweenTwoWarehouses_data() { dbtest::AddKindRows(); }
    void transferMovesBetweenTwoWarehouses()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(stock(m_a, 10, kMain));
        ClearCKInfo();
        ui::ScriptedDialogsScope dialogs;
        {
            dlgOrder f;
            open(f, 57, 1094);
            header(f, "OutCK", kMain);
            header(f, "InCK", kMain);
            grid::GridModel& g = *f.grdPage;
            QVERIFY(g.UserEdit(g.Rows() - 1, col(f, "CLCode"), m_a));
            const QString code = f.txtCode->Text();
            clickTool(f, "Save");
            QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 0);
            QVERIFY(dialogs->messages().join(u'|').contains(QStringLiteral("调入仓库同调出仓库相同")));
        }
        dlgOrder f;
        open(f, 57, 1094);
        header(f, "OutCK", kMain);
        header(f, "InCK", kShop);
        grid::GridModel& g = *f.grdPage;
        const int row = g.Rows() - 1;
        QVERIFY(g.UserEdit(row, col(f, "CLCode"), m_a));
        QVERIFY(g.UserEdit(row, col(f, "Amount"), QStringLiteral("4")));
        const QString code = f.txtCode->Text();
        clickTool(f, "Save");
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 1);
        QCOMPARE(stockRow(m_a, kMain), 6.0);
        QCOMPARE(stockRow(m_a, kShop), 4.0);
        QCOMPARE(linesStock(m_a, kMain), 6.0);
        QCOMPARE(linesStock(m_a, kShop), 4.0);
    }

    // Two mixed bags assembled, each of one of both goods (taxed at 13 %
    // where they are sold): the product's header fills from its code, the
    // components come in from its bill of materials at their cost without
    // tax, and the save moves the components out and the product in.
    void assemblyMovesComponentsAndProduct_data() { dbtest::AddKindRows(); }
    void assemblyMovesComponentsAndProduct()
    {
        QFETCH(int, kind);
        openSet(kind);
        const QString product = kind == 0 ? QStringLiteral("S49") : QStringLiteral("T49");
        QVERIFY(goods(product, 4, 6.5));
        QVERIFY(Exec(QStringLiteral("Update Pub_CJB Set Cess=13")));
        QVERIFY(Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Unit, Amount, OrderNo) Values "
                                    "(1, ?, ?, '', '个', 1, 1), (2, ?, ?, '', '个', 1, 2)"),
                     {product, m_a, product, m_b}));
        QVERIFY(stock(m_a, 10, kMain));
        QVERIFY(stock(m_b, 10, kMain));
        ClearCKInfo();
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        open(f, 58, 1092);
        header(f, "InCK", kMain);
        enter(f, "CLCode", product);
        QCOMPARE(formtest::headerText(f, "CLName"), QStringLiteral("商品") + product);
        enter(f, "Amount", QStringLiteral("2"));
        grid::GridModel& g = *f.grdPage;
        QStringList lines;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (!cell(f, r, "CLCode").isEmpty())
                lines << cell(f, r, "CLCode") + u'|' + cell(f, r, "Amount") + u'|' + cell(f, r, "SumP");
        QCOMPARE(lines, (QStringList{m_a + QStringLiteral("|2|4"), m_b + QStringLiteral("|2|6")}));
        const QString code = f.txtCode->Text();
        clickTool(f, "Save");
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 1);
        QCOMPARE(stockRow(m_a, kMain), 8.0);
        QCOMPARE(stockRow(m_b, kMain), 8.0);
        QCOMPARE(stockRow(product, kMain), 2.0);
        for (const QString& c : {m_a, m_b, product})
            QCOMPARE(linesStock(c, kMain), stockRow(c, kMain));
        // Opened again from its icon, 末项 shows the product's price as saved,
        // without the tax of its goods.
        const QString price = formtest::headerText(f, "Price");
        QVERIFY2(rt::Val(price) > 0, qPrintable(price));
        dlgOrder again;
        open(again, 58, 1092);
        clickTool(again, "Last");
        QCOMPARE(again.txtCode->Text(), code);
        QCOMPARE(formtest::headerText(again, "CLCode"), product);
        QCOMPARE(formtest::headerText(again, "Amount"), QStringLiteral("2"));
        QCOMPARE(formtest::headerText(again, "Price"), price);
    }
};

QTEST_MAIN(TestStockBillsWindow)
#include "tst_stock_bills_window.moc"


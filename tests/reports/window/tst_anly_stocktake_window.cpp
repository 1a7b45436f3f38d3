// 自动盘点 in a stock-count bill, through the bill form's line menu, on both
// kinds: with a line typed it asks first and keeps the line on "no"; on
// "yes" the lines become one line per goods item of the warehouse's book
// stock (the count preset to the book quantity, nothing to move), a typed
// count then leaves its difference, and the saved bill brings the stock to
// what was counted; an empty warehouse is refused with the warning.
#include "bills/forms/dlgOrder.h"
#include "bills/forms/FormTestSupport.h"
#include "bills/BillTestSupport.h"
#include "TestSupport.h"
#include "controls/ControlItems.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "lookup/Lists.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/Module.h"
#include <QAction>
#include <QApplication>

using namespace billtest;
using formtest::col;
using formtest::header;

namespace {

const QString kMain = QStringLiteral("总仓");
const QString kShop = QStringLiteral("门店");

bool goods(const QString& code, double cost)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, ?, ?, 0, 1)"),
                {qlonglong(code.right(2).toInt() + 8800), code, QStringLiteral("商品") + code, QStringLiteral("个"), cost,
                 cost * 2});
}

bool stock(const QString& code, double amount, const QString& warehouse)
{
    static long id = 9400;
    ++id;
    const QString bill = QStringLiteral("RK%1").arg(id);
    Head h;
    h.id = id;
    h.type = 31;
    h.code = bill;
    return InsertHead(h) &&
           Exec(QStringLiteral("Update JXC_IOCK Set BillDate=? Where Code=?"),
                {QDateTime(QDate::currentDate().addDays(-3), QTime(9, 0)), bill}) &&
           InsertLine(QStringLiteral("JXC_IOCKCJB"), id, bill, code, amount, 1, warehouse) &&
           Exec(QStringLiteral("Update JXC_IOCKCJB Set Unit='个' Where BillCode=?"), {bill}) &&
           PutBillStockIn(*gDbAdo(), bill).ok;
}

double linesStock(const QString& code, const QString& warehouse)
{
    return Value(QStringLiteral("v_cjkc"), QStringLiteral("Sum(Amount*IOType)"), QStringLiteral("CkName=? And CLCode=?"),
                 {warehouse, code})
        .toDouble();
}

QString cell(dlgOrder& f, int row, const char* key) { return f.grdPage->TextMatrix(row, col(f, key)); }

// The goods lines of the grid: "code|book|counted|quantity".
QStringList lines(dlgOrder& f)
{
    QStringList out;
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (const clsMtlPtr m = RowMtl(*f.grdPage, r); m && !m->Code.isEmpty())
            out << QStringLiteral("%1|%2|%3|%4").arg(m->Code, cell(f, r, "QMAmount"), cell(f, r, "PDAmount"),
                                                   cell(f, r, "Amount"));
    return out;
}

// A right click on the line grid, the menu answered with 自动盘点.
void stockTakeFromMenu(dlgOrder& f, cmdbars::ScriptedPopups& popups)
{
    grid::GridView* view = nullptr;
    for (grid::GridView* v : f.findChildren<grid::GridView*>())
        if (v->model() == f.grdPage)
            view = v;
    QVERIFY(view && view->isVisible());
    popups.QueueChoice(33);
    const QRect r = view->CellRect(f.grdPage->FixedRows(), 1);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
    QApplication::processEvents();
    QVERIFY(!popups.shown().isEmpty());
    QVERIFY(popups.shown().last().ids.contains(33));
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

} // namespace

class TstAnlyStockTakeWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    ReportsModule m_module;

private slots:
    void initTestCase()
    {
        m_program.Open();
        m_module.Install(InstalledServices());
    }
    void cleanupTestCase() { m_program.Close(); }

    void stockTake_data() { dbtest::AddKindRows(); }
    void stockTake()
    {
        QFETCH(int, kind);
        const QString a = kind == 0 ? QStringLiteral("P51") : QStringLiteral("Q51");
        const QString b = kind == 0 ? QStringLiteral("P52") : QStringLiteral("Q52");
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("JXC_IOCK"),
                                          QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_CKCJB")}));
        QVERIFY(goods(a, 2));
        QVERIFY(goods(b, 3));
        InitSysParms();
        ParmSet().AllowZeroKC = 1;
        SysSetting().AutoCKTip = 0;
        QVERIFY(stock(a, 4, kShop));
        QVERIFY(stock(b, 7, kShop));
        QVERIFY(stock(a, 9, kMain));
        ClearCKInfo();
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgOrder f;
        f.Init(nullptr, 56);
        f.SetMsgID(1382);
        f.Show();
        QVERIFY(f.IsLoaded());
        grid::GridModel& g = *f.grdPage;

        // No warehouse yet: the warning only.
        header(f, "InCK", QString());
        stockTakeFromMenu(f, *popups);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选择要盘点的仓库！")});

        // A line typed, the question answered "no": the line stays.
        header(f, "InCK", kShop);
        const int row = g.Rows() - 1;
        QVERIFY(g.UserEdit(row, col(f, "CLCode"), b));
        QCOMPARE(lines(f), QStringList{b + QStringLiteral("|7|7|0")});
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbNo);
        stockTakeFromMenu(f, *popups);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(kShop));
        QCOMPARE(lines(f), QStringList{b + QStringLiteral("|7|7|0")});

        // "yes": one line per goods item of the shop, the main warehouse's
        // stock left out.
        dialogs->QueueMsgResult(ui::vbYes);
        stockTakeFromMenu(f, *popups);
        QCOMPARE(lines(f), (QStringList{a + QStringLiteral("|4|4|0"), b + QStringLiteral("|7|7|0")}));
        QCOMPARE(RowMtl(g, g.FixedRows())->CKName, kShop);
        QCOMPARE(RowMtl(g, g.FixedRows())->OriginPrice(), 2.0);

        // The count typed for the first line leaves its difference; the
        // saved bill brings the shop's stock to what was counted.
        QVERIFY(g.UserEdit(g.FixedRows(), col(f, "PDAmount"), QStringLiteral("3")));
        QCOMPARE(cell(f, g.FixedRows(), "Amount"), QStringLiteral("-1"));
        clickTool(f, "Save");
        QCOMPARE(linesStock(a, kShop), 3.0);
        QCOMPARE(linesStock(b, kShop), 7.0);
        QCOMPARE(linesStock(a, kMain), 9.0);
        f.Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstAnlyStockTakeWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_stocktake_window.moc"

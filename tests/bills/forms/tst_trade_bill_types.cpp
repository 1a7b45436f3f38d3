// Every purchase and sales bill type through the real bill form, on both
// kinds of set: the form of the type opens with its shipped header layout
// (counterpart, warehouse where the type moves stock, the type's own
// fields, the total), a goods line is typed into the line grid, 保存 stores
// the bill in its table with its lines, the stock of the warehouse moves by
// the type's direction (orders, quotations, plans and contracts move none),
// the counterpart's running totals follow the types that keep them, and
// 末项 in a new form of the type shows the stored bill again. The payment
// requisition (付款申请单) keeps the sums asked for on its lines: the
// header's 申请金额 is their total, stored and shown again, and the receipt
// a line names keeps what was paid on it (the save used to sum a paid column
// the requisition's lines do not have, and failed).
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "controls/ControlItems.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "bills/order/RelLines.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QAction>
#include <QApplication>

using namespace billtest;
using formtest::col;
using formtest::header;
using formtest::headerText;

namespace {

const QString kStore = QStringLiteral("总仓");
const QString kVendor = QStringLiteral("广州联合材料有限公司");
const QString kCustomer = QStringLiteral("华东商贸有限公司");

bool goods(const QString& code, double cost)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, ?, ?, 0, 1)"),
                {qlonglong(code.right(2).toInt() + 8700), code, QStringLiteral("商品") + code, QStringLiteral("个"), cost,
                 cost});
}

double stockRow(const QString& code)
{
    return rt::Val(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName=? And CLCode=?"),
                         {kStore, code}));
}

// A press of the mouse on a button of the form's tool bar.
bool clickTool(dlgOrder& f, const char* key)
{
    cmdbars::Toolbar* bar = f.tbrTop[0];
    cmdbars::ToolbarView* view = nullptr;
    for (cmdbars::ToolbarView* v : f.findChildren<cmdbars::ToolbarView*>())
        if (v->model() == bar)
            view = v;
    if (!view)
        return false;
    view->Refresh();
    QAction* action = view->actionFor(bar->Buttons().Item(QString::fromLatin1(key)));
    QWidget* button = action ? view->widgetForAction(action) : nullptr;
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
    return true;
}

void open(dlgOrder& f, long type, long msgID)
{
    f.Init(nullptr, type);
    f.SetMsgID(msgID);
    f.Show();
    QVERIFY(f.IsLoaded());
    QVERIFY(f.Context().Order);
}

// Types into a line cell through the grid's editing events, as the operator
// does: the editor opens, the text goes in, Enter closes it.
void modelCell(dlgOrder& f, int row, int column, const QString& text)
{
    grid::GridModel& g = *f.grdPage;
    g.Select(row, column);
    QVERIFY(g.EditCell());
    g.SetEditText(text);
    g.UserKeyDown(ui::vbKeyReturn);
    g.UserKeyUp(ui::vbKeyReturn);
    if (g.IsEditing())
        g.UserKeyDown(ui::vbKeyEscape);
}

struct TradeType {
    long type, msgID;
    const char* party;     // Vender or Customer
    const char* warehouse; // the header field of its warehouse, or null
    int direction;         // the stock move of a line: 1 in, -1 out, 0 none
    const char* extra;     // a required field of its own (a cash bill's account), or null
};

} // namespace

class TestTradeBillTypes : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("JXC_IOCK"),
                                          QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_CKCJB"),
                                          QStringLiteral("JXC_Order"), QStringLiteral("JXC_OrderCJB"),
                                          QStringLiteral("JXC_SQD"), QStringLiteral("JXC_SQDetail")}));
        QVERIFY(goods(QStringLiteral("G41"), 5));
        QVERIFY(Exec(QStringLiteral("Update Pub_Vender Set TotalJE=0, TotalYSFMoney=0, TotalWSFMoney=0")));
        QVERIFY(Exec(QStringLiteral("Update Pub_Customer Set TotalJE=0, TotalYSFMoney=0, TotalWSFMoney=0")));
        InitSysParms();
        ParmSet().MoneyLen = 2;
        ParmSet().AllowZeroKC = 1;
        SysSetting().AutoCKTip = 0;
        SysSetting().KeyEnter = 0;
        ClearCKInfo();
    }

    static QString table(long type) { return type < 20 ? QStringLiteral("JXC_Order") : QStringLiteral("JXC_IOCK"); }
    static QString lines(long type) { return type < 20 ? QStringLiteral("JXC_OrderCJB") : QStringLiteral("JXC_IOCKCJB"); }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase() { m_program.Close(); }

    void eachTypeFromHeaderToStock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        static const char* names[] = {"采购订单", "采购计划", "销售报价单", "采购询价单", "销售合同", "采购合同",
                                      "采购申请单", "采购收货", "采购退货", "估计入库", "现款采购", "销售开单",
                                      "销售退货", "委托代销", "现款销售", "代销结算"};
        for (int kind : {0, 1})
            for (int i = 0; i < int(std::size(names)); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind ? "server" : "file", QString::fromUtf8(names[i]))))
                    << kind << i;
    }
    void eachTypeFromHeaderToStock()
    {
        static const TradeType types[] = {
            {1, 1221, "Vender", nullptr, 0, nullptr},      {3, 1604, "Vender", nullptr, 0, nullptr},
            {4, 1605, "Customer", nullptr, 0, nullptr},    {5, 1603, "Vender", nullptr, 0, nullptr},
            {7, 1474, "Customer", nullptr, 0, nullptr},    {8, 1475, "Vender", nullptr, 0, nullptr},
            {9, 1611, "Vender", nullptr, 0, nullptr},      {31, 1381, "Vender", "InCK", 1, nullptr},
            {33, 1080, "Vender", "OutCK", -1, nullptr},    {35, 1079, "Vender", "InCK", 1, nullptr},
            {36, 1081, "Vender", "InCK", 1, "OutAccount"}, {41, 1084, "Customer", "OutCK", -1, nullptr},
            {42, 1086, "Customer", "InCK", 1, nullptr},    {43, 1087, "Customer", "OutCK", -1, nullptr},
            {44, 1089, "Customer", "OutCK", -1, "InAccount"}, {45, 1088, "Customer", "OutCK", -1, nullptr},
        };
        QFETCH(int, kind);
        QFETCH(int, index);
        const TradeType& t = types[index];
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        const bool vendor = QLatin1String(t.party) == QLatin1String("Vender");
        const QString party = vendor ? kVendor : kCustomer;
        QString code;
        {
            dlgOrder f;
            open(f, t.type, t.msgID);
            // The header of the type: its counterpart, its warehouse, its total.
            QVERIFY2(headerText(f, t.party) != QStringLiteral("<no field>"), t.party);
            QVERIFY(headerText(f, "TotalPrice") != QStringLiteral("<no field>") || t.type == 1 || t.type == 2 ||
                    t.type == 31 || t.type == 33 || t.type == 42);
            for (const char* other : {"InCK", "OutCK"})
                QCOMPARE(headerText(f, other) != QStringLiteral("<no field>"), t.warehouse && QLatin1String(t.warehouse) == QLatin1String(other));
            header(f, t.party, party);
            if (t.warehouse)
                header(f, t.warehouse, kStore);
            if (t.extra)
                header(f, t.extra, QStringLiteral("现金"));
            const int row = f.grdPage->FixedRows();
            modelCell(f, row, col(f, "CLCode"), QStringLiteral("G41"));
            modelCell(f, row, col(f, "Amount"), QStringLiteral("4"));
            modelCell(f, row, col(f, "OriginPrice"), QStringLiteral("5"));
            QVERIFY2(RowMtl(*f.grdPage, row) && RowMtl(*f.grdPage, row)->Amount() == 4, "the typed line");
            QCOMPARE(rt::Val(f.grdPage->TextMatrix(row, col(f, "SumP"))), 20.0);
            code = f.txtCode->Text();
            QVERIFY(clickTool(f, "Save"));
            QVERIFY2(dialogs->messages().contains(QStringLiteral("已经成功保存到数据库中!")),
                     qPrintable(dialogs->messages().join(u'|')));
            QVERIFY(clickTool(f, "Exit"));
        }
        // The stored bill: its header row, its line, its stock move.
        QCOMPARE(Count(table(t.type), QStringLiteral("Code=? And OrderType=?"), {code, qlonglong(t.type)}), 1);
        QCOMPARE(Value(table(t.type), QString::fromLatin1(t.party), QStringLiteral("Code=?"), {code}), party);
        QCOMPARE(rt::Val(Value(table(t.type), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code})), 20.0);
        QCOMPARE(Column(lines(t.type), QStringLiteral("CLCode"), QStringLiteral("BillCode=?"), {code}),
                 QStringList{QStringLiteral("G41")});
        QCOMPARE(stockRow(QStringLiteral("G41")), 4.0 * t.direction);
        // The running totals of the counterpart: kept for receipts, returns and issues only.
        const bool keeps = t.type == 31 || t.type == 33 || t.type == 41 || t.type == 42;
        const double total = rt::Val(Value(vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer"),
                                           QStringLiteral("TotalJE"), QStringLiteral("Name=?"), {party}));
        QCOMPARE(total, keeps ? (t.type == 33 || t.type == 42 ? -20.0 : 20.0) : 0.0);
        // Opened again from the type's command: 末项 shows the stored bill.
        {
            dlgOrder f;
            open(f, t.type, t.msgID);
            QVERIFY(clickTool(f, "Last"));
            QCOMPARE(f.txtCode->Text(), code);
            QCOMPARE(headerText(f, t.party), party);
            if (t.warehouse)
                QCOMPARE(headerText(f, t.warehouse), kStore);
            const int row = f.grdPage->FixedRows();
            QCOMPARE(f.grdPage->TextMatrix(row, col(f, "CLCode")), QStringLiteral("G41"));
            QCOMPARE(rt::Val(f.grdPage->TextMatrix(row, col(f, "Amount"))), 4.0);
            QCOMPARE(rt::Val(f.grdPage->TextMatrix(row, col(f, "SumP"))), 20.0);
        }
    }

    // The payment requisition: the sums asked for are typed on its lines, the
    // header's 申请金额 follows their total, the save stores both and the
    // bill opened again shows them.
    void requisitionKeepsItsSums_data() { dbtest::AddKindRows(); }
    void requisitionKeepsItsSums()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        Head receipt;
        receipt.id = 7001;
        receipt.type = 31;
        receipt.code = QStringLiteral("CR7001");
        receipt.totalPrice = 300;
        receipt.customerCode = QStringLiteral("GYS001");
        receipt.vender = kVendor;
        QVERIFY(InsertHead(receipt));
        ui::ScriptedDialogsScope dialogs;
        QString code;
        {
            dlgOrder f;
            open(f, 101, 1612);
            QCOMPARE(f.Context().ChildGridType, 2101L);
            header(f, "Vender", kVendor);
            grid::GridModel& g = *f.grdPage;
            QVERIFY(col(f, "SumP") > 0);
            QVERIFY(col(f, "RelBillCode") > 0);
            // The open receipt taken as the picker hands it in; the sum asked is typed.
            QVERIFY(InsertFeeByRelOrder(f.Context(), f, QStringLiteral("CR7001"), 31));
            const int row = g.Rows() - 1;
            QVERIFY(row >= g.FixedRows());
            QCOMPARE(g.TextMatrix(row, col(f, "RelBillCode")), QStringLiteral("CR7001"));
            modelCell(f, row, col(f, "SumP"), QStringLiteral("120.5"));
            modelCell(f, row, col(f, "Remark"), QStringLiteral("首付"));
            QCOMPARE(rt::Val(headerText(f, "TotalPrice")), 120.5);
            code = f.txtCode->Text();
            QVERIFY(clickTool(f, "Save"));
            QVERIFY2(dialogs->messages().contains(QStringLiteral("已经成功保存到数据库中!")),
                     qPrintable(dialogs->messages().join(u'|')));
        }
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_SQD"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code})), 120.5);
        QCOMPARE(Column(QStringLiteral("JXC_SQDetail"), QStringLiteral("SumP"), QStringLiteral("BillCode=?"), {code}).size(), 1);
        // Asking pays nothing: the receipt it names keeps its paid amount.
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("YSFMoney"), QStringLiteral("Code=?"),
                               {QStringLiteral("CR7001")})),
                 0.0);
        QCOMPARE(rt::Val(Column(QStringLiteral("JXC_SQDetail"), QStringLiteral("SumP"), QStringLiteral("BillCode=?"), {code})
                             .value(0)),
                 120.5);
        {
            dlgOrder f;
            open(f, 101, 1612);
            QVERIFY(clickTool(f, "Last"));
            QCOMPARE(f.txtCode->Text(), code);
            QCOMPARE(rt::Val(headerText(f, "TotalPrice")), 120.5);
            const int row = f.grdPage->FixedRows();
            QCOMPARE(rt::Val(f.grdPage->TextMatrix(row, col(f, "SumP"))), 120.5);
            QCOMPARE(f.grdPage->TextMatrix(row, col(f, "Remark")), QStringLiteral("首付"));
        }
    }
};

QTEST_MAIN(TestTradeBillTypes)
#include "tst_trade_bill_types.moc"

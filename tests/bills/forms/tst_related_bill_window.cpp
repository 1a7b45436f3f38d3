// The related-bill picker window and the bill form's related-order bar, on
// both kinds of set: the list of a sales issue's open sales orders and the
// lines under it, the commands handing bills and lines to the caller (a
// caller without the interface receiving nothing), requisition rows, the
// Find of the search fields; the reference button and its menu opening the
// picker with the header's party and the source kind, or stopping at a
// missing party with its message.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "bills/forms/dlgRelOrder.h"
#include "bills/order/BillWindows.h"
#include "bills/order/RelOrder.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>

using namespace billtest;

namespace {

// A form that takes what the picker hands over and records it.
class Caller : public forms::Form, public RelOrderHost {
public:
    Caller() : forms::Form(QStringLiteral("frmCaller")) {}
    QStringList calls;
    bool InsertRelOrderInfo(grid::GridModel& g) override
    {
        calls << QStringLiteral("info:%1").arg(g.SelectedRows());
        return true;
    }
    bool InsertMtlByRelOrder(const QString& code, long type, const QString& clCode, long id) override
    {
        calls << QStringLiteral("mtl:%1:%2:%3:%4").arg(code).arg(type).arg(clCode).arg(id);
        return true;
    }
    bool InsertFeeBySQD(const QString& code, long type) override
    {
        calls << QStringLiteral("fee:%1:%2").arg(code).arg(type);
        return true;
    }
};

bool order(long id, const char* table, long type, const char* code, const QString& customer, const QString& vender = {})
{
    return Exec(QStringLiteral("Insert Into ") + QString::fromLatin1(table) +
                    QStringLiteral(" (ID, OrderType, Code, Customer, Vender, FlagF, FlagE, CheckFlag, BillMan, BillDate, "
                                   "TotalPrice, Remark) Values (?, ?, ?, ?, ?, 0, 0, 1, ?, ?, ?, ?)"),
                {qlonglong(id), qlonglong(type), QString::fromLatin1(code), customer, vender, QStringLiteral("Admin"),
                 QDateTime::currentDateTime().addSecs(-3600), 100.0, QStringLiteral("备注") + QString::fromLatin1(code)});
}

QStringList column(const grid::GridModel* g, const char* key)
{
    QStringList out;
    const int c = g->ColIndex(QString::fromLatin1(key));
    if (c < 0)
        return {QStringLiteral("<no column>")};
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        out << g->TextMatrix(r, c);
    return out;
}

void selectRows(grid::GridModel* g, std::initializer_list<int> rows)
{
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        g->SetIsSelected(r, false);
    for (int r : rows)
        g->SetIsSelected(g->FixedRows() + r, true);
}

using formtest::header;

// What the picker was opened with.
struct Opened {
    int count = 0;
    long orderType = 0, relType = 0, gridType = 0;
    QString vender, customer;
};

const QStringList kTables = {QStringLiteral("JXC_Order"), QStringLiteral("JXC_OrderCJB"), QStringLiteral("JXC_SQD"),
                             QStringLiteral("JXC_SQDetail"), QStringLiteral("JXC_IOCK")};

} // namespace

class TestRelPickerWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

private slots:
    void initTestCase()
    {
        m_program.Open();
    }
    void cleanupTestCase()
    {
        m_program.Close();
    }

    // A sales issue's picker: the customer's open sales orders, the lines of
    // the current one with their open quantity, and what each command hands over.
    void salesOrders_data() { dbtest::AddKindRows(); }
    void salesOrders()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        ParmSet().YYCheck = 0;
        QVERIFY(order(1, "JXC_Order", 2, "SO1", QStringLiteral("甲")));
        QVERIFY(order(2, "JXC_Order", 2, "SO2", QStringLiteral("甲")));
        QVERIFY(order(3, "JXC_Order", 2, "SO3", QStringLiteral("乙")));
        QVERIFY(order(4, "JXC_Order", 1, "PO1", QStringLiteral("甲")));
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 11, QStringLiteral("SO1"), QStringLiteral("G1"), 10));
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 12, QStringLiteral("SO2"), QStringLiteral("G2"), 5));
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 13, QStringLiteral("SO2"), QStringLiteral("G3"), 8));
        QVERIFY(Exec(QStringLiteral("Update JXC_OrderCJB Set AmountExec=3, CusText5=? Where ID=13"), {QStringLiteral("Admin")}));

        Caller caller;
        ui::ScriptedDialogsScope dialogs;
        dlgRelOrder p;
        p.Init({}, QStringLiteral("甲"), 41, QStringLiteral("302"), &caller);
        p.Load();
        QCOMPARE(p.RelGridType(), 302L);
        QCOMPARE(column(p.grdPage, "Code"), (QStringList{"SO1", "SO2"}));
        QCOMPARE(column(p.grdPage, "OrderType"), (QStringList{"2", "2"}));
        QCOMPARE(p.GridTypeProp(), 120L);
        QCOMPARE(p.RelOrderType(), 2L);
        QCOMPARE(column(p.grdProp, "CLCode"), QStringList{"G1"});
        p.grdPage->SetRow(p.grdPage->FixedRows() + 1);
        QCOMPARE(column(p.grdProp, "CLCode"), (QStringList{"G2", "G3"}));
        QCOMPARE(column(p.grdProp, "UnAmountExec"), (QStringList{"5", "5"}));
        // The operator's own lines in green.
        const int first = p.grdProp->FixedRows();
        QCOMPARE(p.grdProp->CellBackColor(first + 1, 1), qint64(0x00FF80));
        QVERIFY(!p.grdProp->HasCellBackColor(first, 1));
        // Editing is refused.
        QVERIFY(!p.grdPage->UserEdit(first, 1, QStringLiteral("x")));

        // Command 1: every selected bill, in order, with its own type.
        selectRows(p.grdPage, {0, 1});
        p.CmdBars_Execute(1);
        QCOMPARE(caller.calls, (QStringList{"mtl:SO1:2::0", "mtl:SO2:2::0"}));
        caller.calls.clear();
        // Insert and a double-click: the list to InsertRelOrderInfo.
        p.RunCommand(QStringLiteral("Insert"));
        QCOMPARE(caller.calls, QStringList{"info:2"});
        caller.calls.clear();
        // Command 3: the selected lines of the current bill, with the source type.
        p.grdPage->SetRow(p.grdPage->FixedRows() + 1);
        selectRows(p.grdProp, {1});
        p.CmdBars_Execute(3);
        QCOMPARE(caller.calls, QStringList{"mtl:SO2:2:G3:13"});
        caller.calls.clear();

        // Find on a search field: the bill number exactly, then the bill man.
        int codeField = -1;
        for (int i = 0; i < 6; ++i)
            if (p.cmbField[i]->Visible() && p.cmbField[i]->Tag() == QLatin1String("Code"))
                codeField = i;
        QVERIFY(codeField >= 0);
        QCOMPARE(p.cmbField[codeField]->List(0), QStringLiteral("所有"));
        p.cmbField[codeField]->SetText(QStringLiteral("SO2"));
        p.RunCommand(QStringLiteral("Find"));
        QCOMPARE(column(p.grdPage, "Code"), QStringList{"SO2"});
        p.cmbField[codeField]->SetText(QStringLiteral("所有"));
        p.cmbUserID->SetText(QStringLiteral("某人"));
        p.RunCommand(QStringLiteral("Find"));
        QCOMPARE(column(p.grdPage, "Code"), QStringList{});
        QCOMPARE(column(p.grdProp, "CLCode"), QStringList{});
        QVERIFY(dialogs->messages().isEmpty());

        // A caller without the interface receives nothing.
        forms::Form plain(QStringLiteral("frmPlain"));
        dlgRelOrder q;
        q.Init({}, QStringLiteral("甲"), 41, 302, &plain);
        q.Load();
        selectRows(q.grdPage, {0});
        q.CmdBars_Execute(1);
        q.CmdBars_Execute(3);
        q.RunCommand(QStringLiteral("Insert"));
        QCOMPARE(caller.calls, QStringList{});
        q.RunCommand(QStringLiteral("Close"));
        p.RunCommand(QStringLiteral("Close"));
    }

    // A payment from requisitions: the rows name the listed bills; a
    // production bill's command 1 hands the whole list; a type without
    // sources says so.
    void requisitionsAndOthers_data() { dbtest::AddKindRows(); }
    void requisitionsAndOthers()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(order(21, "JXC_SQD", 101, "SQ1", {}, QStringLiteral("丙")));
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_SQDetail (ID, BillCode, RelBillCode, RelOrderType, SumP) "
                                    "Values (31, 'SQ1', 'RK9', 31, 50)")));
        Caller caller;
        ui::ScriptedDialogsScope dialogs;
        {
            dlgRelOrder p;
            p.Init(QStringLiteral("丙"), {}, 71, 301, &caller);
            p.SetRelOrderType(101);
            p.Load();
            QCOMPARE(column(p.grdPage, "Code"), QStringList{"SQ1"});
            QCOMPARE(p.GridTypeProp(), 37L);
            QCOMPARE(column(p.grdProp, "RelBillCode"), QStringList{"RK9"});
            selectRows(p.grdProp, {0});
            p.CmdBars_Execute(3);
            QCOMPARE(caller.calls, QStringList{"fee:RK9:31"});
            p.Unload();
        }
        caller.calls.clear();
        {
            dlgRelOrder p;
            p.Init({}, QStringLiteral("一车间"), 4704, 0, &caller);
            p.Load();
            p.CmdBars_Execute(1);
            QCOMPARE(caller.calls, QStringList{"info:0"});
            QCOMPARE(p.GridTypeProp(), 0L);
            caller.calls.clear();
            p.CmdBars_Execute(3);
            QCOMPARE(caller.calls, QStringList{});
            p.Unload();
        }
        {
            dlgRelOrder p;
            p.Init({}, {}, 9, 301, &caller);
            p.Load();
            QCOMPARE(dialogs->messages(), QStringList{"该类型订单无相关订单信息"});
            p.Unload();
        }
    }

    // The record input form's mode: the caller's table over its date field,
    // every row; command 1 hands the list as the tool bar's Insert does.
    void inputFormMode()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(order(41, "JXC_Order", 2, "A1", QStringLiteral("甲")));
        QVERIFY(order(42, "JXC_Order", 7, "A2", QStringLiteral("乙")));
        Caller caller;
        ui::ScriptedDialogsScope dialogs;
        dlgRelOrder p;
        p.InitRel(QStringLiteral("JXC_Order"), QStringLiteral("BillDate"), 302, &caller);
        p.Load();
        QCOMPARE(p.OrderType(), -1L);
        QCOMPARE(column(p.grdPage, "Code"), (QStringList{"A1", "A2"}));
        QCOMPARE(p.GridTypeProp(), 0L);
        p.CmdBars_Execute(1);
        QCOMPARE(caller.calls, QStringList{"info:1"});
        // Find keeps to the date range: both rows are of the last hour, so
        // of today or, just after midnight, of yesterday; a range that ends
        // the day before yesterday holds neither.
        p.RunCommand(QStringLiteral("Find"));
        QCOMPARE(column(p.grdPage, "Code"), (QStringList{"A1", "A2"}));
        p.dtpEnd[0]->SetValue(QDateTime(QDate::currentDate().addDays(-2), QTime(0, 0)));
        p.RunCommand(QStringLiteral("Find"));
        QCOMPARE(column(p.grdPage, "Code"), QStringList{});
        QVERIFY(dialogs->messages().isEmpty());
        p.Unload();
    }

    // The bill form's reference button and menu: the party of the header,
    // the source kind, and the stops at a missing party.
    void formMenu_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");     // header field filled, "" none
        QTest::addColumn<QString>("menu");      // menu entry, "" the button
        QTest::addColumn<QString>("message");   // "" the picker opens
        QTest::addColumn<QString>("vender");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("relType");
        QTest::newRow("41 customer") << 41 << "customer" << "" << "" << "" << "甲" << 0;
        QTest::newRow("41 no customer") << 41 << "" << "" << "请选择客户！" << "" << "" << 0;
        QTest::newRow("31 vendor") << 31 << "vender" << "" << "" << "甲" << "" << 0;
        QTest::newRow("31 no vendor") << 31 << "" << "" << "请选择供应商！" << "" << "" << 0;
        QTest::newRow("71 no vendor opens") << 71 << "" << "" << "" << "" << "" << 0;
        QTest::newRow("1 passes its vendor") << 1 << "vender" << "" << "" << "甲" << "" << 0;
        QTest::newRow("1 sales orders without a vendor") << 1 << "" << "relxsdd" << "" << "" << "" << 2;
        QTest::newRow("1 purchase plans") << 1 << "" << "relcgjh" << "" << "" << "" << 4;
        QTest::newRow("71 requisitions") << 71 << "" << "relfksq" << "" << "" << "" << 101;
        QTest::newRow("1 purchase requisitions") << 1 << "" << "relcgsq" << "" << "" << "" << 9;
    }
    void formMenu()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QString, menu);
        QFETCH(QString, message);
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        dlgOrder f;
        f.Init(nullptr, type);
        f.Load();
        QVERIFY(f.IsExistRelOrder());
        if (!field.isEmpty())
            header(f, field.toLatin1().constData(), QStringLiteral("甲"));
        Opened seen;
        forms::ModalHookScope hook([&](forms::Form& form) {
            if (auto* p = dynamic_cast<dlgRelOrder*>(&form)) {
                ++seen.count;
                seen.orderType = p->OrderType();
                seen.relType = p->RelOrderType();
                seen.gridType = p->RelGridType();
                seen.vender = p->Vender();
                seen.customer = p->Customer();
                p->RunCommand(QStringLiteral("Close"));
            }
        });
        ui::ScriptedDialogsScope dialogs;
        const long changedBefore = f.Context().Changed;
        // Through the bar where the bill type shows the button, else as the
        // line menu calls it.
        cmdbars::ToolbarButton* button = f.tbrRelOper->Buttons().Item(QStringLiteral("relorder"));
        // The load leaves only the bill type's own source items in the menu.
        const bool itemShown = menu.isEmpty() ||
                               (button->ButtonMenus().Exists(menu) && button->ButtonMenus().Item(menu)->Visible());
        if (button->Visible() && itemShown) {
            if (menu.isEmpty())
                QVERIFY(f.tbrRelOper->ClickButton(QStringLiteral("relorder")));
            else
                QVERIFY(f.tbrRelOper->ClickButtonMenu(QStringLiteral("relorder"), menu));
        } else {
            const QHash<QString, long> kinds = {{QStringLiteral("relxsdd"), 2}, {QStringLiteral("relcgjh"), 4},
                                                {QStringLiteral("relcgsq"), 9}, {QStringLiteral("relfksq"), 101}};
            long kindOfMenu = kinds.value(menu, 0);
            f.ProcRelOrder(kindOfMenu);
        }
        if (!message.isEmpty()) {
            QCOMPARE(dialogs->messages(), QStringList{message});
            QCOMPARE(seen.count, 0);
            return;
        }
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.orderType, long(type));
        QTEST(seen.vender, "vender");
        QTEST(seen.customer, "customer");
        QCOMPARE(seen.gridType, f.Context().RelGridType);
        QVERIFY(seen.gridType != 0);
        QCOMPARE(long(f.Context().Changed), changedBefore);
        QFETCH(int, relType);
        // The picker records the kind it listed after its load; the menu's kind went in.
        if (relType != 0)
            QCOMPARE(seen.relType, long(relType));
    }

    // The reference button's caption chooses the kind last; the menu's kind
    // and the default otherwise. A bill type without sources says so.
    void captionChoosesKind()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        dlgOrder f;
        f.Init(nullptr, 31);
        f.Load();
        header(f, "vender", QStringLiteral("甲"));
        const ControlItems* items = f.Context().mCtrlItems;
        const QList<std::tuple<const char*, long, long>> cases = {
            {"引用采购申请单", 0, 9}, {"引用采购申请单", 2, 9}, {"引用生产订单", 4, 6}, {"引用领料申请单", 0, 11},
            {"引用采购订单", 4, 4}, {"引用采购订单", 0, 0},
        };
        for (const auto& [caption, kind, expected] : cases) {
            const RelOrderCall call = PrepareRelOrder(31, kind, items, QString::fromUtf8(caption) + QStringLiteral("  "));
            QVERIFY(call.ok);
            QCOMPARE(call.relType, expected);
            QCOMPARE(call.vender, kind == 0 ? QStringLiteral("甲") : QString());
        }
        const RelOrderCall none = PrepareRelOrder(3, 0, items, {});
        QVERIFY(!none.ok);
        QCOMPARE(none.message, QStringLiteral("该类型单据无相关单据信息"));
        // The button with that caption opens the picker for requisitions.
        f.tbrRelOper->Buttons().Item(QStringLiteral("relorder"))->SetCaption(QStringLiteral("引用采购申请单"));
        long kindSeen = -1;
        forms::ModalHookScope hook([&](forms::Form& form) {
            if (auto* p = dynamic_cast<dlgRelOrder*>(&form)) {
                kindSeen = p->RelOrderType();
                p->RunCommand(QStringLiteral("Close"));
            }
        });
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(f.tbrRelOper->ClickButton(QStringLiteral("relorder")));
        QCOMPARE(kindSeen, 1L); // 31 with kind 9 lists the vendor's purchase orders
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // The whole road on a sales issue: the real picker over the real bill
    // form takes a sales order's open lines, marks the bill changed, totals
    // them, and refuses the same order or the same line a second time.
    void salesOrderIntoIssue_data() { dbtest::AddKindRows(); }
    void salesOrderIntoIssue()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        ParmSet().YYCheck = 0;
        QVERIFY(order(1, "JXC_Order", 2, "SO1", QStringLiteral("甲")));
        QVERIFY(order(2, "JXC_Order", 2, "SO2", QStringLiteral("甲")));
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 11, QStringLiteral("SO1"), QStringLiteral("G1"), 10));
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 12, QStringLiteral("SO2"), QStringLiteral("G2"), 5));
        QVERIFY(InsertLine(QStringLiteral("JXC_OrderCJB"), 13, QStringLiteral("SO2"), QStringLiteral("G3"), 8));
        QVERIFY(Exec(QStringLiteral("Update JXC_OrderCJB Set AmountExec=3, SalePrice=2, Price=2, CJPrice=2, "
                                    "OriginPrice=2, Agio=1 Where ID=13")));
        QVERIFY(Exec(QStringLiteral("Update JXC_OrderCJB Set SalePrice=4, Price=4, CJPrice=4, OriginPrice=4, Agio=1 "
                                    "Where ID=12")));

        dlgOrder f;
        f.Init(nullptr, 41);
        f.Load();
        header(f, "Customer", QStringLiteral("甲"));
        QVERIFY(!f.Context().Changed);
        ui::ScriptedDialogsScope dialogs;
        dlgRelOrder p;
        p.Init({}, QStringLiteral("甲"), 41, qlonglong(f.Context().RelGridType), &f);
        p.Load();
        QCOMPARE(column(p.grdPage, "Code"), (QStringList{"SO1", "SO2"}));
        p.grdPage->SetRow(p.grdPage->FixedRows() + 1);
        selectRows(p.grdPage, {1});
        p.CmdBars_Execute(1);
        grid::GridModel* g = f.Context().grdPage;
        QStringList taken;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            if (const clsMtlPtr m = RowMtl(*g, r); m && !m->Code.isEmpty())
                taken << QStringLiteral("%1x%2:%3").arg(m->Code).arg(m->Amount()).arg(m->RelBillCode);
        QCOMPARE(taken, (QStringList{"G2x5:SO2", "G3x5:SO2"}));
        QVERIFY(f.Context().Changed);
        QVERIFY(f.Context().Order);
        QCOMPARE(f.Context().Order->TotalPrice, 30.0);
        QVERIFY(dialogs->messages().isEmpty());

        // The same order again, and one of its lines: refused, nothing added.
        const int rows = g->Rows();
        p.CmdBars_Execute(1);
        selectRows(p.grdProp, {1});
        p.CmdBars_Execute(3);
        QCOMPARE(dialogs->messages(), (QStringList{"不能重复引用单据！", "不能重复引用商品资料！"}));
        QCOMPARE(g->Rows(), rows);
        p.RunCommand(QStringLiteral("Close"));
        f.Context().Changed = false;
    }

    // The entry for goods of stock bills opens the bill finder for the form.
    void goodsOfStockBills()
    {
        struct Wins : BillWindows {
            QStringList calls;
            void ShowFindOrder(forms::Form* caller, long type) override
            {
                calls << QStringLiteral("%1:%2").arg(caller ? caller->Name() : QString()).arg(type);
            }
        } wins;
        BillWindows* before = InstallBillWindows(&wins);
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        dlgOrder f;
        f.Init(nullptr, 41);
        f.Load();
        cmdbars::ButtonMenu* entry =
            f.tbrRelOper->Buttons().Item(QStringLiteral("relorder"))->ButtonMenus().Item(QStringLiteral("preorder"));
        entry->SetVisible(true);
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(f.tbrRelOper->ClickButtonMenu(QStringLiteral("relorder"), QStringLiteral("preorder")));
        InstallBillWindows(before);
        QCOMPARE(wins.calls, QStringList{"dlgOrder:41"});
        QCOMPARE(dialogs->messages(), QStringList{});
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestRelPickerWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_related_bill_window.moc"

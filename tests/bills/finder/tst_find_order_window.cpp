// The bill finder window on account sets of both kinds, driven as the
// operator does: 业务查找 opened the way the command router opens it, a
// bill type chosen with the keyboard, the dates typed, 查找 clicked and a
// listed bill double-clicked into the bill form; the modes the router's
// commands open and what closing keeps; the header-field condition panel
// and its picker answer; the refusal without a bill type; the goods of the
// related-orders mode handed to the bill form that opened it; and the bill
// types the finder shows.
#include "bills/forms/Module.h"
#include "bills/forms/dlgFindOrder.h"
#include "bills/forms/dlgOrder.h"
#include "bills/order/BillWindows.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/ModuleWindows.h"
#include "goods/line/MtlGrid.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInput.h"
#include "../forms/FormTestSupport.h"
#include "../../controls/SettingsHome.h"
#include "../BillTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

using namespace billtest;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

dlgFindOrder& finder() { return *dlgFindOrder::instance(); }

// The router's road for a finder command: close the finder, Init (a bill
// type above 0) or InitAuth (-1), the saved bill type, SetMsgID, show.
void route(long initType, long msgID = 0, const QString& setting = {})
{
    Openers().UnloadDlg(QStringLiteral("dlgFindOrder"));
    FindOrderWindow& w = Openers().FindOrder();
    if (initType > 0)
        QVERIFY(w.Init(initType));
    else if (initType < 0)
        QVERIFY(w.InitAuth());
    if (!setting.isEmpty())
        SaveRegSetting(QStringLiteral("OrderListIndex"), setting);
    if (msgID)
        w.SetMsgID(msgID);
    w.Show(0, nullptr);
    settle();
    finder().activateWindow();
    QApplication::setActiveWindow(&finder());
    settle();
}

// The tool button of the bar's key, or null when the bar does not show it.
QToolButton* toolButton(forms::Form& f, cmdbars::Toolbar* bar, const char* key)
{
    for (auto* view : f.findChildren<cmdbars::ToolbarView*>()) {
        if (view->model() != bar || !bar->Buttons().Exists(QString::fromLatin1(key)))
            continue;
        view->Refresh();
        settle();
        QAction* a = view->actionFor(bar->Buttons().Item(QString::fromLatin1(key)));
        return a ? qobject_cast<QToolButton*>(view->widgetForAction(a)) : nullptr;
    }
    return nullptr;
}

bool clickTool(forms::Form& f, cmdbars::Toolbar* bar, const char* key)
{
    QToolButton* b = toolButton(f, bar, key);
    if (!b || !b->isVisible())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
    return true;
}

void click(forms::Control* c)
{
    QVERIFY(c && c->View());
    QTest::mouseClick(c->View(), Qt::LeftButton);
    settle();
}

// Chooses the entry with the keyboard, as the operator steps through the list.
void chooseEntry(forms::ComboBox* combo, const QString& text)
{
    int target = -1;
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->List(i) == text)
            target = i;
    QVERIFY2(target >= 0, qPrintable(text));
    QWidget* w = combo->View();
    QVERIFY(w);
    w->setFocus();
    for (int guard = 0; combo->ListIndex() != target && guard < 200; ++guard)
        QTest::keyClick(w, combo->ListIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    settle();
    QCOMPARE(combo->ListIndex(), target);
}

// Types the date into the picker section by section.
void typeDate(forms::DTPicker* d, const QDate& date)
{
    auto* e = qobject_cast<QDateTimeEdit*>(d->View());
    QVERIFY(e);
    e->setFocus();
    const std::pair<QDateTimeEdit::Section, QString> parts[] = {
        {QDateTimeEdit::YearSection, QString::number(date.year())},
        {QDateTimeEdit::MonthSection, QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'))},
        {QDateTimeEdit::DaySection, QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'))}};
    for (const auto& [section, digits] : parts) {
        e->setSelectedSection(section); // as a click on the section
        QTest::keyClicks(e, digits);
    }
    QTest::keyClick(e, Qt::Key_Tab);
    settle();
    QCOMPARE(d->Value().toDateTime().date(), date);
}

// Types the text into the control, one key with its character at a time.
void typeInto(forms::Control* c, const QString& text)
{
    click(c);
    for (QChar ch : text) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
    settle();
}

// A double click on the cell of the row (0 = first data row) and column key.
void doubleClickCell(grid::GridModel* g, int row, const char* key)
{
    grid::GridView* view = grid::GridView::Find(g);
    QVERIFY(view);
    const int c = g->ColIndex(QString::fromLatin1(key));
    QVERIFY2(c >= 0, key);
    const QPoint at = view->CellRect(g->FixedRows() + row, c).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    settle();
}

QStringList column(const grid::GridModel* g, const char* key)
{
    const int c = g->ColIndex(QString::fromLatin1(key));
    if (c < 0)
        return {QStringLiteral("<no column>")};
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        out << g->TextMatrix(r, c);
    return out;
}

// The bill forms open now.
QList<dlgOrder*> billForms()
{
    QList<dlgOrder*> out;
    for (forms::Form* f : forms::OpenForms())
        if (auto* o = qobject_cast<dlgOrder*>(f))
            out << o;
    return out;
}

void closeBillForms()
{
    for (dlgOrder* f : billForms())
        f->Unload();
    settle();
}

bool bill(long id, long type, const QString& code, const QDateTime& date, const QString& customer, double total = 100)
{
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, CheckFlag, FlagE, BillMan, "
                               "Customer, CustomerCode, OutCK, TotalPrice) Values (?, ?, ?, ?, ?, 1, 0, 'Admin', ?, ?, ?, ?)"),
                {qlonglong(id), qlonglong(type), QStringLiteral("销售开单"), code, date, customer,
                 QStringLiteral("K%1").arg(id), QStringLiteral("总仓"), total});
}

bool goods(const QString& code, double sale)
{
    static int id = 7700;
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, 1, ?, 0, 1)"),
                {++id, code, QStringLiteral("商品") + code, QStringLiteral("个"), sale});
}

bool line(long id, const QString& bill, const QString& code, double amount, double price)
{
    return Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, Price, CJPrice, "
                               "SumP, IOType, EditFlag) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, 0)"),
                {qlonglong(id), bill, QStringLiteral("总仓"), code, QStringLiteral("商品") + code, QStringLiteral("个"), amount,
                 price, price, amount * price});
}

// A picker that answers the finder at once with one record.
class AnsweringPickers : public PickerService {
public:
    QString text;
    int calls = 0;
    void SelectCustomer(forms::Form* frm, bool, const QString&) override
    {
        ++calls;
        if (ControlHost* h = HostOf(frm))
            h->SetControlText(QStringLiteral("K9"), text, 9);
    }
};

const QStringList kTables = {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Pub_CJB")};

} // namespace

class TestFindOrderWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    BillsModule m_bills;
    std::unique_ptr<testsupport::SettingsHome> m_settings;

private slots:
    void initTestCase()
    {
        m_program.Open();
        m_settings = std::make_unique<testsupport::SettingsHome>();
        QVERIFY(InstallModules({&m_bills}));
    }
    void cleanupTestCase()
    {
        Openers().UnloadDlg(QStringLiteral("dlgFindOrder"));
        delete dlgFindOrder::instance();
        closeBillForms();
        UninstallModules();
        InstallBillWindows(nullptr);
        m_settings.reset();
        m_program.Close();
    }
    void cleanup()
    {
        Openers().UnloadDlg(QStringLiteral("dlgFindOrder"));
        closeBillForms();
    }

    // 业务查找: the type chosen, the dates typed, 查找, a double click: the
    // bill form shows that bill. The bills at the first day's midnight and
    // at the last second of the last day are listed, those beyond are not.
    void road_data() { dbtest::AddKindRows(); }
    void road()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(bill(1, 41, QStringLiteral("XS-1"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QStringLiteral("甲")));
        QVERIFY(bill(2, 41, QStringLiteral("XS-2"), QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)), QStringLiteral("乙")));
        QVERIFY(bill(3, 41, QStringLiteral("XS-3"), QDateTime(QDate(2026, 3, 6), QTime(0, 0)), QStringLiteral("甲")));
        QVERIFY(bill(4, 41, QStringLiteral("XS-4"), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), QStringLiteral("甲")));
        QVERIFY(bill(5, 42, QStringLiteral("TH-5"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QStringLiteral("甲")));

        route(0, 0, QStringLiteral("31"));
        dlgFindOrder& f = finder();
        QVERIFY(f.IsShown());
        QCOMPARE(f.Caption(), QStringLiteral("查找订单"));
        QCOMPARE(f.cmbType->ItemData(f.cmbType->ListIndex()), 31); // the saved type
        chooseEntry(f.cmbType, QStringLiteral("销售开单"));
        QCOMPARE(f.OrderType(), 41L);
        QCOMPARE(f.GridType(), 41L);
        typeDate(f.dtpStart, QDate(2026, 3, 1));
        typeDate(f.dtpEnd, QDate(2026, 3, 5));
        QVERIFY(clickTool(f, f.tbrTop, "FindOrder"));
        QStringList codes = column(f.grdPage, "Code");
        codes.sort();
        QCOMPARE(codes, QStringList({"XS-1", "XS-2"}));
        QCOMPARE(f.TableName(), QStringLiteral("JXC_IOCK"));

        const int row = column(f.grdPage, "Code").indexOf(QStringLiteral("XS-2"));
        doubleClickCell(f.grdPage, row, "Customer");
        const QList<dlgOrder*> open = billForms();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->txtCode->Text(), QStringLiteral("XS-2"));
        QCOMPARE(open.first()->Context().OrderType, 41L);

        // Closing keeps the chosen type for the next 业务查找.
        closeBillForms();
        f.Unload();
        QCOMPARE(GetRegSetting(QStringLiteral("OrderListIndex")).toString(), QStringLiteral("41"));
        route(0);
        QCOMPARE(finder().cmbType->ItemData(finder().cmbType->ListIndex()), 41);
    }

    // What each command of the router opens.
    void modes_data()
    {
        QTest::addColumn<long>("initType");
        QTest::addColumn<long>("msgID");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("typeListShown");
        QTest::addColumn<long>("orderType");
        QTest::addColumn<QString>("table");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<bool>("toolBarShown");
        QTest::addColumn<bool>("openAmountBox");
        QTest::newRow("bill type 4") << 4L << 0L << "4" << "查找订单" << true << 4L << "JXC_Order" << 4004L << true << false;
        QTest::newRow("receivables") << 41L << 1404L << "" << "应收管理" << false << 41L << "JXC_IOCK" << 41L << true << true;
        QTest::newRow("payables") << 31L << 1405L << "" << "应付管理" << false << 31L << "JXC_IOCK" << 31L << true << true;
        QTest::newRow("approval") << -1L << 1473L << "" << "查找订单" << true << 4089L << "HT_Auth" << 4089L << false << false;
    }
    void modes()
    {
        QFETCH(long, initType);
        QFETCH(long, msgID);
        QFETCH(QString, setting);
        QFETCH(QString, caption);
        QFETCH(bool, typeListShown);
        QFETCH(long, orderType);
        QFETCH(QString, table);
        QFETCH(long, gridType);
        QFETCH(bool, toolBarShown);
        QFETCH(bool, openAmountBox);
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        route(initType, msgID, setting);
        dlgFindOrder& f = finder();
        QCOMPARE(f.Caption(), caption);
        QCOMPARE(f.cmbType->Visible(), typeListShown);
        QCOMPARE(f.OrderType(), orderType);
        QCOMPARE(f.TableName(), table);
        QCOMPARE(f.GridType(), gridType);
        QCOMPARE(toolButton(f, f.tbrTop, "FindOrder") && toolButton(f, f.tbrTop, "FindOrder")->isVisible(), toolBarShown);
        QCOMPARE(f.chkShowWSF->Visible(), openAmountBox);
        QCOMPARE(f.PosName(), QString::number(gridType) + QStringLiteral("0"));
        if (msgID == 1404 || msgID == 1405) {
            QCOMPARE(f.cmbType->ListCount(), 1);
            QCOMPARE(long(f.cmbType->ItemData(0)), orderType);
        }
        if (msgID == 1473) {
            QVERIFY(f.frameHT->Visible());
            QVERIFY(!f.cmbFile->Visible());
            QVERIFY(!f.frameSql->Visible());
        } else {
            QVERIFY(!f.frameHT->Visible());
        }
        f.Unload();
        // The mode ends with the window: the message identifier and the flags are cleared.
        QCOMPARE(f.MsgID(), 0L);
        QCOMPARE(f.AuthFlag(), 0);
        if (msgID == 1404)
            QCOMPARE(GetRegSetting(QStringLiteral("OrderListIndex")).toString(), QStringLiteral("41"));
    }

    // The panel of header-field conditions: built from the bill type's layout,
    // its text narrowing the list (a quote taken as itself), its picker
    // answer written into the condition, dropped with a change of type.
    void conditionPanel_data() { dbtest::AddKindRows(); }
    void conditionPanel()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        const QDateTime day(QDate::currentDate().addDays(-1), QTime(10, 0));
        QVERIFY(bill(1, 41, QStringLiteral("XS-1"), day, QStringLiteral("甲公司")));
        QVERIFY(bill(2, 41, QStringLiteral("XS-2"), day, QStringLiteral("乙'公司")));
        QVERIFY(bill(3, 41, QStringLiteral("XS-3"), day, QStringLiteral("乙公司")));
        route(41, 0, QStringLiteral("41"));
        dlgFindOrder& f = finder();
        QVERIFY(!f.frameLine->Visible());
        click(f.cmdSql);
        QVERIFY(f.frameLine->Visible());
        QCOMPARE(f.cmdSql->Caption(), QStringLiteral("隐藏过滤条件"));
        QVERIFY(f.mCtrlItems && f.mCtrlItems->Count() > 0);
        ControlItem* customer = nullptr;
        for (int i = 1; i <= f.mCtrlItems->Count(); ++i)
            if (ControlItem* it = f.mCtrlItems->Item(i);
                it->FieldName == QLatin1String("Customer") && it->ControlType != ctlCommandButton)
                customer = it;
        QVERIFY(customer);

        typeInto(customer->mCtrl, QStringLiteral("乙'"));
        QVERIFY(clickTool(f, f.tbrTop, "FindOrder"));
        QCOMPARE(column(f.grdPage, "Code"), QStringList({"XS-2"}));

        // The customer button: the picker's answer becomes the condition.
        AnsweringPickers pickers;
        pickers.text = QStringLiteral("甲公司");
        PickerService* before = InstallPickers(&pickers);
        ControlItem* button = nullptr;
        for (int i = 1; i <= f.mCtrlItems->Count(); ++i)
            if (ControlItem* it = f.mCtrlItems->Item(i);
                it->ControlType == ctlCommandButton && it->FieldName.compare(QLatin1String("customer"), Qt::CaseInsensitive) == 0)
                button = it;
        QVERIFY(button);
        click(button->mCtrl);
        InstallPickers(before);
        QCOMPARE(pickers.calls, 1);
        QCOMPARE(customer->Text(), QStringLiteral("甲公司"));
        QVERIFY(clickTool(f, f.tbrTop, "FindOrder"));
        QCOMPARE(column(f.grdPage, "Code"), QStringList({"XS-1"}));

        // Another bill type: the panel is hidden and its conditions dropped.
        chooseEntry(f.cmbType, QStringLiteral("销售退货"));
        QVERIFY(!f.frameLine->Visible());
        QVERIFY(!f.FilterShown());
        QCOMPARE(f.cmdSql->Caption(), QStringLiteral("设置过滤条件"));
        chooseEntry(f.cmbType, QStringLiteral("销售开单"));
        QVERIFY(clickTool(f, f.tbrTop, "FindOrder"));
        QCOMPARE(column(f.grdPage, "Code").size(), 3);
    }

    // 查找 without a bill type: the warning, the list as it was.
    void noBillType()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        ui::ScriptedDialogsScope dialogs;
        route(0, 0, QStringLiteral("9999"));
        dlgFindOrder& f = finder();
        QCOMPARE(f.cmbType->ListIndex(), -1);
        const int rows = f.grdPage->Rows();
        QVERIFY(clickTool(f, f.tbrTop, "FindOrder"));
        QCOMPARE(dialogs->messages(), QStringList({"请选择要查找的订单类型!"}));
        QCOMPARE(f.grdPage->Rows(), rows);
    }

    // The bill form's 引用出入库商品: the finder lists the goods lines of the
    // bills of the form's type, and hands the goods of a double-clicked
    // line (its price) and of the selected lines (price and quantity) to the form.
    void relatedOrders_data() { dbtest::AddKindRows(); }
    void relatedOrders()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(goods(QStringLiteral("G01"), 9));
        QVERIFY(goods(QStringLiteral("G02"), 9));
        const QDateTime day(QDate::currentDate().addDays(-2), QTime(9, 0));
        QVERIFY(bill(1, 41, QStringLiteral("XS-1"), day, QStringLiteral("甲公司")));
        QVERIFY(line(11, QStringLiteral("XS-1"), QStringLiteral("G01"), 3, 12.5));
        QVERIFY(line(12, QStringLiteral("XS-1"), QStringLiteral("G02"), 4, 20));
        ui::ScriptedDialogsScope dialogs;

        auto* form = new dlgOrder();
        form->Init(nullptr, 41, 0, 0, QString());
        form->Show(forms::vbModeless);
        settle();
        QVERIFY(form->tbrRelOper->ClickButtonMenu(QStringLiteral("relorder"), QStringLiteral("preorder")));
        settle();

        dlgFindOrder& f = finder();
        QVERIFY(f.IsShown());
        QCOMPARE(f.RelFlag(), 1);
        QCOMPARE(f.TableName(), QStringLiteral("v_cjSale"));
        QCOMPARE(f.GridType(), 319L);
        QCOMPARE(f.PosName(), QStringLiteral("3191"));
        QVERIFY(!f.cmbType->Visible());
        QVERIFY(!toolButton(f, f.tbrTop, "Build") || !toolButton(f, f.tbrTop, "Build")->isVisible());
        QVERIFY(clickTool(f, f.tbrTop, "FindOrder"));
        QCOMPARE(column(f.grdPage, "CLCode"), QStringList({"G01", "G02"}));

        const auto lines = [&] {
            QStringList out;
            for (int r = form->grdPage->FixedRows(); r < form->grdPage->Rows(); ++r)
                if (clsMtlPtr m = RowMtl(*form->grdPage, r); m && !m->Code.isEmpty())
                    out << QStringLiteral("%1:%2:%3").arg(m->Code).arg(m->SalePrice).arg(m->Amount());
            return out;
        };
        doubleClickCell(f.grdPage, 0, "CLName");
        QStringList got = lines();
        QCOMPARE(got.size(), 1);
        QVERIFY2(got.first().startsWith(QLatin1String("G01:12.5:")), qPrintable(got.join(u',')));

        for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
            f.grdPage->SetIsSelected(r, true);
        f.ProcInsertMtl();
        got = lines();
        QCOMPARE(got.size(), 3);
        QCOMPARE(got.mid(1), QStringList({"G01:12.5:3", "G02:20:4"}));
        f.Unload();
        dialogs->QueueMsgResult(ui::vbNo); // the new bill is not kept
        form->Unload();
        settle();
    }

    // 设置显示订单: the types ticked are hidden from the next plain finder,
    // confirming with none ticked shows every type again.
    void billTypeVisibility()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        const auto tickOnly = [](const QString& name) {
            QTimer::singleShot(0, [name] {
                for (forms::Form* form : forms::OpenForms())
                    if (auto* d = qobject_cast<dlgInput*>(form)) {
                        for (int i = 0; i < d->ListCount(); ++i)
                            d->lstBox->SetCellChecked(i, 0, d->ListText(i) == name);
                        QTest::mouseClick(d->cmdOK->View(), Qt::LeftButton);
                    }
            });
        };
        route(0, 0, QStringLiteral("41"));
        tickOnly(QStringLiteral("销售退货"));
        QVERIFY(finder().tbrTop->ClickButtonMenu(QStringLiteral("Set"), QStringLiteral("SetOrderList")));
        settle();
        const auto listed = [] {
            QStringList out;
            for (int i = 0; i < finder().cmbType->ListCount(); ++i)
                out << finder().cmbType->List(i);
            return out;
        };
        QVERIFY(listed().contains(QStringLiteral("销售退货"))); // the open list stays as loaded
        route(0);
        QVERIFY(!listed().contains(QStringLiteral("销售退货")));
        QVERIFY(listed().contains(QStringLiteral("销售开单")));

        tickOnly(QString());
        QVERIFY(finder().tbrTop->ClickButtonMenu(QStringLiteral("Set"), QStringLiteral("SetOrderList")));
        settle();
        route(0);
        QVERIFY(listed().contains(QStringLiteral("销售退货")));
        QVERIFY(listed().contains(QStringLiteral("LayoutSample"))); // hidden as shipped, shown now

        tickOnly(QStringLiteral("LayoutSample"));
        QVERIFY(finder().tbrTop->ClickButtonMenu(QStringLiteral("Set"), QStringLiteral("SetOrderList")));
        settle();
    }

    // The report combo of a bill type: its templates once each, the bill
    // type's own template chosen over the one remembered, the remembered one
    // when the own template is not listed; choosing another entry makes it
    // the report file name.
    void reportChoice_data()
    {
        QTest::addColumn<QString>("ownFile");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("own listed") << QStringLiteral("销售开单.tab") << QStringLiteral("1") << QStringLiteral("销售开单.tab");
        QTest::newRow("own not listed") << QStringLiteral("别的.tab") << QStringLiteral("1")
                                        << QStringLiteral("销售开单(套打).tab");
    }
    void reportChoice()
    {
        QFETCH(QString, ownFile);
        QFETCH(QString, remembered);
        QFETCH(QString, chosen);
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update OrderList Set RptFileName=? Where OrderType=41"), {ownFile}));
        const auto restore = qScopeGuard([] {
            gDbSys()->Execute(QStringLiteral("Update OrderList Set RptFileName=? Where OrderType=41"),
                              {QStringLiteral("销售开单.tab")});
        });
        SaveRegSetting(QStringLiteral("dlgFindOrdercmbFile41"), remembered);
        route(0, 0, QStringLiteral("31"));
        dlgFindOrder& f = finder();
        chooseEntry(f.cmbType, QStringLiteral("销售开单"));
        QStringList files;
        for (int i = 0; i < f.cmbFile->ListCount(); ++i)
            files << f.cmbFile->List(i);
        QStringList rows;
        db::RecordsetPtr rs =
            gDbSys()->OpenRecordset(QStringLiteral("Select FileName From OrderDftRpt Where ObjID=41 Order By OrderNo"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            rows << rs->Text(QStringLiteral("FileName"));
        QVERIFY(rows.size() >= 2 && rows[0] == QStringLiteral("销售开单.tab") && rows[1] == QStringLiteral("销售开单(套打).tab"));
        QCOMPARE(files, rows); // the own template not added again, a name not listed not added at all
        QCOMPARE(f.cmbFile->Text(), chosen);
        QCOMPARE(f.RptFileName(), chosen);

        const QString other = chosen == files[0] ? files[1] : files[0];
        chooseEntry(f.cmbFile, other);
        QCOMPARE(f.RptFileName(), other);
        QCOMPARE(GetRegSetting(QStringLiteral("dlgFindOrdercmbFile41")).toString(),
                 QString::number(files.indexOf(other)));
    }
};

QTEST_MAIN(TestFindOrderWindow)
#include "tst_find_order_window.moc"

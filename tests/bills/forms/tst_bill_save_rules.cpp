// The bill form's save rules through the real window, on both kinds of set:
// a short stock while negative stock is allowed is told once per goods
// before the save, which goes on; while the check refuses a bill the
// progress bar is down and the status line no longer says the check runs;
// a number a form took goes back when the form closes unsaved, a saved bill
// keeps its own, and forms open at once (and another station) get numbers
// of their own; and over every shipped goods bill type, which show the tax
// columns and what 100 at 0.8 of a goods taxed at 13 % comes to.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "lookup/Lists.h"
#include "lookup/OrderCode.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QAction>
#include <QApplication>

using namespace billtest;
using formtest::col;
using formtest::header;

namespace {

const QString kStore = QStringLiteral("总仓");

bool goods(const QString& code, double cost, double cess)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, ?, ?, ?, 1)"),
                {qlonglong(code.right(2).toInt() + 8600), code, QStringLiteral("商品") + code, QStringLiteral("个"), cost,
                 cost, cess});
}

// The stock of the goods in the main warehouse, as a stored receipt.
bool stock(const QString& code, double amount)
{
    static long id = 9100;
    ++id;
    const QString bill = QStringLiteral("RK%1").arg(id);
    Head h;
    h.id = id;
    h.type = 31;
    h.code = bill;
    // The kept stock row follows the stored bill, as a save's does.
    return InsertHead(h) && InsertLine(QStringLiteral("JXC_IOCKCJB"), id, bill, code, amount, 1, kStore) &&
           PutBillStockIn(*gDbAdo(), bill).ok;
}

double stockRow(const QString& code)
{
    return Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName=? And CLCode=?"),
                 {kStore, code})
        .toDouble();
}

// The message boxes with what the main window showed while each was up.
class WatchingDialogs : public ui::ScriptedDialogs {
public:
    struct Seen {
        QString text;
        bool progress = false;
        QString status;
    };
    QList<Seen> seen;
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        auto* shell = dynamic_cast<ui::RecordingShell*>(&ui::MainShell());
        seen << Seen{text, shell && shell->progressVisible, shell ? shell->statusText : QString()};
        return ScriptedDialogs::MsgBox(text, style, title);
    }
    QList<Seen> containing(const QString& part) const
    {
        QList<Seen> out;
        for (const Seen& s : seen)
            if (s.text.contains(part))
                out << s;
        return out;
    }
    QString all() const
    {
        QStringList t;
        for (const Seen& s : seen)
            t << s.text;
        return t.join(u'|');
    }
};

class WatchingDialogsScope {
public:
    WatchingDialogsScope()
    {
        auto d = std::make_unique<WatchingDialogs>();
        m_d = d.get();
        m_before = ui::ReplaceDialogs(std::move(d));
    }
    ~WatchingDialogsScope() { ui::ReplaceDialogs(std::move(m_before)); }
    WatchingDialogs* operator->() { return m_d; }

private:
    WatchingDialogs* m_d = nullptr;
    std::unique_ptr<ui::Dialogs> m_before;
};

// A press of the mouse on a button of the form's tool bar.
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

// Types one goods line into the free row: code, quantity, price.
void typeLine(dlgOrder& f, const QString& code, double amount, double price)
{
    grid::GridModel& g = *f.grdPage;
    const int row = g.Rows() - 1;
    QVERIFY(row >= g.FixedRows());
    QVERIFY(g.UserEdit(row, col(f, "CLCode"), code));
    QVERIFY2(RowMtl(g, row) && RowMtl(g, row)->Code == code, qPrintable(code));
    QVERIFY(g.UserEdit(row, col(f, "Amount"), QString::number(amount)));
    QVERIFY(g.UserEdit(row, col(f, "OriginPrice"), QString::number(price)));
}

QString codeOf(dlgOrder& f) { return f.txtCode->Text(); }

} // namespace

class TestBillSaveRules : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("JXC_IOCK"),
                                          QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_CKCJB")}));
        QVERIFY(goods(QStringLiteral("G31"), 2, 0));
        QVERIFY(goods(QStringLiteral("G32"), 3, 0));
        QVERIFY(goods(QStringLiteral("G33"), 0.8, 13));
        InitSysParms();
        ParmSet().MoneyLen = 2;
        ClearCKInfo();
    }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase() { m_program.Close(); }
    void init()
    {
        ParmSet().AllowZeroKC = 1;
        SysSetting().AutoCKTip = 1;
    }

    // Negative stock allowed, the reminder ticked: an issue beyond the stock
    // is told once per goods (two lines of one goods are one reminder), with
    // the bar down, before the save; the bill is saved and the stock falls
    // below zero. Without the reminder the same issue says nothing of it.
    void shortStockReminded_data() { dbtest::AddKindRows(); }
    void shortStockReminded()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(stock(QStringLiteral("G31"), 40));
        QVERIFY(stock(QStringLiteral("G32"), 5));
        WatchingDialogsScope dialogs;
        {
            dlgOrder f;
            open(f, 41, 1084);
            header(f, "Customer", QStringLiteral("华东商贸有限公司"));
            header(f, "OutCK", kStore);
            typeLine(f, QStringLiteral("G31"), 60, 9);
            typeLine(f, QStringLiteral("G32"), 10, 9);
            typeLine(f, QStringLiteral("G31"), 40, 9);
            const QString code = codeOf(f);
            clickTool(f, "Save");
            QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 1);
            const auto first = dialogs->containing(QStringLiteral("G31"));
            const auto second = dialogs->containing(QStringLiteral("G32"));
            QVERIFY2(first.size() == 1 && second.size() == 1, qPrintable(dialogs->all()));
            QVERIFY(first[0].text.contains(QStringLiteral("当前库存不足")));
            QVERIFY2(first[0].text.contains(QStringLiteral("[ 40]")) && first[0].text.contains(QStringLiteral("-60")),
                     qPrintable(first[0].text));
            QVERIFY(second[0].text.contains(QStringLiteral("-5")));
            for (const auto& s : first + second) {
                QVERIFY(!s.progress);
                QVERIFY(s.status != QStringLiteral("开始检验数据！"));
            }
            // Both before the save's own message.
            QCOMPARE(dialogs->seen.size(), 3);
            QCOMPARE(dialogs->seen.last().text, QStringLiteral("已经成功保存到数据库中!"));
            QCOMPARE(stockRow(QStringLiteral("G31")), -60.0);
            QCOMPARE(stockRow(QStringLiteral("G32")), -5.0);
        }
        SysSetting().AutoCKTip = 0;
        dialogs->seen.clear();
        {
            dlgOrder f;
            open(f, 41, 1084);
            header(f, "Customer", QStringLiteral("华东商贸有限公司"));
            header(f, "OutCK", kStore);
            typeLine(f, QStringLiteral("G31"), 10, 9);
            const QString code = codeOf(f);
            clickTool(f, "Save");
            QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 1);
            QCOMPARE(dialogs->all(), QStringLiteral("已经成功保存到数据库中!"));
            QCOMPARE(stockRow(QStringLiteral("G31")), -70.0);
        }
    }

    // Negative stock forbidden: the refusal comes up with the bar down and
    // the check's text gone from the status line, and nothing is saved;
    // within the stock the same bill is saved with no reminder.
    void refusalTakesTheProgressDown_data() { dbtest::AddKindRows(); }
    void refusalTakesTheProgressDown()
    {
        QFETCH(int, kind);
        openSet(kind);
        ParmSet().AllowZeroKC = 0;
        QVERIFY(stock(QStringLiteral("G31"), 40));
        auto* shell = dynamic_cast<ui::RecordingShell*>(&ui::MainShell());
        QVERIFY(shell);
        WatchingDialogsScope dialogs;
        dlgOrder f;
        open(f, 41, 1084);
        header(f, "Customer", QStringLiteral("华东商贸有限公司"));
        header(f, "OutCK", kStore);
        typeLine(f, QStringLiteral("G31"), 100, 9);
        const QString code = codeOf(f);
        clickTool(f, "Save");
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 0);
        const auto refusal = dialogs->containing(QStringLiteral("将出现负库存"));
        QVERIFY2(refusal.size() == 1, qPrintable(dialogs->all()));
        QVERIFY(!refusal[0].progress);
        QVERIFY(refusal[0].status != QStringLiteral("开始检验数据！"));
        QVERIFY(dialogs->containing(QStringLiteral("当前库存不足")).isEmpty());
        QVERIFY(!shell->progressVisible);
        QVERIFY(shell->statusText != QStringLiteral("开始检验数据！"));
        // Within the stock: saved, nothing told of the stock.
        dialogs->seen.clear();
        QVERIFY(f.grdPage->UserEdit(f.grdPage->FixedRows(), col(f, "Amount"), QStringLiteral("40")));
        clickTool(f, "Save");
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}), 1);
        QCOMPARE(dialogs->all(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(stockRow(QStringLiteral("G31")), 0.0);
        QVERIFY(!shell->progressVisible);
    }

    // A form takes a number when it opens; closed unsaved it gives it back
    // and the next form takes it again. A saved bill keeps its number; forms
    // open at once, and on a server another station, get numbers of their
    // own; the number a closed form gave back is the next one taken.
    void numbersGivenBack_data() { dbtest::AddKindRows(); }
    void numbersGivenBack()
    {
        QFETCH(int, kind);
        openSet(kind);
        WatchingDialogsScope dialogs;
        QString first;
        {
            dlgOrder f;
            open(f, 31, 1381);
            first = codeOf(f);
            QVERIFY(!first.isEmpty());
            clickTool(f, "Exit");
            QVERIFY(!f.IsLoaded());
        }
        {
            // Closed by the window's close button, too.
            dlgOrder f;
            open(f, 31, 1381);
            QCOMPARE(codeOf(f), first);
            QVERIFY(f.close());
            QVERIFY(!f.IsLoaded());
        }
        QString second;
        {
            dlgOrder f;
            open(f, 31, 1381);
            QCOMPARE(codeOf(f), first);
            header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
            header(f, "InCK", kStore);
            typeLine(f, QStringLiteral("G31"), 5, 2);
            clickTool(f, "Save");
            QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {first}), 1);
            QCOMPARE(codeOf(f), first);
            clickTool(f, "Exit");
            QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {first}), 1);
        }
        {
            dlgOrder a;
            open(a, 31, 1381);
            second = codeOf(a);
            QVERIFY(second != first);
            dlgOrder b;
            open(b, 31, 1381);
            const QString third = codeOf(b);
            QVERIFY(third != first && third != second);
            if (kind == db::KindServer) {
                // Another station while both are open.
                auto station = OpenStation();
                QVERIFY(station);
                OrderCodeRequest r;
                r.orderType = 31;
                r.preCode = a.Context().PreCode;
                r.format = a.Context().Format;
                r.userID = 1;
                QString other;
                QVERIFY(TakeOrderCode(station.get(), r, other).ok);
                QVERIFY(other != first && other != second && other != third);
                QVERIFY(ReleaseOrderCode(station.get(), r, other).ok);
                clickTool(a, "Exit");
                QVERIFY(TakeOrderCode(station.get(), r, other).ok);
                QCOMPARE(other, second);
                QVERIFY(ReleaseOrderCode(station.get(), r, other).ok);
            } else {
                clickTool(a, "Exit");
            }
            dlgOrder c;
            open(c, 31, 1381);
            QCOMPARE(codeOf(c), second);
        }
        QVERIFY2(dialogs->containing(QStringLiteral("已被占用")).isEmpty(), qPrintable(dialogs->all()));
    }

    // Over the shipped goods bill types: a type whose line grid defines the
    // tax rate shows 税率, 含税单价 and 税额 and adds the goods' 13 %; a type
    // without it adds none, so 100 at 0.8 comes to 80.
    void taxByBillType_data()
    {
        QTest::addColumn<long>("id");
        QTest::addColumn<bool>("tax");
        struct Row {
            long id;
            bool tax;
        };
        const QList<Row> rows = {
            {1, true},   {2, true},   {3, true},   {4, true},   {5, true},    {6, false},  {7, true},
            {8, true},   {9, true},   {10, false}, {31, true},  {33, true},   {35, true},  {36, true},
            {41, true},  {42, true},  {43, true},  {44, true},  {45, true},   {51, false}, {52, false},
            {53, false}, {54, false}, {55, false}, {57, false}, {2451, false}, {2453, false}, {4831, true},
            {4841, true},
        };
        for (const Row& r : rows)
            QTest::addRow("%ld", r.id) << r.id << r.tax;
    }
    void taxByBillType()
    {
        QFETCH(long, id);
        QFETCH(bool, tax);
        openSet(int(db::KindFile));
        WatchingDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, id);
        f.Show();
        QVERIFY(f.IsLoaded());
        grid::GridModel& g = *f.grdPage;
        for (const char* key : {"Cess", "Price", "SumCess"}) {
            const int c = col(f, key);
            QVERIFY2((c > 0 && !g.ColHidden(c)) == tax, key);
        }
        QVERIFY(col(f, "SumP") > 0 && !g.ColHidden(col(f, "SumP")));
        typeLine(f, QStringLiteral("G33"), 100, 0.8);
        const int row = g.FixedRows();
        QCOMPARE(g.TextMatrix(row, col(f, "SumP")), tax ? QStringLiteral("90.4") : QStringLiteral("80"));
        QCOMPARE(RowMtl(g, row)->Cess, tax ? 13.0 : 0.0);
        if (tax) {
            QCOMPARE(g.TextMatrix(row, col(f, "Cess")), QStringLiteral("13"));
            QCOMPARE(g.TextMatrix(row, col(f, "SumCess")), QStringLiteral("10.4"));
        }
        f.Context().Changed = false;
        QVERIFY(f.close());
    }

    // A production receipt saved and opened again: 80 stored and shown, no
    // rate on the stored line.
    void productionReceiptStoresNoTax_data() { dbtest::AddKindRows(); }
    void productionReceiptStoresNoTax()
    {
        QFETCH(int, kind);
        openSet(kind);
        WatchingDialogsScope dialogs;
        QString code;
        {
            dlgOrder f;
            open(f, 53, 1091);
            header(f, "InCK", kStore);
            typeLine(f, QStringLiteral("G33"), 100, 0.8);
            code = codeOf(f);
            QCOMPARE(f.Context().Order->TotalPrice, 80.0);
            clickTool(f, "Save");
            QVERIFY2(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}) == 1, qPrintable(dialogs->all()));
        }
        QCOMPARE(Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("SumP"), QStringLiteral("BillCode=?"), {code}).toDouble(),
                 80.0);
        QCOMPARE(Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Cess"), QStringLiteral("BillCode=?"), {code}).toDouble(),
                 0.0);
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code}).toDouble(),
                 80.0);
        auto o = std::make_shared<clsOrder>();
        o->Code = code;
        o->SetOrderType(53);
        dlgOrder f;
        f.Init(o, 53);
        f.SetSeeMode(1);
        f.Show();
        QCOMPARE(f.grdPage->TextMatrix(f.grdPage->FixedRows(), col(f, "SumP")), QStringLiteral("80"));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestBillSaveRules t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bill_save_rules.moc"

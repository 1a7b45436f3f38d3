// The ways into and out of the bill form's cells and header fields, through
// the real window with key strokes and mouse clicks, on both kinds of set:
// a stock count's totals row sums the book, counted and difference columns
// as the lines show them once the count is typed; the header totals follow a
// quantity however the clerk got into its cell and however the edit ended;
// an assembly's product code is looked up when the focus leaves it, as Enter
// does, and only once; a vendor or customer typed by name is saved with its
// code, and a name none has is refused; the audit's messages come up over a form
// that shows the bill as stored already, and the tool bar's rebuild they
// run leaves the clicked button alone.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "grids/PopCodeList.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QToolButton>
#include <functional>

using namespace billtest;
using formtest::col;
using formtest::header;
using formtest::headerText;

namespace {

const QString kMain = QStringLiteral("总仓");
const QString kShop = QStringLiteral("门店");
const QString kCustomer = QStringLiteral("华东商贸有限公司");
const QString kVendor = QStringLiteral("广州联合材料有限公司");

bool goods(const QString& code, double cost, double sale)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, ?, ?, 0, 1)"),
                {qlonglong(code.right(2).toInt() + 8900), code, QStringLiteral("商品") + code, QStringLiteral("个"), cost,
                 sale});
}

// Stock of the goods in the warehouse, as a stored receipt.
bool stock(const QString& code, double amount, const QString& warehouse)
{
    static long id = 9500;
    ++id;
    const QString bill = QStringLiteral("RK%1").arg(id);
    Head h;
    h.id = id;
    h.type = 31;
    h.code = bill;
    return InsertHead(h) && InsertLine(QStringLiteral("JXC_IOCKCJB"), id, bill, code, amount, 1, warehouse);
}

// The button of the form's tool bars that shows the key, its bar rebuilt
// first (refresh) or as it stands.
QToolButton* toolButton(dlgOrder& f, const char* key, bool refresh = true)
{
    for (auto* view : f.findChildren<cmdbars::ToolbarView*>()) {
        if (refresh)
            view->Refresh();
        for (int i = 0; i < 3; ++i)
            if (view->model() == f.tbrTop[i] && f.tbrTop[i]->Buttons().Exists(QString::fromLatin1(key))) {
                QAction* a = view->actionFor(f.tbrTop[i]->Buttons().Item(QString::fromLatin1(key)));
                return a && a->isEnabled() ? qobject_cast<QToolButton*>(view->widgetForAction(a)) : nullptr;
            }
    }
    return nullptr;
}

// A press of the mouse on a button of the form's tool bars.
bool clickTool(dlgOrder& f, const char* key, bool refresh = true)
{
    QToolButton* b = toolButton(f, key, refresh);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    return true;
}

// One key as the operator strikes it: the press to the widget with the
// keyboard, the release to the one that has it then.
void strike(Qt::Key key)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyPress(w, key);
    QApplication::processEvents();
    if (QWidget* r = QApplication::focusWidget())
        QTest::keyRelease(r, key);
    QApplication::processEvents();
}

void typeText(const QString& text)
{
    for (QChar ch : text) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyPress(w, char(ch.toLatin1()));
        QApplication::processEvents();
        if (QWidget* r = QApplication::focusWidget())
            QTest::keyRelease(r, char(ch.toLatin1()));
        QApplication::processEvents();
    }
}

// A click (or a double click) where the cell shows, given to the widget
// there: the open editor when it covers the cell, else the grid.
void clickCell(dlgOrder& f, int row, const char* key, bool twice = false)
{
    grid::GridView* view = grid::GridView::Find(f.grdPage);
    QVERIFY(view);
    const QPoint at = view->CellRect(row, col(f, key)).center();
    QWidget* w = view->viewport()->childAt(at);
    QWidget* target = w ? w : view->viewport();
    const QPoint p = target->mapFrom(view->viewport(), at);
    QTest::mouseClick(target, Qt::LeftButton, {}, p);
    if (twice) {
        QTest::mouseDClick(target, Qt::LeftButton, {}, p);
        QTest::mouseRelease(target, Qt::LeftButton, {}, p);
    }
    QApplication::processEvents();
}

// A click into a header field (its widget takes the focus).
void clickHeader(dlgOrder& f, const char* field)
{
    ControlItem* it = f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItem(QString::fromLatin1(field)) : nullptr;
    QVERIFY2(it && it->mCtrl && it->mCtrl->View(), field);
    QTest::mouseClick(it->mCtrl->View(), Qt::LeftButton);
    QApplication::processEvents();
}

// The Enter that closes a message box: its release comes to the control that has the keyboard again.
void strayEnter()
{
    if (QWidget* w = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, {}, QStringLiteral("\r"));
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
}

void open(dlgOrder& f, long type, long msgID)
{
    f.Init(nullptr, type);
    f.SetMsgID(msgID);
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(f.Context().Order);
}

// Types the goods code into the row's code cell and presses Enter (the quantity cell opens).
void typeCode(dlgOrder& f, int row, const QString& code)
{
    clickCell(f, row, "CLCode");
    typeText(code);
    strike(Qt::Key_Return);
    QVERIFY2(RowMtl(*f.grdPage, row) && RowMtl(*f.grdPage, row)->Code == code, qPrintable(code));
}

QString sumCell(dlgOrder& f, const char* key) { return f.grdSum->TextMatrix(0, col(f, key)); }

// Message boxes that run a check of the caller's while they are up.
class HookedDialogs : public ui::ScriptedDialogs {
public:
    std::function<void(const QString&)> onBox;
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        if (onBox)
            onBox(text);
        return ScriptedDialogs::MsgBox(text, style, title);
    }
};

class HookedDialogsScope {
public:
    HookedDialogsScope()
    {
        auto d = std::make_unique<HookedDialogs>();
        m_d = d.get();
        m_before = ui::ReplaceDialogs(std::move(d));
    }
    ~HookedDialogsScope() { ui::ReplaceDialogs(std::move(m_before)); }
    HookedDialogs* operator->() { return m_d; }

private:
    HookedDialogs* m_d = nullptr;
    std::unique_ptr<ui::Dialogs> m_before;
};

} // namespace

class TestBillEntryWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    // Goods codes of the kind's own: the goods and stock look-ups keep what
    // they read by code for the run.
    QString m_a, m_b, m_product;

    void openSet(int kind)
    {
        m_a = kind == 0 ? QStringLiteral("9051") : QStringLiteral("9151");
        m_b = kind == 0 ? QStringLiteral("9052") : QStringLiteral("9152");
        m_product = kind == 0 ? QStringLiteral("9059") : QStringLiteral("9159");
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("JXC_IOCK"),
                                          QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_CKCJB"),
                                          QStringLiteral("SC_BOM")}));
        QVERIFY(goods(m_a, 2, 10));
        QVERIFY(goods(m_b, 3, 20));
        InitSysParms();
        ParmSet().MoneyLen = 2;
        ParmSet().AllowZeroKC = 1;
        SysSetting().AutoCKTip = 0;
        SysSetting().KeyEnter = 0;
        ClearCKInfo();
    }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase()
    {
        SetPopCodeChooser({});
        m_program.Close();
    }

    // A count where the books say 4 and 7: the count of 3 typed into the
    // first line shows at once in the totals row under 实盘 (it used to
    // keep the book figure until another cell changed), the book and the
    // difference columns are summed, the price per unit is not; the saved
    // line holds what was counted.
    void countTotalsRow_data() { dbtest::AddKindRows(); }
    void countTotalsRow()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(stock(m_a, 4, kShop));
        QVERIFY(stock(m_b, 7, kShop));
        ClearCKInfo();
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        open(f, 56, 1382);
        header(f, "InCK", kShop);
        const int r = f.grdPage->FixedRows();
        typeCode(f, r, m_a);
        auto totals = [&] {
            QStringList out;
            for (const char* k : {"QMAmount", "PDAmount", "Amount", "CJPrice", "SumP"})
                out << QString::fromLatin1(k) + u'=' + sumCell(f, k);
            return out.join(u' ');
        };
        QCOMPARE(totals(), QStringLiteral("QMAmount=4 PDAmount=4 Amount=0 CJPrice= SumP=0"));
        strike(Qt::Key_Escape);
        clickCell(f, r, "PDAmount");
        typeText(QStringLiteral("3"));
        strike(Qt::Key_Return);
        QCOMPARE(f.grdPage->TextMatrix(r, col(f, "Amount")), QStringLiteral("-1"));
        QCOMPARE(totals(), QStringLiteral("QMAmount=4 PDAmount=3 Amount=-1 CJPrice= SumP=-2"));
        typeCode(f, r + 1, m_b);
        QCOMPARE(totals(), QStringLiteral("QMAmount=11 PDAmount=10 Amount=-1 CJPrice= SumP=-2"));
        const QString code = f.txtCode->Text();
        QVERIFY(clickTool(f, "Save"));
        strayEnter();
        QCOMPARE(Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("PDAmount"), QStringLiteral("BillCode=? And CLCode=?"),
                       {code, m_a}),
                 QStringLiteral("3"));
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code}).toDouble(),
                 -2.0);
    }

    // A quantity of 5 typed into a line of 10 a piece, whichever way the
    // clerk got into the cell (a click and typing over it, Enter from the
    // code, a double click or F2 with the old figure rubbed out) and however
    // the edit ended (Enter, Tab, a click on another cell or into a header
    // field, 保存 with the editor open): the header total, the totals row
    // and the stored bill say 50.
    void headerTotalFollowsTheQuantity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("into");
        QTest::addColumn<QString>("end");
        for (const char* into : {"click", "keys", "double", "F2"})
            for (const char* end : {"Enter", "Tab", "cell", "header", "save"})
                QTest::addRow("file %s %s", into, end) << int(db::KindFile) << QString::fromLatin1(into)
                                                       << QString::fromLatin1(end);
        QTest::addRow("server click save") << int(db::KindServer) << QStringLiteral("click") << QStringLiteral("save");
        QTest::addRow("server double Tab") << int(db::KindServer) << QStringLiteral("double") << QStringLiteral("Tab");
    }
    void headerTotalFollowsTheQuantity()
    {
        QFETCH(int, kind);
        QFETCH(QString, into);
        QFETCH(QString, end);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        open(f, 41, 1084);
        header(f, "Customer", kCustomer);
        header(f, "OutCK", kMain);
        grid::GridModel& g = *f.grdPage;
        const int r = g.FixedRows();
        typeCode(f, r, m_a);
        QCOMPARE(headerText(f, "TotalPrice"), QStringLiteral("10"));
        if (into != u"keys") {
            strike(Qt::Key_Escape);
            clickCell(f, r, "Amount", into == u"double");
            if (into == u"F2")
                strike(Qt::Key_F2);
            if (into != u"click")
                strike(Qt::Key_Backspace);
        }
        QCOMPARE(g.ColKey(g.Col()), QStringLiteral("Amount"));
        typeText(QStringLiteral("5"));
        const QString code = f.txtCode->Text();
        if (end == u"Enter")
            strike(Qt::Key_Return);
        else if (end == u"Tab")
            strike(Qt::Key_Tab);
        else if (end == u"cell")
            clickCell(f, r, "Remark");
        else if (end == u"header")
            clickHeader(f, "Remark");
        else {
            QVERIFY(clickTool(f, "Save"));
            strayEnter();
            QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code}).toDouble(),
                     50.0);
        }
        QCOMPARE(g.TextMatrix(r, col(f, "Amount")), QStringLiteral("5"));
        QCOMPARE(headerText(f, "TotalPrice"), QStringLiteral("50"));
        QCOMPARE(f.Context().Order->TotalPrice, 50.0);
        QCOMPARE(sumCell(f, "Amount"), QStringLiteral("5"));
        QCOMPARE(sumCell(f, "SumP"), QStringLiteral("50"));
        f.Context().Changed = false;
    }

    // An assembly's product code typed into the header and left by Tab, by
    // a click into the line grid, or by Enter: the product's name shows and
    // its components come in from the bill of materials (Tab and the click
    // used to leave the header as typed). The quantity left by Tab scales
    // them too. Part of a code, with the pick list cancelled, asks once, also
    // when Enter moves the focus on. A stored bill shown again looks nothing
    // up when the clerk tabs through its header.
    void productLookedUpOnLeaving_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("leave");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s Tab", k) << kind << QStringLiteral("Tab");
            QTest::addRow("%s click", k) << kind << QStringLiteral("click");
            QTest::addRow("%s Enter", k) << kind << QStringLiteral("Enter");
        }
    }
    void productLookedUpOnLeaving()
    {
        QFETCH(int, kind);
        QFETCH(QString, leave);
        openSet(kind);
        QVERIFY(goods(m_product, 4, 6.5));
        QVERIFY(Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Unit, Amount, OrderNo) Values "
                                    "(1, ?, ?, '', '个', 1, 1), (2, ?, ?, '', '个', 2, 2)"),
                     {m_product, m_a, m_product, m_b}));
        int asked = 0;
        SetPopCodeChooser([&](const PopCodeRequest&, const db::RecordsetPtr&) {
            ++asked;
            return -1;
        });
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        open(f, 58, 1092);
        header(f, "InCK", kMain);
        grid::GridModel& g = *f.grdPage;
        auto leaveField = [&] {
            if (leave == u"Tab")
                strike(Qt::Key_Tab);
            else if (leave == u"Enter")
                strike(Qt::Key_Return);
            else
                clickCell(f, g.FixedRows(), "Remark");
        };
        auto lines = [&] {
            QStringList out;
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (!g.TextMatrix(r, col(f, "CLCode")).isEmpty())
                    out << g.TextMatrix(r, col(f, "CLCode")) + u'|' + g.TextMatrix(r, col(f, "Amount"));
            return out;
        };
        // Part of a code: the pick list once, cancelled; nothing comes in.
        clickHeader(f, "CLCode");
        typeText(m_product.left(3));
        leaveField();
        QCOMPARE(asked, 1);
        QVERIFY(lines().isEmpty());
        clickHeader(f, "CLCode");
        QCOMPARE(asked, 1);
        f.Context().mCtrlItems->GetItem(QStringLiteral("CLCode"))->SetText(QString());
        typeText(m_product);
        leaveField();
        QCOMPARE(headerText(f, "CLName"), QStringLiteral("商品") + m_product);
        QCOMPARE(lines(), (QStringList{m_a + QStringLiteral("|1"), m_b + QStringLiteral("|2")}));
        QCOMPARE(headerText(f, "TotalPrice"), QStringLiteral("8"));
        QCOMPARE(asked, 1);
        if (leave == u"Tab") {
            clickHeader(f, "Amount");
            f.Context().mCtrlItems->GetItem(QStringLiteral("Amount"))->SetText(QString());
            typeText(QStringLiteral("3"));
            strike(Qt::Key_Tab);
            QCOMPARE(lines(), (QStringList{m_a + QStringLiteral("|3"), m_b + QStringLiteral("|6")}));
            QCOMPARE(headerText(f, "TotalPrice"), QStringLiteral("24"));
        }
        const QString code = f.txtCode->Text();
        QVERIFY(clickTool(f, "Save"));
        strayEnter();
        QVERIFY2(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}) == 1,
                 qPrintable(dialogs->messages().join(u'|')));
        SetPopCodeChooser({});
        if (leave != u"Tab")
            return;
        // The stored bill shown again: Tab through its product code looks
        // nothing up and leaves its lines as stored.
        f.Context().Changed = false;
        auto stored = std::make_shared<clsOrder>();
        stored->Code = code;
        stored->SetOrderType(58);
        dlgOrder again;
        again.Init(stored, 58);
        again.SetMsgID(1092);
        again.Show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        grid::GridModel& h = *again.grdPage;
        auto shown = [&] {
            QStringList out;
            for (int r = h.FixedRows(); r < h.Rows(); ++r)
                if (!h.TextMatrix(r, col(again, "CLCode")).isEmpty())
                    out << h.TextMatrix(r, col(again, "CLCode")) + u'|' + h.TextMatrix(r, col(again, "Amount"));
            return out;
        };
        QCOMPARE(shown(), (QStringList{m_a + QStringLiteral("|3"), m_b + QStringLiteral("|6")}));
        clickHeader(again, "CLCode");
        strike(Qt::Key_Tab);
        clickHeader(again, "Amount");
        strike(Qt::Key_Tab);
        QCOMPARE(shown(), (QStringList{m_a + QStringLiteral("|3"), m_b + QStringLiteral("|6")}));
        QVERIFY(!again.Context().Changed);
    }

    // A purchase receipt's vendor or a sales issue's customer typed by name,
    // never picked: saved by F9 with the focus still in the field, the bill
    // keeps the counterpart's code; a name picked with Enter and then typed
    // over with another's name takes the other's code (a customer's used to
    // keep the code of the one picked first); a name none has (a letter
    // lost) is refused, says so, keeps the focus in the field and saves
    // nothing (it used to be saved without a code).
    void counterpartTypedByName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code"); // empty: refused
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s vendor typed", k) << kind << "Vender" << "typed" << kVendor << "GYS001";
            QTest::addRow("%s vendor picked then retyped", k)
                << kind << "Vender" << "retyped" << QStringLiteral("苏州精工制造厂") << "GYS002";
            QTest::addRow("%s no such vendor", k) << kind << "Vender" << "typed" << QStringLiteral("广州联合材料公司") << "";
            QTest::addRow("%s customer typed", k) << kind << "Customer" << "typed" << kCustomer << "KH001";
            QTest::addRow("%s customer picked then retyped", k)
                << kind << "Customer" << "retyped" << QStringLiteral("北方百货有限公司") << "KH002";
            QTest::addRow("%s no such customer", k) << kind << "Customer" << "typed" << QStringLiteral("华东商贸公司") << "";
        }
    }
    void counterpartTypedByName()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, road);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        const bool vendor = field == u"Vender";
        dlgOrder f;
        if (vendor) {
            open(f, 31, 1381);
            header(f, "InCK", kMain);
        } else {
            open(f, 41, 1084);
            header(f, "OutCK", kMain);
        }
        const int r = f.grdPage->FixedRows();
        typeCode(f, r, m_a);
        strike(Qt::Key_Escape);
        ControlItem* party = f.Context().mCtrlItems->GetItem(field);
        QVERIFY(party);
        const QByteArray name = field.toLatin1();
        clickHeader(f, name.constData());
        if (road == u"retyped") {
            party->SetText(vendor ? kVendor : kCustomer);
            strike(Qt::Key_Return);
            QCOMPARE(f.Context().Order->CustomerCode, vendor ? QStringLiteral("GYS001") : QStringLiteral("KH001"));
            clickHeader(f, name.constData());
        }
        party->SetText(typed);
        QCOMPARE(f.ActiveControl(), party->mCtrl.data());
        const QString bill = f.txtCode->Text();
        strike(Qt::Key_F9);
        strayEnter();
        if (code.isEmpty()) {
            const QString what = vendor ? QStringLiteral("供应商") : QStringLiteral("客户");
            QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {bill}), 0);
            QVERIFY2(dialogs->messages().join(u'|').contains(what + u'[' + typed + QStringLiteral("]不在") + what +
                                                             QStringLiteral("资料中")),
                     qPrintable(dialogs->messages().join(u'|')));
            QCOMPARE(f.ActiveControl(), party->mCtrl.data());
            QVERIFY(f.Context().Changed);
            f.Context().Changed = false;
            return;
        }
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功保存到数据库中!")});
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("CustomerCode"), QStringLiteral("Code=?"), {bill}), code);
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), field, QStringLiteral("Code=?"), {bill}), typed);
        if (vendor)
            QCOMPARE(headerText(f, "CustomerCode"), code);
    }

    // 审核 and 反审 of a saved issue: when each message comes up, the form
    // shows the bill as stored already (its mark, the button's caption, the
    // auditor, the lines), and the events the box runs (the tool bar's
    // rebuild for the new caption among them) leave the button being
    // clicked alone: the rebuild used to delete it under its own click, and
    // the program read it after the box was closed. A click on 新增 that
    // was on its way while the box was up leaves the new bill on the form,
    // and nothing of the audited bill's record, gone with it, is used after
    // the box.
    void auditMessageAfterTheReload_data() { dbtest::AddKindRows(); }
    void auditMessageAfterTheReload()
    {
        QFETCH(int, kind);
        openSet(kind);
        HookedDialogsScope dialogs;
        dlgOrder f;
        open(f, 41, 1084);
        header(f, "Customer", kCustomer);
        header(f, "OutCK", kMain);
        typeCode(f, f.grdPage->FixedRows(), m_a);
        strike(Qt::Key_Escape);
        QVERIFY(clickTool(f, "Save"));
        strayEnter();
        QVERIFY(f.Context().Order->ID != 0);
        QPointer<QToolButton> pressed;
        QStringList seen;
        dialogs->onBox = [&](const QString& text) {
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents(); // what the box's own loop runs
            const clsMtlPtr line = RowMtl(*f.grdPage, f.grdPage->FixedRows());
            seen << text + u'|' + f.lblFlag->Caption() + u'|' + f.tbrTop[0]->Buttons().Item(QStringLiteral("Audit"))->Caption() +
                        u'|' + f.txtAuthMan->Text() + u'|' + (line ? line->Code : QString()) + u'|' +
                        (pressed ? QStringLiteral("button kept") : QStringLiteral("button gone"));
        };
        for (int i = 0; i < 2; ++i) {
            pressed = toolButton(f, "Audit");
            QVERIFY(pressed);
            QTest::mouseClick(pressed, Qt::LeftButton);
            QApplication::processEvents();
            strayEnter();
        }
        QCOMPARE(seen, (QStringList{QStringLiteral("单据审核成功！|已审核|反审|Admin|") + m_a + QStringLiteral("|button kept"),
                                    QStringLiteral("单据反审核成功！|未审核|审核||") + m_a + QStringLiteral("|button kept")}));
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("CheckFlag"), QStringLiteral("ID=?"),
                       {qlonglong(f.Context().Order->ID)}),
                 QStringLiteral("0"));
        QVERIFY(f.grdPage->Editable() != grid::edNone);

        QVERIFY(clickTool(f, "Audit"));
        strayEnter();
        const QString stored = f.Context().Order->Code;
        bool added = false;
        dialogs->onBox = [&](const QString& text) {
            if (text == QStringLiteral("单据反审核成功！") && !added)
                added = clickTool(f, "Add", false);
        };
        QVERIFY(clickTool(f, "Audit"));
        strayEnter();
        dialogs->onBox = {};
        QVERIFY(added);
        QCOMPARE(f.Context().Order->ID, 0L);
        QVERIFY(f.txtCode->Text() != stored);
        QVERIFY(!RowMtl(*f.grdPage, f.grdPage->FixedRows()) || RowMtl(*f.grdPage, f.grdPage->FixedRows())->Code.isEmpty());
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("CheckFlag"), QStringLiteral("Code=?"), {stored}),
                 QStringLiteral("0"));
        f.Context().Changed = false;
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestBillEntryWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bill_entry_window.moc"

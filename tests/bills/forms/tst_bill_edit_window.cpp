// Changing a saved bill in the real bill form window, on both kinds of set:
// the clerk clicks into the line grid's cells, double-clicks, presses F2,
// types and presses Enter and Esc with real key and mouse events, and clicks
// the tool buttons 保存, 修改 and 取消; the grid, the stored quantity and the
// stock, the totals row and the labels that show a sum are checked, and the
// error log stays free of Err(381). The Enter that closes a message box
// lets its key go over the grid: that release comes without its press.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace billtest;
using formtest::col;

namespace {

bool goods(const QString& code, double sale)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, ?, ?, 0, 1)"),
                {qlonglong(code.right(2).toInt() + 8800), code, QStringLiteral("商品") + code, QStringLiteral("个"), 1,
                 sale});
}

bool clickTool(dlgOrder& f, const char* key)
{
    for (auto* view : f.findChildren<cmdbars::ToolbarView*>()) {
        view->Refresh();
        for (int i = 0; i < 3; ++i)
            if (view->model() == f.tbrTop[i] && f.tbrTop[i]->Buttons().Exists(QString::fromLatin1(key))) {
                QAction* a = view->actionFor(f.tbrTop[i]->Buttons().Item(QString::fromLatin1(key)));
                if (!a || !a->isEnabled())
                    return false;
                auto* b = qobject_cast<QToolButton*>(view->widgetForAction(a));
                if (!b)
                    return false;
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
    }
    return false;
}

// One key as the operator strikes it: the press goes to the widget with the
// keyboard (through the window's shortcuts first, as a real key does), the
// release to the one that has it then.
void strike(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyPress(w, key, mods);
    QApplication::processEvents();
    QWidget* r = QApplication::focusWidget();
    if (!r)
        return; // the key closed the window
    QTest::keyRelease(r, key, mods);
    QApplication::processEvents();
}

void typeChar(char c)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyPress(w, c);
    QApplication::processEvents();
    if (QWidget* r = QApplication::focusWidget())
        QTest::keyRelease(r, c);
    QApplication::processEvents();
}

void typeText(const QString& text)
{
    for (QChar ch : text) {
        if (ch == u'\b')
            strike(Qt::Key_Backspace);
        else
            typeChar(char(ch.toLatin1()));
    }
}

// A click (or a double click) where the cell shows, given to the widget
// there: the open editor when it covers the cell, else the grid.
void clickCell(grid::GridView* view, int row, int c, bool twice = false)
{
    const QPoint at = view->CellRect(row, c).center();
    QWidget* w = view->viewport()->childAt(at);
    QWidget* target = w ? w : view->viewport();
    const QPoint p = target->mapFrom(view->viewport(), at);
    QTest::mouseClick(target, Qt::LeftButton, {}, p);
    if (twice) {
        // The second press of a double click comes as the double click.
        QTest::mouseDClick(target, Qt::LeftButton, {}, p);
        QTest::mouseRelease(target, Qt::LeftButton, {}, p);
    }
    QApplication::processEvents();
}

// The Enter that closes a message box: its press went to the box, its
// release comes to the control that has the keyboard again.
void strayEnter()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, {}, QStringLiteral("\r"));
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

QString logText()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestBillEditWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    // The set of the kind with no bills, goods G11 (price 10) and G12 (20),
    // negative stock allowed, Enter walking code - quantity - next line.
    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"),
                                          QStringLiteral("JXC_CKCJB")}));
        QVERIFY(goods(QStringLiteral("G11"), 10));
        QVERIFY(goods(QStringLiteral("G12"), 20));
        InitSysParms();
        ParmSet().MoneyLen = 2;
        ParmSet().AllowZeroKC = 1;
        SysSetting().KeyEnter = 0;
    }

    static QString stored(const QString& code)
    {
        return Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Amount"), QStringLiteral("BillCode=?"), {code}).join(u'|');
    }
    static double stock(const QString& goodsCode)
    {
        return rt::Val(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName=? And CLCode=?"),
                             {QStringLiteral("总仓"), goodsCode}));
    }

    // A sales issue of one line (G11 at 10) typed through the window and
    // saved with the 保存 button; the Enter that closes the message box
    // follows. The form stays shown on the saved bill.
    static void typeAndSave(dlgOrder& f, const QString& quantity)
    {
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        formtest::header(f, "Customer", QStringLiteral("华东商贸有限公司"));
        formtest::header(f, "OutCK", QStringLiteral("总仓"));
        grid::GridView* view = grid::GridView::Find(f.grdPage);
        QVERIFY(view);
        const int r = f.grdPage->FixedRows();
        clickCell(view, r, col(f, "CLCode"));
        typeText(QStringLiteral("G11"));
        strike(Qt::Key_Return);
        QCOMPARE(f.grdPage->ColKey(f.grdPage->Col()), QStringLiteral("Amount"));
        typeText(quantity);
        strike(Qt::Key_Return);
        QVERIFY(clickTool(f, "Save"));
        strayEnter();
        QVERIFY(f.Context().Order && f.Context().Order->ID != 0);
        QVERIFY(!f.Context().Changed);
    }

    QString m_logBefore;
    void startLog() { m_logBefore = logText(); }
    QString newLog() const { return logText().mid(m_logBefore.size()); }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase() { m_program.Close(); }

    // 修改, then the quantity of the saved line changed by a click and
    // typing (which replaces it), by a double click or F2 (the caret after
    // the text), then 保存: the grid, the stored line and the stock follow;
    // no editor was left open by the Enter of the message boxes.
    void changeSavedQuantity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s click types over", k) << kind << "click" << "12" << "12";
            QTest::addRow("%s double click appends", k) << kind << "double" << "0" << "50";
            QTest::addRow("%s F2 appends", k) << kind << "F2" << "\b7" << "7";
        }
    }
    void changeSavedQuantity()
    {
        QFETCH(int, kind);
        QFETCH(QString, open);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        if (QTest::currentTestFailed())
            return;
        ui::ScriptedDialogsScope dialogs;
        startLog();
        dlgOrder f;
        typeAndSave(f, QStringLiteral("5"));
        const QString code = f.Context().Order->Code;
        QCOMPARE(stored(code), QStringLiteral("5"));
        QCOMPARE(stock(QStringLiteral("G11")), -5.0);
        grid::GridModel& g = *f.grdPage;
        grid::GridView* view = grid::GridView::Find(&g);
        const int r = g.FixedRows();
        QVERIFY(!g.IsEditing());
        QVERIFY(clickTool(f, "Edit"));
        strayEnter();
        QVERIFY(!g.IsEditing());
        QVERIFY(dialogs->messages().contains(QStringLiteral("保存或修改单据成功！")));
        if (open == u"double") {
            clickCell(view, r, col(f, "Amount"), true);
        } else {
            clickCell(view, r, col(f, "Amount"));
            if (open == u"F2")
                strike(Qt::Key_F2);
        }
        QCOMPARE(g.IsEditing(), open != u"click");
        typeText(keys);
        strike(Qt::Key_Return);
        QCOMPARE(g.TextMatrix(r, col(f, "Amount")), expected);
        QVERIFY(f.Context().Changed);
        QCOMPARE(f.grdSum->TextMatrix(0, col(f, "Amount")), expected);
        QVERIFY(clickTool(f, "Save"));
        strayEnter();
        QVERIFY2(!f.Context().Changed, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(stored(code), expected);
        QCOMPARE(stock(QStringLiteral("G11")), -rt::Val(expected));
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code})),
                 10 * rt::Val(expected));
        QVERIFY2(!newLog().contains(QStringLiteral("Err(381)")), qPrintable(newLog()));
    }

    // What is typed into an open cell counts for the tool button clicked
    // while the editor is still open (a tool button takes no keyboard): 保存
    // and 修改 store it; the message the clerk sees tells the new figure.
    void typedTextCountsForTheButton_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::newRow("file 保存") << int(db::KindFile) << "Save";
        QTest::newRow("server 修改") << int(db::KindServer) << "Edit";
    }
    void typedTextCountsForTheButton()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        if (QTest::currentTestFailed())
            return;
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        typeAndSave(f, QStringLiteral("5"));
        const QString code = f.Context().Order->Code;
        grid::GridModel& g = *f.grdPage;
        const int r = g.FixedRows();
        clickCell(grid::GridView::Find(&g), r, col(f, "Amount"));
        typeText(QStringLiteral("12"));
        QVERIFY(g.IsEditing());
        QVERIFY(clickTool(f, button.toLatin1().constData()));
        strayEnter();
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.TextMatrix(r, col(f, "Amount")), QStringLiteral("12"));
        QCOMPARE(stored(code), QStringLiteral("12"));
        QCOMPARE(stock(QStringLiteral("G11")), -12.0);
        QVERIFY(!f.Context().Changed);
    }

    // 取消 after a change brings back the stored bill whole: the quantity,
    // the totals, the totals row; after a saved change, the open amount label
    // follows the bill, and 取消 keeps it.
    void cancelBringsBackTheStoredBill_data() { dbtest::AddKindRows(); }
    void cancelBringsBackTheStoredBill()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        if (QTest::currentTestFailed())
            return;
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        typeAndSave(f, QStringLiteral("100"));
        const QString code = f.Context().Order->Code;
        grid::GridModel& g = *f.grdPage;
        grid::GridView* view = grid::GridView::Find(&g);
        const int r = g.FixedRows();
        QVERIFY(f.lblSFK->Visible());
        QCOMPARE(f.lblSFK->Caption(), QStringLiteral("未收付款：1000"));
        QCOMPARE(formtest::headerText(f, "TotalPrice"), QStringLiteral("1000"));
        QVERIFY(clickTool(f, "Edit"));
        strayEnter();
        clickCell(view, r, col(f, "Amount"));
        typeText(QStringLiteral("2025"));
        strike(Qt::Key_Return);
        QCOMPARE(g.TextMatrix(r, col(f, "Amount")), QStringLiteral("2025"));
        QCOMPARE(formtest::headerText(f, "TotalPrice"), QStringLiteral("20250"));
        QCOMPARE(f.lblSFK->Caption(), QStringLiteral("未收付款：20250"));
        QVERIFY(clickTool(f, "Cancel"));
        QVERIFY(!f.Context().Changed);
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.TextMatrix(r, col(f, "Amount")), QStringLiteral("100"));
        QCOMPARE(RowMtl(g, r)->Amount(), 100.0);
        QCOMPARE(f.grdSum->TextMatrix(0, col(f, "Amount")), QStringLiteral("100"));
        QCOMPARE(f.grdSum->TextMatrix(0, col(f, "SumP")), QStringLiteral("1000"));
        QCOMPARE(formtest::headerText(f, "TotalPrice"), QStringLiteral("1000"));
        QCOMPARE(f.lblSFK->Caption(), QStringLiteral("未收付款：1000"));
        QCOMPARE(stored(code), QStringLiteral("100"));
        // Cancelled in the middle of typing: the editor closes without its text.
        clickCell(view, r, col(f, "Amount"));
        typeText(QStringLiteral("7"));
        QVERIFY(clickTool(f, "Cancel"));
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.TextMatrix(r, col(f, "Amount")), QStringLiteral("100"));
        // A saved change from 100 to 20: the label shows the new open amount.
        clickCell(view, r, col(f, "Amount"));
        typeText(QStringLiteral("20"));
        strike(Qt::Key_Return);
        QVERIFY(clickTool(f, "Save"));
        strayEnter();
        QCOMPARE(stored(code), QStringLiteral("20"));
        QCOMPARE(f.lblSFK->Caption(), QStringLiteral("未收付款：200"));
        QVERIFY(clickTool(f, "Cancel"));
        QCOMPARE(g.TextMatrix(r, col(f, "Amount")), QStringLiteral("20"));
        QCOMPARE(f.lblSFK->Caption(), QStringLiteral("未收付款：200"));
        QCOMPARE(stock(QStringLiteral("G11")), -20.0);
    }

    // A taxed line whose amount and tax end on a half cent (7 x 6.215 at
    // 13 %): the saved bill shown again by 取消 shows the amount, the tax and
    // the totals as they were shown and stored, to the cent.
    void reloadedLineKeepsItsCents_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("priceKey");
        QTest::addColumn<QString>("agio"); // the line's discount, typed before the price; empty: none
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s taxed price", k) << kind << "Price" << "";
            QTest::addRow("%s price before tax", k) << kind << "OriginPrice" << "";
            QTest::addRow("%s deal price", k) << kind << "CJPrice" << "";
            // Goods without a sale price: the price before the discount is
            // the deal price over the discount, 5.5 / 0.95 = 5.78947368421...
            QTest::addRow("%s taxed price after a discount", k) << kind << "Price" << "0.95";
            QTest::addRow("%s deal price after a discount", k) << kind << "CJPrice" << "0.95";
        }
    }
    void reloadedLineKeepsItsCents()
    {
        QFETCH(int, kind);
        QFETCH(QString, priceKey);
        QFETCH(QString, agio);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(goods(QStringLiteral("G13"), 0));
        QVERIFY(Exec(QStringLiteral("Update Pub_CJB Set Cess = 13 Where Code In ('G12', 'G13')")));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        formtest::header(f, "Customer", QStringLiteral("华东商贸有限公司"));
        formtest::header(f, "OutCK", QStringLiteral("总仓"));
        grid::GridModel& g = *f.grdPage;
        grid::GridView* view = grid::GridView::Find(&g);
        const int r = g.FixedRows();
        clickCell(view, r, col(f, "CLCode"));
        typeText(agio.isEmpty() ? QStringLiteral("G12") : QStringLiteral("G13"));
        strike(Qt::Key_Return);
        typeText(QStringLiteral("7"));
        strike(Qt::Key_Return);
        if (!agio.isEmpty()) {
            clickCell(view, r, col(f, "Agio"));
            typeText(agio);
            strike(Qt::Key_Return);
        }
        clickCell(view, r, col(f, priceKey.toLatin1().constData()));
        typeText(QStringLiteral("6.215"));
        strike(Qt::Key_Return);
        // The price before the discount is kept to the price scale; what is
        // computed of it is as before.
        QStringList keys{"Amount", "Agio", "CJPrice", "Price", "Cess", "SumCess", "SumP"};
        auto shown = [&] {
            QStringList out;
            for (const QString& k : keys)
                out << k + u'=' + g.TextMatrix(r, col(f, k.toLatin1().constData()));
            out << QStringLiteral("total=") + f.grdSum->TextMatrix(0, col(f, "SumP")) << QStringLiteral("head=") + formtest::headerText(f, "TotalPrice");
            return out;
        };
        const QStringList before = shown();
        QVERIFY(clickTool(f, "Save"));
        strayEnter();
        QVERIFY2(!f.Context().Changed, qPrintable(dialogs->messages().join(u'|')));
        const QString code = f.Context().Order->Code;
        const QString storedSum = Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("SumP"), QStringLiteral("BillCode=?"), {code});
        QVERIFY(clickTool(f, "Edit"));
        strayEnter();
        QVERIFY(clickTool(f, "Cancel"));
        const QStringList after = shown();
        QCOMPARE(after, before);
        QCOMPARE(rt::Val(storedSum), rt::Val(g.TextMatrix(r, col(f, "SumP"))));
        const double sumP = rt::Val(g.TextMatrix(r, col(f, "SumP")));
        QCOMPARE(sumP, rt::RoundAway(sumP, 2));
    }

    // Esc in an open cell editor takes back that cell's edit and leaves the
    // form open; Esc outside an editor closes the form, as before.
    void escapeInTheEditorCancelsTheCellOnly()
    {
        openSet(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        auto* f = new dlgOrder;
        QPointer<dlgOrder> alive(f);
        typeAndSave(*f, QStringLiteral("5"));
        grid::GridModel& g = *f->grdPage;
        const int r = g.FixedRows();
        clickCell(grid::GridView::Find(&g), r, col(*f, "Amount"));
        typeText(QStringLiteral("9"));
        QVERIFY(g.IsEditing());
        strike(Qt::Key_Escape);
        QVERIFY(alive && f->isVisible());
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.TextMatrix(r, col(*f, "Amount")), QStringLiteral("5"));
        QVERIFY(!f->Context().Changed);
        strike(Qt::Key_Escape);
        QTRY_VERIFY(!alive || !alive->isVisible());
        delete alive.data();
    }

    // Enter in a grid that has no current cell yet, and the stray Enter of a
    // message box, write nothing to the error log; the header discount shows
    // 1 for a customer without one of its own, and a discount entered in the
    // header leaves the free row for the next goods empty; the totals row
    // sums quantities and amounts and leaves the price and rate columns empty.
    void headerDiscountAndEnter()
    {
        openSet(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        startLog();
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(formtest::headerText(f, "Agio"), QStringLiteral("1"));
        grid::GridModel& g = *f.grdPage;
        grid::GridView* view = grid::GridView::Find(&g);
        view->setFocus();
        g.SetCol(col(f, "CLCode"));
        strike(Qt::Key_Return);
        strayEnter();
        QVERIFY2(newLog().isEmpty(), qPrintable(newLog()));
        // The customer chosen in the header's list.
        ControlItem* customer = f.Context().mCtrlItems->GetItem(QStringLiteral("Customer"));
        QVERIFY(customer && customer->cmbBox);
        customer->cmbBox->AddItem(QStringLiteral("北方百货有限公司"));
        customer->cmbBox->SetListIndex(customer->cmbBox->ListCount() - 1);
        QCOMPARE(f.Context().Order->Customer, QStringLiteral("北方百货有限公司"));
        QCOMPARE(formtest::headerText(f, "Agio"), QStringLiteral("1"));
        formtest::header(f, "OutCK", QStringLiteral("总仓"));
        const int r = g.FixedRows();
        clickCell(view, r, col(f, "CLCode"));
        typeText(QStringLiteral("G12"));
        strike(Qt::Key_Return);
        typeText(QStringLiteral("3"));
        strike(Qt::Key_Return);
        QCOMPARE(g.Rows(), r + 2); // the line and the free row
        // The discount typed into the header and Enter.
        ControlItem* agio = f.Context().mCtrlItems->GetItem(QStringLiteral("Agio"));
        QVERIFY(agio && agio->mCtrl && agio->mCtrl->View());
        agio->mCtrl->View()->setFocus();
        agio->SetText(QString());
        typeText(QStringLiteral("0.9"));
        strike(Qt::Key_Return);
        QCOMPARE(RowMtl(g, r)->Agio(), 0.9);
        QCOMPARE(g.TextMatrix(r, col(f, "SumP")), QStringLiteral("54"));
        for (int c = g.FixedCols(); c < g.Cols(); ++c)
            QVERIFY2(g.TextMatrix(r + 1, c).isEmpty(), qPrintable(g.ColKey(c) + u'=' + g.TextMatrix(r + 1, c)));
        QCOMPARE(f.grdSum->TextMatrix(0, col(f, "Amount")), QStringLiteral("3"));
        QCOMPARE(f.grdSum->TextMatrix(0, col(f, "SumP")), QStringLiteral("54"));
        for (const char* key : {"OriginPrice", "Agio", "CJPrice", "Price", "Cess"})
            QVERIFY2(f.grdSum->TextMatrix(0, col(f, key)).isEmpty(), key);
        QVERIFY2(newLog().isEmpty(), qPrintable(newLog()));
        f.Context().Changed = false;
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestBillEditWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bill_edit_window.moc"

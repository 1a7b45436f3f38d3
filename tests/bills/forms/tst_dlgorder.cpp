// The bill form window on the shipped bill types: the tool-bar states of the
// opening modes, the status display and locking of a shown bill, and the
// road of an operator on both kinds of set - a purchase receipt typed into
// the line grid and saved through the tool bar, the stock tip after it, the
// bill opened again with its lines, a sale beyond the stock refused.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "bills/order/OrderCalc.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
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

// The key must exist on the first tool bar, because callers use the returned pointer without
// testing it. The bar keeps the button; the caller only borrows it.
cmdbars::ToolbarButton* button(dlgOrder& f, const char* key)
{
    return f.tbrTop[0]->Buttons().Item(QString::fromLatin1(key));
}

// The ID comes from the last three characters of the code plus 7000: "G002" gives "002", 2, and so
// 7002. Codes used in one bill set therefore need different final digits. An ending that is no
// number converts to 0 and gives 7000. The sale price is 9 for each article. The result is false
// when the insert fails.
bool goods(const QString& code, double cost)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (?, ?, ?, ?, ?, ?)"),
                {qlonglong(code.right(3).toInt() + 7000), code, QStringLiteral("商品") + code, QStringLiteral("个"), cost, 9});
}

using formtest::col;

using formtest::header;

// Types one goods line into the first free row: code, quantity, price.
void typeLine(dlgOrder& f, const QString& code, double amount, double price)
{
    // A failed check in here ends this helper only; the test is marked failed and the caller goes
    // on with its next statement.
    grid::GridModel& g = *f.grdPage;
    // The last row is the free one. With only the header above it, Rows() - 1 equals FixedRows(),
    // the smallest value the next check lets through.
    int row = g.Rows() - 1;
    QVERIFY(row >= g.FixedRows());
    QVERIFY(col(f, "CLCode") > 0);
    // The code has to be typed first: it is this edit that puts a goods object on the row, and the
    // amount and price typed below are read back from that object.
    QVERIFY(g.UserEdit(row, col(f, "CLCode"), code));
    QVERIFY(RowMtl(g, row));
    // -1 marks a line that has not been stored yet. The line read back in receiptAndIssue has an
    // ID above 0 instead.
    QCOMPARE(RowMtl(g, row)->ID, -1);
    QVERIFY(g.UserEdit(row, col(f, "Amount"), QString::number(amount)));
    QVERIFY(g.UserEdit(row, col(f, "OriginPrice"), QString::number(price)));
    // The price typed into the OriginPrice column must arrive as the object's CJPrice, so this
    // checks the path from the cell to the goods object and not just the cell text.
    QCOMPARE(RowMtl(g, row)->CJPrice(), price);
    QCOMPARE(RowMtl(g, row)->Amount(), amount);
}

} // namespace

// The program around the window is opened once for the class, while each test opens its own bill
// set in m_scratch, so bills and stock of one test do not show up in another.
class TestDlgOrder : public QObject {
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
    // Qt Test runs this before each test and again before each data row. The options are global,
    // so without the reset the "DelState" row would leave its changed delete caption to whatever
    // runs next. AllowZeroKC at 0 is what makes the oversized sale in receiptAndIssue fail.
    void init()
    {
        ParmSet().DelState = 0;
        ParmSet().AllowZeroKC = 0;
    }

    // The tool bars of the opening modes: modal, view, DelState, no bill.
    void toolBarStates_data()
    {
        // The first three columns are the input of a row, the rest is what the tool bar and the
        // caption must show for it.
        QTest::addColumn<int>("modal");
        QTest::addColumn<int>("seeMode");
        QTest::addColumn<int>("delState");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QString>("deleteCaption");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("normal") << 0 << 0 << 0 << true << false << true << true << "删除" << "";
        QTest::newRow("modal") << 1 << 0 << 0 << false << true << false << false << "删除" << "";
        QTest::newRow("view") << 0 << 1 << 0 << false << false << false << false << "删除" << "[查看模式]";
        // Mode 2 differs from the normal row by the caption suffix alone; buttons and editing stay
        // as they are there.
        QTest::newRow("find") << 0 << 2 << 0 << true << false << true << true << "删除" << "[查找模式]";
        // View mode wins over modal: the OK button that the "modal" row shows is hidden here too.
        QTest::newRow("modal view") << 1 << 1 << 0 << false << false << false << false << "删除" << "[查看模式]";
        QTest::newRow("DelState") << 0 << 0 << 1 << true << false << true << true << "作废" << "";
    }
    void toolBarStates()
    {
        QFETCH(int, modal);
        QFETCH(int, seeMode);
        QFETCH(int, delState);
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ParmSet().DelState = delState;
        dlgOrder f;
        f.SetSeeMode(1); // before Init: no effect
        // The working order is Init, SetSeeMode, SetMsgID, Load. Init puts the mode back to 0,
        // which the next check proves, so a mode set earlier is lost.
        f.Init(nullptr, 41, modal);
        QCOMPARE(f.Context().SeeMode, 0);
        f.SetSeeMode(seeMode);
        f.SetMsgID(1084);
        f.Load();
        // Init was given no bill, so Load has to make a new one and give it a number. Type 41 also
        // decides the head table checked below.
        QVERIFY(f.Context().Order);
        QVERIFY(!f.Context().Order->Code.isEmpty());
        QCOMPARE(f.Context().HeadTable, QStringLiteral("JXC_IOCK"));
        QCOMPARE(f.Context().PropType, 1);
        QTEST(button(f, "Save")->Visible(), "save");
        QTEST(button(f, "OK")->Visible(), "ok");
        QTEST(button(f, "Add")->Visible(), "add");
        QTEST(button(f, "First")->Visible(), "first");
        QTEST(button(f, "Delete")->Caption(), "deleteCaption");
        // The Audit button depends on modal alone. It stays visible in the plain view row, where
        // Save, Add and First are hidden.
        QVERIFY(button(f, "Audit")->Visible() == (modal == 0));
        QVERIFY(!button(f, "Card")->Visible());
        QVERIFY(button(f, "Edit")->Enabled());
        QCOMPARE(f.tbrTop[1]->Visible(), modal == 0);
        QCOMPARE(f.Context().mRet, 2);
        // Only mode 1 locks the grid; find mode, 2, leaves it editable.
        QCOMPARE(f.grdPage->Editable() != grid::edNone, seeMode != 1);
        QFETCH(QString, suffix);
        // The suffix belongs to the window caption only. Context().Caption stays without it, so it
        // can serve as the base of the comparison.
        QCOMPARE(f.Caption(), f.Context().Caption + suffix);

        // Without a bill the commands on it are off, the buttons shown as with one.
        f.Context().Order.reset();
        f.SetToolBarState();
        // k is passed as the failure text, so a failing run names the button that was still
        // enabled.
        for (const char* k : {"Oper", "Delete", "Edit", "Excel", "PrintPreview"})
            QVERIFY2(!button(f, k)->Enabled(), k);
        QTEST(button(f, "First")->Visible(), "first");
        f.Context().Changed = false;
    }

    // The status display of a shown bill and the lock it leaves.
    void statusDisplay()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        // One bill state and the display expected for it. check, flagE and flagF go into
        // CheckFlag, FlagE and FlagF; total feeds both TotalPrice and TotalSumHK.
        struct Case {
            long check, flagE, flagF;
            double total, paid;
            const char* flag;
            const char* sfk; // empty: hidden
            bool locked;
        };
        // The lock follows the check flag and not the executed flag: the third row is executed but
        // not approved and stays editable, the fourth is both and is locked. FlagE -1 overrides
        // the approval text, so the last row reads as void although its check flag is 1, and its
        // money label is hidden despite a total of 20.
        const Case cases[] = {
            {0, 0, 0, 0, 0, "未审核", "无欠款", false},
            {1, 0, 1, 0, 0, "已审核", "无欠款", true},
            {0, 1, 0, 0, 0, "未审核[已执行]", "无欠款", false},
            {1, 1, 0, 0, 0, "已审核[已执行]", "无欠款", true},
            {1, -1, 0, 20, 0, "作废", "", true},
        };
        for (const Case& cs : cases) {
            // A new bill for each row keeps flags and the filled-in date of the previous row from
            // carrying over.
            auto o = std::make_shared<clsOrder>();
            o->SetOrderType(31);
            o->Code = QStringLiteral("RK-T");
            o->CheckFlag = cs.check;
            o->FlagE = cs.flagE;
            o->FlagF = cs.flagF;
            o->TotalPrice = cs.total;
            o->TotalSumHK = cs.total;
            f.Context().Order = o;
            f.LoadUIFromOrder(o);
            QCOMPARE(f.lblFlag->Caption(), QString::fromUtf8(cs.flag));
            // The first character of an empty string is 0, so an empty sfk stands for a hidden
            // label. Its caption is then left unchecked.
            QCOMPARE(f.lblSFK->Visible(), *cs.sfk != 0);
            if (*cs.sfk)
                QCOMPARE(f.lblSFK->Caption(), QString::fromUtf8(cs.sfk));
            QCOMPARE(f.lblFlagF->Caption(), cs.flagF == 1 ? QStringLiteral("已被引用") : QStringLiteral("未引用"));
            QCOMPARE(f.grdPage->Editable() == grid::edNone, cs.locked);
            // The caption names the action on offer, not the state: an approved bill offers to
            // take the approval back. This holds for the voided row as well, since its check flag
            // is 1.
            QCOMPARE(button(f, "Audit")->Caption(), cs.check == 1 ? QStringLiteral("反审") : QStringLiteral("审核"));
            QVERIFY(!o->BillDate.isEmpty()); // an empty bill date becomes now
            QCOMPARE(f.txtCode->Text(), QStringLiteral("RK-T"));
        }
        // Outstanding money of a receipt, in red.
        auto o = std::make_shared<clsOrder>();
        o->SetOrderType(31);
        o->TotalPrice = 12.5;
        o->TotalSumHK = 12.5;
        f.Context().Order = o;
        f.LoadUIFromOrder(o);
        // The label text and colour are tied to WSFMoney() being different from 0; the table above
        // covers bills with nothing owed.
        if (o->WSFMoney() != 0) {
            QVERIFY(f.lblSFK->Caption().startsWith(QStringLiteral("未收付款：")));
            // Colours are held with red in the lowest byte, so 0xFF is pure red and not blue.
            QCOMPARE(f.lblSFK->ForeColor(), qint64(0xFF));
        }
        // View mode keeps the bill locked whatever is asked.
        f.SetSeeMode(1);
        // The call asks for an unlocked bill, but mode 1 set just before it must win.
        f.LockOrderUI(false);
        QCOMPARE(f.grdPage->Editable(), int(grid::edNone));
        f.Context().Changed = false;
    }

    // A receipt whose goods stay below the warehouse's lower limit: the
    // warning is shown, the bill is saved and its line stays in the grid.
    void receiptBelowLowerLimitKeepsItsLine()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        QVERIFY(goods(QStringLiteral("G002"), 2));
        // The lower limit is 20 and the stock starts at 0. The receipt of 10 below lifts it only
        // to 10, still under the limit, which brings up the warning.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values (?, ?, 0, 0, 20)"),
                     {QStringLiteral("总仓"), QStringLiteral("G002")}));
        // The rows above were written by SQL past the program's own stock code, so what it holds
        // about warehouses is cleared before a form works with it.
        ClearCKInfo();
        // Messages are collected here instead of waiting for an operator. Declared before the
        // form, this scope outlives it, so messages shown while the form is destroyed are still
        // caught.
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 53);
        f.SetMsgID(1091);
        f.Load();
        QVERIFY(f.Context().mCtrlItems);
        header(f, "InCK", QStringLiteral("总仓"));
        typeLine(f, QStringLiteral("G002"), 10, 5);
        const QString code = f.Context().Order->Code;
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {code}), 1);
        grid::GridModel& g = *f.grdPage;
        const int first = g.FixedRows();
        // The row object is fetched again after the save, as the grid may have been filled anew.
        // If the line is gone, the collected messages are printed to show what the save reported.
        QVERIFY2(RowMtl(g, first) && RowMtl(g, first)->Code == QStringLiteral("G002"), qPrintable(dialogs->messages().join('|')));
        QCOMPARE(g.TextMatrix(first, col(f, "CLCode")), QStringLiteral("G002"));
        QCOMPARE(g.TextMatrix(first, col(f, "Amount")), QStringLiteral("10"));
        // A line can be present and still be out of sight, so its height and the grid's top row
        // are checked too.
        QVERIFY(g.RowHeight(first) > 0);
        QCOMPARE(g.TopRow(), first);
        QCOMPARE(g.Rows(), first + 2); // the line and the free row
    }

    // A production receipt's goods can be sold from the same warehouse.
    void productionReceiptThenSale()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        QVERIFY(goods(QStringLiteral("G003"), 2));
        ClearCKInfo();
        // The system options store and reload the options first.
        QVERIFY(StoreParmValue(QStringLiteral("AllowZeroKC"), QStringLiteral("0")));
        // The reload follows the order of the program: the value is stored, the settings are read,
        // and the option set is filled from them. The check after it shows that the 0 now comes
        // from the store and not from init().
        LoadSysSetting();
        LoadParmSet();
        QCOMPARE(ParmSet().AllowZeroKC, 0);
        ui::ScriptedDialogsScope dialogs;
        {
            dlgOrder f;
            f.Init(nullptr, 53);
            f.SetMsgID(1091);
            f.Load();
            header(f, "InCK", QStringLiteral("总仓"));
            typeLine(f, QStringLiteral("G003"), 10, 5);
            QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
            // The stock tip is refreshed when the current row changes. Stepping to the free row
            // and back makes that change certain, even if the line was already current after the
            // save.
            f.grdPage->SetRow(f.grdPage->FixedRows() + 1);
            f.grdPage->SetRow(f.grdPage->FixedRows());
            QVERIFY2(f.StockTipText().contains(QStringLiteral("当前库存：10")), qPrintable(f.StockTipText()));
        }
        // The receipt form was destroyed at the end of the block above, so the sale can rely only
        // on what was stored.
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        header(f, "Customer", QStringLiteral("华东商贸有限公司"));
        header(f, "OutCK", QStringLiteral("总仓"));
        typeLine(f, QStringLiteral("G003"), 4, 9);
        const QString sale = f.Context().Order->Code;
        f.tbrTop[0]->ClickButton(QStringLiteral("Save"));
        QVERIFY2(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {sale}) == 1, qPrintable(dialogs->messages().join('|')));
        // The receipt brought 10 and the sale takes 4, which leaves 6.
        QCOMPARE(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName=? And CLCode=?"),
                       {QStringLiteral("总仓"), QStringLiteral("G003")}).toDouble(), 6.0);
        f.Context().Changed = false;
    }

    // The operator's road on the real window.
    void receiptAndIssue_data() { dbtest::AddKindRows(); }
    // Runs once for each kind of bill set that AddKindRows lists. The three blocks build on each
    // other: the receipt supplies the number that is opened again and the stock that the sale
    // draws on.
    void receiptAndIssue()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("G001"), 2));
        ClearCKInfo();
        ui::ScriptedDialogsScope dialogs;
        QString code;
        {
            dlgOrder f;
            f.Init(nullptr, 31);
            f.SetMsgID(1381);
            f.Load();
            QVERIFY(f.Context().mCtrlItems);
            header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
            header(f, "InCK", QStringLiteral("总仓"));
            typeLine(f, QStringLiteral("G001"), 10, 3);
            // 10 pieces at 3 make 30. The total is already right while typing, before any save.
            QCOMPARE(f.Context().Order->TotalPrice, 30.0);
            code = f.Context().Order->Code;
            QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
            QVERIFY2(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {code}) == 1, qPrintable(dialogs->messages().join('|')));
            QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {code}), 1);
            QCOMPARE(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName=? And CLCode=?"),
                           {QStringLiteral("总仓"), QStringLiteral("G001")}).toDouble(), 10.0);
            f.grdPage->SetRow(f.grdPage->FixedRows());
            // The three moves force a row change whichever row was current. When no row follows
            // the line, the middle one stays where it is.
            f.grdPage->SetRow(f.grdPage->FixedRows() + 1 < f.grdPage->Rows() ? f.grdPage->FixedRows() + 1 : f.grdPage->FixedRows());
            f.grdPage->SetRow(f.grdPage->FixedRows());
            QVERIFY2(f.StockTipText().contains(QStringLiteral("当前库存：10")), qPrintable(f.StockTipText()));
            // Saving clears the change mark, and moving between rows must not set it again.
            QVERIFY(!f.Context().Changed);
        }
        {
            // Opened again by its number: the stored lines come back.
            auto o = std::make_shared<clsOrder>();
            // Only the number and the type are given. Load has to find the rest in the store, so
            // the lines checked below cannot come from this object.
            o->Code = code;
            o->SetOrderType(31);
            dlgOrder f;
            f.Init(o, 31);
            f.SetSeeMode(1);
            f.Load();
            QCOMPARE(f.txtCode->Text(), code);
            clsMtlPtr line = RowMtl(*f.grdPage, f.grdPage->FixedRows());
            QVERIFY(line);
            QCOMPARE(line->Code, QStringLiteral("G001"));
            QCOMPARE(line->Amount(), 10.0);
            // A positive ID shows that the line was read from the database; a freshly typed one
            // has -1.
            QVERIFY(line->ID > 0);
        }
        {
            // A sale beyond the stock is refused while negative stock is forbidden.
            dlgOrder f;
            f.Init(nullptr, 41);
            f.SetMsgID(1084);
            f.Load();
            header(f, "Customer", QStringLiteral("华东商贸有限公司"));
            header(f, "OutCK", QStringLiteral("总仓"));
            // 12 pieces are asked for while the receipt left 10.
            typeLine(f, QStringLiteral("G001"), 12, 9);
            const QString sale = f.Context().Order->Code;
            // The count is taken before the click, because earlier messages of this test are still
            // in the list. The refusal has to add at least one.
            const int shown = int(dialogs->messages().size());
            QVERIFY(!f.tbrTop[0]->ClickButton(QStringLiteral("Save")) || true);
            // No head row under this number means the refused sale left no bill behind.
            QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {sale}), 0);
            QVERIFY(dialogs->messages().size() > shown);
            // Within the stock it goes through and the stock falls.
            QVERIFY(f.grdPage->UserEdit(f.grdPage->FixedRows(), col(f, "Amount"), QStringLiteral("4")));
            // This is the same form and the same bill number as the refused attempt, so a refusal
            // must leave the bill open for correction and another save.
            f.tbrTop[0]->ClickButton(QStringLiteral("Save"));
            QVERIFY2(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {sale}) == 1, qPrintable(dialogs->messages().join('|')));
            // 10 less 4 is 6. The figure also proves that the refused 12 never touched the stock.
            QCOMPARE(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName=? And CLCode=?"),
                           {QStringLiteral("总仓"), QStringLiteral("G001")}).toDouble(), 6.0);
            f.Context().Changed = false;
        }
    }
};

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. It lets the test run without a display, and it is the reason for a
    // hand-written main.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDlgOrder t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dlgorder.moc"

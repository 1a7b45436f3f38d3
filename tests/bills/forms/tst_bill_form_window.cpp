// The bill form window's set-up and commands: the keys reaching their
// commands (F3, F9 saving, F10 saving first, Esc), closing with its question
// and the number it gives back, options kept per bill type through the
// boxes, the panes following them, the pop-up menus per kind, the tool-bar
// buttons and the date of a new bill.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "bills/order/BillWindows.h"
#include "controls/ControlItems.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/panes/Elastic.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Shell.h"
#include "platform/db/Connection.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace billtest;

namespace {

// Stores one product for a test. The ID comes from the last three characters of the code plus
// 7100, so "K012" becomes 7112; two codes ending in the same digits would ask for the same ID.
// Cost is the caller's, the sale price is fixed at 9. The result tells whether the insert worked,
// which the callers check.
bool goods(const QString& code, double cost)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (?, ?, ?, ?, ?, ?)"),
                {qlonglong(code.right(3).toInt() + 7100), code, QStringLiteral("商品") + code, QStringLiteral("个"), cost, 9});
}

using formtest::col;

using formtest::header;

// A receipt line typed into the first free row.
void typeLine(dlgOrder& f, const QString& code, double amount, double price)
{
    // Takes the last grid row as the free one and fixes its index before the first edit, so code,
    // amount and price reach the same line even if the grid grows meanwhile. The code goes in
    // first, because the check after it needs a goods object on the row.
    grid::GridModel& g = *f.grdPage;
    const int row = g.Rows() - 1;
    // A failing QVERIFY leaves only this helper: the failure is recorded, but the calling test
    // runs on with a half-typed line.
    QVERIFY(g.UserEdit(row, col(f, "CLCode"), code));
    QVERIFY(RowMtl(g, row));
    QVERIFY(g.UserEdit(row, col(f, "Amount"), QString::number(amount)));
    QVERIFY(g.UserEdit(row, col(f, "OriginPrice"), QString::number(price)));
}

// Reads the stored counter of a bill type. It gives -1 when the query fails or no row exists, so a
// missing counter can't be mistaken for one that stands at 0.
int counter(long type)
{
    db::RecordsetPtr rs = gDbAdo()->OpenRecordset(QStringLiteral("Select OrderNumber From TP_OrderCode Where OrderType = ?"),
                                                  {qlonglong(type)});
    return rs && !rs->Eof() ? rs->Value(QStringLiteral("OrderNumber")).toInt() : -1;
}

// A list window that takes the confirmed bill back.
class FakeList : public forms::Form, public OrderListHost {
public:
    FakeList() : forms::Form(QStringLiteral("dlgCustomer")) {}
    void LoadOrderToGridByRow(const clsOrderPtr& order, long operType) override
    {
        // Keeps only the latest call. The pointer stays null until the form hands a bill over, so
        // a test can check it to see whether that happened at all.
        got = order;
        oper = operType;
    }
    clsOrderPtr got;
    long oper = 0;
};

// Records what the form asks of the other modules' windows.
struct FakeWindows : BillWindows {
    // Calls are counted instead of windows being opened. designDone is the answer the layout
    // designer gives: false at first, as if the operator had cancelled, and a test sets it to true
    // to play a confirmed design.
    int finder = 0;
    int design = 0;
    bool designDone = false;
    bool ShowDBStyle(forms::Form*, long, long, const QString&) override
    {
        ++design;
        return designDone;
    }
    clsMtlPtr finderLine;
    void ShowGoodsFinder(forms::Form*, const clsMtlPtr& line, bool) override
    {
        ++finder;
        finderLine = line;
    }
};

} // namespace

// Drives a real dlgOrder against scratch data. Each test opens a bill set, then calls Init,
// SetMsgID and Load in that order before it types lines, presses keys or clicks buttons. Questions
// are answered from a script queued beforehand, and results are read from the form's Context, the
// recorded messages and the tables. Tests with a _data twin run once per row of database kinds.
// The system database and the program-wide parameters outlive a single test, so whatever a test
// changes there it puts back.
class TestBillFormWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;

private slots:
    void initTestCase()
    {
        // The recording shell, the program folder and the settings home are in place before the
        // system database is opened; the grid set-up read from the database comes after that.
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        InstallGoodsLineServices();
    }
    void cleanupTestCase()
    {
        // Runs the set-up backwards: session and system databases are closed first, and only then
        // are the settings home, the program folder and the shell released.
        CurrentSession().Reset();
        CloseSysDbs();
        m_settings.reset();
        m_prog.reset();
        m_shell.reset();
    }

    // The keys deliver their commands: F3 to the bar-code box, F10 asks to
    // save a changed unaudited bill first (No prints nothing saved), an
    // audited one prints at once, F9 saves, Esc closes.
    void keys_data() { dbtest::AddKindRows(); }
    // One bill goes through the whole sequence, so the steps depend on each other: it is refused
    // saving by F10, stored by F9, marked audited by hand for the second F10, then put back to
    // normal so that Esc can close it.
    void keys()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("K001"), 2));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        QVERIFY(f.CmdBars);
        // The exact number of bindings is checked, so a shortcut added to or dropped from the form
        // has to be followed here.
        QCOMPARE(f.CmdBars->KeyBindings().Count(), 9);
        for (int id : {1166, 1, 2, 3, 8})
            QVERIFY2(f.CmdBars->FindControl(0, id, false, true), QByteArray::number(id).constData());

        // The emptied box is the proof that F3 reached its command; the text would still be there
        // if the key had been ignored.
        f.txtBarCode->SetText(QStringLiteral("6900"));
        QVERIFY(f.CmdBars->PressKey(ui::vbKeyF3));
        QCOMPARE(f.txtBarCode->Text(), QString());

        // Supplier and warehouse are filled in although the first F10 saves nothing, because the
        // same bill is stored with F9 further down.
        header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
        header(f, "InCK", QStringLiteral("总仓"));
        typeLine(f, QStringLiteral("K001"), 3, 4);
        QVERIFY(f.Context().Changed);
        dialogs->clear();
        // The answer must be queued before the key is pressed, since the question is put and
        // answered while PressKey runs.
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(f.CmdBars->PressKey(ui::vbKeyF10));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?")});
        // An ID of 0 marks a bill that has never been stored, so the No really saved nothing.
        QCOMPARE(f.Context().Order->ID, 0L);

        dialogs->clear();
        QVERIFY(f.CmdBars->PressKey(ui::vbKeyF9));
        // On failure the recorded messages are printed, which shows the form's own reason for
        // refusing to save.
        QVERIFY2(f.Context().Order->ID != 0, qPrintable(dialogs->messages().join('|')));
        QCOMPARE(f.Context().mRet, 1);
        QVERIFY(!f.Context().Changed);

        // An audited bill prints at once, changed or not: nothing to save.
        f.Context().Order->CheckFlag = 1;
        // Both flags are set directly, without a real audit, to get a bill that is changed and
        // audited at once.
        f.Context().Changed = true;
        dialogs->clear();
        QVERIFY(f.CmdBars->PressKey(ui::vbKeyF10));
        // Only these two texts are ruled out instead of asking for an empty list, so other
        // messages from printing don't fail the test.
        QVERIFY(!dialogs->messages().contains(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?")));
        QVERIFY(!dialogs->messages().contains(QStringLiteral("单据已经审核过，不能修改!")));
        // The flags are taken back by hand so that Esc below finds an unchanged bill and closes
        // without its question.
        f.Context().Order->CheckFlag = 0;
        f.Context().Changed = false;
        // One typed line must be exactly one stored row: F9 wrote it and the F10 after it added no
        // second one.
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {f.Context().Order->Code}), 1);

        dialogs->clear();
        QVERIFY(f.CmdBars->PressKey(ui::vbKeyEscape));
        QVERIFY(!f.IsLoaded());
        QVERIFY(dialogs->messages().isEmpty());
    }

    // "导入单价" reprices the lines: the bill is changed and its totals follow.
    void importedPrices_data() { dbtest::AddKindRows(); }
    // The price file is written while the line costs 10, then the price is lowered to 4 and saved,
    // so the import has a visible effect. With an amount of 2 the total goes from 2 x 4 = 8 back
    // to 2 x 10 = 20.
    void importedPrices()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("K009"), 2));
        ui::ScriptedDialogsScope dialogs;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("prices.mtl"));
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
        header(f, "InCK", QStringLiteral("总仓"));
        typeLine(f, QStringLiteral("K009"), 2, 10);
        // This text answers the file name question of the export; the same path is queued again
        // for the import.
        dialogs->QueueText(file);
        f.tbrProp_ButtonMenuClick(QStringLiteral("ExpPrice"));
        QVERIFY(QFileInfo::exists(file));
        const int row = f.grdPage->FixedRows();
        QVERIFY(f.grdPage->UserEdit(row, col(f, "OriginPrice"), QStringLiteral("4")));
        QVERIFY(f.CmdBars->PressKey(ui::vbKeyF9));
        QVERIFY2(f.Context().Order->ID != 0, qPrintable(dialogs->messages().join('|')));
        QVERIFY(!f.Context().Changed);
        QCOMPARE(f.Context().Order->TotalPrice, 8.0);

        dialogs->clear();
        dialogs->QueueText(file);
        f.tbrProp_ButtonMenuClick(QStringLiteral("ImpPrice"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功导入！")});
        QCOMPARE(RowMtl(*f.grdPage, row)->CJPrice(), 10.0);
        // The bill was stored just before, so the flag can only come from the import. The new
        // prices are therefore still unsaved.
        QVERIFY(f.Context().Changed);
        QCOMPARE(f.Context().Order->TotalPrice, 20.0);
        f.Context().Changed = false;
        f.Unload();
    }

    // "按照编码重新排序" reloads the stored lines: a changed bill is saved
    // first (the operator is asked), so that no typed change is lost; No
    // leaves the lines as they are.
    void reorderKeepsChanges_data() { dbtest::AddKindRows(); }
    // Lines are typed against the code order, K012 before K011, so that a sort can be told from
    // the typed order. The command runs three times: refused, accepted, and on a bill with nothing
    // to save.
    void reorderKeepsChanges()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("K012"), 2));
        QVERIFY(goods(QStringLiteral("K011"), 2));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
        header(f, "InCK", QStringLiteral("总仓"));
        typeLine(f, QStringLiteral("K012"), 3, 4);
        QVERIFY(f.CmdBars->PressKey(ui::vbKeyF9));
        QVERIFY2(f.Context().Order->ID != 0, qPrintable(dialogs->messages().join('|')));
        typeLine(f, QStringLiteral("K011"), 2, 5);
        QVERIFY(f.Context().Changed);
        const int row = f.grdPage->FixedRows();
        // Lists the grid as code and amount in row order, such as "K012/3" for three pieces of
        // K012. Rows without goods or with an empty code are skipped, which leaves out the free
        // row at the end.
        auto codes = [&f, row] {
            QStringList out;
            for (int r = row; r < f.grdPage->Rows(); ++r)
                if (const clsMtlPtr m = RowMtl(*f.grdPage, r); m && !m->Code.isEmpty())
                    out << m->Code + u'/' + QString::number(m->Amount());
            return out;
        };

        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbNo);
        // Command 38 is the reordering. With No both the order and the unsaved K011 line must
        // survive, and the bill stays changed.
        f.CmdBars_Execute(38);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(codes(), (QStringList{"K012/3", "K011/2"}));
        QVERIFY(f.Context().Changed);

        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        f.CmdBars_Execute(38);
        QCOMPARE(codes(), (QStringList{"K011/2", "K012/3"}));
        // Two stored rows show that the K011 line was saved before the reload and that K012 was
        // not written twice.
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {f.Context().Order->Code}), 2);
        QVERIFY(!f.Context().Changed);

        // A line saved with F9 just before is sorted with the others.
        QVERIFY(goods(QStringLiteral("K010"), 2));
        // K010 is typed last but sorts first, so its place at the top proves that the reload read
        // the freshly saved line too.
        typeLine(f, QStringLiteral("K010"), 1, 6);
        QVERIFY(f.CmdBars->PressKey(ui::vbKeyF9));
        QVERIFY(!f.Context().Changed);
        dialogs->clear();
        f.CmdBars_Execute(38);
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(codes(), (QStringList{"K010/1", "K011/2", "K012/3"}));
        f.Unload();
    }

    // The template list offers the bill type's templates in their order, the
    // bill type's own one chosen.
    void templateList()
    {
        OPEN_BILL_SET(m_scratch, 0);
        // The number 99 places the extra template behind the others, which the check on the last
        // entry relies on. The row goes into the system database, not the scratch bill set, and
        // has to be deleted at the end. The inner block ends the form's life before that.
        QVERIFY(gDbSys()->Execute(QStringLiteral("Insert Into OrderDftRpt (ID, ObjID, OrderNo, FileName) Values (9901, 31, 99, ?)"),
                                  {QStringLiteral("另一样式.tab")}));
        {
            dlgOrder f;
            f.Init(nullptr, 31);
            f.SetMsgID(1381);
            f.Load();
            QStringList offered;
            for (int i = 0; i < f.cmbFile->ListCount(); ++i)
                offered << f.cmbFile->List(i);
            QVERIFY2(offered.size() >= 2, qPrintable(offered.join('|')));
            QCOMPARE(offered.last(), QStringLiteral("另一样式.tab"));
            QCOMPARE(f.cmbFile->Text(), f.Context().RptFileName);
            // The bill type's own template must be offered exactly once, so choosing it may not
            // add a second entry of the same name.
            QCOMPARE(offered.count(f.Context().RptFileName), 1);
            f.Unload();
        }
        QVERIFY(gDbSys()->Execute(QStringLiteral("Delete From OrderDftRpt Where ID=9901")));
    }

    // Closing a changed bill asks; No closes. The number held back goes to
    // the counter again only for a new bill that was not saved.
    void closing_data() { dbtest::AddKindRows(); }
    // Three forms share one counter, which starts at 5. The discarded bill brings it to 4; the two
    // bills that get stored leave it at 4.
    void closing()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("K002"), 2));
        // An old row is removed first, so that the type has a single counter row with a known
        // start; counter() reads only the first row it finds.
        QVERIFY(Exec(QStringLiteral("Delete From TP_OrderCode Where OrderType = 31")));
        QVERIFY(Exec(QStringLiteral("Insert Into TP_OrderCode (OrderType, OrderNumber) Values (31, 5)")));
        ui::ScriptedDialogsScope dialogs;
        {
            dlgOrder f;
            f.Init(nullptr, 31);
            f.SetMsgID(1381);
            f.Load();
            // A freshly loaded form counts as unchanged, so the question below can only come from
            // the typed line.
            QVERIFY(!f.Context().Changed);
            typeLine(f, QStringLiteral("K002"), 1, 1);
            dialogs->QueueMsgResult(ui::vbNo);
            QVERIFY(f.Unload());
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("单据已经改变，是否保存当前单据?")});
        }
        QCOMPARE(counter(31), 4);
        {
            dlgOrder f;
            f.Init(nullptr, 31);
            f.SetMsgID(1381);
            f.Load();
            header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
            header(f, "InCK", QStringLiteral("总仓"));
            typeLine(f, QStringLiteral("K002"), 2, 3);
            dialogs->clear();
            QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
            QVERIFY2(f.Context().Order->ID != 0, qPrintable(dialogs->messages().join('|')));
            QVERIFY(f.Unload());
            // Messages from saving are tolerated here; just the question about a changed bill may
            // not appear, since the bill was stored before closing.
            QVERIFY(dialogs->messages().isEmpty() || !dialogs->messages().contains(QStringLiteral("单据已经改变，是否保存当前单据?")));
        }
        QCOMPARE(counter(31), 4); // the stored bill keeps its number
        {
            // Yes saves and keeps the form open.
            dlgOrder f;
            f.Init(nullptr, 31);
            f.SetMsgID(1381);
            f.Load();
            header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
            header(f, "InCK", QStringLiteral("总仓"));
            typeLine(f, QStringLiteral("K002"), 1, 3);
            dialogs->clear();
            dialogs->QueueMsgResult(ui::vbYes);
            // False means that the form refused to close. The answer queued above is used up here,
            // and the second Unload then succeeds without another one.
            QVERIFY(!f.Unload());
            QVERIFY(f.IsLoaded());
            QVERIFY(f.Context().Order->ID != 0);
            QVERIFY(f.Unload());
        }
        QCOMPARE(counter(31), 4);
    }

    // The boxes keep their options per bill type; the separator is shared;
    // the quick-entry pane opens with its box.
    void optionsThroughTheBoxes()
    {
        // Three forms in turn: the first sets the options for type 41, the second reads them back
        // for the same type, and the third opens type 31, which must show its own defaults apart
        // from the separator.
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        {
            dlgOrder f;
            f.Init(nullptr, 41);
            f.SetMsgID(1084);
            f.Load();
            QCOMPARE(f.chkShowFZInPut->Value(), 0);
            // The quick-entry pane is a row of the elastic: a height of at most 1 means closed,
            // 1000 means open.
            QVERIFY(f.elcGrid->RowHeight(0) <= 1);
            QVERIFY(f.optInputMode[0]->Value());
            f.chkShowFZInPut->OperatorClick();
            QCOMPARE(f.Context().ShowFZInput, 1);
            QCOMPARE(f.elcGrid->RowHeight(0), 1000);
            f.chkBarCodeMode->OperatorClick();
            QVERIFY(f.elcGrid->ColWidth(3) > 20); // the detail column opens with both boxes on
            f.chkPriintDirect->OperatorClick();
            f.optInputMode[1]->OperatorClick();
            QVERIFY(f.txtCLCode->Visible());
            QVERIFY(!f.txtBarCode->Visible());
            // Entries count from 0, so 1 picks the second one; the last form finds the same index
            // again.
            f.cmbSep->ChooseEntry(1);
            QCOMPARE(f.Context().BarCodeSep, QStringLiteral("逗号"));
            QCOMPARE(f.cmbSep->Text(), QStringLiteral("逗号"));
            // Options belong to the operator's settings, not to the bill, so changing them may not
            // raise the question on closing.
            QVERIFY(!f.Context().Changed);
            QVERIFY(f.Unload());
            // The separator is read from the settings after the form has closed, which shows that
            // it was stored and not just held by the form.
            QCOMPARE(GetRegSetting(QStringLiteral("BarCodeSep")).toString(), QStringLiteral("逗号"));
        }
        {
            dlgOrder f;
            f.Init(nullptr, 41);
            f.SetMsgID(1084);
            f.Load();
            QCOMPARE(f.chkShowFZInPut->Value(), 1);
            QCOMPARE(f.chkPriintDirect->Value(), 1);
            QCOMPARE(f.chkBarCodeMode->Value(), 1);
            QCOMPARE(f.elcGrid->RowHeight(0), 1000);
            QVERIFY(f.elcGrid->ColWidth(3) > 20);
            QVERIFY(f.optInputMode[1]->Value());
            QCOMPARE(f.cmbSep->Text(), QStringLiteral("逗号"));
            QVERIFY(!f.Context().Changed);
            QVERIFY(f.Unload());
        }
        {
            dlgOrder f;
            f.Init(nullptr, 31);
            f.SetMsgID(1381);
            f.Load();
            QCOMPARE(f.chkShowFZInPut->Value(), 0);
            QCOMPARE(f.chkPriintDirect->Value(), 0);
            QVERIFY(f.optInputMode[0]->Value());
            QVERIFY(f.elcGrid->RowHeight(0) <= 1);
            QCOMPARE(f.Context().BarCodeSep, QStringLiteral("逗号")); // shared by the bill types
            QCOMPARE(f.cmbSep->ListIndex(), 1);
            QVERIFY(f.Unload());
        }
    }

    // The line menu of each grid through the command bars; the BOM entry
    // follows the product; "查找" opens the goods finder over the current line.
    void popupMenus()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        FakeWindows windows;
        // The fake windows live on this method's stack, so the earlier ones must be installed
        // again before it ends; otherwise the program would keep a pointer to a dead object.
        BillWindows* before = InstallBillWindows(&windows);
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        // The switch is program-wide, so its value is remembered and put back. Entry 14 is in the
        // menu at 0 and gone at 1.
        const int bom = SoftParm().BomSwitch;
        SoftParm().BomSwitch = 0;
        popups->QueueDismiss();
        f.ShowPopupMenu(0);
        QCOMPARE(popups->shown().size(), 1);
        // The list is compared as a whole, so the order of the entries counts as well as their
        // presence.
        QCOMPARE(popups->shown().last().ids, (QList<int>{1060, 1062, 1061, 1262, 1261, 14, 31, 32, 38, 15}));
        QCOMPARE(popups->shown().last().title, QStringLiteral("Popup"));
        SoftParm().BomSwitch = 1;
        popups->QueueDismiss();
        f.ShowPopupMenu(0);
        QVERIFY(!popups->shown().last().ids.contains(14));
        SoftParm().BomSwitch = bom;
        f.ShowPopupMenu(4); // no entries: no menu
        // Still two menus, those of the two calls before: a kind without entries must not open an
        // empty one.
        QCOMPARE(popups->shown().size(), 2);

        // The queued choice is carried out as if clicked, and the fake window's counter shows that
        // entry 1262 led to the goods finder.
        popups->QueueChoice(1262);
        f.ShowPopupMenu(0);
        QCOMPARE(windows.finder, 1);
        // "增加" of the fee menus adds a fee line, not the hospitality refund.
        dialogs->clear();
        popups->QueueChoice(11);
        f.ShowPopupMenu(1);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        QCOMPARE(popups->problems(), QStringList());
        InstallBillWindows(before);
        f.Context().Changed = false;
    }

    // OK saves, hands the new bill to the list that opened the form, sets
    // the outcome and closes.
    void okHandsTheBillBack_data() { dbtest::AddKindRows(); }
    // The form is opened with a third Init argument of 1, which the other tests leave out, and
    // here the OK button must be visible. The list is declared before the form and so outlives it,
    // since the form hands the bill to it on closing.
    void okHandsTheBillBack()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("K005"), 2));
        ui::ScriptedDialogsScope dialogs;
        FakeList list;
        dlgOrder f;
        f.Init(nullptr, 31, 1);
        f.SetMsgID(1381);
        f.SetParentForm(&list);
        f.Load();
        QVERIFY(f.tbrTop[0]->Buttons().Item(QStringLiteral("OK"))->Visible());
        header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
        header(f, "InCK", QStringLiteral("总仓"));
        typeLine(f, QStringLiteral("K005"), 2, 3);
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("OK")));
        // A null pointer here means the list was never called, most likely because saving failed;
        // the printed messages then tell why.
        QVERIFY2(list.got, qPrintable(dialogs->messages().join('|')));
        QCOMPARE(list.oper, 2L);
        QVERIFY(list.got->ID != 0);
        QCOMPARE(f.mRet(), 1);
        QVERIFY(!f.IsLoaded());
    }

    // The layout designer confirmed: the bill type is read again.
    void designReadsTheTypeAgain()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        FakeWindows windows;
        BillWindows* before = InstallBillWindows(&windows);
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        const QString caption = f.Context().Caption;
        // The caption is changed behind the form's back, so the form can show the new text only by
        // reading the type again.
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update OrderList Set Caption = ? Where ID = 31"), {QStringLiteral("采购入库改")}));
        f.RunCommand(QStringLiteral("Design"));
        QCOMPARE(windows.design, 1);
        QCOMPARE(f.Context().Caption, caption); // not confirmed: nothing read
        windows.designDone = true;
        f.RunCommand(QStringLiteral("Design"));
        // The stored caption is put back before the checks, because a failing one leaves the
        // method at once and would keep the changed text in the system database. The form's own
        // copy was read earlier, so the comparison below still sees the new caption.
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update OrderList Set Caption = ? Where ID = 31"), {caption}));
        QCOMPARE(f.Context().Caption, QStringLiteral("采购入库改"));
        QCOMPARE(f.Context().HeadTable, QStringLiteral("JXC_IOCK"));
        InstallBillWindows(before);
        f.Context().Changed = false;
    }

    // The stock-count entries need the warehouse of the header.
    void stockCountNeedsWarehouse()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        // The warehouse is emptied explicitly, so the result doesn't depend on what a new bill
        // starts with.
        header(f, "InCK", QString());
        dialogs->clear();
        f.CmdBars_Execute(34);
        f.CmdBars_Execute(33);
        // Both commands must ask for the warehouse, hence the same text twice, and neither may
        // touch the bill.
        QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("请选择要盘点的仓库！"), QStringLiteral("请选择要盘点的仓库！")}));
        QVERIFY(!f.Context().Changed);
        // With a warehouse the stock of the lines is recomputed: the bill changed.
        header(f, "InCK", QStringLiteral("总仓"));
        dialogs->clear();
        f.CmdBars_Execute(34);
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(f.Context().Changed);
        f.Context().Changed = false;
    }

    // A new bill takes the number of its new date; a stored one keeps its number.
    void billDateOfNewBill()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        const QString day = QStringLiteral("2025-03-04 10:00:00");
        f.dtpDate->SetValue(day);
        // Only the first ten characters, "2025-03-04", are compared, so the time of day doesn't
        // matter.
        QCOMPARE(f.Context().Order->BillDate.left(10), day.left(10));
        QCOMPARE(f.txtCode->Text(), f.Context().Order->Code);
        QVERIFY(!f.Context().Order->Code.isEmpty());
        // Any ID other than 0 makes the bill count as stored, so no real save is needed. After
        // that a new date must change neither the number nor the bill's own date. The ID goes back
        // to 0 at the end, as no such bill exists.
        f.Context().Order->ID = 99;
        const QString code = f.Context().Order->Code;
        f.dtpDate->SetValue(QStringLiteral("2025-05-06 10:00:00"));
        QCOMPARE(f.Context().Order->Code, code);
        QCOMPARE(f.Context().Order->BillDate.left(10), day.left(10));
        f.Context().Order->ID = 0;
        f.Context().Changed = false;
    }

    // A stored bill: Delete whose caption says "作废" voids it instead of deleting it.
    void deleteCaptionVoids_data() { dbtest::AddKindRows(); }
    void deleteCaptionVoids()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("K004"), 2));
        // With this parameter at 1 the Delete button of a stored bill carries the voiding caption,
        // as checked below. It is program-wide and set back to 0 right after the click, before the
        // result is compared.
        ParmSet().DelState = 1;
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        header(f, "Vender", QStringLiteral("广州联合材料有限公司"));
        header(f, "InCK", QStringLiteral("总仓"));
        typeLine(f, QStringLiteral("K004"), 2, 3);
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
        const long id = f.Context().Order->ID;
        QVERIFY2(id != 0, qPrintable(dialogs->messages().join('|')));
        QCOMPARE(f.tbrTop[0]->Buttons().Item(QStringLiteral("Delete"))->Caption(), QStringLiteral("作废"));
        // Four answers are queued so that every confirmation on the way can get a Yes; how many
        // are really asked is not checked.
        for (int i = 0; i < 4; ++i)
            dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Delete")));
        ParmSet().DelState = 0;
        // The row must still be there, marked with FlagE = -1. A real deletion would give a count
        // of 0.
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("ID=? And FlagE=-1"), {qlonglong(id)}), 1);
        f.Context().Changed = false;
    }

    // An approval bill concluded ("办理审结") is shown locked.
    void concludedApprovalLocked()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        // The bill is built in memory and never stored; its type is set to 9 although the form was
        // opened for type 31, so the lock has to follow the loaded bill.
        auto o = std::make_shared<clsOrder>();
        o->SetOrderType(9);
        o->Code = QStringLiteral("SP-1");
        o->AuthStatus = QStringLiteral("办理审结");
        f.LoadUIFromOrder(o);
        QCOMPARE(f.grdPage->Editable(), grid::edNone);
        // The same object is loaded again with only its status changed, which shows that the lock
        // follows the status and is lifted by a reload.
        o->AuthStatus = QStringLiteral("办理中");
        f.LoadUIFromOrder(o);
        QVERIFY(f.grdPage->Editable() != grid::edNone);
        f.Context().Changed = false;
    }

    // Delete whose caption says "作废" voids; the export question's No exports nothing saved.
    void topButtons()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        QVERIFY(goods(QStringLiteral("K003"), 2));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 31);
        f.SetMsgID(1381);
        f.Load();
        // No supplier or warehouse is needed, because the answer below is No and the bill is not
        // meant to be stored.
        typeLine(f, QStringLiteral("K003"), 1, 1);
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Excel")));
        // The export asks the same question as printing, word for word, and No leaves the bill
        // without an ID.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?")});
        QCOMPARE(f.Context().Order->ID, 0L);
        QVERIFY(f.tbrTop[0]->Buttons().Item(QStringLiteral("Excel"))->Enabled()); // enabled again after the command
        f.Context().Changed = false;
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc file has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBillFormWindow)
#include "tst_bill_form_window.moc"

// The resource list and the bill form's hospitality mode as the operator
// drives them, on sets of both kinds: the list's tool bar opens a free room
// in the bill form (its header from the room, the room row in the lines),
// F8 confirms and the list shows the room open; an operation the room's
// state does not allow is refused; the check-out panel's payment kinds
// exclude each other as clicked, keep the user texts and take the credit
// typed; a free check-out without a reason is refused and writes nothing.
#include "bills/forms/dlgOrder.h"
#include "../../bills/forms/FormTestSupport.h"
#include "../../bills/BillTestSupport.h"
#include "../../ControlInput.h"
#include "../../GridInput.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/SoftParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "core/Passwords.h"
#include "records/forms/dlgInput.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelOps.h"
#include "verticals/forms/HotelOrder.h"
#include "verticals/forms/HotelOrderLines.h"
#include "verticals/forms/frmHotelRooms.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace billtest;

namespace {

// Empties the tables and puts in two free rooms, both with State 0 and no bill code. It stops at
// the first statement that fails and returns false, so callers wrap it in QVERIFY. The tests lean
// on the values: a day price of 100 and a deposit of 50 are what the open form shows for a room
// nobody has edited.
bool rooms()
{
    // Clearing comes first because the rows below and in the tests use fixed IDs starting at 1,
    // which would collide with rows left in the set. Only these tables are emptied; checks on
    // other tables, such as JXC_SFDetail, have to filter by bill code.
    for (const char* t : {"Hotel", "Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "Hotel_YJGL", "Hotel_Order"})
        if (!Exec(QStringLiteral("Delete From %1").arg(QString::fromLatin1(t))))
            return false;
    // Both rooms have ObjID 1 and the same group and prices, so a test can use either. T01 has ID
    // 1, the value mergeFromList later expects as the ParentID of T02.
    return Exec(QStringLiteral("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, BillCode, ParentID, "
                               "ParentCode, PriceDay, PriceHour, PriceYJ, MinConsume) Values "
                               "(1, 1, 1, 'T01', 'T01房', '标准间', 0, '', 0, '', 100, 20, 50, 0), "
                               "(2, 1, 2, 'T02', 'T02房', '标准间', 0, '', 0, '', 100, 20, 50, 0)"));
}

// Room T01 in a stay of ten minutes (SB1, deposit 30) with one tea line of 80.
bool servedRoom()
{
    // One value is bound twice, as bill date and begin date, so the two cannot differ by the
    // moment between two clock readings.
    const QDateTime begun = QDateTime::currentDateTime().addSecs(-600);
    // The order matters: rooms() empties the tables and creates T01, and only then can the Update
    // find the row. The && chain stops at the first failure. Hotel.BillCode, Hotel_BKKD.BillCode
    // and Hotel_XFMX.BillCode must carry the same SB1, since that is what ties room, stay and line
    // together. What remains to be paid is 80 - 30 = 50.
    return rooms() && Exec(QStringLiteral("Update Hotel Set State=1, BillCode='SB1' Where Code='T01'")) &&
           Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, IsHotel, RZState, BillDate, "
                               "BeginDate, YZDays, TotalPrice, TotalSumHK, YJMoney) Values "
                               "(1, 'SB1', 'T01', '标准间', 1, '正在消费', ?, ?, 1, 0, 0, 30)"),
                {begun, begun}) &&
           Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, "
                               "OriginPrice, Agio, CJPrice, Price, SumP, StopJS, OrderNo) Values "
                               "(1, 'SB1', 'G1', '茶水', 0, 0, 1, 80, 1, 80, 80, 80, 0, 1)"));
}

// Looks a header control up by its field key. The result is null when the form has no control
// items, so a test that needs the control itself should know that the key exists on the panel it
// has opened.
forms::Control* field(dlgOrder& f, const char* key)
{
    return f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(key)) : nullptr;
}

// Reads a header field as text. A missing control gives the marker "<no field>" instead of a null
// dereference, so a comparison fails with a readable value and a missing field is not mistaken for
// an empty one.
QString fieldText(dlgOrder& f, const char* key)
{
    forms::Control* c = field(f, key);
    return c ? c->Text() : QStringLiteral("<no field>");
}

} // namespace

// The test functions share the installed mode and the scratch holder, but not data: each one opens
// a bill set for the kind of its row and fills the tables itself, so they can run alone or in
// another order. Each _data slot hands its rows to the function of the same name, which reads them
// with QFETCH.
class TstHotelFormWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    // The installed mode is this member's address, so the object has to live until cleanupTestCase
    // has put the earlier mode back. As a member it outlasts all the test functions.
    HotelOrderMode m_mode;
    // What InstallHotelMode returned at the start, kept so that cleanup can install it again.
    HotelMode* m_before = nullptr;

private slots:
    // Runs once before the tests. The program is opened first, then the mode is installed, then
    // the line commands that sit on it.
    void initTestCase()
    {
        m_program.Open();
        m_before = InstallHotelMode(&m_mode);
        // The line commands over the mode, as the module installs them.
        InstallHotelLineCommands();
        // The function returns a reference, so this assigns the shared setting itself; it holds
        // for all the tests that follow.
        gstrHotelJF() = HotelJFDesignValues();
    }
    // Undoes initTestCase in reverse: the earlier mode goes back while the program is still open
    // and m_mode still exists, then the program closes.
    void cleanupTestCase()
    {
        InstallHotelMode(m_before);
        m_program.Close();
    }

    // 开单 from the list: the form shows the room; F8 confirms; the list
    // reloads with the room open; a second 开单 on it is refused.
    void openFromList_data() { dbtest::AddKindRows(); }
    // Drives the whole path through the tool bar: select the row, click the button, check what the
    // form took from the room, change it, confirm with F8, then compare the tables and the
    // reloaded list. The last part repeats the click on the room that is now open.
    void openFromList()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(rooms());
        // Messages are gathered here, so the test can compare them and print them when a check
        // fails. Declared ahead of the list, it is destroyed after it and still stands while the
        // list is torn down.
        ui::ScriptedDialogsScope dialogs;
        frmHotelRooms list;
        list.Show();
        QVERIFY(list.IsLoaded());
        const int row = list.RowOfCode(QStringLiteral("T01"));
        QVERIFY(row > 0);
        list.grdRooms->SetRow(row);
        // The button key is "op" followed by the operation number. The same 1162 comes back below
        // as the form's MsgID, which shows that the click opened the form for that operation.
        QVERIFY(list.tbrTop->ClickButton(QStringLiteral("op1162")));
        // The pointer is used again after F8 has unloaded the form, for IsLoaded() and for the
        // address comparison at the end. This relies on an unload leaving the form object in place
        // as long as the list lives.
        dlgOrder* f = list.LastOpened();
        QVERIFY(f);
        QVERIFY(f->Context().HotelMode);
        QCOMPARE(f->Context().MsgID, 1162L);
        QCOMPARE(fieldText(*f, "Code"), QStringLiteral("T01"));
        // Both values come from the room row: PriceDay 100 becomes the price and PriceYJ 50 the
        // deposit.
        QCOMPARE(fieldText(*f, "Price"), QStringLiteral("100"));
        QCOMPARE(fieldText(*f, "YJMoney"), QStringLiteral("50"));
        {
            // The two-line time at the top shows whole.
            QApplication::processEvents();
            forms::Control* date = f->Controls().Find(QStringLiteral("lblDate"));
            QVERIFY(date && date->Caption().startsWith(QStringLiteral("时间:")));
            auto* label = qobject_cast<QLabel*>(date->View());
            QVERIFY(label && label->isVisible());
            // The caption separates its lines with a carriage return, while the label's text must
            // hold a line feed for the break to be drawn. One separator plus one gives the 2 lines
            // expected, and the label must then contain exactly one line feed.
            const int lines = int(date->Caption().count(u'\r')) + 1;
            QCOMPARE(lines, 2);
            QCOMPARE(label->text().count(u'\n'), 1);
            // Two measures are taken: heightForWidth covers wrapping at the label's present width,
            // and the line spacing times 2 is the least that two unwrapped lines need. A label
            // lower than either would cut the text off, though its caption would still compare
            // equal.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()) &&
                         label->height() >= lines * label->fontMetrics().lineSpacing(),
                     qPrintable(QStringLiteral("%1x%2 for %3").arg(label->width()).arg(label->height())
                                    .arg(label->heightForWidth(label->width()))));
        }
        // Rows() counts the heading rows too, so FixedRows() is taken off. One row remains: the
        // room itself, which the form adds without the operator typing it.
        QCOMPARE(f->grdPage->Rows() - f->grdPage->FixedRows(), 1);
        QCOMPARE(f->grdPage->TextMatrix(f->grdPage->FixedRows(), f->grdPage->ColIndex(QStringLiteral("Code"))),
                 QStringLiteral("T01"));
        QVERIFY(!f->txtCode->Text().isEmpty());
        // The number is read before F8, because the confirmed form is unloaded and the table
        // checks below need it as their key.
        const QString bill = f->txtCode->Text();
        // The operator types the guest and a price of 90, then confirms.
        controlinput::typeInto(field(*f, "Customer"), QStringLiteral("王五"));
        // 90 is chosen to differ from the room's own 100: the stored line price can only be 90 if
        // the typed value travelled from the header to the room line.
        controlinput::typeInto(field(*f, "Price"), QStringLiteral("90"));
        QVERIFY(f->CmdBars->PressKey(ui::vbKeyF8));
        // The form closing is the sign of success. If it stays open, the messages gathered so far
        // become the failure text and tell why F8 refused.
        QVERIFY2(!f->IsLoaded(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
        QCOMPARE(Value(QStringLiteral("Hotel"), QStringLiteral("State"), QStringLiteral("Code='T01'")), QStringLiteral("1"));
        QCOMPARE(Value(QStringLiteral("Hotel_BKKD"), QStringLiteral("Customer"), QStringLiteral("BillCode=?"), {bill}),
                 QStringLiteral("王五"));
        QCOMPARE(rt::Val(Value(QStringLiteral("Hotel_XFMX"), QStringLiteral("CJPrice"), QStringLiteral("BillCode=?"), {bill})),
                 90.0);
        // Exactly one deposit row must point to the bill through RelBillCode; a second would mean
        // the deposit was booked twice.
        QCOMPARE(Count(QStringLiteral("Hotel_YJGL"), QStringLiteral("RelBillCode=?"), {bill}), 1);
        // The row is looked up by code again and not taken from the row variable, as the list has
        // been reloaded since then.
        QCOMPARE(list.grdRooms->TextMatrix(list.RowOfCode(QStringLiteral("T01")),
                                           list.grdRooms->ColIndex(QStringLiteral("StateName"))),
                 QStringLiteral("开单"));

        // Earlier messages are dropped so that the comparison below can demand exactly one
        // message, the refusal.
        dialogs->clear();
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
        QVERIFY(list.tbrTop->ClickButton(QStringLiteral("op1162")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("客房T01处于开单状态，不能执行该操作！")});
        QVERIFY(list.LastOpened() == f); // nothing opened
        list.Unload();
    }

    // The check-out panel: 免费 ticks 退押金 and clears the tendered amount;
    // 挂账 then unticks both, shows the credit frame with the open amount and
    // keeps the user text; the credit typed becomes GZMoney; 退单 without a
    // reason is refused at F8 and nothing is written.
    void checkOutPanel_data() { dbtest::AddKindRows(); }
    // Clicks the payment kinds one after another on the same form, so each click has to undo what
    // the one before left behind. The boxes are indexed: 0 签单, 1 挂账, 2 免费, 3 退单, 4 退押金. The test
    // ends with a refused F8 and then an accepted one, which shows that a refusal leaves the form
    // usable.
    void checkOutPanel()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(servedRoom());
        ui::ScriptedDialogsScope dialogs;
        frmHotelRooms list;
        list.Show();
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
        QVERIFY(list.RunOperation(1166));
        dlgOrder* f = list.LastOpened();
        QVERIFY(f && f->IsShown());
        HotelFormState* s = HotelStateOf(*f);
        QVERIFY(s && s->chkFkType[0]);
        QVERIFY(f->frameFkType->Visible());
        QCOMPARE(s->working->TotalPrice, 80.0);
        // The tea of 80 less the deposit of 30 leaves 50 due, and the amount paid is proposed at
        // the same figure.
        QCOMPARE(fieldText(*f, "SSMoney"), QStringLiteral("50"));
        QCOMPARE(fieldText(*f, "BKZFMoney"), QStringLiteral("50"));
        QCOMPARE(f->grdLeft->Rows() - f->grdLeft->FixedRows(), 1);
        // Typed before the kinds are clicked, so every refresh of the header that follows has a
        // chance to lose it. It is checked again after 挂账 and at last in the stored receipt.
        controlinput::typeInto(field(*f, "Custom1"), QStringLiteral("VIP"));

        controlinput::click(s->chkFkType[2]); // 免费
        QCOMPARE(s->chkFkType[2]->Value(), 1);
        QCOMPARE(s->chkFkType[4]->Value(), 1);
        // 退押金 is ticked by the form here, but must stay enabled so that the operator can still
        // untick it.
        QVERIFY(s->chkFkType[4]->Enabled());
        QCOMPARE(s->working->JSState, QStringLiteral("免费"));
        QCOMPARE(fieldText(*f, "BKZFMoney"), QStringLiteral("0"));

        // 免费 and 退押金 are both on at this point, so this one click has to take two ticks away as
        // well as set its own.
        controlinput::click(s->chkFkType[1]); // 挂账
        QCOMPARE(s->chkFkType[1]->Value(), 1);
        QCOMPARE(s->chkFkType[2]->Value(), 0);
        QCOMPARE(s->chkFkType[4]->Value(), 0);
        QCOMPARE(s->working->JSState, QStringLiteral("挂账"));
        QVERIFY(s->frameGZ->Visible());
        // The credit starts at the whole open amount, 80 - 30 = 50. The 45 typed below must reach
        // GZMoney at once, with no confirming step in between.
        QCOMPARE(s->txtGZMoney->Text(), QStringLiteral("50"));
        QCOMPARE(fieldText(*f, "Custom1"), QStringLiteral("VIP"));
        controlinput::typeInto(s->txtGZMoney, QStringLiteral("45"));
        QCOMPARE(s->working->GZMoney, 45.0);

        controlinput::click(s->chkFkType[3]); // 退单
        QCOMPARE(s->working->JSState, QStringLiteral("退单"));
        QCOMPARE(s->chkFkType[1]->Value(), 0);
        QVERIFY(!s->frameGZ->Visible());
        // Taken after all the clicks and directly before F8, so a difference can only come from
        // the refused confirmation.
        const QStringList before = Snapshot({QStringLiteral("Hotel"), QStringLiteral("Hotel_BKKD"),
                                             QStringLiteral("Hotel_XFMX"), QStringLiteral("Hotel_SFB")});
        dialogs->clear();
        // PressKey is expected to return true even here: the key was handled, the check-out was
        // not. The refusal shows in the message, in the form still being loaded and in the
        // unchanged tables.
        QVERIFY(f->CmdBars->PressKey(ui::vbKeyF8));
        QVERIFY(dialogs->messages().contains(QStringLiteral("请在备注处输入免费或退单的原因!")));
        QVERIFY(f->IsLoaded());
        QCOMPARE(Snapshot({QStringLiteral("Hotel"), QStringLiteral("Hotel_BKKD"), QStringLiteral("Hotel_XFMX"),
                           QStringLiteral("Hotel_SFB")}),
                 before);

        // Unticked again, the bill is paid in cash: the receipt, the room in cleaning.
        controlinput::click(s->chkFkType[3]);
        // An empty JSState stands for no special payment kind. The stored receipt then carries
        // 已结账, which the next checks use to find it.
        QVERIFY(s->working->JSState.isEmpty());
        dialogs->clear();
        QVERIFY(f->CmdBars->PressKey(ui::vbKeyF8));
        QVERIFY2(!f->IsLoaded(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
        QCOMPARE(Value(QStringLiteral("Hotel_BKKD"), QStringLiteral("RZState"), QStringLiteral("BillCode='SB1'")),
                 QStringLiteral("已经离店"));
        QCOMPARE(Count(QStringLiteral("Hotel_SFB"), QStringLiteral("JSState='已结账'")), 1);
        QCOMPARE(Value(QStringLiteral("Hotel_SFB"), QStringLiteral("Custom1"), QStringLiteral("JSState='已结账'")),
                 QStringLiteral("VIP"));
        // The room went from State 1, occupied, to 3. It does not return to 0 directly after the
        // check-out.
        QCOMPARE(Value(QStringLiteral("Hotel"), QStringLiteral("State"), QStringLiteral("Code='T01'")), QStringLiteral("3"));
        list.Unload();
    }

    // 预订 from the list: the guest typed shows on the reserved room; 开单 on
    // it brings the reservation's guest, phone and head count into the form,
    // the open keeps them, and the reservation row goes.
    void reserveThenOpen_data() { dbtest::AddKindRows(); }
    // Passes one room through two forms. Hotel.BillCode holds the reservation's number after the
    // first F8 and the stay's number after the second, so both are read from the same column at
    // different moments and kept in separate variables.
    void reserveThenOpen()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(rooms());
        ui::ScriptedDialogsScope dialogs;
        frmHotelRooms list;
        list.Show();
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T02")));
        QVERIFY(list.tbrTop->ClickButton(QStringLiteral("op1163")));
        dlgOrder* f = list.LastOpened();
        QVERIFY(f && f->IsShown());
        QCOMPARE(f->Context().MsgID, 1163L);
        controlinput::typeInto(field(*f, "Customer"), QStringLiteral("张三"));
        controlinput::typeInto(field(*f, "Tel"), QStringLiteral("13800000000"));
        controlinput::typeInto(field(*f, "CusCount"), QStringLiteral("2"));
        QVERIFY(f->CmdBars->PressKey(ui::vbKeyF8));
        QVERIFY2(!f->IsLoaded(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
        // Kept because the room row is about to take another number; it is needed later to show
        // that the stay got its own number and that the reservation row is gone.
        const QString reservation = Value(QStringLiteral("Hotel"), QStringLiteral("BillCode"), QStringLiteral("Code='T02'"));
        QVERIFY(!reservation.isEmpty());
        QCOMPARE(Count(QStringLiteral("Hotel_Order"), QStringLiteral("BillCode=?"), {reservation}), 1);
        int row = list.RowOfCode(QStringLiteral("T02"));
        QCOMPARE(list.grdRooms->TextMatrix(row, list.grdRooms->ColIndex(QStringLiteral("StateName"))),
                 QStringLiteral("预订"));
        QCOMPARE(list.grdRooms->TextMatrix(row, list.grdRooms->ColIndex(QStringLiteral("Customer"))),
                 QStringLiteral("张三"));

        list.grdRooms->SetRow(row);
        QVERIFY(list.tbrTop->ClickButton(QStringLiteral("op1162")));
        dlgOrder* g = list.LastOpened();
        // The form must be a new object. If the click opened nothing, LastOpened() would still
        // return the reservation form, and the checks below would read that one.
        QVERIFY(g && g != f && g->IsShown());
        QCOMPARE(g->Context().MsgID, 1162L);
        QCOMPARE(fieldText(*g, "Customer"), QStringLiteral("张三"));
        QCOMPARE(fieldText(*g, "Tel"), QStringLiteral("13800000000"));
        QCOMPARE(fieldText(*g, "CusCount"), QStringLiteral("2"));
        // No price was typed in the reservation, so the 100 comes from the room, while guest,
        // phone and head count come from the reservation.
        QCOMPARE(fieldText(*g, "Price"), QStringLiteral("100"));
        QVERIFY(g->txtCode->Text() != reservation);
        QVERIFY(g->CmdBars->PressKey(ui::vbKeyF8));
        QVERIFY2(!g->IsLoaded(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
        // The same column as before, read after the open: it now leads to the Hotel_BKKD row of
        // the stay.
        const QString stay = Value(QStringLiteral("Hotel"), QStringLiteral("BillCode"), QStringLiteral("Code='T02'"));
        QCOMPARE(Value(QStringLiteral("Hotel"), QStringLiteral("State"), QStringLiteral("Code='T02'")), QStringLiteral("1"));
        QCOMPARE(Value(QStringLiteral("Hotel_BKKD"), QStringLiteral("Customer"), QStringLiteral("BillCode=?"), {stay}),
                 QStringLiteral("张三"));
        QCOMPARE(Value(QStringLiteral("Hotel_BKKD"), QStringLiteral("Tel"), QStringLiteral("BillCode=?"), {stay}),
                 QStringLiteral("13800000000"));
        QCOMPARE(Count(QStringLiteral("Hotel_Order"), QStringLiteral("BillCode=?"), {reservation}), 0);
        row = list.RowOfCode(QStringLiteral("T02"));
        QCOMPARE(list.grdRooms->TextMatrix(row, list.grdRooms->ColIndex(QStringLiteral("Customer"))),
                 QStringLiteral("张三"));
        list.Unload();
    }

    // The check-out panel as shown: every payment kind's caption fits its
    // box; the change follows the amount paid as it is typed, against what is
    // due after the deposit (a deposit above the consumption is given back).
    void checkOutChange_data() { dbtest::AddKindRows(); }
    // Runs each deposit and payment through a form opened afresh. The due amount is 80 less the
    // deposit, and the change is the paid amount less what is due. Both may be negative: a
    // negative due is money owed to the guest, a negative change is money still missing.
    void checkOutChange()
    {
        QFETCH(int, kind);
        struct Case {
            double deposit;
            const char* paid;  // typed into 实付金额; null: as the form shows it
            const char* due;   // 应付金额
            const char* change;
        };
        // Worked through: 80 - 30 = 50 due; left as shown, the paid amount equals it and the
        // change is 0; 100 - 50 gives 50; 20 - 50 gives -30. With a deposit of 200 the due is 80 -
        // 200 = -120, and the guest gets 120 back without anything being typed.
        const Case cases[] = {
            {30, nullptr, "50", "0"}, {30, "100", "50", "50"}, {30, "20", "50", "-30"}, {200, nullptr, "-120", "120"},
        };
        for (const Case& k : cases) {
            // The set is opened inside the loop, so a case does not see the stay, line or typed
            // amount of the one before it.
            OPEN_BILL_SET(m_scratch, kind);
            QVERIFY(rooms());
            QVERIFY(Exec(QStringLiteral("Update Hotel Set State=1, BillCode='SB1' Where Code='T01'")));
            // servedRoom() has a fixed deposit of 30, so the stay is inserted here with the
            // deposit of the case bound as the third value.
            QVERIFY(Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, IsHotel, RZState, BillDate, "
                                        "BeginDate, YZDays, TotalPrice, TotalSumHK, YJMoney) Values "
                                        "(1, 'SB1', 'T01', '标准间', 1, '正在消费', ?, ?, 1, 0, 0, ?)"),
                         {QDateTime::currentDateTime().addSecs(-600), QDateTime::currentDateTime().addSecs(-600),
                          k.deposit}));
            QVERIFY(Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, "
                                        "OriginPrice, Agio, CJPrice, Price, SumP, StopJS, OrderNo) Values "
                                        "(1, 'SB1', 'G1', '茶水', 0, 0, 1, 80, 1, 80, 80, 80, 0, 1)")));
            ui::ScriptedDialogsScope dialogs;
            frmHotelRooms list;
            list.Show();
            list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
            QVERIFY(list.RunOperation(1166));
            dlgOrder* f = list.LastOpened();
            QVERIFY(f && f->IsShown());
            HotelFormState* s = HotelStateOf(*f);
            // The loop below dereferences the boxes without asking, so the panel must have been
            // built before it starts.
            QVERIFY(s && s->chkFkType[5]);
            for (forms::CheckBox* box : s->chkFkType) {
                auto* w = qobject_cast<QCheckBox*>(box->View());
                QVERIFY(w && w->isVisible());
                // sizeHint() is the width that the box and its caption need in the current font. A
                // larger hint than the actual width means the end of the caption is cut off on
                // screen.
                QVERIFY2(w->sizeHint().width() <= w->width(),
                         qPrintable(w->text() + QStringLiteral(" %1 > %2").arg(w->sizeHint().width()).arg(w->width())));
            }
            // A null paid leaves the field alone, which is different from typing "0": the case
            // then tests the amount the form proposes by itself.
            if (k.paid)
                controlinput::typeInto(field(*f, "BKZFMoney"), QString::fromLatin1(k.paid));
            // fromLatin1 accepts the null pointer and gives an empty string, so the cases without
            // a typed amount can build this text too.
            const QString at = QStringLiteral("deposit %1 paid %2").arg(k.deposit).arg(QString::fromLatin1(k.paid));
            QVERIFY2(fieldText(*f, "SSMoney") == QString::fromLatin1(k.due), qPrintable(at + u' ' + fieldText(*f, "SSMoney")));
            QVERIFY2(fieldText(*f, "ZLMoney") == QString::fromLatin1(k.change),
                     qPrintable(at + u' ' + fieldText(*f, "ZLMoney")));
            f->Unload();
            list.Unload();
        }
    }

    // 签单 ticked: the signed-bill frame shows over the lines at once (not at
    // the form's next resize), its fields reachable; the header shown again
    // keeps the account chosen. With 挂账 beside it, what is due follows the
    // credit typed; 签单 unticked again takes its amount away, 挂账 stays.
    void signedFrame_data() { dbtest::AddKindRows(); }
    // Follows one due amount through both kinds: 80 - 30 = 50 at the start, 30 once 20 is signed,
    // 0 with the rest on credit, 20 when the credit is cut to 10, and 40 when the signature is
    // withdrawn.
    void signedFrame()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(servedRoom());
        ui::ScriptedDialogsScope dialogs;
        frmHotelRooms list;
        list.Show();
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
        QVERIFY(list.RunOperation(1166));
        dlgOrder* f = list.LastOpened();
        QVERIFY(f && f->IsShown());
        HotelFormState* s = HotelStateOf(*f);
        QVERIFY(s && s->chkFkType[0]);
        // Remembered before any box is ticked, as ticking and confirming show the header again;
        // the account is compared after each of the two.
        const QString account = fieldText(*f, "InAccount");
        QVERIFY2(!account.isEmpty(), "the first account is chosen");
        // The form shown and laid out before the box is ticked.
        QApplication::processEvents();
        controlinput::click(s->chkFkType[0]);
        QVERIFY(f->frameQD->Visible());
        QWidget* frame = f->frameQD->View();
        forms::Control* lines = f->Controls().Find(QStringLiteral("grdPage"));
        QVERIFY(frame && lines && lines->View());
        // The two widgets may have different parents, so both corners are mapped to the form
        // before they are compared. Only the frame's top left corner has to lie over the lines;
        // the frame may be larger than the grid.
        const QRect linesRect(lines->View()->mapTo(f, QPoint(0, 0)), lines->View()->size());
        const QRect frameRect(frame->mapTo(f, QPoint(0, 0)), frame->size());
        QVERIFY2(linesRect.contains(frameRect.topLeft()),
                 qPrintable(QStringLiteral("frame at %1,%2").arg(frameRect.x()).arg(frameRect.y())));
        QCOMPARE(fieldText(*f, "InAccount"), account);
        controlinput::typeInto(s->txtQDMoney, QStringLiteral("20"));
        controlinput::typeInto(s->txtUser, QStringLiteral("Admin"));
        // The amount and user take effect with this button: the frame goes away and the 20 appears
        // in QDMoney. The password box is not filled in here; the user named is Admin.
        controlinput::click(s->cmdOK);
        QVERIFY(!f->frameQD->Visible());
        QCOMPARE(s->working->QDMoney, 20.0);
        QCOMPARE(fieldText(*f, "InAccount"), account);
        QCOMPARE(fieldText(*f, "SSMoney"), QStringLiteral("30")); // 80 - 30 deposit - 20 signed

        controlinput::click(s->chkFkType[1]); // 挂账: the open amount on credit
        // The credit takes up all that is still open after the signature, 30, which leaves nothing
        // due.
        QCOMPARE(s->txtGZMoney->Text(), QStringLiteral("30"));
        QCOMPARE(fieldText(*f, "SSMoney"), QStringLiteral("0"));
        // With 10 on credit, 30 - 10 = 20 is due, so the 25 typed as paid below gives a change of
        // 5.
        controlinput::typeInto(s->txtGZMoney, QStringLiteral("10"));
        QCOMPARE(fieldText(*f, "SSMoney"), QStringLiteral("20"));
        controlinput::typeInto(field(*f, "BKZFMoney"), QStringLiteral("25"));
        QCOMPARE(fieldText(*f, "ZLMoney"), QStringLiteral("5"));

        controlinput::click(s->chkFkType[0]); // 签单 off
        QCOMPARE(s->working->QDMoney, 0.0);
        // With both kinds on, removing one must leave the state of the other, and not clear
        // JSState altogether.
        QCOMPARE(s->working->JSState, QStringLiteral("挂账"));
        QCOMPARE(s->chkFkType[1]->Value(), 1);
        QCOMPARE(fieldText(*f, "SSMoney"), QStringLiteral("40")); // 80 - 30 - 10 on credit
        f->Unload();
        list.Unload();
    }

    // 增加消费 on an open room: the room line clicked, a right click offers
    // 停止计时; chosen and confirmed, the line stops and the stay's total
    // keeps what it billed; the menu then offers 重新计时, which restarts it.
    void stopTimingFromMenu_data() { dbtest::AddKindRows(); }
    // The same menu number, 1057, is chosen twice: it stops the line while StopJS is 0 and
    // restarts it while StopJS is 1. The menu text is checked each time, since the number alone
    // would not show which of the two was offered.
    void stopTimingFromMenu()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(rooms());
        QVERIFY(Exec(QStringLiteral("Update Hotel Set State=1, BillCode='SB1' Where Code='T01'")));
        // The line starts one hour back, so it has run for a while and already carries a charge of
        // 100 when it is stopped.
        const QDateTime begin = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, IsHotel, RZState, BillDate, "
                                    "BeginDate, YZDays, TotalPrice, TotalSumHK, YJMoney) Values "
                                    "(1, 'SB1', 'T01', '标准间', 1, '正在消费', ?, ?, 1, 100, 100, 0)"),
                     {begin, begin}));
        // MtlType 6 with IsRoom 1 makes this the room line; the search below finds it by that
        // type. StopJS 0 means its time is running.
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, "
                                    "OriginPrice, Agio, CJPrice, Price, SumP, StopJS, XFDate, JSBeginDate, OrderNo) Values "
                                    "(1, 'SB1', 'T01', '主房间费', 6, 1, 1, 100, 1, 100, 100, 100, 0, ?, ?, 1)"),
                     {begin, begin}));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        frmHotelRooms list;
        list.Show();
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
        QVERIFY(list.RunOperation(1164));
        dlgOrder* f = list.LastOpened();
        QVERIFY(f && f->IsShown());
        QApplication::processEvents();
        grid::GridModel& g = *f->grdPage;
        // RowMtl may give null for a row without a line, so it is tested before the type is read.
        // Row -1 stays if nothing matches, and the check after the loop catches it before the
        // clicks use it.
        int row = -1;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (const clsMtlPtr m = RowMtl(g, r); m && m->MtlType == 6)
                row = r;
        QVERIFY2(row > 0, "the room line is listed");
        auto* view = qobject_cast<grid::GridView*>(f->Controls().Find(QStringLiteral("grdPage"))->View());
        QVERIFY(view);
        // Reads the table and not the form, so the test can tell a change that was stored from one
        // that only reached the row's object; the latter is checked separately through RowMtl.
        auto stored = [] { return Value(QStringLiteral("Hotel_XFMX"), QStringLiteral("StopJS"), QStringLiteral("ID=1")); };

        // The line chosen first: the bill form's menu is that of the current line.
        gridinput::ClickCell(view, &g, row, 2);
        // Another window in front meanwhile, as the main window comes up
        // under the messages.
        list.activateWindow();
        // A change of active window reaches the application through events, some time after the
        // request. The macro keeps processing events until it has happened, where a plain
        // comparison could fail too early.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&list));
        // The menu choice and the answer to the question are queued before the click, because menu
        // and message both run inside it and the test gets no control in between.
        popups->QueueChoice(1057);
        dialogs->QueueMsgResult(ui::vbOK);
        gridinput::ClickCell(view, &g, row, 2, Qt::RightButton);
        QVERIFY2(!popups->shown().isEmpty(), "the line menu shows");
        QVERIFY2(popups->shown().last().items.contains(QStringLiteral("停止计时")),
                 qPrintable(popups->shown().last().items.join(QLatin1Char('|'))));
        QVERIFY2(popups->problems().isEmpty(), qPrintable(popups->problems().join(QLatin1Char('|'))));
        QVERIFY2(stored() == QStringLiteral("1"), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
        // The second message is the result; the first is the question answered with OK. value()
        // gives an empty string if there is no second message, so the comparison fails cleanly
        // where an index would go out of range.
        QCOMPARE(dialogs->messages().value(1), QStringLiteral("信息修改成功!"));
        QCOMPARE(RowMtl(g, row)->StopJS, 1);
        // The messages were shown over the main window: the form is the
        // active one again.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f));

        dialogs->clear();
        popups->QueueChoice(1057);
        dialogs->QueueMsgResult(ui::vbOK);
        gridinput::ClickCell(view, &g, row, 2, Qt::RightButton);
        // last() is the newest menu. If the second click had shown none, this would still be the
        // first one, which offers 停止计时, and the check would fail.
        QVERIFY2(popups->shown().last().items.contains(QStringLiteral("重新计时")),
                 qPrintable(popups->shown().last().items.join(QLatin1Char('|'))));
        QCOMPARE(stored(), QStringLiteral("0"));
        // The flag is cleared before the unload, so the form is closed as one with no changes
        // pending.
        f->Context().Changed = false;
        f->Unload();
        list.Unload();
    }

    // A right click on a line that is not the current one: that line becomes
    // current and the menu is its own (a goods line's 停止计时 disabled, the
    // room line's enabled); 消费退单 chosen there returns the clicked line
    // and leaves the one that was current before.
    void rightClickActsOnClickedLine_data() { dbtest::AddKindRows(); }
    // First dismisses a menu on the room line, then chooses from one on the beer line. Each time
    // the tea is made current beforehand, so a menu or command that worked on the earlier line
    // would show up in the results.
    void rightClickActsOnClickedLine()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(rooms());
        QVERIFY(Exec(QStringLiteral("Update Hotel Set State=1, BillCode='SB2' Where Code='T01'")));
        const QDateTime begin = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, IsHotel, RZState, BillDate, "
                                    "BeginDate, YZDays, TotalPrice, TotalSumHK, YJMoney) Values "
                                    "(1, 'SB2', 'T01', '标准间', 1, '正在消费', ?, ?, 1, 128, 128, 0)"),
                     {begin, begin}));
        // The three lines make 100 + 20 + 8 = 128, the total given to the stay above. The beer has
        // an amount of 2, so its return can be told from a return of a single piece.
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, "
                                    "OriginPrice, Agio, CJPrice, Price, SumP, StopJS, XFDate, JSBeginDate, OrderNo) Values "
                                    "(1, 'SB2', 'T01', '主房间费', 6, 1, 1, 100, 1, 100, 100, 100, 0, ?, ?, 1), "
                                    "(2, 'SB2', 'B10', '啤酒', 0, 0, 2, 10, 1, 10, 10, 20, 0, ?, ?, 2), "
                                    "(3, 'SB2', 'T18', '茶水', 0, 0, 1, 8, 1, 8, 8, 8, 0, ?, ?, 3)"),
                     {begin, begin, begin, begin, begin, begin}));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        frmHotelRooms list;
        list.Show();
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
        QVERIFY(list.RunOperation(1164));
        dlgOrder* f = list.LastOpened();
        QVERIFY(f && f->IsShown());
        QApplication::processEvents();
        grid::GridModel& g = *f->grdPage;
        // Asks for an amount above 0 as well as the code: a returned line repeats the code with a
        // negative amount and must not be taken for the sold one. Gives -1 when there is no such
        // line.
        auto rowOf = [&g](const QString& code) {
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (const clsMtlPtr m = RowMtl(g, r); m && m->Code == code && m->Amount() > 0)
                    return r;
            return -1;
        };
        // These row numbers hold only until the return at the end, which puts a new line behind
        // the beer and moves the tea down by one. They are not used after that.
        const int room = rowOf(QStringLiteral("T01")), beer = rowOf(QStringLiteral("B10")), tea = rowOf(QStringLiteral("T18"));
        QVERIFY2(room > 0 && beer > 0 && tea > 0, "the three lines are listed");
        auto* view = qobject_cast<grid::GridView*>(f->Controls().Find(QStringLiteral("grdPage"))->View());
        QVERIFY(view);
        // The entries are joined by a bar, and a disabled one ends in "(x)". An empty string
        // stands for no menu shown yet.
        auto lastMenu = [&popups] { return popups->shown().isEmpty() ? QString() : popups->shown().last().items.join(u'|'); };

        gridinput::ClickCell(view, &g, tea, 2);
        QCOMPARE(g.Row(), tea);
        // On the room line: its own menu, 停止计时 offered.
        popups->QueueDismiss();
        gridinput::ClickCell(view, &g, room, 2, Qt::RightButton);
        // The right click alone has moved the current row from the tea to the room, although the
        // menu was dismissed.
        QCOMPARE(g.Row(), room);
        // The plain name is also part of the disabled entry's text, so finding it is not enough;
        // the form with "(x)" must be ruled out as well.
        QVERIFY2(lastMenu().contains(QStringLiteral("停止计时")) && !lastMenu().contains(QStringLiteral("停止计时(x)")),
                 qPrintable(lastMenu()));

        // Back on the tea, then the beer's menu: 停止计时 disabled, 消费退单 returns the beer.
        gridinput::ClickCell(view, &g, tea, 2);
        // 11 is the number of 消费退单 in the line menu. It is queued ahead because the menu is
        // answered while the click runs.
        popups->QueueChoice(11);
        gridinput::ClickCell(view, &g, beer, 2, Qt::RightButton);
        QVERIFY2(lastMenu().contains(QStringLiteral("停止计时(x)")), qPrintable(lastMenu()));
        QVERIFY2(popups->problems().isEmpty(), qPrintable(popups->problems().join(u'|')));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        QStringList lines;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (const clsMtlPtr m = RowMtl(g, r); m && !m->Code.isEmpty())
                lines << QStringLiteral("%1 %2 %3").arg(m->Code, rt::NumText(m->Amount()), m->Remark);
        // The return does not delete anything: the beer keeps its 2 and is marked 已退单, and a new
        // line of -2 marked 退单 follows, so the two cancel out. The tea, current before the click,
        // stays as it was. Lines without a remark end in the space of the pattern.
        QCOMPARE(lines, (QStringList{QStringLiteral("T01 1 "), QStringLiteral("B10 2 已退单"), QStringLiteral("B10 -2 退单"),
                                     QStringLiteral("T18 1 ")}));
        f->Context().Changed = false;
        f->Unload();
        list.Unload();
    }

    // On a set as made new the administrator authorises out of the box: the
    // gift from the line menu with Admin and his empty password gives the
    // line away, and so does a signed check-out; a user without the right
    // of the user editor gives nothing away and his signature is refused.
    void administratorAuthorisesOnNewSet_data() { dbtest::AddKindRows(); }
    // Takes the same two users through two places that ask for authority, the gift in the line
    // menu and the signature at check-out. The clerk goes first each time, so the refusal is seen
    // on untouched data and Admin then succeeds on the same line and the same stay.
    void administratorAuthorisesOnNewSet()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(rooms());
        // The clerk is given a correct password, stored encoded as the program expects it. His
        // refusals therefore come from the missing right and not from a failed login.
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd, IsGroup) Values (60, 1, 60, 'Clerk', ?, 0)"),
                     {EncodePwd(QStringLiteral("c1"))}));
        QVERIFY(Exec(QStringLiteral("Update Hotel Set State=1, BillCode='SB4' Where Code='T01'")));
        const QDateTime begin = QDateTime::currentDateTime().addSecs(-600);
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, IsHotel, RZState, BillDate, "
                                    "BeginDate, YZDays, TotalPrice, TotalSumHK, YJMoney) Values "
                                    "(1, 'SB4', 'T01', '标准间', 1, '正在消费', ?, ?, 1, 0, 0, 30)"),
                     {begin, begin}));
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, "
                                    "OriginPrice, Agio, CJPrice, Price, SumP, StopJS, XFDate, OrderNo) Values "
                                    "(1, 'SB4', 'B10', '啤酒', 0, 0, 2, 10, 1, 10, 10, 20, 0, ?, 1), "
                                    "(2, 'SB4', 'T18', '茶水', 0, 0, 1, 80, 1, 80, 80, 80, 0, ?, 2)"),
                     {begin, begin}));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        frmHotelRooms list;
        list.Show();

        // The gifts from the line menu, answered in the supervisor box.
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
        QVERIFY(list.RunOperation(1164));
        dlgOrder* f = list.LastOpened();
        QVERIFY(f && f->IsShown());
        QApplication::processEvents();
        grid::GridModel& g = *f->grdPage;
        auto* view = qobject_cast<grid::GridView*>(f->Controls().Find(QStringLiteral("grdPage"))->View());
        QVERIFY(view);
        // Amount, price and remark of the first line with the code, as one string: "1 80 " for the
        // tea before the gift, "1 0 赠" after it. The amount stays and only the price falls to 0.
        auto lineText = [&g](const QString& code) {
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (const clsMtlPtr m = RowMtl(g, r); m && m->Code == code)
                    return QStringLiteral("%1 %2 %3").arg(rt::NumText(m->Amount()), rt::NumText(m->CJPrice()), m->Remark);
            return QStringLiteral("<none>");
        };
        auto rowOf = [&g](const QString& code) {
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (const clsMtlPtr m = RowMtl(g, r); m && m->Code == code)
                    return r;
            return -1;
        };
        // Counts how often the supervisor box came up. Without it, a gift refused before anyone
        // was asked would look the same as the clerk's refusal.
        int boxes = 0;
        // Gives one line away as the given user. The hook must be in place before the click, since
        // the box is modal and opens inside it; the hook fills it in and presses OK, and is
        // removed when the lambda returns.
        auto gift = [&](const QString& code, const QString& user, const QString& pwd) {
            forms::ModalHookScope hook([&](forms::Form& form) {
                // The hook may be called for other modal forms too; those are left alone.
                auto* d = qobject_cast<dlgInput*>(&form);
                if (!d)
                    return;
                ++boxes;
                // The user is chosen by name, so the test does not depend on the order in which
                // the users are listed.
                for (int i = 0; i < d->cmbField->ListCount(); ++i)
                    if (d->cmbField->List(i) == user)
                        d->cmbField->SetListIndex(i);
                controlinput::typeInto(d->txtEdit, pwd);
                controlinput::click(d->cmdOK);
            });
            popups->QueueChoice(4);
            gridinput::ClickCell(view, &g, rowOf(code), 2, Qt::RightButton);
        };
        gift(QStringLiteral("T18"), QStringLiteral("Clerk"), QStringLiteral("c1"));
        QCOMPARE(boxes, 1);
        // The box was answered with a valid login, yet the line still has its price of 80 and no
        // remark.
        QCOMPARE(lineText(QStringLiteral("T18")), QStringLiteral("1 80 "));
        gift(QStringLiteral("T18"), QStringLiteral("Admin"), QString());
        QCOMPARE(boxes, 2);
        QVERIFY2(popups->problems().isEmpty(), qPrintable(popups->problems().join(u'|')));
        // The messages have not been cleared since the form opened, so this covers both gifts: the
        // clerk's refusal puts up no message either.
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(lineText(QStringLiteral("T18")), QStringLiteral("1 0 赠"));
        QCOMPARE(lineText(QStringLiteral("B10")), QStringLiteral("2 10 "));
        // The gifts were only needed for the checks above, so the form is closed as unchanged
        // before the check-outs begin.
        f->Context().Changed = false;
        f->Unload();

        // The check-out with 20 signed: the clerk is refused, Admin passes.
        auto checkOut = [&](const QString& user, const QString& pwd) -> dlgOrder* {
            // Opens the check-out, signs 20 as the given user and presses F8. It returns null only
            // if the form or its panel did not come up; otherwise it returns the form, accepted or
            // not, and the caller judges by the messages and tables.
            list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
            if (!list.RunOperation(1166))
                return nullptr;
            dlgOrder* co = list.LastOpened();
            if (!co || !co->IsShown())
                return nullptr;
            HotelFormState* s = HotelStateOf(*co);
            if (!s || !s->chkFkType[0])
                return nullptr;
            QApplication::processEvents();
            controlinput::click(s->chkFkType[0]);
            controlinput::typeInto(s->txtQDMoney, QStringLiteral("20"));
            controlinput::typeInto(s->txtUser, user);
            // The password box may be absent, in which case only the name is entered.
            if (s->txtPwd)
                controlinput::typeInto(s->txtPwd, pwd);
            controlinput::click(s->cmdOK);
            controlinput::typeInto(field(*co, "BKZFMoney"), QStringLiteral("100"));
            // F8 may ask several questions on the way, so a few answers of Yes are queued in
            // advance. Not all of them need be used.
            for (int i = 0; i < 4; ++i)
                dialogs->QueueMsgResult(ui::vbYes);
            // The result is ignored on purpose of the two callers: one expects a refusal and the
            // other a check-out.
            co->CmdBars->PressKey(ui::vbKeyF8);
            return co;
        };
        dialogs->clear();
        dlgOrder* refused = checkOut(QStringLiteral("Clerk"), QStringLiteral("c1"));
        QVERIFY(refused);
        QVERIFY2(dialogs->messages().contains(QStringLiteral("用户Clerk没有签单的权限！")),
                 qPrintable(dialogs->messages().join(u'|')));
        // A refused signature must stop the whole check-out: there is no receipt, and the room is
        // still occupied. The second attempt depends on that, as it checks out the same stay.
        QCOMPARE(Count(QStringLiteral("Hotel_SFB")), 0);
        QCOMPARE(Value(QStringLiteral("Hotel"), QStringLiteral("State"), QStringLiteral("Code='T01'")), QStringLiteral("1"));
        // A refused form normally stays open. It is closed as unchanged here so that the next
        // check-out opens on a form of its own.
        if (refused->IsLoaded()) {
            refused->Context().Changed = false;
            refused->Unload();
        }
        dialogs->clear();
        dlgOrder* signedOut = checkOut(QStringLiteral("Admin"), QString());
        QVERIFY(signedOut);
        // Looks for the word for a right in all messages together, so a refusal in other wording
        // is caught too. Other messages are allowed.
        QVERIFY2(!dialogs->messages().join(u'|').contains(QStringLiteral("权限")), qPrintable(dialogs->messages().join(u'|')));
        QVERIFY2(Count(QStringLiteral("Hotel_SFB")) == 1, qPrintable(dialogs->messages().join(u'|')));
        // The helper wants a condition, and 1=1 takes any row; the count just before has shown
        // that there is only one.
        QCOMPARE(rt::Val(Value(QStringLiteral("Hotel_SFB"), QStringLiteral("QDMoney"), QStringLiteral("1=1"))), 20.0);
        if (signedOut->IsLoaded()) {
            signedOut->Context().Changed = false;
            signedOut->Unload();
        }
        list.Unload();
    }

    // 快速结账 and 费用开支 with a room chosen in the list: neither takes the
    // room (the bill would count as its consumption); the expense's fee tool
    // bar is there to add its lines.
    void noResourceBills_data() { dbtest::AddKindRows(); }
    // Both operations start with T01 selected, and the form must ignore it. The quick bill, 1180,
    // is then simply closed, while the expense, 1194, is filled in with two fee lines and stored.
    void noResourceBills()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(rooms());
        ui::ScriptedDialogsScope dialogs;
        frmHotelRooms list;
        list.Show();
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
        // The numbers are long, the type of MsgID, because QCOMPARE wants both sides to have the
        // same type.
        for (long msg : {1180L, 1194L}) {
            QVERIFY(list.RunOperation(msg));
            dlgOrder* f = list.LastOpened();
            QVERIFY(f && f->IsShown());
            QCOMPARE(f->Context().MsgID, msg);
            HotelFormState* s = HotelStateOf(*f);
            QVERIFY(s);
            QVERIFY2(s->working->Code.isEmpty(), qPrintable(s->working->Code));
            QVERIFY(!f->lblFlag->Caption().contains(QStringLiteral("T01")));
            if (msg == 1194) {
                // A fee line added and its amount typed: the header's amount follows.
                QVERIFY(f->tbrProp->Visible());
                QVERIFY(f->tbrProp->ClickButton(QStringLiteral("Add")));
                grid::GridModel& g = *f->grdPage;
                QCOMPARE(g.Rows() - g.FixedRows(), 1);
                auto* view = qobject_cast<grid::GridView*>(f->Controls().Find(QStringLiteral("grdPage"))->View());
                QVERIFY(view);
                gridinput::ClickCell(view, &g, g.FixedRows(), g.ColIndex(QStringLiteral("BCSFMoney")));
                gridinput::TypeIntoCell(view, QStringLiteral("120.5"));
                // The value is checked in the cell first, then in the header and the totals row,
                // so a failure shows how far the amount got.
                QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("BCSFMoney"))), QStringLiteral("120.5"));
                QCOMPARE(fieldText(*f, "TotalPrice"), QStringLiteral("120.5"));
                // The fee grid's totals row sums the amounts, a second line included.
                const int money = g.ColIndex(QStringLiteral("BCSFMoney"));
                // The totals grid is read with the column number of the fee grid, so it must have
                // at least that many columns.
                QVERIFY(money < f->grdSum->Cols());
                QCOMPARE(rt::Val(f->grdSum->TextMatrix(0, money)), 120.5);
                QVERIFY(f->tbrProp->ClickButton(QStringLiteral("Add")));
                QCOMPARE(g.Rows() - g.FixedRows(), 2);
                gridinput::ClickCell(view, &g, g.FixedRows() + 1, money);
                gridinput::TypeIntoCell(view, QStringLiteral("30"));
                // 120.5 + 30 = 150.5: the second line is added to the sum and does not replace it.
                // The header's TotalPrice must follow to the same figure.
                QCOMPARE(rt::Val(f->grdSum->TextMatrix(0, money)), 150.5);
                QCOMPARE(fieldText(*f, "TotalPrice"), QStringLiteral("150.5"));
                gridinput::ClickCell(view, &g, g.FixedRows(), g.ColIndex(QStringLiteral("FeeType")));
                gridinput::TypeIntoCell(view, QStringLiteral("办公费"));
                gridinput::ClickCell(view, &g, g.FixedRows(), g.ColIndex(QStringLiteral("FeeName")));
                gridinput::TypeIntoCell(view, QStringLiteral("打印纸"));
                // Read before F8, as the form is gone once the bill is stored.
                const QString bill = f->txtCode->Text();
                QVERIFY(f->CmdBars->PressKey(ui::vbKeyF8));
                QVERIFY2(!f->IsLoaded(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
                // Only the first line has a type and a name. The condition above 100 picks it out,
                // since 120.5 passes and the 30 of the second line does not.
                QCOMPARE(Value(QStringLiteral("JXC_SFDetail"), QStringLiteral("FeeName"), QStringLiteral("BillCode=? And BCSFMoney>100"), {bill}),
                         QStringLiteral("打印纸"));
                QCOMPARE(Value(QStringLiteral("JXC_SFDetail"), QStringLiteral("FeeType"), QStringLiteral("BillCode=? And BCSFMoney>100"), {bill}),
                         QStringLiteral("办公费"));
                QCOMPARE(rt::Val(Value(QStringLiteral("Hotel_SFB"), QStringLiteral("TotalPrice"), QStringLiteral("BillCode=?"), {bill})),
                         150.5);
                // F8 has already unloaded this form, so the closing steps below, meant for the
                // quick bill, are skipped.
                continue;
            }
            f->Context().Changed = false;
            f->Unload();
        }
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
        list.Unload();
    }

    // 合并账单: the other open room is chosen in the side list and moved with
    // ">>"; F8 asks, and the chosen room points to the stay's room.
    void mergeFromList_data() { dbtest::AddKindRows(); }
    // Opens the operation on T01, moves T02 across and confirms. The result is read from the room
    // row of T02, which gets its parent there, and then from the list, which must have been
    // reloaded.
    void mergeFromList()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(rooms());
        // The code is appended to SB, which gives the two rooms the separate bills SBT01 and
        // SBT02. Both have to be open, as it is an open room that can be merged into another.
        QVERIFY(Exec(QStringLiteral("Update Hotel Set State=1, BillCode='SB'||Code Where Code In ('T01','T02')")));
        ui::ScriptedDialogsScope dialogs;
        frmHotelRooms list;
        list.Show();
        list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
        QVERIFY(list.RunOperation(1167));
        dlgOrder* f = list.LastOpened();
        QVERIFY(f && f->IsShown());
        QVERIFY(f->cmdSelect[0] && f->cmdSelect[0]->Visible());
        grid::GridModel& left = *f->grdLeft;
        const int codeCol = left.ColIndex(QStringLiteral("Code"));
        int row = -1;
        for (int r = left.FixedRows(); r < left.Rows(); ++r)
            if (left.TextMatrix(r, codeCol) == QStringLiteral("T02"))
                row = r;
        QVERIFY2(row > 0, "the other open room is a candidate");
        // The stay's own room must not be offered, or it could be made its own parent.
        for (int r = left.FixedRows(); r < left.Rows(); ++r)
            QVERIFY(left.TextMatrix(r, codeCol) != QStringLiteral("T01"));
        // The move button works on the selected row, so the candidate is selected first; one row
        // must then stand in the right-hand grid.
        left.Select(row, 1);
        controlinput::click(f->cmdSelect[0]);
        QCOMPARE(f->grdPage->Rows() - f->grdPage->FixedRows(), 1);
        // Queued before the key, because the question is asked while F8 is being handled. The
        // first message recorded must be the warning that the main bill pays for the merged ones.
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(f->CmdBars->PressKey(ui::vbKeyF8));
        QVERIFY2(!f->IsLoaded(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
        QCOMPARE(dialogs->messages().value(0), QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"));
        QCOMPARE(Value(QStringLiteral("Hotel"), QStringLiteral("ParentCode"), QStringLiteral("Code='T02'")),
                 QStringLiteral("T01"));
        // The parent is stored twice, by code and by ID; 1 is the ID that rooms() gave T01.
        QCOMPARE(Value(QStringLiteral("Hotel"), QStringLiteral("ParentID"), QStringLiteral("Code='T02'")),
                 QStringLiteral("1"));
        QCOMPARE(list.grdRooms->TextMatrix(list.RowOfCode(QStringLiteral("T02")),
                                           list.grdRooms->ColIndex(QStringLiteral("ParentCode"))),
                 QStringLiteral("T01"));
        list.Unload();
    }
};

// Creates the application object that the windows need and runs the slots in the order they are
// declared. The class is declared in a source file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TstHotelFormWindow)

#include "tst_hotel_form_window.moc"

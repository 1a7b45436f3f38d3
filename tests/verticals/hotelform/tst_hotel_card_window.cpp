// The check-out panel of the bill form's hospitality mode driven with keys
// and clicks, on sets of both kinds: the clock in place of the bill date
// runs; Enter in the member number fills the guest from the member's card
// (an unknown number is told); paid from the card, the password box of the
// common input dialog asks the card's password (a wrong one refuses and
// writes nothing, the right one checks out and charges the card); the
// credit box takes digits and a point only, and once above the bill's total
// each key takes a character away; the amount paid, what is due and the
// change follow the credit typed.
#include "bills/forms/dlgOrder.h"
#include "../../bills/forms/FormTestSupport.h"
#include "../../bills/BillTestSupport.h"
#include "../../ControlInput.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "records/forms/dlgInput.h"
#include "security/CardPin.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelOps.h"
#include "verticals/clsHotel.h"
#include "verticals/forms/HotelOrder.h"
#include "verticals/forms/HotelOrderLines.h"
#include "verticals/forms/frmHotelRooms.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

using namespace billtest;

namespace {

// Room T01 in a stay (SB1, no deposit) with one tea line of 80; the member
// card C1 (王会员, 100 on it, password "Ab12").
bool servedRoomAndCard()
{
    for (const char* t : {"Hotel", "Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "Hotel_YJGL", "Hotel_Order", "Member", "Mem_Pay"})
        if (!Exec(QStringLiteral("Delete From %1").arg(QString::fromLatin1(t))))
            return false;
    const QDateTime begun = QDateTime::currentDateTime().addSecs(-600);
    return Exec(QStringLiteral("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, BillCode, ParentID, "
                               "ParentCode, PriceDay, PriceHour, PriceYJ, MinConsume) Values "
                               "(1, 1, 1, 'T01', 'T01房', '标准间', 1, 'SB1', 0, '', 100, 20, 50, 0)")) &&
           Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, IsHotel, RZState, BillDate, "
                               "BeginDate, YZDays, TotalPrice, TotalSumHK, YJMoney) Values "
                               "(1, 'SB1', 'T01', '标准间', 1, '正在消费', ?, ?, 1, 0, 0, 0)"),
                {begun, begun}) &&
           Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, "
                               "OriginPrice, Agio, CJPrice, Price, SumP, StopJS, OrderNo) Values "
                               "(1, 'SB1', 'G1', '茶水', 0, 0, 1, 80, 1, 80, 80, 80, 0, 1)")) &&
           Exec(QStringLiteral("Insert Into Member (ID, Code, Name, MemGrade, YHAgio, TotalJE, TotalJF, TotalXF, TotalXFCZK, "
                               "HomeAddress, UseFlag, Pwd) Values (1, 'C1', '王会员', '普通会员', 1, 100, 0, 0, 0, '长宁路1号', "
                               "'可用', ?)"),
                {HashCardPin(QStringLiteral("Ab12"))}) &&
           Exec(QStringLiteral("Insert Into Mem_Pay (ID, Code, ObjID, JFValue, JF) Values (1, 'CZ1', 1, 100, 0)"));
}

forms::Control* field(dlgOrder& f, const char* key)
{
    return f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(key)) : nullptr;
}

QString fieldText(dlgOrder& f, const char* key)
{
    forms::Control* c = field(f, key);
    return c ? c->Text() : QStringLiteral("<no field>");
}

// Keys typed one by one into a text box (no select-all first: the box's
// key filter sees each of them).
void typeKeys(forms::Control* box, const QString& keys)
{
    QWidget* w = box->View();
    QVERIFY(w && w->isVisible());
    w->setFocus();
    for (const QChar ch : keys)
        QTest::keyClick(w, ch.toLatin1());
    QApplication::processEvents();
}

// The receipt mode chosen in its drop-down list with the arrow keys.
void chooseMode(dlgOrder& f, const QString& mode)
{
    forms::Control* c = field(f, "SKMode");
    QVERIFY(c);
    auto* combo = qobject_cast<QComboBox*>(c->View());
    QVERIFY(combo && combo->isVisible());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != mode; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    QCOMPARE(c->Text(), mode);
}

dlgOrder* openCheckOut(frmHotelRooms& list)
{
    list.Show();
    list.grdRooms->SetRow(list.RowOfCode(QStringLiteral("T01")));
    if (!list.RunOperation(1166))
        return nullptr;
    dlgOrder* f = list.LastOpened();
    return f && f->IsShown() ? f : nullptr;
}

} // namespace

class TstHotelCardWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    HotelOrderMode m_mode;
    HotelMode* m_before = nullptr;

private slots:
    void initTestCase()
    {
        m_program.Open();
        m_before = InstallHotelMode(&m_mode);
        InstallHotelLineCommands();
        gstrHotelJF() = HotelJFDesignValues();
    }
    void cleanupTestCase()
    {
        InstallHotelMode(m_before);
        m_program.Close();
    }

    void cardCheckOut_data() { dbtest::AddKindRows(); }
    void cardCheckOut()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(servedRoomAndCard());
        ui::ScriptedDialogsScope dialogs;
        frmHotelRooms list;
        dlgOrder* f = openCheckOut(list);
        QVERIFY(f);
        HotelFormState* s = HotelStateOf(*f);
        QVERIFY(s);
        QCOMPARE(s->working->TotalPrice, 80.0);

        // The clock runs in place of the hidden bill date.
        QVERIFY(!f->dtpDate->Visible());
        forms::Control* clock = f->Controls().Find(QStringLiteral("lblDate"));
        QVERIFY(clock);
        const QDateTime at(QDate(2026, 3, 1), QTime(9, 30, 5));
        rt::FixClock(at);
        QTRY_COMPARE_WITH_TIMEOUT(clock->Caption(), QStringLiteral("时间:\r") + HotelDateText(at), 3000);
        rt::FixClock(at.addSecs(61));
        QTRY_COMPARE_WITH_TIMEOUT(clock->Caption(), QStringLiteral("时间:\r") + HotelDateText(at.addSecs(61)), 3000);
        rt::SetClock({});

        // Enter in the member number: an unknown card is told, a known one
        // fills the guest.
        forms::Control* number = field(*f, "CustomerCode");
        QVERIFY(number);
        controlinput::typeInto(number, QStringLiteral("C9"));
        number->PressKey(ui::vbKeyReturn);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("编号C9不存在，请重新输入!")});
        dialogs->clear();
        controlinput::typeInto(number, QStringLiteral("C1"));
        number->PressKey(ui::vbKeyReturn);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(fieldText(*f, "Customer"), QStringLiteral("王会员"));
        QCOMPARE(s->working->CustomerCode, QStringLiteral("C1"));
        QCOMPARE(s->working->CusAddress, QStringLiteral("长宁路1号"));

        chooseMode(*f, QStringLiteral("储值卡扣除"));
        const QStringList tables{QStringLiteral("Hotel"), QStringLiteral("Hotel_BKKD"), QStringLiteral("Hotel_SFB"),
                                 QStringLiteral("Member")};
        const QStringList before = Snapshot(tables);

        // The password box: a wrong password (letter case counts) refuses.
        QStringList asked;
        auto answer = [&asked](const QString& pwd) {
            return [&asked, pwd](forms::Form& form) {
                auto* d = qobject_cast<dlgInput*>(&form);
                if (!d)
                    return;
                asked << d->Caption() + u'|' + d->lblPrompt->Caption();
                controlinput::typeInto(d->txtEdit, pwd);
                controlinput::click(d->cmdOK);
            };
        };
        {
            forms::ModalHookScope hook(answer(QStringLiteral("ab12")));
            QVERIFY(f->CmdBars->PressKey(ui::vbKeyF8));
        }
        QCOMPARE(asked, QStringList{QStringLiteral("请输入密码|输入正确的密码才能从储值卡扣除！")});
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("密码不正确，请重新输入,无法结账!")});
        QVERIFY(f->IsLoaded());
        QCOMPARE(Snapshot(tables), before);

        // The right one checks out and charges the card.
        dialogs->clear();
        {
            forms::ModalHookScope hook(answer(QStringLiteral("Ab12")));
            QVERIFY(f->CmdBars->PressKey(ui::vbKeyF8));
        }
        QVERIFY2(!f->IsLoaded(), qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(Value(QStringLiteral("Hotel_SFB"), QStringLiteral("SKMode"), QStringLiteral("JSState='已结账'")),
                 QStringLiteral("储值卡扣除"));
        QCOMPARE(Value(QStringLiteral("Hotel_SFB"), QStringLiteral("CustomerCode"), QStringLiteral("JSState='已结账'")),
                 QStringLiteral("C1"));
        QCOMPARE(rt::Val(Value(QStringLiteral("Member"), QStringLiteral("TotalJE"), QStringLiteral("Code='C1'"))), 20.0);
        QCOMPARE(Value(QStringLiteral("Hotel_BKKD"), QStringLiteral("RZState"), QStringLiteral("BillCode='SB1'")),
                 QStringLiteral("已经离店"));
        list.Unload();
    }

    // The credit box (挂账 ticked): the total itself is taken; beyond it each
    // key takes the last character away; only digits and "." are typed. The
    // amount paid and what is due show the total less the credit; the change
    // follows the amount paid.
    void creditBox_data() { dbtest::AddKindRows(); }
    void creditBox()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(servedRoomAndCard());
        ui::ScriptedDialogsScope dialogs;
        frmHotelRooms list;
        dlgOrder* f = openCheckOut(list);
        QVERIFY(f);
        HotelFormState* s = HotelStateOf(*f);
        QVERIFY(s && s->chkFkType[1]);
        controlinput::click(s->chkFkType[1]); // 挂账
        QVERIFY(s->frameGZ->Visible());
        QCOMPARE(s->txtGZMoney->Text(), QStringLiteral("80"));

        struct Case {
            const char* keys; // typed into the emptied box
            const char* box;  // what it then holds
            const char* due;  // 实付金额 and 应付金额
        };
        const Case cases[] = {
            {"80", "80", "0"},       // the whole total on credit
            {"0", "0", "80"},        // nothing on credit: the total less the deposit
            {"951", "9", "71"},      // 95 is above 80: the 1 takes the 5 away
            {"12.5", "12.5", "67.5"}, // a point is typed
            {"3a-x", "3", "77"},     // letters and the minus are swallowed
        };
        for (const Case& k : cases) {
            s->txtGZMoney->SetText(QString());
            typeKeys(s->txtGZMoney, QString::fromLatin1(k.keys));
            const QString at = QString::fromLatin1(k.keys);
            QVERIFY2(s->txtGZMoney->Text() == QString::fromLatin1(k.box), qPrintable(at + u' ' + s->txtGZMoney->Text()));
            QCOMPARE(s->working->GZMoney, rt::Val(QString::fromLatin1(k.box)));
            QVERIFY2(fieldText(*f, "BKZFMoney") == QString::fromLatin1(k.due), qPrintable(at + u' ' + fieldText(*f, "BKZFMoney")));
            QVERIFY2(fieldText(*f, "SSMoney") == QString::fromLatin1(k.due), qPrintable(at + u' ' + fieldText(*f, "SSMoney")));
            QCOMPARE(fieldText(*f, "ZLMoney"), QStringLiteral("0"));
        }
        // More paid than due: the change.
        s->txtGZMoney->SetText(QString());
        typeKeys(s->txtGZMoney, QStringLiteral("30"));
        controlinput::typeInto(field(*f, "BKZFMoney"), QStringLiteral("60"));
        QCOMPARE(fieldText(*f, "ZLMoney"), QStringLiteral("10"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        f->Unload();
        list.Unload();
    }
};

QTEST_MAIN(TstHotelCardWindow)

#include "tst_hotel_card_window.moc"

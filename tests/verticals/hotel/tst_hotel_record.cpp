// The stay record: the amount to collect, the change, the signed discount and
// the unit price; the row transfer both ways (conversions, the columns it
// never writes, dates filled when empty) on a detached row and on the stay
// tables of both kinds; resources read by code; Clone; the header controls.
#include "HotelSupport.h"
#include "TestSupport.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "verticals/HotelTables.h"
#include "verticals/HotelTexts.h"
#include "verticals/clsHotel.h"
#include "controls/ValueLists.h"
#include <variant>

namespace {

// Moves values through a clsHotel and checks each result against figures worked out by hand. The
// cases work on records alone, on a detached row from rowOf, on controls held by a Header, or on
// an opened set. They share the clock: initTestCase fixes it at this moment, 2026-03-14 10:30:00,
// and the bill code, stay dates and hold times expected below are counted from it, so changing it
// means reworking those texts.
const QDateTime Now0(QDate(2026, 3, 14), QTime(10, 30, 0));

// Builds one row in memory without any set. Names and values pair up by position, so there may be
// no more values than names. The row returned is still the added one, with no Update called, and
// the caller hands it straight to Serial.
db::RecordsetPtr rowOf(const QStringList& names, const QVariantList& values)
{
    // Variant columns let a text, a number or an empty QVariant stand in the row as given, so the
    // conversions under test are those of the record.
    QList<db::Recordset::FieldDef> defs;
    for (const QString& n : names)
        defs.append({n, db::adVariant});
    // The fields can only be filled once AddNew has made a current row.
    auto rs = db::Recordset::CreateDetached(defs);
    rs->AddNew();
    for (int i = 0; i < values.size(); ++i)
        rs->SetValue(i, values[i]);
    return rs;
}

using Member = std::variant<QString clsHotel::*, long clsHotel::*, double clsHotel::*, bool clsHotel::*>;

// Every member of the record, for the copy test.
const QList<Member>& allMembers()
{
    using C = clsHotel;
    // The list is kept by hand, so a member added to clsHotel is covered by the copy test only
    // after it is entered here. The position counts too: Code stands eighth, and
    // cloneCopiesEveryMember expects the text "v8" for it, so an insertion before it changes that
    // expectation.
    static const QList<Member> m = {
        &C::ID, &C::OrderType, &C::ObjID, &C::OrderNo, &C::ParentID, &C::ParentCode, &C::BillCode, &C::Code, &C::Name,
        &C::GroupName, &C::State, &C::RoomTel, &C::GateKeyCode, &C::Address, &C::ForeColor, &C::BackColor,
        &C::BeginDate, &C::EndDate, &C::YZDays, &C::XZDays, &C::YDLKDate, &C::BillMan, &C::BillDate, &C::RemainTimes,
        &C::RZState, &C::AutoCancel, &C::OutDepartMent, &C::InDepartMent, &C::Remark, &C::FlagF, &C::ZLMoney,
        &C::EmpMan, &C::OrderCaption, &C::MinConsume, &C::MaxMans, &C::PriceDay, &C::PriceHalf, &C::PriceHour,
        &C::PriceYJ, &C::OriginPrice, &C::Price, &C::AmountBed, &C::CanHourJF, &C::TotalSumHK, &C::TotalPrice,
        &C::InvoiceFlag, &C::YJMoney, &C::DJQMoney, &C::mSSMoney, &C::QDMoney, &C::SKMoney, &C::mYHMoney,
        &C::BKZFMoney, &C::JSState, &C::mbTYJ, &C::HourJF, &C::SKMode, &C::FKMode, &C::Sex, &C::CusSource,
        &C::CusType, &C::CusGrade, &C::CusArea, &C::Grade, &C::CustomerCode, &C::Customer, &C::CorpName,
        &C::CusCount, &C::CusAddress, &C::Tel, &C::IDClass, &C::IDNumber, &C::IDCard, &C::AgioType, &C::Agio,
        &C::Cess, &C::ChangeType, &C::InOutType, &C::InvoiceType, &C::ZZCXType, &C::TotalJF, &C::InCK, &C::OutCK,
        &C::InAccount, &C::OutAccount, &C::RateType, &C::IsHotel, &C::FJCount, &C::IsKTV, &C::Custom1, &C::Custom2,
        &C::Custom3, &C::Custom4, &C::Custom5, &C::GZMoney,
    };
    return m;
}

// A bare form with its own control collection, enough for SerialControls to work on. The
// collection is bound to the form in the constructor body, when both already exist.
struct Header : forms::Form {
    Header() : forms::Form(QStringLiteral("dlgOrder")) { items.SetForm(this); }
    ControlItems items;
    int n = 0;
    // Adds a control for a field and finds it again by that field, so a field should be added once
    // per Header. The order of the calls is the order in which the controls join the collection,
    // which controlsStrictNumberFails relies on.
    ControlItem* add(int kind, const QString& field)
    {
        // The counter sets the top edge: the first control lies at 0, the second at 300, the third
        // at 600.
        items.AddCtrl(kind, field, QString(), 0, 300 * n++, 1000, 300);
        ControlItem* it = items.GetItem(field);
        Q_ASSERT(it);
        return it;
    }
};

} // namespace

// Qt Test runs the private slots as cases, with initTestCase before them and cleanupTestCase
// after. A slot ending in _data fills the table for the case of the same name, which then runs
// once per row.
class TstHotelRecord : public QObject {
    Q_OBJECT
    hoteltest::Sets m_sets;
    // Supplies sets that start without the hospitality tables, which olderSetGetsTheTables needs.
    dbtest::Scratch m_scratch;

private slots:
    // Must come before any case that reads the time, or the expected dates would depend on when
    // the test is run.
    void initTestCase() { rt::FixClock(Now0); }
    void cleanupTestCase()
    {
        // Closes the sets held by the member, then replaces the fixed clock with an empty one.
        m_sets.close();
        rt::SetClock({});
    }

    // Three members start at one, not zero: a stay is one day for one guest at factor 1.
    // rowInConversions builds on the initial YZDays of 1 to tell a value that was not taken from
    // one read as 0.
    void initialValues()
    {
        const clsHotel h;
        QCOMPARE(h.YZDays, 1L);
        QCOMPARE(h.Agio, 1.0);
        QCOMPARE(h.CusCount, 1L);
        QCOMPARE(h.IsKTV, false);
        QCOMPARE(h.TotalPrice, 0.0);
        QVERIFY(h.BeginDate.isEmpty());
    }

    // The third column is the flag put into mbTYJ, and gz is the charged amount. Whole numbers
    // carry the L suffix because the column type is long and Qt Test insists on the exact type.
    void amountToCollect_data()
    {
        QTest::addColumn<QString>("jsState");
        QTest::addColumn<QString>("skMode");
        QTest::addColumn<long>("tyj");
        QTest::addColumn<double>("gz");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("yj");
        QTest::addColumn<double>("expected");
        QTest::newRow("cancelled") << "退单" << "" << 0L << 50.0 << 500.0 << 100.0 << 0.0;
        QTest::newRow("free") << "免费" << "" << 1L << 50.0 << 500.0 << 100.0 << 0.0;
        // With no charged amount the answer is 0, even though the bill less the deposit would
        // leave 500 - 200 = 300.
        QTest::newRow("charged, nothing charged") << "挂账" << "" << 0L << 0.0 << 500.0 << 200.0 << 0.0;
        // Bill less charged amount less deposit: 500 - 100 - 200 = 200. In the next row the flag
        // is 1, the deposit no longer counts, and 500 - 100 = 400 is left.
        QTest::newRow("charged, deposit kept") << "挂账" << "" << 0L << 100.0 << 500.0 << 200.0 << 200.0;
        QTest::newRow("charged, deposit refunded") << "挂账" << "" << 1L << 100.0 << 500.0 << 200.0 << 400.0;
        // The result is not cut off at zero: 300 - 500 = -200 is money due back to the guest. The
        // row after it has the flag set and gives the same, so the flag matters for the charged
        // state but not here.
        QTest::newRow("deposit exceeds the bill") << "" << "现金" << 0L << 0.0 << 300.0 << 500.0 << -200.0;
        QTest::newRow("refund flag changes nothing") << "" << "现金" << 1L << 0.0 << 300.0 << 500.0 << -200.0;
        QTest::newRow("paid free") << "" << "免费" << 0L << 0.0 << 300.0 << 100.0 << 0.0;
        // 100.125 is held exactly in binary, so this is a true half; it goes to the even digit,
        // 100.12, where rounding up would give 100.13.
        QTest::newRow("settled, to 2 places") << "已结账" << "" << 0L << 0.0 << 100.125 << 0.0 << 100.12;
    }
    void amountToCollect()
    {
        QFETCH(QString, jsState);
        QFETCH(QString, skMode);
        QFETCH(long, tyj);
        QFETCH(double, gz);
        QFETCH(double, total);
        QFETCH(double, yj);
        QFETCH(double, expected);
        clsHotel h;
        h.JSState = jsState;
        h.SKMode = skMode;
        h.mbTYJ = tyj;
        h.GZMoney = gz;
        h.TotalPrice = total;
        h.YJMoney = yj;
        // QCOMPARE allows doubles a tiny relative difference, but against an expected 0 that
        // allowance is nil, so the rows expecting 0 demand exactly 0.
        QCOMPARE(h.SSMoney(), expected);
    }

    void prepaidAndSignedAmountsReduceWhatIsCollected()
    {
        // Deposit, signed amount and voucher-like DJQMoney all come off the total: 500 - 100 - 50
        // - 20 = 330. SSMoney() also stores its answer in mSSMoney, so the call changes the
        // record. The change is then what was paid above that: 400 - 330 = 70.
        clsHotel h;
        h.TotalPrice = 500;
        h.YJMoney = 100;
        h.QDMoney = 50;
        h.DJQMoney = 20;
        QCOMPARE(h.SSMoney(), 330.0);
        QCOMPARE(h.mSSMoney, 330.0);
        h.BKZFMoney = 400;
        QCOMPARE(h.GetZLMoney(), 70.0);
        // SSMoney() is not called on this record first, yet the change is 100 - 88.5 = 11.5 and
        // not the full 100, so GetZLMoney() does not depend on an earlier call.
        clsHotel z;
        z.TotalPrice = 88.5;
        z.BKZFMoney = 100;
        QCOMPARE(z.GetZLMoney(), 11.5);
    }

    // The discount is what the guest was let off: a surcharge (the amount
    // receivable above the list total) reads negative, never as a discount,
    // and writing back what was read restores the amount receivable.
    void discountIsSigned()
    {
        // The discount is TotalSumHK less TotalPrice, and SetYHMoney turns that round to set
        // TotalPrice. Writing back -20 gives 100 - (-20) = 120, and writing 15 gives 100 - 15 =
        // 85.
        clsHotel h;
        h.TotalSumHK = 100;
        h.TotalPrice = 80;
        QCOMPARE(h.YHMoney(), 20.0);
        h.TotalPrice = 120;
        QCOMPARE(h.YHMoney(), -20.0);
        h.SetYHMoney(h.YHMoney());
        QCOMPARE(h.TotalPrice, 120.0);
        h.SetYHMoney(15);
        QCOMPARE(h.TotalPrice, 85.0);
        QCOMPARE(h.mYHMoney, 15.0);
        // 0.125 is another exact half in binary, so the rounding rule alone decides between 0.12
        // and 0.13.
        h.TotalSumHK = 0.125;
        h.TotalPrice = 0;
        QCOMPARE(h.YHMoney(), 0.12); // halves to even
    }

    // HourJF picks the list price: 0 takes the day price of 200, 1 the hour price of 30. Price is
    // that times the factor, 200 * 0.8 = 160. A factor of 0 counts as not given, so the price
    // stays 200 and does not drop to nothing.
    void unitPrice_data()
    {
        QTest::addColumn<long>("hourJF");
        QTest::addColumn<double>("agio");
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("price");
        QTest::newRow("day price with a discount") << 0L << 0.8 << 200.0 << 160.0;
        QTest::newRow("no factor is no discount") << 0L << 0.0 << 200.0 << 200.0;
        QTest::newRow("hourly") << 1L << 1.0 << 30.0 << 30.0;
    }
    // The three list prices all differ, so taking the wrong one shows at once in OriginPrice,
    // which holds the price before the factor.
    void unitPrice()
    {
        QFETCH(long, hourJF);
        QFETCH(double, agio);
        QFETCH(double, origin);
        QFETCH(double, price);
        clsHotel h;
        h.PriceDay = 200;
        h.PriceHalf = 120;
        h.PriceHour = 30;
        h.HourJF = hourJF;
        h.Agio = agio;
        h.UpdatePrice();
        QCOMPARE(h.OriginPrice, origin);
        QCOMPARE(h.Price, price);
    }

    // The bill code is the resource code followed by the clock as two digits each of year, month,
    // day, hour, minute and second: 101, 260314, 103000. It is both returned and stored. HasXHSJ
    // answers in days as text: from 22:30 to 10:30 next morning is 12 hours, so "0.5".
    void billCodeFromCodeAndClock()
    {
        clsHotel h;
        h.Code = QStringLiteral("101");
        QCOMPARE(h.GenNewBillCode(), QStringLiteral("101260314103000"));
        QCOMPARE(h.BillCode, QStringLiteral("101260314103000"));
        h.BeginDate = QStringLiteral("2026-03-13 22:30:00");
        QCOMPARE(h.HasXHSJ(), QStringLiteral("0.5"));
    }

    // Each value goes into a whole-number and a floating-point member, so one row shows both
    // conversions. Text is read up to the first character that is no number, so "7abc" gives 7 and
    // "abc" gives 0, and halves go to the even neighbour.
    void rowInConversions_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<long>("whole");
        QTest::addColumn<double>("number");
        QTest::newRow("half down to even") << QVariant(QStringLiteral("12.5")) << 12L << 12.5;
        QTest::newRow("half up to even") << QVariant(QStringLiteral("13.5")) << 14L << 13.5;
        QTest::newRow("leading number") << QVariant(QStringLiteral("7abc")) << 7L << 7.0;
        QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << 0L << 0.0;
        // A null is taken as 0 and replaces the initial 1; it does not leave the member alone as a
        // value that is too large does.
        QTest::newRow("null") << QVariant() << 0L << 0.0;
        QTest::newRow("too large for a whole number") << QVariant(QStringLiteral("1e12")) << 1L << 1e12;
    }
    void rowInConversions()
    {
        QFETCH(QVariant, value);
        QFETCH(long, whole);
        QFETCH(double, number);
        // The odd spelling totalPRICE still reaches TotalPrice, so column names match whatever
        // their case. Code comes last on purpose: it can only be filled if the row is read on past
        // a value that did not fit.
        auto rs = rowOf({QStringLiteral("YZDays"), QStringLiteral("totalPRICE"), QStringLiteral("Code")},
                        {value, value, QStringLiteral("101")});
        clsHotel h;
        h.Serial(true, *rs);
        QCOMPARE(h.YZDays, whole); // a value that does not fit leaves the initial 1
        QCOMPARE(h.TotalPrice, number);
        QCOMPARE(h.Code, QStringLiteral("101")); // the columns after a failed one still load
    }

    // Loading passes over the computed amounts, over XZDays and CusArea, and over a name the
    // record does not know. GateKeyCode and SKMoney stand at the end and are taken, so a skipped
    // column does not end the loading. These two are read from a row but not written to one, as
    // the next case shows.
    void rowInLeavesComputedAndUnknownColumns()
    {
        auto rs = rowOf({QStringLiteral("ZLMONEY"), QStringLiteral("ssmoney"), QStringLiteral("YhMoney"),
                         QStringLiteral("XZDays"), QStringLiteral("CusArea"), QStringLiteral("Whatever"),
                         QStringLiteral("GateKeyCode"), QStringLiteral("SKMoney")},
                        {5, 6, 7, 3, QStringLiteral("国内"), 1, QStringLiteral("K9"), 12.5});
        clsHotel h;
        h.Serial(true, *rs);
        QCOMPARE(h.ZLMoney, 0.0);
        QCOMPARE(h.mSSMoney, 0.0);
        QCOMPARE(h.mYHMoney, 0.0);
        QCOMPARE(h.XZDays, 0L);
        QVERIFY(h.CusArea.isEmpty());
        QCOMPARE(h.GateKeyCode, QStringLiteral("K9"));
        QCOMPARE(h.SKMoney, 12.5);
    }

    void rowOutNeverWritesTheReadOnlyMembers()
    {
        // The first four columns start null and must still be null afterwards, although the record
        // holds values for them. PriceYJ is written, and the two computed amounts are worked out
        // at that moment: 280 - 100 = 180 to collect and 300 - 280 = 20 discount.
        auto rs = rowOf({QStringLiteral("GateKeyCode"), QStringLiteral("SKMoney"), QStringLiteral("BKZFMoney"),
                         QStringLiteral("ZLMoney"), QStringLiteral("PriceYJ"), QStringLiteral("SSMoney"),
                         QStringLiteral("YHMoney"), QStringLiteral("EndDate"), QStringLiteral("BillDate")},
                        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                         QStringLiteral("keep"), QStringLiteral("keep too")});
        clsHotel h;
        h.GateKeyCode = QStringLiteral("K1");
        h.SKMoney = 10;
        h.BKZFMoney = 20;
        h.ZLMoney = 30;
        h.PriceYJ = 200;
        // EndDate and BillDate are left empty on the record, and the row then keeps the texts it
        // already had.
        h.TotalSumHK = 300;
        h.TotalPrice = 280;
        h.YJMoney = 100;
        h.Serial(false, *rs);
        QVERIFY(rs->IsNull(QStringLiteral("GateKeyCode")));
        QVERIFY(rs->IsNull(QStringLiteral("SKMoney")));
        QVERIFY(rs->IsNull(QStringLiteral("BKZFMoney")));
        QVERIFY(rs->IsNull(QStringLiteral("ZLMoney")));
        QCOMPARE(rs->Value(QStringLiteral("PriceYJ")).toDouble(), 200.0);
        QCOMPARE(rs->Value(QStringLiteral("SSMoney")).toDouble(), 180.0);
        QCOMPARE(rs->Value(QStringLiteral("YHMoney")).toDouble(), 20.0);
        QCOMPARE(rs->Text(QStringLiteral("EndDate")), QStringLiteral("keep"));
        QCOMPARE(rs->Text(QStringLiteral("BillDate")), QStringLiteral("keep too"));
    }

    // A resource row reaches the record by column name, whatever other
    // columns the row has; the code is bound, so an apostrophe in it is only
    // a character; a statement as the source gets the key condition added.
    void resourceByCode_data() { dbtest::AddKindRows(); }
    void resourceByCode()
    {
        HOTEL_SET(c);
        // The second argument is a table name here and a whole statement further down;
        // GetHotelByCode accepts either. The pointer must be tested before use, because a code
        // that is not found gives a null one.
        clsHotelPtr h = GetHotelByCode(QStringLiteral("201"), QStringLiteral("Hotel"), QStringLiteral("Code"), c);
        QVERIFY(h);
        QCOMPARE(h->Code, QStringLiteral("201"));
        QCOMPARE(h->GroupName, QStringLiteral("豪华间"));
        QCOMPARE(h->PriceDay, 268.0);
        QCOMPARE(h->PriceHalf, 158.0);
        QCOMPARE(h->PriceHour, 45.0);
        QCOMPARE(h->PriceYJ, 300.0);
        QCOMPARE(h->CanHourJF, 1L);
        QCOMPARE(h->RoomTel, QStringLiteral("8201"));
        QCOMPARE(h->GateKeyCode, QStringLiteral("K201"));
        QCOMPARE(h->Address, QStringLiteral("二楼"));
        QCOMPARE(h->ObjID, 2L);
        QCOMPARE(h->State, 0L);
        QCOMPARE(h->OrderNo, 0L); // carried only: not taken from the row

        // The insert binds its texts as well, so the apostrophe reaches the table unchanged.
        QVERIFY(c->Execute(QStringLiteral("Insert Into YL_SP (ID, ObjID, OrderNo, Code, Name, State, MinConsume) "
                                          "Values (90, 1, 90, ?, ?, 1, 12.5)"),
                           QVariantList{QStringLiteral("S'9"), QStringLiteral("引号")}));
        // The statement already has a Where, so the key condition has to join the one that is
        // there. The added row has State 1 and meets both.
        h = GetHotelByCode(QStringLiteral("S'9"), QStringLiteral("Select * From v_YL_SP Where State=1"),
                           QStringLiteral("Code"), c);
        QVERIFY(h);
        QCOMPARE(h->Name, QStringLiteral("引号"));
        QCOMPARE(h->MinConsume, 12.5);
        QVERIFY(!GetHotelByCode(QStringLiteral("S001"), QStringLiteral("Select * From v_YL_SP Where State=1"),
                                QStringLiteral("Code"), c));
        QVERIFY(!GetHotelByCode(QStringLiteral("999"), QStringLiteral("Hotel"), QStringLiteral("Code"), c));
        QVERIFY(c->Execute(QStringLiteral("Delete From YL_SP Where ID=90")));

        // This form of the call returns a Result and fills the pointer passed in. It tells a query
        // that failed, with a reason, from a code that is merely absent; on failure the pointer
        // stays null.
        clsHotelPtr none;
        const Result bad = GetHotelByCode(QStringLiteral("101"), QStringLiteral("NoSuchTable"), QStringLiteral("Code"), c, none);
        QVERIFY(!bad.ok);
        QVERIFY(!bad.reason.isEmpty());
        QVERIFY(!none);
    }

    // Written into a stay row: an empty start, departure and hold time are
    // first set from the clock (on the record too); an empty check-out time
    // leaves the stored one; the computed amounts go into their columns.
    void stayRowWritten_data() { dbtest::AddKindRows(); }
    void stayRowWritten()
    {
        HOTEL_SET(c);
        const QString code = QStringLiteral("BK1");
        // The table is emptied first so that BK1 names a single row. The new row carries an old
        // check-out time, there to be kept.
        QVERIFY(c->Execute(QStringLiteral("Delete From Hotel_BKKD")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, EndDate) Values (7, ?, ?)"),
                           QVariantList{code, QDateTime(QDate(2026, 1, 2), QTime(8, 0))}));
        // Loading the resource first fills the code, group and prices, which is where the 标准间 and
        // the PriceYJ of 200 expected below come from. The stay's own members are set on top.
        clsHotelPtr h = GetHotelByCode(QStringLiteral("101"), QStringLiteral("Hotel"), QStringLiteral("Code"), c);
        QVERIFY(h);
        h->ID = 7;
        h->BillCode = code;
        h->YZDays = 2;
        h->Customer = QStringLiteral("张三");
        h->TotalSumHK = 336;
        h->TotalPrice = 300;
        h->YJMoney = 200;
        h->RZState = QStringLiteral("正在消费");
        h->IsHotel = 1;
        h->RateType = 2;
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Hotel_BKKD Where BillCode=?"), {code});
        QVERIFY(rs && !rs->Eof());
        // Serial only fills the fields of the open row; Update stores them, so both are needed and
        // in this order.
        h->Serial(false, *rs);
        rs->Update();
        // The start is the fixed clock. Departure is the start plus the two days in YZDays, the
        // 16th, and the hold time is one day after the start, the 15th.
        QCOMPARE(h->BeginDate, QStringLiteral("2026-03-14 10:30:00"));
        QCOMPARE(h->YDLKDate, QStringLiteral("2026-03-16 10:30:00"));
        QCOMPARE(h->RemainTimes, QStringLiteral("2026-03-15 10:30:00"));

        clsHotel back;
        // The row is opened anew so that the values compared have been through the set and are not
        // those still held by the first recordset.
        rs = c->OpenRecordset(QStringLiteral("Select * From Hotel_BKKD Where BillCode=?"), {code});
        QVERIFY(rs && !rs->Eof());
        back.Serial(true, *rs);
        // Dates are compared as moments, not as texts, so the form in which a kind of set hands
        // them back does not matter.
        QCOMPARE(HotelParseDate(back.BeginDate), Now0);
        QCOMPARE(HotelParseDate(back.YDLKDate), Now0.addDays(2));
        QCOMPARE(HotelParseDate(back.EndDate), QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
        QCOMPARE(back.Code, QStringLiteral("101"));
        QCOMPARE(back.GroupName, QStringLiteral("标准间"));
        QCOMPARE(back.Customer, QStringLiteral("张三"));
        QCOMPARE(back.PriceYJ, 200.0);
        QCOMPARE(back.RateType, 2L);
        QCOMPARE(back.IsHotel, 1L);
        QCOMPARE(back.YZDays, 2L);
        // Serial passes over these two columns when loading, so they are read with a query of
        // their own: 300 - 200 = 100 and 336 - 300 = 36.
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select SSMoney From Hotel_BKKD Where BillCode=?"), {code}).toDouble(), 100.0);
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select YHMoney From Hotel_BKKD Where BillCode=?"), {code}).toDouble(), 36.0);
        QVERIFY(c->Execute(QStringLiteral("Delete From Hotel_BKKD")));
    }

    // The copy is the same stay: every member, the rate kind, the group,
    // the charged amount and a surcharge included, and it is independent.
    void cloneCopiesEveryMember()
    {
        // Each member gets a value made from its place in the list, so a member left out, or
        // copied from a neighbour, differs from the source. The 1000 added keeps numbers clear of
        // the initial 0 and 1; a bool can only be set to true, against the initial false.
        clsHotel h;
        int n = 0;
        for (const Member& m : allMembers()) {
            ++n;
            std::visit(
                [&](auto p) {
                    using T = std::decay_t<decltype(h.*p)>;
                    // The branches are chosen at compile time because the lambda is built once for
                    // each member type, and a text could not be assigned to a number or the
                    // reverse.
                    if constexpr (std::is_same_v<T, QString>)
                        h.*p = QStringLiteral("v%1").arg(n);
                    else if constexpr (std::is_same_v<T, bool>)
                        h.*p = true;
                    else
                        h.*p = T(n + 1000);
                },
                m);
        }
        // These replace the numbered values with a total above the list sum, so the discount is
        // -20; a copy that dropped the sign would not arrive at 120.
        h.TotalSumHK = 100;
        h.TotalPrice = 120; // a surcharge
        const clsHotelPtr copy = h.Clone();
        QVERIFY(copy && copy.get() != &h);
        n = 0;
        for (const Member& m : allMembers()) {
            ++n;
            std::visit(
                [&](auto p) {
                    // QFAIL returns from the lambda, not from the test, so the loop goes on and
                    // names each further member that differs. The number given is the place in
                    // allMembers, counted from 1.
                    if ((*copy).*p != h.*p)
                        QFAIL(qPrintable(QStringLiteral("member %1 not copied").arg(n)));
                },
                m);
        }
        QCOMPARE(copy->RateType, h.RateType);
        QCOMPARE(copy->TotalPrice, 120.0);
        // Changing the copy must leave the source as it was: Code is still "v8", from its eighth
        // place, and the total still 120.
        copy->Code = QStringLiteral("other");
        copy->TotalPrice = 1;
        QCOMPARE(h.Code, QStringLiteral("v8"));
        QCOMPARE(h.TotalPrice, 120.0);
    }

    // A set made before the hospitality tables (its receipts in their old
    // shape) gets every table, view and receipt column when it is opened;
    // a set that has them is left alone.
    void olderSetGetsTheTables_data() { dbtest::AddKindRows(); }
    void olderSetGetsTheTables()
    {
        QFETCH(int, kind);
        // Asked before the set is opened, since a kind that needs a server cannot be opened
        // without one.
        if (hoteltest::noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        DB_OPEN(c, m_scratch, kind);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Hotel_SFB (ID INTEGER, Code VARCHAR(50), BillCode VARCHAR(50), "
                                          "BillDate TIMESTAMP, CustomerCode VARCHAR(50), SKMode VARCHAR(50), "
                                          "TotalPrice FLOAT, BillMan VARCHAR(50), Remark VARCHAR(255))")));
        // One receipt is stored in the old shape so that the upgrade can be seen to keep existing
        // rows.
        QVERIFY(c->Execute(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, TotalPrice) Values (1, 'SF1', 88)")));
        // Having a Hotel_SFB table is not enough to count as upgraded, since the others are
        // absent.
        QVERIFY(!HasHotelTables(*c));
        // The path starts from VELBO_SOURCE_DIR, so that variable has to point at the source tree
        // when the test runs.
        const QString schema = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/hotel/schema.sql");
        const Result r = UpgradeHotelTables(*c, schema);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(HasHotelTables(*c));
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select TotalPrice From Hotel_SFB Where BillCode='SF1'")).toDouble(), 88.0);
        // JSState, Custom5 and RelBillCode are not in the table created above, so the update only
        // succeeds if the upgrade added them.
        QVERIFY(c->Execute(QStringLiteral("Update Hotel_SFB Set JSState='已结账', Custom5='x', RelBillCode='BK' Where ID=1")));
        QVERIFY(UpgradeHotelTables(*c, QStringLiteral("/no/such/schema.sql")).ok); // nothing to do
        // A set without them and no schema to read: the reason is told.
        const std::unique_ptr<db::Connection> bare = m_scratch.make(kind);
        // A second set with no tables at all, so the schema is really needed; the same false path
        // that did no harm above now has to fail.
        QVERIFY(bare);
        const Result missing = UpgradeHotelTables(*bare, QStringLiteral("/no/such/schema.sql"));
        QVERIFY(!missing.ok);
        QVERIFY(missing.reason.contains(QStringLiteral("schema.sql")));
    }

    void rateKindsFromTheSet_data() { dbtest::AddKindRows(); }
    void rateKindsFromTheSet()
    {
        // The kinds are keyed by their ID, as entries 1 and 3 show. The dictionary is global to
        // the program, so it is emptied at the end and later cases do not start with this set's
        // entries.
        HOTEL_SET(c);
        QVERIFY(LoadHotelRateTypes(*c).ok);
        QCOMPARE(gdicRateType().size(), 4);
        QCOMPARE(gdicRateType().at(1).Name, QStringLiteral("按小时计费"));
        QCOMPARE(gdicRateType().at(1).ID, 1);
        QCOMPARE(gdicRateType().at(3).ID, 3);
        gdicRateType().clear();
    }

    // A null collection is answered with false in both directions, and the record keeps what it
    // had.
    void controlsWithoutCollection()
    {
        clsHotel h;
        h.Code = QStringLiteral("101");
        QVERIFY(!h.SerialControls(true, nullptr));
        QVERIFY(!h.SerialControls(false, nullptr));
        QCOMPARE(h.Code, QStringLiteral("101"));
    }

    void controlsShown()
    {
        // Declared ahead of the forms, so it is still there while they are destroyed.
        testsupport::ProgramFolder folder;
        Header f;
        ControlItem* code = f.add(ctlTextBox, QStringLiteral("Code"));
        ControlItem* total = f.add(ctlTextBox, QStringLiteral("TotalSumHK"));
        ControlItem* mode = f.add(ctlTextBox, QStringLiteral("SKMode"));
        ControlItem* ss = f.add(ctlTextBox, QStringLiteral("SSMoney"));
        ControlItem* yh = f.add(ctlTextBox, QStringLiteral("yhmoney"));
        ControlItem* id = f.add(ctlTextBox, QStringLiteral("ID"));
        // DateType decides how the hold time is shown: with 0 as a count of hours from the start,
        // with 2 as the full date and time. The second control needs a form of its own because its
        // field differs from this one only in case.
        ControlItem* hold = f.add(ctlTextBox, QStringLiteral("RemainTimes"));
        hold->DateType = 0;
        Header f2;
        ControlItem* holdText = f2.add(ctlTextBox, QStringLiteral("remaintimes"));
        holdText->DateType = 2;
        mode->SetText(QStringLiteral("支票"));
        id->SetText(QStringLiteral("untouched"));
        clsHotel h;
        h.ID = 5;
        h.Code = QStringLiteral("101");
        // Shown amounts are rounded to two places, halves to even, and without trailing zeros:
        // 100.125 as 100.12, 90 - 50 as 40, and the discount 100.125 - 90 = 10.125 as 10.12.
        h.TotalSumHK = 100.125;
        h.TotalPrice = 90;
        h.YJMoney = 50;
        // The minutes are chosen to tell two ways of counting apart: 10:59 to 13:01 is little more
        // than two hours, but the clock hours 10 and 13 differ by 3, and 3 is what is shown.
        h.BeginDate = QStringLiteral("2026-03-14 10:59:00");
        h.RemainTimes = QStringLiteral("2026-03-14 13:01:00");
        QVERIFY(h.SerialControls(true, &f.items));
        QCOMPARE(code->Text(), QStringLiteral("101"));
        QCOMPARE(total->Text(), QStringLiteral("100.12"));
        QCOMPARE(mode->Text(), QStringLiteral("支票")); // an empty mode is not shown
        QCOMPARE(ss->Text(), QStringLiteral("40"));
        QCOMPARE(yh->Text(), QStringLiteral("10.12"));
        QCOMPARE(id->Text(), QStringLiteral("untouched"));
        QCOMPARE(hold->Text(), QStringLiteral("3")); // clock hours 10 -> 13
        QVERIFY(h.SerialControls(true, &f2.items));
        QCOMPARE(holdText->Text(), QStringLiteral("2026-03-14 13:01:00"));
        // Read back: hours after the start, or the text itself.
        hold->SetText(QStringLiteral("5"));
        // A text that is no number can stop the read, as controlsStrictNumberFails shows, so the
        // word gives way to the record's own ID first.
        id->SetText(QStringLiteral("5"));
        QVERIFY(h.SerialControls(false, &f.items));
        // Read back, the hours are added to the full start time, minutes included: 10:59 plus 5
        // hours is 15:59.
        QCOMPARE(h.RemainTimes, QStringLiteral("2026-03-14 15:59:00"));
        holdText->SetText(QStringLiteral("2026-03-20 12:00:00"));
        QVERIFY(h.SerialControls(false, &f2.items));
        // With DateType 2 the text goes into the record as it stands, with no counting from the
        // start.
        QCOMPARE(h.RemainTimes, QStringLiteral("2026-03-20 12:00:00"));
    }

    void controlsRead()
    {
        // Ordinary number fields are read leniently: an empty YJMoney replaces the 80 with 0,
        // "2.5人" becomes 2 and "3天" becomes 3. The new day count also moves the departure, three
        // days on from the clock since the record has no start, to the 17th. SSMoney is computed
        // and is not taken from its control.
        testsupport::ProgramFolder folder;
        Header f;
        f.add(ctlTextBox, QStringLiteral("Customer"))->SetText(QStringLiteral("李四"));
        f.add(ctlTextBox, QStringLiteral("YJMoney"))->SetText(QString());
        f.add(ctlTextBox, QStringLiteral("CusCount"))->SetText(QStringLiteral("2.5人"));
        f.add(ctlTextBox, QStringLiteral("YZDays"))->SetText(QStringLiteral("3天"));
        f.add(ctlTextBox, QStringLiteral("SSMoney"))->SetText(QStringLiteral("999"));
        f.add(ctlTextBox, QStringLiteral("RealSFMoney"))->SetText(QStringLiteral("999"));
        clsHotel h;
        h.YJMoney = 80;
        QVERIFY(h.SerialControls(false, &f.items));
        QCOMPARE(h.Customer, QStringLiteral("李四"));
        QCOMPARE(h.YJMoney, 0.0);
        QCOMPARE(h.CusCount, 2L);
        QCOMPARE(h.YZDays, 3L);
        QCOMPARE(h.YDLKDate, QStringLiteral("2026-03-17 10:30:00"));
        QCOMPARE(h.mSSMoney, 0.0);
    }

    // A strict number that is no number stops the read, logs it and answers
    // false; what was read before stays read.
    void controlsStrictNumberFails()
    {
        // The controls are read in the order they were added, so Customer is in the record before
        // the empty SKMoney stops the read and Tel is not reached. An empty YJMoney reads as 0
        // instead, so the strict rule depends on the field.
        testsupport::ProgramFolder folder;
        Header f;
        f.add(ctlTextBox, QStringLiteral("Customer"))->SetText(QStringLiteral("王五"));
        f.add(ctlTextBox, QStringLiteral("SKMoney"))->SetText(QString());
        f.add(ctlTextBox, QStringLiteral("Tel"))->SetText(QStringLiteral("123"));
        clsHotel h;
        QVERIFY(!h.SerialControls(false, &f.items));
        QCOMPARE(h.Customer, QStringLiteral("王五"));
        QVERIFY(h.Tel.isEmpty());
        const QStringList log = folder.logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(QStringLiteral("SerialControls")), qPrintable(log.first()));
    }

    void controlsSkipLabelsButtonsAndUpDowns()
    {
        // Both controls carry the names of real members, so only their kind can keep them out. The
        // button's caption is noted before showing and must not change, and reading must not put
        // that caption into Customer. The up-down is checked through the record alone, which keeps
        // its Code.
        testsupport::ProgramFolder folder;
        Header f;
        ControlItem* button = f.add(ctlCommandButton, QStringLiteral("Customer"));
        ControlItem* updown = f.add(ctlUpDown, QStringLiteral("Code"));
        const QString caption = button->Text();
        clsHotel h;
        h.Customer = QStringLiteral("赵六");
        h.Code = QStringLiteral("101");
        QVERIFY(h.SerialControls(true, &f.items));
        QCOMPARE(button->Text(), caption);
        QVERIFY(h.SerialControls(false, &f.items));
        QCOMPARE(h.Customer, QStringLiteral("赵六"));
        QCOMPARE(h.Code, QStringLiteral("101"));
        Q_UNUSED(updown);
    }
};

// The header controls are widgets: the case runs under an application.
QTEST_MAIN(TstHotelRecord)

#include "tst_hotel_record.moc"

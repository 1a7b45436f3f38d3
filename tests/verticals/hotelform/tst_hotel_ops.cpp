// The stay operations as the bill form's hospitality mode confirms them, on
// account sets of both kinds: every refusal and every No answer writes
// nothing and says why; a change of room moves the stay with the price rule
// of the hotel kinds; each operation with a failure injected at one of its
// statements leaves the tables and the working record as they were (the
// preparations and the persistence are one transaction); a signed bill needs
// an authorising user; a stored-value card payment needs a card number.
#include "../hotel/HotelSupport.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelOps.h"
#include "verticals/HotelStay.h"
#include "verticals/clsHotel.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>

namespace {

// qFail only records the failure and lets the caller run on, so the false result matters:
// fixture() stops at the first bad statement and hands it up to the QVERIFY in the test.
bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    // The file and line reported are those of this helper, whoever called it, so the statement's
    // text goes into the message to tell which one failed.
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// Both the tables that fixture() empties and those that snapshot() compares. JXC_SFDetail is not
// among them: the expense case in writes() deletes its own fee lines there.
const char* const kTables[] = {"Hotel", "Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "Hotel_YJGL", "Hotel_Order"};

// Turns each row of kTables into one line such as "Hotel:1|1|...", so that "nothing written" is a
// plain string comparison. A table that cannot be read yields the error text in place of the rows,
// which shows up in the comparison with a good snapshot.
QString snapshot(db::Connection& c)
{
    QStringList out;
    for (const char* t : kTables) {
        // Without the order by ID the database may return unchanged rows in another sequence, and
        // equal tables would compare as different.
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From %1 Order By ID").arg(QString::fromLatin1(t)));
        if (!rs)
            return QStringLiteral("<error %1>").arg(c.LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            // Cells are taken by index over the whole row, so a change in a column no test names
            // is noticed too.
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << rt::CStr(rs->Value(i));
            out << QString::fromLatin1(t) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// The result is text. Amounts are passed through rt::Val by the tests, so that they compare as
// numbers and not by how a database kind formats them.
QString value(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return hoteltest::text(c, sql, params);
}

// Rooms 101 (open on stay B1, 标准间 168 a day), 102 (free, 标准间), 201
// (free, 豪华间 300 a day), 103 (cleaning); the stay B1 with its running
// room line of 168 and a goods line of 20.
bool fixture(db::Connection& c)
{
    // The inserts below use fixed IDs, and the tests count rows, so whatever an earlier row of
    // test data left has to go first.
    for (const char* t : kTables)
        if (!exec(c, QStringLiteral("Delete From %1").arg(QString::fromLatin1(t))))
            return false;
    // This setting lives in the process and not in a table; the deletes above do not reach it, so
    // it is set again for each test.
    gstrHotelJF() = HotelJFDesignValues();
    struct Room {
        int id;
        const char* code;
        const char* group;
        int state;
        const char* bill;
        double day;
    };
    const Room rooms[] = {{1, "101", "标准间", 1, "B1", 168},
                          {2, "102", "标准间", 0, "", 168},
                          {3, "201", "豪华间", 0, "", 300},
                          {4, "103", "标准间", 3, "", 168}};
    // The ID serves as the order number as well. The minimum consumption is 0 for all four rooms,
    // so a check-out meets the minimum rule only where a test raises MinConsume on the working
    // record.
    for (const Room& r : rooms)
        if (!exec(c,
                  QStringLiteral("Insert Into Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, BillCode, ParentID, "
                                 "ParentCode, PriceDay, PriceHour, PriceYJ, MinConsume) "
                                 "Values (?, 1, ?, ?, ?, ?, ?, ?, 0, '', ?, 30, 200, 0)"),
                  {r.id, r.id, QString::fromLatin1(r.code), QString::fromLatin1(r.code) + QStringLiteral("房"),
                   QString::fromUtf8(r.group), r.state, QString::fromLatin1(r.bill), r.day}))
            return false;
    const QDateTime begin = rt::Now().addSecs(-3600);
    // The header's totals have to agree with the two lines inserted next: 168 for the room and 20
    // for goods make 188. No deposit is paid yet, so a later YJMoney is exactly what the test paid
    // in.
    if (!exec(c,
              QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, IsHotel, RZState, BillDate, "
                             "BeginDate, YZDays, TotalPrice, TotalSumHK, YJMoney, Customer) "
                             "Values (1, 'B1', '101', '标准间', 1, '正在消费', ?, ?, 1, 188, 188, 0, '张三')"),
              {begin, begin}))
        return false;
    return exec(c,
                QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, "
                               "OriginPrice, Agio, CJPrice, Price, SumP, StopJS, XFDate, JSBeginDate, OrderNo) Values "
                               "(1, 'B1', '101', '主房间费', 6, 1, 1, 168, 1, 168, 168, 168, 0, ?, ?, 1), "
                               "(2, 'B1', 'G1', '茶水', 0, 0, 1, 20, 1, 20, 20, 20, 0, ?, ?, 2)"),
                {begin, begin, begin, begin});
}

// The stay on room 101 as the resource list hands it in.
std::shared_ptr<clsHotel> stay101()
{
    // The values repeat what fixture() stores for room 101 and stay B1. Change both together, or
    // the record handed in no longer matches the tables. The ID here is that of the room's row in
    // Hotel; the stay header happens to have ID 1 as well.
    auto h = std::make_shared<clsHotel>();
    h->ID = 1;
    h->Code = QStringLiteral("101");
    h->Name = QStringLiteral("101房");
    h->GroupName = QStringLiteral("标准间");
    h->BillCode = QStringLiteral("B1");
    h->State = 1;
    h->IsHotel = 1;
    h->PriceDay = 168;
    h->Price = 168;
    h->OriginPrice = 168;
    h->TotalPrice = 188;
    h->TotalSumHK = 188;
    h->Customer = QStringLiteral("张三");
    return h;
}

// An operation on the stay of room 101 (header and line tables of its bill type).
struct Op {
    HotelOpRequest req;
    // The request keeps plain pointers to these two grids. The Op must therefore outlive the
    // SaveOrderEx call and must not be copied: the copy's request would still point at the grids
    // of the first one.
    grid::GridModel page, left;

    Op(long msg, const QString& table)
    {
        req.save.MsgID = msg;
        req.save.Caller = stay101();
        // Working is a separate clone, so a test can type new values into it while Caller keeps
        // the old room and bill. Left unedited, the two agree, which is all the "same room"
        // refusal needs.
        req.save.Working = req.save.Caller->Clone();
        req.save.ResourceTable = QStringLiteral("Hotel");
        req.save.TableName = table;
        req.save.TableProp = QStringLiteral("Hotel_XFMX");
        req.save.PreCode = QStringLiteral("T");
        req.save.Format = QStringLiteral("yyyymmdd");
        // Gives 2105 for a check-out, 2110 for a change of room and 2108 for every other
        // operation, opening and deposit included.
        req.save.OrderType = 2100 + (msg == hoCheckOut ? 5 : msg == hoChangeRoom ? 10 : 8);
        req.save.SoftID = 21;
        req.save.UserName = QStringLiteral("Admin");
        req.save.Page = &page;
        req.save.Left = &left;
        req.ResourceWord = QStringLiteral("房间");
        req.TableGroupEx = QStringLiteral("v_Hotel");
        page.SetCols(3);
        page.SetFixedRows(1);
        // One row in all, and it is the fixed heading: the page holds no lines to save. Only the
        // opening case in writes() adds one.
        page.SetRows(1);
        page.SetColKey(1, QStringLiteral("CLCode"));
        page.SetColKey(2, QStringLiteral("BillCode"));
        left.SetCols(3);
        left.SetFixedRows(1);
        // A heading and one data row, which names room 101 and its bill B1. Column 0 gets no key
        // in either grid; the keyed columns start at 1.
        left.SetRows(2);
        left.SetColKey(1, QStringLiteral("Code"));
        left.SetColKey(2, QStringLiteral("BillCode"));
        left.SetTextMatrix(1, 1, QStringLiteral("101"));
        left.SetTextMatrix(1, 2, QStringLiteral("B1"));
    }
    // Looks Working up at each call, so it still reaches the right record after a test has
    // replaced the pointer, as the opening case does.
    clsHotel& w() { return *req.save.Working; }
};

} // namespace

// Each data-driven test takes its connection from HOTEL_SET and then rebuilds the fixture, so the
// rows do not depend on each other and can be run singly or in another order.
class TstHotelOps : public QObject {
    Q_OBJECT

    hoteltest::Sets m_sets;

private slots:
    // Qt Test calls this once, after the last test function, so m_sets lasts over all rows of both
    // kinds.
    void cleanupTestCase() { m_sets.close(); }

    // Each refusal: its message, nothing written, the working record's
    // resource unchanged (a No answer counts as a refusal).
    void refusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        // Each name is also a key of the map in refusals(). The two lists must match to the
        // letter, since the name is all that a row hands over besides the kind. Twelve names on
        // two kinds make 24 rows.
        const char* const names[] = {"below minimum, No", "free without remark", "credit of 0", "short payment",
                                     "signed without user", "stored-value card", "same room", "unknown room",
                                     "room in cleaning", "change answered No", "unknown master", "quick bill short"};
        for (int kind : {db::KindFile, db::KindServer})
            for (const char* n : names)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(QString::fromLatin1(n))))
                    << kind << QString::fromLatin1(n);
    }
    void refusals()
    {
        HOTEL_SET(c);
        QFETCH(QString, name);
        QVERIFY(fixture(*c));
        struct Case {
            // The prepare step edits the working record and queues answers; the message is a
            // fragment that must occur somewhere in what the dialogs showed.
            long msg;
            QString table;
            std::function<void(Op&, ui::ScriptedDialogs&)> prepare;
            QString message;
        };
        const QMap<QString, Case> cases{
            {QStringLiteral("below minimum, No"),
             {hoCheckOut, QStringLiteral("Hotel_SFB"),
              [](Op& op, ui::ScriptedDialogs& d) {
                  // The stay's 188 lies below this minimum of 200, which brings up the question.
                  // The 300 paid covers the bill, so a short payment cannot be what stops the
                  // check-out.
                  op.w().MinConsume = 200;
                  op.w().BKZFMoney = 300;
                  d.QueueMsgResult(ui::vbNo);
              },
              QStringLiteral("当前消费小于最低消费[200]，是否确定结账？")}},
            {QStringLiteral("free without remark"),
             {hoCheckOut, QStringLiteral("Hotel_SFB"), [](Op& op, ui::ScriptedDialogs&) { op.w().JSState = QStringLiteral("免费"); },
              QStringLiteral("请在备注处输入免费或退单的原因!")}},
            {QStringLiteral("credit of 0"),
             {hoCheckOut, QStringLiteral("Hotel_SFB"),
              [](Op& op, ui::ScriptedDialogs&) {
                  op.w().JSState = QStringLiteral("挂账");
                  // The credit amount is a field of the request and not of the working record.
                  op.req.GZMoneyText = 0;
              },
              QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!")}},
            {QStringLiteral("short payment"),
             {hoCheckOut, QStringLiteral("Hotel_SFB"), [](Op& op, ui::ScriptedDialogs&) { op.w().BKZFMoney = 100; },
              QStringLiteral("付款金额不足!")}},
            {QStringLiteral("signed without user"),
             {hoCheckOut, QStringLiteral("Hotel_SFB"),
              [](Op& op, ui::ScriptedDialogs&) {
                  // The signature covers the whole 188 and nothing is paid in cash, so no amount
                  // is short and the missing authorising user is the one thing left to refuse.
                  op.w().QDMoney = 188;
                  op.w().BKZFMoney = 0;
              },
              QStringLiteral("签单需要授权人")}},
            {QStringLiteral("stored-value card"),
             {hoCheckOut, QStringLiteral("Hotel_SFB"),
              [](Op& op, ui::ScriptedDialogs&) {
                  op.w().SKMode = QStringLiteral("储值卡扣除");
                  op.w().CustomerCode.clear();
                  // Paid in full, so that the empty card number is the reason for the refusal and
                  // not the amount.
                  op.w().BKZFMoney = 188;
              },
              QStringLiteral("储值卡扣除时，卡号不能为空！")}},
            {QStringLiteral("same room"), {hoChangeRoom, QStringLiteral("Hotel_BKKD"), [](Op&, ui::ScriptedDialogs&) {},
                                           QStringLiteral("新房间号跟原房间号相同！")}},
            {QStringLiteral("unknown room"),
             {hoChangeRoom, QStringLiteral("Hotel_BKKD"), [](Op& op, ui::ScriptedDialogs&) { op.w().Code = QStringLiteral("999"); },
              QStringLiteral("房间号999 不存在，请重新输入！")}},
            {QStringLiteral("room in cleaning"),
             {hoChangeRoom, QStringLiteral("Hotel_BKKD"), [](Op& op, ui::ScriptedDialogs&) { op.w().Code = QStringLiteral("103"); },
              QStringLiteral("新房间是非可供状态，请选择可供的房间！")}},
            {QStringLiteral("change answered No"),
             {hoChangeRoom, QStringLiteral("Hotel_BKKD"),
              [](Op& op, ui::ScriptedDialogs& d) {
                  // Room 102 is free and has the type and the day price of 101 (168 each), hence
                  // the wording of the question. The change itself would be allowed; only the No
                  // stops it.
                  op.w().Code = QStringLiteral("102");
                  d.QueueMsgResult(ui::vbNo);
              },
              QStringLiteral("新房间跟原房间号类型相同，房价相同，确认要换房吗？")}},
            {QStringLiteral("unknown master"),
             {hoMerge, QStringLiteral("Hotel"),
              [](Op& op, ui::ScriptedDialogs& d) {
                  op.w().Code = QStringLiteral("999");
                  // The Yes answers a confirmation on the way, so that the merge is stopped by the
                  // unknown room and not by a declined question.
                  d.QueueMsgResult(ui::vbYes);
              },
              QStringLiteral("房间号999 不存在，请重新输入！")}},
            {QStringLiteral("quick bill short"),
             {hoQuickBill, QStringLiteral("Hotel_SFB"), [](Op& op, ui::ScriptedDialogs&) { op.w().BKZFMoney = 50; },
              QStringLiteral("付款金额不足!")}},
        };
        // The map is const, so a name without an entry gives a default Case. Its empty prepare
        // function would throw when called, rather than let the row pass.
        const Case& k = cases[name];
        Op op(k.msg, k.table);
        // Must be open before prepare runs, because prepare queues its answers in it.
        ui::ScriptedDialogsScope dialogs;
        k.prepare(op, *dialogs);
        // Taken after prepare, which may have typed another code: in the "unknown room" row the
        // code to be kept is 999 and not 101.
        const QString codeBefore = op.w().Code;
        const QString before = snapshot(*c);
        HotelOpOutcome out;
        const Result r = SaveOrderEx(*c, op.req, &out);
        QVERIFY(!r);
        // A database error makes the result false too. This flag tells a refusal from a failure of
        // that sort.
        QVERIFY(out.refused);
        QVERIFY2(dialogs->messages().join(QLatin1Char('\n')).contains(k.message),
                 qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        QCOMPARE(snapshot(*c), before);
        QCOMPARE(op.w().Code, codeBefore);
    }

    // A change of room to another type on the hotel kinds: the typed price,
    // else the new room's day price; the new room takes the stay, the old one
    // is free, the old room line is closed (kept on No), the stay header moves.
    void changeRoom_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("price");
        // With nothing typed, room 201's own day price of 300 applies; a typed 250 wins over it.
        // The old room's 168 is expected in neither case.
        for (int kind : {db::KindFile, db::KindServer}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 day price").arg(kind))) << kind << 0.0 << 300.0;
            QTest::newRow(qPrintable(QStringLiteral("%1 typed price").arg(kind))) << kind << 250.0 << 250.0;
        }
    }
    void changeRoom()
    {
        HOTEL_SET(c);
        QFETCH(double, typed);
        QFETCH(double, price);
        QVERIFY(fixture(*c));
        Op op(hoChangeRoom, QStringLiteral("Hotel_BKKD"));
        op.w().Code = QStringLiteral("201");
        // Overwrites the 168 that stay101() put there. In the "day price" row the 0 stands for no
        // price typed.
        op.w().Price = typed;
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes); // change the room
        dialogs->QueueMsgResult(ui::vbNo);  // keep the old room's lines
        const Result r = SaveOrderEx(*c, op.req);
        QVERIFY2(r, qPrintable(r.reason + dialogs->messages().join(QLatin1Char('|'))));
        // Exactly the two questions answered above; a third message, or one left out, fails here.
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY2(dialogs->messages()[0].contains(QStringLiteral("新房间号：201 类型：豪华间 房价：") + rt::NumText(price)),
                 qPrintable(dialogs->messages()[0]));
        // The stay has to be in one room only: 201 becomes occupied under B1, 101 goes back to
        // free, and the header names the new room.
        QCOMPARE(value(*c, QStringLiteral("Select State From Hotel Where Code='201'")), QStringLiteral("1"));
        QCOMPARE(value(*c, QStringLiteral("Select BillCode From Hotel Where Code='201'")), QStringLiteral("B1"));
        QCOMPARE(value(*c, QStringLiteral("Select State From Hotel Where Code='101'")), QStringLiteral("0"));
        QCOMPARE(value(*c, QStringLiteral("Select Code From Hotel_BKKD Where BillCode='B1'")), QStringLiteral("201"));
        QCOMPARE(value(*c, QStringLiteral("Select StopJS From Hotel_XFMX Where ID=1")), QStringLiteral("1"));
        QCOMPARE(rt::Val(value(*c, QStringLiteral("Select CJPrice From Hotel_XFMX Where BillCode='B1' And CLCode='201'"))),
                 price);
        // The goods line runs on untouched.
        QCOMPARE(value(*c, QStringLiteral("Select StopJS From Hotel_XFMX Where ID=2")), QStringLiteral("0"));
        QCOMPARE(op.w().Code, QStringLiteral("201"));
    }

    // A failure at a late statement of the operation leaves every table and
    // the working record as they were: the preparations (resource moves,
    // header rewrite, deposit, receipt) go back with the persistence.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("msg");
        QTest::addColumn<QString>("fragment");
        // The fragment picks the statement that is made to fail. It has to occur in the SQL the
        // operation really runs: with no match nothing fails, and the check for a false result
        // reports it.
        for (int kind : {db::KindFile, db::KindServer}) {
            const QString k = QString::number(kind);
            QTest::newRow(qPrintable(k + QStringLiteral(" change room"))) << kind << int(hoChangeRoom)
                                                                         << QStringLiteral("Insert Into Hotel_XFMX");
            QTest::newRow(qPrintable(k + QStringLiteral(" deposit"))) << kind << int(hoDeposit)
                                                                     << QStringLiteral("Update Hotel_BKKD");
            // The edit writes the header back with an insert, so a failure here would lose the row
            // of stay B1 if the transaction did not restore it.
            QTest::newRow(qPrintable(k + QStringLiteral(" edit stay"))) << kind << int(hoEditStay)
                                                                       << QStringLiteral("Insert Into Hotel_BKKD");
            QTest::newRow(qPrintable(k + QStringLiteral(" expense"))) << kind << int(hoExpense)
                                                                     << QStringLiteral("Insert Into Hotel_SFB");
            QTest::newRow(qPrintable(k + QStringLiteral(" check out"))) << kind << int(hoCheckOut)
                                                                       << QStringLiteral("Update Hotel_BKKD");
        }
    }
    void failureLeavesNothing()
    {
        HOTEL_SET(c);
        QFETCH(int, msg);
        QFETCH(QString, fragment);
        QVERIFY(fixture(*c));
        // Check-out and expense write a receipt, the deposit its own table, and the other two the
        // stay header.
        const QString table = msg == hoExpense || msg == hoCheckOut ? QStringLiteral("Hotel_SFB")
                              : msg == hoDeposit                    ? QStringLiteral("Hotel_YJGL")
                                                                    : QStringLiteral("Hotel_BKKD");
        Op op(msg, table);
        if (msg == hoChangeRoom)
            op.w().Code = QStringLiteral("201");
        if (msg == hoDeposit) {
            // The number of the deposit receipt itself. The stay it belongs to is still known from
            // Caller, whose bill code remains B1.
            op.w().BillCode = QStringLiteral("YJ1");
            op.w().TotalPrice = 300;
        }
        if (msg == hoExpense) {
            op.req.save.TableProp = QStringLiteral("JXC_SFDetail");
            // Reports success without writing fee lines, so the save gets as far as the receipt,
            // where the failure is injected.
            op.req.save.SaveFees = [](db::Connection&) { return Result::Ok(); };
            op.w().BillCode = QStringLiteral("FY1");
            op.w().ID = 7;
        }
        if (msg == hoEditStay)
            op.w().Customer = QStringLiteral("李四");
        if (msg == hoCheckOut) {
            op.w().BillCode = QStringLiteral("JZ1");
            op.w().ID = 9;
            // Pays the full 188, so the check-out is not refused as short before it reaches the
            // failing statement.
            op.w().BKZFMoney = 188;
        }
        // Cloned after the edits above, since the record must return to what was typed and not to
        // the stay as first loaded.
        const clsHotelPtr before = op.w().Clone();
        const QString tables = snapshot(*c);
        ui::ScriptedDialogsScope dialogs;
        // For the change of room, which asks whether to move and then about the old room's lines,
        // as in changeRoom().
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueMsgResult(ui::vbNo);
        {
            // The injection lasts until the closing brace of this block. The second save must stay
            // outside it, or it would fail as well.
            HotelStayFailAt fail(fragment);
            const Result r = SaveOrderEx(*c, op.req);
            QVERIFY(!r);
            // Shows that the save broke off at the chosen statement and was not refused earlier,
            // in which case the unchanged tables would prove nothing about the rollback.
            QVERIFY2(r.reason.contains(QStringLiteral("injected")), qPrintable(r.reason));
        }
        QCOMPARE(snapshot(*c), tables);
        QCOMPARE(op.w().Code, before->Code);
        QCOMPARE(op.w().BillCode, before->BillCode);
        QCOMPARE(op.w().YJMoney, before->YJMoney);
        QCOMPARE(op.w().OrderCaption, before->OrderCaption);
        QCOMPARE(op.w().EndDate, before->EndDate);

        // Without the failure the same operation is written.
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueMsgResult(ui::vbNo);
        // Runs on the same request with nothing prepared again, so it also shows that the record
        // left by the failed save can be used for a retry.
        const Result r = SaveOrderEx(*c, op.req);
        QVERIFY2(r, qPrintable(r.reason + dialogs->messages().join(QLatin1Char('|'))));
        QVERIFY(snapshot(*c) != tables);
    }

    // Deposit: an empty amount takes the entered total; edit stay: the header
    // row keeps its ID; expense: saved twice, one receipt captioned 费用开支;
    // open: the hotel kind marks the stay a hotel room, opened and running.
    void writes_data() { dbtest::AddKindRows(); }
    // The blocks share one fixture and run in order, so each sees the rows of those before it: the
    // deposit of 300 is already on B1 when the stay is edited.
    void writes()
    {
        HOTEL_SET(c);
        QVERIFY(fixture(*c));
        ui::ScriptedDialogsScope dialogs;
        {
            Op op(hoDeposit, QStringLiteral("Hotel_YJGL"));
            op.w().BillCode = QStringLiteral("YJ1");
            op.w().TotalPrice = 300;
            QVERIFY(SaveOrderEx(*c, op.req));
            QCOMPARE(rt::Val(value(*c, QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode='B1'"))),
                     300.0);
            QCOMPARE(rt::Val(value(*c, QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='B1'"))), 300.0);
        }
        {
            Op op(hoEditStay, QStringLiteral("Hotel_BKKD"));
            // The ID of the header row in Hotel_BKKD. The count of 1 below shows that the edit
            // replaced this row and did not add a second.
            op.w().ID = 1;
            op.w().Customer = QStringLiteral("李四");
            QVERIFY(SaveOrderEx(*c, op.req));
            QCOMPARE(value(*c, QStringLiteral("Select Customer From Hotel_BKKD Where ID=1")), QStringLiteral("李四"));
            QCOMPARE(value(*c, QStringLiteral("Select Count(*) From Hotel_BKKD")), QStringLiteral("1"));
        }
        {
            Op op(hoExpense, QStringLiteral("Hotel_SFB"));
            op.req.save.TableProp = QStringLiteral("JXC_SFDetail");
            // Two fee lines written by the bill form's save of its fee grid.
            op.req.save.SaveFees = [](db::Connection& conn) {
                // The save runs twice with the same IDs 901 and 902, so the old lines go first.
                // Otherwise the second run would clash with them or double the sum to 301.
                if (!conn.Execute(QStringLiteral("Delete From JXC_SFDetail Where BillCode='FY1'")) ||
                    !conn.Execute(QStringLiteral("Insert Into JXC_SFDetail (ID, BillCode, OrderNo, FeeType, FeeName, BCSFMoney) "
                                                 "Values (901, 'FY1', 1, '办公费', '打印纸', 120.5), "
                                                 "(902, 'FY1', 2, '办公费', '墨盒', 30)")))
                    return Result::Fail(conn.LastError());
                return Result::Ok();
            };
            op.w().ID = 5;
            op.w().BillCode = QStringLiteral("FY1");
            op.w().TotalPrice = 0; // the header's amount, not yet summed
            QVERIFY(SaveOrderEx(*c, op.req));
            QVERIFY(SaveOrderEx(*c, op.req));
            // 120.5 + 30 = 150.5, summed from the fee lines, as the header came in with 0. The
            // next check expects the same sum in the working record.
            QCOMPARE(rt::Val(value(*c, QStringLiteral("Select TotalPrice From Hotel_SFB Where BillCode='FY1'"))), 150.5);
            QCOMPARE(op.w().TotalPrice, 150.5);
            QCOMPARE(value(*c, QStringLiteral("Select Count(*) From Hotel_SFB Where BillCode='FY1'")), QStringLiteral("1"));
            QCOMPARE(value(*c, QStringLiteral("Select OrderCaption From Hotel_SFB Where BillCode='FY1'")),
                     QStringLiteral("费用开支"));
            // Dated, so that the reports find it.
            QCOMPARE(value(*c, QStringLiteral("Select Count(*) From Hotel_SFB Where BillCode='FY1' And BillDate Is Not Null")),
                     QStringLiteral("1"));
        }
        {
            Op op(hoOpen, QStringLiteral("Hotel_BKKD"));
            // stay101() is already open on B1, so opening needs a fresh record of the free room
            // 102. Working has to be cloned again afterwards, or it would still describe room 101.
            op.req.save.Caller = std::make_shared<clsHotel>();
            op.req.save.Caller->ID = 2;
            op.req.save.Caller->Code = QStringLiteral("102");
            op.req.save.Caller->GroupName = QStringLiteral("标准间");
            op.req.save.Working = op.req.save.Caller->Clone();
            op.w().BillCode = QStringLiteral("B2");
            // Cleared on purpose: the 1 expected after the save can then only come from the
            // operation.
            op.w().IsHotel = 0;
            // Column 0 plus the five keyed columns. The keys set below replace those from the Op
            // constructor, and the second row holds the one room line.
            op.page.SetCols(6);
            op.page.SetColKey(1, QStringLiteral("Code"));
            op.page.SetColKey(2, QStringLiteral("Name"));
            op.page.SetColKey(3, QStringLiteral("OriginPrice"));
            op.page.SetColKey(4, QStringLiteral("Agio"));
            op.page.SetColKey(5, QStringLiteral("Price"));
            op.page.SetRows(2);
            const QStringList cells{QStringLiteral("102"), QStringLiteral("102房"), QStringLiteral("168"),
                                    QStringLiteral("1"), QStringLiteral("168")};
            // Cell 0 goes to column 1, so the order of the list has to follow that of the column
            // keys above.
            for (int i = 0; i < cells.size(); ++i)
                op.page.SetTextMatrix(1, i + 1, cells[i]);
            HotelOpOutcome out;
            const Result r = SaveOrderEx(*c, op.req, &out);
            QVERIFY2(r, qPrintable(r.reason));
            QCOMPARE(op.w().IsHotel, 1L);
            QCOMPARE(op.w().FlagF, 2L);
            QCOMPARE(value(*c, QStringLiteral("Select RZState From Hotel_BKKD Where BillCode='B2'")),
                     QStringLiteral("正在消费"));
            QCOMPARE(value(*c, QStringLiteral("Select State From Hotel Where Code='102'")), QStringLiteral("1"));
            QCOMPARE(out.RelOper, -1); // the hotel kind keeps no "continue" choice
        }
        // One dialog scope covers all the blocks, so this proves that none of the operations in
        // them showed a message.
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
    }

    // 修改开单 with a price or a discount typed: the running room line bills
    // at them from then on and the stay's total follows; a stopped room line
    // keeps what it billed; a guest's name alone leaves the line.
    void editStayPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("agio");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<double>("linePrice");
        QTest::addColumn<double>("total");
        struct Row {
            const char* name;
            double price, agio;
            bool stopped;
            double linePrice, total;
        };
        // The total is the room line plus 20 for goods: 150 + 20 = 170, and 168 x 0.5 = 84, which
        // makes 104. In the last row the typed 150 comes too late for the stopped line, so 168 +
        // 20 = 188 stands.
        const Row rows[] = {{"price typed", 150, 1, false, 150, 170},
                            {"discount typed", 168, 0.5, false, 84, 104},
                            {"name only", 168, 1, false, 168, 188},
                            {"line stopped", 150, 1, true, 168, 188}};
        for (int kind : {db::KindFile, db::KindServer})
            for (const Row& r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(QString::fromLatin1(r.name))))
                    << kind << r.price << r.agio << r.stopped << r.linePrice << r.total;
    }
    void editStayPrice()
    {
        HOTEL_SET(c);
        QFETCH(double, price);
        QFETCH(double, agio);
        QFETCH(bool, stopped);
        QFETCH(double, linePrice);
        QFETCH(double, total);
        QVERIFY(fixture(*c));
        if (stopped)
            QVERIFY(exec(*c, QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where ID=1")));
        ui::ScriptedDialogsScope dialogs;
        Op op(hoEditStay, QStringLiteral("Hotel_BKKD"));
        // Changed in every row, so the check on the customer proves that the edit was written even
        // where the line price is expected to stay.
        op.w().Customer = QStringLiteral("李四");
        op.w().Price = price;
        op.w().Agio = agio;
        const Result r = SaveOrderEx(*c, op.req);
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(rt::Val(value(*c, QStringLiteral("Select CJPrice From Hotel_XFMX Where ID=1"))), linePrice);
        // The typed price and discount are for the room line alone; at a discount of 0.5 the goods
        // line would otherwise drop to 10.
        QCOMPARE(rt::Val(value(*c, QStringLiteral("Select CJPrice From Hotel_XFMX Where ID=2"))), 20.0);
        // Rounded to two places, so that a binary remainder in the stored sum does not fail the
        // comparison.
        QCOMPARE(rt::Round(rt::Val(value(*c, QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"))), 2),
                 total);
        QCOMPARE(value(*c, QStringLiteral("Select Customer From Hotel_BKKD Where BillCode='B1'")), QStringLiteral("李四"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
    }

    // The kind an operation runs as.
    void kinds()
    {
        QCOMPARE(HotelKindOf(22, 2205), 22L);
        // With 12 as the first argument the kind follows the order type: 2105 gives 21 and 2605
        // gives 26, the first two digits.
        QCOMPARE(HotelKindOf(12, 2105), 21L);
        QCOMPARE(HotelKindOf(12, 2605), 26L);
        // The exception to that pattern: 2209 gives 21 here, not 22.
        QCOMPARE(HotelKindOf(12, 2209), 21L);
        // A first argument of 29 is kept, although the order type alone would lead to 21.
        QCOMPARE(HotelKindOf(29, 2105), 29L);
    }
};

// Starts a QCoreApplication only, without any window system, which is why messages are answered by
// scripted dialogs.
QTEST_GUILESS_MAIN(TstHotelOps)

#include "tst_hotel_ops.moc"

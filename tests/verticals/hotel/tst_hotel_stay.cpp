// The persistence of the stay operations on account sets of both kinds: each
// operation with a failure injected at one of its statements leaves every
// hospitality table as it was, and without it writes what it should; a
// reservation or an opening of a resource that is not free is refused; a
// change of room closes only the old room's line; a check-out freezes every
// running line of the group; a deposit saved again adds no days again; the
// member totals.
#include "HotelSupport.h"
#include "../../TestSupport.h"
#include "core/Session.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelDeposit.h"
#include "verticals/HotelStay.h"
#include "verticals/clsHotel.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// The pattern stops at minutes, so a text with seconds does not match and gives an invalid
// QDateTime, with no error raised. Times are local, like the clock the tests fix.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm")); }

// qFail marks the running test as failed but does not leave it, so the result has to be carried
// up: prepare and reset return false at once, the tests wrap the call in QVERIFY. The failed
// statement is appended to the driver's message, because the line reported is the one in this
// helper and not the caller's.
bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// Figures are read as text and turned into a double, so that both kinds of account set compare
// alike whatever column type they return. QCOMPARE needs one type on both sides, hence the
// literals such as 2.0 for plain counts.
double number(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return rt::Val(hoteltest::text(c, sql, params));
}

// Read by snapshot and by reset alike: a table missing here is neither compared after a failed
// save nor emptied before the next test. An operation that starts writing to a further table needs
// it added.
const char* const kTables[] = {"Hotel", "Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "Hotel_YJGL", "Hotel_Order", "YL_JS"};

// Every row of the hospitality tables, as text.
QString snapshot(db::Connection& c)
{
    QStringList out;
    for (const char* t : kTables) {
        // The order by ID makes two snapshots of the same rows the same text; without it the
        // server may return updated rows in another order and the comparison would fail for
        // nothing.
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From %1 Order By ID").arg(QString::fromLatin1(t)));
        // One table that can't be read replaces the whole snapshot by the error, so the comparison
        // with a good snapshot shows the cause and not merely missing rows.
        if (!rs)
            return QStringLiteral("<error %1>").arg(c.LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << rt::CStr(rs->Value(i));
            // The table name in front keeps equal rows of two tables apart and tells in a failed
            // comparison where the change lies.
            out << QString::fromLatin1(t) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// A grid with the keys as columns (column 0 fixed) and one row per list of cells.
std::unique_ptr<grid::GridModel> gridOf(const QStringList& keys, const QList<QStringList>& rows)
{
    // Row 0 is the header and column 0 is fixed, so both counts are one above the data and the
    // first cell sits at (1, 1): two keys with three rows give a grid of 3 columns and 4 rows. A
    // list shorter than the keys leaves the cells to its right unset, which the quick bill uses
    // with a row of no texts at all.
    auto g = std::make_unique<grid::GridModel>();
    g->SetCols(int(keys.size()) + 1);
    g->SetFixedRows(1);
    g->SetRows(int(rows.size()) + 1);
    for (int i = 0; i < keys.size(); ++i)
        g->SetColKey(i + 1, keys[i]);
    for (int r = 0; r < rows.size(); ++r)
        for (int i = 0; i < rows[r].size(); ++i)
            g->SetTextMatrix(r + 1, i + 1, rows[r][i]);
    return g;
}

// Every room gets an hourly price of 50 and a deposit price of 300; just the day price varies.
// Without the later arguments the room stands alone with no bill. A room merged under another
// needs parentID and parentCode both, as the operations are checked on each of them.
bool addRoom(db::Connection& c, int id, const char* code, const char* group, int state, const QString& bill = {},
             int parentID = 0, const QString& parentCode = {}, double priceDay = 200)
{
    return exec(c,
                QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State, BillCode, ParentID, ParentCode, "
                               "PriceDay, PriceHour, PriceYJ) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 50, 300)"),
                {id, QString::fromLatin1(code), QString::fromLatin1(code), QString::fromUtf8(group), state, bill, parentID,
                 parentCode, priceDay});
}

// The stay begins at 14:00 on the 10th with one day booked and no money on it. The tests fix the
// clock at 13:00 on the 11th, 23 hours later, and the expected amounts depend on that distance.
bool addStay(db::Connection& c, int id, const QString& bill, const char* code)
{
    return exec(c,
                QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, BeginDate, YZDays, TotalPrice, "
                               "TotalSumHK, YJMoney) Values (?, ?, ?, '正在消费', ?, 1, 0, 0, 0)"),
                {id, bill, QString::fromLatin1(code), at("2026-03-10 14:00")});
}

// Type 6 makes the line a room charge, with IsRoom 1 and the room's line name; another type makes
// it a service line. With an amount of 1 and a discount of 1 all the prices and the sum are the
// same number, so a figure that differs after a save was written by it. StopJS 0 means the line is
// still running.
bool addLine(db::Connection& c, int id, const QString& bill, const char* code, int mtlType, double price,
             const char* codeEx = "")
{
    return exec(c,
                QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, OriginPrice, "
                               "Agio, CJPrice, Price, SumP, StopJS, XFDate, JSBeginDate, CodeEx, OrderNo) "
                               "Values (?, ?, ?, ?, ?, ?, 1, ?, 1, ?, ?, ?, 0, ?, ?, ?, ?)"),
                {id, bill, QString::fromLatin1(code), mtlType == 6 ? QStringLiteral("主房间费") : QStringLiteral("按摩"),
                 mtlType, mtlType == 6 ? 1 : 0, price, price, price, price, at("2026-03-10 14:00"),
                 at("2026-03-10 14:00"), QString::fromLatin1(codeEx), id});
}

// A null bill code stands for a room that has no bill yet. IsHotel is set to 1 for every stay made
// here, and the group is decoded as UTF-8 because its default is Chinese, while the codes are
// plain ASCII.
std::shared_ptr<clsHotel> stay(long id, const char* code, const QString& bill, const char* group = "标准间")
{
    auto h = std::make_shared<clsHotel>();
    h->ID = id;
    h->Code = QString::fromLatin1(code);
    h->Name = h->Code;
    h->BillCode = bill;
    h->GroupName = QString::fromUtf8(group);
    h->IsHotel = 1;
    return h;
}

} // namespace

class TstHotelStay : public QObject {
    Q_OBJECT

    hoteltest::Sets m_sets;
    // Created before the first test and released after the account sets are closed, so the folder
    // outlives the connections.
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    // Each test starts from here, directly or through prepare, so none relies on rows of another.
    // The billing settings are a global that checkOutStates changes; without putting the design
    // values back, its cleaning minutes would leak into the tests that follow. Member is emptied
    // apart, being no part of the table list.
    bool reset(db::Connection& c)
    {
        gstrHotelJF() = HotelJFDesignValues();
        for (const char* t : kTables)
            if (!exec(c, QStringLiteral("Delete From %1").arg(QString::fromLatin1(t))))
                return false;
        return exec(c, QStringLiteral("Delete From Member"));
    }

    // One operation prepared on a fresh state: the context and the check of
    // what a successful run wrote.
    struct Operation {
        // The context holds plain pointers into the two grids owned beside it, so the Operation
        // must live as long as its context is being saved. Some operations need no grid, and the
        // pointer is then null.
        HotelSaveContext ctx;
        std::unique_ptr<grid::GridModel> page, left;
        std::function<void(db::Connection&)> check;
    };

    // Seeds the rows an operation needs, fills the context and stores the check, without saving
    // anything. Tests change the context or the rows afterwards to build their special case. On
    // false the failure has already been reported, so callers just stop.
    bool prepare(db::Connection& c, const QString& op, Operation& o)
    {
        if (!reset(c))
            return false;
        HotelSaveContext& x = o.ctx;
        x.SoftID = 21;
        x.ResourceTable = QStringLiteral("Hotel");
        x.UserName = QStringLiteral("Admin");
        x.BillDay = QDate(2026, 3, 11);
        // Two free rooms are reserved in one save while the working stay has no bill code: the
        // save has to number them itself, and the count of distinct codes shows that each room
        // gets its own number, not a shared one.
        if (op == u"reserve") {
            if (!addRoom(c, 1, "101", "标准间", 0) || !addRoom(c, 2, "102", "标准间", 0))
                return false;
            x.MsgID = 1163;
            x.TableName = QStringLiteral("Hotel_Order");
            x.Working = stay(1, "101", {});
            x.Working->BeginDate = QStringLiteral("2026-03-12 14:00:00");
            // Caller and Working are two objects even where they start equal: the one is the stay
            // as it was handed in, the other the one being edited, and several operations below
            // give them different bill codes.
            x.Caller = x.Working->Clone();
            o.page = gridOf({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GroupName")},
                            {{QStringLiteral("101"), QStringLiteral("101"), QStringLiteral("标准间")},
                             {QStringLiteral("102"), QStringLiteral("102"), QStringLiteral("标准间")}});
            o.check = [](db::Connection& c) {
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel_Order")), 2.0);
                QCOMPARE(number(c, QStringLiteral("Select Count(Distinct BillCode) From Hotel_Order")), 2.0);
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel Where State=2 And BillCode<>''")), 2.0);
            };
        } else if (op == u"open") {
            // Two free rooms are opened under one bill, KD001, with 101 as the main room since it
            // is the working stay.
            if (!addRoom(c, 1, "101", "标准间", 0) || !addRoom(c, 2, "102", "标准间", 0))
                return false;
            x.MsgID = 1162;
            x.TableName = QStringLiteral("Hotel_BKKD");
            x.TableProp = QStringLiteral("Hotel_XFMX");
            x.Working = stay(1, "101", QStringLiteral("KD001"));
            x.Working->YJMoney = 300;
            x.Caller = x.Working->Clone();
            // An empty code on the handed-in stay means that no reservation is being taken up, so
            // both rooms have to be free. The refusals test puts a reservation's code here later.
            x.Caller->BillCode.clear();
            const QStringList keys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Agio"),
                                   QStringLiteral("OriginPrice"), QStringLiteral("Price"), QStringLiteral("HourJF")};
            // The second room differs in two ways: its discount of 0.9 on 200 gives 180, and its
            // hourly flag makes its bill line an hourly room, where the first one becomes the main
            // room's charge.
            o.page = gridOf(keys, {{QStringLiteral("101"), QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("200"),
                                    QStringLiteral("200"), QStringLiteral("False")},
                                   {QStringLiteral("102"), QStringLiteral("102"), QStringLiteral("0.9"),
                                    QStringLiteral("200"), QStringLiteral("180"), QStringLiteral("True")}});
            o.check = [](db::Connection& c) {
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode='KD001'")), 2.0);
                QCOMPARE(hoteltest::text(c, QStringLiteral("Select CLName From Hotel_XFMX Where CLCode='101'")),
                         QStringLiteral("主房间费"));
                QCOMPARE(hoteltest::text(c, QStringLiteral("Select CLName From Hotel_XFMX Where CLCode='102'")),
                         QStringLiteral("钟点房"));
                QCOMPARE(hoteltest::text(c, QStringLiteral("Select ParentCode From Hotel Where Code='102'")),
                         QStringLiteral("101"));
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel Where State=1 And BillCode='KD001'")), 2.0);
                // The deposit of 300 belongs to the bill and not to each room: with two rooms
                // opened the entries still add up to 300, and the main room's stay row carries the
                // same figure.
                QCOMPARE(number(c, QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode='KD001'")), 300.0);
                QCOMPARE(number(c, QStringLiteral("Select YJMoney From Hotel_BKKD Where Code='101'")), 300.0);
            };
        } else if (op == u"check out") {
            // The group is 101 with 102 merged under it, each with a bill, a stay row and a
            // running room line of its own, at 200 and 150. The check-out has to reach K2 as well,
            // although K1 is the stay handed in.
            if (!addRoom(c, 1, "101", "标准间", 1, QStringLiteral("K1")) ||
                !addRoom(c, 2, "102", "标准间", 1, QStringLiteral("K2"), 1, QStringLiteral("101")) ||
                !addStay(c, 1, QStringLiteral("K1"), "101") || !addStay(c, 2, QStringLiteral("K2"), "102") ||
                !addLine(c, 1, QStringLiteral("K1"), "101", 6, 200) || !addLine(c, 2, QStringLiteral("K2"), "102", 6, 150))
                return false;
            x.MsgID = 1166;
            x.TableName = QStringLiteral("Hotel_SFB");
            x.TableProp = QStringLiteral("Hotel_XFMX");
            x.Caller = stay(1, "101", QStringLiteral("K1"));
            x.Working = x.Caller->Clone();
            // The receipt takes its own number while Caller keeps K1, the bill being settled. Stay
            // rows are tied to the receipt through RelBillCode.
            x.Working->BillCode = QStringLiteral("JZ001");
            // Both lines run from 14:00 to 13:00 the next day and come to 1.5 each: 200 x 1.5 =
            // 300 and 150 x 1.5 = 225, together 525.
            x.Working->TotalPrice = 525;
            o.left = gridOf({QStringLiteral("Code"), QStringLiteral("BillCode")},
                            {{QStringLiteral("101"), QStringLiteral("K1")}, {QStringLiteral("102"), QStringLiteral("K2")}});
            o.check = [](db::Connection& c) {
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel_BKKD Where RZState='已经离店' And RelBillCode='JZ001'")), 2.0);
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel_XFMX Where StopJS=1")), 2.0);
                // The running line was stored with an amount of 1. Freezing it writes the amount
                // reached at the fixed clock, 1.5, and the sum of 150 x 1.5 = 225, so later
                // readings no longer depend on the time.
                QCOMPARE(number(c, QStringLiteral("Select Amount From Hotel_XFMX Where ID=2")), 1.5);
                QCOMPARE(number(c, QStringLiteral("Select SumP From Hotel_XFMX Where ID=2")), 225.0);
                // State 3 is cleaning, which a check-out chooses because the design values hold
                // cleaning minutes above 0. Bill and parent are cleared too, or the room would
                // stay tied to a group that has left.
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel Where State=3 And BillCode='' And ParentID=0")), 2.0);
                QCOMPARE(hoteltest::text(c, QStringLiteral("Select JSState From Hotel_SFB Where BillCode='JZ001'")),
                         QStringLiteral("已结账"));
            };
        } else if (op == u"change room") {
            // The bill K1 carries two running lines, the room's own and a service by a technician,
            // so that closing too much shows. The free room 103 costs 380 against 200, which tells
            // its new line from the old one.
            if (!addRoom(c, 1, "101", "标准间", 1, QStringLiteral("K1")) || !addRoom(c, 3, "103", "豪华间", 0, {}, 0, {}, 380) ||
                !addStay(c, 1, QStringLiteral("K1"), "101") || !addLine(c, 1, QStringLiteral("K1"), "101", 6, 200) ||
                !addLine(c, 2, QStringLiteral("K1"), "T01", 1, 100, "JS01"))
                return false;
            x.MsgID = 1171;
            x.TableName = QStringLiteral("Hotel_BKKD");
            x.TableProp = QStringLiteral("Hotel_XFMX");
            x.Caller = stay(1, "101", QStringLiteral("K1"));
            // The new room comes without a bill code: the stay keeps K1, and just its room
            // changes.
            x.Working = stay(3, "103", {}, "豪华间");
            x.Working->PriceDay = 380;
            o.check = [](db::Connection& c) {
                QCOMPARE(hoteltest::text(c, QStringLiteral("Select Code From Hotel_BKKD Where BillCode='K1'")),
                         QStringLiteral("103"));
                // The old room's line closed with its figures, the technician runs on.
                QCOMPARE(number(c, QStringLiteral("Select StopJS From Hotel_XFMX Where ID=1")), 1.0);
                QCOMPARE(number(c, QStringLiteral("Select Amount From Hotel_XFMX Where ID=1")), 1.5);
                QCOMPARE(number(c, QStringLiteral("Select StopJS From Hotel_XFMX Where ID=2")), 0.0);
                // The new room's charge starts as a line of its own at 380 and is left running, so
                // the two rooms are billed one after the other at their own prices.
                QCOMPARE(number(c, QStringLiteral("Select OriginPrice From Hotel_XFMX Where CLCode='103' And CLName='房间费'")), 380.0);
                QCOMPARE(number(c, QStringLiteral("Select StopJS From Hotel_XFMX Where CLCode='103'")), 0.0);
            };
        } else if (op == u"merge") {
            // Three open rooms with separate bills, none merged yet.
            if (!addRoom(c, 1, "101", "标准间", 1, QStringLiteral("K1")) || !addRoom(c, 2, "102", "标准间", 1, QStringLiteral("K2")) ||
                !addRoom(c, 3, "103", "标准间", 1, QStringLiteral("K3")))
                return false;
            x.MsgID = 1167;
            x.TableName = QStringLiteral("Hotel");
            x.Working = stay(1, "101", QStringLiteral("K1"));
            x.Caller = x.Working->Clone();
            // The page lists the main room along with the others. The save has to skip it: of
            // three rows two get parent 1, and 101 keeps ParentID 0 instead of becoming its own
            // parent.
            o.page = gridOf({QStringLiteral("Code")}, {{QStringLiteral("101")}, {QStringLiteral("102")}, {QStringLiteral("103")}});
            o.check = [](db::Connection& c) {
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel Where ParentID=1 And ParentCode='101'")), 2.0);
                QCOMPARE(number(c, QStringLiteral("Select ParentID From Hotel Where Code='101'")), 0.0);
            };
        } else if (op == u"quick bill") {
            // A sale without a room: the stay has ID 0 and an empty code, and no rows are seeded
            // beyond the emptied tables.
            x.MsgID = 1180;
            x.TableName = QStringLiteral("Hotel_SFB");
            x.TableProp = QStringLiteral("Hotel_XFMX");
            x.Working = stay(0, "", QStringLiteral("KS001"));
            x.Caller = x.Working->Clone();
            auto line = std::make_shared<clsMtl>();
            line->Code = QStringLiteral("G01");
            line->Name = QStringLiteral("啤酒");
            line->SetAmount(2);
            line->SetOriginPrice(15);
            // The grid row has no texts; the goods are read from the object attached to it. Two at
            // 15 give the receipt total of 30.
            o.page = gridOf({QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Amount")}, {{}});
            o.page->SetRowObject<clsMtl>(1, line);
            // The lambda holds a share of the line, so it outlives this function and the check can
            // read whether the save marked it as saved.
            o.check = [line](db::Connection& c) {
                QCOMPARE(number(c, QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode='KS001'")), 1.0);
                QCOMPARE(number(c, QStringLiteral("Select TotalPrice From Hotel_SFB Where BillCode='KS001'")), 30.0);
                QVERIFY(line->IsSaved);
            };
        } else {
            // A mistyped name in a data row would otherwise reach the save with a half-filled
            // context and fail far from its cause.
            QTest::qFail("unknown operation", __FILE__, __LINE__);
            return false;
        }
        // Set last, once the branch has built its grids. Grids replaced after this point would
        // leave the context pointing at freed ones.
        x.Page = o.page.get();
        x.Left = o.left.get();
        return true;
    }

private slots:
    void initTestCase()
    {
        m_program = std::make_unique<testsupport::ProgramFolder>();
        LoginUser().UserName = QStringLiteral("Admin");
    }
    void cleanupTestCase()
    {
        // Puts the real clock back in case a test left a fixed one.
        rt::SetClock({});
        m_sets.close();
        m_program.reset();
    }

    // Each operation: a failure at one of its statements leaves everything;
    // then the operation itself writes what it should.
    void operations_data()
    {
        // Eight operation and statement pairs on two kinds of account set make sixteen rows.
        // Opening and check-out are broken at two different statements, since an undo that works
        // for one of them need not cover the other.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("failAt");
        const struct {
            const char* op;
            const char* failAt;
        } ops[] = {
            {"reserve", "Insert Into Hotel_Order"},
            {"open", "Insert Into Hotel_YJGL"},
            {"open", "Update Hotel Set ParentCode=?"},
            {"check out", "Update Hotel_BKKD Set RZState"},
            {"check out", "Update Hotel_XFMX Set StopJS=1"},
            {"change room", "Insert Into Hotel_XFMX"},
            {"merge", "Update Hotel Set ParentID=?"},
            {"quick bill", "Insert Into Hotel_SFB"},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const auto& o : ops)
                QTest::addRow("%s: %s at %s", kind ? "pg" : "sqlite", o.op, o.failAt)
                    << kind << QString::fromLatin1(o.op) << QString::fromLatin1(o.failAt);
    }
    void operations()
    {
        HOTEL_SET(c);
        QFETCH(QString, op);
        QFETCH(QString, failAt);
        // The clock is fixed before the save because amounts are worked out from it; with the real
        // time the 1.5 expected by the checks would grow each day.
        testsupport::FixedClock clock(at("2026-03-11 13:00"));
        Operation o;
        QVERIFY(prepare(*c, op, o));
        const QString before = snapshot(*c);
        // A copy of the object, not of the pointer: the save works on the shared stay itself, and
        // comparing through the pointer would compare it with itself.
        const clsHotel workingBefore = *o.ctx.Working;
        {
            // The injection ends with this block, so the second save below meets no failure.
            // Widening the block would make that save fail as well.
            HotelStayFailAt fail(failAt);
            const Result r = SavePropEx(*c, o.ctx);
            QVERIFY(!r);
            QVERIFY(!r.reason.isEmpty());
        }
        QCOMPARE(snapshot(*c), before);
        // The rows may read as before while the transaction is still open, so its end is checked
        // apart. Left open, it would take in the next save.
        QVERIFY(!c->InTransaction());
        // The undo has to cover the objects in memory too: a bill number or deposit kept from the
        // failed attempt, or a goods line already marked as saved, would make the next attempt
        // write something else.
        QCOMPARE(o.ctx.Working->BillCode, workingBefore.BillCode);
        QCOMPARE(o.ctx.Working->YJMoney, workingBefore.YJMoney);
        if (o.page)
            for (int r = 1; r < o.page->Rows(); ++r)
                if (auto m = o.page->RowObject<clsMtl>(r))
                    QVERIFY(!m->IsSaved);
        // The same context is saved again without being prepared anew, as when a user presses save
        // twice. That is what shows the failed run left nothing behind in it.
        const Result r = SavePropEx(*c, o.ctx);
        QVERIFY2(r, qPrintable(r.reason));
        o.check(*c);
    }

    // The state a check-out leaves the rooms in: cleaning while the cleaning
    // minutes read above 0, else free; a receipt settled before leaves the
    // rooms alone; a cancelled bill takes the handed-in stay's lines.
    void checkOutStates_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("clean");
        QTest::addColumn<int>("flagF");
        QTest::addColumn<QString>("jsState");
        QTest::addColumn<QString>("states");
        QTest::addColumn<int>("lines");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind ? "pg" : "sqlite";
            // The expected states are those of rooms 1 and 2, joined in that order. An empty text
            // and "0" are separate rows because the setting is kept as text, and both have to read
            // as no cleaning.
            QTest::addRow("%s: cleaning 20", k) << kind << "20" << 0 << "" << "3,3" << 2;
            QTest::addRow("%s: cleaning empty", k) << kind << "" << 0 << "" << "0,0" << 2;
            QTest::addRow("%s: cleaning 0", k) << kind << "0" << 0 << "" << "0,0" << 2;
            QTest::addRow("%s: settled before", k) << kind << "20" << 3 << "" << "1,1" << 2;
            // Of the two lines just the one under K1 goes, as K1 is the stay handed in; the line
            // of the merged room's bill K2 stays, leaving one.
            QTest::addRow("%s: cancelled bill", k) << kind << "20" << 0 << "退单" << "3,3" << 1;
        }
    }
    void checkOutStates()
    {
        HOTEL_SET(c);
        QFETCH(QString, clean);
        QFETCH(int, flagF);
        QFETCH(QString, jsState);
        QFETCH(QString, states);
        QFETCH(int, lines);
        testsupport::FixedClock clock(at("2026-03-11 13:00"));
        Operation o;
        QVERIFY(prepare(*c, QStringLiteral("check out"), o));
        // Has to follow prepare, which puts the design values back and would overwrite it. Element
        // 8 holds the cleaning minutes as text.
        gstrHotelJF()[8] = clean;
        o.ctx.FlagFAtEntry = flagF;
        o.ctx.Working->JSState = jsState;
        const Result r = SavePropEx(*c, o.ctx);
        QVERIFY2(r, qPrintable(r.reason));
        QStringList got;
        if (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select State From Hotel Order By ID")))
            for (; !rs->Eof(); rs->MoveNext())
                got << rs->Text(QStringLiteral("State"));
        QCOMPARE(got.join(QLatin1Char(',')), states);
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_XFMX")), double(lines));
    }

    void moveResource_data() { dbtest::AddKindRows(); }
    // The resource moves of a change of room: the new room takes the stay,
    // the old one is freed, a room merged into the old one follows, only the
    // old room's line stops (with its figures), and a new room that is not
    // free is refused with nothing moved.
    void moveResource()
    {
        HOTEL_SET(c);
        testsupport::FixedClock clock(at("2026-03-11 13:00"));
        Operation o;
        QVERIFY(prepare(*c, QStringLiteral("change room"), o));
        // Two more rooms: 104 is merged under 101 and has to follow the move, and 105 has an open
        // bill of its own and serves as the refused target.
        QVERIFY(addRoom(*c, 4, "104", "标准间", 1, QStringLiteral("K4"), 1, QStringLiteral("101")));
        QVERIFY(addRoom(*c, 5, "105", "标准间", 1, QStringLiteral("K5")));
        const QString before = snapshot(*c);
        // The move is called directly, without the save around it, so the refusal and the moved
        // rows are those of this function alone. The refused call comes first, while the rows are
        // still untouched for the second.
        Result r = MoveStayResource(*c, QStringLiteral("Hotel"), QStringLiteral("Hotel_XFMX"), *o.ctx.Caller,
                                    *stay(5, "105", {}));
        QVERIFY(!r);
        QCOMPARE(snapshot(*c), before);
        r = MoveStayResource(*c, QStringLiteral("Hotel"), QStringLiteral("Hotel_XFMX"), *o.ctx.Caller, *o.ctx.Working);
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select BillCode From Hotel Where Code='103'")), QStringLiteral("K1"));
        // The room left behind goes straight to free, not to cleaning as after a check-out,
        // although the same design values are in force.
        QCOMPARE(number(*c, QStringLiteral("Select State From Hotel Where Code='101'")), 0.0);
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select ParentCode From Hotel Where Code='104'")), QStringLiteral("103"));
        QCOMPARE(number(*c, QStringLiteral("Select StopJS From Hotel_XFMX Where ID=1")), 1.0);
        QCOMPARE(number(*c, QStringLiteral("Select Amount From Hotel_XFMX Where ID=1")), 1.5);
        QCOMPARE(number(*c, QStringLiteral("Select StopJS From Hotel_XFMX Where ID=2")), 0.0);
    }

    void refusals_data() { dbtest::AddKindRows(); }
    // A resource that is not free is neither reserved nor opened, and nothing
    // of the operation is written; a room reserved for this very stay opens
    // and its reservation row goes.
    void refusals()
    {
        HOTEL_SET(c);
        testsupport::FixedClock clock(at("2026-03-11 13:00"));
        Operation o;
        QVERIFY(prepare(*c, QStringLiteral("reserve"), o));
        // Just one of the two rooms is taken. Room 101 is still free, so the unchanged snapshot
        // shows that the save is refused as a whole and does not reserve the part it could.
        QVERIFY(exec(*c, QStringLiteral("Update Hotel Set State=1, BillCode='K9' Where Code='102'")));
        QString before = snapshot(*c);
        Result r = SavePropEx(*c, o.ctx);
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QStringLiteral("非可供")), qPrintable(r.reason));
        QCOMPARE(snapshot(*c), before);

        Operation p;
        // Preparing the second operation empties the tables again, which removes the occupied room
        // of the first part.
        QVERIFY(prepare(*c, QStringLiteral("open"), p));
        // Room 102 is reserved under YD9 while the handed-in stay has no bill code, so this is
        // somebody else's reservation and opening has to be refused.
        QVERIFY(exec(*c, QStringLiteral("Update Hotel Set State=2, BillCode='YD9' Where Code='102'")));
        before = snapshot(*c);
        QVERIFY(!SavePropEx(*c, p.ctx));
        QCOMPARE(snapshot(*c), before);
        // Reserved under the bill handed in: it opens, the reservation goes.
        p.ctx.Caller->BillCode = QStringLiteral("YD9");
        // With YD9 now on the handed-in stay the same reservation counts as its own. Room 101 is
        // still free, so both rooms pass.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Hotel_Order (ID, Code, BillCode) Values (1, '102', 'YD9')")));
        r = SavePropEx(*c, p.ctx);
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_Order")), 0.0);
        // The reservation's code on the room is replaced by the new bill's, as for a room opened
        // from free.
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select BillCode From Hotel Where Code='102'")), QStringLiteral("KD001"));
    }

    void deposits_data() { dbtest::AddKindRows(); }
    // A deposit entry saved again replaces its row and adds its days once; a
    // refund is a negative cash entry; the stay's deposit is their sum.
    void deposits()
    {
        HOTEL_SET(c);
        QVERIFY(reset(*c));
        QVERIFY(addStay(*c, 1, QStringLiteral("K1"), "101"));
        clsHotel w;
        w.BillCode = QStringLiteral("YJ001");
        w.YJMoney = 500;
        w.XZDays = 2;
        // An empty payment mode is stored as cash, checked below.
        w.SKMode = QString();
        QVERIFY(HotelAddYJ(*c, w, QStringLiteral("K1")));
        // Saving the same entry twice must not count twice: the stay has 1 day booked, the entry
        // adds 2, and the result is 3, not 5. One row remains, since the bill code finds the
        // earlier one.
        QVERIFY(HotelAddYJ(*c, w, QStringLiteral("K1")));
        QCOMPARE(number(*c, QStringLiteral("Select YZDays From Hotel_BKKD Where BillCode='K1'")), 3.0);
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_YJGL")), 1.0);
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select SKMode From Hotel_YJGL")), QStringLiteral("现金"));
        // Saved again with three days: one more, not three.
        w.XZDays = 3;
        // Set again because HotelAddYJ hands the stay's total deposit back in this field, as the
        // second entry shows. Reusing the object without this would save a total as the amount of
        // one entry.
        w.YJMoney = 500;
        QVERIFY(HotelAddYJ(*c, w, QStringLiteral("K1")));
        // The entry had added 2 days and now asks for 3, so the difference of 1 is added: 3 + 1 =
        // 4.
        QCOMPARE(number(*c, QStringLiteral("Select YZDays From Hotel_BKKD Where BillCode='K1'")), 4.0);
        clsHotel second;
        second.BillCode = QStringLiteral("YJ002");
        second.YJMoney = 300;
        second.SKMode = QStringLiteral("刷卡");
        QVERIFY(HotelAddYJ(*c, second, QStringLiteral("K1")));
        // The field went in as 300, the amount of this entry, and comes out as the sum for the
        // stay, 500 + 300.
        QCOMPARE(second.YJMoney, 800.0);
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select SKMode From Hotel_YJGL Where BillCode='YJ002'")), QStringLiteral("刷卡"));
        clsHotel refund;
        refund.BillCode = QStringLiteral("JZ001");
        refund.YJMoney = -800;
        // The card mode given here is overruled: a negative amount is stored as cash whatever the
        // caller chose. The refund of 800 brings the total of 800 to 0.
        refund.SKMode = QStringLiteral("刷卡");
        QVERIFY(HotelAddYJ(*c, refund, QStringLiteral("K1")));
        QCOMPARE(refund.YJMoney, 0.0);
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select SKMode From Hotel_YJGL Where BillCode='JZ001'")), QStringLiteral("现金"));
        QCOMPARE(number(*c, QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='K1'")), 0.0);
        // A failure leaves the deposit and the days as they were.
        clsHotel more;
        more.BillCode = QStringLiteral("YJ003");
        more.YJMoney = 100;
        more.XZDays = 1;
        const QString before = snapshot(*c);
        {
            // The statement that fails writes the total on the stay row, so the snapshot shows
            // that neither the new entry nor its extra day is kept without that total.
            HotelStayFailAt fail(QStringLiteral("Update Hotel_BKKD Set YJMoney"));
            QVERIFY(!HotelAddYJ(*c, more, QStringLiteral("K1")));
        }
        QCOMPARE(snapshot(*c), before);
        QCOMPARE(more.YJMoney, 100.0);
    }

    void memberTotals_data() { dbtest::AddKindRows(); }
    // Card payments of 1000, a receipt of 200 from the card and one of 100 in
    // cash: balance 800, consumption 300 of which 200 by card.
    void memberTotals()
    {
        HOTEL_SET(c);
        QVERIFY(reset(*c));
        // Card payments are in neither the table list nor reset, so rows of the sample data would
        // otherwise count into the balance.
        QVERIFY(exec(*c, QStringLiteral("Delete From Mem_Pay")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into Member (ID, Code, Name) Values (41, 'M001', '张三')")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 41, 1000, 50)")));
        // The payment mode alone separates this receipt from the next: the one paid from the
        // stored-value card lowers the balance, the cash one counts as consumption only. So 1000 -
        // 200 = 800, and 200 + 100 = 300.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, TotalPrice, SKMode) "
                                        "Values (1, 'JZ1', 'M001', 200, '储值卡扣除')")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, TotalPrice, SKMode) "
                                        "Values (2, 'JZ2', 'M001', 100, '现金')")));
        const Result r = UpdateMemTotalByCode(*c, QStringLiteral("jxc_iock"), QStringLiteral("M001"));
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(number(*c, QStringLiteral("Select TotalJE From Member Where ID=41")), 800.0);
        QCOMPARE(number(*c, QStringLiteral("Select TotalXF From Member Where ID=41")), 300.0);
        QCOMPARE(number(*c, QStringLiteral("Select TotalXFCZK From Member Where ID=41")), 200.0);
        QCOMPARE(number(*c, QStringLiteral("Select TotalJF From Member Where ID=41")), 50.0);
        // A code without a member is no error: the totals have nothing to update and the call
        // still succeeds.
        QVERIFY(UpdateMemTotalByCode(*c, QStringLiteral("jxc_iock"), QStringLiteral("M404")));
    }
};

// Makes a main with a QCoreApplication and no graphical one, so the test runs without a display.
QTEST_GUILESS_MAIN(TstHotelStay)
#include "tst_hotel_stay.moc"

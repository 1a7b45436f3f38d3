// The stay record's texts: state names, elapsed time, tile and detail texts,
// the codes merged under a resource, the over-time test; its grid rows both
// ways; resources listed in a grid; the resource table and word of a product.
#include "HotelSupport.h"
#include "TestSupport.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "verticals/HotelTexts.h"
#include "verticals/clsHotel.h"
#include <QCoreApplication>

namespace {

// The clock stands still at this moment for the whole class, so elapsed times can be compared as
// exact texts.
const QDateTime Now0(QDate(2026, 3, 14), QTime(10, 30, 0));
// The texts break their lines with a carriage return alone, not with a line feed.
const QString CR(QChar(13));

// Builds an expected text in which each bar stands for a line break. The parts are joined with
// nothing between them, so the end of a part is no break by itself: a blank line needs two bars,
// wherever the parts are split.
QString lines(std::initializer_list<const char*> parts)
{
    QString t;
    for (const char* p : parts)
        t += QString::fromUtf8(p);
    t.replace(QLatin1Char('|'), CR);
    return t;
}

// A grid with a fixed column and one column per key.
void keyed(grid::GridModel& g, const QStringList& keys)
{
    // The grid ends with its header row and no data rows; a test that writes cells adds its row
    // first. Key i sits in column i + 1, beside the fixed column 0.
    g.SetCols(int(keys.size()) + 1);
    g.SetFixedCols(1);
    g.SetFixedRows(1);
    g.SetRows(1);
    for (int i = 0; i < keys.size(); ++i)
        g.SetColKey(i + 1, keys[i]);
}

// Compares keys exactly, so a test has to ask for "STATE" or "yhmoney" as it spelled them. A key
// that is absent gives -1.
int col(const grid::GridModel& g, const QString& key)
{
    for (int i = 0; i < g.Cols(); ++i)
        if (g.ColKey(i) == key)
            return i;
    return -1;
}

} // namespace

// The database tests share the account sets kept here, so a test that changes rows has to put them
// back, as openRoomDetail does with the merged rooms.
class TstHotelTexts : public QObject {
    Q_OBJECT
    hoteltest::Sets m_sets;

private slots:
    void initTestCase() { rt::FixClock(Now0); }
    void cleanupTestCase()
    {
        m_sets.close();
        rt::SetClock({});
    }

    void stateNamesAndTiles_data()
    {
        QTest::addColumn<long>("state");
        QTest::addColumn<QString>("name");
        // The position in the array is the state code, from 0 for free to 6 for out of use.
        const char* names[] = {"可供", "开单", "预订", "清洁", "维修", "保留", "停用"};
        for (int s = 0; s < 7; ++s)
            QTest::newRow(names[s]) << long(s) << QString::fromUtf8(names[s]);
        // Codes on either side of 0 to 6 give an empty name and no error. The tile keeps the line
        // for it, so "101" is followed by two breaks before the group.
        QTest::newRow("outside the codes") << 7L << QString();
        QTest::newRow("negative") << -1L << QString();
    }
    void stateNamesAndTiles()
    {
        QFETCH(long, state);
        QFETCH(QString, name);
        clsHotel h;
        h.State = state;
        h.Code = QStringLiteral("101");
        h.GroupName = QStringLiteral("标准间");
        QCOMPARE(h.GetStrState(), name);
        QCOMPARE(HotelStateName(state), name);
        const QString tile = h.GetCellText(1);
        // Just the beginning is compared, since what follows depends on the rest of the record.
        // Kind 0 leaves out state and group, and with nothing else filled in the code alone
        // remains.
        QVERIFY(tile.startsWith(QStringLiteral("101") + CR + name + CR + QStringLiteral("标准间")));
        QCOMPARE(h.GetCellText(0), QStringLiteral("101"));
    }

    void tileText()
    {
        clsHotel h;
        h.Code = QStringLiteral("102");
        h.GroupName = QStringLiteral("标准间");
        h.State = 1;
        h.ParentCode = QStringLiteral("101");
        h.Customer = QStringLiteral("张三");
        h.Remark = QStringLiteral("加床");
        // The main room's code, guest and remark get a line each when filled in, and the way of
        // charging comes last, by the day unless HourJF is set.
        QCOMPARE(h.GetCellText(1), lines({"102|开单|标准间|主:101|张三|加床|全天房"}));
        h.HourJF = 1;
        QVERIFY(h.GetCellText(1).endsWith(CR + QStringLiteral("钟点房")));
        // The short tile keeps the main room, guest and remark but drops the state, the group and
        // the charging kind, even with HourJF set.
        QCOMPARE(h.GetCellText(0), lines({"102|主:101|张三|加床"}));
    }

    void elapsedTime_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<long>("type");
        QTest::addColumn<QString>("expected");
        // 1 500 minutes before 10:30
        QTest::newRow("hotel, days") << "2026-03-13 09:30:00" << 21L << "1天1小时0分";
        // Just the hotel product splits off days. For others the hours run on past 24: the same
        // 1500 minutes read 25 hours instead of 1 day and 1 hour.
        QTest::newRow("other, hours") << "2026-03-13 09:30:00" << 22L << "25小时0分";
        QTest::newRow("zero parts written") << "2026-03-14 07:25:00" << 21L << "0天3小时5分";
        // Minutes are counted by the clock's minute changes, not by 60 seconds gone: one second
        // from 10:29:59 to 10:30:00 already counts as 1.
        QTest::newRow("a boundary crossed is a minute") << "2026-03-14 10:29:59" << 24L << "0小时1分";
        QTest::newRow("under a minute") << "2026-03-14 10:30:00" << 21L << "";
        // A start in the future gives an empty text, as does no elapsed minute, and never a
        // negative time.
        QTest::newRow("in the future") << "2026-03-15 10:30:00" << 21L << "";
    }
    void elapsedTime()
    {
        QFETCH(QString, begin);
        QFETCH(long, type);
        QFETCH(QString, expected);
        clsHotel h;
        h.BeginDate = begin;
        QCOMPARE(h.GetYYTime(type), expected);
    }

    void elapsedTimeStartsAnEmptyStay()
    {
        clsHotel h;
        // Asking for the elapsed time of a stay without a start sets the start to now, so this
        // reading changes the record. The text is empty because no minute has passed yet.
        QCOMPARE(h.GetYYTime(21), QString());
        QCOMPARE(h.BeginDate, QStringLiteral("2026-03-14 10:30:00"));
        h.BeginDate = QStringLiteral("not a date");
        bool raised = false;
        try {
            // An unreadable start raises an error instead of counting as empty. Another kind of
            // exception would pass the handler and fail the test.
            h.GetYYTime(21);
        } catch (const rt::Error&) {
            raised = true;
        }
        QVERIFY(raised);
    }

    void overTime_data()
    {
        QTest::addColumn<bool>("ktv");
        QTest::addColumn<long>("state");
        QTest::addColumn<long>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("expected");
        // Two hours are 120 minutes, and the warning begins once more than 100 have passed, that
        // is with less than 20 left. YZDays holds hours for these rooms, not days.
        QTest::newRow("100 minutes of 2 hours") << true << 1L << 2L << 100 << false;
        QTest::newRow("101 minutes of 2 hours") << true << 1L << 2L << 101 << true;
        // With no hours booked there is no end to pass, so even 500 minutes do not count as over
        // time.
        QTest::newRow("no booked hours") << true << 1L << 0L << 500 << false;
        QTest::newRow("not an entertainment room") << false << 1L << 2L << 500 << false;
        QTest::newRow("no open bill") << true << 2L << 2L << 500 << false;
    }
    void overTime()
    {
        QFETCH(bool, ktv);
        QFETCH(long, state);
        QFETCH(long, hours);
        QFETCH(int, minutes);
        QFETCH(bool, expected);
        clsHotel h;
        h.IsKTV = ktv;
        h.State = state;
        h.YZDays = hours;
        // The start is set back from the fixed clock in seconds, hence the factor of 60.
        h.BeginDate = HotelDateText(Now0.addSecs(-60 * minutes));
        QCOMPARE(h.IsOverTime(), expected);
    }

    void detailTexts()
    {
        clsHotel h;
        h.Code = QStringLiteral("A01");
        h.MinConsume = 500;
        h.Address = QStringLiteral("大厅");
        h.Customer = QStringLiteral("王");
        h.Tel = QStringLiteral("138");
        h.BeginDate = QStringLiteral("2026-03-14 18:00:00");
        h.RemainTimes = QStringLiteral("2026-03-14 19:00:00");
        h.State = 2;
        QCOMPARE(h.GetDetailText(22), lines({"餐桌编号:A01||预定宾客:王||宾客电话:138||预抵时间:2026-03-14 18:00:00||",
                                             "保留时间:2026-03-14 19:00:00||最低消费:500||所在区域:大厅||"}));
        // The guest, telephone and dates are still in the record, yet the text leaves them out:
        // the state decides which lines appear, not whether the fields are filled.
        h.State = 0;
        QCOMPARE(h.GetDetailText(22), lines({"餐桌编号:A01||最低消费:500||所在区域:大厅||"}));
        h.State = 3;
        h.PriceDay = 168;
        h.RoomTel = QStringLiteral("8101");
        // The product number changes the wording from table to room and brings in the day price
        // and the room's telephone, while the minimum consumption is left out though it is still
        // 500.
        QCOMPARE(h.GetDetailText(21), lines({"房间编号:A01||标准单价:168||房间电话:8101||所在区域:大厅||"}));
        // Building the room text also copies the day price into OriginPrice, so the call is not a
        // pure reading.
        QCOMPARE(h.OriginPrice, 168.0);
    }

    // The open room's text lists the rooms merged under it, six to a line,
    // with their count from two on.
    void openRoomDetail_data() { dbtest::AddKindRows(); }
    void openRoomDetail()
    {
        HOTEL_SET(c);
        // No room may be merged at the start, since every child of 101 appears in the text.
        QVERIFY(c->Execute(QStringLiteral("Update Hotel Set ParentID=0, ParentCode=''")));
        clsHotelPtr h = GetHotelByCode(QStringLiteral("101"), QStringLiteral("Hotel"), QStringLiteral("Code"), c);
        QVERIFY(h);
        h->State = 1;
        h->IsHotel = 1;
        h->Customer = QStringLiteral("张三");
        h->Agio = 0.5;
        // Works out the discounted price from the discount set just before: 168 x 0.5 = 84.
        h->UpdatePrice();
        h->BeginDate = QStringLiteral("2026-03-13 09:30:00");
        h->YJMoney = 200;
        h->TotalPrice = 252;
        QVERIFY(c->Execute(QStringLiteral("Update Hotel Set ParentID=1, ParentCode='101' Where Code='102'")));
        // With one merged room its code is listed but no count line follows. The total of 252
        // appears twice, as the amount due and as the hourly charge.
        QCOMPARE(h->GetDetailText(21, c),
                 lines({"房间编号:101||宾客姓名:张三|标准单价:168|折后单价:84||房间电话:8101|所在区域:一楼||",
                        "进店时间:2026-03-13 09:30:00|已用时间:1天1小时0分||已交押金:200|应收金额:252||",
                        "钟点计费:252||子房间号:102|"}));
        // The count is filled in by building the text, so it is right only after such a call.
        QCOMPARE(h->FJCount, 1L);

        QVERIFY(c->Execute(QStringLiteral("Update Hotel Set ParentID=1, ParentCode='101' Where Code='103'")));
        QVERIFY(h->GetDetailText(21, c).endsWith(lines({"子房间号:102,103|子房间数:2||"})));

        QVERIFY(c->Execute(QStringLiteral("Update Hotel Set ParentID=1, ParentCode='101' "
                                          "Where Code In ('104','105','106','201')")));
        // The sixth code is followed by a comma and a break even when no seventh comes. In the
        // detail text that break joins the one before the count line, which gives the empty line
        // expected below.
        QCOMPARE(h->GetChildCodeList(c), lines({"102,103,104,105,106,201,|"}));
        QCOMPARE(h->FJCount, 6L);
        QVERIFY(h->GetDetailText(21, c).endsWith(lines({"子房间号:102,103,104,105,106,201,||子房间数:6||"})));
        QVERIFY(c->Execute(QStringLiteral("Update Hotel Set ParentID=1, ParentCode='101' Where Code='202'")));
        // The seventh code starts the second line and has no comma after it, as a comma trails
        // just at the end of a full line of six.
        QCOMPARE(h->GetChildCodeList(c), lines({"102,103,104,105,106,201,|202"}));
        QCOMPARE(h->FJCount, 7L);

        // Hand tags are looked up in their own view.
        h->IsHotel = 0;
        // The children of 101 are still in the Hotel table, but with IsHotel 0 the search goes
        // elsewhere and finds none. A search without hits sets the count back to 0.
        QCOMPARE(h->GetChildCodeList(c), QString());
        QCOMPARE(h->FJCount, 0L);
        // Undoes the merging for the tests that use the same account set after this one.
        QVERIFY(c->Execute(QStringLiteral("Update Hotel Set ParentID=0, ParentCode=''")));
    }

    void mergedCodesOnAFailedLookUp()
    {
        db::Connection closed;
        clsHotel h;
        h.IsHotel = 1;
        h.FJCount = 4;
        QCOMPARE(h.GetChildCodeList(&closed), QString());
        // A failed search keeps the earlier count of 4, unlike a search that finds nothing, which
        // sets it to 0.
        QCOMPARE(h.FJCount, 4L);
    }

    void gridRowWritten()
    {
        grid::GridModel g;
        keyed(g, {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Agio"), QStringLiteral("STATE"),
                  QStringLiteral("TotalSumHK"), QStringLiteral("SKMode"), QStringLiteral("SSMoney"),
                  QStringLiteral("yhmoney"), QStringLiteral("Unknown"), QStringLiteral("ParentCode")});
        g.SetRows(2);
        // Every cell is filled beforehand, so a cell that the record leaves alone can be told from
        // one it writes.
        for (int i = 1; i < g.Cols(); ++i)
            g.SetTextMatrix(1, i, QStringLiteral("old"));
        auto h = std::make_shared<clsHotel>();
        h->ID = 9;
        h->Code = QStringLiteral("101");
        h->Agio = 0;
        h->State = 1;
        h->TotalSumHK = 100.125;
        h->TotalPrice = 90;
        h->YJMoney = 100;
        h->ParentCode = QStringLiteral("P");
        // Writing fills the columns it knows and passes over the rest: ID, SKMode, ParentCode and
        // the unknown key still read "old". Keys match in any case, as "STATE" and "yhmoney" are
        // filled.
        QVERIFY(h->SerialGridRow(true, g, 1).ok);
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("ID"))), QStringLiteral("old"));
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("Code"))), QStringLiteral("101"));
        // A discount of 0 is shown as 1, that is no discount.
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("Agio"))), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("STATE"))), QStringLiteral("1"));
        // 100.125 lies exactly halfway in binary too, and it becomes 100.12, not 100.13: a half
        // goes to the even digit.
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("TotalSumHK"))), QStringLiteral("100.12"));
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("SKMode"))), QStringLiteral("old"));
        // The total less the deposit, 90 - 100 = -10, so a negative figure is money to give back.
        // The next one is 100.125 - 90 = 10.125, shown as 10.12.
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("SSMoney"))), QStringLiteral("-10"));
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("yhmoney"))), QStringLiteral("10.12"));
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("Unknown"))), QStringLiteral("old"));
        QCOMPARE(g.TextMatrix(1, col(g, QStringLiteral("ParentCode"))), QStringLiteral("old"));
        // The row carries the very same object, not a copy, so later changes to the record are
        // seen through the grid.
        QCOMPARE(g.RowObject<clsHotel>(1), h);
        QCOMPARE(g.Rows(), 2);
    }

    void gridRowRead()
    {
        grid::GridModel g;
        keyed(g, {QStringLiteral("State"), QStringLiteral("Code"), QStringLiteral("Price"), QStringLiteral("RateType"),
                  QStringLiteral("Customer")});
        g.SetRows(2);
        g.SetTextMatrix(1, 1, QStringLiteral("2.5"));
        g.SetTextMatrix(1, 2, QStringLiteral("A01"));
        g.SetTextMatrix(1, 3, QStringLiteral("38元"));
        g.SetTextMatrix(1, 4, QStringLiteral("3"));
        g.SetTextMatrix(1, 5, QStringLiteral("张三"));
        clsHotel h;
        QVERIFY(h.SerialGridRow(false, g, 1).ok);
        // Texts are read leniently for most numbers: "2.5" gives state 2, and "38元" gives a price
        // of 38.
        QCOMPARE(h.State, 2L);
        QCOMPARE(h.Code, QStringLiteral("A01"));
        QCOMPARE(h.Price, 38.0);
        QCOMPARE(h.RateType, 3L);
        QCOMPARE(h.Customer, QStringLiteral("张三"));

        // A rate kind that is no number fails the read; what came before stays.
        g.SetTextMatrix(1, 4, QString());
        g.SetTextMatrix(1, 1, QStringLiteral("4"));
        g.SetTextMatrix(1, 5, QStringLiteral("李四"));
        clsHotel r;
        // The empty rate kind stops the read halfway without undoing it: the state is already 4
        // while the guest is still empty. A caller that gets a failure must not go on using the
        // record as if it were complete.
        QVERIFY(!r.SerialGridRow(false, g, 1).ok);
        QCOMPARE(r.State, 4L);
        QVERIFY(r.Customer.isEmpty());
        // Row 5 lies outside a grid of two rows, and is answered with a failed result.
        QVERIFY(!r.SerialGridRow(false, g, 5).ok);
    }

    // Each resource row becomes a grid row below the ones there, carrying its
    // record with the discounted price.
    void resourcesListed_data() { dbtest::AddKindRows(); }
    void resourcesListed()
    {
        HOTEL_SET(c);
        grid::GridModel g;
        keyed(g, {QStringLiteral("Code"), QStringLiteral("GroupName"), QStringLiteral("Price"),
                  QStringLiteral("MinConsume")});
        g.SetRows(2);
        g.SetTextMatrix(1, 1, QStringLiteral("kept"));
        LoadHotelInfo(g, *c, QStringLiteral("Select * From CY_Table Order By ObjID, OrderNo"));
        // The nine tables go below the row already there, into rows 2 to 10, so a caller that
        // wants a fresh list has to clear the grid first.
        QCOMPARE(g.Rows(), 2 + 9);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("A01"));
        QCOMPARE(g.TextMatrix(10, 1), QStringLiteral("B03"));
        QCOMPARE(g.TextMatrix(10, 2), QStringLiteral("包间"));
        QCOMPARE(g.TextMatrix(10, 4), QStringLiteral("800"));
        const clsHotelPtr last = g.RowObject<clsHotel>(10);
        QVERIFY(last);
        QCOMPARE(last->Code, QStringLiteral("B03"));

        grid::GridModel rooms;
        keyed(rooms, {QStringLiteral("Code"), QStringLiteral("Price")});
        LoadHotelInfo(rooms, *c, QStringLiteral("Select * From v_Hotel Where GroupName='套房' Order By OrderNo"));
        QCOMPARE(rooms.Rows(), 3);
        QCOMPARE(rooms.TextMatrix(1, 2), QStringLiteral("588"));

        // Made right before the failing query, so its log holds that one entry and nothing from
        // the calls above.
        testsupport::ProgramFolder folder;
        grid::GridModel none;
        keyed(none, {QStringLiteral("Code")});
        LoadHotelInfo(none, *c, QStringLiteral("Select * From NoSuchTable"));
        // A query that fails adds no rows and raises nothing; the log line is the only sign of it.
        QCOMPARE(none.Rows(), 1);
        QCOMPARE(folder.logLines().size(), 1);
    }

    void resourceKinds_data()
    {
        QTest::addColumn<long>("softID");
        QTest::addColumn<long>("isHotel");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("word");
        QTest::newRow("hotel") << 21L << 0L << "Hotel" << "房间";
        // IsHotel is 1 here and the table is still the catering one: for this product the flag has
        // no effect, nor does its 0 for the hotel above.
        QTest::newRow("catering") << 22L << 1L << "CY_Table" << "餐桌";
        QTest::newRow("entertainment room") << 24L << 0L << "YL_Hotel" << "房间";
        // The same product as the row above with IsHotel set: for product 24 the flag alone
        // chooses between its own room table and the hotel's, and the word stays the same.
        QTest::newRow("entertainment hotel room") << 24L << 1L << "Hotel" << "房间";
        QTest::newRow("hand tag") << 26L << 0L << "YL_SP" << "手牌";
        QTest::newRow("other with rooms") << 27L << 1L << "Hotel" << "房间";
    }
    void resourceKinds()
    {
        QFETCH(long, softID);
        QFETCH(long, isHotel);
        QFETCH(QString, table);
        QFETCH(QString, word);
        QCOMPARE(HotelResourceTable(softID, isHotel), table);
        QCOMPARE(HotelResourceWord(softID, isHotel), word);
    }
};

int main(int argc, char** argv)
{
    // Declared before the test object, so it exists while the tests run and is destroyed after it.
    // A core application is enough, as the grid is tested as a model with no window.
    QCoreApplication app(argc, argv);
    TstHotelTexts t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_hotel_texts.moc"

// Numbers of bills and records: the styles, the counting periods, the search
// for a free number, its failures, and two workstations numbering at once.
#include "TestSupport.h"
#include "core/Session.h"
#include "lookup/OrderCode.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QElapsedTimer>
#include <QSet>
#include <thread>

// Checks how numbers for bills and records are built, handed out and given back. A test fills a
// table with rows, describes the wanted number in an OrderCodeRequest and compares what
// TakeOrderCode returns: usually prefix, date, a two-digit user ID and a serial one above the
// count of the period, moved on past numbers already held. Numbers handed out are kept in
// TP_OrderCodeTaken until ReleaseOrderCode returns them, so that table has to be emptied or the
// number released before a row can expect the same number again. GetOrderCode and GetOrderCodeEx
// work on the session's connection and turn failures into log lines and messages.
struct Bill {
    int type;
    QString date;
    QString code;
};
// Lets a QList<Bill> be stored in a test data column. It has to stand outside any namespace, after
// the full type.
Q_DECLARE_METATYPE(Bill)

class TstOrderCode : public QObject {
    Q_OBJECT
private slots:
    void billStyles_data();
    void billStyles();
    void recordStyles_data();
    void recordStyles();
    void failures_data() { dbtest::AddKindRows(); }
    void failures();
    void spentStyleTellsOperator();
    void cyclingStyleTellsOperator();
    void stepCounter();
    void twoWorkstations();
    void releasedNumberTakenAgain_data() { dbtest::AddKindRows(); }
    void releasedNumberTakenAgain();

private:
    // Shared by the tests and their rows, so tables made by one may still be there for the next,
    // and the set-up code drops or empties them first.
    dbtest::Scratch m_scratch;
};

namespace {

// Rebuilds JXC_Order with the given bills. With withCode false the table has no Code column, which
// makes a look-up of a number fail; the list must then be empty, as the insert names that column.
// A failed check returns from this helper, not from the test that called it.
void makeBills(db::Connection* c, const QList<Bill>& bills, bool withCode = true)
{
    // The results of these two are not looked at, because on a new set neither table need exist.
    c->Execute(QStringLiteral("DROP TABLE JXC_Order"));
    // Numbers taken by an earlier row would otherwise still be held and push the serial on.
    c->Execute(QStringLiteral("Delete From TP_OrderCodeTaken"));
    QVERIFY2(c->Execute(withCode ? QStringLiteral("CREATE TABLE JXC_Order (ID INTEGER, Code VARCHAR(50), OrderType INTEGER, BillDate DATETIME)")
                                 : QStringLiteral("CREATE TABLE JXC_Order (ID INTEGER, OrderType INTEGER, BillDate DATETIME)")),
             qPrintable(c->LastError()));
    QVERIFY(c->BeginTrans());
    // The IDs run from 1 without gaps, so the largest ID equals the number of bills. The style
    // that numbers after the largest ID relies on this: 41 bills give 42.
    int id = 0;
    for (const Bill& b : bills)
        QVERIFY2(c->Execute(QStringLiteral("INSERT INTO JXC_Order (ID, Code, OrderType, BillDate) VALUES (?, ?, ?, ?)"),
                            QVariantList{++id, b.code, b.type, QDateTime::fromString(b.date, QStringLiteral("yyyy-MM-dd HH:mm"))}),
                 qPrintable(c->LastError()));
    QVERIFY(c->CommitTrans());
}

// Gives n bills of one type and time. Their codes (old0, old1 and so on) look like no expected
// number, so they raise the count without occupying a serial.
QList<Bill> repeat(int n, int type, const QString& date)
{
    QList<Bill> out;
    for (int i = 0; i < n; ++i)
        out << Bill{type, date, QStringLiteral("old%1").arg(i)};
    return out;
}

} // namespace

// Each row gives a style, a prefix, a date and the bills already there, with the number expected
// next. The user is 3 throughout, which shows as 03 in the styles that include the user.
void TstOrderCode::billStyles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("billDate");
    QTest::addColumn<QList<Bill>>("bills");
    QTest::addColumn<QString>("expected");
    const QString d = QStringLiteral("2017-01-03 09:30");
    // The cases are repeated for both kinds, with the kind in front of the name so that the row
    // names stay distinct.
    for (int kind : {int(db::KindFile), int(db::KindServer)}) {
        const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
        // Reads as XS, 20170103, user 03 and serial 05, since four bills lie on that day.
        QTest::newRow(k + "day, four that day") << kind << "yyyymmdd" << "XS" << "2017-01-03" << repeat(4, 1, d) << "XS201701030305";
        // Of the nine bills four count: two are of type 2, and three lie at midnight of the next
        // day, which is already outside the period.
        QTest::newRow(k + "capitals, other types and days left out")
            << kind << "YYYYMMDD" << "XS" << "2017-01-03"
            << (repeat(4, 1, d) + repeat(2, 2, d) + repeat(3, 1, QStringLiteral("2017-01-04 00:00"))) << "XS201701030305";
        // An empty style gives the same form as yyyymmdd. The two literals are one string, split
        // before the serial.
        QTest::newRow(k + "no rule") << kind << "" << "" << "2017-01-03" << repeat(4, 1, d) << "2017010303" "05";
        // The underscores stay where the style has them, with the user between the date and the
        // second one.
        QTest::newRow(k + "underlined") << kind << "_yyyymmdd_" << "XS" << "2017-01-03" << QList<Bill>{} << "XS_2017010303_01";
        // The full date is shown but the month is counted: nine bills on the 2nd make the number
        // of the 10th end in 10.
        QTest::newRow(k + "yymmdd counts the month") << kind << "yymmdd" << "A" << "2017-01-10"
                                                     << repeat(9, 1, QStringLiteral("2017-01-02 12:00")) << "A1701100310";
        // Here the period runs from the given day up to the same day of the next month, that day
        // not included. Bills b and c count, a is a day early and d lies exactly on the end, so
        // the serial is 3.
        QTest::newRow(k + "day to next month")
            << kind << "yyyymmdd-0000" << "" << "2017-01-03"
            << QList<Bill>{{1, "2017-01-02 10:00", "a"}, {1, "2017-01-31 23:00", "b"}, {1, "2017-02-02 23:59", "c"}, {1, "2017-02-03 00:00", "d"}}
            << "20170103-0003";
        // The first moment of the year and its last evening both count, the evening before the
        // year does not: two bills, serial 3.
        QTest::newRow(k + "year") << kind << "yyyy0000" << "N" << "2017-06-30"
                                  << QList<Bill>{{1, "2016-12-31 23:00", "a"}, {1, "2017-01-01 00:00", "b"}, {1, "2017-12-31 18:00", "c"}}
                                  << "N20170003";
        // The same borders for a month: b at its first midnight and c on its last evening count, a
        // does not.
        QTest::newRow(k + "month") << kind << "yyyymm0000" << "" << "2017-02-15"
                                   << QList<Bill>{{1, "2017-01-31 23:00", "a"}, {1, "2017-02-01 00:00", "b"}, {1, "2017-02-28 18:00", "c"}}
                                   << "2017020003";
        QTest::newRow(k + "month with hyphen") << kind << "yyyymm-0000" << "" << "2017-02-15" << QList<Bill>{} << "201702-0001";
        // Without a date in the style the serial follows the largest ID, 41, and is filled up to
        // the three places of the style: P, 03, 042. The bills' type, 7, has no part in the
        // number.
        QTest::newRow(k + "number format after the largest ID") << kind << "000" << "P" << "2017-02-15" << repeat(41, 7, d) << "P03042";
        // The serial has two places but is not cut: after 99 bills it is 100 and the number grows
        // by one digit.
        QTest::newRow(k + "serial beyond its width") << kind << "yyyymmdd" << "" << "2017-01-03" << repeat(99, 1, d) << "2017010303100";
        // One bill of type 1 on that day makes 02 the first try. 02 and 03 are held by bills of
        // other types and another year, so the test for a free number spans the whole table, and
        // 04 is given.
        QTest::newRow(k + "taken numbers skipped")
            << kind << "yyyymmdd" << "XS" << "2017-01-03"
            << QList<Bill>{{1, "2017-01-03 08:00", "old"}, {2, "2016-05-05 08:00", "XS201701030302"}, {3, "2016-05-05 08:00", "XS201701030303"}}
            << "XS201701030304";
        // Letters in front of the date are passed over, and 2017-01-03 is read from the rest.
        QTest::newRow(k + "letters before the date") << kind << "yyyymmdd" << "" << "XY2017-01-03" << QList<Bill>{} << "2017010303" "01";
        // No department is given, so the placeholder is replaced by nothing and the hyphen behind
        // it stays.
        QTest::newRow(k + "department placeholder") << kind << "yyyymm-0000" << "[DeptCode]-" << "2017-02-15" << QList<Bill>{} << "-201702-0001";
        QTest::newRow(k + "placeholder in lower case") << kind << "yyyymm-0000" << "[deptcode]" << "2017-02-15" << QList<Bill>{} << "201702-0001";
        // The placeholder is known as [DeptCode] and [deptcode]; in full capitals it is ordinary
        // text and ends up in the number.
        QTest::newRow(k + "placeholder in capitals stays") << kind << "yyyymm-0000" << "[DEPTCODE]" << "2017-02-15" << QList<Bill>{} << "[DEPTCODE]201702-0001";
    }
}

// Fills the table, asks for one number and compares it. The serial depends on the held numbers as
// well as on the bills, so both are put in order before the call.
void TstOrderCode::billStyles()
{
    QFETCH(int, kind);
    QFETCH(QString, format);
    QFETCH(QString, prefix);
    QFETCH(QString, billDate);
    QFETCH(QList<Bill>, bills);
    QFETCH(QString, expected);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    DB_OPEN(c, m_scratch, kind);
    // Needed before the release below, which comes ahead of the first number taken. The result is
    // not checked, since a later row finds the table already there.
    c->Execute(QStringLiteral("CREATE TABLE TP_OrderCodeTaken (TableName VARCHAR(50), CodeField VARCHAR(50), Code VARCHAR(100), UserID INTEGER, TakenAt DATETIME)"));
    makeBills(c, bills);
    OrderCodeRequest r;
    // The request is for the type of the first bill, so in a mixed list the order of the bills
    // decides which type is counted. Without bills it is type 1.
    r.orderType = bills.isEmpty() ? 1 : bills.first().type;
    r.preCode = prefix;
    r.format = format;
    r.date = billDate;
    r.userID = 3;
    // The rows share one set file: a number an earlier row took is given back.
    QVERIFY(ReleaseOrderCode(c, r, expected).ok);
    QString code;
    const Result res = TakeOrderCode(c, r, code);
    QVERIFY2(res.ok, qPrintable(res.reason));
    QCOMPARE(code, expected);
}

// Records name their own table and columns, and some styles count differently than for bills. Each
// row is written as "date|code", and R is the prefix throughout.
void TstOrderCode::recordStyles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("dateField");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("rows"); // "date|code"
    QTest::addColumn<QString>("expected");
    for (int kind : {int(db::KindFile), int(db::KindServer)}) {
        const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
        // For bills this style counts the month; for records it counts the day. One of the two
        // rows lies on the 10th, so the serial is 02.
        QTest::newRow(k + "yymmdd counts the day") << kind << "yymmdd" << "BillDate" << "2017-01-10"
                                                   << QStringList{"2017-01-02 10:00|x1", "2017-01-10 10:00|x2"} << "R1701100302";
        // Only b lies in 2017: its evening on the last day counts, while midnight of the new year
        // is outside.
        QTest::newRow(k + "year up to the last evening")
            << kind << "yyyy0000" << "BillDate" << "2017-03-01"
            << QStringList{"2016-12-31 22:00|a", "2017-12-31 18:00|b", "2018-01-01 00:00|c"} << "R20170002";
        // Without a date column no period can be applied: both rows count, though the style names
        // a month, and the serial is 3.
        QTest::newRow(k + "no date column counts every row, whatever the style")
            << kind << "yyyymm0000" << "" << "2017-03-01" << QStringList{"2001-01-01 00:00|a", "2017-12-31 18:00|b"} << "R2017030003";
        // The same kind of style shows 03 for a bill and leaves the user out for a record.
        QTest::newRow(k + "number format without the user") << kind << "0000" << "BillDate" << "2017-03-01"
                                                             << QStringList{"2001-01-01 00:00|a"} << "R0002";
        // Both rows are dated 2016, so the count for the month is 0 and the search starts at 0001.
        // That and 0002 are held as codes, which leads to 0003.
        QTest::newRow(k + "code held further on") << kind << "yyyymm-0000" << "BillDate" << "2017-03-09"
                                                  << QStringList{"2016-01-01 00:00|R201703-0001", "2016-01-01 00:00|R201703-0002"}
                                                  << "R201703-0003";
    }
}

// Builds a record table with its own code and date columns and takes one number from it.
void TstOrderCode::recordStyles()
{
    QFETCH(int, kind);
    QFETCH(QString, format);
    QFETCH(QString, dateField);
    QFETCH(QString, date);
    QFETCH(QStringList, rows);
    QFETCH(QString, expected);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    DB_OPEN(c, m_scratch, kind);
    // On the first row there is no such table yet, so a failed drop is expected and not checked.
    c->Execute(QStringLiteral("DROP TABLE Equip_Log"));
    c->Execute(QStringLiteral("Delete From TP_OrderCodeTaken"));
    EXEC(*c, QStringLiteral("CREATE TABLE Equip_Log (ID INTEGER, BillCode VARCHAR(50), BillDate DATETIME)"));
    int id = 0;
    // Part 1 behind the bar is the code and part 0 in front of it the date, both bound as
    // parameters.
    for (const QString& row : rows)
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Equip_Log (ID, BillCode, BillDate) VALUES (?, ?, ?)"),
                           QVariantList{++id, row.section(u'|', 1),
                                        QDateTime::fromString(row.section(u'|', 0, 0), QStringLiteral("yyyy-MM-dd HH:mm"))}));
    OrderCodeRequest r;
    // With isBill off, the table and columns below say where to count and where to look for a held
    // number, in place of an order type.
    r.isBill = false;
    r.table = QStringLiteral("Equip_Log");
    r.codeField = QStringLiteral("BillCode");
    r.dateField = dateField;
    r.preCode = QStringLiteral("R");
    r.format = format;
    r.date = date;
    r.userID = 3;
    QString code;
    const Result res = TakeOrderCode(c, r, code);
    QVERIFY2(res.ok, qPrintable(res.reason));
    QCOMPARE(code, expected);
}

// A refusal must carry its own error number and leave the code empty, so a caller can never save
// an old value as a new number.
void TstOrderCode::failures()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    DB_OPEN(c, m_scratch, kind);
    OrderCodeRequest r;
    r.format = QStringLiteral("yyyymmdd");
    r.date = QStringLiteral("2017-01-03");
    // Starts with a text, so the first case shows that a failure empties the variable and does not
    // merely leave it.
    QString code = QStringLiteral("left");
    struct Case {
        const char* name;
        long type;
        QString date;
        bool withCode;
        int number;
    };
    // Two types without a header table, a day that February does not have, and a table without its
    // Code column. The last gets past the type and the date and fails in the database.
    const QList<Case> cases = {
        {"type 20 has no header table", 20, "2017-01-03", true, rt::errInvalidCall},
        {"type 60 has no header table", 60, "2017-01-03", true, rt::errInvalidCall},
        {"a date that cannot be read", 1, "30.02.2017", true, rt::errTypeMismatch},
        {"the existence test fails", 1, "2017-01-03", false, rt::errDatabase},
    };
    for (const Case& k : cases) {
        makeBills(c, {}, k.withCode);
        r.orderType = k.type;
        r.date = k.date;
        const Result res = TakeOrderCode(c, r, code);
        QVERIFY2(!res.ok, k.name);
        QCOMPARE(res.number, k.number);
        QVERIFY2(code.isEmpty(), k.name);
    }
    // A style that shows no serial: its one number while free, then a refusal.
    makeBills(c, {});
    r.orderType = 1;
    r.date = QStringLiteral("2017-01-03");
    r.format = QStringLiteral("ABC");
    r.userID = 3;
    QVERIFY(TakeOrderCode(c, r, code).ok);
    // User 03 and the style's own text; with no place for a serial, each further try would give
    // this same number.
    QCOMPARE(code, QStringLiteral("03ABC"));
    // makeBills also empties the held numbers, so the refusal that follows comes from the saved
    // bill, not from the number just taken.
    makeBills(c, {{1, "2017-01-03 00:00", "03ABC"}});
    const Result spent = TakeOrderCode(c, r, code);
    QVERIFY(!spent.ok);
    QCOMPARE(spent.number, errNoFreeOrderCode);
    // The reason names the style, so the operator can see which rule has run out.
    QVERIFY(spent.reason.contains(QStringLiteral("ABC")));
}

// The same refusal seen through GetOrderCode, which returns an empty text and both tells the
// operator and logs.
void TstOrderCode::spentStyleTellsOperator()
{
    testsupport::ProgramFolder folder;
    ui::ScriptedDialogsScope dialogs;
    auto c = m_scratch.make(db::KindFile);
    QVERIFY(c);
    // Filled while the test still owns the connection. The user part is 00 here, so 00ABC is the
    // one number this style can give.
    makeBills(c.get(), {{1, "2017-01-03 00:00", "00ABC"}});
    CurrentSession().DbRef() = std::move(c);
    QCOMPARE(GetOrderCode(1, QString(), QStringLiteral("ABC"), QStringLiteral("2017-01-03")), QString());
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY(dialogs->messages().first().contains(QStringLiteral("无法生成新的编号")));
    QCOMPARE(folder.logLines().size(), 1);
    QVERIFY(folder.logLines().first().contains(QStringLiteral("GetOrderCode")));
    // An ordinary failure is logged only.
    QCOMPARE(GetOrderCode(20, QString(), QString(), QString()), QString());
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(folder.logLines().size(), 2);
    // Today when no date is given.
    testsupport::FixedClock clock(QDateTime(QDate(2020, 2, 29), QTime(10, 0)));
    // Style and date are both empty: K, today's 20200229, user 00 and serial 01, as the one bill
    // in the table is from 2017.
    QCOMPARE(GetOrderCodeEx(QStringLiteral("JXC_Order"), QStringLiteral("Code"), QStringLiteral("K"), QString(), QString(),
                            QStringLiteral("BillDate")),
             QStringLiteral("K202002290001"));
    CurrentSession().Reset();
}

// A number format that reads the serial as a date ("d": its day) only ever
// yields 31 numbers: once they are all held the search stops at once with the
// message, instead of trying serial after serial.
void TstOrderCode::cyclingStyleTellsOperator()
{
    testsupport::ProgramFolder folder;
    ui::ScriptedDialogsScope dialogs;
    auto c = m_scratch.make(db::KindFile);
    QVERIFY(c);
    QList<Bill> bills;
    // Occupies each number the style can give: user 00 and a day from 1 to 31 without a leading
    // zero, 001 to 0031.
    for (int day = 1; day <= 31; ++day)
        bills << Bill{1, "2017-01-03 00:00", QStringLiteral("00%1").arg(day)};
    makeBills(c.get(), bills);
    CurrentSession().DbRef() = std::move(c);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(GetOrderCode(1, QString(), QStringLiteral("d"), QStringLiteral("2017-01-03")), QString());
    // A generous limit that tells a search which notices the repetition from one that keeps trying
    // serials.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY(dialogs->messages().first().contains(QStringLiteral("无法生成新的编号")));
    // A format whose numbers repeat for a while and then go on still finds one.
    bills.clear();
    // Leaves day 31 as the one free number. The search has to go on past the held ones to reach it
    // and give 0031.
    for (int day = 1; day <= 30; ++day)
        bills << Bill{1, "2017-01-03 00:00", QStringLiteral("00%1").arg(day)};
    // The connection was moved into the session above, so it is fetched from there.
    makeBills(CurrentSession().Db(), bills);
    QCOMPARE(GetOrderCode(1, QString(), QStringLiteral("d"), QStringLiteral("2017-01-03")), QStringLiteral("0031"));
    CurrentSession().Reset();
}

// Steps the stored counters of some order types up and down and reads them back.
void TstOrderCode::stepCounter()
{
    testsupport::ProgramFolder folder;
    auto c = m_scratch.make(db::KindFile);
    QVERIFY(c);
    EXEC(*c, QStringLiteral("CREATE TABLE TP_OrderCode (OrderType INTEGER, OrderNumber INTEGER)"));
    EXEC(*c, QStringLiteral("INSERT INTO TP_OrderCode VALUES (1, 5)"));
    EXEC(*c, QStringLiteral("INSERT INTO TP_OrderCode VALUES (2, 0)"));
    // Kept for reading the table after the session has taken over the connection.
    db::Connection* raw = c.get();
    CurrentSession().DbRef() = std::move(c);
    // Type 1 goes from 5 to 6, back to 5 and then to 4.
    StepOrderNumber(1, 1);
    StepOrderNumber(1, -1);
    StepOrderNumber(1, -1);
    // Down and up again has to end at the starting 0. A counter that stopped at 0 on the way down
    // and still counted up would end at 1.
    StepOrderNumber(2, -1);
    StepOrderNumber(2, 1);
    // There is no row for type 9: the step changes nothing and is not logged as a failure.
    StepOrderNumber(9, 1);
    QCOMPARE(dbtest::Scalar(*raw, QStringLiteral("Select OrderNumber From TP_OrderCode Where OrderType=1")).toInt(), 4);
    QCOMPARE(dbtest::Scalar(*raw, QStringLiteral("Select OrderNumber From TP_OrderCode Where OrderType=2")).toInt(), 0);
    QVERIFY(folder.logLines().isEmpty());
    EXEC(*raw, QStringLiteral("DROP TABLE TP_OrderCode"));
    // Without the table the step fails; the call writes one line to the log and returns.
    StepOrderNumber(1, 1);
    QCOMPARE(folder.logLines().size(), 1);
    CurrentSession().Reset();
}

// Two workstations take numbers of one type and day at once, none saved yet:
// every number is given once.
void TstOrderCode::twoWorkstations()
{
    if (!dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    DB_OPEN(c, m_scratch, db::KindServer);
    // With three saved bills the first serial to be given is 4.
    makeBills(c, repeat(3, 1, QStringLiteral("2017-01-03 08:00")));
    // One connection per thread, both opened here on the same database, so the threads meet only
    // in the server.
    std::unique_ptr<db::Connection> pc[2];
    for (auto& p : pc) {
        p = std::make_unique<db::Connection>();
        dbtest::SetServer(*p, dbtest::TestServer(), c->DBName());
        QVERIFY2(p->Open(), qPrintable(p->LastError()));
    }
    constexpr int perPC = 15;
    // One list per thread: each writes at its own index, so no lock is needed.
    QStringList got[2], errors[2];
    // Runs in the threads and makes no QtTest checks there. Reasons for failure are gathered and
    // checked by the test after both have finished.
    auto work = [&](int i) {
        OrderCodeRequest r;
        r.orderType = 1;
        r.preCode = QStringLiteral("XS");
        r.date = QStringLiteral("2017-01-03");
        r.userID = 3; // the same user logged in on both
        for (int n = 0; n < perPC; ++n) {
            QString code;
            const Result res = TakeOrderCode(pc[i].get(), r, code);
            if (res.ok)
                got[i] << code;
            else
                errors[i] << res.reason;
        }
    };
    std::thread a(work, 0), b(work, 1);
    // Both threads must have ended before the lists are read.
    a.join();
    b.join();
    QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join(u'\n')));
    // A set keeps one of equal numbers, so a size of 30 proves that none was given twice.
    QSet<QString> all;
    for (const QStringList& l : got)
        for (const QString& code : l)
            all.insert(code);
    QCOMPARE(all.size(), 2 * perPC);
    QVERIFY(all.contains(QStringLiteral("XS201701030304")));
    // The last serial is 3 + 2 * 15 = 33. With 30 different numbers and 04 as the first, the
    // serials ran on without a gap.
    QVERIFY(all.contains(QStringLiteral("XS2017010303") + QString::number(3 + 2 * perPC)));
    // No bill was saved, so the held numbers are still there, one row for each.
    QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From TP_OrderCodeTaken")).toInt(), 2 * perPC);
    // A number taken more than a day ago is free again.
    EXEC(*c, QStringLiteral("Update TP_OrderCodeTaken Set TakenAt = TakenAt - 2"));
    OrderCodeRequest r;
    r.orderType = 1;
    r.preCode = QStringLiteral("XS");
    r.date = QStringLiteral("2017-01-03");
    r.userID = 3;
    QString code;
    // JXC_Order still has three bills, so the count leads to 04 again, and its old entry no longer
    // stands in the way.
    QVERIFY(TakeOrderCode(c, r, code).ok);
    QCOMPARE(code, QStringLiteral("XS201701030304"));
}

// Numbers given out and not saved are not given again until released; a
// released number is the next one taken, and releasing a number nobody took
// changes nothing.
void TstOrderCode::releasedNumberTakenAgain()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    DB_OPEN(c, m_scratch, kind);
    c->Execute(QStringLiteral("CREATE TABLE TP_OrderCodeTaken (TableName VARCHAR(50), CodeField VARCHAR(50), Code VARCHAR(100), UserID INTEGER, TakenAt DATETIME)"));
    // Two saved bills make 03 the first serial.
    makeBills(c, repeat(2, 1, QStringLiteral("2017-01-03 08:00")));
    OrderCodeRequest r;
    r.orderType = 1;
    r.preCode = QStringLiteral("XS");
    r.date = QStringLiteral("2017-01-03");
    r.userID = 3;
    QString a, b, again;
    QVERIFY(TakeOrderCode(c, r, a).ok);
    // No bill has been saved in between, so the count still gives 03; it is the held number that
    // moves this one on to 04.
    QVERIFY(TakeOrderCode(c, r, b).ok);
    QCOMPARE(a, QStringLiteral("XS201701030303"));
    QCOMPARE(b, QStringLiteral("XS201701030304"));
    QVERIFY(ReleaseOrderCode(c, r, a).ok);
    // Neither a number nobody took nor an empty one is an error, so a caller may release without
    // checking first.
    QVERIFY(ReleaseOrderCode(c, r, QStringLiteral("XS201701039999")).ok);
    QVERIFY(ReleaseOrderCode(c, r, QString()).ok);
    QVERIFY(TakeOrderCode(c, r, again).ok);
    QCOMPARE(again, a);
    // 03 has just been taken again and 04 was never released, so the next is 05.
    QVERIFY(TakeOrderCode(c, r, again).ok);
    QCOMPARE(again, QStringLiteral("XS201701030305"));
    // Each released: the first of them comes back.
    for (const QString& n : {a, b, again})
        QVERIFY(ReleaseOrderCode(c, r, n).ok);
    // With 03, 04 and 05 all free the search starts from the count again and takes the lowest.
    QVERIFY(TakeOrderCode(c, r, again).ok);
    QCOMPARE(again, a);
    // Leaves no number held in the set file, which other rows and tests use too.
    QVERIFY(ReleaseOrderCode(c, r, again).ok);
}

QTEST_GUILESS_MAIN(TstOrderCode)
#include "tst_ordercode.moc"

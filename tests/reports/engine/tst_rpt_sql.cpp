// The statement of a plain report: the stored statement with the panel's
// condition, the data scope and the grid type's order put in (placeholders
// and statements without them, sub-queries, literals), the condition pieces
// of the condition panel with their values bound, and both run on each kind
// (date functions, the last second of a day, a quote in a typed text).
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/SoftParm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/RptQuery.h"
#include "reports/RptSql.h"
#include <QCoreApplication>

// Lets a QVariant hold an RptSlot, which the column and the QFETCH of fieldPieces need. The macro
// must stand outside any namespace.
Q_DECLARE_METATYPE(RptSlot)

using namespace billtest;

namespace {

// Puts a text and its bound values together; the values must be in the order of the question
// marks.
BoundSql cond(const QString& text, const QVariantList& params = {}) { return BoundSql{text, params}; }

// Builds a visible condition slot. An item of -1 means that the text was typed and not chosen from
// the list; 0 or more sets hasItem and carries the code of the chosen entry.
RptSlot slot(const QString& key, const QString& text, int dataType = 8, int item = -1)
{
    RptSlot s;
    s.visible = true;
    s.key = key;
    s.text = text;
    s.dataType = dataType;
    s.hasItem = item >= 0;
    s.itemData = item;
    return s;
}

// A sales bill dated at on its own header with one line of amount.
bool sale(long id, const QString& code, const QDateTime& at, const QString& customer, double amount)
{
    // The header goes in first, and the line only if that worked. The two are joined by the bill
    // code, as kDetail does, and order type 41 is one of those kDetail selects. With a price of 2
    // an amount of 3 gives a SumP of 6.
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, Customer, BillMan) "
                               "Values (?, 41, '销售开单', ?, ?, 0, ?, 'Admin')"),
                {qlonglong(id), code, at, customer}) &&
           Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, Price, SumP, IOType, EditFlag) "
                               "Values (?, ?, '总仓', 'A01', '商品A', '个', ?, 2, ?, -1, 0)"),
                {qlonglong(id), code, amount, amount * 2});
}

// Wraps the statement as a sub-query, so the rows are counted by the database with the same bound
// values. A statement that does not run gives -1, which no expected count equals.
int count(const BoundSql& s)
{
    db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select Count(*) From (%1) q").arg(s.text), s.params);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

// Holds both kinds of placeholder: {and} behind a Where of its own, and {order:...} with a default
// order. Each bill made by sale has one line, so a count of rows is a count of bills.
const QString kDetail = QStringLiteral(
    "Select H.BillDate As BillDate, H.Code As Code, H.Customer As Customer, L.Amount As Amount "
    "From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code=L.BillCode Where H.OrderType In (41,42) {and} "
    "{order:Order By H.BillDate, L.ID}");

} // namespace

class TstRptSql : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Created in initTestCase and released in cleanupTestCase once the session has been reset.
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    // The expected texts are exact to the blank. A piece put in brings its own leading blank and
    // the one before the placeholder stays, hence the double blanks.
    void assembly_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("gridOrder");
        QTest::addColumn<QString>("expected");
        const QString noCond;
        // The leading And of the condition is cut off and a new one is set before the bracket, so
        // callers may pass it with or without.
        QTest::newRow("and placeholder") << "Select * From T Where A=1 {and}" << " And B=?" << "" << ""
                                         << "Select * From T Where A=1  And (B=?)";
        QTest::newRow("and placeholder, no condition") << "Select * From T Where A=1 {and}" << noCond << "" << ""
                                                       << "Select * From T Where A=1 ";
        // This placeholder brings the word Where itself, and only when there is something to put
        // behind it; the next row shows that no bare Where is left.
        QTest::newRow("where placeholder before group") << "Select A, Sum(B) From T {where} Group By A" << "A=?" << "" << ""
                                                        << "Select A, Sum(B) From T  Where (A=?) Group By A";
        // Placeholders are recognised in any letter case.
        QTest::newRow("where placeholder, no condition") << "Select * From T {WHERE}" << noCond << "" << ""
                                                         << "Select * From T ";
        QTest::newRow("order default") << "Select * From T {order:Order By A}" << noCond << "" << ""
                                       << "Select * From T  Order By A";
        // The order of the grid type takes the place of the default; the two are not joined.
        QTest::newRow("grid order replaces the default") << "Select * From T {order:Order By A}" << noCond << ""
                                                         << " Order By B Desc" << "Select * From T  Order By B Desc";
        QTest::newRow("order without default") << "Select * From T {order}" << noCond << "" << "" << "Select * From T ";
        // Condition and scope share one bracket, condition first. The leading And of either is
        // dropped, as the next row shows for the scope.
        QTest::newRow("condition and scope") << "Select * From T {where}" << "And A=?" << "GroupID In (3,5)" << ""
                                             << "Select * From T  Where (A=? And GroupID In (3,5))";
        QTest::newRow("scope alone") << "Select * From T Where X=0 {and}" << noCond << " And GroupID In (3)" << ""
                                     << "Select * From T Where X=0  And (GroupID In (3))";
        // And binds tighter than Or: without the outer bracket a row with a matching C would come
        // through whatever its A is.
        QTest::newRow("an or of the condition stays inside")
            << "Select * From T Where A=1 {and}" << "(B=?) Or (C=?)" << "" << ""
            << "Select * From T Where A=1  And ((B=?) Or (C=?))";
        // Statements without placeholders: split at their own top-level words.
        QTest::newRow("no where, condition with and") << "Select * From T" << " And A=?" << "" << ""
                                                      << "Select * From T Where (A=?)";
        // The statement's own condition gets a bracket as well, so an Or inside it could not reach
        // the added part. The new piece goes in before Group By.
        QTest::newRow("where, group and order")
            << "Select A, Sum(B) From T Where C=1 Group By A Order By A" << "And D=?" << "" << ""
            << "Select A, Sum(B) From T Where (C=1) And (D=?) Group By A Order By A";
        QTest::newRow("grid order replaces the statement's") << "Select * From T Order By A" << noCond << ""
                                                             << " Order By B" << "Select * From T Order By B";
        // Where, Group By and Order By inside the brackets belong to the sub-query. The condition
        // goes in front of the outer Order By and leaves the inner text as it is.
        QTest::newRow("sub-query words are no keywords")
            << "Select * From (Select A From T Where B=1 Group By A Order By A) q Order By q.A" << "q.A=?" << "" << ""
            << "Select * From (Select A From T Where B=1 Group By A Order By A) q Where (q.A=?) Order By q.A";
        // The words inside the quotes are data, so the statement is not split there and the
        // capital letters survive.
        QTest::newRow("literal keeps its case and words")
            << "Select * From T Where Name='ABC where x order by y'" << "A=?" << "" << ""
            << "Select * From T Where (Name='ABC where x order by y') And (A=?)";
        // Keywords count as whole words only: neither the from in fromdate nor the where in
        // whereabouts is one.
        QTest::newRow("a name holding a keyword") << "Select fromdate, whereabouts From T" << "A=?" << "" << ""
                                                  << "Select fromdate, whereabouts From T Where (A=?)";
        // The condition filters rows and so must stand before Group By, not next to Having.
        QTest::newRow("having goes after the condition") << "Select A From T Group By A Having Count(*)>1" << "A=?" << ""
                                                         << "" << "Select A From T Where (A=?) Group By A Having Count(*)>1";
    }
    void assembly()
    {
        QFETCH(QString, sql);
        QFETCH(QString, condition);
        QFETCH(QString, scope);
        QFETCH(QString, gridOrder);
        QFETCH(QString, expected);
        RptSqlInput in;
        in.sqlQuery = sql;
        // One value goes along whenever there is a condition, however many question marks its text
        // has; the check below is that the values are taken over once for the one place they are
        // put in.
        in.condition = cond(condition, condition.isEmpty() ? QVariantList{} : QVariantList{1});
        in.scope = scope;
        in.gridOrder = gridOrder;
        const BoundSql out = GetRptSql(in);
        QCOMPARE(out.text, expected);
        QCOMPARE(out.params.size(), condition.isEmpty() ? 0 : 1);
    }

    // The statement that counts has no order; a condition met twice binds twice.
    void countStatementAndRepeatedPlaceholder()
    {
        RptSqlInput in;
        // The condition is put in at both {and} places, so its value must appear twice for the
        // question marks to match the values.
        in.sqlQuery = QStringLiteral("Select A From T Where B=1 {and} Union All Select A From U Where B=2 {and} {order:Order By A}");
        in.condition = cond(QStringLiteral("C=?"), {7});
        BoundSql out = GetRptSql(in);
        QCOMPARE(out.params, (QVariantList{7, 7}));
        QVERIFY(out.text.endsWith(QStringLiteral("Order By A")));
        // Without order both forms have to go: the {order:...} placeholder here and, in the last
        // check, an Order By written into the statement itself.
        in.withOrder = false;
        out = GetRptSql(in);
        QVERIFY(!out.text.contains(QStringLiteral("Order"), Qt::CaseInsensitive));
        in.sqlQuery = QStringLiteral("Select * From T Order By A");
        QCOMPARE(GetRptSql(in).text, QStringLiteral("Select * From T Where (C=?)"));
    }

    void reportIndexLists()
    {
        // Blanks around a number are accepted; 0, text that is no number and an empty last entry
        // are left out, so "38,x," gives 38 alone.
        QCOMPARE(ParseRptIndex(QStringLiteral("1,2, 5")), (QList<long>{1, 2, 5}));
        QCOMPARE(ParseRptIndex(QStringLiteral("0")), QList<long>{});
        QCOMPARE(ParseRptIndex(QStringLiteral("38,x,")), QList<long>{38});
    }

    // An empty table name means that the statement has no single table directly behind its From.
    void mainTable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("plain") << "Select * From Pub_Customer Where A=1" << "Pub_Customer";
        // The square brackets are taken off the name, and the placeholder behind it does not
        // disturb the search.
        QTest::newRow("bracketed") << "select * from [Pub_Vender] {where}" << "Pub_Vender";
        QTest::newRow("sub-query") << "Select * From (Select * From Pub_Customer) q" << "";
        // The From is looked for as a whole word, so the field name is passed over and the real
        // table found.
        QTest::newRow("a field named fromdate") << "Select fromdate From Pub_CJB" << "Pub_CJB";
        QTest::newRow("no from") << "Select 1" << "";
    }
    void mainTable()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QCOMPARE(RptMainTable(sql), table);
    }

    // The date piece per panel kind, values bound.
    void datePieces_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dateCode");
        QTest::addColumn<int>("isTip");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("params");
        const QDateTime s(QDate(2017, 3, 1), QTime(0, 0));
        const QDateTime e(QDate(2017, 3, 31), QTime(8, 30));
        // Ranges are half-open: the end given to the second ends before the next second.
        const QString range = QStringLiteral("BillDate >= ? And BillDate < ?");
        // For an end of 08:30:00 the bound value is 08:30:01 with a less-than sign, so a bill with
        // a fraction of a second after 08:30:00 still counts.
        const QString days = QStringLiteral("BillDate >= ? And BillDate < ?");
        // The start has no time of its own and moves to the day start of 08:00, while the end
        // keeps its 08:30.
        QTest::newRow("range: a date alone starts at the day start, a time stays")
            << 0 << "BillDate" << 0 << 0 << range
            << QVariantList{QDateTime(QDate(2017, 3, 1), QTime(8, 0)), e.addSecs(1)};
        // 31 March 08:30 plus 30 days is 30 April 08:30, and one second more makes the open bound.
        QTest::newRow("reminder: the end moves the days ahead")
            << 2 << "BillDate" << 1 << 0 << range
            << QVariantList{QDateTime(QDate(2017, 3, 1), QTime(8, 0)), e.addDays(30).addSecs(1)};
        // This panel kind adds the days ahead even without the reminder flag and sets no lower
        // bound, so what has already run out is included.
        QTest::newRow("enddate: only the upper bound, days ahead") << 4 << "EndDate" << 0 << 0 << "EndDate < ?"
                                                                   << QVariantList{e.addDays(30).addSecs(1)};
        QTest::newRow("no date column") << 0 << "" << 0 << 0 << "" << QVariantList{};
        // February 2024 runs up to but not including 1 March, so the whole of the 29th is in. The
        // bounds are at midnight although the panel has an 08:00 day start.
        QTest::newRow("month of a leap year to its last second") << 1 << "BillDate" << 0 << 2 << days
                                                                  << QVariantList{QDateTime(QDate(2024, 2, 1), QTime(0, 0)),
                                                                                  QDateTime(QDate(2024, 3, 1), QTime(0, 0))};
        QTest::newRow("first half") << 1 << "BillDate" << 0 << 202 << days
                                    << QVariantList{QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 7, 1), QTime(0, 0))};
        // The last quarter ends with the first day of the next year as its open bound.
        QTest::newRow("quarter 4 of the year list") << 1 << "BillDate" << 0 << 104 << days
                                                    << QVariantList{QDateTime(QDate(2024, 10, 1), QTime(0, 0)),
                                                                    QDateTime(QDate(2025, 1, 1), QTime(0, 0))};
        // Year and month are joined into one number, 2017 * 100 + 3 = 201703. Both bounds are
        // inclusive, so a start and an end in the same month select that month.
        QTest::newRow("months as yyyymm") << 3 << "YM" << 0 << 0 << "YM >= ? And YM <= ?" << QVariantList{201703, 201703};
        QTest::newRow("one year") << 5 << "Year1" << 0 << 0 << "Year1 = ?" << QVariantList{2024};
        // With no period chosen the quarter is taken from today, 20 May 2024, which gives April to
        // June.
        QTest::newRow("quarter, none chosen: today's") << 6 << "BillDate" << 0 << 0 << days
                                                      << QVariantList{QDateTime(QDate(2024, 4, 1), QTime(0, 0)),
                                                                      QDateTime(QDate(2024, 7, 1), QTime(0, 0))};
        QTest::newRow("no panel") << -1 << "BillDate" << 0 << 0 << "" << QVariantList{};
        // A column name cannot be bound and goes into the statement as text, so anything that is
        // not a name gives no piece at all. A name with a table prefix is accepted, as
        // runsOnEachKind shows with H.BillDate.
        QTest::newRow("a column name that is no name") << 0 << "BillDate;drop" << 0 << 0 << "" << QVariantList{};
    }
    void datePieces()
    {
        QFETCH(int, kind);
        QFETCH(QString, dateCode);
        QFETCH(int, isTip);
        QFETCH(int, period);
        QFETCH(QString, text);
        QFETCH(QVariantList, params);
        RptPanel p;
        p.kind = kind;
        p.dateCode = dateCode;
        p.isTip = isTip;
        // Set for each row, yet it changes the result only in the reminder row and in the EndDate
        // row.
        p.tipDays = 30;
        p.dayTimeStart = QStringLiteral("08:00:00");
        p.start = QDateTime(QDate(2017, 3, 1), QTime(0, 0));
        p.end = QDateTime(QDate(2017, 3, 31), QTime(8, 30));
        p.year = kind == 5 ? 2024 : 2024;
        p.period = period;
        p.today = QDate(2024, 5, 20);
        const BoundSql out = RptDatePiece(p);
        QCOMPARE(out.text, text);
        QCOMPARE(out.params, params);
    }

    // The anniversary of a date within the next days, across the year end.
    void anniversary()
    {
        // Days are compared without their year, as month * 100 + day.
        RptPanel p;
        p.kind = 0;
        p.dateCode = QStringLiteral("Birthday");
        p.tipDays = 7;
        p.today = QDate(2024, 12, 28);
        BoundSql out = RptDatePiece(p);
        QVERIFY(out.text.contains(QStringLiteral(" Or ")));
        // 28 December gives 1228, and seven days later 4 January gives 104. The upper bound is now
        // the smaller number, so the window is cut at the year end into two parts joined by Or.
        QCOMPARE(out.params, (QVariantList{1228, 104}));
        p.today = QDate(2024, 3, 1);
        out = RptDatePiece(p);
        QVERIFY(!out.text.contains(QStringLiteral(" Or ")));
        // 1 March to 8 March stays within the year: 301 to 308 as one plain range.
        QCOMPARE(out.params, (QVariantList{301, 308}));
    }

    void fieldPieces_data()
    {
        // The column needs the metatype declared at the top of the file.
        QTest::addColumn<RptSlot>("s");
        QTest::addColumn<int>("sqlLike");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("params");
        // The pattern signs are added to the value, not to the statement, and the quote needs no
        // doubling because the value is bound.
        QTest::newRow("text, pattern") << slot("Customer", "甲'乙") << 1 << " And Customer Like ? Escape '!'"
                                       << QVariantList{QStringLiteral("%甲'乙%")};
        QTest::newRow("text, equal") << slot("Customer", "O'Brien") << 0 << " And Customer=?"
                                     << QVariantList{QStringLiteral("O'Brien")};
        // The typed "_" and "%" each get the escape sign in front, so "A_1%" becomes "A!_1!%"
        // between the two pattern signs added at the ends.
        QTest::newRow("pattern characters match as typed") << slot("CLCode", "A_1%") << 1 << " And CLCode Like ? Escape '!'"
                                                           << QVariantList{QStringLiteral("%A!_1!%%")};
        // A semicolon separates several values, and such a list uses Like even where equality is
        // set. An empty item has to be skipped, since its pattern would match every text.
        QTest::newRow("or-list, last item empty: skipped")
            << slot("CKName", "总仓;") << 0 << " And (CKName Like ? Escape '!')" << QVariantList{QStringLiteral("%总仓%")};
        // For a number field the code of the chosen entry is compared, 12 here, and not the text
        // the operator sees.
        QTest::newRow("number: the item's code") << slot("GroupID2", "五金", 3, 12) << 1 << " And GroupID2=?" << QVariantList{12};
        // Without a chosen entry there is no code to compare, so the typed 7 adds nothing.
        QTest::newRow("number typed, not in the list") << slot("Qty", "7", 5) << 1 << "" << QVariantList{};
        QTest::newRow("truth value: nothing") << slot("IsHide", "是", 11, 1) << 1 << "" << QVariantList{};
        QTest::newRow("all") << slot("Customer", "所有") << 1 << "" << QVariantList{};
        // The key is the name of a field and stands in the statement unbound, so a key that is not
        // a plain name is dropped together with its value.
        QTest::newRow("a key that is no name") << slot("Customer) Or (1=1", "x") << 1 << "" << QVariantList{};
    }
    void fieldPieces()
    {
        QFETCH(RptSlot, s);
        QFETCH(int, sqlLike);
        QFETCH(QString, text);
        QFETCH(QVariantList, params);
        RptPanel p;
        p.sqlLike = sqlLike;
        // One slot in the middle is filled. The exact texts also show that the slots left empty
        // add nothing.
        p.cond[2] = s;
        const BoundSql out = RptFieldPieces(p);
        QCOMPARE(out.text, text);
        QCOMPARE(out.params, params);
    }

    // The department rule and the open-quantity rule; the project of the last slot.
    void departmentAndOpenQuantity()
    {
        // An operator of 采购部 without the right to all departments asks for 销售部: the value is
        // replaced by the operator's own department and the caller is told through refused.
        RptPanel p;
        p.cond[0] = slot(QStringLiteral("OutDepartment"), QStringLiteral("销售部"));
        p.curDept = QStringLiteral("采购部");
        p.allDepartments = false;
        // The open-quantity piece needs both showUnExec and this report id; with 219 further down
        // the same flag adds nothing.
        p.anlyId = 218;
        p.showUnExec = 1;
        bool refused = false;
        BoundSql out = RptFieldPieces(p, &refused);
        QVERIFY(refused);
        QVERIFY(out.text.startsWith(QStringLiteral(" And OutDepartment=?")));
        QCOMPARE(out.params, (QVariantList{QStringLiteral("采购部")})); // exactly his own
        QVERIFY(out.text.endsWith(QStringLiteral(" And Amount-AmountExec>0")));
        p.cond[0].text = QStringLiteral("采购部");
        p.anlyId = 219;
        // refused still holds true from the first call, so this also shows that the call sets it
        // back when the department is the operator's own.
        out = RptFieldPieces(p, &refused);
        QVERIFY(!refused);
        QVERIFY(!out.text.contains(QStringLiteral("AmountExec")));
        p.cond[1] = slot(QStringLiteral("XMName"), QStringLiteral("甲"));
        p.cond[4] = slot(QStringLiteral("xmname"), QStringLiteral("乙"));
        // Slot 4 wins over slot 1 although both carry the tag, which is compared without case.
        QCOMPARE(RptProjectName(p), QStringLiteral("乙"));
        // A year-and-period panel with no period: nothing at all.
        p.kind = 1;
        p.dateCode = QStringLiteral("BillDate");
        p.period = 0;
        // The department slot is still filled here, and yet the condition comes out empty.
        QVERIFY(RptCondition(p).IsEmpty());
    }

    // The day start is 08:00:00 in all rows; presets passes it as text.
    void presets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const QTime t(8, 0);
        QTest::newRow("yesterday") << "DayPre" << QDate(2026, 12, 28) << QDateTime(QDate(2026, 12, 27), t)
                                   << QDateTime(QDate(2026, 12, 28), QTime(7, 59, 59));
        // 30 December 2026 is a Wednesday, so last week is Monday the 21st to Sunday the 27th.
        // This range stays at midnight and ignores the 08:00.
        QTest::newRow("last week at midnight") << "lastweek" << QDate(2026, 12, 30) << QDateTime(QDate(2026, 12, 21), QTime(0, 0))
                                               << QDateTime(QDate(2026, 12, 27), QTime(23, 59, 59));
        QTest::newRow("last month in January") << "monthone" << QDate(2027, 1, 15) << QDateTime(QDate(2026, 12, 1), t)
                                               << QDateTime(QDate(2027, 1, 1), QTime(7, 59, 59));
        QTest::newRow("second half") << "halfyearnext" << QDate(2026, 3, 3) << QDateTime(QDate(2026, 7, 1), t)
                                     << QDateTime(QDate(2027, 1, 1), QTime(7, 59, 59));
    }
    void presets()
    {
        QFETCH(QString, key);
        QFETCH(QDate, today);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QDateTime s, e;
        QVERIFY(RptPresetRange(key, today, QStringLiteral("08:00:00"), s, e));
        QCOMPARE(s, start);
        QCOMPARE(e, end);
        // This function refuses MonthThree, although RptPresetSpan has a range for the same key;
        // the two do not accept the same presets.
        QVERIFY(!RptPresetRange(QStringLiteral("MonthThree"), today, QStringLiteral("08:00:00"), s, e));
    }

    // On each kind: a bill at 23:30 on the last day of a month is in that
    // month; a quote in a typed customer finds its bill; now() and date()
    // are the engine's own, date() a date at midnight.
    void runsOnEachKind_data() { dbtest::AddKindRows(); }
    void runsOnEachKind()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        // Read once, so that the bill dated today and the later comparison with date() use the
        // same day.
        const QDate today = QDate::currentDate();
        // The three bills sit on the edges: the last half hour of February, the first moment of
        // March, and one second after today's midnight.
        QVERIFY(sale(1, QStringLiteral("S1"), QDateTime(QDate(2024, 2, 29), QTime(23, 30)), QStringLiteral("O'Brien"), 3));
        QVERIFY(sale(2, QStringLiteral("S2"), QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QStringLiteral("甲%公司"), 4));
        QVERIFY(sale(3, QStringLiteral("S3"), QDateTime(today, QTime(0, 0, 1)), QStringLiteral("乙"), 5));

        RptPanel p;
        p.kind = 1;
        p.dateCode = QStringLiteral("H.BillDate");
        p.year = 2024;
        p.period = 2;
        RptSqlInput in;
        in.sqlQuery = kDetail;
        in.condition = RptCondition(p);
        // Only S1 counts. An upper bound that included 1 March 00:00 would bring in S2 as well.
        QCOMPARE(count(GetRptSql(in)), 1);

        RptPanel q;
        q.sqlLike = 0;
        q.cond[0] = slot(QStringLiteral("Customer"), QStringLiteral("O'Brien"));
        in.condition = RptCondition(q);
        // The quote in O'Brien goes through as a bound value and finds S1.
        QCOMPARE(count(GetRptSql(in)), 1);
        q.sqlLike = 1;
        // Typed as a search text, the percent sign finds S2, whose customer has one in its name.
        // Taken as a pattern sign it would match all three bills.
        q.cond[0].text = QStringLiteral("%");
        in.condition = RptCondition(q);
        QCOMPARE(count(GetRptSql(in)), 1); // the "%" typed matches itself only

        // S3 is dated 00:00:01 today. It is after date() only if date() is midnight, which gives
        // the counts 1 and 2; if date() carried the current time they would come out differently.
        // now() lies after all three bills.
        const QList<QPair<QString, int>> dated{{QStringLiteral("H.BillDate >= date()"), 1},
                                              {QStringLiteral("H.BillDate <= date()"), 2},
                                              {QStringLiteral("H.BillDate <= now()"), 3}};
        for (const auto& [c, n] : dated) {
            in.condition = cond(c);
            QCOMPARE(count(GetRptSql(in)), n);
        }
        // Reads the value itself back as well, since the counts alone show only how it compares
        // with the bills.
        db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select date() As d"));
        QVERIFY(rs && !rs->Eof());
        const QDateTime d = rs->Value(0).toDateTime();
        QCOMPARE(d.date(), today);
        QCOMPARE(d.time(), QTime(0, 0));
    }
};

// The application object has to outlive the test object and its shell scope, so it is created
// first.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstRptSql t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rpt_sql.moc"

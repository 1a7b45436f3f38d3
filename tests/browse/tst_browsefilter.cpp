// The filters of the browse form's list run on both kinds of set through the
// list statement that joins the customers with their groups: the search
// bar's value, list entry and date range, the group restriction, the
// navigation values, the advanced search and the duplicates; a quote or a
// "%" in a value finds exactly its rows. Also the periods of the find
// button, the stored navigation lists and the move of rows into a group.
#include "../bills/BillTestSupport.h"
#include "browse/BrowseFilter.h"
#include "browse/BrowseList.h"
#include "platform/db/Connection.h"
#include "platform/ui/Shell.h"
#include <QTest>
#include <functional>

using billtest::Exec;

namespace {

// The tables Fill writes, handed over when open() prepares the set. Each database test reads at
// least one of them.
const QStringList kTables{QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_CJB")};

// Groups 1 批发 (3 华东 below it) and 2 零售; customers C1..C5.
bool Fill()
{
    // The fields are ID, ParentID, Code and Name. The group names matter too: the GroupName filter
    // looks for 零售 and must find group 2 alone.
    const QList<QVariantList> groups{{1, 0, "01", "批发"}, {3, 1, "0101", "华东"}, {2, 0, "02", "零售"}};
    for (const auto& g : groups)
        if (!Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, 1, ?, ?)"), g))
            return false;
    // An invalid QVariant is bound as Null. C4 and C5 get it as LinkCall, so the duplicates filter
    // has two Null values it must not take for equal ones.
    const QVariant none;
    // The rows are chosen against each other: the quote stands in C1 and C4, the percent sign only
    // in C2, 纯净 in C2 and C3, and groups 1, 3 and 2 hold C1, C2 and C3 to C5. Changing a value
    // here shifts the expected codes of several rows in conditions_data.
    const QList<QVariantList> rows{
        {1, 1, "C1", "O'Brien 商贸", "021-1", "经理", "重点客户", "李明", 1.0},
        {2, 3, "C2", "100% 纯净", "021-1", "店长", "普通客户", "李明", 0.9},
        {3, 2, "C3", "纯净水站", "021-2", "经理", "", "赵芳", 1.0},
        {4, 2, "C4", "O'Brien 分店", none, "", "重点客户", "赵芳", 0.95},
        {5, 2, "C5", "散客", none, "", "", "", 1.0}};
    for (const auto& r : rows)
        if (!Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, LinkCall, HeadShip, MemGrade, "
                                 "EmpMan, Agio) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  r))
            return false;
    // The times sit on the edges of days: A1 is the first second of 1 March, A2 late on 2 March,
    // A3 the first second of 3 March and A4 the last second of February.
    const QList<QVariantList> goods{{1, 1, "A1", "2025-03-01 00:00:00"}, {2, 1, "A2", "2025-03-02 23:30:00"},
                                    {3, 1, "A3", "2025-03-03 00:00:00"}, {4, 1, "A4", "2025-02-28 23:59:59"}};
    // The code is bound twice, as Code and as Name. The date is parsed to a QDateTime first, so it
    // is bound as a date and time and not as text.
    for (const auto& m : goods)
        if (!Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name, BillDate) Values (?, ?, 1, ?, ?, ?)"),
                  {m[0], m[1], m[2], m[2],
                   QDateTime::fromString(m[3].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))}))
            return false;
    return true;
}

// The codes the joined customer list shows with the condition (empty: the
// groups of nodes), in code order; "<failed>" when the statement fails.
QStringList Listed(const BrowseCondition& cond, const QString& nodes = {})
{
    BrowseListQuery q;
    q.tableName = QStringLiteral("Pub_Customer");
    q.tableGroup = QStringLiteral("Pub_CusGroup");
    q.tgField = QStringLiteral("GroupID");
    q.parentKey = QStringLiteral("GroupID");
    q.nodeIndexs = nodes;
    q.condition = cond;
    q.dataScope = false;
    q.gridType = 999999;
    BrowseCondition st;
    // Each failure returns a marker of its own. No expected list contains one, so a failed
    // statement cannot pass for an empty result, and the marker tells which step failed.
    if (!BrowseListStatement(q, &st).ok)
        return {QStringLiteral("<bad statement>")};
    // The text and its binds come from the same object and have to stay together, because the
    // placeholders are filled by position.
    db::RecordsetPtr rs = gDbAdo()->OpenRecordset(st.text, st.binds);
    if (!rs) {
        qWarning() << gDbAdo()->LastError() << st.text;
        return {QStringLiteral("<failed>")};
    }
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("Code"));
    // Sorting here makes the comparison independent of the order the list statement gives. The
    // expected lists must therefore be written in code order.
    out.sort();
    return out;
}

using Build = std::function<Result(BrowseCondition*)>;

// A click on the navigation tree of the customers. In the rows below a key such as "11570K11571C"
// selects one value, compared with the column named by tag, while "11570K" selects the list
// itself. The groups in nodes count only with combine.
NavClick Nav(const QString& key, const QString& text, const QString& tag, bool combine = false, const QString& nodes = {})
{
    NavClick n;
    n.key = key;
    n.text = text;
    n.parentTag = tag;
    n.tableName = QStringLiteral("Pub_Customer");
    n.combine = combine;
    n.groupField = QStringLiteral("GroupID");
    n.nodeIndexs = nodes;
    // Both joined tables have ID, Code and Name, so a column without the alias of the customers
    // would be ambiguous in the joined statement.
    n.alias = QStringLiteral("M");
    return n;
}

// Input of the search bar in mode 1 with its list shown. The groups narrow the rows only when
// groupOnly is set and nodes is not empty; the rows in conditions_data cover both halves.
SearchBarInput Bar(const QString& field, const QString& text, bool groupOnly, const QString& nodes)
{
    SearchBarInput in;
    in.field = field;
    in.mode = 1;
    in.listShown = true;
    in.text = text;
    in.selectedGroupOnly = groupOnly;
    in.groupField = QStringLiteral("GroupID");
    in.nodeIndexs = nodes;
    in.alias = QStringLiteral("M");
    return in;
}

} // namespace

// Needed to carry a Build through addColumn and QFETCH. It specialises a Qt template and so has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Build)

class TstBrowseFilter : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    dbtest::Scratch m_sys; // databases of their own beside the set
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    // Called first by each test that reads or writes the set. Fill inserts fixed IDs and expects
    // its tables empty: rows left from an earlier run would collide or show up in the lists, and
    // the move tests do change the groups.
    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
    }

private slots:
    // The scope is held until cleanupTestCase, so it spans all test functions and not just one.
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    // Each filter, its rows on the joined list.
    void conditions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("nodes"); // the selected groups of the list
        // The filter travels as a call and not as a finished condition, so that conditions() can
        // run it once the set is open and check its Result.
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("codes");
        const QString M = QStringLiteral("M");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            // The suffix keeps the row names apart, since each filter is added once for each kind
            // of set.
            const QByteArray k = kind == db::KindFile ? " (file)" : " (server)";
            auto row = [&](const char* name, const QString& nodes, Build b, QStringList codes) {
                QTest::newRow((QByteArray(name) + k).constData()) << kind << nodes << b << codes;
            };
            // The calls capture by value because they run in conditions(), when the locals of this
            // function are gone.
            row("text with a quote", {}, [=](BrowseCondition* o) { return SearchTextCondition("Name", "O'Brien", M, o); },
                {"C1", "C4"});
            row("text with a percent sign", {}, [=](BrowseCondition* o) { return SearchTextCondition("Name", "100%", M, o); },
                {"C2"});
            // Name exists in both joined tables; the alias ties the search to the customers' own
            // name, which finds C2 and C3.
            row("text of a name the group table has too", {},
                [=](BrowseCondition* o) { return SearchTextCondition("Name", "纯净", M, o); }, {"C2", "C3"});
            // GroupName is the name of the joined group, not a column of the customer, and is
            // found although the customers' alias is passed. 零售 is group 2, which holds C3, C4 and
            // C5.
            row("the group's name of the joined list", {},
                [=](BrowseCondition* o) { return SearchTextCondition("GroupName", "零售", M, o); }, {"C3", "C4", "C5"});
            // Empty text leaves the condition empty, so the list falls back to its own groups:
            // group 1 gives C1 and group 3 gives C2.
            row("empty text lists the selected groups", "1,3",
                [=](BrowseCondition* o) { return SearchTextCondition("Name", "", M, o); }, {"C1", "C2"});
            // The entry 所有 compares no HeadShip, yet the group restriction stays. The groups come
            // through the bar here; the list itself gets none.
            row("所有 with the selected groups only", {},
                [=](BrowseCondition* o) { return SearchBarCondition(Bar("HeadShip", "所有", true, "3,1"), o); },
                {"C1", "C2"});
            row("value within the selected groups", {},
                [=](BrowseCondition* o) { return SearchBarCondition(Bar("HeadShip", "经理", true, "2"), o); }, {"C3"});
            // An empty group list drops the restriction instead of matching nothing, so both rows
            // with 经理 remain.
            row("selected groups only but none selected", {},
                [=](BrowseCondition* o) { return SearchBarCondition(Bar("HeadShip", "经理", true, ""), o); },
                {"C1", "C3"});
            // The rows found are those with GroupID 2, the number passed along with the entry; its
            // text 零售 could not be compared with a numeric column.
            row("list entry of a numeric column", {},
                [=](BrowseCondition* o) { return SearchListCondition("GroupID", "零售", 1, 2, 3, M, o); },
                {"C3", "C4", "C5"});
            // With -1 as the position no entry is chosen, and the typed text itself is read as the
            // number 3. Only C2 is in group 3.
            row("number typed into a numeric column", {},
                [=](BrowseCondition* o) { return SearchListCondition("GroupID", "3", -1, 0, 3, M, o); }, {"C2"});
            // Text that is no number is not an error: the call still succeeds and narrows nothing,
            // so all five rows are listed.
            row("text typed into a numeric column", {},
                [=](BrowseCondition* o) { return SearchListCondition("GroupID", "abc", -1, 0, 3, M, o); },
                {"C1", "C2", "C3", "C4", "C5"});
            row("navigation value", {},
                [=](BrowseCondition* o) { return NavigationCondition(Nav("11570K11571C", "重点客户", "MemGrade"), o); },
                {"C1", "C4"});
            row("navigation value with a quote", {},
                [=](BrowseCondition* o) { return NavigationCondition(Nav("9K4C", "O'Brien 分店", "Name"), o); }, {"C4"});
            row("navigation value within the groups", {},
                [=](BrowseCondition* o) {
                    return NavigationCondition(Nav("11570K11571C", "重点客户", "MemGrade", true, "2"), o);
                },
                {"C4"});
            // Combining with an empty group list gives the same rows as not combining.
            row("navigation value, combined, no group", {},
                [=](BrowseCondition* o) {
                    return NavigationCondition(Nav("11570K11571C", "重点客户", "MemGrade", true, ""), o);
                },
                {"C1", "C4"});
            // The list is given group 2, yet all rows are expected. The condition therefore must
            // not come back empty, because then the list would fall back to group 2 and show only
            // C3, C4 and C5.
            row("navigation list: every row", "2",
                [=](BrowseCondition* o) { return NavigationCondition(Nav("11570K", "客户等级", ""), o); },
                {"C1", "C2", "C3", "C4", "C5"});
            row("navigation list within the groups", {},
                [=](BrowseCondition* o) { return NavigationCondition(Nav("11570K", "客户等级", "", true, "1,3"), o); },
                {"C1", "C2"});
            // C1 and C2 share 021-1, and C3 has a number of its own. C4 and C5 are both Null,
            // which does not make them duplicates of each other.
            row("duplicates: Null values are none", {},
                [=](BrowseCondition* o) { return DuplicateCondition("Pub_Customer", "LinkCall", M, o); }, {"C1", "C2"});
            row("duplicates: none", {}, [=](BrowseCondition* o) { return DuplicateCondition("Pub_Customer", "Code", M, o); },
                {});
            // The lower bound is inclusive: C4 with exactly 0.95 stays in, and C2 with 0.9 falls
            // out. Of C1, C3, C4 and C5 the name then leaves C1 and C4.
            row("advanced: range and containment", {},
                [=](BrowseCondition* o) {
                    return AdvancedCondition({{"Agio", SearchTerm::AtLeast, 0.95}, {"Name", SearchTerm::Contains, "O'Brien"}},
                                             M, o);
                },
                {"C1", "C4"});
            // 经理 gives C1 and C3, and GroupID up to and including 1 leaves C1, as C3 is in group
            // 2.
            row("advanced: equality and upper bound", {},
                [=](BrowseCondition* o) {
                    return AdvancedCondition(
                        {{"HeadShip", SearchTerm::Equals, "经理"}, {"GroupID", SearchTerm::AtMost, 1}}, M, o);
                },
                {"C1"});
            // Taken as a wildcard, the sign would match all five names; taken literally it is
            // found only in the name of C2.
            row("advanced: a percent sign is no wildcard", {},
                [=](BrowseCondition* o) { return AdvancedCondition({{"Name", SearchTerm::Contains, "%"}}, M, o); }, {"C2"});
        }
    }
    void conditions()
    {
        QFETCH(int, kind);
        QFETCH(QString, nodes);
        QFETCH(Build, build);
        QFETCH(QStringList, codes);
        open(kind);
        BrowseCondition cond;
        QVERIFY(build(&cond).ok);
        // Values must travel as binds and never in the statement text. All four are looked for in
        // the condition of each row, whether or not that row uses them.
        for (const char* typed : {"O'Brien", "100%", "重点客户", "经理"})
            QVERIFY2(!cond.text.contains(QString::fromUtf8(typed)), qPrintable(cond.text));
        // The groups in nodes take effect only when the condition is empty, so most rows leave
        // them empty.
        QCOMPARE(Listed(cond, nodes), codes);
    }

    // A date range covers its first day from 00:00:00 and its last to
    // 23:59:59; a bound with a time keeps it.
    void dateRange_data() { dbtest::AddKindRows(); }
    void dateRange()
    {
        QFETCH(int, kind);
        open(kind);
        // The alias is passed empty because the condition goes into a plain select on one table. A
        // refused range gives a marker, and a failed statement an empty list, which no comparison
        // below expects.
        auto codes = [](const QDateTime& from, const QDateTime& to) {
            BrowseCondition c;
            if (!SearchDateCondition(QStringLiteral("BillDate"), from, to, {}, &c).ok)
                return QStringList{QStringLiteral("<refused>")};
            db::RecordsetPtr rs = gDbAdo()->OpenRecordset(QStringLiteral("Select Code From Pub_CJB Where ") + c.text +
                                                              QStringLiteral(" Order By Code"),
                                                          c.binds);
            QStringList out;
            for (; rs && !rs->Eof(); rs->MoveNext())
                out << rs->Text(QStringLiteral("Code"));
            return out;
        };
        const QDate d1(2025, 3, 1), d2(2025, 3, 2);
        // The end is given as 2 March 00:00 and is stretched to 23:59:59, which takes in A2 at
        // 23:30. A3, one second after that end, stays out.
        QCOMPARE(codes(QDateTime(d1, QTime(0, 0)), QDateTime(d2, QTime(0, 0))), (QStringList{"A1", "A2"}));
        // The end carries a time, 12:00, and is used as it stands, so A2 at 23:30 falls out.
        QCOMPARE(codes(QDateTime(d1, QTime(0, 0)), QDateTime(d2, QTime(12, 0))), QStringList{"A1"});
        // A4 lies exactly on the stretched end, 23:59:59, so the upper bound is inclusive.
        QCOMPARE(codes(QDateTime(QDate(2025, 2, 1), QTime(0, 0)), QDateTime(QDate(2025, 2, 28), QTime(0, 0))),
                 QStringList{"A4"});
        // In search mode 0 without a field nothing narrows, not even the groups.
        SearchBarInput in;
        in.mode = 0;
        in.selectedGroupOnly = true;
        in.groupField = QStringLiteral("GroupID");
        in.nodeIndexs = QStringLiteral("1");
        BrowseCondition c;
        QVERIFY(SearchBarCondition(in, &c).ok);
        QVERIFY(c.IsEmpty());
    }

    // Names that are not plain names and group lists that are not numbers are refused.
    void badNamesRefused()
    {
        BrowseCondition c;
        // Names of tables and columns cannot be bound and become part of the statement text, so
        // they have to be checked before use. The same holds for the group list below.
        QVERIFY(!SearchTextCondition(QStringLiteral("Name;Delete From Pub_Customer"), QStringLiteral("x"), {}, &c).ok);
        QVERIFY(!NavigationCondition(Nav("1K2C", "x", "Name) Or (1=1"), &c).ok);
        QVERIFY(!GroupRestriction(QStringLiteral("GroupID"), QStringLiteral("1) Or (1=1"), {}, &c).ok);
        QVERIFY(!DuplicateCondition(QStringLiteral("Pub_Customer As X"), QStringLiteral("Name"), {}, &c).ok);
        QVERIFY(!AdvancedCondition({{QStringLiteral("a b"), SearchTerm::Equals, 1}}, {}, &c).ok);
        QString st;
        QVERIFY(!NavValuesStatement({1, "x", "Code", "T; Drop Table T"}, {}, &st).ok);
    }

    // Where the navigation values come from.
    void navValuesStatement_data()
    {
        QTest::addColumn<QString>("tblName");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("statement");
        // Without a table name the values come from Pub_TypeDetail, picked by the identifier of
        // the list, which is 7 in the test body.
        QTest::newRow("own rows") << "" << "" << "Select * From Pub_TypeDetail Where ObjID=7 Order By OrderNo";
        // The scope is appended as it stands and begins with " and", so it relies on the Where
        // already contained in the table name.
        QTest::newRow("contracts, scope") << "HTB Where SBIOType<>1" << " and GroupID In (1,2)"
                                          << "Select * From HTB Where SBIOType<>1 and GroupID In (1,2)";
        QTest::newRow("contracts, no scope") << "HTB Where SBIOType<>1" << "" << "Select * From HTB Where SBIOType<>1";
        // This table gets a condition and an order of its own, whereas the table in the next row
        // is read plainly.
        QTest::newRow("equipment kinds") << "Equip_TypeX" << "" << "Select * From Equip_TypeX Where Data<>1 Order By OrderNo";
        QTest::newRow("a table") << "RS_Employee" << "" << "Select * From RS_Employee";
    }
    void navValuesStatement()
    {
        QFETCH(QString, tblName);
        QFETCH(QString, scope);
        QFETCH(QString, statement);
        QString st;
        QVERIFY(NavValuesStatement({7, QStringLiteral("x"), QStringLiteral("Code"), tblName}, scope, &st).ok);
        QCOMPARE(st, statement);
    }

    // The department of the equipment and employee lists.
    void navigationDepartment_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        // The column depends on the table, and the tag is recognised in any case: DEPARTMENT here,
        // Department in the next row. For other tables the tag itself is the column, spelled as
        // given.
        QTest::newRow("equipment") << "Equipment" << "DEPARTMENT" << "UseDepartMent=?";
        QTest::newRow("employees") << "rs_employee" << "Department" << "NewDepartMent=?";
        QTest::newRow("customers") << "Pub_Customer" << "department" << "department=?";
    }
    void navigationDepartment()
    {
        QFETCH(QString, table);
        QFETCH(QString, tag);
        QFETCH(QString, text);
        NavClick n = Nav(QStringLiteral("5K12C"), QStringLiteral("销售部"), tag);
        n.tableName = table;
        // Without an alias the expected text is the bare column and placeholder.
        n.alias.clear();
        BrowseCondition c;
        QVERIFY(NavigationCondition(n, &c).ok);
        QCOMPARE(c.text, text);
        QCOMPARE(c.binds, QVariantList{QStringLiteral("销售部")});
        // Without the closing C the key selects no value. The call still succeeds, and since c
        // holds the earlier condition, the check also shows that the call replaces it.
        n.key = QStringLiteral("5K12");
        QVERIFY(NavigationCondition(n, &c).ok);
        QVERIFY(c.IsEmpty());
    }

    // The lists of the navigation tree read from the set, and the choice stored.
    void navLists_data() { dbtest::AddKindRows(); }
    void navLists()
    {
        QFETCH(int, kind);
        open(kind);
        QList<NavList> lists;
        // The identifiers are given unsorted and with a blank after a comma; the lists come back
        // ordered by identifier. Fill does not write them, so they have to be in the set once it
        // is open.
        QVERIFY(ReadNavLists(billtest::Db(), QStringLiteral("11575, 11570,11501"), &lists).ok);
        QStringList names;
        for (const NavList& l : lists)
            names << QStringLiteral("%1 %2 %3 %4").arg(l.id).arg(l.name, l.code, l.tblName);
        // The first two lists have no table name, which leaves the trailing blank in their text.
        QCOMPARE(names, (QStringList{"11501 职务 HeadShip ", "11570 客户等级 MemGrade ", "11575 业务员 EmpMan RS_Employee"}));
        // No identifiers is a valid request. The three lists read before must be gone afterwards,
        // so the call has to clear its output.
        QVERIFY(ReadNavLists(billtest::Db(), QString(), &lists).ok);
        QVERIFY(lists.isEmpty());
        QVERIFY(!ReadNavLists(billtest::Db(), QStringLiteral("1,x"), &lists).ok);

        // The definitions a choice is stored in, on a database of its own.
        db::Connection* sys = m_sys.open(kind);
        QVERIFY(sys);
        for (const char* t : {"DBTblList (GridType INTEGER, StrNavIndex TEXT)", "SoftParm (SoftID INTEGER, StrNavIndex TEXT)",
                              "OrderList (OrderType INTEGER, StrNavIndex TEXT)"})
            QVERIFY2(sys->Execute(QStringLiteral("Create Table ") + QLatin1String(t)), qPrintable(sys->LastError()));
        // Each table starts with one row holding '1', so the reads at the end can tell a written
        // choice from an untouched row.
        QVERIFY(sys->Execute(QStringLiteral("Insert Into DBTblList Values (8050, '1')")));
        QVERIFY(sys->Execute(QStringLiteral("Insert Into SoftParm Values (2, '1')")));
        QVERIFY(sys->Execute(QStringLiteral("Insert Into OrderList Values (21, '1')")));
        // Both the row of grid type 8050 and the OrderList row 21 take this choice, as the reads
        // at the end show.
        QVERIFY(SaveNavLists(*sys, 2, 8050, 2, QStringLiteral("OrderList"), 21, QStringLiteral("11570,11575")).ok);
        // This call leaves DBTblList as the call before wrote it: the read at the end still finds
        // 11570,11575 there.
        QVERIFY(SaveNavLists(*sys, 1, 8050, 2, QStringLiteral("SoftParm"), 21, QStringLiteral("3")).ok);
        // The choice is refused unless it is a list of numbers.
        QVERIFY(!SaveNavLists(*sys, 1, 8050, 2, QString(), 0, QStringLiteral("3' Where 1=1 --")).ok);
        // A grid type without a definition row: the product row keeps the choice.
        QVERIFY(SaveNavLists(*sys, 2, 9999, 2, QString(), 0, QStringLiteral("3,4")).ok);
        // Exactly one row is expected, so saving for grid type 9999 neither added a definition nor
        // touched that of 8050.
        QCOMPARE(dbtest::Rows(*sys, QStringLiteral("Select GridType, StrNavIndex From DBTblList")), QStringList{"8050|11570,11575"});
        QCOMPARE(dbtest::Rows(*sys, QStringLiteral("Select OrderType, StrNavIndex From OrderList")), QStringList{"21|11570,11575"});
        QCOMPARE(dbtest::Rows(*sys, QStringLiteral("Select SoftID, StrNavIndex From SoftParm")), QStringList{"2|3,4"});
    }

    // The periods of the find button, on Wednesday 2025-03-05 (and one January day).
    void periods_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QDate wed(2025, 3, 5);
        // The key is written in mixed case on purpose: keys are matched regardless of case.
        QTest::newRow("daycur") << wed << "DayCur" << "2025-03-05 00:00:00" << "2025-03-05 23:59:59";
        QTest::newRow("dayprepre") << wed << "dayprepre" << "2025-03-03 00:00:00" << "2025-03-03 23:59:59";
        // Three days counting today: 3, 4 and 5 March.
        QTest::newRow("daythree") << wed << "daythree" << "2025-03-03 00:00:00" << "2025-03-05 23:59:59";
        // The week begins on Monday, 3 March, and the period ends today, not on the coming Sunday.
        QTest::newRow("thisweek") << wed << "thisweek" << "2025-03-03 00:00:00" << "2025-03-05 23:59:59";
        // The whole calendar week before, from Monday 24 February to Sunday 2 March.
        QTest::newRow("lastweek") << wed << "lastweek" << "2025-02-24 00:00:00" << "2025-03-02 23:59:59";
        // Unlike thisweek, these are the seven days that end today, so the period begins on 27
        // February.
        QTest::newRow("week") << wed << "week" << "2025-02-27 00:00:00" << "2025-03-05 23:59:59";
        // The previous calendar month in full, whatever its length; the next row takes the step
        // back over the turn of the year.
        QTest::newRow("monthone") << wed << "monthone" << "2025-02-01 00:00:00" << "2025-02-28 23:59:59";
        QTest::newRow("monthone in January") << QDate(2025, 1, 20) << "monthone" << "2024-12-01 00:00:00"
                                             << "2024-12-31 23:59:59";
        // The half year is the calendar one that contains today and runs to its end, past today.
        QTest::newRow("halfyear") << wed << "halfyear" << "2025-01-01 00:00:00" << "2025-06-30 23:59:59";
        QTest::newRow("halfyearnext") << wed << "halfyearnext" << "2025-07-01 00:00:00" << "2025-12-31 23:59:59";
        QTest::newRow("alldate") << wed << "alldate" << "2000-01-01 00:00:00" << "2025-03-05 23:59:59";
        QTest::newRow("a plan horizon sets nothing") << wed << "onemonth" << "" << "";
    }
    void periods()
    {
        QFETCH(QDate, today);
        QFETCH(QString, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QDateTime f, t;
        const bool known = SearchPeriodRange(key, today, &f, &t);
        // An empty from in the data stands for a key that has no period, so the same column also
        // gives the expected return value.
        QCOMPARE(known, !from.isEmpty());
        if (known) {
            QCOMPARE(f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), from);
            QCOMPARE(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), to);
        }
    }

    // The permitted groups of a move, compared as whole identifiers.
    void groupMovePermitted_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("permitted");
        // A plain text search would find 1 inside "12", and 2 in the next row; only whole
        // identifiers count.
        QTest::newRow("part of another identifier") << "12,30" << 1 << false;
        QTest::newRow("tail of another identifier") << "12,30" << 2 << false;
        QTest::newRow("first") << "12,30" << 12 << true;
        QTest::newRow("last, with blanks") << " 12 , 30 " << 30 << true;
        QTest::newRow("absent") << "12,30" << 4 << false;
        QTest::newRow("all") << "all" << 4 << true;
        // An empty list permits each group, just as "all" does, rather than none.
        QTest::newRow("nothing stored") << "" << 4 << true;
    }
    void groupMovePermitted()
    {
        QFETCH(QString, list);
        QFETCH(int, group);
        QFETCH(bool, permitted);
        QCOMPARE(GroupMovePermitted(list, group), permitted);
    }

    // Rows written into a group one by one; a refused group moves none.
    void moveRows_data() { dbtest::AddKindRows(); }
    void moveRows()
    {
        QFETCH(int, kind);
        open(kind);
        // Starting at -1 shows that the call itself sets the count, even when no row moves.
        int moved = -1;
        // Group 1 is not in "12,30", although 12 begins with it. The refusal counts as a
        // successful call and shows only in a count of 0.
        QVERIFY(MoveRowsToGroup(billtest::Db(), QStringLiteral("Pub_Customer"), QStringLiteral("GroupID"), 1, {3, 4, 5},
                                QStringLiteral("12,30"), &moved)
                    .ok);
        QCOMPARE(moved, 0);
        QCOMPARE(billtest::Column("Pub_Customer", "Code", "GroupID=1"), QStringList{"C1"});
        QVERIFY(MoveRowsToGroup(billtest::Db(), QStringLiteral("Pub_Customer"), QStringLiteral("GroupID"), 3, {3, 4, 5},
                                QStringLiteral("1,3"), &moved)
                    .ok);
        QCOMPARE(moved, 3);
        // C2 was in group 3 from the start, so four codes are listed although three rows moved.
        QCOMPARE(billtest::Column("Pub_Customer", "Code", "GroupID=3"), (QStringList{"C2", "C3", "C4", "C5"}));
        // A field the table lacks: each row fails, the failure is told.
        QVERIFY(!MoveRowsToGroup(billtest::Db(), QStringLiteral("Pub_Customer"), QStringLiteral("NoSuchField"), 2, {3},
                                 QStringLiteral("all"), &moved)
                     .ok);
        // The count was 3 after the move before, so a failing call has to set it back to 0.
        QCOMPARE(moved, 0);
    }

    // A row the database refuses part-way through: no row moves, the
    // refusal is told.
    void moveRowsTogether_data() { dbtest::AddKindRows(); }
    void moveRowsTogether()
    {
        QFETCH(int, kind);
        open(kind);
        db::Connection& c = billtest::Db();
        const bool server = c.Kind() == db::KindServer;
        if (server) {
            // PostgreSQL triggers need a function. It returns NEW for the other rows so that their
            // updates go through; only the row with ID 4 raises the error.
            QVERIFY(c.Execute(QStringLiteral("Create Or Replace Function refuse_id4() Returns trigger As $$ Begin "
                                             "If NEW.ID = 4 Then Raise Exception 'refused'; End If; Return NEW; End $$ "
                                             "Language plpgsql")));
            QVERIFY(c.Execute(QStringLiteral("Create Trigger refuse_id4 Before Update On Pub_Customer For Each Row "
                                             "Execute Function refuse_id4()")));
        } else {
            // In SQLite, Raise(Abort) undoes only the statement that failed and keeps earlier ones
            // of the same transaction. The update of row 3 must therefore be taken back by the
            // move itself.
            QVERIFY(c.Execute(QStringLiteral("Create Trigger refuse_id4 Before Update On Pub_Customer When NEW.ID = 4 "
                                             "Begin Select Raise(Abort, 'refused'); End")));
        }
        const QStringList before = billtest::Column("Pub_Customer", "GroupID");
        int moved = -1;
        // Row 4 stands between the others, so row 3 comes before the refusal and the move has
        // something to undo.
        const Result r = MoveRowsToGroup(c, QStringLiteral("Pub_Customer"), QStringLiteral("GroupID"), 3, {3, 4, 5},
                                         QStringLiteral("all"), &moved);
        // The trigger is removed before the result is checked, because a failing check leaves the
        // function at once and would leave the trigger in the set. On the server, Cascade drops
        // the trigger along with its function. The statement also needs a connection that still
        // works after the failed move.
        QVERIFY2(c.Execute(server ? QStringLiteral("Drop Function refuse_id4 Cascade")
                                  : QStringLiteral("Drop Trigger refuse_id4")),
                 qPrintable(c.LastError()));
        QVERIFY(!r.ok);
        // The message raised by the trigger has to reach the caller in the reason, not just the
        // fact of a failure.
        QVERIFY2(r.reason.contains(QStringLiteral("refused")), qPrintable(r.reason));
        QCOMPARE(moved, 0);
        QCOMPARE(billtest::Column("Pub_Customer", "GroupID"), before);
    }
};

// This main creates no GUI application, so code reached by these tests must not create widgets.
QTEST_GUILESS_MAIN(TstBrowseFilter)
#include "tst_browsefilter.moc"

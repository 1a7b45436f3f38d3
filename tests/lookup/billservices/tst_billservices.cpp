// The record look-up helpers on both kinds: values bound (a quote is part of
// a name), sums over no row, sums with bound conditions, statements in the
// program's SQL, the conversions of units and currencies, the colour and
// size groups.
#include "TestSupport.h"
#include "core/Session.h"
#include "lookup/BillServices.h"
#include "lookup/Lists.h"
#include "lookup/SizeGroups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Error.h"
#include <QTest>

// Each database test fills a scratch database through openSet, makes it the program's connection
// and compares what the look-up helpers return with sums and keys worked out from those rows.
// These tests run once for each kind of database, and the server kind is skipped when no test
// server is set up. The connection and the unit, currency and colour dictionaries are
// program-wide, so tests must open or fill them first and leave them empty; cleanup drops the
// connection after every run.
class TstBillServices : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Stands for the whole run. Tests that count log lines make a second, local ProgramFolder just
    // before the calls they count.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // Returns false when no connection can be made or a statement fails. The program's connection
    // is set only after every row is in, so a test never works on a half-filled set.
    bool openSet(int kind)
    {
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c)
            return false;
        // The rows are chosen for the edge cases: a name with a quote (doubled here for SQL), a
        // name that is just %, Null fields, an order with FlagE -1, a colour in two groups and a
        // group without colours. Changing a value changes the sums and key lists expected below.
        const char* rows[] = {
            "CREATE TABLE Pub_Vender (ID INTEGER, Code VARCHAR(20), Name VARCHAR(50), Remark VARCHAR(50))",
            "INSERT INTO Pub_Vender VALUES (1, 'V1', 'O''Neil', NULL), (2, 'V2', '东方', 'r2'), (3, 'V3', '%', 'pct')",
            "CREATE TABLE JXC_Order (ID INTEGER, ObjID INTEGER, OrderType INTEGER, FlagE INTEGER, TotalPrice FLOAT, "
            "YTMoney FLOAT, BillDate DATETIME)",
            "INSERT INTO JXC_Order VALUES (1, 7, 1, 0, 100, 10, '2026-01-05 00:00:00'), (2, 7, 1, -1, 50, 0, "
            "'2026-02-05 00:00:00'), (3, 7, 2, 0, 30.5, 0, '2026-03-05 00:00:00'), (4, 8, 1, 0, 1, 0, '2026-01-01 00:00:00')",
            "CREATE TABLE FZ_ColorGroup (ID INTEGER, OrderNo INTEGER, Code VARCHAR(20), Name VARCHAR(50))",
            "CREATE TABLE FZ_Color (ID INTEGER, OrderNo INTEGER, Code VARCHAR(20), Name VARCHAR(50))",
            "CREATE TABLE FZ_ColorRel (ID INTEGER, ObjID INTEGER)",
            "INSERT INTO FZ_ColorGroup VALUES (3, 2, 'G3', '春'), (5, 1, 'G5', '夏'), (6, 3, 'G6', '空')",
            "INSERT INTO FZ_Color VALUES (10, 2, 'R', '红'), (11, 1, 'B', '蓝'), (12, 3, 'W', NULL)",
            "INSERT INTO FZ_ColorRel VALUES (10, 3), (11, 3), (12, 3), (11, 5)",
        };
        for (const char* s : rows)
            if (!c->Execute(QString::fromUtf8(s))) {
                qWarning() << c->LastError() << s;
                return false;
            }
        // Ownership passes to the program's connection; the helpers then reach it through
        // gDbAdo().
        gDbAdoRef() = std::move(c);
        return true;
    }
    // The server is asked about only for the server kind; other kinds never skip.
    bool skip(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

private slots:
    void initTestCase() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanupTestCase()
    {
        gDbAdoRef().reset();
        m_folder.reset();
    }
    // Runs after each test function and each data row, also after a failed one, so the next
    // openSet doesn't meet an old connection.
    void cleanup() { gDbAdoRef().reset(); }

    void valuesByName_data() { dbtest::AddKindRows(); }
    void valuesByName()
    {
        QFETCH(int, kind);
        if (skip(kind))
            QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        QCOMPARE(GetValueByNameEx("O'Neil", "Pub_Vender", "Code"), QVariant(QStringLiteral("V1")));
        QCOMPARE(GetValueByNameEx("O'Neil", "Pub_Vender", "Remark"), QVariant(QString())); // Null: ""
        // No such row gives an invalid QVariant, unlike the Null field above, which gives a valid
        // empty string. Callers can tell the two apart.
        QVERIFY(!GetValueByNameEx("无此", "Pub_Vender", "Code").isValid());
        // Pasted into the statement, this text would make the condition true for every row and
        // return a code. As a bound value it is a name that nobody has.
        QVERIFY(!GetValueByNameEx("' or '1'='1", "Pub_Vender", "Code").isValid());
        // Despite its name, this one looks the row up by ID.
        QCOMPARE(GetValueByName(2, "Pub_Vender", "Name"), QVariant(QStringLiteral("东方")));
        QVERIFY(!GetValueByName(99, "Pub_Vender", "Name").isValid());
        auto rs = GetRsByName("%", "Pub_Vender");
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 1); // no wildcard: the name as it stands
        QCOMPARE(rs->Text("Code"), QStringLiteral("V3"));
        // The null connection still finds the row, so the program's own connection steps in.
        auto one = OpenRsByID(3, nullptr, "Pub_Vender");
        QVERIFY(one && one->RecordCount() == 1);
        // A table name that is no plain name is refused, not run.
        testsupport::ProgramFolder folder;
        QVERIFY(!GetRsByName("x", "Pub_Vender; DROP TABLE Pub_Vender"));
        QVERIFY(!OpenRsByID(1, nullptr, "Pub_Vender Where 1=1 --"));
        QVERIFY(!GetValueByNameEx("x", "Pub_Vender--", "Code").isValid());
        QCOMPARE(folder.logLines().size(), 2); // GetRsByName and GetValueByNameEx log
        // The table is still there, so the DROP in the refused name never ran.
        QVERIFY(gDbAdo()->TableExists("Pub_Vender"));
    }

    void sums_data() { dbtest::AddKindRows(); }
    void sums()
    {
        QFETCH(int, kind);
        if (skip(kind))
            QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        // The three orders of ObjID 7: 100 + 50 + 30.5 = 180.5.
        QCOMPARE(GetSumByWhere("JXC_Order", "TotalPrice", "ObjID=7"), 180.5);
        QCOMPARE(GetSumByWhere("JXC_Order", "TotalPrice", "ObjID=99"), 0.0); // Null sum
        // The field may be an expression, and the values fill the question marks in order. Order 2
        // falls out by FlagE and order 3 by OrderType, leaving 100 - 10 = 90.
        QCOMPARE(GetSumByWhere("JXC_Order", "TotalPrice-YTMoney", "ObjID=? And FlagE<>? And OrderType=?",
                               QVariantList{7, -1, 1}),
                 90.0);
        // An empty QTime means midnight. The span from 2 January up to but not including 1 March
        // takes in orders 1 and 2, 100 + 50 = 150.
        QCOMPARE(GetSumByWhere("JXC_Order", "TotalPrice", "BillDate>=? And BillDate<?",
                               QVariantList{QDateTime(QDate(2026, 1, 2), QTime()), QDateTime(QDate(2026, 3, 1), QTime())}),
                 150.0);
        // GetSumByWhere throws on a bad field or table, whereas GetSumByObjID below logs the
        // failure and returns 0.
        QVERIFY_THROWS_EXCEPTION(rt::Error, GetSumByWhere("JXC_Order", "NoSuchField", "1=1"));
        QVERIFY_THROWS_EXCEPTION(rt::Error, GetSumByWhere("JXC_Order x; --", "TotalPrice", "1=1"));

        // The condition is passed by reference and rewritten: trimmed and given a leading " and "
        // so that it can follow the ObjID test. Without order 2 the sum is 100 + 30.5 = 130.5.
        QString cond = QStringLiteral("  FlagE<>-1 ");
        QCOMPARE(GetSumByObjID("JXC_Order", 7, "TotalPrice", cond), 130.5);
        QCOMPARE(cond, QStringLiteral(" and FlagE<>-1"));
        // A condition that already starts with AND, in capitals here, is left as it stands and
        // gets no second one.
        QString andCond = QStringLiteral("AND OrderType=2");
        QCOMPARE(GetSumByObjID("JXC_Order", 7, "TotalPrice", andCond), 30.5);
        QCOMPARE(andCond, QStringLiteral("AND OrderType=2"));
        QString none;
        QCOMPARE(GetSumByObjID("JXC_Order", 99, "TotalPrice", none), 0.0);
        QCOMPARE(GetSumByObjID("JXC_Order", 7, "TotalPrice", "OrderType=?", QVariantList{1}), 150.0);
        testsupport::ProgramFolder folder;
        QString bad = QStringLiteral("NoSuchField=1");
        QCOMPARE(GetSumByObjID("JXC_Order", 7, "TotalPrice", bad), 0.0);
        QCOMPARE(folder.logLines().size(), 1);
    }

    // A statement in the program's SQL: its #date# literals are the
    // connection's to translate; a failing statement gives 0.
    void valueBySql_data() { dbtest::AddKindRows(); }
    void valueBySql()
    {
        QFETCH(int, kind);
        if (skip(kind))
            QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        db::Connection* c = gDbAdo();
        // Remark_ is no column of JXC_Order, so the statement fails. The next line, the same
        // without that condition, gives 50 + 30.5 = 80.5, which shows that this 0 comes from the
        // failure and not from the dates.
        QCOMPARE(GetValueBySql(c, "Select Sum(TotalPrice) From JXC_Order Where BillDate>=#2026-02-01# And Remark_ IS NULL"), 0.0);
        QCOMPARE(GetValueBySql(c, "Select Sum(TotalPrice) From JXC_Order Where BillDate>=#2026-02-01#"), 80.5);
        // Counts the three orders of ObjID 7, again with a null connection.
        QCOMPARE(GetValueBySql(nullptr, "Select Count(*) From JXC_Order Where ObjID=?", {7}), 3.0);
        QCOMPARE(GetValueBySql(c, "Select TotalPrice From JXC_Order Where ID=99"), 0.0);
        // The changed price is visible through the connection passed in although nothing is
        // committed. The rollback then puts the 100 back.
        QVERIFY(c->BeginTrans());
        QVERIFY(c->Execute("Update JXC_Order Set TotalPrice=1000 Where ID=1"));
        QCOMPARE(GetSumByWhere("JXC_Order", "TotalPrice", "ID=?", {1}, c), 1000.0); // inside the caller's transaction
        QVERIFY(c->RollbackTrans());
    }

    // Units: factors and rates through the base unit.
    void conversions()
    {
        // The dictionaries are program-wide; emptied here and again at the end, so that no units
        // pass from one test to another.
        gdicUnitTran().Clear();
        gdicMoneyTran().Clear();
        // dXS is how many base units make one of this unit: one 箱 is 24 个.
        auto unit = [](const char* name, const char* base, double xs) {
            auto u = std::make_shared<clsUnit>();
            u->Name = QString::fromUtf8(name);
            u->BaseUnit = QString::fromUtf8(base);
            u->dXS = xs;
            return u;
        };
        // Keys are the name with a K at the end, while the functions below take the bare name.
        gdicUnitTran().Add("箱K", unit("箱", "个", 24));
        gdicUnitTran().Add("打K", unit("打", "个", 12));
        gdicUnitTran().Add("吨K", unit("吨", "千克", 1000));
        // A factor of zero, there for the rate that would have to divide by it.
        gdicUnitTran().Add("空K", unit("空", "个", 0));
        gdicMoneyTran().Add("美元K", unit("美元", "人民币", 7.1));
        QString base;
        QCOMPARE(GetUnitTranXS("箱", base), 24.0);
        QCOMPARE(base, QStringLiteral("个"));
        // An unknown unit counts as its own base with factor 1, and the base argument is
        // overwritten accordingly.
        QCOMPARE(GetUnitTranXS("瓶", base), 1.0);
        QCOMPARE(base, QStringLiteral("瓶"));
        QCOMPARE(GetMoneyTranXS("美元", base), 7.1);
        QCOMPARE(base, QStringLiteral("人民币"));
        QCOMPARE(GetMoneyTranXS("欧元", base), 1.0);
        // Both have the base 个, so the rate is the quotient of the factors, 24 / 12 = 2; the other
        // way round it is 12 / 24 = 0.5.
        QCOMPARE(GetUnitTranRate("箱", "打"), 2.0);
        QCOMPARE(GetUnitTranRate("打", "箱"), 0.5);
        QCOMPARE(GetUnitTranRate("箱", "个"), 24.0); // the base unit is its own
        // Different base units, 个 and 千克, can't be converted, and 0 says so.
        QCOMPARE(GetUnitTranRate("箱", "吨"), 0.0);
        QCOMPARE(GetUnitTranRate("瓶", "瓶"), 1.0);
        // Both are unknown, so each is its own base; the bases differ and the rate is 0. The same
        // unknown name twice, as above, gives 1.
        QCOMPARE(GetUnitTranRate("瓶", "罐"), 0.0);
        QVERIFY_THROWS_EXCEPTION(rt::Error, GetUnitTranRate("箱", "空"));
        gdicUnitTran().Clear();
        gdicMoneyTran().Clear();
        // 周 isn't among the intervals known here and gives an empty text, not an error.
        QCOMPARE(GetDateAddInterval("周"), QString());
        QCOMPARE(GetDateAddInterval("小时"), QStringLiteral("h"));
    }

    // Colour groups: members by OrderNo, a member in two groups, a group
    // without members, the list text with the entry for no group first.
    void colourGroups_data() { dbtest::AddKindRows(); }
    void colourGroups()
    {
        QFETCH(int, kind);
        if (skip(kind))
            QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        InitColorGroups();
        // Groups come by OrderNo, not by ID: 5 has 1, 3 has 2, 6 has 3. The key is the ID followed
        // by K.
        QCOMPARE(gdicColorGroup().Keys(), (QStringList{"5K", "3K", "6K"}));
        QCOMPARE(gdicColorGroup().Item("3K")->Keys(), (QStringList{"11K", "10K", "12K"}));
        QCOMPARE(gdicColorGroup().Item("5K")->Keys(), QStringList{"11K"});
        QCOMPARE(gdicColorGroup().Item("3K")->Item("12K")->Name, QString());
        QCOMPARE(gdicColorGroup().Item("3K")->Item("10K")->Code, QStringLiteral("R"));
        QCOMPARE(gdicColorGroup().Item("6K")->Count(), 0);
        // Each entry is #ID;name, joined by |, in the order of the dictionary.
        QCOMPARE(gstrColorGroupList(), QStringLiteral("#0;无颜色组设置|#5;夏|#3;春|#6;空"));

        QString list;
        // Called directly, the function gives the list without the #0 entry, so InitColorGroups is
        // what adds it. The dictionary still holds the groups from before, and the call succeeds
        // all the same.
        QVERIFY(InitFZGroupDic("Color", gdicColorGroup(), list));
        QCOMPARE(list, QStringLiteral("#5;夏|#3;春|#6;空"));
        QVERIFY(!InitFZGroupDic("Color; --", gdicColorGroup(), list));

        // A kind without groups: empty, without the entry for no group.
        QVERIFY(gDbAdo()->Execute("Delete From FZ_ColorGroup"));
        InitColorGroups();
        QCOMPARE(gdicColorGroup().Count(), 0);
        QCOMPARE(gstrColorGroupList(), QString());

        // A group met twice ends the reading where it got to.
        QVERIFY(gDbAdo()->Execute("INSERT INTO FZ_ColorGroup VALUES (3, 1, 'G3', '春'), (3, 2, 'G3', '春2')"));
        testsupport::ProgramFolder folder;
        InitColorGroups();
        QCOMPARE(gdicColorGroup().Keys(), QStringList{"3K"});
        QCOMPARE(gstrColorGroupList(), QStringLiteral("#0;无颜色组设置|#3;春"));
        QCOMPARE(folder.logLines().size(), 1);
        gdicColorGroup().Clear();
    }
};

QTEST_GUILESS_MAIN(TstBillServices)
#include "tst_billservices.moc"

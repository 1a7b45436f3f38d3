// The goods form's list statements: the goods of a group's whole subtree,
// the data scope, the stock-limit list and the search conditions, run on
// both kinds of set.
#include "../bills/BillTestSupport.h"
#include "goods/GoodsList.h"
#include "platform/db/Connection.h"
#include <QTest>

using billtest::Exec;

namespace {

// These are the three tables Fill inserts into, and open hands the list to the set it opens; keep
// the two in step when Fill gains a table.
const QStringList kTables{QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"), QStringLiteral("JXC_CKCJB")};

// Groups: 1 top (2 below it, 3 below 2, 4 below 3), 5 top, 8 and 9 a loop.
// Goods A1..A4 in groups 1..4, B5 in 5, L8 in 8.
bool Fill()
{
    // Values bind as ID, ParentID, Code, Name, with OrderNo fixed at 1 in the statement. Parent 0
    // marks a top group; 8 and 9 name each other as parent, so a walk that did not remember
    // visited groups would not end.
    const QList<QList<QVariant>> groups{{1, 0, "01", "食品"}, {2, 1, "0101", "饮料"}, {3, 2, "010101", "碳酸"},
                                        {4, 3, "01010101", "可乐类"}, {5, 0, "02", "百货"}, {8, 9, "08", "环一"},
                                        {9, 8, "09", "环二"}};
    for (const auto& g : groups)
        if (!Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, 1, ?, ?)"), g))
            return false;
    // Names and times are picked for searchConditions: a percent sign in A2, a quote in A3, and
    // bill dates half an hour before and exactly at the midnight that starts 3 March.
    const QList<QList<QVariant>> goods{
        {1, 1, "A1", "面包", "2025-03-01 10:00:00"}, {2, 2, "A2", "果汁 100%", "2025-03-02 23:30:00"},
        {3, 3, "A3", "汽水'甜", "2025-03-03 00:00:00"}, {4, 4, "A4", "可乐", "2025-03-04 12:00:00"},
        {5, 5, "B5", "毛巾", "2025-04-01 08:00:00"},    {8, 8, "L8", "环", "2025-05-01 08:00:00"}};
    // The date text becomes a QDateTime before binding, so both kinds of set receive a date value
    // and not a string in one particular format.
    for (const auto& m : goods)
        if (!Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name, BillDate) Values (?, ?, 1, ?, ?, ?)"),
                  {m[0], m[1], m[2], m[3], QDateTime::fromString(m[4].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))}))
            return false;
    // Limits: A2 an upper limit in 总仓, A4 a lower one in 分仓, B5 none.
    return Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values "
                               "('总仓', 'A2', 5, 3, 0), ('分仓', 'A4', 1, 0, 2), ('总仓', 'B5', 1, 0, 0)"));
}

// Runs a built statement and returns its Code column in row order. A set that does not open gives
// "<failed>", which differs from an empty list, so a broken statement cannot pass where no rows
// are expected.
QStringList Codes(const SqlCond& s)
{
    QStringList out;
    db::RecordsetPtr rs = gDbAdo()->OpenRecordset(s.text, s.params);
    if (!rs) {
        qWarning() << gDbAdo()->LastError() << s.text;
        return {QStringLiteral("<failed>")};
    }
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("Code"));
    return out;
}

// The label keeps the two rows of a test apart. The "kind" column has to be added before this is
// called.
void AddKindRow(const char* name, int kind) { QTest::newRow((QByteArray(name) + (kind == db::KindFile ? " file" : " server")).constData()) << kind; }

} // namespace

class TstGoodsList : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
    }

private slots:
    void cleanupTestCase() { CurrentSession().Reset(); }

    // A group's subtree comes from the table, loaded in a tree or not; a
    // top-level group stands for every goods; a loop ends.
    void subtreeFromTheTable_data() { dbtest::AddKindRows(); }
    void subtreeFromTheTable()
    {
        QFETCH(int, kind);
        open(kind);
        struct Case { long group; QList<long> ids; bool top; };
        // The ids are compared in order, the group itself first: from 2 comes 3, whose parent is
        // 2, then 4, whose parent is 3. Group 8 is not top because its parent is 9, while 77,
        // which is not in the table, yields itself and counts as top.
        const QList<Case> cases{{1, {1, 2, 3, 4}, true}, {2, {2, 3, 4}, false}, {4, {4}, false},
                                {5, {5}, true},         {8, {8, 9}, false},      {77, {77}, true}};
        for (const Case& c : cases) {
            // Fresh for each case, so a result left from the previous group cannot satisfy the
            // comparison.
            QList<long> ids;
            bool top = false;
            QVERIFY(GroupWithDescendants(*gDbAdo(), QStringLiteral("Pub_CJGroup"), c.group, &ids, &top));
            QCOMPARE(ids, c.ids);
            QCOMPARE(top, c.top);
        }
        // A table argument that is more than a plain name must be refused; with a null list, the
        // return value is all there is to check.
        QVERIFY(!GroupWithDescendants(*gDbAdo(), QStringLiteral("Pub_CJGroup; Drop Table X"), 1, nullptr));
    }

    // What the list holds per group, data scope, search condition and the
    // stock-limit option.
    void listStatements_data()
    {
        // The values streamed in each row below must follow this order and these types.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QList<long>>("groups");
        QTest::addColumn<QString>("cond");
        QTest::addColumn<QString>("perm");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<QString>("warehouses");
        QTest::addColumn<QStringList>("codes");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = kind == db::KindFile ? " (file)" : " (server)";
            // The reference return type is needed: the values streamed after the call must land in
            // the row QTest owns, and a deduced type would be a copy.
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow((QByteArray(name) + k).constData()) << kind; };
            row("every goods") << true << QList<long>{} << "" << "" << false << "" << QStringList{"A1", "A2", "A3", "A4", "B5", "L8"};
            row("subtree of 2") << false << QList<long>{2, 3, 4} << "" << "" << false << "" << QStringList{"A2", "A3", "A4"};
            // The 0 in the scope matches no goods here; 2 and 5 give A2 and B5.
            row("data scope narrows all") << true << QList<long>{} << "" << "GroupID In (2,5,0)" << false << "" << QStringList{"A2", "B5"};
            row("data scope narrows a subtree") << false << QList<long>{2, 3, 4} << "" << "GroupID In (3,0)" << false << "" << QStringList{"A3"};
            row("no group seen") << true << QList<long>{} << "" << " 1=0" << false << "" << QStringList{};
            // A search condition sets the chosen group aside: the group is 5, yet the goods found
            // lie in groups 1 to 4.
            row("search over all groups") << false << QList<long>{5} << "Code Like 'A%'" << "" << false << "" << QStringList{"A1", "A2", "A3", "A4"};
            row("search with and") << false << QList<long>{5} << "and Code='B5'" << "" << false << "" << QStringList{"B5"};
            row("AND in capitals") << true << QList<long>{} << "AND Code='A1'" << "" << false << "" << QStringList{"A1"};
            // The stock-limit option sets the search condition aside: B5 is asked for but has both
            // limits 0, so A2 and A4 are listed.
            row("stock limits anywhere") << true << QList<long>{} << "Code='B5'" << "" << true << "" << QStringList{"A2", "A4"};
            // The warehouse list is SQL text with its quotes already in place.
            row("stock limits in a warehouse") << true << QList<long>{} << "" << "" << true << "'分仓'" << QStringList{"A4"};
            // Unlike a search, the stock-limit list still obeys the groups, and takes them as
            // given: 2 is not widened to its subtree, so A4 in group 4 stays out.
            row("stock limits in a subtree") << false << QList<long>{2} << "" << "" << true << "" << QStringList{"A2"};
            row("stock limits in the data scope") << true << QList<long>{} << "" << "GroupID In (4,0)" << true << "" << QStringList{"A4"};
        }
    }
    void listStatements()
    {
        QFETCH(int, kind);
        QFETCH(bool, all);
        QFETCH(QList<long>, groups);
        QFETCH(QString, cond);
        QFETCH(QString, perm);
        QFETCH(bool, stock);
        QFETCH(QString, warehouses);
        QFETCH(QStringList, codes);
        open(kind);
        GoodsListQuery q;
        q.allGroups = all;
        q.groups = groups;
        q.condition.text = cond;
        q.groupPermSql = perm;
        q.stockLimitsOnly = stock;
        q.warehouseList = warehouses;
        // The stock-limit statement is sorted through its alias C. A fixed order is needed because
        // the codes are compared as a sequence.
        q.orderBy = stock ? QStringLiteral(" Order By C.Code") : QStringLiteral(" Order By Code");
        SqlCond s;
        QVERIFY(GoodsListStatement(q, &s));
        QCOMPARE(Codes(s), codes);
    }

    // Search conditions per field kind: typed text is bound and its
    // wildcards and quotes are matched as they stand; "所有" and empty
    // text narrow nothing; a date range covers its whole last day.
    void searchConditions_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            AddKindRow("search", kind);
    }
    void searchConditions()
    {
        QFETCH(int, kind);
        open(kind);
        // "<refused>" means that no statement was built, as distinct from "<failed>" for one that
        // did not run and an empty list for one that found nothing.
        auto all = [](const SqlCond& c) {
            GoodsListQuery q;
            q.condition = c;
            q.orderBy = QStringLiteral(" Order By Code");
            SqlCond s;
            return GoodsListStatement(q, &s) ? Codes(s) : QStringList{QStringLiteral("<refused>")};
        };
        QCOMPARE(all(TextSearchCond(QStringLiteral("Name"), QStringLiteral("100%"))), QStringList{"A2"});
        // Taken as a wildcard, this would list all six goods; only A2 has the character in its
        // name.
        QCOMPARE(all(TextSearchCond(QStringLiteral("Name"), QStringLiteral("%"))), QStringList{"A2"});
        QCOMPARE(all(TextSearchCond(QStringLiteral("Name"), QStringLiteral("水'甜"))), QStringList{"A3"});
        QCOMPARE(all(TextSearchCond(QStringLiteral("Name"), QStringLiteral("_"))), QStringList{});
        QVERIFY(TextSearchCond(QStringLiteral("Name"), QString()).IsEmpty());
        QVERIFY(ListSearchCond(QStringLiteral("Name"), QStringLiteral("所有")).IsEmpty());
        QCOMPARE(all(ListSearchCond(QStringLiteral("Code"), QStringLiteral("B"))), QStringList{"B5"});
        // With an ID given, the condition compares the field with the bound 3 and the text 金卡 is
        // not used.
        const SqlCond card = ListSearchCond(QStringLiteral("MemCardType"), QStringLiteral("金卡"), 3);
        QCOMPARE(card.text, QStringLiteral("MemCardType=?"));
        QCOMPARE(card.params, (QVariantList{qlonglong(3)}));
        // 2 March to 3 March: A2 late on the 2nd and A3 at midnight of the 3rd.
        const QDateTime from(QDate(2025, 3, 2), QTime(0, 0)), to(QDate(2025, 3, 3), QTime(0, 0));
        QCOMPARE(all(DateSearchCond(QStringLiteral("BillDate"), from, to)), (QStringList{"A2", "A3"}));
        // One second before 3 March is 2 March 23:59:59, so the last day covered is the 2nd: A2 at
        // 23:30 stays and A3 at midnight drops out.
        QCOMPARE(all(DateSearchCond(QStringLiteral("BillDate"), from, QDateTime(QDate(2025, 3, 3), QTime(0, 0, 0)).addSecs(-1))),
                 (QStringList{"A2"}));
        QVERIFY(DateSearchCond(QString(), from, to).IsEmpty());
        // Duplicate names, counted and listed within the data scope.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name) Values (9, 5, 2, 'B9', '面包'), "
                                    "(10, 2, 2, 'A10', '毛巾')")));
        // The codes are sorted as text here, so the statement's own order is not tested; A10 comes
        // before B5.
        auto dup = [](const QString& perm) {
            SqlCond s;
            QStringList codes = DuplicateStatement(QStringLiteral("v_Pub_CJB"), QStringLiteral("Name"), perm, &s)
                                    ? Codes(s) : QStringList{"<refused>"};
            codes.sort();
            return codes;
        };
        QCOMPARE(dup(QString()), (QStringList{"A1", "A10", "B5", "B9"}));
        // Names are counted inside the scope: A10 in group 2 is not seen, so 毛巾 occurs once and B5
        // leaves the list too.
        QCOMPARE(dup(QStringLiteral("GroupID In (1,5,0)")), (QStringList{"A1", "B9"}));
        QCOMPARE(dup(QStringLiteral("GroupID In (1,0)")), QStringList{});
        QVERIFY(!DuplicateStatement(QStringLiteral("v_Pub_CJB"), QStringLiteral("Name)--"), {}, nullptr));
        // A field name that is not a plain name never reaches the statement.
        QCOMPARE(all(TextSearchCond(QStringLiteral("1=1 Or Name"), QStringLiteral("x"))), QStringList{"<refused>"});
    }
};

QTEST_GUILESS_MAIN(TstGoodsList)
#include "tst_goodslist.moc"

// Group trees loaded into tree views: lazy levels with placeholder children,
// texts, tags and images, conditions and id lists, member rows, whole trees,
// and the node utilities (ticks, look-ups, ancestors loaded on demand), on
// both engines; group data whose parent chain loops loads without looping.
#include "controls/forms/frmPubRes.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "platform/db/DbFixture.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include <QTest>

namespace {

// Keys of the tree in node order (position 1 .. Count), placeholders as "~".
QStringList Keys(tree::TreeModel& t)
{
    QStringList out;
    for (int i = 1; i <= t.Nodes().Count(); ++i) {
        const QString k = t.Nodes().Item(i).Key();
        // The last two characters of a placeholder's key are its mark; cutting them leaves the
        // parent's key, so the placeholder under 1K reads "~1K".
        out << (IsTempNodeKey(k) ? QStringLiteral("~") + k.left(k.size() - 2) : k);
    }
    return out;
}

// The children of a node (or the top level) as "key=text".
QStringList Level(tree::TreeModel& t, const QString& parentKey = {})
{
    QStringList out;
    // An empty parent key means the top level, reached from position 1 by way of its root; an
    // empty tree gives a null node and so an empty list.
    tree::Node n = parentKey.isEmpty() ? (t.Nodes().Count() ? t.Nodes().Item(1).Root().FirstSibling() : tree::Node())
                                       : t.Nodes().Item(parentKey).Child();
    for (; !n.IsNothing(); n = n.Next())
        out << (IsTempNodeKey(n.Key()) ? QStringLiteral("~") : n.Key() + u'=' + n.Text());
    return out;
}

// The placeholder's key is derived from its parent's key, so one look-up answers without walking
// the children.
bool HasPlaceholder(tree::TreeModel& t, const QString& key) { return t.Nodes().Exists(GetTempNodeKey(key)); }

} // namespace

// Qt Test runs a test once for each row of its _data function, so the tests fed by AddKindRows
// repeat per database kind, with cleanup after each row.
class TstTreeIndex : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // defaultGroup puts its own connection into the session and changes the group name and the
        // parameter; all three are set back here so that later tests do not see them.
        CurrentSession().Reset();
        gstrUserGroupName().clear();
        ParmSet().UseDftDept = 0;
    }
    void lazyLevels_data() { dbtest::AddKindRows(); }
    void lazyLevels();
    void statementPieces_data();
    void statementPieces();
    void codesAndDuplicates_data() { dbtest::AddKindRows(); }
    void codesAndDuplicates();
    void everyNodeExpandableWithEx_data() { dbtest::AddKindRows(); }
    void everyNodeExpandableWithEx();
    void wholeTree_data() { dbtest::AddKindRows(); }
    void wholeTree();
    void members_data() { dbtest::AddKindRows(); }
    void members();
    void loopsEnd_data() { dbtest::AddKindRows(); }
    void loopsEnd();
    void ticks();
    void walks();
    void findThroughTheTable_data() { dbtest::AddKindRows(); }
    void findThroughTheTable();
    void defaultGroup_data() { dbtest::AddKindRows(); }
    void defaultGroup();
    void treePictures();

private:
    // The group table G (and members M) of the kind; null when the kind is not
    // available (skipped).
    db::Connection* Groups(int kind, bool withCode = true);
    dbtest::Scratch m_scratch;
};

// A tree model over the group table G.
struct GroupTree : tree::TreeModel {
    // The loaders take no table argument for groups: they read the table name from the tree's tag,
    // so it must be set before the first load.
    GroupTree() { SetTag(QStringLiteral("G")); }
};

// 1 总部 > {2 销售部 > {4 一组 > 6 小组}, 3 采购部}; 5 仓库 on top, without children.
db::Connection* TstTreeIndex::Groups(int kind, bool withCode)
{
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        return nullptr;
    db::Connection* c = m_scratch.open(kind);
    if (!c)
        return nullptr;
    // Tables are dropped and built afresh on each call, so a test may change rows or ask for
    // another column layout without affecting the next one.
    c->Execute(QStringLiteral("DROP TABLE IF EXISTS G"));
    c->Execute(QStringLiteral("DROP TABLE IF EXISTS M"));
    const QString codeCol = withCode ? QStringLiteral(", Code VARCHAR(20)") : QString();
    if (!c->Execute(QStringLiteral("CREATE TABLE G (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Name VARCHAR(50), "
                                   "IsTip INTEGER DEFAULT 0") + codeCol + QStringLiteral(")")))
        return nullptr;
    // The columns are ID, ParentID, OrderNo, Name, Code. Group 5 has OrderNo 1 and group 1 has
    // OrderNo 2, so a correct load shows 5 before 1, against both ID and insertion order.
    const QList<QVariantList> rows{{1, 0, 2, "总部", "A"},   {5, 0, 1, "仓库", "W"}, {2, 1, 1, "销售部", "B"},
                                   {3, 1, 2, "采购部", "C"}, {4, 2, 1, "一组", "D"}, {6, 4, 1, "小组", "E"}};
    for (const QVariantList& r : rows) {
        const bool ok = withCode ? c->Execute(QStringLiteral("INSERT INTO G (ID, ParentID, OrderNo, Name, Code) VALUES (?, ?, ?, ?, ?)"), r)
                                 : c->Execute(QStringLiteral("INSERT INTO G (ID, ParentID, OrderNo, Name) VALUES (?, ?, ?, ?)"),
                                              r.mid(0, 4));
        if (!ok)
            return nullptr;
    }
    // One group on the top level and one below it are marked. IsTip=1 therefore keeps 1 and drops
    // 5 on top, and hides 2 but not 3 under group 1.
    c->Execute(QStringLiteral("UPDATE G SET IsTip = 1 WHERE ID IN (1, 3)"));
    if (!c->Execute(QStringLiteral("CREATE TABLE M (ID INTEGER, GroupID INTEGER, OrderNo INTEGER, Code VARCHAR(20), "
                                   "Name VARCHAR(50))")))
        return nullptr;
    // Member 345 is inserted before 344 but has the higher OrderNo, so insertion order cannot pass
    // for sorting.
    const QList<QVariantList> members{{345, 2, 2, "U2", "李四"}, {344, 2, 1, "U1", "张三"}, {9, 3, 1, "U3", "王五"}};
    for (const QVariantList& r : members)
        if (!c->Execute(QStringLiteral("INSERT INTO M (ID, GroupID, OrderNo, Code, Name) VALUES (?, ?, ?, ?, ?)"), r))
            return nullptr;
    return c;
}

void TstTreeIndex::lazyLevels()
{
    QFETCH(int, kind);
    db::Connection* c = Groups(kind);
    if (!c)
        QSKIP("VELBO_TEST_PG is not set");
    GroupTree t;
    // A null node asks for the top level; the same call with a node loads the level below it.
    LoadIndex(&t, c, {}, 0);
    // The top level in OrderNo order; a placeholder only where rows lie below.
    QCOMPARE(Keys(t), (QStringList{"5K", "1K", "~1K"}));
    tree::Node top = t.Nodes().Item(QStringLiteral("1K"));
    // LoadIndex stores the level as the tag, counted from 1 on top: group 2 gets 2 and group 6, on
    // the path 1 > 2 > 4 > 6, gets 4.
    QCOMPARE(top.Tag().toInt(), 1);
    QCOMPARE(top.Image().toInt(), 1);
    // Top nodes carry no selected image, either unset or 0; nodes further down show image 2 when
    // selected.
    QVERIFY(!top.SelectedImage().isValid() || top.SelectedImage().toInt() == 0);
    QVERIFY(t.Nodes().Item(GetTempNodeKey(QStringLiteral("1K"))).Text().isEmpty());

    // The Expand handler calls the same loader with the node.
    int expands = 0;
    connect(&t, &tree::TreeModel::Expand, &t, [&](tree::Node n) {
        ++expands;
        LoadIndex(&t, c, n, 0);
    });
    // Raises Expand as a user's click would, so the handler replaces the placeholder with groups 2
    // and 3.
    t.OperatorExpand(top, true);
    QCOMPARE(Level(t, QStringLiteral("1K")), (QStringList{"2K=销售部", "3K=采购部"}));
    QVERIFY(!HasPlaceholder(t, QStringLiteral("1K")));
    // Only one level was read, yet group 2 is already marked as expandable because group 4 lies
    // below it; group 3 has no rows below and gets no mark.
    QVERIFY(HasPlaceholder(t, QStringLiteral("2K")));
    QVERIFY(!HasPlaceholder(t, QStringLiteral("3K")));
    tree::Node sales = t.Nodes().Item(QStringLiteral("2K"));
    QCOMPARE(sales.Tag().toInt(), 2);
    QCOMPARE(sales.Image().toInt(), 1);
    QCOMPARE(sales.SelectedImage().toInt(), 2);
    QVERIFY(top.Expanded());

    // A level loaded already: nothing changes, even with the table gone.
    const QStringList before = Keys(t);
    // With the table renamed, a query on G would fail, so the unchanged tree shows that a loaded
    // level stands without its table.
    QVERIFY(c->Execute(QStringLiteral("ALTER TABLE G RENAME TO G_gone")));
    LoadIndex(&t, c, top, 0);
    QCOMPARE(Keys(t), before);
    QVERIFY(c->Execute(QStringLiteral("ALTER TABLE G_gone RENAME TO G")));

    // ExpandNode reaches the nodes each expansion loads: the whole tree.
    ExpandNode(&t);
    // No "~" entries are left: each placeholder gave way to real rows. The later levels stand at
    // the end because positions follow the order in which nodes were added.
    QCOMPARE(Keys(t), (QStringList{"5K", "1K", "2K", "3K", "4K", "6K"}));
    QCOMPARE(expands, 3); // 1K, then 2K and 4K: the others have no rows below
    QCOMPARE(t.Nodes().Item(QStringLiteral("6K")).Tag().toInt(), 4);
}

void TstTreeIndex::statementPieces_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<long>("id");
    QTest::addColumn<QString>("idList");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("top");
    QTest::addColumn<QString>("conditionBack");
    for (int kind : {int(db::KindFile), int(db::KindServer)}) {
        // The kind's name leads each row name, so a failure tells which engine it came from.
        const QByteArray k = dbtest::KindName(kind).toLatin1();
        QTest::newRow(k + " every top row") << kind << 0L << "" << "" << QStringList{"5K", "1K"} << "";
        // The condition is passed by reference and comes back without its outer blanks; the
        // leading And is kept.
        QTest::newRow(k + " and condition") << kind << 0L << "" << " And IsTip=1 " << QStringList{"1K"} << "And IsTip=1";
        QTest::newRow(k + " AND in capitals") << kind << 0L << "" << "AND IsTip=0" << QStringList{"5K"} << "AND IsTip=0";
        // A condition without a leading And works as well, and comes back without one added.
        QTest::newRow(k + " bare condition") << kind << 0L << "" << "IsTip=1" << QStringList{"1K"} << "IsTip=1";
        // Blanks alone count as no condition, so both top groups load and the text comes back
        // empty.
        QTest::newRow(k + " blanks only") << kind << 0L << "" << "   " << QStringList{"5K", "1K"} << "";
        QTest::newRow(k + " id list") << kind << 0L << "5" << "" << QStringList{"5K"} << "";
        // A nonzero id loads that one row as the top node, whatever its parent. Group 2 appears
        // although it lies under 1, and the list "3" has no effect.
        QTest::newRow(k + " one row, list ignored") << kind << 2L << "3" << "" << QStringList{"2K"} << "";
        // The list must consist of numbers. This one has brackets of its own that would regroup
        // the statement around them; the expected result is an empty tree, not the whole table.
        QTest::newRow(k + " list not numbers") << kind << 0L << "1) Or (1=1" << "" << QStringList{} << "";
    }
}

void TstTreeIndex::statementPieces()
{
    QFETCH(int, kind);
    QFETCH(long, id);
    QFETCH(QString, idList);
    QFETCH(QString, condition);
    QFETCH(QStringList, top);
    QFETCH(QString, conditionBack);
    db::Connection* c = Groups(kind);
    if (!c)
        QSKIP("VELBO_TEST_PG is not set");
    GroupTree t;
    bool code = false;
    // LoadIndex writes to the flag and to the condition, so it gets a copy and the fetched value
    // stays as the row gave it.
    QString cond = condition;
    LoadIndex(&t, c, {}, id, code, idList, cond);
    QStringList keys;
    // Placeholders are left out because the expected lists name only real groups; group 2's
    // placeholder has its own check at the end.
    for (const QString& k : Keys(t))
        if (!k.startsWith(u'~'))
            keys << k;
    QCOMPARE(keys, top);
    // For the row whose list is not numbers, nothing is claimed about the condition that comes
    // back.
    if (!idList.contains(u')'))
        QCOMPARE(cond, conditionBack);
    // The single row 2 keeps its placeholder: it has a sub-group.
    if (id == 2)
        QVERIFY(HasPlaceholder(t, QStringLiteral("2K")));
}

void TstTreeIndex::codesAndDuplicates()
{
    QFETCH(int, kind);
    {
        db::Connection* c = Groups(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        GroupTree t;
        // The flag goes in as a wish for codes and comes back as a report. With codes, the text is
        // code, bar, name, as in "W|仓库".
        bool code = true;
        QString cond;
        LoadIndex(&t, c, {}, 0, code, QString(), cond);
        QCOMPARE(Level(t), (QStringList{"5K=W|仓库", "1K=A|总部"}));
        QVERIFY(code);
        // The same level again: no second copy, and the flag comes back cleared.
        LoadIndex(&t, c, {}, 0, code, QString(), cond);
        QCOMPARE(Keys(t), (QStringList{"5K", "1K", "~1K"}));
        QVERIFY(!code);
    }
    db::Connection* c = Groups(kind, false);
    // Builds G without the Code column. The wish for codes cannot be met, so plain names appear
    // and the flag comes back false.
    QVERIFY(c);
    GroupTree t;
    bool code = true;
    QString cond;
    LoadIndex(&t, c, {}, 0, code, QString(), cond);
    QCOMPARE(Level(t), (QStringList{"5K=仓库", "1K=总部"}));
    QVERIFY(!code);
}

void TstTreeIndex::everyNodeExpandableWithEx()
{
    QFETCH(int, kind);
    db::Connection* c = Groups(kind);
    if (!c)
        QSKIP("VELBO_TEST_PG is not set");
    GroupTree t;
    // Unlike LoadIndex, this loader marks every group as expandable without looking for rows
    // below: 5 gets a placeholder although it has no sub-groups.
    LoadIndexEx(&t, c, {}, 0, 1);
    // Codes run into the names; tag 0 on top; every node can be expanded.
    QCOMPARE(Level(t), (QStringList{"5K=W仓库", "1K=A总部"}));
    QVERIFY(HasPlaceholder(t, QStringLiteral("5K")));
    QCOMPARE(t.Nodes().Item(QStringLiteral("1K")).Tag().toInt(), 0);
    tree::Node top = t.Nodes().Item(QStringLiteral("1K"));
    // The list "3" would drop group 2 if it were applied here. Both children must load, since
    // lists limit the top level alone.
    LoadIndexEx(&t, c, top, 0, 1, QStringLiteral("3"));
    // Below the top: the row's ID as tag, the list not applied.
    QCOMPARE(Level(t, QStringLiteral("1K")), (QStringList{"2K=B销售部", "3K=C采购部"}));
    // Here the tag is the group's ID, where LoadIndex would store the level 2. Code that reads
    // tags has to know which loader filled the tree.
    QCOMPARE(t.Nodes().Item(QStringLiteral("3K")).Tag().toInt(), 3);
    // A group without sub-groups loses its mark on expansion.
    tree::Node store = t.Nodes().Item(QStringLiteral("5K"));
    // Expanding finds no rows, and the placeholder still has to go, so the child count drops from
    // 1 to 0.
    LoadIndexEx(&t, c, store, 0);
    QCOMPARE(store.Children(), 0);
    // The id list limits the top level.
    GroupTree u;
    LoadIndexEx(&u, c, {}, 0, 0, QStringLiteral("5"));
    QCOMPARE(Level(u), (QStringList{"5K=仓库"}));
}

void TstTreeIndex::wholeTree()
{
    QFETCH(int, kind);
    db::Connection* c = Groups(kind);
    if (!c)
        QSKIP("VELBO_TEST_PG is not set");
    GroupTree t;
    LoadIndexAll(&t, c, {}, 0, 1);
    // Depth first, every level, no placeholder, codes on the top level only.
    QCOMPARE(Keys(t), (QStringList{"5K", "1K", "2K", "4K", "6K", "3K"}));
    QCOMPARE(Level(t), (QStringList{"5K=W仓库", "1K=A总部"}));
    QCOMPARE(t.Nodes().Item(QStringLiteral("4K")).Text(), QStringLiteral("一组"));
    // The groups that have children are left open; 5, 3 and 6 have none and are not checked.
    for (const char* k : {"1K", "2K", "4K"})
        QVERIFY2(t.Nodes().Item(QString::fromLatin1(k)).Expanded(), k);
    // The tag is the ID 6, as with LoadIndexEx, not the level 4 that LoadIndex would give.
    QCOMPARE(t.Nodes().Item(QStringLiteral("6K")).Tag().toInt(), 6);
}

void TstTreeIndex::members()
{
    QFETCH(int, kind);
    db::Connection* c = Groups(kind);
    if (!c)
        QSKIP("VELBO_TEST_PG is not set");
    GroupTree t;
    // Loads group 2 as the single top row, with a placeholder that is not yet expanded; members
    // are then added beside it.
    LoadIndexEx(&t, c, {}, 2);
    tree::Node sales = t.Nodes().Item(QStringLiteral("2K"));
    // The same call is made twice on purpose: the second must add no copies of members already
    // under the group.
    LoadIndexChild(&t, c, QStringLiteral("M"), QStringLiteral("GroupID"), sales, 0, QStringLiteral("Name"),
                   QStringLiteral("Code"));
    LoadIndexChild(&t, c, QStringLiteral("M"), QStringLiteral("GroupID"), sales, 0, QStringLiteral("Name"),
                   QStringLiteral("Code"));
    // Members once each, in OrderNo order, after the kept placeholder.
    QCOMPARE(Level(t, QStringLiteral("2K")), (QStringList{"~", "2K344C=张三[U1]", "2K345C=李四[U2]"}));
    // A member's key is its group's key, the member's ID and C. From "2K345C", NodeKeyID takes 2
    // and NodeMemberID takes 345; a plain group key such as "2K" has no member part and gives 0.
    tree::Node m = t.Nodes().Item(QStringLiteral("2K345C"));
    // The named code field supplies both the member's tag and the bracketed part of its text.
    QCOMPARE(m.Tag().toString(), QStringLiteral("U2"));
    QCOMPARE(m.SelectedImage().toInt(), 2);
    QCOMPARE(NodeKeyID(m.Key()), 2L);
    QCOMPARE(NodeMemberID(m.Key()), 345L);
    QCOMPARE(NodeMemberID(QStringLiteral("2K")), 0L);
    // The group loader run next takes the placeholder and adds the sub-groups.
    LoadIndexEx(&t, c, sales, 0);
    QCOMPARE(Level(t, QStringLiteral("2K")), (QStringList{"2K344C=张三[U1]", "2K345C=李四[U2]", "4K=一组"}));
    // A whole statement, codes shown.
    tree::Node buy = t.Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("3K"), QStringLiteral("采购部"));
    // A first argument that is a Select statement is run as it stands, so no link field is given.
    // With codes on, the text is "U3|王五", code first, in place of the brackets used above.
    LoadIndexChild(&t, c, QStringLiteral("Select * From M Where GroupID = 3"), QString(), buy, 1);
    QCOMPARE(Level(t, QStringLiteral("3K")), (QStringList{"3K9C=U3|王五"}));
    // Without a parent node nothing happens.
    const int count = t.Nodes().Count();
    LoadIndexChild(&t, c, QStringLiteral("M"), QStringLiteral("GroupID"), {});
    QCOMPARE(t.Nodes().Count(), count);
}

void TstTreeIndex::loopsEnd()
{
    QFETCH(int, kind);
    db::Connection* c = Groups(kind);
    if (!c)
        QSKIP("VELBO_TEST_PG is not set");
    // 30 and 31 are each other's parent; 40 is its own.
    for (const QVariantList& r : QList<QVariantList>{{30, 31, 1, "甲", "X"}, {31, 30, 1, "乙", "Y"}, {40, 40, 1, "丙", "Z"}})
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO G (ID, ParentID, OrderNo, Name, Code) VALUES (?, ?, ?, ?, ?)"), r));
    GroupTree t;
    connect(&t, &tree::TreeModel::Expand, &t, [&](tree::Node n) { LoadIndex(&t, c, n, 0); });
    LoadIndex(&t, c, {}, 30);
    // If the loop were followed, each round could open one more level: 30, 31, 30 and so on. After
    // four rounds the tree must still hold 30 and 31 once, with no placeholder left.
    for (int round = 0; round < 4; ++round)
        ExpandNode(&t);
    QCOMPARE(Keys(t), (QStringList{"30K", "31K"}));
    for (long id : {30L, 40L}) {
        GroupTree all;
        LoadIndexAll(&all, c, {}, id);
        // Two nodes are the most a loop may give: 30 with 31, or 40 alone.
        QVERIFY(all.Nodes().Count() <= 2);
        GroupTree ex;
        LoadIndexEx(&ex, c, {}, id);
        // From 40, group 31 must not be found. From 30 either answer passes; what counts there is
        // that the search through the parents ends.
        QVERIFY(FindNodeByDB(c, &ex, 31).IsNothing() || id == 30);
    }
    GroupTree top;
    LoadIndex(&top, c, {}, 0);
    // Climbing from 31 goes to 30 and back to 31 without meeting a loaded group, so the search has
    // to notice the repeat and return none.
    QVERIFY(FindNodeByDB(c, &top, 31).IsNothing());
}

void TstTreeIndex::ticks()
{
    tree::TreeModel t;
    t.SetCheckboxes(true);
    for (const char* k : {"1K", "2K", "5K"})
        t.Nodes().Add(tree::Node(), tree::tvwLast, QString::fromLatin1(k), QString::fromLatin1(k));
    tree::Node m = t.Nodes().Add(QStringLiteral("5K"), tree::tvwChild, QStringLiteral("5K77C"), QStringLiteral("m"));
    QCOMPARE(GetSelectNodeIndex(&t), QString());
    t.Nodes().Item(QStringLiteral("2K")).SetChecked(true);
    t.Nodes().Item(QStringLiteral("5K")).SetChecked(true);
    // The result is a comma-separated list of group IDs in node order, without blanks; with no
    // tick it is empty.
    QCOMPARE(GetSelectNodeIndex(&t), QStringLiteral("2,5"));
    m.SetChecked(true);
    QCOMPARE(GetSelectNodeIndex(&t), QStringLiteral("2,5,5")); // a member gives its group

    struct Case {
        const char* how;
        const char* list; // SetSelectNodeIndex, or empty for SelectTree's mode
        QList<bool> before, after; // 1K, 2K, 5K
    };
    // Modes match in any letter case. SELALL and unselall set or clear every tick, and Unsel
    // inverts them, so on, off, on becomes off, on, off. The word sel is not a mode and changes
    // nothing.
    const Case cases[] = {
        {"SELALL", "", {false, false, false}, {true, true, true}},
        {"unselall", "", {true, true, false}, {false, false, false}},
        {"Unsel", "", {true, false, true}, {false, true, false}},
        {"sel", "", {true, false, true}, {true, false, true}},
        {"", "2,5", {true, false, false}, {true, true, true}},
        {"", "2, 5", {false, false, false}, {false, true, false}},
        {"", "12", {false, true, false}, {false, true, false}},
    };
    const QStringList keys{"1K", "2K", "5K"};
    for (const Case& k : cases) {
        // The cases share one tree, so the ticks are set afresh before each of them.
        for (int i = 0; i < 3; ++i)
            t.Nodes().Item(keys[i]).SetChecked(k.before[i]);
        // An empty mode word means that the case tests the list function instead.
        if (*k.how)
            SelectTree(&t, QString::fromLatin1(k.how));
        else
            SetSelectNodeIndex(&t, QString::fromLatin1(k.list));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(t.Nodes().Item(keys[i]).Checked() == k.after[i],
                     qPrintable(QStringLiteral("%1%2 %3").arg(k.how, k.list, keys[i])));
    }
}

void TstTreeIndex::walks()
{
    tree::TreeModel t;
    // Calls on an empty tree must return without touching a first node that is not there.
    ExpandNode(&t); // an empty tree: nothing
    ColapseNode(&t);
    ClearTreeNodes(&t);
    // One key is close to the other, so a comparison by part of a key would show up in the
    // look-ups.
    for (const char* k : {"1K", "12K"})
        t.Nodes().Add(tree::Node(), tree::tvwLast, QString::fromLatin1(k), QString::fromLatin1(k));
    t.Nodes().Add(QStringLiteral("12K"), tree::tvwChild, QStringLiteral("13K"), QStringLiteral("13"));
    t.Nodes().Add(QStringLiteral("13K"), tree::tvwChild, QStringLiteral("14K"), QStringLiteral("14"));
    QVERIFY(IsExistNode(QStringLiteral("12K"), &t));
    // Look-ups take the whole key and respect letter case: neither "12k" nor the bare number "12"
    // counts as "12K".
    QVERIFY(!IsExistNode(QStringLiteral("12k"), &t));
    QVERIFY(!IsExistNode(QStringLiteral("12"), &t));
    ExpandNodeAll(&t);
    QVERIFY(t.Nodes().Item(QStringLiteral("12K")).Expanded());
    QVERIFY(t.Nodes().Item(QStringLiteral("13K")).Expanded());
    ColapseNode(&t);
    QVERIFY(!t.Nodes().Item(QStringLiteral("12K")).Expanded());
    // FindNode takes the ID, not the key, and also selects the node it finds. A miss returns a
    // null node and leaves the earlier selection alone.
    tree::Node found = FindNode(&t, 13);
    QCOMPARE(found.Key(), QStringLiteral("13K"));
    QCOMPARE(t.SelectedItem(), found);
    QVERIFY(FindNode(&t, 99).IsNothing());
    QCOMPARE(t.SelectedItem(), found);
    // Removing a node takes its subtree: later positions run past the end.
    ClearTreeNodes(&t);
    QCOMPARE(t.Nodes().Count(), 0);
}

void TstTreeIndex::findThroughTheTable()
{
    QFETCH(int, kind);
    db::Connection* c = Groups(kind);
    if (!c)
        QSKIP("VELBO_TEST_PG is not set");
    // Mode 0 goes with LoadIndex and mode 1 with LoadIndexEx. The handler, the first load and
    // FindNodeByDB must use the same one, or levels would carry mixed tags and placeholders.
    for (long mode : {0L, 1L}) {
        GroupTree t;
        connect(&t, &tree::TreeModel::Expand, &t, [&](tree::Node n) {
            if (mode == 1)
                LoadIndexEx(&t, c, n, 0);
            else
                LoadIndex(&t, c, n, 0);
        });
        if (mode == 1)
            LoadIndexEx(&t, c, {}, 0);
        else
            LoadIndex(&t, c, {}, 0);
        // Group 6 lies on the fourth level: 1 > 2 > 4 > 6.
        tree::Node n = FindNodeByDB(c, &t, 6, QString(), mode);
        QVERIFY(!n.IsNothing());
        QCOMPARE(n.Key(), QStringLiteral("6K"));
        QCOMPARE(t.SelectedItem(), n);
        QCOMPARE(n.Parent().Key(), QStringLiteral("4K"));
        // Found again without the table.
        const QStringList keys = Keys(t);
        QVERIFY(c->Execute(QStringLiteral("ALTER TABLE G RENAME TO G_gone")));
        // The node is in the tree by now, so it must be found there although a query on G would
        // fail.
        QCOMPARE(FindNodeByDB(c, &t, 6, QString(), mode), n);
        QVERIFY(c->Execute(QStringLiteral("ALTER TABLE G_gone RENAME TO G")));
        // Not in the table: none, the tree as it was.
        QVERIFY(FindNodeByDB(c, &t, 77, QString(), mode).IsNothing());
        // A miss must not load levels on the way: the keys are the same as before the search.
        QCOMPARE(Keys(t), keys);
    }
    // A condition that hides the path: the group is not found.
    GroupTree t;
    LoadIndex(&t, c, {}, 0);
    // Group 4 lies under group 2, which has IsTip 0, so the condition keeps the path from being
    // loaded and the search has to give up.
    QVERIFY(FindNodeByDB(c, &t, 4, QStringLiteral("And IsTip=1"), 0).IsNothing());
}

void TstTreeIndex::defaultGroup()
{
    QFETCH(int, kind);
    db::Connection* c = Groups(kind);
    if (!c)
        QSKIP("VELBO_TEST_PG is not set");
    // The doubled quote is SQL's way of writing one, so the stored name is O'Neil 组. The case
    // below looks it up by that name.
    QVERIFY(c->Execute(QStringLiteral("INSERT INTO G (ID, ParentID, OrderNo, Name) VALUES (8, 0, 9, 'O''Neil 组')")));
    // The session's set is the scratch database of the groups.
    gDbAdoRef().reset(new db::Connection);
    gDbAdo()->SetKind(c->Kind());
    gDbAdo()->SetSource(c->Source());
    gDbAdo()->SetDBName(c->DBName());
    gDbAdo()->SetUser(c->User());
    gDbAdo()->SetPassword(c->Password());
    QVERIFY(gDbAdo()->Open());
    struct Case {
        int useDft;
        const char* group;
        QVariant expected;
    };
    // A group is returned only if the parameter is on and the name is found: 销售部 gives 2. With the
    // parameter off, or an unknown or empty name, the result is an invalid QVariant. The quoted
    // name gives 8 only if it reaches the query intact.
    const Case cases[] = {{1, "销售部", 2}, {0, "销售部", QVariant()}, {1, "没有的组", QVariant()},
                          {1, "", QVariant()}, {1, "O'Neil 组", 8}};
    for (const Case& k : cases) {
        ParmSet().UseDftDept = k.useDft;
        gstrUserGroupName() = QString::fromUtf8(k.group);
        const QVariant got = GetDftDeptGroupID(QStringLiteral("G"));
        // Validity is compared first because an invalid QVariant converts to 0 and could pass for
        // a number.
        QCOMPARE(got.isValid(), k.expected.isValid());
        if (got.isValid())
            QCOMPARE(got.toLongLong(), k.expected.toLongLong());
    }
}

// Images 1 and 2 of the loaders: the theme's pictures, shipped with the program.
void TstTreeIndex::treePictures()
{
    ui::ImageList& list = frmPubRes::imgTreeIcons();
    // The addresses are compared, not the contents: both ways must lead to one shared list.
    QCOMPARE(&list, &ui::SharedImageList(QStringLiteral("imgTreeIcons")));
    QCOMPARE(list.Count(), 2);
    // Positions count from 1 and match the image numbers that the loaders put on nodes, so
    // swapping the two pictures would show open folders on unselected groups.
    QCOMPARE(list.Key(1), QStringLiteral("Group"));
    QCOMPARE(list.Key(2), QStringLiteral("GroupSelected"));
    for (const char* name : {"folder", "folder-open"})
        QVERIFY2(!ui::ThemeIcon(QString::fromLatin1(name)).isNull(), name);
    QVERIFY(!list.Icon(1).isNull() && !list.Icon(2).isNull());
    // A tree loaded without pictures of its own takes these.
    db::Connection* c = Groups(db::KindFile);
    QVERIFY(c);
    GroupTree t;
    LoadIndex(&t, c, {}, 0);
    QCOMPARE(t.ImageList(), &list);
    QVERIFY(!t.IconOf(t.Nodes().Item(QStringLiteral("1K"))).isNull());
    ui::ImageList own;
    GroupTree u;
    // Set before the load, since the loader fills in the shared list only for a tree that has
    // none. The list is declared ahead of the tree and therefore outlives it.
    u.SetImageList(&own);
    LoadIndexEx(&u, c, {}, 0);
    QCOMPARE(u.ImageList(), &own);
}

// The include of the .moc file has to follow the class, because its Q_OBJECT declaration stands in
// this source file and not in a header.
QTEST_MAIN(TstTreeIndex)
#include "tst_treeindex.moc"

// Moves of groups on SQLite and PostgreSQL: level moves (ParentID and the
// paths of the moved subtree), up and down (OrderNo of the siblings), the
// drop test of member rows and the identifier list of a subtree.
#include "TestSupport.h"
#include "PermSupport.h"
#include "TreeEditFixture.h"
#include "core/Session.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "trees/forms/TreeMove.h"
#include <QCoreApplication>
#include <QTest>

using namespace treetest;

namespace {

const QString kTable = QStringLiteral("Grp");

// The fixture tree with a third child of the root, 5 华南 (stored too).
void FillWide(db::Connection* c, tree::TreeModel* t)
{
    QVERIFY(c->Execute(QStringLiteral("Insert Into Grp (ID, ParentID, OrderNo, Name, RelKey) Values (5, 1, 2, '华南', ',5')")));
    FillTree(t, kTable);
    t->Nodes().Add(QStringLiteral("1K"), tree::tvwChild, QStringLiteral("5K"), QStringLiteral("华南"), 1, 2).SetTag(2);
}

} // namespace

class TstTreeMove : public QObject {
    Q_OBJECT
private slots:
    void init() { UserPerms().Clear(); }
    void upAndDown_data() { dbtest::AddKindRows(); }
    void upAndDown();
    void levelMoves_data() { dbtest::AddKindRows(); }
    void levelMoves();
    void moveIntoOwnStoredSubtreeIsRefused_data() { dbtest::AddKindRows(); }
    void moveIntoOwnStoredSubtreeIsRefused();
    void failedWriteRestoresTree();
    void movesNeedModifyRight();
    void dragOver_data();
    void dragOver();
    void childIndexList();

private:
    dbtest::Scratch m_scratch;
    testsupport::ProgramFolder m_folder;
};

void TstTreeMove::upAndDown()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillWide(c, &t);
    ui::ScriptedDialogsScope dialogs;

    // Up on the second of three: first, numbered from 0 under the parent; the
    // group keeps its key and its loaded sub-groups.
    Select(&t, "2K");
    IndexMoveUpDown(&t, c, 1);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"3K", "2K", "5K"}));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")), (QStringList{"1:1", "2:1", "3:0", "4:0", "5:2", "6:0"}));
    Select(&t, "2K");
    IndexMoveUpDown(&t, c, 0);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "3K", "5K"}));
    QCOMPARE(ChildKeys(&t, "2K"), QStringList{"4K"});
    QCOMPARE(t.SelectedItem().Key(), QStringLiteral("2K"));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")), (QStringList{"1:1", "2:0", "3:1", "4:0", "5:2", "6:0"}));

    // The first cannot go up, the last not down: nothing is written.
    QVERIFY(c->Execute(QStringLiteral("Update Grp Set OrderNo=9 Where ID=3")));
    Select(&t, "2K");
    IndexMoveUpDown(&t, c, 0);
    Select(&t, "5K");
    IndexMoveUpDown(&t, c, 1);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "3K", "5K"}));
    QCOMPARE(Scalar(c, QStringLiteral("Select OrderNo From Grp Where ID=3")), QStringLiteral("9"));

    // Member rows among the groups are passed by, and their numbers (the
    // group's own leading digits) are never written.
    t.Nodes().Add(QStringLiteral("3K"), tree::tvwNext, QStringLiteral("1K88C"), QStringLiteral("成员"));
    Select(&t, "5K");
    IndexMoveUpDown(&t, c, 0);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "5K", "3K", "1K88C"}));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")), (QStringList{"1:1", "2:0", "3:2", "4:0", "5:1", "6:0"}));

    // The top level counts from 1; a node standing for all groups never moves.
    QVERIFY(c->Execute(QStringLiteral("Insert Into Grp (ID, ParentID, OrderNo, Name) Values (7, 0, 1, '其他')")));
    t.Nodes().Add(tree::Node(), tree::tvwFirst, QStringLiteral("7K"), QStringLiteral("其他")).SetTag(1);
    t.Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("0K"), QStringLiteral("全部"));
    Select(&t, "7K");
    IndexMoveUpDown(&t, c, 1);
    QCOMPARE(ChildKeys(&t, nullptr), (QStringList{"1K", "7K", "0K"}));
    QCOMPARE(Scalar(c, QStringLiteral("Select OrderNo From Grp Where ID=1")), QStringLiteral("1"));
    QCOMPARE(Scalar(c, QStringLiteral("Select OrderNo From Grp Where ID=7")), QStringLiteral("2"));
    Select(&t, "0K");
    IndexMoveUpDown(&t, c, 0);
    QCOMPARE(ChildKeys(&t, nullptr), (QStringList{"1K", "7K", "0K"}));
    QVERIFY(dialogs->messages().isEmpty());
}

void TstTreeMove::levelMoves()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillWide(c, &t);
    ui::ScriptedDialogsScope dialogs;

    // "Right" on 华北: the last child of 华东; its stored sub-group 天津 (not
    // loaded) takes the new path too.
    Select(&t, "3K");
    IndexMove(&t, c, -1);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "5K"}));
    QCOMPARE(ChildKeys(&t, "2K"), (QStringList{"4K", "3K"}));
    QCOMPARE(t.SelectedItem().Key(), QStringLiteral("3K"));
    QVERIFY(t.Nodes().Exists(GetTempNodeKey(QStringLiteral("3K"))));
    QCOMPARE(Column(c, kTable, QStringLiteral("ParentID")), (QStringList{"1:0", "2:1", "3:2", "4:2", "5:1", "6:3"}));
    QCOMPARE(Column(c, kTable, QStringLiteral("RelKey")), (QStringList{"1:", "2:,2", "3:,2,3", "4:,2,4", "5:,5", "6:,2,3,6"}));
    QCOMPARE(Scalar(c, QStringLiteral("Select OrderNo From Grp Where ID=3")), QStringLiteral("1"));

    // "Left" on it again: right after its former parent, under the root.
    Select(&t, "3K");
    IndexMove(&t, c, 1);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "3K", "5K"}));
    QCOMPARE(Column(c, kTable, QStringLiteral("ParentID")), (QStringList{"1:0", "2:1", "3:1", "4:2", "5:1", "6:3"}));
    QCOMPARE(Column(c, kTable, QStringLiteral("RelKey")), (QStringList{"1:", "2:,2", "3:,3", "4:,2,4", "5:,5", "6:,3,6"}));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")), (QStringList{"1:1", "2:0", "3:1", "4:0", "5:2", "6:0"}));

    // Left on a top-level group, right on a first child: nothing changes.
    const QStringList parents = Column(c, kTable, QStringLiteral("ParentID"));
    Select(&t, "1K");
    IndexMove(&t, c, 1);
    Select(&t, "2K");
    IndexMove(&t, c, -1);
    QCOMPARE(Column(c, kTable, QStringLiteral("ParentID")), parents);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "3K", "5K"}));

    // Out of the root: a top-level group with ParentID 0, after the root,
    // with its loaded sub-group.
    Select(&t, "2K");
    IndexMove(&t, c, 1);
    QCOMPARE(ChildKeys(&t, nullptr), (QStringList{"1K", "2K"}));
    QCOMPARE(ChildKeys(&t, "2K"), QStringList{"4K"});
    QCOMPARE(Scalar(c, QStringLiteral("Select ParentID || RelKey From Grp Where ID=2")), QStringLiteral("0,2"));
    QCOMPARE(Scalar(c, QStringLiteral("Select RelKey From Grp Where ID=4")), QStringLiteral(",2,4"));
    QVERIFY(dialogs->messages().isEmpty());
}

void TstTreeMove::moveIntoOwnStoredSubtreeIsRefused()
{
    TREE_OPEN(c, m_scratch);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillWide(c, &t);
    // Another station has put 华东 under 天津 (a sub-group of 华北) since this
    // tree was loaded: moving 华北 under 华东 would make a loop.
    QVERIFY(c->Execute(QStringLiteral("Update Grp Set ParentID=6 Where ID=2")));
    const QStringList parents = Column(c, kTable, QStringLiteral("ParentID"));
    const QStringList paths = Column(c, kTable, QStringLiteral("RelKey"));
    Select(&t, "3K");
    IndexMove(&t, c, -1);
    QCOMPARE(Column(c, kTable, QStringLiteral("ParentID")), parents);
    QCOMPARE(Column(c, kTable, QStringLiteral("RelKey")), paths);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "3K", "5K"}));
    QCOMPARE(t.SelectedItem().Key(), QStringLiteral("3K"));
    QVERIFY(m_folder.logLines().last().contains(QStringLiteral("IndexMove")));
}

void TstTreeMove::failedWriteRestoresTree()
{
    db::Connection* c = m_scratch.open(db::KindFile);
    QVERIFY(c);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillWide(c, &t);
    QVERIFY(c->Execute(QStringLiteral("CREATE TRIGGER keep5 BEFORE UPDATE OF OrderNo ON Grp WHEN old.ID=5 "
                                      "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    const QStringList orders = Column(c, kTable, QStringLiteral("OrderNo"));
    Select(&t, "2K");
    IndexMoveUpDown(&t, c, 1);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "3K", "5K"}));
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")), orders);
    // A level move whose renumbering fails leaves ParentID and paths too.
    const QStringList parents = Column(c, kTable, QStringLiteral("ParentID"));
    Select(&t, "4K");
    IndexMove(&t, c, 1);
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "3K", "5K"}));
    QCOMPARE(ChildKeys(&t, "2K"), QStringList{"4K"});
    QCOMPARE(Column(c, kTable, QStringLiteral("ParentID")), parents);
    QCOMPARE(Scalar(c, QStringLiteral("Select RelKey From Grp Where ID=4")), QStringLiteral(",2,4"));
}

void TstTreeMove::movesNeedModifyRight()
{
    db::Connection* c = m_scratch.open(db::KindFile);
    QVERIFY(c);
    QVERIFY(MakeTables(c, kTable));
    tree::TreeModel t;
    FillWide(c, &t);
    LoginUser().UserName = QStringLiteral("李四");
    testsupport::GrantOpers(9, 1034, {1, 2, 4});
    const QString refusal = QStringLiteral("用户李四没有对该操作的权限，请联系管理员为您开通权限,需要有分组管理修改权限！\r\r"
                                           "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
    const QStringList parents = Column(c, kTable, QStringLiteral("ParentID"));
    const QStringList orders = Column(c, kTable, QStringLiteral("OrderNo"));
    for (int dir : {0, 1}) {
        for (bool level : {false, true}) {
            ui::ScriptedDialogsScope dialogs;
            Select(&t, "3K");
            if (level)
                IndexMove(&t, c, dir == 0 ? -1 : 1);
            else
                IndexMoveUpDown(&t, c, dir);
            QCOMPARE(dialogs->messages(), QStringList{refusal});
        }
    }
    QCOMPARE(ChildKeys(&t, "1K"), (QStringList{"2K", "3K", "5K"}));
    QCOMPARE(Column(c, kTable, QStringLiteral("ParentID")), parents);
    QCOMPARE(Column(c, kTable, QStringLiteral("OrderNo")), orders);
    LoginUser().UserName.clear();
}

void TstTreeMove::dragOver_data()
{
    QTest::addColumn<QString>("source"); // none, grid, datagrid, object
    QTest::addColumn<QString>("target"); // key under the pointer, empty for none
    QTest::addColumn<int>("effect");     // -1: left as it was
    QTest::addColumn<QString>("highlight");
    QTest::newRow("members onto another group") << "datagrid" << "3K" << 2 << "3K";
    QTest::newRow("onto the listed group") << "datagrid" << "2K" << 0 << "";
    QTest::newRow("onto all groups") << "datagrid" << "0K" << 0 << "";
    QTest::newRow("onto a member row") << "datagrid" << "3K77C" << 0 << "";
    QTest::newRow("no data row chosen") << "grid" << "3K" << 0 << "";
    QTest::newRow("not a grid") << "object" << "3K" << 0 << "";
    QTest::newRow("no node under the pointer") << "datagrid" << "" << 0 << "";
    QTest::newRow("no drag source") << "none" << "3K" << -1 << "4K";
}

void TstTreeMove::dragOver()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, effect);
    QFETCH(QString, highlight);
    tree::TreeModel t;
    t.SetTag(kTable);
    t.Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("0K"), QStringLiteral("全部"));
    for (const char* k : {"2K", "3K", "4K"})
        t.Nodes().Add(QStringLiteral("0K"), tree::tvwChild, QString::fromLatin1(k), QString::fromLatin1(k)).SetTag(2);
    t.Nodes().Add(QStringLiteral("3K"), tree::tvwChild, QStringLiteral("3K77C"), QStringLiteral("成员"));
    Select(&t, "2K");
    t.SetDropHighlight(t.Nodes().Item(QStringLiteral("4K")));
    t.setHitTester([&](double x, double) { return x == 100 && !target.isEmpty() ? t.Nodes().Item(target) : tree::Node(); });

    grid::GridModel grid;
    grid.SetRows(3);
    grid.SetFixedRows(1);
    grid.SetRow(source == u"datagrid" ? 2 : 0);
    QObject other;
    gobjDragSource() = source == u"none" ? nullptr : source == u"object" ? &other : static_cast<QObject*>(&grid);

    int got = 7;
    IndexDragOver(&t, 100, 50, got);
    QCOMPARE(got, effect < 0 ? 7 : effect);
    QCOMPARE(t.DropHighlight().IsNothing() ? QString() : t.DropHighlight().Key(), highlight);
    gobjDragSource() = nullptr;
}

void TstTreeMove::childIndexList()
{
    tree::TreeModel t;
    auto add = [&](const char* parent, const char* key) {
        t.Nodes().Add(parent ? QString::fromLatin1(parent) : QString(), tree::tvwChild, QString::fromLatin1(key));
    };
    t.Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("1K"));
    add("1K", "2K");
    add("2K", "4K");
    add("1K", "3K");
    add("1K", "1K9C");                            // a member row
    t.Nodes().Add(QStringLiteral("3K"), tree::tvwChild, GetTempNodeKey(QStringLiteral("3K"))); // level not loaded
    QCOMPARE(GetNodeChildIndexS(t.Nodes().Item(QStringLiteral("1K"))), QStringLiteral("4,2,3,1"));
    QCOMPARE(GetNodeChildIndexS(t.Nodes().Item(QStringLiteral("4K"))), QStringLiteral("4"));
    QCOMPARE(GetNodeChildIndexS(t.Nodes().Item(QStringLiteral("3K"))), QStringLiteral("3"));
}

QTEST_MAIN(TstTreeMove)
#include "tst_treemove.moc"

// The statement of the browse form's list: its source and join, the group
// condition, the caller's and the form's conditions with their bound values,
// tree lists and row limits; bad definition names are refused.
#include "browse/BrowseList.h"
#include <QTest>

class TestBrowseList : public QObject {
    Q_OBJECT
private slots:
    void statementShapes_data();
    void statementShapes();
    void badNamesRefused();
    void conditionsKeepTheirValues();
};

void TestBrowseList::statementShapes_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("tgField");
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("showTree");
    QTest::addColumn<QString>("expected");
    QTest::newRow("view, no condition, top") << "v_Pub_Customer" << "Pub_CusGroup" << "GroupID" << "" << 15 << 0
        << "Select Top 15 * From v_Pub_Customer Where 1=1 Order By ID desc";
    QTest::newRow("joined by GroupID, group list")
        << "" << "Pub_CusGroup" << "GroupID" << "3, 5,8" << 0 << 0
        << "Select G.Code As GroupCode,G.Name As GroupName, M.* From Pub_CusGroup As G Right Join Pub_Customer As M "
           "On G.ID=M.GroupID Where M.GroupID In (3,5,8) Order By M.ID";
    QTest::newRow("joined by ObjID, top ignored but newest first")
        << "" << "Pub_CusGroup" << "ObjID" << "" << 15 << 0
        << "Select G.Code As ObjCode,G.Name As ObjName, M.* From Pub_CusGroup As G Right Join Pub_Customer As M "
           "On G.ID=M.ObjID Where 1=1 Order By M.ID desc";
    QTest::newRow("tree list") << "" << "" << "" << "" << 0 << 1
        << "Select * From Pub_Customer Where ParentID=0 Order By ID";
}

void TestBrowseList::statementShapes()
{
    QFETCH(QString, view);
    QFETCH(QString, group);
    QFETCH(QString, tgField);
    QFETCH(QString, nodes);
    QFETCH(int, top);
    QFETCH(int, showTree);
    QFETCH(QString, expected);
    BrowseListQuery q;
    q.tableName = QStringLiteral("Pub_Customer");
    q.viewName = view;
    q.tableGroup = group;
    q.tgField = tgField;
    q.parentKey = QStringLiteral("GroupID");
    q.nodeIndexs = nodes;
    q.top = top;
    q.showTree = showTree;
    q.dataScope = false;
    q.gridType = 999999; // no stored order: by ID
    BrowseCondition st;
    QVERIFY(BrowseListStatement(q, &st).ok);
    QCOMPARE(st.text, expected);
    QVERIFY(st.binds.isEmpty());
}

void TestBrowseList::badNamesRefused()
{
    BrowseListQuery q;
    q.tableName = QStringLiteral("Pub_Customer");
    q.parentKey = QStringLiteral("GroupID");
    q.dataScope = false;
    BrowseCondition st;
    q.nodeIndexs = QStringLiteral("3,5) Or (1=1");
    QVERIFY(!BrowseListStatement(q, &st).ok);
    q.nodeIndexs.clear();
    q.viewName = QStringLiteral("v_x; Delete From Pub_Customer");
    QVERIFY(!BrowseListStatement(q, &st).ok);
}

void TestBrowseList::conditionsKeepTheirValues()
{
    BrowseListQuery q;
    q.tableName = QStringLiteral("Pub_Customer");
    q.parentKey = QStringLiteral("GroupID");
    q.nodeIndexs = QStringLiteral("3");
    q.dataScope = false;
    q.gridType = 999999;
    q.condition = BrowseCondition(QStringLiteral("Name Like ?"), {QStringLiteral("%O'Brien%")});
    q.condition.And(BrowseCondition(QStringLiteral("Code=?"), {QStringLiteral("C1")}));
    q.sqlCont = BrowseCondition(QStringLiteral("IsUse=1"));
    BrowseCondition st;
    QVERIFY(BrowseListStatement(q, &st).ok);
    // The caller's condition replaces the group; the form's own is added.
    QCOMPARE(st.text, QStringLiteral("Select * From Pub_Customer Where ((Name Like ?) and (Code=?)) and (IsUse=1) Order By ID"));
    QCOMPARE(st.binds, (QVariantList{QStringLiteral("%O'Brien%"), QStringLiteral("C1")}));
}

QTEST_GUILESS_MAIN(TestBrowseList)
#include "tst_browselist.moc"

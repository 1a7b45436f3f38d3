// The statement of the browse form's list: its source and join, the group
// condition, the caller's and the form's conditions with their bound values,
// tree lists and row limits; bad definition names are refused. On sets of
// both kinds the list finds rows by values with quotes and percent signs
// as typed, and a value shaped like SQL matches nothing and breaks nothing.
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "browse/BrowseList.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QTest>
#include <memory>

// Checks what BrowseListStatement writes and what LoadBrowseList puts into a grid. Each slot
// ending in _data fills a table of cases, and the slot of the same name runs once per case and
// fetches the columns by name. The statement tests compare the whole SQL text and the bound values
// without running the statement. The two database tests insert a few rows, load them into a
// GridModel and read the grid back, once for each kind of set. They share m_scratch, and all tests
// rely on the shell, program folder and system database that initTestCase prepares.
class TestBrowseList : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Held by pointer so that cleanupTestCase decides when each one ends, instead of the class's
    // destructor.
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
    }
    void cleanupTestCase()
    {
        // Teardown runs in the reverse order of setup: the session and the system databases are
        // let go before the program folder, and the shell goes last.
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }
    void listsOnTheDatabase_data();
    void listsOnTheDatabase();
    void statementShapes_data();
    void statementShapes();
    void badNamesRefused();
    void conditionsKeepTheirValues();
    void wholeConditions_data();
    void wholeConditions();
    void treeLists_data();
    void treeLists();
};

// Conditions written to follow another ("and …", any letter case) or of
// spaces only still give a valid statement, the caller's and the form's
// alike; a field whose name begins with "and" keeps it.
void TestBrowseList::wholeConditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("nodes");
    // The text expected between "Where " and " Order By ID".
    QTest::addColumn<QString>("where");
    QTest::newRow("lower and") << " and Code=?" << "" << "" << "Code=?";
    QTest::newRow("capital And") << "And Code=?" << "" << "" << "Code=?";
    QTest::newRow("AND twice") << "AND and Code=?" << "" << "" << "Code=?";
    // A bracket ends the word "and" just as a space does, and the bracket itself stays in the
    // condition.
    QTest::newRow("and before a bracket") << "and(Code=?)" << "" << "" << "(Code=?)";
    QTest::newRow("field beginning with and") << "Android=?" << "" << "" << "Android=?";
    QTest::newRow("blank, no group") << "   " << "" << "" << "1=1";
    // A blank condition counts as none, so the group list still applies; a condition with text
    // would take its place.
    QTest::newRow("blank: the group") << "   " << "" << "3,5" << "GroupID In (3,5)";
    QTest::newRow("blank, own condition with and") << "  " << "and IsHide=0" << "" << "IsHide=0";
    // Nothing is left on either side once the word is removed, so the filler 1=1 keeps the Where
    // clause valid.
    QTest::newRow("only the word and") << "and" << "And " << "" << "1=1";
    // When both conditions are present each gets its own brackets, so an Or inside one could not
    // change the meaning of the other.
    QTest::newRow("both") << "and Code=?" << " AND IsHide=0" << "" << "(Code=?) and (IsHide=0)";
}

void TestBrowseList::wholeConditions()
{
    QFETCH(QString, condition);
    QFETCH(QString, own);
    QFETCH(QString, nodes);
    QFETCH(QString, where);
    BrowseListQuery q;
    q.tableName = QStringLiteral("Pub_Customer");
    q.parentKey = QStringLiteral("GroupID");
    q.nodeIndexs = nodes;
    q.dataScope = false;
    q.gridType = 999999;
    // A value is bound only when the text has a placeholder, so the two counts agree in each case.
    q.condition = BrowseCondition(condition, condition.contains(u'?') ? QVariantList{QStringLiteral("C1")} : QVariantList{});
    q.sqlCont = BrowseCondition(own);
    BrowseCondition st;
    QVERIFY(BrowseListStatement(q, &st).ok);
    QCOMPARE(st.text, QStringLiteral("Select * From Pub_Customer Where ") + where + QStringLiteral(" Order By ID"));
    QCOMPARE(st.binds.size(), where.contains(u'?') ? 1 : 0);
}

// A tree list on both kinds: the top rows the condition chooses (ParentID
// 0), under each its descendants to any depth in the table's order, whatever
// the condition says of them; rows under a parent not listed, and a loop of
// parents, are not shown.
void TestBrowseList::treeLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("rows");
    for (int kind : {int(db::KindFile), int(db::KindServer)}) {
        const char* k = kind == db::KindFile ? "file" : "server";
        // Each expected entry is the outline level, a space and the code. SB111 has parent 2,
        // whose parent is 1, a top row, hence "2 SB111".
        QTest::addRow("%s whole tree", k) << kind << ""
            << QStringList{"0 SB1", "1 SB11", "2 SB111", "1 SB12", "0 SB2", "1 SB21", "0 SB3"};
        // Dropping SB1 takes SB11, SB111 and SB12 with it, although their own codes satisfy the
        // condition.
        QTest::addRow("%s condition on the top rows", k) << kind << "Code<>'SB1'"
            << QStringList{"0 SB2", "1 SB21", "0 SB3"};
        // SB21 has ParentID 5, so it is no top row, and a match below the top brings in nothing.
        QTest::addRow("%s condition naming a child only", k) << kind << "Code='SB21'" << QStringList{};
        // Of the top rows only SB1 has this character in its name; its descendants are listed
        // although their names lack it.
        QTest::addRow("%s condition starting with and", k) << kind << "and Name Like '%机%'"
            << QStringList{"0 SB1", "1 SB11", "2 SB111", "1 SB12"};
    }
}

void TestBrowseList::treeLists()
{
    QFETCH(int, kind);
    QFETCH(QString, condition);
    QFETCH(QStringList, rows);
    // Each case inserts IDs 1 to 10 afresh, so the expected lists hold only if EquipMent starts
    // without the rows of the case before.
    OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("EquipMent")}));
    // SB111 under SB11 under SB1; SB9 and SB8 each other's parent; SB7 under
    // a row that is not there.
    QVERIFY(billtest::Exec(QStringLiteral(
        "Insert Into EquipMent (ID, ParentID, GroupID, OrderNo, Code, Name) Values "
        "(1, 0, 1, 1, 'SB1', '起重机'), (2, 1, 1, 2, 'SB11', '吊臂'), (3, 2, 1, 3, 'SB111', '钢索'), "
        "(4, 1, 1, 4, 'SB12', '配重'), (5, 0, 1, 5, 'SB2', '仪器'), (6, 5, 1, 6, 'SB21', '三脚架'), "
        "(7, 0, 2, 7, 'SB3', '水准仪'), (8, 9, 2, 8, 'SB8', '环一'), (9, 8, 2, 9, 'SB9', '环二'), "
        "(10, 99, 2, 10, 'SB7', '无主')")));
    ui::ScriptedDialogsScope dialogs;
    BrowseListQuery q;
    q.tableName = QStringLiteral("EquipMent");
    q.showTree = 1;
    q.gridType = 999999;
    q.dataScope = false;
    q.condition = BrowseCondition(condition);
    grid::GridModel g;
    // The columns are built by hand here: the keys tell the loader which field goes where, and ID
    // gets a column so that it can be compared with the row data below. Row 0 is the fixed
    // heading.
    g.SetCols(3);
    g.SetFixedRows(1);
    g.SetRows(1);
    g.SetColKey(1, QStringLiteral("Code"));
    g.SetColKey(2, QStringLiteral("ID"));
    QVERIFY(LoadBrowseList(*gDbAdo(), q, &g).ok);
    QStringList got;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        got << QString::number(g.RowOutlineLevel(r)) + u' ' + g.TextMatrix(r, 1);
        // Every row is marked as an outline node, even one without children such as SB3.
        QVERIFY(g.IsSubtotal(r));
        QCOMPARE(g.RowData(r).toLongLong(), qlonglong(g.TextMatrix(r, 2).toLongLong()));
    }
    // Not sorted first, because the order, each parent directly before its descendants, is part of
    // what is checked.
    QCOMPARE(got, rows);
    QCOMPARE(dialogs->messages(), QStringList{});
}

void TestBrowseList::statementShapes_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("tgField");
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("showTree");
    QTest::addColumn<QString>("expected");
    // A view name takes the place of both the table and the group join, although a group table is
    // given. With a row limit the order turns to descending, so Top keeps the highest IDs.
    QTest::newRow("view, no condition, top") << "v_Pub_Customer" << "Pub_CusGroup" << "GroupID" << "" << 15 << 0
        << "Select Top 15 * From v_Pub_Customer Where 1=1 Order By ID desc";
    // The spaces in the group list are dropped. The right join keeps customers whose group does
    // not exist, and the M. prefix is needed since both tables have an ID.
    QTest::newRow("joined by GroupID, group list")
        << "" << "Pub_CusGroup" << "GroupID" << "3, 5,8" << 0 << 0
        << "Select G.Code As GroupCode,G.Name As GroupName, M.* From Pub_CusGroup As G Right Join Pub_Customer As M "
           "On G.ID=M.GroupID Where M.GroupID In (3,5,8) Order By M.ID";
    // The added column names come from the join field without its ID ending: ObjID gives ObjCode
    // and ObjName.
    QTest::newRow("joined by ObjID, newest first")
        << "" << "Pub_CusGroup" << "ObjID" << "" << 15 << 0
        << "Select Top 15 G.Code As ObjCode,G.Name As ObjName, M.* From Pub_CusGroup As G Right Join Pub_Customer As M "
           "On G.ID=M.ObjID Where 1=1 Order By M.ID desc";
    // The statement selects the top rows only; the deeper levels are added when the list is
    // loaded.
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
    // Group numbers are written into the text, not bound. Put between the brackets of In, this one
    // would read In (3,5) Or (1=1) and let every row through.
    q.nodeIndexs = QStringLiteral("3,5) Or (1=1");
    QVERIFY(!BrowseListStatement(q, &st).ok);
    // Cleared so that the second refusal can come only from the view name.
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
    // And puts brackets around both parts and appends the new value after the earlier ones.
    q.condition.And(BrowseCondition(QStringLiteral("Code=?"), {QStringLiteral("C1")}));
    q.sqlCont = BrowseCondition(QStringLiteral("IsUse=1"));
    BrowseCondition st;
    QVERIFY(BrowseListStatement(q, &st).ok);
    // The caller's condition replaces the group; the form's own is added.
    QCOMPARE(st.text, QStringLiteral("Select * From Pub_Customer Where ((Name Like ?) and (Code=?)) and (IsUse=1) Order By ID"));
    // Placeholders are matched by position, so the values must stand in the order of the question
    // marks.
    QCOMPARE(st.binds, (QVariantList{QStringLiteral("%O'Brien%"), QStringLiteral("C1")}));
}

void TestBrowseList::listsOnTheDatabase_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<int>("top");
    QTest::addColumn<QStringList>("codes");
    for (int kind : {int(db::KindFile), int(db::KindServer)}) {
        const char* k = kind == db::KindFile ? "file" : "server";
        QTest::addRow("%s every row", k) << kind << "" << "" << QVariantList{} << 0 << QStringList{"C1", "C2", "C3", "C4"};
        QTest::addRow("%s newest two", k) << kind << "" << "" << QVariantList{} << 2 << QStringList{"C3", "C4"};
        QTest::addRow("%s a group", k) << kind << "2" << "" << QVariantList{} << 0 << QStringList{"C3", "C4"};
        // Code and Name exist in both joined tables, so conditions must say M. to be unambiguous.
        QTest::addRow("%s quote in the value", k)
            << kind << "" << "M.Name Like ?" << QVariantList{"%O'Brien%"} << 0 << QStringList{"C2"};
        // Compared with =, the percent sign is an ordinary character and not a wildcard.
        QTest::addRow("%s percent as typed", k)
            << kind << "" << "M.Name=?" << QVariantList{"100% 纯"} << 0 << QStringList{"C4"};
        // Pasted between quotes, this value would make the condition true for all four rows;
        // bound, it is compared as one string and equals no code.
        QTest::addRow("%s value shaped like SQL", k)
            << kind << "" << "M.Code=?" << QVariantList{"x' Or '1'='1"} << 0 << QStringList{};
        // C1 belongs to group 1, so it can appear only if group 2 is ignored.
        QTest::addRow("%s condition replaces the group", k)
            << kind << "2" << "M.Code=?" << QVariantList{"C1"} << 0 << QStringList{"C1"};
    }
}

void TestBrowseList::listsOnTheDatabase()
{
    QFETCH(int, kind);
    QFETCH(QString, nodes);
    QFETCH(QString, condition);
    QFETCH(QVariantList, binds);
    QFETCH(int, top);
    QFETCH(QStringList, codes);
    // The extra parentheses keep the preprocessor from splitting the list at its comma into two
    // macro arguments.
    OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup")}));
    QVERIFY(billtest::Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values "
                                          "(1, 0, 1, '01', '批发'), (2, 0, 2, '02', '零售')")));
    QVERIFY(billtest::Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'C1', '华东商贸'), "
                                          "(2, 1, 'C2', 'O''Brien 贸易'), (3, 2, 'C3', '南城便利店'), (4, 2, 'C4', '100% 纯')")));
    ui::ScriptedDialogsScope dialogs;
    BrowseListQuery q;
    q.tableName = QStringLiteral("Pub_Customer");
    q.tableGroup = QStringLiteral("Pub_CusGroup");
    q.tgField = QStringLiteral("GroupID");
    q.parentKey = QStringLiteral("GroupID");
    q.nodeIndexs = nodes;
    q.condition = BrowseCondition(condition, binds);
    q.gridType = 5202;
    q.top = top;
    grid::GridModel g;
    // Uses the same type number as the query, so that the grid's columns and the list's settings
    // belong together.
    GridInitByType(&g, 5202);
    QVERIFY(LoadBrowseList(*gDbAdo(), q, &g).ok);
    QStringList got;
    const int c = g.ColIndex(QStringLiteral("Code"));
    QVERIFY(c >= 0);
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        got << g.TextMatrix(r, c);
    // Only the set of rows matters here; sorting keeps the check free of the list's order, which
    // changes with a row limit.
    got.sort();
    QCOMPARE(got, codes);
    // The group's name comes with each row of the joined list.
    if (!codes.isEmpty())
        QVERIFY(!g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("GroupName"))).isEmpty());
    // Read from the table itself after loading, to show that no case removed or added a customer.
    QCOMPARE(billtest::Column("Pub_Customer", "Code").size(), 4);
    QCOMPARE(dialogs->messages(), QStringList{});
}

// Runs without a GUI application. The .moc include below is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestBrowseList)
#include "tst_browselist.moc"

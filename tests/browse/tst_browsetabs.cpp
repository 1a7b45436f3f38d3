// The detail tabs of the browse form without a window: the definitions per
// tab set (upper tabs, detail tabs of an upper tab, the DBTblList list), the
// shipped tabs of customers and vendors, the first tab, the upgrade of an
// older system database, the child-grid band kept by tab, the picture rows
// of a record and the remark write rule, on both kinds.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "browse/BrowseTabs.h"
#include "core/SysDb.h"
#include "trees/GroupTree.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QTest>
#include <thread>

using billtest::Exec;
using billtest::Value;

namespace {

// A refused statement is logged with the database's error and the SQL text before false goes back,
// so a failing QVERIFY around the call, which itself shows just the expression, has its cause in
// the test output.
bool Run(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    if (c.Execute(sql, binds))
        return true;
    qWarning() << c.LastError() << sql;
    return false;
}

// A detail or upper tab row: ID, SoftID, ObjID, OrderNo, caption, kind, table, visible.
bool AddTab(db::Connection& sys, const char* table, int id, int soft, int obj, int order, const QString& caption,
            int kind, const QString& tabTable, const QVariant& visible = 1, int tabData = 0)
{
    // The table name is put in through arg because a bind cannot stand for an identifier, while
    // the values are bound. GridChildWidth starts at 0 in each row made here, the value
    // childWidthByTab expects to find unchanged in the tab that was not saved.
    return Run(sys,
               QStringLiteral("Insert Into %1 (ID, SoftID, ObjID, OrderNo, TabCaption, ControlType, TableName, "
                              "TabVisible, TabData, GridChildWidth) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                   .arg(QLatin1String(table)),
               {id, soft, obj, order, caption, kind, tabTable, visible, tabData});
}

// Key and caption are joined, so one list comparison checks the order, the numbering and the
// content at once. The key follows the position in the list and not the stored ID: set 2 comes
// back as rows 2, 3, 1 but reads 0K, 1K, 2K.
QStringList Captions(const QList<clsProp>& tabs)
{
    QStringList out;
    for (const clsProp& p : tabs)
        out << p.Key() + QLatin1Char('=') + p.TabCaption;
    return out;
}

// An attachment table as the account sets hold them, made here when the
// template of this build lacks it.
bool EnsureAttachTable(const QString& table)
{
    // An existing table is emptied and kept, since rows of an earlier run on the reused set would
    // otherwise mix with the ones a test inserts.
    if (billtest::Db().TableExists(table))
        return Exec(QStringLiteral("Delete From ") + table);
    return Exec(QStringLiteral("Create Table ") + table +
                QStringLiteral(" (ID INTEGER, ObjID INTEGER, GroupID INTEGER, OrderNo INTEGER, FilePath VARCHAR(255), "
                               "FileName VARCHAR(255), FileExt VARCHAR(50), FileLength BIGINT, FileDate DATETIME, "
                               "RelPath VARCHAR(255), Cont TEXT, NoteF TEXT, EmpMan VARCHAR(50), Remark VARCHAR(255))"));
}

} // namespace

// The definition tests read one system database, filled once in initTestCase. The tests on bills,
// remarks and copies work on billtest::Db() instead and lay down their own rows. Members are
// destroyed in reverse order, so m_sys goes before m_scratch, which made it; keep the declarations
// in this order.
class TestBrowseTabs : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Shared by the tests that read definitions, so a test that adds rows has to take set numbers
    // no other test counts on, as childWidthByTab does with 6 and 7. Extra rows in set 2 or 5
    // would change the expected lists of definitionsPerSet.
    std::unique_ptr<db::Connection> m_sys;

private slots:
    // QTest runs this once before the first test and runs none of them when it fails, so the tests
    // below may take m_sys and its rows for granted.
    void initTestCase()
    {
        m_sys = m_scratch.make(db::KindFile);
        QVERIFY(m_sys);
        // Without a shipped database to copy from, the upgrade still has to make both TabPropInfo
        // and TabPropM, as the inserts below go into them. The exact lists expected of sets 2 and
        // 5 hold because no other rows are there.
        QVERIFY(UpgradeTabTables(*m_sys, nullptr).ok);
        // The two DBTblList columns GridType and GridTypeC, and tblName and TableSub, come back
        // under other member names; tabFields checks the pairing.
        QVERIFY(Run(*m_sys, QStringLiteral("Create Table DBTblList (ID INTEGER, GridType INTEGER, GridTypeC INTEGER, "
                                           "Caption VARCHAR(100), tblName VARCHAR(50), TableSub VARCHAR(50), "
                                           "TableView VARCHAR(50), ControlType INTEGER, HasToolBar INTEGER)")));
        QVERIFY(Run(*m_sys, QStringLiteral("Create Table DBTblField (ID INTEGER, ObjID INTEGER, Code VARCHAR(50))")));
        // Set 2: three detail tabs, stored out of order, one hidden.
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 1, 2, 0, 3, QStringLiteral("备注"), 7, QStringLiteral("Pub_Customer")));
        // ID 2 has OrderNo 1 and ID 1 has OrderNo 3, so a read that sorted by ID or kept the
        // insert order would put the remark tab first and be noticed.
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 2, 2, 0, 1, QStringLiteral("基本信息"), 0, QStringLiteral("Pub_Customer")));
        // The flag is given as the text False and not as 0. tabFields expects the tab to be read
        // as hidden, yet definitionsPerSet still lists it: a hidden tab keeps its place in the
        // list.
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 3, 2, 0, 2, QStringLiteral("图片"), 6, QStringLiteral("Pub_CustomerFJ"),
                       QStringLiteral("False")));
        // Set 5: two upper tabs with their own detail tabs.
        QVERIFY(AddTab(*m_sys, "TabPropM", 1, 5, 0, 1, QStringLiteral("往来"), 0, {}, 1, 10));
        // The link between the levels is the upper tab's TabData, matched with the ObjID of the
        // detail rows: 10 on the first upper tab picks rows 11 and 13 below.
        QVERIFY(AddTab(*m_sys, "TabPropM", 2, 5, 0, 2, QStringLiteral("空"), 0, {}, 1, 0));
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 11, 5, 10, 1, QStringLiteral("收款"), 5, QStringLiteral("JXC_SFB")));
        // ObjID 11 belongs to no upper tab here, so this row shows up just when the whole set is
        // read with ObjID 0. It proves that reading upper tab 10 really filters.
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 12, 5, 11, 1, QStringLiteral("其他"), 5, QStringLiteral("JXC_SQD")));
        // The empty QVariant stores Null as the visible flag, the case of a definition that says
        // nothing about visibility.
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 13, 5, 10, 2, QStringLiteral("附件"), 6, QStringLiteral("JXC_SFBFJ"),
                       QVariant()));
        // ID 8 is stored before ID 3 to tell sorting from insert order, and ID 4 is in no
        // requested list, so it would show up if the list of IDs were ignored.
        QVERIFY(Run(*m_sys, QStringLiteral("Insert Into DBTblList (ID, GridType, GridTypeC, Caption, tblName, TableSub, "
                                           "ControlType, HasToolBar) Values (8, 80, 81, '合同', 'HTB', 'HTDetail', 5, 1), "
                                           "(3, 30, 0, '项目', 'XM', '', 5, 0), (4, 40, 0, '不列', 'NO', '', 5, 0)")));
    }

    // The tabs of a set: upper tabs, the detail tabs of an upper tab or of
    // the whole set in OrderNo order, the DBTblList entries of a list.
    void definitionsPerSet_data()
    {
        // The upper column chooses between ReadUpperTabs and ReadDetailTabs; for the upper tabs
        // objID and idList are not passed on.
        QTest::addColumn<bool>("upper");
        QTest::addColumn<long>("set");
        QTest::addColumn<long>("objID");
        QTest::addColumn<QString>("idList");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("set without upper tabs")
            << false << 2L << 0L << "" << QStringList{"0K=基本信息", "1K=图片", "2K=备注"};
        // A set without upper tabs is a normal answer with an empty list and not a failure, since
        // the test asks for r.ok in each row.
        QTest::newRow("its upper tabs: none") << true << 2L << 0L << "" << QStringList{};
        QTest::newRow("upper tabs") << true << 5L << 0L << "" << QStringList{"0K=往来", "1K=空"};
        QTest::newRow("detail tabs of one upper tab") << false << 5L << 10L << "" << QStringList{"0K=收款", "1K=附件"};
        // Rows 11 and 12 share OrderNo 1, being numbered within different upper tabs, and row 13
        // has 2. The whole set is therefore expected as 11, 12, 13, with the tie settled in favour
        // of the lower ID.
        QTest::newRow("detail tabs of the whole set") << false << 5L << 0L << "" << QStringList{"0K=收款", "1K=其他", "2K=附件"};
        QTest::newRow("an upper tab without rows") << false << 5L << 99L << "" << QStringList{};
        // The set number -1 switches from TabPropInfo to DBTblList. The list has a space in front
        // and names 8 before 3, yet 3 comes first: blanks are accepted and the order of the list
        // does not count.
        QTest::newRow("DBTblList entries by ID") << false << -1L << 0L << " 8, 3" << QStringList{"0K=项目", "1K=合同"};
        QTest::newRow("DBTblList, empty list") << false << -1L << 0L << "" << QStringList{};
    }
    void definitionsPerSet()
    {
        QFETCH(bool, upper);
        QFETCH(long, set);
        QFETCH(long, objID);
        QFETCH(QString, idList);
        QFETCH(QStringList, expected);
        QList<clsProp> tabs;
        const Result r = upper ? ReadUpperTabs(*m_sys, set, tabs) : ReadDetailTabs(*m_sys, set, objID, idList, tabs);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Captions(tabs), expected);
    }

    // The fields of a tab as each definition table gives them.
    void tabFields()
    {
        // The same list is handed to one read after another. Three entries followed by a single
        // one further down show that a read replaces the content and does not append to it.
        QList<clsProp> tabs;
        QVERIFY(ReadDetailTabs(*m_sys, 2, 0, {}, tabs).ok);
        QCOMPARE(tabs.size(), 3);
        // Position 1 holds the row with ID 3 because its OrderNo is 2. The stored ID has to come
        // through unchanged, since it is not the position.
        QCOMPARE(tabs[1].ID, 3L);
        QCOMPARE(tabs[1].ControlType, 6);
        QCOMPARE(tabs[1].TableName, QStringLiteral("Pub_CustomerFJ"));
        QVERIFY(!tabs[1].TabVisible); // "False"
        QVERIFY(tabs[0].TabVisible);
        QVERIFY(ReadDetailTabs(*m_sys, 5, 10, {}, tabs).ok);
        // This is row 13, second under upper tab 10, which was stored with Null as its flag.
        QVERIFY(tabs[1].TabVisible); // an empty flag keeps the default
        QVERIFY(ReadUpperTabs(*m_sys, 5, tabs).ok);
        // This 10 is the number a caller passes on as objID to get the detail tabs of the upper
        // tab.
        QCOMPARE(tabs[0].TabData, 10L);
        QVERIFY(ReadDetailTabs(*m_sys, -1, 0, QStringLiteral("8"), tabs).ok);
        QCOMPARE(tabs.size(), 1);
        // The reference points into tabs, so it is good just until the next read changes the list.
        // The last read of this test comes after its final use.
        const clsProp& d = tabs[0];
        QCOMPARE(d.GridType, 80);
        // GridTypeC 81 is read into GridChild and TableSub into ChildTableName, the two members
        // childRows uses to decide on sub-rows.
        QCOMPARE(d.GridChild, 81L);
        QCOMPARE(d.TableName, QStringLiteral("HTB"));
        QCOMPARE(d.ChildTableName, QStringLiteral("HTDetail"));
        QVERIFY(d.HasToolBar);
        // DBTblList as made above has no columns for the visible flag, TabData or OrderType, so
        // these three must keep their defaults: visible, 0 and 0.
        QVERIFY(d.TabVisible);
        QCOMPARE(d.TabData, 0L);
        QCOMPARE(d.OrderType, 0L);
        // A list with something else than numbers reads nothing.
        QVERIFY(!ReadDetailTabs(*m_sys, -1, 0, QStringLiteral("8) Or (1=1"), tabs).ok);
        // The list held one entry before the refused read. It has to be empty now, so that a
        // caller that overlooks the failure does not show the tabs of the earlier set.
        QVERIFY(tabs.isEmpty());
    }

    void tabSet_data()
    {
        QTest::addColumn<long>("soft");
        QTest::addColumn<long>("prop");
        QTest::addColumn<long>("expected");
        // A set number of 0 means that none was given, and the product's own number is taken.
        QTest::newRow("own product") << 2L << 0L << 2L;
        QTest::newRow("set given") << 2L << 9L << 9L;
        // The -1 has to pass through unchanged, because ReadDetailTabs tells a DBTblList list by
        // it.
        QTest::newRow("DBTblList list") << 2L << -1L << -1L;
        // This product overrides even a set that was given: 9 goes in and 34 comes out.
        QTest::newRow("4213 always 34") << 4213L << 9L << 34L;
    }
    void tabSet()
    {
        QFETCH(long, soft);
        QFETCH(long, prop);
        QFETCH(long, expected);
        QCOMPARE(BrowseTabSetID(soft, prop), expected);
    }

    // The remembered tab, one further when hidden (once), else the first.
    void startTab_data()
    {
        // Each digit in this text is the index of a hidden tab, so "12" hides tabs 1 and 2 of the
        // four.
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("expected");
        QTest::newRow("remembered") << "" << 2 << 2;
        QTest::newRow("hidden: the next") << "1" << 1 << 2;
        // Tab 1 is hidden, so the choice moves to 2 and stays there although 2 is hidden as well.
        // The step is not repeated until a visible tab is found.
        QTest::newRow("hidden twice: the next all the same") << "12" << 1 << 2;
        // Stepping on from 3 gives 4, which is past the last of the four tabs, so the first one is
        // taken.
        QTest::newRow("hidden last: the first") << "3" << 3 << 0;
        QTest::newRow("beyond the tabs") << "" << 7 << 0;
        // A remembered number below zero must not reach the list as an index; it counts as nothing
        // remembered.
        QTest::newRow("negative") << "" << -1 << 0;
    }
    void startTab()
    {
        QFETCH(QString, hidden);
        QFETCH(int, remembered);
        QFETCH(int, expected);
        // Four default tabs are enough here, as just the index and the visible flag are set for
        // the choice. The lookup by digit below works as long as there are at most ten tabs.
        QList<clsProp> tabs(4);
        for (int i = 0; i < tabs.size(); ++i) {
            tabs[i].TabIndex = i;
            tabs[i].TabVisible = !hidden.contains(QString::number(i));
        }
        QCOMPARE(BrowseStartTab(tabs, remembered), expected);
    }

    // The band of a grid tab lands in that tab's row only, not in the rows of
    // other sets at the same position.
    void childWidthByTab()
    {
        // Both rows have OrderNo 1 and so stand at position 0 of their sets. Saving by position
        // would hit the two of them, saving by the row's ID hits 21 alone.
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 21, 6, 0, 1, QStringLiteral("a"), 5, QStringLiteral("T")));
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 22, 7, 0, 1, QStringLiteral("b"), 5, QStringLiteral("T")));
        QList<clsProp> tabs;
        QVERIFY(ReadDetailTabs(*m_sys, 6, 0, {}, tabs).ok);
        QVERIFY(SaveGridChildWidth(*m_sys, tabs[0], 2400).ok);
        // The columns are read directly from the table, because the tab in memory could not show
        // that row 22 was changed too.
        QCOMPARE(dbtest::Rows(*m_sys, QStringLiteral("Select ID, GridChildWidth From TabPropInfo Where ID In (21, 22) "
                                                   "Order By ID")),
                 (QStringList{"21|2400", "22|0"}));
        // A fresh read proves that the width comes back from the database through the definition
        // reader.
        QVERIFY(ReadDetailTabs(*m_sys, 6, 0, {}, tabs).ok);
        QCOMPARE(tabs[0].GridChildWidth, 2400L);
    }

    // The child rows of a grid tab's row: bill lines by the bill's code for
    // the bill tabs of data 7 and 8 (3651 reads the lines of 51), sub-rows by
    // PID for a tab with a child grid, none otherwise.
    void childRows_data()
    {
        // The expected text is the statement and its first bind joined by a bar; an empty text
        // stands for the answer false. The record code C'1 holds a quote, so it has to appear as a
        // bind and not in the statement.
        QTest::addColumn<long>("orderType");
        QTest::addColumn<long>("tabData");
        QTest::addColumn<long>("gridChild");
        QTest::addColumn<QString>("childTable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bill lines") << 3L << 7L << 0L << "" << "Select * From JXC_OrderCJB Where BillCode=?|C'1";
        // Type 3651 has no line table of its own in this case and takes that of 51, JXC_IOCKCJB,
        // while type 3 above reads JXC_OrderCJB.
        QTest::newRow("3651 reads the lines of 51")
            << 3651L << 8L << 0L << "" << "Select * From JXC_IOCKCJB Where BillCode=?|C'1";
        QTest::newRow("bills of other data: none") << 3L << 5L << 0L << "" << "";
        QTest::newRow("bill type without lines: none") << 60L << 7L << 0L << "" << "";
        // With OrderType 0 the row's ID, 12, is bound as PID and the bill code plays no part.
        QTest::newRow("sub-rows") << 0L << 0L << 31L << "HTDetail" << "Select * From HTDetail Where PID=?|12";
        // A child table name alone is not enough: GridChild 0 means there is no layout for the
        // sub-rows, so nothing is read.
        QTest::newRow("no child grid: none") << 0L << 0L << 0L << "HTDetail" << "";
        // A table name cannot be bound and goes into the statement as text, so a name with
        // anything but plain characters gives no statement.
        QTest::newRow("child table no plain name: none") << 0L << 0L << 31L << "HTDetail;x" << "";
    }
    void childRows()
    {
        QFETCH(long, orderType);
        QFETCH(long, tabData);
        QFETCH(long, gridChild);
        QFETCH(QString, childTable);
        QFETCH(QString, expected);
        clsProp tab;
        tab.OrderType = orderType;
        tab.TabData = tabData;
        tab.GridChild = gridChild;
        tab.ChildTableName = childTable;
        // The statement starts with a marker text, which lets the test see that an answer of false
        // leaves the caller's statement as it was.
        BrowseCondition st(QStringLiteral("untouched"));
        const bool has = ChildRowsStatement(tab, QStringLiteral("C'1"), 12, st);
        QCOMPARE(has, !expected.isEmpty());
        // value(0) gives an empty QVariant when there are no binds, so a missing bind shows as a
        // failed comparison and not as an access beyond the list.
        if (has)
            QCOMPARE(st.text + QLatin1Char('|') + st.binds.value(0).toString(), expected);
        else
            QCOMPARE(st.text, QStringLiteral("untouched"));
    }

    // The tabs of customers (2) and vendors (1) as the program ships them:
    // the record, its pictures and remark, its summary, its related bills
    // (and the customers' contact records and salesman).
    void shippedTabs_data()
    {
        QTest::addColumn<long>("soft");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("more");
        // Each entry is caption, ControlType, TableName and OrderType joined by colons, listed
        // after the three tabs both products share. Customers so have 3 + 4 = 7 tabs, the number
        // upgrade expects for set 2.
        QTest::newRow("customers") << 2L << "Pub_Customer"
                                   << QStringList{"详细信息:4:Pub_Customer:0", "销售单据:5:JXC_IOCK:41",
                                                  "联系记录:5:CRM_RelInfo:0", "业务员:4:RS_Employee:0"};
        QTest::newRow("vendors") << 1L << "Pub_Vender"
                                 << QStringList{"详细信息:4:Pub_Vender:0", "采购收货:5:JXC_IOCK:31"};
    }
    void shippedTabs()
    {
        QFETCH(long, soft);
        QFETCH(QString, table);
        QFETCH(QStringList, more);
        // The folder is set up before the shipped database is opened, and being declared first it
        // is destroyed last, after the connection has closed. The other tests on shipped data
        // follow the same order.
        testsupport::ProgramFolder folder(true);
        std::unique_ptr<db::Connection> shipped = OpenShippedSysDb();
        QVERIFY(shipped);
        QList<clsProp> tabs;
        QVERIFY(ReadUpperTabs(*shipped, soft, tabs).ok);
        // Neither set has upper tabs, which is why the detail tabs are read with objID 0, the
        // whole set.
        QVERIFY(tabs.isEmpty());
        QVERIFY(ReadDetailTabs(*shipped, soft, 0, {}, tabs).ok);
        QStringList kinds;
        for (const clsProp& p : tabs)
            kinds << QStringLiteral("%1:%2:%3:%4").arg(p.TabCaption).arg(p.ControlType).arg(p.TableName).arg(p.OrderType);
        // The picture tab's table is the record's table name with FJ added, Pub_CustomerFJ for
        // customers, while the remark tab uses the record's own table.
        QCOMPARE(kinds, (QStringList{QStringLiteral("基本信息:0:") + table + ":0",
                                     QStringLiteral("图片及附件:6:") + table + "FJ:0", QStringLiteral("备注:7:") + table + ":0"} +
                         more));
        // The record tab's layout has fields of the table.
        const long layout = RecordTabLayoutID(*shipped, tabs[0], 0);
        QVERIFY(layout > 0);
        // The layout number is the ID of a DBTblList row and at the same time the ObjID of its
        // fields in DBTblField. Checking the table name first makes sure the fields counted next
        // belong to the right layout.
        QCOMPARE(dbtest::Scalar(*shipped, QStringLiteral("Select tblName From DBTblList Where ID=%1").arg(layout)).toString(),
                 table);
        // The count has to be exactly 1, so a field defined twice fails the test just like a
        // missing one.
        QVERIFY(dbtest::Scalar(*shipped, QStringLiteral("Select Count(*) From DBTblField Where ObjID=%1 And Code='Name'")
                                             .arg(layout))
                    .toInt() == 1);
    }

    // The members' tabs come in two levels, the first naming the second
    // through its TabData (sales bills and payments); employees list their
    // material issues.
    void shippedLevels()
    {
        testsupport::ProgramFolder folder(true);
        std::unique_ptr<db::Connection> shipped = OpenShippedSysDb();
        QVERIFY(shipped);
        QList<clsProp> upper, tabs;
        QVERIFY(ReadUpperTabs(*shipped, 3, upper).ok);
        QCOMPARE(Captions(upper), (QStringList{"0K=会员资料", "1K=消费记录"}));
        // The TabData of the upper tab goes in as objID. Were it 0, the read would return the tabs
        // of both upper tabs together, which the exact list below would show.
        QVERIFY(ReadDetailTabs(*shipped, 3, upper[0].TabData, {}, tabs).ok);
        QCOMPARE(Captions(tabs), (QStringList{"0K=基本信息", "1K=详细信息", "2K=图片及附件"}));
        QVERIFY(ReadDetailTabs(*shipped, 3, upper[1].TabData, {}, tabs).ok);
        QCOMPARE(Captions(tabs), (QStringList{"0K=销售单据", "1K=充值记录"}));
        QCOMPARE(tabs[1].TableName, QStringLiteral("Mem_Pay"));
        QCOMPARE(tabs[0].OrderType, 41L);
        // Employees have a single level, so the set is read whole with objID 0.
        QVERIFY(ReadDetailTabs(*shipped, 7, 0, {}, tabs).ok);
        QCOMPARE(Captions(tabs), (QStringList{"0K=基本信息", "1K=详细信息", "2K=领料单据", "3K=图片及附件"}));
        QCOMPARE(tabs[2].OrderType, 51L);
    }

    // An older system database: the tables are made with the shipped rows;
    // a table made before keeps its rows and gets the columns it lacks; a
    // second run changes nothing.
    void upgrade()
    {
        testsupport::ProgramFolder folder(true);
        std::unique_ptr<db::Connection> shipped = OpenShippedSysDb();
        QVERIFY(shipped);
        std::unique_ptr<db::Connection> old = m_scratch.make(db::KindFile);
        QVERIFY(old);
        // This stands for the older state: TabPropM is there without columns such as OrderType and
        // GridChildWidth, and TabPropInfo is missing altogether, so one run goes through both ways
        // of upgrading a table.
        QVERIFY(Run(*old, QStringLiteral("Create Table TabPropM (ID INTEGER, SoftID INTEGER, OrderNo INTEGER, "
                                         "TabCaption VARCHAR(50), TabData INTEGER)")));
        // The row uses set 9 and a caption of its own, so it cannot be mistaken for a shipped one.
        QVERIFY(Run(*old, QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabCaption, TabData) Values "
                                         "(1, 9, 1, '旧', 3)")));
        const Result r = UpgradeTabTables(*old, shipped.get());
        QVERIFY2(r.ok, qPrintable(r.reason));
        const QString all = QStringLiteral("Select Count(*) From TabPropInfo");
        const int shippedRows = dbtest::Scalar(*shipped, all).toInt();
        // The lower bound keeps the next comparison from passing on 0 = 0 if the shipped table
        // were empty.
        QVERIFY(shippedRows >= 6);
        QCOMPARE(dbtest::Scalar(*old, all).toInt(), shippedRows);
        // Exactly one row is expected: a table that existed before gets no shipped rows added to
        // its own. The two new columns hold Null in the old row, so readers have to cope with Null
        // there.
        QCOMPARE(dbtest::Rows(*old, QStringLiteral("Select ID, TabCaption, OrderType, GridChildWidth From TabPropM")),
                 QStringList{"1|旧|<null>|<null>"});
        QList<clsProp> tabs;
        QVERIFY(ReadDetailTabs(*old, 2, 0, {}, tabs).ok);
        QCOMPARE(tabs.size(), 7);
        // The second run finds both tables complete. Copying the shipped rows again would double
        // the count checked below.
        QVERIFY(UpgradeTabTables(*old, shipped.get()).ok);
        QCOMPARE(dbtest::Scalar(*old, all).toInt(), shippedRows);
    }

    // The upgrade is whole or nothing: when the second table cannot be made
    // (a view holds its name), the columns the first table got are taken
    // back with it, its rows stay, and the reason comes back.
    void upgradeFailureKeepsTheOldTables_data() { dbtest::AddKindRows(); }
    void upgradeFailureKeepsTheOldTables()
    {
        QFETCH(int, kind);
        // The server kind needs a test server named in the environment; without it the row is
        // skipped and not failed.
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        testsupport::ProgramFolder folder(true);
        std::unique_ptr<db::Connection> shipped = OpenShippedSysDb();
        QVERIFY(shipped);
        std::unique_ptr<db::Connection> old = m_scratch.make(kind);
        QVERIFY(old);
        QVERIFY(Run(*old, QStringLiteral("Create Table TabPropM (ID INTEGER, SoftID INTEGER, OrderNo INTEGER, "
                                         "TabCaption VARCHAR(50), TabData INTEGER)")));
        QVERIFY(Run(*old, QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabCaption, TabData) Values "
                                         "(1, 9, 1, '旧', 3)")));
        // The view blocks Create Table by taking the name, while TabPropM can still be altered.
        // The failure so comes after the first table has been changed, which is the state that has
        // to be rolled back.
        QVERIFY(Run(*old, QStringLiteral("Create View TabPropInfo As Select ID, SoftID From TabPropM")));
        const Result r = UpgradeTabTables(*old, shipped.get());
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        // The condition 1=0 returns no rows but still the columns, which is all that is needed to
        // look at the shape of the table.
        db::RecordsetPtr shape = old->OpenRecordset(QStringLiteral("Select * From TabPropM Where 1=0"));
        QVERIFY(shape);
        // Five is the number of columns in the Create Table above. A single column left over from
        // the upgrade would make it six.
        QCOMPARE(shape->FieldCount(), 5);
        QVERIFY(!shape->HasField(QStringLiteral("GridChildWidth")));
        // The recordset on TabPropM is let go before the second upgrade below alters that same
        // table.
        shape.reset();
        QCOMPARE(dbtest::Rows(*old, QStringLiteral("Select ID, TabCaption From TabPropM")), QStringList{"1|旧"});
        // The view still exists at this point, so TableExists must not count a view as a table.
        QVERIFY(!old->TableExists(QStringLiteral("TabPropInfo")));
        // With the name free again the upgrade goes through.
        QVERIFY(Run(*old, QStringLiteral("Drop View TabPropInfo")));
        QVERIFY(UpgradeTabTables(*old, shipped.get()).ok);
        QVERIFY(old->TableExists(QStringLiteral("TabPropInfo")));
        // The earlier failure must leave nothing that makes this run skip the copying: the new
        // table has to hold the full number of shipped rows.
        QCOMPARE(dbtest::Scalar(*old, QStringLiteral("Select Count(*) From TabPropInfo")).toInt(),
                 dbtest::Scalar(*shipped, QStringLiteral("Select Count(*) From TabPropInfo")).toInt());
    }

    // The picture rows of a record: its own rows only, the list mode's two
    // columns more, the record bound; a table that is no plain name refused.
    void pictureRows_data() { dbtest::AddKindRows(); }
    void pictureRows()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(EnsureAttachTable(QStringLiteral("Pub_CustomerFJ")));
        // Record 7 has its files stored as b, then a, with OrderNo 2 and 1, so the result a, b
        // proves that the order clause passed in is used. Row 3 belongs to record 8 and must not
        // appear.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CustomerFJ (ID, ObjID, OrderNo, FileName, FilePath, NoteF) Values "
                                    "(1, 7, 2, 'b', '/p/b.png', 'n'), (2, 7, 1, 'a', '/p/a.png', ''), "
                                    "(3, 8, 1, 'c', '/p/c.png', '')")));
        clsProp tab;
        tab.TableName = QStringLiteral("Pub_CustomerFJ");
        for (int mode : {0, 2}) {
            BrowseCondition st;
            QVERIFY(PictureRowsStatement(tab, 7, mode, QStringLiteral(" Order By OrderNo"), st).ok);
            // The record number has to travel as the one bind, and as a qlonglong, since the
            // comparison is with that QVariant.
            QCOMPARE(st.binds, (QVariantList{qlonglong(7)}));
            db::RecordsetPtr rs = billtest::Db().OpenRecordset(st.text, st.binds);
            // OpenRecordset gives a null pointer when the database refuses the statement. The
            // check has to come before the loop that uses it.
            QVERIFY2(rs, qPrintable(billtest::Db().LastError()));
            QStringList names;
            for (; !rs->Eof(); rs->MoveNext())
                names << rs->Text(QStringLiteral("FileName"));
            QCOMPARE(names, (QStringList{"a", "b"}));
            // NoteF is asked for just in mode 2, so mode 0 does not load the text column.
            QCOMPARE(rs->HasField(QStringLiteral("NoteF")), mode == 2);
        }
        // Run as it stands, this name would cut off the record condition with its comment marks
        // and list the pictures of all records. The statement has to be refused before it is
        // built.
        tab.TableName = QStringLiteral("Pub_CustomerFJ Where 1=1 --");
        BrowseCondition st;
        QVERIFY(!PictureRowsStatement(tab, 7, 0, {}, st).ok);
    }

    // The remark is written only when it differs from the stored one, and
    // only under the record's edit rules; a write the database refuses fails.
    void remarkRule_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("authResult");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<bool>("mayAudit");
        QTest::addColumn<bool>("onlyOwn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        const QString old = QStringLiteral("旧备注");
        // The kind is a data column, so one test function runs each case on the file database and
        // on the server.
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // The kind's name goes in front of the row name, as both kinds use the same names and
            // the tags should stay distinct. QTest copies the tag, so the temporary byte array may
            // end with the call.
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow((k + name).constData()); };
            row("changed") << kind << "" << "" << false << false << "新" << int(RemarkWrite::Written) << "新";
            row("unchanged") << kind << "" << "" << false << false << old << int(RemarkWrite::Unchanged) << old;
            row("record gone") << kind << "" << "" << false << false << "x" << int(RemarkWrite::NoRecord) << "<none>";
            // An approval result of 通过 or 提交 closes the remark to ordinary users, while the next
            // two rows show the ways past it: the right to audit, or a result of 未通过, which opens
            // the record again.
            row("approval begun") << kind << "通过" << "" << false << false << "x" << int(RemarkWrite::Refused) << old;
            row("approval begun, auditor") << kind << "提交" << "" << true << false << "x" << int(RemarkWrite::Written) << "x";
            row("rejected") << kind << "未通过" << "" << false << false << "x" << int(RemarkWrite::Written) << "x";
            // The user is 李四 in each row. With own records only, a remark of 张三 is refused unless
            // the user may audit; without that limit the maker does not matter.
            row("another's record, own only") << kind << "" << "张三" << false << true << "x" << int(RemarkWrite::Refused)
                                              << old;
            row("another's record, auditor") << kind << "" << "张三" << true << true << "x" << int(RemarkWrite::Written)
                                             << "x";
            row("own record, own only") << kind << "" << "李四" << false << true << "x" << int(RemarkWrite::Written) << "x";
            row("another's record, open to all") << kind << "" << "张三" << false << false << "x"
                                                 << int(RemarkWrite::Written) << "x";
        }
    }
    void remarkRule()
    {
        QFETCH(int, kind);
        QFETCH(QString, authResult);
        QFETCH(QString, maker);
        QFETCH(bool, mayAudit);
        QFETCH(bool, onlyOwn);
        QFETCH(QString, text);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        const QString t = QStringLiteral("vbt_Doc");
        if (!billtest::Db().TableExists(t))
            QVERIFY(Exec(QStringLiteral("Create Table vbt_Doc (ID INTEGER, Name VARCHAR(50), Remark VARCHAR(255), "
                                        "AuthStatus VARCHAR(20), AuthResult VARCHAR(20), BillMan VARCHAR(20))")));
        // The table stays between the data rows, so the record of the previous case has to go
        // before the new one with ID 1 is stored.
        QVERIFY(Exec(QStringLiteral("Delete From vbt_Doc")));
        // Just ID 1 is ever stored, so asking for 9 gives the case of a record deleted in the
        // meantime.
        const long id = outcome == int(RemarkWrite::NoRecord) ? 9 : 1;
        QVERIFY(Exec(QStringLiteral("Insert Into vbt_Doc (ID, Name, Remark, AuthStatus, AuthResult, BillMan) Values "
                                    "(1, '甲', '旧备注', '', ?, ?)"),
                     {authResult, maker}));
        RecordEditFacts facts{mayAudit, onlyOwn, QStringLiteral("李四")};
        // The value starts as Written, so the rows expecting another outcome also prove that
        // WriteRemark sets it.
        RemarkWrite what = RemarkWrite::Written;
        const Result r = WriteRemark(billtest::Db(), t, id, text, facts, &what);
        QCOMPARE(int(what), outcome);
        // Refused is the one outcome here that fails. Unchanged and NoRecord return ok, so a
        // caller that wants to know whether something was stored has to look at the outcome.
        QCOMPARE(r.ok, outcome != int(RemarkWrite::Refused));
        if (!r.ok)
            QVERIFY(!r.reason.isEmpty());
        QCOMPARE(Value(t, QStringLiteral("Remark"), QStringLiteral("ID=?"), {qlonglong(id)}), stored);
    }

    // An unchanged remark reaches no write at all, and a write the database
    // refuses fails with its reason, not as a rule's refusal.
    void remarkWrites_data() { dbtest::AddKindRows(); }
    void remarkWrites()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, Remark) Values (1, 'C1', '甲', '旧')")));
        // The record must be stored before this call, because from here on writes to the table are
        // refused.
        QVERIFY(billtest::FailWritesOf(QStringLiteral("Pub_Customer")));
        RemarkWrite what = RemarkWrite::Written;
        // Success while writes are refused proves that the equal text was noticed by comparing and
        // that no update was sent.
        QVERIFY(WriteRemark(billtest::Db(), QStringLiteral("Pub_Customer"), 1, QStringLiteral("旧"), {}, &what).ok);
        QCOMPARE(what, RemarkWrite::Unchanged);
        const Result r = WriteRemark(billtest::Db(), QStringLiteral("Pub_Customer"), 1, QStringLiteral("新"), {}, &what);
        QVERIFY(!r.ok);
        QVERIFY(r.reason.contains(QStringLiteral("injected failure")));
        // A caller that words its message by the outcome must be able to tell a database error
        // from a rule that forbids the edit.
        QVERIFY(what != RemarkWrite::Refused);
        // The set is reused by later tests, which need to write to this table again.
        QVERIFY(billtest::StopFailing(QStringLiteral("Pub_Customer")));
        QCOMPARE(Value(QStringLiteral("Pub_Customer"), QStringLiteral("Remark"), QStringLiteral("ID=1")), QStringLiteral("旧"));
    }

    // The rows of a grid tab on the set: the bills naming the record by its
    // ID, or by its code and name (a name holding a quote, bound), by type;
    // the rows of a sub-table by ObjID with the tab's columns; the approval
    // steps of the form's own table.
    void gridRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("orderType");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("expected");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow((k + name).constData()); };
            // B1 carries ObjID 7. B9 has the matching code and customer but ObjID 0 and is left
            // out, so for type 41 the code and name do not count.
            row("sales by ID only") << kind << 41L << "JXC_IOCK" << "" << QStringList{"B1"};
            // B3 and B4 share the code, but B4 names another customer. The code alone is not
            // enough; the name has to match too.
            row("plans by ID or code and customer") << kind << 3L << "JXC_IOCK" << "" << QStringList{"B3"};
            // Type 48 gathers 41, 44 and 48. B1, B5 and B8 come in by ObjID 7, B9 by code and
            // customer, and B2 by the same pair although its ObjID is 8.
            row("48 with 41 and 44") << kind << 48L << "JXC_IOCK" << "" << QStringList{"B1", "B2", "B5", "B8", "B9"};
            row("receipts by code and vendor") << kind << 31L << "JXC_IOCK" << "" << QStringList{"B6"};
            // B7 has ObjID 0 and no customer code; it is found through OldCode alone.
            row("issues by old code") << kind << 51L << "JXC_IOCK" << "" << QStringList{"B7"};
            row("3651 read as 51") << kind << 3651L << "JXC_IOCK" << "" << QStringList{"B7"};
            row("sub-table, all columns") << kind << 0L << "vbt_Prop" << "" << QStringList{"1|7|甲", "2|7|<null>"};
            // The column list of the tab replaces the star, so ObjID is no longer among the
            // returned columns.
            row("sub-table, the tab's columns") << kind << 0L << "vbt_Prop" << "ID,Name" << QStringList{"1|甲", "2|<null>"};
            // The name is in other letters than OA_AuthStep as opened below, and the table still
            // has to be recognised as the one that needs the form's table number in its condition.
            row("approval steps of the form's table") << kind << 0L << "oa_authstep" << "ID,StepName"
                                                      << QStringList{"1|本表"};
        }
    }
    void gridRows()
    {
        QFETCH(int, kind);
        QFETCH(long, orderType);
        QFETCH(QString, table);
        QFETCH(QString, fields);
        QFETCH(QStringList, expected);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{"JXC_IOCK", "OA_AuthStep"}));
        // Both texts hold a quote, so a statement that spliced them in would break or find
        // nothing.
        const QString code = QStringLiteral("C'7"), name = QStringLiteral("O'Neil");
        // Stores one bill and then sets ObjID and OldCode by a second statement. The code is B and
        // the ID, which lets the expected lists name the bills: ID 6 is B6.
        const auto head = [&](long id, long type, long objID, const QString& cc, const QString& customer,
                              const QString& vender, const QString& oldCode = {}) {
            billtest::Head h;
            h.id = id;
            h.type = type;
            h.code = QStringLiteral("B") + QString::number(id);
            h.customerCode = cc;
            h.customer = customer;
            h.vender = vender;
            // The update runs just when the insert has succeeded, so a failed insert is not hidden
            // by an update that touches no row.
            return billtest::InsertHead(h) &&
                   Exec(QStringLiteral("Update JXC_IOCK Set ObjID=?, OldCode=? Where ID=?"),
                        {qlonglong(objID), oldCode, qlonglong(id)});
        };
        QVERIFY(head(1, 41, 7, {}, {}, {}));
        QVERIFY(head(2, 41, 8, code, name, {}));
        QVERIFY(head(3, 3, 0, code, name, {}));
        QVERIFY(head(4, 3, 0, code, QStringLiteral("别家"), {}));
        QVERIFY(head(5, 44, 7, {}, {}, {}));
        QVERIFY(head(6, 31, 0, code, {}, name));
        QVERIFY(head(7, 51, 0, {}, {}, {}, code));
        QVERIFY(head(8, 48, 7, {}, {}, {}));
        QVERIFY(head(9, 41, 0, code, name, {}));
        if (!billtest::Db().TableExists(QStringLiteral("vbt_Prop")))
            QVERIFY(Exec(QStringLiteral("Create Table vbt_Prop (ID INTEGER, ObjID INTEGER, Name VARCHAR(50), Qty FLOAT, "
                                        "Day DATETIME, Note TEXT)")));
        QVERIFY(Exec(QStringLiteral("Delete From vbt_Prop")));
        QVERIFY(Exec(QStringLiteral("Insert Into vbt_Prop (ID, ObjID, Name) Values (1, 7, '甲'), (2, 7, Null), (3, 8, '乙')")));
        // Step 1 matches both numbers. Step 2 has the right record number under another table and
        // step 3 the right table with another record, so each half of the condition is tested by
        // one wrong row.
        QVERIFY(Exec(QStringLiteral("Insert Into OA_AuthStep (ID, DBID, ObjID, StepName) Values (1, 5202, 7, '本表'), "
                                    "(2, 5203, 7, '别表'), (3, 5202, 8, '别的记录')")));
        clsProp tab;
        tab.OrderType = orderType;
        tab.TableName = table;
        tab.SqlFieldList = fields;
        BrowseCondition st;
        const Result r = TabGridStatement(tab, 7, code, name, 5202, QStringLiteral(" Order By ID"), st);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // The results alone could come out right with escaped quotes, so the text is searched as
        // well: neither value may stand in it.
        QVERIFY(!st.text.contains(name) && !st.text.contains(code));
        db::RecordsetPtr rs = billtest::Db().OpenRecordset(st.text, st.binds);
        QVERIFY2(rs, qPrintable(billtest::Db().LastError()));
        QStringList got;
        for (; !rs->Eof(); rs->MoveNext()) {
            // Bills are told apart by their code, the other tables by their first cells.
            if (orderType != 0) {
                got << rs->Text(QStringLiteral("Code"));
                continue;
            }
            // The first columns of the row (ID, ObjID, Name of the whole row).
            QStringList cells;
            // Without a column list three cells are compared, giving 1|7|甲; with one, both listed
            // columns, giving 1|甲. The check on FieldCount keeps a shorter result from being read
            // past its end.
            for (int i = 0; i < rs->FieldCount() && i < (fields.isEmpty() ? 3 : 2); ++i)
                cells << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
            got << cells.join(u'|');
        }
        QCOMPARE(got, expected);
    }

    // Statements that are not run: the hotel bills by the customer's code
    // alone, any other bill type by ID and type; table names that are no
    // plain names refused.
    void gridStatements()
    {
        clsProp tab;
        tab.OrderType = 41;
        tab.TableName = QStringLiteral("Hotel_SFB");
        BrowseCondition st;
        QVERIFY(TabGridStatement(tab, 7, QStringLiteral("C1"), QStringLiteral("甲"), 0, {}, st).ok);
        // The hotel table gets neither the bill type nor the name as a condition, even though
        // OrderType is 41.
        QCOMPARE(st.text, QStringLiteral("Select * From Hotel_SFB Where CustomerCode=?"));
        QCOMPARE(st.binds, (QVariantList{QStringLiteral("C1")}));
        // The hotel name is compared with its letters as written. In small letters it counts as an
        // ordinary bill table and gets the condition on ID and type.
        tab.TableName = QStringLiteral("hotel_sfb");
        QVERIFY(TabGridStatement(tab, 7, QStringLiteral("C1"), QStringLiteral("甲"), 0, {}, st).ok);
        QCOMPARE(st.text, QStringLiteral("Select * From hotel_sfb Where ObjID=? And OrderType=?"));
        tab.TableName = QStringLiteral("JXC_IOCK Where 1=1 --");
        QVERIFY(!TabGridStatement(tab, 7, {}, {}, 0, {}, st).ok);
        // OrderType 0 leaves the bill branch, so the remaining cases concern sub-tables.
        tab.OrderType = 0;
        tab.TableName = QStringLiteral("vbt_Prop");
        // The column list goes into the statement as text like the table name, so an entry that is
        // an expression is refused.
        tab.SqlFieldList = QStringLiteral("ID,(Select 1)");
        QVERIFY(!TabGridStatement(tab, 7, {}, {}, 0, {}, st).ok);
        tab.SqlFieldList.clear();
        // When a view is named it is read in place of TableName, which is still vbt_Prop here.
        tab.ViewName = QStringLiteral("v_Prop");
        QVERIFY(TabGridStatement(tab, 7, {}, {}, 0, {}, st).ok);
        QCOMPARE(st.text, QStringLiteral("Select * From v_Prop Where ObjID=?"));
    }

    // Property copy: every column as stored (numbers, dates, texts and Null),
    // new IDs after the largest, the current record passed over, the count
    // and the progress per target; nothing selected refused.
    void propertyCopy_data() { dbtest::AddKindRows(); }
    void propertyCopy()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        if (!billtest::Db().TableExists(QStringLiteral("vbt_Prop")))
            QVERIFY(Exec(QStringLiteral("Create Table vbt_Prop (ID INTEGER, ObjID INTEGER, Name VARCHAR(50), Qty FLOAT, "
                                        "Day DATETIME, Note TEXT)")));
        QVERIFY(Exec(QStringLiteral("Delete From vbt_Prop")));
        // Rows 5 and 9 are the ones to copy; 11 belongs to the same record but is not selected.
        // Row 20 of another record holds the largest ID, so the new IDs have to start at 21 and
        // not after the largest of record 7.
        QVERIFY(Exec(QStringLiteral("Insert Into vbt_Prop (ID, ObjID, Name, Qty, Day, Note) Values "
                                    "(5, 7, '甲', 2.5, '2026-12-01 08:30:00', 'n''1'), (9, 7, Null, Null, Null, Null), "
                                    "(11, 7, '不拷贝', 1, Null, Null), (20, 3, '别家', 1, Null, Null)")));
        QList<int> steps;
        // Starting at -1 shows that the count is set by the call.
        int copied = -1;
        const Result r = CopyTabRows(billtest::Db(), QStringLiteral("vbt_Prop"), {9, 5}, 7, {1, 7, 2}, copied,
                                     [&steps](int p) { steps << p; });
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Two rows go to targets 1 and 2, and 7 is the source itself: 2 x 2 = 4.
        QCOMPARE(copied, 4);
        // The progress is reported at the start of a target, by its place among three: 0/3, 1/3
        // and 2/3 give 0, 33 and, rounded, 67. The skipped record 7 still has its step, so the bar
        // moves evenly.
        QCOMPARE(steps, (QList<int>{0, 33, 67}));
        // The rows were selected as 9, 5 and are copied in that order: for target 1 the row of
        // Nulls becomes 21 and the filled one 22. Null must stay Null and not turn into 0 or an
        // empty text.
        QCOMPARE(dbtest::Rows(billtest::Db(), QStringLiteral("Select ID, ObjID, Name, Qty, Day, Note From vbt_Prop "
                                                            "Where ID > 20 Order By ID")),
                 (QStringList{"21|1|<null>|<null>|<null>|<null>", "22|1|甲|2.5|2026-12-01 08:30:00|n'1",
                              "23|2|<null>|<null>|<null>|<null>", "24|2|甲|2.5|2026-12-01 08:30:00|n'1"}));
        // Only the current record's rows are copied; none selected is refused.
        QVERIFY(CopyTabRows(billtest::Db(), QStringLiteral("vbt_Prop"), {20}, 7, {1}, copied).ok);
        // Row 20 belongs to record 3, so the condition on the source record filters it out. That
        // is a success with a count of 0, unlike the empty selection in the next check, which is
        // refused.
        QCOMPARE(copied, 0);
        QVERIFY(!CopyTabRows(billtest::Db(), QStringLiteral("vbt_Prop"), {}, 7, {1}, copied).ok);
        // Only the current record selected: nothing copied, no failure.
        QVERIFY(CopyTabRows(billtest::Db(), QStringLiteral("vbt_Prop"), {5}, 7, {7}, copied).ok);
        QCOMPARE(copied, 0);
        // Four rows at the start and four copies make 8, so the calls since then have added
        // nothing.
        QCOMPARE(dbtest::Scalar(billtest::Db(), QStringLiteral("Select Count(*) From vbt_Prop")).toInt(), 8);
        // A selected list row that names no record (the approval batch row,
        // a totals row: ID 0) takes no rows.
        QVERIFY(CopyTabRows(billtest::Db(), QStringLiteral("vbt_Prop"), {5}, 7, {0, 3, -1}, copied).ok);
        // Of the targets 0, 3 and -1 just 3 is a record, so one row is copied, with ID 25.
        QCOMPARE(copied, 1);
        QCOMPARE(dbtest::Rows(billtest::Db(), QStringLiteral("Select ObjID, Name From vbt_Prop Where ID > 24")),
                 QStringList{"3|甲"});
    }

    // A copy that fails part of the way (the second target's row is refused)
    // leaves nothing of the first target's rows behind.
    void propertyCopyFailure_data() { dbtest::AddKindRows(); }
    void propertyCopyFailure()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        // The table is dropped and made anew, so that the index below can be created under its
        // name each time.
        if (billtest::Db().TableExists(QStringLiteral("vbt_PropU")))
            QVERIFY(Exec(QStringLiteral("Drop Table vbt_PropU")));
        QVERIFY(Exec(QStringLiteral("Create Table vbt_PropU (ID INTEGER, ObjID INTEGER, Name VARCHAR(50))")));
        // The index is what makes the copy fail half-way, since a record may hold a name once.
        QVERIFY(Exec(QStringLiteral("Create Unique Index vbt_PropU_Name On vbt_PropU (ObjID, Name)")));
        // Target 1 takes both rows. Target 2 takes a, but already has a b as row 3, so the last
        // insert breaks the index after three rows have gone in.
        QVERIFY(Exec(QStringLiteral("Insert Into vbt_PropU (ID, ObjID, Name) Values (1, 7, 'a'), (2, 7, 'b'), (3, 2, 'b')")));
        int copied = -1;
        const Result r = CopyTabRows(billtest::Db(), QStringLiteral("vbt_PropU"), {1, 2}, 7, {1, 2}, copied);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        // The count must not tell of the rows that were rolled back: 0 and not 3.
        QCOMPARE(copied, 0);
        QCOMPARE(dbtest::Rows(billtest::Db(), QStringLiteral("Select ID, ObjID, Name From vbt_PropU Order By ID")),
                 (QStringList{"1|7|a", "2|7|b", "3|2|b"}));
    }

    // Two stations on the server: while the first holds a new ID of the
    // table in its open transaction (its row not yet visible), a property
    // copy on the second takes IDs past it, never the same one.
    void propertyCopyBesideAnotherStation()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindServer, {});
        if (!billtest::Db().TableExists(QStringLiteral("vbt_PropS")))
            QVERIFY(Exec(QStringLiteral("Create Table vbt_PropS (ID INTEGER, ObjID INTEGER, Name VARCHAR(50))")));
        QVERIFY(Exec(QStringLiteral("Delete From vbt_PropS")));
        QVERIFY(Exec(QStringLiteral("Insert Into vbt_PropS (ID, ObjID, Name) Values (1, 7, 'a'), (2, 7, 'b')")));
        // One connection is for the copy in the thread, the other for watching. The main
        // connection cannot watch, as it stands in an open transaction, in which PostgreSQL may
        // keep showing its first view of the activity.
        std::unique_ptr<db::Connection> other = billtest::OpenStation(), watcher = billtest::OpenStation();
        QVERIFY(other && watcher);
        // Held by pointer so that the transaction can be ended in the middle of the test, before
        // the thread is joined.
        auto first = std::make_unique<db::Transaction>(billtest::Db());
        // The number is taken inside the transaction, so whatever keeps others from taking it too
        // has to last until the commit.
        const int taken = GetNewID(&billtest::Db(), QStringLiteral("vbt_PropS"), QStringLiteral("ID"));
        QVERIFY(taken > 2);
        QVERIFY(Exec(QStringLiteral("Insert Into vbt_PropS (ID, ObjID, Name) Values (?, 3, 'first')"), {taken}));
        // The result starts as a failure, so a copy that did not run cannot pass for a success.
        Result second = Result::Fail(QStringLiteral("not run"));
        int copied = 0;
        // The thread writes second and copied by reference. They must not be read until join has
        // returned.
        std::thread station([&] {
            second = CopyTabRows(*other, QStringLiteral("vbt_PropS"), {1, 2}, 7, {8}, copied);
        });
        // The copy waits for the first station's numbering lock (briefly, when it takes none).
        for (int i = 0; i < 40; ++i) {
            // At most 40 x 50 ms, two seconds, are spent waiting. The loop ends early once some
            // session waits for a lock, which is the moment the two stations really meet.
            QTest::qWait(50);
            if (dbtest::Scalar(*watcher, QStringLiteral("Select Count(*) From pg_stat_activity Where "
                                                        "wait_event_type = 'Lock'")).toInt() > 0)
                break;
        }
        // The commit has to come before join: the copy may be waiting for this transaction, and
        // joining first would then block for good.
        QVERIFY(first->Commit());
        first.reset();
        station.join();
        QVERIFY2(second.ok, qPrintable(second.reason));
        QCOMPARE(copied, 2);
        // Two rows at the start, the first station's one and two copies make 5. Had the copy taken
        // the first station's number, there would be 4 distinct IDs.
        QCOMPARE(dbtest::Scalar(billtest::Db(), QStringLiteral("Select Count(Distinct ID) From vbt_PropS")).toInt(), 5);
    }

    // A relation row's cell: dates only in the three date columns (an empty
    // one stores Null), any text as typed elsewhere, a column the table
    // lacks, a row that is gone and a refused write told as failures.
    void relationCell_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow((k + name).constData()); };
            // The stored column shows ID, RelContent and NextRelDate of row 1 after the call. In
            // the rows that fail it has to equal the starting state, so a refused write that
            // changed something is noticed.
            row("text with a quote") << kind << 1L << "RelContent" << "O'Neil 来电" << int(RelationWrite::Written)
                                     << "1|O'Neil 来电|2026-12-10";
            row("key in other letters") << kind << 1L << "relcontent" << "x" << int(RelationWrite::Written)
                                        << "1|x|2026-12-10";
            // The date is typed without leading zeros and stored in full form, 2027-1-5 as
            // 2027-01-05.
            row("a date") << kind << 1L << "nextreldate" << "2027-1-5" << int(RelationWrite::Written)
                          << "1|旧|2027-01-05";
            row("no date") << kind << 1L << "NextRelDate" << "下周" << int(RelationWrite::NotDate)
                           << "1|旧|2026-12-10";
            row("an empty date") << kind << 1L << "NextRelDate" << "" << int(RelationWrite::Written) << "1|旧|<null>";
            // The key is a column name and goes into the statement as text, so it has to match a
            // real column of the table before anything is written.
            row("no such column") << kind << 1L << "Qty; Drop Table CRM_RelInfo" << "1" << int(RelationWrite::NoColumn)
                                  << "1|旧|2026-12-10";
            // The ID column does exist but is reported as no column, since changing it would cut
            // the row off from whatever refers to it.
            row("the ID itself") << kind << 1L << "ID" << "5" << int(RelationWrite::NoColumn)
                                 << "1|旧|2026-12-10";
            row("a row that is gone") << kind << 9L << "RelContent" << "x" << int(RelationWrite::NoRow)
                                      << "1|旧|2026-12-10";
        }
    }
    void relationCell()
    {
        QFETCH(int, kind);
        QFETCH(long, id);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {QStringLiteral("CRM_RelInfo")});
        // Row 2 belongs to the same record and is checked at the end: a write that lost its
        // condition on the ID would overwrite it.
        QVERIFY(Exec(QStringLiteral("Insert Into CRM_RelInfo (ID, ObjID, RelContent, NextRelDate) Values "
                                    "(1, 7, '旧', '2026-12-10 00:00:00'), (2, 7, '别的', Null)")));
        // No data row expects Failed, so each of them also proves that the outcome is set by the
        // call.
        RelationWrite what = RelationWrite::Failed;
        const Result r = WriteRelationCell(billtest::Db(), id, key, text, &what);
        QCOMPARE(int(what), outcome);
        // Here every outcome but Written is a failure, the missing row included. WriteRemark
        // differs, as it returns ok for a missing record.
        QCOMPARE(r.ok, outcome == int(RelationWrite::Written));
        if (!r.ok)
            QVERIFY(!r.reason.isEmpty());
        QCOMPARE(dbtest::Rows(billtest::Db(), QStringLiteral("Select ID, RelContent, NextRelDate From CRM_RelInfo "
                                                            "Where ID=1")),
                 QStringList{stored});
        QCOMPARE(Value(QStringLiteral("CRM_RelInfo"), QStringLiteral("RelContent"), QStringLiteral("ID=2")),
                 QStringLiteral("别的"));
    }

    void relationCellFailure_data() { dbtest::AddKindRows(); }
    void relationCellFailure()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {QStringLiteral("CRM_RelInfo")});
        QVERIFY(Exec(QStringLiteral("Insert Into CRM_RelInfo (ID, ObjID, RelContent) Values (1, 7, '旧')")));
        QVERIFY(billtest::FailWritesOf(QStringLiteral("CRM_RelInfo")));
        RelationWrite what = RelationWrite::Written;
        const Result r = WriteRelationCell(billtest::Db(), 1, QStringLiteral("RelContent"), QStringLiteral("新"), &what);
        // Writing is allowed again before the checks, because a failing check leaves the function
        // at once and the reused set would go on refusing writes.
        QVERIFY(billtest::StopFailing(QStringLiteral("CRM_RelInfo")));
        QVERIFY(!r.ok);
        // The outcome started as Written, so a caller's value must be corrected when the database
        // refuses the update.
        QCOMPARE(what, RelationWrite::Failed);
        QVERIFY(r.reason.contains(QStringLiteral("injected failure")));
        QCOMPARE(Value(QStringLiteral("CRM_RelInfo"), QStringLiteral("RelContent"), QStringLiteral("ID=1")),
                 QStringLiteral("旧"));
    }

    // The bill the bill form opens from a bill tab's row: the stored bill
    // (3651 looked up as 51, 48 opened as the row's type), a new one with the
    // record's party by the bill type, a bill that is gone told.
    void propBill_data()
    {
        // An oper of 3 looks up the bill named by rowCode, an oper of 2 makes a new one. A rowType
        // of 0 means the row gives no type of its own and the tab's type is used.
        QTest::addColumn<long>("tabType");
        QTest::addColumn<int>("oper");
        QTest::addColumn<QString>("rowCode");
        QTest::addColumn<long>("rowType");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<long>("openType");
        QTest::addColumn<QString>("expected"); // ID|Code|ObjID|CustomerCode|Customer|Vender|OldCode
        QTest::newRow("stored sale") << 41L << 3 << "B1" << 0L << true << 41L << "1|B1|7|C7|甲||";
        QTest::newRow("new sale") << 41L << 2 << "" << 0L << true << 41L << "0||7|C7|甲||";
        // The name goes into Vender for type 31 and into Customer for 41, while the code goes into
        // CustomerCode both times.
        QTest::newRow("new receipt: the vendor") << 31L << 2 << "" << 0L << true << 31L << "0||7|C7||甲|";
        // An issue carries the code twice, as CustomerCode and OldCode, and leaves both name
        // fields empty.
        QTest::newRow("new issue: the old code") << 51L << 2 << "" << 0L << true << 51L << "0||7|C7|||C7";
        // The bill is stored with type 51 and found under it, yet it is handed back as 3651, so
        // the form opens under the tab's type.
        QTest::newRow("3651 looked up as 51") << 3651L << 3 << "B7" << 0L << true << 3651L << "7|B7|7|C7|||C7";
        QTest::newRow("48 opens the row's type") << 48L << 3 << "B8" << 44L << true << 44L << "8|B8|7|C7|甲||";
        QTest::newRow("a bill that is gone") << 41L << 3 << "B404" << 0L << false << 0L << "";
    }
    void propBill()
    {
        QFETCH(long, tabType);
        QFETCH(int, oper);
        QFETCH(QString, rowCode);
        QFETCH(long, rowType);
        QFETCH(bool, ok);
        QFETCH(long, openType);
        QFETCH(QString, expected);
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), {QStringLiteral("JXC_IOCK")});
        // Three bills are stored: B1 of type 41, B7 of 51 and B8 of 48. B404 is deliberately not
        // among them.
        for (const auto& [id, type] : QList<QPair<long, long>>{{1, 41}, {7, 51}, {8, 48}}) {
            billtest::Head h;
            h.id = id;
            h.type = type;
            h.code = QStringLiteral("B") + QString::number(id);
            QVERIFY(billtest::InsertHead(h));
        }
        clsProp tab;
        tab.OrderType = tabType;
        PropBillArgs args;
        args.oper = oper;
        args.recordID = 7;
        args.code = QStringLiteral("C7");
        args.name = QStringLiteral("甲");
        args.rowCode = rowCode;
        args.rowOrderType = rowType;
        clsOrderPtr bill;
        long type = 0;
        const Result r = PropBill(billtest::Db(), tab, args, bill, type);
        QCOMPARE(r.ok, ok);
        if (!ok) {
            // The reason has to name the missing bill, so that the user can tell which row is out
            // of date.
            QVERIFY(r.reason.contains(rowCode));
            QVERIFY(!bill);
            // Leaves before the checks below, which follow the bill pointer and would crash on the
            // empty one.
            return;
        }
        QVERIFY(bill);
        QCOMPARE(type, openType);
        // The type handed back and the type in the bill itself must agree, since the caller
        // receives both.
        QCOMPARE(bill->OrderType(), openType);
        QCOMPARE(QStringList({QString::number(bill->ID), bill->Code, QString::number(bill->ObjID), bill->CustomerCode,
                              bill->Customer, bill->Vender, bill->OldCode})
                     .join(u'|'),
                 expected);
    }
};

// A main of its own is needed because the recording shell and the scripted dialogs have to be in
// place before the first test runs and until the last has ended.
int main(int argc, char** argv)
{
    // A core application is enough: the tests create no window but need the application object for
    // things such as qWait.
    QCoreApplication app(argc, argv);
    ui::RecordingShellScope shell;
    ui::ScriptedDialogsScope dialogs;
    // Declared last, the test object is destroyed first, so its connections close while the shell,
    // the dialogs and the application still exist.
    TestBrowseTabs t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_browsetabs.moc"

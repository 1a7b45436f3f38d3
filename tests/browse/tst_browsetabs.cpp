// The detail tabs of the browse form without a window: the definitions per
// tab set (upper tabs, detail tabs of an upper tab, the DBTblList list), the
// shipped tabs of customers and vendors, the first tab, the upgrade of an
// older system database, the child-grid band kept by tab, the picture rows
// of a record and the remark write rule, on both kinds.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "browse/BrowseTabs.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QTest>

using billtest::Exec;
using billtest::Value;

namespace {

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
    return Run(sys,
               QStringLiteral("Insert Into %1 (ID, SoftID, ObjID, OrderNo, TabCaption, ControlType, TableName, "
                              "TabVisible, TabData, GridChildWidth) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                   .arg(QLatin1String(table)),
               {id, soft, obj, order, caption, kind, tabTable, visible, tabData});
}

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
    if (billtest::Db().TableExists(table))
        return Exec(QStringLiteral("Delete From ") + table);
    return Exec(QStringLiteral("Create Table ") + table +
                QStringLiteral(" (ID INTEGER, ObjID INTEGER, GroupID INTEGER, OrderNo INTEGER, FilePath VARCHAR(255), "
                               "FileName VARCHAR(255), FileExt VARCHAR(50), FileLength BIGINT, FileDate DATETIME, "
                               "RelPath VARCHAR(255), Cont TEXT, NoteF TEXT, EmpMan VARCHAR(50), Remark VARCHAR(255))"));
}

} // namespace

class TestBrowseTabs : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<db::Connection> m_sys;

private slots:
    void initTestCase()
    {
        m_sys = m_scratch.make(db::KindFile);
        QVERIFY(m_sys);
        QVERIFY(UpgradeTabTables(*m_sys, nullptr).ok);
        QVERIFY(Run(*m_sys, QStringLiteral("Create Table DBTblList (ID INTEGER, GridType INTEGER, GridTypeC INTEGER, "
                                           "Caption VARCHAR(100), tblName VARCHAR(50), TableSub VARCHAR(50), "
                                           "TableView VARCHAR(50), ControlType INTEGER, HasToolBar INTEGER)")));
        QVERIFY(Run(*m_sys, QStringLiteral("Create Table DBTblField (ID INTEGER, ObjID INTEGER, Code VARCHAR(50))")));
        // Set 2: three detail tabs, stored out of order, one hidden.
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 1, 2, 0, 3, QStringLiteral("备注"), 7, QStringLiteral("Pub_Customer")));
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 2, 2, 0, 1, QStringLiteral("基本信息"), 0, QStringLiteral("Pub_Customer")));
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 3, 2, 0, 2, QStringLiteral("图片"), 6, QStringLiteral("Pub_CustomerFJ"),
                       QStringLiteral("False")));
        // Set 5: two upper tabs with their own detail tabs.
        QVERIFY(AddTab(*m_sys, "TabPropM", 1, 5, 0, 1, QStringLiteral("往来"), 0, {}, 1, 10));
        QVERIFY(AddTab(*m_sys, "TabPropM", 2, 5, 0, 2, QStringLiteral("空"), 0, {}, 1, 0));
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 11, 5, 10, 1, QStringLiteral("收款"), 5, QStringLiteral("JXC_SFB")));
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 12, 5, 11, 1, QStringLiteral("其他"), 5, QStringLiteral("JXC_SQD")));
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 13, 5, 10, 2, QStringLiteral("附件"), 6, QStringLiteral("JXC_SFBFJ"),
                       QVariant()));
        QVERIFY(Run(*m_sys, QStringLiteral("Insert Into DBTblList (ID, GridType, GridTypeC, Caption, tblName, TableSub, "
                                           "ControlType, HasToolBar) Values (8, 80, 81, '合同', 'HTB', 'HTDetail', 5, 1), "
                                           "(3, 30, 0, '项目', 'XM', '', 5, 0), (4, 40, 0, '不列', 'NO', '', 5, 0)")));
    }

    // The tabs of a set: upper tabs, the detail tabs of an upper tab or of
    // the whole set in OrderNo order, the DBTblList entries of a list.
    void definitionsPerSet_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<long>("set");
        QTest::addColumn<long>("objID");
        QTest::addColumn<QString>("idList");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("set without upper tabs")
            << false << 2L << 0L << "" << QStringList{"0K=基本信息", "1K=图片", "2K=备注"};
        QTest::newRow("its upper tabs: none") << true << 2L << 0L << "" << QStringList{};
        QTest::newRow("upper tabs") << true << 5L << 0L << "" << QStringList{"0K=往来", "1K=空"};
        QTest::newRow("detail tabs of one upper tab") << false << 5L << 10L << "" << QStringList{"0K=收款", "1K=附件"};
        QTest::newRow("detail tabs of the whole set") << false << 5L << 0L << "" << QStringList{"0K=收款", "1K=其他", "2K=附件"};
        QTest::newRow("an upper tab without rows") << false << 5L << 99L << "" << QStringList{};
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
        QList<clsProp> tabs;
        QVERIFY(ReadDetailTabs(*m_sys, 2, 0, {}, tabs).ok);
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[1].ID, 3L);
        QCOMPARE(tabs[1].ControlType, 6);
        QCOMPARE(tabs[1].TableName, QStringLiteral("Pub_CustomerFJ"));
        QVERIFY(!tabs[1].TabVisible); // "False"
        QVERIFY(tabs[0].TabVisible);
        QVERIFY(ReadDetailTabs(*m_sys, 5, 10, {}, tabs).ok);
        QVERIFY(tabs[1].TabVisible); // an empty flag keeps the default
        QVERIFY(ReadUpperTabs(*m_sys, 5, tabs).ok);
        QCOMPARE(tabs[0].TabData, 10L);
        QVERIFY(ReadDetailTabs(*m_sys, -1, 0, QStringLiteral("8"), tabs).ok);
        QCOMPARE(tabs.size(), 1);
        const clsProp& d = tabs[0];
        QCOMPARE(d.GridType, 80);
        QCOMPARE(d.GridChild, 81L);
        QCOMPARE(d.TableName, QStringLiteral("HTB"));
        QCOMPARE(d.ChildTableName, QStringLiteral("HTDetail"));
        QVERIFY(d.HasToolBar);
        QVERIFY(d.TabVisible);
        QCOMPARE(d.TabData, 0L);
        QCOMPARE(d.OrderType, 0L);
        // A list with something else than numbers reads nothing.
        QVERIFY(!ReadDetailTabs(*m_sys, -1, 0, QStringLiteral("8) Or (1=1"), tabs).ok);
        QVERIFY(tabs.isEmpty());
    }

    void tabSet_data()
    {
        QTest::addColumn<long>("soft");
        QTest::addColumn<long>("prop");
        QTest::addColumn<long>("expected");
        QTest::newRow("own product") << 2L << 0L << 2L;
        QTest::newRow("set given") << 2L << 9L << 9L;
        QTest::newRow("DBTblList list") << 2L << -1L << -1L;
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
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("expected");
        QTest::newRow("remembered") << "" << 2 << 2;
        QTest::newRow("hidden: the next") << "1" << 1 << 2;
        QTest::newRow("hidden twice: the next all the same") << "12" << 1 << 2;
        QTest::newRow("hidden last: the first") << "3" << 3 << 0;
        QTest::newRow("beyond the tabs") << "" << 7 << 0;
        QTest::newRow("negative") << "" << -1 << 0;
    }
    void startTab()
    {
        QFETCH(QString, hidden);
        QFETCH(int, remembered);
        QFETCH(int, expected);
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
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 21, 6, 0, 1, QStringLiteral("a"), 5, QStringLiteral("T")));
        QVERIFY(AddTab(*m_sys, "TabPropInfo", 22, 7, 0, 1, QStringLiteral("b"), 5, QStringLiteral("T")));
        QList<clsProp> tabs;
        QVERIFY(ReadDetailTabs(*m_sys, 6, 0, {}, tabs).ok);
        QVERIFY(SaveGridChildWidth(*m_sys, tabs[0], 2400).ok);
        QCOMPARE(dbtest::Rows(*m_sys, QStringLiteral("Select ID, GridChildWidth From TabPropInfo Where ID In (21, 22) "
                                                   "Order By ID")),
                 (QStringList{"21|2400", "22|0"}));
        QVERIFY(ReadDetailTabs(*m_sys, 6, 0, {}, tabs).ok);
        QCOMPARE(tabs[0].GridChildWidth, 2400L);
    }

    // The child rows of a grid tab's row: bill lines by the bill's code for
    // the bill tabs of data 7 and 8 (3651 reads the lines of 51), sub-rows by
    // PID for a tab with a child grid, none otherwise.
    void childRows_data()
    {
        QTest::addColumn<long>("orderType");
        QTest::addColumn<long>("tabData");
        QTest::addColumn<long>("gridChild");
        QTest::addColumn<QString>("childTable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bill lines") << 3L << 7L << 0L << "" << "Select * From JXC_OrderCJB Where BillCode=?|C'1";
        QTest::newRow("3651 reads the lines of 51")
            << 3651L << 8L << 0L << "" << "Select * From JXC_IOCKCJB Where BillCode=?|C'1";
        QTest::newRow("bills of other data: none") << 3L << 5L << 0L << "" << "";
        QTest::newRow("bill type without lines: none") << 60L << 7L << 0L << "" << "";
        QTest::newRow("sub-rows") << 0L << 0L << 31L << "HTDetail" << "Select * From HTDetail Where PID=?|12";
        QTest::newRow("no child grid: none") << 0L << 0L << 0L << "HTDetail" << "";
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
        BrowseCondition st(QStringLiteral("untouched"));
        const bool has = ChildRowsStatement(tab, QStringLiteral("C'1"), 12, st);
        QCOMPARE(has, !expected.isEmpty());
        if (has)
            QCOMPARE(st.text + QLatin1Char('|') + st.binds.value(0).toString(), expected);
        else
            QCOMPARE(st.text, QStringLiteral("untouched"));
    }

    // The tabs of customers (2) and vendors (1) as the program ships them.
    void shippedTabs_data()
    {
        QTest::addColumn<long>("soft");
        QTest::addColumn<QString>("table");
        QTest::newRow("customers") << 2L << "Pub_Customer";
        QTest::newRow("vendors") << 1L << "Pub_Vender";
    }
    void shippedTabs()
    {
        QFETCH(long, soft);
        QFETCH(QString, table);
        testsupport::ProgramFolder folder(true);
        std::unique_ptr<db::Connection> shipped = OpenShippedSysDb();
        QVERIFY(shipped);
        QList<clsProp> tabs;
        QVERIFY(ReadUpperTabs(*shipped, soft, tabs).ok);
        QVERIFY(tabs.isEmpty());
        QVERIFY(ReadDetailTabs(*shipped, soft, 0, {}, tabs).ok);
        QStringList kinds;
        for (const clsProp& p : tabs)
            kinds << QStringLiteral("%1:%2:%3").arg(p.TabCaption).arg(p.ControlType).arg(p.TableName);
        QCOMPARE(kinds, (QStringList{QStringLiteral("基本信息:0:") + table, QStringLiteral("图片及附件:6:") + table + "FJ",
                                     QStringLiteral("备注:7:") + table}));
        // The record tab's layout has fields of the table.
        const long layout = RecordTabLayoutID(*shipped, tabs[0], 0);
        QVERIFY(layout > 0);
        QCOMPARE(dbtest::Scalar(*shipped, QStringLiteral("Select tblName From DBTblList Where ID=%1").arg(layout)).toString(),
                 table);
        QVERIFY(dbtest::Scalar(*shipped, QStringLiteral("Select Count(*) From DBTblField Where ObjID=%1 And Code='Name'")
                                             .arg(layout))
                    .toInt() == 1);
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
        QVERIFY(Run(*old, QStringLiteral("Create Table TabPropM (ID INTEGER, SoftID INTEGER, OrderNo INTEGER, "
                                         "TabCaption VARCHAR(50), TabData INTEGER)")));
        QVERIFY(Run(*old, QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabCaption, TabData) Values "
                                         "(1, 9, 1, '旧', 3)")));
        const Result r = UpgradeTabTables(*old, shipped.get());
        QVERIFY2(r.ok, qPrintable(r.reason));
        const QString all = QStringLiteral("Select Count(*) From TabPropInfo");
        const int shippedRows = dbtest::Scalar(*shipped, all).toInt();
        QVERIFY(shippedRows >= 6);
        QCOMPARE(dbtest::Scalar(*old, all).toInt(), shippedRows);
        QCOMPARE(dbtest::Rows(*old, QStringLiteral("Select ID, TabCaption, OrderType, GridChildWidth From TabPropM")),
                 QStringList{"1|旧|<null>|<null>"});
        QList<clsProp> tabs;
        QVERIFY(ReadDetailTabs(*old, 2, 0, {}, tabs).ok);
        QCOMPARE(tabs.size(), 3);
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
        QVERIFY(Run(*old, QStringLiteral("Create View TabPropInfo As Select ID, SoftID From TabPropM")));
        const Result r = UpgradeTabTables(*old, shipped.get());
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        db::RecordsetPtr shape = old->OpenRecordset(QStringLiteral("Select * From TabPropM Where 1=0"));
        QVERIFY(shape);
        QCOMPARE(shape->FieldCount(), 5);
        QVERIFY(!shape->HasField(QStringLiteral("GridChildWidth")));
        shape.reset();
        QCOMPARE(dbtest::Rows(*old, QStringLiteral("Select ID, TabCaption From TabPropM")), QStringList{"1|旧"});
        QVERIFY(!old->TableExists(QStringLiteral("TabPropInfo")));
        // With the name free again the upgrade goes through.
        QVERIFY(Run(*old, QStringLiteral("Drop View TabPropInfo")));
        QVERIFY(UpgradeTabTables(*old, shipped.get()).ok);
        QVERIFY(old->TableExists(QStringLiteral("TabPropInfo")));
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
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CustomerFJ (ID, ObjID, OrderNo, FileName, FilePath, NoteF) Values "
                                    "(1, 7, 2, 'b', '/p/b.png', 'n'), (2, 7, 1, 'a', '/p/a.png', ''), "
                                    "(3, 8, 1, 'c', '/p/c.png', '')")));
        clsProp tab;
        tab.TableName = QStringLiteral("Pub_CustomerFJ");
        for (int mode : {0, 2}) {
            BrowseCondition st;
            QVERIFY(PictureRowsStatement(tab, 7, mode, QStringLiteral(" Order By OrderNo"), st).ok);
            QCOMPARE(st.binds, (QVariantList{qlonglong(7)}));
            db::RecordsetPtr rs = billtest::Db().OpenRecordset(st.text, st.binds);
            QVERIFY2(rs, qPrintable(billtest::Db().LastError()));
            QStringList names;
            for (; !rs->Eof(); rs->MoveNext())
                names << rs->Text(QStringLiteral("FileName"));
            QCOMPARE(names, (QStringList{"a", "b"}));
            QCOMPARE(rs->HasField(QStringLiteral("NoteF")), mode == 2);
        }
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
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow((k + name).constData()); };
            row("changed") << kind << "" << "" << false << false << "新" << int(RemarkWrite::Written) << "新";
            row("unchanged") << kind << "" << "" << false << false << old << int(RemarkWrite::Unchanged) << old;
            row("record gone") << kind << "" << "" << false << false << "x" << int(RemarkWrite::NoRecord) << "<none>";
            row("approval begun") << kind << "通过" << "" << false << false << "x" << int(RemarkWrite::Refused) << old;
            row("approval begun, auditor") << kind << "提交" << "" << true << false << "x" << int(RemarkWrite::Written) << "x";
            row("rejected") << kind << "未通过" << "" << false << false << "x" << int(RemarkWrite::Written) << "x";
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
        QVERIFY(Exec(QStringLiteral("Delete From vbt_Doc")));
        const long id = outcome == int(RemarkWrite::NoRecord) ? 9 : 1;
        QVERIFY(Exec(QStringLiteral("Insert Into vbt_Doc (ID, Name, Remark, AuthStatus, AuthResult, BillMan) Values "
                                    "(1, '甲', '旧备注', '', ?, ?)"),
                     {authResult, maker}));
        RecordEditFacts facts{mayAudit, onlyOwn, QStringLiteral("李四")};
        RemarkWrite what = RemarkWrite::Written;
        const Result r = WriteRemark(billtest::Db(), t, id, text, facts, &what);
        QCOMPARE(int(what), outcome);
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
        QVERIFY(billtest::FailWritesOf(QStringLiteral("Pub_Customer")));
        RemarkWrite what = RemarkWrite::Written;
        QVERIFY(WriteRemark(billtest::Db(), QStringLiteral("Pub_Customer"), 1, QStringLiteral("旧"), {}, &what).ok);
        QCOMPARE(what, RemarkWrite::Unchanged);
        const Result r = WriteRemark(billtest::Db(), QStringLiteral("Pub_Customer"), 1, QStringLiteral("新"), {}, &what);
        QVERIFY(!r.ok);
        QVERIFY(r.reason.contains(QStringLiteral("injected failure")));
        QVERIFY(what != RemarkWrite::Refused);
        QVERIFY(billtest::StopFailing(QStringLiteral("Pub_Customer")));
        QCOMPARE(Value(QStringLiteral("Pub_Customer"), QStringLiteral("Remark"), QStringLiteral("ID=1")), QStringLiteral("旧"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::RecordingShellScope shell;
    ui::ScriptedDialogsScope dialogs;
    TestBrowseTabs t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_browsetabs.moc"

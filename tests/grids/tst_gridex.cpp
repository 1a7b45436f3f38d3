// Grid services over the shipped grid definitions: set-up by grid type,
// filling from a statement, saving widths, inserting and deleting rows.
#include "TestSupport.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridEx.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QTest>

namespace {

// An outline grid of node rows: (ID, level) per row, the ID in RowData.
void fillOutline(grid::GridModel& g, const QList<QPair<int, int>>& rows)
{
    g.SetCols(2);
    g.SetFixedCols(0);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (const auto& [id, level] : rows) {
        const int r = g.AddItem(QStringLiteral("n%1").arg(id));
        g.SetRowData(r, id);
        g.SetIsSubtotal(r, true);
        g.SetRowOutlineLevel(r, level);
    }
}

QList<int> idsInRows(const grid::GridModel& g)
{
    QList<int> ids;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        ids << g.RowData(r).toInt();
    return ids;
}

} // namespace

class TstGridEx : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        SoftParm().SoftID = 0;
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        QVERIFY(gGridDisp());
    }
    void cleanup()
    {
        CloseSysDbs();
        m_folder.reset();
    }

    void setsUpColumnsByKeyAndFillsFromStatement()
    {
        grid::GridModel g;
        g.setObjectName(QStringLiteral("grdPage"));
        QVERIFY(GridInitByType(&g, 528));
        QCOMPARE(g.Tag().toInt(), 528);
        QCOMPARE(g.FixedRows(), 1);
        const int dft = g.ColIndex(QStringLiteral("IsDft"));
        const int name = g.ColIndex(QStringLiteral("DBName"));
        QVERIFY(dft > 0);
        QVERIFY(name > dft);
        QCOMPARE(g.TextMatrix(0, name), QStringLiteral("帐套代号"));
        QCOMPARE(g.ColWidth(name), 900);
        QCOMPARE(g.ColDataType(dft), int(grid::dtBoolean));
        QVERIFY(!GridInitByType(&g, 987654)); // no such grid type

        db::Connection& c = *gDbSys(); // the folder's own copy
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int, DBName varchar(20), IsDft bit, Other varchar(5))")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (7, 'a''b', 1, 'x')")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (9, 'cd', 0, 'y')")));
        g.SetRows(5); // stale rows go
        QVERIFY(LoadGridBySQL(&g, &c, QStringLiteral("Select * From T Order By ID")));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(1, name), QStringLiteral("a'b"));
        QVERIFY(g.CellChecked(1, dft));
        QVERIFY(!g.CellChecked(2, dft));
        QCOMPARE(g.RowData(2).toInt(), 9);
        QVERIFY(!LoadGridBySQL(&g, &c, QStringLiteral("Select * From NoSuchTable")));
    }

    void savedWidthsComeBackAtTheNextSetUp()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        const int name = g.ColIndex(QStringLiteral("DBName"));
        g.SetColWidth(name, 1234);
        GridSaveColWidth(&g, 528);
        grid::GridModel again;
        QVERIFY(GridInitByType(&again, 528));
        QCOMPARE(again.ColWidth(again.ColIndex(QStringLiteral("DBName"))), 1234);
    }

    void widthsAreSavedAllOrNone()
    {
        db::Connection& c = *gDbSys();
        QVERIFY(c.Execute(QStringLiteral("Create Trigger NoDBName Before Update On GridDisp When new.[Key]='DBName' "
                                         "Begin Select Raise(Abort, 'refused'); End")));
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        const int dft = g.ColIndex(QStringLiteral("IsDft"));
        const int oldDft = g.ColWidth(dft);
        g.SetColWidth(dft, oldDft + 111);
        g.SetColWidth(g.ColIndex(QStringLiteral("DBName")), 1234);
        GridSaveColWidth(&g, 528);
        const QStringList lines = m_folder->logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("mdlGridExGridSaveColWidth(528)")), qPrintable(lines[0]));
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Width From GridDisp Where GridType=528 And [Key]='IsDft'"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), oldDft);
    }

    void insertsAndDeletesRows()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        const int name = g.ColIndex(QStringLiteral("DBName"));
        QCOMPARE(GridInsertRow(&g, false), 1); // no current row: the first data row
        g.SetTextMatrix(1, name, QStringLiteral("one"));
        QCOMPARE(GridInsertRow(&g, true), 2);
        g.SetTextMatrix(2, name, QStringLiteral("two"));
        g.SetRow(1);
        QCOMPARE(GridInsertRow(&g, false), 1);
        QCOMPARE(g.TextMatrix(2, name), QStringLiteral("one"));

        ui::ScriptedDialogsScope dialogs;
        g.SetRow(3);
        g.SetRowSel(3);
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(!GridDelSelRows(&g, QStringLiteral("t"), name));
        QCOMPARE(g.Rows(), 4);
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelSelRows(&g, QStringLiteral("t"), name));
        QCOMPARE(g.Rows(), 3);
        QVERIFY(dialogs->messages().last().startsWith(QStringLiteral("删除下列行：")));
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("two")));
    }

    void deletingWithoutARowWarns()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528)); // the caption row only
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!GridDelSelRows(&g, QStringLiteral("t"), 1));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选定要删除的行！")});
        QCOMPARE(g.Rows(), 1);
    }

    void manySelectedRowsAreListedInPart()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        const int name = g.ColIndex(QStringLiteral("DBName"));
        for (int i = 1; i <= 8; ++i)
            g.SetTextMatrix(g.AddItem(QString()), name, QStringLiteral("r%1").arg(i));
        g.SetRow(1);
        g.SetRowSel(8);
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelSelRows(&g, QStringLiteral("t"), name));
        const QString asked = dialogs->messages().value(0);
        QVERIFY2(asked.contains(QStringLiteral("r1")) && asked.endsWith(QStringLiteral("...")), qPrintable(asked));
        QVERIFY(!asked.contains(QStringLiteral("r8")));
        QCOMPARE(g.Rows(), 1);
    }

    // A node moves with its whole subtree; every row whose place changed gets
    // its new number, grandchildren included.
    void movingRenumbersTheWholeSubtree_data()
    {
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("moveKind");
        QTest::addColumn<QList<int>>("order");
        // 1 (2 (3)), 4 (5 (6)), 7
        QTest::newRow("down") << 1 << int(grid::nmDown) << QList<int>{4, 5, 6, 1, 2, 3, 7};
        QTest::newRow("up") << 4 << int(grid::nmUp) << QList<int>{4, 5, 6, 1, 2, 3, 7};
        QTest::newRow("last") << 1 << int(grid::nmLast) << QList<int>{4, 5, 6, 7, 1, 2, 3};
        QTest::newRow("first") << 7 << int(grid::nmFirst) << QList<int>{7, 1, 2, 3, 4, 5, 6};
    }
    void movingRenumbersTheWholeSubtree()
    {
        QFETCH(int, fromRow);
        QFETCH(int, moveKind);
        QFETCH(QList<int>, order);
        db::Connection& c = *gDbSys();
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int, OrderNo int)")));
        for (int id = 1; id <= 7; ++id)
            QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (?, ?)"), {id, id}));
        grid::GridModel g;
        fillOutline(g, {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {6, 3}, {7, 1}});
        g.SetRow(fromRow);
        ProcGridMove(&g, moveKind, true, &c, QStringLiteral("T"));
        QCOMPARE(idsInRows(g), order);
        for (int r = 1; r < g.Rows(); ++r) {
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select OrderNo From T Where ID=?"), {g.RowData(r).toInt()});
            QVERIFY(rs && !rs->Eof());
            QCOMPARE(rs->Value(0).toInt(), r);
        }
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A statement that fails takes back the whole renumbering and is logged;
    // the progress line does not stay up.
    void failedRenumberingIsLoggedAndTakenBack()
    {
        db::Connection& c = *gDbSys();
        // the second update breaks the table's rule
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int, OrderNo int Check (OrderNo < 2 Or ID = 2))")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (1, 1)")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (2, 2)")));
        grid::GridModel g;
        fillOutline(g, {{1, 1}, {2, 1}});
        g.SetRow(1);
        ui::RecordingShellScope shell;
        ProcGridMove(&g, grid::nmDown, true, &c, QStringLiteral("T"));
        const QStringList lines = m_folder->logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("mdlGridExProcGridMove(MoveType = 3)")), qPrintable(lines[0]));
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select OrderNo From T Where ID=2"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), 2);
        QVERIFY(shell->calls.contains(QStringLiteral("progress on 正在更新 序号")));
        QVERIFY(!shell->progressVisible);
    }

    void tableNameFromTheFirstCell()
    {
        db::Connection& c = *gDbSys();
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int, OrderNo int)")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (1, 1)")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (2, 2)")));
        grid::GridModel g;
        fillOutline(g, {{1, 1}, {2, 1}});
        g.SetCell(grid::cpData, QStringLiteral("T"), 1, 1);
        g.SetRow(2);
        ProcGridMove(&g, grid::nmUp, true, &c, QString());
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select OrderNo From T Where ID=2"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), 1);
        // operator text is no table name
        g.SetCell(grid::cpData, QStringLiteral("T; Drop Table T"), 1, 1);
        ProcGridMove(&g, grid::nmDown, true, &c, QString());
        QVERIFY(c.TableExists(QStringLiteral("T")));
        QCOMPARE(m_folder->logLines().size(), 1);
    }
};

QTEST_MAIN(TstGridEx)
#include "tst_gridex.moc"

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
#include <QTest>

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
};

QTEST_MAIN(TstGridEx)
#include "tst_gridex.moc"

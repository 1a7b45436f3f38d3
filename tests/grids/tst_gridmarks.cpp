// Row marks kept in MarkF of the records and the sort clause of a grid type
// built from its column definitions.
#include "TestSupport.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridMarks.h"
#include "grids/GridRows.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include <QImage>
#include <QTest>

namespace {

constexpr int kType = 9060;
using SortCols = QList<std::tuple<QString, int, QString>>;

// Table M (ID, MarkF) with the given marks (an invalid variant stores Null),
// and a grid of it: column 0, ID.
void makeMarked(db::Connection& c, const QVariantList& marks, grid::GridModel& g, const QString& table = QStringLiteral("M"))
{
    QVERIFY(c.Execute(QStringLiteral("Create Table ") + table + QStringLiteral(" (ID int primary key, MarkF int)")));
    g.SetCols(2);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetColKey(1, QStringLiteral("ID"));
    for (int i = 0; i < marks.size(); ++i) {
        QVERIFY(c.Execute(QStringLiteral("Insert Into ") + table + QStringLiteral(" (ID, MarkF) Values (?, ?)"),
                          {i + 1, marks[i].isValid() ? marks[i] : QVariant(QMetaType::fromType<int>())}));
        const int r = g.AddItem();
        g.SetTextMatrix(r, 1, QString::number(i + 1));
        if (marks[i].toInt() == 1)
            GridSetRowMark(&g, r, 1);
    }
}

QString marksOf(db::Connection& c, const QString& table = QStringLiteral("M"))
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select MarkF From ") + table + QStringLiteral(" Order By ID"));
    if (!rs)
        return c.LastError();
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("MarkF"));
    return out.join(QLatin1Char(','));
}

QString pictures(const grid::GridModel& g)
{
    QString out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out += g.CellPicture(r, 0).isNull() ? QLatin1Char('-') : QLatin1Char('*');
    return out;
}

// Puts the sort columns (key, SqlNo, SortMode) of the test grid type into
// GridDisp of the system database, replacing earlier ones.
void setSortColumns(const QList<std::tuple<QString, int, QString>>& cols)
{
    db::Connection* sys = gDbSys();
    QVERIFY(sys->Execute(QStringLiteral("Delete From GridDisp Where GridType=?"), {kType}));
    int order = 0;
    for (const auto& [key, sqlNo, mode] : cols)
        QVERIFY(sys->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width, SqlNo, SortMode) "
                                            "Values (?, ?, ?, ?, 1000, ?, ?)"),
                             {kType, ++order, key, key, sqlNo, mode.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(mode)}));
}

} // namespace

class TstGridMarks : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        SoftParm().SoftID = 0;
        QVERIFY(OpenDbSys());
        QVERIFY(gDbSys()->Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows) Values (?, 0, 1)"), {kType}));
        InitGridDispFromDB();
        QVERIFY(gGridDisps() && gGridDisps()->ByType(kType));
        ClearGridOrderByCache();
    }
    void cleanup()
    {
        ClearGridOrderByCache();
        CloseSysDbs();
        m_folder.reset();
    }

    // Each selected row flips on its own; empty and odd values become 1.
    void markingFlipsEachSelectedRecord_data() { dbtest::AddKindRows(); }
    void markingFlipsEachSelectedRecord()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        grid::GridModel g;
        makeMarked(*c, {1, 0, QVariant(), 5, 1}, g);
        QCOMPARE(pictures(g), QStringLiteral("*---*"));
        g.Select(1, 1, 4);
        GridMarkSelRows(&g, c, QStringLiteral("M"));
        QCOMPARE(marksOf(*c), QStringLiteral("0,1,1,1,1"));
        QCOMPARE(pictures(g), QStringLiteral("-****"));

        // The grid's Tag names the table when none is passed; a row whose
        // record is gone keeps its picture, the others still flip.
        g.SetTag(QStringLiteral("M"));
        QVERIFY(c->Execute(QStringLiteral("Delete From M Where ID=2")));
        g.Select(1, 1, 2);
        GridMarkSelRows(&g, c, QString());
        QCOMPARE(marksOf(*c), QStringLiteral("1,1,1,1"));
        QCOMPARE(pictures(g), QStringLiteral("*****"));

        // Rows without a whole-number ID (a totals row) are passed over.
        const int totals = g.AddItem();
        g.SetTextMatrix(totals, 1, QStringLiteral("合计："));
        g.Select(4, 1, totals);
        GridMarkSelRows(&g, c, QStringLiteral("M"));
        QCOMPARE(marksOf(*c), QStringLiteral("1,1,0,0"));
    }

    // A grid set up by its grid type carries the type in its Tag: the mark
    // commands without a table name then work on the grid type's table.
    void gridTypeInTheTagNamesItsTable_data() { dbtest::AddKindRows(); }
    void gridTypeInTheTagNamesItsTable()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update GridList Set TblName='M' Where GridType=?"), {kType}));
        grid::GridModel g;
        makeMarked(*c, {0, 1, 0}, g);
        g.SetTag(QString::number(kType));
        g.Select(1, 1, 2);
        GridMarkSelRows(&g, c, QString());
        QCOMPARE(marksOf(*c), QStringLiteral("1,0,0"));
        QCOMPARE(pictures(g), QStringLiteral("*--"));
        GridClearMark(&g, c, QString());
        QCOMPARE(marksOf(*c), QStringLiteral("0,0,0"));
        QCOMPARE(pictures(g), QStringLiteral("---"));
    }

    void tablesWithoutMarksAndEmptyGridsAreLeftAlone_data() { dbtest::AddKindRows(); }
    void tablesWithoutMarksAndEmptyGridsAreLeftAlone()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("Create Table N (ID int primary key, Name varchar(10))")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into N (ID, Name) Values (1, 'a')")));
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(2);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetTextMatrix(1, 1, QStringLiteral("1"));
        g.Select(1, 1);
        GridMarkSelRows(&g, c, QStringLiteral("N"));
        QCOMPARE(pictures(g), QStringLiteral("-"));

        // Only fixed rows: not even the UPDATE runs.
        grid::GridModel empty;
        makeMarked(*c, {1, 1}, empty);
        empty.SetRows(1);
        GridClearMark(&empty, c, QStringLiteral("M"));
        QCOMPARE(marksOf(*c), QStringLiteral("1,1"));
        GridMarkSelRows(&empty, c, QStringLiteral("M"));
        QCOMPARE(marksOf(*c), QStringLiteral("1,1"));
    }

    // Clearing unmarks every record of the table, also those not shown.
    void clearingUnmarksTheWholeTable_data() { dbtest::AddKindRows(); }
    void clearingUnmarksTheWholeTable()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        grid::GridModel g;
        makeMarked(*c, {1, 0, 1, 1}, g);
        g.RemoveItem(4); // the grid shows a part of the table
        GridClearMark(&g, c, QStringLiteral("M"));
        QCOMPARE(pictures(g), QStringLiteral("---"));
        QCOMPARE(marksOf(*c), QStringLiteral("0,0,0,0"));
    }

    void goingToMarkedRowsStopsAtTheEnds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("to");
        // marks on rows 2 and 5 of rows 1..6
        QTest::newRow("next from 1") << 1 << 2 << 2;
        QTest::newRow("next from 2") << 2 << 2 << 5;
        QTest::newRow("next from the last mark") << 5 << 2 << 5;
        QTest::newRow("previous from 6") << 6 << 1 << 5;
        QTest::newRow("previous from 2") << 2 << 1 << 2;
        QTest::newRow("previous from the first row") << 1 << 1 << 1;
        QTest::newRow("next from the caption row") << 0 << 2 << 0;
        QTest::newRow("other direction") << 1 << 3 << 1;
    }
    void goingToMarkedRowsStopsAtTheEnds()
    {
        QFETCH(int, from);
        QFETCH(int, direction);
        QFETCH(int, to);
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(7);
        GridSetRowMark(&g, 2, 1);
        GridSetRowMark(&g, 5, 1);
        g.SetRow(from);
        GridGotoMarkRow(&g, direction);
        QCOMPARE(g.Row(), to);
    }

    void sortClauseFollowsTheColumnDefinitions_data()
    {
        QTest::addColumn<SortCols>("cols");
        QTest::addColumn<bool>("dft");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("clause");
        using L = SortCols;
        const L three{{"Name", 3, {}}, {"Code", 1, "Asc"}, {"Other", 0, "Desc"}, {"BillDate", 2, "Desc"}};
        QTest::newRow("SqlNo order, modes") << three << false << QString() << QStringLiteral(" Order By Code Asc,BillDate Desc,Name");
        QTest::newRow("with prefix") << three << true << QStringLiteral("a")
                                     << QStringLiteral(" Order By a.Code Asc,a.BillDate Desc,a.Name");
        QTest::newRow("none, default") << L{{"Code", 0, "Asc"}} << true << QString() << QStringLiteral(" Order By ID");
        QTest::newRow("none, default, prefix") << L{} << true << QStringLiteral("t") << QStringLiteral(" Order By t.ID");
        QTest::newRow("none, no default") << L{{"Code", 0, "Asc"}} << false << QString() << QString();
    }
    void sortClauseFollowsTheColumnDefinitions()
    {
        QFETCH(SortCols, cols);
        QFETCH(bool, dft);
        QFETCH(QString, prefix);
        QFETCH(QString, clause);
        setSortColumns(cols);
        QCOMPARE(GridGetOrderBy(kType, dft, prefix), clause);
        // Kept without prefix: a second call with another prefix writes its own.
        if (!clause.isEmpty() && !clause.contains(QStringLiteral("ID")))
            QCOMPARE(GridGetOrderBy(kType, dft, QStringLiteral("z")).count(QStringLiteral("z.")), 3);
    }

    // The list is kept until the definitions are rebuilt or another set opens.
    void sortListIsKeptUntilASetOpens()
    {
        setSortColumns({{"Code", 1, "Asc"}});
        QCOMPARE(GridGetOrderBy(kType), QStringLiteral(" Order By Code Asc"));
        QCOMPARE(gGridDisps()->ByType(kType)->SearchSqlString(), QStringLiteral("Code Asc,"));
        setSortColumns({{"Name", 1, "Desc"}});
        QCOMPARE(GridGetOrderBy(kType), QStringLiteral(" Order By Code Asc"));
        emit CurrentSession().SetOpened();
        QCOMPARE(GridGetOrderBy(kType), QStringLiteral(" Order By Name Desc"));
        setSortColumns({{"ID", 1, {}}});
        ClearGridOrderByCache();
        QCOMPARE(GridGetOrderBy(kType, false, QStringLiteral("x")), QStringLiteral(" Order By x.ID"));
        // A grid type outside the cache is read every time and never kept.
        QCOMPARE(GridGetOrderBy(99999, true), QStringLiteral(" Order By ID"));
    }
};

QTEST_MAIN(TstGridMarks)
#include "tst_gridmarks.moc"

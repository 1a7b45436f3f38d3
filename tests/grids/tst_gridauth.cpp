// Approval columns on the grid model, and rows coloured after the colours of
// classification entries, on a set of each kind.
#include "TestSupport.h"
#include "GridFixture.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridAuth.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include <QTest>

namespace {

const QString CR(QChar(13));

// A grid with column 0 and the columns A and B, fixedRows header rows and
// the given data rows (texts of A, B).
void makeGrid(grid::GridModel& g, int fixedRows, const QList<QStringList>& rows = {})
{
    g.SetCols(3);
    g.SetFixedCols(1);
    g.SetRows(fixedRows);
    g.SetFixedRows(fixedRows);
    g.SetColKey(1, QStringLiteral("A"));
    g.SetColKey(2, QStringLiteral("B"));
    for (int r = 0; r < fixedRows; ++r) {
        g.SetTextMatrix(r, 1, QStringLiteral("a"));
        g.SetTextMatrix(r, 2, QStringLiteral("b"));
    }
    for (const QStringList& texts : rows)
        g.AddItem(QStringLiteral("\t") + texts.join(QLatin1Char('\t')));
}

QStringList keys(const grid::GridModel& g)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.ColKey(c);
    return out;
}

} // namespace

class TstGridAuth : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // A set of that kind with two colour lists: Color (红 255, 绿 0 = no
    // colour, 红 again 99 = not counted, 蓝 16711680) and Grade (A 65280).
    db::Connection* openSet(int kind)
    {
        auto c = m_scratch.make(kind);
        if (!c)
            return nullptr;
        db::Connection* raw = c.get();
        CurrentSession().DbRef() = std::move(c);
        const QStringList sql = {
            QStringLiteral("CREATE TABLE Pub_TypeList (ID INTEGER, Code VARCHAR(50))"),
            QStringLiteral("CREATE TABLE Pub_TypeDetail (ID INTEGER, ObjID INTEGER, OrderNo INTEGER, Name VARCHAR(50), BackColor INTEGER)"),
            QStringLiteral("INSERT INTO Pub_TypeList VALUES (1, 'Color')"),
            QStringLiteral("INSERT INTO Pub_TypeList VALUES (2, 'Grade')"),
            QStringLiteral("INSERT INTO Pub_TypeDetail VALUES (1, 1, 1, '红', 255)"),
            QStringLiteral("INSERT INTO Pub_TypeDetail VALUES (2, 1, 2, '绿', 0)"),
            QStringLiteral("INSERT INTO Pub_TypeDetail VALUES (3, 1, 4, '红', 99)"),
            QStringLiteral("INSERT INTO Pub_TypeDetail VALUES (4, 1, 3, '蓝', 16711680)"),
            QStringLiteral("INSERT INTO Pub_TypeDetail VALUES (5, 2, 1, 'A', 65280)"),
            QStringLiteral("INSERT INTO Pub_TypeDetail VALUES (6, 2, 2, 'S', -2147483643)"), // the window background
        };
        for (const QString& s : sql)
            if (!raw->Execute(s)) {
                QTest::qFail(qPrintable(raw->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
        return raw;
    }

    // Colour-marked definitions of grid type 9140 in the system database.
    void markColumns(const QStringList& keyList)
    {
        db::Connection& sys = *gDbSys();
        int order = 0;
        for (const QString& key : keyList) {
            ++order;
            QVERIFY2(sys.Execute(QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, FlagC) Values (?, 9140, ?, ?, ?, 1)"),
                                 QVariantList{127000 + order, order, key, key}),
                     qPrintable(sys.LastError()));
        }
        // A column of another grid type and an unmarked one are not read.
        QVERIFY(sys.Execute(QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key], FlagC) Values (127090, 9141, 1, 'B', 1)")));
        QVERIFY(sys.Execute(QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key], FlagC) Values (127091, 9140, 9, 'Other', 0)")));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        SoftParm().SoftID = 0;
        QVERIFY(OpenDbSys());
        ClearDicColorCache();
    }
    void cleanup()
    {
        ClearDicColorCache();
        CurrentSession().Reset();
        CloseSysDbs();
        m_folder.reset();
    }

    // Order, captions in every fixed row, data types, merges and the hidden lock column.
    void addsApprovalColumns_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("review") << 1 << 1
                                << QStringList{"", "@IsLock", "@AuthPass", "@AuthNoPass", "@AuthNote", "A", "B"};
        QTest::newRow("submit") << 2 << 1 << QStringList{"", "@IsLock", "@AuthSubmit", "A", "B"};
        QTest::newRow("mode 0 submits too, two header rows") << 0 << 2 << QStringList{"", "@IsLock", "@AuthSubmit", "A", "B"};
        QTest::newRow("review, two header rows")
            << 1 << 2 << QStringList{"", "@IsLock", "@AuthPass", "@AuthNoPass", "@AuthNote", "A", "B"};
    }
    void addsApprovalColumns()
    {
        QFETCH(int, mode);
        QFETCH(int, fixedRows);
        QFETCH(QStringList, order);
        grid::GridModel g;
        makeGrid(g, fixedRows, {{"x", "y"}});
        g.SetMergeCells(grid::mergeFixedOnly);
        GridAddAuthCols(&g, mode);
        QCOMPARE(keys(g), order);
        QCOMPARE(g.MergeCells(), int(grid::mergeFixedOnly)); // restored
        QVERIFY(g.Redraw());
        struct Expect {
            QString caption;
            int type;
            bool merge;
        };
        const QHash<QString, Expect> expect = {
            {"@AuthNote", {QStringLiteral("审核") + CR + QStringLiteral("建议"), grid::dtSingle, true}},
            {"@AuthNoPass", {QStringLiteral("审核") + CR + QStringLiteral("未通过"), grid::dtBoolean, false}},
            {"@AuthPass", {QStringLiteral("审核") + CR + QStringLiteral("通过"), grid::dtBoolean, true}},
            {"@AuthSubmit", {QStringLiteral("是否提交审核"), grid::dtBoolean, true}},
            {"@IsLock", {QStringLiteral("锁定"), grid::dtBoolean, true}},
        };
        for (int c = 1; c < g.Cols(); ++c) {
            const QString key = g.ColKey(c);
            if (!key.startsWith(QLatin1Char('@'))) {
                QVERIFY(!g.ColHidden(c));
                continue;
            }
            const Expect e = expect.value(key);
            for (int r = 0; r < fixedRows; ++r)
                QCOMPARE(g.TextMatrix(r, c), e.caption);
            QCOMPARE(g.TextMatrix(fixedRows, c), QString()); // data rows stay empty
            QCOMPARE(g.ColDataType(c), e.type);
            QCOMPARE(g.MergeCol(c), e.merge);
            QCOMPARE(g.ColAlignment(c), int(grid::alCenterCenter));
            QCOMPARE(g.ColHidden(c), key == QLatin1String("@IsLock"));
        }
        QCOMPARE(g.ColWidth(g.ColIndex(QStringLiteral("@IsLock"))), 1);
        // The old columns kept their cells.
        QCOMPARE(g.TextMatrix(fixedRows, g.ColIndex(QStringLiteral("A"))), QStringLiteral("x"));

        // A second call without a new set-up adds a second set.
        const int before = g.Cols();
        GridAddAuthCols(&g, mode);
        QCOMPARE(g.Cols(), before + (mode == 1 ? 4 : 2));
        QCOMPARE(g.ColKey(1), QStringLiteral("@IsLock"));
    }

    void showsAndHidesTheSubmitColumn()
    {
        grid::GridModel g;
        makeGrid(g, 1);
        GridShowAuthSubmit(&g, true); // no submission column: nothing happens
        QCOMPARE(keys(g), (QStringList{"", "A", "B"}));
        QVERIFY(!g.ColHidden(1) && !g.ColHidden(2));

        GridAddAuthCols(&g, 2);
        const int c = g.ColIndex(QStringLiteral("@AuthSubmit"));
        GridShowAuthSubmit(&g, true);
        QVERIFY(g.ColHidden(c));
        GridShowAuthSubmit(&g, false);
        QVERIFY(!g.ColHidden(c));

        // A submission column at position 0 is not the one the call means.
        grid::GridModel h;
        makeGrid(h, 1);
        h.SetColKey(0, QStringLiteral("@AuthSubmit"));
        GridShowAuthSubmit(&h, true);
        QVERIFY(!h.ColHidden(0));
    }

    void dictionaryOfAList_data() { dbtest::AddKindRows(); }
    void dictionaryOfAList()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        QVERIFY(openSet(kind));
        const auto dict = GetDicColorKey(QStringLiteral("Color"));
        QVERIFY(dict);
        // No colour 0, the first 红 by OrderNo, keys with "K".
        QCOMPARE(dict->Keys(), (QStringList{"红K", "蓝K"}));
        QCOMPARE(dict->Item(QStringLiteral("红K"))->Value, 255.0);
        QCOMPARE(dict->Item(QStringLiteral("红K"))->Key, QStringLiteral("红K"));
        QCOMPARE(dict->Item(QStringLiteral("蓝K"))->Value, 16711680.0);
        // A system colour stored signed comes back as the colour number.
        QCOMPARE(GetDicColorKey(QStringLiteral("Grade"))->Item(QStringLiteral("SK"))->Value, double(0x80000005LL));
        // Cached: the same dictionary, even after the entries changed.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Pub_TypeDetail Set BackColor = 1 Where ID = 1")));
        QCOMPARE(GetDicColorKey(QStringLiteral("Color")), dict);
        // A code with a quote is a value, not a piece of the statement.
        const auto odd = GetDicColorKey(QStringLiteral("x' Or '1'='1"));
        QVERIFY(odd);
        QCOMPARE(odd->Count(), 0);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // Another set opened, or the set closed, empties the cache: the new
    // set's colours show.
    void cacheFollowsTheOpenSet()
    {
        QVERIFY(openSet(db::KindFile));
        QCOMPARE(GetDicColorKey(QStringLiteral("Color"))->Item(QStringLiteral("红K"))->Value, 255.0);
        QCOMPARE(DicColorCacheCount(), 1);
        QVERIFY(openSet(db::KindFile)); // a second set, where 红 has another colour
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Pub_TypeDetail Set BackColor = 4 Where ID = 1")));
        CurrentSession().AnnounceOpened();
        QCOMPARE(DicColorCacheCount(), 0);
        QCOMPARE(GetDicColorKey(QStringLiteral("Color"))->Item(QStringLiteral("红K"))->Value, 4.0);
        CurrentSession().CloseSet();
        QCOMPARE(DicColorCacheCount(), 0);
    }

    // A failure gives nothing, is logged and is not cached.
    void dictionaryFailureGivesNothing()
    {
        QVERIFY(!GetDicColorKey(QStringLiteral("Color"))); // no set open
        QCOMPARE(DicColorCacheCount(), 0);
        auto c = m_scratch.make(db::KindFile); // a set without the list tables
        QVERIFY(c);
        db::Connection* raw = c.get();
        CurrentSession().DbRef() = std::move(c);
        QVERIFY(!GetDicColorKey(QStringLiteral("Color")));
        QCOMPARE(DicColorCacheCount(), 0);
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 2);
        QVERIFY(log.last().contains(QStringLiteral("mdlGridEx")));
        QVERIFY(log.last().contains(QStringLiteral("GetDicColorKey")));
        // Once the tables exist, the next call reads them.
        QVERIFY(raw->Execute(QStringLiteral("CREATE TABLE Pub_TypeList (ID INTEGER, Code VARCHAR(50))")));
        QVERIFY(raw->Execute(QStringLiteral("CREATE TABLE Pub_TypeDetail (ID INTEGER, ObjID INTEGER, OrderNo INTEGER, Name VARCHAR(50), BackColor INTEGER)")));
        QVERIFY(GetDicColorKey(QStringLiteral("Color")));
        QCOMPARE(DicColorCacheCount(), 1);
    }

    // Rows take the colour of their cell's entry across the non-fixed columns.
    void coloursRowsByMarkedColumns_data()
    {
        QTest::addColumn<QStringList>("marked"); // colour-marked keys, in definition order
        QTest::addColumn<QList<qint64>>("colours"); // per data row, -1: unchanged
        // Data rows (A, B): 红/A, 绿/A, 蓝/x, 黄/y, 红/S.
        QTest::newRow("one column") << QStringList{"Color"} << QList<qint64>{255, -1, 16711680, -1, 255};
        QTest::newRow("two columns: the later wins")
            << QStringList{"Color", "Grade"} << QList<qint64>{65280, 65280, 16711680, -1, 0x80000005LL};
        QTest::newRow("a column the grid lacks stops the colouring")
            << QStringList{"Missing", "Color"} << QList<qint64>{-1, -1, -1, -1, -1};
        QTest::newRow("after a coloured column, a missing one stops the rest")
            << QStringList{"Color", "Missing", "Grade"} << QList<qint64>{255, -1, 16711680, -1, 255};
    }
    void coloursRowsByMarkedColumns()
    {
        QFETCH(QStringList, marked);
        QFETCH(QList<qint64>, colours);
        QVERIFY(openSet(db::KindFile));
        markColumns(marked);
        grid::GridModel g;
        makeGrid(g, 1, {{"红", "A"}, {"绿", "A"}, {"蓝", "x"}, {"黄", "y"}, {"红", "S"}});
        g.SetColKey(1, QStringLiteral("Color"));
        g.SetColKey(2, QStringLiteral("Grade"));
        g.SetCols(4); // a third column is coloured too
        GridSetColor(&g, 9140);
        QVERIFY(g.Redraw());
        for (int i = 0; i < colours.size(); ++i) {
            const int r = g.FixedRows() + i;
            for (int c = 0; c < g.Cols(); ++c) {
                const bool coloured = colours[i] >= 0 && c >= g.FixedCols();
                QVERIFY2(g.HasCellBackColor(r, c) == coloured, qPrintable(QStringLiteral("row %1 col %2").arg(r).arg(c)));
                if (coloured)
                    QCOMPARE(g.CellBackColor(r, c), colours[i]);
            }
        }
        QVERIFY(!g.HasCellBackColor(0, 1)); // the header keeps its colour
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A grid type without marked columns, and no set at all: nothing is
    // coloured; the missing set is logged by the dictionary.
    void colouringWithoutColoursChangesNothing()
    {
        grid::GridModel g;
        makeGrid(g, 1, {{"红", "A"}});
        g.SetColKey(1, QStringLiteral("Color"));
        GridSetColor(&g, 9140); // no definitions
        QVERIFY(!g.HasCellBackColor(1, 1));
        QVERIFY(m_folder->logLines().isEmpty());
        markColumns({"Color"});
        GridSetColor(&g, 9140); // no set open: the dictionary fails
        QVERIFY(!g.HasCellBackColor(1, 1));
        QCOMPARE(m_folder->logLines().size(), 1);
        QVERIFY(m_folder->logLines().first().contains(QStringLiteral("GetDicColorKey")));
    }
};

QTEST_GUILESS_MAIN(TstGridAuth)
#include "tst_gridauth.moc"

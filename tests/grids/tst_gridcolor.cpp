// Row colour settings on the colour grid: filling from the saved colours,
// picking a colour, saving and the default colours, on a set of each kind.
#include "ColorFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

using colortest::Env;

namespace {
constexpr qint64 kWindow = 0x80000005LL;

void makeColorGrid(grid::GridModel& g)
{
    InitColorGrid(&g);
}
} // namespace

class TstGridColor : public QObject {
    Q_OBJECT
private slots:
    // The grid shows the saved colours of the set; saving it untouched
    // changes nothing in the table.
    void showsSavedColoursAndSavesThemBack_data() { dbtest::AddKindRows(); }
    void showsSavedColoursAndSavesThemBack()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        Env env;
        db::Connection* c = env.openSet(kind);
        QVERIFY(c);
        grid::GridModel g;
        makeColorGrid(g);
        QCOMPARE(g.ColKey(3), QStringLiteral("ForeColor"));
        QCOMPARE(g.TextMatrix(0, 4), QStringLiteral("背景颜色"));
        QVERIFY(g.ColHidden(5));
        g.SetRows(4); // stale rows go
        InitSetting(&g);
        QCOMPARE(g.Rows(), 4);
        const QList<colortest::Row> rows = colortest::Rows();
        for (int i = 0; i < rows.size(); ++i) {
            const int r = 1 + i;
            const qint64 fore = ColorFromStored(rows[i].fore), back = ColorFromStored(rows[i].back);
            QCOMPARE(g.RowData(r).toInt(), rows[i].id);
            QCOMPARE(g.RowOutlineLevel(r), rows[i].level);
            QVERIFY(g.IsSubtotal(r));
            QCOMPARE(g.TextMatrix(r, 1), rows[i].name1);
            QCOMPARE(g.TextMatrix(r, 2), rows[i].name);
            for (int col : {1, 2}) {
                QCOMPARE(g.CellForeColor(r, col), fore);
                QCOMPARE(g.CellBackColor(r, col), back);
            }
            QCOMPARE(g.CellBackColor(r, 3), fore);
            QCOMPARE(g.CellBackColor(r, 4), back);
            QCOMPARE(gForeColors()(rows[i].id), fore);
            QCOMPARE(gBackColors()(rows[i].id), back);
        }
        QCOMPARE(gBackColors()(3), kWindow);
        const auto before = Env::Table(c);
        QVERIFY(SaveColorSetting(&g).ok);
        QCOMPARE(Env::Table(c), before);
        QCOMPARE(GetRegSetting(QString::fromLatin1(ObjBackColorSetting)).toLongLong(), 0x8000000CLL);
        QVERIFY(env.folder().logLines().isEmpty());
    }

    // Picking in each swatch column, and cancelling.
    void picksAColour_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("title");
        QTest::newRow("fore colour") << 3 << QStringLiteral("字体颜色");
        QTest::newRow("back colour") << 4 << QStringLiteral("背景颜色");
    }
    void picksAColour()
    {
        QFETCH(int, col);
        QFETCH(QString, title);
        Env env;
        QVERIFY(env.openSet(db::KindFile));
        grid::GridModel g;
        makeColorGrid(g);
        InitSetting(&g);
        const int r = 2; // ID 2: fore 255, back white
        ui::ScriptedDialogsScope dialogs;
        qint64 chosen = 0;
        dialogs->QueueCancel();
        PickCellColor(&g, r, col, &chosen);
        QCOMPARE(chosen, qint64(0));
        QCOMPARE(g.CellForeColor(r, 1), qint64(255));
        QCOMPARE(g.CellBackColor(r, col), col == 3 ? qint64(255) : qint64(16777215));

        dialogs->QueueColor(0x123456);
        PickCellColor(&g, r, col, &chosen);
        QCOMPARE(dialogs->shown().size(), 2);
        QCOMPARE(dialogs->shown().last().kind, QStringLiteral("color"));
        QCOMPARE(dialogs->shown().last().text, title);
        QCOMPARE(dialogs->shown().last().detail, QString::number(col == 3 ? 255 : 16777215)); // starts at the swatch
        QCOMPARE(chosen, qint64(0x123456));
        QCOMPARE(g.CellBackColor(r, col), qint64(0x123456));
        for (int c : {1, 2}) {
            QCOMPARE(g.CellForeColor(r, c), col == 3 ? qint64(0x123456) : qint64(255));
            QCOMPARE(g.CellBackColor(r, c), col == 4 ? qint64(0x123456) : qint64(16777215));
        }
        // A row that does not exist: nothing happens, nothing is asked.
        chosen = 7;
        PickCellColor(&g, 99, col, &chosen);
        QCOMPARE(chosen, qint64(7));
        QCOMPARE(dialogs->shown().size(), 2);
        QVERIFY(dialogs->problems().isEmpty());
    }

    // A changed row is written for its ID and the product's owner only,
    // with system colours stored signed; the arrays follow.
    void savesChangedColours_data() { dbtest::AddKindRows(); }
    void savesChangedColours()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        Env env;
        db::Connection* c = env.openSet(kind);
        QVERIFY(c);
        grid::GridModel g;
        makeColorGrid(g);
        InitSetting(&g);
        g.SetCell(grid::cpForeColor, qint64(0x80000008LL), 3, 1, 3, 2);
        g.SetCell(grid::cpBackColor, qint64(0xABCDEF), 3, 1, 3, 2);
        g.SetBackColorBkg(0x00FF00);
        QVERIFY(SaveColorSetting(&g).ok);
        auto table = Env::Table(c);
        QCOMPARE(table.value({3, 5}), (QPair<qint64, qint64>(ColorToStored(0x80000008LL), 0xABCDEF)));
        QCOMPARE(table.value({2, 5}), (QPair<qint64, qint64>(255, 16777215)));
        QCOMPARE(table.value({1, 6}), (QPair<qint64, qint64>(7, 7))); // another owner's row stays
        QCOMPARE(gForeColors()(3), qint64(0x80000008LL));
        QCOMPARE(gBackColors()(3), qint64(0xABCDEF));
        QCOMPARE(GetRegSetting(QString::fromLatin1(ObjBackColorSetting)).toLongLong(), 0x00FF00LL);

        // Read again from the table (another set opened and this one back):
        // the saved colours show.
        CurrentSession().AnnounceOpened();
        grid::GridModel again;
        makeColorGrid(again);
        InitSetting(&again);
        QCOMPARE(again.CellForeColor(3, 1), qint64(0x80000008LL));
        QCOMPARE(again.CellBackColor(3, 4), qint64(0xABCDEF));
    }

    // Owner 0: the grid stays empty; saving runs no update but still stores
    // the background.
    void noOwnerLeavesTheGridEmpty()
    {
        Env env;
        db::Connection* c = env.openSet(db::KindFile);
        QVERIFY(c);
        SoftParm().ColorObjID = 0;
        grid::GridModel g;
        makeColorGrid(g);
        g.SetRows(3);
        InitSetting(&g);
        QCOMPARE(g.Rows(), 1);
        const auto before = Env::Table(c);
        g.SetBackColorBkg(0x0000FF);
        QVERIFY(SaveColorSetting(&g).ok);
        QCOMPARE(Env::Table(c), before);
        QCOMPARE(GetRegSetting(QString::fromLatin1(ObjBackColorSetting)).toLongLong(), 0x0000FFLL);
    }

    // An ID outside -1 to 20 ends the filling, logged; the rows before stay.
    // Saving such a row still writes it, only the arrays skip it.
    void idOutsideTheArraysEndsTheFilling()
    {
        Env env;
        db::Connection* c = env.openSet(db::KindFile);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("Update Sys_Color Set OrderNo = 10 Where ID = 3")));
        Env::insert(c, {21, 0, QStringLiteral("越界"), QString(), 1, 1}, 5, 5);
        grid::GridModel g;
        makeColorGrid(g);
        InitSetting(&g);
        QCOMPARE(g.Rows(), 3); // IDs 1 and 2; ID 3 comes after the bad row
        QVERIFY(g.IsSubtotal(1) && g.IsSubtotal(2));
        const QStringList log = env.folder().logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().contains(QStringLiteral("mdlColor")));
        QVERIFY(log.first().contains(QStringLiteral("InitSetting")));
        QVERIFY(log.first().contains(QStringLiteral("(ndParent)")));

        g.SetRows(g.Rows() + 1);
        g.SetRowData(3, 21);
        g.SetCell(grid::cpForeColor, qint64(77), 3, 1);
        g.SetCell(grid::cpBackColor, qint64(88), 3, 1);
        QVERIFY(SaveColorSetting(&g).ok);
        QCOMPARE(Env::Table(c).value({21, 5}), (QPair<qint64, qint64>(77, 88)));
    }

    // Defaults from SysInfo.ini: entries 0 to 10, the window background,
    // fore colour 0 in the grid; cells' back colours and the table stay.
    void resetsToTheDefaultColours_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<qint64>("fore");
        QTest::addColumn<qint64>("back");
        QTest::newRow("both keys") << QByteArray("[Color]\r\nForeColor=255\r\nBackColor=16777215\r\n") << qint64(255)
                                   << qint64(16777215);
        QTest::newRow("missing keys count 0") << QByteArray("[SysInfo]\r\nRunInfo=0\r\n") << qint64(0) << qint64(0);
        QTest::newRow("signed system colour") << QByteArray("[Color]\r\nBackColor=-2147483643\r\n") << qint64(0) << kWindow;
    }
    void resetsToTheDefaultColours()
    {
        QFETCH(QByteArray, ini);
        QFETCH(qint64, fore);
        QFETCH(qint64, back);
        Env env;
        env.folder().write(QStringLiteral("SysInfo.ini"), ini);
        db::Connection* c = env.openSet(db::KindFile);
        QVERIFY(c);
        grid::GridModel g;
        makeColorGrid(g);
        InitSetting(&g);
        gForeColors()(-1) = 5;
        gBackColors()(11) = 6;
        g.SetBackColorBkg(0x00FF00);
        const auto before = Env::Table(c);
        ResetColorSetting(&g);
        for (int i = 0; i <= 10; ++i) {
            QCOMPARE(gForeColors()(i), fore);
            QCOMPARE(gBackColors()(i), back);
        }
        QCOMPARE(gForeColors()(-1), qint64(5));
        QCOMPARE(gBackColors()(11), qint64(6));
        QCOMPARE(g.BackColorBkg(), kWindow);
        for (int r = 1; r < g.Rows(); ++r) {
            QCOMPARE(g.CellForeColor(r, 1), qint64(0));
            QCOMPARE(g.CellForeColor(r, 2), qint64(0));
        }
        QCOMPARE(g.CellBackColor(2, 3), qint64(255)); // the swatch stays until saved
        QCOMPARE(Env::Table(c), before);
    }

    // The arrays belong to the open set: another set shows its own colours,
    // and a change of the product's colour owner reads them again.
    void arraysFollowTheSetAndTheProduct()
    {
        Env env;
        db::Connection* first = env.openSet(db::KindFile);
        QVERIFY(first);
        QCOMPARE(gForeColors()(2), qint64(255));
        gForeColors()(2) = 1234; // in force, not saved
        QVERIFY(first->Execute(QStringLiteral("Update Sys_Color Set ForeColor = 99 Where ID = 2")));
        QCOMPARE(gForeColors()(2), qint64(1234));
        CurrentSession().AnnounceOpened();
        QCOMPARE(gForeColors()(2), qint64(99));
        SoftParm().ColorObjID = 6;
        QCOMPARE(gForeColors()(1), qint64(7));
        QCOMPARE(gForeColors()(2), qint64(0));
        CurrentSession().CloseSet();
        QCOMPARE(gForeColors()(1), qint64(0));
        QVERIFY_THROWS_EXCEPTION(rt::Error, gForeColors()(21));
        QVERIFY_THROWS_EXCEPTION(rt::Error, gBackColors()(-2));
    }

    void storedColourNumbers_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<qint64>("color");
        QTest::newRow("plain") << 16777215.0 << qint64(16777215);
        QTest::newRow("zero") << 0.0 << qint64(0);
        QTest::newRow("window background") << -2147483643.0 << kWindow;
        QTest::newRow("already unsigned") << 2147483653.0 << kWindow;
    }
    void storedColourNumbers()
    {
        QFETCH(double, stored);
        QFETCH(qint64, color);
        QCOMPARE(ColorFromStored(stored), color);
        QCOMPARE(ColorFromStored(double(ColorToStored(color))), color);
        QVERIFY(ColorToStored(color) >= -2147483648LL && ColorToStored(color) <= 2147483647LL);
    }
};

QTEST_GUILESS_MAIN(TstGridColor)
#include "tst_gridcolor.moc"

// Elastic panes without a display: sizes in twips by selector and index, how
// fixed and proportional panes share the container, collapsing and
// restoring, sizes kept as text and by name, and the operator's drags.
#include "platform/panes/Elastic.h"
#include "platform/panes/PaneErrors.h"
#include "RtErrorCheck.h"
#include <QSignalSpy>
#include <QTest>

using namespace panes;

Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QList<bool>)

namespace {

QList<int> colWidths(const ElasticModel& m)
{
    QList<int> w;
    for (int i = 0; i < m.GridCols(); ++i)
        w.append(m.ColWidth(i));
    return w;
}

} // namespace

class TestElastic : public QObject {
    Q_OBJECT
private slots:
    void sizesBeforeLayoutStandAsSet();
    void badArguments();
    void layout_data();
    void layout();
    void settingOneSizeShiftsTheProportionalOthers();
    void collapseAndRestore();
    void collapseInALaidOutContainerGivesTheSpaceAway();
    void storedPaneFlow();
    void sizesTextRoundTrip();
    void badSizesText_data();
    void badSizesText();
    void saveAndRestoreByName();
    void dragSplitter();
    void layoutEventOnExtentChange();
    void proportionsSurviveATinyExtent_data();
    void proportionsSurviveATinyExtent();
};

void TestElastic::sizesBeforeLayoutStandAsSet()
{
    ElasticModel m;
    m.SetGridRows(3);
    m.SetGridCols(2);
    m.SetSize(elcRowHeight, 2, 550);
    m.SetSize(elcColWidth, 0, 3000);
    QCOMPARE(m.Size(4, 2), 550);
    QCOMPARE(m.RowHeight(2), 550);
    QCOMPARE(m.Size(5, 0), 3000);
    QCOMPARE(m.ColWidth(0), 3000);
    QCOMPARE(m.ColWidth(1), 1500); // the default of a new pane
    // Growing the grid gives the new panes the mean open size.
    m.SetGridCols(3);
    QCOMPARE(m.ColWidth(2), 2250);
    // Shrinking drops the last panes.
    m.SetGridRows(1);
    QCOMPARE(m.GridRows(), 1);
    QVERIFY_RT_ERROR(m.RowHeight(1), rt::errBadIndex);
}

void TestElastic::badArguments()
{
    ElasticModel m;
    m.SetGridCols(2);
    QVERIFY_RT_ERROR(m.Size(3, 0), rt::errInvalidCall);
    QVERIFY_RT_ERROR(m.SetSize(6, 0, 100), rt::errInvalidCall);
    QVERIFY_RT_ERROR(m.Size(5, 2), rt::errBadIndex);
    QVERIFY_RT_ERROR(m.Size(5, -1), rt::errBadIndex);
    QVERIFY_RT_ERROR(m.SetSize(5, 0, -5), errInvalidPropertyValue);
    QVERIFY_RT_ERROR(m.SetGridRows(0), errInvalidPropertyValue);
    QVERIFY_RT_ERROR(m.SetAlign(6), errInvalidPropertyValue);
    QCOMPARE(m.ColWidth(0), 1500);
}

void TestElastic::layout_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<bool>>("fixed");
    QTest::addColumn<int>("first");  // extent at the first layout
    QTest::addColumn<QList<int>>("afterFirst");
    QTest::addColumn<int>("second"); // extent after a resize
    QTest::addColumn<QList<int>>("afterSecond");

    // Gripper 60 twips between open panes.
    QTest::newRow("two proportional: the last takes the slack, then both scale")
        << QList<int>{3000, 1500} << QList<bool>{false, false} << 9060 << QList<int>{3000, 6000} << 18060
        << QList<int>{6000, 12000};
    QTest::newRow("fixed left column keeps its width")
        << QList<int>{3000, 1500} << QList<bool>{true, false} << 9060 << QList<int>{3000, 6000} << 18060
        << QList<int>{3000, 15000};
    QTest::newRow("fixed right column keeps its width")
        << QList<int>{1500, 2000} << QList<bool>{false, true} << 8060 << QList<int>{6000, 2000} << 4060
        << QList<int>{2000, 2000};
    QTest::newRow("a collapsed pane takes neither space nor gripper")
        << QList<int>{2000, 1, 1000} << QList<bool>{false, false, false} << 6060 << QList<int>{2000, 1, 4000}
        << 12060 << QList<int>{4000, 1, 8000};
    QTest::newRow("sizes too large for the first layout are scaled down")
        << QList<int>{6000, 3000} << QList<bool>{false, false} << 3060 << QList<int>{2000, 1000} << 6060
        << QList<int>{4000, 2000};
    QTest::newRow("fixed panes wider than the container leave the rest nothing")
        << QList<int>{5000, 1500} << QList<bool>{true, false} << 3060 << QList<int>{5000, 0} << 9060
        << QList<int>{5000, 4000};
}

void TestElastic::layout()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<bool>, fixed);
    QFETCH(int, first);
    QFETCH(QList<int>, afterFirst);
    QFETCH(int, second);
    QFETCH(QList<int>, afterSecond);

    ElasticModel m;
    m.SetGridCols(int(sizes.size()));
    for (int i = 0; i < sizes.size(); ++i) {
        m.SetColWidth(i, sizes[i]);
        m.SetFixed(elcColWidth, i, fixed[i]);
    }
    m.SetExtent(first, 3000);
    QCOMPARE(colWidths(m), afterFirst);
    m.SetExtent(second, 3000);
    QCOMPARE(colWidths(m), afterSecond);
}

void TestElastic::settingOneSizeShiftsTheProportionalOthers()
{
    ElasticModel m;
    m.SetGridCols(3);
    m.SetFixed(elcColWidth, 2, true);
    m.SetColWidth(2, 1000);
    m.SetExtent(10120, 3000); // 10000 for the panes
    QCOMPARE(colWidths(m), (QList<int>{1500, 7500, 1000}));
    m.SetColWidth(0, 4000);
    QCOMPARE(colWidths(m), (QList<int>{4000, 5000, 1000}));
    // The only proportional pane besides the one set has nothing to give.
    m.SetColWidth(0, 12000);
    QCOMPARE(colWidths(m), (QList<int>{12000, 0, 1000}));
    // A fixed pane set anew: the proportional ones absorb it.
    m.SetColWidth(0, 4000);
    m.SetColWidth(2, 2000);
    QCOMPARE(m.ColWidth(2), 2000);
    QCOMPARE(m.ColWidth(0) + m.ColWidth(1), 8000);
}

void TestElastic::collapseAndRestore()
{
    ElasticModel m;
    m.SetGridRows(3);
    m.SetRowHeight(1, 2400);
    QSignalSpy sizes(&m, &ElasticModel::SizesChanged);
    // A size of 1 collapses and remembers the open size.
    m.SetRowHeight(1, 1);
    QVERIFY(m.IsCollapsed(4, 1));
    QCOMPARE(m.RowHeight(1), 1);
    QCOMPARE(sizes.count(), 1);
    // Collapsing again changes nothing, nor does it lose the remembered size.
    m.Collapse(4, 1);
    QCOMPARE(m.RowHeight(1), 1);
    m.SetRowHeight(1, 0);
    m.Restore(4, 1);
    QVERIFY(!m.IsCollapsed(4, 1));
    QCOMPARE(m.RowHeight(1), 2400);
    // Restoring an open pane does nothing.
    m.Restore(4, 1);
    QCOMPARE(m.RowHeight(1), 2400);
    // Collapse gives 0; a size of 2 or more opens the pane again.
    m.Collapse(4, 0);
    QCOMPARE(m.RowHeight(0), 0);
    QVERIFY(m.IsCollapsed(4, 0));
    m.SetRowHeight(0, 700);
    QVERIFY(!m.IsCollapsed(4, 0));
    QCOMPARE(m.RowHeight(0), 700);
    // A pane collapsed before it ever had a size restores to the default.
    ElasticModel fresh;
    fresh.Collapse(elcColWidth, 0);
    fresh.Restore(elcColWidth, 0);
    QCOMPARE(fresh.ColWidth(0), 1500);
}

void TestElastic::collapseInALaidOutContainerGivesTheSpaceAway()
{
    ElasticModel m;
    m.SetGridCols(2);
    m.SetColWidth(0, 3000);
    m.SetExtent(9060, 3000);
    QCOMPARE(colWidths(m), (QList<int>{3000, 6000}));
    m.Collapse(elcColWidth, 0);
    // No gripper left: the second column has the whole width.
    QCOMPARE(colWidths(m), (QList<int>{0, 9060}));
    m.Restore(elcColWidth, 0);
    QCOMPARE(colWidths(m), (QList<int>{3000, 6000}));
}

// A pane restored from a stored row: state 1 sets the stored size, any other
// state collapses it; a size below 21 is not worth storing, so the open size
// a later restore needs stays with the pane.
void TestElastic::storedPaneFlow()
{
    ElasticModel m;
    m.SetGridCols(2);
    m.SetExtent(9060, 3000);
    const int stored = 2600;
    m.SetSize(elcColWidth, 0, stored);
    QCOMPARE(m.Size(elcColWidth, 0), stored);
    m.SetSize(elcColWidth, 0, 0); // state 0
    QVERIFY(m.IsCollapsed(elcColWidth, 0));
    QVERIFY(m.Size(elcColWidth, 0) < 21);
    m.Restore(elcColWidth, 0);
    QCOMPARE(m.Size(elcColWidth, 0), stored);
}

void TestElastic::sizesTextRoundTrip()
{
    ElasticModel m;
    m.SetGridRows(3);
    m.SetGridCols(2);
    m.SetRowHeight(0, 350);
    m.SetRowHeight(1, 2400);
    m.SetRowHeight(1, 1);
    m.SetColWidth(0, 3000);
    m.SetColWidth(1, 4500);
    const QString text = m.SizesText();
    QCOMPARE(text, QStringLiteral("Rows=350,1(2400),1500;Cols=3000,4500"));

    ElasticModel other;
    other.SetGridRows(3);
    other.SetGridCols(2);
    QVERIFY(other.SetSizesText(text));
    QCOMPARE(other.SizesText(), text);
    QVERIFY(other.IsCollapsed(4, 1));
    other.Restore(4, 1);
    QCOMPARE(other.RowHeight(1), 2400);

    // A text for more or fewer panes applies to the panes both have.
    ElasticModel small;
    QVERIFY(small.SetSizesText(QStringLiteral("Cols=2000,1000,500")));
    QCOMPARE(small.ColWidth(0), 2000);
    QVERIFY(small.SetSizesText(QStringLiteral("Rows=800")));
    QCOMPARE(small.RowHeight(0), 800);
    QCOMPARE(small.ColWidth(0), 2000);
}

void TestElastic::badSizesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("no name") << QStringLiteral("1500,1500");
    QTest::newRow("unknown name") << QStringLiteral("Widths=1500");
    QTest::newRow("not a number") << QStringLiteral("Cols=15a0");
    QTest::newRow("negative") << QStringLiteral("Cols=-1500");
    QTest::newRow("one bad entry of two parts") << QStringLiteral("Rows=100;Cols=1500,x");
    QTest::newRow("bad open size") << QStringLiteral("Cols=1(abc)");
    QTest::newRow("twice the same part") << QStringLiteral("Cols=100;Cols=200");
}

void TestElastic::badSizesText()
{
    QFETCH(QString, text);
    ElasticModel m;
    m.SetGridCols(2);
    m.SetColWidth(0, 2222);
    const QString before = m.SizesText();
    QVERIFY(!m.SetSizesText(text));
    QCOMPARE(m.SizesText(), before);
}

void TestElastic::saveAndRestoreByName()
{
    ElasticModel m;
    m.SetGridCols(2);
    m.SetColWidth(0, 3000);
    m.SaveSizes(QStringLiteral("dlgCustomerelcMain"));
    m.SetColWidth(0, 1);
    m.SaveSizes(QStringLiteral("collapsed"));
    QVERIFY(!m.RestoreSizes(QStringLiteral("never saved")));
    QCOMPARE(m.ColWidth(0), 1);
    QVERIFY(m.RestoreSizes(QStringLiteral("dlgCustomerelcMain")));
    QCOMPARE(m.ColWidth(0), 3000);
    QVERIFY(!m.IsCollapsed(5, 0));
    QVERIFY(m.RestoreSizes(QStringLiteral("collapsed")));
    QVERIFY(m.IsCollapsed(5, 0));
    m.Restore(5, 0);
    QCOMPARE(m.ColWidth(0), 3000);
}

void TestElastic::dragSplitter()
{
    ElasticModel m;
    m.SetGridCols(3);
    m.SetExtent(9120, 3000); // 9000 for the panes; the last takes the slack
    QCOMPARE(colWidths(m), (QList<int>{1500, 1500, 6000}));
    QSignalSpy resized(&m, &ElasticModel::AfterUserResize);
    QSignalSpy layoutSpy(&m, &ElasticModel::Layout);
    m.DragSplitter(elcColWidth, 0, 2500);
    QCOMPARE(colWidths(m), (QList<int>{2500, 500, 6000}));
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized[0][0].toInt(), int(elcColWidth));
    QCOMPARE(resized[0][1].toInt(), 0);
    QCOMPARE(layoutSpy.count(), 0);
    // Past the neighbour's size: the neighbour closes, the sum stays.
    m.DragSplitter(elcColWidth, 1, 9999);
    QCOMPARE(colWidths(m), (QList<int>{2500, 6500, 0}));
    QVERIFY(m.IsCollapsed(elcColWidth, 2));
    m.DragSplitter(elcColWidth, 0, 0);
    QVERIFY(m.IsCollapsed(elcColWidth, 0));
    QCOMPARE(m.ColWidth(1), 9000);
    // There is no bar after the last pane.
    QVERIFY_RT_ERROR(m.DragSplitter(elcColWidth, 2, 100), rt::errBadIndex);

    // A collapsed pane between two open ones has no bar: the bar after the
    // first open pane moves against the next open one.
    m.SetGridCols(4);
    m.SetColWidth(0, 2000);
    m.Collapse(elcColWidth, 1);
    m.Collapse(elcColWidth, 2);
    const int pair = m.ColWidth(0) + m.ColWidth(3);
    m.DragSplitter(elcColWidth, 0, 1500);
    QCOMPARE(m.ColWidth(0), 1500);
    QCOMPARE(m.ColWidth(3), pair - 1500);
    QVERIFY(m.IsCollapsed(elcColWidth, 1));
    QVERIFY(m.IsCollapsed(elcColWidth, 2));
}

void TestElastic::layoutEventOnExtentChange()
{
    ElasticModel m;
    m.SetGridRows(2);
    int seen = -1;
    // A handler that sets sizes at the layout event, as the forms do.
    connect(&m, &ElasticModel::Layout, this, [&] {
        m.SetRowHeight(0, 350);
        seen = m.RowHeight(1);
    });
    QSignalSpy layoutSpy(&m, &ElasticModel::Layout);
    m.SetExtent(6000, 4410);
    QCOMPARE(layoutSpy.count(), 1);
    QCOMPARE(m.RowHeight(0), 350);
    QCOMPARE(seen, 4000);
    m.SetExtent(6000, 4410);
    QCOMPARE(layoutSpy.count(), 1);
    m.PerformLayout();
    QCOMPARE(layoutSpy.count(), 2);
}

// A container squeezed to almost nothing for a moment (a window made very
// small, a nested container during its first layouts) gets its proportions
// back when it grows again; many small resizes do not drift them.
void TestElastic::proportionsSurviveATinyExtent_data()
{
    QTest::addColumn<QList<int>>("tiny");
    QTest::newRow("a few pixels") << QList<int>{45};
    QTest::newRow("no room for the grippers") << QList<int>{60, 15};
    QList<int> steps;
    for (int w = 9120; w > 100; w -= 15)
        steps.append(w);
    QTest::newRow("shrinking step by step") << steps;
}

void TestElastic::proportionsSurviveATinyExtent()
{
    QFETCH(QList<int>, tiny);
    ElasticModel m;
    m.SetGridCols(3);
    m.SetExtent(9120, 3000);
    m.SetColWidth(1, 3000);
    const QList<int> start = colWidths(m);
    QCOMPARE(start, (QList<int>{1200, 3000, 4800}));
    for (int w : tiny)
        m.SetExtent(w, 3000);
    m.SetExtent(9120, 3000);
    const QList<int> back = colWidths(m);
    QCOMPARE(back[0] + back[1] + back[2], 9000);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(back[i] - start[i]) <= 15,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(back[0]).arg(back[1]).arg(back[2])));
}

QTEST_GUILESS_MAIN(TestElastic)
#include "tst_elastic.moc"

// The status bar's panels and the progress bar's range, without a display.
#include "platform/panes/PaneErrors.h"
#include "platform/panes/StatusBar.h"
#include "RtErrorCheck.h"
#include <QSignalSpy>
#include <QTest>

using namespace panes;

// Drives StatusBarModel and ProgressBarModel directly, without a widget, and checks the values
// they return, the errors they raise and the signals they send. Each test slot builds its own
// model, so nothing carries over from one slot to the next. A slot with a _data partner runs once
// for each row of that table. After several refused calls the old values are read again, because a
// refused change has to leave the model as it was.
class TestStatusBar : public QObject {
    Q_OBJECT
private slots:
    void panelsByPositionAndKey();
    void panelErrors();
    void displayText_data();
    void displayText();
    void widths();
    void clicks();
    void progressValue_data();
    void progressValue();
    void progressRange();
};

// The main window's seven panels.
void TestStatusBar::panelsByPositionAndKey()
{
    StatusBarModel m;
    const QList<int> widths{2540, 8820, 2540, 2646, 7056, 882, 882};
    for (int w : widths)
        m.AddPanel()->SetWidth(w);
    QCOMPARE(m.PanelCount(), 7);
    // Positions count from 1, so this is the first 2540 panel and position 5 below is the 7056
    // one.
    m.Panels(1)->SetText(QStringLiteral("就绪..."));
    m.Panels(5)->SetKey(QStringLiteral("user"));
    m.Panels(QStringLiteral("user"))->SetText(QStringLiteral("当前用户：张三"));
    QCOMPARE(m.Panels(5)->Text(), QStringLiteral("当前用户：张三"));
    QCOMPARE(m.Panels(QStringLiteral("5"))->Width(), 7056); // a number in a text is a position
    QCOMPARE(m.Panels(2)->Index(), 2);
    // Inserting moves the later panels on.
    Panel* first = m.AddPanel(1, QStringLiteral("first"), QStringLiteral("A"));
    QCOMPARE(first->Index(), 1);
    QCOMPARE(m.Panels(2)->Text(), QStringLiteral("就绪..."));
    // The key stays with its panel: user stood at 5 and the insertion at 1 moved it to 6.
    QCOMPARE(m.Panels(QStringLiteral("user"))->Index(), 6);
    m.RemovePanel(QStringLiteral("first"));
    QCOMPARE(m.Panels(1)->Text(), QStringLiteral("就绪..."));
    // Eight panels are back to seven after the removal by key, so 7 is the last position.
    m.RemovePanel(7);
    QCOMPARE(m.PanelCount(), 6);
    m.ClearPanels();
    QCOMPARE(m.PanelCount(), 0);
}

void TestStatusBar::panelErrors()
{
    StatusBarModel m;
    // Position 0 appends, so a lands at 1 and b at 2. As a lookup, 0 is refused like any other
    // missing position.
    m.AddPanel(0, QStringLiteral("a"));
    m.AddPanel(0, QStringLiteral("b"));
    QVERIFY_RT_ERROR(m.Panels(0), rt::errElementNotFound);
    QVERIFY_RT_ERROR(m.Panels(3), rt::errElementNotFound);
    QVERIFY_RT_ERROR(m.Panels(QStringLiteral("c")), rt::errElementNotFound);
    QVERIFY_RT_ERROR(m.Panels(QVariant()), rt::errElementNotFound);
    QVERIFY_RT_ERROR(m.AddPanel(0, QStringLiteral("a")), rt::errKeyNotUnique);
    // With two panels, position 4 would leave a gap at 3.
    QVERIFY_RT_ERROR(m.AddPanel(4), rt::errElementNotFound);
    QVERIFY_RT_ERROR(m.Panels(2)->SetKey(QStringLiteral("a")), rt::errKeyNotUnique);
    m.Panels(2)->SetKey(QStringLiteral("b")); // its own key again is fine
    QVERIFY_RT_ERROR(m.RemovePanel(QStringLiteral("zz")), rt::errElementNotFound);
    // A key is compared with keys only, never with positions.
    m.AddPanel(0, QStringLiteral("1"));
    // A panel stands at position 2, yet the text 2 is free as a key because no panel holds it.
    m.Panels(1)->SetKey(QStringLiteral("2"));
    QCOMPARE(m.Panels(1)->Key(), QStringLiteral("2"));
    QVERIFY_RT_ERROR(m.AddPanel(0, QStringLiteral("1")), rt::errKeyNotUnique);
    QVERIFY_RT_ERROR(m.Panels(2)->SetKey(QStringLiteral("1")), rt::errKeyNotUnique);
    // Position 3 holds the panel with key 1. Three adds succeeded and the refused ones added
    // nothing, so two panels remain for the count at the end.
    m.RemovePanel(3);
    QVERIFY_RT_ERROR(m.Panels(1)->SetStyle(7), errInvalidPropertyValue);
    QVERIFY_RT_ERROR(m.Panels(1)->SetAutoSize(3), errInvalidPropertyValue);
    QVERIFY_RT_ERROR(m.SetStyle(2), errInvalidPropertyValue);
    QCOMPARE(m.PanelCount(), 2);
}

void TestStatusBar::displayText_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << int(sbrText) << QStringLiteral("网络版");
    QTest::newRow("date") << int(sbrDate) << QStringLiteral("2026-03-05");
    // The hour has no leading zero, and the 30 seconds passed in are dropped.
    QTest::newRow("time") << int(sbrTime) << QStringLiteral("9:07");
    QTest::newRow("num lock") << int(sbrNum) << QStringLiteral("NUM");
    QTest::newRow("scroll lock") << int(sbrScrl) << QStringLiteral("SCRL");
    QTest::newRow("caps lock") << int(sbrCaps) << QStringLiteral("CAPS");
}

void TestStatusBar::displayText()
{
    QFETCH(int, style);
    QFETCH(QString, expected);
    StatusBarModel m;
    // The text is set in every row, so the rows for the other styles also prove that the style
    // decides what is shown, not the stored text.
    Panel* p = m.AddPanel(0, {}, QStringLiteral("网络版"), style);
    QCOMPARE(p->Style(), style);
    // The moment is passed in, which keeps the result independent of the clock.
    QCOMPARE(p->DisplayText(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30))), expected);
}

void TestStatusBar::widths()
{
    StatusBarModel m;
    Panel* p = m.AddPanel();
    p->SetWidth(2540);
    p->SetMinWidth(600);
    QCOMPARE(p->Width(), 2540);
    // A minimum above the width widens the panel; a width below the minimum lowers it.
    p->SetMinWidth(3000);
    QCOMPARE(p->Width(), 3000);
    // The width wins over the minimum of 3000: the minimum drops to 500 instead of the width being
    // held at 3000.
    p->SetWidth(500);
    QCOMPARE(p->MinWidth(), 500);
    QVERIFY_RT_ERROR(p->SetWidth(-1), errInvalidPropertyValue);
    QCOMPARE(p->Width(), 500);
    p->SetAutoSize(sbrSpring);
    QCOMPARE(p->AutoSize(), int(sbrSpring));
}

void TestStatusBar::clicks()
{
    StatusBarModel m;
    m.AddPanel(0, QStringLiteral("a"));
    m.AddPanel(0, QStringLiteral("b"));
    QList<QString> seen;
    // The panel pointer may be null, which is logged as a dash.
    connect(&m, &StatusBarModel::PanelClick, this, [&](Panel* p) { seen << (p ? p->Key() : QStringLiteral("-")); });
    connect(&m, &StatusBarModel::PanelDblClick, this,
            [&](Panel* p) { seen << QStringLiteral("dbl ") + (p ? p->Key() : QStringLiteral("-")); });
    m.ClickPanel(2);
    m.DblClickPanel(1);
    // In simple style the bar has no panels to click.
    m.SetStyle(sbrSimple);
    m.SetSimpleText(QStringLiteral("正在生成报表"));
    // Position 2 exists, but in simple style the signal carries a null panel, hence the dash as
    // the third entry.
    m.ClickPanel(2);
    QCOMPARE(seen, (QList<QString>{"b", "dbl a", "-"}));
    m.SetStyle(sbrNormal);
    // Back in normal style the position is checked again, and there are only two panels.
    QVERIFY_RT_ERROR(m.ClickPanel(3), rt::errElementNotFound);
}

void TestStatusBar::progressValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("refused");
    QTest::newRow("inside") << 42.0 << false;
    QTest::newRow("the minimum") << 0.0 << false;
    QTest::newRow("the maximum") << 100.0 << false;
    QTest::newRow("below") << -1.0 << true;
    QTest::newRow("above") << 100.5 << true;
    // NaN compares false with both bounds, so a plain test for below or above the range would let
    // it through.
    QTest::newRow("not a number") << qQNaN() << true;
}

void TestStatusBar::progressValue()
{
    QFETCH(double, value);
    QFETCH(bool, refused);
    ProgressBarModel m;
    // 10 differs from every accepted row, so each of those is a real change. The spy is made
    // afterwards and does not count this call.
    m.SetValue(10);
    QSignalSpy changed(&m, &ProgressBarModel::Changed);
    if (refused) {
        QVERIFY_RT_ERROR(m.SetValue(value), errInvalidPropertyValue);
        QCOMPARE(m.Value(), 10.0);
        QCOMPARE(changed.count(), 0);
    } else {
        m.SetValue(value);
        QCOMPARE(m.Value(), value);
        QCOMPARE(changed.count(), 1);
    }
}

void TestStatusBar::progressRange()
{
    ProgressBarModel m;
    QCOMPARE(m.Min(), 0.0);
    QCOMPARE(m.Max(), 100.0);
    m.SetValue(80);
    // A smaller maximum pulls the value down with it; a larger minimum pushes it up.
    m.SetMax(50);
    QCOMPARE(m.Value(), 50.0);
    m.SetMin(20);
    // 50 already lies above the new minimum of 20, so it stays.
    QCOMPARE(m.Value(), 50.0);
    m.SetValue(20);
    m.SetMin(30);
    QCOMPARE(m.Value(), 30.0);
    // The minimum must stay below the maximum.
    QVERIFY_RT_ERROR(m.SetMin(50), errInvalidPropertyValue);
    // Equal bounds are refused too: the minimum is 30 here.
    QVERIFY_RT_ERROR(m.SetMax(30), errInvalidPropertyValue);
    QVERIFY_RT_ERROR(m.SetMax(10), errInvalidPropertyValue);
    QCOMPARE(m.Min(), 30.0);
    QCOMPARE(m.Max(), 50.0);
    QSignalSpy vis(&m, &ProgressBarModel::VisibleChanged);
    m.SetVisible(false);
    m.SetVisible(false);
    // Hiding a bar that is already hidden sends nothing.
    QCOMPARE(vis.count(), 1);
}

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"

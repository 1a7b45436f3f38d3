// The tab control's model: caption lists, per-tab data and visibility, the
// switch events with their cancel flags, clicks and removals.
#include "platform/panes/PaneErrors.h"
#include "platform/panes/TabControl.h"
#include "RtErrorCheck.h"
#include <QSignalSpy>
#include <QTest>
#include <limits>

using namespace panes;

namespace {

// Drives TabModel without a widget and checks its tabs, its current index and the signals it
// sends. Indexes count from 0, and -1 means that no tab is current. A change through SetCurrTab
// first asks BeforeSwitch, then moves the index, then sends Switch, and either handler can cancel.
// ClickTab takes the same path and adds Click when the switch was not cancelled. SwitchLog turns
// these signals into short texts, so a test can compare their order and content in one step.
const QString kWorkspaceTabs = QStringLiteral(
    "采购管理|销售管理|仓库管理|生产管理|现金银行|固定资产|经营分析|人事管理|工资管理|基本资料|系统维护");

// Records the switch events as text: "B<new>" for BeforeSwitch, "S<old>><new>@<CurrTab>" for Switch.
struct SwitchLog {
    QStringList events;
    // Both flags are read at each signal, so a test can change them between two calls on the same
    // model.
    bool cancelBefore = false;
    bool cancelSwitch = false;
    // The lambdas hold this and are connected without a receiver object, so they stay connected
    // until the model is destroyed. The log must therefore stay at its address, and the model must
    // not send these signals once the log is gone.
    explicit SwitchLog(TabModel& m)
    {
        QObject::connect(&m, &TabModel::BeforeSwitch, [this](int newTab, bool& cancel) {
            events << QStringLiteral("B%1").arg(newTab);
            cancel = cancelBefore;
        });
        QObject::connect(&m, &TabModel::Switch, [this, &m](int oldTab, int newTab, bool& cancel) {
            // CurrTab is read inside the handler to show that the index has already moved: S0>2@2
            // means that tab 2 is current while Switch is running.
            events << QStringLiteral("S%1>%2@%3").arg(oldTab).arg(newTab).arg(m.CurrTab());
            cancel = cancelSwitch;
        });
        QObject::connect(&m, &TabModel::Click, [this] { events << QStringLiteral("C"); });
    }
};

} // namespace

// Each slot makes its own TabModel, so the slots do not depend on their order. The _data slots
// fill the rows that their partners fetch.
class TestTabControl : public QObject {
    Q_OBJECT
private slots:
    void captionList_data();
    void captionList();
    void perTabValues();
    void switchEvents_data();
    void switchEvents();
    void noEventForTheSameTab();
    void currTabRange();
    void clicks();
    void removalsKeepTheirTabs();
    void removingTheCurrentTab();
    void fontSize();
    void stripSizeAndPosition_data();
    void stripSizeAndPosition();
    void handlersThatChangeTheTabs_data();
    void handlersThatChangeTheTabs();
};

void TestTabControl::captionList_data()
{
    QTest::addColumn<QString>("captions");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("second");
    QTest::newRow("three") << QStringLiteral("库存信息|价格信息|BOM信息") << 3 << QStringLiteral("价格信息");
    QTest::newRow("one") << QStringLiteral("传统模式") << 1 << QString();
    // Splitting an empty text at the bar would give one empty part, so no tabs for no text is a
    // case of its own.
    QTest::newRow("empty gives none") << QString() << 0 << QString();
    QTest::newRow("an empty caption is a tab") << QStringLiteral("a||b") << 3 << QString();
    // The part after the last bar counts as a tab, even though it is empty.
    QTest::newRow("trailing bar") << QStringLiteral("a|") << 2 << QString();
}

void TestTabControl::captionList()
{
    QFETCH(QString, captions);
    QFETCH(int, count);
    QFETCH(QString, second);
    TabModel m;
    m.SetCaption(captions);
    QCOMPARE(m.Count(), count);
    QCOMPARE(m.Caption(), captions);
    // With fewer than two tabs there is no index 1 to read, so the second column is not used in
    // those rows.
    if (count > 1)
        QCOMPARE(m.TabCaption(1), second);
    for (int i = 0; i < count; ++i) {
        QVERIFY(m.TabVisible(i));
        QVERIFY(!m.TabData(i).isValid());
    }
}

void TestTabControl::perTabValues()
{
    TabModel m;
    m.SetCaption(QStringLiteral("基本|价格|库存"));
    m.SetTabData(0, QStringLiteral("107"));
    m.SetTabData(2, 8);
    m.SetTabVisible(1, false);
    m.SetTabPicture(2, QStringLiteral("stock"));
    // This value was stored as text and the one at index 2 as a number; toInt reads both.
    QCOMPARE(m.TabData(0).toInt(), 107);
    QCOMPARE(m.TabData(2).toInt(), 8);
    QVERIFY(!m.TabVisible(1));
    QCOMPARE(m.TabPicture(2).toString(), QStringLiteral("stock"));
    m.SetTabCaption(1, QStringLiteral("价格信息"));
    QCOMPARE(m.Caption(), QStringLiteral("基本|价格信息|库存"));
    // Replacing the captions gives fresh tabs.
    m.SetCaption(QStringLiteral("x|y"));
    // Index 0 held 107 and index 1 was hidden before the captions were replaced, so both checks
    // would fail if old tab state were kept by position.
    QVERIFY(!m.TabData(0).isValid());
    QVERIFY(m.TabVisible(1));
    // A bad index raises 381 on every per-tab property.
    QVERIFY_RT_ERROR(m.TabData(2), rt::errBadIndex);
    QVERIFY_RT_ERROR(m.SetTabData(-1, 1), rt::errBadIndex);
    QVERIFY_RT_ERROR(m.TabCaption(5), rt::errBadIndex);
    QVERIFY_RT_ERROR(m.SetTabVisible(2, true), rt::errBadIndex);
    QVERIFY_RT_ERROR(m.RemoveTab(2), rt::errBadIndex);
}

void TestTabControl::switchEvents_data()
{
    QTest::addColumn<bool>("cancelBefore");
    QTest::addColumn<bool>("cancelSwitch");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("current");
    QTest::newRow("no cancel") << false << false << QStringList{"B2", "S0>2@2"} << 2;
    QTest::newRow("cancelled before") << true << false << QStringList{"B2"} << 0;
    // The model moves to 2, sends Switch and goes back to 0. The return sends no events of its
    // own, so the list is the same as without a cancel.
    QTest::newRow("cancelled in the switch") << false << true << QStringList{"B2", "S0>2@2"} << 0;
}

void TestTabControl::switchEvents()
{
    QFETCH(bool, cancelBefore);
    QFETCH(bool, cancelSwitch);
    QFETCH(QStringList, events);
    QFETCH(int, current);
    TabModel m;
    m.SetCaption(QStringLiteral("a|b|c"));
    // The starting tab is set before the log is attached, which keeps this switch out of the
    // recorded events.
    m.SetCurrTab(0);
    SwitchLog log(m);
    log.cancelBefore = cancelBefore;
    log.cancelSwitch = cancelSwitch;
    QSignalSpy shown(&m, &TabModel::CurrentChanged);
    m.SetCurrTab(2);
    QCOMPARE(log.events, events);
    QCOMPARE(m.CurrTab(), current);
    // A cancelled switch sends no CurrentChanged, not even when the index went to 2 and came back.
    QCOMPARE(shown.count(), current == 2 ? 1 : 0);
}

// The workspace sets -1 first so that the stored tab always passes through a switch.
void TestTabControl::noEventForTheSameTab()
{
    TabModel m;
    m.SetCaption(kWorkspaceTabs);
    // Setting captions on a new model selects no tab.
    QCOMPARE(m.CurrTab(), -1);
    SwitchLog log(m);
    m.SetCurrTab(-1);
    QVERIFY(log.events.isEmpty());
    m.SetCurrTab(0);
    m.SetCurrTab(0);
    m.SetCurrTab(-1);
    m.SetCurrTab(0);
    // Five calls give three switches: the first -1 and the second 0 name the tab that is already
    // current. Leaving for -1 passes through both events like any other switch.
    QCOMPARE(log.events, (QStringList{"B0", "S-1>0@0", "B-1", "S0>-1@-1", "B0", "S-1>0@0"}));
}

void TestTabControl::currTabRange()
{
    TabModel m;
    // The range is -1 to Count() - 1, so without tabs even 0 is refused. The error is the one for
    // a property value, not the bad index error of the per-tab calls.
    QVERIFY_RT_ERROR(m.SetCurrTab(0), errInvalidPropertyValue);
    m.SetCaption(QStringLiteral("a|b"));
    QVERIFY_RT_ERROR(m.SetCurrTab(2), errInvalidPropertyValue);
    QVERIFY_RT_ERROR(m.SetCurrTab(-2), errInvalidPropertyValue);
    m.SetCurrTab(1);
    // Fewer captions: the current tab moves to the last one still there.
    m.SetCaption(QStringLiteral("only"));
    QCOMPARE(m.CurrTab(), 0);
    m.SetCaption(QString());
    QCOMPARE(m.CurrTab(), -1);
}

void TestTabControl::clicks()
{
    TabModel m;
    m.SetCaption(QStringLiteral("a|b|c|d"));
    m.SetCurrTab(0);
    m.SetTabVisible(1, false);
    m.SetTabEnabled(2, false);
    SwitchLog log(m);
    m.ClickTab(1); // hidden
    m.ClickTab(2); // disabled
    // A click outside the strip is ignored, whereas SetCurrTab raises an error for such an index.
    m.ClickTab(9); // no tab
    QVERIFY(log.events.isEmpty());
    m.ClickTab(3);
    // Click comes last, when the new tab is already current.
    QCOMPARE(log.events, (QStringList{"B3", "S0>3@3", "C"}));
    // A click on the current tab is a click without a switch.
    log.events.clear();
    m.ClickTab(3);
    QCOMPARE(log.events, QStringList{"C"});
    // A cancelled switch gives no click.
    log.events.clear();
    log.cancelBefore = true;
    m.ClickTab(0);
    QCOMPARE(log.events, QStringList{"B0"});
    QCOMPARE(m.CurrTab(), 3);
}

// The workspace strip drops the tabs at 0, 6 and 6 in turn; the data values
// stay with their tabs.
void TestTabControl::removalsKeepTheirTabs()
{
    TabModel m;
    m.SetCaption(kWorkspaceTabs);
    const QList<int> pages{1, 2, 3, 4, 5, 6, 7, 8, 9, 108, 109};
    for (int i = 0; i < pages.size(); ++i)
        m.SetTabData(i, QString::number(pages[i]));
    m.SetCurrTab(5); // 固定资产
    SwitchLog log(m);
    m.RemoveTab(0);
    // Each removal shifts the later tabs down by one. Once index 0 is gone, the tab first at 7
    // stands at 6; removing it brings the one first at 8 to 6, so the same index is removed twice.
    m.RemoveTab(6);
    m.RemoveTab(6);
    // The index drops from 5 to 4, but the same tab stays current, so there is no switch to
    // report.
    QVERIFY(log.events.isEmpty());
    QCOMPARE(m.Count(), 8);
    QCOMPARE(m.Caption(), QStringLiteral("销售管理|仓库管理|生产管理|现金银行|固定资产|经营分析|基本资料|系统维护"));
    // This tab began at index 6 with the value 7 and lost one place, through the removal at 0.
    QCOMPARE(m.TabData(5).toInt(), 7);
    QCOMPARE(m.TabData(7).toInt(), 109);
    QCOMPARE(m.CurrTab(), 4);
    QCOMPARE(m.TabCaption(m.CurrTab()), QStringLiteral("固定资产"));
    // Tabs added before the current one push it along.
    QCOMPARE(m.AddTab(QStringLiteral("采购管理"), 0), 0);
    QCOMPARE(m.CurrTab(), 5);
    // Without a position the tab goes to the end. Nine tabs stood before it, so its index is 9.
    QCOMPARE(m.AddTab(QStringLiteral("末尾")), 9);
    // Ten tabs fill indexes 0 to 9, so 11 would leave a gap.
    QVERIFY_RT_ERROR(m.AddTab(QStringLiteral("x"), 11), rt::errBadIndex);
}

void TestTabControl::removingTheCurrentTab()
{
    TabModel m;
    m.SetCaption(QStringLiteral("a|b|c"));
    m.SetCurrTab(1);
    m.RemoveTab(1);
    QCOMPARE(m.CurrTab(), 1); // the tab now at its place
    QCOMPARE(m.TabCaption(1), QStringLiteral("c"));
    // This removes c, the last tab, so index 1 no longer exists and the current tab falls back to
    // 0.
    m.RemoveTab(1);
    QCOMPARE(m.CurrTab(), 0); // the last one
    m.RemoveTab(0);
    QCOMPARE(m.CurrTab(), -1);
    m.SetCaption(QStringLiteral("a|b"));
    m.SetCurrTab(1);
    m.Clear();
    QCOMPARE(m.Count(), 0);
    QCOMPARE(m.CurrTab(), -1);
}

void TestTabControl::fontSize()
{
    TabModel m;
    QSignalSpy spy(&m, &TabModel::FontChanged);
    m.SetFontSize(10.5f);
    QCOMPARE(m.FontSize(), 10.5f);
    // 10.5 has an exact binary form, so the float that was set and the double read from the font
    // agree.
    QCOMPARE(m.Font().pointSizeF(), 10.5);
    QCOMPARE(spy.count(), 1);
    QVERIFY_RT_ERROR(m.SetFontSize(0), errInvalidPropertyValue);
    QVERIFY_RT_ERROR(m.SetFontSize(std::numeric_limits<float>::quiet_NaN()), errInvalidPropertyValue);
    // Infinity is greater than zero and NaN compares false with everything, so a test for zero or
    // less catches neither.
    QVERIFY_RT_ERROR(m.SetFontSize(std::numeric_limits<float>::infinity()), errInvalidPropertyValue);
    QCOMPARE(m.FontSize(), 10.5f);
    QCOMPARE(spy.count(), 1);
}

void TestTabControl::stripSizeAndPosition_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("refused");
    QTest::newRow("natural size on top") << 0 << int(tabsTop) << false;
    QTest::newRow("a column at the left") << 1500 << int(tabsLeft) << false;
    QTest::newRow("hidden strip") << 1 << int(tabsTop) << false;
    QTest::newRow("below") << 350 << int(tabsBottom) << false;
    QTest::newRow("at the right") << 350 << int(tabsRight) << false;
    QTest::newRow("negative height") << -1 << int(tabsTop) << true;
    QTest::newRow("no such position") << 350 << 4 << true;
    QTest::newRow("negative position") << 350 << -1 << true;
}

void TestTabControl::stripSizeAndPosition()
{
    QFETCH(int, height);
    QFETCH(int, position);
    QFETCH(bool, refused);
    TabModel m;
    // Both values start away from their defaults as known marks, so a refused setter can be seen
    // to have kept them.
    m.SetTabHeight(700);
    m.SetTabsPosition(tabsBottom);
    QSignalSpy spy(&m, &TabModel::StripChanged);
    if (refused) {
        // The row decides which of the two setters raises, so one try block covers both. Starting
        // at 0 makes the test fail if neither does.
        int error = 0;
        try {
            m.SetTabHeight(height);
            m.SetTabsPosition(position);
        } catch (const rt::Error& e) {
            error = e.number();
        }
        QCOMPARE(error, int(errInvalidPropertyValue));
        // What was refused changed nothing.
        QCOMPARE(m.TabHeight(), height < 0 ? 700 : height);
        QCOMPARE(m.TabsPosition(), int(tabsBottom));
        return;
    }
    m.SetTabHeight(height);
    m.SetTabsPosition(position);
    QCOMPARE(m.TabHeight(), height);
    QCOMPARE(m.TabsPosition(), position);
    // One signal is due for each value that really changes: the row at the bottom changes only the
    // height and expects 1, the row at the right expects 2.
    QCOMPARE(spy.count(), int(height != 700) + int(position != tabsBottom));
}

// A switch handler that rebuilds or empties the strip (a form that reloads
// its tabs when the operator leaves one) must leave a current tab that exists.
void TestTabControl::handlersThatChangeTheTabs_data()
{
    QTest::addColumn<bool>("inBefore");  // act in BeforeSwitch, else in Switch
    QTest::addColumn<QString>("captions"); // the strip the handler puts in place
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("switches");
    QTest::newRow("before: cleared") << true << QString() << false << -1 << 0;
    // The switch goes from 2 to 3, but two tabs are left. The target is dropped without a Switch,
    // and the old index 2 becomes 1, the last tab.
    QTest::newRow("before: target gone") << true << QStringLiteral("x|y") << false << 1 << 0;
    // Index 3 exists in the new strip as well, so the switch goes on to it.
    QTest::newRow("before: target still there") << true << QStringLiteral("x|y|z|w") << false << 3 << 1;
    // The cancel would lead back to index 2, but there are no tabs left, so the result is -1.
    QTest::newRow("switch: cleared and cancelled") << false << QString() << true << -1 << 1;
    QTest::newRow("switch: old tab gone, cancelled") << false << QStringLiteral("x") << true << 0 << 1;
    // Without a cancel the new index 3 is brought down to 1, the last of the two tabs.
    QTest::newRow("switch: fewer tabs, kept") << false << QStringLiteral("x|y") << false << 1 << 1;
}

void TestTabControl::handlersThatChangeTheTabs()
{
    QFETCH(bool, inBefore);
    QFETCH(QString, captions);
    QFETCH(bool, cancel);
    QFETCH(int, current);
    QFETCH(int, switches);
    TabModel m;
    m.SetCaption(QStringLiteral("a|b|c|d"));
    m.SetCurrTab(2);
    int switchCount = 0;
    QSignalSpy changed(&m, &TabModel::CurrentChanged);
    // Both handlers change the model while SetCurrTab is still running, so it cannot rely on the
    // count or the indexes it had before the signal.
    connect(&m, &TabModel::BeforeSwitch, this, [&](int, bool& c) {
        if (inBefore)
            m.SetCaption(captions);
        // The flag is passed on only by the handler that the row selects; the other one writes
        // false.
        c = inBefore && cancel;
    });
    connect(&m, &TabModel::Switch, this, [&](int, int, bool& c) {
        ++switchCount;
        if (!inBefore)
            m.SetCaption(captions);
        c = !inBefore && cancel;
    });
    m.SetCurrTab(3);
    // Splitting an empty text gives one part, so the empty strip needs its own count of 0.
    QCOMPARE(m.Count(), captions.isEmpty() ? 0 : int(captions.split(QLatin1Char('|')).size()));
    QCOMPARE(m.CurrTab(), current);
    QVERIFY(m.CurrTab() < m.Count());
    QCOMPARE(switchCount, switches);
    // How many CurrentChanged signals a row sends is left open, but the last one has to carry the
    // final index, or a listener would show the wrong tab.
    if (!changed.isEmpty())
        QCOMPARE(changed.last().at(0).toInt(), m.CurrTab());
}

QTEST_MAIN(TestTabControl)
#include "tst_tabcontrol.moc"

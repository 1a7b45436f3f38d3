// Docking panes and the shortcut bar without a display: pane ids, asking for
// the form, cancellable closing, the layout text; groups, selection and the
// expand button.
#include "platform/panes/DockingPanes.h"
#include "platform/panes/ShortcutBar.h"
#include "RtErrorCheck.h"
#include <QSignalSpy>
#include <QTest>

using namespace panes;

// Qt Test runs the private slots in the order declared here, and a slot with a matching _data
// partner runs once per data row. Each test builds its own model on the stack, so no pane or group
// carries over and the tests can be reordered freely. Handlers are connected with the test object
// as context, while the models they capture by reference live only as long as the slot.
class TestDocking : public QObject {
    Q_OBJECT
private slots:
    void createAndFind();
    void showAsksForTheFormOnce();
    void closing_data();
    void closing();
    void hideIsNotClose();
    void layoutText();
    void badLayoutText_data();
    void badLayoutText();
    void handlersThatDestroyThePane_data();
    void handlersThatDestroyThePane();
    void loadedHiddenPaneIsNotActive();

    void shortcutGroups();
    void shortcutSelection();
    void shortcutExpandedLines();
    void shortcutExpandButton();
};

void TestDocking::createAndFind()
{
    DockingPanesModel m;
    DockingPane* nav = m.CreatePane(1, 3000, 6000, DockLeftOf);
    nav->SetTitle(QStringLiteral("导航"));
    DockingPane* out = m.CreatePane(7, 9000, 2000, DockBottomOf);
    QCOMPARE(m.PaneCount(), 2);
    QCOMPARE(m.FindPane(1), nav);
    QCOMPARE(m.FindPane(7), out);
    QCOMPARE(m.FindPane(2), nullptr);
    // FindPane looks up by id and gives null for an unknown one; Pane counts positions from 1 and
    // raises. The second pane has id 7, so Pane(2) finds it while FindPane(2) does not.
    QCOMPARE(m.Pane(2), out);
    QCOMPARE(nav->Width(), 3000);
    QCOMPARE(nav->Height(), 6000);
    // No icon was set, so the icon id reads as the pane's own id.
    QCOMPARE(nav->IconId().toInt(), 1);
    QVERIFY(nav->IsClosed()); // until shown
    QVERIFY_RT_ERROR(m.CreatePane(1, 100, 100, DockTopOf), rt::errKeyNotUnique);
    QVERIFY_RT_ERROR(m.CreatePane(3, 100, 100, 4), rt::errInvalidCall);
    // Position 3 must still be empty: this also shows that the two refused CreatePane calls above
    // left no pane behind.
    QVERIFY_RT_ERROR(m.Pane(3), rt::errElementNotFound);
    QVERIFY_RT_ERROR(m.ShowPane(99), rt::errElementNotFound);
    QVERIFY_RT_ERROR(m.ClosePane(99), rt::errElementNotFound);
    m.DestroyPane(1);
    QCOMPARE(m.FindPane(1), nullptr);
    // Positions close up after a removal: id 7 moves from position 2 to 1, but keeps its id.
    QCOMPARE(m.Pane(1), out);
}

void TestDocking::showAsksForTheFormOnce()
{
    DockingPanesModel m;
    m.CreatePane(5, 3000, 3000, DockLeftOf);
    QWidget form;
    QList<int> asked;
    // The handler attaches the form while ShowPane is still running, so the pane has its content
    // by the time the call returns.
    connect(&m, &DockingPanesModel::AttachPane, this, [&](DockingPane* p) {
        asked << p->Id();
        p->Attach(&form);
    });
    QSignalSpy activated(&m, &DockingPanesModel::Activated);
    m.ShowPane(5);
    QCOMPARE(asked, QList<int>{5});
    QCOMPARE(m.FindPane(5)->Handle(), &form);
    QVERIFY(m.FindPane(5)->IsVisible());
    QCOMPARE(m.ActivePaneId(), 5);
    QCOMPARE(activated.count(), 1);
    m.ClosePane(5);
    // 0 stands for no active pane.
    QCOMPARE(m.ActivePaneId(), 0);
    m.FindPane(5)->Select();
    QCOMPARE(asked, QList<int>{5}); // the form is still attached
    QVERIFY(m.FindPane(5)->IsVisible());

    // A handler that attaches nothing: the pane opens empty and asks again next time.
    DockingPanesModel bare;
    bare.CreatePane(1, 100, 100, DockRightOf);
    QSignalSpy ask(&bare, &DockingPanesModel::AttachPane);
    bare.ShowPane(1);
    // The second call finds the pane already visible, yet it still asks, because what counts is
    // the missing form and not the closed state.
    bare.ShowPane(1);
    QCOMPARE(ask.count(), 2);
    QVERIFY(bare.FindPane(1)->IsVisible());
}

void TestDocking::closing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("closes") << false;
    QTest::newRow("cancelled") << true;
}

void TestDocking::closing()
{
    QFETCH(bool, cancel);
    DockingPanesModel m;
    DockingPane* p = m.CreatePane(2, 3000, 3000, DockLeftOf);
    m.ShowPane(2);
    QList<int> closing;
    connect(&m, &DockingPanesModel::Closing, this, [&](DockingPane* pane, bool& c) {
        closing << pane->Id();
        // The flag is passed by reference; what the handler leaves in it decides whether the close
        // goes on.
        c = cancel;
    });
    QSignalSpy closed(&m, &DockingPanesModel::Closed);
    m.OperatorClose(2);
    QCOMPARE(closing, QList<int>{2});
    QCOMPARE(p->IsClosed(), !cancel);
    QCOMPARE(closed.count(), cancel ? 0 : 1);
    // ClosePane reports whether the pane ends up closed. In the "closes" row it is closed already,
    // so the answer is true; in the "cancelled" row the handler is asked a second time and refuses
    // again, which is why the count of 1 below is checked only without cancel.
    QCOMPARE(m.ClosePane(2), !cancel);
    // Closing a closed pane asks nobody.
    if (!cancel) {
        QCOMPARE(closing.size(), 1);
        QVERIFY(m.ClosePane(2));
        QCOMPARE(closing.size(), 1);
    }
}

void TestDocking::hideIsNotClose()
{
    DockingPanesModel m;
    DockingPane* p = m.CreatePane(2, 3000, 3000, DockLeftOf);
    m.ShowPane(2);
    int closing = 0;
    connect(&m, &DockingPanesModel::Closing, this, [&](DockingPane*, bool&) { ++closing; });
    // Hidden and closed are separate flags: hiding sets only the first, so no Closing event is due
    // and nobody can cancel it.
    p->Hide();
    QVERIFY(!p->IsClosed());
    QVERIFY(p->IsHidden());
    QVERIFY(!p->IsVisible());
    QCOMPARE(closing, 0);
    m.ShowPane(2);
    QVERIFY(p->IsVisible());
}

void TestDocking::layoutText()
{
    DockingPanesModel m;
    m.CreatePane(1, 3000, 6000, DockLeftOf);
    m.CreatePane(2, 4000, 2500, DockBottomOf);
    m.CreatePane(3, 2000, 2000, DockRightOf);
    // Each pane gets a different state for the text: 1 is open, 2 was never shown and so is
    // closed, 3 is open but hidden.
    m.ShowPane(1);
    m.ShowPane(3);
    m.HidePane(3);
    const QString text = m.SaveState();
    // One line per pane with no newline at the end, which would make a fourth, empty part.
    QCOMPARE(text.split(QLatin1Char('\n')).size(), 3);
    QCOMPARE(text.split(QLatin1Char('\n'))[0],
             QStringLiteral("Pane id=1 direction=0 width=3000 height=6000 closed=0 hidden=0"));

    // The same panes made afresh, at other places: the text brings them back.
    DockingPanesModel other;
    // Creation order and directions differ from the first model, so only matching by id can give
    // the right result.
    other.CreatePane(3, 100, 100, DockLeftOf);
    other.CreatePane(1, 100, 100, DockTopOf);
    other.CreatePane(2, 100, 100, DockTopOf);
    // Pane 2 is opened so that loading has to close it. The spy comes afterwards, so this opening
    // is not among the two requests counted below.
    other.ShowPane(2);
    QSignalSpy ask(&other, &DockingPanesModel::AttachPane);
    // A line for an id the model does not have is skipped: the load still succeeds and creates no
    // pane 99.
    QVERIFY(other.LoadState(text + QStringLiteral("\nPane id=99 direction=1 width=1 height=1 closed=0 hidden=0")));
    QCOMPARE(other.FindPane(1)->Direction(), int(DockLeftOf));
    QCOMPARE(other.FindPane(1)->Width(), 3000);
    QVERIFY(other.FindPane(1)->IsVisible());
    QVERIFY(other.FindPane(2)->IsClosed());
    QCOMPARE(other.FindPane(2)->Direction(), int(DockBottomOf));
    QVERIFY(other.FindPane(3)->IsHidden());
    QVERIFY(!other.FindPane(3)->IsClosed());
    QCOMPARE(ask.count(), 2); // panes 1 and 3 opened without a form
    QVERIFY(other.FindPane(99) == nullptr);
}

void TestDocking::badLayoutText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not a pane line") << QStringLiteral("Window id=1");
    QTest::newRow("missing value") << QStringLiteral("Pane id=1 direction=0 width=3000 height=6000 closed=0");
    QTest::newRow("not a number") << QStringLiteral("Pane id=1 direction=0 width=wide height=6000 closed=0 hidden=0");
    QTest::newRow("bad direction") << QStringLiteral("Pane id=1 direction=7 width=1 height=1 closed=0 hidden=0");
    // The first line is valid and would change pane 1, so the whole text must be checked before
    // any of it is applied.
    QTest::newRow("second line bad") << QStringLiteral("Pane id=1 direction=2 width=1 height=1 closed=0 hidden=0\nPane id=");
}

void TestDocking::badLayoutText()
{
    QFETCH(QString, text);
    DockingPanesModel m;
    m.CreatePane(1, 3000, 6000, DockLeftOf);
    const QString before = m.SaveState();
    QVERIFY(!m.LoadState(text));
    // The saved text serves as the snapshot: equal text means direction, size and both flags of
    // the pane are untouched.
    QCOMPARE(m.SaveState(), before);
}

// A form may drop its pane from inside the pane's own events (an empty
// navigation pane that destroys itself instead of opening, a pane destroyed
// when it closes).
void TestDocking::handlersThatDestroyThePane_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("AttachPane") << QStringLiteral("attach");
    QTest::newRow("Activated") << QStringLiteral("activated");
    QTest::newRow("Closing") << QStringLiteral("closing");
    QTest::newRow("Closed") << QStringLiteral("closed");
}

void TestDocking::handlersThatDestroyThePane()
{
    QFETCH(QString, event);
    DockingPanesModel m;
    m.CreatePane(1, 3000, 3000, DockLeftOf);
    m.CreatePane(2, 3000, 3000, DockLeftOf);
    const auto destroy = [&m](DockingPane* p) {
        // Pane 2 raises the same events later in the test and must survive them.
        if (p->Id() == 1)
            m.DestroyPane(1);
    };
    if (event == QLatin1String("attach"))
        connect(&m, &DockingPanesModel::AttachPane, this, destroy);
    else if (event == QLatin1String("activated"))
        connect(&m, &DockingPanesModel::Activated, this, destroy);
    else if (event == QLatin1String("closing"))
        connect(&m, &DockingPanesModel::Closing, this, [&](DockingPane* p, bool&) { destroy(p); });
    else
        connect(&m, &DockingPanesModel::Closed, this, destroy);
    // The spies are read only for their counts: the pane pointers they record may belong to a pane
    // that is already destroyed.
    QSignalSpy closed(&m, &DockingPanesModel::Closed);
    QSignalSpy activated(&m, &DockingPanesModel::Activated);
    m.ShowPane(1);
    // In the attach and activated rows the pane is gone after ShowPane, and ClosePane would raise
    // for an unknown id. In the other two it goes during ClosePane, which must still return true.
    if (m.FindPane(1))
        QVERIFY(m.ClosePane(1));
    QVERIFY(m.FindPane(1) == nullptr);
    QCOMPARE(m.PaneCount(), 1);
    QCOMPARE(m.ActivePaneId(), 0);
    // No event names the pane after it went, except the one being handled.
    QCOMPARE(activated.count(), event == QLatin1String("attach") ? 0 : 1);
    // A pane destroyed during Closing gets no Closed event; only the row that destroys it in
    // Closed itself counts one.
    QCOMPARE(closed.count(), event == QLatin1String("closed") ? 1 : 0);
    // The other pane still works.
    m.ShowPane(2);
    QCOMPARE(m.ActivePaneId(), 2);
}

// A layout that leaves the last opened pane hidden leaves no pane active.
void TestDocking::loadedHiddenPaneIsNotActive()
{
    DockingPanesModel m;
    m.CreatePane(1, 3000, 3000, DockLeftOf);
    m.CreatePane(2, 3000, 3000, DockLeftOf);
    // Pane 2 comes last in the text, so it would stay active if opening it were not undone by its
    // hidden flag.
    QVERIFY(m.LoadState(QStringLiteral("Pane id=1 direction=0 width=3000 height=3000 closed=0 hidden=0\n"
                                       "Pane id=2 direction=0 width=3000 height=3000 closed=0 hidden=1")));
    QVERIFY(m.FindPane(2)->IsHidden());
    QVERIFY(m.ActivePaneId() != 2);
}

void TestDocking::shortcutGroups()
{
    ShortcutBarModel m;
    const QStringList captions{"采购管理", "销售管理", "仓库管理", "帐务系统", "现金银行", "固定资产", "经营分析", "系统维护"};
    QList<QWidget*> trees;
    for (int i = 0; i < captions.size(); ++i) {
        // The widgets have no parent and stay the test's own: the model must not delete them, not
        // even in RemoveItem, or qDeleteAll below would free them twice.
        trees << new QWidget;
        QCOMPARE(m.AddItem(i + 1, captions[i], trees.last())->Id(), i + 1);
    }
    QCOMPARE(m.ItemCount(), 8);
    QCOMPARE(m.Item(2)->Caption(), QStringLiteral("销售管理"));
    QCOMPARE(m.FindItem(8)->Client(), trees[7]);
    QCOMPARE(m.FindItem(3)->IconId().toInt(), 3);
    QCOMPARE(m.FindItem(9), nullptr);
    QVERIFY_RT_ERROR(m.AddItem(4, QStringLiteral("again")), rt::errKeyNotUnique);
    QVERIFY_RT_ERROR(m.Item(9), rt::errElementNotFound);
    QVERIFY_RT_ERROR(m.SelectId(9), rt::errElementNotFound);
    m.RemoveItem(1);
    QCOMPARE(m.Item(1)->Id(), 2);
    qDeleteAll(trees);
}

void TestDocking::shortcutSelection()
{
    ShortcutBarModel m;
    for (int id = 1; id <= 4; ++id)
        m.AddItem(id, QStringLiteral("组%1").arg(id));
    QList<int> changes;
    // The item is null when the selection is cleared, recorded here as 0.
    connect(&m, &ShortcutBarModel::SelectedChanged, this,
            [&](ShortcutBarItem* item) { changes << (item ? item->Id() : 0); });
    QCOMPARE(m.Selected(), nullptr);
    m.SetSelected(m.Item(2));
    m.SetSelected(m.Item(2)); // no change
    m.ClickItem(2);           // nor a click on the selected group
    m.ClickItem(4);
    m.FindItem(3)->SetVisible(false);
    m.ClickItem(3); // hidden: not reachable by the operator
    m.ClickItem(42);
    // Only the first SetSelected and the click on 4 changed anything. ClickItem ignores the hidden
    // group 3 and the unknown id 42 without an error, whereas SelectId raises for an unknown id.
    QCOMPARE(changes, (QList<int>{2, 4}));
    QVERIFY(m.FindItem(4)->Selected());
    // Removing the selected group leaves none selected.
    m.RemoveItem(4);
    QCOMPARE(m.Selected(), nullptr);
    ShortcutBarModel other;
    other.AddItem(1, QStringLiteral("x"));
    // Both models have held a group with id 1, so the refusal depends on the item belonging to
    // this model, not on its id.
    QVERIFY_RT_ERROR(m.SetSelected(other.Item(1)), rt::errInvalidCall);
}

void TestDocking::shortcutExpandedLines()
{
    ShortcutBarModel m;
    for (int id = 1; id <= 5; ++id)
        m.AddItem(id, QString::number(id));
    // A count above the number of groups is accepted and simply expands them all.
    m.SetExpandedLinesCount(9);
    for (int id = 1; id <= 5; ++id)
        QVERIFY(m.IsExpanded(m.FindItem(id)));
    m.SetExpandedLinesCount(2);
    QVERIFY(m.IsExpanded(m.FindItem(2)));
    QVERIFY(!m.IsExpanded(m.FindItem(3)));
    // Hidden groups do not take a line.
    m.FindItem(1)->SetVisible(false);
    QVERIFY(!m.IsExpanded(m.FindItem(1)));
    // With group 1 hidden, the two lines go to groups 2 and 3, and 4 is the first left out.
    QVERIFY(m.IsExpanded(m.FindItem(3)));
    QVERIFY(!m.IsExpanded(m.FindItem(4)));
    m.SetExpandedLinesCount(0);
    QVERIFY(!m.IsExpanded(m.FindItem(2)));
    QVERIFY_RT_ERROR(m.SetExpandedLinesCount(-1), 380);
}

void TestDocking::shortcutExpandButton()
{
    ShortcutBarModel m;
    // True tells the caller to go on with its default menu; a handler that sets cancel turns it
    // into false.
    QVERIFY(m.ClickExpandButton()); // nobody cancels: the default menu would show
    connect(&m, &ShortcutBarModel::ExpandButtonDown, this, [](bool& cancel) { cancel = true; });
    QVERIFY(!m.ClickExpandButton());
}

// Some tests create QWidget objects, which need the QApplication this macro sets up.
QTEST_MAIN(TestDocking)
#include "tst_docking.moc"

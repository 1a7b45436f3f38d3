// The tree view on screen (offscreen): it paints the model, and clicks,
// expansions, keys, check marks, label edits and drops reach the model's events.
#include "platform/tree/TreeView.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>

using namespace tree;

namespace {

// Appends a carriage return and "T" to the parent's key, so "1K" gives "1K", CR, "T". The Expand
// handler in expandLoadsLazily builds the same key again to find the child it must replace, so
// both uses have to go through this function.
QString placeholderKey(const QString& key) { return key + QChar(13) + QLatin1Char('T'); }

// Shared starting state: two root nodes, "1K" with one placeholder child and "2K" without
// children, shown in a 320 by 240 window. Member order matters: the view takes the model's address
// when it is built, and destruction runs backwards, so the view goes before the model and the
// model before the pictures it points to.
struct Fixture {
    ui::ImageList images{QStringLiteral("t")};
    TreeModel model;
    TreeView view{&model};
    Fixture()
    {
        // One solid picture in pure red, so that rendersAndForwardsClicks can search the
        // screenshot for exactly that colour. Both root nodes use it as picture 1.
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        images.Add(red);
        model.SetImageList(&images);
        const Node a = model.Nodes().Add(Node(), tvwLast, QStringLiteral("1K"), QStringLiteral("甲组"), 1);
        // The child has no text; it is there so that "1K" has something to expand before its real
        // children are loaded.
        model.Nodes().Add(a, tvwChild, placeholderKey(a.Key()));
        model.Nodes().Add(Node(), tvwLast, QStringLiteral("2K"), QStringLiteral("乙组"), 1);
        view.resize(320, 240);
        view.show();
        // Row rectangles and mouse positions are only meaningful once the window is laid out, so
        // the tests wait for it here.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // The result is in viewport pixels, which is what the mouse and drag events expect. The node
    // must be visible: a row under a collapsed parent has an empty rectangle, whose centre is no
    // usable point.
    QPoint centre(const QString& key) { return view.visualRect(view.indexOfNode(model.Nodes().Item(key))).center(); }
};

} // namespace

// Tests connect lambdas to the model's signals, act on the view with simulated input or on the
// model by program, then compare the two sides. Each builds its own model and view, through
// Fixture or by hand where lifetimes are the subject, so no state passes from one slot to the
// next. A slot ending in _data supplies rows, and QtTest runs the slot of the same name without
// that ending once per row.
class TestTreeView : public QObject {
    Q_OBJECT
private slots:
    void rendersAndForwardsClicks()
    {
        Fixture f;
        const QImage shot = f.view.grab().toImage();
        QVERIFY(!shot.isNull());
        // Something besides the background was painted: the red node pictures at least.
        bool red = false;
        // Both loop conditions test red, so the search ends at the first matching pixel.
        for (int y = 0; y < shot.height() && !red; ++y)
            for (int x = 0; x < shot.width() && !red; ++x)
                red = shot.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(red);

        // Both handlers append to this one list, so comparing it checks the order across the two
        // signals as well as their number.
        QStringList events;
        QPointF down;
        connect(&f.model, &TreeModel::MouseDown, &f.model, [&](int button, int, double x, double y) {
            events << QStringLiteral("MouseDown %1").arg(button);
            down = QPointF(x, y);
        });
        connect(&f.model, &TreeModel::NodeClick, &f.model, [&](Node n) { events << QStringLiteral("NodeClick ") + n.Key(); });
        const QPoint p = f.centre(QStringLiteral("2K"));
        // The click is sent to the viewport, not to the view: in a Qt item view the viewport is
        // the widget that receives mouse input.
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QCOMPARE(events, QStringList({"MouseDown 1", "NodeClick 2K"}));
        // The view works in pixels and the model's events in twips, so the expected position is
        // the clicked pixel converted on both axes.
        QCOMPARE(down, QPointF(ui::ToTwips(p.x()), ui::ToTwips(p.y())));
        QCOMPARE(f.model.SelectedItem().Key(), QStringLiteral("2K"));
        // The same node again still raises NodeClick.
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, p);
        // The second click changes no selection, so this holds only if NodeClick follows the click
        // itself and not a change of the current row.
        QCOMPARE(events.count(QStringLiteral("NodeClick 2K")), 2);
        // A right click is MouseDown alone: the selected node stays, on
        // screen too, for the pop-up menu the handler opens.
        events.clear();
        QTest::mouseClick(f.view.viewport(), Qt::RightButton, Qt::NoModifier, f.centre(QStringLiteral("1K")));
        QCOMPARE(events, QStringList({"MouseDown 2"}));
        QCOMPARE(f.model.SelectedItem().Key(), QStringLiteral("2K"));
        QCOMPARE(f.view.nodeAt(f.view.currentIndex()).Key(), QStringLiteral("2K"));
        // Hit test in twips through the view.
        QCOMPARE(f.model.HitTest(ui::ToTwips(p.x()), ui::ToTwips(p.y())).Key(), QStringLiteral("2K"));
        // y = 230 is near the bottom of the 240 pixel high view, well below its two collapsed
        // rows, so the hit test finds no node.
        QVERIFY(f.model.HitTest(ui::ToTwips(p.x()), ui::ToTwips(230)).IsNothing());
        // Selecting by program moves the view's current node.
        f.model.SetSelectedItem(f.model.Nodes().Item(QStringLiteral("1K")));
        QCOMPARE(f.view.nodeAt(f.view.currentIndex()).Key(), QStringLiteral("1K"));
        // The list was cleared before the right click, so a zero here covers both that click and
        // the selection by program.
        QCOMPARE(events.count(QStringLiteral("NodeClick 1K")), 0);
    }

    void expandLoadsLazily()
    {
        Fixture f;
        int expands = 0;
        // Stands for a program that loads children on demand: it swaps the placeholder for the
        // real children on the first expansion and leaves later ones alone.
        connect(&f.model, &TreeModel::Expand, &f.model, [&](Node node) {
            ++expands;
            // Find gives an empty node when the key is absent. That is how a second expansion is
            // recognised, and the early return keeps "11K" and "12K" from being added twice.
            const Node ph = f.model.Nodes().Find(placeholderKey(node.Key()));
            if (!ph)
                return;
            f.model.Nodes().Remove(ph);
            f.model.Nodes().Add(node, tvwChild, QStringLiteral("11K"), QStringLiteral("子一"));
            f.model.Nodes().Add(node, tvwChild, QStringLiteral("12K"), QStringLiteral("子二"));
            // Set once the real children are in place. The count of 1 checked below shows that
            // doing this inside the handler raises no second Expand.
            node.SetExpanded(true);
        });
        const Node a = f.model.Nodes().Item(QStringLiteral("1K"));
        // A plain QModelIndex is not updated when rows change. This one can be kept over the
        // loading because only rows beneath "1K" come and go, while "1K" itself stays the first
        // root row.
        const QModelIndex ia = f.view.indexOfNode(a);
        f.view.expand(ia);
        QCOMPARE(expands, 1);
        QVERIFY(a.Expanded());
        // Two rows are "11K" and "12K"; a placeholder left behind would make it three.
        QCOMPARE(f.view.model()->rowCount(ia), 2);
        QCOMPARE(f.view.model()->index(1, 0, ia).data().toString(), QStringLiteral("子二"));
        QVERIFY(f.view.isExpanded(ia));
        // The model collapses and expands the view.
        a.SetExpanded(false);
        QVERIFY(!f.view.isExpanded(ia));
        f.view.expand(ia);
        // Expand is raised at every opening, not just the first, so it is up to the handler to
        // notice that the children are already there.
        QCOMPARE(expands, 2);
        // The four are "1K", "2K", "11K" and "12K".
        QCOMPARE(f.model.Nodes().Count(), 4); // loaded once
        // A node added already marked expanded shows expanded.
        const Node b = f.model.Nodes().Item(QStringLiteral("2K"));
        const Node c = f.model.Nodes().Add(b, tvwChild, QStringLiteral("21K"), QStringLiteral("c"));
        // Gives "21K" a child of its own, so that it has a subtree to open and later to carry
        // along in the move.
        f.model.Nodes().Add(c, tvwChild, QStringLiteral("211K"), QStringLiteral("d"));
        b.SetExpanded(true);
        c.SetExpanded(true);
        QVERIFY(f.view.isExpanded(f.view.indexOfNode(c)));
        f.model.MoveNode(c, a, tvwChild); // moved with its subtree and its state
        // Three rows: "11K", "12K" and the moved "21K". The index is asked for again because the
        // move changes the parent and row of the node.
        QCOMPARE(f.view.model()->rowCount(f.view.indexOfNode(a)), 3);
        QVERIFY(f.view.isExpanded(f.view.indexOfNode(c)));
        QCOMPARE(f.view.model()->rowCount(f.view.indexOfNode(c)), 1);
    }

    void keysReachTheModel()
    {
        Fixture f;
        f.view.setFocus();
        f.model.SetSelectedItem(f.model.Nodes().Item(QStringLiteral("1K")));
        QList<int> codes;
        // The key code comes by reference, and what the handler leaves in it decides what the view
        // does next; 0 stops the view from acting on the key.
        connect(&f.model, &TreeModel::KeyDown, &f.model, [&](int& key, int) {
            codes << key;
            if (key == ui::vbKeyDown)
                key = 0; // swallowed
        });
        QTest::keyClick(&f.view, Qt::Key_Down);
        // Without the swallowing, Down would have gone to "2K", the next visible row because "1K"
        // is collapsed.
        QCOMPARE(f.model.SelectedItem().Key(), QStringLiteral("1K"));
        QTest::keyClick(&f.view, Qt::Key_F5);
        // The swallowed key is recorded too, since the handler notes the code before it clears it.
        QCOMPARE(codes, QList<int>({int(ui::vbKeyDown), int(ui::vbKeyF5)}));
        // An arrow the handler lets through moves the selection as a click.
        disconnect(&f.model, &TreeModel::KeyDown, nullptr, nullptr);
        QString clicked;
        connect(&f.model, &TreeModel::NodeClick, &f.model, [&](Node n) { clicked = n.Key(); });
        // End goes to the last visible row, which is "2K" here.
        QTest::keyClick(&f.view, Qt::Key_End);
        QCOMPARE(clicked, QStringLiteral("2K"));
        QCOMPARE(f.model.SelectedItem().Key(), QStringLiteral("2K"));
    }

    void checkMarksFromTheView()
    {
        Fixture f;
        f.model.SetCheckboxes(true);
        QString checked;
        connect(&f.model, &TreeModel::NodeCheck, &f.model, [&](Node n) { checked = n.Key(); });
        f.view.setFocus();
        f.model.SetSelectedItem(f.model.Nodes().Item(QStringLiteral("2K")));
        // Space toggles the mark of the current node, so "2K" is selected first and the view given
        // the focus.
        QTest::keyClick(&f.view, Qt::Key_Space);
        QCOMPARE(checked, QStringLiteral("2K"));
        QVERIFY(f.model.Nodes().Item(QStringLiteral("2K")).Checked());
        // The other direction: a mark set by program has to show up in the data the view paints
        // from.
        f.model.Nodes().Item(QStringLiteral("1K")).SetChecked(true);
        QCOMPARE(f.view.indexOfNode(f.model.Nodes().Item(QStringLiteral("1K"))).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
    }

    void labelEdits()
    {
        Fixture f;
        // Captured by reference, so changing this variable later changes the handler's answer
        // without connecting again.
        bool cancel = true;
        connect(&f.model, &TreeModel::BeforeLabelEdit, &f.model, [&](bool& c) { c = cancel; });
        QString after;
        connect(&f.model, &TreeModel::AfterLabelEdit, &f.model, [&](bool&, QString& text) { after = text; });
        f.view.setFocus();
        f.model.SetSelectedItem(f.model.Nodes().Item(QStringLiteral("2K")));
        QTest::keyClick(&f.view, Qt::Key_F2);
        QVERIFY(!f.view.findChild<QLineEdit*>()); // cancelled
        cancel = false;
        // The handler has stopped cancelling by now, so if F2 still opens no editor, the manual
        // mode alone is the reason.
        f.model.SetLabelEdit(tvwManual);
        QTest::keyClick(&f.view, Qt::Key_F2);
        QVERIFY(!f.view.findChild<QLineEdit*>()); // only the program may
        // Works on the selected node, "2K", and opens the editor even in manual mode.
        f.model.StartLabelEdit();
        auto* editor = f.view.findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        // The editor starts with the node's present text, not empty.
        QCOMPARE(editor->text(), QStringLiteral("乙组"));
        editor->setText(QStringLiteral("新组"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(after, QStringLiteral("新组")); // the editor commits through the event loop
        // The handler left its cancel flag untouched, so the new text is stored in the node as
        // well as reported.
        QCOMPARE(f.model.Nodes().Item(QStringLiteral("2K")).Text(), QStringLiteral("新组"));
    }

    void dropsReachTheModel()
    {
        Fixture f;
        f.model.SetOLEDropMode(ccOLEDropManual);
        QList<int> states;
        // Plays the program's part in a drag: it finds the node under the pointer, allows a move
        // only over a node, and marks that node. The position arrives in twips, so it can go to
        // HitTest unconverted.
        connect(&f.model, &TreeModel::OLEDragOver, &f.model,
                [&](const QMimeData*, int& effect, int, int, double x, double y, int state) {
                    states << state;
                    const Node under = f.model.HitTest(x, y);
                    effect = under ? vbDropEffectMove : vbDropEffectNone;
                    f.model.SetDropHighlight(under);
                });
        Node target;
        // Takes the target from the highlight rather than from the position, so the highlight must
        // still be set when the drop is reported.
        connect(&f.model, &TreeModel::OLEDragDrop, &f.model, [&](const QMimeData* data, int&, int, int, double, double) {
            QCOMPARE(data->text(), QStringLiteral("rows"));
            target = f.model.DropHighlight();
        });
        // The drag events below only point to this object and do not own it, so it has to live
        // until the last of them has been sent.
        QMimeData data;
        data.setText(QStringLiteral("rows"));
        const QPoint p = f.centre(QStringLiteral("2K"));
        // Drag events are built by hand and sent straight to the viewport, which avoids a real
        // drag with its own event loop. Copy and move are both offered, so the choice of move must
        // come from the handler.
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        // The effect the handler wrote has been turned into the Qt drop action.
        QCOMPARE(enter.dropAction(), Qt::MoveAction);
        QCOMPARE(f.model.DropHighlight().Key(), QStringLiteral("2K"));
        // The highlight is visible as a background supplied for that row.
        QCOMPARE(f.view.indexOfNode(f.model.DropHighlight()).data(Qt::BackgroundRole).isValid(), true);
        // This point is below the last row, so the handler finds no node, answers with no effect
        // and clears the highlight; the event must then be refused.
        QDragMoveEvent empty(QPoint(5, 230), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &empty);
        QVERIFY(!empty.isAccepted());
        QVERIFY(f.model.DropHighlight().IsNothing());
        // Back over "2K", which sets the highlight again; the drop handler would otherwise find
        // none.
        QDragMoveEvent over(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &over);
        QVERIFY(over.isAccepted());
        QDropEvent drop(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &drop);
        QCOMPARE(target.Key(), QStringLiteral("2K"));
        // One vbEnter for the enter event and one vbOver for each of the two moves. The drop adds
        // no entry, as it does not raise OLEDragOver.
        QCOMPARE(states, QList<int>({int(vbEnter), int(vbOver), int(vbOver)}));
    }

    void programChangesRaiseNoClicks()
    {
        Fixture f;
        int clicks = 0;
        connect(&f.model, &TreeModel::NodeClick, &f.model, [&](Node) { ++clicks; });
        f.view.setFocus();
        f.model.SetSelectedItem(f.model.Nodes().Item(QStringLiteral("2K")));
        f.model.Nodes().Remove(QStringLiteral("2K")); // the view moves its current row by itself
        QCOMPARE(clicks, 0);
        // After the selected node is removed nothing is selected, and the view must agree rather
        // than settle on the remaining "1K".
        QVERIFY(f.model.SelectedItem().IsNothing());
        QVERIFY(!f.view.currentIndex().isValid());
        // A moved selected node stays selected in the view.
        const Node b = f.model.Nodes().Add(Node(), tvwLast, QStringLiteral("3K"), QStringLiteral("丙组"));
        b.SetSelected(true);
        // The handle b stays usable over the move, and the selection has to follow the node to its
        // new parent without looking like an operator's choice.
        f.model.MoveNode(b, f.model.Nodes().Item(QStringLiteral("1K")), tvwChild);
        QCOMPARE(clicks, 0);
        QVERIFY(f.model.SelectedItem() == b);
        QCOMPARE(f.view.nodeAt(f.view.currentIndex()).Key(), QStringLiteral("3K"));
        // Clearing happens while "3K" is still selected, the case in which a lost current row
        // might be taken for a click.
        f.model.Nodes().Clear();
        QCOMPARE(clicks, 0);
    }

    void modelMayGoFirst()
    {
        // Allocated on the heap so that it can be deleted while the view on the stack still
        // exists, the reverse of the order in Fixture.
        auto* model = new TreeModel;
        TreeView view(model);
        model->Nodes().Add(Node(), tvwLast, QStringLiteral("A"), QStringLiteral("a"));
        QCOMPARE(view.model()->rowCount(), 1);
        delete model;
        // model() is the Qt item model the view paints from, and it remains, with no rows. Model()
        // is the tree that was deleted, and the view must have dropped its pointer to it.
        QCOMPARE(view.model()->rowCount(), 0);
        QVERIFY(!view.Model());
        view.grab(); // paints nothing, does not crash
    }
    // A press left of a node's picture, in the indentation of its
    // ancestors, chooses nothing: the screen keeps showing the model's node.
    void pressInTheIndentationChoosesNothing()
    {
        Fixture f;
        const Node b = f.model.Nodes().Item(QStringLiteral("2K"));
        const Node c = f.model.Nodes().Add(b, tvwChild, QStringLiteral("21K"), QStringLiteral("c"));
        const Node d = f.model.Nodes().Add(c, tvwChild, QStringLiteral("211K"), QStringLiteral("d"));
        // Both ancestors have to be open, or "211K" has no row on screen to press beside.
        b.SetExpanded(true);
        c.SetExpanded(true);
        f.model.SetSelectedItem(b);
        int clicks = 0;
        connect(&f.model, &TreeModel::NodeClick, &f.model, [&](Node) { ++clicks; });
        const QRect r = f.view.visualRect(f.view.indexOfNode(d));
        // Makes sure that the x used below, half an indentation, really falls left of the row's
        // own area. "211K" sits two levels below a root, so there is ancestor indentation in front
        // of it.
        QVERIFY(r.left() > f.view.indentation());
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(f.view.indentation() / 2, r.center().y()));
        QCOMPARE(clicks, 0);
        QCOMPARE(f.model.SelectedItem().Key(), QStringLiteral("2K"));
        QCOMPARE(f.view.nodeAt(f.view.currentIndex()).Key(), QStringLiteral("2K"));
    }

    // An Expand handler may rebuild the whole tree while the operator's
    // press on the expander is still being handled.
    void expandHandlerRebuildsTheTree()
    {
        Fixture f;
        int expands = 0;
        // Clears everything, including the node whose expansion is being reported, and builds a
        // different tree. Nothing the view held about the old rows is valid when the handler
        // returns.
        connect(&f.model, &TreeModel::Expand, &f.model, [&](Node) {
            ++expands;
            f.model.Nodes().Clear();
            const Node n = f.model.Nodes().Add(Node(), tvwLast, QStringLiteral("9K"), QStringLiteral("新"));
            f.model.Nodes().Add(n, tvwChild, QStringLiteral("91K"), QStringLiteral("新子"));
        });
        const QRect r = f.view.visualRect(f.view.indexOfNode(f.model.Nodes().Item(QStringLiteral("1K"))));
        // The expander is drawn in the indentation just before the row's rectangle, so its middle
        // is half an indentation to the left. With an indentation of 20 and a left edge at 20, x
        // would be 10.
        const QPoint expander(r.left() - f.view.indentation() / 2, r.center().y());
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, expander);
        QCOMPARE(expands, 1);
        // Only "9K" and its child "91K" exist now, and just the first is a root row.
        QCOMPARE(f.model.Nodes().Count(), 2);
        QCOMPARE(f.view.model()->rowCount(), 1);
        // Whether the rest of the press selects the new root is left open; what must not remain is
        // a selection from the old tree.
        QVERIFY(f.model.SelectedItem().IsNothing() || f.model.SelectedItem().Key() == QStringLiteral("9K"));
        const QImage shot = f.view.grab().toImage();
        QVERIFY(!shot.isNull());
    }
    // Handlers may remove the node the operator acts on, or clear the tree,
    // from inside the event the view raised for it.
    void handlersRemoveTheNodeActedOn_data()
    {
        // The action column says how the operator reaches "2K", and clear says whether the handler
        // empties the tree or removes that one node. Three actions with two outcomes give six
        // rows.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("clear");
        QTest::newRow("keyboard choice, node removed") << QStringLiteral("key") << false;
        QTest::newRow("keyboard choice, tree cleared") << QStringLiteral("key") << true;
        QTest::newRow("click, node removed") << QStringLiteral("click") << false;
        QTest::newRow("click, tree cleared") << QStringLiteral("click") << true;
        QTest::newRow("label edit, node removed") << QStringLiteral("edit") << false;
        QTest::newRow("label edit, tree cleared") << QStringLiteral("edit") << true;
    }
    void handlersRemoveTheNodeActedOn()
    {
        QFETCH(QString, action);
        QFETCH(bool, clear);
        Fixture f;
        auto drop = [&](const Node& n) {
            if (clear)
                f.model.Nodes().Clear();
            else
                f.model.Nodes().Remove(n);
        };
        int events = 0;
        if (action == QLatin1String("edit")) {
            // Raised while the edit is being committed, so the node disappears between the
            // operator's Return and the end of the view's own work.
            connect(&f.model, &TreeModel::AfterLabelEdit, &f.model, [&](bool&, QString&) {
                ++events;
                drop(f.model.SelectedItem());
            });
        } else {
            // Every NodeClick is counted, but only one for "2K" removes anything. A stray click
            // raised for a neighbour after the removal would bring the count to 2 and fail the
            // test.
            connect(&f.model, &TreeModel::NodeClick, &f.model, [&](Node n) {
                ++events;
                if (n.Key() == QLatin1String("2K"))
                    drop(n);
            });
        }
        f.view.setFocus();
        if (action == QLatin1String("key")) {
            // Selecting by program raises no NodeClick, so the count is still 0 when End moves
            // from "1K" to "2K".
            f.model.SetSelectedItem(f.model.Nodes().Item(QStringLiteral("1K")));
            QTest::keyClick(&f.view, Qt::Key_End);
        } else if (action == QLatin1String("click")) {
            QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.centre(QStringLiteral("2K")));
        } else {
            f.model.SetSelectedItem(f.model.Nodes().Item(QStringLiteral("2K")));
            f.model.StartLabelEdit();
            auto* editor = f.view.findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->setText(QStringLiteral("新组"));
            QTest::keyClick(editor, Qt::Key_Return);
            // The commit passes through the event loop, so the test waits for the handler before
            // it looks at the tree.
            QTRY_COMPARE(events, 1);
        }
        QCOMPARE(events, 1);
        QVERIFY(!f.model.Nodes().Exists(QStringLiteral("2K")));
        // Root rows only: removing "2K" leaves "1K", while clearing leaves none. The placeholder
        // under "1K" is not counted.
        QCOMPARE(f.view.model()->rowCount(), clear ? 0 : 1);
        // Either the view has no current node, or it is the one the model calls selected; the two
        // must not differ after the removal.
        QVERIFY(!f.view.currentIndex().isValid() || f.view.nodeAt(f.view.currentIndex()) == f.model.SelectedItem());
        QVERIFY(!f.view.grab().isNull());
        // No check follows, because the point is that the view can still take a click after losing
        // the node it was working on.
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    // A KeyPress handler that types another character makes the tree search
    // for that one; 0 swallows the character.
    void keyPressTheHandlerChanges_data()
    {
        // The typed column is the character the handler writes back, and chosen is the key of the
        // node that must be selected afterwards.
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("unchanged") << int('a') << QStringLiteral("A");
        QTest::newRow("changed") << int('b') << QStringLiteral("B");
        // With 0 there is no search, so the selection stays on the starting node "1K".
        QTest::newRow("swallowed") << 0 << QStringLiteral("1K");
    }
    void keyPressTheHandlerChanges()
    {
        QFETCH(int, typed);
        QFETCH(QString, chosen);
        Fixture f;
        f.model.Nodes().Add(Node(), tvwLast, QStringLiteral("A"), QStringLiteral("apple"));
        f.model.Nodes().Add(Node(), tvwLast, QStringLiteral("B"), QStringLiteral("banana"));
        f.model.SetSelectedItem(f.model.Nodes().Item(QStringLiteral("1K")));
        QList<int> seen;
        // Records the character first and overwrites it afterwards, so seen holds what the
        // operator typed and not the replacement.
        connect(&f.model, &TreeModel::KeyPress, &f.model, [&](int& ascii) {
            seen << ascii;
            ascii = typed;
        });
        f.view.setFocus();
        QTest::keyClick(&f.view, Qt::Key_A);
        // Exactly one entry: searching for the replaced character does not raise KeyPress again.
        QCOMPARE(seen, QList<int>{int('a')});
        QCOMPARE(f.model.SelectedItem().Key(), chosen);
        QCOMPARE(f.view.nodeAt(f.view.currentIndex()).Key(), chosen);
    }
    // A node of another tree, or a removed one, has no place in this view.
    void foreignAndRemovedNodesHaveNoIndex()
    {
        Fixture f;
        TreeModel other;
        // The key is deliberately one that also exists in the view's own tree. A lookup by key
        // alone would return a row for this foreign node.
        const Node stranger = other.Nodes().Add(Node(), tvwLast, QStringLiteral("1K"), QStringLiteral("x"));
        QVERIFY(!f.view.indexOfNode(stranger).isValid());
        // The handle is kept past the removal, so the view is asked about a node that is no longer
        // in the tree.
        const Node gone = f.model.Nodes().Item(QStringLiteral("2K"));
        f.model.Nodes().Remove(gone);
        QVERIFY(!f.view.indexOfNode(gone).isValid());
        QVERIFY(f.view.indexOfNode(f.model.Nodes().Item(QStringLiteral("1K"))).isValid());
    }
    // A handler may delete the view (its form goes) from inside the event
    // the view raised; the view then stops handling the operator's action.
    void handlerDeletesTheView_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("KeyDown") << QStringLiteral("KeyDown");
        QTest::newRow("KeyPress") << QStringLiteral("KeyPress");
        QTest::newRow("KeyUp") << QStringLiteral("KeyUp");
        QTest::newRow("MouseDown") << QStringLiteral("MouseDown");
        QTest::newRow("NodeClick") << QStringLiteral("NodeClick");
        QTest::newRow("MouseUp") << QStringLiteral("MouseUp");
        QTest::newRow("DblClick") << QStringLiteral("DblClick");
    }
    void handlerDeletesTheView()
    {
        QFETCH(QString, event);
        // Declared on the stack, so it outlives the view; the handlers delete the view only.
        TreeModel model;
        model.Nodes().Add(Node(), tvwLast, QStringLiteral("1K"), QStringLiteral("甲组"));
        // QPointer turns null when the view is destroyed, which lets the code below see whether it
        // may send another event.
        QPointer<TreeView> view = new TreeView(&model);
        view->resize(200, 120);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // Deletes at once instead of with deleteLater, so the view is gone while its own event
        // handling is still on the call stack.
        auto gone = [&] { delete view.data(); };
        if (event == QLatin1String("KeyDown"))
            connect(&model, &TreeModel::KeyDown, &model, [&](int&, int) { gone(); });
        else if (event == QLatin1String("KeyPress"))
            connect(&model, &TreeModel::KeyPress, &model, [&](int&) { gone(); });
        else if (event == QLatin1String("KeyUp"))
            connect(&model, &TreeModel::KeyUp, &model, [&](int&, int) { gone(); });
        else if (event == QLatin1String("MouseDown"))
            connect(&model, &TreeModel::MouseDown, &model, [&](int, int, double, double) { gone(); });
        else if (event == QLatin1String("NodeClick"))
            connect(&model, &TreeModel::NodeClick, &model, [&](Node) { gone(); });
        else if (event == QLatin1String("MouseUp"))
            connect(&model, &TreeModel::MouseUp, &model, [&](int, int, double, double) { gone(); });
        else
            connect(&model, &TreeModel::DblClick, &model, [&] { gone(); });
        const QPoint p = view->visualRect(view->indexOfNode(model.Nodes().Item(1))).center();
        // The viewport is a child of the view and dies with it, so this pointer may be used only
        // while view is not null.
        QWidget* viewport = view->viewport();
        if (event.startsWith(QLatin1String("Key"))) {
            // Events are sent one at a time rather than through QTest::keyClick, so that the
            // release can be left out if the press already destroyed the view.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(view.data(), &press);
            if (view) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QApplication::sendEvent(view.data(), &release);
            }
        } else {
            // Press, release and double click go out in that order. The row's handler deletes the
            // view at its own event, for example at the release for MouseUp, and the checks
            // between them skip what is left.
            QMouseEvent press(QEvent::MouseButtonPress, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &press);
            if (view) {
                QMouseEvent release(QEvent::MouseButtonRelease, p, viewport->mapToGlobal(p), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &release);
            }
            if (view) {
                QMouseEvent twice(QEvent::MouseButtonDblClick, p, viewport->mapToGlobal(p), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &twice);
            }
        }
        // Also proves that the awaited event was raised, as nothing else deletes the view.
        QVERIFY(!view);
        QCOMPARE(model.Nodes().Count(), 1);
    }
};

// Provides main with a QApplication and runs the slots. The .moc include after it brings in the
// meta-object code, needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestTreeView)
#include "tst_treeview.moc"

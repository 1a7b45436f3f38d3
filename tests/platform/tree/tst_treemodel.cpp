// The tree model without a view: keys, placing and moving nodes, the node
// collection's order, lazy expansion through placeholders, check marks,
// selection, label editing and the drag events.
#include "RtErrorCheck.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"

#include <QMimeData>
#include <QTest>
#include <functional>

using namespace tree;

namespace {

// "A(A1,A2(A21)),B": the tree's shape by keys, siblings in order.
QString shapeOf(const Node& first)
{
    // Writes the given node and the siblings after it, and calls itself for the children of each.
    // Siblings before the given node are left out, so a caller who wants a whole level has to pass
    // its first node.
    QStringList parts;
    for (Node n = first; n; n = n.Next())
        parts << (n.Children() ? n.Key() + QLatin1Char('(') + shapeOf(n.Child()) + QLatin1Char(')') : n.Key());
    return parts.join(QLatin1Char(','));
}

// Position 1 can hold a node at any depth after moves, so the way to the first top node goes up by
// Root and then left by FirstSibling. An empty tree is answered first, because Item(1) would raise
// an error there.
QString shape(TreeModel& t) { return t.Nodes().Count() ? shapeOf(t.Nodes().Item(1).Root().FirstSibling()) : QString(); }

// The keys in collection order.
QString order(TreeModel& t)
{
    // Positions in the collection start at 1, not 0.
    QStringList keys;
    for (int i = 1; i <= t.Nodes().Count(); ++i)
        keys << t.Nodes().Item(i).Key();
    return keys.join(QLatin1Char(','));
}

// A: A1, A2 (A21), A3; B.
void fill(TreeModel& t)
{
    // B is added before A's children, so the collection order A,B,A1,A2,A3,A21 differs from the
    // order seen in the tree. The tests need this difference to tell a node's position in the
    // collection from its place among its siblings.
    auto& n = t.Nodes();
    const Node a = n.Add(Node(), tvwLast, QStringLiteral("A"), QStringLiteral("甲"));
    n.Add(Node(), tvwLast, QStringLiteral("B"), QStringLiteral("乙"));
    n.Add(a, tvwChild, QStringLiteral("A1"), QStringLiteral("a1"));
    const Node a2 = n.Add(a, tvwChild, QStringLiteral("A2"), QStringLiteral("a2"));
    n.Add(a, tvwChild, QStringLiteral("A3"), QStringLiteral("a3"));
    n.Add(a2, tvwChild, QStringLiteral("A21"), QStringLiteral("a21"));
}

// For "1K" this gives "1K", a carriage return and "T". The loader's own keys are digits and a K,
// so they cannot clash with it.
QString placeholderKey(const QString& key) { return key + QChar(13) + QLatin1Char('T'); }

// A lazy loader as the group trees use it: children of "nK" are "n1K",
// "n2K" (up to a depth of three digits), each with a placeholder.
struct LazyLoader {
    TreeModel& t;
    // Counts the calls that really loaded a level; calls that find no placeholder are not counted.
    int loads = 0;
    void addLevel(const Node& parent)
    {
        // The parent's key without its K is the start of the children's keys: "1K" gives "1", then
        // "11K" and "12K". Without a parent the start is empty and the top nodes are "1K" and
        // "2K".
        const QString base = parent ? parent.Key().chopped(1) : QString();
        for (int i = 1; i <= 2; ++i) {
            const QString key = base + QString::number(i) + QLatin1Char('K');
            const Node n = t.Nodes().Add(parent, parent ? tvwChild : tvwLast, key, key);
            // The size includes the K, so "1K" and "11K" get a placeholder and "111K", with four
            // characters, does not. That ends the tree at three digits.
            if (key.size() < 4)
                t.Nodes().Add(n, tvwChild, placeholderKey(key));
        }
    }
    void expand(const Node& node)
    {
        // The placeholder is the only record that a level is still to be loaded; no flag is kept
        // beside it.
        const Node ph = t.Nodes().Find(placeholderKey(node.Key()));
        if (!ph)
            return; // already loaded
        ++loads;
        // The placeholder has to go before the children are added and the node is marked expanded.
        // A further call for the same node then returns at once instead of adding the same keys
        // again, which would be refused as duplicates.
        t.Nodes().Remove(ph);
        addLevel(node);
        node.SetExpanded(true); // raises Expand again while loading; finds nothing to do
    }
};

} // namespace

// Each test fills a model of its own, so none depends on the order they run in. Calls that begin
// with Operator play the part of the person at the screen and raise the events; the plain setters
// are the program's side, and several of them raise nothing.
class TestTreeModel : public QObject {
    Q_OBJECT
private slots:
    void keysAreUniqueAndExact()
    {
        TreeModel t;
        fill(t);
        auto& n = t.Nodes();
        QCOMPARE(n.Count(), 6);
        QCOMPARE(n.Item(QStringLiteral("A21")).Text(), QStringLiteral("a21"));
        QCOMPARE(ErrorOf([&] { n.Add(Node(), tvwLast, QStringLiteral("A2")); }), int(rt::errKeyNotUnique));
        QCOMPARE(n.Count(), 6); // the refused node is not added
        // Keys are compared with their case, so "a2" does not find "A2".
        QCOMPARE(ErrorOf([&] { n.Item(QStringLiteral("a2")); }), int(rt::errElementNotFound));
        // Valid positions run from 1 to Count, so with six nodes both 0 and 7 are refused.
        QCOMPARE(ErrorOf([&] { n.Item(0); }), int(rt::errElementNotFound));
        QCOMPARE(ErrorOf([&] { n.Item(7); }), int(rt::errElementNotFound));
        QCOMPARE(ErrorOf([&] { n.Remove(QStringLiteral("none")); }), int(rt::errElementNotFound));
        QCOMPARE(ErrorOf([&] { n.Add(QStringLiteral("none"), tvwChild, QStringLiteral("X")); }),
                 int(rt::errElementNotFound));
        // Find answers a missing key with a node that is nothing, where Item raises an error. Code
        // that is not sure of a key should ask Find or Exists.
        QVERIFY(n.Find(QStringLiteral("a2")).IsNothing());
        QVERIFY(!n.Exists(QString()));

        // Nodes without a key do not clash.
        n.Add(Node(), tvwLast, QString(), QStringLiteral("x"));
        n.Add(Node(), tvwLast, QString(), QStringLiteral("y"));
        QCOMPARE(n.Count(), 8);

        // A changed key is found under the new key only; a used key is refused.
        const Node a2 = n.Item(QStringLiteral("A2"));
        a2.SetKey(QStringLiteral("A2M"));
        QVERIFY(n.Find(QStringLiteral("A2")).IsNothing());
        QVERIFY(n.Item(QStringLiteral("A2M")) == a2);
        // The refused change must leave the node under its present key, which the next line
        // checks.
        QCOMPARE(ErrorOf([&] { a2.SetKey(QStringLiteral("B")); }), int(rt::errKeyNotUnique));
        QCOMPARE(a2.Key(), QStringLiteral("A2M"));
        // The check for duplicates has to leave out the node itself, or setting an unchanged key
        // would be refused.
        a2.SetKey(QStringLiteral("A2M")); // its own key again
        a2.SetKey(QStringLiteral("A2"));
        QVERIFY(n.Item(QStringLiteral("A2")) == a2);
        n.Add(Node(), tvwLast, QStringLiteral("A2M")); // the old key is free again
    }

    // Each row adds X to the tree A(A1,A2(A21),A3),B. tvwFirst and tvwLast mean the ends of the
    // level the relative stands in, not of its children; only tvwChild goes one level down, and
    // there X becomes the last child.
    void placing_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("relationship");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("parent");
        QTest::newRow("first sibling") << "A2" << int(tvwFirst) << "A(X,A1,A2(A21),A3),B" << "A";
        QTest::newRow("last sibling") << "A2" << int(tvwLast) << "A(A1,A2(A21),A3,X),B" << "A";
        QTest::newRow("next sibling") << "A2" << int(tvwNext) << "A(A1,A2(A21),X,A3),B" << "A";
        QTest::newRow("previous sibling") << "A2" << int(tvwPrevious) << "A(A1,X,A2(A21),A3),B" << "A";
        QTest::newRow("last child") << "A2" << int(tvwChild) << "A(A1,A2(A21,X),A3),B" << "A2";
        QTest::newRow("child of a leaf") << "A3" << int(tvwChild) << "A(A1,A2(A21),A3(X)),B" << "A3";
        QTest::newRow("next of a top node") << "A" << int(tvwNext) << "A(A1,A2(A21),A3),X,B" << "";
        QTest::newRow("top level, first") << "" << int(tvwFirst) << "X,A(A1,A2(A21),A3),B" << "";
        QTest::newRow("top level, last") << "" << int(tvwLast) << "A(A1,A2(A21),A3),B,X" << "";
        QTest::newRow("top level, child without relative") << "" << int(tvwChild) << "A(A1,A2(A21),A3),B,X" << "";
    }
    void placing()
    {
        QFETCH(QString, relative);
        QFETCH(int, relationship);
        QFETCH(QString, expected);
        QFETCH(QString, parent);
        TreeModel t;
        fill(t);
        const Node x = t.Nodes().Add(relative, relationship, QStringLiteral("X"), QStringLiteral("x"));
        QCOMPARE(shape(t), expected);
        QCOMPARE(x.Index(), 7); // always the end of the collection
        QCOMPARE(x.Parent() ? x.Parent().Key() : QString(), parent);
    }

    void badRelationship()
    {
        TreeModel t;
        fill(t);
        // Neither 5 nor -1 names a relationship. One call has a relative and the other has none,
        // so both ways into Add are checked, and the count shows that no node was left behind by a
        // refused call.
        QCOMPARE(ErrorOf([&] { t.Nodes().Add(QStringLiteral("A"), 5, QStringLiteral("X")); }), int(rt::errInvalidCall));
        QCOMPARE(ErrorOf([&] { t.Nodes().Add(QString(), -1, QStringLiteral("X")); }), int(rt::errInvalidCall));
        QCOMPARE(t.Nodes().Count(), 6);
    }

    void navigation()
    {
        TreeModel t;
        fill(t);
        t.SetPathSeparator(QStringLiteral("/"));
        auto& n = t.Nodes();
        const Node a = n.Item(QStringLiteral("A"));
        const Node a2 = n.Item(QStringLiteral("A2"));
        const Node a21 = n.Item(QStringLiteral("A21"));
        QCOMPARE(a.Children(), 3);
        QCOMPARE(a.Child().Key(), QStringLiteral("A1"));
        QCOMPARE(a2.Next().Key(), QStringLiteral("A3"));
        QCOMPARE(a2.Previous().Key(), QStringLiteral("A1"));
        QVERIFY(a2.FirstSibling().Key() == QStringLiteral("A1") && a2.LastSibling().Key() == QStringLiteral("A3"));
        QVERIFY(a21.Parent() == a2 && a2.Parent() == a);
        // The root of a top node is the node itself, so a caller need not test for a missing
        // parent first.
        QVERIFY(a21.Root() == a && a.Root() == a);
        QVERIFY(a.Parent().IsNothing());
        QVERIFY(n.Item(QStringLiteral("A3")).Next().IsNothing());
        QVERIFY(n.Item(QStringLiteral("A1")).Previous().IsNothing());
        QVERIFY(a21.Child().IsNothing());
        QCOMPARE(a.Next().Key(), QStringLiteral("B"));
        // The top nodes are siblings of each other although they have no parent.
        QCOMPARE(n.Item(QStringLiteral("B")).FirstSibling().Key(), QStringLiteral("A"));
        // The path joins the texts, not the keys, from the top node down; keys would give
        // A/A2/A21.
        QCOMPARE(a21.FullPath(), QStringLiteral("甲/a2/a21"));
        QCOMPARE(a.FullPath(), QStringLiteral("甲"));
        // A walk by the links, as the loaders do it: Child then Next.
        QStringList walked;
        for (Node c = a.Child(); c; c = c.Next())
            walked << c.Text();
        QCOMPARE(walked, QStringList({"a1", "a2", "a3"}));
    }

    void collectionOrderAndRemoval()
    {
        TreeModel t;
        fill(t);
        auto& n = t.Nodes();
        QCOMPARE(order(t), QStringLiteral("A,B,A1,A2,A3,A21"));
        QCOMPARE(n.Item(QStringLiteral("A21")).Index(), 6);
        // These handles are taken before the removal because their keys lead nowhere afterwards;
        // the lines further down use them to see what a removed node still answers.
        const Node a2 = n.Item(QStringLiteral("A2"));
        const Node a21 = n.Item(QStringLiteral("A21"));
        n.Remove(QStringLiteral("A2")); // with its subtree
        QCOMPARE(order(t), QStringLiteral("A,B,A1,A3"));
        // A2 at position 4 and A21 at 6 are gone, so A3 moves up from 5 to 4.
        QCOMPARE(n.Item(QStringLiteral("A3")).Index(), 4);
        QCOMPARE(shape(t), QStringLiteral("A(A1,A3),B"));
        QVERIFY(!n.Exists(QStringLiteral("A21")));
        n.Add(QStringLiteral("A1"), tvwNext, QStringLiteral("A21")); // the key is free again
        QCOMPARE(order(t), QStringLiteral("A,B,A1,A3,A21"));

        // A removed node still tells its key and text; anything else fails.
        QCOMPARE(a2.Key(), QStringLiteral("A2"));
        QCOMPARE(a21.Text(), QStringLiteral("a21"));
        QCOMPARE(ErrorOf([&] { a21.Parent(); }), errNodeRemoved);
        QCOMPARE(ErrorOf([&] { a2.SetText(QStringLiteral("x")); }), errNodeRemoved);
        // Passing a removed node as an argument, to Remove or as the relative of Add, fails with
        // the same error as calling a method on it.
        QCOMPARE(ErrorOf([&] { n.Remove(a2); }), errNodeRemoved);
        QCOMPARE(ErrorOf([&] { n.Add(a2, tvwChild); }), errNodeRemoved);
        // No node at all.
        QCOMPARE(ErrorOf([&] { Node().Text(); }), errNoObject);
        // With nothing selected, SelectedItem gives a node that is nothing. The call itself
        // succeeds, and the error comes only when the result is used.
        QCOMPARE(ErrorOf([&] { t.SelectedItem().Key(); }), errNoObject);

        // Removing from the last position to the first empties the tree even
        // though removing a parent takes later positions with it.
        for (int i = n.Count(); i >= 1; --i)
            if (i <= n.Count())
                n.Remove(i);
        QCOMPARE(n.Count(), 0);
        // Filling again uses the same six keys, so it would raise an error if the removals had
        // left one of them taken.
        fill(t);
        n.Clear();
        QCOMPARE(n.Count(), 0);
        QCOMPARE(shape(t), QString());
        n.Add(Node(), tvwLast, QStringLiteral("A")); // keys free after Clear
    }

    void lazyExpandWithPlaceholders()
    {
        TreeModel t;
        LazyLoader loader{t};
        int expands = 0, collapses = 0;
        // The counter goes up before the loader runs, so an Expand raised from inside the load
        // would be counted too.
        connect(&t, &TreeModel::Expand, &t, [&](Node node) {
            ++expands;
            loader.expand(node);
        });
        connect(&t, &TreeModel::Collapse, &t, [&](Node) { ++collapses; });
        loader.addLevel(Node());
        QCOMPARE(shape(t), QStringLiteral("1K(1K\rT),2K(2K\rT)"));

        const Node one = t.Nodes().Item(QStringLiteral("1K"));
        t.OperatorExpand(one, true);
        QCOMPARE(loader.loads, 1);
        QCOMPARE(expands, 1); // marking it expanded inside the handler raises nothing more
        QVERIFY(one.Expanded());
        // The placeholder of 1K is gone and its two children have come in its place, each with a
        // placeholder for the next level.
        QCOMPARE(shapeOf(one.Child()), QStringLiteral("11K(11K\rT),12K(12K\rT)"));

        // Collapsing and expanding again loads nothing.
        one.SetExpanded(false);
        QCOMPARE(collapses, 1);
        // Expanding by program raises Expand just as the operator's action does, so the handler
        // runs a second time. It finds no placeholder, which is why the load count stays at 1.
        one.SetExpanded(true);
        QCOMPARE(expands, 2);
        QCOMPARE(loader.loads, 1);
        QCOMPARE(one.Children(), 2);

        // A leaf marked expanded raises nothing.
        const Node leaf = t.Nodes().Add(Node(), tvwLast, QStringLiteral("leaf"));
        leaf.SetExpanded(true);
        QCOMPARE(expands, 2);
    }

    void expandAllWalksTheStartingPositions()
    {
        TreeModel t;
        t.ExpandAll(); // an empty tree: nothing
        LazyLoader loader{t};
        connect(&t, &TreeModel::Expand, &t, [&](Node node) { loader.expand(node); });
        loader.addLevel(Node());
        // These four positions set how many steps ExpandAll takes. Each load removes the
        // placeholder just behind the expanded node and adds new nodes at the end, so the
        // positions hold other nodes by the time they are reached.
        QCOMPARE(order(t), QStringLiteral("1K,1K\rT,2K,2K\rT"));
        t.ExpandAll();
        // 1K is expanded at position 1; its placeholder goes, so 2K stands at
        // position 2 and is expanded next; positions 3 and 4 are then 11K and,
        // once 11K's placeholder is gone, 12K. The nodes added behind stay collapsed.
        QStringList expanded;
        for (int i = 1; i <= t.Nodes().Count(); ++i)
            if (t.Nodes().Item(i).Expanded())
                expanded << t.Nodes().Item(i).Key();
        QCOMPARE(expanded, QStringList({"1K", "2K", "11K", "12K"}));
        QCOMPARE(loader.loads, 4);
        QVERIFY(!t.Nodes().Item(QStringLiteral("21K")).Expanded());
        // The placeholder that is still there shows that the level below 21K was not loaded.
        QVERIFY(t.Nodes().Exists(placeholderKey(QStringLiteral("21K"))));
    }

    void rebuildWithTemporaryKeys()
    {
        // A move done by copying the node and its subtree under temporary keys
        // (key + "M"), removing the old node, and giving the copies their keys back.
        TreeModel t;
        fill(t);
        auto& n = t.Nodes();
        n.Item(QStringLiteral("A2")).SetTag(2);
        // A std::function, since a lambda held in auto cannot call itself by name. Each copy is
        // added as the last child of its new parent, so the siblings keep their order.
        std::function<void(const Node&, const Node&)> copy = [&](const Node& src, const Node& parent) {
            const Node c = n.Add(parent, tvwChild, src.Key() + QLatin1Char('M'), src.Text(), src.Image());
            // The tag holds the depth here, one more than the parent's: A2 carries 2, so the copy
            // of A21 gets 3.
            c.SetTag(parent.Tag().toInt() + 1);
            for (Node ch = src.Child(); ch; ch = ch.Next())
                copy(ch, c);
        };
        std::function<void(const Node&)> resetKey = [&](const Node& d) {
            d.SetKey(d.Key().chopped(1));
            for (Node ch = d.Child(); ch; ch = ch.Next())
                resetKey(ch);
        };
        const Node d = n.Item(QStringLiteral("A2"));
        // Under B, as its last child.
        const Node top = n.Add(QStringLiteral("B"), tvwChild, d.Key() + QLatin1Char('M'), d.Text());
        // The tag has to be set before the children are copied, because copy reads it from the
        // parent.
        top.SetTag(d.Tag());
        for (Node ch = d.Child(); ch; ch = ch.Next())
            copy(ch, top);
        QCOMPARE(shape(t), QStringLiteral("A(A1,A2(A21),A3),B(A2M(A21M))"));
        // The old node has to go before the keys are reset. While it is in the tree, A2 and A21
        // are taken and SetKey would be refused.
        n.Remove(d);
        resetKey(top);
        QCOMPARE(shape(t), QStringLiteral("A(A1,A3),B(A2(A21))"));
        // The copies are new nodes and so stand at the end of the collection. MoveNode, tested
        // below, keeps the positions instead.
        QCOMPARE(order(t), QStringLiteral("A,B,A1,A3,A2,A21"));
        QCOMPARE(n.Item(QStringLiteral("A21")).Tag().toInt(), 3);
        QCOMPARE(n.Item(QStringLiteral("A21")).Parent().Key(), QStringLiteral("A2"));
        for (int i = 1; i <= n.Count(); ++i)
            QVERIFY(!n.Item(i).Key().endsWith(QLatin1Char('M')));
    }

    // The relationship is read as in Add, from the relative's place: tvwFirst with A2 puts A3 at
    // the head of the level A2 stands in. A node moved next to itself stays where it is and raises
    // no error.
    void moveCarriesTheSubtree_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("relationship");
        QTest::addColumn<QString>("expected");
        QTest::newRow("under another node") << "A2" << "B" << int(tvwChild) << "A(A1,A3),B(A2(A21))";
        QTest::newRow("up before its previous sibling") << "A2" << "A1" << int(tvwPrevious) << "A(A2(A21),A1,A3),B";
        QTest::newRow("down after its next sibling") << "A2" << "A3" << int(tvwNext) << "A(A1,A3,A2(A21)),B";
        QTest::newRow("one level out, after its parent") << "A2" << "A" << int(tvwNext) << "A(A1,A3),A2(A21),B";
        QTest::newRow("to the top level") << "A2" << "" << int(tvwFirst) << "A2(A21),A(A1,A3),B";
        QTest::newRow("first among its siblings") << "A3" << "A2" << int(tvwFirst) << "A(A3,A1,A2(A21)),B";
        QTest::newRow("onto itself") << "A2" << "A2" << int(tvwNext) << "A(A1,A2(A21),A3),B";
    }
    void moveCarriesTheSubtree()
    {
        QFETCH(QString, node);
        QFETCH(QString, relative);
        QFETCH(int, relationship);
        QFETCH(QString, expected);
        TreeModel t;
        fill(t);
        const Node moved = t.Nodes().Item(node);
        // Set before the move, to see that the mark goes along. It holds for A3 as well, which has
        // no children to show.
        moved.SetExpanded(true);
        t.MoveNode(moved, relative.isEmpty() ? Node() : t.Nodes().Item(relative), relationship);
        QCOMPARE(shape(t), expected);
        QCOMPARE(order(t), QStringLiteral("A,B,A1,A2,A3,A21")); // positions stay
        QVERIFY(moved.Expanded());
        QCOMPARE(moved.Key(), node); // keys stay
    }

    void moveRefusesACycle()
    {
        TreeModel t;
        fill(t);
        const Node a = t.Nodes().Item(QStringLiteral("A"));
        // A21 lies below A, so A would become its own ancestor and the whole branch would lose its
        // link to the top level.
        QCOMPARE(ErrorOf([&] { a.SetParent(t.Nodes().Item(QStringLiteral("A21"))); }), int(rt::errInvalidCall));
        // The relative is A2, but what counts is the parent that follows from it: next to A2 means
        // under A, so A would become its own child.
        QCOMPARE(ErrorOf([&] { t.MoveNode(a, t.Nodes().Item(QStringLiteral("A2")), tvwNext); }),
                 int(rt::errInvalidCall));
        QCOMPARE(shape(t), QStringLiteral("A(A1,A2(A21),A3),B"));
        t.Nodes().Item(QStringLiteral("B")).SetParent(t.Nodes().Item(QStringLiteral("A21")));
        QCOMPARE(shape(t), QStringLiteral("A(A1,A2(A21(B)),A3)"));
        // A parent that is nothing means the top level. The node goes to its end and takes its
        // child B along.
        t.Nodes().Item(QStringLiteral("A21")).SetParent(Node());
        QCOMPARE(shape(t), QStringLiteral("A(A1,A2,A3),A21(B)"));
    }

    void checkMarks()
    {
        TreeModel t;
        fill(t);
        t.SetCheckboxes(true);
        QList<QString> checkedEvents;
        // The report tree's rule: the direct children follow the node.
        connect(&t, &TreeModel::NodeCheck, &t, [&](Node node) {
            checkedEvents << node.Key();
            for (Node c = node.Child(); c; c = c.Next())
                c.SetChecked(node.Checked());
        });
        const Node a = t.Nodes().Item(QStringLiteral("A"));
        // One call turns the mark over: this one sets it, and the same call further down clears
        // it.
        t.OperatorCheck(a);
        QVERIFY(a.Checked());
        QCOMPARE(checkedEvents, QList<QString>{QStringLiteral("A")}); // setting children raised nothing
        QVERIFY(t.Nodes().Item(QStringLiteral("A3")).Checked());
        // The handler reaches only the direct children. Marking A2 by program raises no NodeCheck,
        // so nothing carries the mark on to A21.
        QVERIFY(!t.Nodes().Item(QStringLiteral("A21")).Checked());
        t.OperatorCheck(a);
        QVERIFY(!a.Checked() && !t.Nodes().Item(QStringLiteral("A1")).Checked());
        QCOMPARE(checkedEvents.size(), 2);
    }

    void selectionAndClicks()
    {
        TreeModel t;
        fill(t);
        QStringList events;
        connect(&t, &TreeModel::NodeClick, &t, [&](Node n) { events << QStringLiteral("NodeClick ") + n.Key(); });
        connect(&t, &TreeModel::Click, &t, [&] { events << QStringLiteral("Click"); });
        connect(&t, &TreeModel::DblClick, &t, [&] { events << QStringLiteral("DblClick"); });
        QVERIFY(t.SelectedItem().IsNothing());
        const Node a2 = t.Nodes().Item(QStringLiteral("A2"));
        a2.SetSelected(true);
        QVERIFY(t.SelectedItem() == a2 && a2.Selected());
        QVERIFY(events.isEmpty()); // selecting by program raises nothing
        // A click by the operator also moves the selection to the clicked node, and NodeClick
        // comes before Click.
        t.OperatorClick(t.Nodes().Item(QStringLiteral("B")));
        t.OperatorDblClick();
        QCOMPARE(events, QStringList({"NodeClick B", "Click", "DblClick"}));
        // Only one node is selected at a time, so selecting B has taken the selection from A2.
        QVERIFY(!a2.Selected());
        QCOMPARE(t.SelectedItem().Key(), QStringLiteral("B"));
        // A removed node, or one whose ancestor is removed, leaves no selection.
        a2.SetSelected(true);
        // The selected node is A2, which goes with its parent. B stays in the tree, because the
        // next check needs a living node of this model.
        t.Nodes().Remove(QStringLiteral("A"));
        QVERIFY(t.SelectedItem().IsNothing());
        TreeModel other;
        // A node belongs to one model, and another model refuses it as its selection.
        QCOMPARE(ErrorOf([&] { other.SetSelectedItem(t.Nodes().Item(QStringLiteral("B"))); }),
                 int(rt::errElementNotFound));
    }

    void labelEditing()
    {
        TreeModel t;
        fill(t);
        const Node a1 = t.Nodes().Item(QStringLiteral("A1"));
        bool cancelBefore = false, cancelAfter = false;
        QString replacement;
        int before = 0, after = 0;
        // Both handlers read variables of the test, so each part below sets the answers it needs
        // without connecting again.
        connect(&t, &TreeModel::BeforeLabelEdit, &t, [&](bool& cancel) {
            ++before;
            cancel = cancelBefore;
        });
        connect(&t, &TreeModel::AfterLabelEdit, &t, [&](bool& cancel, QString& text) {
            ++after;
            cancel = cancelAfter;
            if (!replacement.isEmpty())
                text = replacement;
        });
        // Opening an edit also selects the node.
        QVERIFY(t.OperatorBeginLabelEdit(a1));
        QVERIFY(t.SelectedItem() == a1);
        // The result tells whether the text was taken over, so false means that the node keeps its
        // old one.
        QVERIFY(t.OperatorEndLabelEdit(QStringLiteral("新名")));
        QCOMPARE(a1.Text(), QStringLiteral("新名"));

        cancelAfter = true;
        QVERIFY(t.OperatorBeginLabelEdit(a1));
        QVERIFY(!t.OperatorEndLabelEdit(QStringLiteral("other")));
        QCOMPARE(a1.Text(), QStringLiteral("新名"));

        cancelAfter = false;
        // The handler gets the typed text by reference and may put another in its place: "typed"
        // goes in, and the replacement is what the node holds.
        replacement = QStringLiteral("改过");
        QVERIFY(t.OperatorBeginLabelEdit(a1));
        QVERIFY(t.OperatorEndLabelEdit(QStringLiteral("typed")));
        QCOMPARE(a1.Text(), QStringLiteral("改过"));

        cancelBefore = true;
        QVERIFY(!t.OperatorBeginLabelEdit(a1));
        // The refused start left no edit open, so there is nothing to end and AfterLabelEdit is
        // not raised. The count of 3 comes from the three edits ended above.
        QVERIFY(!t.OperatorEndLabelEdit(QStringLiteral("no edit open")));
        QCOMPARE(after, 3);

        // Manual mode: the operator cannot start, the program can.
        cancelBefore = false;
        t.SetLabelEdit(tvwManual);
        const int beforeCount = before;
        QVERIFY(!t.OperatorBeginLabelEdit(a1));
        // In manual mode the operator's start is turned down before BeforeLabelEdit is raised, so
        // the handler is not even asked.
        QCOMPARE(before, beforeCount);
        // The second argument marks the start as the program's own, which manual mode still
        // allows.
        QVERIFY(t.OperatorBeginLabelEdit(a1, true));
        t.OperatorCancelLabelEdit();
        // The cancel has closed the edit, so a text that arrives afterwards is not taken.
        QVERIFY(!t.OperatorEndLabelEdit(QStringLiteral("late")));
        QCOMPARE(ErrorOf([&] { t.SetLabelEdit(2); }), int(rt::errInvalidCall));
    }

    // The handler gets the key by reference, and OperatorKeyDown returns what it left there. A 0
    // means that the key was used up.
    void keysTheHandlerChanges_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("expected");
        QTest::newRow("swallowed") << int(ui::vbKeyDelete) << 0;
        QTest::newRow("changed") << int(ui::vbKeyReturn) << int(ui::vbKeyTab);
        QTest::newRow("left alone") << int(ui::vbKeyF3) << int(ui::vbKeyF3);
    }
    void keysTheHandlerChanges()
    {
        QFETCH(int, pressed);
        QFETCH(int, expected);
        TreeModel t;
        // Starts at a value no shift state has, so the last check also shows that the handler ran.
        int seenShift = -1;
        connect(&t, &TreeModel::KeyDown, &t, [&](int& key, int shift) {
            seenShift = shift;
            if (key == ui::vbKeyDelete)
                key = 0;
            else if (key == ui::vbKeyReturn)
                key = ui::vbKeyTab;
        });
        QCOMPARE(t.OperatorKeyDown(pressed, ui::vbShiftMask), expected);
        QCOMPARE(seenShift, int(ui::vbShiftMask));
    }

    void dragOverAndDrop()
    {
        TreeModel t;
        fill(t);
        t.SetOLEDropMode(ccOLEDropManual);
        const Node target = t.Nodes().Item(QStringLiteral("A3"));
        // The group tree's rule: a drop is a move onto any node but the selected one.
        t.SetSelectedItem(t.Nodes().Item(QStringLiteral("A1")));
        // Stands for the node below the pointer. Without a view HitTest finds nothing, so the test
        // chooses the node itself and the coordinates it passes do not matter to the handlers.
        Node under;
        int lastState = -1;
        connect(&t, &TreeModel::OLEDragOver, &t,
                [&](const QMimeData* data, int& effect, int, int, double, double, int state) {
                    lastState = state;
                    // A failing QVERIFY in here leaves only the handler; the test is marked as
                    // failed but goes on.
                    QVERIFY(!data || data->text() == QStringLiteral("rows"));
                    if (under && under != t.SelectedItem()) {
                        effect = vbDropEffectMove;
                        t.SetDropHighlight(under);
                    } else {
                        effect = vbDropEffectNone;
                        t.SetDropHighlight(Node());
                    }
                });
        Node dropped;
        connect(&t, &TreeModel::OLEDragDrop, &t, [&](const QMimeData*, int& effect, int, int, double, double) {
            dropped = t.DropHighlight();
            effect = vbDropEffectNone;
            t.SetDropHighlight(Node());
        });
        QMimeData data;
        data.setText(QStringLiteral("rows"));
        under = target;
        // The caller offers copy and move, the handler narrows that to move, and the call returns
        // the handler's choice.
        QCOMPARE(t.OperatorDragOver(&data, vbDropEffectCopy | vbDropEffectMove, ui::vbLeftButton, 0, 300, 450, vbOver),
                 int(vbDropEffectMove));
        QVERIFY(t.DropHighlight() == target);
        QCOMPARE(lastState, int(vbOver));
        // Now the pointer is over the selected node A1. The handler has to clear the highlight
        // itself, or A3 would still be marked as the target.
        under = t.SelectedItem();
        QCOMPARE(t.OperatorDragOver(&data, vbDropEffectMove, ui::vbLeftButton, 0, 300, 150, vbOver),
                 int(vbDropEffectNone));
        QVERIFY(t.DropHighlight().IsNothing());
        under = target;
        // Dragging over A3 once more sets the highlight again; the drop handler reads its target
        // from there and not from the coordinates.
        t.OperatorDragOver(&data, vbDropEffectMove, ui::vbLeftButton, 0, 300, 450, vbOver);
        // The result is what the drop handler left in effect, none, and not the move that was
        // offered.
        QCOMPARE(t.OperatorDragDrop(&data, vbDropEffectMove, ui::vbLeftButton, 0, 300, 450), int(vbDropEffectNone));
        QVERIFY(dropped == target);
        QVERIFY(t.DropHighlight().IsNothing());
        // A removed drop target is no longer highlighted.
        t.SetDropHighlight(target);
        t.Nodes().Remove(target);
        QVERIFY(t.DropHighlight().IsNothing());
        // No view: nothing under any point.
        QVERIFY(t.HitTest(100, 100).IsNothing());
    }

    void sortedTopLevel()
    {
        TreeModel t;
        auto& n = t.Nodes();
        // The keys are the first letters of the texts, in lower case, so the expected shapes show
        // the order of the texts.
        n.Add(Node(), tvwLast, QStringLiteral("c"), QStringLiteral("Cat"));
        n.Add(Node(), tvwLast, QStringLiteral("a"), QStringLiteral("apple"));
        n.Add(QStringLiteral("c"), tvwChild, QStringLiteral("z"), QStringLiteral("Zed"));
        n.Add(QStringLiteral("c"), tvwChild, QStringLiteral("y"), QStringLiteral("Yak"));
        // Sorting covers the top level only: Cat and apple change places, while Zed stays before
        // Yak.
        t.SetSorted(true);
        QCOMPARE(shape(t), QStringLiteral("a,c(z,y)")); // children keep their order
        // While sorting is on, the text decides the place and not the relationship: Bee is asked
        // for first and dog before apple, yet they come second and last. Case does not count,
        // since plain character order would put Bee and Cat before apple.
        n.Add(Node(), tvwFirst, QStringLiteral("b"), QStringLiteral("Bee"));
        n.Add(QStringLiteral("a"), tvwPrevious, QStringLiteral("d"), QStringLiteral("dog"));
        QCOMPARE(shape(t), QStringLiteral("a,b,c(z,y),d"));
        // Turning sorting off leaves the nodes as they stand, and from then on the relationship
        // counts again, so eel goes first.
        t.SetSorted(false);
        n.Add(Node(), tvwFirst, QStringLiteral("e"), QStringLiteral("eel"));
        QCOMPARE(shape(t), QStringLiteral("e,a,b,c(z,y),d"));
    }

    void pictures()
    {
        // Declared before the model and so destroyed after it; the model is given only a pointer
        // to the list.
        ui::ImageList images(QStringLiteral("tree"));
        QImage red(16, 16, QImage::Format_ARGB32), blue(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        images.Add(red, QStringLiteral("closed"));
        images.Add(blue, QStringLiteral("open"));
        TreeModel t;
        // The last two arguments are the image and the selected image. A number is a position in
        // the image list, counted from 1, so 1 is red and 2 is blue; the next node names its image
        // by key instead.
        const Node a = t.Nodes().Add(Node(), tvwLast, QStringLiteral("A"), QStringLiteral("a"), 1, 2);
        const Node b = t.Nodes().Add(Node(), tvwLast, QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("open"));
        const Node c = t.Nodes().Add(Node(), tvwLast, QStringLiteral("C"), QStringLiteral("c"), 9);
        QVERIFY(t.IconOf(a).isNull()); // no image list yet
        t.SetImageList(&images);
        // One pixel from the middle is enough, since each picture has a single colour.
        auto colour = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); };
        QCOMPARE(colour(t.IconOf(a)), QColor(Qt::red));
        QCOMPARE(colour(t.IconOf(b)), QColor(Qt::blue));
        QVERIFY(t.IconOf(c).isNull()); // a position beyond the list shows nothing
        a.SetSelected(true);
        QCOMPARE(colour(t.IconOf(a)), QColor(Qt::blue)); // its selected image
        b.SetSelected(true);
        QCOMPARE(colour(t.IconOf(b)), QColor(Qt::blue)); // no selected image: its image
        // Selecting b took the selection from a, so a shows its ordinary image again.
        QCOMPARE(colour(t.IconOf(a)), QColor(Qt::red));
        QCOMPARE(a.Image().toInt(), 1);
        QCOMPARE(a.SelectedImage().toInt(), 2);
    }

    void handlesOutliveTheModel()
    {
        // Declared outside the inner block, so the handle is still there when the model is
        // destroyed at the block's end. It then behaves like a handle to a removed node: the key
        // can be read, but a link raises an error.
        Node kept;
        {
            TreeModel t;
            kept = t.Nodes().Add(Node(), tvwLast, QStringLiteral("A"), QStringLiteral("a"));
        }
        QCOMPARE(kept.Key(), QStringLiteral("A"));
        QCOMPARE(ErrorOf([&] { kept.Parent(); }), errNodeRemoved);
    }
    // Siblings walk the same both ways after inserts, removals and moves in
    // the middle of a level.
    void siblingsWalkBothWaysAfterChanges()
    {
        TreeModel t;
        fill(t);
        auto& n = t.Nodes();
        // The two additions give A1,A1b,A2,A2b,A3. Removing A2 joins A1b to A2b, and the move
        // takes A3 from the end of the level to its start, so both ends and the middle have
        // changed.
        n.Add(QStringLiteral("A1"), tvwNext, QStringLiteral("A1b"), QStringLiteral("x"));
        n.Add(QStringLiteral("A3"), tvwPrevious, QStringLiteral("A2b"), QStringLiteral("x"));
        n.Remove(QStringLiteral("A2"));
        t.MoveNode(n.Item(QStringLiteral("A3")), n.Item(QStringLiteral("A1")), tvwPrevious);
        QCOMPARE(shape(t), QStringLiteral("A(A3,A1,A1b,A2b),B"));
        // shape follows Next only and would miss a wrong link backwards. This walk starts at the
        // last sibling and uses Previous; prepending puts the keys in forward order for the
        // comparison.
        QStringList back;
        for (Node c = n.Item(QStringLiteral("A")).Child().LastSibling(); c; c = c.Previous())
            back.prepend(c.Key());
        QCOMPARE(back.join(QLatin1Char(',')), QStringLiteral("A3,A1,A1b,A2b"));
    }
    // Nodes removed one by one from the front, the back or the middle of
    // the collection, with nodes added in between: the collection keeps the
    // order of the rest and every index names its own node.
    void removalsOneByOne_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("front") << QStringLiteral("front");
        QTest::newRow("back") << QStringLiteral("back");
        QTest::newRow("middle") << QStringLiteral("middle");
    }
    void removalsOneByOne()
    {
        QFETCH(QString, from);
        TreeModel t;
        auto& n = t.Nodes();
        // P is the parent of all the other nodes and stands at position 1. The list expected
        // mirrors the collection, but counts from 0.
        const Node p = n.Add(Node(), tvwLast, QStringLiteral("P"), QStringLiteral("p"));
        QStringList expected{QStringLiteral("P")};
        for (int i = 0; i < 12; ++i) {
            n.Add(p, tvwChild, QStringLiteral("c%1").arg(i), QStringLiteral("c"));
            expected << QStringLiteral("c%1").arg(i);
        }
        for (int round = 0; round < 8; ++round) {
            // An index into expected. The front is 1 because 0 is P, and removing P would take all
            // its children along. In the first round, with 13 entries, the three rows remove at 1,
            // 12 and 6.
            const int at = from == QLatin1String("front") ? 1 : from == QLatin1String("back") ? int(expected.size()) - 1
                                                                                             : int(expected.size()) / 2;
            // takeAt shortens the mirror and hands over the key in one step, so both lists lose
            // the same node.
            n.Remove(expected.takeAt(at));
            // Adding in the middle of the run checks that a new node still goes to the end after
            // earlier removals.
            if (round == 3) {
                n.Add(p, tvwChild, QStringLiteral("late"), QStringLiteral("l"));
                expected << QStringLiteral("late");
            }
            QCOMPARE(order(t), expected.join(QLatin1Char(',')));
        }
        for (int i = 1; i <= n.Count(); ++i)
            QCOMPARE(n.Item(i).Index(), i);
        // From 13 entries 8 were removed and one was added, which leaves 6. P is one of them, so
        // it has 5 children.
        QCOMPARE(p.Children(), int(expected.size()) - 1);
    }
};

// The icons in pictures() are turned into pixmaps, which need a GUI application object, so the
// variant without a GUI will not do here.
QTEST_MAIN(TestTreeModel)
#include "tst_treemodel.moc"

// The list view model without a view: keyed items, icon places, sorting by
// column, sub-items and column headers, and the operator's events.
#include "RtErrorCheck.h"
#include "platform/listview/ListViewModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"

#include <QMimeData>
#include <QTest>
#include <functional>

using namespace listview;

namespace {

// Joins the keys in position order, so one comparison checks both which items exist and where they
// stand. Positions count from 1, and an empty list gives an empty string.
QString keys(ListViewModel& m)
{
    QStringList out;
    for (int i = 1; i <= m.ListItems().Count(); ++i)
        out << m.ListItems().Item(i).Key();
    return out.join(QLatin1Char(','));
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data fills the table for
// the slot it is named after. Each test builds its own model, so no state passes from one to the
// next.
class TestListViewModel : public QObject {
    Q_OBJECT
private slots:
    void keyedItems()
    {
        ListViewModel m;
        auto& items = m.ListItems();
        items.Add(0, QStringLiteral("1221K"), QStringLiteral("采购订单"));
        items.Add(0, QStringLiteral("1222K"), QStringLiteral("采购入库"));
        // Position 0 appends, while a position from 1 up inserts there and moves the rest back:
        // 1221K goes from 1 to 2 and 1222K from 2 to 3.
        const ListItem first = items.Add(1, QStringLiteral("1703K"), QStringLiteral("首"));
        QCOMPARE(keys(m), QStringLiteral("1703K,1221K,1222K"));
        QCOMPARE(first.Index(), 1);
        QCOMPARE(items.Item(QStringLiteral("1222K")).Index(), 3);
        QCOMPARE(items.Item(2).Text(), QStringLiteral("采购订单"));
        QCOMPARE(ErrorOf([&] { items.Add(0, QStringLiteral("1221K")); }), int(rt::errKeyNotUnique));
        // With three items, position 5 is out of range for an insert. This has its own error
        // number, unlike looking up the absent item 4 below, which gives errElementNotFound.
        QCOMPARE(ErrorOf([&] { items.Add(5, QStringLiteral("X")); }), 35600);
        // Keys are case-sensitive: 1221k does not find 1221K. Item raises an error for an unknown
        // key, while Exists answers false.
        QCOMPARE(ErrorOf([&] { items.Item(QStringLiteral("1221k")); }), int(rt::errElementNotFound));
        QCOMPARE(ErrorOf([&] { items.Item(4); }), int(rt::errElementNotFound));
        QVERIFY(!items.Exists(QStringLiteral("1221k")));
        QCOMPARE(items.Count(), 3);

        items.Remove(QStringLiteral("1703K"));
        QCOMPARE(keys(m), QStringLiteral("1221K,1222K"));
        QCOMPARE(items.Item(QStringLiteral("1222K")).Index(), 2);
        QCOMPARE(first.Key(), QStringLiteral("1703K")); // a removed item keeps its key
        // A handle can outlive its item. The key stays readable, but a position exists just within
        // the list, so Index raises errItemRemoved. A default-built ListItem never referred to an
        // item and gives errNoObject instead.
        QCOMPARE(ErrorOf([&] { first.Index(); }), errItemRemoved);
        QCOMPARE(ErrorOf([&] { ListItem().Text(); }), errNoObject);

        const ListItem b = items.Item(QStringLiteral("1222K"));
        // A new key must reach the lookup as well as the item: the item is then found under 9K,
        // and 1222K is free again. A key held by another item is refused.
        b.SetKey(QStringLiteral("9K"));
        QVERIFY(items.Item(QStringLiteral("9K")) == b);
        QVERIFY(!items.Exists(QStringLiteral("1222K")));
        QCOMPARE(ErrorOf([&] { b.SetKey(QStringLiteral("1221K")); }), int(rt::errKeyNotUnique));
        b.SetTag(12);
        QCOMPARE(b.Tag().toInt(), 12);
        items.Clear();
        QCOMPARE(items.Count(), 0);
        // This add would raise errKeyNotUnique if Clear had left 9K behind in the key lookup.
        items.Add(0, QStringLiteral("9K")); // keys are free after Clear
    }

    void iconPlaces()
    {
        ListViewModel m;
        m.SetIconSpacing(QSize(1200, 1000));
        m.SetArrangeArea(QSize(4800, 3000)); // four cells a row, three a column
        auto& items = m.ListItems();
        // With four cells a row, item 4 lands in the last column at 3 * 1200 = 3600, and item 5
        // wraps to the start of the second row, 1000 down.
        for (int i = 1; i <= 6; ++i)
            items.Add(0, QStringLiteral("%1K").arg(i), QStringLiteral("item %1").arg(i));
        // New icons take the next cell of the grid.
        QCOMPARE(items.Item(4).Left(), 3600.0);
        QCOMPARE(items.Item(5).Left(), 0.0);
        QCOMPARE(items.Item(5).Top(), 1000.0);

        // Places set by the program or moved by the operator stay; a save and
        // a reload as the workspace does it gives every icon its place back.
        items.Item(1).SetLeft(2500);
        items.Item(1).SetTop(1800);
        m.OperatorMoveItem(items.Item(2), 75, 60);
        // Holds plain values rather than ListItem handles, because Clear removes the items that
        // such handles refer to.
        struct Saved {
            QString key, text;
            double left, top;
        };
        QList<Saved> saved;
        for (int i = 1; i <= items.Count(); ++i) {
            const ListItem it = items.Item(i);
            saved.append({it.Key(), it.Text(), it.Left(), it.Top()});
        }
        // The list must be emptied before the reload, since adding the same keys again would raise
        // errKeyNotUnique.
        items.Clear();
        for (const Saved& s : saved) {
            // Appending in saved order keeps the positions. The add first gives the icon a grid
            // cell, so the saved place has to be set afterwards.
            const ListItem it = items.Add(0, s.key, s.text);
            it.SetLeft(s.left);
            it.SetTop(s.top);
        }
        QCOMPARE(items.Item(QStringLiteral("1K")).Left(), 2500.0);
        QCOMPARE(items.Item(QStringLiteral("1K")).Top(), 1800.0);
        QCOMPARE(items.Item(QStringLiteral("2K")).Left(), 75.0);
        // Item 6 was never moved, so its saved place is still its grid cell: second row, second
        // column.
        QCOMPARE(items.Item(QStringLiteral("6K")).Top(), 1000.0);

        // Arranged along the top: grid order, rows first; a moved icon goes back.
        m.SetArrange(lvwAutoTop);
        // Switching the arrangement on overrides the places set by hand: item 1 leaves 2500, 1800
        // for the first cell.
        QCOMPARE(items.Item(1).Left(), 0.0);
        QCOMPARE(items.Item(2).Left(), 1200.0);
        QCOMPARE(items.Item(6).Top(), 1000.0);
        // While the list is arranged, a drag changes neither the place nor the order. Item 2
        // returns to the cell of its position, 1200, 0.
        m.OperatorMoveItem(items.Item(2), 4000, 2000);
        QCOMPARE(items.Item(2).Left(), 1200.0);
        QCOMPARE(items.Item(2).Top(), 0.0);
        // Five items remain, so 6K is now at position 5, the first cell of the second row. Before
        // the removal it stood one column further right.
        items.Remove(1); // the others close up
        QCOMPARE(items.Item(1).Left(), 0.0);
        QCOMPARE(items.Item(QStringLiteral("6K")).Left(), 0.0);
        QCOMPARE(items.Item(QStringLiteral("6K")).Top(), 1000.0);
        // Arranged down the left: columns first.
        m.SetArrange(lvwAutoLeft);
        // A column holds three cells, so item 3 is at the bottom of the first column, 2 * 1000
        // down, and item 4 starts the second column at 1200, 0.
        QCOMPARE(items.Item(3).Top(), 2000.0);
        QCOMPARE(items.Item(4).Left(), 1200.0);
        QCOMPARE(items.Item(4).Top(), 0.0);
        QCOMPARE(ErrorOf([&] { m.SetArrange(3); }), 380);
    }

    void sortByColumn_data()
    {
        // Positions of the clicked column headers, counted from 1 and clicked in the order given.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("newAt"); // where an item "zzz" without an amount goes
        // Letter case does not decide the order: apple, banana, Pear. Comparing by character code
        // would put Pear first, as capitals come before small letters.
        QTest::newRow("by name") << QList<int>{1} << "a,c,b" << 4;
        // The new item has no amount, and an empty text sorts before "1", so it goes first. In the
        // descending row below it goes last, at 4.
        QTest::newRow("by amount") << QList<int>{2} << "b,a,c" << 1;
        QTest::newRow("by amount, clicked twice") << QList<int>{2, 2} << "c,a,b" << 4;
        // Clicking a different column starts ascending again, so the earlier sort by name leaves
        // no trace in the result.
        QTest::newRow("by name, then amount") << QList<int>{1, 2} << "b,a,c" << 1;
    }
    void sortByColumn()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, expected);
        QFETCH(int, newAt);
        ListViewModel m;
        m.SetView(lvwReport);
        m.ColumnHeaders().Add(0, QStringLiteral("Name"), QStringLiteral("名称"));
        m.ColumnHeaders().Add(0, QStringLiteral("Amt"), QStringLiteral("金额"), 900, lvwColumnRight);
        // Sub-item 1 is what the second column shows. The first column shows the text of the item
        // itself.
        auto add = [&](const char* key, const char* text, const char* amount) {
            m.ListItems().Add(0, QLatin1String(key), QLatin1String(text)).SetSubItems(1, QLatin1String(amount));
        };
        add("a", "apple", "2");
        add("b", "Pear", "1");
        add("c", "banana", "3");
        // The usual handler: sort by the clicked column, the other way round on a second click.
        connect(&m, &ListViewModel::ColumnClick, &m, [&](ColumnHeader h) {
            // SubItemIndex counts from 0, which matches the sort key: 0 sorts by the item text, 1
            // by the first sub-item.
            const int key = h.SubItemIndex();
            // The old key has to be compared before SetSortKey below replaces it, or each click on
            // a sorted list would look like a second click on the same column. Testing Sorted
            // first keeps an unsorted list from being reversed on its first click.
            if (m.Sorted() && m.SortKey() == key)
                m.SetSortOrder(m.SortOrder() == lvwAscending ? lvwDescending : lvwAscending);
            else
                m.SetSortOrder(lvwAscending);
            m.SetSortKey(key);
            m.SetSorted(true);
        });
        for (int c : clicks)
            m.OperatorColumnClick(m.ColumnHeaders().Item(c));
        QCOMPARE(keys(m), expected);
        // A sorted list takes new items in their place, whatever the position asked.
        const ListItem d = m.ListItems().Add(1, QStringLiteral("d"), QStringLiteral("zzz"));
        // In the "by name" row the item asked for position 1 but zzz sorts after Pear, so it ends
        // up at 4.
        QCOMPARE(d.Index(), newAt);
    }

    void subItemsAndHeaders()
    {
        ListViewModel m;
        auto& h = m.ColumnHeaders();
        const ColumnHeader name = h.Add(0, QStringLiteral("Name"), QStringLiteral("报表名称"));
        const ColumnHeader code = h.Add(0, QStringLiteral("Code"), QStringLiteral("编码"), 600, lvwColumnCenter);
        // A header added without a width gets 1440.
        QCOMPARE(name.Width(), 1440.0);
        QCOMPARE(code.Width(), 600.0);
        QCOMPARE(h.Item(QStringLiteral("Code")).Index(), 2);
        QCOMPARE(name.SubItemIndex(), 0);
        // The sub-item index is one less than the header's position: Code is at 2 and shows
        // sub-item 1.
        QCOMPARE(code.SubItemIndex(), 1);
        QCOMPARE(ErrorOf([&] { h.Add(0, QStringLiteral("Code")); }), int(rt::errKeyNotUnique));
        QCOMPARE(ErrorOf([&] { h.Item(QStringLiteral("none")); }), int(rt::errElementNotFound));
        QCOMPARE(ErrorOf([&] { h.Add(0, QStringLiteral("x"), {}, -1, 7); }), 380);
        // The handle to Code follows its column from position 2 to 1, while the handle to the
        // removed column raises errItemRemoved.
        h.Remove(QStringLiteral("Name"));
        QCOMPARE(code.Index(), 1);
        QCOMPARE(ErrorOf([&] { name.Text(); }), errItemRemoved);
        h.Clear();
        QCOMPARE(h.Count(), 0);

        // No column headers are left at this point, so the checks below also show that sub-items
        // can be stored and read without any columns.
        const ListItem it = m.ListItems().Add(0, QStringLiteral("1K"), QStringLiteral("x"));
        QCOMPARE(it.SubItems(3), QString()); // never set
        // Setting sub-item 2 before sub-item 1 is allowed, and the one skipped reads as empty.
        it.SetSubItems(2, QStringLiteral("b"));
        QCOMPARE(it.SubItems(1), QString());
        QCOMPARE(it.SubItems(2), QStringLiteral("b"));
        // Sub-items start at 1. Index 0 is refused here, although a header reports 0 for the item
        // text, which is read through Text.
        QCOMPARE(ErrorOf([&] { it.SubItems(0); }), 380);
        QCOMPARE(ErrorOf([&] { m.SetView(4); }), 380);
    }

    void operatorEvents()
    {
        ListViewModel m;
        const ListItem a = m.ListItems().Add(0, QStringLiteral("1221K"), QStringLiteral("a"));
        m.ListItems().Add(0, QStringLiteral("1222K"), QStringLiteral("b"));
        QStringList events;
        connect(&m, &ListViewModel::ItemClick, &m, [&](ListItem i) { events << QStringLiteral("ItemClick ") + i.Key(); });
        connect(&m, &ListViewModel::Click, &m, [&] { events << QStringLiteral("Click"); });
        connect(&m, &ListViewModel::DblClick, &m, [&] { events << QStringLiteral("DblClick"); });
        // Selecting from the program changes SelectedItem but raises no event. Events come from
        // the Operator calls below.
        a.SetSelected(true);
        QVERIFY(m.SelectedItem() == a && events.isEmpty());
        m.OperatorClick(m.ListItems().Item(2));
        m.OperatorClick(ListItem()); // beside the icons
        m.OperatorDblClick();
        // A click on an item raises ItemClick and then Click, in that order. A click beside the
        // icons raises Click alone and leaves 1222K selected.
        QCOMPARE(events, QStringList({"ItemClick 1222K", "Click", "Click", "DblClick"}));
        QCOMPARE(m.SelectedItem().Key(), QStringLiteral("1222K"));
        // Removing the selected item leaves nothing selected, and the selection does not pass to
        // the remaining item.
        m.ListItems().Remove(QStringLiteral("1222K"));
        QVERIFY(m.SelectedItem().IsNothing());

        // Label edits: cancel before, a changed text after.
        bool cancel = true;
        // The handlers answer by writing to reference arguments, which reaches the model because
        // the connection is direct. The lambda captures cancel by reference, so assigning it later
        // changes the answer without connecting again.
        connect(&m, &ListViewModel::BeforeLabelEdit, &m, [&](bool& c) { c = cancel; });
        connect(&m, &ListViewModel::AfterLabelEdit, &m, [&](bool&, QString& text) { text = text.trimmed(); });
        QVERIFY(!m.OperatorBeginLabelEdit(a));
        cancel = false;
        QVERIFY(m.OperatorBeginLabelEdit(a));
        // The text stored is the one the handler leaves behind, here without its outer spaces, not
        // the one typed.
        QVERIFY(m.OperatorEndLabelEdit(QStringLiteral("  新名 ")));
        QCOMPARE(a.Text(), QStringLiteral("新名"));
        // In manual mode an edit starts when the second argument is true. Since cancel is still
        // false here, the refusal comes from the mode and not from the handler.
        m.SetLabelEdit(lvwManual);
        QVERIFY(!m.OperatorBeginLabelEdit(a));
        QVERIFY(m.OperatorBeginLabelEdit(a, true));

        // Keys the handler changes, a drag the handler refuses.
        connect(&m, &ListViewModel::KeyDown, &m, [](int& key, int) {
            if (key == ui::vbKeyReturn)
                key = 0;
        });
        // The return value is the key as the handler left it: 0 for a key it swallowed, the same
        // code for a key it did not touch.
        QCOMPARE(m.OperatorKeyDown(ui::vbKeyReturn, 0), 0);
        QCOMPARE(m.OperatorKeyDown(ui::vbKeyF5, 0), int(ui::vbKeyF5));
        connect(&m, &ListViewModel::OLEStartDrag, &m, [](QMimeData*, int& allowed) { allowed = vbDropEffectNone; });
        QMimeData data;
        // The caller offers copy and move, but the result is what the handler allowed, which is
        // none.
        QCOMPARE(m.OperatorStartDrag(&data, vbDropEffectCopy | vbDropEffectMove), int(vbDropEffectNone));
        QVERIFY(m.HitTest(10, 10).IsNothing()); // no view
    }

    void pictures()
    {
        ui::ImageList large(QStringLiteral("large"), QSize(32, 32)), small(QStringLiteral("small"));
        QImage big(32, 32, QImage::Format_ARGB32), little(16, 16, QImage::Format_ARGB32);
        big.fill(Qt::red);
        little.fill(Qt::blue);
        large.Add(big, QStringLiteral("1221K"));
        // Two pictures are added so that position 2, used as the small icon below, exists.
        small.Add(little);
        small.Add(little);
        ListViewModel m;
        // The model is given pointers to the image lists. They are declared before it and so are
        // destroyed after it.
        m.SetIcons(&large);
        m.SetSmallIcons(&small);
        const ListItem a = m.ListItems().Add(0, QStringLiteral("1221K"), QStringLiteral("a"), QStringLiteral("1221K"), 2);
        const ListItem b = m.ListItems().Add(0, QStringLiteral("x"), QStringLiteral("b"));
        // The view decides which picture is returned: the 32 by 32 one here, the 16 by 16 one once
        // the report view is set. An item without icons gives a null image in both.
        QCOMPARE(m.PictureOf(a).size(), QSize(32, 32));
        QVERIFY(m.PictureOf(b).isNull());
        m.SetView(lvwReport);
        QCOMPARE(m.PictureOf(a).size(), QSize(16, 16));
        QVERIFY(m.PictureOf(b).isNull());
    }

    // A saved icon layout whose key has no picture in the list's image list
    // loads without that icon: the add fails and nothing is left behind.
    void pictureMustExist_data()
    {
        // A QVariant column lets one table hold a key, a position or no value at all.
        QTest::addColumn<QVariant>("icon");
        QTest::addColumn<QVariant>("smallIcon");
        QTest::addColumn<int>("error");
        QTest::newRow("icon key") << QVariant(QStringLiteral("1221K")) << QVariant() << 0;
        QTest::newRow("icon position") << QVariant(2) << QVariant() << 0;
        QTest::newRow("no icon") << QVariant() << QVariant(QString()) << 0;
        QTest::newRow("icon 0 is none") << QVariant(0) << QVariant() << 0;
        QTest::newRow("missing key") << QVariant(QStringLiteral("1704K")) << QVariant() << int(rt::errElementNotFound);
        QTest::newRow("key in other case") << QVariant(QStringLiteral("1221k")) << QVariant() << int(rt::errElementNotFound);
        // The large list holds two pictures, so position 3 is the first one past its end.
        QTest::newRow("position past end") << QVariant(3) << QVariant() << int(rt::errElementNotFound);
        // No picture has the key "2", yet the text is accepted as position 2.
        QTest::newRow("position as text") << QVariant(QStringLiteral("2")) << QVariant() << 0;
        // The icon is valid and the small list has just one picture, so the failure comes from the
        // last argument. The add must still leave no item behind.
        QTest::newRow("missing small icon") << QVariant(1) << QVariant(2) << int(rt::errElementNotFound);
    }
    void pictureMustExist()
    {
        QFETCH(QVariant, icon);
        QFETCH(QVariant, smallIcon);
        QFETCH(int, error);
        QImage pic(32, 32, QImage::Format_ARGB32);
        pic.fill(Qt::green);
        ui::ImageList large(QStringLiteral("large"), QSize(32, 32)), small(QStringLiteral("small"));
        large.Add(pic, QStringLiteral("1221K"));
        large.Add(pic, QStringLiteral("1222K"));
        small.Add(pic);
        ListViewModel m;
        m.SetIcons(&large);
        m.SetSmallIcons(&small);
        // This item shows that a failed add leaves the rest alone: the count stays at 1 on an
        // error and becomes 2 otherwise.
        m.ListItems().Add(0, QStringLiteral("A"), QStringLiteral("a"));
        QCOMPARE(ErrorOf([&] { m.ListItems().Add(0, QStringLiteral("B"), QStringLiteral("b"), icon, smallIcon); }), error);
        QCOMPARE(m.ListItems().Count(), error ? 1 : 2);
        QCOMPARE(m.ListItems().Exists(QStringLiteral("B")), !error);

        // The same check when the picture of an item changes; the old one stays.
        const ListItem a = m.ListItems().Item(QStringLiteral("A"));
        // Gives the item a known picture, so that a refused change can be told from one that
        // cleared the icon.
        a.SetIcon(1);
        QCOMPARE(ErrorOf([&] {
                     a.SetIcon(icon);
                     a.SetSmallIcon(smallIcon);
                 }),
                 error);
        // This picks the rows in which SetIcon itself failed. In the "missing small icon" row
        // SetIcon has already succeeded before SetSmallIcon raises the error.
        if (error && smallIcon.isNull())
            QCOMPARE(a.Icon(), QVariant(1));
        // Without an image list nothing is checked.
        ListViewModel bare;
        QCOMPARE(ErrorOf([&] { bare.ListItems().Add(0, QStringLiteral("B"), QStringLiteral("b"), icon, smallIcon); }), 0);
    }
    // Inserts and removals in the middle keep every position right, the
    // sorted list in its order (equal texts in the order they came).
    void positionsAfterChangesInTheMiddle_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QString>("expected");
        // Traced: a,b becomes c,a,b, then c,d,a,b, then e,c,d,a,b, and removing b leaves e,c,d,a.
        QTest::newRow("unsorted") << false << QStringLiteral("e,c,d,a");
        // Here the requested positions have no effect. The texts of a, c and d are all x, so these
        // keep the order they were added in, and e with z comes last.
        QTest::newRow("sorted") << true << QStringLiteral("a,c,d,e");
    }
    void positionsAfterChangesInTheMiddle()
    {
        QFETCH(bool, sorted);
        QFETCH(QString, expected);
        ListViewModel m;
        // Sorting is switched on while the list is empty, so each add has to find its own place
        // instead of relying on one sort at the end.
        m.SetSorted(sorted);
        auto& items = m.ListItems();
        items.Add(0, QStringLiteral("a"), QStringLiteral("x"));
        items.Add(0, QStringLiteral("b"), QStringLiteral("y"));
        items.Add(1, QStringLiteral("c"), QStringLiteral("x"));
        items.Add(2, QStringLiteral("d"), QStringLiteral("x"));
        items.Add(1, QStringLiteral("e"), QStringLiteral("z"));
        items.Remove(QStringLiteral("b"));
        QCOMPARE(keys(m), expected);
        // Checks both directions: each position leads to an item that reports the same position,
        // and below, each key leads to a position that holds the same key.
        for (int i = 1; i <= items.Count(); ++i)
            QCOMPARE(items.Item(i).Index(), i);
        for (const QString& k : expected.split(QLatin1Char(',')))
            QCOMPARE(items.Item(items.Item(k).Index()).Key(), k);
    }
    // An arranged list keeps every icon in the cell of its position when
    // items come in or go out in the middle.
    void arrangedCellsAfterChangesInTheMiddle()
    {
        ListViewModel m;
        m.SetIconSpacing(QSize(1000, 1000));
        m.SetArrangeArea(QSize(3000, 3000)); // three cells a row
        m.SetArrange(lvwAutoTop);
        auto& items = m.ListItems();
        for (int i = 1; i <= 5; ++i)
            items.Add(0, QStringLiteral("%1K").arg(i), QStringLiteral("item %1").arg(i));
        // The insert gives 1K,new,2K,3K,4K,5K, and removing 4K leaves 5K at position 5. One change
        // moves later icons a cell on, the other a cell back.
        items.Add(2, QStringLiteral("new"), QStringLiteral("new"));
        items.Remove(QStringLiteral("4K"));
        // Setting a place from the program does not stick either while the list is arranged.
        items.Item(QStringLiteral("5K")).SetLeft(9000);
        for (int i = 1; i <= items.Count(); ++i) {
            // Column and row follow from the position: for 5K at 5, 4 % 3 = 1 gives 1000 across,
            // and 4 / 3 = 1 gives 1000 down.
            QCOMPARE(items.Item(i).Left(), double((i - 1) % 3 * 1000));
            QCOMPARE(items.Item(i).Top(), double((i - 1) / 3 * 1000));
        }
    }
};

// Supplies the main function that runs the tests. The moc file is included after it because a
// class with Q_OBJECT declared in a source file needs its generated code in the same file.
QTEST_MAIN(TestListViewModel)
#include "tst_listviewmodel.moc"

// The list view on screen (offscreen): icons at their places, moves written
// back to the model, clicks, keys, column clicks and label edits reaching the
// model's events.
#include "platform/listview/ListView.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QTreeView>

using namespace listview;

namespace {

// Opens the icon-place calls of QListView to the test.
struct IconPlaces : QListView {
    using QListView::rectForIndex;
    using QListView::setPositionForIndex;
};

// Members are destroyed in reverse order, so the view goes before the model it points to, and the
// model before the image list it was given. Places and widths in the model are twips, 15 to a
// pixel, while the pane's rectangles are pixels.
struct Fixture {
    ui::ImageList icons{QStringLiteral("icons"), QSize(32, 32)};
    ListViewModel model;
    ListView view{&model};
    Fixture()
    {
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        icons.Add(red, QStringLiteral("1221K"));
        icons.Add(red, QStringLiteral("1222K"));
        model.SetIcons(&icons);
        // The 0 appends: this item is later found as Item(1) and the next one as Item(2). It gets
        // no place of its own, and the tests find it at (0, 0).
        model.ListItems().Add(0, QStringLiteral("1221K"), QStringLiteral("采购订单"), QStringLiteral("1221K"));
        const ListItem b = model.ListItems().Add(0, QStringLiteral("1222K"), QStringLiteral("采购入库"),
                                                 QStringLiteral("1222K"));
        b.SetLeft(2250); // 150 pixels
        b.SetTop(1500);  // 100 pixels
        view.resize(400, 300);
        view.show();
        // The panes have real geometry only once the window is exposed; rectangles read and clicks
        // sent before that could miss the icons.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // Gives the item's rectangle in viewport pixels of the pane now showing. The item is looked up
    // by key on each call, so the answer follows moves, additions and removals.
    QRect rectOf(const QString& key)
    {
        return view.currentPane()->visualRect(view.indexOfItem(model.ListItems().Item(key)));
    }
};

} // namespace

// Each test builds its own model and view, so none depends on what another left behind. A slot
// ending in _data supplies the rows with which the test of the same name is run.
class TestListView : public QObject {
    Q_OBJECT
private slots:
    void iconsStandAtTheirPlaces()
    {
        Fixture f;
        const QImage shot = f.view.grab().toImage();
        QVERIFY(!shot.isNull());
        // Both icons are filled with pure red, so one exact match shows that an icon was drawn,
        // though not which one. Testing the flag in both loops ends the scan at the first hit.
        bool red = false;
        for (int y = 0; y < shot.height() && !red; ++y)
            for (int x = 0; x < shot.width() && !red; ++x)
                red = shot.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(red);
        QCOMPARE(f.rectOf(QStringLiteral("1222K")).topLeft(), QPoint(150, 100));
        QCOMPARE(f.rectOf(QStringLiteral("1221K")).topLeft(), QPoint(0, 0));
        // Placed by the program after showing.
        f.model.ListItems().Item(1).SetLeft(600);
        // 600 twips / 15 = 40 pixels. Only Left was set, so the top stays 0.
        QCOMPARE(f.rectOf(QStringLiteral("1221K")).topLeft(), QPoint(40, 0));
        // A new item and a removal keep every place.
        f.model.ListItems().Add(0, QStringLiteral("9K"), QStringLiteral("新"));
        // Adding and removing a row could make a QListView flow its icons afresh, which would lose
        // the place at (150, 100).
        f.model.ListItems().Remove(QStringLiteral("9K"));
        QCOMPARE(f.rectOf(QStringLiteral("1222K")).topLeft(), QPoint(150, 100));

        // The operator moved an icon: its place goes back into the model.
        // The protected call through a member pointer: the pane is not an IconPlaces.
        void (QListView::*setPosition)(const QPoint&, const QModelIndex&) = &IconPlaces::setPositionForIndex;
        // Fetched only now, because a QModelIndex is not to be kept across the insertion and
        // removal above.
        const QModelIndex i = f.view.indexOfItem(f.model.ListItems().Item(QStringLiteral("1222K")));
        (f.view.listPane()->*setPosition)(QPoint(20, 180), i);
        // Setting the position moves the icon in the pane alone. The signal, which QListView emits
        // after a drag, is what makes the view write the place back: (20, 180) pixels become 300
        // and 2700 twips.
        emit f.view.listPane()->indexesMoved({i});
        QCOMPARE(f.model.ListItems().Item(QStringLiteral("1222K")).Left(), 300.0);
        QCOMPARE(f.model.ListItems().Item(QStringLiteral("1222K")).Top(), 2700.0);
    }

    void clicksAndHitTest()
    {
        Fixture f;
        QStringList events;
        // Both handlers append to the same list, so the comparison below checks the order of the
        // events as well as their number.
        connect(&f.model, &ListViewModel::MouseDown, &f.model,
                [&](int button, int, double, double) { events << QStringLiteral("MouseDown %1").arg(button); });
        connect(&f.model, &ListViewModel::ItemClick, &f.model,
                [&](ListItem i) { events << QStringLiteral("ItemClick ") + i.Key(); });
        // Viewport pixels, as mouseClick on the viewport expects. The point is used again further
        // down, which works because nothing in this test moves the icon.
        const QPoint p = f.rectOf(QStringLiteral("1222K")).center();
        QTest::mouseClick(f.view.listPane()->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseClick(f.view.listPane()->viewport(), Qt::RightButton, Qt::NoModifier, p);
        // The button arrives as 1 for left and 2 for right. The left click raises MouseDown before
        // ItemClick; the right one raises MouseDown alone.
        QCOMPARE(events, QStringList({"MouseDown 1", "ItemClick 1222K", "MouseDown 2"}));
        QCOMPARE(f.model.SelectedItem().Key(), QStringLiteral("1222K"));
        // A right click on another item selects it for the pop-up menu, and
        // the screen agrees, but it is no ItemClick.
        events.clear();
        QTest::mouseClick(f.view.listPane()->viewport(), Qt::RightButton, Qt::NoModifier,
                          f.rectOf(QStringLiteral("1221K")).center());
        QCOMPARE(events, QStringList({"MouseDown 2"}));
        QCOMPARE(f.model.SelectedItem().Key(), QStringLiteral("1221K"));
        QCOMPARE(f.view.itemAt(f.view.listPane()->currentIndex()).Key(), QStringLiteral("1221K"));
        // Qt keeps the current index and the selection apart, so both are checked: an item can be
        // current without being shown as selected.
        QVERIFY(f.view.listPane()->selectionModel()->isSelected(f.view.indexOfItem(f.model.SelectedItem())));
        // Back to the second item, so that selecting Item(1) by program at the end is a real
        // change.
        QTest::mouseClick(f.view.listPane()->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QCOMPARE(f.model.SelectedItem().Key(), QStringLiteral("1222K"));
        events.clear();
        // HitTest takes twips, hence the conversion of the pixel point.
        QCOMPARE(f.model.HitTest(ui::ToTwips(p.x()), ui::ToTwips(p.y())).Key(), QStringLiteral("1222K"));
        // (390, 290) lies near the lower right corner of the 400 by 300 view, clear of both icons.
        // A miss gives an item that IsNothing.
        QVERIFY(f.model.HitTest(ui::ToTwips(390), ui::ToTwips(290)).IsNothing());
        // The list's own pointer over the icons.
        f.model.SetMousePointer(ccCustom);
        // The cursor is read from the viewport, the widget that is under the mouse in a scroll
        // area.
        QCOMPARE(f.view.listPane()->viewport()->cursor().shape(), Qt::PointingHandCursor);
        f.model.SetMousePointer(ccDefault);
        QCOMPARE(f.view.listPane()->viewport()->cursor().shape(), Qt::ArrowCursor);
        // Selecting by program shows in the view.
        f.model.SetSelectedItem(f.model.ListItems().Item(1));
        QCOMPARE(f.view.itemAt(f.view.listPane()->currentIndex()).Key(), QStringLiteral("1221K"));
    }

    void keysAndLabelEdits()
    {
        Fixture f;
        f.view.listPane()->setFocus();
        QList<int> codes;
        // The key comes by reference, and what the handler leaves in it is what the view goes on
        // with; 0 means the key is swallowed.
        connect(&f.model, &ListViewModel::KeyDown, &f.model, [&](int& key, int) {
            codes << key;
            if (key == ui::vbKeyF2)
                key = 0; // no label editing by F2
        });
        // StartLabelEdit below names no item; it edits the selected one.
        f.model.SetSelectedItem(f.model.ListItems().Item(1));
        QTest::keyClick(f.view.listPane(), Qt::Key_F2);
        // findChild searches all levels below the view, so an editor opened inside the pane would
        // be found too.
        QVERIFY(!f.view.findChild<QLineEdit*>());
        QCOMPARE(codes, QList<int>{int(ui::vbKeyF2)});

        QString after;
        connect(&f.model, &ListViewModel::AfterLabelEdit, &f.model, [&](bool&, QString& text) { after = text; });
        f.model.StartLabelEdit();
        // Looked for without waiting: the editor is open by the time StartLabelEdit returns. Only
        // the commit needs the event loop.
        auto* editor = f.view.findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        editor->setText(QStringLiteral("订单"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(after, QStringLiteral("订单")); // the editor commits through the event loop
        QCOMPARE(f.model.ListItems().Item(1).Text(), QStringLiteral("订单"));
    }

    void reportView()
    {
        Fixture f;
        // Widths are in twips: 2400 is 160 pixels and 1200 is 80.
        f.model.ColumnHeaders().Add(0, QStringLiteral("Name"), QStringLiteral("报表名称"), 2400);
        f.model.ColumnHeaders().Add(0, QStringLiteral("Code"), QStringLiteral("编码"), 1200, lvwColumnRight);
        // Sub-item 1 belongs to the second column, as the first shows the item's own text. That is
        // why it is read back at index(0, 1).
        f.model.ListItems().Item(1).SetSubItems(1, QStringLiteral("A01"));
        f.model.SetView(lvwReport);
        QVERIFY(f.view.currentPane() == f.view.reportPane());
        // The report pane is current as soon as SetView returns, but it may become visible only
        // after some turns of the event loop.
        QTRY_VERIFY(f.view.reportPane()->isVisible());
        QTreeView* report = f.view.reportPane();
        QCOMPARE(report->header()->sectionSize(0), 160);
        QCOMPARE(report->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("编码"));
        QCOMPARE(report->model()->index(0, 1).data().toString(), QStringLiteral("A01"));
        QVERIFY(!f.view.grab().isNull());

        QString clicked;
        connect(&f.model, &ListViewModel::ColumnClick, &f.model, [&](ColumnHeader h) { clicked = h.Key(); });
        // Ten pixels into the second section keeps the press off the border, where it would start
        // a resize instead of a column click.
        QTest::mouseClick(report->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(report->header()->sectionPosition(1) + 10, report->header()->height() / 2));
        QCOMPARE(clicked, QStringLiteral("Code"));
        // The operator widens a column: the header's width follows, in twips.
        report->header()->resizeSection(0, 200);
        // 200 pixels * 15 = 3000 twips. Header section 0 is Item(1), since the model's collections
        // count from 1.
        QCOMPARE(f.model.ColumnHeaders().Item(1).Width(), 3000.0);
        // A click on a row is an item click in this view too.
        QString item;
        connect(&f.model, &ListViewModel::ItemClick, &f.model, [&](ListItem i) { item = i.Key(); });
        // Row 1 is the second item, 1222K.
        const QRect row = report->visualRect(report->model()->index(1, 0));
        QTest::mouseClick(report->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(item, QStringLiteral("1222K"));
    }

    void programChangesChooseNothing()
    {
        Fixture f;
        int clicks = 0;
        connect(&f.model, &ListViewModel::ItemClick, &f.model, [&](ListItem) { ++clicks; });
        f.view.listPane()->setFocus();
        f.model.SetSelectedItem(f.model.ListItems().Item(1));
        f.model.ListItems().Remove(1); // the pane moves its current row by itself
        // The selection is dropped, not handed to the neighbouring row, although the pane would
        // choose a new current row by itself.
        QVERIFY(f.model.SelectedItem().IsNothing());
        QVERIFY(!f.view.listPane()->currentIndex().isValid());
        f.model.ListItems().Clear();
        // Checked once at the end, so it covers the selection by program, the removal and the
        // clearing together.
        QCOMPARE(clicks, 0);
    }

    void modelMayGoFirst()
    {
        // On the heap, so that it can be deleted while the view still exists, the reverse of the
        // order in Fixture.
        auto* model = new ListViewModel;
        ListView view(model);
        model->ListItems().Add(0, QStringLiteral("A"), QStringLiteral("a"));
        QCOMPARE(view.listPane()->model()->rowCount(), 1);
        delete model;
        // The pane's own item model outlives the ListViewModel and turns empty, so the pane can
        // still be asked and painted.
        QCOMPARE(view.listPane()->model()->rowCount(), 0);
        QVERIFY(!view.Model());
        view.grab();
    }
    // Column widths given while another view kind shows stay as given, and
    // reach the report view when it shows.
    void headerWidthsSurviveOtherViews()
    {
        Fixture f;
        f.model.ColumnHeaders().Add(0, QStringLiteral("Name"), QStringLiteral("名称"), 3000);
        f.model.ColumnHeaders().Add(0, QStringLiteral("Code"), QStringLiteral("编码"), 900);
        f.model.ColumnHeaders().Item(1).SetWidth(2400);
        // Lets posted events run first, so that a late write-back from the header would show up in
        // the widths read next.
        QCoreApplication::processEvents();
        QCOMPARE(f.model.ColumnHeaders().Item(1).Width(), 2400.0);
        QCOMPARE(f.model.ColumnHeaders().Item(2).Width(), 900.0);
        f.model.SetView(lvwReport);
        QTRY_VERIFY(f.view.reportPane()->isVisible());
        QCOMPARE(f.view.reportPane()->header()->sectionSize(0), 160);
        // 900 / 15 = 60 pixels.
        QCOMPARE(f.view.reportPane()->header()->sectionSize(1), 60);
        // Showing the header resizes its sections, which must not come back to the model as a
        // width chosen by the operator.
        QCOMPARE(f.model.ColumnHeaders().Item(1).Width(), 2400.0);
    }

    // Many items added and removed with the view showing: every icon stands
    // at its model place when the list is next looked at.
    void iconPlacesAfterARunOfChanges()
    {
        Fixture f;
        // Lays the items out 20 to a row, 10 pixels apart, with 15 turning pixels into twips. For
        // n21, 21 % 20 = 1 and 21 / 20 = 1, which gives (10, 10).
        for (int i = 0; i < 200; ++i) {
            const ListItem item = f.model.ListItems().Add(0, QStringLiteral("n%1").arg(i), QStringLiteral("x"));
            item.SetLeft(15 * (i % 20) * 10);
            item.SetTop(15 * (i / 20) * 10);
        }
        // Every later item moves up one row in the list, so places have to stay with the items and
        // not with the row numbers.
        f.model.ListItems().Remove(QStringLiteral("n0"));
        QCOMPARE(f.rectOf(QStringLiteral("n21")).topLeft(), QPoint(10, 10));
        QCOMPARE(f.rectOf(QStringLiteral("1222K")).topLeft(), QPoint(150, 100));
        QCOMPARE(f.model.HitTest(ui::ToTwips(155), ui::ToTwips(105)).Key(), QStringLiteral("1222K"));
        QVERIFY(!f.view.grab().isNull());
    }
    // A KeyPress handler that types another character makes the list search
    // for that one; 0 swallows the character.
    void keyPressTheHandlerChanges_data()
    {
        // The first column is the character the handler puts in place of the typed one, the second
        // the key of the item selected afterwards.
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("unchanged") << int('a') << QStringLiteral("A");
        QTest::newRow("changed") << int('b') << QStringLiteral("B");
        QTest::newRow("swallowed") << 0 << QStringLiteral("1221K");
    }
    void keyPressTheHandlerChanges()
    {
        QFETCH(int, typed);
        QFETCH(QString, chosen);
        Fixture f;
        f.model.ListItems().Add(0, QStringLiteral("A"), QStringLiteral("apple"));
        f.model.ListItems().Add(0, QStringLiteral("B"), QStringLiteral("banana"));
        // The label of this item starts with neither a nor b, so it stays selected only if no
        // search takes place.
        f.model.SetSelectedItem(f.model.ListItems().Item(1));
        QList<int> seen;
        connect(&f.model, &ListViewModel::KeyPress, &f.model, [&](int& ascii) {
            seen << ascii;
            ascii = typed;
        });
        f.view.listPane()->setFocus();
        QTest::keyClick(f.view.listPane(), Qt::Key_A);
        // The handler sees the character as typed, and just once: the changed one is not raised
        // again as a second KeyPress.
        QCOMPARE(seen, QList<int>{int('a')});
        QCOMPARE(f.model.SelectedItem().Key(), chosen);
    }
    // An item of another list, or a removed one, has no place in this view.
    void foreignAndRemovedItemsHaveNoIndex()
    {
        Fixture f;
        ListViewModel other;
        // The first item of its own list, as 1221K is in the fixture's, so a lookup by position
        // alone would wrongly find a row for it.
        const ListItem stranger = other.ListItems().Add(0, QStringLiteral("x"), QStringLiteral("x"));
        QVERIFY(!f.view.indexOfItem(stranger).isValid());
        // The handle is kept across the removal and can still be passed to indexOfItem, which
        // answers with an invalid index.
        const ListItem gone = f.model.ListItems().Item(2);
        f.model.ListItems().Remove(gone);
        QVERIFY(!f.view.indexOfItem(gone).isValid());
        QCOMPARE(f.view.indexOfItem(f.model.ListItems().Item(1)).row(), 0);
    }
    // A handler may delete the list (its form goes) from inside the event
    // the list raised; the list then stops handling the operator's action.
    void handlerDeletesTheView_data()
    {
        // The event's name serves both as row name and as value. The test picks the handler by it,
        // and DblClick is the one left to the final else.
        QTest::addColumn<QString>("event");
        for (const char* e : {"KeyDown", "KeyPress", "KeyUp", "MouseDown", "ItemClick", "MouseMove", "MouseUp", "DblClick"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }
    void handlerDeletesTheView()
    {
        QFETCH(QString, event);
        ListViewModel model;
        model.ListItems().Add(0, QStringLiteral("A"), QStringLiteral("apple"));
        // QPointer turns null when the view is deleted, which is how the code below learns that
        // the handler has run.
        QPointer<ListView> view = new ListView(&model);
        view->resize(200, 120);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // Deletes at once, not through deleteLater, so that the view's own event code is still
        // running when the handler returns to it.
        auto gone = [&] { delete view.data(); };
        if (event == QLatin1String("KeyDown"))
            connect(&model, &ListViewModel::KeyDown, &model, [&](int&, int) { gone(); });
        else if (event == QLatin1String("KeyPress"))
            connect(&model, &ListViewModel::KeyPress, &model, [&](int&) { gone(); });
        else if (event == QLatin1String("KeyUp"))
            connect(&model, &ListViewModel::KeyUp, &model, [&](int&, int) { gone(); });
        else if (event == QLatin1String("MouseDown"))
            connect(&model, &ListViewModel::MouseDown, &model, [&](int, int, double, double) { gone(); });
        else if (event == QLatin1String("ItemClick"))
            connect(&model, &ListViewModel::ItemClick, &model, [&](ListItem) { gone(); });
        else if (event == QLatin1String("MouseMove"))
            connect(&model, &ListViewModel::MouseMove, &model, [&](int, int, double, double) { gone(); });
        else if (event == QLatin1String("MouseUp"))
            connect(&model, &ListViewModel::MouseUp, &model, [&](int, int, double, double) { gone(); });
        else
            connect(&model, &ListViewModel::DblClick, &model, [&] { gone(); });
        // These plain pointers dangle once the view is gone, so after each event the view is
        // checked before they are used again.
        QWidget* pane = view->listPane();
        QWidget* viewport = view->listPane()->viewport();
        // The middle of the only item, worked out while the view still exists, so that ItemClick
        // has an item to hit.
        const QPoint p = view->listPane()->visualRect(view->indexOfItem(model.ListItems().Item(1))).center();
        // Sends one event at a time, so that the view can be checked between press and release.
        auto mouse = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            if (!view)
                return;
            // A move has no button that caused it. The buttons argument is the state after the
            // event, so it is empty for a release.
            QMouseEvent e(type, p, viewport->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        };
        if (event.startsWith(QLatin1String("Key"))) {
            // This one Qt event, carrying the text "a", serves both the KeyDown and the KeyPress
            // row; KeyUp needs the release below.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(pane, &press);
            if (view) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QApplication::sendEvent(pane, &release);
            }
        } else {
            // The order of a real double click. Whichever event the row names deletes the view,
            // and the remaining calls do nothing.
            mouse(QEvent::MouseMove, Qt::NoButton);
            mouse(QEvent::MouseButtonPress, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, Qt::NoButton);
            mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
        }
        // Fails too if the event was not raised at all, since then nothing has deleted the view.
        QVERIFY(!view);
        // Deleting the view leaves the model and its items alone; the view does not own them.
        QCOMPARE(model.ListItems().Count(), 1);
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the slots. The moc file is
// included because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestListView)
#include "tst_listview.moc"

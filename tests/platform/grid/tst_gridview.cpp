// The grid view offscreen: it paints, and it passes clicks, keys, edits,
// header clicks and scrolling to the model's events; the totals grid follows
// the grid above it.
#include "platform/grid/GridView.h"
#include "platform/grid/TotalsGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace grid;

namespace {
void fill(GridModel& g, int rows)
{
    g.SetRedraw(false);
    g.SetCols(5);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetTextMatrix(0, 1, QStringLiteral("名称"));
    g.SetTextMatrix(0, 2, QStringLiteral("数量"));
    g.SetColDataType(2, dtDouble);
    g.SetColDataType(3, dtBoolean);
    for (int i = 0; i < rows; ++i)
        g.AddItem(QStringLiteral("%1\t物品%1\t%2\tFalse").arg(i + 1).arg(rows - i));
    g.SetRedraw(true);
}
} // namespace

class TestGridView : public QObject {
    Q_OBJECT
private slots:
    void rendersCellsHeaderAndMerges()
    {
        GridView view;
        fill(*view.model(), 30);
        view.model()->SetMergeCells(mergeFixedOnly);
        view.model()->SetMergeRow(0, true);
        view.model()->SetTextMatrix(0, 3, QStringLiteral("数量"));
        view.model()->SetColPosition(3, 3); // nothing moves
        view.model()->SetCell(cpBackColor, qint64(0x0000FF), 2, 1); // red
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage img = view.viewport()->grab().toImage();
        QVERIFY(!img.isNull());
        // The red cell is painted where the view says it is.
        const QRect red = view.CellRect(2, 1);
        QVERIFY(!red.isEmpty());
        QCOMPARE(img.pixelColor(red.center() + QPoint(0, red.height() / 2 - 2)), QColor(255, 0, 0));
        // Rows beyond the view are not laid out; the view told the model how many fit.
        QVERIFY(view.model()->BottomRow() < 30);
        QVERIFY(view.CellRect(30, 1).isEmpty());
        // A merged header block spans both columns.
        QCOMPARE(view.CellRect(0, 2), view.CellRect(0, 3));
    }

    // ---- background beyond the cells
    // The area no cell covers takes the grid's BackColorBkg; cells keep theirs.
    void paintsTheBackgroundBeyondTheCells()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 2);
        QCOMPARE(g.BackColorBkg(), qint64(0x8000000C));
        g.SetBackColorBkg(0x00FF00); // green
        g.SetBackColor(0xFF0000);    // blue cells
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage img = view.viewport()->grab().toImage();
        const QRect last = view.CellRect(2, 1);
        QVERIFY(!last.isEmpty());
        QCOMPARE(img.pixelColor(last.center() + QPoint(0, last.height() / 2 - 2)), QColor(0, 0, 255)); // below the text
        QCOMPARE(img.pixelColor(QPoint(last.center().x(), last.bottom() + 40)), QColor(0, 255, 0));
        QCOMPARE(img.pixelColor(QPoint(img.width() - 5, 5)), QColor(0, 255, 0));
    }
    // ----

    void clickAndKeyReachTheModel()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 30);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy down(&g, &GridModel::MouseDown);
        QSignalSpy rowCol(&g, &GridModel::AfterRowColChange);
        const QRect cell = view.CellRect(3, 2);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(down.count(), 1);
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 2);
        QCOMPARE(g.MouseRow(), 3);
        QVERIFY(rowCol.count() >= 1);

        // A KeyDown handler turns Down into Right.
        QList<int> keys;
        connect(&g, &GridModel::KeyDown, &g, [&](int& key, int) {
            keys << key;
            if (key == ui::vbKeyDown)
                key = ui::vbKeyRight;
        });
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(keys, QList<int>{ui::vbKeyDown});
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 3);
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(g.Row(), 2);
    }

    void typingEditsThroughTheEditor()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 5);
        g.SetEditable(edKbdMouse);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList seen;
        connect(&g, &GridModel::BeforeEdit, &g, [&](int, int, bool&) { seen << "BeforeEdit"; });
        connect(&g, &GridModel::ValidateEdit, &g, [&](int r, int, bool&) {
            seen << "ValidateEdit:" + g.EditText();
            if (r == 2)
                g.SetEditText(g.EditText() + "0");
        });
        connect(&g, &GridModel::AfterEdit, &g, [&](int r, int c) { seen << "AfterEdit:" + g.TextMatrix(r, c); });
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellRect(2, 2).center());
        view.setFocus();
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("4"));
        QTest::keyClicks(&view, QStringLiteral("7")); // the typed key replaces the cell's text
        auto* edit = view.Editor() ? view.Editor()->findChild<QLineEdit*>() : nullptr;
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QTest::keyClicks(edit, QStringLiteral("2"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(seen, (QStringList{"BeforeEdit", "ValidateEdit:72", "AfterEdit:720"}));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("720"));
        QVERIFY(!g.IsEditing());

        // A combo list gives a combo box; picking a coded entry stores its
        // code, the cell shows its caption.
        g.SetColComboList(1, QStringLiteral("#1;甲|#2;乙"));
        g.Select(1, 1);
        QVERIFY(g.EditCell());
        auto* combo = qobject_cast<QComboBox*>(view.Editor());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemData(1).toString(), QStringLiteral("2"));
        emit combo->activated(1);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("2"));
        QCOMPARE(g.DisplayText(1, 1), QStringLiteral("乙"));
        QVERIFY(!g.IsEditing());
        // Esc leaves the cell as it was.
        g.Select(3, 2);
        QVERIFY(g.EditCell());
        edit = view.Editor()->findChild<QLineEdit*>();
        QTest::keyClicks(edit, QStringLiteral("99"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("3"));
        // A check cell toggles on a click.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellRect(4, 3).center());
        QVERIFY(g.CellChecked(4, 3));
    }

    // Text from an input method reaches the cell as typed keys do: a commit
    // opens the editor with it (through KeyPress), a composition opens the
    // editor empty and the commit that ends it lands there; keys after it
    // keep working. Each step goes to the object that has the focus, as the
    // platform's input method sends it; the editor takes the focus once the
    // composition is committed.
    void inputMethodTextLandsInTheCell_data()
    {
        QTest::addColumn<QStringList>("preedits");   // shown while composing, before the commit
        QTest::addColumn<QString>("commit");
        QTest::addColumn<int>("keyPressAs");          // what KeyPress makes of a Chinese character (-1 unchanged)
        QTest::addColumn<QString>("expected");        // the cell after Return
        QTest::newRow("commit") << QStringList{} << QStringLiteral("螺丝钉") << -1 << QStringLiteral("螺丝钉");
        QTest::newRow("preedit then commit") << QStringList{"l", "luo", "luo'si"} << QStringLiteral("螺丝") << -1
                                             << QStringLiteral("螺丝");
        QTest::newRow("KeyPress swallows the commit") << QStringList{} << QStringLiteral("螺丝") << 0
                                                      << QStringLiteral("物品2");
        QTest::newRow("KeyPress changes the first character")
            << QStringList{} << QStringLiteral("螺丝") << int(u'铁') << QStringLiteral("铁丝");
    }
    void inputMethodTextLandsInTheCell()
    {
        QFETCH(QStringList, preedits);
        QFETCH(QString, commit);
        QFETCH(int, keyPressAs);
        QFETCH(QString, expected);
        GridView view;
        GridModel& g = *view.model();
        fill(g, 5);
        g.SetEditable(edKbdMouse);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::setActiveWindow(&view);
        view.setFocus();
        QTRY_COMPARE(QGuiApplication::focusObject(), &view);
        QVERIFY(view.testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(view.inputMethodQuery(Qt::ImEnabled).toBool());
        connect(&g, &GridModel::KeyPress, &g, [&](int& k) {
            if (keyPressAs >= 0 && k > 127)
                k = keyPressAs;
        });
        g.Select(2, 1);
        // The candidate window stands at the current cell.
        const QRect cell = view.CellRect(2, 1).translated(view.viewport()->geometry().topLeft());
        QVERIFY(cell.contains(view.inputMethodQuery(Qt::ImCursorRectangle).toRect()));
        auto send = [](const QString& preedit, const QString& committed) {
            QInputMethodEvent e(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1)});
            e.setCommitString(committed);
            QVERIFY(QGuiApplication::focusObject());
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &e);
        };
        for (const QString& p : preedits) {
            send(p, {});
            QVERIFY(g.IsEditing());
            QCOMPARE(g.EditText(), QString()); // the composition is not in the cell's text yet
            // The keyboard stays with the grid while the input method
            // composes (it would drop the composition on a focus change);
            // the grid hands the composition on to its editor.
            QCOMPARE(QGuiApplication::focusObject(), &view);
            auto* edit = view.findChild<QLineEdit*>();
            QVERIFY(edit);
            QVERIFY(edit->isVisible());
            QCOMPARE(edit->inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
        }
        send({}, commit);
        if (keyPressAs == 0) {
            QVERIFY(!g.IsEditing());
        } else {
            QVERIFY(g.IsEditing());
            auto* edit = qobject_cast<QLineEdit*>(QGuiApplication::focusObject());
            QVERIFY(edit);
            QCOMPARE(edit->text(), expected);
            QCOMPARE(g.EditText(), expected);
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(!g.IsEditing());
        }
        QCOMPARE(g.TextMatrix(2, 1), expected);
        // Keys after it: the cursor moves down and a typed key edits the next cell.
        QTRY_COMPARE(QGuiApplication::focusObject(), &view);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(g.Row(), 3);
        QTest::keyClicks(&view, QStringLiteral("x"));
        auto* edit = qobject_cast<QLineEdit*>(QGuiApplication::focusObject());
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("x"));
    }

    // A grid the operator cannot type into turns the input method off, and
    // a composition finds no editor to open on a fixed or check cell.
    void inputMethodStaysOutWhereNothingIsTyped()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 3);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        g.SetEditable(edNone);
        QVERIFY(!view.inputMethodQuery(Qt::ImEnabled).toBool());
        g.SetEditable(edKbd);
        QVERIFY(view.inputMethodQuery(Qt::ImEnabled).toBool());
        g.Select(1, 3); // a check cell
        QInputMethodEvent e(QStringLiteral("luo"), {});
        QCoreApplication::sendEvent(&view, &e);
        QVERIFY(!g.IsEditing());
        QVERIFY(!e.isAccepted());
    }

    // The editor's own widget is known to the model while it is open; opening
    // its list raises ComboDropDown; the model's font size reaches the view.
    void editorWindowDropDownAndFont()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 3);
        g.SetEditable(edKbdMouse);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!g.EditWindow());
        g.Select(1, 2);
        QVERIFY(g.EditCell());
        auto* edit = qobject_cast<QLineEdit*>(g.EditWindow());
        QVERIFY(edit);
        QCOMPARE(edit, view.Editor()->findChild<QLineEdit*>());
        QVERIFY(g.FinishEdit());
        QVERIFY(!g.EditWindow());

        g.SetColComboList(1, QStringLiteral("#1;甲|#2;乙"));
        QSignalSpy drop(&g, &GridModel::ComboDropDown);
        g.Select(2, 1);
        QVERIFY(g.EditCell());
        auto* combo = qobject_cast<QComboBox*>(view.Editor());
        QVERIFY(combo);
        QCOMPARE(g.EditWindow(), combo);
        combo->showPopup();
        QCOMPARE(drop.count(), 1);
        combo->hidePopup();
        emit combo->activated(0);
        QCOMPARE(g.ComboData(), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("1"));

        g.SetFontSize(13.0f);
        QCOMPARE(view.font().pointSizeF(), 13.0);
        QVERIFY(!view.grab().isNull());
    }

    void headerClickSortsAndScrollBarScrolls()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 200);
        g.SetExplorerBar(exSortAndMove);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellRect(0, 2).center());
        QCOMPARE(g.SortCol(), 2);
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(200, 2), QStringLiteral("200"));
        // Dragging a header onto another column moves it.
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellRect(0, 1).center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellRect(0, 3).center());
        QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("名称"));

        QList<int> scrolls;
        connect(&g, &GridModel::AfterScroll, &g, [&](int, int, int top, int) { scrolls << top; });
        bool refuse = false;
        connect(&g, &GridModel::BeforeScroll, &g, [&](int, int, int, int, bool& cancel) { cancel = refuse; });
        view.verticalScrollBar()->setValue(50);
        QCOMPARE(g.TopRow(), 51);
        QCOMPARE(scrolls, QList<int>{51});
        refuse = true;
        view.verticalScrollBar()->setValue(80);
        QCOMPARE(g.TopRow(), 51);
        QCOMPARE(view.verticalScrollBar()->value(), 50); // the bar went back
        // Code that scrolls moves the bar.
        g.ShowCell(150, 1);
        QVERIFY(view.verticalScrollBar()->value() > 100);
    }

    void edgeDragsResizeThroughTheEvents()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 10);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        bool refuse = false;
        QList<QPair<int, int>> resized;
        connect(&g, &GridModel::BeforeUserResize, &g, [&](int, int, bool& cancel) { cancel = refuse; });
        connect(&g, &GridModel::AfterUserResize, &g, [&](int r, int c) { resized << qMakePair(r, c); });
        const int width = g.ColWidth(1);
        QRect head = view.CellRect(0, 1);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 1, head.center().y()));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                            QPoint(head.right() + 31, head.center().y()));
        QCOMPARE(g.ColWidth(1), width + 30 * 15);
        // A row edge in the fixed column resizes the row.
        const QRect side = view.CellRect(2, 0);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(side.center().x(), side.bottom() + 1));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                            QPoint(side.center().x(), side.bottom() + 11));
        QCOMPARE(g.RowHeightPixels(2), side.height() + 10);
        QCOMPARE(resized, (QList<QPair<int, int>>{{-1, 1}, {2, -1}}));
        refuse = true;
        head = view.CellRect(0, 1);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 1, head.center().y()));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 60, head.center().y()));
        QCOMPARE(g.ColWidth(1), width + 30 * 15);
        QCOMPARE(resized.size(), 2);
    }

    // Changes made with Redraw off, or row by row with it on, reach the bars
    // and the totals grid once the view catches up.
    void viewCatchesUpAfterBatchedChanges()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 20);
        TotalsGrid totals;
        totals.Follow(&view);
        totals.model()->SetTextMatrix(0, 2, QStringLiteral("55"));
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int i = 0; i < 180; ++i) // Redraw on
            g.AddItem(QStringLiteral("x\ty"));
        QTRY_COMPARE(view.verticalScrollBar()->maximum(), 200 - g.VisibleRowCount());
        g.SetRedraw(false);
        g.ShowCell(150, 1);
        g.SetColPosition(2, 4);
        QCOMPARE(totals.model()->TextMatrix(0, 4), QStringLiteral("55")); // the totals moved along
        const int before = view.verticalScrollBar()->value();
        g.SetRedraw(true);
        QTRY_VERIFY(view.verticalScrollBar()->value() > 100);
        QVERIFY(before < 100);
        QVERIFY(!view.viewport()->grab().toImage().isNull());
    }

    // A node over plain rows shows its button; a click on it collapses the rows.
    void outlineButtonOverPlainRows()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 6);
        g.SetOutlineCol(1);
        g.SetOutlineBar(1);
        g.SetIsSubtotal(1, true);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy after(&g, &GridModel::AfterCollapse);
        const QRect cell = view.CellRect(1, 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 6, cell.center().y()));
        QCOMPARE(after.count(), 1);
        QCOMPARE(g.IsCollapsed(1), int(outlineCollapsed));
        QCOMPARE(g.VisibleRows(), (std::vector<int>{1}));
    }

    // A model deleted before its view: the view takes clicks, keys and paints without it.
    void modelGoneBeforeView()
    {
        auto* model = new GridModel;
        fill(*model, 5);
        GridView view(model);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPoint p = view.CellRect(2, 1).center();
        delete model;
        QVERIFY(!view.model());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::keyClick(&view, Qt::Key_Down);
        QVERIFY(!view.viewport()->grab().isNull());
        QCOMPARE(view.CellAt(p), qMakePair(-1, -1));
    }

    // A grid on a form laid out for a larger font shows its columns and rows
    // wider and higher by the form's factor, while the widths it keeps (and
    // the operator's resized ones) stay design twips; clicks, mouse
    // positions, edges and cell rectangles follow what is shown.
    void layoutScaleWidensWhatIsShownOnly_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("design") << 1.0;
        QTest::newRow("13 points") << 13.0 / 9;
        QTest::newRow("one and a half") << 1.5;
    }
    void layoutScaleWidensWhatIsShownOnly()
    {
        QFETCH(double, scale);
        GridView view;
        GridModel& g = *view.model();
        fill(g, 40);
        for (int c = 0; c < g.Cols(); ++c)
            g.SetColWidth(c, 600 + 300 * c);
        g.SetRowHeightMin(300);
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int rowsAtDesign = g.VisibleRowCount();
        g.SetLayoutScale(scale);
        QCOMPARE(g.LayoutScale(), scale);
        for (int c = 0; c < g.Cols(); ++c) {
            QCOMPARE(g.ColWidth(c), 600 + 300 * c);
            QCOMPARE(g.ColWidthPixels(c), int(std::lround((600 + 300 * c) * scale / 15)));
            QCOMPARE(view.CellRect(0, c).width(), g.ColWidthPixels(c));
        }
        QCOMPARE(g.RowHeight(2), 300);
        QCOMPARE(view.CellRect(2, 1).height(), int(std::lround(300 * scale / 15)));
        if (scale > 1)
            QVERIFY(g.VisibleRowCount() < rowsAtDesign);
        // Every column is hit where it is shown, also where the design layout had another one.
        QSignalSpy down(&g, &GridModel::MouseDown);
        for (int c = 1; c < g.Cols(); ++c) {
            const QRect cell = view.CellRect(3, c);
            QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()), view.viewport()->mapToGlobal(QPointF(cell.center())),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &move);
            QCOMPARE(g.MouseCol(), c);
            QCOMPARE(g.MouseRow(), 3);
            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 3, cell.center().y()));
            QCOMPARE(g.Col(), c);
            QCOMPARE(g.Row(), 3);
            // The cell's rectangle in twips is the shown one, as the mouse position of MouseDown is.
            QCOMPARE(g.CellLeft(), ui::ToTwips(cell.left()));
            QCOMPARE(g.CellWidth(), ui::ToTwips(cell.width()));
            QCOMPARE(g.Cell(cpTop).toInt(), ui::ToTwips(cell.top()));
            QCOMPARE(down.last().at(2).toDouble(), double(ui::ToTwips(cell.right() - 3)));
        }
        // An edge dragged by 30 pixels: shown 30 wider, kept in design twips.
        QRect head = view.CellRect(0, 2);
        const int shown = head.width();
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 1, head.center().y()));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 31, head.center().y()));
        QCOMPARE(g.ColWidth(2), int(std::lround((shown + 30) * 15 / scale)));
        QVERIFY(std::abs(g.ColWidthPixels(2) - (shown + 30)) <= 1);
        // An edge pressed and let go where it was keeps the width to the twip.
        const int kept = g.ColWidth(2);
        head = view.CellRect(0, 2);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 1, head.center().y()));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 1, head.center().y()));
        QCOMPARE(g.ColWidth(2), kept);
        // Back at the design scale the kept width shows as it is.
        g.SetLayoutScale(1);
        QCOMPARE(g.ColWidth(2), kept);
        QCOMPARE(view.CellRect(0, 2).width(), ui::ToPixels(kept));
        g.SetLayoutScale(0.5); // never below the design
        QCOMPARE(g.LayoutScale(), 1.0);
    }

    // A column list with coded entries: each data cell shows the caption of
    // the code it holds (a text that is no code shows as it is, the header
    // stays), the editor opens on that caption, and what the operator picks
    // or types is stored as its code.
    void codedListShowsCaptionsStoresCodes()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 4);
        g.SetEditable(edKbdMouse);
        g.SetTextMatrix(0, 4, QStringLiteral("0"));
        for (int r = 1; r <= 4; ++r)
            g.SetTextMatrix(r, 4, QStringList{"0", "7", "9", ""}[r - 1]);
        g.SetColComboList(4, QStringLiteral("|#0;一般商品类|#1;人工服务类|#7;费用杂费类"));
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(g.DisplayText(0, 4), QStringLiteral("0"));
        QCOMPARE(g.DisplayText(1, 4), QStringLiteral("一般商品类"));
        QCOMPARE(g.DisplayText(2, 4), QStringLiteral("费用杂费类"));
        QCOMPARE(g.DisplayText(3, 4), QStringLiteral("9"));
        QCOMPARE(g.DisplayText(4, 4), QString());
        QCOMPARE(g.ValueCaption(4, QStringLiteral("1")), QStringLiteral("人工服务类"));

        // Typed over: the caption typed stores its code, another text itself.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellRect(1, 4).center());
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(view.Editor());
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("一般商品类"));
        QCOMPARE(g.EditText(), QStringLiteral("一般商品类"));
        combo->lineEdit()->selectAll();
        QInputMethodEvent typed; // the input method commits the caption
        typed.setCommitString(QStringLiteral("人工服务类"));
        QCoreApplication::sendEvent(combo->lineEdit(), &typed);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("1"));
        QCOMPARE(g.DisplayText(1, 4), QStringLiteral("人工服务类"));
        g.Select(3, 4);
        QVERIFY(g.EditCell());
        combo = qobject_cast<QComboBox*>(view.Editor());
        QVERIFY(combo);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("x"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(g.TextMatrix(3, 4), QStringLiteral("x"));
        // Picked from the list.
        g.Select(2, 4);
        QVERIFY(g.EditCell());
        combo = qobject_cast<QComboBox*>(view.Editor());
        emit combo->activated(0);
        QCOMPARE(g.TextMatrix(2, 4), QStringLiteral("0"));
        // A list set afterwards follows at once; a plain list has no captions.
        g.SetColComboList(4, QStringLiteral("A|B"));
        QCOMPARE(g.DisplayText(2, 4), QStringLiteral("0"));
        QVERIFY(!view.grab().isNull());
    }

    // A date column edits with a date editor: a typed key opens it on the
    // cell's date (the key is no date text), Enter keeps an unchanged date,
    // a date changed in the editor is stored as yyyy-MM-dd.
    void dateCellEditsWithTheDateEditor()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 3);
        g.SetEditable(edKbdMouse);
        g.SetColDataType(4, dtDate);
        g.SetTextMatrix(1, 4, QStringLiteral("2026-03-01 00:00:00"));
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellRect(1, 4).center());
        view.setFocus();
        QTest::keyClicks(&view, QStringLiteral("7"));
        auto* date = qobject_cast<QDateEdit*>(view.Editor());
        QVERIFY(date);
        QCOMPARE(date->date(), QDate(2026, 3, 1));
        QCOMPARE(g.EditText(), QStringLiteral("2026-03-01 00:00:00"));
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("2026-03-01 00:00:00"));

        QVERIFY(g.EditCell());
        date = qobject_cast<QDateEdit*>(view.Editor());
        QVERIFY(date);
        date->setFocus();
        date->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(date, Qt::Key_Up);
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("2026-03-02"));
    }

    void totalsGridFollowsColumns()
    {
        GridView view;
        GridModel& g = *view.model();
        fill(g, 10);
        TotalsGrid totals;
        totals.Follow(&view);
        QCOMPARE(totals.model()->Cols(), 5);
        totals.model()->SetTextMatrix(0, 2, QStringLiteral("55"));
        g.SetColWidth(2, 2000);
        QCOMPARE(totals.model()->ColWidth(2), 2000);
        g.SetColHidden(1, true);
        QVERIFY(totals.model()->ColHidden(1));
        g.SetColPosition(2, 4);
        QCOMPARE(totals.model()->TextMatrix(0, 4), QStringLiteral("55"));
        QCOMPARE(totals.model()->ColWidth(4), 2000);
        g.SetLeftCol(3);
        QCOMPARE(totals.model()->LeftCol(), 3);
        g.SetLayoutScale(1.5);
        QCOMPARE(totals.model()->LayoutScale(), 1.5);
        QCOMPARE(totals.model()->ColWidthPixels(4), g.ColWidthPixels(4));
        totals.resize(500, 30);
        totals.show();
        QVERIFY(!totals.viewport()->grab().toImage().isNull());
    }
};

QTEST_MAIN(TestGridView)
#include "tst_gridview.moc"

/*
 * Checks the cut, copy, paste and select-all commands against text boxes, grids, rich text boxes
 * and controls they must ignore, and also three form and list-view helpers. The clipboard tests
 * put a target in a known state, fill the clipboard, send a command to the target, then compare
 * what the target and the clipboard hold. The clipboard is shared by the whole process, so a test
 * that reads it sets it first. Slots ending in _data supply the rows that the slot of the same
 * name fetches column by column.
 */
#include "controls/EditCmds.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include "platform/runtime/App.h"
#include "TestSupport.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Looked up on each call, because the clipboard can be had only once the application object
// exists.
QClipboard* board() { return QGuiApplication::clipboard(); }

// Whatever is neither cut nor copy runs as paste, so a misspelt command in a data row would
// silently test pasting.
void run(const QString& cmd, QObject* target)
{
    if (cmd == QLatin1String("cut"))
        EditCut(target);
    else if (cmd == QLatin1String("copy"))
        EditCopy(target);
    else
        EditPaste(target);
}

} // namespace

// Qt Test calls the private slots one after another on a single object. The class has no members,
// so each slot builds its own controls and hands none to the next.
class TstEditCmds : public QObject {
    Q_OBJECT

private slots:
    // Text boxes, locked or not: what the box and the clipboard hold afterwards.
    void textBox_data()
    {
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("clip");  // the clipboard before
        QTest::addColumn<QString>("text");  // the box after
        QTest::addColumn<QString>("clipAfter");
        // "abcdef" with "cd" selected.
        QTest::newRow("cut") << "cut" << false << "old" << "abef" << "cd";
        // Locking stops the removal and the copying alike: the clipboard keeps "old".
        QTest::newRow("cut locked") << "cut" << true << "old" << "abcdef" << "old";
        QTest::newRow("copy") << "copy" << false << "old" << "abcdef" << "cd";
        // Copying changes nothing in the box, so a lock does not hinder it.
        QTest::newRow("copy locked") << "copy" << true << "old" << "abcdef" << "cd";
        QTest::newRow("paste") << "paste" << false << "XY" << "abXYef" << "XY";
        QTest::newRow("paste locked") << "paste" << true << "XY" << "abcdef" << "XY";
        // With no text to insert, the selection is still replaced, by nothing: "abcdef" without
        // "cd" leaves "abef".
        QTest::newRow("paste empty clipboard") << "paste" << false << "" << "abef" << "";
    }
    void textBox()
    {
        QFETCH(QString, cmd);
        QFETCH(bool, locked);
        QFETCH(QString, clip);
        QFETCH(QString, text);
        QFETCH(QString, clipAfter);
        forms::Form f(QStringLiteral("frmTest"));
        auto* t = f.Create<forms::TextBox>(QStringLiteral("txtMemo"));
        t->SetText(QStringLiteral("abcdef"));
        t->SetLocked(locked);
        // Start 2 and length 2 cover the characters at 2 and 3, which are "cd"; the text has to be
        // set first for them to exist.
        t->SetSelStart(2);
        t->SetSelLength(2);
        // Clearing leaves the clipboard without data, which is a different state from holding an
        // empty text.
        if (clip.isEmpty())
            board()->clear();
        else
            board()->setText(clip);
        run(cmd, t);
        QCOMPARE(t->Text(), text);
        QCOMPARE(board()->text(), clipAfter);
    }

    // A grid: without data rows, with a cell editor open, and without one.
    void grid_data()
    {
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<int>("rows");      // 1 = the fixed row only
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("clipAfter");
        QTest::addColumn<QString>("editText"); // the grid's EditText after (not editing) / the editor's text
        QTest::addColumn<QString>("cell");
        // The clipboard held "clip" before, so the empty text expected here shows that cutting
        // without a data row still overwrites it.
        QTest::newRow("cut no rows") << "cut" << 1 << false << "" << "" << "";
        QTest::newRow("copy no rows") << "copy" << 1 << false << "" << "" << "";
        QTest::newRow("paste no rows") << "paste" << 1 << false << "clip" << "" << "";
        QTest::newRow("copy cell") << "copy" << 3 << false << "苹果" << "" << "苹果";
        // Cutting a cell without an open editor only copies it; the cell keeps its text.
        QTest::newRow("cut cell") << "cut" << 3 << false << "苹果" << "" << "苹果";
        // Pasting without an open editor goes to the grid's EditText and does not touch the stored
        // cell.
        QTest::newRow("paste cell") << "paste" << 3 << false << "clip" << "clip" << "苹果";
        // The editor holds "edit" with "di" selected and works on that.
        QTest::newRow("copy editor") << "copy" << 3 << true << "di" << "edit" << "苹果";
        // Taking "di" out of "edit" leaves "et"; putting "clip" in its place, as in the next row,
        // gives "e" + "clip" + "t". The cell below the editor stays as it was.
        QTest::newRow("cut editor") << "cut" << 3 << true << "di" << "et" << "苹果";
        QTest::newRow("paste editor") << "paste" << 3 << true << "clip" << "eclipt" << "苹果";
    }
    void grid()
    {
        QFETCH(QString, cmd);
        QFETCH(int, rows);
        QFETCH(bool, editing);
        QFETCH(QString, clipAfter);
        QFETCH(QString, editText);
        QFETCH(QString, cell);
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(rows);
        g.SetFixedRows(1);
        QLineEdit editor;
        // With a single row there is no cell (2, 1) to fill or select.
        if (rows > 1) {
            g.SetTextMatrix(2, 1, QStringLiteral("苹果"));
            g.Select(2, 1);
        }
        if (editing) {
            // The grid gets its editor before the edit starts. Text and selection follow
            // afterwards, so nothing that starting the edit may write into the editor can alter
            // the expected values.
            g.SetEditWindow(&editor);
            QVERIFY(g.EditCell());
            editor.setText(QStringLiteral("edit"));
            // QLineEdit takes a start and a length here: 1 and 2 pick "di".
            editor.setSelection(1, 2);
        }
        board()->setText(QStringLiteral("clip"));
        run(cmd, &g);
        QCOMPARE(board()->text(), clipAfter);
        if (editing)
            QCOMPARE(editor.text(), editText);
        else
            QCOMPARE(g.EditText(), editText);
        // The current cell has to stay where it was, whichever command ran and whether or not an
        // editor was open.
        if (rows > 1) {
            QCOMPARE(g.TextMatrix(2, 1), cell);
            QCOMPARE(g.Row(), 2);
            QCOMPARE(g.Col(), 1);
        }
    }

    // The grid reached through its hosted control on a form.
    void hostedGrid()
    {
        forms::Form f(QStringLiteral("frmTest"));
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(2);
        g.SetFixedRows(1);
        g.SetTextMatrix(1, 0, QStringLiteral("A-01"));
        g.Select(1, 0);
        // EditCopy receives the hosting control, not the model; Host ties the two together by
        // taking the model as its last argument.
        forms::HostedControl* h = f.Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), new QWidget, &g);
        // Emptied first, so that "A-01" can only have come from the copy.
        board()->clear();
        EditCopy(h);
        QCOMPARE(board()->text(), QStringLiteral("A-01"));
    }

    // A rich text box behaves as a text box; read-only counts as locked.
    void richText_data()
    {
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipAfter");
        QTest::newRow("cut") << "cut" << false << "abef" << "cd";
        QTest::newRow("cut read-only") << "cut" << true << "abcdef" << "old";
        QTest::newRow("copy read-only") << "copy" << true << "abcdef" << "cd";
        // The two selected characters give way to the clipboard's text: "ab" + "old" + "ef".
        QTest::newRow("paste") << "paste" << false << "aboldef" << "old";
        QTest::newRow("paste read-only") << "paste" << true << "abcdef" << "old";
    }
    void richText()
    {
        QFETCH(QString, cmd);
        QFETCH(bool, readOnly);
        QFETCH(QString, text);
        QFETCH(QString, clipAfter);
        QTextEdit r;
        r.setPlainText(QStringLiteral("abcdef"));
        r.setReadOnly(readOnly);
        // textCursor returns a copy, so the selection takes effect only when the cursor is handed
        // back with setTextCursor. Moving from 2 to 4 with the anchor kept selects "cd".
        QTextCursor c = r.textCursor();
        c.setPosition(2);
        c.setPosition(4, QTextCursor::KeepAnchor);
        r.setTextCursor(c);
        board()->setText(QStringLiteral("old"));
        run(cmd, &r);
        QCOMPARE(r.toPlainText(), text);
        QCOMPARE(board()->text(), clipAfter);
    }

    // Combo boxes, check boxes, date pickers and nothing at all are left alone.
    void otherControls()
    {
        forms::Form f(QStringLiteral("frmTest"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbType"));
        cmb->SetText(QStringLiteral("甲"));
        auto* chk = f.Create<forms::CheckBox>(QStringLiteral("chkFlag"));
        auto* dtp = f.Create<forms::DTPicker>(QStringLiteral("dtpDate"));
        // The picker starts with a value of its own, so that value is noted before the commands
        // run.
        const QVariant date = dtp->Value();
        for (const char* cmd : {"cut", "copy", "paste"}) {
            // Renewed for each command; the check after the inner loop then covers the four
            // targets of that command together.
            board()->setText(QStringLiteral("keep"));
            // The casts give the list one element type, which the null pointer needs as well.
            for (QObject* o : {static_cast<QObject*>(cmb), static_cast<QObject*>(chk), static_cast<QObject*>(dtp),
                               static_cast<QObject*>(nullptr)})
                run(QString::fromLatin1(cmd), o);
            QCOMPARE(board()->text(), QStringLiteral("keep"));
        }
        QCOMPARE(cmb->Text(), QStringLiteral("甲"));
        QCOMPARE(chk->Value(), 0);
        QCOMPARE(dtp->Value(), date);
    }

    // Select all on a grid: every data cell, only when there are data rows
    // and both selection settings allow it; list-box grids mark every row.
    void selectAllGrid_data()
    {
        QTest::addColumn<int>("rows"); // 1 = the fixed row only
        QTest::addColumn<bool>("allowSelection");
        QTest::addColumn<bool>("allowBig");
        QTest::addColumn<bool>("listBox");
        QTest::addColumn<bool>("selects");
        QTest::newRow("data rows") << 4 << true << true << false << true;
        QTest::newRow("list box") << 4 << true << true << true << true;
        QTest::newRow("fixed row only") << 1 << true << true << false << false;
        // Either setting alone is enough to refuse the command.
        QTest::newRow("no selection") << 4 << false << true << false << false;
        QTest::newRow("no big selection") << 4 << true << false << false << false;
    }
    void selectAllGrid()
    {
        QFETCH(int, rows);
        QFETCH(bool, allowSelection);
        QFETCH(bool, allowBig);
        QFETCH(bool, listBox);
        QFETCH(bool, selects);
        grid::GridModel g;
        g.SetCols(4);
        g.SetFixedCols(1);
        g.SetRows(rows);
        g.SetFixedRows(1);
        if (listBox)
            g.SetSelectionMode(grid::selListBox);
        g.SetAllowSelection(allowSelection);
        g.SetAllowBigSelection(allowBig);
        // Starting at (2, 2) makes a refusal visible: a selection that went ahead all the same
        // would move the current cell to (1, 1).
        if (rows > 2)
            g.Select(2, 2);
        // Read back from the grid, not assumed, because the one-row case never calls Select.
        const int row = g.Row(), col = g.Col(), rowSel = g.RowSel(), colSel = g.ColSel();
        EditSelectAll(&g);
        if (selects) {
            // The current cell is the first one after the fixed row and column, and the far corner
            // is the last cell. With 4 rows and 4 columns that is (1, 1) to (3, 3), three rows in
            // all.
            QCOMPARE(g.Row(), 1);
            QCOMPARE(g.Col(), 1);
            QCOMPARE(g.RowSel(), rows - 1);
            QCOMPARE(g.ColSel(), 3);
            QCOMPARE(g.SelectedRows(), rows - 1);
        } else {
            QCOMPARE(g.Row(), row);
            QCOMPARE(g.Col(), col);
            QCOMPARE(g.RowSel(), rowSel);
            QCOMPARE(g.ColSel(), colSel);
        }
    }

    // Text boxes and rich text boxes get their whole text selected, an empty
    // one the caret at the start; a hosted grid is reached through its model;
    // other controls and no control at all are left alone.
    void selectAllOthers()
    {
        forms::Form f(QStringLiteral("frmTest"));
        auto* t = f.Create<forms::TextBox>(QStringLiteral("txtMemo"));
        t->SetText(QStringLiteral("甲乙丙"));
        // A caret away from the start shows that selecting all also moves the start back to 0.
        t->SetSelStart(1);
        EditSelectAll(t);
        QCOMPARE(t->SelStart(), 0);
        QCOMPARE(t->SelLength(), 3);
        QCOMPARE(t->SelText(), QStringLiteral("甲乙丙"));
        auto* empty = f.Create<forms::TextBox>(QStringLiteral("txtEmpty"));
        EditSelectAll(empty);
        QCOMPARE(empty->SelStart(), 0);
        QCOMPARE(empty->SelLength(), 0);

        QTextEdit r;
        r.setPlainText(QStringLiteral("ab\ncd"));
        EditSelectAll(&r);
        QCOMPARE(r.textCursor().selectionStart(), 0);
        // The line break counts as one position between the blocks: 2 + 1 + 2 = 5.
        QCOMPARE(r.textCursor().selectionEnd(), 5);

        grid::GridModel g;
        g.SetCols(3);
        g.SetRows(3);
        forms::HostedControl* h = f.Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), new QWidget, &g);
        EditSelectAll(h);
        // No fixed row is set here, yet 3 rows are expected to give 2 selected ones, so the check
        // relies on the model starting with one fixed row.
        QCOMPARE(g.SelectedRows(), 2);
        QCOMPARE(g.ColSel(), 2);

        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbType"));
        cmb->SetText(QStringLiteral("甲"));
        EditSelectAll(cmb);
        // A null target has to return without effect; reaching the next line is the check for it.
        EditSelectAll(nullptr);
        QCOMPARE(cmb->Text(), QStringLiteral("甲"));
    }

    // Resetting empties the text boxes, including an indexed one and one inside a frame, and sets
    // the date picker to the current time. The combo box, check box and label keep what they had.
    void resetForm()
    {
        // The clock has to be fixed before the reset reads it, so that the picker's result can be
        // compared exactly.
        testsupport::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
        forms::Form f(QStringLiteral("frmOrder"));
        auto* t = f.Create<forms::TextBox>(QStringLiteral("txtCode"));
        auto* remark = f.Create<forms::TextBox>(QStringLiteral("txtRemark"), nullptr, 1);
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbType"));
        auto* chk = f.Create<forms::CheckBox>(QStringLiteral("chkAudit"));
        auto* lbl = f.Create<forms::Label>(QStringLiteral("lblCode"));
        auto* dtp = f.Create<forms::DTPicker>(QStringLiteral("dtpDate"));
        auto* frame = f.Create<forms::Frame>(QStringLiteral("fraHead"));
        auto* inner = f.Create<forms::TextBox>(QStringLiteral("txtInner"), frame);
        t->SetText(QStringLiteral("XS-001"));
        remark->SetText(QStringLiteral("备注"));
        inner->SetText(QStringLiteral("x"));
        cmb->AddItem(QStringLiteral("甲"));
        cmb->SetListIndex(0);
        chk->SetValue(1);
        lbl->SetCaption(QStringLiteral("单号"));
        dtp->SetValue(QDate(2020, 1, 1));
        ResetFormControls(&f);
        QCOMPARE(t->Text(), QString());
        QCOMPARE(remark->Text(), QString());
        QCOMPARE(inner->Text(), QString());
        QCOMPARE(cmb->Text(), QStringLiteral("甲"));
        QCOMPARE(chk->Value(), 1);
        QCOMPARE(lbl->Caption(), QStringLiteral("单号"));
        QCOMPARE(dtp->DateTime(), QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
    }

    // The flag and LabelEdit run opposite ways: false gives 1 and true gives 0.
    void listViewFlag()
    {
        listview::ListViewModel lv;
        SetListViewFlag(&lv, false);
        QCOMPARE(lv.LabelEdit(), 1);
        SetListViewFlag(&lv, true);
        QCOMPARE(lv.LabelEdit(), 0);
    }

    // The pointer depends on whether the hit test finds an item at the given point.
    void listViewCursor()
    {
        listview::ListViewModel lv;
        lv.ListItems().Add(0, QStringLiteral("k1"), QStringLiteral("销售单"));
        const listview::ListItem item = lv.ListItems().Item(1);
        // Answers with the item inside x < 500 and y < 300 and with a default ListItem elsewhere.
        // The point (100, 100) therefore hits, and (900, 100) misses because of its x.
        lv.setHitTester([item](double x, double y) { return x < 500 && y < 300 ? item : listview::ListItem(); });
        SetListViewCursor(&lv, 0, 0, 100, 100);
        QCOMPARE(lv.MousePointer(), 99);
        // Run after a hit, so the pointer has to go from 99 back to 0.
        SetListViewCursor(&lv, 1, 2, 900, 100);
        QCOMPARE(lv.MousePointer(), 0);
    }
};

// The macro supplies main with the application object that widgets and the clipboard need. The moc
// output is included below it because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TstEditCmds)
#include "tst_editcmds.moc"

// The report sheet model and its .tab template format.
#include "ReportFixture.h"
#include "platform/report/Formula.h"
#include "platform/report/TabFormat.h"
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>

using namespace report;

namespace {

// Encodes a one-colour image as PNG in memory. The buffer writes straight into bytes, so no file
// is needed and the result can go into Picture::data as it is.
QByteArray pngBytes(int w, int h, QColor color)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A sheet that sets every property the format keeps, each away from its default.
Sheet everything()
{
    // Row 11 merges out to column 7 and row 8 holds a line style per column, so a smaller sheet
    // would not have room for the cells set below.
    Sheet s(12, 7);
    s.SetCellText(1, 1, QStringLiteral("标题"));
    s.SetCellUserValue(1, 1, 1);
    s.SetCellUserString(1, 1, QStringLiteral("1000"));
    s.SetCellUserValue(1, 2, 5);
    s.SetCellUserValue(2, 1, 4.25);
    s.SetCellText(2, 2, QStringLiteral("=\"第\"&Page()&\"页\""));
    s.SetCellUserString(2, 3, QStringLiteral("c_name|c_tel"));
    // Set as a value, not as text, so the leading equals sign must not turn it into a formula.
    // Cell (2, 2), set with SetCellText, is the opposite case.
    s.SetCellValue(3, 1, QStringLiteral("=不是公式"));
    s.SetCellValue(3, 2, 12.75);
    // This is 2^53 + 1, which a double can't hold: a trip through a floating-point JSON number
    // would give back 9007199254740992.
    s.SetCellValue(3, 3, qlonglong(9007199254740993LL));
    s.SetCellValue(3, 4, true);
    // The 10 milliseconds show whether the format keeps more than whole seconds.
    s.SetCellValue(3, 5, QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10)));
    // A null value that still has the type QString, unlike an invalid QVariant.
    s.SetCellValue(3, 6, QVariant(QMetaType(QMetaType::QString)));
    s.SetCellText(4, 1, QStringLiteral("@CLName"));
    CellStyle st;
    st.fontName = QStringLiteral("黑体");
    st.fontSize = 14.5;
    st.bold = st.italic = st.underline = true;
    st.hAlign = alFar;
    st.vAlign = alNear;
    st.wrap = true;
    st.numberStyle = nsThousands;
    st.decimals = 3;
    st.textColor = QColor(10, 20, 30);
    // Alpha 128 makes the colour translucent, so a format that wrote only red, green and blue
    // would fail the comparison.
    st.backColor = QColor(200, 210, 220, 128);
    s.SetStyle(Range(5, 1, 5, 3), st);
    s.SetCellFinanceHeadType(Range(6, 1, 6, 2));
    s.SetCellFinanceType(Range(7, 1, 7, 2));
    // Style ls goes to column ls + 1, so style 1 is at (8, 2). Odd styles are drawn in red and
    // even ones with an invalid QColor, which covers lines with and without a colour of their own.
    for (int ls = lsThin; ls <= lsDashDotDot; ++ls)
        s.DrawCellBorder(Range(8, ls + 1, 8, ls + 1), ls, bkOuter, ls % 2 ? QColor(Qt::red) : QColor());
    s.MergeCells(Range(9, 1, 10, 3));
    s.MergeCells(Range(11, 4, 11, 7));
    s.SetRowHeight(9, 40);
    s.SetColWidth(2, 4, 100);
    s.SetDefaultRowHeight(22);
    s.SetDefaultColWidth(70);
    s.SetDefaultFont(QStringLiteral("仿宋"), 11);
    // The merges start at row 9, well below the fixed rows. SetFixedRows refuses a count that
    // would cut through a merge.
    s.SetFixedRows(3);
    s.SetDetailRowsPerPage(10);
    s.SetFooterRows(1);
    s.SetPreFooterRows(2);
    s.SetDetailBand(4, 2);
    s.SetGroupField(QStringLiteral("BillCode"));
    s.SetLinkFields(QStringLiteral("Code"), QStringLiteral("BillCode"));
    // The four margins and the two paper sizes all differ, so two swapped fields would show up as
    // a difference. 139.7 and 8.5 also need their fractions kept.
    PageSetup p;
    p.paper = QStringLiteral("Custom");
    p.paperWidth = 241;
    p.paperHeight = 139.7;
    p.landscape = true;
    p.marginLeft = 5;
    p.marginTop = 6;
    p.marginRight = 7;
    p.marginBottom = 8.5;
    p.centerHorizontally = true;
    s.SetPage(p);
    // A floating picture hangs on one cell with an offset and a size of its own. The negative y
    // checks that the sign survives.
    Picture floating;
    floating.cells = Range::Cell(2, 5);
    floating.x = 3;
    floating.y = -4;
    floating.width = 50;
    floating.height = 30;
    floating.data = pngBytes(8, 6, Qt::blue);
    s.AddPicture(floating);
    // An in-cell picture is given a range instead of an offset and size. The range here is the
    // same as the merge made at (9, 1).
    Picture inCell;
    inCell.inCell = true;
    inCell.cells = Range(9, 1, 10, 3);
    inCell.data = pngBytes(4, 4, Qt::green);
    s.AddPicture(inCell);
    s.SetTemplateMark(true);
    return s;
}

} // namespace

// Holds no fields, so each test builds its own sheets and none depends on another having run. Qt
// Test calls the private slots itself, and a slot ending in _data supplies the rows for the slot
// of the same name. A failed QVERIFY or QCOMPARE returns from the slot at once, so later checks
// can rely on earlier ones.
class TestSheet : public QObject {
    Q_OBJECT
private slots:
    // Compares at three levels: the sheets as a whole, the text written a second time, and single
    // values with their types. The second text shows that writing is stable.
    void tabRoundTripsEveryProperty()
    {
        const Sheet s = everything();
        const QString text = ToTabText(s);
        Sheet back;
        const Outcome o = FromTabText(text, back);
        QVERIFY2(o.ok, qPrintable(o.reason));
        QVERIFY(back == s);
        QCOMPARE(ToTabText(back), text);
        // Filling a sheet from text must not count as an edit.
        QVERIFY(!back.IsModified());
        // Each kind of value comes back with its type.
        QCOMPARE(back.CellValue(3, 3).toLongLong(), 9007199254740993LL);
        QCOMPARE(back.CellValue(3, 4).typeId(), QMetaType::Bool);
        QCOMPARE(back.CellValue(3, 5).toDateTime(), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10)));
        QVERIFY(!back.IsFormula(3, 1));
        // The left edge is the one to read. Drawing style 2 around (8, 3) afterwards replaces the
        // line shared with (8, 2), which is this cell's right edge.
        QCOMPARE(back.CellBorders(8, 2).left.style, int(lsMedium));
        QCOMPARE(back.CellBorders(8, 2).left.color, QColor(Qt::red));
        QCOMPARE(back.Style(5, 2).backColor.alpha(), 128);

        // The same through a file, and the bill template too.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("全部.tab"));
        // A separate copy does the saving, so s stays untouched as the reference for the loaded
        // sheet.
        Sheet saved = s;
        QVERIFY(saved.SaveFile(path).ok);
        QVERIFY(!saved.IsModified());
        Sheet loaded;
        QVERIFY(loaded.OpenFile(path).ok);
        QVERIFY(loaded == s);
        const Sheet bill = reportfixture::BillTemplate();
        // back still holds the full sheet from above, so equality with the bill also shows that
        // loading replaces the old contents and leaves no stray merges, pictures or styles.
        QVERIFY(FromTabText(ToTabText(bill), back).ok);
        QVERIFY(back == bill);
    }

    void tabRefusesBadText_data()
    {
        QTest::addColumn<QString>("text");
        // Left without its closing brace so that each row can append one faulty part to an
        // otherwise valid 3x3 sheet.
        const QString head = QStringLiteral("{\"format\":\"velbo-report-sheet\",\"version\":1,\"rows\":3,\"cols\":3");
        QTest::newRow("not json") << QStringLiteral("CHINAEXCEL\x01\x02");
        QTest::newRow("other json") << QStringLiteral("{\"rows\":3}");
        QTest::newRow("newer version") << QStringLiteral("{\"format\":\"velbo-report-sheet\",\"version\":2,\"rows\":1,\"cols\":1}");
        QTest::newRow("negative rows") << QStringLiteral("{\"format\":\"velbo-report-sheet\",\"version\":1,\"rows\":-1,\"cols\":1}");
        QTest::newRow("cell outside") << head + QStringLiteral(",\"cells\":[{\"r\":4,\"c\":1,\"text\":\"x\"}]}");
        QTest::newRow("text not a string") << head + QStringLiteral(",\"cells\":[{\"r\":1,\"c\":1,\"text\":5}]}");
        // Styles are referred to by index. There is no styles list here, so even index 0 points at
        // nothing.
        QTest::newRow("unknown style") << head + QStringLiteral(",\"cells\":[{\"r\":1,\"c\":1,\"style\":0}]}");
        QTest::newRow("merge outside") << head + QStringLiteral(",\"merges\":[[1,1,4,1]]}");
        QTest::newRow("bad colour") << head + QStringLiteral(",\"styles\":[{\"color\":\"nope\"}]}");
        QTest::newRow("line style out of range") << head + QStringLiteral(",\"cells\":[{\"r\":1,\"c\":1,\"borders\":{\"top\":[9]}}]}");
        QTest::newRow("cell without a place") << head + QStringLiteral(",\"cells\":[{\"text\":\"x\"}]}");
        // The product is 16000000000, too big for 32 bits: cut to a signed int it becomes
        // -1179869184, which would pass a plain "greater than the cap" test.
        QTest::newRow("too large") << QStringLiteral("{\"format\":\"velbo-report-sheet\",\"version\":1,\"rows\":1000000,\"cols\":16000}");
        QTest::newRow("more cells than memory holds") << QStringLiteral("{\"format\":\"velbo-report-sheet\",\"version\":1,\"rows\":1000000,\"cols\":20}");
        QTest::newRow("a million rows") << QStringLiteral("{\"format\":\"velbo-report-sheet\",\"version\":1,\"rows\":1000000,\"cols\":4}");
        // 500 x 501 is 250500 cells, one column more than the 500 x 500 sheet that
        // hugeTemplatesRefusedBeforeAllocating accepts.
        QTest::newRow("one cell beyond the cap") << QStringLiteral("{\"format\":\"velbo-report-sheet\",\"version\":1,\"rows\":500,\"cols\":501}");
        // Each part is valid alone, but the merge covers rows 1 and 2 while only row 1 is fixed.
        // The loader has to keep the same rule as SetFixedRows.
        QTest::newRow("fixed rows across a merge") << head + QStringLiteral(",\"layout\":{\"fixedRows\":1},\"merges\":[[1,1,2,1]]}");
    }
    // Loads each bad text over a full sheet, not an empty one, so that anything changed before the
    // fault was found would show. A refused load must leave its target as it was and give a
    // reason.
    void tabRefusesBadText()
    {
        QFETCH(QString, text);
        Sheet s = everything();
        const Sheet before = s;
        const Outcome o = FromTabText(text, s);
        QVERIFY(!o.ok);
        QVERIFY(!o.reason.isEmpty());
        QVERIFY(s == before);
    }

    void filesReportTheirFaults()
    {
        QTemporaryDir dir;
        Sheet s = everything();
        const Sheet before = s;
        Outcome o = s.OpenFile(dir.filePath(QStringLiteral("none.tab")));
        QVERIFY(!o.ok);
        // The reason has to name the file, so that the user can tell which one failed.
        QVERIFY(o.reason.contains(QStringLiteral("none.tab")));
        QVERIFY(s == before);
        o = s.SaveFile(dir.filePath(QStringLiteral("no/such/folder/x.tab")));
        QVERIFY(!o.ok);
        QVERIFY(o.reason.contains(QStringLiteral("x.tab")));
        // A failed save leaves the former file whole.
        const QString path = dir.filePath(QStringLiteral("a.tab"));
        QVERIFY(s.SaveFile(path).ok);
        QDir(dir.path()).mkdir(QStringLiteral("ro"));
        const QString roPath = dir.filePath(QStringLiteral("ro/b.tab"));
        // The good file has to be written while the folder is still writable; it is the one that
        // must survive the failed save.
        QVERIFY(s.SaveFile(roPath).ok);
        // Without write permission on the folder, new entries can't be created or renamed in it,
        // although b.tab keeps its own permissions.
        QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Sheet other(1, 1);
        // Root can write regardless of permissions. The save then succeeds and there is no failure
        // to check.
        if (!other.SaveFile(roPath).ok) { // not as root
            Sheet reread;
            QVERIFY(reread.OpenFile(roPath).ok);
            QVERIFY(reread == s);
        }
        // Write permission has to come back, or QTemporaryDir could not remove the folder's
        // contents when it goes out of scope.
        QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A template's declared size is checked before a sheet is made: a
    // million rows are refused at once, and so is a file too large to be a
    // template, before it is read.
    void hugeTemplatesRefusedBeforeAllocating()
    {
        // Ends after a comma so that each case can append its own rows and cols.
        const QString head = QStringLiteral("{\"format\":\"velbo-report-sheet\",\"version\":1,");
        Sheet s(2, 2);
        QElapsedTimer clock;
        clock.start();
        Outcome o = FromTabText(head + QStringLiteral("\"rows\":1000000,\"cols\":4}"), s);
        // The time limit stands in for a check on memory: building four million cells first and
        // refusing them afterwards would be likely to take longer.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!o.ok);
        QCOMPARE(o.reason, SheetSizeFault(1000000, 4));
        // Pins the wording shown to the user as well, since the line above would still pass if
        // SheetSizeFault itself changed.
        QCOMPARE(o.reason, QStringLiteral("表格太大：1000000行4列，一张表最多250000个单元格"));
        // At the cap a sheet is still made.
        QVERIFY(FromTabText(head + QStringLiteral("\"rows\":500,\"cols\":500}"), s).ok);
        QCOMPARE(s.Rows(), 500);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.tab"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(head.toUtf8());
        // One byte over the limit is the smallest size that must be refused.
        QVERIFY(f.resize(MaxTabFileBytes + 1)); // sparse: nothing written past the head
        f.close();
        Sheet t(2, 2);
        const Sheet before = t;
        clock.restart();
        o = t.OpenFile(path);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!o.ok);
        // Asking for "太大" matters because the zero bytes after the head would fail as JSON too.
        // Only a refusal for size passes here.
        QVERIFY2(o.reason.contains(QStringLiteral("huge.tab")) && o.reason.contains(QStringLiteral("太大")), qPrintable(o.reason));
        QVERIFY(t == before);
    }

    // Counts callbacks to tell edits from other calls: three edits give 3, a good Restore makes 4
    // and SetTemplateMark makes 5. Moving the current cell or the selection adds nothing.
    void snapshotModifiedAndMark()
    {
        Sheet s = reportfixture::BillTemplate();
        int calls = 0;
        s.SetChangedCallback([&] { ++calls; });
        QVERIFY(!s.IsModified());
        const QString snap = s.Snapshot();
        s.SetCurrentCell(5, 2);
        s.SetSelection(Range(5, 1, 6, 3));
        QVERIFY(!s.IsModified());
        QCOMPARE(calls, 0);
        s.SetCellText(5, 2, QStringLiteral("改了"));
        // The selection is rows 5 to 6, columns 1 to 3. Styling all six cells still counts as one
        // change.
        s.SetBold(s.Selection(), true);
        s.DeleteRows(6);
        QVERIFY(s.IsModified());
        QCOMPARE(calls, 3);
        QVERIFY(s.Restore(snap));
        QVERIFY(!s.IsModified());
        QVERIFY(s == reportfixture::BillTemplate());
        QCOMPARE(calls, 4);
        // A refused Restore leaves the sheet alone and doesn't call back either; the count of 5 at
        // the end would be off otherwise.
        QVERIFY(!s.Restore(QStringLiteral("garbage")));
        QVERIFY(s == reportfixture::BillTemplate());
        QVERIFY(!s.TemplateMark());
        s.SetTemplateMark(true);
        Sheet copy = s;
        QVERIFY(copy.TemplateMark());
        copy.SetCellText(1, 1, QStringLiteral("x")); // a copy has no callback
        QCOMPARE(calls, 5);
    }

    void borderKinds_data()
    {
        QTest::addColumn<int>("kind");
        // Edges of the cells of a 3x3 range at (2, 2), "ltrb" per cell, row by row.
        QTest::addColumn<QString>("edges");
        QTest::newRow("all") << int(bkAll) << "lt-- lt-- ltr- | lt-- lt-- ltr- | lt-b lt-b ltrb";
        QTest::newRow("outer") << int(bkOuter) << "lt-- -t-- -tr- | l--- ---- --r- | l--b ---b --rb";
        QTest::newRow("top") << int(bkTop) << "-t-- -t-- -t-- | ---- ---- ---- | ---- ---- ----";
        QTest::newRow("bottom") << int(bkBottom) << "---- ---- ---- | ---- ---- ---- | ---b ---b ---b";
        QTest::newRow("left") << int(bkLeft) << "l--- ---- ---- | l--- ---- ---- | l--- ---- ----";
        QTest::newRow("right") << int(bkRight) << "---- ---- --r- | ---- ---- --r- | ---- ---- --r-";
        QTest::newRow("top and bottom") << int(bkTopBottom) << "-t-- -t-- -t-- | ---- ---- ---- | ---b ---b ---b";
        QTest::newRow("left and right") << int(bkLeftRight) << "l--- ---- --r- | l--- ---- --r- | l--- ---- --r-";
        // Inner lines appear only as the left or top edge of a later cell. In the middle row the
        // first cell has just "t", because its left edge belongs to the outline.
        QTest::newRow("inner") << int(bkInner) << "---- l--- l--- | -t-- lt-- lt-- | -t-- lt-- lt--";
        QTest::newRow("inner horizontal") << int(bkInnerHorz) << "---- ---- ---- | -t-- -t-- -t-- | -t-- -t-- -t--";
        QTest::newRow("inner vertical") << int(bkInnerVert) << "---- l--- l--- | ---- l--- l--- | ---- l--- l---";
    }
    // Draws one kind of border, spells the result in the notation of the data rows and compares
    // the strings. It then clears the range and tries values that must be refused.
    void borderKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, edges);
        // Only the left and top edges of each cell are shown, plus right and
        // bottom at the range's edge; a line between two cells is on both.
        Sheet s(5, 5);
        // The range leaves a ring of cells free on every side, so the check after clearing also
        // covers the neighbours that share the outer lines.
        QVERIFY(s.DrawCellBorder(Range(2, 2, 4, 4), lsDash, kind));
        QStringList got;
        for (int r = 2; r <= 4; ++r) {
            QStringList row;
            for (int c = 2; c <= 4; ++c) {
                const Borders b = s.CellBorders(r, c);
                QString e = QStringLiteral("----");
                if (b.left.IsSet()) e[0] = QLatin1Char('l');
                if (b.top.IsSet()) e[1] = QLatin1Char('t');
                if (c == 4 && b.right.IsSet()) e[2] = QLatin1Char('r');
                if (r == 4 && b.bottom.IsSet()) e[3] = QLatin1Char('b');
                if (c == 4 && r < 4 && b.bottom.IsSet() != s.CellBorders(r + 1, c).top.IsSet())
                    e = QStringLiteral("????");
                row << e;
            }
            got << row.join(QLatin1Char(' '));
        }
        QCOMPARE(got.join(QStringLiteral(" | ")), edges);
        QVERIFY(s.ClearCellBorder(Range(2, 2, 4, 4), bkAll));
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                QVERIFY(s.CellBorders(r, c).IsEmpty());
        // Kind 11 and, below it, line style 7 are out of range and must be refused.
        QVERIFY(!s.DrawCellBorder(Range(2, 2, 4, 4), lsDash, 11));
        QVERIFY(!s.DrawCellBorder(Range(2, 2, 4, 4), 7, bkAll));
        // No style chosen (-1) draws thin lines.
        QVERIFY(s.DrawCellBorder(Range(1, 1, 1, 1), lsNone, bkTop));
        QCOMPARE(s.CellBorders(1, 1).top.style, int(lsThin));
    }

    void mergesAndFixedRows()
    {
        Sheet s(6, 4);
        // A single cell is not a merge.
        QVERIFY(!s.MergeCells(Range(2, 2, 2, 2)));
        QVERIFY(s.MergeCells(Range(2, 1, 3, 2)));
        QVERIFY(s.MergeCells(Range(3, 2, 3, 3))); // takes in the first
        // The second range overlaps the first at (3, 2), so the two become one merge over their
        // bounding box, rows 2 to 3 and columns 1 to 3.
        QCOMPARE(s.Merges(), (QList<Range>{Range(2, 1, 3, 3)}));
        QCOMPARE(s.MergeAt(3, 3), Range(2, 1, 3, 3));
        QCOMPARE(s.MergeAt(5, 1), Range::Cell(5, 1));
        s.SetCurrentCell(3, 2);
        // Moving to a cell inside a merge selects the whole merge.
        QCOMPARE(s.Selection(), Range(2, 1, 3, 3));
        QVERIFY(!s.SetFixedRows(2)); // the merge crosses below row 2
        QCOMPARE(s.FixedRows(), 0);
        // Three fixed rows end exactly at the bottom of the merge, so nothing is cut.
        QVERIFY(s.SetFixedRows(3));
        QVERIFY(s.SetFixedRows(0));
        QVERIFY(!s.SetFixedRows(7));
        // Touching one cell of a merge is enough to dissolve all of it.
        s.UnmergeCells(Range(3, 3, 3, 3));
        QVERIFY(s.Merges().isEmpty());

        // A smaller sheet cuts merges and pictures back, and drops those beyond it.
        Sheet t(6, 6);
        QVERIFY(t.MergeCells(Range(1, 1, 4, 2)));
        QVERIFY(t.MergeCells(Range(3, 3, 3, 6)));
        QVERIFY(t.MergeCells(Range(5, 1, 6, 1)));
        Picture p;
        p.cells = Range(2, 2, 5, 5);
        t.AddPicture(p);
        p.cells = Range(6, 6, 6, 6);
        t.AddPicture(p);
        // Cutting to three rows shortens the first merge from row 4 to row 3, leaves the second
        // alone and drops the third, which began at row 5. The picture at (6, 6) goes as well.
        t.SetRows(3);
        QCOMPARE(t.Merges(), (QList<Range>{Range(1, 1, 3, 2), Range(3, 3, 3, 6)}));
        QCOMPARE(t.Pictures().size(), 1);
        QCOMPARE(t.Pictures()[0].cells, Range(2, 2, 3, 5));
        t.SetCols(3);
        QCOMPARE(t.Merges(), (QList<Range>{Range(1, 1, 3, 2)})); // (3,3) alone is no merge
        QCOMPARE(t.Pictures()[0].cells, Range(2, 2, 3, 3));

        // Deleted rows and columns cut merges and pictures short.
        Sheet u(6, 6);
        QVERIFY(u.MergeCells(Range(1, 1, 4, 2)));
        QVERIFY(u.MergeCells(Range(5, 3, 6, 6)));
        p.cells = Range(3, 4, 4, 6);
        u.AddPicture(p);
        // The arguments are the first row and a count, so rows 2 and 3 go. The merge over rows 1
        // to 4 keeps two rows, the one at 5 to 6 moves to 3 to 4, and the picture keeps only its
        // old row 4, now row 2.
        u.DeleteRows(2, 2);
        QCOMPARE(u.Merges(), (QList<Range>{Range(1, 1, 2, 2), Range(3, 3, 4, 6)}));
        QCOMPARE(u.Pictures()[0].cells, Range(2, 4, 2, 6));
        u.DeleteCols(4, 3);
        // Columns 4 to 6 are gone, but the second merge still spans two rows of column 3 and so
        // remains a merge. The picture lay wholly in those columns and is dropped.
        QCOMPARE(u.Merges(), (QList<Range>{Range(1, 1, 2, 2), Range(3, 3, 4, 3)}));
        QVERIFY(u.Pictures().isEmpty());
    }

    void insertAndDelete()
    {
        Sheet s(5, 3);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 3; ++c)
                s.SetCellText(r, c, QStringLiteral("%1%2").arg(r).arg(c));
        // Text such as "31" names the row and column a cell started in, so its later position
        // shows how it moved.
        s.MergeCells(Range(4, 1, 4, 3));
        s.SetRowHeight(4, 50);
        s.SetFixedRows(2);
        s.SetDetailBand(3, 1);
        // Cells inserted over part of the columns push those columns down only.
        s.InsertCells(Range(3, 1, 3, 2), true);
        // The sheet grows by a row so that "51" and "52" are not pushed off the end.
        QCOMPARE(s.Rows(), 6);
        QCOMPARE(s.CellText(3, 1), QString());
        QCOMPARE(s.CellText(4, 1), QStringLiteral("31"));
        QCOMPARE(s.CellText(3, 3), QStringLiteral("33"));
        QCOMPARE(s.CellText(6, 2), QStringLiteral("52"));
        QVERIFY(s.Merges().isEmpty()); // the merge over all three columns could not move whole
        // Whole rows carry heights, merges, the band and the fixed rows.
        Sheet t(5, 3);
        t.MergeCells(Range(4, 1, 4, 3));
        t.SetRowHeight(4, 50);
        t.SetFixedRows(2);
        t.SetDetailBand(3, 1);
        // Two rows go in above row 1, so everything moves down by two: the merge and height from 4
        // to 6, the band from 3 to 5. The fixed rows grow from 2 to 4, as the new rows lie inside
        // them.
        t.InsertRows(1, 2);
        QCOMPARE(t.Merges(), (QList<Range>{Range(6, 1, 6, 3)}));
        QCOMPARE(t.RowHeight(6), 50);
        QCOMPARE(t.FixedRows(), 4);
        QCOMPARE(t.DetailFirstRow(), 5);
        // Removes row 5, the whole detail band, and row 6, the merge. A band with no rows left is
        // reported as first row 0.
        t.DeleteRows(5, 2);
        QVERIFY(t.Merges().isEmpty());
        QCOMPARE(t.DetailFirstRow(), 0);
        QCOMPARE(t.Rows(), 5);
        // With false the cells are pushed to the right instead of down, so the sheet gains a
        // column.
        t.InsertCells(Range(1, 2, 1, 2), false);
        QCOMPARE(t.Cols(), 4);
        t.DeleteCols(2, 2);
        QCOMPARE(t.Cols(), 2);
        // Deleting cells pulls the cells below up.
        Sheet u(3, 2);
        u.SetCellText(3, 1, QStringLiteral("x"));
        u.DeleteCells(Range(1, 1, 1, 1), true);
        QCOMPARE(u.CellText(2, 1), QStringLiteral("x"));
        // Pulling cells up leaves the number of rows as it was.
        QCOMPARE(u.Rows(), 3);
    }

    void rangeSumAndPictures()
    {
        Sheet s(3, 2);
        s.SetCellText(1, 1, QStringLiteral("1"));
        s.SetCellText(2, 1, QStringLiteral("2"));
        s.SetCellText(1, 2, QStringLiteral("3"));
        s.SetCellText(2, 2, QStringLiteral("4"));
        // Mode 3 writes totals below and to the right. Row 3 exists already, but column 3 has to
        // be added. The columns give 3 and 7, the first row gives 1 + 3 = 4, and the corner gives
        // 10.
        s.RangeSum(Range(1, 1, 2, 2), 3);
        QCOMPARE(s.Cols(), 3);
        QCOMPARE(s.CellText(3, 1), QStringLiteral("=Sum(A1:A2)"));
        QCOMPARE(DisplayText(s, 3, 2), QStringLiteral("7"));
        QCOMPARE(DisplayText(s, 1, 3), QStringLiteral("4"));
        QCOMPARE(DisplayText(s, 3, 3), QStringLiteral("10"));

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("p.png"));
        QFile f(png);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pngBytes(20, 10, Qt::red));
        // Closing flushes the bytes to disk before InsertPictureFile reads the file.
        f.close();
        QVERIFY(s.InsertPictureFile(png, false, Range(2, 2, 3, 3)).ok);
        // A floating picture takes its width from the image and is tied to the top left cell of
        // the range only. The in-cell one below keeps the full range.
        QCOMPARE(s.Pictures().at(0).width, 20);
        QCOMPARE(s.Pictures().at(0).cells, Range::Cell(2, 2));
        QVERIFY(s.InsertPictureFile(png, true, Range(2, 2, 3, 3)).ok);
        QCOMPARE(s.Pictures().at(1).cells, Range(2, 2, 3, 3));
        // The name ends in .png but the content is plain text, so the refusal has to come from
        // decoding the file, not from its extension.
        const QString txt = dir.filePath(QStringLiteral("t.png"));
        QFile g(txt);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write("not a picture");
        g.close();
        QVERIFY(!s.InsertPictureFile(txt, true, Range(1, 1, 1, 1)).ok);
        QVERIFY(!s.InsertPictureFile(dir.filePath(QStringLiteral("none.png")), true, Range(1, 1, 1, 1)).ok);
        // Neither refused file left a picture behind.
        QCOMPARE(s.Pictures().size(), 2);
    }
};

// Supplies main() with the application object the tests run under. The moc file has to be included
// after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"

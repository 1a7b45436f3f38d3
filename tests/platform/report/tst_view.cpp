// The report's windows pieces: the designer's operations on the sheet, its
// snapshot, restore and modified state and its change notifications; the
// preview; printing to a PDF file through QPrinter and the result of a job.
#include "ReportFixture.h"
#include "platform/report/Binding.h"
#include "platform/report/PrintJob.h"
#include "platform/report/Printout.h"
#include "platform/report/SheetDesigner.h"
#include "platform/report/SheetPreview.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace report;

namespace {

// A template of 6 rows and 4 columns with a text in every cell: "r,c".
Sheet numbered()
{
    // Sheet rows and columns count from 1, while the view's model counts from 0: cell (3, 3) here
    // is index(2, 2) in the tests below.
    Sheet s(6, 4);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 4; ++c)
            s.SetCellText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    // Clears the flag after the filling, so that a designer given this sheet starts unmodified.
    // The operations table needs that: a set flag there must come from the operation itself.
    s.SetModified(false);
    return s;
}

// A filled report of `lines` detail rows, 10 per page.
FilledReport billReport(int lines)
{
    // Row 1 is the merged title, row 2 the headings, row 3 the detail row with its @ fields, and
    // row 4 a formula that shows the page number.
    Sheet t(4, 3);
    t.SetCellText(1, 1, QStringLiteral("销售出库单"));
    t.MergeCells(Range(1, 1, 1, 3));
    t.SetCellText(2, 1, QStringLiteral("品名"));
    t.SetCellText(2, 2, QStringLiteral("数量"));
    t.SetCellText(3, 1, QStringLiteral("@Name"));
    t.SetCellText(3, 2, QStringLiteral("@Qty"));
    t.SetCellText(4, 1, QStringLiteral("=\"第\"&Page()&\"页\""));
    t.SetFixedRows(2);
    // The page counts the tests expect come from this number: 15 lines need 2 pages (10 + 5) and
    // 100 lines need 10.
    t.SetDetailRowsPerPage(10);
    t.DrawCellBorder(Range(2, 1, 3, 3), lsThin, bkAll);
    BoundData data;
    data.kind = BoundData::Single;
    data.sub.fields = {QStringLiteral("Name"), QStringLiteral("Qty")};
    for (int i = 1; i <= lines; ++i)
        data.sub.rows.append({QStringLiteral("货品%1").arg(i), i});
    FilledReport out;
    // A failed fill gives a warning and the report is still returned, so callers check the
    // documents or the page count before they go on.
    const Outcome o = Fill(t, data, out);
    if (!o.ok)
        qWarning() << "fill failed:" << o.reason;
    return out;
}

// Pages that paint their number in large digits: a source without the paginator.
PageSource numberedPages(int count)
{
    PageSource s;
    s.count = count;
    // The same layout is given for each page number. QPageLayout takes these margins in points,
    // since no unit is passed.
    s.layout = [](int) { return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)); };
    s.render = [](QPainter& p, int page, const QRectF& rect) {
        QFont f = p.font();
        // Font size, and the frame below, are fractions of the target rectangle, so the drawing
        // keeps its proportions at any resolution: a rectangle 1000 high gives digits of 200
        // pixels.
        f.setPixelSize(int(rect.height() / 5));
        p.setFont(f);
        // The page argument counts from 0 and the painted number from 1, so page 0 shows "1".
        p.drawText(rect, Qt::AlignCenter, QString::number(page + 1));
        p.drawRect(rect.adjusted(rect.width() / 20, rect.height() / 20, -rect.width() / 20, -rect.height() / 20));
    };
    return s;
}

// Installs a print dialog answer for the life of the object.
class DialogAnswer {
public:
    // Setting a hook returns the one it replaces, which is kept for the destructor. Hold the
    // object in a named local: a temporary would put the old hook back at the end of its own
    // statement, before the print call runs.
    explicit DialogAnswer(PrintDialogHook hook) : m_old(SetPrintDialogHook(std::move(hook))) {}
    ~DialogAnswer() { SetPrintDialogHook(m_old); }

private:
    PrintDialogHook m_old;
};

// How many pages pdfinfo counts, and whether page 1 renders with ink on it
// (pdftoppm); -1 / skip when the tools are missing.
int pdfPages(const QString& path)
{
    // The result has three cases: -1 without the tool, which callers take as a reason to skip the
    // check; 0 when no page line was printed, which makes their comparison fail; otherwise the
    // count.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return -1;
    QProcess p;
    p.start(tool, {path});
    p.waitForFinished(30000);
    // "Pages:" has six characters, so mid(6) drops the label and trimmed() the padding: "Pages:
    // 2" gives 2.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The box around the dark pixels of page 1 rendered at 30 dpi (pdftoppm);
// empty for a blank page; *skipped when the tool is missing.
QRect inkBox(const QString& pdf, const QString& dir, bool* skipped)
{
    *skipped = false;
    // A missing tool and a blank page both return an empty box, so the flag is what tells a
    // skipped check from a failed one.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) {
        *skipped = true;
        return {};
    }
    // The image lands beside the PDF under its base name: own.pdf becomes own.png. Two PDFs
    // rendered into the same folder need different base names, or the second image replaces the
    // first.
    const QString base = dir + QStringLiteral("/") + QFileInfo(pdf).completeBaseName();
    QProcess p;
    // With -singlefile the tool adds just ".png" to the base, without a page number, which is the
    // name loaded below. At 30 dpi a pixel is about 0.85 mm of paper.
    p.start(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                   pdf, base});
    p.waitForFinished(30000);
    // If the image could not be loaded it is null with size 0 x 0, the loops do not run and the
    // box stays empty, as for a blank page.
    QImage img(base + QStringLiteral(".png"));
    QRect box;
    // Uniting a null rectangle with a 1 x 1 one gives the latter, so the first dark pixel starts
    // the box and later ones widen it. Grey values of 128 and above, such as faint smoothed edges,
    // do not count as ink.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The page of a preview's grab: the white box around the grab's middle row
// (the page is taller than the view; its middle row has no text).
QRect previewPage(const QImage& img)
{
    // Finds the longest run of white positions in 0..n-1 and returns its start and length. With
    // white at 1, 2, 4 and 5 of 6, the run at 1 is stored with length 2; the run at 4 is no
    // longer, so the result is {1, 2}. Without any white it is {0, 0}.
    auto whiteRun = [&](int n, auto white) {
        int best = 0, bestFrom = 0, from = -1;
        // The loop goes one step past the end on purpose: at i == n the first condition fails
        // without calling white(), and a run that reaches the last position is closed and
        // measured.
        for (int i = 0; i <= n; ++i) {
            if (i < n && white(i)) {
                if (from < 0)
                    from = i;
            } else if (from >= 0) {
                if (i - from > best)
                    best = i - from, bestFrom = from;
                from = -1;
            }
        }
        return std::pair<int, int>{bestFrom, best};
    };
    // The width has to be found first, because the height is then measured along a column placed
    // from the page's left edge.
    const int midY = img.height() / 2;
    const auto [x, w] = whiteRun(img.width(), [&](int i) { return img.pixel(i, midY) == qRgb(255, 255, 255); });
    // Two pixels inside the left edge the column runs through the page's margin, clear of both the
    // edge and the text, so the white run is not cut short by ink.
    const auto [y, h] = whiteRun(img.height(), [&](int i) { return img.pixel(x + 2, i) == qRgb(255, 255, 255); });
    return QRect(x, y, w, h);
}

} // namespace

// QtTest calls each private slot as a test of its own. The tests build their own sheets and
// designers, but the print dialog hook and the number style hook are shared by the whole process,
// so a test that sets one has to put the old one back.
class TestView : public QObject {
    Q_OBJECT
private slots:
    // Each operation through the designer, on the selection or the current
    // cell, and what the sheet holds afterwards.
    void designerOperations()
    {
        // The operation sees only the designer and the check only the sheet, so a case passes when
        // the change has really reached the sheet and not just the view.
        struct Case {
            const char* name;
            std::function<void(SheetDesigner&)> op;
            std::function<bool(const Sheet&)> check;
        };
        // The picture case captures this path by reference, so it has to outlive the table. The
        // file must exist before the loop runs and is removed after it.
        const QString picture = QDir::temp().filePath(QStringLiteral("velbo-designer-pic.png"));
        {
            QImage img(8, 6, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(picture));
        }
        auto sel = [](SheetDesigner& d, int r1, int c1, int r2, int c2) { d.SetSelection(Range(r1, c1, r2, c2)); };
        // Cells hold their own original position as text, so after an insert or a delete the text
        // tells where a cell came from.
        const QList<Case> cases = {
            {"text of a cell", [](SheetDesigner& d) { d.SetCellText(2, 2, QStringLiteral("=Sum(A1:A2)")); },
             [](const Sheet& s) { return s.CellText(2, 2) == QStringLiteral("=Sum(A1:A2)") && s.IsFormula(2, 2); }},
            {"bold on the selection",
             [&](SheetDesigner& d) { sel(d, 2, 1, 3, 2); d.SetBold(!d.Bold()); },
             [](const Sheet& s) { return s.Style(2, 1).bold && s.Style(3, 2).bold && !s.Style(4, 1).bold; }},
            {"bold twice leaves it off",
             [&](SheetDesigner& d) { sel(d, 2, 1, 2, 1); d.SetBold(!d.Bold()); d.SetBold(!d.Bold()); },
             [](const Sheet& s) { return !s.Style(2, 1).bold; }},
            {"italic, underline, wrap",
             [&](SheetDesigner& d) { sel(d, 1, 1, 1, 2); d.SetItalic(true); d.SetUnderline(true); d.SetWordWrap(true); },
             [](const Sheet& s) { return s.Style(1, 2).italic && s.Style(1, 2).underline && s.Style(1, 2).wrap; }},
            {"alignment",
             [&](SheetDesigner& d) { sel(d, 1, 1, 1, 1); d.SetHorzAlign(3); d.SetVertAlign(1); },
             [](const Sheet& s) { return s.Style(1, 1).hAlign == alFar && s.Style(1, 1).vAlign == alNear; }},
            {"font name and size",
             [&](SheetDesigner& d) { sel(d, 1, 1, 1, 1); d.SetFontName(QStringLiteral("黑体")); d.SetFontSize(14); },
             [](const Sheet& s) { return s.Style(1, 1).fontName == QStringLiteral("黑体") && s.Style(1, 1).fontSize == 14; }},
            {"number style", [&](SheetDesigner& d) { sel(d, 2, 3, 4, 3); d.SetNumberStyle(nsThousands, 2); },
             [](const Sheet& s) { return s.Style(4, 3).numberStyle == nsThousands && s.Style(4, 3).decimals == 2; }},
            {"merge the selection", [&](SheetDesigner& d) { sel(d, 1, 1, 2, 2); QVERIFY(d.Merge(true)); },
             [](const Sheet& s) { return s.Merges() == QList<Range>{Range(1, 1, 2, 2)}; }},
            {"merge then split",
             [&](SheetDesigner& d) { sel(d, 1, 1, 2, 2); d.Merge(true); sel(d, 1, 1, 1, 1); d.Merge(false); },
             [](const Sheet& s) { return s.Merges().isEmpty(); }},
            {"insert a row before the current one", [](SheetDesigner& d) { d.SetCurrentCell(2, 1); d.InsertRow(); },
             [](const Sheet& s) {
                 // The new row takes number 2 and is empty, and the old row 2 is now row 3, so 6
                 // rows become 7.
                 return s.Rows() == 7 && s.CellText(2, 1).isEmpty() && s.CellText(3, 1) == QStringLiteral("2,1");
             }},
            {"insert a column before the current one", [](SheetDesigner& d) { d.SetCurrentCell(1, 2); d.InsertCol(); },
             [](const Sheet& s) {
                 // As with rows: column 2 is new and empty, and the text "1,2" has moved to column
                 // 3.
                 return s.Cols() == 5 && s.CellText(1, 2).isEmpty() && s.CellText(1, 3) == QStringLiteral("1,2");
             }},
            {"delete the selection's rows", [&](SheetDesigner& d) { sel(d, 2, 1, 3, 4); d.DeleteRows(); },
             [](const Sheet& s) { return s.Rows() == 4 && s.CellText(2, 1) == QStringLiteral("4,1"); }},
            {"delete the selection's columns", [&](SheetDesigner& d) { sel(d, 1, 1, 1, 2); d.DeleteCols(); },
             [](const Sheet& s) { return s.Cols() == 2 && s.CellText(1, 1) == QStringLiteral("1,3"); }},
            {"insert cells shifting down", [&](SheetDesigner& d) { sel(d, 2, 2, 2, 3); d.InsertCells(true); },
             [](const Sheet& s) {
                 // Only columns 2 and 3 move down. The sheet grows to 7 rows to hold their last
                 // cells, while columns 1 and 4 keep their texts in row 2.
                 return s.Rows() == 7 && s.CellText(2, 2).isEmpty() && s.CellText(3, 2) == QStringLiteral("2,2")
                     && s.CellText(2, 1) == QStringLiteral("2,1") && s.CellText(2, 4) == QStringLiteral("2,4");
             }},
            {"delete cells shifting up", [&](SheetDesigner& d) { sel(d, 2, 2, 2, 2); d.DeleteCells(true); },
             [](const Sheet& s) { return s.CellText(2, 2) == QStringLiteral("3,2") && s.CellText(2, 1) == QStringLiteral("2,1"); }},
            {"clear cells keeps the format",
             [&](SheetDesigner& d) { sel(d, 3, 3, 3, 3); d.SetBold(true); d.ClearCells(); },
             [](const Sheet& s) { return s.CellText(3, 3).isEmpty() && s.Style(3, 3).bold; }},
            {"outer frame, thick", [&](SheetDesigner& d) { sel(d, 2, 2, 3, 3); QVERIFY(d.DrawBorder(bkOuter, lsThick)); },
             [](const Sheet& s) {
                 // The right edge of (2, 2) lies inside the selection, so an outer frame must
                 // leave it unset.
                 return s.CellBorders(2, 2).top.style == lsThick && s.CellBorders(3, 3).right.style == lsThick
                     && !s.CellBorders(2, 2).right.IsSet();
             }},
            {"no line style chosen draws thin lines",
             [&](SheetDesigner& d) { sel(d, 1, 1, 1, 1); QVERIFY(d.DrawBorder(bkAll, -1)); },
             [](const Sheet& s) { return s.CellBorders(1, 1).left.style == lsThin; }},
            {"border kind out of range refused",
             [&](SheetDesigner& d) { sel(d, 1, 1, 1, 1); QVERIFY(!d.DrawBorder(11, lsThin)); },
             [](const Sheet& s) { return s.CellBorders(1, 1).IsEmpty(); }},
            {"clear the borders",
             [&](SheetDesigner& d) { sel(d, 1, 1, 2, 2); d.DrawBorder(bkAll, lsThin); d.ClearBorder(bkAll); },
             [](const Sheet& s) { return s.CellBorders(1, 1).IsEmpty() && s.CellBorders(2, 2).IsEmpty(); }},
            {"fixed header rows", [](SheetDesigner& d) { QVERIFY(d.SetFixedRows(3)); },
             [](const Sheet& s) { return s.FixedRows() == 3; }},
            {"fixed rows across a merge refused",
             [&](SheetDesigner& d) { sel(d, 2, 1, 3, 1); d.Merge(true); QVERIFY(!d.SetFixedRows(2)); },
             [](const Sheet& s) { return s.FixedRows() == 0; }},
            {"fixed rows cancelled", [](SheetDesigner& d) { d.SetFixedRows(2); d.SetFixedRows(0); },
             [](const Sheet& s) { return s.FixedRows() == 0; }},
            {"page rows",
             [](SheetDesigner& d) { d.SetDetailRowsPerPage(10); d.SetFooterRows(2); d.SetPreFooterRows(1); },
             [](const Sheet& s) { return s.DetailRowsPerPage() == 10 && s.FooterRows() == 2 && s.PreFooterRows() == 1; }},
            {"user value of a range and user string of a cell",
             [](SheetDesigner& d) { d.SetUserValue(Range(1, 2, 1, 2), 5); d.SetCellUserString(3, 1, QStringLiteral("c_name|c_tel")); },
             [](const Sheet& s) {
                 // The neighbour (1, 1) lies outside the range and reads 0, which is also the
                 // value of a cell that was never given one.
                 return s.CellUserValue(1, 2) == 5 && s.CellUserValue(1, 1) == 0
                     && s.CellUserString(3, 1) == QStringLiteral("c_name|c_tel");
             }},
            {"finance types", [&](SheetDesigner& d) { sel(d, 1, 1, 1, 2); d.SetFinanceHeadType(); sel(d, 2, 1, 3, 2); d.SetFinanceType(); sel(d, 3, 1, 3, 2); d.SetNormalType(); },
             [](const Sheet& s) {
                 // The three ranges overlap in order: rows 2 to 3 become finance, then row 3 is
                 // set back to normal. Row 2 has to keep its type, which shows that the last step
                 // touches its selection alone.
                 return s.Style(1, 2).cellType == ctFinanceHeader && s.Style(2, 2).cellType == ctFinance
                     && s.Style(3, 1).cellType == ctNormal && s.Style(3, 2).cellType == ctNormal;
             }},
            {"picture into the cells",
             [&](SheetDesigner& d) { sel(d, 2, 2, 3, 3); QString why; QVERIFY2(d.InsertPicture(picture, true, &why), qPrintable(why)); },
             [](const Sheet& s) {
                 // The picture is tied to the selected range, rows 2 to 3 and columns 2 to 3, and
                 // not to the current cell.
                 return s.Pictures().size() == 1 && s.Pictures()[0].inCell && s.Pictures()[0].cells == Range(2, 2, 3, 3);
             }},
            {"no picture from a file that is none",
             [&](SheetDesigner& d) { sel(d, 1, 1, 1, 1); QString why; QVERIFY(!d.InsertPicture(QStringLiteral("/nonexistent.png"), false, &why)); QVERIFY(!why.isEmpty()); },
             [](const Sheet& s) { return s.Pictures().isEmpty(); }},
            {"column sums below the selection", [&](SheetDesigner& d) { sel(d, 1, 1, 6, 1); d.RangeSum(2); },
             [](const Sheet& s) { return s.Rows() >= 7 && s.CellText(7, 1).startsWith(QStringLiteral("=Sum(")); }},
        };
        for (const Case& c : cases) {
            // A fresh sheet and designer for each case, so that no merge, border or flag of one
            // case reaches the next and the table's order does not matter.
            Sheet sheet = numbered();
            SheetDesigner d;
            d.SetSheet(&sheet);
            c.op(d);
            // QVERIFY inside an operation returns from that lambda alone, not from the test.
            // Without this check the loop would carry on after a failure, and the message would
            // lack the name of the case.
            if (QTest::currentTestFailed())
                QFAIL(c.name);
            QVERIFY2(c.check(sheet), c.name);
            // Every operation that changed something marks the sheet.
            if (!(sheet == numbered()))
                QVERIFY2(d.IsModified(), c.name);
        }
        QFile::remove(picture);
    }

    // Takes a snapshot of a clean sheet, makes three kinds of edit and restores it; contents, view
    // and modified flag must all be back. Then a refused restore must leave a later edit and its
    // flag alone.
    void snapshotRestoreAndModified()
    {
        Sheet sheet = numbered();
        SheetDesigner d;
        d.SetSheet(&sheet);
        QVERIFY(!d.IsModified());
        // Taken while the sheet is unmodified. Restoring it below must give back the clean flag
        // along with the contents.
        const QString snap = d.Snapshot();
        QVERIFY(!snap.isEmpty());
        d.SetSelection(Range(1, 1, 2, 2));
        QVERIFY(!d.IsModified()); // selecting is no change
        // A merge, a text and a new row change spans, contents and row count, and the checks after
        // the restore look at each: span 1, text "3,3" and 6 rows.
        d.Merge(true);
        d.SetCellText(3, 3, QStringLiteral("改"));
        d.InsertRow();
        QVERIFY(d.IsModified());
        QVERIFY(d.Restore(snap));
        QVERIFY(!d.IsModified());
        QVERIFY(sheet == numbered());
        // The view shows the restored sheet, not the edit.
        QCOMPARE(d.view()->model()->rowCount(), 6);
        // index(2, 2) is cell (3, 3), the one that was overwritten.
        QCOMPARE(d.view()->model()->index(2, 2).data().toString(), QStringLiteral("3,3"));
        // A span of 1 shows that the view has dropped the merge of the first two columns, not just
        // the sheet.
        QCOMPARE(d.view()->columnSpan(0, 0), 1);
        // An unreadable snapshot changes nothing.
        d.SetCellText(1, 1, QStringLiteral("x"));
        QVERIFY(!d.Restore(QStringLiteral("not a template")));
        QCOMPARE(sheet.CellText(1, 1), QStringLiteral("x"));
        QVERIFY(d.IsModified());
        // Clearing the flag on the designer must clear it on the sheet, since the two are expected
        // to agree.
        d.SetModified(false);
        QVERIFY(!sheet.IsModified());
    }

    void changeNotifications()
    {
        Sheet sheet = numbered();
        SheetDesigner d;
        d.SetSheet(&sheet);
        // The spies are attached after SetSheet, so signals sent while the sheet is being set are
        // not in the counts below.
        QSignalSpy current(&d, &SheetDesigner::CurrentCellChanged);
        QSignalSpy changed(&d, &SheetDesigner::SheetChanged);

        d.SetCurrentCell(3, 2);
        QCOMPARE(current.size(), 1);
        // The signal carries row and column counted from 1, in that order.
        QCOMPARE(current.last().at(0).toInt(), 3);
        QCOMPARE(current.last().at(1).toInt(), 2);
        // Moving the current cell alone must not be reported as a change of the sheet.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(d.CurrentRow(), 3);

        d.SetBold(true);
        // The cell has not moved, yet the signal comes a second time: a format change on the
        // current cell is announced too, so a listener that shows the cell's format can follow it.
        QCOMPARE(current.size(), 2);
        QVERIFY(changed.size() >= 1);
        QVERIFY(d.Bold());

        // Moving in the view is a change of the current cell too.
        d.view()->setCurrentIndex(d.view()->model()->index(4, 3));
        QCOMPARE(current.size(), 3);
        // index(4, 3) of the model is row 5, column 4 of the sheet.
        QCOMPARE(d.CurrentRow(), 5);
        QCOMPARE(d.CurrentCol(), 4);

        // A change made on the sheet itself is drawn and announced.
        const int before = int(changed.size());
        sheet.SetCellText(1, 1, QStringLiteral("外部"));
        // One change on the sheet gives exactly one notification, already there when the call
        // returns.
        QCOMPARE(int(changed.size()), before + 1);
        // QTRY_COMPARE runs the event loop until the value matches or time runs out, so the view
        // may catch up later than the signal.
        QTRY_COMPARE(d.view()->model()->index(0, 0).data().toString(), QStringLiteral("外部"));
        sheet.MergeCells(Range(1, 1, 1, 3));
        QTRY_COMPARE(d.view()->columnSpan(0, 0), 3);

        // Typing into a cell goes to the sheet; not with the edit switch off.
        QVERIFY(d.view()->model()->setData(d.view()->model()->index(5, 0), QStringLiteral("=1+2")));
        // The sheet keeps the formula as typed, while the model shows its result: "=1+2" is stored
        // and "3" displayed.
        QCOMPARE(sheet.CellText(6, 1), QStringLiteral("=1+2"));
        QCOMPARE(d.view()->model()->index(5, 0).data().toString(), QStringLiteral("3"));
        d.SetEditable(false);
        // With editing off setData has to return false, not just leave the cell as it was.
        QVERIFY(!d.view()->model()->setData(d.view()->model()->index(5, 0), QStringLiteral("y")));
        QCOMPARE(sheet.CellText(6, 1), QStringLiteral("=1+2"));
    }

    // A window's sheet member goes before its child widgets, and a sheet may
    // outlive its designer: neither order breaks.
    void sheetAndDesignerGoInEitherOrder()
    {
        {
            // Both live on the heap so that the test can choose the order: the sheet goes first,
            // then a designer whose sheet no longer exists.
            auto sheet = std::make_unique<Sheet>(numbered());
            auto d = std::make_unique<SheetDesigner>();
            d->SetSheet(sheet.get());
            sheet.reset();
            d.reset();
        }
        Sheet sheet = numbered();
        {
            SheetDesigner d;
            d.SetSheet(&sheet);
        }
        // The designer is gone, so this change must not reach it. The events are then processed so
        // that an update still queued would run within the test.
        sheet.SetCellText(1, 1, QStringLiteral("after"));
        QCoreApplication::processEvents();
        QCOMPARE(sheet.CellText(1, 1), QStringLiteral("after"));
    }

    void contextMenuCommands()
    {
        // Answers the dialogs from a queue and records their messages. It has to live as long as
        // commands are run, or they would wait for a user.
        ui::ScriptedDialogsScope dialogs;
        Sheet sheet = numbered();
        SheetDesigner d;
        d.SetSheet(&sheet);
        // The commands below act on this cell until the selection is changed for the number style
        // part.
        d.SetCurrentCell(2, 2);
        d.AddContextMenuItem(QString(), QString(), 3);
        d.AddContextMenuItem(QStringLiteral("设置用户自定义数值"), QStringLiteral("X.OnSetCellUserValue"), 1);
        d.AddContextMenuItem(QStringLiteral("设置用户自定义字符串"), QStringLiteral("X.OnSetCellUserStringValue"), 1);
        // The last argument gives the item's checked state, which the built action must show.
        d.AddContextMenuItem(QStringLiteral("设置文字自动换行"), QStringLiteral("X.AutoWrap = Not X.AutoWrap"), 2, true);
        QCOMPARE(d.ContextMenuItems().size(), 4);
        // The menu is built without a parent, so nothing else deletes it and the pointer takes
        // ownership.
        std::unique_ptr<QMenu> menu(d.BuildContextMenu(nullptr));
        QAction* wrap = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("设置文字自动换行"))
                wrap = a;
        QVERIFY(wrap && wrap->isCheckable() && wrap->isChecked());

        QSignalSpy commands(&d, &SheetDesigner::ContextCommand);
        // The answer is queued before the command, because the command asks for its text while it
        // runs.
        dialogs->QueueText(QStringLiteral("C_Name"));
        d.RunContextCommand(QStringLiteral("X.OnSetCellUserStringValue"));
        QCOMPARE(sheet.CellUserString(2, 2), QStringLiteral("C_Name"));
        dialogs->QueueText(QStringLiteral("7"));
        d.RunContextCommand(QStringLiteral("X.OnSetCellUserValue"));
        QCOMPARE(sheet.CellUserValue(2, 2), 7.0);
        dialogs->QueueText(QStringLiteral("abc"));
        d.RunContextCommand(QStringLiteral("X.OnSetCellUserValue"));
        QCOMPARE(sheet.CellUserValue(2, 2), 7.0);
        // The refused "abc" leaves the value at 7 and gives one message. The list is compared as a
        // whole, so the two accepted inputs must have shown none.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请输入数值！")});
        // The command text flips the cell's wrap setting, which was off.
        d.RunContextCommand(QStringLiteral("X.AutoWrap = Not X.AutoWrap"));
        QVERIFY(sheet.Style(2, 2).wrap);
        // The number style dialog starts from the cell's style; a cancel changes nothing.
        d.SetSelection(Range(2, 2, 3, 2));
        // Collects what the hook is offered. Exactly one pair is expected, so a second call of the
        // hook would fail the comparison too.
        QList<int> offered;
        // The hook stands in for the dialog: its references bring in the current style and
        // decimals and carry back the choice, and the return value says whether it was accepted.
        auto old = SheetDesigner::SetNumberStyleHook([&offered](int& style, int& decimals) {
            offered << style << decimals;
            style = nsThousands;
            decimals = 2;
            return true;
        });
        d.RunContextCommand(QStringLiteral("X.OnSetCellShowStyle"));
        QCOMPARE(offered, (QList<int>{nsGeneral, 0}));
        // Checked on row 3 because the style offered came from the current cell, while the choice
        // has to reach the rest of the selection.
        QCOMPARE(sheet.Style(3, 2).numberStyle, int(nsThousands));
        QCOMPARE(sheet.Style(3, 2).decimals, 2);
        // This hook changes the style and then cancels, so the test fails if the changed reference
        // is applied without looking at the return value.
        SheetDesigner::SetNumberStyleHook([](int& style, int&) {
            style = nsText;
            return false;
        });
        QVERIFY(!d.ChooseNumberStyle());
        QCOMPARE(sheet.Style(2, 2).numberStyle, int(nsThousands));
        // The hook is static and would otherwise stay in place for later tests.
        SheetDesigner::SetNumberStyleHook(old);
        // One signal for each of the five RunContextCommand calls: the string, the number 7, the
        // refused "abc", the wrap and the style. The refused one counts, the direct
        // ChooseNumberStyle call does not.
        QCOMPARE(commands.size(), 5);

        d.RemoveContextMenuItem(QStringLiteral("设置文字自动换行"));
        QCOMPARE(d.ContextMenuItems().size(), 3);
        d.ClearContextMenu();
        QVERIFY(d.ContextMenuItems().isEmpty());
    }

    void printToPdfIsSent()
    {
        QTemporaryDir dir;
        // 15 lines at 10 per page give a full page and a second one with 5.
        const FilledReport filled = billReport(15);
        QCOMPARE(filled.documents.size(), 1);
        const Printout printout(filled);
        QCOMPARE(printout.PageCount(), 2);
        PrintJob job;
        job.outputFile = dir.filePath(QStringLiteral("出库单.pdf"));
        job.documentName = QStringLiteral("出库单");
        const PrintResult r = PrintReport(printout, job);
        QVERIFY2(r.sent, qPrintable(r.reason));
        QVERIFY(!r.cancelled);
        QCOMPARE(r.pages, 2);
        QCOMPARE(r.target, job.outputFile);
        QVERIFY(QFile::exists(job.outputFile));
        // No ".part" file may be left beside the finished one.
        QVERIFY(!QFile::exists(job.outputFile + QStringLiteral(".part")));
        const int pages = pdfPages(job.outputFile);
        if (pages >= 0)
            QCOMPARE(pages, 2);
        // The page the printer gets is the page of the report's own PDF:
        // not blank, in the same place, of the same size (margins once,
        // fonts at their size on the printer's resolution).
        const QString own = dir.filePath(QStringLiteral("own.pdf"));
        // The report's own export serves as the reference for the printed file, so the check needs
        // no fixed coordinates.
        QVERIFY(printout.ExportPdf(own).ok);
        bool skipped = false;
        const QRect printed = inkBox(job.outputFile, dir.path(), &skipped);
        if (!skipped) {
            const QRect expected = inkBox(own, dir.path(), &skipped);
            // More than 20 pixels at 30 dpi is more than 17 mm of ink each way, so a stray dot
            // does not pass for a page.
            QVERIFY2(printed.width() > 20 && printed.height() > 20, "the printed page is blank");
            // Two pixels are about 1.7 mm, enough for rounding between the two renderings. A
            // margin of 10 mm applied twice would move the box by about 12 pixels and fail.
            QVERIFY2(qAbs(printed.left() - expected.left()) <= 2 && qAbs(printed.top() - expected.top()) <= 2
                         && qAbs(printed.right() - expected.right()) <= 2
                         && qAbs(printed.bottom() - expected.bottom()) <= 2,
                     qPrintable(QStringLiteral("printed %1,%2 %3x%4, own PDF %5,%6 %7x%8")
                                    .arg(printed.x()).arg(printed.y()).arg(printed.width()).arg(printed.height())
                                    .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
        }
    }

    void printDialogChoosesPagesOrCancels()
    {
        QTemporaryDir dir;
        const PageSource pages = numberedPages(4);
        PrintJob job;
        job.outputFile = dir.filePath(QStringLiteral("a.pdf"));
        // Makes the job ask the print dialog, which the installed hook answers in its place.
        job.showDialog = true;
        {
            // False stands for a dialog the user closed. The job must then count as cancelled and
            // leave neither the file nor its ".part" behind.
            DialogAnswer answer([](QPrinter&, QWidget*) { return false; });
            const PrintResult r = PrintPages(pages, job);
            QVERIFY(!r.sent);
            QVERIFY(r.cancelled);
            QVERIFY(!QFile::exists(job.outputFile));
            QVERIFY(!QFile::exists(job.outputFile + QStringLiteral(".part")));
        }
        {
            // QPrinter counts pages from 1 and includes both ends, so 2 to 3 of the four pages
            // makes two.
            DialogAnswer answer([](QPrinter& p, QWidget*) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(2, 3);
                return true;
            });
            const PrintResult r = PrintPages(pages, job);
            QVERIFY2(r.sent, qPrintable(r.reason));
            QCOMPARE(r.pages, 2);
            const int n = pdfPages(job.outputFile);
            if (n >= 0)
                QCOMPARE(n, 2);
        }
    }

    // Three jobs fail for different reasons; each has to report a reason and no pages, and must
    // not look like a user's cancel.
    void failedJobsAreNotSent()
    {
        QTemporaryDir dir;
        const PageSource pages = numberedPages(2);
        struct Case {
            const char* name;
            PrintJob job;
            PageSource pages;
        };
        PrintJob missingFolder;
        missingFolder.outputFile = dir.filePath(QStringLiteral("no/such/folder/a.pdf"));
        PrintJob unknownPrinter;
        // No output file is set for this job, so it goes to the named printer, which is not
        // expected to be installed.
        unknownPrinter.printerName = QStringLiteral("没有这台打印机-velbo-test");
        PrintJob noPages;
        noPages.outputFile = dir.filePath(QStringLiteral("empty.pdf"));
        const QList<Case> cases = {
            {"file in a missing folder", missingFolder, pages},
            {"printer not installed", unknownPrinter, pages},
            {"no page", noPages, PageSource{}},
        };
        for (const Case& c : cases) {
            const PrintResult r = PrintPages(c.pages, c.job);
            QVERIFY2(!r.sent, c.name);
            QVERIFY2(!r.cancelled, c.name);
            QVERIFY2(!r.reason.isEmpty(), c.name);
            QCOMPARE(r.pages, 0);
            // The printer case has no output path, so there is no file to look for.
            if (!c.job.outputFile.isEmpty())
                QVERIFY2(!QFile::exists(c.job.outputFile), c.name);
        }
        const PrintResult r = PrintPages(pages, unknownPrinter);
        // The reason has to name the printer, so that the user can tell which one was not found.
        QVERIFY(r.reason.contains(unknownPrinter.printerName));
        // The system's default printer is what it was.
        const QString defaultBefore = SystemDefaultPrinterName();
        // The result is ignored: this run is there to see whether a failed job changes the
        // system's default printer.
        PrintPages(pages, unknownPrinter);
        QCOMPARE(SystemDefaultPrinterName(), defaultBefore);
    }

    void previewShowsPagesAndPrints()
    {
        QTemporaryDir dir;
        // 100 lines at 10 per page give the 10 pages that the preview and the printed job must
        // both report.
        const Printout printout(billReport(100));
        QCOMPARE(printout.PageCount(), 10);
        SheetPreviewWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Velbo打印预览"));
        w.SetPrintout(printout);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SheetPreview* p = w.preview();
        QCOMPARE(p->PageCount(), 10);
        // The preview's own count is right at once, but the Qt widget may build its pages later,
        // hence the waiting comparison.
        QTRY_COMPARE(p->view()->pageCount(), 10);
        QCOMPARE(p->CurrentPage(), 1);
        p->SetCurrentPage(4);
        QCOMPARE(p->CurrentPage(), 4);
        p->SetCurrentPage(99);
        // A page number past the end stops at the last page: 99 becomes 10.
        QCOMPARE(p->CurrentPage(), 10);
        const double z = p->Zoom();
        p->ZoomIn();
        QVERIFY(p->Zoom() > z);
        // The preview paints something on its page.
        const QImage shot = p->view()->grab().toImage();
        QVERIFY(!shot.isNull());

        PrintJob job;
        job.outputFile = dir.filePath(QStringLiteral("preview.pdf"));
        w.SetPrintJob(job);
        // Created before both print runs, so it records the cancelled one as well as the one that
        // is sent.
        QSignalSpy printed(&w, &SheetPreviewWindow::Printed);
        {
            DialogAnswer answer([](QPrinter&, QWidget*) { return false; });
            QVERIFY(!w.Print().sent);
            // A cancelled job must not mark the window as printed.
            QVERIFY(!w.WasPrinted());
        }
        {
            DialogAnswer answer([](QPrinter&, QWidget*) { return true; });
            const PrintResult r = w.Print();
            QVERIFY2(r.sent, qPrintable(r.reason));
            QCOMPARE(r.pages, 10);
            QVERIFY(w.WasPrinted());
        }
        // Each run gives one signal in call order, so entry 0 is the cancelled result and entry 1
        // the sent one.
        QCOMPARE(printed.size(), 2);
        QVERIFY(!printed.at(0).at(0).value<PrintResult>().sent);
        QVERIFY(printed.at(1).at(0).value<PrintResult>().sent);

        // An empty preview shows no page and prints nothing.
        p->Clear();
        QCOMPARE(p->PageCount(), 0);
        // Pages count from 1, so 0 stands for no current page.
        QCOMPARE(p->CurrentPage(), 0);
    }
    // Grabs the preview's view, cuts the page out of the grab, finds the ink of the two cells and
    // compares their lowest ink rows.
    void previewKeepsLatinAndChineseOnOneBaseline()
    {
        // A Latin cell and a Chinese cell of one row as the preview shows
        // them: the flat feet of "HEIGHT" and of "工工工" end on the same
        // ink row, as they do on paper.
        Sheet t(1, 2);
        t.SetRowHeight(1, 40);
        t.SetColWidth(1, 200);
        t.SetColWidth(2, 200);
        t.SetCellText(1, 1, QStringLiteral("HEIGHT"));
        t.SetCellText(1, 2, QStringLiteral("工工工"));
        // Both cells get the same size, so a difference in the ink bottoms comes from the placing
        // of the text and not from its size.
        t.SetFontSize(Range(1, 1, 1, 2), 18);
        FilledReport filled;
        // Empty data is enough because the two cells hold plain text and no fields.
        QVERIFY(Fill(t, BoundData{}, filled).ok);
        const Printout printout(filled);
        SheetPreview p;
        p.resize(900, 700);
        p.SetPrintout(printout);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTRY_COMPARE(p.view()->pageCount(), 1);
        // Lets events that are still pending, such as repaints, run before the view is grabbed.
        QCoreApplication::processEvents();
        // In RGB32 the pixels read back as fully opaque, which previewPage needs for its exact
        // comparison with white.
        const QImage shot = p.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect page = previewPage(shot);
        // Guards the search for the page: a wrong or empty box stops the test here, with its size
        // in the message, and not later as a puzzling count of blobs.
        QVERIFY2(page.width() > 400 && page.height() > 200,
                 qPrintable(QStringLiteral("page %1x%2").arg(page.width()).arg(page.height())));
        // One pixel is cut from each side so that the edge of the page is not taken for ink.
        const QImage img = shot.copy(page.adjusted(1, 1, -1, -1));
        const QList<QRect> blobs = reportfixture::inkBlobs(img, 40);
        // Both entries are indexed below, the first as the Latin text and the second as the
        // Chinese, so there must be exactly two.
        QCOMPARE(blobs.size(), 2);
        // The search is limited to the columns of one blob, so the ink of the other cell cannot
        // change the result.
        const int latin = reportfixture::inkRows(img, blobs[0].left(), blobs[0].right()).second;
        const int chinese = reportfixture::inkRows(img, blobs[1].left(), blobs[1].right()).second;
        // Up to two pixels of difference are allowed, which leaves room for smoothing at the lower
        // edge of the glyphs.
        QVERIFY2(std::abs(latin - chinese) <= 2,
                 qPrintable(QStringLiteral("ink bottoms %1 and %2").arg(latin).arg(chinese)));
    }
};

// Supplies main() and the application object that the widgets need. The generated moc code is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestView)
#include "tst_view.moc"

// A report sheet built from a grid, and a grid printed through the preview.
#include "PreviewFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/report/Formula.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/GridSheet.h"
#include "reports/forms/PrintGrid.h"
#include "reports/forms/frmPreview.h"
#include <QApplication>
#include <QFile>
#include <QTest>

using namespace previewtest;

namespace {

// Columns 0 (fixed), 1, 2 (hidden) and 3; two header rows; data rows below.
void FillGrid(grid::GridModel& g, int rows)
{
    // The row count passed in includes the two header rows, so 10 gives eight data rows. With one
    // fixed and one hidden column, two of the four columns are left to print.
    g.SetCols(4);
    g.SetFixedCols(1);
    g.SetRows(rows);
    g.SetFixedRows(2);
    g.SetColHidden(2, true);
    g.SetColWidth(1, 1500);
    g.SetColWidth(3, 1200);
    g.SetColDataType(3, grid::dtDouble);
    g.SetColFormat(3, QStringLiteral("#,###.##"));
    g.SetColDataType(1, grid::dtString);
    // The halves around the carriage return are equal. The sheet is expected to hold the text
    // once, which makes it equal to the header cell below so that the two can merge.
    g.SetTextMatrix(0, 1, QStringLiteral("名称\r名称"));
    g.SetTextMatrix(1, 1, QStringLiteral("名称"));
    g.SetTextMatrix(0, 3, QStringLiteral("金额"));
    g.SetTextMatrix(1, 3, QStringLiteral("本月"));
    for (int r = 2; r < rows; ++r) {
        // The first data row carries text that would be a reference if it were read as a formula;
        // sheetFromGrid checks that it stays text.
        g.SetTextMatrix(r, 1, r == 2 ? QStringLiteral("=A1") : QStringLiteral("商品%1").arg(r));
        g.SetTextMatrix(r, 2, QStringLiteral("hidden"));
        g.SetTextMatrix(r, 3, QStringLiteral("1,234.5"));
    }
}

} // namespace

// Qt Test runs each private slot as a test of its own and feeds it the rows of the slot with the
// same name plus _data, where there is one. Most tests fill a small grid, let BuildSheetFromGrid
// rewrite a template sheet in place and check the cells by sheet position, which counts from 1
// while the grid counts from 0. Two tests go through PrintGridPreview instead, which needs a
// template on disk and scripted dialog answers.
class TstGridSheet : public QObject {
    Q_OBJECT

private slots:
    void sheetFromGrid()
    {
        grid::GridModel g;
        FillGrid(g, 10);
        report::Sheet s(6, 5);
        // The value 4 in this cell goes with a header that starts at row 4. The tests that leave
        // the cell unset expect the header at row 3.
        s.SetCellUserValue(2, 1, 4);
        s.SetCellText(6, 1, QStringLiteral("合计行"));
        s.SetCellText(1, 1, QStringLiteral("标题"));
        s.MergeCells(report::Range(1, 1, 1, 5));
        QVERIFY(BuildSheetFromGrid(g, s));
        QCOMPARE(s.Cols(), 2);
        // Widths are divided by 15 on the way to the sheet: 1500 becomes 100 and 1200 becomes 80.
        QCOMPARE(s.ColWidth(1), 100);
        QCOMPARE(s.ColWidth(2), 80);
        // Header rows 4 and 5, data rows 6 to 13, the template row below them.
        QCOMPARE(s.CellValue(4, 1).toString(), QStringLiteral("名称"));
        QCOMPARE(s.CellValue(5, 2).toString(), QStringLiteral("本月"));
        // Grid row r lands on sheet row r + 4 here, so the last grid row, 9, is sheet row 13. The
        // eight inserted rows push template row 6 down to 14.
        QCOMPARE(s.CellValue(13, 1).toString(), QStringLiteral("商品9"));
        QCOMPARE(s.CellText(14, 1), QStringLiteral("合计行"));
        QCOMPARE(s.Rows(), 14);
        // "名称" twice down the column merges; the title spans the new columns.
        QCOMPARE(s.MergeAt(5, 1), report::Range(4, 1, 5, 1));
        QCOMPARE(s.MergeAt(1, 2), report::Range(1, 1, 1, 2));
        // A grid text that looks like a formula prints as it stands.
        QVERIFY(!s.IsFormula(6, 1));
        QCOMPARE(report::DisplayText(s, 6, 1), QStringLiteral("=A1"));
        // The number column keeps its format.
        QCOMPARE(s.Style(6, 2).numberStyle, int(report::nsThousands));
        QCOMPARE(s.Style(6, 2).decimals, 2);
        QCOMPARE(s.Style(6, 1).numberStyle, int(report::nsText));
        QCOMPARE(report::DisplayText(s, 6, 2), QStringLiteral("1,234.50"));
        // Lines over the header and the data, none below.
        QVERIFY(s.CellBorders(13, 2).bottom.IsSet());
        QVERIFY(!s.CellBorders(14, 1).bottom.IsSet());
        // The fixed rows run from the title down to the second header row, 4 + 2 - 1 = 5.
        QCOMPARE(s.FixedRows(), 5);
    }

    void checkColumnsPrintTheirMark()
    {
        grid::GridModel g;
        g.SetCols(2);
        g.SetFixedCols(0);
        // The number of header rows is left at the grid's default. The checks at sheet rows 4 and
        // 5 rely on that being one, with grid row 0 as the header at row 3.
        g.SetRows(3);
        g.SetColDataType(0, grid::dtBoolean);
        g.SetTextMatrix(1, 0, QStringLiteral("True"));
        g.SetTextMatrix(2, 0, QStringLiteral("False"));
        report::Sheet s(4, 1);
        QVERIFY(BuildSheetFromGrid(g, s));
        QCOMPARE(report::DisplayText(s, 4, 1), QStringLiteral("√"));
        QCOMPARE(report::DisplayText(s, 5, 1), QString());
    }

    void numberColumnsPrintWhatTheGridShows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("style");
        // A test row must supply exactly the type its column declares, so the enum values are
        // turned into int here and in the rows below.
        const int plain = report::nsNumber;
        QTest::newRow("no format, decimals") << int(grid::dtDouble) << QString() << "12.75" << "12.75" << plain;
        QTest::newRow("no format, whole") << int(grid::dtDouble) << QString() << "3" << "3" << plain;
        // The zeros after the decimal point must survive: the style stays the plain number, yet
        // the text prints with all four decimals.
        QTest::newRow("other format") << int(grid::dtDouble) << "0.0000" << "2.5000" << "2.5000" << plain;
        QTest::newRow("whole numbers") << int(grid::dtLong) << QString() << "42" << "42" << plain;
        QTest::newRow("thousands") << int(grid::dtDouble) << "#,###.##" << "1,234.5" << "1,234.50"
                                   << int(report::nsThousands);
        // The format rounds as well as pads: 2.46 at one decimal prints as 2.5.
        QTest::newRow("one decimal") << int(grid::dtDouble) << "0.0" << "2.46" << "2.5" << plain;
        // The text already carries its percent sign, so 12.5% must print as 12.50% and not be
        // multiplied by 100 again.
        QTest::newRow("percent") << int(grid::dtDouble) << "#.##%" << "12.5%" << "12.50%" << int(report::nsPercent);
        QTest::newRow("whole percent") << int(grid::dtDouble) << "100%" << "8%" << "8%" << int(report::nsPercent);
    }
    void numberColumnsPrintWhatTheGridShows()
    {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QFETCH(int, style);
        grid::GridModel g;
        g.SetCols(1);
        g.SetFixedCols(0);
        g.SetRows(2);
        g.SetColDataType(0, type);
        g.SetColFormat(0, format);
        g.SetTextMatrix(0, 0, QStringLiteral("单价"));
        g.SetTextMatrix(1, 0, text);
        report::Sheet s(4, 1);
        QVERIFY(BuildSheetFromGrid(g, s));
        QCOMPARE(s.Style(4, 1).numberStyle, style);
        QCOMPARE(report::DisplayText(s, 4, 1), printed);
    }

    void headerRunsMerge_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("merged"); // first and last column of each merge
        QTest::newRow("A B B C") << QStringList{"A", "B", "B", "C"} << QList<int>{2, 3};
        QTest::newRow("A A B B") << QStringList{"A", "A", "B", "B"} << QList<int>{1, 2, 3, 4};
        // Neighbouring blank headers count as equal and merge with each other, but not with the
        // filled cell before them.
        QTest::newRow("A _ _ B") << QStringList{"A", "", "", "B"} << QList<int>{2, 3};
        QTest::newRow("none") << QStringList{"A", "B", "C"} << QList<int>{};
    }
    void headerRunsMerge()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, merged);
        grid::GridModel g;
        g.SetCols(int(texts.size()));
        g.SetRows(3);
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        for (int c = 0; c < texts.size(); ++c)
            g.SetTextMatrix(0, c, texts[c]);
        report::Sheet s(4, 1);
        QVERIFY(BuildSheetFromGrid(g, s));
        QList<int> got;
        for (const report::Range& m : s.Merges())
            if (m.row1 == 3)
                got << m.col1 << m.col2;
        // Sorting makes the result independent of the order in which the sheet lists its merges.
        // Merges in one row cannot overlap, so the pairs stay together: 3, 4, 1, 2 becomes 1, 2,
        // 3, 4.
        std::sort(got.begin(), got.end());
        QCOMPARE(got, merged);
    }

    void anEmptyGridLeavesTheTemplate()
    {
        grid::GridModel g;
        g.SetFixedRows(0);
        g.SetRows(0);
        report::Sheet s(4, 2);
        s.SetCellText(1, 1, QStringLiteral("x"));
        // A full copy is kept so that the comparison covers the whole sheet, not just the one
        // filled cell.
        const report::Sheet before = s;
        QVERIFY(!BuildSheetFromGrid(g, s));
        QVERIFY(s == before);
    }

    void aThousandRowsToPdf()
    {
        ReportFolder rf;
        ui::ScriptedDialogsScope dialogs;
        const QString templ = rf.save(GridTemplate(), QStringLiteral("Public"), QStringLiteral("Grid"));
        // PrintGridPreview is given no template path, so the saved file must sit exactly where the
        // grid template is looked up.
        QCOMPARE(templ, GridTemplatePath());
        grid::GridModel g;
        FillGrid(g, 1002);
        const QString pdf = rf.output(QStringLiteral("grid.pdf"));
        // Both answers must be queued before the call, because printing happens inside it: first
        // the Yes, then the file name.
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        RptParms p;
        p.Add(QStringLiteral("extra"), QStringLiteral("x"));
        QVERIFY(PrintGridPreview(nullptr, &g, QStringLiteral("商品清单"), p, 0, true));
        frmPreview* w = frmPreview::instance();
        QVERIFY(w->PageCount() > 10);
        const report::Sheet& s = w->Pages().Report().documents.first().sheet;
        QCOMPARE(report::DisplayText(s, 2, 1), QStringLiteral("商品清单"));
        // The title argument arrives as a parameter of its own, beside those the caller added.
        QCOMPARE(w->Parms().Text(QStringLiteral("rpttitle")), QStringLiteral("商品清单"));
        QCOMPARE(w->Parms().Text(QStringLiteral("extra")), QStringLiteral("x"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(5), QByteArray("%PDF-"));
        QVERIFY(f.size() > 10000);
        // The reference s reaches into this window's document, so checks through it have to come
        // before the delete.
        delete w;
    }

    void aMissingGridTemplateIsNamed()
    {
        ReportFolder rf;
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        // Two data rows keep the grid from being empty, so the refusal comes from the template,
        // which this test does not save.
        FillGrid(g, 4);
        QVERIFY(!PrintGridPreview(nullptr, &g, QStringLiteral("t")));
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("报表文件[") + GridTemplatePath() + QStringLiteral("]不存在，请选择相应的报表文件！")});
    }
    // A wide grid: 30 visible columns (names past Z), two hidden ones left
    // out; template rows below the data move down whole, the last column's
    // cell with the others; a sum past column Z adds the data.
    void moreThanTwentySixColumns()
    {
        grid::GridModel g;
        g.SetCols(33);
        g.SetFixedCols(1);
        g.SetRows(4);
        g.SetFixedRows(1);
        g.SetColHidden(5, true);
        g.SetColHidden(20, true);
        for (int c = 1; c < 33; ++c) {
            g.SetColDataType(c, grid::dtDouble);
            g.SetTextMatrix(0, c, QStringLiteral("列%1").arg(c));
            // Each value encodes its origin: column 32, row 1 holds 321, so a shifted column or
            // row shows up at once.
            for (int r = 1; r < 4; ++r)
                g.SetTextMatrix(r, c, QString::number(c * 10 + r));
        }
        // Template: header at row 3, a totals row and a signature row below.
        report::Sheet s(5, 1);
        s.SetCellText(4, 1, QStringLiteral("合计"));
        s.SetCellText(5, 1, QStringLiteral("签字"));
        QVERIFY(BuildSheetFromGrid(g, s));
        QCOMPARE(s.Cols(), 30);
        QCOMPARE(report::ColumnName(27), QStringLiteral("AA"));
        QCOMPARE(report::ColumnName(30), QStringLiteral("AD"));
        // Grid column 32 is sheet column 30 (columns 5 and 20 hidden).
        QCOMPARE(s.CellValue(3, 30).toString(), QStringLiteral("列32"));
        QCOMPARE(s.CellValue(4, 30).toDouble(), 321.0);
        // Hidden column 5 is skipped, so grid column 6 moves up to sheet column 5.
        QCOMPARE(s.CellValue(3, 5).toString(), QStringLiteral("列6"));
        // Three data rows inserted whole at row 4: the template rows below.
        QCOMPARE(s.Rows(), 8);
        QCOMPARE(s.CellText(7, 1), QStringLiteral("合计"));
        QCOMPARE(s.CellText(8, 1), QStringLiteral("签字"));
        // Text set directly on the sheet with a leading equals sign is calculated, unlike the same
        // kind of text coming from a grid.
        s.SetCellText(7, 30, QStringLiteral("=Sum(AD4:AD6)"));
        s.SetCellText(7, 27, QStringLiteral("=Sum(AA4:AA6)"));
        QCOMPARE(report::DisplayText(s, 7, 30), QStringLiteral("966")); // 321 + 322 + 323
        // Two hidden columns lie before it, so sheet column 27 is grid column 29: 291 + 292 + 293
        // = 876.
        QCOMPARE(report::DisplayText(s, 7, 27), QStringLiteral("876")); // grid column 29
        // A template cell in the last column below the data moves with its row.
        report::Sheet t(4, 3);
        t.SetCellText(4, 3, QStringLiteral("末列"));
        grid::GridModel three;
        three.SetCols(3);
        three.SetFixedCols(0);
        three.SetRows(3);
        three.SetFixedRows(1);
        QVERIFY(BuildSheetFromGrid(three, t));
        // Two data rows go in at row 4, so the cell moves from row 4 to row 6 and its old place
        // takes the grid's blank text.
        QCOMPARE(t.CellText(6, 3), QStringLiteral("末列"));
        QCOMPARE(t.CellText(4, 3), QString());
    }
};

QTEST_MAIN(TstGridSheet)
#include "tst_gridsheet.moc"

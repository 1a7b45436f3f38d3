/*
 * Rebuilds a template sheet around a grid. The visible columns are listed first, and that list
 * then maps each sheet column to its grid column in the later steps. The sheet gets its columns
 * and title merges, then header texts, then room for the data, then values, number styles, header
 * merges and borders. The order matters, because inserting rows moves the template's lower part
 * and the styles and borders are addressed by the final row numbers.
 */
#include "reports/forms/GridSheet.h"
#include "platform/grid/GridModel.h"
#include "platform/report/Sheet.h"
#include "platform/ui/Twips.h"
#include "reports/RptTemplate.h"
#include <cmath>

namespace {

// A number text of a grid cell ("1,234.5"), or an invalid value.
QVariant NumberOf(const QString& text)
{
    // Only commas are taken out, so "1,234.5" becomes 1234.5 while a text such as "12%" does not
    // convert, and the caller then keeps it as text.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

// The decimals a number text shows ("12.75" 2, "3" 0).
int DecimalsOf(const QString& text)
{
    const QString t = text.trimmed();
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    // Counting stops at the first character that is no digit, so "12.50%" shows 2 decimals.
    while (dot + 1 + n < t.size() && t[dot + 1 + n].isDigit())
        ++n;
    return n;
}

} // namespace

Result BuildSheetFromGrid(const grid::GridModel& g, report::Sheet& s, const std::function<void(int)>& progress)
{
    const int R = g.Rows();
    if (R < 1)
        return Result::Fail();
    QList<int> cols;
    for (int k = g.FixedCols(); k < g.Cols(); ++k)
        if (!g.ColHidden(k))
            cols << k;
    const int j = int(cols.size());
    if (j == 0)
        return Result::Fail(QStringLiteral("网格没有可打印的列"));
    const int fixed = g.FixedRows();
    const int h = RptGridHeaderRow(s.CellUserValue(2, 1));

    // Title merges above the header that start in the first column.
    QList<report::Range> titles;
    // Noted before the column count changes, with the row numbers of the template. A merge that
    // reaches row h or below is left out, since the header is written there.
    for (const report::Range& m : s.Merges())
        if (m.col1 == 1 && m.row2 < h)
            titles << m;

    s.SetCols(j);
    for (int i = 0; i < j; ++i)
        s.SetColWidth(i + 1, qMax(1, ui::ToPixels(g.ColWidth(cols[i]))));
    for (const report::Range& t : titles)
        s.MergeCells(report::Range(t.row1, 1, t.row2, j));
    // A header of 2 rows from row 3 needs 4 sheet rows; a shorter template is lengthened before
    // cells are written.
    if (s.Rows() < h + fixed - 1)
        s.SetRows(h + fixed - 1);

    // Header rows.
    QList<QStringList> header;
    for (int l = 0; l < fixed; ++l) {
        QStringList texts;
        for (int i = 0; i < j; ++i) {
            texts << MergeText(g.TextMatrix(l, cols[i]));
            s.SetCellValue(l + h, i + 1, texts.last());
            s.SetNumberStyle(report::Range::Cell(l + h, i + 1), report::nsText, 0);
        }
        header << texts;
    }

    // Room for the data, then the data.
    const int d = fixed + h;
    const int count = R - fixed;
    if (count > 0) {
        // When the template ends above row d there is nothing to push down, so the sheet is only
        // lengthened, to d - 1 + count rows.
        if (d > s.Rows())
            s.SetRows(d - 1 + count);
        else
            s.InsertRows(d, count);
    }
    QList<RptNumberStyle> styles;
    for (int i = 0; i < j; ++i)
        styles << RptGridColumnStyle(g.ColDataType(cols[i]), g.ColFormat(cols[i]));
    for (int l = fixed; l < R; ++l) {
        for (int i = 0; i < j; ++i) {
            // A check column prints the mark the grid shows.
            const QString text = g.ColDataType(cols[i]) == grid::dtBoolean
                                     ? (g.ValueMatrix(l, cols[i]) != 0 ? QStringLiteral("√") : QString())
                                     : g.TextMatrix(l, cols[i]);
            QVariant v = text;
            // Only columns with a number style are converted; a blank text or one that is no
            // number stays text, so it does not turn into 0.
            if (styles[i].code != report::nsText && !text.trimmed().isEmpty())
                if (const QVariant n = NumberOf(text); n.isValid())
                    v = n;
            s.SetCellValue(l + h, i + 1, v);
        }
        if (progress)
            progress(int(std::lround(l * 100.0 / R)));
    }
    if (count > 0)
        for (int i = 0; i < j; ++i) {
            s.SetNumberStyle(report::Range(d, i + 1, d + count - 1, i + 1), styles[i].code, styles[i].decimals);
            // A number column without a format of its own prints the decimals
            // the grid shows, not a rounded whole number.
            if (styles[i].code == report::nsNumber && styles[i].decimals == 0)
                for (int l = fixed; l < R; ++l)
                    if (const int dec = DecimalsOf(g.TextMatrix(l, cols[i])); dec > 0)
                        s.SetNumberStyle(report::Range::Cell(l + h, i + 1), report::nsNumber, dec);
        }

    if (fixed > 0) {
        // Equal texts down a column of the header.
        for (int i = 0; i < j; ++i)
            if (fixed > 1 && header.first()[i] == header.last()[i])
                s.MergeCells(report::Range(h, i + 1, h + fixed - 1, i + 1));
        // Runs of equal texts along the first header row (empty texts too).
        const QStringList& first = header.first();
        // start is the sheet column, counted from 1, where the open run begins, and 0 means no
        // run. For A, B, B, B, C the run opens at k = 1 with start 2 and closes at k = 3, merging
        // columns 2 to 4.
        int start = 0;
        for (int k = 0; k < j; ++k) {
            const bool sameLeft = k > 0 && first[k - 1] == first[k];
            const bool sameRight = k + 1 < j && first[k + 1] == first[k];
            if (!sameLeft && sameRight)
                start = k + 1;
            if (sameLeft && !sameRight && start > 0 && start < k + 1) {
                s.MergeCells(report::Range(h, start, h, k + 1));
                start = 0;
            }
        }
        const report::Range head(h, 1, h + fixed - 1, j);
        s.SetHorzAlign(head, report::alCenter);
        s.SetBold(head, true);
        if (s.FixedRows() == 0)
            s.SetFixedRows(h + fixed - 1);
    }
    // Without data rows count is 0 and last is the bottom header row, so the header still gets its
    // frame.
    const int last = d + count - 1;
    if (last >= h) {
        const report::Range table(h, 1, last, j);
        s.DrawCellBorder(table, report::lsThin, report::bkAll);
        s.DrawCellBorder(table, report::lsMedium, report::bkOuter);
    }
    return Result::Ok();
}

/*
 * Breaks a filled report into pages, draws them with a painter, writes them as a PDF or joins the
 * documents into one sheet. SetReport runs the pagination, which leaves one flat list of pages
 * over all documents, plus the scale and first page of each document; the other methods look pages
 * up there by a 0-based index. RenderPage works in sheet pixels, 96 to the inch, under one painter
 * transform: fills and text first, then pictures, then borders. Formula cells are evaluated for a
 * given page, because page numbers and page sums differ. FitInCell repeats the font, insets and
 * wrapping of the drawing code, so the two must change together.
 */
#include "platform/report/Printout.h"
#include "platform/report/Formula.h"
#include "platform/report/Internal.h"
#include "platform/report/PdfText.h"
#include "platform/runtime/Convert.h"
#include <QBuffer>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// About 3.78 sheet pixels per millimetre: the 210 mm of A4 are some 794 pixels.
constexpr double kPxPerMm = 96.0 / 25.4;

QPageSize pageSizeOf(const PageSetup& p)
{
    const QString name = p.paper.trimmed().toLower();
    if (name == QLatin1String("a3")) return QPageSize(QPageSize::A3);
    if (name == QLatin1String("a4")) return QPageSize(QPageSize::A4);
    if (name == QLatin1String("a5")) return QPageSize(QPageSize::A5);
    if (name == QLatin1String("b5")) return QPageSize(QPageSize::B5);
    if (name == QLatin1String("letter")) return QPageSize(QPageSize::Letter);
    if (name == QLatin1String("legal")) return QPageSize(QPageSize::Legal);
    // An unknown or empty paper name uses the stored size in millimetres. A side of 10 or less
    // counts as not set and becomes that of A4. ExactMatch keeps the size from being swapped for a
    // standard one close to it.
    const double w = p.paperWidth > 10 ? p.paperWidth : 210, h = p.paperHeight > 10 ? p.paperHeight : 297;
    return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QStringLiteral("Custom"), QPageSize::ExactMatch);
}

struct Page {
    int doc = 0;
    int page = 1;     // 1-based within the document
    int pages = 1;
    QList<int> rows;  // document rows, top to bottom
    // Numbers that index the document's unitRecords, with -1 for detail rows that belong to no
    // unit. The page sums walk this list.
    QList<int> units; // detail units on the page
};

struct DocLayout {
    // One factor for all pages of the document, so that text does not change size from page to
    // page.
    double scale = 1;     // sheet pixels shrink to fit the paper
    int firstPage = 0;    // index of its first page
    int pageCount = 0;
};

} // namespace

QPageLayout ToPageLayout(const PageSetup& p)
{
    // Negative margins count as zero.
    return QPageLayout(pageSizeOf(p), p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(std::max(0.0, p.marginLeft), std::max(0.0, p.marginTop),
                                 std::max(0.0, p.marginRight), std::max(0.0, p.marginBottom)),
                       QPageLayout::Millimeter);
}

// The pages and docs lists are derived from report and must be rebuilt whenever it changes. Entry
// i of docs belongs to document i.
struct Printout::Data {
    FilledReport report;
    QList<Page> pages;
    QList<DocLayout> docs;

    void paginate();
    void paginateDoc(int di);
    QString text(int pageIndex, int row, int col) const;
    QVariant value(int pageIndex, int row, int col) const;
};

void Printout::Data::paginate()
{
    pages.clear();
    docs.clear();
    for (int i = 0; i < report.documents.size(); ++i)
        paginateDoc(i);
}

// Sorts the rows by role, then fills pages with whole units in order. The header, pre-footer and
// footer rows go on each page, the top rows on the first and the summary on the last.
void Printout::Data::paginateDoc(int di)
{
    const Document& d = report.documents[di];
    const Sheet& s = d.sheet;
    DocLayout dl;
    dl.firstPage = int(pages.size());

    QList<int> header, top, summary, pre, foot;
    QList<QList<int>> units; // rows of each unit in order
    QHash<int, int> unitIndex;
    for (int r = 1; r <= s.Rows(); ++r) {
        // Sheet rows count from 1, the role and unit lists from 0. A row beyond the end of the
        // role list is a detail row.
        const int role = d.roles.value(r - 1, rrDetail);
        switch (role) {
        case rrHeader: header << r; break;
        case rrTop: top << r; break;
        case rrSummary: summary << r; break;
        case rrPreFooter: pre << r; break;
        case rrFooter: foot << r; break;
        default: {
            // Rows with the same unit number stay together, even when other rows lie between them.
            // A row without a number forms a unit of its own: the test for u < 0 starts a new unit
            // although -1 is already in the hash, and the insert then points -1 at the newest one.
            const int u = d.units.value(r - 1, -1);
            if (!unitIndex.contains(u) || u < 0) {
                unitIndex.insert(u, int(units.size()));
                units.append(QList<int>());
            }
            units[unitIndex.value(u)] << r;
            break;
        }
        }
    }
    auto height = [&](const QList<int>& rows) {
        int h = 0;
        for (int r : rows)
            h += s.RowHeight(r);
        return h;
    };

    const QPageLayout pl = ToPageLayout(s.Page());
    const QRectF printable = pl.paintRect(QPageLayout::Millimeter);
    const double availW = printable.width() * kPxPerMm, availH = printable.height() * kPxPerMm;
    int sheetW = 0;
    for (int c = 1; c <= s.Cols(); ++c)
        sheetW += s.ColWidth(c);
    // Only shrinks, never enlarges. A sheet 1000 pixels wide on 800 available gives 0.8, and a
    // height of 1000 then has room for 1250 sheet pixels.
    const double wScale = sheetW > availW && sheetW > 0 ? availW / sheetW : 1.0;
    const double roomH = availH / wScale; // page height in sheet pixels

    const int perPage = s.DetailRowsPerPage();
    // Reserved on every page before any detail row is placed. The top rows are added for the first
    // page alone, which is why startPage resets used to this sum without them.
    const int fixedH = height(header) + height(pre) + height(foot);
    QList<Page> docPages;
    Page cur;
    cur.doc = di;
    int used = fixedH + height(top);
    int detailRows = 0;
    bool first = true;
    auto startPage = [&]() {
        cur = Page{};
        cur.doc = di;
        used = fixedH;
        detailRows = 0;
    };
    auto flush = [&]() {
        docPages << cur;
        first = false;
    };
    cur.rows = header;
    if (first)
        cur.rows += top;
    QList<int> curUnitRows;
    // RenderPage stacks the rows in list order, so the order of these additions is the order on
    // paper: header and top rows are already in cur, then details, summary, pre-footer and footer.
    auto closePage = [&](bool last) {
        cur.rows += curUnitRows;
        if (last)
            cur.rows += summary;
        cur.rows += pre;
        cur.rows += foot;
        flush();
        curUnitRows.clear();
    };
    for (int ui = 0; ui < units.size(); ++ui) {
        const QList<int>& u = units[ui];
        const int uh = height(u);
        // A fixed row count ignores heights: with 10 rows per page and 9 placed, a unit of two
        // rows moves to the next page. Otherwise the height in sheet pixels decides.
        const bool fits = perPage > 0 ? detailRows + u.size() <= perPage : used + uh <= roomH;
        // A page without details is not closed, so a unit too tall for any page does not leave an
        // empty one before it. It is placed anyway, and the scale below shrinks it to fit.
        if (!fits && detailRows > 0) {
            closePage(false);
            startPage();
            cur.rows = header;
        }
        curUnitRows += u;
        // The loop index is only the order of the units here; the number the document uses is
        // taken from the unit's first row.
        const int unitNo = d.units.value(u.first() - 1, -1);
        cur.units << (unitNo >= 0 ? unitNo : -1);
        detailRows += int(u.size());
        used += uh;
    }
    // The summary goes on the last page when it fits there (always with a
    // fixed number of detail rows per page), else on a page of its own.
    if (!summary.isEmpty() && perPage == 0 && detailRows > 0 && used + height(summary) > roomH) {
        closePage(false);
        startPage();
        cur.rows = header;
    }
    // Runs for a document without detail rows too, so each document has at least one page. A
    // report has no pages only when it has no documents.
    closePage(true);

    // The tallest page sets the factor for the whole document: 1250 pixels on 1000 available give
    // 0.8, while pages that fit leave it at 1.
    double hScale = 1.0;
    for (const Page& p : docPages) {
        const int h = height(p.rows);
        if (h * wScale > availH && h > 0)
            hScale = std::min(hScale, availH / (h * wScale));
    }
    dl.scale = wScale * hScale;
    // The page total is known only now, so the numbering is filled in afterwards.
    for (int i = 0; i < docPages.size(); ++i) {
        docPages[i].page = i + 1;
        docPages[i].pages = int(docPages.size());
    }
    dl.pageCount = int(docPages.size());
    pages += docPages;
    docs << dl;
}

// Evaluates a cell as it stands on the given page. Indexes are not checked here; the callers do
// that.
QVariant Printout::Data::value(int pageIndex, int row, int col) const
{
    const Page& pg = pages[pageIndex];
    const Document& d = report.documents[pg.doc];
    FormulaContext base;
    base.page = pg.page;
    base.maxPage = pg.pages;
    base.now = d.printTime;
    const int docFirst = docs[pg.doc].firstPage;
    // Adds up a record field over the units of this page, or from the document's first page up to
    // this one. With the first page at index 4 and this page at index 6, the running sum covers 4,
    // 5 and 6, and the plain sum 6 alone. Other documents never enter it.
    base.pageFieldSum = [&, docFirst, pageIndex](const QString& field, bool upToHere) {
        double sum = 0;
        const int from = upToHere ? docFirst : pageIndex;
        const int to = pageIndex;
        for (int i = from; i <= to && i < pages.size(); ++i)
            for (int u : pages[i].units) {
                // A unit number of -1 falls outside the list and gives record -1, so rows without
                // a record add nothing.
                const int rec = d.unitRecords.value(u, -1);
                if (rec >= 0) {
                    const QVariant v = d.records.Value(rec, field);
                    if (v.isValid() && !v.isNull())
                        sum += rt::Val(rt::CStr(v));
                }
            }
        // The decimal sum: 15 significant digits, without the binary remainder.
        return rt::Val(rt::NumText(sum));
    };
    return detail::SheetCellValue(d.sheet, row, col, base);
}

QString Printout::Data::text(int pageIndex, int row, int col) const
{
    const Page& pg = pages[pageIndex];
    const Sheet& s = report.documents[pg.doc].sheet;
    const Cell& c = s.At(row, col);
    // A cell is a formula when it holds no value and its text starts with "=". Its result can
    // differ from page to page; other cells show the same text on all pages.
    if (!c.value.isValid() && c.text.startsWith(QLatin1Char('=')))
        return FormatValue(value(pageIndex, row, col), c.style);
    return DisplayText(s, row, col);
}

Printout::Printout() : d(new Data) {}
Printout::Printout(const FilledReport& report) : d(new Data) { SetReport(report); }
Printout::~Printout() { delete d; }
// A deep copy: each Printout owns its Data and deletes it. The finished pagination is copied
// along, so it is not run again.
Printout::Printout(const Printout& o) : d(new Data(*o.d)) {}

Printout& Printout::operator=(const Printout& o)
{
    // The existing Data object is kept and its contents replaced.
    if (this != &o)
        *d = *o.d;
    return *this;
}

void Printout::SetReport(const FilledReport& report)
{
    d->report = report;
    // Must follow the assignment above, since it reads the stored report.
    d->paginate();
}

const FilledReport& Printout::Report() const { return d->report; }

int Printout::PageCount() const { return int(d->pages.size()); }

Printout::PageInfo Printout::Info(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= d->pages.size())
        return {};
    const Page& p = d->pages[pageIndex];
    return {p.doc, p.page, p.pages, p.rows};
}

QString Printout::PageCellText(int pageIndex, int row, int col) const
{
    // The lookup does not test indexes itself, so both the page and the cell are tested here. A
    // cell of the document that is not on this page still gives its text.
    if (pageIndex < 0 || pageIndex >= d->pages.size())
        return {};
    if (!d->report.documents[d->pages[pageIndex].doc].sheet.IsCell(row, col))
        return {};
    return d->text(pageIndex, row, col);
}

QPageLayout Printout::PageLayout(int pageIndex) const
{
    // An index out of range gives the layout of a default page set-up, so callers get a usable
    // paper even for an empty report.
    if (pageIndex < 0 || pageIndex >= d->pages.size())
        return ToPageLayout(PageSetup{});
    return ToPageLayout(d->report.documents[d->pages[pageIndex].doc].sheet.Page());
}

namespace {

// The text with its line breaks as the layout takes them.
QString withLineSeparators(const QString& text)
{
    QString t = text;
    // The pair has to be replaced before its single characters, or one Windows line break would
    // become two lines.
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return t;
}

// Draws the text of a cell in rect with the Qt alignment flags given. Every
// line sits on a baseline set by the metrics of the painter's font alone:
// glyphs the font lacks come from another font (Chinese within a Latin font,
// or the reverse) with other ascents, and laid out by their own bounds they
// would sit higher or lower from cell to cell and within a line.
//
// A recording device (the screen preview's pages are QPictures) keeps a text
// item as its string and lays it out again when played back, its top at the
// recorded baseline less the ascent of the font alone: an item of fallback
// glyphs (Chinese in a Latin font) with a taller ascent would come back lower
// than its neighbours. There the glyphs go as outlines where laid out here.
void drawCellText(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    const bool recorded = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
    const QFont font = painter.font();
    // Metrics are taken for the painter's device, so that they are in the same units as the layout
    // below.
    const QFontMetricsF fm(font, painter.device());
    const QString t = withLineSeparators(text);
    QTextLayout layout(t, font, painter.device());
    QTextOption option;
    option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    QList<QTextLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Without wrapping the line is made so wide that only a line separator ends it.
        line.setLineWidth((flags & Qt::TextWordWrap) ? std::max(1.0, rect.width()) : 1e7);
        lines << line;
    }
    layout.endLayout();
    if (lines.isEmpty())
        return;
    // A scope collects characters for a PDF, so drawing into a picture notes nothing.
    PdfTextScope* const pdfText = recorded ? nullptr : PdfTextScope::Active();
    // The last line counts with its height and the others with the line spacing: three lines of
    // height 16 and spacing 18 take 52. FitInCell uses the same sum.
    const double height = fm.height() + (lines.size() - 1) * fm.lineSpacing();
    double top = rect.top();
    if (flags & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (flags & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - height) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const QTextLine& line = lines[i];
        const double w = line.naturalTextWidth();
        double x = rect.left();
        if (flags & Qt::AlignRight)
            x = rect.right() - w;
        else if (flags & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - w) / 2;
        const double baseline = top + i * fm.lineSpacing() + fm.ascent();
        // The baseline is fixed, so the origin is moved up by this line's own ascent, which
        // fallback glyphs may have made taller. The line's position in the layout is taken off
        // because drawing adds it again.
        const QPointF origin = QPointF(x, baseline - line.ascent()) - line.position();
        if (recorded) {
            for (const QGlyphRun& run : line.glyphRuns())
                painter.drawGlyphRun(origin, run);
        } else {
            // The line's character positions refer to the converted text, which is shorter than
            // the cell's text where "\r\n" became one character. Hence t is passed.
            if (pdfText)
                pdfText->NoteLine(line, t);
            line.draw(&painter, origin);
        }
    }
}

// Eleven captions, one for each digit slot of a finance cell. The last two are the decimal places,
// so the number of captions also sets the largest amount that fits.
const QString kFinanceCaptions = QStringLiteral("亿千百十万千百十元角分");

// The family the font database gives for a font name (an alias's face).
QString resolvedFamily(const QString& name)
{
    // The lookup is done once for each name and kept for the life of the process. The lock lets
    // several threads render at once.
    static QMutex mutex;
    static QHash<QString, QString> known;
    const QMutexLocker lock(&mutex);
    auto it = known.constFind(name);
    if (it == known.constEnd())
        it = known.insert(name, QFontInfo(QFont(name)).family());
    return *it;
}

// The space a cell's text keeps from the cell's edges, in sheet pixels.
constexpr double kTextInsetX = 2, kTextInsetY = 1;

} // namespace

QFont CellFont(const Sheet& s, const CellStyle& st, double deviceDpi)
{
    QFont font;
    // Chinese in a font without it comes from the Simplified Chinese face,
    // whatever the system's language (the system's choice would follow the
    // locale, and could give Japanese or Korean glyph forms). The name is
    // resolved first: a list passes over a name that only the font aliases
    // know (宋体) to the next family.
    font.setFamilies({resolvedFamily(st.fontName.isEmpty() ? s.DefaultFontName() : st.fontName),
                      QStringLiteral("Noto Sans CJK SC")});
    // Scaled against the device so that the text has the same size in sheet pixels everywhere: 9
    // points at 300 dpi become 2.88, which the device draws 12 units high, just as 9 points are 12
    // pixels at 96 dpi.
    const double pt = st.fontSize > 0 ? st.fontSize : s.DefaultFontSize();
    // Points at 96 pixels per inch of the sheet; the painter scales them with the cells.
    font.setPointSizeF(pt * 96.0 / (deviceDpi > 0 ? deviceDpi : 96));
    font.setBold(st.bold);
    font.setItalic(st.italic);
    font.setUnderline(st.underline);
    // Glyphs straight from the font's character map: the CJK faces' contextual
    // forms (digits after letters, "fi") are glyphs no character maps to, and
    // a PDF would lose their text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Measures a text as drawCellText would lay it out in the cell, without drawing it.
TextFit FitInCell(const Sheet& s, int row, int col, const QString& text)
{
    TextFit fit;
    if (row < 1 || col < 1 || row > s.Rows() || col > s.Cols())
        return fit;
    int r2 = row, c2 = col;
    // Only a merge that starts at this cell enlarges the room. Its end is cut to the sheet, as in
    // RenderPage.
    for (const Range& m : s.Merges())
        if (m.row1 == row && m.col1 == col) {
            r2 = std::min(m.row2, s.Rows());
            c2 = std::min(m.col2, s.Cols());
        }
    double w = 0, h = 0;
    for (int c = col; c <= c2; ++c)
        w += s.ColWidth(c);
    for (int r = row; r <= r2; ++r)
        h += s.RowHeight(r);
    const CellStyle& st = s.At(row, col).style;
    // The same insets as in RenderPage: a cell of 100 by 20 pixels leaves 96 by 18 for text.
    fit.room = w - 2 * kTextInsetX;
    fit.roomHeight = h - 2 * kTextInsetY;
    fit.wraps = st.wrap;
    // A device of 96 dots per inch: its pixels are the sheet's.
    QImage device(1, 1, QImage::Format_RGB32);
    // Qt stores the resolution in dots per metre: 3780, which reads back as 96 dpi.
    device.setDotsPerMeterX(qRound(96 / 0.0254));
    device.setDotsPerMeterY(qRound(96 / 0.0254));
    const QFont font = CellFont(s, st, device.logicalDpiY());
    const QFontMetricsF fm(font, &device);
    const QString t = withLineSeparators(text);
    QTextLayout layout(t, font, &device);
    QTextOption option;
    option.setWrapMode(st.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(st.wrap ? std::max(1.0, fit.room) : 1e7);
        // With several lines the widest one counts.
        fit.width = std::max(fit.width, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    fit.height = lines > 0 ? fm.height() + (lines - 1) * fm.lineSpacing() : 0;
    return fit;
}

// Draws one page into paperRect, which stands for the whole paper including its margins.
void Printout::RenderPage(QPainter& painter, int pageIndex, const QRectF& paperRect) const
{
    if (pageIndex < 0 || pageIndex >= d->pages.size() || paperRect.isEmpty())
        return;
    const Page& pg = d->pages[pageIndex];
    const Document& doc = d->report.documents[pg.doc];
    const Sheet& s = doc.sheet;
    const double scale = d->docs[pg.doc].scale;
    const QPageLayout pl = ToPageLayout(s.Page());
    const QRectF full = pl.fullRect(QPageLayout::Millimeter);
    const QRectF printable = pl.paintRect(QPageLayout::Millimeter);
    // An A4 page 2480 units wide gives about 11.8 per millimetre and, at scale 1, 3.125 per sheet
    // pixel, which is 300 / 96. The width alone sets the factor for both directions.
    const double k = paperRect.width() / full.width(); // painter units per millimetre
    const double f = k / kPxPerMm * scale;              // painter units per sheet pixel

    // Holds one entry more than there are columns: colX[c - 1] is the left edge of column c and
    // colX[c] its right edge. Widths 50 and 30 give 0, 50, 80.
    QList<int> colX{0};
    for (int c = 1; c <= s.Cols(); ++c)
        colX << colX.last() + s.ColWidth(c);
    // Tops are counted from the page's first row, not the sheet's. A row missing here is not on
    // this page, and the code below uses the hash for that test.
    QHash<int, int> rowY;
    int y = 0;
    for (int r : pg.rows) {
        rowY.insert(r, y);
        y += s.RowHeight(r);
    }
    double offsetX = printable.left() * k;
    // A sheet wider than the printable area stays at the left margin.
    if (s.Page().centerHorizontally)
        offsetX += std::max(0.0, (printable.width() * k - colX.last() * f) / 2);

    painter.save();
    painter.translate(paperRect.left() + offsetX, paperRect.top() + printable.top() * k);
    // From here on coordinates, insets and pen widths are in sheet pixels.
    painter.scale(f, f);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96;

    // Cells and merged areas visible on the page.
    struct Area { int row, col; QRectF rect; int r2, c2; };
    QList<Area> areas;
    QSet<quint64> covered;
    // Row in the upper 32 bits, column in the lower, so that no two cells share a key.
    auto key = [](int r, int c) { return (quint64(r) << 32) | quint32(c); };
    for (const Range& m : s.Merges()) {
        // The area runs from the first to the last of the merge's rows on this page. A merge split
        // by a page break is therefore drawn on both pages, each time with its own part.
        int top = -1, bottom = -1;
        for (int r = m.row1; r <= m.row2; ++r)
            if (rowY.contains(r)) {
                if (top < 0)
                    top = rowY[r];
                bottom = rowY[r] + s.RowHeight(r);
            }
        if (top < 0 || m.col1 > s.Cols())
            continue;
        const int c2 = std::min(m.col2, s.Cols());
        // The merge's own top-left cell gives the content, also where the page shows only its lower part.
        areas << Area{m.row1, m.col1, QRectF(colX[m.col1 - 1], top, colX[c2] - colX[m.col1 - 1], bottom - top), m.row2, c2};
        // Cells under a merge must not become areas of their own, or their fill and text would be
        // painted over it.
        for (int r = m.row1; r <= m.row2; ++r)
            for (int c = m.col1; c <= c2; ++c)
                covered.insert(key(r, c));
    }
    for (int r : pg.rows)
        for (int c = 1; c <= s.Cols(); ++c)
            if (!covered.contains(key(r, c)))
                areas << Area{r, c, QRectF(colX[c - 1], rowY[r], s.ColWidth(c), s.RowHeight(r)), r, c};

    for (const Area& a : areas) {
        const Cell& cell = s.At(a.row, a.col);
        const CellStyle& st = cell.style;
        if (st.backColor.isValid())
            painter.fillRect(a.rect, st.backColor);
        painter.setFont(CellFont(s, st, dpi));
        painter.setPen(st.textColor.isValid() ? st.textColor : QColor(Qt::black));

        if (st.cellType == ctFinanceHeader || st.cellType == ctFinance) {
            const int n = int(kFinanceCaptions.size());
            const double w = a.rect.width() / n;
            QString digits;
            bool negative = false;
            if (st.cellType == ctFinance) {
                const QVariant v = d->value(pageIndex, a.row, a.col);
                const QString t = rt::CStr(v).trimmed();
                if (!t.isEmpty()) {
                    // The thousands separators go first, so that the whole number is read.
                    const double num = rt::Val(t.contains(QLatin1Char(',')) ? QString(t).remove(QLatin1Char(',')) : t);
                    negative = num < 0;
                    // Counted in hundredths and rounded, because a binary product such as 1234.56
                    // * 100 need not be exactly 123456.
                    const double cents = std::round(std::fabs(num) * 100);
                    digits = cents < 1e15 ? QString::number(qint64(cents)) : QStringLiteral("#");
                    // An amount with too many digits fills the slots with "#" rather than showing
                    // a part of itself.
                    if (digits.size() > n)
                        digits = QString(n, QLatin1Char('#'));
                }
            }
            for (int i = 0; i < n; ++i) {
                const QRectF slot(a.rect.left() + i * w, a.rect.top(), w, a.rect.height());
                QString ch;
                if (st.cellType == ctFinanceHeader) {
                    ch = kFinanceCaptions.mid(i, 1);
                } else if (!digits.isEmpty()) {
                    // Digits are set against the right end: 1234.56 gives six digits, so from is
                    // 5, the 1 falls under the second 千 and the 6 under 分. For a negative amount
                    // the minus sign goes into slot 4.
                    const int from = n - int(digits.size());
                    if (i >= from)
                        ch = digits.mid(i - from, 1);
                    else if (negative && i == from - 1)
                        ch = QStringLiteral("-");
                }
                drawCellText(painter, slot, Qt::AlignCenter, ch);
                if (i > 0) {
                    // The red line stands between 元 and 角, where the decimal point would be. The
                    // text pen is put back afterwards for the next digit.
                    QPen pen(i == n - 2 ? QColor(Qt::red) : QColor(Qt::gray));
                    pen.setWidthF(0.5);
                    painter.setPen(pen);
                    painter.drawLine(QPointF(slot.left(), a.rect.top()), QPointF(slot.left(), a.rect.bottom()));
                    painter.setPen(st.textColor.isValid() ? st.textColor : QColor(Qt::black));
                }
            }
        } else {
            const QString text = d->text(pageIndex, a.row, a.col);
            if (!text.isEmpty()) {
                int h = st.hAlign;
                if (h == alAuto) {
                    // Automatic alignment puts numbers right and the rest left. A typed value is
                    // judged by its type alone. A cell without one, such as a formula, is judged
                    // by its shown text: "1,234.50" counts as a number once its comma is gone,
                    // unless the number style is text.
                    const QVariant v = cell.value.isValid() ? cell.value : QVariant();
                    bool numeric = false;
                    if (v.isValid())
                        numeric = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                            || v.typeId() == QMetaType::LongLong;
                    else if (st.numberStyle != nsText)
                        numeric = rt::IsNumeric(QString(text).remove(QLatin1Char(',')).trimmed());
                    h = numeric ? alFar : alNear;
                }
                int flags = h == alCenter ? Qt::AlignHCenter : h == alFar ? Qt::AlignRight : Qt::AlignLeft;
                flags |= st.vAlign == alNear ? Qt::AlignTop : st.vAlign == alFar ? Qt::AlignBottom : Qt::AlignVCenter;
                if (st.wrap)
                    flags |= Qt::TextWordWrap;
                const QRectF inner = a.rect.adjusted(kTextInsetX, kTextInsetY, -kTextInsetX, -kTextInsetY);
                painter.save();
                // Clipped to the cell, not to the inset rectangle, so text that is too long may
                // use the inset but not the neighbouring cells.
                painter.setClipRect(a.rect);
                drawCellText(painter, inner, flags, text);
                painter.restore();
            }
        }
    }

    // Pictures whose first row is on the page.
    for (const Picture& p : s.Pictures()) {
        int anchor = -1;
        // A free picture needs its first row on the page. One bound to its cells starts at the
        // first of its rows found here, so it can appear on each page that shows some of them.
        for (int r = p.cells.row1; r <= (p.inCell ? p.cells.row2 : p.cells.row1); ++r)
            if (rowY.contains(r)) {
                anchor = r;
                break;
            }
        if (anchor < 0 || p.cells.col1 < 1 || p.cells.col1 > s.Cols())
            continue;
        // Data that Qt cannot decode as an image is passed over.
        const QImage img = QImage::fromData(p.data);
        if (img.isNull())
            continue;
        if (p.inCell) {
            int bottom = rowY[anchor];
            for (int r = anchor; r <= p.cells.row2; ++r)
                if (rowY.contains(r))
                    bottom = rowY[r] + s.RowHeight(r);
            const int c2 = std::min(p.cells.col2, s.Cols());
            const QRectF box(colX[p.cells.col1 - 1], rowY[anchor], colX[c2] - colX[p.cells.col1 - 1], bottom - rowY[anchor]);
            // Fitted into the cells without distortion and centred: a 200 by 100 image in a 100 by
            // 100 box becomes 100 by 50, with 25 free above and below.
            QSizeF sz = img.size();
            sz.scale(box.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(box.center().x() - sz.width() / 2, box.center().y() - sz.height() / 2, sz.width(), sz.height()), img);
        } else {
            // A size that is not set comes from the image, one image pixel to a sheet pixel. The
            // offsets count from the top-left corner of the first cell.
            const double w = p.width > 0 ? p.width : img.width(), h = p.height > 0 ? p.height : img.height();
            painter.drawImage(QRectF(colX[p.cells.col1 - 1] + p.x, rowY[anchor] + p.y, w, h), img);
        }
    }

    // Border lines last, over the cells.
    for (const Area& a : areas) {
        const Borders top = s.CellBorders(a.row, a.col);
        const Edge left = top.left, upper = top.top;
        // The right and lower edges of a merge belong to its last column and last row, so they are
        // read from those cells. For a single cell c2 and r2 are its own.
        const Edge right = s.CellBorders(a.row, a.c2).right;
        const Edge lower = s.CellBorders(std::min(a.r2, s.Rows()), a.col).bottom;
        auto line = [&](const Edge& e, QPointF p1, QPointF p2) {
            if (!e.IsSet())
                return;
            painter.setPen(detail::EdgePen(e));
            painter.drawLine(p1, p2);
        };
        line(upper, a.rect.topLeft(), a.rect.topRight());
        line(lower, a.rect.bottomLeft(), a.rect.bottomRight());
        line(left, a.rect.topLeft(), a.rect.bottomLeft());
        line(right, a.rect.topRight(), a.rect.bottomRight());
    }
    painter.restore();
}

// Renders into memory, mends the text maps, then writes the file in one go.
Outcome Printout::ExportPdf(const QString& path, const QString& title) const
{
    if (d->pages.isEmpty())
        return Outcome::Fail(QStringLiteral("报表没有可打印的页"));
    // QSaveFile writes to a temporary file and replaces the target on commit, so an existing file
    // stays as it was when a later step fails. Opening it first reports an unwritable path before
    // any page is drawn.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::Fail(QStringLiteral("文件") + path + QStringLiteral("无法写入：") + file.errorString());
    // Written whole into memory first: its text maps are mended before the file gets it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfTextScope pdfText;
    {
        // The writer and painter live in this block, so the PDF in the buffer is complete before
        // it is mended.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Velbo"));
        if (!title.isEmpty())
            writer.setTitle(title);
        auto layoutFor = [&](int i) {
            QPageLayout l = PageLayout(i);
            // Without margins the writer's width and height are those of the whole paper, as
            // RenderPage expects; it applies the sheet's margins itself.
            l.setMargins(QMarginsF(0, 0, 0, 0));
            return l;
        };
        writer.setPageLayout(layoutFor(0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return Outcome::Fail(QStringLiteral("无法生成PDF文件") + path);
        }
        for (int i = 0; i < d->pages.size(); ++i) {
            if (i > 0) {
                // The layout applies to the next page started, so it is set before newPage.
                writer.setPageLayout(layoutFor(i));
                writer.newPage();
            }
            RenderPage(painter, i, QRectF(0, 0, writer.width(), writer.height()));
        }
        painter.end();
    }
    const QByteArray pdf = pdfText.Mend(buffer.data());
    // A short write returns without a commit, and the temporary file is then discarded.
    if (file.write(pdf) != pdf.size() || !file.commit())
        return Outcome::Fail(QStringLiteral("文件") + path + QStringLiteral("写入失败：") + file.errorString());
    return Outcome::Ok();
}

// Sets the documents one below the other in a single sheet, with formula results filled in.
Sheet Printout::ExportSheet() const
{
    Sheet out;
    int cols = 0;
    for (const Document& doc : d->report.documents)
        cols = std::max(cols, doc.sheet.Cols());
    if (d->report.documents.isEmpty())
        return out;
    // The copy of the first document's sheet passes on its general settings, and its rows are then
    // filled anew. The columns follow the widest document.
    out = d->report.documents.first().sheet;
    out.SetRows(0);
    out.SetCols(cols);
    // These counts describe the paging of one document and would not fit the joined rows, where
    // later headers and footers lie in the middle.
    out.SetFixedRows(0);
    out.SetFooterRows(0);
    out.SetPreFooterRows(0);
    out.SetDetailRowsPerPage(0);
    int base = 0;
    for (int di = 0; di < d->report.documents.size(); ++di) {
        const Document& doc = d->report.documents[di];
        const Sheet& s = doc.sheet;
        // The page each row first prints on.
        QHash<int, int> firstPage;
        // A header row is on several pages; the first one is kept, so a page number in it gives
        // the number of that page.
        for (int i = d->docs[di].firstPage; i < d->docs[di].firstPage + d->docs[di].pageCount; ++i)
            for (int r : d->pages[i].rows)
                if (!firstPage.contains(r))
                    firstPage.insert(r, i);
        // The rows must exist before cells, merges and pictures are placed in them.
        out.SetRows(base + s.Rows());
        for (int r = 1; r <= s.Rows(); ++r) {
            if (s.RowHeight(r) != s.DefaultRowHeight())
                out.SetRowHeight(base + r, s.RowHeight(r));
            for (int c = 1; c <= s.Cols(); ++c) {
                Cell cell = s.At(r, c);
                if (!cell.value.isValid() && cell.text.startsWith(QLatin1Char('='))) {
                    const int pi = firstPage.value(r, d->docs[di].firstPage);
                    // The formula text stays in the cell, and the result is stored beside it as
                    // the value.
                    cell.value = d->value(pi, r, c);
                }
                out.SetCell(base + r, c, cell);
            }
        }
        for (const Range& m : s.Merges())
            out.MergeCells(Range(m.row1 + base, m.col1, m.row2 + base, m.col2));
        for (Picture p : s.Pictures()) {
            p.cells.row1 += base;
            p.cells.row2 += base;
            out.AddPicture(p);
        }
        base += s.Rows();
    }
    // Comes last, so that the building steps above do not leave the new sheet marked as modified.
    out.SetModified(false);
    return out;
}

namespace detail {

QPen EdgePen(const Edge& e)
{
    // Widths are in sheet pixels and grow with the painter's scale. An edge without a colour is
    // black.
    QPen pen(e.color.isValid() ? e.color : QColor(Qt::black));
    // A flat cap ends the line at the corner; Qt's default square cap would carry it half a pen
    // width further.
    pen.setCapStyle(Qt::FlatCap);
    switch (e.style) {
    case lsMedium: pen.setWidthF(2); break;
    case lsThick: pen.setWidthF(3); break;
    case lsDot: pen.setWidthF(1); pen.setStyle(Qt::DotLine); break;
    case lsDash: pen.setWidthF(1); pen.setStyle(Qt::DashLine); break;
    case lsDashDot: pen.setWidthF(1); pen.setStyle(Qt::DashDotLine); break;
    case lsDashDotDot: pen.setWidthF(1); pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setWidthF(1); break;
    }
    return pen;
}

} // namespace detail

} // namespace report

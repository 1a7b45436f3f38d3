/*
 * Turns a report sheet into an xlsx workbook through libxlsxwriter, and an xls workbook into a
 * sheet through a separate reader process. On export each cell goes through DisplayText and
 * numberOf, which decide between number, text and blank, while Formats hands out shared cell
 * formats. The workbook is built under a temporary name and takes the target name only once it has
 * been closed without an error. On import the child process prints a framed byte stream, which is
 * checked in full and built into a sheet of its own before the caller's sheet is replaced. Both
 * directions report failure as an Outcome with a readable reason.
 */
#include "platform/report/ExcelFiles.h"
#include "platform/report/Formula.h"
#include "platform/report/TabFormat.h"
#include "platform/report/XlsReader.h"
#include "platform/runtime/Decimals.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <freexl.h>
#include <sys/resource.h>
#include <xlsxwriter.h>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// ---- export ----

uint8_t lxwLine(int style)
{
    // A style without a case here gives no border rather than an error.
    switch (style) {
    case lsThin: return LXW_BORDER_THIN;
    case lsMedium: return LXW_BORDER_MEDIUM;
    case lsThick: return LXW_BORDER_THICK;
    case lsDot: return LXW_BORDER_DOTTED;
    case lsDash: return LXW_BORDER_DASHED;
    case lsDashDot: return LXW_BORDER_DASH_DOT;
    case lsDashDotDot: return LXW_BORDER_DASH_DOT_DOT;
    default: return LXW_BORDER_NONE;
    }
}

// Packs the colour as 0xRRGGBB, so red 255, green 128, blue 0 becomes 0xFF8000. Alpha is dropped.
lxw_color_t lxwColor(const QColor& c)
{
    return (lxw_color_t(c.red()) << 16) | (lxw_color_t(c.green()) << 8) | lxw_color_t(c.blue());
}

// The workbook's number format of a number style ("" = general).
QString numberFormat(int style, int decimals)
{
    // With 2 decimals the styles give "0.00", "0.00%" and "#,##0.00"; with zero or fewer the
    // decimal point is left out as well.
    const QString frac = decimals > 0 ? QStringLiteral(".") + QString(decimals, QLatin1Char('0')) : QString();
    switch (style) {
    case nsNumber: return QStringLiteral("0") + frac;
    case nsPercent: return QStringLiteral("0") + frac + QStringLiteral("%");
    case nsThousands: return QStringLiteral("#,##0") + frac;
    case nsText: return QStringLiteral("@");
    default: return {};
    }
}

// One cell format of the workbook per distinct style and border set.
class Formats {
public:
    // Keeps the workbook pointer and a reference to the sheet, so both must outlive this object.
    // The formats belong to the workbook, which frees them when it is closed; the pointers from
    // get must not be used after that.
    Formats(lxw_workbook* book, const Sheet& sheet) : m_book(book), m_sheet(sheet) {}

    // Looks the style up by its key and builds a format only on the first request. A returned
    // format is shared by the cells with the same key, so changing it afterwards would change them
    // all.
    lxw_format* get(const CellStyle& s, const Borders& b)
    {
        const QString key = keyOf(s, b);
        if (lxw_format* f = m_cache.value(key))
            return f;
        lxw_format* f = workbook_add_format(m_book);
        // An empty font name or a size of zero or less means the sheet's default. The key holds
        // the unset value, not the default, which works because one Formats serves one sheet.
        const QString font = s.fontName.isEmpty() ? m_sheet.DefaultFontName() : s.fontName;
        format_set_font_name(f, font.toUtf8().constData());
        format_set_font_size(f, s.fontSize > 0 ? s.fontSize : m_sheet.DefaultFontSize());
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        // Any other horizontal alignment leaves the format unset, so Excel applies its own rule:
        // numbers to the right, text to the left.
        if (s.hAlign == alNear)
            format_set_align(f, LXW_ALIGN_LEFT);
        else if (s.hAlign == alCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (s.hAlign == alFar)
            format_set_align(f, LXW_ALIGN_RIGHT);
        format_set_align(f, s.vAlign == alNear ? LXW_ALIGN_VERTICAL_TOP
                            : s.vAlign == alFar ? LXW_ALIGN_VERTICAL_BOTTOM
                                                : LXW_ALIGN_VERTICAL_CENTER);
        if (s.wrap)
            format_set_text_wrap(f);
        const QString nf = numberFormat(s.numberStyle, s.decimals);
        if (!nf.isEmpty())
            format_set_num_format(f, nf.toUtf8().constData());
        if (s.textColor.isValid())
            format_set_font_color(f, lxwColor(s.textColor));
        if (s.backColor.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(s.backColor));
        }
        // An edge that is not set leaves the format without that border, and an edge without a
        // valid colour keeps the automatic one.
        auto edge = [f](const Edge& e, void (*setStyle)(lxw_format*, uint8_t), void (*setColor)(lxw_format*, lxw_color_t)) {
            if (!e.IsSet())
                return;
            setStyle(f, lxwLine(e.style));
            if (e.color.isValid())
                setColor(f, lxwColor(e.color));
        };
        edge(b.left, format_set_left, format_set_left_color);
        edge(b.top, format_set_top, format_set_top_color);
        edge(b.right, format_set_right, format_set_right_color);
        edge(b.bottom, format_set_bottom, format_set_bottom_color);
        m_cache.insert(key, f);
        return f;
    }

private:
    // The key must hold every style and border property that get reads. One left out would make
    // two different styles share whichever format was built first.
    static QString keyOf(const CellStyle& s, const Borders& b)
    {
        auto edge = [](const Edge& e) { return QString::number(e.style) + QLatin1Char('/') + e.color.name(); };
        return QStringList{s.fontName, QString::number(s.fontSize), QString::number(int(s.bold)),
                           QString::number(int(s.italic)), QString::number(int(s.underline)),
                           QString::number(s.hAlign), QString::number(s.vAlign), QString::number(int(s.wrap)),
                           QString::number(s.numberStyle), QString::number(s.decimals),
                           s.textColor.isValid() ? s.textColor.name() : QString(),
                           s.backColor.isValid() ? s.backColor.name() : QString(), edge(b.left), edge(b.top),
                           edge(b.right), edge(b.bottom)}
            .join(QLatin1Char('|'));
    }

    lxw_workbook* m_book;
    const Sheet& m_sheet;
    QHash<QString, lxw_format*> m_cache;
};

// The number a shown text stands for under a numeric style, for a cell that
// the workbook should hold as a number.
bool numberOf(const Sheet& sheet, int r, int c, const QString& shown, double& out)
{
    const CellStyle s = sheet.Style(r, c);
    if (s.numberStyle == nsText || shown.isEmpty())
        return false;
    const QVariant v = sheet.CellValue(r, c);
    bool ok = false;
    if (v.isValid() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                        || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Float)) {
        out = v.toDouble(&ok);
        // A style with fixed decimals: the number the sheet shows, rounded as
        // its text is, so that the workbook shows and sums the same figures.
        const int dec = std::clamp(s.decimals, 0, 10);
        // A percentage shows the value times 100, so it needs two more places than its text:
        // 0.12345 with 1 decimal shows as 12.3% and is rounded to 3 places, 0.123.
        if (ok && (s.numberStyle == nsNumber || s.numberStyle == nsThousands))
            out = rt::RoundAway(out, dec);
        else if (ok && s.numberStyle == nsPercent)
            out = rt::RoundAway(out, dec + 2);
        return ok && std::isfinite(out);
    }
    if (s.numberStyle == nsGeneral)
        return false; // a general cell keeps its text as it stands ("001" stays "001")
    // Values not held as one of the number types above are read back from the shown text:
    // "1,234.50" gives 1234.5 and "12.5%" gives 0.125. Text that does not parse after this is
    // written as text.
    QString t = shown;
    t.remove(QLatin1Char(','));
    const bool percent = t.endsWith(QLatin1Char('%'));
    if (percent)
        t.chop(1);
    out = t.toDouble(&ok);
    if (ok && percent)
        out /= 100;
    return ok && std::isfinite(out);
}

// Writes one cell; r and c count from 1 in the sheet and from 0 in the workbook. The number is
// tried first, since a cell that shows digits should still be summable in Excel.
lxw_error writeCell(lxw_worksheet* ws, const Sheet& sheet, Formats& formats, int r, int c)
{
    const Cell& cell = sheet.At(r, c);
    lxw_format* f = formats.get(cell.style, cell.borders);
    const QString shown = DisplayText(sheet, r, c);
    double number = 0;
    if (numberOf(sheet, r, c, shown, number))
        return worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), number, f);
    // An empty cell is still written, because its format carries the borders and the fill.
    if (shown.isEmpty())
        return worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), f);
    return worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), shown.toUtf8().constData(), f);
}

QString lxwReason(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

// Checks the target before anything is created, then fills the sheet, closes the workbook and
// renames the result. Errors while filling do not stop the work; the first one is kept and decides
// the outcome after the close.
Outcome ExportXlsx(const Sheet& sheet, const QString& path, const QString& sheetName)
{
    if (path.trimmed().isEmpty())
        return Outcome::Fail(QStringLiteral("没有指定导出的文件"));
    // These are the limits of an xlsx worksheet. The check also keeps the casts to libxlsxwriter's
    // narrower row and column types below in range.
    if (sheet.Rows() > 1048576 || sheet.Cols() > 16384)
        return Outcome::Fail(QStringLiteral("报表超出了Excel工作表的行列数"));
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return Outcome::Fail(QStringLiteral("导出的文件夹不存在：") + target.absolutePath());
    // Written beside the target first, so that a failure leaves the old file whole.
    const QString temp = target.absoluteFilePath() + QStringLiteral(".part");
    // Clears what an earlier broken export may have left. The temporary file lies in the target's
    // own folder, so the rename at the end stays within one file system.
    QFile::remove(temp);
    lxw_workbook* book = workbook_new(QFile::encodeName(temp).constData());
    if (!book)
        return Outcome::Fail(QStringLiteral("不能创建文件：") + path);
    QString name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    // Excel refuses these characters in a sheet name and allows at most 31 characters. Each is
    // replaced one for one, so cutting afterwards is enough to keep the length.
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        name.replace(bad, QLatin1Char('_'));
    name = name.left(31);
    lxw_worksheet* ws = workbook_add_worksheet(book, name.toUtf8().constData());
    // The library can still refuse the name, for example one that begins with an apostrophe. A
    // null name makes it choose its own default.
    if (!ws)
        ws = workbook_add_worksheet(book, nullptr);
    QString failure;
    // Keeps the first error only, since later ones are often consequences of it.
    auto check = [&failure](lxw_error e) {
        if (e != LXW_NO_ERROR && failure.isEmpty())
            failure = lxwReason(e);
    };
    if (ws) {
        // Lives in this block so that the cached format pointers are gone before workbook_close
        // frees the formats.
        Formats formats(book, sheet);
        for (int c = 1; c <= sheet.Cols(); ++c)
            check(worksheet_set_column_pixels(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), uint32_t(sheet.ColWidth(c)), nullptr));
        for (int r = 1; r <= sheet.Rows(); ++r)
            check(worksheet_set_row_pixels(ws, lxw_row_t(r - 1), uint32_t(sheet.RowHeight(r)), nullptr));
        const QList<Range> merges = sheet.Merges();
        for (int r = 1; r <= sheet.Rows(); ++r)
            for (int c = 1; c <= sheet.Cols(); ++c) {
                // A cell covered by a merge is skipped unless it is the top-left one. That one is
                // written here and again below, after the merge call has overwritten it.
                const Range m = sheet.MergeAt(r, c);
                if (!m.IsSingleCell() && (m.row1 != r || m.col1 != c))
                    continue; // written with its merge
                check(writeCell(ws, sheet, formats, r, c));
            }
        for (const Range& m0 : merges) {
            const Range m = m0.Normalized();
            // A merge needs at least two cells; libxlsxwriter reports an error for a single one,
            // which would fail the whole export.
            if (m.IsSingleCell() || m.IsEmpty())
                continue;
            // The merge keeps the top-left cell's text; the others get its
            // format so that borders and fills run across the whole range.
            const Cell& first = sheet.At(m.row1, m.col1);
            lxw_format* f = formats.get(first.style, first.borders);
            const QString shown = DisplayText(sheet, m.row1, m.col1);
            double number = 0;
            const bool isNumber = numberOf(sheet, m.row1, m.col1, shown, number);
            // Merges with an empty text first and writes the content afterwards. The merge call
            // takes only a string, so a number has to replace it in the top-left cell; the reverse
            // order would wipe the content out.
            check(worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                                        lxw_col_t(m.col2 - 1), "", f));
            if (isNumber)
                check(worksheet_write_number(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), number, f));
            else if (!shown.isEmpty())
                check(worksheet_write_string(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1),
                                             shown.toUtf8().constData(), f));
        }
        // The row numbers are inclusive and count from 0: 2 fixed rows repeat rows 0 to 1 on each
        // printed page.
        if (sheet.FixedRows() > 0)
            worksheet_repeat_rows(ws, 0, lxw_row_t(sheet.FixedRows() - 1));
        const PageSetup page = sheet.Page();
        if (page.landscape)
            worksheet_set_landscape(ws);
        // The library wants inches; dividing by 25.4 converts from millimetres, so 25.4 becomes
        // 1.0.
        worksheet_set_margins(ws, page.marginLeft / 25.4, page.marginRight / 25.4, page.marginTop / 25.4,
                              page.marginBottom / 25.4);
        // Paper names mapped to the paper index that Excel files use. The lookup is exact, and a
        // name not listed leaves the paper setting untouched.
        static const QHash<QString, uint8_t> papers = {{QStringLiteral("Letter"), 1}, {QStringLiteral("Legal"), 5},
                                                       {QStringLiteral("A3"), 8},     {QStringLiteral("A4"), 9},
                                                       {QStringLiteral("A5"), 11},    {QStringLiteral("B5"), 13}};
        if (papers.contains(page.paper))
            worksheet_set_paper(ws, papers.value(page.paper));
    } else {
        failure = QStringLiteral("不能创建工作表");
    }
    // Called on failure too, since closing is what frees the workbook as well as what writes the
    // file. An error from the close counts only if none came before it.
    const lxw_error closed = workbook_close(book);
    if (failure.isEmpty() && closed != LXW_NO_ERROR)
        failure = lxwReason(closed);
    if (!failure.isEmpty()) {
        QFile::remove(temp);
        return Outcome::Fail(QStringLiteral("导出Excel文件出错：") + failure);
    }
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(temp);
        return Outcome::Fail(QStringLiteral("文件正在使用，不能覆盖：") + path);
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return Outcome::Fail(QStringLiteral("不能写入文件：") + path);
    }
    return Outcome::Ok();
}

// Goes through the sheet version, so a printout gets the same checks, number handling and file
// replacement.
Outcome ExportXlsx(const Printout& printout, const QString& path, const QString& sheetName)
{
    return ExportXlsx(printout.ExportSheet(), path, sheetName);
}

// ---- import ----

namespace {

// The code comes from the reader process as a plain number. Codes without a text of their own are
// shown by number, so that they can still be told apart.
QString freexlReason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("文件不存在或不能读取");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_CRAFTED_FILE: return QStringLiteral("Excel文件已损坏");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("内存不够");
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX: return QStringLiteral("Excel文件中没有工作表");
    default: return QStringLiteral("错误号") + QString::number(code);
    }
}

// Reads the frames one after another, every read checked against the end.
class FrameReader {
public:
    // Keeps a reference to the bytes, not a copy, so the array must outlive the reader.
    explicit FrameReader(const QByteArray& b) : m_b(b) {}
    bool byte(char& c)
    {
        if (m_at >= m_b.size())
            return false;
        c = m_b[m_at++];
        return true;
    }
    // Reads four bytes, lowest first: 01 02 00 00 gives 513. When fewer than four are left it
    // fails without moving or touching v.
    bool u32(quint32& v)
    {
        if (m_b.size() - m_at < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(m_b[m_at + i])) << (8 * i);
        m_at += 4;
        return true;
    }
    bool bytes(quint32 n, QByteArray& out)
    {
        // Compared in 64 bits before anything is copied, so a length up to the full 32-bit range
        // cannot wrap or reach past the end.
        if (quint64(m_b.size() - m_at) < n)
            return false;
        out = m_b.mid(m_at, qsizetype(n));
        m_at += qsizetype(n);
        return true;
    }
    bool atEnd() const { return m_at == m_b.size(); }
    qsizetype at() const { return m_at; }
    // Moves without a check, so the caller must already know that n bytes are there, as after
    // startsWith.
    void skip(qsizetype n) { m_at += n; }

private:
    const QByteArray& m_b;
    qsizetype m_at = 0;
};

// Where the reader program is: beside the running program (bin/ when it is
// installed, build/program/ when built), else in the build's program folder
// (the tests run from their own folders).
QString readerProgram()
{
    const QString name = QStringLiteral("velbo-xlsread");
    // Resolving the link gives the folder of the running executable itself, whatever the working
    // directory is. The folders are tried in order and the first executable file wins; an empty
    // result means none was found.
    QStringList folders{QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()};
#ifdef VELBO_BUILD_PROGRAM_DIR
    folders << QStringLiteral(VELBO_BUILD_PROGRAM_DIR);
#endif
    for (const QString& folder : folders) {
        const QFileInfo fi(QDir(folder).filePath(name));
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return {};
}

} // namespace

// Accepts exactly one of two streams after the start mark: a failure (F with a code, or B with two
// sizes) or a table (D with rows, columns and cell count, then that many C frames), each closed by
// E with nothing behind it. Until Restore is called the caller's sheet is untouched, so a stream
// broken in the middle leaves it as it was.
Outcome SheetFromXlsFrames(const QByteArray& frames, Sheet& sheet)
{
    const QString garbage = QStringLiteral("读取程序的结果不对");
    const QByteArray start(xls::kFrameStart);
    if (!frames.startsWith(start))
        return Outcome::Fail(garbage);
    FrameReader in(frames);
    in.skip(start.size());
    char kind = 0;
    if (!in.byte(kind))
        return Outcome::Fail(garbage);
    if (kind == 'F' || kind == 'B') {
        quint32 a = 0, b = 0;
        char e = 0;
        // B carries a second number and F does not. Requiring E as the very last byte tells a
        // complete message from one that was cut off.
        if (!in.u32(a) || (kind == 'B' && !in.u32(b)) || !in.byte(e) || e != 'E' || !in.atEnd())
            return Outcome::Fail(garbage);
        if (kind == 'F')
            return Outcome::Fail(freexlReason(int(a)));
        return Outcome::Fail(SheetSizeFault(a, b));
    }
    quint32 rows = 0, cols = 0, count = 0;
    if (kind != 'D' || !in.u32(rows) || !in.u32(cols) || !in.u32(count))
        return Outcome::Fail(garbage);
    // 65536 rows by 256 columns is the size of an xls worksheet. The product is taken in 64 bits,
    // and a table with no rows or no columns can announce no cells.
    if (rows > 65536 || cols > 256 || quint64(count) > quint64(rows) * cols)
        return Outcome::Fail(garbage);
    if (const QString big = SheetSizeFault(rows, cols); !big.isEmpty())
        return Outcome::Fail(big);
    // Each cell takes at least 13 bytes of frames: a count beyond them is a lie.
    if (quint64(count) * 13 > quint64(frames.size() - in.at()))
        return Outcome::Fail(garbage);
    // An empty worksheet becomes a sheet of one row and one column.
    Sheet out(int(qMax(1u, rows)), int(qMax(1u, cols)));
    for (quint32 i = 0; i < count; ++i) {
        quint32 r = 0, c = 0, len = 0;
        QByteArray text;
        if (!in.byte(kind) || kind != 'C' || !in.u32(r) || !in.u32(c) || !in.u32(len) || !in.bytes(len, text))
            return Outcome::Fail(garbage);
        // Positions count from 1 and must lie within the announced size. Empty cells have no
        // frame, so a length of zero is an error.
        if (r < 1 || r > rows || c < 1 || c > cols || len == 0)
            return Outcome::Fail(garbage);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString value = utf8.decode(text);
        // Bytes that are not UTF-8 fail the import instead of entering the sheet as replacement
        // characters.
        if (utf8.hasError())
            return Outcome::Fail(garbage);
        out.SetCellText(int(r), int(c), value);
    }
    if (!in.byte(kind) || kind != 'E' || !in.atEnd())
        return Outcome::Fail(garbage);
    // Through the template text, so that the sheet's owner hears of the
    // replacement as after an open (its change callback stays).
    if (!sheet.Restore(ToTabText(out)))
        return Outcome::Fail(garbage);
    // Done after the replacement, so that a freshly imported sheet ends up unmodified.
    sheet.SetModified(false);
    return Outcome::Ok();
}

Outcome ImportXls(const QString& path, Sheet& sheet)
{
    return ImportXls(path, sheet, XlsReaderLimits());
}

// Runs the reader on the file, collects its output and hands it to SheetFromXlsFrames. It blocks
// the calling thread until the child ends or a limit stops it. An empty limits.program means the
// reader is searched for by readerProgram.
Outcome ImportXls(const QString& path, Sheet& sheet, const XlsReaderLimits& limits)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return Outcome::Fail(QStringLiteral("文件不存在：") + path);
    const QString refusal = QStringLiteral("文件[%1]不是可以读取的Excel文件").arg(file.fileName());
    const QString reader = limits.program.isEmpty() ? readerProgram() : limits.program;
    if (reader.isEmpty())
        return Outcome::Fail(refusal + QStringLiteral("：找不到读取程序velbo-xlsread"));

    // The workbook is read in a child with limits: whatever the file does to
    // the reader, this process only sees frames, or none.
    QProcess child;
    child.setProgram(reader);
    child.setArguments({file.absoluteFilePath(), QString::number(MaxSheetCells)});
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    // Floors for the limits: at least 16 MiB of memory and one second, so that zero or negative
    // settings do not stop the reader from starting.
    const rlim_t memoryBytes = rlim_t(qMax<qint64>(limits.memoryBytes, 16 * 1024 * 1024));
    const rlim_t cpuSeconds = rlim_t(qMax(limits.seconds, 1));
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed. The
    // values are therefore worked out beforehand and captured by copy, and the body should stay
    // limited to plain system calls. The limits survive the exec; the file size limit of zero
    // stops writes to files but not to the output pipe.
    child.setChildProcessModifier([memoryBytes, cpuSeconds] {
        const rlimit memory{memoryBytes, memoryBytes};
        const rlimit cpu{cpuSeconds, cpuSeconds};
        const rlimit none{0, 0};
        setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &none);
    });
    child.start();
    if (!child.waitForStarted(5000))
        return Outcome::Fail(refusal);
    QElapsedTimer clock;
    clock.start();
    QByteArray frames;
    // Waits in steps of at most 50 ms so that output is collected while the child runs and both
    // limits are tested on each turn. Wall time is measured here because the CPU limit does not
    // count time the child spends sleeping or waiting.
    while (child.state() != QProcess::NotRunning) {
        child.waitForFinished(50);
        frames += child.readAllStandardOutput();
        if (frames.size() > limits.outputBytes || clock.elapsed() > qint64(qMax(limits.seconds, 1)) * 1000) {
            child.kill();
            child.waitForFinished(2000);
            return Outcome::Fail(refusal);
        }
    }
    // Picks up what arrived between the last read and the end of the child.
    frames += child.readAllStandardOutput();
    // A child ended by a signal, as when it exceeds its CPU limit, does not count as a normal
    // exit, and its output is dropped unread.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return Outcome::Fail(refusal);
    const Outcome read = SheetFromXlsFrames(frames, sheet);
    // A reason that begins with these words is about the size of the table, so it gets only the
    // file name in front. Others follow the general refusal. The choice hangs on the wording, so a
    // change to the size message must be made here too.
    if (!read)
        return Outcome::Fail(read.reason.startsWith(QStringLiteral("表格太大"))
                                 ? QStringLiteral("文件[%1]的").arg(file.fileName()) + read.reason
                                 : refusal + QStringLiteral("：") + read.reason);
    return read;
}

// Gives the path with its last suffix replaced by .tab, in the same folder: "a/b.v2.xls" becomes
// "a/b.v2.tab". A path already ending in .tab, in any letter case, and an empty path come back
// unchanged. No file is touched.
QString TemplateSavePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo fi(path);
    if (fi.suffix().compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0)
        return path;
    return QDir(fi.path()).filePath(fi.completeBaseName() + QStringLiteral(".tab"));
}

} // namespace report

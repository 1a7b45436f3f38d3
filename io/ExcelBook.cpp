/*
 * Holds a workbook in memory as sparse maps of cells per sheet and reads or writes it as a whole.
 * OpenExcelBook loads the cell values of an existing file through SheetReader, or starts a book
 * with one sheet; sizes, styles and merges begin empty either way. The other calls work on those
 * maps, with sheets, rows and columns counted from 1, and changes are flagged so that CloseExcel
 * knows whether to save. SaveAs builds a new xlsx file with libxlsxwriter from the maps. On a
 * closed book or a bad address, readers return an empty value or zero and writers do nothing.
 */
#include "io/ExcelBook.h"
#include "io/SheetSource.h"
#include "platform/report/XlsxLibrary.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <xlsxwriter.h>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace io {

namespace {

// The limits of an xlsx sheet; the last column, 16384, is XFD.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
// Sizes come in and go out multiplied by this: setters divide by it before storing, and getters
// multiply again, so a caller gets back what it set.
constexpr double kTwipsPerPixel = 15;

bool validRow(int row) { return row >= 1 && row <= kMaxRows; }
bool validCol(int col) { return col >= 1 && col <= kMaxCols; }

// The standard palette of colour indexes 1…56.
constexpr int kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080,
    0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
    0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF,
    0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00,
    0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399,
    0x333333};

// The rows and columns of a rectangle given in either order, clipped to the
// sheet; false when nothing of it lies on the sheet.
bool rectangle(int& r1, int& c1, int& r2, int& c2)
{
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    // All four bounds must lie on the sheet; rows 0 to 5 are refused as a whole, not cut down to 1
    // to 5. The arguments may already have been swapped when false comes back.
    if (!validRow(r1) || !validCol(c1) || !validRow(r2) || !validCol(c2))
        return false;
    return true;
}

QString prefixed(const QString& name)
{
    // The prefix is recognised in any case and not doubled: "total" becomes "NAMEtotal", while
    // "Name1" stays as it is.
    return name.left(4).toUpper() == QLatin1String("NAME") ? name : QStringLiteral("NAME") + name;
}

} // namespace

QString ColumnLetters(int column)
{
    if (!validCol(column))
        return {};
    QString out;
    // Letters have no zero digit, hence the minus one in both steps. Column 28 gives rest 1, "B",
    // then column 1 gives "A", so "AB"; column 26 gives "Z" and ends there.
    while (column > 0) {
        const int rest = (column - 1) % 26;
        out.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return out;
}

int ColumnNumber(QStringView letters)
{
    // Three letters at most keep n small: the largest, ZZZ, is 18278, which the limit at the end
    // then refuses.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return 0;
        // "AB" is 1 * 26 + 2 = 28. "XFD" comes to 16384 and passes; "XFE" is one more and gives 0,
        // the answer for anything that is no column.
        n = n * 26 + int(c - u'A' + 1);
    }
    return n <= kMaxCols ? n : 0;
}

bool ParseCellAddress(QStringView address, int* column, int* row)
{
    // Reads an optional $, letters, an optional $ and digits to the end: "$AB$12" is column 28,
    // row 12. The outputs are written only on success, and either pointer may be null.
    qsizetype i = 0;
    if (i < address.size() && address[i] == u'$')
        ++i;
    const qsizetype lettersAt = i;
    // Only ASCII letters count, so full-width ones end the scan and the address is refused.
    while (i < address.size() && address[i].isLetter() && address[i].unicode() < 128)
        ++i;
    const int col = ColumnNumber(address.mid(lettersAt, i - lettersAt));
    if (i < address.size() && address[i] == u'$')
        ++i;
    // Letters without a row number, such as "AB", are no address.
    if (col == 0 || i >= address.size())
        return false;
    qint64 r = 0;
    for (; i < address.size(); ++i) {
        // Stopping once r has passed the row limit keeps a long run of digits from overflowing; r
        // stays small enough for the cast to int below.
        if (!address[i].isDigit() || address[i].unicode() >= 128 || r > kMaxRows)
            return false;
        r = r * 10 + (address[i].unicode() - u'0');
    }
    if (!validRow(int(r)))
        return false;
    if (column)
        *column = col;
    if (row)
        *row = int(r);
    return true;
}

// Black is 0x000000, so callers must test for >= 0 and not for nonzero; -1 means no such colour.
int ExcelColorRgb(int colorIndex) { return colorIndex >= 1 && colorIndex <= 56 ? kPalette[colorIndex - 1] : -1; }

ExcelBook::ExcelBook() = default;
ExcelBook::~ExcelBook() = default;

// All earlier content is dropped first, without saving, even if the new file then fails to load.
// The second argument is not used.
bool ExcelBook::OpenExcelBook(const QString& fileName, bool)
{
    m_sheets.clear();
    m_cellNames.clear();
    m_file = fileName;
    m_error.clear();
    m_modified = false;
    m_open = false;
    // m_modified stays false here, so a new book closed without a change leaves no file behind.
    if (!QFileInfo::exists(fileName)) {
        // A new book: the first write makes the file.
        m_sheets.push_back(Sheet{});
        m_sheets.back().name = QStringLiteral("Sheet1");
        m_open = true;
        return true;
    }
    const SourceKind kind = SourceKindOfFile(fileName);
    QStringList names;
    // m_open is still false on this return, so the book answers as closed and m_error holds the
    // reason.
    if (Result r = ListSheets(fileName, kind, &names); !r) {
        m_error = r.reason;
        return false;
    }
    for (const QString& name : std::as_const(names)) {
        Sheet sheet;
        sheet.name = name;
        SheetReader reader;
        if (Result r = reader.Open(fileName, kind, name); !r) {
            m_error = r.reason;
            m_sheets.clear();
            return false;
        }
        QVector<QVariant> cells;
        while (reader.Next(&cells)) {
            // Cells are filed under the row number the reader reports, not a running count, so
            // skipped rows stay gaps. cells[0] belongs to column 1, and null values get no entry.
            const int row = int(reader.SourceRow());
            for (int c = 0; c < cells.size(); ++c)
                if (!cells[c].isNull())
                    sheet.rows[row][c + 1].value = cells[c];
        }
        // The loop ends on a failure as well as at the end of the sheet; this tells the two apart,
        // and a half-read book is not kept.
        if (Result r = reader.Error(); !r) {
            m_error = r.reason;
            m_sheets.clear();
            return false;
        }
        m_sheets.push_back(std::move(sheet));
    }
    m_open = true;
    return true;
}

Result ExcelBook::CloseExcel(bool saveBooks)
{
    Result r = Result::Ok();
    // The content is dropped below even when this save fails, so the returned result is the
    // caller's only sign that the changes are lost.
    if (m_open && saveBooks && m_modified)
        r = SaveAs(m_file);
    m_open = false;
    m_sheets.clear();
    m_cellNames.clear();
    m_modified = false;
    return r;
}

Result ExcelBook::SaveAs(const QString& path)
{
    // Only xlsx can be written. A book loaded from a file with another suffix needs a new path
    // here; CloseExcel on it, with changes to save, returns this failure.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        return Result::Fail(QStringLiteral("只能保存为.xlsx文件：") + path);
    if (!rpt::LoadXlsxLibrary())
        return Result::Fail(rpt::XlsxLibraryError());
    const QString target = QFileInfo(path).absoluteFilePath();
    // The part file stands in the same folder as the target, so the final rename stays within one
    // file system.
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook_options options{};
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
    if (!book)
        return Result::Fail(QStringLiteral("不能创建文件：") + path);

    QString failure;
    // Keeps the first error and lets the writing go on, because the workbook must be closed in any
    // case.
    auto check = [&failure](lxw_error e) {
        if (e != LXW_NO_ERROR && failure.isEmpty())
            failure = QString::fromUtf8(lxw_strerror(e));
    };
    // One format per style and kind of value (0 plain, 1 date, 2 date-time, 3 time).
    std::map<std::pair<Style, int>, lxw_format*> formats;
    auto formatOf = [&](const Style& s, int kind) -> lxw_format* {
        // A null format means the default one. The others belong to the workbook, which frees them
        // on closing, so the map must not be used after that.
        if (s == Style{} && kind == 0)
            return nullptr;
        // Cells of equal style and kind share one format object, which keeps the file's style
        // table short.
        auto it = formats.find({s, kind});
        if (it != formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(book);
        if (const int rgb = ExcelColorRgb(s.fill); rgb >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(rgb));
        }
        if (s.alignment != 0) {
            // 1 is left and 4 is centre; any other nonzero value is right. 0 leaves both
            // directions at their defaults.
            format_set_align(f, s.alignment == 1 ? LXW_ALIGN_LEFT : s.alignment == 4 ? LXW_ALIGN_CENTER : LXW_ALIGN_RIGHT);
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        }
        if (s.wrap)
            format_set_text_wrap(f);
        if (kind == 1)
            format_set_num_format(f, "yyyy-mm-dd");
        else if (kind == 2)
            format_set_num_format(f, "yyyy-mm-dd hh:mm:ss");
        else if (kind == 3)
            format_set_num_format(f, "hh:mm:ss");
        formats[{s, kind}] = f;
        return f;
    };

    for (const Sheet& sheet : m_sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        if (!ws) {
            failure = QStringLiteral("不能创建工作表[%1]").arg(sheet.name);
            // Leaves the loop and not the method, so that workbook_close below still runs and
            // frees the book.
            break;
        }
        for (auto it = sheet.columnWidths.cbegin(); it != sheet.columnWidths.cend(); ++it) {
            const double chars = it.value();
            // Seven pixels per character plus five of padding: 10 characters give 75 pixels. Below
            // one character the width shrinks in proportion, 0.5 giving 6, so that 0 gives 0.
            const auto pixels = std::uint32_t(chars < 1 ? std::lround(chars * 12) : std::lround(chars * 7 + 5));
            check(worksheet_set_column_pixels(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), pixels, nullptr));
        }
        // Heights are kept in points and written in pixels at 96 to the inch: 15 points become 20
        // pixels. Row and column numbers drop by one here because the library counts from 0.
        for (auto it = sheet.rowHeights.cbegin(); it != sheet.rowHeights.cend(); ++it)
            check(worksheet_set_row_pixels(ws, lxw_row_t(it.key() - 1), std::uint32_t(std::lround(it.value() * 96 / 72)),
                                           nullptr));
        if (sheet.margins.set)
            worksheet_set_margins(ws, sheet.margins.left, sheet.margins.right, sheet.margins.top, sheet.margins.bottom);
        // Merges must come before the cells: worksheet_merge_range writes an empty text into the
        // first cell, and the cell loop then puts the real value over it. The other order would
        // wipe that value.
        for (const Merge& m : sheet.merges) {
            const Cell* first = nullptr;
            if (auto r = sheet.rows.find(m.row1); r != sheet.rows.end())
                if (auto c = r->second.find(m.col1); c != r->second.end())
                    first = &c->second;
            check(worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                                        lxw_col_t(m.col2 - 1), "", formatOf(first ? first->style : Style{}, 0)));
        }
        for (const auto& [row, cells] : sheet.rows) {
            for (const auto& [col, cell] : cells) {
                const lxw_row_t r = lxw_row_t(row - 1);
                const lxw_col_t c = lxw_col_t(col - 1);
                const QVariant& v = cell.value;
                switch (v.typeId()) {
                case QMetaType::UnknownType:
                    // An entry without value or style adds nothing to the file; one with a style
                    // is written blank so that its fill or alignment shows.
                    if (!(cell.style == Style{}))
                        check(worksheet_write_blank(ws, r, c, formatOf(cell.style, 0)));
                    break;
                case QMetaType::Bool:
                    check(worksheet_write_boolean(ws, r, c, v.toBool(), formatOf(cell.style, 0)));
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Double:
                case QMetaType::Float:
                    // All number types go out as double, the one number form the library's call
                    // takes.
                    check(worksheet_write_number(ws, r, c, v.toDouble(), formatOf(cell.style, 0)));
                    break;
                case QMetaType::QDate: {
                    const QDate d = v.toDate();
                    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                    check(worksheet_write_datetime(ws, r, c, &dt, formatOf(cell.style, 1)));
                    break;
                }
                case QMetaType::QDateTime: {
                    const QDateTime t = v.toDateTime();
                    // Whole seconds are written; milliseconds are dropped.
                    lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                    t.time().minute(), double(t.time().second())};
                    check(worksheet_write_datetime(ws, r, c, &dt, formatOf(cell.style, 2)));
                    break;
                }
                case QMetaType::QTime: {
                    const QTime t = v.toTime();
                    // A zero date makes the library store the time alone, as a fraction of a day;
                    // 12:00 becomes 0.5.
                    lxw_datetime dt{0, 0, 0, t.hour(), t.minute(), double(t.second())};
                    check(worksheet_write_datetime(ws, r, c, &dt, formatOf(cell.style, 3)));
                    break;
                }
                default: {
                    // Types not handled above are written as their text. An empty text becomes a
                    // blank cell, which keeps its format if it has one.
                    const QString s = v.toString();
                    if (s.isEmpty())
                        check(worksheet_write_blank(ws, r, c, formatOf(cell.style, 0)));
                    else
                        check(worksheet_write_string(ws, r, c, s.toUtf8().constData(), formatOf(cell.style, 0)));
                    break;
                }
                }
            }
        }
    }
    // Closing is what writes the file and frees the workbook with its sheets and formats, so it
    // runs after earlier errors too and its own error is checked.
    check(workbook_close(book));
    // The target is not touched until the part file is complete, so after a failed write it still
    // holds its former content.
    if (failure.isEmpty() && std::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        failure = QString::fromLocal8Bit(std::strerror(errno));
    if (!failure.isEmpty()) {
        QFile::remove(temp);
        return Result::Fail(QStringLiteral("文件[%1]写不成：%2").arg(QFileInfo(path).fileName(), failure));
    }
    // From now on the book belongs to this path, and a later CloseExcel saves there.
    m_file = path;
    m_modified = false;
    return Result::Ok();
}

// ---- sheets -------------------------------------------------------------

int ExcelBook::SheetCount() const { return m_open ? int(m_sheets.size()) : 0; }

QString ExcelBook::SheetName(int sheet) const
{
    const Sheet* s = sheetAt(sheet);
    return s ? s->name : QString();
}

bool ExcelBook::validName(const QString& name) const
{
    // These are the spreadsheet's own rules for sheet names: 1 to 31 characters, no apostrophe at
    // either end, none of the characters below, and no second sheet of that name in any case.
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (QChar c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            return false;
    for (const Sheet& s : m_sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void ExcelBook::AddSheet(const QString& name)
{
    if (!m_open)
        return;
    Sheet sheet;
    if (validName(name)) {
        sheet.name = name;
    } else {
        // Ends after finitely many tries, as there are only so many sheets to collide with. With
        // one sheet named "Sheet1", the first try is "Sheet2".
        for (int n = int(m_sheets.size()) + 1;; ++n) {
            const QString tryName = QStringLiteral("Sheet%1").arg(n);
            if (validName(tryName)) {
                sheet.name = tryName;
                break;
            }
        }
    }
    // The new sheet goes to the front and becomes number 1, so sheet numbers a caller holds from
    // before move up by one.
    m_sheets.insert(m_sheets.begin(), std::move(sheet));
    // The cell names follow their sheets.
    for (CellName& at : m_cellNames)
        ++at.sheet;
    touch();
}

ExcelBook::Sheet* ExcelBook::sheetAt(int sheet)
{
    // The pointer stays good only until sheets are added or the book is closed or opened again.
    return m_open && sheet >= 1 && sheet <= int(m_sheets.size()) ? &m_sheets[std::size_t(sheet - 1)] : nullptr;
}

const ExcelBook::Sheet* ExcelBook::sheetAt(int sheet) const
{
    return m_open && sheet >= 1 && sheet <= int(m_sheets.size()) ? &m_sheets[std::size_t(sheet - 1)] : nullptr;
}

ExcelBook::Cell* ExcelBook::cellAt(int sheet, int row, int column)
{
    Sheet* s = sheetAt(sheet);
    if (!s || !validRow(row) || !validCol(column))
        return nullptr;
    // Creates the cell when it does not exist, so this version is for writing; the const one below
    // only looks and returns null.
    return &s->rows[row][column];
}

const ExcelBook::Cell* ExcelBook::cellAt(int sheet, int row, int column) const
{
    const Sheet* s = sheetAt(sheet);
    if (!s)
        return nullptr;
    auto r = s->rows.find(row);
    if (r == s->rows.end())
        return nullptr;
    auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

// ---- cells ----------------------------------------------------------------

int ExcelBook::keyColumn(int sheet, const QString& key) const
{
    const Sheet* s = sheetAt(sheet);
    if (!s || key.isEmpty())
        return 0;
    // Names are stored in upper case, which makes the lookup independent of case. Given column
    // names come first, then cell names, then addresses and plain letters.
    const QString upper = key.toUpper();
    if (auto it = s->columnNames.constFind(upper); it != s->columnNames.constEnd())
        return it.value();
    // A cell name refers to its cell, whatever the sheet asked.
    if (auto it = m_cellNames.constFind(upper); it != m_cellNames.constEnd())
        return it.value().column;
    int col = 0;
    if (ParseCellAddress(key, &col, nullptr))
        return col;
    // A column range "C:C" or letters alone.
    const qsizetype colon = key.indexOf(u':');
    // "C", "C:C" and "C:F" all give 3: only the part before the colon counts. Anything unreadable
    // gives 0, which callers take as no column.
    return ColumnNumber(colon < 0 ? QStringView(key) : QStringView(key).left(colon));
}

QVariant ExcelBook::GetCell(int sheet, int row, const QString& columnLetters) const
{
    // Bad letters become column 0, which holds no cell, so the result is an empty value.
    return GetCellByColumn(sheet, row, ColumnNumber(columnLetters));
}

QVariant ExcelBook::GetCellByColumn(int sheet, int row, int column) const
{
    const Cell* c = cellAt(sheet, row, column);
    return c ? c->value : QVariant();
}

QVariant ExcelBook::GetCellByKey(int sheet, const QString& key, int row) const
{
    const int col = keyColumn(sheet, key);
    return col ? GetCellByColumn(sheet, row, col) : QVariant();
}

int ExcelBook::GetColumnByKey(int sheet, const QString& key) const { return keyColumn(sheet, key); }

QVariant ExcelBook::GetCellValue(int sheet, int rowStart, int columnStart, int columnEnd, int rowEnd) const
{
    // The end column comes before the end row in the argument list, unlike in SetCellText.
    int r1 = rowStart, c1 = columnStart, r2 = rowEnd, c2 = columnEnd;
    if (!sheetAt(sheet) || !rectangle(r1, c1, r2, c2))
        return {};
    // One cell is returned as its bare value; a larger range as a list of rows, each a list of
    // values from left to right, with empty values for gaps.
    if (r1 == r2 && c1 == c2)
        return GetCellByColumn(sheet, r1, c1);
    // A range so large that its array could not be held is refused.
    if (qint64(r2 - r1 + 1) * (c2 - c1 + 1) > 4'000'000)
        return {};
    QVariantList rows;
    for (int r = r1; r <= r2; ++r) {
        QVariantList row;
        for (int c = c1; c <= c2; ++c)
            row << GetCellByColumn(sheet, r, c);
        rows << QVariant(row);
    }
    return rows;
}

QVariant ExcelBook::GetCellByName(int sheet, const QString& name) const
{
    if (!sheetAt(sheet))
        return {};
    // "total" and "NAMETotal" find the same entry. The sheet argument only has to exist; the cell
    // is read from the sheet the name was given on.
    auto it = m_cellNames.constFind(prefixed(name).toUpper());
    if (it == m_cellNames.constEnd())
        return {};
    // The name is the book's; its cell stands on the sheet it was given on.
    return GetCellByColumn(it.value().sheet, it.value().row, it.value().column);
}

QString ExcelBook::GetCellName(int sheet, const QString& columnLetters, int row) const
{
    const int col = ColumnNumber(columnLetters);
    // Searches all names, which are filed by name and not by position. The name comes back without
    // its NAME prefix.
    for (const CellName& n : m_cellNames)
        if (n.sheet == sheet && n.row == row && n.column == col)
            return n.name;
    return {};
}

void ExcelBook::WriteToCell(const QVariant& value, int sheet, const QString& columnLetters, int row, int alignment,
                            bool wordWrap)
{
    WriteToCellByColumn(value, sheet, ColumnNumber(columnLetters), row, alignment, wordWrap);
}

void ExcelBook::WriteToCellByColumn(const QVariant& value, int sheet, int column, int row, int alignment,
                                    bool wordWrap)
{
    Cell* c = cellAt(sheet, row, column);
    if (!c)
        return;
    // Value, alignment and wrap are all replaced, while a fill set earlier stays.
    c->value = value;
    // Anything but 1 or 4 is stored as 7, right aligned, so a cell written through here never
    // keeps the 0 of a plain cell.
    c->style.alignment = alignment == 1 ? 1 : alignment == 4 ? 4 : 7;
    c->style.wrap = wordWrap;
    touch();
}

void ExcelBook::WriteToCellByKey(const QVariant& value, int sheet, const QString& key, int row, int alignment,
                                 bool wordWrap)
{
    // An unknown key gives column 0 and nothing is written.
    if (const int col = keyColumn(sheet, key))
        WriteToCellByColumn(value, sheet, col, row, alignment, wordWrap);
}

void ExcelBook::WriteToHead(const QVariant& name, int sheet, const QString& columnLetters)
{
    Sheet* s = sheetAt(sheet);
    const int col = ColumnNumber(columnLetters);
    const QString text = name.toString().trimmed();
    // A name that reads as a cell address or column letters would hide them.
    if (!s || !col || text.isEmpty() || ParseCellAddress(text, nullptr, nullptr) || ColumnNumber(text))
        return;
    s->columnNames[text.toUpper()] = col;
    touch();
}

void ExcelBook::WriteCellName(const QVariant& name, int sheet, const QString& columnLetters, int row)
{
    const int col = ColumnNumber(columnLetters);
    const QString text = name.toString().trimmed();
    if (!sheetAt(sheet) || !col || !validRow(row) || text.isEmpty())
        return;
    // A name names one cell: giving it again moves it.
    QString given = text.left(4).toUpper() == QLatin1String("NAME") ? text.mid(4) : text;
    // The key has the prefix and upper case, while the name is kept as written without the prefix:
    // "NAMETotal" is filed as "NAMETOTAL" and remembered as "Total".
    m_cellNames[(QStringLiteral("NAME") + given).toUpper()] = {sheet, row, col, given};
    touch();
}

void ExcelBook::SetCell(int sheet, const QString& row, int column, const QVariant& data)
{
    bool ok = false;
    // The row comes as text; one that is no whole number is ignored. Only the value changes, and
    // the cell's style is kept.
    const int r = row.trimmed().toInt(&ok);
    if (!ok)
        return;
    if (Cell* c = cellAt(sheet, r, column)) {
        c->value = data;
        touch();
    }
}

void ExcelBook::SetCellText(int sheet, int rowStart, int columnStart, int rowEnd, int columnEnd, const QVariant& data)
{
    int r1 = rowStart, c1 = columnStart, r2 = rowEnd, c2 = columnEnd;
    // The limit holds here because a cell is created for every position: 2000 by 2000 is just
    // allowed. Passing it also guarantees that cellAt below returns no null.
    if (!sheetAt(sheet) || !rectangle(r1, c1, r2, c2) || qint64(r2 - r1 + 1) * (c2 - c1 + 1) > 4'000'000)
        return;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            cellAt(sheet, r, c)->value = data;
    touch();
}

// ---- sizes and formats ----------------------------------------------------------

void ExcelBook::SetRowHeight(int sheet, int rowStart, int rowEnd, double heightTwips)
{
    Sheet* s = sheetAt(sheet);
    if (rowStart > rowEnd)
        std::swap(rowStart, rowEnd);
    // Heights of 0 to 409 points, as a sheet takes them.
    const double points = heightTwips / kTwipsPerPixel;
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!s || !validRow(rowStart) || !validRow(rowEnd) || !(points >= 0 && points <= 409))
        return;
    for (int r = rowStart; r <= rowEnd; ++r)
        s->rowHeights[r] = points;
    touch();
}

double ExcelBook::GetRowHeight(int sheet, int row) const
{
    const Sheet* s = sheetAt(sheet);
    // A row without a height of its own gives 0, not the sheet's default height.
    return s ? s->rowHeights.value(row, 0) * kTwipsPerPixel : 0;
}

void ExcelBook::SetColumnWidth(int sheet, const QString& columnStart, const QString& columnEnd, double widthTwips)
{
    SetColumnWidthByColumn(sheet, ColumnNumber(columnStart), ColumnNumber(columnEnd), widthTwips);
}

void ExcelBook::SetColumnWidthByColumn(int sheet, int columnStart, int columnEnd, double widthTwips)
{
    Sheet* s = sheetAt(sheet);
    if (columnStart > columnEnd)
        std::swap(columnStart, columnEnd);
    // A width of 1200 is stored as 80; more than 255 is refused, the widest a column can be.
    const double chars = widthTwips / kTwipsPerPixel;
    if (!s || !validCol(columnStart) || !validCol(columnEnd) || !(chars >= 0 && chars <= 255))
        return;
    for (int c = columnStart; c <= columnEnd; ++c)
        s->columnWidths[c] = chars;
    touch();
}

double ExcelBook::GetColumnWidth(int sheet, const QString& column) const
{
    return GetColumnWidthByColumn(sheet, ColumnNumber(column));
}

double ExcelBook::GetColumnWidthByColumn(int sheet, int column) const
{
    const Sheet* s = sheetAt(sheet);
    return s ? s->columnWidths.value(column, 0) * kTwipsPerPixel : 0;
}

void ExcelBook::SetCellColorEx(int sheet, int rowStart, int columnStart, int rowEnd, int columnEnd, int colorIndex)
{
    int r1 = rowStart, c1 = columnStart, r2 = rowEnd, c2 = columnEnd;
    if (!sheetAt(sheet) || !rectangle(r1, c1, r2, c2))
        return;
    // -4142 marks a cell without fill. It lies outside the palette, so SaveAs sets no pattern for
    // it; any index outside 1 to 56 ends up here and clears.
    const int fill = ExcelColorRgb(colorIndex) >= 0 ? colorIndex : -4142;
    if (fill == -4142) {
        // Taking the fill off touches only the cells that hold one.
        Sheet* s = sheetAt(sheet);
        // Walks only entries that exist, so clearing a whole sheet creates no cells and needs no
        // size limit, unlike colouring below.
        for (auto r = s->rows.lower_bound(r1); r != s->rows.end() && r->first <= r2; ++r)
            for (auto c = r->second.lower_bound(c1); c != r->second.end() && c->first <= c2; ++c)
                c->second.style.fill = -4142;
        touch();
        return;
    }
    if (qint64(r2 - r1 + 1) * (c2 - c1 + 1) > 4'000'000)
        return;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            cellAt(sheet, r, c)->style.fill = fill;
    touch();
}

void ExcelBook::SetCellColor(int sheet, int rowStart, const QString& columnStart, int rowEnd, const QString& columnEnd,
                             int colorIndex)
{
    SetCellColorEx(sheet, rowStart, ColumnNumber(columnStart), rowEnd, ColumnNumber(columnEnd), colorIndex);
}

void ExcelBook::SetCellStateEx(int sheet, int rowStart, int columnStart, int rowEnd, int columnEnd, int alignment,
                               bool wordWrap)
{
    int r1 = rowStart, c1 = columnStart, r2 = rowEnd, c2 = columnEnd;
    // Creates a cell for each position in the range, hence the same limit as for filling. Values
    // and fills are left as they are.
    if (!sheetAt(sheet) || !rectangle(r1, c1, r2, c2) || qint64(r2 - r1 + 1) * (c2 - c1 + 1) > 4'000'000)
        return;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            Cell* cell = cellAt(sheet, r, c);
            cell->style.alignment = alignment == 1 ? 1 : alignment == 4 ? 4 : 7;
            cell->style.wrap = wordWrap;
        }
    touch();
}

void ExcelBook::MergeCells(int sheet, int columnStart, int rowStart, int columnEnd, int rowEnd)
{
    // Columns come before rows in the argument list here.
    Sheet* s = sheetAt(sheet);
    int r1 = rowStart, c1 = columnStart, r2 = rowEnd, c2 = columnEnd;
    // A single cell is not a merge, and the library would refuse one on saving.
    if (!s || !rectangle(r1, c1, r2, c2) || (r1 == r2 && c1 == c2))
        return;
    // A merge over another one replaces it (a sheet's merges never overlap).
    QVector<Merge> kept;
    // A merge is kept when it lies wholly above, below, left or right of the new one. With A1:B2
    // present, merging B2:C3 drops it, as both hold B2; an overlap would make the save fail.
    for (const Merge& m : std::as_const(s->merges))
        if (m.row2 < r1 || m.row1 > r2 || m.col2 < c1 || m.col1 > c2)
            kept << m;
    kept << Merge{r1, c1, r2, c2};
    s->merges = kept;
    touch();
}

void ExcelBook::MergeCellsEx(int sheet, const QString& columnStart, int rowStart, const QString& columnEnd, int rowEnd)
{
    MergeCells(sheet, ColumnNumber(columnStart), rowStart, ColumnNumber(columnEnd), rowEnd);
}

// ---- page margins -----------------------------------------------------------------

void ExcelBook::SetPageSetupMargin(int sheet)
{
    // The last value stored below marks the margins as set; SaveAs leaves a sheet without that
    // mark at the library's defaults.
    Sheet* s = sheetAt(sheet);
    if (!s)
        return;
    // Points here, inches in the file.
    s->margins = {mHeaderMargin / 72, mFooterMargin / 72, mTopMargin / 72, mBottomMargin / 72, mLeftMargin / 72,
                  mRightMargin / 72, true};
    touch();
}

void ExcelBook::SetPageSetupMarginEx()
{
    // A closed book has a sheet count of 0, so nothing happens.
    for (int i = 1; i <= SheetCount(); ++i)
        SetPageSetupMargin(i);
}

void ExcelBook::ReadPageSetupMarin(int sheet)
{
    const Sheet* s = sheetAt(sheet);
    if (!s)
        return;
    // The margin fields belong to the book and not to a sheet, so this replaces what they held,
    // and the next SetPageSetupMargin applies these values to its sheet.
    mHeaderMargin = s->margins.header * 72;
    mFooterMargin = s->margins.footer * 72;
    mTopMargin = s->margins.top * 72;
    mBottomMargin = s->margins.bottom * 72;
    mLeftMargin = s->margins.left * 72;
    mRightMargin = s->margins.right * 72;
}

void ExcelBook::ReadPageSetupMarinByExcel(const ExcelBook& other)
{
    // Copies the fields only; sheets of this book change once SetPageSetupMargin or
    // SetPageSetupMarginEx is called.
    mHeaderMargin = other.mHeaderMargin;
    mFooterMargin = other.mFooterMargin;
    mTopMargin = other.mTopMargin;
    mBottomMargin = other.mBottomMargin;
    mLeftMargin = other.mLeftMargin;
    mRightMargin = other.mRightMargin;
}

ExcelBook::Style ExcelBook::CellStyle(int sheet, int row, int column) const
{
    const Cell* c = cellAt(sheet, row, column);
    // A cell without an entry answers with the default style, and none is created.
    return c ? c->style : Style{};
}

QVector<ExcelBook::Merge> ExcelBook::Merges(int sheet) const
{
    const Sheet* s = sheetAt(sheet);
    return s ? s->merges : QVector<Merge>{};
}

} // namespace io

#include "io/Export.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Feedback.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <xlsxwriter.h>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Rows between two looks at the feedback object.
constexpr int kFeedbackRows = 64;

// The limits of one worksheet.
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetCols = 16384;
constexpr int kMaxCellText = 32767;

bool canceled(rt::Feedback* feedback) { return feedback && feedback->IsCanceled(); }

void progress(rt::Feedback* feedback, int done, int total)
{
    if (feedback)
        feedback->SetProgress(qint64(done), qint64(total));
}

// The columns the operator sees.
std::vector<int> shownColumns(const grid::GridModel& g)
{
    std::vector<int> cols;
    for (int c = 0; c < g.Cols(); ++c)
        if (!g.ColHidden(c))
            cols.push_back(c);
    return cols;
}

// What a number text looks like: its value and the workbook format that
// shows it the same way (decimals, thousands separators, percent).
struct NumberShape {
    double value = 0;
    QString format; // empty: general
};

// Reads a number text: an optional sign, digits (with thousands separators
// between groups of three), decimals, an exponent or a trailing percent sign.
// A leading zero before another digit makes it a code, no number.
bool readNumber(const QString& text, NumberShape& out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const bool percent = t.endsWith(QLatin1Char('%'));
    if (percent)
        t.chop(1);
    qsizetype i = 0;
    const qsizetype n = t.size();
    QString plain;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        plain += t[i++];
    QString whole;
    bool grouped = false;
    for (; i < n; ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128)
            whole += t[i];
        else if (t[i] == QLatin1Char(',') && !whole.isEmpty() && i + 1 < n && t[i + 1].isDigit())
            grouped = true;
        else
            break;
    }
    if (grouped) {
        // Every group after the first has three digits.
        const QStringList groups = t.mid(plain.size(), i - plain.size()).split(QLatin1Char(','));
        for (qsizetype k = 1; k < groups.size(); ++k)
            if (groups[k].size() != 3)
                return false;
        if (groups.first().size() > 3)
            return false;
    }
    int decimals = 0;
    QString frac;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128)
            frac += t[i++];
        decimals = int(frac.size());
    }
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    if (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        return false; // a code such as "0012"
    bool exponent = false;
    QString exp;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        exponent = true;
        exp += QLatin1Char('e');
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            exp += t[i++];
        const qsizetype from = i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128)
            exp += t[i++];
        if (i == from)
            return false;
    }
    if (i != n)
        return false;
    plain += (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') + frac + exp;
    bool ok = false;
    double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (percent)
        v /= 100;
    out.value = v;
    out.format.clear();
    if (exponent)
        return true;
    // General shows the number as the text does unless separators, a
    // percent sign or trailing zeros of the decimals are part of the look.
    if (grouped || percent || (decimals > 0 && frac.endsWith(QLatin1Char('0')))) {
        out.format = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (decimals > 0)
            out.format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        if (percent)
            out.format += QLatin1Char('%');
    }
    return true;
}

// The workbook's number format for a column format, empty when the column
// format is none the workbook reads the same way (the shown text decides then).
QString workbookNumberFormat(const QString& columnFormat)
{
    const QString f = columnFormat.trimmed();
    if (f.isEmpty())
        return {};
    static const QHash<QString, QString> named = {
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")}, {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},     {QStringLiteral("scientific"), QStringLiteral("0.00E+00")},
        {QStringLiteral("general number"), QStringLiteral("General")},
    };
    if (const auto it = named.constFind(f.toLower()); it != named.constEnd())
        return *it;
    bool digit = false;
    for (QChar ch : f) {
        if (ch == QLatin1Char('0') || ch == QLatin1Char('#'))
            digit = true;
        else if (!QStringLiteral(",.%;-() ").contains(ch))
            return {};
    }
    return digit ? f : QString();
}

// One workbook format per number format, made as it is first asked for.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : m_book(book) {}
    lxw_format* caption()
    {
        if (!m_caption) {
            m_caption = workbook_add_format(m_book);
            format_set_bold(m_caption);
        }
        return m_caption;
    }
    lxw_format* number(const QString& format)
    {
        if (format.isEmpty())
            return nullptr;
        if (lxw_format* f = m_numbers.value(format))
            return f;
        lxw_format* f = workbook_add_format(m_book);
        format_set_num_format(f, format.toUtf8().constData());
        m_numbers.insert(format, f);
        return f;
    }

private:
    lxw_workbook* m_book;
    lxw_format* m_caption = nullptr;
    QHash<QString, lxw_format*> m_numbers;
};

QString sheetNameOf(const QString& wanted)
{
    QString name = wanted.trimmed();
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        name.replace(bad, QLatin1Char('_'));
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    name = name.left(31);
    if (name.isEmpty() || name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Sheet1");
    return name;
}

// How the data cells of one column are written.
struct ColumnPlan {
    int type = 0;
    bool numeric = false;
    // The shown text is the stored one: no display format, no coded list.
    bool shownIsText = true;
    QString workbookFormat; // of the column's display format, empty: none the workbook reads
    // A display format the workbook shows alike, with its decimals (percent
    // counted in): the value rounded to them is the value shown; -1: the
    // shown text decides.
    int decimals = -1;
    lxw_format* format = nullptr;
    bool coded = false; // a coded list: a code shows as its caption
};

ColumnPlan planOf(const grid::GridModel& g, int c, Formats& formats)
{
    ColumnPlan p;
    p.type = g.ColDataType(c);
    p.numeric = p.type == grid::dtShort || p.type == grid::dtLong || p.type == grid::dtSingle ||
                p.type == grid::dtDouble || p.type == grid::dtCurrency || p.type == grid::dtDecimal;
    const QString columnFormat = g.ColFormat(c).trimmed();
    const bool coded = g.ColComboList(c).contains(QLatin1Char('#'));
    p.coded = coded;
    p.shownIsText = columnFormat.isEmpty() && !coded;
    p.workbookFormat = workbookNumberFormat(columnFormat);
    const QString& f = p.workbookFormat;
    if (!coded && !f.isEmpty() && f != QLatin1String("General") && !f.contains(QLatin1Char(';')) &&
        !f.contains(QLatin1Char('E'))) {
        const qsizetype dot = f.indexOf(QLatin1Char('.'));
        int decimals = 0;
        for (qsizetype i = dot + 1; dot >= 0 && i < f.size() && (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#')); ++i)
            ++decimals;
        p.decimals = decimals + (f.contains(QLatin1Char('%')) ? 2 : 0);
        p.format = formats.number(f);
    }
    return p;
}

double roundTo(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(v * scale) / scale;
    if (!std::isfinite(r))
        return v;
    return r == 0 ? 0.0 : r; // never a negative zero
}

int digitsAt(const QString& t, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t ch = t[i].unicode();
        if (ch < u'0' || ch > u'9')
            return -1;
        n = n * 10 + (ch - u'0');
    }
    return n;
}

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss", the texts a date column holds,
// read without a time zone; false for any other text (read the long way).
bool plainDate(const QString& t, lxw_datetime& v, bool& withTime)
{
    if ((t.size() != 10 && t.size() != 19) || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return false;
    const int y = digitsAt(t, 0, 4), m = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
    if (y < 1900 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return false;
    int hh = 0, mm = 0, ss = 0;
    if (t.size() == 19) {
        if (t[10] != QLatin1Char(' ') || t[13] != QLatin1Char(':') || t[16] != QLatin1Char(':'))
            return false;
        hh = digitsAt(t, 11, 2), mm = digitsAt(t, 14, 2), ss = digitsAt(t, 17, 2);
        if (!QTime::isValid(hh, mm, ss))
            return false;
    }
    v = lxw_datetime{y, m, d, hh, mm, double(ss)};
    withTime = hh != 0 || mm != 0 || ss != 0;
    return true;
}

// The hidden file beside the target the workbook is written to first.
QString partPath(const QString& path)
{
    const QFileInfo fi(path);
    return fi.absoluteDir().filePath(QStringLiteral(".velbo-tmp-") + fi.fileName());
}

// A workbook written under the hidden name beside its target; the target's
// name is taken in one step when the workbook is whole (an old file under it
// is replaced), and nothing is left behind when it is not.
class PartBook {
public:
    explicit PartBook(const QFileInfo& target)
        : m_target(target.absoluteFilePath()), m_temp(partPath(m_target)), m_tempName(QFile::encodeName(m_temp))
    {
    }

    lxw_workbook* Open()
    {
        QFile::remove(m_temp);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        return workbook_new_opt(m_tempName.constData(), &options);
    }

    // Closes the book; a failure seen while writing, one of the closing or a
    // stop makes the export fail (a stop without a reason).
    Result Finish(lxw_workbook* book, QString failure, bool stopped, const QString& path)
    {
        const lxw_error closed = workbook_close(book);
        if (failure.isEmpty() && closed != LXW_NO_ERROR)
            failure = QString::fromUtf8(lxw_strerror(closed));
        if (stopped || !failure.isEmpty()) {
            QFile::remove(m_temp);
            return stopped ? Result::Fail() : Result::Fail(QStringLiteral("导出Excel文件出错：") + failure);
        }
        if (std::rename(m_tempName.constData(), QFile::encodeName(m_target).constData()) != 0) {
            QFile::remove(m_temp);
            return Result::Fail(QStringLiteral("不能写入文件：") + path);
        }
        return Result::Ok();
    }

private:
    QString m_target, m_temp;
    QByteArray m_tempName;
};

} // namespace

QString ExportFileName(const QString& fileName, int kind)
{
    // The base name: a folder part and an extension the operator typed go
    // (".txt", ".xls"); a dot among digits ("v1.2") is part of the name.
    QString n = fileName.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    if (const qsizetype dot = n.lastIndexOf(QLatin1Char('.')); dot > 0) {
        const QString ext = n.mid(dot + 1);
        bool letter = false, plain = !ext.isEmpty() && ext.size() <= 4;
        for (QChar ch : ext) {
            plain = plain && ch.unicode() < 128 && ch.isLetterOrNumber();
            letter = letter || (ch.unicode() < 128 && ch.isLetter());
        }
        if (plain && letter)
            n.truncate(dot);
    }
    switch (kind) {
    case ExportExcel:
        return n + QStringLiteral(".xlsx");
    case ExportExchangeFile:
        return n + QStringLiteral(".mdb");
    default:
        return n + QStringLiteral(".csv");
    }
}

Result ExportGridCsv(const grid::GridModel& g, const QString& path, rt::CsvEncoding encoding, rt::Feedback* feedback)
{
    rt::CsvFile file(path, encoding);
    if (!file.Open())
        return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入：") + file.ErrorString());
    const std::vector<int> cols = shownColumns(g);
    const int rows = g.Rows();
    for (int r = 0; r < rows; ++r) {
        if (r % kFeedbackRows == 0) {
            if (canceled(feedback))
                return Result::Fail(); // the file goes with the writer
            progress(feedback, r, rows);
        }
        QStringList fields;
        fields.reserve(qsizetype(cols.size()));
        for (int c : cols)
            fields << (r < g.FixedRows() ? g.TextMatrix(r, c) : g.DisplayText(r, c));
        file.WriteLine(fields);
    }
    if (canceled(feedback))
        return Result::Fail();
    if (!file.Commit())
        return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入：") + file.ErrorString());
    progress(feedback, rows, rows);
    return Result::Ok();
}

Result ExportGridXlsx(const grid::GridModel& g, const QString& path, const QString& sheetName, rt::Feedback* feedback,
                      bool gridRowHeight)
{
    if (path.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("没有指定导出的文件"));
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return Result::Fail(QStringLiteral("导出的文件夹不存在：") + target.absolutePath());
    if (!QFileInfo(target.absolutePath()).isWritable())
        return Result::Fail(QStringLiteral("导出的文件夹不能写入：") + target.absolutePath());
    if (g.Rows() > kMaxSheetRows)
        return Result::Fail(QStringLiteral("表格有") + QString::number(g.Rows()) +
                            QStringLiteral("行，超出了Excel工作表的行数(1048576行)"));

    // A fixed column that holds no text in any row (the row marks) stays out.
    std::vector<int> cols;
    for (int c : shownColumns(g)) {
        bool keep = c >= g.FixedCols();
        for (int r = 0; !keep && r < g.Rows(); ++r)
            keep = !g.TextMatrix(r, c).isEmpty();
        if (keep)
            cols.push_back(c);
    }
    if (int(cols.size()) > kMaxSheetCols)
        return Result::Fail(QStringLiteral("表格的列数超出了Excel工作表的列数(16384列)"));

    PartBook part(target);
    lxw_workbook* book = part.Open();
    if (!book)
        return Result::Fail(QStringLiteral("不能创建文件：") + path);
    lxw_worksheet* ws = workbook_add_worksheet(book, sheetNameOf(sheetName).toUtf8().constData());
    if (!ws)
        ws = workbook_add_worksheet(book, nullptr);

    QString failure;
    bool stopped = false;
    auto check = [&failure](lxw_error e) {
        if (e != LXW_NO_ERROR && failure.isEmpty())
            failure = QString::fromUtf8(lxw_strerror(e));
    };
    if (!ws)
        failure = QStringLiteral("不能创建工作表");
    Formats formats(book);
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");

    if (ws) {
        for (size_t x = 0; x < cols.size(); ++x) {
            const int pixels = int(std::lround(g.ColWidth(cols[x]) / 15.0));
            check(worksheet_set_column_pixels(ws, lxw_col_t(x), lxw_col_t(x), uint32_t(std::max(0, pixels)), nullptr));
        }
        if (g.FixedRows() > 0 && g.FixedRows() < g.Rows())
            worksheet_freeze_panes(ws, lxw_row_t(g.FixedRows()), 0);
    }
    // Every row as high as the grid's first data row (twips to pixels).
    const int rowPixels = gridRowHeight && g.FixedRows() < g.Rows()
                              ? std::max(1, int(std::lround(g.RowHeight(g.FixedRows()) / 15.0)))
                              : 0;
    // What each column's cells need, worked out once.
    std::vector<ColumnPlan> plans;
    plans.reserve(cols.size());
    for (int c : cols)
        plans.push_back(planOf(g, c, formats));
    const int rows = g.Rows();
    for (int r = 0; ws && failure.isEmpty() && r < rows; ++r) {
        if (r % kFeedbackRows == 0) {
            if (canceled(feedback)) {
                stopped = true;
                break;
            }
            progress(feedback, r, rows);
        }
        const auto xr = lxw_row_t(r);
        if (rowPixels > 0)
            check(worksheet_set_row_pixels(ws, xr, uint32_t(rowPixels), nullptr));
        for (size_t x = 0; x < cols.size() && failure.isEmpty(); ++x) {
            const int c = cols[x];
            const auto xc = lxw_col_t(x);
            auto writeText = [&](const QString& text, lxw_format* f) {
                if (!text.isEmpty())
                    check(worksheet_write_string(ws, xr, xc, text.left(kMaxCellText).toUtf8().constData(), f));
            };
            if (r < g.FixedRows()) {
                writeText(g.TextMatrix(r, c), formats.caption());
                continue;
            }
            if (c < g.FixedCols()) {
                writeText(g.TextMatrix(r, c), nullptr);
                continue;
            }
            const ColumnPlan& plan = plans[x];
            const QString text = g.TextMatrix(r, c);
            if (plan.type == grid::dtBoolean) {
                check(worksheet_write_boolean(ws, xr, xc, g.CellChecked(r, c) ? 1 : 0, nullptr));
                continue;
            }
            if (plan.type == grid::dtDate && !text.isEmpty()) {
                lxw_datetime v{};
                bool withTime = false;
                bool isDate = plainDate(text, v, withTime);
                if (!isDate && !text.trimmed().isEmpty() && rt::IsDate(text)) {
                    const QDateTime d = rt::CDate(text);
                    if (d.isValid() && d.date().year() >= 1900 && d.date().year() <= 9999) {
                        v = lxw_datetime{d.date().year(), d.date().month(), d.date().day(), d.time().hour(),
                                         d.time().minute(), d.time().second() + d.time().msec() / 1000.0};
                        withTime = d.time() != QTime(0, 0);
                        isDate = true;
                    }
                }
                if (isDate) {
                    check(worksheet_write_datetime(ws, xr, xc, &v, withTime ? dateTimeFormat : dateFormat));
                    continue;
                }
            }
            NumberShape value;
            if (plan.coded) {
                // A code of the list is written as the caption the grid shows.
                const QString caption = g.ValueCaption(c, text);
                if (caption != text) {
                    writeText(caption, nullptr);
                    continue;
                }
            }
            if (plan.numeric && readNumber(text, value)) {
                // The value as the grid shows it (a money cell rounded to its
                // decimals), in the look the grid gives it: the workbook then
                // shows and sums the figures of the screen.
                if (plan.shownIsText) {
                    check(worksheet_write_number(ws, xr, xc, value.value, formats.number(value.format)));
                    continue;
                }
                if (plan.decimals >= 0) {
                    check(worksheet_write_number(ws, xr, xc, roundTo(value.value, plan.decimals), plan.format));
                    continue;
                }
                const QString shown = g.DisplayText(r, c);
                QString format = plan.workbookFormat;
                NumberShape look;
                const bool shownNumber = readNumber(shown, look);
                if (format.isEmpty())
                    format = shownNumber ? look.format : value.format;
                if (format == QLatin1String("General"))
                    format.clear();
                check(worksheet_write_number(ws, xr, xc, shownNumber ? look.value : value.value, formats.number(format)));
                continue;
            }
            writeText(plan.shownIsText ? text : g.DisplayText(r, c), nullptr);
        }
    }
    if (!stopped && failure.isEmpty() && canceled(feedback))
        stopped = true;
    if (const Result r = part.Finish(book, failure, stopped, path); !r)
        return r;
    progress(feedback, rows, rows);
    return Result::Ok();
}

namespace {

// The sheet place of the n-th value (0 up) of a column laid out perRow to a row.
struct Place {
    int row, col;
};
Place placeOf(int n, int perRow) { return {n / perRow, (n % perRow) * 2}; }

std::vector<int> dataRows(const grid::GridModel& g)
{
    std::vector<int> rows;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        rows.push_back(r);
    return rows;
}

} // namespace

Result ExportGridColumnXlsx(const grid::GridModel& g, int col, int perRow, const QString& path, rt::Feedback* feedback)
{
    if (col < 0 || col >= g.Cols())
        return Result::Fail(QStringLiteral("没有选择要导出的字段"));
    if (path.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("没有指定导出的文件"));
    perRow = std::max(1, perRow);
    if (perRow * 2 - 1 > kMaxSheetCols)
        return Result::Fail(QStringLiteral("每行的列数超出了Excel工作表的列数(16384列)"));
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return Result::Fail(QStringLiteral("导出的文件夹不存在：") + target.absolutePath());
    const std::vector<int> rows = dataRows(g);
    if (rows.size() / size_t(perRow) >= size_t(kMaxSheetRows))
        return Result::Fail(QStringLiteral("导出的行数超出了Excel工作表的行数(1048576行)"));

    PartBook part(target);
    lxw_workbook* book = part.Open();
    if (!book)
        return Result::Fail(QStringLiteral("不能创建文件：") + path);
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    QString failure = ws ? QString() : QStringLiteral("不能创建工作表");
    bool stopped = false;
    for (size_t n = 0; ws && failure.isEmpty() && n < rows.size(); ++n) {
        if (n % kFeedbackRows == 0) {
            if (canceled(feedback)) {
                stopped = true;
                break;
            }
            progress(feedback, int(n), int(rows.size()));
        }
        const QString text = g.DisplayText(rows[n], col);
        if (text.isEmpty())
            continue;
        const Place at = placeOf(int(n), perRow);
        const lxw_error e = worksheet_write_string(ws, lxw_row_t(at.row), lxw_col_t(at.col),
                                                   text.left(kMaxCellText).toUtf8().constData(), nullptr);
        if (e != LXW_NO_ERROR)
            failure = QString::fromUtf8(lxw_strerror(e));
    }
    if (!stopped && canceled(feedback))
        stopped = true;
    if (const Result r = part.Finish(book, failure, stopped, path); !r)
        return r;
    progress(feedback, int(rows.size()), int(rows.size()));
    return Result::Ok();
}

Result ExportGridColumnCsv(const grid::GridModel& g, int col, int perRow, const QString& path, rt::CsvEncoding encoding,
                           rt::Feedback* feedback)
{
    if (col < 0 || col >= g.Cols())
        return Result::Fail(QStringLiteral("没有选择要导出的字段"));
    perRow = std::max(1, perRow);
    rt::CsvFile file(path, encoding);
    if (!file.Open())
        return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入：") + file.ErrorString());
    const std::vector<int> rows = dataRows(g);
    QStringList line;
    for (size_t n = 0; n < rows.size(); ++n) {
        if (n % kFeedbackRows == 0) {
            if (canceled(feedback))
                return Result::Fail();
            progress(feedback, int(n), int(rows.size()));
        }
        if (!line.isEmpty())
            line << QString();
        line << g.DisplayText(rows[n], col);
        if (int(n % size_t(perRow)) == perRow - 1) {
            file.WriteLine(line);
            line.clear();
        }
    }
    if (!line.isEmpty())
        file.WriteLine(line);
    if (canceled(feedback))
        return Result::Fail();
    if (!file.Commit())
        return Result::Fail(QStringLiteral("文件[") + path + QStringLiteral("]无法写入：") + file.ErrorString());
    progress(feedback, int(rows.size()), int(rows.size()));
    return Result::Ok();
}

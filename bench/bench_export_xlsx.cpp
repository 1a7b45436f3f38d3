// The export of a large grid to an .xlsx workbook (ExportGridXlsx) beside a
// raw libxlsxwriter loop that writes the same cells: the same kinds (texts,
// numbers, dates, booleans), the same number formats, the same column
// widths and bold captions, constant memory on both sides. The raw side gets
// its values ready-made; the program reads them from the grid's texts as
// the operator sees them. The export reads no database, so the figure is
// the same whichever kind the account set is.
#include "BenchSupport.h"
#include "io/Export.h"
#include "platform/grid/GridModel.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <xlsxwriter.h>
#include <cmath>

namespace {

constexpr int kCols = 10;

// One data row with its texts already in UTF-8, the form libxlsxwriter takes, so the raw loop
// spends no time on conversion.
struct RawRow {
    QByteArray code, name, model, unit, remark;
    double amount, price, sum;
    lxw_datetime date;
    bool stopped;
};

// Fills the grid and the raw rows from the same values in one pass. A new column needs its cell
// here, its field in RawRow and its write in rawExport, or the two workbooks no longer hold the
// same cells.
void fillGrid(grid::GridModel& g, std::vector<RawRow>& raw, int rows)
{
    g.SetRedraw(false);
    g.SetCols(kCols);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    const QStringList head{"编码", "名称", "规格", "单位", "数量", "单价", "金额", "日期", "备注", "停用"};
    for (int c = 0; c < kCols; ++c)
        g.SetTextMatrix(0, c, head[c]);
    g.SetColDataType(4, grid::dtDouble);
    g.SetColDataType(5, grid::dtCurrency);
    g.SetColFormat(5, QStringLiteral("#,##0.00"));
    g.SetColDataType(6, grid::dtDouble);
    g.SetColDataType(7, grid::dtDate);
    g.SetColDataType(9, grid::dtBoolean);
    // One row more than the data, for the captions in row 0; data row r therefore lies at raw[r -
    // 1].
    g.SetRows(rows + 1);
    raw.resize(size_t(rows));
    const QDate base(2024, 1, 1);
    for (int r = 1; r <= rows; ++r) {
        RawRow& w = raw[size_t(r - 1)];
        // Padded to six digits, so row 42 becomes A000042; from a million rows on the code simply
        // grows longer.
        const QString code = QStringLiteral("A%1").arg(r, 6, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("商品%1").arg(r);
        const QString model = QStringLiteral("%1x%2").arg(r % 97).arg(r % 13);
        const QString unit = r % 2 ? QStringLiteral("个") : QStringLiteral("箱");
        const QString remark = QStringLiteral("备注 %1").arg(r % 1000);
        // Row 100 gets an amount of 0.5, a price of 100.25, a sum of 1 and the date 2024-04-10.
        // Halves and quarters are exact in binary, and the grid texts made from them below lose no
        // digits, so both sides write equal numbers.
        const double amount = (r % 50) + 0.5;
        const double price = (r % 300) + 0.25;
        const double sum = amount * 2;
        const QDate d = base.addDays(r % 365);
        const bool stopped = r % 7 == 0;
        g.SetTextMatrix(r, 0, code);
        g.SetTextMatrix(r, 1, name);
        g.SetTextMatrix(r, 2, model);
        g.SetTextMatrix(r, 3, unit);
        g.SetTextMatrix(r, 4, QString::number(amount));
        g.SetTextMatrix(r, 5, QString::number(price, 'f', 2));
        g.SetTextMatrix(r, 6, QString::number(sum));
        g.SetTextMatrix(r, 7, d.toString(QStringLiteral("yyyy-MM-dd")));
        g.SetTextMatrix(r, 8, remark);
        g.SetCellChecked(r, 9, stopped);
        w = {code.toUtf8(), name.toUtf8(), model.toUtf8(), unit.toUtf8(), remark.toUtf8(), amount, price, sum,
             lxw_datetime{d.year(), d.month(), d.day(), 0, 0, 0}, stopped};
    }
}

// Returns the seconds from creating the workbook to closing it, or -1 if closing fails. The grid
// is read only for column widths and captions; the data cells come from rows.
double rawExport(const grid::GridModel& g, const std::vector<RawRow>& rows, const QString& path)
{
    QElapsedTimer t;
    t.start();
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory and flushes it when a later
    // one begins. Rows must be written from top to bottom, captions first.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(book, "Sheet1");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    // Grid widths are divided by 15 and rounded to whole pixels, so a width of 1500 becomes 100.
    for (int c = 0; c < kCols; ++c)
        worksheet_set_column_pixels(ws, lxw_col_t(c), lxw_col_t(c), uint32_t(std::lround(g.ColWidth(c) / 15.0)), nullptr);
    worksheet_freeze_panes(ws, 1, 0);
    // The UTF-8 buffer lives only until the end of the statement, which suffices because the
    // library does not keep the caller's pointer.
    for (int c = 0; c < kCols; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), g.TextMatrix(0, c).toUtf8().constData(), bold);
    lxw_row_t r = 1;
    for (const RawRow& w : rows) {
        worksheet_write_string(ws, r, 0, w.code.constData(), nullptr);
        worksheet_write_string(ws, r, 1, w.name.constData(), nullptr);
        worksheet_write_string(ws, r, 2, w.model.constData(), nullptr);
        worksheet_write_string(ws, r, 3, w.unit.constData(), nullptr);
        worksheet_write_number(ws, r, 4, w.amount, nullptr);
        worksheet_write_number(ws, r, 5, w.price, money);
        worksheet_write_number(ws, r, 6, w.sum, nullptr);
        // The library asks for a non-const pointer, and w is const, so it gets a copy.
        lxw_datetime d = w.date;
        worksheet_write_datetime(ws, r, 7, &d, date);
        worksheet_write_string(ws, r, 8, w.remark.constData(), nullptr);
        worksheet_write_boolean(ws, r, 9, w.stopped ? 1 : 0, nullptr);
        ++r;
    }
    // Closing assembles and compresses the file, which is why the clock is read only afterwards.
    // It also frees the workbook, with its sheet and formats, even on an error.
    if (workbook_close(book) != LXW_NO_ERROR) {
        std::printf("the raw workbook could not be written\n");
        return -1;
    }
    return bench::Seconds(t);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Options o;
    o.rows = 100000;
    if (!bench::ParseOptions(argc, argv, &o))
        return 2;
    // The folder goes under the chosen directory, or the current one if none is given, and is
    // removed with its workbooks when main ends.
    QTemporaryDir tmp(o.dir.isEmpty() ? QDir::currentPath() + QStringLiteral("/bench-export-XXXXXX")
                                      : o.dir + QStringLiteral("/bench-export-XXXXXX"));
    if (!tmp.isValid()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    std::printf("export of %s rows x %d columns to .xlsx (load %s)\n", qPrintable(bench::Thousands(o.rows)), kCols,
                qPrintable(bench::LoadAverage()));
    grid::GridModel g;
    std::vector<RawRow> raw;
    // Done once, ahead of the timed runs, so neither side is charged for making the data.
    fillGrid(g, raw, o.rows);
    const QString programFile = tmp.filePath(QStringLiteral("program.xlsx"));
    const QString rawFile = tmp.filePath(QStringLiteral("raw.xlsx"));
    bench::Results results;
    // Both callables reuse their own file name, so each run writes over that side's previous
    // workbook and disk use does not grow with the repetitions.
    const bench::Pair p = bench::Alternate(
        "export to .xlsx", o.reps,
        [&] {
            QElapsedTimer t;
            t.start();
            const Result r = ExportGridXlsx(g, programFile);
            if (!r) {
                std::printf("the export failed: %s\n", qPrintable(r.reason));
                // Written as -1.0 because all returns of the lambda must deduce the same type,
                // double.
                return -1.0;
            }
            return bench::Seconds(t);
        },
        [&] { return rawExport(g, raw, rawFile); });
    // These are the files left by the last run of each side; QFileInfo gives 0 for one that does
    // not exist.
    std::printf("  file sizes: program %lld bytes, raw %lld bytes\n", QFileInfo(programFile).size(), QFileInfo(rawFile).size());
    results.Time(QStringLiteral("%1 rows x %2 columns to .xlsx").arg(bench::Thousands(o.rows)).arg(kCols), p, 1.5,
                 QStringLiteral("(reads the grid: the same on both kinds)"));
    results.PrintSummary(QStringLiteral("grid export to .xlsx"));
    // A missed limit yields exit code 1, as does a missing temporary folder, while rejected
    // options yield 2.
    return results.Unmet() == 0 ? 0 : 1;
}

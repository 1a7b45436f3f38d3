/*
 * Lets the workbook writers call libxlsxwriter by its own function names without the program being
 * linked to it. Each extern "C" function first asks ready(), which loads the library through
 * LoadXlsxLibrary if that has not been done, and then forwards its arguments unchanged through the
 * matching fn_ pointer. When the load fails, the call does nothing in the library and returns
 * null, an error code or the message text, according to its type. The pointers, the loaded flag
 * and the two error texts are shared by the whole process, and the flag is set only when every
 * pointer has been found.
 */
#include "platform/report/XlsxLibrary.h"
#include <QByteArray>
#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <xlsxwriter.h>

// Every function of the library the writers call.
#define VELBO_XLSX_FUNCTIONS(X) X(format_set_left) X(format_set_left_color) X(format_set_right) X(format_set_right_color) X(format_set_top) X(format_set_top_color) X(format_set_bottom) X(format_set_bottom_color) X(workbook_new) X(workbook_new_opt) X(workbook_add_worksheet) X(workbook_add_format) X(workbook_close) X(lxw_strerror) X(format_set_num_format) X(format_set_align) X(format_set_bold) X(format_set_italic) X(format_set_underline) X(format_set_text_wrap) X(format_set_pattern) X(format_set_font_size) X(format_set_font_name) X(format_set_font_color) X(format_set_bg_color) X(worksheet_write_string) X(worksheet_write_number) X(worksheet_write_datetime) X(worksheet_write_boolean) X(worksheet_write_blank) X(worksheet_merge_range) X(worksheet_set_column_pixels) X(worksheet_set_row_pixels) X(worksheet_repeat_rows) X(worksheet_freeze_panes) X(worksheet_set_paper) X(worksheet_set_margins) X(worksheet_set_landscape)

namespace {

// The type comes from the library's header, so a pointer cannot differ from the declared function.
// A forwarding function whose name is not in the list above has no pointer and does not compile.
#define VELBO_XLSX_POINTER(name) decltype(&::name) fn_##name = nullptr;
VELBO_XLSX_FUNCTIONS(VELBO_XLSX_POINTER)
#undef VELBO_XLSX_POINTER

std::mutex& libraryLock()
{
    static std::mutex m;
    return m;
}
// Read without the lock, so it may become true only after all the pointers are filled.
std::atomic<bool> loaded{false};
QString lastError;
// Holds the bytes that lxw_strerror hands out as a plain char*, which must outlive the call.
QByteArray missingMessage;

// The loaded library's functions, loading it at the first call.
bool ready()
{
    // Once the library is loaded this costs one atomic read and no lock. A failure is not
    // remembered, so the next call of any function here tries to load again.
    return loaded || rpt::LoadXlsxLibrary();
}

char* missingText()
{
    return missingMessage.data();
}

} // namespace

namespace rpt {

bool LoadXlsxLibrary()
{
    const std::lock_guard guard(libraryLock());
    // A thread that waited for the lock while another one loaded the library leaves here.
    if (loaded)
        return true;
    // The file name carries the binary interface number of the header compiled in, so that the
    // pointer types fit the functions found.
    const QByteArray file = QByteArrayLiteral("libxlsxwriter.so." LXW_SOVERSION);
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a workbook;
    // RTLD_LOCAL keeps the library's names, the same as those defined below, out of the global
    // scope.
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    QString why;
    if (!handle) {
        // dlerror may return null, hence the text to fall back on.
        const char* err = dlerror();
        why = err ? QString::fromLocal8Bit(err).trimmed() : QStringLiteral("找不到文件");
    } else {
// The test of why stops the search at the first function not found, and the message names that
// one. As one gap fails the whole load, the functions below need no null test of their own
// pointer.
#define VELBO_XLSX_FIND(name)                                                                  \
        if (why.isEmpty()) {                                                                   \
            fn_##name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));             \
            if (!fn_##name)                                                                    \
                why = QStringLiteral("缺少函数 ") + QLatin1String(#name);                        \
        }
        VELBO_XLSX_FUNCTIONS(VELBO_XLSX_FIND)
#undef VELBO_XLSX_FIND
    }
    if (!why.isEmpty()) {
        // The three texts go in with one arg call, so a percent sign in the system's message is
        // not taken for a placeholder.
        lastError = QStringLiteral("无法加载Excel文件库libxlsxwriter（%1）：%2。导出Excel文件需要这个库，请安装软件包libxlsxwriter%3。")
                        .arg(QString::fromLocal8Bit(file), why, QStringLiteral(LXW_SOVERSION));
        missingMessage = lastError.toUtf8();
        return false; // a failed load is tried again the next time
    }
    // Removes the reason left by an earlier failed try.
    lastError.clear();
    // Comes last: from here on other threads call through the pointers without taking the lock.
    loaded = true;
    return true;
}

QString XlsxLibraryError()
{
    // The text is copied under the lock, as a load in another thread may be replacing it.
    const std::lock_guard guard(libraryLock());
    return lastError;
}

} // namespace rpt

// The library's functions, as its header declares them.
extern "C" {

lxw_workbook* workbook_new(const char *filename)
{
    // The library also returns null for a workbook it cannot make, so one check by the caller
    // covers both cases.
    if (!ready()) return nullptr;
    return fn_workbook_new(filename);
}

lxw_workbook* workbook_new_opt(const char *filename, lxw_workbook_options *options)
{
    if (!ready()) return nullptr;
    return fn_workbook_new_opt(filename, options);
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook *workbook, const char *sheetname)
{
    if (!ready()) return nullptr;
    return fn_workbook_add_worksheet(workbook, sheetname);
}

lxw_format* workbook_add_format(lxw_workbook *workbook)
{
    // The library's write functions take a null format as no formatting.
    if (!ready()) return nullptr;
    return fn_workbook_add_format(workbook);
}

lxw_error workbook_close(lxw_workbook *workbook)
{
    // The library writes the file at the close, so this must not look like success. After a real
    // close the workbook and its sheets and formats are freed and must not be used.
    if (!ready()) return LXW_ERROR_CREATING_XLSX_FILE;
    return fn_workbook_close(workbook);
}

char* lxw_strerror(lxw_error error_num)
{
    // ready() has just tried the load, so the message is filled even when this is the first call
    // made. The pointer holds until the next failed load replaces the text.
    if (!ready()) return missingText();
    return fn_lxw_strerror(error_num);
}

void format_set_num_format(lxw_format *format, const char *num_format)
{
    if (!ready()) return;
    fn_format_set_num_format(format, num_format);
}

// One call sets one direction, horizontal or vertical by the value given; a cell aligned both ways
// needs two calls.
void format_set_align(lxw_format *format, uint8_t alignment)
{
    if (!ready()) return;
    fn_format_set_align(format, alignment);
}

void format_set_bold(lxw_format *format)
{
    if (!ready()) return;
    fn_format_set_bold(format);
}

void format_set_italic(lxw_format *format)
{
    if (!ready()) return;
    fn_format_set_italic(format);
}

void format_set_underline(lxw_format *format, uint8_t style)
{
    if (!ready()) return;
    fn_format_set_underline(format, style);
}

void format_set_text_wrap(lxw_format *format)
{
    if (!ready()) return;
    fn_format_set_text_wrap(format);
}

void format_set_pattern(lxw_format *format, uint8_t index)
{
    if (!ready()) return;
    fn_format_set_pattern(format, index);
}

void format_set_font_size(lxw_format *format, double size)
{
    if (!ready()) return;
    fn_format_set_font_size(format, size);
}

void format_set_font_name(lxw_format *format, const char *font_name)
{
    if (!ready()) return;
    fn_format_set_font_name(format, font_name);
}

// A colour is a number of the form 0xRRGGBB: red is 0xFF0000.
void format_set_font_color(lxw_format *format, lxw_color_t color)
{
    if (!ready()) return;
    fn_format_set_font_color(format, color);
}

void format_set_bg_color(lxw_format *format, lxw_color_t color)
{
    if (!ready()) return;
    fn_format_set_bg_color(format, color);
}

// Rows and columns count from 0 here and from 1 in the report sheet, and nothing is shifted on the
// way: the sheet's cell (1, 1) must be passed as (0, 0).
lxw_error worksheet_write_string(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t col, const char *string, lxw_format *format)
{
    // An error code, so that a write left out is not taken for one made; the other worksheet
    // functions that return lxw_error do the same.
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_write_string(worksheet, row, col, string, format);
}

lxw_error worksheet_write_number(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t col, double number, lxw_format *format)
{
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_write_number(worksheet, row, col, number, format);
}

// The cell holds a serial number, so it shows as a date only with a date number format in format.
lxw_error worksheet_write_datetime(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t col, lxw_datetime *datetime, lxw_format *format)
{
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_write_datetime(worksheet, row, col, datetime, format);
}

lxw_error worksheet_write_boolean(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t col, int value, lxw_format *format)
{
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_write_boolean(worksheet, row, col, value, format);
}

// Serves cells that have a look but no content; without a format the library writes nothing.
lxw_error worksheet_write_blank(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t col, lxw_format *format)
{
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_write_blank(worksheet, row, col, format);
}

// Both ends are included, and the library refuses a range of a single cell.
lxw_error worksheet_merge_range(lxw_worksheet *worksheet, lxw_row_t first_row, lxw_col_t first_col, lxw_row_t last_row, lxw_col_t last_col, const char *string, lxw_format *format)
{
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_merge_range(worksheet, first_row, first_col, last_row, last_col, string, format);
}

lxw_error worksheet_set_column_pixels(lxw_worksheet *worksheet, lxw_col_t first_col, lxw_col_t last_col, uint32_t pixels, lxw_format *format)
{
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_set_column_pixels(worksheet, first_col, last_col, pixels, format);
}

lxw_error worksheet_set_row_pixels(lxw_worksheet *worksheet, lxw_row_t row, uint32_t pixels, lxw_format *format)
{
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_set_row_pixels(worksheet, row, pixels, format);
}

// Both rows are included and count from 0: (0, 0) repeats the first row on each printed page.
lxw_error worksheet_repeat_rows(lxw_worksheet *worksheet, lxw_row_t first_row, lxw_row_t last_row)
{
    if (!ready()) return LXW_ERROR_NULL_PARAMETER_IGNORED;
    return fn_worksheet_repeat_rows(worksheet, first_row, last_row);
}

// Names the first cell that still scrolls: (1, 0) holds the top row in place.
void worksheet_freeze_panes(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t col)
{
    if (!ready()) return;
    fn_worksheet_freeze_panes(worksheet, row, col);
}

void worksheet_set_paper(lxw_worksheet *worksheet, uint8_t paper_type)
{
    if (!ready()) return;
    fn_worksheet_set_paper(worksheet, paper_type);
}

// The library takes inches, PageSetup holds millimetres: 15 mm is about 0.59. The order differs
// too, with right before top.
void worksheet_set_margins(lxw_worksheet *worksheet, double left, double right, double top, double bottom)
{
    if (!ready()) return;
    fn_worksheet_set_margins(worksheet, left, right, top, bottom);
}

void worksheet_set_landscape(lxw_worksheet *worksheet)
{
    if (!ready()) return;
    fn_worksheet_set_landscape(worksheet);
}

// In the library's numbering 0 is no line and 1 is thin, while LineStyle has thin as 0, so a
// LineStyle value cannot be passed as it is.
void format_set_left(lxw_format *format, uint8_t style)
{
    if (!ready()) return;
    fn_format_set_left(format, style);
}

// A colour shows only on an edge that also has a line style; the same goes for the other three
// edges.
void format_set_left_color(lxw_format *format, lxw_color_t color)
{
    if (!ready()) return;
    fn_format_set_left_color(format, color);
}

void format_set_right(lxw_format *format, uint8_t style)
{
    if (!ready()) return;
    fn_format_set_right(format, style);
}

void format_set_right_color(lxw_format *format, lxw_color_t color)
{
    if (!ready()) return;
    fn_format_set_right_color(format, color);
}

void format_set_top(lxw_format *format, uint8_t style)
{
    if (!ready()) return;
    fn_format_set_top(format, style);
}

void format_set_top_color(lxw_format *format, lxw_color_t color)
{
    if (!ready()) return;
    fn_format_set_top_color(format, color);
}

void format_set_bottom(lxw_format *format, uint8_t style)
{
    if (!ready()) return;
    fn_format_set_bottom(format, style);
}

void format_set_bottom_color(lxw_format *format, lxw_color_t color)
{
    if (!ready()) return;
    fn_format_set_bottom_color(format, color);
}

} // extern "C"

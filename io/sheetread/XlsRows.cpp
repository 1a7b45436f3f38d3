// .xls through FreeXL: the library reads the whole workbook at the open (a
// sheet holds at most 65536 × 256 cells); the rows of the sheet read go out
// one by one.
#include "io/sheetread/SheetRead.h"
#include <freexl.h>
#include <cmath>
#include <cstdio>
#include <vector>

namespace sheetread {

namespace {

// Owns the FreeXL handle and closes it on every return path, including those where openBook
// refuses a workbook that did open.
struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

std::string codeText(int rc)
{
    return "FreeXL error " + std::to_string(rc);
}

// Opens the workbook and gives its sheet names; false when it was refused
// (the refusal is written).
bool openBook(const std::string& path, Handle& xls, std::vector<std::string>& names, FrameOut& out)
{
    // A false from here means that the stream is already ended through Refuse, so the callers just
    // return.
    int rc = freexl_open(path.c_str(), &xls.h);
    if (rc != FREEXL_OK) {
        out.Refuse(io::frames::Damaged, codeText(rc));
        return false;
    }
    unsigned int info = 0;
    // The password check applies only when the library can answer the question; a failed query
    // does not refuse the file.
    if (freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        out.Refuse(io::frames::Damaged, "password protected");
        return false;
    }
    unsigned int sheets = 0;
    if ((rc = freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets)) != FREEXL_OK) {
        out.Refuse(io::frames::Damaged, codeText(rc));
        return false;
    }
    // The upper bound keeps a sheet index within the unsigned short that FreeXL takes, so the
    // casts below lose nothing.
    if (sheets == 0 || sheets > 65535) {
        out.Refuse(io::frames::NoSheets, "no worksheets");
        return false;
    }
    for (unsigned int i = 0; i < sheets; ++i) {
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(xls.h, static_cast<unsigned short>(i), &name)) != FREEXL_OK) {
            out.Refuse(io::frames::Damaged, codeText(rc));
            return false;
        }
        // The name is copied, and a null name becomes an empty one so that positions in names
        // still match the sheet indexes.
        names.emplace_back(name ? name : "");
    }
    return true;
}

} // namespace

void ListXls(const std::string& path, FrameOut& out)
{
    Handle xls;
    std::vector<std::string> names;
    if (!openBook(path, xls, names, out))
        return;
    for (const std::string& n : names)
        out.SheetName(n);
    out.End();
}

// Finds the sheet, checks its size, then sends the width and the rows. Failures found before the
// width leave a refusal alone; one found later comes after rows already written.
void ReadXls(const std::string& path, const std::string& sheet, FrameOut& out)
{
    Handle xls;
    std::vector<std::string> names;
    if (!openBook(path, xls, names, out))
        return;
    std::size_t index = 0;
    if (!sheet.empty()) {
        // The number of names stands for "not found". The comparison is exact, including case, and
        // the first of several equal names wins.
        index = names.size();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == sheet) {
                index = i;
                break;
            }
        if (index == names.size()) {
            out.Refuse(io::frames::NoSuchSheet, sheet);
            return;
        }
    }
    // The dimensions and cell calls below work on the active worksheet, so the selection must come
    // first.
    int rc = freexl_select_active_worksheet(xls.h, static_cast<unsigned short>(index));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(xls.h, &rows, &cols);
    if (rc != FREEXL_OK) {
        out.Refuse(io::frames::Damaged, codeText(rc));
        return;
    }
    if (rows > 65536 || cols > 256) {
        out.Refuse(io::frames::TooLarge, "beyond 65536 rows or 256 columns");
        return;
    }
    out.Width(cols, names[index]);
    for (unsigned int r = 0; r < rows; ++r) {
        // FreeXL counts rows and columns from 0 and the frames from 1: its cell (0, 2) goes out as
        // row 1, column 3.
        out.BeginRow(r + 1);
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(xls.h, r, c, &v)) != FREEXL_OK) {
                out.Refuse(io::frames::Damaged, codeText(rc));
                // The row being gathered is dropped here because EndRow is not reached.
                return;
            }
            const std::uint32_t col = std::uint32_t(c) + 1;
            // Taken from the value union ahead of the switch, but meaningful only in the cases for
            // text, dates and times, which alone look at it.
            const char* text = v.value.text_value;
            switch (v.type) {
            case FREEXL_CELL_INT:
                out.Number(col, double(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                out.Number(col, v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                // Empty texts are left out, as are the types under default. A gap in the column
                // numbers therefore means an empty cell, and a row of such cells leaves no frame.
                if (text && *text)
                    out.Text(col, text);
                break;
            case FREEXL_CELL_DATE:
                // FreeXL gives dates and times as text already, so no serial is converted here.
                if (text && *text)
                    out.Date(col, text);
                break;
            case FREEXL_CELL_DATETIME:
                if (text && *text)
                    out.DateTime(col, text);
                break;
            case FREEXL_CELL_TIME:
                if (text && *text)
                    out.Time(col, text);
                break;
            default:
                break;
            }
        }
        out.EndRow();
    }
    out.End();
}

} // namespace sheetread

/*
 * Turns the first worksheet of an .xls file into byte frames by walking its cells twice through
 * FreeXL: one pass finds the used rectangle and the number of cells, the next writes their texts.
 * ReadCells appends to the caller's string without clearing it; small helpers form the numbers and
 * texts, and Handle closes the workbook on return.
 */
#include "platform/report/XlsReader.h"
#include <freexl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace report::xls {

namespace {

void put32(std::string& out, std::uint32_t v)
{
    // Shifting fixes the byte order whatever the machine: 258 goes out as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

// A whole number as digits, any other as up to 15 significant digits.
std::string numberText(double v)
{
    char buf[64];
    // The bound keeps the cast within long long and the digits exact; infinity and NaN take the
    // other branch, where 0.1 + 0.2 comes out as 0.3.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string cellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return std::to_string(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return numberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return v.value.text_value ? std::string(v.value.text_value) : std::string();
    default: return {};
    }
}

// Closes the library's handle on every way out.
struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

} // namespace

int ReadCells(const char* path, std::uint64_t maxCells, std::string& out)
{
    out += kFrameStart;
    auto fail = [&out](int code) {
        out.push_back('F');
        put32(out, std::uint32_t(code));
        out.push_back('E');
        return code == 0 ? FREEXL_UNKNOWN : code;
    };
    Handle xls;
    int rc = freexl_open(path, &xls.h);
    if (rc != FREEXL_OK)
        return fail(rc);
    unsigned int sheets = 0;
    if ((rc = freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets)) != FREEXL_OK)
        return fail(rc);
    if (sheets == 0)
        return fail(FREEXL_BIFF_ILLEGAL_SHEET_INDEX);
    if ((rc = freexl_select_active_worksheet(xls.h, 0)) != FREEXL_OK)
        return fail(rc);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if ((rc = freexl_worksheet_dimensions(xls.h, &rows, &cols)) != FREEXL_OK)
        return fail(rc);
    // These are the format's own limits; they bound both passes and let the second one cast a
    // column to unsigned short without loss.
    if (rows > 65536 || cols > 256)
        return fail(FREEXL_CRAFTED_FILE);

    // The cells in use first, so that the sheet is sized by them and a
    // sheet too large is refused before anything is made of it.
    std::uint32_t lastRow = 0, lastCol = 0, count = 0;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(xls.h, r, c, &v)) != FREEXL_OK)
                return fail(rc);
            // A cell with empty text counts as unused. The second pass must skip by the same test,
            // or the count in the 'D' frame would not match the 'C' frames.
            if (v.type == FREEXL_CELL_NULL || cellText(v).empty())
                continue;
            ++count;
            lastRow = std::max<std::uint32_t>(lastRow, r + 1);
            lastCol = std::max<std::uint32_t>(lastCol, std::uint32_t(c) + 1);
        }
    // Unused cells inside the rectangle count too: a single text at row 2000, column 200 makes
    // 400000.
    if (std::uint64_t(lastRow) * lastCol > maxCells) {
        out.push_back('B');
        put32(out, lastRow);
        put32(out, lastCol);
        out.push_back('E');
        return FREEXL_OK;
    }
    out.push_back('D');
    put32(out, lastRow);
    put32(out, lastCol);
    put32(out, count);
    for (std::uint32_t r = 0; r < lastRow; ++r)
        for (std::uint32_t c = 0; c < lastCol; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(xls.h, r, static_cast<unsigned short>(c), &v)) != FREEXL_OK)
                return fail(rc);
            const std::string text = cellText(v);
            if (v.type == FREEXL_CELL_NULL || text.empty())
                continue;
            out.push_back('C');
            put32(out, r + 1);
            put32(out, c + 1);
            // The length is in bytes, not characters: "元" has 3.
            put32(out, std::uint32_t(text.size()));
            out += text;
        }
    out.push_back('E');
    return FREEXL_OK;
}

} // namespace report::xls

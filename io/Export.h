#pragma once
// Exporting a grid: what the export dialog (io/forms/ProcExport.h) asks, and
// the writers of the kinds: kind 0 writes an Excel workbook (.xlsx), kind 2
// a CSV file; kind 1, the exchange database file of a browse form's tables,
// is io/ExchangeFile.h.
//
// Both writers take the grid as the operator sees it: the fixed rows are the
// captions, hidden columns stay out, data cells give their shown text. Both
// write the whole file or none: a failure or a cancel leaves nothing under
// the path (a file that stood there before stays as it was). Long exports
// take a feedback object (platform/runtime/Feedback.h): progress by rows,
// and a cancel asked for between two rows ends the export as a failure
// without a reason.
#include "core/Result.h"
#include "platform/runtime/CsvText.h"
#include <QString>
#include <functional>

namespace grid { class GridModel; }
namespace rt { class Feedback; }

// What the export dialog returns.
struct ExportChoice {
    bool ok = false;     // false: cancelled
    int kind = 2;        // 0 Excel, 1 exchange database file, 2 CSV
    QString folder;
    QString fileName;    // base name, with or without extension
    rt::CsvEncoding encoding = rt::CsvEncoding::Utf8Bom; // of a CSV file
    bool excelLook = false; // "导出到Excel时自动调整格式": rows as high as the grid's
};

// The file name an export of the kind writes: the base name (no folder part,
// no last extension) with the kind's extension: ".xlsx" for Excel, ".csv"
// for CSV, the exchange file's for kind 1 (io/ExchangeFile.h).
QString ExportFileName(const QString& fileName, int kind);

// Writes every row (fixed rows included) and every shown column as CSV
// (platform/runtime/CsvText.h): fixed rows with their texts, data rows as
// shown.
Result ExportGridCsv(const grid::GridModel& grid, const QString& path,
                     rt::CsvEncoding encoding = rt::CsvEncoding::Utf8Bom, rt::Feedback* feedback = nullptr);

// Writes the grid into a one-sheet .xlsx workbook (named sheetName, else
// "Sheet1"), row by row in constant memory. The fixed rows are the captions
// (bold, kept in sight when scrolling); a fixed column with no text in any
// row stays out. The kind of a data cell follows its column: in a number
// column a number stays a number, the value it shows (with the column's
// format, or as many decimals as it shows), while a text with leading zeros ("0012") or any
// other text stays text; in a date column a date is a date; a check column
// gives TRUE or FALSE; every other column gives the shown text. Columns keep
// their widths.
// With gridRowHeight every row of the sheet takes the height of the grid's
// first data row (the look the export dialog's "导出到Excel时自动调整格式"
// asks for).
Result ExportGridXlsx(const grid::GridModel& grid, const QString& path, const QString& sheetName = {},
                      rt::Feedback* feedback = nullptr, bool gridRowHeight = false);

// One column of the grid over several sheet columns: the shown texts of the
// column's data rows in order, perRow of them to a sheet row (below 1 counts
// as 1), in every other column (A, C, E, …) from the first row. A grid
// without data rows gives an empty sheet. The CSV form lays the values out
// the same way (an empty field between two values).
Result ExportGridColumnXlsx(const grid::GridModel& grid, int col, int perRow, const QString& path,
                            rt::Feedback* feedback = nullptr);
Result ExportGridColumnCsv(const grid::GridModel& grid, int col, int perRow, const QString& path,
                           rt::CsvEncoding encoding = rt::CsvEncoding::Utf8Bom, rt::Feedback* feedback = nullptr);

// The kinds of the export dialog.
enum ExportKind : int { ExportExcel = 0, ExportExchangeFile = 1, ExportCsv = 2 };

#pragma once
// Excel files of the report sheet: the export of a sheet to an .xlsx
// workbook and the import of an .xls workbook as a template.
//
// Export writes one worksheet: the texts cells show (DisplayText; formulas
// and values as printed), numbers as numbers where the cell's number style
// reads them so, the number formats (plain, percent, thousands separators,
// text, with their decimals), merges, column widths and row heights, fonts,
// alignment, wrapping, colours and borders. It writes the whole file or
// reports why not: a failed export leaves no file behind under the path.
//
// Import reads the first worksheet of an .xls file (BIFF 2 to 8): every
// cell's text or number becomes the text of the sheet cell, the sheet gets
// the rows and columns up to the last cell in use (at most MaxSheetCells of
// them, TabFormat.h); formats, merges and sizes are not read (the file
// format reader gives the values only). The workbook is read in the helper
// program velbo-xlsread (XlsReader.h), a child with limits on memory and
// time: a file that makes it fault, hang or write anything but its frames is
// refused with "文件[name]不是可以读取的Excel文件". An imported template is
// never written back over the .xls file: TemplateSavePath names the .tab
// file a save goes to.
#include "platform/report/Printout.h"
#include "platform/report/Sheet.h"
#include <QByteArray>
#include <QString>

namespace report {

Outcome ExportXlsx(const Sheet& sheet, const QString& path, const QString& sheetName = {});
// The filled report's documents one after another (Printout::ExportSheet).
Outcome ExportXlsx(const Printout& printout, const QString& path, const QString& sheetName = {});

// Replaces the sheet by the workbook's first worksheet; the sheet is left as
// it was when the file cannot be read. The result is a fresh template: not
// modified, without template mark.
Outcome ImportXls(const QString& path, Sheet& sheet);
// The reader program and its limits: its address space, its processor and
// wall time (the child is ended past them) and the most bytes of frames
// taken from it.
struct XlsReaderLimits {
    QString program;  // empty: velbo-xlsread beside the running program
    qint64 memoryBytes = qint64(768) * 1024 * 1024;
    int seconds = 15;
    qint64 outputBytes = qint64(128) * 1024 * 1024;
};
Outcome ImportXls(const QString& path, Sheet& sheet, const XlsReaderLimits& limits);
// The frames of the reader program as the sheet (as ImportXls); the sheet is
// left as it was on any fault of the frames.
Outcome SheetFromXlsFrames(const QByteArray& frames, Sheet& sheet);

// Where a template opened from path is saved: path itself for a .tab file,
// the same folder and base name with ".tab" for any other (an .xls).
QString TemplateSavePath(const QString& path);

} // namespace report

#pragma once
// The .tab template format: versioned JSON text that keeps every property of
// a sheet (TabFormat.md describes it field by field). Reading checks the
// whole text first and changes nothing on failure.
#include "platform/report/Sheet.h"
#include <QString>

namespace report {

constexpr int TabFormatVersion = 1;

// The most cells a sheet read from a foreign or stored file may hold (rows
// times columns; a cell takes some hundreds of bytes, so this is about 100 MB
// at most), and the largest template file read. Both are checked before the
// sheet is made.
constexpr qint64 MaxSheetCells = 250000;
constexpr qint64 MaxTabFileBytes = 64 * 1024 * 1024;
// "表格太大：R行C列" for a sheet beyond MaxSheetCells, empty otherwise.
QString SheetSizeFault(qint64 rows, qint64 cols);

QString ToTabText(const Sheet& sheet);
Outcome FromTabText(const QString& text, Sheet& sheet);

// Files in UTF-8. Saving writes a temporary file and renames it over the
// target, so a failed save leaves the former file whole.
Outcome LoadTabFile(const QString& path, Sheet& sheet);
Outcome SaveTabFile(const QString& path, const Sheet& sheet);

} // namespace report

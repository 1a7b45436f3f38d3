#pragma once
// Exporting a grid: what the export dialog (io/forms/ProcExport.h) asks, and
// the writers of the kinds: kind 0 writes a spreadsheet (.xls, spreadsheet
// XML), kind 2 a CSV file, kind 1 (a single-user database file) only for the
// browse and workspace forms.
#include <QString>

namespace grid { class GridModel; }

// What the export dialog returns.
struct ExportChoice {
    bool ok = false;     // false: cancelled
    int kind = 2;        // 0 Excel, 1 single-user database file, 2 CSV
    QString folder;
    QString fileName;    // base name, with or without extension
};

// Writes the grid's rows (fixed rows included) as CSV; false when the file cannot be written.
bool ExportGridCsv(const grid::GridModel& grid, const QString& path);


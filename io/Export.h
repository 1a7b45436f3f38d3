#pragma once
// Exporting a grid: the export dialog asks the kind, the folder and the file
// name; kind 0 writes a spreadsheet (.xls, spreadsheet XML), kind 2 a CSV
// file, kind 1 (an Access-kind file) only for the browse and workspace forms.
#include <QString>

namespace forms { class Form; }
namespace grid { class GridModel; }

// What the export dialog returns.
struct ExportChoice {
    bool ok = false;     // false: cancelled
    int kind = 2;        // 0 Excel, 1 Access, 2 CSV
    QString folder;
    QString fileName;    // base name, with or without extension
};

// Shows the export dialog with the title (modal over the main window).
ExportChoice ShowExportDialog(const QString& title);

// Writes the grid's rows (fixed rows included) as CSV; false when the file cannot be written.
bool ExportGridCsv(const grid::GridModel& grid, const QString& path);

// The whole export of a grid of a form.
void ProcExport(forms::Form* form, grid::GridModel* grid, const QString& title);

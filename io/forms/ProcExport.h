#pragma once
// The export commands of the list windows, and the table import of the
// browse form from an exchange database file.
//
// Every export writes the whole file or none and tells the operator only
// what happened: a failure names its reason, a cancel (of the dialog, of the
// save-file dialog, of the long work) writes nothing and says nothing, and
// the questions after an export ("已成功导出,…") come only once the file
// is complete under its name.
#include "io/Export.h"
#include <QString>

namespace forms { class Form; }
namespace grid { class GridModel; }

// What a window gives for the exchange-file export and the table import:
// its group table (empty: none), its main table and its detail tables
// ("A|B", empty: none). The browse form implements it; the exporters find
// it on the caller's form.
class ExportTablesHost {
public:
    virtual ~ExportTablesHost() = default;
    virtual QString GetTableGroup() const = 0;
    virtual QString GetTableName() const = 0;
    virtual QString GetTablePropList() const = 0;
};

// Shows the export dialog with the caption (modal over the main window).
ExportChoice ShowExportDialog(const QString& title);

// The grid to an .xlsx file chosen in the save-file dialog, proposed as the
// default output folder + the form's caption.
void ProcExportExcel(forms::Form* form, grid::GridModel* grid);

// The grid through the export dialog: Excel or CSV for any grid; the
// exchange database file for a form that is an ExportTablesHost (its tables
// from the open account set, not the grid), refused for others.
void ProcExport(forms::Form* form, grid::GridModel* grid, const QString& title);

// One column of the grid over several sheet columns: the column and the
// values per row are asked with the input dialog (mode 9), then the export
// dialog (Excel or CSV; the exchange file is refused).
void ProcExportByField(forms::Form* form, grid::GridModel* grid, const QString& title);

// The tables of a browse form from an exchange database file chosen in the
// open-file dialog, appended to the open account set with new identifiers
// (io/CopyTable.h), in one transaction; the file is not changed. An empty
// group table imports the main and detail tables only. True when rows were
// imported (the caller reloads its lists).
bool ProcImportTable(const QString& groupTable, const QString& mainTable, const QString& detailList);

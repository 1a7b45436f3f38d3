#pragma once
// The print of the detail grid's selected rows that a module makes itself:
// the detail tool bar's 打印 of the record input form hands the printer its
// detail grid type, the grid, its own message identifier and the template
// chosen in its template list. A printer that answers false (a grid type it
// does not print) leaves the print to the form's own print of the grid.
#include <QString>
#include <functional>

namespace grid { class GridModel; }

struct SubGridPrint {
    long gridType = 0;             // the detail grid type (GridTypeC)
    grid::GridModel* grid = nullptr;
    long msgID = 0;                // whose print right is tested
    QString templatePath;          // report folder / ParentPath / chosen name .tab
};
using SubGridPrinter = std::function<bool(const SubGridPrint&)>;

// Installs the printer (empty: none) with the grid types whose rows it
// prints; returns the printer before.
SubGridPrinter InstallSubGridPrinter(SubGridPrinter printer, std::function<bool(long gridType)> printsRows = {});
const SubGridPrinter& InstalledSubGridPrinter();
// Whether the installed printer prints rows of the grid type: the form then
// lets the operator pick its rows one by one (Ctrl adds a row, Shift a run),
// in the order picked.
bool SubGridPrintsRows(long gridType);

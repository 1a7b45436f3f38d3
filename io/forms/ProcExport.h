#pragma once
// The export dialog and the whole export of a grid of a form.
#include "io/Export.h"
#include <QString>

namespace forms { class Form; }
namespace grid { class GridModel; }

// Shows the export dialog with the title (modal over the main window).
ExportChoice ShowExportDialog(const QString& title);

// The whole export of a grid of a form.
void ProcExport(forms::Form* form, grid::GridModel* grid, const QString& title);

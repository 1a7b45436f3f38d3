#pragma once
// The print of selected asset documents (verticals/EquipPrint.h) from a
// grid: the print right, the template, the operator's confirmations, the
// rules over the rows in the order they were selected, the batch and its
// flow code (written into the rows' CWCode cells), then the print preview
// on the batch. InstallEquipPrint puts it behind the record input form's
// detail print for the asset-document grid types.
#include <QString>

namespace grid { class GridModel; }

// mode 0 print preview (directPrint not 0: print at once), 1 open the
// template for design without rules or data, 2 preview and export to an
// Excel file the operator names.
void PrintPreviewGrid(long gridType, grid::GridModel& grid, long msgID, const QString& templatePath, int mode = 0,
                      int directPrint = 0);

// The record input form's detail print, for the grid types of asset documents.
void InstallEquipPrint();

#pragma once
// Printing what a grid shows through the print preview: the sheet is built
// from the grid's visible columns, header rows and cells, on the grid
// template of the report folder ("Grid.tab"), with the company values and
// the caller's parameters. The window opens modal over the owner.
#include "reports/RptParms.h"
#include <QString>

class QWidget;
namespace grid { class GridModel; }

// The template every grid print uses unless the caller names another.
QString GridTemplatePath();

// kind 0 preview (direct = print at once and close), 1 design, 2 export to
// the Excel file exportFile. Returns whether a print job was sent (to a
// printer or a file); false also when the operator only looked at it.
bool PrintGridPreview(QWidget* owner, grid::GridModel* grid, const QString& title, const RptParms& parms = {},
                      int kind = 0, bool direct = false, const QString& exportFile = {},
                      const QString& templatePath = {});

#pragma once
// The parts of the print preview that come from the sheet views: the
// designer of the template, the Excel workbook import and export.
#include "platform/report/Printout.h"
#include "platform/report/Sheet.h"
#include <QString>
#include <functional>

class QWidget;

// An editable view of the sheet (not owned); changed is called after the
// current cell moved or a format changed.
QWidget* CreateSheetDesigner(report::Sheet& sheet, std::function<void()> changed);
// The designer shows the sheet anew (after the sheet changed under it).
void RefreshSheetDesigner(QWidget* designer);
// An ".xls" workbook's first sheet as a template.
report::Outcome ImportWorkbook(const QString& path, report::Sheet& sheet);
// The filled pages as a workbook (".xlsx").
report::Outcome ExportWorkbook(const report::Printout& pages, const QString& path);

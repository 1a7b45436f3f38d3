#include "platform/report/Formula.h"
#include "platform/report/Internal.h"
#include "platform/report/Sheet.h"

namespace report {

QVariant EvaluateFormula(const QString&, const FormulaContext&) { return {}; }
bool UsesPageFunctions(const QString&) { return false; }
bool IsFormulaText(const QString& text) { return text.startsWith(QLatin1Char('=')); }
QString FormatValue(const QVariant& value, const CellStyle&) { return value.toString(); }
QString DisplayText(const Sheet& sheet, int row, int col) { return sheet.CellText(row, col); }

namespace detail {
QString ShiftReferences(const QString& formula, bool, int, int) { return formula; }
} // namespace detail

} // namespace report

#pragma once
// Pieces shared by the report sources; not part of the library's interface.
#include "platform/report/Formula.h"
#include "platform/report/Types.h"
#include <QPen>
#include <QString>
#include <functional>

namespace report {
class Sheet;
}

namespace report::detail {

// The formula with its cell references moved: on rows (or columns) numbered
// at or beyond `at`, by delta. Where a deleted stretch (delta < 0) cuts a
// range, the range keeps the rest; a cell reference or a whole range inside
// it becomes the error text. Row and column 0 stay 0.
QString ShiftReferences(const QString& formula, bool rows, int at, int delta);

// The formula with every cell reference passed through map (row, column in,
// row, column out; `first` tells the first end of a range from the second
// and from a single reference).
using RefMap = std::function<void(int& row, int& col, int end)>; // end: 0 single, 1 range start, 2 range end
QString MapReferences(const QString& formula, const RefMap& map);

// The value of a cell of the sheet for formulas: its value, its formula's
// result (evaluated with base's fields and page), a number for a number text,
// else its text; invalid for an empty cell.
QVariant SheetCellValue(const Sheet& sheet, int row, int col, const FormulaContext& base, int depth = 0);

// Formats a number the way & joins it: up to 15 digits, no grouping.
QString NumberText(double v);

} // namespace report::detail

namespace report::detail {

// The formula with every field reference (@Field, @main.Field, outside
// quoted texts) replaced by the text literal's(…) replacement.
QString MapFields(const QString& formula, const std::function<QString(const QString& field, bool main)>& literal);

// Takes a leading "main." (a field of the main record set) off a field
// name; true when there was one.
bool TakeMain(QString& name);

// A value as a formula literal: a number, or a quoted text.
QString Literal(const QVariant& value);

// The pen of a border line, as the sheet is drawn on screen and on paper.
QPen EdgePen(const Edge& edge);

} // namespace report::detail

#pragma once
// Pieces shared by the report sources; not part of the library's interface.
#include <QString>

namespace report::detail {

// The formula with its cell references moved: on rows (or columns) numbered
// at or beyond `at`, by delta; references into a deleted stretch (delta < 0)
// go to its first row. Row and column 0 stay 0.
QString ShiftReferences(const QString& formula, bool rows, int at, int delta);

} // namespace report::detail

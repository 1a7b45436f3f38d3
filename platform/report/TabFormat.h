#pragma once
// The .tab template format: versioned JSON text that keeps every property of
// a sheet (TabFormat.md describes it field by field). Reading checks the
// whole text first and changes nothing on failure.
#include "platform/report/Sheet.h"
#include <QString>

namespace report {

constexpr int TabFormatVersion = 1;

QString ToTabText(const Sheet& sheet);
Outcome FromTabText(const QString& text, Sheet& sheet);

// Files in UTF-8. Saving writes a temporary file and renames it over the
// target, so a failed save leaves the former file whole.
Outcome LoadTabFile(const QString& path, Sheet& sheet);
Outcome SaveTabFile(const QString& path, const Sheet& sheet);

} // namespace report

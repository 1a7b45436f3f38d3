#pragma once
// Small value helpers of the record operations.
#include <QString>

// Whether a record-set field's data type is numeric: 2-6, 14, 16-21, 131.
bool IsNumericType(int fieldType);

// The kind of a record-set field's data type: 1 numeric (2-6, 14, 16-21, 131),
// 2 date (7, 133-135), 3 truth value (11), 0 any other type.
int GetFieldKind(int fieldType);

// False for the empty text; otherwise "True" / "False" (any case, trimmed) or a
// number (non-zero is true); false when the text is neither.
bool StrToBool(const QString& text);

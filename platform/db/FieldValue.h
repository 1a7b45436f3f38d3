#pragma once
// The value a record-set field of a type holds once SetValue took it, for a
// statement that writes a row itself and binds what a record set of the
// table would write.
#include <QVariant>

namespace db {

// The value as a field of the type code (db::FieldTypeCode) holds it; raises
// rt::Error as Recordset::SetValue does for a value that does not fit.
QVariant FieldValueOf(int typeCode, const QVariant& value);

} // namespace db

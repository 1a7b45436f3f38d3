#pragma once
// Table and field names that callers hand in to be put into a statement are
// checked as plain identifiers first: letters, digits and "_", not beginning
// with a digit. Values never go in this way; they are bound.
#include <QString>

namespace db {

inline bool IsSqlIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 128 || name.at(0).isDigit())
        return false;
    for (const QChar ch : name)
        if (!(ch == QLatin1Char('_') || (ch.unicode() < 128 && ch.isLetterOrNumber())))
            return false;
    return true;
}

} // namespace db

/*
 * Puts the ends of a range in order, tests two ranges for overlap and turns column numbers into
 * letters and back, with no state kept.
 */
#include "platform/report/Types.h"
#include <algorithm>

namespace report {

Range Range::Normalized() const
{
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

bool Range::Intersects(const Range& o) const
{
    return !(o.row2 < row1 || o.row1 > row2 || o.col2 < col1 || o.col1 > col2);
}

QString ColumnName(int col)
{
    QString s;
    while (col > 0) {
        // Letters have no zero digit, hence the minus one: 28 gives B, then 27 / 26 = 1 gives A,
        // so "AB".
        const int m = (col - 1) % 26;
        s.prepend(QChar('A' + m));
        col = (col - 1) / 26;
    }
    return s;
}

int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty())
        return 0;
    int n = 0;
    for (QChar ch : letters) {
        const QChar u = ch.toUpper();
        if (u < QChar('A') || u > QChar('Z'))
            return 0;
        n = n * 26 + (u.unicode() - 'A' + 1);
        if (n > 1000000)
            return 0;
    }
    return n;
}

} // namespace report

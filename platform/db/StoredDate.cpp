// Dates in the text forms the engines store and send: read by hand, since a
// large list can hold a date in every row.
#include "platform/db/Engine.h"
#include "platform/db/SqlTranslate.h"

#include <array>
#include <charconv>

namespace db::detail {

namespace {

// The number of n ASCII digits at s[at]; -1 when any is no digit.
int digitsAt(QStringView s, qsizetype at, int n)
{
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char16_t c = s[at + k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + int(c - u'0');
    }
    return v;
}

// A local date-time of whole seconds. Making one costs a look-up in the time
// zone rules, and lists repeat their dates (the day of a bill on each of its
// lines), so the last ones made are kept, by their fields, per thread.
QDateTime localAt(const QDate& day, int h, int mi, int s)
{
    struct Made {
        quint64 key = 0;
        QDateTime at;
    };
    thread_local std::array<Made, 256> made;
    const quint64 key = ((quint64(day.toJulianDay()) << 17 | quint64(h) << 12 | quint64(mi) << 6 | quint64(s)) << 1) | 1;
    Made& m = made[size_t((key * 0x9E3779B97F4A7C15ull) >> 56)];
    if (m.key == key)
        return m.at;
    QDateTime at(day, QTime(h, mi, s));
    if (at.isValid()) {
        m.key = key;
        m.at = at;
    }
    return at;
}

// "yyyy-MM-dd" at the start of s (at least 10 characters); invalid when s
// has not that shape or names no day.
QDate dayOf(QStringView s)
{
    if (s[4] != u'-' || s[7] != u'-')
        return {};
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

// "yyyy-MM-dd<sep>HH:mm:ss", exactly the first 19 characters of s.
QDateTime wholeSeconds(QStringView s, char16_t sep)
{
    if (s[10] != sep || s[13] != u':' || s[16] != u':')
        return {};
    const QDate day = dayOf(s);
    if (!day.isValid())
        return {};
    const int h = digitsAt(s, 11, 2), mi = digitsAt(s, 14, 2), sec = digitsAt(s, 17, 2);
    if (h < 0 || mi < 0 || sec < 0)
        return {};
    if (!QTime::isValid(h, mi, sec, 0))
        return {};
    return localAt(day, h, mi, sec);
}

// The milliseconds of a fraction ".fff…" (the point included), rounded.
int fractionMSecs(QStringView frac)
{
    // Digits only, as the engines write them: read as the number "0.fff…"
    // (correctly rounded, as the general number parser reads it).
    const qsizetype n = frac.size() - 1;
    if (n >= 1 && n <= 40) {
        char buf[48] = {'0', '.'};
        bool plain = true;
        for (qsizetype k = 0; k < n && plain; ++k) {
            const char16_t c = frac[k + 1].unicode();
            plain = c >= u'0' && c <= u'9';
            buf[2 + k] = char(c);
        }
        if (plain) {
            double v = 0;
            std::from_chars(buf, buf + 2 + n, v);
            return qRound(v * 1000);
        }
    }
    // Anything else as the general number parser takes it (0 when it does not).
    return qRound(frac.toDouble() * 1000);
}

} // namespace

bool IsStoredDateForm(QStringView s)
{
    if (s.size() != 19) return false;
    static constexpr char16_t form[] = u"9999-99-99 99:99:99";
    for (qsizetype i = 0; i < 19; ++i) {
        const char16_t c = s[i].unicode();
        if (form[i] == u'9' ? (c < u'0' || c > u'9') : c != form[i]) return false;
    }
    return true;
}

QDateTime ParseStoredDate(QStringView s)
{
    const qsizetype n = s.size();
    if (n == 10) {
        // "yyyy-MM-dd": midnight of that day.
        if (digitsAt(s, 0, 4) >= 0 && s[4] == u'-' && digitsAt(s, 5, 2) >= 0 && s[7] == u'-' && digitsAt(s, 8, 2) >= 0) {
            const QDate day = dayOf(s);
            return day.isValid() ? localAt(day, 0, 0, 0) : QDateTime();
        }
    } else if (n >= 19) {
        if (n == 19) {
            const QDateTime at = wholeSeconds(s, u' ');
            if (at.isValid())
                return at;
        }
        if (s[10] == u'T') {
            // The rest after the seconds does not count.
            const QDateTime at = wholeSeconds(s.first(19), u'T');
            if (at.isValid())
                return at;
        }
        if (n > 19 && s[19] == u'.') {
            const QDateTime at = wholeSeconds(s.first(19), u' ');
            if (at.isValid())
                return at.addMSecs(fractionMSecs(s.sliced(19)));
        }
    }
    // Every form of the literal parser starts with a digit after blanks:
    // other texts (empty ones among them) are no date, without its look.
    qsizetype i = 0;
    while (i < n && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r')))
        ++i;
    if (i == n || s[i] < u'0' || s[i] > u'9')
        return {};
    return sql::ParseDateLiteral(s.toString());
}

} // namespace db::detail

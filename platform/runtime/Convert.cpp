/*
 * Converts between variants, text and doubles, with a small decimal-digit layer that lets rounding
 * work on printed digits instead of binary fractions. Text is scanned by readRadix or readDecimal;
 * ParseNumber demands that the whole text is used up, while Val keeps what was read before the
 * first foreign character. The variant conversions go through numberOf, which sends strings to
 * ParseNumber and dates to DateToSerial; the integer ones then round and check the range. Failures
 * leave through Raise, and the code after such a call relies on it not returning.
 */
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Internal.h"
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace rt {
namespace internal {

// ---- decimal digits ------------------------------------------------------

std::string Decimal::integerDigits() const
{
    // point counts the digits before the decimal point and may lie outside the string. Digits "12"
    // with point 4 stand for 1200, so zeros are appended; with point 0 or less the result is
    // empty, not "0".
    if (point <= 0 || digits.empty())
        return {};
    if (point >= int(digits.size()))
        return digits + std::string(point - digits.size(), '0');
    return digits.substr(0, point);
}

std::string Decimal::fractionDigits(int count) const
{
    // Cuts or pads to exactly count digits and does not round. For digits "5" with point -2
    // (0.005), count 3 gives "005": the first two indexes are negative and yield zeros.
    std::string out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int idx = point + i; // index into digits of the i-th digit after the point
        out += (idx >= 0 && idx < int(digits.size())) ? digits[idx] : '0';
    }
    return out;
}

static void normalize(Decimal& d)
{
    // A dropped leading zero moves the point: "05" with point 1 becomes "5" with point 0, still
    // 0.5. Trailing zeros can go without touching point.
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    if (lead) {
        d.digits.erase(0, lead);
        d.point -= int(lead);
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero has a single form without a sign, so a negative value that is rounded away to nothing
    // does not stay negative.
    if (d.digits.empty()) {
        d.point = 0;
        d.negative = false;
    }
}

Decimal ToDecimal(double value)
{
    // NaN and the infinities give the same Decimal as 0; a caller that must tell them apart has to
    // test before, as Round does.
    Decimal d;
    if (!std::isfinite(value) || value == 0)
        return d;
    char buf[64];
    // d.dddddddddddddde±x: 15 significant digits
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    const size_t e = s.find('e');
    for (size_t k = i; k < e; ++k)
        if (s[k] != '.')
            d.digits += s[k];
    // Scientific text has one digit before its point, hence the + 1: 12.5 prints as
    // 1.25000000000000e+01 and ends as digits "125" with point 2.
    d.point = std::atoi(s.c_str() + e + 1) + 1;
    normalize(d);
    return d;
}

Decimal RoundDecimal(const Decimal& d, int fraction, Half half)
{
    // For 2.675 and two places the digits are "2675" and point is 1, so keep is 3 and the digit at
    // index 3, the '5', decides.
    const int keep = d.point + fraction; // digits that stay
    if (d.isZero() || keep >= int(d.digits.size()))
        return d;
    Decimal r;
    r.negative = d.negative;
    if (keep < 0)
        return Decimal{}; // below half of the last kept place
    const char first = d.digits[keep];
    bool up;
    if (first > '5') {
        up = true;
    } else if (first < '5') {
        up = false;
    } else {
        // A '5' is an exact half only when no other non-zero digit follows. To even, 2.675 goes up
        // to 2.68 because 7 is odd, and 2.665 goes down to 2.66. With keep 0 the missing digit
        // counts as an even 0, so 0.5 becomes 0.
        bool beyond = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
        if (beyond)
            up = true;
        else if (half == Half::AwayFromZero)
            up = true;
        else
            up = keep > 0 && ((d.digits[keep - 1] - '0') % 2 == 1);
    }
    r.digits = d.digits.substr(0, keep);
    r.point = d.point;
    if (up) {
        // Carries through nines: 9.99 to one place keeps "99", both turn to '0', and a new '1' in
        // front with point raised from 1 to 2 makes 10.
        int k = keep - 1;
        while (k >= 0 && r.digits[k] == '9') {
            r.digits[k] = '0';
            --k;
        }
        if (k >= 0) {
            ++r.digits[k];
        } else {
            r.digits.insert(r.digits.begin(), '1');
            ++r.point;
        }
    }
    normalize(r);
    return r;
}

double ToDouble(const Decimal& d)
{
    if (d.isZero())
        return 0.0;
    // Writes the digits as a whole number with an exponent, "125" with point 2 as "125e-1", so
    // that a single from_chars call does the rounding to binary.
    std::string s = d.digits + "e" + std::to_string(d.point - int(d.digits.size()));
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return d.negative ? -v : v;
}

// ---- reading numbers from text -------------------------------------------

static bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

static int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    // A digit too large for the base ends the number just as a foreign character does: '9' gives
    // -1 in base 8.
    return v < base ? v : -1;
}

// "&H"/"&O" integers: 16-bit when the value fits in 16 bits, 32-bit when it
// fits in 32 (so "&HFFFF" is -1, as colour constants and flags are written).
static double radixValue(double v)
{
    // The unsigned cast keeps the bit pattern and the signed one reads it: &H8000 gives -32768,
    // &H10000 gives 65536, &H80000000 gives -2147483648.
    if (v <= 0xFFFF)
        return double(qint16(quint16(v)));
    if (v <= 0xFFFFFFFFu)
        return double(qint32(quint32(v)));
    return v;
}

// Reads "&H1F" / "&O17" starting at i (text[i] == '&'); *end gets the index
// after the last digit. Returns nullopt when no prefix with digits is there.
static std::optional<double> readRadix(const QString& text, int i, int* end)
{
    if (i + 1 >= text.size() || text[i] != u'&')
        return std::nullopt;
    const QChar p = text[i + 1].toUpper();
    const int base = p == u'H' ? 16 : p == u'O' ? 8 : 0;
    if (!base)
        return std::nullopt;
    int k = i + 2;
    // Built up in a double, so a long run of digits cannot overflow an integer on the way.
    double v = 0;
    while (k < text.size()) {
        const int dv = digitValue(text[k], base);
        if (dv < 0)
            break;
        v = v * base + dv;
        ++k;
    }
    if (k == i + 2)
        return std::nullopt;
    *end = k;
    return radixValue(v);
}

// Passed from readDecimal to decimalValue. The text alone gives the value; the two numbers serve
// to tell overflow from underflow. Start with a fresh one, as readDecimal adds to integerDigits.
struct DecimalText {
    std::string ascii;     // what from_chars reads
    long long exponent = 0;
    int integerDigits = 0; // significant digits before the point
};

static double decimalValue(const DecimalText& t)
{
    double v = 0;
    auto res = std::from_chars(t.ascii.data(), t.ascii.data() + t.ascii.size(), v, std::chars_format::general);
    // from_chars reports too large and too small with the same code. "1e400" has 1 + 400 > 0 and
    // raises; "1e-400" has 1 - 400 and reads as 0.
    if (res.ec == std::errc::result_out_of_range) {
        if (t.integerDigits + t.exponent > 0)
            Raise(errOverflow);
        return 0.0;
    }
    return v;
}

// Reads sign, digits, point, digits and exponent from position i. When
// allowGroups is set, "," may follow a digit of the integer part.
// Returns the index after what was read, or -1 when no digit was found.
static int readDecimal(const QString& text, int i, bool allowGroups, DecimalText* out)
{
    const int n = text.size();
    std::string s;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        // from_chars does not accept a leading '+', so only the minus is copied.
        if (text[i] == u'-')
            s += '-';
        ++i;
    }
    int digits = 0;
    bool significant = false;
    while (i < n) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            s += char(c.unicode());
            ++digits;
            if (c != u'0')
                significant = true;
            if (significant)
                ++out->integerDigits;
            ++i;
        } else if (allowGroups && c == u',' && digits > 0) {
            // Commas are dropped without a check of the group size: "1,23" reads as 123.
            ++i;
        } else {
            break;
        }
    }
    if (i < n && text[i] == u'.') {
        s += '.';
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            s += char(text[i].unicode());
            ++digits;
            ++i;
        }
    }
    if (digits == 0)
        return -1;
    // The exponent is taken only when digits follow. In "12e" i stays on the letter, so Val
    // returns 12 while ParseNumber refuses the text.
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        int k = i + 1;
        bool neg = false;
        if (k < n && (text[k] == u'+' || text[k] == u'-')) {
            neg = text[k] == u'-';
            ++k;
        }
        const int start = k;
        long long e = 0;
        while (k < n && text[k] >= u'0' && text[k] <= u'9') {
            // Further digits are consumed but no longer added, which keeps e from overflowing.
            if (e < 100000)
                e = e * 10 + (text[k].unicode() - '0');
            ++k;
        }
        if (k > start) {
            out->exponent = neg ? -e : e;
            s += 'e';
            s += std::to_string(out->exponent);
            i = k;
        }
    }
    out->ascii = s;
    return i;
}

std::optional<double> ParseNumber(const QString& text)
{
    // Fails in two ways: nullopt for a text that is no number, a raised overflow for a number that
    // is too large. IsNumeric depends on the difference.
    int i = 0, n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    if (i >= n)
        return std::nullopt;
    const QString t = text.mid(i, n - i);
    if (t[0] == u'&') {
        int end = 0;
        auto v = readRadix(t, 0, &end);
        if (v && end == t.size())
            return v;
        return std::nullopt;
    }
    DecimalText d;
    const int end = readDecimal(t, 0, true, &d);
    // The -1 for "no digit" can never equal a size, so this one test also covers that case.
    if (end != t.size())
        return std::nullopt;
    return decimalValue(d);
}

} // namespace internal

using namespace internal;

// ---- public conversions --------------------------------------------------

double Val(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n'))
        ++i;
    if (i < n && text[i] == u'&') {
        int end = 0;
        auto v = readRadix(text, i, &end);
        return v ? *v : 0.0;
    }
    DecimalText d;
    if (readDecimal(text, i, false, &d) < 0)
        return 0.0;
    return decimalValue(d);
}

static bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

static bool isDateType(int type)
{
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

static QDateTime dateOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    // A bare time goes on day 0 of the serial count, so 06:00 becomes 0.25. The date must match
    // kSerialZero in DateTime.cpp, or whole days would be added.
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    default: return v.toDateTime();
    }
}

// The number a value stands for; raises 13 when there is none.
static double numberOf(const QVariant& v)
{
    if (isNull(v))
        Raise(errTypeMismatch);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        auto n = ParseNumber(v.toString());
        if (!n)
            Raise(errTypeMismatch);
        return *n;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        const QDateTime dt = dateOf(v);
        if (!dt.isValid())
            Raise(errTypeMismatch);
        return DateToSerial(dt);
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            Raise(errTypeMismatch);
        return d;
    }
    }
}

static qint64 roundToWhole(double d, double lo, double hi)
{
    // NaN has to be stopped here, since both range comparisons below are false for it.
    if (!std::isfinite(d))
        Raise(errOverflow);
    const double r = std::nearbyint(d); // the default rounding mode: halves to even
    // The range is checked after rounding: for CInt 32767.4 passes as 32767, while 32767.5 becomes
    // 32768 and raises.
    if (r < lo || r > hi)
        Raise(errOverflow);
    return qint64(r);
}

int CInt(const QVariant& v)
{
    return int(roundToWhole(numberOf(v), -32768.0, 32767.0));
}

qint32 CLng(const QVariant& v)
{
    return qint32(roundToWhole(numberOf(v), double(INT_MIN), double(INT_MAX)));
}

double CDbl(const QVariant& v)
{
    return numberOf(v);
}

double Round(double value, int digits)
{
    if (digits < 0)
        Raise(errInvalidCall);
    // Must come before ToDecimal, which would turn these values into 0.
    if (!std::isfinite(value))
        return value;
    const double r = ToDouble(RoundDecimal(ToDecimal(value), digits, Half::ToEven));
    return r == 0 ? 0.0 : r;
}

static QString generalText(double value, int precision)
{
    // Also catches -0.0, which to_chars would print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    return s.replace(u'e', u'E');
}

QString NumText(double value)
{
    return generalText(value, 15);
}

QString Str(double value)
{
    const QString t = NumText(value);
    return t.startsWith(u'-') ? t : QStringLiteral(" ") + t;
}

QString CStr(const QVariant& v)
{
    if (isNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return NumText(v.toDouble());
    case QMetaType::Float:
        // With 15 digits a float 0.1 would show its widening error as 0.100000001490116.
        return generalText(double(v.toFloat()), 7);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // ParseDate reads a date alone as midnight, so leaving the time out loses nothing.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return v.toString();
    }
}

bool IsNumeric(const QVariant& v)
{
    if (isNull(v))
        return false;
    const int t = v.typeId();
    // Dates are refused here although CDbl accepts them.
    if (isDateType(t))
        return false;
    if (t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar) {
        try {
            return ParseNumber(v.toString()).has_value();
        } catch (const Error&) {
            return true; // a number, only too large
        }
    }
    bool ok = false;
    v.toDouble(&ok);
    return ok || t == QMetaType::Bool;
}

bool CBool(const QVariant& v)
{
    if (isNull(v))
        Raise(errTypeMismatch);
    const int t = v.typeId();
    if (t == QMetaType::Bool)
        return v.toBool();
    if (t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Texts other than the two words must be numbers: "0.5" is true, "abc" raises. A date is false
    // only at serial 0.
    return numberOf(v) != 0;
}

bool StrToBool(const QString& text)
{
    if (text.isEmpty())
        return false;
    try {
        return CBool(QVariant(text));
    } catch (const Error&) {
        return false;
    }
}

} // namespace rt

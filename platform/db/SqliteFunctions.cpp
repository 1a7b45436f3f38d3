// The functions the program's statements call, as SQLite user functions.
// Each one calls the run-time function of the same meaning, so a statement
// gives the same result here as the program's own code would.
#include "platform/db/Engine.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace db::detail {

namespace {

// Dates are stored as "yyyy-MM-dd HH:mm:ss" text; such a text counts as a date.
QVariant argValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        if (s.size() == 19 && s[4] == u'-' && s[7] == u'-' && s[10] == u' ' && s[13] == u':' && s[16] == u':') {
            const QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (d.isValid()) return d;
        }
        return s;
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return {};
    }
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultDate(sqlite3_context* ctx, const QDateTime& d)
{
    resultText(ctx, StoredDateText(d));
}

// A date argument; nullopt (the result is Null) when the value is no date.
std::optional<QDateTime> dateArg(sqlite3_value* v)
{
    const QVariant x = argValue(v);
    if (x.isNull()) return std::nullopt;
    if (x.typeId() == QMetaType::QDateTime) return x.toDateTime();
    if (x.typeId() != QMetaType::QString) return std::nullopt; // numbers are no dates in statements
    if (!rt::IsDate(x)) return std::nullopt;
    return rt::CDate(x);
}

QString textArg(sqlite3_value* v) { return rt::CStr(argValue(v)); }

// Runs the body; a run-time error becomes the statement's error.
template <typename F>
void guarded(sqlite3_context* ctx, F&& body)
{
    try {
        body();
    } catch (const rt::Error& e) {
        const QByteArray m = e.description().toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

#define FN(name) void name(sqlite3_context* ctx, int argc, sqlite3_value** argv)
#define UNUSED_ARGS (void)argc; (void)argv

FN(fnNow) { UNUSED_ARGS; guarded(ctx, [&] { resultDate(ctx, rt::Now()); }); }
FN(fnDate) { UNUSED_ARGS; guarded(ctx, [&] { resultDate(ctx, QDateTime(rt::Date(), QTime(0, 0))); }); }

template <int Part>
FN(fnDatePiece)
{
    (void)argc;
    guarded(ctx, [&] {
        const auto d = dateArg(argv[0]);
        if (!d) return sqlite3_result_null(ctx);
        const QDate x = d->date();
        sqlite3_result_int(ctx, Part == 0 ? x.year() : Part == 1 ? x.month() : x.day());
    });
}

FN(fnDateAdd)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[1])) return sqlite3_result_null(ctx);
        const auto d = dateArg(argv[2]);
        if (!d) return sqlite3_result_null(ctx);
        resultDate(ctx, rt::DateAdd(textArg(argv[0]), rt::CDbl(argValue(argv[1])), *d));
    });
}

FN(fnDateDiff)
{
    guarded(ctx, [&] {
        const auto a = dateArg(argv[1]);
        const auto b = dateArg(argv[2]);
        if (!a || !b) return sqlite3_result_null(ctx);
        const int first = argc > 3 && !isNull(argv[3]) ? rt::CLng(argValue(argv[3])) : 1;
        sqlite3_result_int64(ctx, rt::DateDiff(textArg(argv[0]), *a, *b, first));
    });
}

FN(fnDatePart)
{
    guarded(ctx, [&] {
        const auto d = dateArg(argv[1]);
        if (!d) return sqlite3_result_null(ctx);
        const int first = argc > 2 && !isNull(argv[2]) ? rt::CLng(argValue(argv[2])) : 1;
        sqlite3_result_int(ctx, rt::DatePart(textArg(argv[0]), *d, first));
    });
}

FN(fnFormat)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        resultText(ctx, rt::Format(argValue(argv[0]), isNull(argv[1]) ? QString() : textArg(argv[1])));
    });
}

FN(fnLen)
{
    UNUSED_ARGS;
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, int(textArg(argv[0]).size()));
    });
}

// Left / Right: a negative length is an invalid argument.
template <bool FromLeft>
FN(fnSide)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        const QString s = textArg(argv[0]);
        const qint32 n = rt::CLng(argValue(argv[1]));
        if (n < 0) rt::Raise(rt::errInvalidCall);
        resultText(ctx, FromLeft ? s.left(n) : s.right(n));
    });
}

FN(fnMid)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        const QString s = textArg(argv[0]);
        const qint32 start = rt::CLng(argValue(argv[1]));
        if (start < 1) rt::Raise(rt::errInvalidCall);
        qint32 len = -1;
        if (argc > 2) {
            if (isNull(argv[2])) return sqlite3_result_null(ctx);
            len = rt::CLng(argValue(argv[2]));
            if (len < 0) rt::Raise(rt::errInvalidCall);
        }
        resultText(ctx, s.mid(start - 1, len));
    });
}

// Trim / LTrim / RTrim remove blanks only.
template <int Side>
FN(fnTrim)
{
    UNUSED_ARGS;
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        QString s = textArg(argv[0]);
        int b = 0, e = int(s.size());
        if (Side != 2) while (b < e && s[b] == u' ') ++b;
        if (Side != 1) while (e > b && s[e - 1] == u' ') --e;
        resultText(ctx, s.mid(b, e - b));
    });
}

template <bool Upper>
FN(fnCase)
{
    UNUSED_ARGS;
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        const QString s = textArg(argv[0]);
        resultText(ctx, Upper ? s.toUpper() : s.toLower());
    });
}

FN(fnVal)
{
    UNUSED_ARGS;
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, rt::Val(textArg(argv[0])));
    });
}

FN(fnCStr)
{
    UNUSED_ARGS;
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        resultText(ctx, rt::CStr(argValue(argv[0])));
    });
}

FN(fnCDbl)
{
    UNUSED_ARGS;
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, rt::CDbl(argValue(argv[0])));
    });
}

FN(fnCLng)
{
    UNUSED_ARGS;
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, rt::CLng(argValue(argv[0])));
    });
}

FN(fnTime)
{
    UNUSED_ARGS;
    guarded(ctx, [&] { resultDate(ctx, QDateTime(QDate(1899, 12, 30), rt::Now().time())); });
}

// A date moved by a number of days (a fraction moves the clock, to the second).
QDateTime addDays(const QDateTime& d, double days)
{
    const qint64 secs = qint64(d.time().msecsSinceStartOfDay() / 1000) + qint64(std::llround(days * 86400.0));
    qint64 wholeDays = secs / 86400, rest = secs % 86400;
    if (rest < 0) { rest += 86400; --wholeDays; }
    const QDate day = d.date().addDays(wholeDays);
    if (!day.isValid() || day.year() < 100 || day.year() > 9999) rt::Raise(rt::errOverflow);
    return QDateTime(day, QTime(0, 0).addSecs(int(rest)));
}

bool isNumber(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

void resultNumber(sqlite3_context* ctx, double x) { sqlite3_result_double(ctx, x); }

// A text that is a number as a whole, as a number.
std::optional<double> numberText(const QVariant& x)
{
    if (x.typeId() != QMetaType::QString || !rt::IsNumeric(x)) return std::nullopt;
    return rt::CDbl(x);
}

// Two numbers: their sum (sign 1) or difference (sign -1), in integers while
// the result fits. False when either is not a number.
bool numbersResult(sqlite3_context* ctx, sqlite3_value** argv, int sign)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        sqlite3_int64 r;
        const bool overflow = sign > 0 ? __builtin_add_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r);
        if (overflow)
            resultNumber(ctx, double(a) + sign * double(b));
        else
            sqlite3_result_int64(ctx, r);
        return true;
    }
    if (!isNumber(argv[0]) || !isNumber(argv[1]))
        return false;
    resultNumber(ctx, sqlite3_value_double(argv[0]) + sign * sqlite3_value_double(argv[1]));
    return true;
}

// An argument as a number: a number value, or a text that reads as one.
std::optional<double> numberArg(sqlite3_value* arg, const QVariant& value)
{
    return isNumber(arg) ? std::optional<double>(sqlite3_value_double(arg)) : numberText(value);
}

// "+" of the statements: numbers add, a date moves by days, texts join.
FN(fnPlus)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        if (numbersResult(ctx, argv, 1)) return;
        const QVariant a = argValue(argv[0]), b = argValue(argv[1]);
        const bool aDate = a.typeId() == QMetaType::QDateTime, bDate = b.typeId() == QMetaType::QDateTime;
        if (aDate && isNumber(argv[1])) return resultDate(ctx, addDays(a.toDateTime(), sqlite3_value_double(argv[1])));
        if (bDate && isNumber(argv[0])) return resultDate(ctx, addDays(b.toDateTime(), sqlite3_value_double(argv[0])));
        if (isNumber(argv[0]) || isNumber(argv[1])) {
            // A number and a text: the text counts as a number when it is one.
            const auto an = numberArg(argv[0], a), bn = numberArg(argv[1], b);
            if (an && bn) return resultNumber(ctx, *an + *bn);
        }
        resultText(ctx, textArg(argv[0]) + textArg(argv[1]));
    });
}

// "-" beside a date: a date moves back by days, two dates give the days between.
FN(fnMinus)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        if (numbersResult(ctx, argv, -1)) return;
        const QVariant a = argValue(argv[0]), b = argValue(argv[1]);
        const bool aDate = a.typeId() == QMetaType::QDateTime, bDate = b.typeId() == QMetaType::QDateTime;
        if (aDate && isNumber(argv[1])) return resultDate(ctx, addDays(a.toDateTime(), -sqlite3_value_double(argv[1])));
        if (aDate && bDate) {
            const QDateTime x = a.toDateTime(), y = b.toDateTime();
            const double days = double(y.date().daysTo(x.date()))
                                + double(x.time().msecsSinceStartOfDay() - y.time().msecsSinceStartOfDay()) / 86400000.0;
            return resultNumber(ctx, days);
        }
        const auto an = numberArg(argv[0], a), bn = numberArg(argv[1], b);
        if (an && bn) return resultNumber(ctx, *an - *bn);
        // Texts that are no numbers count by the number they start with.
        resultNumber(ctx, (an ? *an : rt::Val(textArg(argv[0]))) - (bn ? *bn : rt::Val(textArg(argv[1]))));
    });
}

// A zero divisor refuses the statement, as on the server: a Null in place of
// the quotient would be written as if it were a value.
void divisionByZero(sqlite3_context* ctx)
{
    const QByteArray m = DivisionByZeroText().toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

// "/" of the statements: always a division of numbers, also of two whole
// numbers; texts count by the number they start with, as with SQLite's "/".
FN(fnDiv)
{
    (void)argc;
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const double divisor = sqlite3_value_double(argv[1]);
    if (divisor == 0) return divisionByZero(ctx);
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) / divisor);
}

// "%" of the statements, as the server takes it: the remainder of whole
// numbers is a whole number; with a fraction on either side it keeps the
// fraction (7.5 % 2 = 1.5) and has the sign of the dividend. A zero divisor
// refuses the statement.
FN(fnMod)
{
    (void)argc;
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const bool whole = sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER
                       && sqlite3_value_numeric_type(argv[1]) == SQLITE_INTEGER;
    if (whole) {
        const sqlite3_int64 divisor = sqlite3_value_int64(argv[1]);
        if (divisor == 0) return divisionByZero(ctx);
        sqlite3_result_int64(ctx, divisor == -1 ? 0 : sqlite3_value_int64(argv[0]) % divisor);
        return;
    }
    const double divisor = sqlite3_value_double(argv[1]);
    if (divisor == 0) return divisionByZero(ctx);
    sqlite3_result_double(ctx, std::fmod(sqlite3_value_double(argv[0]), divisor));
}

#undef FN
#undef UNUSED_ARGS

} // namespace

void RegisterSqliteFunctions(sqlite3* h)
{
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct Def {
        const char* name;
        int args;
        Fn fn;
        bool deterministic;
    };
    static const Def defs[] = {
        {"vb_now", 0, fnNow, false},
        {"vb_date", 0, fnDate, false},
        {"vb_time", 0, fnTime, false},
        {"vb_plus", 2, fnPlus, true},
        {"vb_minus", 2, fnMinus, true},
        {"vb_div", 2, fnDiv, true},
        {"vb_mod", 2, fnMod, true},
        {"vb_year", 1, fnDatePiece<0>, true},
        {"vb_month", 1, fnDatePiece<1>, true},
        {"vb_day", 1, fnDatePiece<2>, true},
        {"vb_dateadd", 3, fnDateAdd, true},
        {"vb_datediff", 3, fnDateDiff, true},
        {"vb_datediff", 4, fnDateDiff, true},
        {"vb_datepart", 2, fnDatePart, true},
        {"vb_datepart", 3, fnDatePart, true},
        {"vb_format", 2, fnFormat, true},
        {"vb_len", 1, fnLen, true},
        {"vb_left", 2, fnSide<true>, true},
        {"vb_right", 2, fnSide<false>, true},
        {"vb_mid", 2, fnMid, true},
        {"vb_mid", 3, fnMid, true},
        {"vb_trim", 1, fnTrim<0>, true},
        {"vb_ltrim", 1, fnTrim<1>, true},
        {"vb_rtrim", 1, fnTrim<2>, true},
        {"vb_ucase", 1, fnCase<true>, true},
        {"vb_lcase", 1, fnCase<false>, true},
        {"vb_val", 1, fnVal, true},
        {"vb_cstr", 1, fnCStr, true},
        {"vb_cdbl", 1, fnCDbl, true},
        {"vb_clng", 1, fnCLng, true},
    };
    for (const Def& d : defs) {
        const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(h, d.name, d.args, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace db::detail

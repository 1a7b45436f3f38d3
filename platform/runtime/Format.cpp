/*
 * Turns a value and a pattern into text. The pattern is first split into literal and meaningful
 * characters, and the meaningful ones decide whether it is read as a date or a number pattern.
 * Format then brings the value to a QDateTime or a double and passes it on with the split pattern.
 * The date path cuts the pattern into fields and settles month or minute before printing; the
 * number path picks a section by sign, works out scale, rounding and places, and only then writes
 * digits in pattern order. A value that cannot be read as needed comes back as CStr gives it.
 */
#include "platform/runtime/Format.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Internal.h"
#include <QDateTime>
#include <vector>

namespace rt {

using namespace internal;

namespace {

// ---- pattern pieces ------------------------------------------------------

// Splits a pattern into characters that carry meaning and literal text:
// text in double quotes and a character after a backslash are literal.
struct PatternChar {
    QChar ch;
    bool literal;
};

std::vector<PatternChar> scan(const QString& pattern)
{
    std::vector<PatternChar> out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            // The quotes themselves are dropped. A quote that is not closed makes the rest of the
            // pattern literal.
            for (++i; i < pattern.size() && pattern[i] != u'"'; ++i)
                out.push_back({pattern[i], true});
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            // The backslash goes and the next character stays, so \0 shows a 0 instead of being a
            // digit place. A backslash that ends the pattern falls to the branch below and is
            // kept.
            out.push_back({pattern[++i], true});
        } else {
            out.push_back({c, false});
        }
    }
    return out;
}

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'y': case 'm': case 'd': case 'h': case 'n': case 's': return true;
    default: return false;
    }
}

enum class Kind { Number, Date, Neither };

// One unquoted 0 or # makes the pattern numeric, even after date letters: "d0" is a number
// pattern. Neither leaves the choice to the type of the value.
Kind classify(const std::vector<PatternChar>& chars)
{
    bool date = false;
    for (const auto& pc : chars) {
        if (pc.literal)
            continue;
        if (pc.ch == u'0' || pc.ch == u'#')
            return Kind::Number;
        if (isDateLetter(pc.ch))
            date = true;
    }
    return date ? Kind::Date : Kind::Neither;
}

// ---- dates ---------------------------------------------------------------

enum class Field { Literal, Year4, Year2, DayOfYear, Month, Day, Hour, Minute, Second };

struct DateToken {
    Field field = Field::Literal;
    int width = 0; // 1 = no padding, 2 = two digits
    QString text;  // for literals
};

std::vector<DateToken> dateTokens(const std::vector<PatternChar>& chars)
{
    std::vector<DateToken> out;
    auto literal = [&out](QChar c) {
        if (out.empty() || out.back().field != Field::Literal)
            out.push_back({Field::Literal, 0, {}});
        out.back().text += c;
    };
    for (size_t i = 0; i < chars.size();) {
        const PatternChar pc = chars[i];
        if (pc.literal || !isDateLetter(pc.ch)) {
            literal(pc.ch);
            ++i;
            continue;
        }
        const QChar letter = pc.ch.toLower();
        size_t j = i;
        // A run ignores case but ends at a literal, so a quoted letter never lengthens a field.
        while (j < chars.size() && !chars[j].literal && chars[j].ch.toLower() == letter)
            ++j;
        int run = int(j - i);
        i = j;
        // A long run is cut into several fields, widest first: "yyyyyy" gives a four-digit and a
        // two-digit year, "yyy" a two-digit year and the day of the year, "mmm" a padded and an
        // unpadded month.
        while (run > 0) {
            if (letter == u'y') {
                if (run >= 4) {
                    out.push_back({Field::Year4, 4, {}});
                    run -= 4;
                } else if (run >= 2) {
                    out.push_back({Field::Year2, 2, {}});
                    run -= 2;
                } else {
                    out.push_back({Field::DayOfYear, 1, {}});
                    run -= 1;
                }
                continue;
            }
            const int w = run >= 2 ? 2 : 1;
            run -= w;
            Field f = Field::Literal;
            switch (letter.unicode()) {
            case 'm': f = Field::Month; break;
            case 'd': f = Field::Day; break;
            case 'h': f = Field::Hour; break;
            case 'n': f = Field::Minute; break;
            case 's': f = Field::Second; break;
            }
            out.push_back({f, w, {}});
        }
    }
    // "m" stands for minutes right after an hour or right before seconds.
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k].field != Field::Month)
            continue;
        Field prev = Field::Literal, next = Field::Literal;
        // Literals are skipped, so the colon in "hh:mm" does not hide the hour. In
        // "yyyymmddhhmmss" the first mm stands between year and day and stays a month, the second
        // follows the hour and becomes minutes. Changes are made in place from left to right: in
        // "hh:mm mm" the last field sees a minute before it, not an hour, and stays a month.
        for (size_t p = k; p-- > 0;)
            if (out[p].field != Field::Literal) {
                prev = out[p].field;
                break;
            }
        for (size_t p = k + 1; p < out.size(); ++p)
            if (out[p].field != Field::Literal) {
                next = out[p].field;
                break;
            }
        if (prev == Field::Hour || next == Field::Second)
            out[k].field = Field::Minute;
    }
    return out;
}

QString formatDate(const QDateTime& dt, const std::vector<PatternChar>& chars)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Padding only lengthens: width 1 leaves 12 as "12", width 2 turns 5 into "05".
    auto num = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
    QString out;
    for (const DateToken& tok : dateTokens(chars)) {
        switch (tok.field) {
        case Field::Literal: out += tok.text; break;
        case Field::Year4: out += num(d.year(), 4); break;
        case Field::Year2: out += num(d.year() % 100, 2); break;
        case Field::DayOfYear: out += QString::number(d.dayOfYear()); break;
        case Field::Month: out += num(d.month(), tok.width); break;
        case Field::Day: out += num(d.day(), tok.width); break;
        case Field::Hour: out += num(t.hour(), tok.width); break;
        case Field::Minute: out += num(t.minute(), tok.width); break;
        case Field::Second: out += num(t.second(), tok.width); break;
        }
    }
    return out;
}

// ---- numbers -------------------------------------------------------------

enum class Item { Zero, Hash, Point, Comma, Percent, Literal };

struct NumToken {
    Item item;
    QChar ch;
};

std::vector<std::vector<PatternChar>> sections(const std::vector<PatternChar>& chars)
{
    // Starts with one section, so secs[0] exists even for an empty pattern. "0;" gives two
    // sections, the second of them empty.
    std::vector<std::vector<PatternChar>> out(1);
    for (const auto& pc : chars) {
        if (!pc.literal && pc.ch == u';')
            out.emplace_back();
        else
            out.back().push_back(pc);
    }
    return out;
}

std::string groupThousands(const std::string& digits)
{
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // Counts the digits still to come: with "1234567" the comma falls before i = 1 (6 left)
        // and i = 4 (3 left), giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Formats the magnitude `value` (>= 0) with one section of a number pattern.
// Sets *shownZero when every digit shown is zero.
QString formatSection(double value, const std::vector<PatternChar>& section, bool* shownZero)
{
    std::vector<NumToken> toks;
    bool seenPoint = false, percent = false;
    for (const auto& pc : section) {
        Item it = Item::Literal;
        if (!pc.literal) {
            switch (pc.ch.unicode()) {
            case '0': it = Item::Zero; break;
            case '#': it = Item::Hash; break;
            // After the point a comma is plain text, and so is a second point.
            case ',': it = seenPoint ? Item::Literal : Item::Comma; break;
            case '%': it = Item::Percent; percent = true; break;
            case '.':
                if (!seenPoint) {
                    it = Item::Point;
                    seenPoint = true;
                }
                break;
            }
        }
        toks.push_back({it, pc.ch});
    }
    auto isDigit = [](const NumToken& t) { return t.item == Item::Zero || t.item == Item::Hash; };

    int pointAt = -1;
    for (int i = 0; i < int(toks.size()); ++i)
        if (toks[i].item == Item::Point)
            pointAt = i;
    // Without a point this is the token count, so the fraction loop below, which starts one past
    // it, finds nothing.
    const int intEnd = pointAt < 0 ? int(toks.size()) : pointAt;

    // Integer placeholders, grouping and thousands scaling.
    int firstInt = -1, lastInt = -1;
    for (int i = 0; i < intEnd; ++i)
        if (isDigit(toks[i])) {
            if (firstInt < 0)
                firstInt = i;
            lastInt = i;
        }
    bool grouping = false, interleaved = false;
    int scale = 0;
    for (int i = 0; i < intEnd; ++i) {
        if (toks[i].item == Item::Comma) {
            // A comma's place gives its meaning: between digit places it groups, after the last
            // one it divides by 1000, before the first it does nothing. "#,##0," does both, so
            // 1234567 becomes 1234.567, rounds to 1235 and shows as "1,235".
            if (firstInt >= 0 && i > firstInt && i < lastInt)
                grouping = true;
            else if (lastInt >= 0 && i > lastInt)
                ++scale; // "0," shows thousands
        } else if (toks[i].item == Item::Literal && firstInt >= 0 && i > firstInt && i < lastInt) {
            interleaved = true;
        }
    }
    std::vector<int> fracSlots;
    for (int i = intEnd + 1; i < int(toks.size()); ++i)
        if (isDigit(toks[i]))
            fracSlots.push_back(i);
    const int nf = int(fracSlots.size());

    Decimal d = ToDecimal(value);
    // Scaling moves the decimal point and leaves the digits alone, so it adds no binary error. It
    // must come before the rounding: 0.1256 with "0.0%" is 12.56 first and then 12.6. Several
    // percent signs still multiply by 100 only once.
    if (!d.isZero())
        d.point += (percent ? 2 : 0) - 3 * scale;
    d = RoundDecimal(d, nf, Half::AwayFromZero);
    *shownZero = d.isZero();

    std::string intDigits = d.integerDigits();
    std::string frac = d.fractionDigits(nf);

    // Fraction: trailing "#" places drop their zeros.
    std::vector<bool> fracShown(nf, true);
    // Stops at the first place that must show, so only an unbroken tail of zeros goes: 1.5 with
    // "#.##" is "1.5", while "0.#0" keeps both places.
    for (int k = nf - 1; k >= 0; --k) {
        if (toks[fracSlots[k]].item == Item::Hash && frac[k] == '0')
            fracShown[k] = false;
        else
            break;
    }
    // Places are hidden only from the right, so if the first is hidden, all are.
    const bool anyFrac = nf > 0 && fracShown[0];

    // Integer part text.
    std::vector<int> intSlots;
    for (int i = firstInt; firstInt >= 0 && i <= lastInt; ++i)
        if (isDigit(toks[i]))
            intSlots.push_back(i);
    // Counts from the leftmost 0 to the last place, # places in between included: "0000" has width
    // 4 and shows 12 as "0012", "#,##0" has width 1.
    int minWidth = 0;
    for (int k = 0; k < int(intSlots.size()); ++k)
        if (toks[intSlots[k]].item == Item::Zero) {
            minWidth = int(intSlots.size()) - k;
            break;
        }
    if (int(intDigits.size()) < minWidth)
        intDigits.insert(0, minWidth - intDigits.size(), '0');

    // Digits for each integer slot when literals stand between the slots.
    std::vector<std::string> slotText(toks.size());
    // Digits are dealt from the right, one to a place, and the leftmost place takes all that
    // remain: 12345678 with "000-0000" gives "1234-5678". Grouping commas are not written in this
    // case, since intText is left unused.
    if (interleaved) {
        int pos = int(intDigits.size());
        for (int k = int(intSlots.size()) - 1; k >= 0; --k) {
            if (k == 0)
                slotText[intSlots[k]] = intDigits.substr(0, std::max(pos, 0));
            else if (pos > 0)
                slotText[intSlots[k]] = intDigits.substr(--pos, 1);
        }
    }
    const std::string intText = grouping ? groupThousands(intDigits) : intDigits;

    QString out;
    int f = 0;
    for (int i = 0; i < int(toks.size()); ++i) {
        const NumToken& t = toks[i];
        if (i < intEnd) {
            if (isDigit(t)) {
                // Without literals between the places, the first place writes the whole integer
                // text and the others write nothing, so a number longer than the pattern is not
                // cut.
                if (interleaved)
                    out += QString::fromLatin1(slotText[i].c_str());
                else if (i == firstInt)
                    out += QString::fromLatin1(intText.c_str());
            } else if (t.item == Item::Literal) {
                out += t.ch;
            } else if (t.item == Item::Percent) {
                out += u'%';
            }
            // commas are placeholders' business
            continue;
        }
        if (i == intEnd) { // the point
            if (firstInt < 0)
                out += QString::fromLatin1(intText.c_str()); // ".00" still shows the whole part
            // "0." has no decimal places and keeps its point; "#.##" loses it when no decimal is
            // shown.
            if (nf == 0 || anyFrac)
                out += u'.';
            continue;
        }
        if (isDigit(t)) {
            if (fracShown[f])
                out += QChar(frac[f]);
            // Advances for hidden places too, to keep f in step with fracSlots.
            ++f;
        } else if (t.item == Item::Percent) {
            out += u'%';
        } else {
            out += t.ch;
        }
    }
    return out;
}

QString formatNumber(double value, const std::vector<PatternChar>& chars)
{
    auto secs = sections(chars);
    bool zero = false;
    // The magnitude goes in and no minus is added: a negative section shows its own sign. An empty
    // one, as in "0.00;;0", falls back to the first section with a minus.
    if (value < 0 && secs.size() > 1 && !secs[1].empty())
        return formatSection(-value, secs[1], &zero);
    // Only an exact 0 comes here; a small value that rounds to zero uses the section of its sign.
    if (value == 0 && secs.size() > 2 && !secs[2].empty())
        return formatSection(0, secs[2], &zero);
    const QString s = formatSection(value < 0 ? -value : value, secs[0], &zero);
    // The minus goes before the whole text, literals included, and is left out when all digits
    // shown are zero: -0.001 with "0.00" is "0.00", not "-0.00".
    return value < 0 && !zero ? QStringLiteral("-") + s : s;
}

bool isText(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

bool isDateValue(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

} // namespace

QString Format(const QVariant& value, const QString& pattern)
{
    // Must precede the CStr call below, so that a null gives an empty text whatever the pattern.
    if (!value.isValid() || value.isNull())
        return {};
    if (pattern.isEmpty())
        return CStr(value);
    const auto chars = scan(pattern);
    Kind kind = classify(chars);
    if (kind == Kind::Neither)
        kind = isDateValue(value) ? Kind::Date : Kind::Number;

    if (kind == Kind::Date) {
        QDateTime dt;
        // Here a text is tried as a date before it is tried as a number; the number branch below
        // asks in the opposite order.
        if (isDateValue(value) || (isText(value) && IsDate(value))) {
            dt = CDate(value);
        } else if (IsNumeric(value)) {
            // A number that cannot be turned into a date is shown as plain text; the Error does
            // not reach the caller.
            try {
                dt = SerialToDate(CDbl(value));
            } catch (const Error&) {
                return CStr(value);
            }
        } else {
            return CStr(value); // a text that is neither date nor number stays as it is
        }
        return formatDate(dt, chars);
    }

    double x = 0;
    if (isDateValue(value)) {
        const QDateTime dt = CDate(value);
        x = DateToSerial(dt);
    } else if (IsNumeric(value)) {
        x = CDbl(value);
    } else if (isText(value) && IsDate(value)) {
        x = DateToSerial(CDate(value));
    } else {
        return CStr(value);
    }
    return formatNumber(x, chars);
}

} // namespace rt

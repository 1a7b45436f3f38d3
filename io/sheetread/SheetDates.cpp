/*
 * Decides whether a number format shows a date or time, and turns a serial number into ISO text
 * accordingly. DateKindOfFormat gives the kind, from the built-in identifier or by scanning the
 * format code; SerialText takes that kind with the serial and splits it into days and seconds. The
 * day count is moved to the 1970 epoch and civilFromDays makes year, month and day of it. An empty
 * text means that the value is to be kept as a plain number. The functions share no state.
 */
#include "io/sheetread/SheetDates.h"
#include <cctype>
#include <cmath>
#include <cstdio>

namespace sheetread {

DateKind DateKindOfFormat(std::size_t id, std::string_view code)
{
    if (code.empty()) {
        if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 || id == 58)
            return DateKind::Date;
        if (id == 22)
            return DateKind::DateTime;
        if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
            return DateKind::Time;
        return DateKind::None;
    }
    // Only the first section (positive numbers) counts.
    bool hasDate = false, hasTime = false, hasMonthOrMinute = false, elapsed = false;
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // Inside quotes letters are plain text, so the "d" in a quoted "days" does not make a
        // date.
        if (quoted) {
            if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i; // the next character stands as it is
        } else if (c == '[') {
            const std::size_t end = code.find(']', i);
            if (end == std::string_view::npos)
                break;
            std::string_view inside = code.substr(i + 1, end - i - 1);
            if (!inside.empty() && (std::tolower(static_cast<unsigned char>(inside[0])) == 'h' ||
                                    std::tolower(static_cast<unsigned char>(inside[0])) == 'm' ||
                                    std::tolower(static_cast<unsigned char>(inside[0])) == 's'))
                elapsed = true;
            // Jumps to the closing bracket, so letters inside a colour or locale are not taken for
            // date parts.
            i = end;
        } else if (c == ';') {
            break;
        } else {
            switch (std::tolower(static_cast<unsigned char>(c))) {
            case 'y':
            case 'd':
                hasDate = true;
                break;
            case 'h':
            case 's':
                hasTime = true;
                break;
            case 'm':
                hasMonthOrMinute = true;
                break;
            case 'g': // "General" ends the search: it shows the plain number
                if (code.substr(i).size() >= 7) {
                    std::string word;
                    for (std::size_t k = i; k < i + 7; ++k)
                        word.push_back(char(std::tolower(static_cast<unsigned char>(code[k]))));
                    // Skips the rest of the word, and the scan goes on behind it.
                    if (word == "general")
                        i += 6;
                }
                break;
            case 'e': // a number in scientific notation (E+ / E-)
                // In "0.00E+00" the sign after the E settles it: the format shows a plain number.
                if (i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-'))
                    return DateKind::None;
                break;
            default:
                break;
            }
        }
    }
    // "[h]:mm" can show 30:15, which is no time of day, so the value stays a number.
    if (elapsed && !hasDate)
        return DateKind::None;
    // "mm:ss" has seconds and stays a time, while "mmm-yy" is a date. In "d/m/yyyy h:mm" both
    // flags are set already, so the letter adds nothing.
    if (hasMonthOrMinute && !hasTime)
        hasDate = true; // "m" without hours or seconds is the month
    if (hasDate && hasTime)
        return DateKind::DateTime;
    if (hasDate)
        return DateKind::Date;
    if (hasTime)
        return DateKind::Time;
    return DateKind::None;
}

namespace {

// The civil date of a day count from 1970-01-01 (proleptic Gregorian).
void civilFromDays(long long z, int& y, unsigned& m, unsigned& d)
{
    // Counts from 0000-03-01 instead, so the leap day falls at the end of a counted year.
    z += 719468;
    // An era is 400 years, or 146097 days; the shift for negative values makes the division round
    // down.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year in the last line.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yy + (m <= 2));
}

} // namespace

std::string SerialText(double serial, DateKind kind, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || kind == DateKind::None)
        return {};
    // Whole seconds, rounded as the spreadsheet shows them.
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    long long secs = seconds % 86400;
    char buf[40];
    // 0.75 gives "18:00:00". A time of one day or more falls through and comes out with its date:
    // 1.5 becomes "1900-01-01 12:00:00".
    if (kind == DateKind::Time && days == 0) {
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", secs / 3600, secs / 60 % 60, secs % 60);
        return buf;
    }
    if (!date1904 && days == 0)
        return {}; // day 0 of the 1900 system is no date
    // Days from 1970-01-01: 1899-12-30 is day -25569, 1904-01-01 day -24107.
    long long fromEpoch;
    if (date1904)
        fromEpoch = days - 24107;
    else if (days < 61)
        fromEpoch = days == 60 ? -25569 + 60 : -25569 + days + 1; // the count with 1900-02-29
    else
        fromEpoch = days - 25569;
    int y;
    unsigned m, d;
    civilFromDays(fromEpoch, y, m, d);
    if (y > 9999)
        return {};
    if (kind == DateKind::Date)
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", y, m, d, secs / 3600, secs / 60 % 60,
                      secs % 60);
    return buf;
}

} // namespace sheetread

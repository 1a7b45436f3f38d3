/*
 * Turns a named period into a pair of date-times and writes it to two date pickers. Display texts
 * go through SetDateRangeByCombo and DateRangeOfText, menu keys through TbrButtonMenuClick and
 * DatePeriodRange. Both routes compute an exclusive upper bound and subtract one second at the
 * end, so the second value is the last second inside the period. The accounting periods depend on
 * three shared statics, of which LoadAccountingPeriod sets the start month. A separate function
 * rewrites date syntax in SQL text for the server.
 */
#include "controls/DateRange.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QRegularExpression>

namespace {

// Midnight at the start of the given day. An impossible date gives an invalid value, which
// DateRangeOfText tests for.
QDateTime At(int year, int month, int day = 1) { return QDateTime(QDate(year, month, day), QTime(0, 0)); }


} // namespace

// Returned by reference, so callers set the value by assigning to the call. The initial 0 means
// that no year is set, and CurrentAccountingPeriod then uses the calendar.
int& AccountingYear()
{
    static int year = 0;
    return year;
}

int& AccountingMonth()
{
    static int month = 0;
    return month;
}

// The default 1 makes the accounting year equal to the calendar year.
int& AccountingStartMonth()
{
    static int month = 1;
    return month;
}

// Falls back to 1, not to the previous value, when the row is missing or its text is no month: "4"
// gives 4, while "13" and "abc" give 1.
void LoadAccountingPeriod(db::Connection& c)
{
    int month = 1;
    if (const db::RecordsetPtr rs =
            c.OpenRecordset(QStringLiteral("Select Value From Pub_ParmSet Where Code=?"), {QStringLiteral("AccStartMonth")});
        rs && !rs->Eof()) {
        bool ok = false;
        const int m = rs->Text(QStringLiteral("Value")).trimmed().toInt(&ok);
        if (ok && m >= 1 && m <= 12)
            month = m;
    }
    AccountingStartMonth() = month;
}

int GetSeasonStartMonth(int month)
{
    if (month < 1 || month > 12)
        return 0;
    // Integer division drops the month's place within its quarter: for 8, 7 / 3 is 2, and 2 * 3 +
    // 1 gives 7.
    return (month - 1) / 3 * 3 + 1;
}

// Rows are added to what the combo already holds, so a second call would list the presets twice.
// Each of the four texts is one DateRangeOfText accepts.
void LoadDateRangeCombo(forms::ComboBox* cmb)
{
    if (!cmb)
        return;
    const QStringList presets = {QStringLiteral("所有"), QStringLiteral("本年至今"), QStringLiteral("本月至今"),
                                 QStringLiteral("自定义")};
    for (int i = 0; i < presets.size(); ++i) {
        rt::PassOver([&] {
            cmb->AddItem(presets[i]);
            // The row's data is its position in presets. Addressing it as the last row relies on
            // AddItem appending at the end.
            cmb->SetItemData(cmb->ListCount() - 1, i);
        });
    }
}

// Each text must match a literal in DateRangeOfText character for character, or choosing it raises
// in SetDateRangeByCombo.
QStringList DateRangeTexts()
{
    return {QStringLiteral("本周至今"), QStringLiteral("本月至今"), QStringLiteral("本年至今"), QStringLiteral("上季"),
            QStringLiteral("上年"),     QStringLiteral("会计本期"), QStringLiteral("会计本季"), QStringLiteral("会计本年"),
            QStringLiteral("会计上期"), QStringLiteral("会计上季"), QStringLiteral("会计上年"), QStringLiteral("所有")};
}

namespace {

// The current accounting period: the first day of its month and the first
// day of its accounting year.
struct AccountingPeriod {
    QDateTime month, year;
};

// The stored year and month count only when both are usable; otherwise they come from today. With
// start month 4 and today in February 2025, the year is 2024, so its first day is 2024-04-01 and
// the month starts on 2025-02-01.
AccountingPeriod CurrentAccountingPeriod(const QDate& today)
{
    // The start month can be assigned from anywhere through its reference, so its range is checked
    // again here.
    const int s = AccountingStartMonth() >= 1 && AccountingStartMonth() <= 12 ? AccountingStartMonth() : 1;
    int ay, am;
    if (AccountingYear() > 0 && AccountingMonth() >= 1 && AccountingMonth() <= 12) {
        ay = AccountingYear();
        am = AccountingMonth();
    } else {
        am = today.month();
        ay = am >= s ? today.year() : today.year() - 1;
    }
    // A month before the first month lies in the next calendar year.
    AccountingPeriod p;
    p.year = At(ay, s);
    p.month = At(am >= s ? ay : ay + 1, am);
    return p;
}

} // namespace

// Returns false for an unknown text and leaves both outputs untouched. Both pointers must be
// valid, as they are written without a check.
bool DateRangeOfText(const QString& text, QDateTime* fromOut, QDateTime* toOut)
{
    const QDate today = rt::Date();
    const int y = today.year(), m = today.month();
    const AccountingPeriod acc = CurrentAccountingPeriod(today);
    // The quarter of the accounting year the current accounting month is in.
    const int intoYear = int((acc.month.date().year() - acc.year.date().year()) * 12 + acc.month.date().month() -
                             acc.year.date().month());
    // Accounting quarters are counted from the start month, not from January. With a year starting
    // 2024-04 and the current month 2025-02, intoYear is 10, 10 / 3 * 3 is 9, and the quarter
    // starts in 2025-01.
    const QDateTime accQuarter = acc.year.addMonths(intoYear / 3 * 3);
    // As an exclusive bound, this makes the "to date" ranges end today at 23:59:59.
    const QDateTime tomorrow(today.addDays(1), QTime(0, 0));
    QDateTime from, bound;
    if (text == QStringLiteral("上季")) {
        const int q = GetSeasonStartMonth(m);
        // In February 2025 the bound is 2025-01-01 and the range starts on 2024-10-01; addMonths
        // carries the year.
        bound = At(y, q);
        from = bound.addMonths(-3);
    } else if (text == QStringLiteral("上年")) {
        from = At(y - 1, 1);
        bound = At(y, 1);
    } else if (text == QStringLiteral("本周至今")) {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 1 - 3 = -2
        // days.
        from = QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0));
        bound = tomorrow;
    } else if (text == QStringLiteral("本月至今")) {
        from = At(y, m);
        bound = tomorrow;
    } else if (text == QStringLiteral("本年至今")) {
        from = At(y, 1);
        bound = tomorrow;
    } else if (text == QStringLiteral("会计本期")) {
        from = acc.month;
        bound = from.addMonths(1);
    } else if (text == QStringLiteral("会计本季")) {
        from = accQuarter;
        bound = from.addMonths(3);
    } else if (text == QStringLiteral("会计本年")) {
        from = acc.year;
        bound = from.addMonths(12);
    } else if (text == QStringLiteral("会计上期")) {
        bound = acc.month;
        from = bound.addMonths(-1);
    } else if (text == QStringLiteral("会计上季")) {
        bound = accQuarter;
        from = bound.addMonths(-3);
    } else if (text == QStringLiteral("会计上年")) {
        bound = acc.year;
        from = bound.addMonths(-12);
    } else if (text == QStringLiteral("所有") || text == QStringLiteral("自定义")) {
        from = At(1900, 1);
        bound = tomorrow;
    } else {
        return false;
    }
    if (!from.isValid() || !bound.isValid())
        return false;
    *fromOut = from;
    *toOut = bound.addSecs(-1);
    return true;
}

void SetDateRangeByCombo(forms::ComboBox* cmb, forms::DTPicker* dtpFrom, forms::DTPicker* dtpTo)
{
    if (!cmb || !dtpFrom || !dtpTo)
        rt::Raise(rt::errObjectNotSet);
    const QString text = cmb->Text();
    QDateTime from, to;
    // Raising before either picker is set keeps the old range whole when the text is unknown.
    if (!DateRangeOfText(text, &from, &to))
        rt::Raise(rt::errTypeMismatch, QStringLiteral("没有这个日期范围：") + text);
    dtpFrom->SetValue(from);
    dtpTo->SetValue(to);
}

// ---- period menus of tool bars ---------------------------------------------------------

QList<QPair<QString, QString>> DateButtonMenu(int kind)
{
    // DatePeriodRange knows none of these four keys and returns false for them.
    if (kind == 2)
        return {{QStringLiteral("onemonth"), QStringLiteral("本月内计划")},
                {QStringLiteral("threemonth"), QStringLiteral("三个月内计划")},
                {QStringLiteral("sixmonth"), QStringLiteral("半年内计划")},
                {QStringLiteral("twelvemonth"), QStringLiteral("一年内付款计划")}};
    if (kind != 0 && kind != 1)
        return {};
    // Kinds 0 and 1 share this menu. Each key here has a branch in DatePeriodRange, so an entry
    // added to one needs its counterpart in the other.
    return {{QStringLiteral("daycur"), QStringLiteral("当日报表")},    {QStringLiteral("daypre"), QStringLiteral("昨日报表")},
            {QStringLiteral("dayprepre"), QStringLiteral("前日报表")}, {QStringLiteral("daythree"), QStringLiteral("近三日报表")},
            {QStringLiteral("thisweek"), QStringLiteral("本周至今")},  {QStringLiteral("lastweek"), QStringLiteral("上周报表")},
            {QStringLiteral("week"), QStringLiteral("最近一周")},      {QStringLiteral("monthcur"), QStringLiteral("本月至今")},
            {QStringLiteral("monthone"), QStringLiteral("上月")},      {QStringLiteral("halfyear"), QStringLiteral("上半年")},
            {QStringLiteral("halfyearnext"), QStringLiteral("下半年")}, {QStringLiteral("year"), QStringLiteral("本年至今")},
            {QStringLiteral("alldate"), QStringLiteral("建账至今")}};
}

// Days run from dayStart to dayStart. With 08:00 and today 10 May, "daycur" gives 10 May 08:00:00
// to 11 May 07:59:59. Keys match in any letter case; on false the outputs are not written.
bool DatePeriodRange(const QString& key, const QDate& today, const QTime& dayStart, QDateTime* from, QDateTime* to)
{
    if (!today.isValid() || !dayStart.isValid())
        return false;
    const QString k = key.toLower();
    const int y = today.year(), m = today.month();
    const int w = today.dayOfWeek() - 1; // days since Monday
    const auto at = [&](const QDate& d) { return QDateTime(d, dayStart); };
    // Used for the start of the two Monday-based weeks, which begin at midnight instead of
    // dayStart.
    const auto midnight = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
    const QDate tomorrow = today.addDays(1);
    QDateTime s, b;
    // Ranges named by a number of days include today: "daythree" goes back 2 days and "week" goes
    // back 6.
    if (k == QLatin1String("daycur")) { s = at(today); b = at(tomorrow); }
    else if (k == QLatin1String("daypre")) { s = at(today.addDays(-1)); b = at(today); }
    else if (k == QLatin1String("dayprepre")) { s = at(today.addDays(-2)); b = at(today.addDays(-1)); }
    else if (k == QLatin1String("daythree")) { s = at(today.addDays(-2)); b = at(tomorrow); }
    else if (k == QLatin1String("thisweek")) { s = midnight(today.addDays(-w)); b = at(tomorrow); }
    else if (k == QLatin1String("lastweek")) { s = midnight(today.addDays(-7 - w)); b = s.addDays(7); }
    else if (k == QLatin1String("week")) { s = at(today.addDays(-6)); b = at(tomorrow); }
    else if (k == QLatin1String("monthcur")) { s = at(QDate(y, m, 1)); b = at(tomorrow); }
    else if (k == QLatin1String("monthone")) { s = at(QDate(y, m, 1).addMonths(-1)); b = at(QDate(y, m, 1)); }
    else if (k == QLatin1String("halfyear")) { s = at(QDate(y, 1, 1)); b = at(QDate(y, 7, 1)); }
    else if (k == QLatin1String("halfyearnext")) { s = at(QDate(y, 7, 1)); b = at(QDate(y + 1, 1, 1)); }
    else if (k == QLatin1String("year")) { s = at(QDate(y, 1, 1)); b = at(tomorrow); }
    else if (k == QLatin1String("alldate")) { s = at(QDate(2000, 1, 1)); b = at(tomorrow); }
    else return false;
    *from = s;
    *to = b.addSecs(-1);
    return true;
}

// Failures are logged and reported as false instead of raised, and the pickers then keep their
// values.
bool TbrButtonMenuClick(const QString& key, forms::DTPicker* dtpFrom, forms::DTPicker* dtpTo)
{
    const QString setting = GetRegSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString().trimmed();
    // Hours, minutes and seconds are all required: "08:00" does not parse, and the click is then
    // refused.
    const QTime dayStart = QTime::fromString(setting, QStringLiteral("HH:mm:ss"));
    QDateTime from, to;
    if (!dtpFrom || !dtpTo) {
        WriteErrorLog("mdlSystem", QStringLiteral("TbrButtonMenuClick"), key, QStringLiteral("没有日期控件"));
        return false;
    }
    if (!dayStart.isValid()) {
        WriteErrorLog("mdlSystem", QStringLiteral("TbrButtonMenuClick"), key,
                      QStringLiteral("DayTimeStart不是有效的时间：") + setting);
        return false;
    }
    if (!DatePeriodRange(key, rt::Date(), dayStart, &from, &to)) {
        WriteErrorLog("mdlSystem", QStringLiteral("TbrButtonMenuClick"), key, QStringLiteral("没有这个日期范围"));
        return false;
    }
    dtpTo->SetValue(to);
    dtpFrom->SetValue(from);
    return true;
}

// The result goes back through the argument. For example, d>#2024-01-31# and n='a#b' and t<now()
// becomes d>'2024-01-31' and n='a#b' and t<getdate().
QString ConvertSqlToServer(QString& sql)
{
    // One pass, whole names only: the "date()" inside a "getdate()" (written
    // before, or just made from "now()") stays as it is.
    static const QRegularExpression fn(QStringLiteral("(?<![A-Za-z0-9_])(time|now|date)\\(\\)"));
    // Text literals ('…', a doubled quote inside) stay as they are: a "#" in
    // them is part of the text, not the end of a date.
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype start = 0;
    bool inText = false;
    // Converts one stretch outside text literals, from inclusive and to exclusive, and appends it
    // to out. sql itself stays unchanged during the scan, so the indexes remain valid.
    const auto code = [&](qsizetype from, qsizetype to) {
        QString part = sql.mid(from, to - from);
        part.replace(u'#', u'\'');
        part.replace(fn, QStringLiteral("getdate()"));
        out += part;
    };
    // A doubled quote needs no special case: 'it''s' is seen as two literals with an empty stretch
    // between them and is copied unchanged.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != u'\'')
            continue;
        if (!inText) {
            code(start, i);
            // start stays on the opening quote, so the quote is copied along with its literal.
            start = i;
        } else {
            out += sql.mid(start, i + 1 - start);
            start = i + 1;
        }
        inText = !inText;
    }
    // An unclosed literal is copied unconverted up to the end.
    if (inText)
        out += sql.mid(start);
    else
        code(start, sql.size());
    sql = out;
    return {};
}

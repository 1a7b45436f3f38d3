/*
 * Lists the date presets, supplies today's date from a replaceable clock and turns a preset key
 * into a range. RptPresetSpan works out the quarter itself and leaves the other keys to
 * RptPresetRange. The clock is one function shared by all callers; RptClockScope swaps it and
 * later puts the former one back.
 */
#include "reports/RptPresets.h"
#include "reports/RptQuery.h"
#include <QTime>

namespace {

// Created on first use and empty until a scope installs a function; while it is empty RptToday
// uses the system date.
std::function<QDate()>& Clock()
{
    static std::function<QDate()> clock;
    return clock;
}

} // namespace

const QList<RptPreset>& RptPresets()
{
    static const QList<RptPreset> presets{
        {QStringLiteral("DayCur"), QStringLiteral("当日报表")},      {QStringLiteral("DayPre"), QStringLiteral("昨天报表")},
        {QStringLiteral("DayPrePre"), QStringLiteral("前天报表")},   {QStringLiteral("DayThree"), QStringLiteral("最近3天")},
        {QStringLiteral("Week"), QStringLiteral("最近一周")},        {QStringLiteral("lastweek"), QStringLiteral("上周报表")},
        {QStringLiteral("thisweek"), QStringLiteral("本周至今")},    {QStringLiteral("MonthCur"), QStringLiteral("本月至今")},
        {QStringLiteral("MonthOne"), QStringLiteral("上月报表")},    {QStringLiteral("MonthThree"), QStringLiteral("本季度")},
        {QStringLiteral("HalfYear"), QStringLiteral("本年度上半年")}, {QStringLiteral("halfyearnext"), QStringLiteral("本年度下半年")},
        {QStringLiteral("Year"), QStringLiteral("本年至今")},        {QStringLiteral("AllDate"), QStringLiteral("建账至今")}};
    return presets;
}

QDate RptToday()
{
    return Clock() ? Clock()() : QDate::currentDate();
}

RptClockScope::RptClockScope(std::function<QDate()> today) : m_before(Clock())
{
    Clock() = std::move(today);
}

RptClockScope::~RptClockScope()
{
    // Nested scopes restore the right clock only when they end in reverse order, as local
    // variables do.
    Clock() = std::move(m_before);
}

bool RptPresetSpan(const QString& key, const QDate& today, const QString& dayStart, QDateTime& start, QDateTime& end)
{
    if (key.compare(QLatin1String("monththree"), Qt::CaseInsensitive) == 0) {
        // August: (8 - 1) / 3 * 3 + 1 = 7 by integer division, so the quarter starts on 1 July.
        const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        start = RptDayStart(first, dayStart);
        end = RptDayStart(first.addMonths(3), dayStart).addSecs(-1);
        return true;
    }
    QDateTime s, e;
    if (!RptPresetRange(key, today, dayStart, s, e))
        return false;
    start = s;
    end = e;
    return true;
}

bool RptDayStartValid(const QString& text, QString* normalized)
{
    const QString t = text.trimmed();
    // Seconds are tried first; "8:00" passes only the second format and is normalized to
    // "08:00:00".
    QTime time = QTime::fromString(t, QStringLiteral("H:m:s"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:m"));
    if (!time.isValid())
        return false;
    if (normalized)
        *normalized = time.toString(QStringLiteral("HH:mm:ss"));
    return true;
}

#pragma once
// The date presets of the report window's 查询 drop-down and the start time
// of the business day they use.
//
// A preset gives the start and the end of a range from today's date D and
// the day-start time T ("hh:mm:ss"): a business day runs from T of one day
// to one second before T of the next. The week presets start their Monday
// at midnight. 本季度 (MonthThree) covers the whole quarter of D, from its
// first day at T to the first day of the next quarter at T minus 1 s.
//
// Today comes from a clock the window reads through RptToday(); tests put
// their own date in with RptClockScope.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

struct RptPreset {
    QString key;     // the drop-down item's key, as the menu carries it
    QString caption; // its caption
};

// The 14 presets in the order of the menu.
const QList<RptPreset>& RptPresets();

// Today's date by the installed clock (the system's date when none is).
QDate RptToday();

// Puts a clock in place for its lifetime; the one before comes back after.
class RptClockScope {
public:
    explicit RptClockScope(std::function<QDate()> today);
    explicit RptClockScope(const QDate& today) : RptClockScope([today] { return today; }) {}
    ~RptClockScope();
    RptClockScope(const RptClockScope&) = delete;
    RptClockScope& operator=(const RptClockScope&) = delete;

private:
    std::function<QDate()> m_before;
};

// The range of the preset key (any case) on today at dayStart; false, and
// start and end unchanged, for a key that is not a preset.
bool RptPresetSpan(const QString& key, const QDate& today, const QString& dayStart, QDateTime& start, QDateTime& end);

// A business-day start typed by the operator: accepted when today's date,
// a blank and the trimmed text form a valid date-time ("8:00", "08:00:00";
// not "25:00"). The accepted time goes into normalized as "hh:mm:ss".
bool RptDayStartValid(const QString& text, QString* normalized = nullptr);

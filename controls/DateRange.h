#pragma once
// Date-range presets of the search panes, and the turn of a condition text
// written for the file database into the server's form.
//
// A preset names a period; the from picker gets its first day at 00:00:00,
// the to picker the last second (23:59:59) of its last day. The "至今"
// periods end today. "所有" and "自定义" set 1900-01-01 to the end of today.
// The accounting periods count from the current accounting year and month
// (AccountingYear/AccountingMonth); while those are unset (0) the
// accounting month of today stands in: the accounting year begins in the
// set's first accounting month (AccountingStartMonth, 1 = January) and is
// named by the calendar year it begins in, its quarters are the three-month
// spans from that month on.
//
// The period menus of tool bars (InitDateButtonMenu, TbrButtonMenuClick)
// count their days from the per-user setting DayTimeStart ("hh:mm:ss", the
// time of day a business day begins). Every range ends one second before
// its boundary.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace forms { class ComboBox; class DTPicker; }
namespace db { class Connection; }

// Appends "所有", "本年至今", "本月至今", "自定义" (item data 0, 1, 2, 3); the
// list is not cleared. A missing combo box does nothing.
void LoadDateRangeCombo(forms::ComboBox* cmb);

// Sets both pickers from the period the combo box shows: 上季, 上年, 本周至今
// (from this week's Monday), 本月至今, 本年至今, 会计本期, 会计本季, 会计本年,
// 会计上期, 会计上季, 会计上年, 所有, 自定义. Any other text, or a missing
// control, raises rt::Error 13 and changes neither picker.
void SetDateRangeByCombo(forms::ComboBox* cmb, forms::DTPicker* dtpFrom, forms::DTPicker* dtpTo);

// The first month of the quarter of a month (1, 4, 7, 10); 0 outside 1..12.
int GetSeasonStartMonth(int month);

// The current accounting year and month (0: not set).
int& AccountingYear();
int& AccountingMonth();
// The first calendar month of the set's accounting year (1..12; 1 when the
// set names none).
int& AccountingStartMonth();
// Reads the first month of the accounting year from the set (Pub_ParmSet
// code "AccStartMonth"); a missing or invalid value gives 1.
void LoadAccountingPeriod(db::Connection& c);

// The period texts the combo setting knows, in menu order.
QStringList DateRangeTexts();
// SetDateRangeByCombo for a text: the range of the period, from its first
// second to the last one (today: rt::Date()). False for an unknown text.
bool DateRangeOfText(const QString& text, QDateTime* from, QDateTime* to);

// The menus of a tool-bar button: kind 0 and 1 the thirteen report periods
// (daycur 当日报表 … alldate 建账至今), 2 the four plan horizons (onemonth
// 本月内计划, threemonth, sixmonth, twelvemonth); key and caption each.
QList<QPair<QString, QString>> DateButtonMenu(int kind);
// The button takes its menu through InitDateButtonMenu (controls/forms/DateButtonMenu.h).
// The range of a report period key (letter case ignored) on the day today
// at the day start: whole days from dayStart to dayStart, except thisweek
// and lastweek, which count from Monday 00:00:00 (lastweek to Sunday
// 23:59:59). False for any other key (the plan horizons included).
bool DatePeriodRange(const QString& key, const QDate& today, const QTime& dayStart, QDateTime* from, QDateTime* to);
// Sets both pickers from the chosen menu key with today's date (rt::Date())
// and the setting DayTimeStart. A key that is not a period, or a setting
// that is not a time, is logged ("mdlSystem", "TbrButtonMenuClick") and
// changes neither picker; the result tells whether they were set.
bool TbrButtonMenuClick(const QString& key, forms::DTPicker* dtpFrom, forms::DTPicker* dtpTo);

// Every "#" becomes "'" and every "time()", "now()" and "date()" (exact
// letter case) "getdate()", in sql itself, outside its text literals ('…',
// with '' for a quote): a "#" typed into a text stays part of that text.
// The result is always empty.
QString ConvertSqlToServer(QString& sql);

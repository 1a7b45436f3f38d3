#pragma once
// Date-range presets of the search panes, and the turn of a condition text
// written for the file database into the server's form.
//
// A preset names a period; the from picker gets its first day at 00:00:00,
// the to picker the last second (23:59:59) of its last day. The "至今"
// periods end today. "所有" and "自定义" set 1900-01-01 to the end of today.
// The accounting periods count from the current accounting year and month
// (AccountingYear/AccountingMonth); while those are unset (0) the calendar
// year and month of today stand in.
#include <QString>

namespace forms { class ComboBox; class DTPicker; }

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

// Every "#" becomes "'" and every "time()", "now()" and "date()" (exact
// letter case) "getdate()", in sql itself, outside its text literals ('…',
// with '' for a quote): a "#" typed into a text stays part of that text.
// The result is always empty.
QString ConvertSqlToServer(QString& sql);

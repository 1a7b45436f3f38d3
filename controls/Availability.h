#pragma once
// Availability rules of generated controls: a combo-box choice or a check-box
// click enables or disables sibling fields of the same collection (a disabled
// field keeps its value), and the period fields of a periodic plan recompute
// its next date. Siblings are found by field name and skipped when the form
// has none. The rules keep nothing between clicks.
//
// Combo-box keys (after the key alias map, lower case):
//   "wxstate"  wxenddate enabled when the text is "已结束";
//   "zzstate"  LZDate enabled when the chosen entry's id is 1 (离职);
//   "jhtype"   DateL, PeriodUnit, Period enabled unless the id is 2 (单次计划);
//   "wxtype"   BYType, WXEndDate enabled when the text is "保养";
//   "period", "periodunit"  UpdateDateNByPeriod.
// A combo box without a chosen entry reads the id 0.
// Check-box keys (the lower-cased field name, no alias map):
//   "usedaysflag"  EndDate enabled unless unchecked (grayed counts as set);
//   "wxcorptype"   PZMan, SendDate, WXCust1, WXDate, WXCust3, ReqMan,
//                  WXEndDate enabled unless checked, JHEndDate only when checked;
//   "zzstate"      LZDate enabled while checked.
// Errors end the rule under the click's error policy (controls/FillSteps.h).
#include <QString>

class ControlItems;
class ControlItem;

// Runs the rule of a combo-box key; false when the key has none (nothing done).
bool ComboAvailability(ControlItems& items, ControlItem& item, const QString& key);
// Runs the rule of a check-box key; false when the key has none.
bool CheckAvailability(ControlItems& items, ControlItem& item, const QString& key);

// DateN = DateL moved forward by Period units of PeriodUnit (年, 月, 日, 小时)
// when DateN is on the form, the unit is one of these, Period is above 0 and
// DateL holds a date; otherwise nothing changes. Errors reach the caller.
void UpdateDateNByPeriod(ControlItems& items);

#pragma once
// Look-up fills on a combo-box selection of a generated form: the chosen
// entry is looked up and values of the row found are copied into sibling
// fields of the same collection, kept in the combo's tag, or a dependent
// combo box's list is loaded again. Siblings are found by field name and
// written only when the form has them; a look-up that finds no row writes
// nothing. Values are bound into the statements, never pasted in.
//
// Keys (after the key alias map, lower case) and what they write:
//   "flowid"        flowname = the combo's text
//   "dbid"          DBName = the combo's text
//   "corpprovince"  CorpCity list = the cities of the province (system database)
//   "corpcity"      CorpPost = the city's post code, once province and city are chosen
//   "yhtype"        the combo's tag = the rate of the member discount type (the
//                   discount types held for the open set, lookup/MemGrade.h)
//   "memgrade"      the combo's tag and yhagio = the grade's discount ("1" without a row)
//   "memcardtype"   the yhtype list and whether yhtype, pwd, pwdex are enabled
//   "sfkname"       the item's tag = the plan's HTSFType; YSMoney, WSFMoney, YSDate, YiShouMoney
//   "accountcode"   AccountName = Pub_Bank.Name of that code
//   "accountname"   AccountCode = Pub_Bank.BANKAccount of that name
//   "projname"      the contract fields (UpdateCtrlByHTB, controls/FillIns.h)
//   "gclb"          GCLBCode = the entry's Code (name and id must both match)
//   "department"    deptcode = the Code of the department list's entry of that name
//   "equiptype"     the equiptypex list = the sub-types of the type
//   "empman"        custom3 = the employee's Tel, NewDepartMent = the department
// Errors follow the click's error policy (controls/FillSteps.h).
#include <QString>

class ControlItems;
class ControlItem;

// Runs the fill of the key for the chosen entry of item's combo box; false
// when the key has no fill (nothing done).
bool ComboFillByKey(ControlItems& items, ControlItem& item, const QString& key);

// The discount types a member card kind offers ("折扣卡", "储值卡",
// "计次卡"): enabled tells whether the discount type and the passwords are
// open to input, sql reads the list of discount types (empty: the list stays
// empty). False for any other kind, which has no rule.
bool CardKindDiscountTypes(const QString& kind, bool& enabled, QString& sql);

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
//   "projname"      the contract fields (UpdateCtrlByHTB)
//   "gclb"          GCLBCode = the entry's Code (name and id must both match)
//   "department"    deptcode = the Code of the department list's entry of that name
//   "equiptype"     the equiptypex list = the sub-types of the type
//   "empman"        custom3 = the employee's Tel, NewDepartMent = the department
// Errors follow the click's error policy (controls/FillSteps.h).
#include <QString>

class ControlItems;
class ControlItem;

// A form that is told which contract filled its fields (the record input form).
class ContractHost {
public:
    virtual ~ContractHost() = default;
    virtual void SetObjID(int id) = 0;
};

// Runs the fill of the key for the chosen entry of item's combo box; false
// when the key has no fill (nothing done).
bool ComboFillByKey(ControlItems& items, ControlItem& item, const QString& key);

// The discount types a member card kind offers ("折扣卡", "储值卡",
// "计次卡"): enabled tells whether the discount type and the passwords are
// open to input, sql reads the list of discount types (empty: the list stays
// empty). False for any other kind, which has no rule.
bool CardKindDiscountTypes(const QString& kind, bool& enabled, QString& sql);

// The contract of that name (id below 1) or of that id fills htcode (Code),
// projname (Name), Custom1, Custom2 and Custom3; id takes the contract's ID
// and a ContractHost form is told it. No contract: nothing changes. Errors
// reach the caller.
void UpdateCtrlByHTB(ControlItems& items, const QString& name, int& id);

// Whether a row picked for a field stands, filling its code field: "yzname"
// takes a seal (HT_YZB) that is in the state "正常" and not lent to a project
// (a message says why not otherwise) and writes its Code into yzcode;
// "department" takes an entry of the classification lists and writes its
// Code into deptcode; any other field stands as it is. A missing row or an
// unexpected error (logged) gives false.
bool UpdateCtrlCodeByName(ControlItems& items, const QString& fieldName, int id);

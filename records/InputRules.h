#pragma once
// The field rules of the record input form: defaults of a new record, the
// rules that run when a control's value changes, when a button or list of
// the layout is used, and the checks of entered values. Each acts only on
// the controls the table's layout holds (keys compared without case).
//
// The change, validate and click rules do nothing until the form is laid out
// (ctx.Ready), so loading a record raises none; each of them then marks the
// record changed (ctx.Changed), except a click that a rule takes back. The
// key rules act from the first keystroke. Writing a control's text raises
// its own change, so rules chain (ssmoney1 -> ssmoney -> the payment plan);
// a text equal to the one shown is not written again, so that two fields
// that compute each other (useyears, usemonths) come to rest.
//
// Numbers: the fields of numeric type (DateType 1) take a number as a whole
// text ("-" in front, one "."; "/", ":" and letters are no part of one): the
// key filter drops other characters, leaving such a field refuses another
// text, and the check before the save refuses it. A rule reads an operand as
// a whole number too (empty counts as 0, a missing control as 0); an operand
// that is no number leaves the rule's target as it is.
//
// Failures of a rule (a statement that cannot run, a plan row without its
// amounts) go to the error log; the fields written before it keep their
// values. Operator text reaches every statement bound.
#include "core/Result.h"
#include "records/InputContext.h"
#include "records/RecordPickers.h"
#include <QString>
#include <functional>

class ControlItem;

namespace inputrules {

// The defaults of a new record (operation 2, or 8 before the copy fills in):
// the operator as maker (BillMan, EmpMan, AuthMan), the operator's group
// (DepartMent), AuthDate now, the group (GroupID: the owner group, or the
// default department group), ObjID the owner, the accumulated running hours
// (LJYZHours, only with an equipment owner) and the values of each table
// (4077, 4108, 4162, 5008, 5101, 5106, 6060, 6085, 7002). Each default is
// set on its own: one that fails is logged and the others are still set.
// The codes are the form's (its automatic codes after these defaults).
// Table 6085 with every approval step done tells the operator and closes the
// form (ctx.Host->CloseForm).
void ApplyDefaults(InputContext& ctx);
// A control's value changed (typing, a pick, a list choice): the dates, ages,
// sums and payment plans derived from it.
void ValueChanged(InputContext& ctx, ControlItem& item);
// A control is about to lose the focus: false keeps it (the value is refused,
// the operator has been told). Leaving a field has effects of its own (an
// amount in debitmoney or creditmoney empties the other, the period of a
// running record gives the equipment's running hours, jfprice gives
// JFValue): the save checks its values with CheckBeforeSave, not with this.
bool ValidateValue(InputContext& ctx, ControlItem& item);
// The Click of the collection: a combo-box entry chosen, a check box ticked,
// or the button beside a field (a picker opens, its field in ctx.SelKey).
void ButtonClicked(InputContext& ctx, ControlItem& item);
// A control gets the focus: a list that is not filled yet is filled.
void ListFocused(InputContext& ctx, ControlItem& item);
// Every entered value checked before the save writes anything: the numeric
// fields hold numbers, the progress (PerExec) lies in 0 to 100. The failure
// names the field; nothing is shown.
Result CheckBeforeSave(InputContext& ctx);

// Key press of a control (the key may be changed; 0 drops it): Enter runs
// the rule of the field (employee by code, amount times price, the rental
// settlement, else the control engine's look-up) and moves the focus on;
// numeric fields take digits, ".", "-" and backspace only; "period" takes at
// most four characters.
void KeyPressed(InputContext& ctx, ControlItem& item, int& keyAscii);
// Key up of a control: "sump" gives the price (sump / amount, two places).
void KeyReleased(InputContext& ctx, ControlItem& item, int keyCode, int shift);

// The form's object button (cmdSelObj, "选择设备") by the group table: the
// equipment picker for "EquipMent", the contract picker for "HTB"; both
// fill "objid" (ctx.SelKey). Any other table: nothing.
void SelectObject(InputContext& ctx);

// What the objid and objname buttons pick, by the grid type of the form: the
// list the picker shows and the table its choice is read from are one entry.
struct LinkedObject {
    enum Kind { None, Customer, Member, Contract, Equipment, Employee };
    Kind kind = None;
    QString table;          // the table a picked ID is read from
    long detailGridType = 0; // the columns of the object's detail text
    PickerPlan picker;      // the browse form as picker
};
LinkedObject LinkedObjectOf(long gridType);

// What a pick brings back besides the fields it fills.
struct PickOutcome {
    bool detail = false;     // the owner object changed: txtDetail shows detailText, its tag detailID
    QString detailText;
    long detailID = 0;
};
// A record chosen in a picker (the form's SetControlText with a field to
// fill, or the tree picker): fills the field key names and its dependent
// fields. objid, objname: the linked object of the form's grid type
// (ctx.OwnerID, objid, objname, the detail text); htcode, projname: the
// contract; xmname: the project; zlcode, zlname; yzname, yzcode: a seal in
// the state "正常" not lent to a project (a warning says why not, nothing
// changes); person lists: the name appended unless the list holds it as a
// whole name; groupid, usedepartment: the group (a combo's entry of that ID
// chosen), and the custodian list (BGMan) of that group's users (groupid
// only while the user groups are in use); empman: the employee and his
// department; any other key: the text.
PickOutcome PickedRecord(InputContext& ctx, const QString& key, const QString& code, const QString& text, long id);

// The header totals from the column sums of the sub-record grid (TotalPrice,
// TotalAmount, TotalPriceEx, TotalAmountEx, TotalPriceBJ, and the split of
// TotalPrice1 ... TotalPrice22 by JFFrom and LYType).
void UpdateTotalFromGrid(InputContext& ctx);

// Whether a text is a number as a whole: blanks around it, an optional "-",
// digits with at most one "."; the empty text is none.
bool IsWholeNumber(const QString& text);

// How a picker plan is shown, modally, with the input form as the form the
// choices go back to. The browse module installs its browse form; until then
// the operator is told the window is not built. Tests install a recorder.
using PickerPlanShow = std::function<void(const PickerPlan& plan, forms::Form* caller)>;
// Installs the way (empty: the stand-in again).
void InstallPickerPlanShow(PickerPlanShow show);

// How the input form opens the file kept with its record (the "查看" button
// beside the path field, key "filepathopen"). The records module installs
// the opener; until then the operator is told the window is not built.
using AttachedFileOpen = std::function<void(InputContext& ctx)>;
// Installs the opener (empty: the stand-in again).
void InstallAttachedFileOpen(AttachedFileOpen open);

}  // namespace inputrules

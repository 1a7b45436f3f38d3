#pragma once
// The field rules of the record input form: defaults of a new record, the
// rules that run when a control's value changes, when a button or list of
// the layout is used, and the checks of entered values. Each acts only on
// the controls the table's layout holds (keys compared without case).
#include "core/Result.h"
#include "records/InputContext.h"

class ControlItem;

namespace inputrules {

// The defaults of a new record (operation 2, or 8 before the copy fills in).
void ApplyDefaults(InputContext& ctx);
// A control's value changed (typing, a pick, a list choice).
void ValueChanged(InputContext& ctx, ControlItem& item);
// A control is about to lose the focus: false keeps it (the value is refused,
// the operator has been told).
bool ValidateValue(InputContext& ctx, ControlItem& item);
// The button of a control was clicked (a picker opens), or a list gets the
// focus (its items load).
void ButtonClicked(InputContext& ctx, ControlItem& item);
void ListFocused(InputContext& ctx, ControlItem& item);
// Every entered value checked before the save writes anything.
Result CheckBeforeSave(InputContext& ctx);

}  // namespace inputrules

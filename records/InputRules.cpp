#include "records/InputRules.h"

namespace inputrules {

void ApplyDefaults(InputContext&) {}
void ValueChanged(InputContext&, ControlItem&) {}
bool ValidateValue(InputContext&, ControlItem&) { return true; }
void ButtonClicked(InputContext&, ControlItem&) {}
void ListFocused(InputContext&, ControlItem&) {}
Result CheckBeforeSave(InputContext&) { return Result::Ok(); }

}  // namespace inputrules

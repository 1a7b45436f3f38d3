#pragma once
// Errors shared by the pane controls.
#include "platform/runtime/Error.h"

namespace panes {

// A property given a value it does not take (a negative size, a current tab
// past the last one, a progress value outside its range).
constexpr int errInvalidPropertyValue = rt::errInvalidPropertyValue;

[[noreturn]] inline void RaiseInvalidValue()
{
    rt::Raise(rt::errInvalidPropertyValue);
}

} // namespace panes

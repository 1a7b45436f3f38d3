#pragma once
// Errors shared by the pane controls.
#include "platform/runtime/Error.h"

namespace panes {

// A property given a value it does not take (a negative size, a current tab
// past the last one, a progress value outside its range).
constexpr int errInvalidPropertyValue = 380;

[[noreturn]] inline void RaiseInvalidValue()
{
    rt::Raise(errInvalidPropertyValue, QStringLiteral("无效属性值"));
}

} // namespace panes

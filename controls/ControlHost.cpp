#include "controls/ControlHost.h"
#include "controls/ControlItems.h"
#include "platform/forms/Form.h"

ControlHost* HostOf(forms::Form* form) { return dynamic_cast<ControlHost*>(form); }
ControlHost* HostOf(const ControlItems& items) { return HostOf(items.mForm.data()); }

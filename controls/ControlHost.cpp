/*
 * Resolves a host by cross-casting the form object; the collection overload passes its mForm.
 */
#include "controls/ControlHost.h"
#include "controls/ControlItems.h"
#include "platform/forms/ControlCollection.h"

ControlHost* HostOf(forms::Form* form) { return dynamic_cast<ControlHost*>(forms::FormObject(form)); }
ControlHost* HostOf(const ControlItems& items) { return HostOf(items.mForm.data()); }

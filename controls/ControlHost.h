#pragma once
// What a form that hosts generated controls offers to the pickers and fills
// of its collection. A form implements it beside forms::Form; the click
// dispatch and the pickers find it through the collection's form (HostOf).
// A form that does not implement it receives nothing.
#include <QString>

class ControlItems;
class clsMtl;
namespace forms { class Form; }

class ControlHost {
public:
    virtual ~ControlHost() = default;
    // A choice made in a master-data picker or the group-tree picker: the
    // chosen row's code, text and identifier (once per chosen row).
    virtual void SetControlText(const QString& sCode, const QString& sText, int lID) = 0;
    // The goods line chosen in the goods picker.
    virtual void SetMtl(const clsMtl& cMtl) { (void)cMtl; }
    // The form's command identifier (handed to the group-tree picker).
    virtual int GetMsgID() const { return 0; }
};

// The host of a form, or null when the form does not implement ControlHost.
ControlHost* HostOf(forms::Form* form);
// The host of the collection's form.
ControlHost* HostOf(const ControlItems& items);

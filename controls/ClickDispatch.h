#pragma once
// The click of a generated control, turned into the action of its field key.
//
// The key is the clicked item's FieldName in lower case; combo boxes and
// command buttons pass it through GetFieldKeyAlias first (and lower-case the
// result), check boxes do not. A combo box runs the selection fill or
// availability rule of its key, a check box the availability rule of its
// key, a command button the picker of its key or, for a key without one, the
// default type-list picker. Keys without an action, and clicks on any other
// kind of control, do nothing.
//
// Errors: a step that meets an invalid list index (381) or a missing record
// column (3265) is skipped by the action, which goes on. Any other error ends
// the action and is written to the error log ("mdlControl",
// "CtrlItems_Click", the key after the alias map, empty for check boxes);
// nothing is shown, and what the action wrote stays written.
#include <QString>
#include <functional>

class ControlItem;
class ControlItems;
namespace forms { class ComboBox; }

// The family an action belongs to.
enum class ClickFamily {
    None,         // no action
    ComboFill,    // a combo selection fills or reloads siblings
    Availability, // a combo or check box enables or disables siblings
    Upload,       // a path button copies a file
    Picker,       // a button opens a picker
};

// Which family handles a key for a control kind (ctlComboBox, ctlCheckBox or
// ctlCommandButton; the key already folded as the dispatch folds it).
// Buttons without a key of their own answer Picker (the default picker).
ClickFamily ClickFamilyOf(int controlType, const QString& key);

// The key the dispatch uses for a clicked item.
QString ClickKey(const ControlItem& item);

// Dispatches the click of item, an item of items.
void CtrlItems_Click(ControlItems& items, ControlItem& item);

// The actions the dispatch and the pickers call. A new set holds the real
// ones: comboFill ComboFillByKey, availability ComboAvailability or (check
// boxes) CheckAvailability, upload UploadFilePath, updateCodeByName
// UpdateCtrlCodeByName, loadList LoadCmbList, typeListIdByField
// GetTypeListIDByField. Tests put recorders in their place and give the real
// ones back with ClickServices() = ControlServices(). An empty entry does
// nothing (updateCodeByName: the name may be written; typeListIdByField: no
// list, 0).
struct ControlServices {
    ControlServices();
    // Selection fills and availability rules: (collection, clicked item, key).
    std::function<void(ControlItems&, ControlItem&, const QString&)> comboFill;
    std::function<void(ControlItems&, ControlItem&, const QString&)> availability;
    // The upload of a path button.
    std::function<void(ControlItems&, ControlItem&)> upload;
    // Fills the code field that belongs to a chosen row; false when the name
    // must not be written (the refusal was shown).
    std::function<bool(ControlItems&, const QString& field, int rowID)> updateCodeByName;
    // The value-list loader of a field and the list identifier of a field.
    std::function<void(forms::ComboBox*, const QString& field, bool clear, int param)> loadList;
    std::function<int(const QString& field)> typeListIdByField;
};
ControlServices& ClickServices();

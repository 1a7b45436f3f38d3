#pragma once
// The pickers behind the "..." buttons of generated forms.
//
// PickerService opens the windows of other modules as modal pickers: the
// master-data browse form over the customer, vendor and employee lists and
// over the tables of DBTblList entries 4139 and 4018, the group-tree picker,
// the type-list dialog and the goods form. Each picker hands a choice to the
// host form (ControlHost: SetControlText, SetMtl) and closes itself. The
// installed service is the program's; until those windows are part of the
// build the default service tells the operator that the window is not built
// (ShowNotBuilt) and chooses nothing. Tests install a fake.
//
// The button actions below read the choice of the type-list dialog and write
// it into the field's value control (the item GetItem gives for the button's
// field name). A cancelled picker, or one confirmed without a chosen node,
// writes nothing. Errors reach the caller (the click dispatch logs them).
#include <QString>
#include <memory>

class ControlItem;
class ControlItems;
namespace db { class Connection; }
namespace forms { class Form; }

// The type-list dialog as a picker: Init prepares it on the list whose
// identifier precedes "K" in the key; after the modal show ModalResult is 1
// when the operator confirmed a choice, 2 otherwise.
class TypeSetPicker {
public:
    virtual ~TypeSetPicker() = default;
    virtual void Init(const QString& key, db::Connection* conn, const QString& table, bool bShowNav) = 0;
    virtual void SetReadMode() = 0;
    virtual void SetGridShowTree(int flag) = 0;
    virtual void SetParentInfo(forms::Form* frmParent, ControlItem* contItem) = 0;
    // Shown modally, owned by the main window.
    virtual void ShowModal() = 0;
    virtual int ModalResult() const = 0;
    // 1 when the dialog ended showing its tree.
    virtual int GetGridShowTree() const = 0;
    // The node selected in its tree (treeRight): false when none.
    virtual bool SelectedNodeText(QString* text) const = 0;
    // A cell of the current row of its grid (grdPage) by column key.
    virtual QString GridCell(const QString& columnKey) const = 0;
    // Unloads the dialog.
    virtual void Close() = 0;
};

class PickerService {
public:
    virtual ~PickerService() = default;
    // The customer list (the member list when members stand in for customers);
    // a non-empty caption becomes the list's caption.
    virtual void SelectCustomer(forms::Form* frm, bool multi, const QString& caption);
    virtual void SelectVender(forms::Form* frm, bool multi, const QString& caption);
    virtual void SelectEmployee(forms::Form* frm, bool multi);
    // The table of DBTblList entry 4139, with its navigation pane.
    virtual void SelectXMObj(forms::Form* frm, ControlItems* items, ControlItem* item, int number);
    // The table of DBTblList entry 4018, with its navigation pane, without tool bar.
    virtual void SelectZLObj(forms::Form* frm, ControlItems* items, ControlItem* item);
    // The group-tree picker over table, opened on nodeID.
    virtual void SelectTreeNode(forms::Form* frm, int cmdID, int nodeID, const QString& table, int allRights);
    // The type-list picker of the item's field, which writes the chosen name itself.
    virtual void SelectTypeDetail(forms::Form* frm, ControlItems* items, ControlItem* item, int number);
    // The goods form in picking mode (kind 1, the host form as parent, no
    // goods line): a double-clicked goods row goes to the host's SetMtl.
    virtual void SelectGoods(forms::Form* frm);
    // A new type-list dialog for one click.
    virtual std::unique_ptr<TypeSetPicker> NewTypeSet();
};

// The installed service (the default one unless another is installed).
PickerService& Pickers();
// Installs a service (null: the default again); returns the one before.
PickerService* InstallPickers(PickerService* service);

// The choice text of a tree node: what follows its first "|", or the whole
// text when it holds none.
QString TreeNodeChoice(const QString& nodeText);

// Button actions.
// The default: the type-list dialog on the list of the field's value control.
void PickTypeList(ControlItems& items, ControlItem& button);
// "department": the user-group tree when UseSysUGruopDept is 1, otherwise the default.
void PickDepartment(ControlItems& items, ControlItem& button);
// "htcode", "projname": the type-list picker of the field.
void PickTypeDetail(ControlItems& items, ControlItem& button);
// "subname": the accounting-subject tree.
void PickSubject(ControlItems& items, ControlItem& button);
// The master-record pickers, by key after the alias map: "customer",
// "vender", "y_corpname", "j_corpname", "clcode", "empman", "userlistsee",
// "xmname", "zlcode", "zlname". False for any other key.
bool PickMasterRecord(ControlItems& items, ControlItem& button, const QString& key);

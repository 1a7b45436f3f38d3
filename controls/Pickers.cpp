/*
 * Carries out the "..." button actions of generated forms and supplies the picker service behind
 * them. An action takes its window from Pickers(), which gives the installed service or else a
 * default that only shows a notice. PickTypeList and PickSubject run a dialog and write the chosen
 * text themselves, while the others pass the host form on and leave the writing to the picker. A
 * dialog is initialised and given its mode and parent before ShowModal, and its result is read
 * before CloseOnExit closes it.
 */
#include "controls/Pickers.h"
#include "controls/ClickDispatch.h"
#include "controls/ControlHost.h"
#include "controls/ControlItems.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "platform/forms/ControlCollection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

// The type-list dialog while its window is not part of the build.
class NotBuiltTypeSet : public TypeSetPicker {
public:
    void Init(const QString&, db::Connection*, const QString&, bool) override {}
    void SetReadMode() override {}
    void SetGridShowTree(int flag) override { m_tree = flag; }
    void SetParentInfo(forms::Form*, ControlItem*) override {}
    void ShowModal() override { ShowNotBuilt(QStringLiteral("类别设置")); }
    // Anything but 1 makes the button actions return before they write, so this dialog never
    // changes a field.
    int ModalResult() const override { return 2; }
    int GetGridShowTree() const override { return m_tree; }
    bool SelectedNodeText(QString*) const override { return false; }
    QString GridCell(const QString&) const override { return {}; }
    void Close() override {}

private:
    int m_tree = 0;
};

PickerService& DefaultPickers()
{
    static PickerService service;
    return service;
}

// Not owned: nothing here deletes it, so whoever installs a service must keep it alive until
// another one, or null, replaces it.
PickerService* gInstalled = nullptr;

// Closes the dialog of one click however the action ends.
struct CloseOnExit {
    TypeSetPicker* dlg;
    ~CloseOnExit()
    {
        // An exception leaving a destructor while another is unwinding would terminate the
        // program, hence the call through rt::PassOver.
        if (dlg) rt::PassOver([&] { dlg->Close(); });
    }
};

// Raises when the form has no value control for the button's field, so callers can use the
// reference without a test.
ControlItem& ValueControl(ControlItems& items, const ControlItem& button)
{
    ControlItem* own = items.GetItem(button.FieldName);
    if (!own) rt::Raise(rt::errObjectNotSet, QStringLiteral("no value control for ") + button.FieldName);
    return *own;
}

void LoadList(forms::ComboBox* combo, const QString& field)
{
    if (combo && ClickServices().loadList) ClickServices().loadList(combo, field, true, 0);
}

// A missing label gives an empty caption, which leaves the picker's own caption in place.
QString LabelCaption(const ControlItems& items, const QString& key)
{
    const ControlItem* label = items.GetLableItem(key);
    if (!label || !label->mCtrl) return {};
    return label->mCtrl->Caption();
}

} // namespace

void PickerService::SelectCustomer(forms::Form*, bool, const QString&) { ShowNotBuilt(QStringLiteral("客户资料")); }
void PickerService::SelectVender(forms::Form*, bool, const QString&) { ShowNotBuilt(QStringLiteral("供应商资料")); }
void PickerService::SelectEmployee(forms::Form*, bool) { ShowNotBuilt(QStringLiteral("员工资料")); }
void PickerService::SelectXMObj(forms::Form*, ControlItems*, ControlItem*, int) { ShowNotBuilt(QStringLiteral("项目资料")); }
void PickerService::SelectZLObj(forms::Form*, ControlItems*, ControlItem*) { ShowNotBuilt(QStringLiteral("资料档案")); }
void PickerService::SelectTreeNode(forms::Form*, int, int, const QString&, int) { ShowNotBuilt(QStringLiteral("分组选择")); }
void PickerService::SelectTypeDetail(forms::Form*, ControlItems*, ControlItem*, int) { ShowNotBuilt(QStringLiteral("类别设置")); }
void PickerService::SelectGoods(forms::Form*) { ShowNotBuilt(QStringLiteral("商品资料")); }
std::unique_ptr<TypeSetPicker> PickerService::NewTypeSet() { return std::make_unique<NotBuiltTypeSet>(); }

PickerService& Pickers() { return gInstalled ? *gInstalled : DefaultPickers(); }

// Handing the returned pointer back in later restores the earlier state; null stands for the
// default service.
PickerService* InstallPickers(PickerService* service)
{
    PickerService* before = gInstalled;
    gInstalled = service;
    return before;
}

QString TreeNodeChoice(const QString& nodeText)
{
    // Only the first bar splits: "12|Sales|East" gives "Sales|East", and "Sales" is returned
    // whole.
    const int bar = nodeText.indexOf(u'|');
    return bar < 0 ? nodeText : nodeText.mid(bar + 1);
}

void PickTypeList(ControlItems& items, ControlItem& button)
{
    ControlItem& own = ValueControl(items, button);
    // The value control's tag remembers the list's ID, so the look-up runs only while the tag is
    // empty or 0. A tag of 52 skips it and opens the dialog with the key "52K".
    if (rt::Val(own.Tag()) == 0) {
        const int id = ClickServices().typeListIdByField ? ClickServices().typeListIdByField(own.FieldName) : 0;
        own.SetTag(QString::number(id));
    }
    std::unique_ptr<TypeSetPicker> dlg = Pickers().NewTypeSet();
    if (!dlg) return;
    // Declared after dlg and therefore destroyed before it, so Close still reaches a living dialog
    // on every return and exception below.
    CloseOnExit closer{dlg.get()};
    dlg->Init(own.Tag() + QStringLiteral("K"), gDbAdo(), QStringLiteral("Pub_TypeDetail"), false);
    const double listId = rt::Val(own.Tag());
    if (listId == 197 || listId == 227) dlg->SetReadMode();
    const QString field = own.FieldName.toLower();
    if (field == QStringLiteral("address") || field == QStringLiteral("lbsubject")) dlg->SetGridShowTree(1);
    dlg->SetParentInfo(items.mForm.data(), &own);
    dlg->ShowModal();
    if (dlg->ModalResult() != 1) return;
    // A choice made in the tree is written as text only; the list is not reloaded and no code
    // field is filled.
    if (dlg->GetGridShowTree() == 1) {
        QString node;
        if (!dlg->SelectedNodeText(&node)) return;
        own.SetText(TreeNodeChoice(node));
        return;
    }
    // The combo box is reloaded before the chosen name is written, so the reload cannot replace
    // that name.
    own.IsLoadList = false;
    LoadList(own.cmbBox.data(), own.FieldName);
    const int rowId = int(rt::Val(dlg->GridCell(QStringLiteral("ID"))));
    // The hook may fill a code field that belongs to the row and may refuse the row; on false the
    // field keeps its text. Without a hook the name is written unconditionally.
    const bool mayWrite = ClickServices().updateCodeByName ? ClickServices().updateCodeByName(items, own.FieldName, rowId) : true;
    if (mayWrite) own.SetText(dlg->GridCell(QStringLiteral("Name")));
}

void PickDepartment(ControlItems& items, ControlItem& button)
{
    if (ParmSet().UseSysUGruopDept != 1) {
        PickTypeList(items, button);
        return;
    }
    ControlItem& own = ValueControl(items, button);
    // Read before the list may be reloaded, because the search below needs the text as the
    // operator left it.
    const QString text = own.Text();
    forms::ComboBox* combo = own.cmbBox.data();
    int groupId = 0;
    if (combo) {
        if (combo->ListIndex() < 0) LoadList(combo, QStringLiteral("department"));
        for (int i = 0; i < combo->ListCount(); ++i) {
            if (combo->List(i) == text) {
                combo->SetListIndex(i);
                break;
            }
        }
        // For entries "A" with item data 12 and "B" with 15, the text "B" selects entry 1 and
        // opens the tree on 15. With no entry chosen the group stays 0.
        if (combo->ListIndex() >= 0) groupId = combo->ItemData(combo->ListIndex());
    }
    ControlHost* host = HostOf(items);
    Pickers().SelectTreeNode(items.mForm.data(), host ? host->GetMsgID() : 0, groupId, QStringLiteral("Sys_UGroup"), 0);
}

void PickTypeDetail(ControlItems& items, ControlItem& button)
{
    Pickers().SelectTypeDetail(items.mForm.data(), &items, &button, 0);
}

void PickSubject(ControlItems& items, ControlItem& button)
{
    std::unique_ptr<TypeSetPicker> dlg = Pickers().NewTypeSet();
    if (!dlg) return;
    CloseOnExit closer{dlg.get()};
    // The list is fixed here, so unlike PickTypeList no tag or value control is needed before the
    // dialog opens.
    dlg->Init(QStringLiteral("191K"), gDbAdo(), QStringLiteral("CW_SubjectNew"), false);
    dlg->SetGridShowTree(1);
    dlg->SetParentInfo(items.mForm.data(), nullptr);
    dlg->ShowModal();
    if (dlg->ModalResult() != 1) return;
    QString node;
    if (!dlg->SelectedNodeText(&node)) return;
    // A form without the value control is passed over silently here, where ValueControl would
    // raise.
    if (ControlItem* own = items.GetItem(button.FieldName)) own->SetText(TreeNodeChoice(node));
}

// Keys are compared exactly, so the caller must pass them in lower case. True means that a picker
// was called, not that something was chosen.
bool PickMasterRecord(ControlItems& items, ControlItem& button, const QString& key)
{
    forms::Form* host = items.mForm.data();
    PickerService& p = Pickers();
    if (key == QStringLiteral("customer"))
        p.SelectCustomer(host, false, LabelCaption(items, QStringLiteral("customer")));
    else if (key == QStringLiteral("vender") || key == QStringLiteral("y_corpname"))
        p.SelectVender(host, false, LabelCaption(items, QStringLiteral("vender")));
    else if (key == QStringLiteral("j_corpname"))
        p.SelectCustomer(host, false, QString());
    else if (key == QStringLiteral("clcode"))
        p.SelectGoods(host);
    else if (key == QStringLiteral("empman") || key == QStringLiteral("userlistsee"))
        p.SelectEmployee(host, false);
    else if (key == QStringLiteral("xmname"))
        p.SelectXMObj(host, &items, &button, 0);
    else if (key == QStringLiteral("zlcode") || key == QStringLiteral("zlname"))
        p.SelectZLObj(host, nullptr, nullptr);
    else
        return false;
    return true;
}

/*
 * Turns field descriptions into live controls and tracks them as items, so a form can be laid out,
 * locked, cleared and checked by field name. SetForm and, for multi-line fields, SetRemarkTextBox
 * have to run before AddCtrl, which creates the control, puts it in the frame and registers it
 * through Add or AddEx. The two lists own the items, while the two hashes only point at them, so
 * both must change together. Key lookups use the hash; field-name lookups scan a list and take the
 * first match. IsValidData pairs an input item with its label through their common field name.
 */
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "platform/listview/ListViewModel.h"
#include "platform/forms/ControlCollection.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QDateTime>

ControlItems::ControlItems(QObject* parent) : QObject(parent) {}

// Only the item objects are deleted here; no control is removed from the form, which takes a call
// to Clear while the form still exists.
ControlItems::~ControlItems()
{
    qDeleteAll(m_items);
    qDeleteAll(m_labels);
}

// Affects later creations only: existing items keep their place. The frame supplies both the
// parent and the name prefix of new controls, so changing it between two AddCtrl calls changes the
// keys as well.
void ControlItems::SetForm(forms::Form* frm, forms::Control* FrameP)
{
    mForm = frm;
    m_frame = FrameP;
}

void ControlItems::SetRemarkTextBox(forms::Form* frm, int lCount)
{
    if (!frm)
        return;
    // The count is capped at the 11 slots of the array, so a larger lCount is harmless.
    for (int i = 0; i < lCount && i < int(m_remarks.size()); ++i) {
        // Each index has its own guard: a box that is missing or of another type leaves its slot
        // as it was, and the loop goes on with the next.
        rt::PassOver([&] {
            auto* box = qobject_cast<forms::TextBox*>(forms::ControlsOf(*frm).Find(QStringLiteral("txtRemark"), i));
            if (!box)
                return;
            m_remarks[size_t(i)] = box;
            // Boxes stay hidden until TakeRemark hands them out and shows them.
            box->SetVisible(false);
        });
    }
}

// An index in range can still give null, when no box was registered there or the box has since
// been destroyed.
forms::TextBox* ControlItems::txtRemark(int lIndex) const
{
    if (lIndex < 0 || lIndex >= int(m_remarks.size()))
        rt::Raise(rt::errSubscript);
    return m_remarks[size_t(lIndex)];
}

// Also empty once the frame has been destroyed, because m_frame is a QPointer that resets itself.
QString ControlItems::FrameName() const
{
    return m_frame ? m_frame->Name() : QString();
}

// The new item belongs to this function until it is appended, so both error paths delete it before
// raising. Nothing is added to the list or the hash unless the key is free.
ControlItem* ControlItems::Add(forms::Control* ctrl, const QString& sKey, const QString& sFieldName, int lNotNull,
                               int IsMul, int lDateType, int lCmbStyle)
{
    Q_UNUSED(sKey);
    auto* item = new ControlItem;
    // IsMul is set ahead of Init so that Init can already see it; the other settings follow
    // afterwards.
    item->IsMul = IsMul;
    try {
        item->Init(ctrl, this);
    } catch (...) {
        delete item;
        throw;
    }
    item->FieldName = sFieldName;
    item->NotNull = lNotNull;
    item->DateType = lDateType;
    item->CmbStyle = lCmbStyle;
    // The check has to follow Init because it reads the item's own Key, not the sKey argument.
    if (m_byKey.contains(item->Key)) {
        delete item;
        rt::Raise(rt::errKeyNotUnique);
    }
    m_items.append(item);
    m_byKey.insert(item->Key, item);
    return item;
}

// Same ownership and order as Add, but with the label list and its own hash. Keys are unique
// within each list only, so a label and an input item may hold equal keys.
ControlItem* ControlItems::AddEx(forms::Control* ctrl, const QString& sKey, const QString& sFieldName)
{
    Q_UNUSED(sKey);
    auto* item = new ControlItem;
    try {
        item->Init(ctrl, this);
    } catch (...) {
        delete item;
        throw;
    }
    item->FieldName = sFieldName;
    if (m_labelByKey.contains(item->Key)) {
        delete item;
        rt::Raise(rt::errKeyNotUnique);
    }
    m_labels.append(item);
    m_labelByKey.insert(item->Key, item);
    return item;
}

namespace {

// The next remark box, placed and tagged with the field code; null when none is left.
forms::TextBox* TakeRemark(std::array<QPointer<forms::TextBox>, 11>& boxes, int& count, const QString& tag,
                           int left, int top, int width, int height)
{
    // count is the index of the next free box. With 11 boxes, indexes 0 to 10 can be handed out
    // and the twelfth request raises.
    if (count >= int(boxes.size()))
        rt::Raise(rt::errSubscript);
    forms::TextBox* box = boxes[size_t(count)];
    // Raising before the increment leaves count on this slot, so later requests fail here too
    // until a box is registered in it.
    if (!box)
        rt::Raise(rt::errObjectNotSet);
    ++count;
    box->Move(left, top, width, height);
    box->SetVisible(true);
    box->SetTag(tag);
    return box;
}

} // namespace

// The kind code selects the creator, then the control is moved into the frame and wrapped in an
// item. A label and its input control should be given the same sCode: it becomes the FieldName of
// both items, and IsValidData finds the caption that way.
forms::Control* ControlItems::AddCtrl(int iCtrlType, const QString& sCode, const QString& sCaption, int lLeft,
                                      int lTop, int lWidth, int lHeight, int IsMul, int lDataType, int lNotNull,
                                      int lCmbStyle)
{
    forms::Control* ctl = nullptr;
    // With a frame named "fra" and the code "Name", a text box is called "fraName" and a button
    // "cmdfraName".
    const QString base = FrameName() + sCode;
    // Each step goes on whatever the one before it could not do.
    rt::PassOver([&] {
        switch (iCtrlType) {
        case ctlLabel:
            // AddLable receives the bare code because it puts the frame name in front itself;
            // passing base would double the prefix.
            ctl = AddLable(sCode, sCaption, lLeft, lTop, lWidth, lHeight);
            break;
        case ctlTextBox:
            // Multi-line fields are handled here rather than in AddTextBox, so the box is tagged
            // with the bare field code instead of the frame-prefixed name.
            if (IsMul != 0)
                ctl = TakeRemark(m_remarks, m_remarkCount, sCode, lLeft, lTop, lWidth, lHeight);
            else
                ctl = AddTextBox(base, sCaption, lLeft, lTop, lWidth, lHeight, 0);
            break;
        case ctlComboBox:
            ctl = AddComboBox(base, sCaption, lLeft, lTop, lWidth, lHeight, lCmbStyle);
            break;
        case ctlDTPicker:
            ctl = AddDTP(base, sCaption, lLeft, lTop, lWidth, lHeight, lDataType);
            break;
        case ctlCheckBox:
            ctl = AddCheckBox(base, sCaption, lLeft, lTop, lWidth, lHeight);
            break;
        case ctlCommandButton:
            ctl = AddCommandButton(base, sCaption, lLeft, lTop, lWidth, lHeight);
            break;
        case ctlUpDown:
            ctl = AddUpDown(base, sCaption, lLeft, lTop, lWidth, lHeight);
            break;
        default:
            break;
        }
    });
    // A creator that raised never reached the assignment, so ctl is still null, just as for an
    // unknown kind.
    if (!ctl)
        return nullptr;
    if (m_frame) {
        rt::PassOver([&] {
            // New controls were already created with the frame as parent; a remark box was not,
            // and gets into the frame through this call.
            ctl->SetContainer(m_frame);
            ctl->ZOrder(0);
        });
    }
    rt::PassOver([&] {
        if (iCtrlType == ctlLabel)
            AddEx(ctl, base, sCode);
        else
            Add(ctl, base, sCode, lNotNull, IsMul, lDataType, lCmbStyle);
    });
    return ctl;
}

namespace {

// Shared by the creators of new controls. The form is checked first because ControlsOf needs a
// reference, and a null form must end in an error the caller can pass over, not in a dereference.
template <class T>
T* Create(forms::Form* form, const QString& name, forms::Control* frame)
{
    if (!form)
        rt::Raise(rt::errObjectNotSet);
    return forms::ControlsOf(*form).Add<T>(name, frame);
}

} // namespace

forms::Control* ControlItems::AddLable(const QString& sCode, const QString& sCaption, int lLeft, int lTop,
                                       int lWidth, int lHeight)
{
    auto* c = Create<forms::Label>(mForm, QStringLiteral("lbl") + FrameName() + sCode, m_frame);
    c->Move(lLeft, lTop, lWidth, lHeight);
    c->SetCaption(sCaption);
    c->SetVisible(true);
    return c;
}

// With IsMul set, a direct caller gets a remark box tagged with sName. AddCtrl always passes 0 and
// takes its remark boxes itself.
forms::Control* ControlItems::AddTextBox(const QString& sName, const QString& sCaption, int lLeft, int lTop,
                                         int lWidth, int lHeight, int IsMul)
{
    Q_UNUSED(sCaption);
    if (IsMul != 0)
        return TakeRemark(m_remarks, m_remarkCount, sName, lLeft, lTop, lWidth, lHeight);
    auto* c = Create<forms::TextBox>(mForm, sName, m_frame);
    c->Move(lLeft, lTop, lWidth, lHeight);
    c->SetVisible(true);
    return c;
}

forms::Control* ControlItems::AddCommandButton(const QString& sName, const QString& sCaption, int lLeft, int lTop,
                                               int lWidth, int lHeight, bool)
{
    auto* c = Create<forms::CommandButton>(mForm, QStringLiteral("cmd") + sName, m_frame);
    c->Move(lLeft, lTop, lWidth, lHeight);
    c->SetVisible(true);
    c->SetCaption(sCaption);
    return c;
}

// The caption is ignored, and the upper limit is fixed at 10000 for every up-down made here.
forms::Control* ControlItems::AddUpDown(const QString& sName, const QString& sCaption, int lLeft, int lTop,
                                        int lWidth, int lHeight, bool)
{
    Q_UNUSED(sCaption);
    auto* c = Create<forms::UpDown>(mForm, QStringLiteral("upd") + sName, m_frame);
    c->Move(lLeft, lTop, lWidth, lHeight);
    c->SetVisible(true);
    c->SetMax(10000);
    return c;
}

forms::Control* ControlItems::AddComboBox(const QString& sName, const QString& sCaption, int lLeft, int lTop,
                                          int lWidth, int lHeight, int lCmbStyle)
{
    // The style is held by the item (typing discarded), not given to the control.
    Q_UNUSED(sCaption);
    Q_UNUSED(lHeight);
    Q_UNUSED(lCmbStyle);
    auto* c = Create<forms::ComboBox>(mForm, sName, m_frame);
    // The height is left out of the move, so lHeight has no effect on a combo box; check boxes are
    // placed the same way.
    c->Move(lLeft, lTop, lWidth);
    c->SetVisible(true);
    return c;
}

forms::Control* ControlItems::AddCheckBox(const QString& sName, const QString& sCaption, int lLeft, int lTop,
                                          int lWidth, int lHeight)
{
    Q_UNUSED(lHeight);
    auto* c = Create<forms::CheckBox>(mForm, sName, m_frame);
    c->Move(lLeft, lTop, lWidth);
    c->SetVisible(true);
    c->SetCaption(sCaption);
    return c;
}

forms::Control* ControlItems::AddDTP(const QString& sName, const QString& sCaption, int lLeft, int lTop, int lWidth,
                                     int lHeight, int lDataType)
{
    Q_UNUSED(sCaption);
    auto* c = Create<forms::DTPicker>(mForm, sName, m_frame);
    c->Move(lLeft, lTop, lWidth, lHeight);
    c->SetVisible(true);
    // Data type 1 shows date and time and starts at the current moment. Any other value leaves the
    // picker's own format and initial value alone.
    if (lDataType == 1) {
        c->SetCustomFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        c->SetValue(QDateTime::currentDateTime());
    }
    return c;
}

void ControlItems::RemoveControl(forms::Control* ctrl)
{
    // A null control is accepted before the form is checked, so an item without a control can be
    // dropped even when no form is set.
    if (!ctrl)
        return;
    if (!mForm)
        rt::Raise(rt::errObjectNotSet);
    forms::ControlsOf(*mForm).Remove(ctrl);
}

// Controls go first, since they are reached through the items that are deleted afterwards. Each
// removal is guarded separately, so one control that cannot be removed does not keep the rest on
// the form.
void ControlItems::Clear()
{
    for (ControlItem* item : std::as_const(m_items))
        rt::PassOver([&] { RemoveControl(item->mCtrl); });
    for (ControlItem* item : std::as_const(m_labels))
        rt::PassOver([&] { RemoveControl(item->mCtrl); });
    qDeleteAll(m_items);
    qDeleteAll(m_labels);
    m_items.clear();
    m_byKey.clear();
    m_labels.clear();
    m_labelByKey.clear();
}

// Gives a 0-based position, or -1 for an unknown key, which RemoveAt turns into its error.
int ControlItems::IndexOf(const QString& key) const
{
    ControlItem* item = m_byKey.value(key);
    return item ? int(m_items.indexOf(item)) : -1;
}

// Takes a 0-based position. The control is removed before the lists are touched, so if that
// raises, the item is still complete in both list and hash. The item is deleted last because its
// Key is needed for the hash.
void ControlItems::RemoveAt(int position, bool removeControl)
{
    if (position < 0 || position >= m_items.size())
        rt::Raise(rt::errElementNotFound);
    ControlItem* item = m_items.at(position);
    if (removeControl)
        RemoveControl(item->mCtrl);
    m_items.removeAt(position);
    m_byKey.remove(item->Key);
    delete item;
}

// Public positions are 1-based: 1 becomes 0, and 0 becomes -1, which raises.
void ControlItems::RemoveCtrl(int index)
{
    RemoveAt(index - 1, true);
}

void ControlItems::RemoveCtrl(const QString& key)
{
    RemoveAt(IndexOf(key), true);
}

void ControlItems::Remove(int index)
{
    RemoveAt(index - 1, false);
}

void ControlItems::Remove(const QString& key)
{
    RemoveAt(IndexOf(key), false);
}

// Out-of-range positions give null here, unlike the removers, so callers can probe without
// catching errors.
ControlItem* ControlItems::Item(int index) const
{
    if (index < 1 || index > m_items.size())
        return nullptr;
    return m_items.at(index - 1);
}

ControlItem* ControlItems::Item(const QString& key) const
{
    return m_byKey.value(key);
}

bool ControlItems::IsExist(const QString& sKey) const
{
    return m_byKey.contains(sKey);
}

// Labels are not touched. The flag read by Enalble changes only after the whole list is done, and
// enabling single fields does not alter it.
void ControlItems::EnalbleAll(bool bEnable)
{
    for (ControlItem* item : std::as_const(m_items))
        item->SetEnabled(bEnable);
    m_enabled = bEnable;
}

void ControlItems::EnalbleByField(const QString& strFieldList, bool bEnable)
{
    if (strFieldList.isEmpty())
        return;
    const QStringList parts = strFieldList.split(QLatin1Char('|'));
    // Every name needs a closing "|": "a|b|" splits into "a", "b" and an empty part, and the loop
    // handles the first two, while "a|b" reaches only "a". Names without an item are skipped.
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (ControlItem* item = GetItem(parts.at(i)))
            item->SetEnabled(bEnable);
    }
}

// Text and combo boxes are locked; date pickers, check boxes and buttons are disabled instead.
// Multi-line boxes and up-downs keep their state. LockAll(false) enables the second group whatever
// its state was before.
void ControlItems::LockAll(bool Block)
{
    for (ControlItem* item : std::as_const(m_items)) {
        switch (item->ControlType) {
        case ctlTextBox:
            if (item->IsMul == 0 && item->txtBox)
                item->txtBox->SetLocked(Block);
            break;
        case ctlComboBox:
            if (item->cmbBox)
                item->cmbBox->SetLocked(Block);
            break;
        case ctlDTPicker:
        case ctlCheckBox:
        case ctlCommandButton:
            if (item->mCtrl)
                item->mCtrl->SetEnabled(!Block);
            break;
        default:
            break;
        }
    }
}

namespace {

// A linear scan in insertion order. Only keys are unique, so when two items share a field name the
// earlier one wins.
ControlItem* FindByField(const QList<ControlItem*>& list, const QString& name)
{
    const QString wanted = name.toLower();
    for (ControlItem* item : list) {
        if (item->FieldName.toLower() == wanted)
            return item;
    }
    return nullptr;
}

} // namespace

ControlItem* ControlItems::GetItem(const QString& sFieldName) const
{
    return FindByField(m_items, sFieldName);
}

ControlItem* ControlItems::GetLableItem(const QString& sFieldName) const
{
    return FindByField(m_labels, sFieldName);
}

forms::Control* ControlItems::GetItemCtrl(const QString& sFieldName) const
{
    ControlItem* item = GetItem(sFieldName);
    if (!item)
        return nullptr;
    switch (item->ControlType) {
    case ctlTextBox:
        // The cast gives both branches of the conditional one pointer type. The result is null if
        // the control is gone.
        return item->IsMul != 0 ? static_cast<forms::Control*>(item->txtBoxMul.data()) : item->txtBox.data();
    case ctlComboBox:
        return item->cmbBox;
    case ctlDTPicker:
        return item->dtp;
    case ctlCheckBox:
        return item->chkBox;
    default:
        return nullptr;
    }
}

// Each item is guarded on its own, so one that refuses the empty text does not stop the others.
void ControlItems::ClearText()
{
    for (ControlItem* item : std::as_const(m_items)) {
        if (item->ControlType == ctlTextBox || item->ControlType == ctlComboBox)
            rt::PassOver([&] { item->SetText(QString()); });
    }
}

void ControlItems::ClearCombox()
{
    for (ControlItem* item : std::as_const(m_items)) {
        if (item->ControlType == ctlComboBox)
            rt::PassOver([&] { item->SetText(QString()); });
    }
}

// m_frame is not changed: controls created later still go into the frame given to SetForm and take
// their prefix from it.
void ControlItems::SetContainer(forms::Control* FrameP)
{
    for (ControlItem* item : std::as_const(m_items))
        item->SetContainer(FrameP);
}

void ControlItems::MoveStep(int lStep)
{
    // With RowHeight 300 and lStep 2, each item is moved by 600. RowHeight starts at 0, so until
    // it is set the distance is 0.
    const int h = RowHeight * lStep;
    for (ControlItem* item : std::as_const(m_items))
        item->MoveStep(h);
    for (ControlItem* item : std::as_const(m_labels))
        item->MoveStep(h);
}

// Emitting runs directly connected handlers before it returns, which is how a changed Cancel or
// KeyCode gets back to the calling item. A queued handler would run too late for that.
void ControlItems::RaiseChange(ControlItem* ctrlItem) { emit Change(ctrlItem); }
void ControlItems::RaiseValidate(ControlItem* ctrlItem, bool& Cancel) { emit Validate(ctrlItem, Cancel); }
void ControlItems::RaiseClick(ControlItem* ctrlItem) { emit Click(ctrlItem); }
void ControlItems::RaiseGotFocus(ControlItem* ctrlItem) { emit GotFocus(ctrlItem); }
void ControlItems::RaiseLostFocus(ControlItem* ctrlItem) { emit LostFocus(ctrlItem); }
void ControlItems::RaiseKeyDown(ControlItem* ctrlItem, int& KeyCode, int& Shift) { emit KeyDown(ctrlItem, KeyCode, Shift); }
void ControlItems::RaiseKeyUp(ControlItem* ctrlItem, int& KeyCode, int& Shift) { emit KeyUp(ctrlItem, KeyCode, Shift); }
void ControlItems::RaiseKeyPress(ControlItem* ctrlItem, int& KeyAscii) { emit KeyPress(ctrlItem, KeyAscii); }
void ControlItems::RaiseUpClick(ControlItem* ctrlItem) { emit UpClick(ctrlItem); }
void ControlItems::RaiseDownClick(ControlItem* ctrlItem) { emit DownClick(ctrlItem); }

// The lists must hold lower-case entries, because the lower-cased key is compared with them
// exactly.
QString GetFieldKeyAlias(const QString& key)
{
    const QString k = key.toLower();
    static const QStringList emp = {"empman", "lrman", "reqman", "bxman", "lyman"};
    static const QStringList bg = {"bgman", "newbgman", "linkman"};
    static const QStringList vender = {"jsdw", "vender", "fbvender"};
    static const QStringList dept = {"wxdepartment", "jsdepartment", "indepartment", "outdepartment",
                                     "usedepartment", "newdepartment", "olddepartment"};
    if (k == QLatin1String("jyknowledge"))
        return QStringLiteral("knowledge");
    if (emp.contains(k))
        return QStringLiteral("empman");
    if (bg.contains(k))
        return QStringLiteral("bgman");
    if (vender.contains(k))
        return QStringLiteral("vender");
    if (dept.contains(k))
        return QStringLiteral("department");
    return key;
}

// Stops at the first failing item, so the operator sees one message per call.
bool IsValidData(ControlItems& items)
{
    // Declared outside the try so that the handler can still name the field being checked.
    QString field;
    try {
        for (ControlItem* item : items) {
            field = item->FieldName;
            if (item->NotNull != 1)
                continue;
            if (item->ControlType != ctlTextBox && item->ControlType != ctlComboBox)
                continue;
            if (!item->Enabled())
                continue;
            bool empty = item->Text().trimmed().isEmpty();
            // A chosen row counts as filled even if its text is blank: ListIndex 0 with empty text
            // passes.
            if (item->ControlType == ctlComboBox && item->cmbBox && item->cmbBox->ListIndex() >= 0)
                empty = false;
            if (!empty)
                continue;
            ControlItem* label = items.GetLableItem(item->FieldName);
            if (!label || !label->mCtrl)
                rt::Raise(rt::errObjectNotSet, QStringLiteral("必填项目没有标签"));
            ui::MsgBox(label->mCtrl->Caption() + QStringLiteral("不能为空"), ui::vbExclamation);
            // The form may not be shown (a headless check): the message is what counts.
            rt::PassOver([&] { item->SetFocus(); });
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // A check that could not be made is no pass: the save must not go on.
        rt::Err().Set(e);
        // The description is copied before logging, so the message does not depend on what logging
        // does to the shared error object.
        const QString reason = rt::Err().Description;
        WriteErrorLog("mdlControl", QStringLiteral("IsValidData"), field);
        ui::MsgBox(QStringLiteral("无法检查必填项目【") + field + QStringLiteral("】：") + reason, ui::vbExclamation);
        return false;
    }
}

bool IsExistListItem(const QString& key, const listview::ListViewModel& list)
{
    const listview::ListItems& all = list.ListItems();
    // List items are numbered from 1, so the loop runs up to and including Count.
    for (int i = 1; i <= all.Count(); ++i)
        if (all.Item(i).Key() == key)
            return true;
    return false;
}

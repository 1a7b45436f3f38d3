#pragma once
// The run-time control collection of a form: it creates labels, text boxes,
// combo boxes, date pickers, check boxes, command buttons and up-down
// controls on the form (or in a frame of it), names and places them in
// twips, wraps each in a ControlItem and keeps two keyed lists, the input
// items (everything but labels) and the label items. Multi-line fields are
// given the form's design-time remark boxes (txtRemark) instead of new text
// boxes. It raises the events of all its items as its own ten events, each
// with the item first; every argument is a reference, so a handler that
// changes Cancel, KeyCode, Shift or KeyAscii changes it for the control.
//
// Names: "lbl" + frame + code for labels, "cmd" + frame + code for buttons,
// "upd" + frame + code for up-downs, frame + code for the input controls
// (frame = the name of the frame container, empty without one). Keys are
// the control names; a multi-line item is keyed by its field code.
//
// Errors: AddCtrl passes over every error and returns null (a name in use on
// the form, no form yet, no remark box left, an unknown kind); Clear,
// ClearText, ClearCombox and SetRemarkTextBox pass over errors too; Item
// with an unknown key or position gives null. Remove and RemoveCtrl with an
// unknown key or position raise 35601, txtRemark outside 0..10 raises 9, Add
// with a key the input items hold raises 35602, and errors of an item's
// properties reach the caller.
#include "controls/ControlItem.h"
#include "platform/forms/ControlCollection.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>

namespace listview {
class ListViewModel;
}

class ControlItems : public QObject {
    Q_OBJECT
public:
    explicit ControlItems(QObject* parent = nullptr);
    ~ControlItems() override;

    // The form on which controls are created; set by SetForm.
    forms::FormPointer mForm;
    // Height of one layout row in twips: the unit of MoveStep (set by the layout engine).
    int RowHeight = 0;
    // Layout values kept for the layout engine and the forms.
    int ColWidth = 0;
    int SpaceColWidth = 0;
    int SpaceRowHeight = 0;
    // Layout rows in use (kept by the layout engine).
    int Rows = 0;

    void SetForm(forms::Form* frm, forms::Control* FrameP = nullptr);
    // Registers the form's remark boxes txtRemark(0 .. lCount-1) and hides them.
    void SetRemarkTextBox(forms::Form* frm, int lCount);
    forms::TextBox* txtRemark(int lIndex) const;
    forms::Control* FrameParent() const { return m_frame; }
    int RemarkCount() const { return m_remarkCount; }

    // Wraps an existing control as an input item (sKey is not used: the key
    // is the item's Key).
    ControlItem* Add(forms::Control* ctrl, const QString& sKey, const QString& sFieldName, int lNotNull = 0,
                     int IsMul = 0, int lDateType = 0, int lCmbStyle = 0);
    // Wraps a control as a label item.
    ControlItem* AddEx(forms::Control* ctrl, const QString& sKey, const QString& sFieldName);
    // Creates one control of a kind code and its item; returns the control or null.
    forms::Control* AddCtrl(int iCtrlType, const QString& sCode, const QString& sCaption, int lLeft, int lTop,
                            int lWidth, int lHeight, int IsMul = 0, int lDataType = 0, int lNotNull = 0,
                            int lCmbStyle = 0);
    // Removes every control of both lists from the form (remark boxes stay) and empties both lists.
    void Clear();
    // Removes the item's control from the form and the item from the input items.
    void RemoveCtrl(int index);
    void RemoveCtrl(const QString& key);
    // The input item at a 1-based position or under a key; null when none.
    ControlItem* Item(int index) const;
    ControlItem* Item(const QString& key) const;
    // Whether an input item has exactly this key (case-sensitive).
    bool IsExist(const QString& sKey) const;
    void EnalbleAll(bool bEnable);
    // Enables the items of a "|"-separated list of field names; the text after
    // the last "|" is not used.
    void EnalbleByField(const QString& strFieldList, bool bEnable);
    bool Enalble() const { return m_enabled; }
    void LockAll(bool Block);
    // The first input (label) item whose field name matches, case-insensitive; null when none.
    ControlItem* GetItem(const QString& sFieldName) const;
    ControlItem* GetLableItem(const QString& sFieldName) const;
    // The control of the first input item of that field for kinds 0..3; null otherwise.
    forms::Control* GetItemCtrl(const QString& sFieldName) const;
    void ClearText();
    void ClearCombox();

    // The creators of one kind each; they add no item.
    forms::Control* AddLable(const QString& sCode, const QString& sCaption, int lLeft, int lTop, int lWidth,
                             int lHeight);
    forms::Control* AddTextBox(const QString& sName, const QString& sCaption, int lLeft, int lTop, int lWidth,
                               int lHeight, int IsMul = 0);
    forms::Control* AddCommandButton(const QString& sName, const QString& sCaption, int lLeft, int lTop, int lWidth,
                                     int lHeight, bool flag = false);
    forms::Control* AddUpDown(const QString& sName, const QString& sCaption, int lLeft, int lTop, int lWidth,
                              int lHeight, bool flag = false);
    forms::Control* AddComboBox(const QString& sName, const QString& sCaption, int lLeft, int lTop, int lWidth,
                                int lHeight, int lCmbStyle = 0);
    forms::Control* AddCheckBox(const QString& sName, const QString& sCaption, int lLeft, int lTop, int lWidth,
                                int lHeight);
    forms::Control* AddDTP(const QString& sName, const QString& sCaption, int lLeft, int lTop, int lWidth,
                           int lHeight, int lDataType = 0);

    // Moves every input item's control into a frame (labels stay).
    void SetContainer(forms::Control* FrameP);
    // Moves every input item, then every label item, RowHeight * lStep twips down.
    void MoveStep(int lStep);
    int Count() const { return int(m_items.size()); }
    // Removes the item from the input items; its control stays on the form.
    void Remove(int index);
    void Remove(const QString& key);

    // The input items in insertion order, and the label items.
    const QList<ControlItem*>& Items() const { return m_items; }
    const QList<ControlItem*>& LabelItems() const { return m_labels; }
    QList<ControlItem*>::const_iterator begin() const { return m_items.begin(); }
    QList<ControlItem*>::const_iterator end() const { return m_items.end(); }

    // The raisers the items call.
    void RaiseChange(ControlItem* ctrlItem);
    void RaiseValidate(ControlItem* ctrlItem, bool& Cancel);
    void RaiseClick(ControlItem* ctrlItem);
    void RaiseGotFocus(ControlItem* ctrlItem);
    void RaiseLostFocus(ControlItem* ctrlItem);
    void RaiseKeyDown(ControlItem* ctrlItem, int& KeyCode, int& Shift);
    void RaiseKeyUp(ControlItem* ctrlItem, int& KeyCode, int& Shift);
    void RaiseKeyPress(ControlItem* ctrlItem, int& KeyAscii);
    void RaiseUpClick(ControlItem* ctrlItem);
    void RaiseDownClick(ControlItem* ctrlItem);

signals:
    void Change(ControlItem* ctrlItem);
    void Validate(ControlItem* ctrlItem, bool& Cancel);
    void Click(ControlItem* ctrlItem);
    void GotFocus(ControlItem* ctrlItem);
    void LostFocus(ControlItem* ctrlItem);
    void KeyDown(ControlItem* ctrlItem, int& KeyCode, int& Shift);
    void KeyUp(ControlItem* ctrlItem, int& KeyCode, int& Shift);
    void KeyPress(ControlItem* ctrlItem, int& KeyAscii);
    void UpClick(ControlItem* ctrlItem);
    void DownClick(ControlItem* ctrlItem);

private:
    int IndexOf(const QString& key) const;
    void RemoveAt(int position, bool removeControl);
    void RemoveControl(forms::Control* ctrl);
    QString FrameName() const;

    QPointer<forms::Control> m_frame;
    QList<ControlItem*> m_items;
    QHash<QString, ControlItem*> m_byKey;
    QList<ControlItem*> m_labels;
    QHash<QString, ControlItem*> m_labelByKey;
    std::array<QPointer<forms::TextBox>, 11> m_remarks;
    int m_remarkCount = 0;
    bool m_enabled = true;
};

// Folds field keys of one kind onto one key, compared in lower case:
// "jyknowledge" → "knowledge"; "empman", "lrman", "reqman", "bxman",
// "lyman" → "empman"; "bgman", "newbgman", "linkman" → "bgman"; "jsdw",
// "vender", "fbvender" → "vender"; "wxdepartment", "jsdepartment",
// "indepartment", "outdepartment", "usedepartment", "newdepartment",
// "olddepartment" → "department". Any other key ("knowledge" and
// "department" themselves included) comes back as passed, not lower-cased.
QString GetFieldKeyAlias(const QString& key);

// The required-field check before a save: for the first enabled text or
// combo item with NotNull 1 left empty (blanks only counts as empty; a combo
// counts as empty when its trimmed text is empty and nothing is chosen)
// shows its label's caption followed by "不能为空" with a warning icon, gives
// it the focus and returns false; otherwise true. Date pickers, check boxes
// and buttons never fail. A check that cannot be made (a required item
// without its label, an item whose control is gone) is a failed check: it is
// logged ("mdlControl", "IsValidData", the field name as context), the
// operator is told which field, and the result is false.
bool IsValidData(ControlItems& items);

// Whether an item of the list view has exactly this key (letter case counts).
bool IsExistListItem(const QString& key, const listview::ListViewModel& list);

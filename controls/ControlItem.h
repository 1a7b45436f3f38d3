#pragma once
// One control of a form built at run time from field definitions, behind one
// face for every kind: a caption label, a text box (single-line, or one of the
// form's remark boxes for a multi-line field), a combo box, a date picker, a
// check box, a command button, a picture box or an up-down control.
//
// Items are made only by their collection (ControlItems), which creates the
// control, the item, sets IsMul, calls Init and then sets FieldName, NotNull,
// DateType and CmbStyle. The item receives the events of its control and
// raises them through the collection, with itself as the first argument.
//
// The item traps no errors: an error of the wrapped control (rt::Error)
// reaches the caller of the property or method. SetFocus on a hidden or
// disabled control raises 5; writing a check-box state outside 0..2 raises
// 380 and leaves the state; Text written on a date picker with a text that is
// no date does nothing. Positions are in twips.
#include "platform/forms/Intrinsics.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class ControlItems;

// Kind codes of generated controls.
enum ControlKindCode : int {
    ctlLabel = -1,
    ctlTextBox = 0,
    ctlComboBox = 1,
    ctlDTPicker = 2,
    ctlCheckBox = 3,
    ctlCommandButton = 4,
    ctlPictureBox = 5,
    ctlUpDown = 6,
};

class ControlItem : public QObject {
    Q_OBJECT
public:
    ControlItem() = default;
    ~ControlItem() override;

    // The wrapped control, whatever its kind.
    QPointer<forms::Control> mCtrl;
    // Key in the collection: the control's name; for a multi-line item the
    // field code held in the remark box's tag.
    QString Key;
    // The record column the control edits (for a label: the field it captions).
    QString FieldName;
    // Kind code (ControlKindCode).
    int ControlType = ctlPictureBox;
    // Set by code that fills a combo box's list, so that it is filled once.
    bool IsLoadList = false;
    // The data type given at creation: a text box's field type (0 text,
    // 1 numeric), a date picker's format (0 date, 1 date and time).
    int DateType = 0;
    // 1: the field must not be left empty.
    int NotNull = 0;
    // Not 0: a multi-line item on a remark box. Set before Init.
    int IsMul = 0;
    // 1: a combo box whose typed characters are discarded.
    int CmbStyle = 0;
    // The typed references; only the one of the item's kind is set.
    QPointer<forms::TextBox> txtBoxMul; // remark box (its events are not received)
    QPointer<forms::TextBox> txtBox;
    QPointer<forms::CommandButton> cmdButton;
    QPointer<forms::PictureBox> picBox;
    QPointer<forms::ComboBox> cmbBox;
    QPointer<forms::CheckBox> chkBox;
    QPointer<forms::UpDown> updDown;
    QPointer<forms::DTPicker> dtp;

    // Binds the item to a control and its collection (which it does not own);
    // decides the kind from the control's type name and starts receiving the
    // control's events. Called once.
    void Init(forms::Control* ctl, ControlItems* parnt);
    // Moves the control into a frame of the form and to the front there.
    void SetContainer(forms::Control* FrameP);

    QString Text() const;
    void SetText(const QString& text);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    QVariant Value() const;
    void SetValue(const QVariant& value);
    QString Tag() const;
    void SetTag(const QString& tag);
    // Focus to the text box (remark box) or the combo box; other kinds do nothing.
    void SetFocus();
    // Moves the control lHeight twips down (up when negative); the left edge stays.
    void MoveStep(int lHeight);

    // The collection that owns the item.
    ControlItems* Parent() const { return m_parent; }

private:
    void Connect();
    ControlItems* m_parent = nullptr; // the owner; it outlives its items
    QString m_mulTag; // Tag of a multi-line item, apart from the remark box's field code
};

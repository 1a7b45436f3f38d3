/*
 * Gives differing form controls one set of properties and forwards their events to the owning
 * collection. Init matches the control's type name, stores the generic pointer and a typed one
 * where the kind has one, and ends in Connect, which subscribes by whichever typed pointer is set.
 * Afterwards the property methods switch on ControlType, with IsMul steering text items to the
 * remark box. Kinds that a property does not cover read as empty or false and ignore writes. The
 * pointers turn null when their control is destroyed, which the property methods test for.
 */
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/SysColor.h"

namespace {

// The window colour for exactly true, the button face for anything else.
qint64 BackColorFor(bool on)
{
    return on ? ui::SysColor(ui::vbWindowBackground) : ui::SysColor(ui::vbButtonFace);
}

} // namespace

ControlItem::~ControlItem() = default;

// The typed pointer must be in place before Connect runs, as it decides the subscriptions. A type
// name outside this chain leaves ControlType at its default and subscribes to nothing, though
// mCtrl still serves SetContainer and MoveStep.
void ControlItem::Init(forms::Control* ctl, ControlItems* parnt)
{
    if (!ctl)
        rt::Raise(rt::errObjectNotSet);
    Key = ctl->Name();
    mCtrl = ctl;
    const QString type = ctl->TypeName();
    if (type == QLatin1String("Label")) {
        ControlType = ctlLabel;
    } else if (type == QLatin1String("TextBox")) {
        if (IsMul != 0) {
            // The control's name gives way to its tag here, so the tag must hold the field code
            // before Init. Filling txtBoxMul instead of txtBox also keeps Connect from
            // subscribing.
            Key = ctl->Tag();
            txtBoxMul = static_cast<forms::TextBox*>(ctl);
        } else {
            txtBox = static_cast<forms::TextBox*>(ctl);
        }
        ControlType = ctlTextBox;
    } else if (type == QLatin1String("ComboBox")) {
        cmbBox = static_cast<forms::ComboBox*>(ctl);
        ControlType = ctlComboBox;
    } else if (type == QLatin1String("DTPicker")) {
        dtp = static_cast<forms::DTPicker*>(ctl);
        ControlType = ctlDTPicker;
    } else if (type == QLatin1String("CheckBox")) {
        chkBox = static_cast<forms::CheckBox*>(ctl);
        ControlType = ctlCheckBox;
    } else if (type == QLatin1String("CommandButton")) {
        cmdButton = static_cast<forms::CommandButton*>(ctl);
        ControlType = ctlCommandButton;
    } else if (type == QLatin1String("PictureBox")) {
        picBox = static_cast<forms::PictureBox*>(ctl);
        ControlType = ctlPictureBox;
    } else if (type == QLatin1String("UpDown")) {
        updDown = static_cast<forms::UpDown*>(ctl);
        ControlType = ctlUpDown;
    }
    m_parent = parnt;
    Connect();
}

// The first typed pointer that is set picks the branch; labels, picture boxes and remark boxes
// match none and stay silent. Passing this as the context object lets Qt drop the connections when
// the item is destroyed. Handlers look up the parent at the time of the event and do nothing
// without one.
void ControlItem::Connect()
{
    auto owner = [this] { return m_parent; };
    if (txtBox) {
        forms::TextBox* t = txtBox;
        connect(t, &forms::Control::Change, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseChange(this);
        });
        // keyCode refers to the sender's variable and is handed on without a copy being made here,
        // as are keyAscii and the cancel flag below.
        connect(t, &forms::Control::KeyDown, this, [this, owner](int& keyCode, int shift) {
            if (auto* p = owner())
                p->RaiseKeyDown(this, keyCode, shift);
        });
        connect(t, &forms::Control::KeyUp, this, [this, owner](int& keyCode, int shift) {
            if (auto* p = owner())
                p->RaiseKeyUp(this, keyCode, shift);
        });
        connect(t, &forms::Control::KeyPress, this, [this, owner](int& keyAscii) {
            if (auto* p = owner())
                p->RaiseKeyPress(this, keyAscii);
        });
        connect(t, &forms::Control::LostFocus, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseLostFocus(this);
        });
        connect(t, &forms::Control::Validate, this, [this, owner](bool& cancel) {
            if (auto* p = owner())
                p->RaiseValidate(this, cancel);
        });
    } else if (cmbBox) {
        forms::ComboBox* c = cmbBox;
        connect(c, &forms::Control::Click, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseClick(this);
        });
        connect(c, &forms::Control::GotFocus, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseGotFocus(this);
        });
        connect(c, &forms::Control::KeyPress, this, [this, owner](int& keyAscii) {
            // Zeroing comes before the raise, so the collection receives 0 for a discarded
            // character. CmbStyle is read at each key press, which lets it be set after Init.
            if (CmbStyle == 1)
                keyAscii = 0;
            if (auto* p = owner())
                p->RaiseKeyPress(this, keyAscii);
        });
    } else if (dtp) {
        forms::DTPicker* d = dtp;
        connect(d, &forms::Control::Change, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseChange(this);
        });
        connect(d, &forms::Control::Click, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseClick(this);
        });
    } else if (chkBox) {
        connect(chkBox.data(), &forms::Control::Click, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseClick(this);
        });
    } else if (cmdButton) {
        connect(cmdButton.data(), &forms::Control::Click, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseClick(this);
        });
    } else if (updDown) {
        forms::UpDown* u = updDown;
        connect(u, &forms::Control::Change, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseChange(this);
        });
        connect(u, &forms::UpDown::UpClick, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseUpClick(this);
        });
        connect(u, &forms::UpDown::DownClick, this, [this, owner] {
            if (auto* p = owner())
                p->RaiseDownClick(this);
        });
    }
}

void ControlItem::SetContainer(forms::Control* FrameP)
{
    if (!mCtrl)
        rt::Raise(rt::errObjectNotSet);
    // The container changes first so that the front position is taken among the new frame's
    // controls.
    mCtrl->SetContainer(FrameP);
    mCtrl->ZOrder(0);
}

// A check box reads as its state number, such as "1", and a date picker as its value converted to
// text. Kinds without text and destroyed controls both give an empty string, so an empty result
// does not prove that the control exists.
QString ControlItem::Text() const
{
    switch (ControlType) {
    case ctlTextBox:
        if (IsMul != 0)
            return txtBoxMul ? txtBoxMul->Text() : QString();
        return txtBox ? txtBox->Text() : QString();
    case ctlComboBox:
        return cmbBox ? cmbBox->Text() : QString();
    case ctlDTPicker:
        return dtp ? rt::CStr(dtp->Value()) : QString();
    case ctlCheckBox:
        return chkBox ? QString::number(chkBox->Value()) : QString();
    default:
        return {};
    }
}

void ControlItem::SetText(const QString& text)
{
    switch (ControlType) {
    case ctlTextBox:
        if (IsMul != 0) {
            if (txtBoxMul)
                txtBoxMul->SetText(text);
        } else if (txtBox) {
            txtBox->SetText(text);
        }
        break;
    case ctlComboBox:
        if (cmbBox)
            cmbBox->SetText(text);
        break;
    case ctlDTPicker:
        if (dtp)
            dtp->SetText(text); // a text that is no date changes nothing
        break;
    case ctlCheckBox:
        if (chkBox) {
            // Rounding precedes the range test: "2.4" becomes 2 and is accepted, "2.6" becomes 3
            // and raises before the state is touched.
            const double v = rt::Round(rt::Val(text));
            if (v < 0 || v > 2)
                rt::Raise(rt::errInvalidPropertyValue);
            chkBox->SetValue(int(v));
        }
        break;
    default:
        break;
    }
}

// Answers for command buttons too, unlike Visible; labels, picture boxes and up-down controls read
// as false whatever their real state.
bool ControlItem::Enabled() const
{
    switch (ControlType) {
    case ctlTextBox:
    case ctlComboBox:
    case ctlDTPicker:
    case ctlCheckBox:
    case ctlCommandButton: {
        forms::Control* c = (ControlType == ctlTextBox && IsMul != 0) ? txtBoxMul.data() : mCtrl.data();
        return c && c->Enabled();
    }
    default:
        return false;
    }
}

// Text and combo boxes also change background, window colour when enabled and button face when
// disabled; the other handled kinds keep theirs.
void ControlItem::SetEnabled(bool enabled)
{
    switch (ControlType) {
    case ctlTextBox: {
        forms::TextBox* t = IsMul != 0 ? txtBoxMul.data() : txtBox.data();
        if (!t)
            return;
        t->SetEnabled(enabled);
        t->SetBackColor(BackColorFor(enabled));
        break;
    }
    case ctlComboBox:
        if (cmbBox) {
            cmbBox->SetEnabled(enabled);
            cmbBox->SetBackColor(BackColorFor(enabled));
        }
        break;
    case ctlDTPicker:
    case ctlCheckBox:
    case ctlCommandButton:
        if (mCtrl)
            mCtrl->SetEnabled(enabled);
        break;
    default:
        break;
    }
}

bool ControlItem::Visible() const
{
    switch (ControlType) {
    case ctlTextBox: {
        forms::Control* c = IsMul != 0 ? txtBoxMul.data() : txtBox.data();
        return c && c->Visible();
    }
    case ctlComboBox:
    case ctlDTPicker:
    case ctlCheckBox:
        return mCtrl && mCtrl->Visible();
    default:
        return false;
    }
}

void ControlItem::SetVisible(bool visible)
{
    switch (ControlType) {
    case ctlTextBox:
        if (IsMul != 0) {
            if (txtBoxMul)
                txtBoxMul->SetVisible(visible);
        } else if (txtBox) {
            txtBox->SetVisible(visible);
            // The background follows visibility here, so showing a disabled box gives it the
            // window colour; a caller that wants the disabled look calls SetEnabled(false) after
            // this.
            txtBox->SetBackColor(BackColorFor(visible));
        }
        break;
    case ctlComboBox:
    case ctlDTPicker:
    case ctlCheckBox:
        if (mCtrl)
            mCtrl->SetVisible(visible);
        break;
    default:
        break;
    }
}

// A combo box has no value here and yields an invalid variant; its content is read through Text.
QVariant ControlItem::Value() const
{
    switch (ControlType) {
    case ctlTextBox:
        return Text();
    case ctlDTPicker:
        return dtp ? dtp->Value() : QVariant();
    case ctlCheckBox:
        return chkBox ? QVariant(qint16(chkBox->Value())) : QVariant();
    default:
        return {};
    }
}

void ControlItem::SetValue(const QVariant& value)
{
    switch (ControlType) {
    case ctlTextBox:
        SetText(rt::CStr(value));
        break;
    case ctlDTPicker:
        if (dtp)
            dtp->SetValue(value);
        break;
    case ctlCheckBox:
        if (chkBox) {
            // Converted directly to an integer, whereas SetText goes through Val and Round; both
            // raise on a state outside 0 to 2 before writing.
            const int v = rt::CInt(value);
            if (v < 0 || v > 2)
                rt::Raise(rt::errInvalidPropertyValue);
            chkBox->SetValue(v);
        }
        break;
    default:
        break;
    }
}

QString ControlItem::Tag() const
{
    switch (ControlType) {
    case ctlTextBox:
        // Returns the item's separate tag, empty until SetTag is called, since the box's own tag
        // became Key in Init.
        if (IsMul != 0)
            return m_mulTag;
        return txtBox ? txtBox->Tag() : QString();
    case ctlComboBox:
    case ctlDTPicker:
    case ctlCheckBox:
        return mCtrl ? mCtrl->Tag() : QString();
    default:
        return {};
    }
}

void ControlItem::SetTag(const QString& tag)
{
    switch (ControlType) {
    case ctlTextBox:
        // A remark box's own tag holds the field code; the item keeps its tag apart.
        if (IsMul != 0)
            m_mulTag = tag;
        else if (txtBox)
            txtBox->SetTag(tag);
        break;
    case ctlComboBox:
    case ctlDTPicker:
    case ctlCheckBox:
        if (mCtrl)
            mCtrl->SetTag(tag);
        break;
    default:
        break;
    }
}

// Unlike the property setters, a missing control raises here instead of being passed over.
void ControlItem::SetFocus()
{
    if (ControlType == ctlTextBox) {
        forms::TextBox* t = IsMul != 0 ? txtBoxMul.data() : txtBox.data();
        if (!t)
            rt::Raise(rt::errObjectNotSet);
        t->SetFocus();
    } else if (ControlType == ctlComboBox) {
        if (!cmbBox)
            rt::Raise(rt::errObjectNotSet);
        cmbBox->SetFocus();
    }
}

void ControlItem::MoveStep(int lHeight)
{
    if (!mCtrl)
        rt::Raise(rt::errObjectNotSet);
    // A top of 1200 with lHeight -300 becomes 900. Working on mCtrl covers labels and buttons too,
    // so a caption can shift with its field.
    mCtrl->SetTop(mCtrl->Top() + lHeight);
}

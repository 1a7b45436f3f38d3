/*
 * Keeps the state of a form's control (place, colours, font, enabled, visible) apart from the
 * widget that shows it, and plays the operator's keys through it. Setters store a value and then
 * call NotifyUpdated; the widget may be absent, so code that touches it tests for null first. A
 * control stands in one list, its container's or the form's, whose order is the stacking order
 * with the topmost last. Keys run from PressKey or TypeText through the Raise methods, whose
 * handlers may change or cancel them, to ApplyKey or ApplyChar. A handler may also delete the
 * control, hence the QPointer checks.
 */
#include "platform/forms/Control.h"

#include "platform/forms/Form.h"
#include "platform/forms/Views.h"
#include "platform/runtime/Error.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Twips.h"

#include <QWidget>

namespace forms {

namespace {

struct KindName {
    Kind kind;
    const char* name;
};
// Read in both directions, by TypeName and KindFromTypeName. Kind::Hosted has no row: such a
// control brings its type name to its constructor, TypeName gives an empty string for it, and no
// name leads back to it.
constexpr KindName kKindNames[] = {
    {Kind::Label, "Label"},           {Kind::TextBox, "TextBox"},
    {Kind::ComboBox, "ComboBox"},     {Kind::DTPicker, "DTPicker"},
    {Kind::CheckBox, "CheckBox"},     {Kind::OptionButton, "OptionButton"},
    {Kind::CommandButton, "CommandButton"}, {Kind::UpDown, "UpDown"},
    {Kind::Frame, "Frame"},           {Kind::PictureBox, "PictureBox"},
    {Kind::Timer, "Timer"},
};

// Decides the initial tab stop as well as CanTakeFocus. Hosted falls under the default here,
// because CanTakeFocus judges it by its widget instead.
bool KindTakesFocus(Kind kind)
{
    switch (kind) {
    case Kind::TextBox: case Kind::ComboBox: case Kind::DTPicker: case Kind::CheckBox:
    case Kind::OptionButton: case Kind::CommandButton:
        return true;
    default:
        return false;
    }
}

// The character a key types when the operator presses it alone (or with Shift).
int AsciiOfKey(int keyCode, int shift)
{
    const bool upper = shift & ui::vbShiftMask;
    if (keyCode >= ui::vbKeyA && keyCode <= ui::vbKeyZ)
        return (upper ? 'A' : 'a') + (keyCode - ui::vbKeyA);
    if (keyCode >= ui::vbKey0 && keyCode <= ui::vbKey9)
        return '0' + (keyCode - ui::vbKey0);
    if (keyCode >= ui::vbKeyNumpad0 && keyCode <= ui::vbKeyNumpad9)
        return '0' + (keyCode - ui::vbKeyNumpad0);
    switch (keyCode) {
    case ui::vbKeySpace: return ' ';
    case ui::vbKeyReturn: return 13;
    case ui::vbKeyBack: return 8;
    case ui::vbKeyEscape: return 27;
    case ui::vbKeyMultiply: return '*';
    case ui::vbKeyAdd: return '+';
    case ui::vbKeySubtract: return '-';
    case ui::vbKeyDecimal: return '.';
    case ui::vbKeyDivide: return '/';
    default: return 0;
    }
}

// The key of a typed character (letters and digits), 0 for the others.
int KeyOfChar(QChar ch)
{
    // Both cases give the same key, since a key code carries no case; TypeText passes the case on
    // as the shift mask.
    const ushort u = ch.unicode();
    if (u >= 'a' && u <= 'z')
        return ui::vbKeyA + (u - 'a');
    if (u >= 'A' && u <= 'Z')
        return ui::vbKeyA + (u - 'A');
    if (u >= '0' && u <= '9')
        return ui::vbKey0 + (u - '0');
    if (u == ' ')
        return ui::vbKeySpace;
    return 0;
}

} // namespace

QString TypeName(Kind kind)
{
    for (const KindName& k : kKindNames)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

std::optional<Kind> KindFromTypeName(const QString& name)
{
    QString bare = name.trimmed();
    // A library prefix is dropped: "Lib.TextBox" is looked up as "TextBox", in any letter case.
    const int dot = bare.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        bare = bare.mid(dot + 1);
    for (const KindName& k : kKindNames)
        if (bare.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

QFont FontSpec::ToQFont() const
{
    QFont f(Name);
    // SetFontSize refuses sizes of zero or less, but SetFont stores a whole spec unchecked, and Qt
    // takes only positive point sizes, so 9 stands in.
    f.setPointSizeF(Size > 0 ? Size : 9);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    return f;
}

Control::Control(Kind kind, const QString& name, QObject* parent)
    : QObject(parent), m_kind(kind), m_typeName(forms::TypeName(kind))
{
    setObjectName(name);
    const bool editField = kind == Kind::TextBox || kind == Kind::ComboBox;
    m_backColor = ui::SysColor(editField ? ui::vbWindowBackground : ui::vbButtonFace);
    m_foreColor = ui::SysColor(editField ? ui::vbWindowText : ui::vbButtonText);
    m_tabStop = KindTakesFocus(kind);
    if (kind == Kind::ComboBox)
        m_height = 300; // a combo box is as high as its font makes it
}

// Wraps a widget that exists already, so the starting place and size are read from it and turned
// from pixels into twips. Without a widget the member defaults stay.
Control::Control(const QString& typeName, const QString& name, QWidget* view)
    : QObject(nullptr), m_kind(Kind::Hosted), m_typeName(typeName), m_view(view)
{
    setObjectName(name);
    m_backColor = ui::SysColor(ui::vbWindowBackground);
    m_foreColor = ui::SysColor(ui::vbWindowText);
    if (view) {
        const QRect g = view->geometry();
        m_left = ui::ToTwips(g.x());
        m_top = ui::ToTwips(g.y());
        m_width = ui::ToTwips(g.width());
        m_height = ui::ToTwips(g.height());
    }
}

Control::~Control()
{
    // What a frame or picture box holds goes with it.
    if (m_form && !m_form->m_destroying) {
        // Works on a copy, since the children's own destructors may change the list while the loop
        // runs.
        const QList<Control*> inside = m_children;
        for (Control* child : inside)
            delete child;
    }
    if (m_form)
        m_form->Release(this); // before the widget goes, so that no focus move reaches this control
    detail::DisposeView(m_view);
}

void Control::SetViewWidget(QWidget* view)
{
    m_view = view;
}

QWidget* Control::View() const { return m_view; }

QObject* Control::ViewObject() const { return m_view; }

// The list this control stands in at present, found through m_container; a control directly on the
// form needs m_form set. Callers that move the control must therefore mind whether m_container has
// changed yet.
QList<Control*>& Control::SiblingList()
{
    if (m_container)
        return m_container->m_children;
    Q_ASSERT(m_form);
    return m_form->m_children;
}

// Returns a copy without this control, so the caller may change it freely; empty when the control
// is on no form.
QList<Control*> Control::Siblings() const
{
    if (!m_form)
        return {};
    QList<Control*> list = const_cast<Control*>(this)->SiblingList();
    list.removeAll(const_cast<Control*>(this));
    return list;
}

void Control::RebuildView()
{
    if (!m_view)
        return;
    // The parent is read before the old widget goes, as the new one has to be attached to the same
    // place.
    QWidget* parentView = m_view->parentWidget();
    detail::DisposeView(m_view);
    detail::AttachView(*this, parentView);
}

void Control::DetachFromContainer()
{
    // Must come before m_container is cleared: SiblingList would otherwise give the form's list,
    // and the old container would keep a pointer to this control.
    if (m_form)
        SiblingList().removeAll(this);
    m_container = nullptr;
}

// A null container means the form itself. Every check comes before the detaching, so a refused
// call leaves the control where it was. The control arrives on top of its new siblings, and naming
// the present container only brings it to the front.
void Control::SetContainer(Control* container)
{
    if (container == m_container)
        return ZOrder(0);
    if (!m_form || (container && (!container->IsContainer() || container->m_form != m_form)))
        rt::Raise(rt::errInvalidCall);
    // Walks outwards from the target. If frame A holds frame B, moving A into B visits B, then A,
    // and is refused; without this the container chain would become a ring and walks along it, as
    // in CanTakeFocus, would not end.
    for (Control* c = container; c; c = c->m_container)
        if (c == this)
            rt::Raise(rt::errInvalidCall); // a frame cannot go into itself
    DetachFromContainer();
    m_container = container;
    SiblingList().append(this);
    if (m_view) {
        QWidget* parentView = container ? container->View() : static_cast<QWidget*>(m_form);
        m_view->setParent(parentView);
        m_view->raise();
    }
    NotifyUpdated();
}

void Control::SetLeft(int twips) { Move(twips, m_top); }
void Control::SetTop(int twips) { Move(m_left, twips); }
void Control::SetWidth(int twips) { Move(m_left, m_top, twips); }
void Control::SetHeight(int twips) { Move(m_left, m_top, -1, twips); }

// A negative width or height keeps the present one, which is how SetHeight passes -1 for the
// width. A combo box ignores the height, so the one from its constructor stays.
void Control::Move(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    if (width >= 0)
        m_width = width;
    if (height >= 0 && m_kind != Kind::ComboBox)
        m_height = height;
    NotifyUpdated();
}

void Control::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    NotifyUpdated();
}

void Control::SetBackColor(qint64 oleColor)
{
    m_backColor = oleColor;
    NotifyUpdated();
}

void Control::SetForeColor(qint64 oleColor)
{
    m_foreColor = oleColor;
    NotifyUpdated();
}

void Control::SetFont(const FontSpec& font)
{
    m_font = font;
    NotifyUpdated();
}

void Control::SetFontName(const QString& name)
{
    m_font.Name = name;
    NotifyUpdated();
}

void Control::SetFontSize(double size)
{
    if (size <= 0)
        rt::Raise(rt::errInvalidPropertyValue);
    m_font.Size = size;
    NotifyUpdated();
}

void Control::SetFontBold(bool bold)
{
    m_font.Bold = bold;
    NotifyUpdated();
}

void Control::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    NotifyUpdated();
}

void Control::SetVisible(bool visible)
{
    m_visible = visible;
    NotifyUpdated();
}

void Control::SetToolTipText(const QString& text)
{
    m_toolTip = text;
    NotifyUpdated();
}

int Control::TabIndex() const
{
    // 0 without a form; -1 when the form's tab order does not hold this control.
    return m_form ? int(m_form->m_tabOrder.indexOf(const_cast<Control*>(this))) : 0;
}

void Control::SetTabIndex(int index)
{
    if (index < 0)
        rt::Raise(rt::errInvalidPropertyValue);
    if (!m_form)
        return;
    QList<Control*>& order = m_form->m_tabOrder;
    order.removeAll(this);
    // The limit is taken after the removal. With the order A, B, C, index 9 for A leaves B, C, is
    // cut to 2 and gives B, C, A.
    order.insert(qMin(index, int(order.size())), this);
}

// Position 0 brings the control to the front, any other value sends it to the back. List and
// widget are changed together so that they agree on the stacking.
void Control::ZOrder(int position)
{
    if (!m_form)
        return;
    QList<Control*>& siblings = SiblingList();
    siblings.removeAll(this);
    if (position == 0)
        siblings.append(this);
    else
        siblings.prepend(this);
    if (m_view) {
        if (position == 0)
            m_view->raise();
        else
            m_view->lower();
    }
}

bool Control::CanTakeFocus() const
{
    if (m_kind == Kind::Hosted) {
        // A hosted widget counts only when Tab can reach it; one that takes focus by click alone
        // does not.
        if (!m_view || !(m_view->focusPolicy() & Qt::TabFocus))
            return false;
    } else if (!KindTakesFocus(m_kind)) {
        return false;
    }
    // Starts with the control itself and goes out through its containers: a disabled or hidden
    // frame keeps the focus from what it holds.
    for (const Control* c = this; c; c = c->m_container)
        if (!c->m_enabled || !c->m_visible)
            return false;
    return true;
}

bool Control::HasFocus() const
{
    // Asks the form for its active control, not Qt for the focused widget.
    return m_form && m_form->ActiveControl() == this;
}

void Control::SetFocus()
{
    if (!m_form || !m_form->IsShown() || !CanTakeFocus())
        rt::Raise(rt::errInvalidCall);
    m_form->SetFocusTo(this);
}

// The code is returned after the signal, so a handler's change to it reaches the caller; 0 means
// the key was cancelled. RaiseKeyUp and RaiseKeyPress work the same way.
int Control::RaiseKeyDown(int keyCode, int shift)
{
    emit KeyDown(keyCode, shift);
    return keyCode;
}

int Control::RaiseKeyUp(int keyCode, int shift)
{
    emit KeyUp(keyCode, shift);
    return keyCode;
}

int Control::RaiseKeyPress(int keyAscii)
{
    emit KeyPress(keyAscii);
    return keyAscii;
}

void Control::PressKey(int keyCode, int shift)
{
    QPointer<Control> self(this);
    // Tab moves the focus, backwards with Shift, and raises no key events on this control.
    if (keyCode == ui::vbKeyTab) {
        if (m_form)
            m_form->FocusNext(shift & ui::vbShiftMask);
        return;
    }
    const int code = RaiseKeyDown(keyCode, shift);
    if (!self)
        return;
    ActOnKey(code, shift);
    // KeyUp reports the key that was pressed, even when the KeyDown handler turned it into another
    // or cancelled it.
    if (self)
        RaiseKeyUp(keyCode, shift);
}

// Takes the code as KeyDown left it, so a handler that turns Return into Tab moves the focus.
// Otherwise the form may use it up as a dialog key; what is left becomes a character or goes to
// ApplyKey.
void Control::ActOnKey(int code, int shift)
{
    QPointer<Control> self(this);
    if (code == ui::vbKeyTab) {
        if (m_form)
            m_form->FocusNext(shift & ui::vbShiftMask);
    } else if (code != 0 && !(m_form && m_form->HandleDialogKey(this, code))) {
        if (!self)
            return;
        // With Ctrl or Alt held a key types nothing: Ctrl+A goes to ApplyKey without a KeyPress.
        const int ascii = (shift & (ui::vbCtrlMask | ui::vbAltMask)) ? 0 : AsciiOfKey(code, shift);
        if (ascii)
            ActOnChar(RaiseKeyPress(ascii));
        else
            ApplyKey(code, shift);
    }
}

void Control::ActOnChar(int typed)
{
    // A KeyPress handler can answer with 9 to move on to the next control, or with 0 to swallow
    // the character.
    if (typed == 9) {
        if (m_form)
            m_form->FocusNext(false);
    } else if (typed != 0) {
        ApplyChar(typed);
    }
}

// Plays each character as a key stroke: "a" raises KeyDown, KeyPress with 97, then KeyUp. The
// whole text goes to this control, even when a character moves the focus away.
void Control::TypeText(const QString& text)
{
    QPointer<Control> self(this);
    for (QChar ch : text) {
        if (!self)
            return;
        const int key = KeyOfChar(ch);
        const int shift = ch.isUpper() ? ui::vbShiftMask : 0;
        // Characters without a key code here, such as "-", raise KeyPress alone, with no KeyDown
        // or KeyUp around it.
        if (!key) {
            const int typed = RaiseKeyPress(ch.unicode());
            if (self)
                ActOnChar(typed);
            continue;
        }
        const int code = RaiseKeyDown(key, shift);
        if (!self)
            return;
        if (code == key) {
            // The character itself is sent, not one worked out from the key.
            const int typed = RaiseKeyPress(ch.unicode());
            if (self)
                ActOnChar(typed);
        } else {
            ActOnKey(code, shift); // the handler asked for another key
        }
        if (self)
            RaiseKeyUp(key, shift);
    }
}

void Control::OperatorClick()
{
    if (m_enabled)
        emit Click();
}

void Control::OperatorDblClick()
{
    if (m_enabled)
        emit DblClick();
}

void Control::OperatorMouseDown(int button, int shift, double x, double y)
{
    if (m_enabled)
        emit MouseDown(button, shift, x, y);
}

void Control::OperatorMouseUp(int button, int shift, double x, double y)
{
    if (m_enabled)
        emit MouseUp(button, shift, x, y);
}

void Control::OperatorMouseMove(int button, int shift, double x, double y)
{
    if (m_enabled)
        emit MouseMove(button, shift, x, y);
}

// The base control does nothing with keys or characters: their events are raised, but its state
// stays as it is.
void Control::ApplyKey(int, int) {}
void Control::ApplyChar(int) {}

} // namespace forms

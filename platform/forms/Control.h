#pragma once
// The controls of the windows: labels, text boxes, combo boxes, date pickers,
// check and option buttons, command buttons, up-down controls, frames,
// picture boxes and timers.
//
// Every control is a model: its state and its events live here, without a
// widget, so the logic of a window can be driven and tested headless. A
// control made on a form also gets a Qt widget (its view), which shows the
// model and hands the operator's actions back to it. Positions and sizes are
// in twips, relative to the control's container (the form, a frame or a
// picture box).
//
// Events are signals, emitted synchronously. Key events pass the code by
// reference: a handler that sets it to 0 swallows the key, a handler that
// changes it makes the control act on the new key (Enter changed to Tab moves
// the focus on).
//
// This header and Intrinsics.h are the models only: they name the widget
// that shows a control but do not include the widget headers, so that the
// engines work on the controls without the window classes (Form.h).
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace forms {

class Form;
class Control;
namespace detail {
QWidget* AttachView(Control& control, QWidget* parent);
}

// Error numbers of the controls besides those of platform/runtime/Error.h.
enum FormsErrNo : int {
    errFormShown = 400,            // a shown form cannot be shown modally
    errNameInUse = 727,            // a control of that name is already on the form
    errControlNotFound = 730,      // no control of that name on the form
};

enum class Kind {
    Label, TextBox, ComboBox, DTPicker, CheckBox, OptionButton, CommandButton, UpDown, Frame, PictureBox, Timer,
    Hosted, // a control of another family on the form (HostedControl)
};

// The type name of a kind as the windows test it: "Label", "TextBox",
// "ComboBox", "DTPicker", "CheckBox", "OptionButton", "CommandButton",
// "UpDown", "Frame", "PictureBox", "Timer"; "" for Hosted (a hosted control
// carries its own type name).
QString TypeName(Kind kind);
// The kind of a type name or class identifier ("TextBox", "VB.TextBox",
// "MSComCtl2.DTPicker"; case-insensitive); none for an unknown name.
std::optional<Kind> KindFromTypeName(const QString& name);

struct FontSpec {
    QString Name = QStringLiteral("宋体");
    double Size = 9;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QFont ToQFont() const;
    bool operator==(const FontSpec&) const = default;
};

// Alignment of text boxes and labels.
enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

class Control : public QObject {
    Q_OBJECT
public:
    ~Control() override;

    Kind ControlKind() const { return m_kind; }
    QString TypeName() const { return m_typeName; }
    QString Name() const { return objectName(); }
    // Position in a control array; -1 when the control is not in one.
    int Index() const { return m_index; }
    // The form the control is on; null for a control made on its own.
    Form* Parent() const { return m_form; }
    // The frame or picture box the control sits in; null when it sits on the form.
    Control* Container() const { return m_container; }
    // Moves the control into a frame or picture box of its form (null: onto
    // the form) and brings it to the front there. Raises 5 for anything else.
    void SetContainer(Control* container);
    bool IsContainer() const { return m_kind == Kind::Frame || m_kind == Kind::PictureBox; }
    // The controls inside a frame or picture box, back to front.
    const QList<Control*>& Children() const { return m_children; }
    // Made by the control collection's Add (and so removable again), not with the form.
    bool AddedAtRunTime() const { return m_runTime; }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips); // a combo box keeps its own height
    // Negative width or height: unchanged.
    void Move(int left, int top, int width = -1, int height = -1);

    // Caption of labels, buttons, check and option buttons and frames.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // The text a control shows: the contents of text boxes, combo boxes and
    // date pickers, the caption of the others.
    virtual QString Text() const { return m_caption; }
    virtual void SetText(const QString& text) { SetCaption(text); }

    qint64 BackColor() const { return m_backColor; }
    qint64 ForeColor() const { return m_foreColor; }
    void SetBackColor(qint64 oleColor);
    void SetForeColor(qint64 oleColor);
    const FontSpec& Font() const { return m_font; }
    void SetFont(const FontSpec& font);
    void SetFontName(const QString& name);
    void SetFontSize(double size);
    void SetFontBold(bool bold);

    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QString ToolTipText() const { return m_toolTip; }
    void SetToolTipText(const QString& text);
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

    // Place in the tab order of the form, from 0, given by creation. Setting
    // it moves the control there and renumbers the others.
    int TabIndex() const;
    void SetTabIndex(int index);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool tabStop) { m_tabStop = tabStop; }
    // When false, the control that has the focus is not validated when this one takes it.
    bool CausesValidation() const { return m_causesValidation; }
    void SetCausesValidation(bool causes) { m_causesValidation = causes; }
    // 0 brings the control to the front of its container, 1 sends it to the back.
    void ZOrder(int position = 0);

    // The kind takes the focus and the control and its containers are
    // enabled and visible.
    bool CanTakeFocus() const;
    bool HasFocus() const;
    // Gives the control the focus (validating the control that had it).
    // Raises 5 when the control cannot take it or its form is not shown.
    void SetFocus();

    // The widget that shows the control; null when it has none.
    QWidget* View() const;
    // The same widget as an object, for code that looks at it without the
    // widget headers (the edit commands on a hosted control's view).
    QObject* ViewObject() const;

    // Operator actions, headless: they raise the events the view raises.
    // A key stroke: KeyDown, then KeyPress for keys that type a character,
    // then the key's effect, then KeyUp. Tab moves the focus on (Shift+Tab back).
    void PressKey(int keyCode, int shift = 0);
    // Types each character: KeyDown (letters and digits), KeyPress, its effect, KeyUp.
    void TypeText(const QString& text);
    virtual void OperatorClick();
    void OperatorDblClick();
    // The mouse over the control: button (vbLeftButton 1, vbRightButton 2,
    // vbMiddleButton 4; for a move the buttons held, 0 for none), shift state
    // and the position in twips from the control's top left. They raise
    // MouseDown, MouseUp and MouseMove (enabled controls only); a press and
    // release do not click by themselves.
    void OperatorMouseDown(int button, int shift, double x, double y);
    void OperatorMouseUp(int button, int shift, double x, double y);
    void OperatorMouseMove(int button, int shift, double x, double y);

    // Raise the key events and hand back the code as the handlers left it
    // (0 = swallowed). The views use them too.
    int RaiseKeyDown(int keyCode, int shift);
    int RaiseKeyUp(int keyCode, int shift);
    int RaiseKeyPress(int keyAscii);

signals:
    void Change();
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    void Validate(bool& cancel);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    // Shown state changed: the view reads the model again.
    void Updated();

protected:
    Control(Kind kind, const QString& name, QObject* parent = nullptr);
    Control(const QString& typeName, const QString& name, QWidget* view);
    // The effect of a key that types no character (arrows, Delete, F4 ...).
    virtual void ApplyKey(int keyCode, int shift);
    // The effect of a typed character (KeyAscii after the handlers; 8 = Backspace).
    virtual void ApplyChar(int keyAscii);
    void NotifyUpdated() { emit Updated(); }
    // The other controls in the same container (empty without a form).
    QList<Control*> Siblings() const;
    // Makes the view again (after a change that needs another widget).
    void RebuildView();

private:
    friend class Form;
    friend class ControlCollection;
    friend QWidget* detail::AttachView(Control& control, QWidget* parent);
    void SetViewWidget(QWidget* view);
    // What a key does once KeyDown has passed it on (code 0: nothing), and a
    // character once KeyPress has (0: nothing, 9: the focus moves on).
    void ActOnKey(int code, int shift);
    void ActOnChar(int typed);
    void DetachFromContainer();
    QList<Control*>& SiblingList();

    Kind m_kind;
    QString m_typeName;
    int m_index = -1;
    Form* m_form = nullptr;
    Control* m_container = nullptr;
    QList<Control*> m_children;
    bool m_runTime = false;
    int m_left = 0, m_top = 0, m_width = 1200, m_height = 360;
    QString m_caption;
    qint64 m_backColor;
    qint64 m_foreColor;
    FontSpec m_font;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_tabStop = true;
    bool m_causesValidation = true;
    QString m_toolTip;
    QString m_tag;
    QPointer<QWidget> m_view;
};

} // namespace forms

#pragma once
// The windows of the program. Every window derives from forms::Form: a
// top-level widget with a name, a caption, a window state, its bounds in
// twips, and the flat collection of its controls. A form is shown modelessly
// or modally (a local event loop that ends when the form is hidden or
// unloaded) over an owner window, and closed through Unload, which asks
// QueryUnload and UnloadEvent first.
//
// The open forms are kept in one list in the order they were loaded (first
// shown, or loaded by Load); a form leaves it when it is unloaded or destroyed.
#include "platform/forms/ControlCollection.h"
#include "platform/forms/Intrinsics.h"
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QEventLoop;

namespace forms {

// Show styles.
enum ShowStyle : int { vbModeless = 0, vbModal = 1 };
// Window states.
enum WindowStateValue : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
// Where a window opens when it is shown (StartUpPosition).
enum StartUpPositionValue : int { vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2 };
// Why a form is being unloaded (QueryUnload's unloadMode).
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3,
                        vbFormMDIForm = 4, vbFormOwner = 5 };

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name = {}, QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int WindowState() const { return m_windowState; }
    void SetWindowState(int state); // vbNormal, vbMinimized, vbMaximized; others raise 380
    // Bounds of the normal (not minimised, not maximised) window, in twips.
    // A form placed inside another window (a docking pane) keeps them but
    // is laid out by its host.
    int Left() const { return m_bounds.x(); }
    int Top() const { return m_bounds.y(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    void SetLeft(int twips) { Move(twips, Top()); }
    void SetTop(int twips) { Move(Left(), twips); }
    void SetWidth(int twips) { Move(Left(), Top(), twips); }
    void SetHeight(int twips) { Move(Left(), Top(), Width(), twips); }
    void Move(int left, int top, int width = -1, int height = -1);
    // Scales the layout made for the design font to a larger font: the place
    // and size of every control (twips, in its container) by factor against
    // the design, and the window to at least its design size times the
    // factor. Called again, it scales from the design, so the same factor
    // changes nothing; a smaller factor than before shrinks the window with
    // its controls (1: back to the design layout). Factors below 1 count as 1.
    void ScaleLayout(double factor);
    double LayoutScale() const { return m_layoutScale; }
    // The font new controls start with.
    const FontSpec& Font() const { return m_font; }
    void SetFont(const FontSpec& font) { m_font = font; }
    // The pointer over the form (MousePointerValue of WaitCursor.h; others
    // raise 380). The screen's pointer and an hourglass come on top of it.
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int pointer);

    // Where Show puts a normal window the first time it is shown after each
    // Load: vbStartUpOwner (the default) centres it over the window it stands
    // over (the screen when there is none), vbStartUpScreen on the screen,
    // vbStartUpManual leaves it at Left, Top. A place the saved positions
    // restored (KeepPlace) is kept instead, as long as it lies on a screen.
    // Others raise 380.
    int StartUpPosition() const { return m_startUpPosition; }
    void SetStartUpPosition(int position);
    // Left and Top of this load are the operator's own (restored from where
    // the form was when it closed): Show leaves the window there.
    void KeepPlace() { m_placed = true; }
    bool PlaceKept() const { return m_placed; }
    // The bounds the form had when it was first loaded, before anything
    // restored a saved place or size: its design bounds, in twips.
    const QRect& DesignBounds() const { return m_designBounds; }

    // Loads the form (Load event, joins the open forms) when it is not loaded yet.
    void Load();
    // Shows the form, loading it first. vbModal: the call returns when the
    // form is hidden or unloaded; a form shown already raises 400. The owner
    // (a form or any widget) keeps the form above it; when an owning form is
    // unloaded, the forms it owns are unloaded first (unloadMode vbFormOwner).
    // The window stands over (is transient for) its owner's window; without
    // an owner, over the dialogs' owner (the main window). While a modal
    // window is up, a form shown over anything but that window or one of the
    // windows over it stands over the modal window instead, so it is never
    // hidden behind it.
    void Show(int modal = vbModeless, QWidget* owner = nullptr);
    // The window the form stands over while it is shown; null when none.
    QWidget* StandsOver() const { return m_over; }
    void Hide();
    // Asks QueryUnload(cancel, vbFormCode) and UnloadEvent(cancel); when nobody
    // cancels, the form is hidden, leaves the open forms and raises Unloaded.
    // The object stays (its public fields are read after it closed). Returns
    // false when the unload was cancelled.
    bool Unload(int unloadMode = vbFormCode);
    bool IsLoaded() const { return m_loaded; }
    bool IsShown() const { return m_shown; }
    bool IsModal() const { return m_modal; }
    QWidget* Owner() const { return m_owner; }

    ControlCollection& Controls() { return m_controls; }
    const ControlCollection& Controls() const { return m_controls; }
    // Creates a control that belongs to the form's own layout (not removable).
    template <class T>
    T* Create(const QString& name, Control* container = nullptr, int index = -1);

    // Places a control of another family on the form (or in a frame or
    // picture box of it) under a name; see HostedControl. Its place and
    // size are taken from the widget as it stands.
    HostedControl* Host(const QString& typeName, const QString& name, QWidget* widget, QObject* model = nullptr,
                        Control* container = nullptr, int index = -1);

    // Focus among the controls: the control that has it, and the effect of Tab.
    Control* ActiveControl() const { return m_active; }
    // Moves the focus to the next control in the tab order that can take it
    // (backwards: the previous one). Returns false when the focus stays
    // (nothing to move to, or Validate was cancelled).
    bool FocusNext(bool backwards = false);
    // Gives the focus to a control: Validate of the control that has it
    // (when the new one CausesValidation; a cancel keeps the focus where it
    // is), LostFocus of that one, GotFocus of the new one. Returns false when
    // the focus stays.
    bool SetFocusTo(Control* control);
    // The controls in tab order.
    const QList<Control*>& TabOrder() const { return m_tabOrder; }
    // The controls sitting directly on the form, back to front.
    const QList<Control*>& Children() const { return m_children; }
    CommandButton* DefaultButton() const;
    CommandButton* CancelButton() const;
    // Enter clicks the Default button and Esc the Cancel button, unless the
    // control with the focus uses the key itself. Returns true when a button took it.
    bool HandleDialogKey(Control* from, int keyCode);

signals:
    void LoadEvent();
    void QueryUnload(int& cancel, int unloadMode);
    void UnloadEvent(int& cancel);
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class Control;
    friend class ControlCollection;
    Control* CreateControl(Kind kind, const QString& name, Control* container, int index, bool runTime);
    void Adopt(Control* control, Control* container, int index, bool runTime);
    void Release(Control* control);
    void ApplyGeometry();
    void ApplyWindowState();
    void RestartTimers();
    void PlaceWindow();
    void PlaceOnShow();
    void EndModalLoop();

    ControlCollection m_controls;
    QList<Control*> m_tabOrder;
    QList<Control*> m_children;
    QPointer<Control> m_active;
    QPointer<Control> m_validating; // the control whose Validate is running
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_over; // the window shown over
    QRect m_bounds;
    QRect m_designBounds;
    int m_startUpPosition = vbStartUpOwner;
    double m_layoutScale = 1;
    bool m_placed = false; // the window has its place for this load
    int m_windowState = vbNormal;
    int m_mousePointer = 0; // vbDefault
    FontSpec m_font;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_modal = false;
    bool m_destroying = false;
    bool m_applying = false;
    bool m_unloading = false;
    QEventLoop* m_loop = nullptr;
};

// The open (loaded) forms in the order they were loaded.
QList<Form*> OpenForms();
// The first open form of a name (compared exactly); null when none.
Form* FindForm(const QString& name);

// The control that has the focus: the active control of the shown form that
// took the focus last (of another shown form when that one has none); null
// when no shown form has an active control.
Control* FocusedControl();
// Sends key strokes to the control that has the focus, at once, as if the
// operator typed them: plain characters, "~" for Enter, named keys in braces
// ("{TAB}", "{ENTER}", "{ESC}", "{F4}", "{RIGHT}", "{HOME}", "{DOWN}", "{DEL}",
// "{BS}" ...; "{TAB 2}" repeats; "{+}", "{~}" ... are the characters) and
// "+", "^", "%" for Shift, Ctrl and Alt with the next key. A control of
// another family gets the keys through its widget. Nothing happens without a
// focused control; an unknown key name or a lone modifier raises 5.
void SendKeys(const QString& keys);

// A hook run when a form is shown modally, after it was shown and before the
// local loop starts: tests answer a modal form through it (set fields, click
// a button, Unload). When the form is no longer shown afterwards, no loop
// runs. The hook installed before comes back when the scope ends.
using ModalHook = std::function<void(Form&)>;
class ModalHookScope {
public:
    explicit ModalHookScope(ModalHook hook);
    ~ModalHookScope();
    ModalHookScope(const ModalHookScope&) = delete;
    ModalHookScope& operator=(const ModalHookScope&) = delete;

private:
    ModalHook m_previous;
};

template <class T>
T* Form::Create(const QString& name, Control* container, int index)
{
    auto* control = new T(name);
    Adopt(control, container, index, false);
    return control;
}
} // namespace forms

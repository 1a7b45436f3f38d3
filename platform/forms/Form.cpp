/*
 * Runs the life of a window and its controls: loading, placing, showing, unloading, and the focus.
 * Adding a control ends in Adopt, which enters it in the creation list, its siblings' list and the
 * tab order before its view is made. Show loads the form first and then maps the window; Unload
 * asks the handlers and then undoes both. Handlers run synchronously and may destroy a form or
 * control, so Show, Unload and SetFocusTo hold guarded pointers and test them after emitting.
 * SendKeys parses a key text and plays it to the control that the shared focus record leads to.
 */
#include "platform/forms/Form.h"

#include "platform/forms/Views.h"
#include "platform/forms/WaitCursor.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace forms {

namespace {

// The loaded forms in load order: Load appends, Unload and the destructor remove. Walk a copy
// (OpenForms) when handlers can run, since they may load or unload forms and so change this list.
QList<QPointer<Form>>& OpenList()
{
    static QList<QPointer<Form>> list;
    return list;
}

// The hook that a modal Show calls before it would enter its event loop; empty when none is set.
// ModalHookScope is what changes it.
ModalHook& CurrentHook()
{
    static ModalHook hook;
    return hook;
}

// The form that took the focus last.
QPointer<Form>& FocusForm()
{
    static QPointer<Form> form;
    return form;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether the window stands over the other one, directly or through the
// windows it stands over.
bool StandsOverWindow(const QWidget* window, const QWidget* other)
{
    if (!window || !other)
        return false;
    if (window == other)
        return true;
    const QWindow* target = other->windowHandle();
    // Follows the transient parents upwards, so a dialog over a dialog over the main window counts
    // as standing over the main window. Without native windows on both sides the answer is false.
    for (const QWindow* w = window->windowHandle(); w && target; w = w->transientParent())
        if (w == target)
            return true;
    return false;
}

// The available area of the screen that holds the point (the primary screen
// when none does).
QRect ScreenArea(const QPoint& at)
{
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The top left corner that puts a window of the size whole on the area where
// it fits, and its top left corner on the area where it does not.
QPoint FitOnArea(const QRect& area, const QPoint& at, const QSize& size)
{
    // right() is the last pixel inside, hence the + 1. On an area from 0 to 1919 a window 400 wide
    // asked for at 1800 goes to min(1800, 1520) = 1520; one 2000 wide gives -80, which the outer
    // qMax lifts to 0.
    return QPoint(qMax(area.left(), qMin(at.x(), area.right() + 1 - size.width())),
                  qMax(area.top(), qMin(at.y(), area.bottom() + 1 - size.height())));
}

// A window is on screen when the middle of its title (where the operator takes
// hold of it) lies on one.
bool OnScreen(const QRect& window)
{
    // The point tested is 8 pixels down and half the width in, but at most 100 pixels in: a window
    // 120 wide is tested at 60, one 800 wide at 100.
    const QPoint title(window.left() + qMin(window.width(), 200) / 2, window.top() + 8);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(title))
            return true;
    return false;
}

} // namespace

// ---- ControlCollection

Control* ControlCollection::Item(int position) const
{
    // Raise leaves by an exception, so the element access below is reached with a valid position
    // only.
    if (position < 0 || position >= m_all.size())
        rt::Raise(rt::errSubscript);
    return m_all[position];
}

Control* ControlCollection::Item(const QString& name) const
{
    if (Control* c = Find(name))
        return c;
    rt::Raise(errControlNotFound, QStringLiteral("找不到控件“%1”").arg(name));
}

Control* ControlCollection::Item(const QString& name, int index) const
{
    if (Control* c = Find(name, index))
        return c;
    rt::Raise(errControlNotFound, QStringLiteral("找不到控件“%1(%2)”").arg(name).arg(index));
}

Control* ControlCollection::Find(const QString& name, int index) const
{
    // With a negative index the first match in creation order wins, which for a control array need
    // not be the element with the lowest index.
    for (Control* c : m_all)
        if (SameName(c->Name(), name) && (index < 0 || c->Index() == index))
            return c;
    return nullptr;
}

QList<Control*> ControlCollection::Array(const QString& name) const
{
    QList<Control*> list;
    for (Control* c : m_all)
        if (c->Index() >= 0 && SameName(c->Name(), name))
            list.append(c);
    // Creation order can differ from index order: elements made as 2, 0, 1 come back as 0, 1, 2.
    std::stable_sort(list.begin(), list.end(), [](Control* a, Control* b) { return a->Index() < b->Index(); });
    return list;
}

void ControlCollection::CheckName(const QString& name, int index) const
{
    if (name.trimmed().isEmpty() || index < -1)
        rt::Raise(rt::errInvalidCall);
    // A name may repeat only when both the new and the present control have an index and the
    // indexes differ. With elements 0 and 1 on the form, index 2 passes, index 1 raises, and -1
    // raises because a single control cannot share an array's name.
    for (Control* c : m_all)
        if (SameName(c->Name(), name) && (index < 0 || c->Index() < 0 || c->Index() == index))
            rt::Raise(errNameInUse, QStringLiteral("已经有一个名为“%1”的控件").arg(name));
}

Control* ControlCollection::Add(Kind kind, const QString& name, Control* container, int index)
{
    return m_form->CreateControl(kind, name, container, index, true);
}

Control* ControlCollection::Add(const QString& typeName, const QString& name, Control* container, int index)
{
    const std::optional<Kind> kind = KindFromTypeName(typeName);
    if (!kind)
        rt::Raise(rt::errInvalidCall, QStringLiteral("无效的类标识“%1”").arg(typeName));
    return Add(*kind, name, container, index);
}

void ControlCollection::AdoptAdded(Control* control, Control* container, int index)
{
    m_form->Adopt(control, container, index, true);
}

ControlCollection& ControlsOf(Form& form) { return form.Controls(); }

QObject* FormObject(Form* form) { return form; }

bool FocusNext(Form& form, bool backwards) { return form.FocusNext(backwards); }

void ControlCollection::Remove(const QString& name, int index)
{
    Remove(Item(name, index));
}

void ControlCollection::Remove(Control* control)
{
    // The parent test keeps one form's collection from deleting a control of another form; hosted
    // controls are refused as well, because Host adopts them as not added at run time.
    if (!control || control->Parent() != m_form || !control->AddedAtRunTime())
        rt::Raise(rt::errInvalidCall, QStringLiteral("只能删除运行时添加的控件"));
    delete control; // with the controls inside it
}

// ---- Form

Form::Form(const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window), m_controls(this), m_bounds(0, 0, 6000, 4500)
{
    setObjectName(name);
    ApplyGeometry();
}

Form::~Form()
{
    // Set first, so that Release leaves the sibling lists alone while all the controls are going.
    m_destroying = true;
    EndModalLoop();
    OpenList().removeAll(this);
    // The controls are also Qt children of the form, but Qt would delete those only after the
    // form's own members, the lists that Release works on, are gone. So they are deleted here. The
    // last entry is read anew each round because deleting a container takes the controls inside it
    // along.
    while (!m_controls.m_all.isEmpty())
        delete m_controls.m_all.last();
}

// The new control belongs to nobody until Adopt takes it, and Adopt deletes it when the name or
// the container is refused, so nothing has to be freed here.
Control* Form::CreateControl(Kind kind, const QString& name, Control* container, int index, bool runTime)
{
    Control* c = nullptr;
    switch (kind) {
    case Kind::Label: c = new Label(name); break;
    case Kind::TextBox: c = new TextBox(name); break;
    case Kind::ComboBox: c = new ComboBox(name); break;
    case Kind::DTPicker: c = new DTPicker(name); break;
    case Kind::CheckBox: c = new CheckBox(name); break;
    case Kind::OptionButton: c = new OptionButton(name); break;
    case Kind::CommandButton: c = new CommandButton(name); break;
    case Kind::UpDown: c = new UpDown(name); break;
    case Kind::Frame: c = new Frame(name); break;
    case Kind::PictureBox: c = new PictureBox(name); break;
    case Kind::Timer: c = new TimerControl(name); break;
    case Kind::Hosted: rt::Raise(rt::errInvalidCall, QStringLiteral("其他控件请用 Host 放到窗体上"));
    }
    Adopt(c, container, index, runTime);
    return c;
}

// Takes ownership of the control in every case. All checks come before the first list is changed,
// so a refused control leaves the form as it was.
void Form::Adopt(Control* control, Control* container, int index, bool runTime)
{
    try {
        m_controls.CheckName(control->Name(), index);
        if (container && (!container->IsContainer() || container->Parent() != this))
            rt::Raise(rt::errInvalidCall);
    } catch (...) {
        // Dropping the pointer to the widget first lets the control be deleted without it.
        if (control->m_kind == Kind::Hosted)
            control->m_view = nullptr; // the caller keeps its widget
        delete control;
        throw;
    }
    control->setParent(this);
    control->m_form = this;
    control->m_index = index;
    control->m_runTime = runTime;
    control->m_container = container;
    // A control starts with the font its form has at this moment. The view is attached last, when
    // form, container and font are all in place for it to read.
    control->m_font = m_font;
    control->SiblingList().append(control);
    m_controls.m_all.append(control);
    m_tabOrder.append(control);
    detail::AttachView(*control, container ? container->View() : static_cast<QWidget*>(this));
}

HostedControl* Form::Host(const QString& typeName, const QString& name, QWidget* widget, QObject* model,
                          Control* container, int index)
{
    if (!widget)
        rt::Raise(rt::errInvalidCall);
    auto* control = new HostedControl(typeName, name, widget, model);
    Adopt(control, container, index, false);
    return control;
}

// Takes a control out of every list of the form. The active control is cleared too, so that the
// next FocusNext starts from an end of the tab order.
void Form::Release(Control* control)
{
    m_controls.m_all.removeAll(control);
    m_tabOrder.removeAll(control);
    if (m_active == control)
        m_active = nullptr;
    if (m_destroying)
        return;
    control->SiblingList().removeAll(control);
}

// Load and Unload both call this after changing m_loaded, and the order matters: the one call
// serves to start the timers of a loaded form and to stop those of an unloaded one.
void Form::RestartTimers()
{
    for (Control* c : m_controls.m_all)
        if (auto* timer = qobject_cast<TimerControl*>(c))
            timer->Restart();
}

void Form::SetWindowState(int state)
{
    if (state < vbNormal || state > vbMaximized)
        rt::Raise(rt::errInvalidPropertyValue);
    // Before the form is shown the state is only kept; Show applies it.
    m_windowState = state;
    if (m_shown)
        ApplyWindowState();
}

void Form::ScaleLayout(double factor)
{
    factor = qMax(1.0, factor);
    const double before = m_layoutScale;
    // Controls are scaled by the step from the present scale, not from their design size: going
    // from 1.25 to 1.5 multiplies them by 1.2. Asking for the same factor again moves none of
    // them.
    const double r = factor / m_layoutScale;
    if (!qFuzzyCompare(r, 1.0)) {
        m_layoutScale = factor;
        for (Control* c : m_controls.m_all)
            c->Move(qRound(c->Left() * r), qRound(c->Top() * r), qRound(c->Width() * r), qRound(c->Height() * r));
    }
    // Also when a saved size came back since: the grown controls need the room.
    const QRect design = m_designBounds.isValid() ? m_designBounds : m_bounds;
    // Back to a smaller font the window gives back the room it took; one
    // larger than its design asked for at the size before took none.
    const auto back = [&](int size, int designSize) {
        // Growing never shrinks the window here. When shrinking, the pixel of tolerance absorbs
        // rounding between twips and pixels. Going from 1.5 to 1 with a design width of 6000, a
        // width of 9000 is room taken for the font and returns to 6000, while 12000 was chosen
        // larger and stays.
        if (r >= 1 || size > qRound(designSize * before) + ui::TwipsPerPixel)
            return size;
        return qRound(size * r);
    };
    // The scaled design size is the lower limit: a window of 6000 by 4500 twips at factor 1.5
    // becomes at least 9000 by 6750.
    Move(Left(), Top(), qMax(back(Width(), design.width()), qRound(design.width() * factor)),
         qMax(back(Height(), design.height()), qRound(design.height() * factor)));
}

void Form::SetStartUpPosition(int position)
{
    if (position < vbStartUpManual || position > vbStartUpScreen)
        rt::Raise(rt::errInvalidPropertyValue);
    m_startUpPosition = position;
}

// Settles the position before the window is mapped. Load clears m_placed, so each load applies the
// start-up position afresh, while a form that was merely hidden comes back where it was.
void Form::PlaceOnShow()
{
    if (!isWindow() || m_windowState != vbNormal)
        return;
    const QRect px = ui::RectFromTwips(m_bounds.x(), m_bounds.y(), m_bounds.width(), m_bounds.height());
    if (m_placed && OnScreen(px)) {
        // A window that grew since (a larger font) is moved back onto the screen where it fits.
        const QPoint at = FitOnArea(ScreenArea(px.topLeft()), px.topLeft(), px.size());
        if (at != px.topLeft())
            Move(ui::ToTwips(at.x()), ui::ToTwips(at.y()));
        return;
    }
    // A manual position is taken as it stands on the first show. If its title is on no screen at a
    // later show, the code below centres the form instead.
    if (!m_placed && m_startUpPosition == vbStartUpManual) {
        m_placed = true;
        return;
    }
    QRect around;
    // Without a visible owner window an owner-centred form is centred on a screen, as the
    // screen-centred ones are.
    if (m_startUpPosition == vbStartUpOwner && m_over && m_over->isVisible())
        around = m_over->frameGeometry();
    else
        around = ScreenArea(m_over ? m_over->frameGeometry().center() : QPoint());
    const QRect area = ScreenArea(around.center());
    // An owner 800 wide at left 100 has its centre at 499, so a form 400 wide goes to 299.
    // FitOnArea then pulls it in if it would stick out of the screen.
    QPoint at(around.center().x() - px.width() / 2, around.center().y() - px.height() / 2);
    if (!area.isEmpty())
        at = FitOnArea(area, at, px.size());
    Move(ui::ToTwips(at.x()), ui::ToTwips(at.y()));
    m_placed = true;
}

void Form::SetMousePointer(int pointer)
{
    if (!IsMousePointer(pointer))
        rt::Raise(rt::errInvalidPropertyValue);
    m_mousePointer = pointer;
    // The default and the custom pointer both drop the form's own cursor, which leaves the choice
    // to Qt.
    if (pointer == vbDefault || pointer == vbCustom)
        unsetCursor();
    else
        setCursor(CursorOfPointer(pointer));
}

// The bounds are stored even while the window is minimized, maximized or embedded; they take
// effect when it is next shown as a normal top-level window.
void Form::Move(int left, int top, int width, int height)
{
    m_bounds.moveTo(left, top);
    if (width >= 0)
        m_bounds.setWidth(width);
    if (height >= 0)
        m_bounds.setHeight(height);
    ApplyGeometry();
}

void Form::ApplyGeometry()
{
    if (m_windowState != vbNormal || !isWindow())
        return; // a form placed inside another window (a docking pane) is laid out by it
    // While the flag is set, moveEvent and resizeEvent do not write pixel-rounded values back over
    // the twips in m_bounds.
    m_applying = true;
    PlaceWindow();
    m_applying = false;
}

void Form::PlaceWindow()
{
    // Left and Top place the window with its frame (as pos() reads it back),
    // Width and Height size what is inside the frame (as size() reads it).
    const QRect px = ui::RectFromTwips(m_bounds.x(), m_bounds.y(), m_bounds.width(), m_bounds.height());
    move(px.topLeft());
    resize(px.size());
}

void Form::ApplyWindowState()
{
    if (!isWindow()) {
        show();
        return;
    }
    // Here the flag also stops changeEvent from overwriting m_windowState with the steps in
    // between.
    m_applying = true;
    switch (m_windowState) {
    case vbMinimized: showMinimized(); break;
    case vbMaximized: showMaximized(); break;
    default:
        // The bounds are applied again after the return to normal, because they may have been
        // changed while the window was minimized or maximized.
        showNormal();
        PlaceWindow();
        break;
    }
    m_applying = false;
}

void Form::Load()
{
    if (m_loaded)
        return;
    // Set before LoadEvent, so that a Load handler that calls Load or Show does not raise the
    // event a second time.
    m_loaded = true;
    m_placed = false;
    // The bounds it was made with; a form kept between loads has grown since.
    if (!m_designBounds.isValid())
        m_designBounds = m_bounds;
    OpenList().append(this);
    RestartTimers();
    emit LoadEvent();
}

// Loads the form if needed, then places and shows it. A modal call returns only after the form is
// hidden, unloaded or destroyed, or when the hook has already seen to that; a modeless call
// returns at once.
void Form::Show(int modal, QWidget* owner)
{
    if (modal == vbModal && m_shown)
        rt::Raise(errFormShown, QStringLiteral("窗体已显示，不能以模式方式显示"));
    QPointer<Form> self(this);
    Load();
    if (!self || !m_loaded)
        return; // the Load handler unloaded the form: there is nothing to show
    // The owner is remembered: a later Show without one keeps the earlier owner.
    if (owner && owner != this)
        m_owner = owner;
    // The window it stands over: the owner's, or the main window's; but never
    // one that a modal window on top blocks.
    QWidget* over = m_owner ? m_owner->window() : nullptr;
    if (!over && ui::Ui().Owner() && ui::Ui().Owner()->window()->isVisible())
        over = ui::Ui().Owner()->window();
    if (over == this)
        over = nullptr;
    // Placed over a window that is blocked by a modal one, this form could come up behind the
    // modal window, so the modal one becomes the window to stand over, unless the chosen window
    // already stands over it.
    if (QWidget* top = QApplication::activeModalWidget();
        top && top != this && top->isVisible() && !StandsOverWindow(over, top))
        over = top;
    m_over = over;
    m_shown = true;
    if (modal == vbModal) {
        m_modal = true;
        setWindowModality(Qt::ApplicationModal);
    }
    if (isWindow()) {
        PlaceOnShow();
        // Before the window is mapped, so that the window manager keeps it above its owner from the start.
        if (m_over && m_over->windowHandle()) {
            // Forces Qt to create the native window; before that windowHandle() is null and there
            // is nothing to set the transient parent on.
            winId();
            if (QWindow* own = windowHandle(); own && own != m_over->windowHandle())
                own->setTransientParent(m_over->windowHandle());
        }
    }
    ApplyWindowState();
    activateWindow();
    // After a first load no control is active and the first tab stop gets the focus. After a Hide
    // the active control is still known and only its widget needs the focus back.
    if (!m_active)
        FocusNext();
    else if (m_active->View())
        m_active->View()->setFocus(Qt::OtherFocusReason);

    if (modal != vbModal || !self)
        return;
    // The hook plays the operator for a modal form. If it hides, unloads or destroys the form, the
    // test below skips the loop, which nothing would otherwise end.
    if (CurrentHook())
        CurrentHook()(*this);
    if (self && m_shown) {
        QEventLoop loop;
        // The loop lives on the stack, so the pointer is valid only during exec; EndModalLoop uses
        // it to end the wait.
        m_loop = &loop;
        loop.exec(QEventLoop::DialogExec);
    }
    // The form may have been destroyed inside the loop; its members may be touched only if it
    // still exists.
    if (self) {
        m_loop = nullptr;
        m_modal = false;
        if (!isVisible())
            setWindowModality(Qt::NonModal);
    }
}

// The form stays loaded and keeps its active control. m_shown goes first, so that a modal Show
// still inside its hook does not start its loop afterwards.
void Form::Hide()
{
    m_shown = false;
    hide();
    EndModalLoop();
}

void Form::EndModalLoop()
{
    if (m_loop) {
        m_loop->exit();
        m_loop = nullptr;
    }
}

// True means the form is not loaded any more, or was not to begin with. False means that a handler
// or an owned form refused, that an unload is already running, or that the form was destroyed on
// the way.
bool Form::Unload(int unloadMode)
{
    if (!m_loaded)
        return true;
    if (m_unloading)
        return false;
    m_unloading = true;
    QPointer<Form> self(this);
    auto done = [&](bool result) {
        if (self)
            m_unloading = false;
        return result;
    };
    // The forms this one owns go first (one of them may destroy another, or this one, as it unloads).
    QList<QPointer<Form>> owned;
    // The owned forms are collected as guarded pointers before any is unloaded, because each
    // Unload changes the list of open forms.
    for (Form* f : OpenForms())
        if (f != this && f->Owner() == this)
            owned.append(f);
    for (const QPointer<Form>& f : owned) {
        if (!self)
            return false;
        if (f && f->IsLoaded() && !f->Unload(vbFormOwner))
            return done(false);
    }
    if (!self)
        return false;
    int cancel = 0;
    // QueryUnload can refuse before UnloadEvent is raised, and each can cancel. Nothing of this
    // form's own state has changed up to here, so a refusal leaves it loaded and shown as before.
    emit QueryUnload(cancel, unloadMode);
    if (!self || cancel)
        return done(false);
    emit UnloadEvent(cancel);
    if (!self || cancel)
        return done(false);
    // m_loaded must be false before RestartTimers runs. Clearing the active control makes the next
    // Show begin at the first tab stop, unlike after Hide.
    m_loaded = false;
    m_shown = false;
    m_active = nullptr;
    OpenList().removeAll(this);
    RestartTimers(); // an unloaded form's timers stop
    hide();
    EndModalLoop();
    // The handlers may destroy the form here, which is why done tests the guarded pointer before
    // it resets m_unloading.
    emit Unloaded();
    return done(true);
}

bool Form::FocusNext(bool backwards)
{
    const int n = int(m_tabOrder.size());
    if (n == 0)
        return false;
    // -1 when nothing is active: the search then starts at the first control, or at the last when
    // going backwards.
    const int from = m_active ? int(m_tabOrder.indexOf(m_active.data())) : -1;
    for (int step = 1; step <= n; ++step) {
        int i;
        if (from < 0)
            i = backwards ? n - step : step - 1;
        else
            i = ((backwards ? from - step : from + step) % n + n) % n;
        Control* c = m_tabOrder[i];
        // Back at the start after a full round: no other control can take the focus, and the
        // result is false.
        if (c == m_active)
            break;
        // The first candidate decides. If validation refuses the move, the search ends with false
        // instead of trying the next control.
        if (c->TabStop() && c->CanTakeFocus())
            return SetFocusTo(c);
    }
    return false;
}

// Moves the focus in the order Validate (old), LostFocus (old), GotFocus (new), then the widget.
// True means the move was made, or that the control was active already; the handlers may have sent
// the focus on since.
bool Form::SetFocusTo(Control* control)
{
    if (!control || control->Parent() != this || !control->CanTakeFocus())
        return false;
    if (control == m_active) {
        // The model is right already, but the widget focus may have strayed; it is brought back
        // without raising events.
        if (QWidget* v = control->View(); v && isVisible() && !v->hasFocus())
            v->setFocus(Qt::OtherFocusReason);
        return true;
    }
    QPointer<Control> old = m_active;
    QPointer<Control> next(control);
    // A move asked for by the Validate handler of the control that has the
    // focus is not validated again (that would never end).
    if (old && control->CausesValidation() && m_validating != old) {
        QPointer<Form> self(this);
        bool cancel = false;
        m_validating = old;
        struct Done {
            QPointer<Form>& form;
            ~Done()
            {
                if (form)
                    form->m_validating = nullptr; // also when a handler throws
            }
        } done{self};
        emit old->Validate(cancel);
        if (!self)
            return false;
        if (cancel) {
            // The operator's click may have given the widget focus to the other control already,
            // so it is handed back to the one that stays active.
            if (old && old->View() && isVisible())
                old->View()->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // If the handler moved the focus itself, its choice stands and this move is dropped.
        if (!next || m_active != old)
            return false; // gone, or the handler sent the focus elsewhere
    }
    // Changed before the events, so that a LostFocus handler already sees the new active control.
    // If that handler moves the focus elsewhere, the tests below skip GotFocus and the widget
    // focus for this one.
    m_active = control;
    FocusForm() = this;
    if (old)
        emit old->LostFocus();
    if (next && m_active == next)
        emit next->GotFocus();
    if (next && m_active == next)
        if (QWidget* v = next->View(); v && isVisible() && !v->hasFocus())
            v->setFocus(Qt::OtherFocusReason);
    return true;
}

CommandButton* Form::DefaultButton() const
{
    for (Control* c : m_controls)
        if (auto* b = qobject_cast<CommandButton*>(c); b && b->Default())
            return b;
    return nullptr;
}

CommandButton* Form::CancelButton() const
{
    for (Control* c : m_controls)
        if (auto* b = qobject_cast<CommandButton*>(c); b && b->Cancel())
            return b;
    return nullptr;
}

// Gives Enter to the default button and Esc to the cancel button. False means the key was not used
// and the caller goes on with it; that includes a button that is disabled or hidden.
bool Form::HandleDialogKey(Control* from, int keyCode)
{
    CommandButton* button = nullptr;
    if (auto* picker = qobject_cast<DTPicker*>(from); picker && picker->IsDroppedDown())
        return false; // Enter and Esc close the open calendar
    if (keyCode == ui::vbKeyReturn) {
        if (qobject_cast<CommandButton*>(from))
            return false; // a button with the focus answers Enter itself
        // In a multi-line text box Enter belongs to the text. Esc is not held back there and still
        // reaches the cancel button.
        if (auto* t = qobject_cast<TextBox*>(from); t && t->MultiLine())
            return false;
        button = DefaultButton();
    } else if (keyCode == ui::vbKeyEscape) {
        button = CancelButton();
    }
    if (!button || !button->Enabled() || !button->Visible())
        return false;
    button->OperatorClick();
    return true;
}

void Form::closeEvent(QCloseEvent* event)
{
    // A form that is not loaded has nobody to ask and closes. Otherwise the handlers decide, and a
    // refused unload keeps the window open.
    if (!m_loaded || Unload(vbFormControlMenu))
        event->accept();
    else
        event->ignore();
}

bool Form::focusNextPrevChild(bool next)
{
    // Replaces Qt's own focus chain with the tab order of the form. Returning true even when
    // nothing moved tells Qt that the request has been dealt with.
    FocusNext(!next);
    return true;
}

void Form::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager that reports the place the program set keeps the twips
    // as set; only another pixel position is taken in.
    if (!m_applying && isWindow() && m_windowState == vbNormal && isVisible() && !isMinimized() && !isMaximized()) {
        if (x() != ui::ToPixels(m_bounds.x()))
            m_bounds.moveLeft(ui::ToTwips(x()));
        if (y() != ui::ToPixels(m_bounds.y()))
            m_bounds.moveTop(ui::ToTwips(y()));
    }
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_applying && isWindow() && m_windowState == vbNormal && isVisible() && !isMinimized() && !isMaximized()) {
        // Compared in pixels to spare the finer twips. If a pixel were 15 twips, a width of 6007
        // would show as 400 pixels and read back as 6000; since 400 equals 400, the 6007 is kept.
        if (width() != ui::ToPixels(m_bounds.width()))
            m_bounds.setWidth(ui::ToTwips(width()));
        if (height() != ui::ToPixels(m_bounds.height()))
            m_bounds.setHeight(ui::ToTwips(height()));
    }
}

void Form::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !m_applying) {
        const Qt::WindowStates s = windowState();
        // Minimized is tested first because a window minimized from the maximized state carries
        // both flags.
        m_windowState = s & Qt::WindowMinimized ? vbMinimized : s & Qt::WindowMaximized ? vbMaximized : vbNormal;
    }
}

// ---- open forms, modal hook

QList<Form*> OpenForms()
{
    // A copy that is safe to walk while forms load and unload, but its pointers are plain: one
    // kept across a handler can outlive its form.
    QList<Form*> list;
    for (const QPointer<Form>& f : OpenList())
        if (f)
            list.append(f.data());
    return list;
}

Form* FindForm(const QString& name)
{
    // Case matters here, unlike in the look-up of controls. Among loaded forms of the same name
    // the one loaded first is found.
    for (Form* f : OpenForms())
        if (f->Name() == name)
            return f;
    return nullptr;
}

// Sets a hook for the life of the scope and puts the previous one back at the end. Scopes must end
// in the reverse order of their start, or an outdated hook is restored.
ModalHookScope::ModalHookScope(ModalHook hook) : m_previous(std::move(CurrentHook()))
{
    CurrentHook() = std::move(hook);
}

ModalHookScope::~ModalHookScope()
{
    CurrentHook() = std::move(m_previous);
}

} // namespace forms

// ---- focused control, key strokes

namespace forms {

Control* FocusedControl()
{
    Form* last = FocusForm();
    if (last && last->IsShown() && last->ActiveControl())
        return last->ActiveControl();
    const QList<Form*> open = OpenForms();
    // Otherwise the most recently loaded shown form that has an active control answers, hence the
    // backward walk.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->IsShown() && (*it)->ActiveControl())
            return (*it)->ActiveControl();
    return nullptr;
}

namespace {

// One key stroke of a parsed text. A key other than 0 takes precedence over ch.
struct Stroke {
    int key = 0;  // a key code, or 0 for a typed character
    int shift = 0;
    QChar ch;
};

int NamedKey(const QString& name)
{
    static const QHash<QString, int> keys = {
        {QStringLiteral("TAB"), ui::vbKeyTab},       {QStringLiteral("ENTER"), ui::vbKeyReturn},
        {QStringLiteral("ESC"), ui::vbKeyEscape},    {QStringLiteral("ESCAPE"), ui::vbKeyEscape},
        {QStringLiteral("BS"), ui::vbKeyBack},       {QStringLiteral("BKSP"), ui::vbKeyBack},
        {QStringLiteral("BACKSPACE"), ui::vbKeyBack}, {QStringLiteral("DEL"), ui::vbKeyDelete},
        {QStringLiteral("DELETE"), ui::vbKeyDelete}, {QStringLiteral("INS"), ui::vbKeyInsert},
        {QStringLiteral("INSERT"), ui::vbKeyInsert}, {QStringLiteral("LEFT"), ui::vbKeyLeft},
        {QStringLiteral("RIGHT"), ui::vbKeyRight},   {QStringLiteral("UP"), ui::vbKeyUp},
        {QStringLiteral("DOWN"), ui::vbKeyDown},     {QStringLiteral("HOME"), ui::vbKeyHome},
        {QStringLiteral("END"), ui::vbKeyEnd},       {QStringLiteral("PGUP"), ui::vbKeyPageUp},
        {QStringLiteral("PGDN"), ui::vbKeyPageDown},
    };
    const QString upper = name.toUpper();
    if (auto it = keys.find(upper); it != keys.end())
        return *it;
    // F1 to F12 are computed: F5 gives vbKeyF1 + 4. A lone F and F13 both give 0; ParseKeys takes
    // the first as a letter and raises for the second.
    if (upper.size() >= 2 && upper[0] == QLatin1Char('F')) {
        bool ok = false;
        const int n = upper.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12)
            return ui::vbKeyF1 + n - 1;
    }
    return 0;
}

// Turns a key text into strokes, or raises 5. The signs + ^ % (Shift, Ctrl, Alt) add up and hold
// for the next item only. "+{TAB 3}^a" gives three strokes of Tab with Shift and then one of key
// code 65 with Ctrl.
QList<Stroke> ParseKeys(const QString& keys)
{
    QList<Stroke> strokes;
    int shift = 0;
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == QLatin1Char('+') || c == QLatin1Char('^') || c == QLatin1Char('%')) {
            shift |= c == QLatin1Char('+') ? ui::vbShiftMask : c == QLatin1Char('^') ? ui::vbCtrlMask : ui::vbAltMask;
            continue;
        }
        Stroke stroke;
        stroke.shift = shift;
        int repeat = 1;
        if (c == QLatin1Char('{')) {
            // "{}}" is the closing brace itself.
            int close = keys.indexOf(QLatin1Char('}'), i + 2);
            // The search above starts after the first character in the braces and so could take a
            // later brace for the end. "{}" alone has no closing brace left and is refused.
            if (i + 1 < keys.size() && keys[i + 1] == QLatin1Char('}'))
                close = i + 2 < keys.size() && keys[i + 2] == QLatin1Char('}') ? i + 2 : -1;
            if (close < 0)
                rt::Raise(rt::errInvalidCall, QStringLiteral("按键文字缺少 }"));
            QString name = keys.mid(i + 1, close - i - 1);
            i = close;
            // A blank in first place is no separator, so "{ }" is the blank itself. A count of 0
            // is accepted and gives no stroke.
            if (const int blank = name.indexOf(QLatin1Char(' ')); blank > 0) {
                bool ok = false;
                repeat = name.mid(blank + 1).trimmed().toInt(&ok);
                if (!ok || repeat < 0)
                    rt::Raise(rt::errInvalidCall, QStringLiteral("按键重复次数无效"));
                name = name.left(blank);
            }
            // Braces take away the special meaning of a character: "{+}" types a plus sign and
            // "{~}" a tilde instead of Enter.
            if (name.size() == 1 && NamedKey(name) == 0)
                stroke.ch = name[0];
            else if ((stroke.key = NamedKey(name)) == 0)
                rt::Raise(rt::errInvalidCall, QStringLiteral("未知的按键：") + name);
        } else if (c == QLatin1Char('~')) {
            stroke.key = ui::vbKeyReturn;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('}')) {
            rt::Raise(rt::errInvalidCall, QStringLiteral("按键文字无效：") + keys);
        } else {
            stroke.ch = c;
        }
        // TypeText gets the character without a shift state, so Shift has to be worked into the
        // character: "+a" types A.
        if (!stroke.key && shift == ui::vbShiftMask)
            stroke.ch = stroke.ch.toUpper();
        // A character with Ctrl or Alt is a key stroke with that mask.
        if (!stroke.key && (shift & (ui::vbCtrlMask | ui::vbAltMask))) {
            const QChar up = stroke.ch.toUpper();
            // For letters and digits the key code equals the code of the upper-case character, so
            // no table is needed.
            if ((up >= QLatin1Char('A') && up <= QLatin1Char('Z')) || (up >= QLatin1Char('0') && up <= QLatin1Char('9')))
                stroke.key = up.unicode();
        }
        for (int n = 0; n < repeat; ++n)
            strokes.append(stroke);
        shift = 0;
    }
    if (shift)
        rt::Raise(rt::errInvalidCall, QStringLiteral("按键文字以 Shift/Ctrl/Alt 结尾"));
    return strokes;
}

// The text that a Qt key event carries for these keys; the others, such as the arrows, carry none.
QString TextOfKey(int key)
{
    switch (key) {
    case ui::vbKeyReturn: return QStringLiteral("\r");
    case ui::vbKeyTab: return QStringLiteral("\t");
    case ui::vbKeyEscape: return QStringLiteral("\x1b");
    case ui::vbKeyBack: return QStringLiteral("\b");
    default: return {};
    }
}

// A control of another family takes the keys through its widget (or the
// widget inside it that has the focus, such as a cell editor).
void SendToWidget(QWidget* view, const Stroke& stroke)
{
    QWidget* target = view;
    if (QWidget* focus = QApplication::focusWidget(); focus && (focus == view || view->isAncestorOf(focus)))
        target = focus;
    int qtKey = stroke.key ? ui::QtKeyFromKeyCode(stroke.key) : Qt::Key_unknown;
    QString text = stroke.key ? TextOfKey(stroke.key) : QString(stroke.ch);
    // Qt's key codes for ASCII letters and digits equal the upper-case character: "a" is sent as
    // key 0x41 with the text "a".
    if (!stroke.key && stroke.ch.isLetterOrNumber() && stroke.ch.unicode() < 128)
        qtKey = stroke.ch.toUpper().unicode();
    Qt::KeyboardModifiers mods = ui::QtFromShift(stroke.shift);
    // With Ctrl or Alt the stroke is a command; text left in the event could be typed into an
    // editor.
    if (stroke.key && (stroke.shift & (ui::vbCtrlMask | ui::vbAltMask)))
        text.clear();
    // The press may destroy its target, as when Enter closes a cell editor; the release is then
    // not sent.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

void SendKeys(const QString& keys)
{
    const QList<Stroke> strokes = ParseKeys(keys); // a bad text sends nothing
    for (const Stroke& stroke : strokes) {
        // Looked up again for each stroke, because the one before may have moved the focus, opened
        // another form or closed this one. When no control has the focus any more, the remaining
        // strokes are dropped.
        Control* control = FocusedControl();
        if (!control)
            return;
        if (control->ControlKind() == Kind::Hosted) {
            if (QWidget* view = control->View())
                SendToWidget(view, stroke);
        } else if (stroke.key) {
            control->PressKey(stroke.key, stroke.shift);
        } else {
            control->TypeText(QString(stroke.ch));
        }
    }
}

} // namespace forms

/*
 * Translates keys, modifiers and mouse buttons between Qt's values and the numbers the event
 * handlers use, and converts between key events and character codes. The functions keep no state.
 * Runs of letters, digits and function keys are mapped by their offset from the first of the run,
 * the remaining keys one by one. Several Qt keys can share one code, so a trip there and back may
 * end on a different key.
 */
#include "platform/ui/KeyCodes.h"

#include <QKeyEvent>

namespace ui {

int KeyCodeFromQt(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return vbKey0 + (k - Qt::Key_0);
    // F3 lies 2 above F1, so it becomes 112 + 2 = 114.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    // Shift+Tab arrives from Qt as Backtab; the code is that of Tab, and the direction shows only
    // in the shift mask.
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Clear: return vbKeyClear;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    // Qt names these keys by their character and marks the keypad with a modifier, which is not
    // passed in here, so the main keyboard's signs get the keypad codes too.
    case Qt::Key_Asterisk: return vbKeyMultiply;
    case Qt::Key_Plus: return vbKeyAdd;
    case Qt::Key_Minus: return vbKeySubtract;
    case Qt::Key_Period: return vbKeyDecimal;
    case Qt::Key_Slash: return vbKeyDivide;
    default: return 0;
    }
}

int QtKeyFromKeyCode(int c)
{
    if (c >= vbKeyA && c <= vbKeyZ)
        return Qt::Key_A + (c - vbKeyA);
    if (c >= vbKey0 && c <= vbKey9)
        return Qt::Key_0 + (c - vbKey0);
    // Qt has no separate keys for keypad digits: code 101 becomes Key_5, which KeyCodeFromQt turns
    // into 53, the main row's code.
    if (c >= vbKeyNumpad0 && c <= vbKeyNumpad9)
        return Qt::Key_0 + (c - vbKeyNumpad0);
    if (c >= vbKeyF1 && c <= vbKeyF12)
        return Qt::Key_F1 + (c - vbKeyF1);
    switch (c) {
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyClear: return Qt::Key_Clear;
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyShift: return Qt::Key_Shift;
    case vbKeyControl: return Qt::Key_Control;
    case vbKeyMenu: return Qt::Key_Alt;
    case vbKeyPause: return Qt::Key_Pause;
    case vbKeyCapital: return Qt::Key_CapsLock;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyDelete: return Qt::Key_Delete;
    case vbKeyMultiply: return Qt::Key_Asterisk;
    case vbKeyAdd: return Qt::Key_Plus;
    case vbKeySubtract: return Qt::Key_Minus;
    case vbKeyDecimal: return Qt::Key_Period;
    case vbKeyDivide: return Qt::Key_Slash;
    default: return Qt::Key_unknown;
    }
}

int ShiftFromQt(Qt::KeyboardModifiers m)
{
    // The bits add up, so Shift with Alt gives 1 + 4 = 5. Other modifiers, such as Meta or the
    // keypad flag, are dropped.
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

Qt::KeyboardModifiers QtFromShift(int s)
{
    Qt::KeyboardModifiers m;
    if (s & vbShiftMask) m |= Qt::ShiftModifier;
    if (s & vbCtrlMask) m |= Qt::ControlModifier;
    if (s & vbAltMask) m |= Qt::AltModifier;
    return m;
}

int ButtonFromQt(Qt::MouseButtons b)
{
    // Takes one button or a set of them: left and middle together give 5, and buttons beyond these
    // three add nothing.
    int r = 0;
    if (b & Qt::LeftButton) r |= vbLeftButton;
    if (b & Qt::RightButton) r |= vbRightButton;
    if (b & Qt::MiddleButton) r |= vbMiddleButton;
    return r;
}

int KeyAsciiFromEvent(const QKeyEvent& e)
{
    // These keys get their code from the key itself, so the result does not depend on the text the
    // event carries.
    switch (e.key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString t = e.text();
    if (t.isEmpty())
        return 0;
    // One UTF-16 unit is returned; any further text in the event is ignored.
    return t.at(0).unicode();
}

} // namespace ui

namespace ui {

QKeyEvent TypedKeyEvent(int typed, Qt::KeyboardModifiers modifiers)
{
    const QChar ch(typed);
    // Qt numbers a letter key by its capital, while the text keeps the case typed: 97 gives Key_A
    // (65) with the text "a". Enter and Backspace have key numbers outside the character range, so
    // they are picked by hand.
    const int key = typed == 13 ? int(Qt::Key_Return) : typed == 8 ? int(Qt::Key_Backspace) : int(ch.toUpper().unicode());
    return QKeyEvent(QEvent::KeyPress, key, modifiers, typed == 13 ? QStringLiteral("\r") : QString(ch));
}

} // namespace ui

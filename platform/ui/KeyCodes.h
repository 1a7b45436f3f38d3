#pragma once
// Key codes as the key events of the forms pass them: the virtual-key numbers
// (vbKeyReturn 13, vbKeyF3 114 ...) with a shift mask, and the conversions
// from and to Qt keys. A KeyDown handler may change the code; 0 swallows the
// key, another code makes the control act as if that key was pressed (a
// changed vbKeyReturn into vbKeyTab moves the focus on).
#include <QString>
#include <Qt>

class QKeyEvent;

namespace ui {

enum KeyCode : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyClear = 12, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyMenu = 18, vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32,
    vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38,
    vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
    vbKey0 = 48, vbKey9 = 57, vbKeyA = 65, vbKeyZ = 90,
    vbKeyNumpad0 = 96, vbKeyNumpad9 = 105, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109,
    vbKeyDecimal = 110, vbKeyDivide = 111,
    vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9, vbKeyF10,
    vbKeyF11, vbKeyF12,
};

// Shift argument of KeyDown / KeyUp and mouse events.
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Mouse button argument of mouse events.
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// The key code of a Qt key (0 when it has none).
int KeyCodeFromQt(int qtKey);
// The Qt key of a key code (Qt::Key_unknown when it has none).
int QtKeyFromKeyCode(int keyCode);
// The shift mask of Qt modifiers.
int ShiftFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers QtFromShift(int shift);
int ButtonFromQt(Qt::MouseButtons buttons);

// The character code a KeyPress handler sees for a key event (its first
// character as UTF-16, 13 for Enter, 8 for Backspace, 27 for Esc), 0 when the
// key types nothing.
int KeyAsciiFromEvent(const QKeyEvent& event);

// The key-press event of a character code that a KeyPress handler typed in
// place of the operator's (13 gives Enter, 8 Backspace).
QKeyEvent TypedKeyEvent(int keyAscii, Qt::KeyboardModifiers modifiers);

} // namespace ui

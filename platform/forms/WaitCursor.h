#pragma once
// The mouse pointer of the screen and the hourglass while a piece of work
// runs.
//
// WaitCursor: the pointer comes back when the object goes out of scope, also
// when an exception passes; nested objects keep the hourglass until the
// outermost one ends.
//
//     forms::WaitCursor wait;
//     LoadPageGrid(...);
//
// The screen's MousePointer is the setting the program writes itself round
// long work (11 before, 0 after), and reads to save and restore it. An active
// WaitCursor shows the hourglass whatever the setting is; when the last one
// ends the setting shows again.
#include "platform/ui/Shell.h"
#include <memory>

class QCursor;

namespace forms {

// Mouse pointer values of the screen and the forms.
enum MousePointerValue : int {
    vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbSizeNESW = 6, vbSizeNS = 7, vbSizeNWSE = 8,
    vbSizeWE = 9, vbUpArrow = 10, vbHourglass = 11, vbNoDrop = 12, vbArrowHourglass = 13, vbArrowQuestion = 14,
    vbSizeAll = 15, vbCustom = 99,
};

// The screen's pointer setting (vbDefault at the start).
int ScreenMousePointer();
// Sets it; values that are no pointer raise 380. vbCustom shows the default
// pointer (the screen has no icon of its own).
void SetScreenMousePointer(int pointer);
// Whether a value is a pointer value; the Qt cursor that shows it.
bool IsMousePointer(int pointer);
QCursor CursorOfPointer(int pointer);

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Ends the hourglass of this object before its scope ends (once).
    void Restore();
    // How many hourglass objects are active.
    static int Depth();

private:
    bool m_active = true;
};

// A shell whose busy pointer is the hourglass (the start's, until the main
// window takes over, and the main window's): the calls nest.
class HourglassShell : public ui::Shell {
public:
    HourglassShell();
    ~HourglassShell() override;
    void BusyOn() override;
    void BusyOff() override;

private:
    int m_depth = 0;
    std::unique_ptr<WaitCursor> m_wait;
};

} // namespace forms

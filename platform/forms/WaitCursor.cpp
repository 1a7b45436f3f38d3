/*
 * Shows one pointer for two requests, the number of active hourglass objects and the screen's own
 * setting, through a single entry on Qt's override cursor stack. A change to either value ends in
 * Apply, which works out the wanted pointer afresh from both. The state is file-level and has no
 * lock, so the callers share it and belong on the GUI thread. HourglassShell keeps a count of its
 * own and holds one WaitCursor while that count is above zero.
 */
#include "platform/forms/WaitCursor.h"

#include "platform/runtime/Error.h"

#include <QCursor>
#include <QGuiApplication>

namespace forms {

namespace {
int g_depth = 0;
int g_screenPointer = vbDefault;
bool g_overridden = false; // this module has one override cursor on Qt's stack

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Shows what the hourglass objects and the screen setting ask for, through
// one entry of Qt's override cursor stack.
void Apply()
{
    // The count and the setting are kept without a GUI too, and the next Apply that finds one
    // shows them.
    if (!HaveGui())
        return;
    const bool wanted = g_depth > 0 || (g_screenPointer != vbDefault && g_screenPointer != vbCustom);
    if (!wanted) {
        if (g_overridden)
            QGuiApplication::restoreOverrideCursor();
        g_overridden = false;
        return;
    }
    const QCursor cursor = g_depth > 0 ? QCursor(Qt::WaitCursor) : CursorOfPointer(g_screenPointer);
    // Replacing the entry instead of pushing a second one means that a single restore is enough,
    // however deep the nesting went.
    if (g_overridden)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    g_overridden = true;
}
} // namespace

bool IsMousePointer(int pointer)
{
    // 4 and 5 lie inside the range but have no enumerator.
    return (pointer >= vbDefault && pointer <= vbSizeAll && pointer != 4 && pointer != 5) || pointer == vbCustom;
}

QCursor CursorOfPointer(int pointer)
{
    switch (pointer) {
    case vbCrosshair: return QCursor(Qt::CrossCursor);
    case vbIbeam: return QCursor(Qt::IBeamCursor);
    case vbSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case vbSizeNS: return QCursor(Qt::SizeVerCursor);
    case vbSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case vbSizeWE: return QCursor(Qt::SizeHorCursor);
    case vbUpArrow: return QCursor(Qt::UpArrowCursor);
    case vbHourglass: return QCursor(Qt::WaitCursor);
    case vbNoDrop: return QCursor(Qt::ForbiddenCursor);
    case vbArrowHourglass: return QCursor(Qt::BusyCursor);
    case vbArrowQuestion: return QCursor(Qt::WhatsThisCursor);
    case vbSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

int ScreenMousePointer()
{
    return g_screenPointer;
}

void SetScreenMousePointer(int pointer)
{
    if (!IsMousePointer(pointer))
        rt::Raise(rt::errInvalidPropertyValue);
    g_screenPointer = pointer;
    Apply();
}

WaitCursor::WaitCursor()
{
    ++g_depth;
    Apply();
}

WaitCursor::~WaitCursor()
{
    Restore();
}

void WaitCursor::Restore()
{
    // The destructor comes here as well, so the flag keeps an early Restore from lowering the
    // depth twice.
    if (!m_active)
        return;
    m_active = false;
    --g_depth;
    Apply();
}

int WaitCursor::Depth()
{
    return g_depth;
}

HourglassShell::HourglassShell() = default;
HourglassShell::~HourglassShell() = default;

void HourglassShell::BusyOn()
{
    if (m_depth++ == 0)
        m_wait = std::make_unique<WaitCursor>();
}

void HourglassShell::BusyOff()
{
    // A surplus BusyOff is ignored and does not take the count below zero.
    if (m_depth > 0 && --m_depth == 0)
        m_wait.reset();
}

} // namespace forms

/*
 * Converts between stored colour numbers and QColor. ToQColor folds a negative 32-bit number into
 * its unsigned form, then tests the top bit to choose between a palette lookup and plain colour
 * bytes. ToOleColor yields only the plain form, so a system colour converted there and back
 * becomes a fixed colour that no longer follows the palette.
 */
#include "platform/ui/SysColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

namespace {

QColor FromPalette(int index)
{
    // The cast also fails for a plain QCoreApplication, which has no palette, so a console program
    // gets the fixed light one.
    const bool haveApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const QPalette pal = haveApp ? QGuiApplication::palette() : QPalette(QColor(0xF0, 0xF0, 0xF0));
    switch (index) {
    case vbScrollBars: return pal.color(QPalette::Button);
    case vbDesktop: return QColor(0x3A, 0x6E, 0xA5);
    case vbActiveTitleBar: return pal.color(QPalette::Highlight);
    case vbInactiveTitleBar: return pal.color(QPalette::Inactive, QPalette::Highlight);
    case vbMenuBar: return pal.color(QPalette::Window);
    case vbWindowBackground: return pal.color(QPalette::Base);
    case vbWindowFrame: return pal.color(QPalette::Shadow);
    case vbMenuText: return pal.color(QPalette::WindowText);
    case vbWindowText: return pal.color(QPalette::Text);
    case vbTitleBarText: return pal.color(QPalette::HighlightedText);
    case vbActiveBorder: case vbInactiveBorder: return pal.color(QPalette::Window);
    case vbApplicationWorkspace: return pal.color(QPalette::Dark);
    case vbHighlight: return pal.color(QPalette::Highlight);
    case vbHighlightText: return pal.color(QPalette::HighlightedText);
    case vbButtonFace: return pal.color(QPalette::Button);
    case vbButtonShadow: return pal.color(QPalette::Mid);
    case vbGrayText: return pal.color(QPalette::Disabled, QPalette::Text);
    case vbButtonText: return pal.color(QPalette::ButtonText);
    case vbInactiveCaptionText: return pal.color(QPalette::Disabled, QPalette::WindowText);
    case vb3DHighlight: return pal.color(QPalette::Light);
    case vb3DDKShadow: return pal.color(QPalette::Shadow);
    case vb3DLight: return pal.color(QPalette::Midlight);
    case vbInfoText: return pal.color(QPalette::ToolTipText);
    case vbInfoBackground: return pal.color(QPalette::ToolTipBase);
    default: return QColor(Qt::black);
    }
}

} // namespace

QColor ToQColor(qint64 ole)
{
    // A system colour may come as a signed 32-bit number (-2147483643).
    if (ole < 0 && ole >= -0x80000000LL)
        ole = qint64(quint32(qint32(ole)));
    // Example: -2147483643 became 0x80000005 above; it has the flag and gives index 5, the window
    // background.
    if (ole & SysColorFlag) {
        // The bits between flag and index must be clear: 0x80000105 is black, not index 5.
        if ((ole & 0x7FFFFF00LL) != 0)
            return QColor(Qt::black);
        return FromPalette(int(ole & 0xFF));
    }
    if (ole < 0 || ole > 0xFFFFFF)
        return QColor(Qt::black);
    // Red sits in the low byte: 0x0000FF is red, 0xFF0000 is blue.
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

qint64 ToOleColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace ui

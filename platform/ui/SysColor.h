#pragma once
// Colours as the forms store them: a 32-bit number, either 0x00BBGGRR (blue in
// the high byte, red in the low one) or, with the top bit set, a system colour
// index (0x80000005 window background, 0x80000018 tool-tip background ...)
// taken from the application palette.
#include <QColor>

namespace ui {

// Named system colour indexes (the low byte of 0x800000nn).
enum SysColorIndex : int {
    vbScrollBars = 0, vbDesktop = 1, vbActiveTitleBar = 2, vbInactiveTitleBar = 3, vbMenuBar = 4,
    vbWindowBackground = 5, vbWindowFrame = 6, vbMenuText = 7, vbWindowText = 8, vbTitleBarText = 9,
    vbActiveBorder = 10, vbInactiveBorder = 11, vbApplicationWorkspace = 12, vbHighlight = 13,
    vbHighlightText = 14, vbButtonFace = 15, vbButtonShadow = 16, vbGrayText = 17, vbButtonText = 18,
    vbInactiveCaptionText = 19, vb3DHighlight = 20, vb3DDKShadow = 21, vb3DLight = 22,
    vbInfoText = 23, vbInfoBackground = 24,
};

constexpr qint64 SysColorFlag = 0x80000000LL;
constexpr qint64 SysColor(int index) { return SysColorFlag | index; }

// Plain colour constants (0x00BBGGRR).
enum : qint64 { vbBlack = 0x0, vbRed = 0xFF, vbGreen = 0xFF00, vbYellow = 0xFFFF, vbBlue = 0xFF0000,
                vbMagenta = 0xFF00FF, vbCyan = 0xFFFF00, vbWhite = 0xFFFFFF };

// The colour a stored number means. System colours follow the current
// application palette (needs a QGuiApplication; without one a fixed light
// palette is used). Values outside both forms give black.
QColor ToQColor(qint64 oleColor);
// The stored number of a colour (0x00BBGGRR, alpha dropped).
qint64 ToOleColor(const QColor& color);
// RGB(r, g, b) as the forms compute it.
constexpr qint64 RGB(int r, int g, int b) { return qint64(r & 0xFF) | (qint64(g & 0xFF) << 8) | (qint64(b & 0xFF) << 16); }

} // namespace ui

#pragma once
// Window geometry is stored and passed in twips (1/1440 inch). The screen
// is taken at 96 dots per inch, 15 twips to the pixel, whatever the display
// says, so stored positions and sizes mean the same on every machine.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace ui {

constexpr int TwipsPerPixel = 15;

// Pixels from twips, rounded to the nearest pixel.
inline int ToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
inline int ToTwips(int pixels) { return pixels * TwipsPerPixel; }

inline QRect RectFromTwips(double left, double top, double width, double height)
{
    return QRect(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}
inline QSize SizeFromTwips(double width, double height) { return QSize(ToPixels(width), ToPixels(height)); }

} // namespace ui

#pragma once
// Twips and colour numbers, the units every window and grid setting is given in.
#include <QColor>
#include <QPalette>

namespace platform {

// Fixed 15 twips per pixel in both directions (96 dots per inch), never read
// from the screen, so sizes are the same offscreen and on any display.
constexpr int kTwipsPerPixel = 15;
inline int TwipsToPx(double twips) { return static_cast<int>(twips / kTwipsPerPixel + 0.5); }
inline int PxToTwips(int px) { return px * kTwipsPerPixel; }

// Colour numbers: red + 256 * green + 65536 * blue. A number with the top bit
// set (0x80000000 + index) names a colour of the window system's scheme.
constexpr long kSysColorFlag = 0x80000000L;
QColor ColorFromNumber(long number);
long NumberFromColor(const QColor& color);
inline constexpr long RGBNum(int r, int g, int b) { return r + 256L * g + 65536L * b; }

}  // namespace platform

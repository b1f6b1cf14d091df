/*
 * Converts colour numbers to colours. A number with the flag bit picks an application palette
 * colour by its low byte; any other number is split into red, green and blue bytes.
 */
#include "platform/Units.h"

#include <QApplication>

namespace platform {

QColor ColorFromNumber(long number) {
    // Only the low 32 bits count, so a negative long such as -2147483643 becomes 0x80000005 and
    // reads as flagged index 5.
    const unsigned long n = static_cast<unsigned long>(number) & 0xFFFFFFFFUL;
    if (n & 0x80000000UL) {
        const QPalette pal = QApplication::palette();
        switch (n & 0xFF) {
            case 0x05:
                return pal.color(QPalette::Base);  // window background
            case 0x08:
                return pal.color(QPalette::Text);  // window text
            case 0x0D:
                return pal.color(QPalette::Highlight);
            case 0x0E:
                return pal.color(QPalette::HighlightedText);
            case 0x0F:
                return pal.color(QPalette::Button);  // button face
            case 0x10:
                return pal.color(QPalette::Mid);  // button shadow
            case 0x11:
                return pal.color(QPalette::Disabled, QPalette::Text);
            case 0x12:
                return pal.color(QPalette::ButtonText);
            case 0x14:
                return pal.color(QPalette::Light);  // 3D highlight
            case 0x18:
                return pal.color(QPalette::ToolTipBase);
            case 0x01:
                return pal.color(QPalette::Window).darker(110);  // desktop
            case 0x0C:
                return pal.color(QPalette::Dark);  // MDI background
            default:
                return pal.color(QPalette::Window);
        }
    }
    // Example: 65536*255 + 256*128 gives red 0, green 128, blue 255; any bits above the blue byte
    // are ignored.
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                  static_cast<int>((n >> 16) & 0xFF));
}

// Alpha is not kept.
long NumberFromColor(const QColor& c) { return RGBNum(c.red(), c.green(), c.blue()); }

}  // namespace platform

#pragma once
// Text on printed pages. Qt's PDF output names each glyph by the first character the font
// maps to it; in the fixed-pitch Korean face the blank glyph is also mapped from U+0001, so a
// drawn blank reads back as U+0001 from the PDF (and is copied as such by a viewer). Printed
// text is therefore drawn word by word, the blanks as moves of the pen only.
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace platform::print {

// True when the painter draws on a printer or PDF.
bool IsPrintDevice(const QPainter& p);
// One line with its baseline at `baseline`, in the painter's font.
void DrawPrintText(QPainter& p, QPointF baseline, const QString& text);
// One line placed in `r` by Qt alignment flags (horizontal and vertical), as drawText would.
void DrawPrintText(QPainter& p, const QRectF& r, int alignment, const QString& text);

}  // namespace platform::print

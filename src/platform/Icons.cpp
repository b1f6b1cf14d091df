#include "platform/Icons.h"

#include <QPixmap>

namespace platform {
namespace {

struct Pixels {
    int width, height;
    const unsigned int* data;  // premultiplied ARGB, row by row
};

#include "IconPixels.inc"

// The image over the built-in words: nothing is copied until a pixmap is made.
QImage Image(const Pixels& p) {
    return QImage(reinterpret_cast<const uchar*>(p.data), p.width, p.height,
                  QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QImage ProgramIconImage() { return Image(kProgramIcon); }

QIcon DialogOkIcon() {
    QIcon icon;
    for (const Pixels& p : {kOk16, kOk32, kOk128}) icon.addPixmap(QPixmap::fromImage(Image(p)));
    return icon;
}

}  // namespace platform

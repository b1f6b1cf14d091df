#include "platform/Icons.h"

#include <QImageReader>
#include <QPixmap>

namespace platform {

QImage ReadPng(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon PngIcon(std::initializer_list<const char*> files) {
    QIcon icon;
    for (const char* f : files) {
        const QImage img = ReadPng(QString::fromLatin1(f));
        if (!img.isNull()) icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

QIcon DialogOkIcon() {
    return PngIcon({":/qt-project.org/styles/commonstyle/images/standardbutton-ok-16.png",
                    ":/qt-project.org/styles/commonstyle/images/standardbutton-ok-32.png",
                    ":/qt-project.org/styles/commonstyle/images/standardbutton-ok-128.png"});
}

}  // namespace platform

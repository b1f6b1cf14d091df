#pragma once
// Icons from compiled-in PNG files, decoded by the image reader built into Qt.
// Asked about a file by name, the reader first offers it to every image-format
// plugin, loading each plugin and the libraries it needs; the first icon of a
// window would pay for that before the window can show.
#include <QIcon>
#include <QImage>
#include <QString>
#include <initializer_list>

namespace platform {

// The PNG file decoded by the built-in reader; a null image when it cannot be read.
QImage ReadPng(const QString& file);

// One icon holding each file's image at its own size.
QIcon PngIcon(std::initializer_list<const char*> files);

// The style's OK mark (the same images the style's standard dialog-OK icon has),
// decoded without the plugins.
QIcon DialogOkIcon();

}  // namespace platform

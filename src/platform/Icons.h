#pragma once
// The icons a start shows, decoded from their PNG files when the program was
// built: decoding them at every start (and asking every image-format plugin
// about them first, which loads each plugin) cost the first window its time.
#include <QIcon>
#include <QImage>

namespace platform {

// The program's own icon picture (resources/Image/salvenor.png).
QImage ProgramIconImage();

// The style's OK mark: the same pictures, at the same sizes, as the style's
// standard dialog-OK icon.
QIcon DialogOkIcon();

}  // namespace platform

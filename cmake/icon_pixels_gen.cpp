// Build-time generator of the program icon's pixels: the PNG decoded once here,
// written as premultiplied ARGB words, so a start shows the icon without
// decoding a picture (and without the decoder's buffers) before the first window.
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QImage img = QImage(QString::fromLocal8Bit(argv[1]))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return 1;
    FILE* f = std::fopen(argv[2], "w");
    if (!f) return 1;
    std::fprintf(f, "// Generated at build time from %s; do not edit.\n", argv[1]);
    std::fprintf(f, "constexpr int kProgramIconWidth = %d, kProgramIconHeight = %d;\n", img.width(),
                 img.height());
    std::fprintf(f, "alignas(16) const unsigned int kProgramIconPixels[] = {\n");
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) std::fprintf(f, "0x%08xu,", line[x]);
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "};\n");
    return std::fclose(f) == 0 ? 0 : 1;
}

// Build-time generator of the icons a start shows: each PNG decoded once here
// and written as premultiplied ARGB words, so the program shows its icons
// without decoding pictures (and without the decoder's buffers) before the
// first window. Arguments: the output file, then NAME=PNG pairs; a PNG may be a
// resource of Qt Widgets (the style's own pictures).
#include <QImage>
#include <QStyle>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    // Qt Widgets' pictures are its resources, registered when the library loads.
    if (!QStyle::staticMetaObject.className()) return 1;
    FILE* f = std::fopen(argv[1], "w");
    if (!f) return 1;
    std::fprintf(f, "// Generated at build time; do not edit.\n");
    for (int a = 2; a < argc; ++a) {
        const QString arg = QString::fromLocal8Bit(argv[a]);
        const qsizetype eq = arg.indexOf('=');
        if (eq <= 0) return 2;
        const QByteArray name = arg.left(eq).toLatin1();
        const QImage img =
            QImage(arg.mid(eq + 1)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (img.isNull()) {
            std::fprintf(stderr, "icon_pixels_gen: cannot read %s\n", qPrintable(arg.mid(eq + 1)));
            return 1;
        }
        std::fprintf(f, "alignas(16) const unsigned int %sData[] = {\n", name.constData());
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) std::fprintf(f, "0x%08xu,", line[x]);
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "};\nconstexpr Pixels %s{%d, %d, %sData};\n", name.constData(), img.width(),
                     img.height(), name.constData());
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

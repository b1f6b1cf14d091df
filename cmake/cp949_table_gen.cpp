// Build-time generator of the code page 949 decoding table. The table comes
// from the C library's own converter, so the program decodes exactly as iconv
// would, without iconv's per-call cost and lock at run time.
#include <iconv.h>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    iconv_t cd = iconv_open("UTF-32LE", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 1;
    FILE* f = std::fopen(argv[1], "w");
    if (!f) return 1;
    std::fprintf(f, "// Generated at build time from iconv \"CP949\"; do not edit.\n");
    std::fprintf(f, "static const unsigned short kCp949Decode[126][190] = {\n");
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        std::fprintf(f, "{");
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            uint32_t out[2] = {0, 0};
            char* src = in;
            size_t srcLeft = 2;
            char* dst = reinterpret_cast<char*>(out);
            size_t dstLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
            unsigned v = 0;
            if (r != static_cast<size_t>(-1) && srcLeft == 0 && dstLeft == 4 && out[0] <= 0xFFFF)
                v = out[0];
            std::fprintf(f, "%u,", v);
        }
        std::fprintf(f, "},\n");
    }
    std::fprintf(f, "};\n");
    std::fclose(f);
    iconv_close(cd);
    return 0;
}

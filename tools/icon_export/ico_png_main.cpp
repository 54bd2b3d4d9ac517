// The icon exporter, a host tool run at build time:
//   orv_ico_png FILE.ico FILE.png
// Writes the icon's most colourful image as a PNG with transparency where its mask lets the
// screen show through, for desktops that want their icons in that format.
#include "platform/kernel/resources_ico.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

int Fail(const std::string& line) {
    std::fprintf(stderr, "orv_ico_png: %s\n", line.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orv_ico_png FILE.ico FILE.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return Fail(std::string("cannot read ") + argv[1]);
    platform::IconPicture icon;
    std::string error;
    if (!platform::DecodeIcoFile(bytes.data(), bytes.size(), &icon, &error))
        return Fail(std::string(argv[1]) + ": " + error);
    const platform::IconImage* image = icon.Best(32);
    if (!image)
        return Fail(std::string(argv[1]) + ": no image");

    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < image->colors.size(); ++i) {
        uint32_t c = image->colors[i];
        rgba.insert(rgba.end(), {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c,
                                 (uint8_t)(image->mask[i] ? 0 : 255)});
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image->width;
    png.height = image->height;
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, argv[2], 0, rgba.data(), 0, nullptr))
        return Fail(std::string(argv[2]) + ": " + png.message);
    return 0;
}

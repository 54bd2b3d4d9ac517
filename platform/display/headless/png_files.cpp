// PNG files through libpng's simplified interface.
#include "platform/display/headless/png_files.h"

#include <png.h>

#include <cstring>

namespace platform {

// Converts between PNG files and 32-bit pixels, with a packed buffer of three bytes per pixel as
// the step between. Reading checks the header's size before it allocates that buffer, and fills
// the caller's Picture only after decoding has succeeded. Writing packs the rows first and then
// hands the whole buffer to libpng.
bool ReadPng(const std::string& file, Picture* picture, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        *error = file + ": " + image.message;
        return false;
    }
    // The bound also keeps the buffer below 16384 * 16384 * 3 bytes, about 805 million.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        // The begin call has allocated read state that only a finished read or this call releases.
        png_image_free(&image);
        *error = file + ": the picture's size is not usable";
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    // The buffer starts as zeros, so transparent parts are blended over black.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        *error = file + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    picture->width = (int)image.width;
    picture->height = (int)image.height;
    picture->pixels.resize((size_t)picture->width * (size_t)picture->height);
    for (size_t i = 0; i < picture->pixels.size(); ++i)
        picture->pixels[i] =
            ((uint32_t)rgb[3 * i] << 16) | ((uint32_t)rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    return true;
}

bool WritePng(const std::string& file, const uint32_t* pixels, int width, int height, int stride,
              std::string* error) {
    std::vector<uint8_t> rgb((size_t)width * (size_t)height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        // Stride may exceed width; the extra pixels at a row's end are skipped.
        const uint32_t* row = pixels + (size_t)y * (size_t)stride;
        for (int x = 0; x < width; ++x) {
            *out++ = (uint8_t)(row[x] >> 16);
            *out++ = (uint8_t)(row[x] >> 8);
            *out++ = (uint8_t)row[x];
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr)) {
        *error = file + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace platform

// PNG files in and out, as 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // rows top to bottom, 0x00RRGGBB
};

// False, with a reason in *error, when the file cannot be read or is not a PNG.
bool ReadPng(const std::string& file, Picture* picture, std::string* error);

// `stride` is in pixels. False, with a reason in *error, when the file cannot be written.
bool WritePng(const std::string& file, const uint32_t* pixels, int width, int height, int stride,
              std::string* error);

} // namespace platform

/*
 * Decodes the bytes of an .ico file into colours and masks, and picks the image that suits a
 * display. DecodeIcoFile checks the header and directory, then passes each entry's bytes to
 * DecodeImage, which checks the bitmap's layout before it reads pixels. The first bad image fails
 * the whole file, and images decoded before it stay in the output, so callers must heed the
 * result. Best then works on the decoded images alone.
 */
#include "platform/kernel/resources_ico.h"

namespace platform {
namespace {

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24
    // would overflow a signed int. Reading bytewise also makes alignment and host byte order
    // irrelevant.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Bytes of one bitmap row: bits padded to a multiple of 32.
size_t RowBytes(uint32_t width, uint32_t bitCount) {
    // A 1-bit row 33 pixels wide needs 33 bits, which round up to 64, so 8 bytes.
    return ((width * bitCount + 31) / 32) * 4;
}

// Bounding both sides keeps the size arithmetic below small and limits an image to 65536 pixels.
constexpr uint32_t kMaxSide = 256;

bool DecodeImage(const uint8_t* p, size_t size, IconImage* out, std::string* error) {
    if (size < 40) {
        *error = "image shorter than its header";
        return false;
    }
    // These are the first four bytes of the PNG signature read as a little-endian number; testing
    // them here gives a clearer error than a bad header size.
    if (size >= 8 && U32(p) == 0x474E5089u) {
        *error = "PNG images are not supported";
        return false;
    }
    uint32_t headerSize = U32(p);
    int32_t width = static_cast<int32_t>(U32(p + 4));
    // The stored height counts the colour rows and the mask rows together, so a 32 x 32 icon says
    // 64. It must therefore be even.
    int32_t doubleHeight = static_cast<int32_t>(U32(p + 8));
    uint16_t planes = U16(p + 12);
    uint16_t bitCount = U16(p + 14);
    uint32_t compression = U32(p + 16);
    uint32_t colorsUsed = U32(p + 32);
    if (headerSize < 40 || headerSize > size) {
        *error = "bad image header size";
        return false;
    }
    if (width <= 0 || width > static_cast<int32_t>(kMaxSide) || doubleHeight <= 0 ||
        doubleHeight % 2 != 0 || doubleHeight / 2 > static_cast<int32_t>(kMaxSide)) {
        *error = "bad image size";
        return false;
    }
    if (planes != 1 || compression != 0) {
        *error = "only uncompressed single-plane images are supported";
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        *error = "unsupported bit count " + std::to_string(bitCount);
        return false;
    }
    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(doubleHeight / 2);
    uint32_t paletteSize = 0;
    if (bitCount <= 8) {
        // Zero means a full palette, 16 entries at 4 bits. Above 8 bits there is no palette and
        // the field is ignored.
        paletteSize = colorsUsed != 0 ? colorsUsed : (1u << bitCount);
        if (paletteSize > (1u << bitCount)) {
            *error = "palette larger than the bit count allows";
            return false;
        }
    }
    size_t paletteOffset = headerSize;
    // For 32 x 32 at 4 bits with a 40-byte header, the palette takes 64 bytes, colours start at
    // 104 with 16 bytes a row, the mask starts at 616 with 4 bytes a row, and 744 bytes are needed
    // in all.
    size_t xorOffset = paletteOffset + size_t{paletteSize} * 4;
    size_t xorRow = RowBytes(w, bitCount);
    size_t andOffset = xorOffset + xorRow * h;
    size_t andRow = RowBytes(w, 1);
    if (andOffset + andRow * h > size) {
        *error = "image data shorter than its size says";
        return false;
    }
    out->width = static_cast<uint16_t>(w);
    out->height = static_cast<uint16_t>(h);
    out->bitCount = bitCount;
    out->colors.assign(size_t{w} * h, 0);
    out->mask.assign(size_t{w} * h, 0);
    for (uint32_t y = 0; y < h; ++y) {
        // Rows are stored bottom-up.
        const uint8_t* row = p + xorOffset + xorRow * (h - 1 - y);
        const uint8_t* andBits = p + andOffset + andRow * (h - 1 - y);
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t color = 0;
            if (bitCount <= 8) {
                // Leftmost pixels sit in the highest bits. At 4 bits, x = 3 gives bit 12: byte 1,
                // shift 0, the low half.
                uint32_t bitPos = x * bitCount;
                uint32_t index =
                    (row[bitPos / 8] >> (8 - bitCount - bitPos % 8)) & ((1u << bitCount) - 1);
                // A palette may be shorter than the bit count allows; an index past its end stays
                // black instead of reading pixel data as a colour.
                if (index < paletteSize) {
                    const uint8_t* q = p + paletteOffset + size_t{index} * 4; // blue, green, red
                    color =
                        static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
                }
            } else {
                // At 32 bits the fourth byte is skipped, so transparency comes from the mask
                // alone.
                const uint8_t* q = row + size_t{x} * (bitCount / 8);
                color = static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
            }
            out->colors[size_t{y} * w + x] = color;
            out->mask[size_t{y} * w + x] = (andBits[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return true;
}

} // namespace

bool DecodeIcoFile(const uint8_t* bytes, size_t size, IconPicture* out, std::string* error) {
    out->images.clear();
    if (size < 6 || U16(bytes) != 0 || U16(bytes + 2) != 1) {
        *error = "not an icon file";
        return false;
    }
    uint16_t count = U16(bytes + 4);
    if (count == 0) {
        *error = "icon file without images";
        return false;
    }
    if (6 + size_t{count} * 16 > size) {
        *error = "icon directory shorter than its count says";
        return false;
    }
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes + 6 + size_t{i} * 16;
        uint32_t length = U32(entry + 8);
        uint32_t offset = U32(entry + 12);
        // Subtracting after the first test avoids offset + length, which could wrap around in 32
        // bits and pass.
        if (offset > size || length > size - offset) {
            *error = "image " + std::to_string(i + 1) + " lies outside the file";
            return false;
        }
        IconImage image;
        std::string why;
        if (!DecodeImage(bytes + offset, length, &image, &why)) {
            *error = "image " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        // The directory's size (0 meaning 256) must agree with the image's own.
        uint32_t dirWidth = entry[0] == 0 ? 256 : entry[0];
        uint32_t dirHeight = entry[1] == 0 ? 256 : entry[1];
        if (dirWidth != image.width || dirHeight != image.height) {
            *error = "image " + std::to_string(i + 1) + ": directory size differs from the image";
            return false;
        }
        out->images.push_back(std::move(image));
    }
    return true;
}

// Returns null only when there are no images. A depth of 0 means no limit.
const IconImage* IconPicture::Best(uint16_t bitsPerPixel) const {
    const IconImage* best = nullptr;
    auto distance = [](const IconImage& im) {
        // The distance adds both differences from 32, so 16 x 16 and 48 x 48 both score 32. On
        // such a tie the deeper image wins, and at equal depth the earlier one stays.
        int dw = im.width - 32, dh = im.height - 32;
        return (dw < 0 ? -dw : dw) + (dh < 0 ? -dh : dh);
    };
    for (const IconImage& im : images) {
        if (im.bitCount > bitsPerPixel && bitsPerPixel != 0)
            continue;
        if (!best || distance(im) < distance(*best) ||
            (distance(im) == distance(*best) && im.bitCount > best->bitCount))
            best = &im;
    }
    // When all images are too deep for the display, the first is used rather than none.
    if (!best && !images.empty())
        best = &images.front();
    return best;
}

} // namespace platform

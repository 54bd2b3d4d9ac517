#include "platform/display/record/animated_webp.h"

#include <webp/mux_types.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kChunkHeader = 8;             // four letters and a 32-bit size
constexpr size_t kFileHeader = 12;             // "RIFF", the size of what follows, "WEBP"
constexpr uint32_t kMaxDuration = 0xFFFFFF;    // a frame's duration is a 24-bit field
constexpr uint64_t kMaxRiffSize = 0xFFFFFFFEu; // the container's size field, kept even

void Put16(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
void Put24(uint8_t* p, uint32_t v) {
    Put16(p, v);
    p[2] = (uint8_t)(v >> 16);
}
void Put32(uint8_t* p, uint32_t v) {
    Put24(p, v);
    p[3] = (uint8_t)(v >> 24);
}
void PutChunkHeader(uint8_t* p, const char* tag, uint32_t size) {
    std::memcpy(p, tag, 4);
    Put32(p + 4, size);
}

} // namespace

bool AnimatedWebPWriter::Begin(int width, int height, std::string* error) {
    uint8_t header[kFileHeader + kChunkHeader + 10 + kChunkHeader + 6] = {};
    uint8_t* p = header;
    PutChunkHeader(p, "RIFF", 0); // its size is known at the end
    std::memcpy(p + 8, "WEBP", 4);
    p += kFileHeader;
    PutChunkHeader(p, "VP8X", 10);
    p[8] = ANIMATION_FLAG;
    Put24(p + 12, (uint32_t)width - 1);
    Put24(p + 15, (uint32_t)height - 1);
    p += kChunkHeader + 10;
    PutChunkHeader(p, "ANIM", 6);
    Put32(p + 8, 0xFF000000u); // blue, green, red, alpha: opaque black
    Put16(p + 12, 0);          // loops: for ever
    size_ = sizeof header;
    return file_->Write(header, sizeof header, error);
}

bool AnimatedWebPWriter::Frame(const WebPFrame& frame, uint32_t duration, std::string* error) {
    // The encoder's file is a header and one image chunk, "VP8L".
    if (frame.size < kFileHeader + kChunkHeader || std::memcmp(frame.image, "RIFF", 4) != 0 ||
        std::memcmp(frame.image + kFileHeader, "VP8L", 4) != 0) {
        *error = "the WebP encoder made a frame this recorder cannot place";
        return false;
    }
    const uint8_t* image = frame.image + kFileHeader;
    const size_t imageSize = frame.size - kFileHeader;
    const uint8_t pad[1] = {0};
    const size_t padSize = imageSize % 2; // a chunk is padded to an even size
    uint8_t header[kChunkHeader + 16];
    PutChunkHeader(header, "ANMF", (uint32_t)(16 + imageSize + padSize));
    Put24(header + 8, (uint32_t)frame.x / 2);
    Put24(header + 11, (uint32_t)frame.y / 2);
    Put24(header + 14, (uint32_t)frame.width - 1);
    Put24(header + 17, (uint32_t)frame.height - 1);
    // Bit 1 set: replace what the frame covers; bit 0 clear: leave it on the canvas after.
    header[23] = frame.blend ? 0 : 2;
    do {
        const uint32_t part = std::min(duration, kMaxDuration);
        duration -= part;
        const size_t chunkSize = sizeof header + imageSize + padSize;
        if (size_ - kChunkHeader + chunkSize > kMaxRiffSize) {
            *error = "the recording is larger than a WebP file can be";
            return false;
        }
        Put24(header + 20, part);
        if (!file_->Write(header, sizeof header, error) || !file_->Write(image, imageSize, error) ||
            !file_->Write(pad, padSize, error))
            return false;
        size_ += chunkSize;
    } while (duration > 0);
    return true;
}

bool AnimatedWebPWriter::End(bool alpha, std::string* error) {
    uint8_t size[4];
    Put32(size, (uint32_t)(size_ - kChunkHeader));
    const uint8_t flags = (uint8_t)(ANIMATION_FLAG | (alpha ? ALPHA_FLAG : 0));
    return file_->WriteAt(4, size, sizeof size, error) &&
           file_->WriteAt(kFileHeader + kChunkHeader, &flags, 1, error);
}

} // namespace platform

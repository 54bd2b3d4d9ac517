// An animated WebP written as it goes, so that a recording holds no more than one frame.
//
// The file is the RIFF container's: a header whose size is filled in by End, the extended
// header (animation, canvas size), the animation's header (opaque black background, looping
// for ever), then one frame chunk per frame, written at once. A frame is a lossless image, as
// WebPEncode makes it, placed at an even offset on the canvas and either drawn over it (its
// transparent pixels keep what is there) or replacing what it covers.
#pragma once

#include "platform/display/record/pending_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr int kMaxWebPSide = 16383; // the largest side a lossless image has

struct WebPFrame {
    int x = 0, y = 0;               // even
    int width = 0, height = 0;      // within the canvas from (x, y)
    bool blend = false;             // drawn over the canvas, rather than replacing what it covers
    const uint8_t* image = nullptr; // a whole lossless file, as WebPEncode writes it
    size_t size = 0;
};

class AnimatedWebPWriter {
  public:
    explicit AnimatedWebPWriter(PendingFile* file) : file_(file) {}
    // Writes the headers for a canvas of width x height (1 to kMaxWebPSide each).
    bool Begin(int width, int height, std::string* error);
    // Writes `frame`, shown for `duration` ms (at least 1). A duration longer than a frame's
    // field holds is written as the same frame again, which shows the same canvas: a frame
    // that replaces, or is drawn over with opaque and transparent pixels only, gives the same
    // picture twice.
    bool Frame(const WebPFrame& frame, uint32_t duration, std::string* error);
    // Fills in the file's size, and marks it as holding transparent pixels if any frame does.
    bool End(bool alpha, std::string* error);

  private:
    PendingFile* file_;
    uint64_t size_ = 0; // bytes written, the headers included
};

} // namespace platform

// --record: the screen as shown, written as a lossless animated WebP.
//
// The recorder watches the window system's present path rather than a display, so that every
// display is recorded alike and from the one thing they all show: the frames the program
// presents, timed by the display's clock (virtual on the headless display, so the same run
// gives the same file; real on X11). It samples at a fixed rate: the frame at time t is the
// screen after the last Present at or before t. A frame that shows nothing new is not encoded;
// the previous one lasts longer instead.
//
// Memory stays flat however long the run: the picture at the recording's size, which each
// Present updates where it changed, the picture the file shows so far, and one frame. A frame
// is the box around what changed since the one before, its unchanged pixels transparent,
// encoded losslessly when it is sampled; it is written out when the next change comes and
// gives it its duration, or at the end (see AnimatedWebPWriter). The file is put in place whole
// at the end (see PendingFile).
#pragma once

#include "platform/display/display.h"
#include "platform/display/record/animated_webp.h"
#include "platform/display/record/pending_file.h"

#include <webp/encode.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct RecordOptions {
    std::string file;
    int fps = 20;          // frames a second, 1 to 40
    int scale = 1;         // each side shrunk this many times: a pixel of each scale x scale block
    bool realTime = false; // the display's clock is real: encode at the fastest effort
};

constexpr int kMaxRecordFps = 40;
constexpr int kMaxRecordScale = 16;

class ScreenRecorder : public ScreenWatcher {
  public:
    // Null, with one line saying why, when the file cannot be written (nothing is made then).
    static std::unique_ptr<ScreenRecorder> Open(const RecordOptions& options, int screenWidth,
                                                int screenHeight, std::string* error);
    ~ScreenRecorder() override; // without Finish, nothing is left behind

    void Shown(const FrameBuffer& screen, const Damage* damage, uint32_t now) override;

    // Ends the recording at `now` and puts the file in place. False, with the reason, when it
    // could not be written.
    bool Finish(uint32_t now, std::string* error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int FramesEncoded() const { return frames_; }

  private:
    ScreenRecorder() = default;
    uint32_t SampleTime(uint64_t k) const { return (uint32_t)(k * 1000 / (uint64_t)fps_); }
    void SampleBefore(uint32_t t);
    void Encode(uint32_t timestamp);
    bool ChangedBox(DamageRect* box) const;
    void WriteHeld(uint32_t end);
    void Sample(const FrameBuffer& screen, int x, int y);
    void SampleRect(const FrameBuffer& screen, DamageRect r);
    void Fail(const std::string& why);

    std::unique_ptr<PendingFile> file_;
    std::unique_ptr<AnimatedWebPWriter> writer_;
    WebPConfig config_;
    int fps_ = 20, scale_ = 1;
    bool fast_ = false;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> picture_;   // 0xFFRRGGBB, width_ x height_
    std::vector<uint32_t> shown_;     // the picture as the frames so far show it
    std::vector<uint32_t> delta_;     // the frame being encoded
    DamageRect dirty_ = {0, 0, 0, 0}; // where picture_ may differ from shown_
    bool changed_ = false;            // picture_ may differ from shown_
    bool started_ = false;
    bool failed_ = false; // a frame could not be encoded or written
    std::string failure_;
    uint32_t start_ = 0; // the clock when watching started
    uint64_t nextSample_ = 0;
    WebPMemoryWriter held_;  // the last frame encoded, not yet written
    WebPFrame heldFrame_;    // where it goes
    uint32_t heldStart_ = 0; // when it is first shown
    bool alpha_ = false;     // a frame has transparent pixels
    int frames_ = 0;
};

} // namespace platform

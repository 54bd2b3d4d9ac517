#include "platform/display/record/screen_recorder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

namespace platform {

std::unique_ptr<ScreenRecorder> ScreenRecorder::Open(const RecordOptions& options, int screenWidth,
                                                     int screenHeight, std::string* error) {
    if (options.fps < 1 || options.fps > kMaxRecordFps || options.scale < 1 ||
        options.scale > kMaxRecordScale) {
        *error = "--record: the frame rate or the scale is out of range";
        return nullptr;
    }
    if (screenWidth < options.scale || screenHeight < options.scale) {
        *error = "--record-scale: the screen is smaller than one recorded pixel";
        return nullptr;
    }
    std::unique_ptr<ScreenRecorder> r(new ScreenRecorder());
    r->fps_ = options.fps;
    r->fast_ = options.realTime;
    r->scale_ = options.scale;
    r->width_ = screenWidth / options.scale;
    r->height_ = screenHeight / options.scale;
    r->picture_.assign((size_t)r->width_ * (size_t)r->height_, 0xFF000000u);
    r->file_ = PendingFile::Open(options.file, error);
    if (!r->file_) {
        *error = "--record: " + *error;
        return nullptr;
    }
    WebPAnimEncoderOptions eo;
    if (!WebPAnimEncoderOptionsInit(&eo)) {
        *error = "--record: the WebP library does not match the one this program was built for";
        return nullptr;
    }
    eo.anim_params.loop_count = 0; // for ever
    eo.anim_params.bgcolor = 0xFF000000u;
    eo.kmax = 0; // no key frames after the first: a frame holds only what changed
    eo.allow_mixed = 0;
    r->encoder_ = WebPAnimEncoderNew(r->width_, r->height_, &eo);
    if (!r->encoder_) {
        *error = "--record: cannot start the WebP encoder";
        return nullptr;
    }
    return r;
}

ScreenRecorder::~ScreenRecorder() {
    if (encoder_)
        WebPAnimEncoderDelete(encoder_);
}

// A recorded pixel is the screen's at the top left of its block: the grains stay grains, in
// their own colours, which a lossless encoder keeps small (a mean would smear each grain into
// new colours over every block it touches).
void ScreenRecorder::Sample(const FrameBuffer& screen, int x, int y) {
    const uint32_t pixel =
        screen.pixels[(size_t)y * (size_t)screen.stride + (size_t)x] | 0xFF000000u;
    uint32_t& at = picture_[(size_t)(y / scale_) * (size_t)width_ + (size_t)(x / scale_)];
    if (at != pixel) {
        at = pixel;
        changed_ = true;
    }
}

// Every block whose sampled pixel lies in `r` (screen pixels).
void ScreenRecorder::SampleRect(const FrameBuffer& screen, DamageRect r) {
    if (!ClipRect(&r, std::min(screen.width, width_ * scale_),
                  std::min(screen.height, height_ * scale_)))
        return;
    const int first = (r.left + scale_ - 1) / scale_ * scale_;
    for (int y = (r.top + scale_ - 1) / scale_ * scale_; y < r.bottom; y += scale_)
        for (int x = first; x < r.right; x += scale_)
            Sample(screen, x, y);
}

bool ScreenRecorder::Encode(uint32_t timestamp) {
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
        return false;
    config.lossless = 1;
    // A recording of a real screen must keep up with it and takes the fastest effort; on
    // virtual time a frame may take longer and come out half the size.
    config.method = fast_ ? 0 : 2;
    config.quality = fast_ ? 0 : 25;
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    picture.argb = picture_.data();
    picture.argb_stride = width_;
    if (!WebPAnimEncoderAdd(encoder_, &picture, (int)timestamp, &config)) {
        failed_ = true;
        failure_ = WebPAnimEncoderGetError(encoder_);
        return false;
    }
    lastTimestamp_ = timestamp;
    ++frames_;
    changed_ = false;
    return true;
}

// Encodes the frame due at the first sample time before `t` if the picture changed since the
// last one, and moves on to the first sample time at or after `t`: the picture is about to
// change at `t`, so every earlier sample shows it as it is now.
void ScreenRecorder::SampleBefore(uint32_t t) {
    if (changed_ && !failed_ && SampleTime(nextSample_) < t)
        Encode(SampleTime(nextSample_));
    if (SampleTime(nextSample_) < t)
        nextSample_ = std::max<uint64_t>(nextSample_, ((uint64_t)t * (uint64_t)fps_ + 999) / 1000);
    while (SampleTime(nextSample_) < t) // rounding of the times
        ++nextSample_;
}

void ScreenRecorder::Shown(const FrameBuffer& screen, const Damage* damage, uint32_t now) {
    if (!started_) {
        started_ = true;
        start_ = now;
    }
    const uint32_t t = now - start_;
    SampleBefore(t);
    if (!damage) {
        SampleRect(screen, DamageRect{0, 0, screen.width, screen.height});
        changed_ = true; // the first frame
        return;
    }
    const int w = std::min(screen.width, width_ * scale_);
    const int h = std::min(screen.height, height_ * scale_);
    auto point = [&](const Point16& p) {
        if (p.x < w && p.y < h && p.x % scale_ == 0 && p.y % scale_ == 0)
            Sample(screen, p.x, p.y);
    };
    for (size_t g = 0; g < damage->groupCount; ++g)
        for (const Point16& p : damage->groups[g].points)
            point(p);
    for (const Point16& p : damage->rewritten)
        point(p);
    for (const DamageRect& r : damage->rects)
        SampleRect(screen, r);
}

bool ScreenRecorder::Finish(uint32_t now, std::string* error) {
    if (!encoder_ || !file_) {
        *error = "the recording has already ended";
        return false;
    }
    const uint32_t t = started_ ? now - start_ : 0;
    if (started_) {
        SampleBefore(t);
        if (changed_ && !failed_)
            Encode(SampleTime(nextSample_));
    }
    if (!failed_ && frames_ == 0) {
        failed_ = true;
        failure_ = "nothing was shown";
    }
    // The last frame lasts until the run's end, and at least one sample.
    const uint32_t end = std::max(t, lastTimestamp_ + (uint32_t)std::max(1, 1000 / fps_));
    WebPData data;
    WebPDataInit(&data);
    bool ok = !failed_ && WebPAnimEncoderAdd(encoder_, nullptr, (int)end, nullptr) &&
              WebPAnimEncoderAssemble(encoder_, &data);
    if (!ok && !failed_)
        failure_ = WebPAnimEncoderGetError(encoder_);
    WebPAnimEncoderDelete(encoder_);
    encoder_ = nullptr;
    if (ok)
        ok = file_->Write(data.bytes, data.size, &failure_) && file_->Place(&failure_);
    WebPDataClear(&data);
    file_.reset();
    if (!ok)
        *error = failure_;
    return ok;
}

} // namespace platform

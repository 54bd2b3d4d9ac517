#include "platform/display/record/screen_recorder.h"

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
    if (screenWidth / options.scale > kMaxWebPSide || screenHeight / options.scale > kMaxWebPSide) {
        *error = "--record: the screen is larger than a WebP picture can be; a --record-scale "
                 "shrinks it";
        return nullptr;
    }
    std::unique_ptr<ScreenRecorder> r(new ScreenRecorder());
    WebPMemoryWriterInit(&r->held_);
    if (!WebPConfigInit(&r->config_)) {
        *error = "--record: the WebP library does not match the one this program was built for";
        return nullptr;
    }
    r->config_.lossless = 1;
    // A recording of a real screen must keep up with it and takes the fastest effort; on
    // virtual time a frame may take longer and come out half the size.
    r->config_.method = options.realTime ? 0 : 2;
    r->config_.quality = options.realTime ? 0 : 25;
    r->fps_ = options.fps;
    r->scale_ = options.scale;
    r->width_ = screenWidth / options.scale;
    r->height_ = screenHeight / options.scale;
    const size_t pixels = (size_t)r->width_ * (size_t)r->height_;
    r->picture_.assign(pixels, 0xFF000000u);
    r->shown_.assign(pixels, 0xFF000000u);
    r->delta_.reserve(pixels);
    r->file_ = PendingFile::Open(options.file, error);
    if (!r->file_) {
        *error = "--record: " + *error;
        return nullptr;
    }
    r->writer_.reset(new AnimatedWebPWriter(r->file_.get()));
    if (!r->writer_->Begin(r->width_, r->height_, error)) {
        *error = "--record: " + *error;
        return nullptr;
    }
    return r;
}

ScreenRecorder::~ScreenRecorder() {
    WebPMemoryWriterClear(&held_);
}

void ScreenRecorder::Fail(const std::string& why) {
    if (!failed_)
        failure_ = why;
    failed_ = true;
}

// A recorded pixel is the screen's at the top left of its block: the grains stay grains, in
// their own colours, which a lossless encoder keeps small (a mean would smear each grain into
// new colours over every block it touches).
void ScreenRecorder::Sample(const FrameBuffer& screen, int x, int y) {
    const uint32_t pixel =
        screen.pixels[(size_t)y * (size_t)screen.stride + (size_t)x] | 0xFF000000u;
    const int bx = x / scale_, by = y / scale_;
    uint32_t& at = picture_[(size_t)by * (size_t)width_ + (size_t)bx];
    if (at == pixel)
        return;
    at = pixel;
    if (!changed_) {
        dirty_ = {bx, by, bx + 1, by + 1};
        changed_ = true;
        return;
    }
    dirty_.left = std::min(dirty_.left, bx);
    dirty_.top = std::min(dirty_.top, by);
    dirty_.right = std::max(dirty_.right, bx + 1);
    dirty_.bottom = std::max(dirty_.bottom, by + 1);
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

// The smallest box, within the dirty one, outside which picture_ is shown_; false when they are
// the same (what changed has changed back).
bool ScreenRecorder::ChangedBox(DamageRect* box) const {
    DamageRect b = {dirty_.right, dirty_.bottom, dirty_.left, dirty_.top};
    for (int y = dirty_.top; y < dirty_.bottom; ++y) {
        const uint32_t* now = &picture_[(size_t)y * (size_t)width_];
        const uint32_t* was = &shown_[(size_t)y * (size_t)width_];
        int left = dirty_.left, right = dirty_.right;
        while (left < right && now[left] == was[left])
            ++left;
        if (left == right)
            continue;
        while (now[right - 1] == was[right - 1])
            --right;
        b.left = std::min(b.left, left);
        b.right = std::max(b.right, right);
        b.top = std::min(b.top, y);
        b.bottom = y + 1;
    }
    *box = b;
    return b.top < b.bottom;
}

void ScreenRecorder::WriteHeld(uint32_t end) {
    std::string why;
    if (!writer_->Frame(heldFrame_, end - heldStart_, &why))
        Fail(why);
}

// The frame starting at `timestamp`: the box around what changed, at an even offset, its
// unchanged pixels transparent so that it is drawn over the one before; the first frame is
// the whole picture. The frame before it is written first, now that its duration is known.
void ScreenRecorder::Encode(uint32_t timestamp) {
    changed_ = false;
    const bool first = frames_ == 0;
    DamageRect box = {0, 0, width_, height_};
    if (!first && !ChangedBox(&box))
        return;
    box.left &= ~1;
    box.top &= ~1;
    if (!first)
        WriteHeld(timestamp);
    if (failed_)
        return;
    const int w = box.right - box.left, h = box.bottom - box.top;
    delta_.resize((size_t)w * (size_t)h);
    uint32_t* out = delta_.data();
    for (int y = box.top; y < box.bottom; ++y) {
        const uint32_t* now = &picture_[(size_t)y * (size_t)width_];
        uint32_t* was = &shown_[(size_t)y * (size_t)width_];
        for (int x = box.left; x < box.right; ++x, ++out) {
            if (first || now[x] != was[x]) {
                *out = was[x] = now[x];
            } else {
                *out = 0; // transparent: the frame before shows through
                alpha_ = true;
            }
        }
    }
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        Fail("the WebP library does not match the one this program was built for");
        return;
    }
    picture.use_argb = 1;
    picture.width = w;
    picture.height = h;
    picture.argb = delta_.data();
    picture.argb_stride = w;
    held_.size = 0; // the buffer stays for the next frame
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &held_;
    const bool encoded = WebPEncode(&config_, &picture);
    if (!encoded)
        Fail("the WebP encoder refused a frame (error " + std::to_string(picture.error_code) + ")");
    WebPPictureFree(&picture);
    if (!encoded)
        return;
    heldFrame_ = {box.left, box.top, w, h, !first, held_.mem, held_.size};
    heldStart_ = timestamp;
    ++frames_;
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
    if (!writer_ || !file_) {
        *error = "the recording has already ended";
        return false;
    }
    const uint32_t t = started_ ? now - start_ : 0;
    if (started_) {
        SampleBefore(t);
        if (changed_ && !failed_)
            Encode(SampleTime(nextSample_));
    }
    if (frames_ == 0)
        Fail("nothing was shown");
    // The last frame lasts until the run's end, and at least one sample.
    if (!failed_)
        WriteHeld(std::max(t, heldStart_ + (uint32_t)std::max(1, 1000 / fps_)));
    bool ok = !failed_ && writer_->End(alpha_, &failure_) && file_->Place(&failure_);
    writer_.reset();
    file_.reset();
    WebPMemoryWriterClear(&held_);
    if (!ok)
        *error = failure_;
    return ok;
}

} // namespace platform

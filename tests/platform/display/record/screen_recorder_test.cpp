// The recorder fed screens at chosen times: what the file shows, frame by frame and to the
// millisecond, is what was on the screen at each sample.
#include "platform/display/record/screen_recorder.h"

#include <webp/demux.h>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kW = 7, kH = 5; // odd sides: the boxes of changes are moved to even offsets

struct Shown {
    int end;                      // ms from the start at which the frame's time is up
    std::vector<uint32_t> pixels; // 0xFFRRGGBB
};

std::vector<Shown> Decode(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Shown> frames;
    WebPData data = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return frames;
    options.color_mode = MODE_BGRA; // little-endian 0xAARRGGBB
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return frames;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    EXPECT_EQ(info.canvas_width, (uint32_t)kW);
    EXPECT_EQ(info.canvas_height, (uint32_t)kH);
    EXPECT_EQ(info.loop_count, 0u);
    uint8_t* bgra = nullptr;
    int end = 0;
    while (WebPAnimDecoderGetNext(decoder, &bgra, &end)) {
        const uint32_t* p = reinterpret_cast<const uint32_t*>(bgra);
        frames.push_back({end, std::vector<uint32_t>(p, p + kW * kH)});
    }
    WebPAnimDecoderDelete(decoder);
    return frames;
}

class RecorderFed : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/orv-recorder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        file_ = folder_ + "/rec.webp";
        std::string error;
        recorder_ = ScreenRecorder::Open({file_, 10, 1, false}, kW, kH, &error);
        ASSERT_TRUE(recorder_) << error;
        screen_.width = kW;
        screen_.height = kH;
        screen_.stride = kW;
        screen_.pixels = pixels_.data();
    }
    void TearDown() override {
        recorder_.reset();
        unlink(file_.c_str());
        rmdir(folder_.c_str());
    }
    // Shows `pixels` at `now`, as a Present of the whole screen.
    void Show(const std::vector<uint32_t>& pixels, uint32_t now) {
        pixels_ = pixels;
        screen_.pixels = pixels_.data();
        Damage damage;
        damage.rects.push_back({0, 0, kW, kH});
        recorder_->Shown(screen_, first_ ? nullptr : &damage, now);
        first_ = false;
    }

    std::string folder_, file_;
    std::unique_ptr<ScreenRecorder> recorder_;
    std::vector<uint32_t> pixels_ = std::vector<uint32_t>(kW * kH, 0xFF000000u);
    FrameBuffer screen_;
    bool first_ = true;
};

std::vector<uint32_t> With(std::vector<uint32_t> p, int x, int y, uint32_t colour) {
    p[(size_t)(y * kW + x)] = colour;
    return p;
}

// Changes at odd places, a change undone before the next sample (no frame), and a still
// screen longer than a frame's duration field holds (the frame written twice).
TEST_F(RecorderFed, FileShowsEachSampleExactly) {
    std::vector<uint32_t> a(kW * kH);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = 0xFF000000u | (uint32_t)(i * 0x0A0B0C);
    const std::vector<uint32_t> b = With(a, 3, 1, 0xFFFF0000u);
    const std::vector<uint32_t> e = With(With(b, 6, 4, 0xFF00FF00u), 5, 3, 0xFF0000FFu);
    const uint32_t base = 1000000; // the display's clock when the recording starts
    Show(a, base);
    Show(b, base + 250);                          // the sample at 300
    Show(With(b, 5, 3, 0xFF123456u), base + 420); // undone at 450: no frame at 500
    Show(b, base + 450);
    Show(e, base + 20000000); // 20,000,000: the sample then
    std::string error;
    ASSERT_TRUE(recorder_->Finish(base + 20000050, &error)) << error;
    EXPECT_EQ(recorder_->FramesEncoded(), 3);

    const std::vector<Shown> frames = Decode(file_);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].end, 300);
    EXPECT_EQ(frames[1].end, 300 + 0xFFFFFF);
    EXPECT_EQ(frames[2].end, 20000000);
    EXPECT_EQ(frames[3].end, 20000100); // at least one sample
    EXPECT_TRUE(frames[0].pixels == a);
    EXPECT_TRUE(frames[1].pixels == b);
    EXPECT_TRUE(frames[2].pixels == b);
    EXPECT_TRUE(frames[3].pixels == e);
}

// Nothing shown: nothing to write, and no file.
TEST_F(RecorderFed, NothingShownIsRefused) {
    std::string error;
    EXPECT_FALSE(recorder_->Finish(5000, &error));
    EXPECT_EQ(error, "nothing was shown");
    EXPECT_NE(access(file_.c_str(), F_OK), 0);
}

} // namespace
} // namespace platform

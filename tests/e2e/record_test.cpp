// --record: whole headless runs recorded, the file decoded with the WebP library's own demuxer
// and compared with the run's screenshots; what a killed run leaves; what is refused.
#include "tests/e2e/orvfal_run.h"

#include <webp/demux.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Frame {
    int end = 0;                  // ms from the start at which the frame's time is up
    std::vector<uint32_t> pixels; // 0x00RRGGBB
};

struct Animation {
    int width = 0, height = 0;
    int loopCount = -1;
    std::vector<Frame> frames;
};

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every frame as the demuxer composes it; no frames when the file is not an animation.
Animation Decode(const std::string& file) {
    Animation a;
    std::string bytes = ReadFile(file);
    WebPData data = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return a;
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return a;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    a.width = (int)info.canvas_width;
    a.height = (int)info.canvas_height;
    a.loopCount = (int)info.loop_count;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp))
            break;
        Frame f;
        f.end = timestamp;
        for (size_t i = 0; i < (size_t)a.width * (size_t)a.height; ++i) {
            const uint8_t* p = rgba + 4 * i;
            EXPECT_EQ(p[3], 255) << "a frame's pixel is not opaque";
            f.pixels.push_back((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
        }
        a.frames.push_back(std::move(f));
    }
    WebPAnimDecoderDelete(decoder);
    return a;
}

// Each side shrunk `scale` times, a pixel the top left one of its block.
std::vector<uint32_t> Shrink(const e2e::Picture& p, int scale) {
    std::vector<uint32_t> out;
    for (int y = 0; y + scale <= p.height; y += scale)
        for (int x = 0; x + scale <= p.width; x += scale)
            out.push_back(p.At(x, y));
    return out;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

const char* kSandOverTheDesktop = "[ScreenSaver.Orv Grainfall]\n"
                                  "Density1=25\nDensity2=10\nDensity3=0\nDensity4=0\n"
                                  "EraseBackground=0\n";

struct ScaleCase {
    int scale;
    int fps;
};

class RecordedRun : public ::testing::TestWithParam<ScaleCase> {};

// Two recordings of one scripted run are the same file; its frames are the run's, one per
// sample where the screen changed, and the last is the screen of the run's final screenshot.
TEST_P(RecordedRun, IsTheSameFileTwiceAndEndsWithTheFinalScreen) {
    const ScaleCase c = GetParam();
    e2e::SaverRun run;
    run.WriteControlIni(kSandOverTheDesktop);
    const std::string script = "at 1500 screenshot final.png\n";
    std::vector<std::string> options = {"--size",         "320x240",
                                        "--record-fps",   std::to_string(c.fps),
                                        "--record-scale", std::to_string(c.scale)};
    std::vector<std::string> first = options, second = options;
    first.insert(first.end(), {"--record", run.Path("first.webp")});
    second.insert(second.end(), {"--record", run.Path("second.webp")});
    e2e::RunResult a = run.Run(script, first, {"/s"});
    EXPECT_EQ(a.exitCode, 3) << a.output;
    e2e::RunResult b = run.Run(script, second, {"/s"});
    EXPECT_EQ(b.exitCode, 3) << b.output;
    const std::string bytes = ReadFile(run.Path("first.webp"));
    ASSERT_FALSE(bytes.empty()) << a.output;
    EXPECT_TRUE(bytes == ReadFile(run.Path("second.webp"))) << "two recordings of a run differ";

    Animation anim = Decode(run.Path("first.webp"));
    EXPECT_EQ(anim.width, 320 / c.scale);
    EXPECT_EQ(anim.height, 240 / c.scale);
    EXPECT_EQ(anim.loopCount, 0);
    // Samples every period from 0 to 1500 ms, each a frame unless the screen stayed as it was
    // (the sand moves every 25 ms, so most of them are); the last lasts until the run's end, and
    // at least one period.
    const int period = 1000 / c.fps;
    const int samples = 1500 / period + 1;
    ASSERT_GE((int)anim.frames.size(), samples / 2);
    ASSERT_LE((int)anim.frames.size(), samples);
    const int lastStart = anim.frames.size() > 1 ? anim.frames[anim.frames.size() - 2].end : 0;
    EXPECT_EQ(anim.frames.back().end, std::max(1500, lastStart + period));
    for (size_t i = 0; i < anim.frames.size(); ++i) {
        EXPECT_EQ(anim.frames[i].end % period, 0) << "frame " << i << " ends between samples";
        if (i > 0) {
            EXPECT_GT(anim.frames[i].end, anim.frames[i - 1].end);
            EXPECT_NE(anim.frames[i].pixels, anim.frames[i - 1].pixels)
                << "frame " << i << " repeats the one before it";
        }
    }
    e2e::Picture final = e2e::ReadPng(run.Path("final.png"));
    ASSERT_TRUE(final.Valid());
    EXPECT_TRUE(anim.frames.back().pixels == Shrink(final, c.scale))
        << "the last frame is not the screen of the final screenshot";
    EXPECT_FALSE(anim.frames.front().pixels == anim.frames.back().pixels);
}

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << "scale " << c.scale << ", " << c.fps << " fps";
}

INSTANTIATE_TEST_SUITE_P(Scales, RecordedRun,
                         ::testing::Values(ScaleCase{1, 20}, ScaleCase{3, 8}, ScaleCase{2, 40}));

// A screen that does not change is one frame, however long the run.
TEST(RecordedStillScreen, IsOneFrame) {
    e2e::SaverRun run;
    run.WriteControlIni("[ScreenSaver.Orv Grainfall]\n"
                        "Density1=0\nDensity2=0\nDensity3=0\nDensity4=0\nEraseBackground=1\n");
    e2e::RunResult result =
        run.Run("at 4000 screenshot final.png\n",
                {"--size", "160x120", "--record", run.Path("still.webp")}, {"/s"});
    EXPECT_EQ(result.exitCode, 3) << result.output;
    Animation anim = Decode(run.Path("still.webp"));
    ASSERT_EQ(anim.frames.size(), 1u) << result.output;
    e2e::Picture final = e2e::ReadPng(run.Path("final.png"));
    ASSERT_TRUE(final.Valid());
    EXPECT_TRUE(anim.frames[0].pixels == final.pixels);
}

struct KillCase {
    int signal;
    bool fileLeft; // a whole recording is put in place
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << strsignal(c.signal);
}

class KilledRecording : public ::testing::TestWithParam<KillCase> {};

// A signal the program can take ends the run as its end does, with the recording whole and in
// place; SIGKILL leaves nothing at all: no file, no hidden temporary one.
TEST_P(KilledRecording, LeavesAWholeFileOrNothing) {
    const KillCase c = GetParam();
    e2e::SaverRun run;
    run.WriteControlIni(kSandOverTheDesktop);
    const std::string out = run.Path("out");
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    // Virtual time runs far faster than real time, but not a whole hour in under a second.
    int pid = run.Start("long.script", "at 3600000 quit\n",
                        {"--size", "320x240", "--record", out + "/rec.webp"}, {"/s"}, "log");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the run ended before the signal";
    kill(pid, c.signal);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string log = ReadFile(run.Path("log"));
    if (c.fileLeft) {
        ASSERT_TRUE(WIFEXITED(status)) << log;
        EXPECT_EQ(WEXITSTATUS(status), 3) << log;
        EXPECT_EQ(Entries(out), std::vector<std::string>{"rec.webp"});
        EXPECT_GT(Decode(out + "/rec.webp").frames.size(), 2u);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(Entries(out), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledRecording,
                         ::testing::Values(KillCase{SIGKILL, false}, KillCase{SIGTERM, true},
                                           KillCase{SIGINT, true}));

// A file of that name is replaced by the recording, at once and with nothing left beside it.
TEST(RecordedRunFile, ReplacesAFileOfThatName) {
    e2e::SaverRun run;
    const std::string out = run.Path("out");
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    std::ofstream(out + "/rec.webp") << "an older file";
    e2e::RunResult result =
        run.Run("at 500 quit\n", {"--size", "160x120", "--record", out + "/rec.webp"}, {"/s"});
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_EQ(Entries(out), std::vector<std::string>{"rec.webp"});
    EXPECT_GT(Decode(out + "/rec.webp").frames.size(), 2u) << result.output;
}

// A place where the file cannot be made is refused in one line before the run starts.
TEST(RecordRefused, AnUnwritablePlace) {
    e2e::SaverRun run;
    std::ofstream(run.Path("plain.txt")) << "x";
    ASSERT_EQ(mkdir(run.Path("folder").c_str(), 0755), 0);
    const std::string places[] = {run.Path("missing/rec.webp"), run.Path("folder"),
                                  run.Path("plain.txt/rec.webp"), "/proc/rec.webp"};
    for (const std::string& place : places) {
        e2e::RunResult result = run.Run("at 100 screenshot ran.png\n", {"--record", place}, {"/s"});
        EXPECT_EQ(result.exitCode, 2) << place << ": " << result.output;
        EXPECT_EQ(result.output.rfind("orvfal: --record: ", 0), 0u) << result.output;
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
        EXPECT_NE(access(run.Path("ran.png").c_str(), F_OK), 0) << place << ": the run started";
    }
    EXPECT_EQ(Entries(run.Path("folder")), std::vector<std::string>{});
}

} // namespace

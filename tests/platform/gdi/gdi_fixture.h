// A fresh GDI on a small black screen for every test.
#pragma once

#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"
#include "win16/gdi.h"
#include "win16/types.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {

class GdiTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 12;

    void SetUp() override { InitScreen(kWidth, kHeight); }
    Platform platform;

    // 0x00RRGGBB as the frame buffer holds it.
    static uint32_t At(int x, int y) {
        const FrameBuffer& f = ScreenFrame();
        return f.pixels[y * f.stride + x];
    }
    static void Put(int x, int y, uint32_t rgb) {
        FrameBuffer& f = ScreenFrame();
        f.pixels[y * f.stride + x] = rgb;
    }
    // Every screen pixel that is not `rgb`, as (x, y) pairs.
    static std::vector<std::pair<int, int>> PixelsNot(uint32_t rgb) {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) != rgb)
                    out.push_back({x, y});
        return out;
    }
    // Every single pixel the damage holds, in groups and rewritten alike.
    static std::vector<Point16> DamagePoints() {
        const Damage& d = ScreenDamage();
        std::vector<Point16> out(d.rewritten);
        for (size_t g = 0; g < d.groupCount; ++g)
            out.insert(out.end(), d.groups[g].points.begin(), d.groups[g].points.end());
        return out;
    }
    static HDC WholeScreenDC() { return CreateScreenDC(0, 0, {{0, 0, kWidth, kHeight}}); }

    // A memory DC holding a new bitmap compatible with the screen (colour) of w x h.
    struct MemoryDC {
        HDC dc = 0;
        HBITMAP bitmap = 0;
        HGDIOBJ displaced = 0;
    };
    static MemoryDC MakeColorMemoryDC(int16_t w, int16_t h) {
        MemoryDC m;
        HDC screen = WholeScreenDC();
        m.dc = CreateCompatibleDC(screen);
        m.bitmap = CreateCompatibleBitmap(screen, w, h);
        m.displaced = SelectObject(m.dc, m.bitmap);
        DeleteScreenDC(screen);
        return m;
    }
};

} // namespace platform

// A fresh GDI on a screen large enough for a few lines of text, with the fonts text tests use.
#pragma once

#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"
#include "win16/gdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {

class TextTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 80;
    static constexpr uint32_t kPaper = 0x00C0C0C0; // what the screen holds before drawing

    void SetUp() override {
        InitScreen(kWidth, kHeight);
        FrameBuffer& f = ScreenFrame();
        std::fill_n(f.pixels, (size_t)f.stride * f.height, kPaper);
        dc = CreateScreenDC(0, 0, {{0, 0, kWidth, kHeight}});
    }

    // The templates' font: "MS Sans Serif" at 8 points on a 96-dpi screen.
    static HFONT DialogFont(int16_t weight = FW_NORMAL) {
        return CreateFont(-11, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    }

    static uint32_t At(int x, int y) {
        const FrameBuffer& f = ScreenFrame();
        return f.pixels[y * f.stride + x];
    }

    // The smallest rectangle holding every screen pixel that is not `rgb`; empty when none.
    static DamageRect BoundsNot(uint32_t rgb) {
        DamageRect box{kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) != rgb) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box.right == 0 ? DamageRect{0, 0, 0, 0} : box;
    }

    static int Count(uint32_t rgb, const DamageRect& in = {0, 0, kWidth, kHeight}) {
        int n = 0;
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x)
                n += At(x, y) == rgb;
        return n;
    }

    static int Width(HDC hdc, const char* text) {
        return LOWORD(GetTextExtent(hdc, text, (int16_t)std::strlen(text)));
    }

    static int LineHeight(HDC hdc) {
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(hdc, &tm));
        return tm.tmHeight;
    }

    Platform platform;
    HDC dc = 0;
};

} // namespace platform

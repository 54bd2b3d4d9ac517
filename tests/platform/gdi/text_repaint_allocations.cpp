// Painting text again allocates nothing: every glyph is rendered once per face and size, and
// DrawText's line buffers are kept. Its own binary, since it replaces operator new to count.
#include "tests/platform/gdi/text_fixture.h"

#include <cstdlib>
#include <new>

namespace {
size_t gAllocations = 0;
}

void* operator new(size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace platform {
namespace {

constexpr const char* kParagraph =
    "Choose how the sand looks:\nits &density, its speed and its colour, for each of the four "
    "sands, and whether the background is erased first.\tA && B.";

void Paint(HDC dc, HFONT font) {
    SelectObject(dc, font);
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 4, 4, "Narrow Sources", 14);
    RECT label{4, 20, 120, 34};
    DrawText(dc, "Set &Password...", -1, &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    RECT box{4, 36, 200, 80};
    DrawText(dc, kParagraph, -1, &box, DT_WORDBREAK | DT_EXPANDTABS);
    RECT calc = box;
    DrawText(dc, kParagraph, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    RECT clip{0, 0, 50, 10};
    ExtTextOut(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &clip, "Speed", 5, nullptr);
    GetTextExtent(dc, "Wide Sources", 12);
}

TEST_F(TextTest, RepaintingTextAllocatesNothing) {
    HFONT fonts[] = {DialogFont(), DialogFont(FW_BOLD), (HFONT)GetStockObject(SYSTEM_FONT)};
    for (HFONT font : fonts)
        Paint(dc, font); // the first paint renders the glyphs and sizes the buffers
    ClearScreenDamage();
    size_t before = gAllocations;
    for (int i = 0; i < 10; ++i) {
        for (HFONT font : fonts)
            Paint(dc, font);
        ClearScreenDamage(); // as each present does
    }
    size_t during = gAllocations - before;
    EXPECT_EQ(during, 0u);
}

// The counter counts: the first paint of a new size renders glyphs, which allocates.
TEST_F(TextTest, TheFirstPaintOfASizeAllocates) {
    HFONT font = CreateFont(-29, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tms Rmn");
    size_t before = gAllocations;
    Paint(dc, font);
    EXPECT_GT(gAllocations - before, 0u);
}

} // namespace
} // namespace platform

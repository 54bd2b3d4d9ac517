// The system's stock icons (IDI_*), drawn here: the platform ships no picture files of its own.
#include "platform/kernel/resources.h"

namespace platform {
namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kYellow = 0xFFFF00,
                   kBlue = 0x0000FF, kGray = 0x808080, kNavy = 0x000080;

class Canvas {
  public:
    Canvas() {
        image_.width = image_.height = 32;
        image_.bitCount = 4;
        image_.colors.assign(32 * 32, kBlack);
        image_.mask.assign(32 * 32, 1);
    }
    void Set(int x, int y, uint32_t color) {
        if (x < 0 || y < 0 || x >= 32 || y >= 32)
            return;
        image_.colors[y * 32 + x] = color;
        image_.mask[y * 32 + x] = 0;
    }
    void Disc(double cx, double cy, double r, uint32_t color) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r)
                    Set(x, y, color);
    }
    void Box(int x0, int y0, int x1, int y1, uint32_t color) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Set(x, y, color);
    }
    IconPicture Finish() {
        IconPicture p;
        IconImage mono = image_;
        mono.bitCount = 1;
        for (uint32_t& c : mono.colors) {
            uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
            c = (r * 30 + g * 59 + b * 11) / 100 >= 100 ? kWhite : kBlack;
        }
        p.images.push_back(image_);
        p.images.push_back(mono);
        return p;
    }

  private:
    IconImage image_;
};

} // namespace

bool IsStockIcon(uint16_t id) {
    return id >= 32512 && id <= 32516;
}

IconPicture DrawStockIcon(uint16_t id) {
    Canvas c;
    switch (id) {
    case 32513: // IDI_HAND: a red disc with a white cross
        c.Disc(16, 16, 15, kBlack);
        c.Disc(16, 16, 13.5, kRed);
        for (int i = 9; i <= 22; ++i) {
            c.Box(i - 1, i - 1, i + 1, i + 1, kWhite);
            c.Box(i - 1, 30 - i, i + 1, 32 - i, kWhite);
        }
        break;
    case 32515: // IDI_EXCLAMATION: a yellow disc with a black "!"
        c.Disc(16, 16, 15, kBlack);
        c.Disc(16, 16, 13.5, kYellow);
        c.Box(14, 6, 17, 19, kBlack);
        c.Box(14, 22, 17, 25, kBlack);
        break;
    case 32514: // IDI_QUESTION: a white disc with a blue hook and dot
        c.Disc(16, 16, 15, kBlack);
        c.Disc(16, 16, 13.5, kWhite);
        c.Box(11, 6, 20, 8, kBlue);
        c.Box(18, 8, 20, 13, kBlue);
        c.Box(14, 13, 20, 15, kBlue);
        c.Box(14, 15, 16, 19, kBlue);
        c.Box(14, 22, 16, 24, kBlue);
        break;
    case 32516: // IDI_ASTERISK: a blue disc with a white "i"
        c.Disc(16, 16, 15, kBlack);
        c.Disc(16, 16, 13.5, kBlue);
        c.Box(14, 6, 17, 9, kWhite);
        c.Box(14, 12, 17, 25, kWhite);
        break;
    default: // IDI_APPLICATION: a window with a title bar
        c.Box(2, 4, 29, 27, kBlack);
        c.Box(3, 5, 28, 26, kWhite);
        c.Box(3, 5, 28, 9, kNavy);
        c.Box(4, 6, 6, 8, kGray);
        break;
    }
    return c.Finish();
}

} // namespace platform

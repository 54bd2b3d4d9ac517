// Area operations: PatBlt, BitBlt and FillRect.
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/raster_ops.h"
#include "platform/gdi/screen.h"
#include "win16/gdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

// The pattern of dc's brush; false for the hollow brush (which paints nothing).
bool DcPattern(const DeviceContextObject& dc, uint32_t* pattern) {
    const BrushObject* brush = Lookup<BrushObject>(dc.brush);
    if (brush == nullptr || brush->hollow)
        return false;
    *pattern = DevicePixel(dc, brush->color);
    return true;
}

// Negative extents name the rectangle on the other side of the corner.
DamageRect DeviceRect(const DeviceContextObject& dc, int x, int y, int w, int h) {
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    int left = x + dc.originX;
    int top = y + dc.originY;
    return DamageRect{left, top, left + w, top + h};
}

bool Overlap(const DamageRect& a, const DamageRect& b) {
    return !RectEmpty(IntersectRects(a, b));
}

// Source pixels as the destination's format wants them. Rows are read from `base` with
// `stride`; when the formats match and no copy is needed the row is used in place.
struct SourceReader {
    const uint32_t* base;
    int stride;
    enum class Convert { None, ToMono, ToColor } convert;
    uint32_t srcBackground;    // ToMono
    uint32_t text, background; // ToColor
    std::vector<uint32_t>& row;

    const uint32_t* Row(int x, int y, int n) {
        const uint32_t* p = base + (size_t)y * stride + x;
        switch (convert) {
        case Convert::None: return p;
        case Convert::ToMono: ColorRowToMono(p, row.data(), n, srcBackground); return row.data();
        case Convert::ToColor:
            MonoRowToColor(p, row.data(), n, text, background);
            return row.data();
        }
        return p;
    }
};

std::vector<uint32_t>& RowScratch() {
    static std::vector<uint32_t> row;
    return row;
}

std::vector<uint32_t>& OverlapScratch() {
    static std::vector<uint32_t> copy;
    return copy;
}

// A 1x1 BitBlt (restoring one pixel from a snapshot), without the row machinery.
BOOL BlitOnePixel(const DeviceContextObject& dst, const DeviceContextObject& src, int x, int y,
                  int sx, int sy, uint8_t t, uint32_t pattern) {
    if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height || !InClip(dst, x, y))
        return TRUE;
    uint32_t s = src.pixels[(size_t)sy * src.stride + sx];
    if (dst.mono && !src.mono)
        s = s == ColorRefToPixel(src.bkColor) ? kWhitePixel : 0;
    else if (!dst.mono && src.mono)
        s = s ? ColorRefToPixel(dst.bkColor) : ColorRefToPixel(dst.textColor);
    uint32_t index = (uint32_t)y * (uint32_t)dst.stride + (uint32_t)x;
    if (t == 0xCC)
        dst.pixels[index] = s;
    else
        RopRow(t, dst.pixels + index, &s, pattern, 1);
    MarkDrawn(dst, DamageRect{x, y, x + 1, y + 1});
    return TRUE;
}

} // namespace

namespace {

// Everything but the one-pixel black or white fill on the screen; out of line, so that the
// sand's restores do not pay for the registers it needs.
[[gnu::noinline]] BOOL PatBltArea(HDC hdc, int16_t nLeftRect, int16_t nTopRect, int16_t nwidth,
                                  int16_t nheight, uint8_t t) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (RopUsesSource(t))
        return FALSE;
    uint32_t pattern = 0;
    if (RopUsesPattern(t) && !DcPattern(*dc, &pattern))
        return TRUE;
    // A one-pixel pattern fill on the screen.
    if (nwidth == 1 && nheight == 1 && dc->screen && t == 0xF0) {
        int x = nLeftRect + dc->originX, y = nTopRect + dc->originY;
        if (InClip(*dc, x, y))
            CurrentScreen().Fill(x, y, pattern & kWhitePixel);
        return TRUE;
    }
    DamageRect r = DeviceRect(*dc, nLeftRect, nTopRect, nwidth, nheight);
    ForEachClipPiece(*dc, r, [&](const DamageRect& piece) {
        int n = piece.right - piece.left;
        for (int y = piece.top; y < piece.bottom; ++y)
            RopRow(t, dc->pixels + (size_t)y * dc->stride + piece.left, nullptr, pattern, n);
        MarkDrawn(*dc, piece);
    });
    return TRUE;
}

} // namespace

BOOL WINAPI PatBlt(HDC hdc, int16_t nLeftRect, int16_t nTopRect, int16_t nwidth, int16_t nheight,
                   DWORD fdwRop) {
    DeviceContextObject* dc = LookupUnflushed<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return FALSE;
    const uint8_t t = RopIndex(fdwRop);
    // Black or white on one pixel of the screen (restoring one pixel: the sand's other hot
    // path) needs neither brush nor source.
    if (nwidth == 1 && nheight == 1 && dc->screen && (t == 0x00 || t == 0xFF)) {
        int x = nLeftRect + dc->originX, y = nTopRect + dc->originY;
        if (InClip(*dc, x, y))
            CurrentScreen().Fill(x, y, t == 0x00 ? 0u : kWhitePixel);
        return TRUE;
    }
    return PatBltArea(hdc, nLeftRect, nTopRect, nwidth, nheight, t);
}

namespace {

// Everything but the one-pixel copy from a bitmap to the screen; out of line, so that the
// sand's restores do not pay for the registers it needs.
[[gnu::noinline]] BOOL BlitArea(HDC hdcDest, int16_t nXDest, int16_t nYDest, int16_t nWidth,
                                int16_t nHeight, HDC hdcSrc, int16_t nXSrc, int16_t nYSrc,
                                DWORD dwRop) {
    DeviceContextObject* dst = LookupUnflushed<DeviceContextObject>(hdcDest);
    if (dst == nullptr)
        return FALSE;
    uint8_t t = RopIndex(dwRop);
    if (!RopUsesSource(t))
        return PatBlt(hdcDest, nXDest, nYDest, nWidth, nHeight, dwRop);
    DeviceContextObject* src = LookupUnflushed<DeviceContextObject>(hdcSrc);
    if (src == nullptr)
        return FALSE;
    if (nWidth <= 0 || nHeight <= 0)
        return TRUE;
    // The surfaces themselves are read and written: looked up again, the queue written.
    dst = Lookup<DeviceContextObject>(hdcDest);
    src = Lookup<DeviceContextObject>(hdcSrc);
    uint32_t pattern = 0;
    if (RopUsesPattern(t) && !DcPattern(*dst, &pattern))
        return TRUE;

    int sx = nXSrc + src->originX, sy = nYSrc + src->originY;
    if (nWidth == 1 && nHeight == 1)
        return BlitOnePixel(*dst, *src, nXDest + dst->originX, nYDest + dst->originY, sx, sy, t,
                            pattern);
    DamageRect from = IntersectRects(DamageRect{sx, sy, sx + nWidth, sy + nHeight},
                                     DamageRect{0, 0, src->width, src->height});
    if (RectEmpty(from) || src->pixels == nullptr)
        return TRUE;
    int dx = nXDest + dst->originX - sx, dy = nYDest + dst->originY - sy; // source -> dest
    DamageRect to{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};

    SourceReader reader{src->pixels, src->stride, SourceReader::Convert::None, 0, 0,
                        0,           RowScratch()};
    if (dst->mono && !src->mono) {
        reader.convert = SourceReader::Convert::ToMono;
        reader.srcBackground = ColorRefToPixel(src->bkColor);
    } else if (!dst->mono && src->mono) {
        reader.convert = SourceReader::Convert::ToColor;
        reader.text = ColorRefToPixel(dst->textColor);
        reader.background = ColorRefToPixel(dst->bkColor);
    }
    if (reader.convert != SourceReader::Convert::None && reader.row.size() < (size_t)nWidth)
        reader.row.resize(nWidth);

    // Copying within one surface onto an overlapping area: read from a copy of the source.
    int fromLeft = 0, fromTop = 0;
    if (src->pixels == dst->pixels && Overlap(from, to)) {
        std::vector<uint32_t>& copy = OverlapScratch();
        int w = from.right - from.left;
        copy.resize((size_t)w * (from.bottom - from.top));
        for (int y = from.top; y < from.bottom; ++y)
            std::memcpy(&copy[(size_t)(y - from.top) * w],
                        src->pixels + (size_t)y * src->stride + from.left, sizeof(uint32_t) * w);
        reader.base = copy.data();
        reader.stride = w;
        fromLeft = from.left;
        fromTop = from.top;
    }

    ForEachClipPiece(*dst, to, [&](const DamageRect& piece) {
        int n = piece.right - piece.left;
        for (int y = piece.top; y < piece.bottom; ++y) {
            const uint32_t* row = reader.Row(piece.left - dx - fromLeft, y - dy - fromTop, n);
            RopRow(t, dst->pixels + (size_t)y * dst->stride + piece.left, row, pattern, n);
        }
        MarkDrawn(*dst, piece);
    });
    return TRUE;
}

} // namespace

// The source is read from its whole surface, whatever its clip: a window DC copies what the
// screen shows there, covered parts included. Where the source rectangle leaves its surface,
// the destination is left as it was.
BOOL WINAPI BitBlt(HDC hdcDest, int16_t nXDest, int16_t nYDest, int16_t nWidth, int16_t nHeight,
                   HDC hdcSrc, int16_t nXSrc, int16_t nYSrc, DWORD dwRop) {
    // Restoring one pixel from a snapshot (the sand's restores over a picture) needs nothing
    // but the two DCs.
    if (nWidth == 1 && nHeight == 1 && RopIndex(dwRop) == 0xCC) {
        const DeviceContextObject* dst = LookupUnflushed<DeviceContextObject>(hdcDest);
        const DeviceContextObject* src = LookupUnflushed<DeviceContextObject>(hdcSrc);
        if (dst != nullptr && src != nullptr && dst->screen && !src->screen && !src->mono) {
            int x = nXDest + dst->originX, y = nYDest + dst->originY;
            int sx = nXSrc + src->originX, sy = nYSrc + src->originY;
            if (sx >= 0 && sy >= 0 && sx < src->width && sy < src->height && InClip(*dst, x, y))
                CurrentScreen().Copy(x, y, src->bitmap, sx, sy);
            return TRUE;
        }
    }
    return BlitArea(hdcDest, nXDest, nYDest, nWidth, nHeight, hdcSrc, nXSrc, nYSrc, dwRop);
}

// The brush is used as it is, without being selected; a hollow brush paints nothing.
int16_t WINAPI FillRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    BrushObject* brush = Lookup<BrushObject>(hbr);
    if (dc == nullptr || lprc == nullptr || brush == nullptr)
        return 0;
    if (brush->hollow)
        return 1;
    int left = lprc->left + dc->originX, top = lprc->top + dc->originY;
    int right = lprc->right + dc->originX, bottom = lprc->bottom + dc->originY;
    FillDeviceRect(*dc, DamageRect{left, top, right, bottom}, DevicePixel(*dc, brush->color));
    return 1;
}

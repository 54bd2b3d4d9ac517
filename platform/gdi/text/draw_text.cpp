// DrawText: lines, word wrap, mnemonic prefixes, tabs, alignment and DT_CALCRECT.
//
// The text is taken a paragraph (up to a line break) at a time: its prefixes are resolved into
// the characters shown, each marked when it is a mnemonic; the shown characters are then cut
// into lines at blanks (a word wider than the rectangle stays whole and sticks out, as on the
// platform) and drawn line by line. The buffers grow to the longest paragraph seen
// and are kept, so repainting the same text allocates nothing.
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/text/font_objects.h"
#include "platform/gdi/text/glyph_painter.h"
#include "win16/gdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

constexpr int kDefaultTabChars = 8;

// Kinds of shown characters.
constexpr uint8_t kPlain = 0;
constexpr uint8_t kMnemonic = 1; // underlined
constexpr uint8_t kTab = 2;      // an expanded tab: shown as a blank up to the next stop

struct Paragraph {
    std::vector<uint8_t> shown;
    std::vector<uint8_t> kind;    // what each shown character is besides its picture
    std::vector<int16_t> advance; // of the line being laid out
    int n = 0;

    void Reserve(int length) {
        if ((int)shown.size() < length) {
            shown.resize(length);
            kind.resize(length);
            advance.resize(length);
        }
    }
};

// Room for the line being laid out, kept between calls so that a repaint allocates nothing;
// the process's, as it holds nothing from one call to the next.
Paragraph& Scratch() {
    static Paragraph p;
    return p;
}

bool IsBreak(uint8_t c) {
    return c == '\n' || c == '\r';
}

bool IsBlank(uint8_t c) {
    return c == ' ' || c == '\t';
}

struct Layout {
    SizedFont& font;
    const LOGFONT& logfont; // for its underline and strike-out
    UINT format;
    int tabStop;   // pixels between tab stops; 0: tabs are characters
    int wrapWidth; // DT_WORDBREAK: the rectangle's width
    bool wrap;
    bool prefix;

    // The shown characters of text[0..n) into p; "&x" marks x, "&&" shows "&", a last lone "&"
    // shows nothing. Expanded tabs become blanks that know they are tabs.
    void Resolve(const uint8_t* text, int n, Paragraph& p) const {
        p.Reserve(n);
        p.n = 0;
        for (int i = 0; i < n; ++i) {
            uint8_t c = text[i];
            uint8_t kind = kPlain;
            if (prefix && c == '&') {
                if (i + 1 >= n)
                    break;
                c = text[++i];
                kind = c != '&' ? kMnemonic : kPlain;
            }
            if (tabStop > 0 && c == '\t') {
                c = ' ';
                kind = kTab;
            }
            p.shown[p.n] = c;
            p.kind[p.n] = kind;
            p.n++;
        }
    }

    int Advance(const Paragraph& p, int i, int penOffset) const {
        if (p.kind[i] == kTab)
            return tabStop - penOffset % tabStop;
        return GlyphOf(font, p.shown[i]).advance;
    }

    // Where the line starting at `start` ends (exclusive) and where the next one begins.
    void BreakLine(const Paragraph& p, int start, int* end, int* next) const {
        int width = 0, lastBreak = -1;
        for (int j = start; j < p.n; ++j) {
            bool blank = IsBlank(p.shown[j]);
            int a = Advance(p, j, width);
            if (wrap && !blank && width + a > wrapWidth && j > start) {
                // A word wider than the line is not cut: it runs on to its end.
                if (lastBreak <= start) {
                    lastBreak = j;
                    while (lastBreak < p.n && !IsBlank(p.shown[lastBreak]))
                        ++lastBreak;
                }
                *end = lastBreak;
                int k = lastBreak;
                while (k < p.n && IsBlank(p.shown[k]))
                    ++k;
                *next = k;
                return;
            }
            if (blank && j > start && !IsBlank(p.shown[j - 1]))
                lastBreak = j;
            width += a;
        }
        *end = *next = p.n;
    }

    // Fills p.advance for [start, end) and returns the width, trailing blanks left out.
    int Measure(Paragraph& p, int start, int end) const {
        int width = 0, inked = 0;
        for (int j = start; j < end; ++j) {
            p.advance[j] = (int16_t)Advance(p, j, width);
            width += p.advance[j];
            if (!IsBlank(p.shown[j]))
                inked = width;
        }
        return inked;
    }
};

struct Drawing {
    GlyphPainter* painter = nullptr; // null: measure only
    uint32_t background = 0;
    bool opaque = false;
    RECT rect{};
    int originX = 0;
    int originY = 0;
    int lineHeight = 0;
    int y = 0; // logical top of the next line
    int widest = 0;
};

void DrawLine(const Layout& layout, Paragraph& p, int start, int end, Drawing& d) {
    int width = layout.Measure(p, start, end);
    d.widest = std::max(d.widest, width);
    if (d.painter != nullptr) {
        int x = d.rect.left;
        if (layout.format & DT_CENTER)
            x = d.rect.left + (d.rect.right - d.rect.left - width) / 2;
        else if (layout.format & DT_RIGHT)
            x = d.rect.right - width;
        int dx = x + d.originX, dy = d.y + d.originY;
        if (d.opaque)
            d.painter->Fill(DamageRect{dx, dy, dx + width, dy + layout.font.Height()},
                            d.background);
        d.painter->Run(dx, dy, p.shown.data() + start, end - start, p.advance.data() + start);
        d.painter->Decorations(layout.logfont, dx, dy, width);
        int pen = dx;
        for (int j = start; j < end; ++j) {
            if (p.kind[j] == kMnemonic) {
                const Glyph& g = GlyphOf(layout.font, p.shown[j]);
                d.painter->Line(pen + g.left, pen + g.left + g.width, dy + layout.font.ascent + 1);
            }
            pen += p.advance[j];
        }
    }
    d.y += d.lineHeight;
}

// Lays out (and, with a painter, draws) text[0..n); returns the number of lines.
int LayOut(const Layout& layout, const uint8_t* text, int n, Drawing& d) {
    Paragraph& p = Scratch();
    int lines = 0;
    bool single = layout.format & DT_SINGLELINE;
    int i = 0;
    do {
        int stop = i;
        while (stop < n && (single || !IsBreak(text[stop])))
            ++stop;
        layout.Resolve(text + i, stop - i, p);
        int start = 0;
        do {
            int end = 0, next = 0;
            layout.BreakLine(p, start, &end, &next);
            DrawLine(layout, p, start, end, d);
            ++lines;
            start = next;
        } while (start < p.n);
        i = stop;
        if (i < n && text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        if (i < n)
            ++i; // the line break itself
    } while (i < n);
    return lines;
}

} // namespace

int16_t WINAPI DrawText(HDC hdc, LPCSTR lpsz, int16_t cb, RECT FAR* lprc, UINT fuFormat) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr || lprc == nullptr || lpsz == nullptr)
        return 0;
    int tabChars = kDefaultTabChars;
    if (fuFormat & DT_TABSTOP) {
        // The high byte is the tab size then, and the flags that live there do not apply.
        tabChars = (fuFormat >> 8) & 0xFF;
        fuFormat &= 0x00FF;
    }
    SizedFont* font = (fuFormat & DT_INTERNAL) ? SystemFontFace() : FontOfDC(*dc);
    if (font == nullptr)
        return 0;
    int n = cb < 0 ? (int)std::strlen(lpsz) : cb;
    const auto* text = reinterpret_cast<const uint8_t*>(lpsz);
    const LOGFONT& logfont = (fuFormat & DT_INTERNAL)
                                 ? Lookup<FontObject>(Table().stock[SYSTEM_FONT])->logfont
                                 : FontObjectOfDC(*dc)->logfont;
    Layout layout{*font,
                  logfont,
                  fuFormat,
                  (fuFormat & DT_EXPANDTABS) ? tabChars * font->aveCharWidth : 0,
                  lprc->right - lprc->left,
                  (fuFormat & DT_WORDBREAK) && !(fuFormat & DT_SINGLELINE),
                  !(fuFormat & DT_NOPREFIX)};

    Drawing d;
    d.rect = *lprc;
    d.originX = dc->originX;
    d.originY = dc->originY;
    d.lineHeight = font->Height();
    d.y = lprc->top;
    int lines = 1;
    if (fuFormat & DT_CALCRECT) {
        lines = LayOut(layout, text, n, d);
        lprc->right = (int16_t)(lprc->left + d.widest);
        lprc->bottom = (int16_t)(lprc->top + lines * d.lineHeight);
        return (int16_t)(lines * d.lineHeight);
    }

    int offset = 0;
    if (fuFormat & DT_SINGLELINE) {
        if (fuFormat & DT_VCENTER)
            offset = (lprc->bottom - lprc->top - d.lineHeight) / 2;
        else if (fuFormat & DT_BOTTOM)
            offset = lprc->bottom - lprc->top - d.lineHeight;
    }
    d.y += offset;
    DamageRect box{lprc->left + dc->originX, lprc->top + dc->originY, lprc->right + dc->originX,
                   lprc->bottom + dc->originY};
    GlyphPainter painter{*dc, *font, DevicePixel(*dc, dc->textColor),
                         (fuFormat & DT_NOCLIP) ? nullptr : &box};
    d.painter = &painter;
    d.opaque = dc->bkMode == OPAQUE;
    d.background = DevicePixel(*dc, dc->bkColor);
    lines = LayOut(layout, text, n, d);
    return (int16_t)(offset + lines * d.lineHeight);
}

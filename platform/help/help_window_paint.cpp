// Painting the help window: the button bar, the topic's lines and the scroll bar, and the
// fonts and measurements the layout of a topic needs.
#include "platform/help/help_viewer.h"
#include "platform/user/controls/control_look.h"

#include <algorithm>
#include <cstring>

namespace platform::help {
namespace {

// Measures, arranges and draws the help window. ArrangeViewer measures the fonts, places the bar,
// the text area and the scroll bar, and stores the topic's layout in the Viewer; PaintViewer later
// draws from those stored figures, so a change of size, topic or fonts needs ArrangeViewer before
// the next painting. Layout positions count from the top of the topic, and painting shifts them by
// the text area's origin less the scroll position. The topic is drawn before the bar, which covers
// what sticks out above the text area.
constexpr COLORREF kLinkColour = RGB(0, 128, 0); // jumps are green and underlined
constexpr int kBarPadding = 5;
constexpr int kMinimumButtonWidth = 60;
// The letter after & is underlined by DrawText and has to match the key OnSysKeyDown tests: N, S,
// B, T and C.
const char* const kContentsLabel = "Co&ntents";
const char* const kSearchLabel = "&Search";
const char* const kBackLabel = "&Back";
const char* const kHistoryLabel = "His&tory";
const char* const kCloseLabel = "&Close";

// The result indexes fonts, lineHeights and ascents, which have four places each; another style
// would need larger arrays and a longer loop in MeasureFonts.
int Index(TextStyle style) {
    return (int)style;
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    // Insets of a very small button can turn a rectangle inside out; such a one is skipped.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush)
        return;
    FillRect(dc, &r, brush);
    // The brush is made for this one call and has to be deleted here, or each painting would use
    // up more GDI memory.
    DeleteObject(brush);
}

RECT Rect(int left, int top, int right, int bottom) {
    RECT r;
    SetRect(&r, (int16_t)left, (int16_t)top, (int16_t)right, (int16_t)bottom);
    return r;
}

HFONT MakeFont(int pixels, int weight) {
    // A negative height asks for the size of the characters themselves, without the internal
    // leading; a positive one would mean the whole cell.
    return CreateFont((int16_t)-pixels, 0, 0, 0, (int16_t)weight, 0, 0, 0, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      VARIABLE_PITCH | FF_SWISS, "Helv");
}

// Selects the style's font (the DC's own when it could not be made); returns the one before.
HGDIOBJ Select(const Viewer& viewer, HDC dc, TextStyle style) {
    HFONT font = viewer.fonts[Index(style)];
    // A result of 0 tells the caller there is nothing to put back. Otherwise the old font must be
    // selected again, since a font still selected in a DC cannot be deleted properly.
    return font ? SelectObject(dc, font) : 0;
}

int TextWidth(const Viewer& viewer, HDC dc, TextStyle style, std::string_view text) {
    if (text.empty())
        return 0;
    HGDIOBJ old = Select(viewer, dc, style);
    // GetTextExtent packs the width into the low word and the height into the high word. The
    // length is passed because a string_view need not end in a zero.
    int width = LOWORD(GetTextExtent(dc, text.data(), (int16_t)text.size()));
    if (old)
        SelectObject(dc, old);
    return width;
}

void MeasureFonts(Viewer& viewer, HDC dc) {
    for (int i = 0; i < 4; ++i) {
        HGDIOBJ old = Select(viewer, dc, (TextStyle)i);
        TEXTMETRIC tm{};
        if (GetTextMetrics(dc, &tm)) {
            viewer.lineHeights[i] = tm.tmHeight + tm.tmExternalLeading;
            viewer.ascents[i] = tm.tmAscent;
        } else {
            viewer.lineHeights[i] = 16;
            viewer.ascents[i] = 12;
        }
        if (old)
            SelectObject(dc, old);
    }
}

int ButtonWidth(const Viewer& viewer, HDC dc, const char* label) {
    std::string shown;
    // The & marks the underlined letter and is not drawn, so it must not count: a label 24 pixels
    // wide gets the minimum of 60, one of 50 gets 66.
    for (const char* c = label; *c; ++c)
        if (*c != '&')
            shown += *c;
    return std::max(kMinimumButtonWidth, TextWidth(viewer, dc, TextStyle::Body, shown) + 16);
}

void DrawButton(const Viewer& viewer, HDC dc, const RECT& r, const char* label, bool enabled,
                bool pressed) {
    // The frame is a full rectangle with the face laid over it one pixel in; the edges are then
    // drawn on top of the face, so the order matters.
    Fill(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    Fill(dc, Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), GetSysColor(COLOR_BTNFACE));
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
        Fill(dc, Rect(r.left + 1, r.top + 1, r.right - 1, r.top + 2), shadow);
        Fill(dc, Rect(r.left + 1, r.top + 1, r.left + 2, r.bottom - 1), shadow);
    } else {
        // Raised, the button has one light pixel at the top and left and two of shadow at the
        // bottom and right. Pressed, it has shadow at the top and left alone, and its label moves
        // one pixel down and right.
        Fill(dc, Rect(r.left + 1, r.top + 1, r.right - 2, r.top + 2), light);
        Fill(dc, Rect(r.left + 1, r.top + 1, r.left + 2, r.bottom - 2), light);
        Fill(dc, Rect(r.left + 1, r.bottom - 3, r.right - 1, r.bottom - 1), shadow);
        Fill(dc, Rect(r.right - 3, r.top + 1, r.right - 1, r.bottom - 1), shadow);
    }
    RECT inside = r;
    if (pressed)
        OffsetRect(&inside, 1, 1);
    HGDIOBJ old = Select(viewer, dc, TextStyle::Body);
    SetBkMode(dc, TRANSPARENT);
    COLORREF face = GetSysColor(COLOR_BTNFACE), grey = GetSysColor(COLOR_GRAYTEXT);
    // Grey text that would vanish into the face is the button text, greyed out.
    bool dithered = !enabled && grey == face;
    COLORREF ink = enabled || dithered ? GetSysColor(COLOR_BTNTEXT) : grey;
    SetTextColor(dc, ink);
    DrawText(dc, label, -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Comes after DrawText because it works on the label already drawn; the rectangle stays clear
    // of the edges.
    if (dithered)
        controls::GreyOut(dc, Rect(r.left + 2, r.top + 2, r.right - 3, r.bottom - 3), ink, face);
    if (old)
        SelectObject(dc, old);
}

void PaintButtonBar(const Viewer& viewer, HDC dc) {
    const RECT& bar = viewer.buttonBar;
    Fill(dc, Rect(bar.left, bar.top, bar.right, bar.bottom - 1), GetSysColor(COLOR_BTNFACE));
    // The bar's last pixel row is the line that parts it from the text.
    Fill(dc, Rect(bar.left, bar.bottom - 1, bar.right, bar.bottom), GetSysColor(COLOR_WINDOWFRAME));
    // A button looks pressed only while the pointer is on it; pressedButton alone stays set when
    // the pointer slides off.
    bool shown = viewer.buttonShownPressed;
    DrawButton(viewer, dc, viewer.contentsButton, kContentsLabel, true,
               shown && viewer.pressedButton == ViewerButton::Contents);
    DrawButton(viewer, dc, viewer.searchButton, kSearchLabel, true,
               shown && viewer.pressedButton == ViewerButton::Search);
    DrawButton(viewer, dc, viewer.historyButton, kHistoryLabel, true,
               shown && viewer.pressedButton == ViewerButton::History);
    DrawButton(viewer, dc, viewer.backButton, kBackLabel, !viewer.history.empty(),
               shown && viewer.pressedButton == ViewerButton::Back);
    DrawButton(viewer, dc, viewer.closeButton, kCloseLabel, true,
               shown && viewer.pressedButton == ViewerButton::Close);
}

void PaintRun(const Viewer& viewer, HDC dc, const LayoutRun& run, int top) {
    HGDIOBJ old = Select(viewer, dc, run.style);
    bool link = run.style == TextStyle::Link;
    SetTextColor(dc, link ? kLinkColour : GetSysColor(COLOR_WINDOWTEXT));
    int x = viewer.text.left + run.x;
    TextOut(dc, (int16_t)x, (int16_t)top, run.text.data(), (int16_t)run.text.size());
    if (link) {
        // The ascent leads from the top of the line to the baseline, and the underline lies one
        // pixel below: top 40 and ascent 12 give y 53.
        int y = top + viewer.ascents[Index(run.style)] + 1;
        Fill(dc, Rect(x, y, x + run.width, y + 1), kLinkColour);
    }
    if (old)
        SelectObject(dc, old);
}

// Every other pixel of the rectangle's edge, in the text colour.
void DottedFrame(HDC dc, const RECT& r) {
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(dc, (int16_t)x, r.top, ink);
        SetPixel(dc, (int16_t)x, (int16_t)(r.bottom - 1), ink);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, (int16_t)y, ink);
        SetPixel(dc, (int16_t)(r.right - 1), (int16_t)y, ink);
    }
}

void PaintLinkFocus(const Viewer& viewer, HDC dc, int origin) {
    std::vector<LinkStop> stops = LinkStops(viewer.layout);
    if (viewer.focusLink < 0 || viewer.focusLink >= (int)stops.size())
        return;
    // A link broken over lines gets a frame around each of its pieces.
    for (const RunPlace& place : stops[(size_t)viewer.focusLink]) {
        const LayoutLine& line = viewer.layout.lines[place.line];
        const LayoutRun& run = line.runs[place.run];
        int x = viewer.text.left + run.x, top = origin + line.y;
        DottedFrame(dc, Rect(x - 1, top, x + run.width + 1, top + line.height));
    }
}

void PaintTopic(const Viewer& viewer, HDC dc) {
    Fill(dc, viewer.text, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    // Where the top of the layout falls in the client area: a text top of 35 and a position of 120
    // give -85, so a line at 130 is drawn at 45.
    int origin = viewer.text.top - viewer.scrollBar.Position();
    for (const LayoutLine& line : viewer.layout.lines) {
        int top = origin + line.y;
        // Lines wholly out of view are skipped; one partly in view is drawn whole.
        if (top + line.height <= viewer.text.top || top >= viewer.text.bottom)
            continue;
        if (line.bullet) {
            int size = std::max(viewer.lineHeights[Index(TextStyle::Body)] / 4, 3);
            int x = viewer.text.left + viewer.layout.bulletX;
            // Centres the square on the ascent: with a body line height of 16 and an ascent of 12
            // the size is 4, and it starts 5 pixels below the line's top.
            int y = top + (viewer.ascents[Index(TextStyle::Body)] - size) / 2 + 1;
            Fill(dc, Rect(x, y, x + size, y + size), GetSysColor(COLOR_WINDOWTEXT));
        }
        for (const LayoutRun& run : line.runs)
            PaintRun(viewer, dc, run, top);
    }
    // Last, so that the frame lies over the text.
    PaintLinkFocus(viewer, dc, origin);
}

} // namespace

void CreateViewerFonts(Viewer& viewer) {
    viewer.fonts[Index(TextStyle::Body)] = MakeFont(13, FW_NORMAL);
    // The same font as the body; the colour and the underline come from PaintRun.
    viewer.fonts[Index(TextStyle::Link)] = MakeFont(13, FW_NORMAL);
    viewer.fonts[Index(TextStyle::Heading)] = MakeFont(13, FW_BOLD);
    viewer.fonts[Index(TextStyle::Title)] = MakeFont(17, FW_BOLD);
}

void DeleteViewerFonts(Viewer& viewer) {
    for (HFONT& font : viewer.fonts) {
        if (font)
            DeleteObject(font);
        // Cleared, so a second call finds nothing to delete.
        font = 0;
    }
}

void ArrangeViewer(Viewer& viewer) {
    HDC dc = GetDC(viewer.window);
    if (!dc)
        return; // keep the arrangement there is
    // Comes first, as the bar's height, the button widths and the layout all rest on these
    // figures.
    MeasureFonts(viewer, dc);
    RECT client;
    GetClientRect(viewer.window, &client);
    int buttonHeight = viewer.lineHeights[Index(TextStyle::Body)] + 8;
    // With a line height of 16 the buttons are 24 high and the bar is 24 + 10 + 1 = 35, the 1
    // being the line under it.
    int barHeight = buttonHeight + 2 * kBarPadding + 1;
    viewer.buttonBar = Rect(0, 0, client.right, barHeight);
    int x = kBarPadding + 1;
    for (auto [button, label] :
         {std::pair{&viewer.contentsButton, kContentsLabel},
          std::pair{&viewer.searchButton, kSearchLabel}, std::pair{&viewer.backButton, kBackLabel},
          std::pair{&viewer.historyButton, kHistoryLabel},
          std::pair{&viewer.closeButton, kCloseLabel}}) {
        int width = ButtonWidth(viewer, dc, label);
        *button = Rect(x, kBarPadding, x + width, kBarPadding + buttonHeight);
        x += width + kBarPadding;
    }
    int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    int textRight = std::max(client.right - barWidth, 0);
    // A client area lower than the bar leaves an empty text area rather than one of negative
    // height.
    viewer.text = Rect(0, barHeight, textRight, std::max<int>(client.bottom, barHeight));
    viewer.scrollBar.Place(Rect(textRight, barHeight, client.right, viewer.text.bottom));

    const Topic* topic = viewer.document.Find(viewer.topic);
    // Both functions use the DC or the measured heights through references, so LayoutTopic has to
    // finish before ReleaseDC.
    TextMeasure measure{
        [&](TextStyle style, std::string_view text) { return TextWidth(viewer, dc, style, text); },
        [&](TextStyle style) { return viewer.lineHeights[Index(style)]; },
    };
    // The text area starts at 0, so textRight is also the width to break lines at. A topic the
    // document lacks gives an empty layout.
    viewer.layout = topic ? LayoutTopic(*topic, textRight, measure) : TopicLayout();
    ReleaseDC(viewer.window, dc);
    // Needs the height of the new layout; Show sets the scroll position after this.
    viewer.scrollBar.SetRange(viewer.layout.height, viewer.text.bottom - viewer.text.top);
}

void PaintViewer(Viewer& viewer, HDC dc) {
    PaintTopic(viewer, dc);
    PaintButtonBar(viewer, dc);
    viewer.scrollBar.Draw(dc, viewer.pressedPart);
}

} // namespace platform::help

// The non-client area in the look of Windows 3.1: a black outline; a modal (dialog) frame in the
// caption colour or a sizing frame in the border colour; the caption bar with its text centred
// in the active or inactive caption colours; the system-menu box at the caption's left.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/user_state.h"

#include <win16/gdi.h>

namespace platform::user {
namespace {

void Fill(const Region& clip, const DamageRect& r, int colour) {
    for (const DamageRect& part : IntersectRegion(clip, r))
        platform::FillScreenRect(part, SysColorPixel(colour));
}

bool ModalFrame(const Window& w) {
    return (w.exStyle & WS_EX_DLGMODALFRAME) || (w.style & WS_CAPTION) == WS_DLGFRAME;
}

// The box: button face, a bar like a space bar (the key that opens it with Alt), a line
// between it and the caption.
void DrawSystemMenuBox(const Region& clip, const DamageRect& box) {
    Fill(clip, box, COLOR_BTNFACE);
    Fill(clip, {box.right - 1, box.top, box.right, box.bottom}, COLOR_WINDOWFRAME);
    int width = box.right - box.left - 1, height = box.bottom - box.top;
    int barWidth = width * 2 / 3, barLeft = box.left + (width - barWidth) / 2;
    int barTop = box.top + height / 2 - 2;
    DamageRect bar{barLeft, barTop, barLeft + barWidth, barTop + 3};
    Fill(clip, {bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, COLOR_BTNSHADOW);
    Fill(clip, bar, COLOR_WINDOWFRAME);
    Fill(clip, {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1}, COLOR_BTNHIGHLIGHT);
}

void DrawCaptionText(Window& w, const Region& clip, const DamageRect& bar, bool active) {
    if (w.text.empty())
        return;
    HDC dc = platform::CreateScreenDC(0, 0, IntersectRegion(clip, bar));
    if (!dc)
        return;
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT r{(int16_t)bar.left, (int16_t)bar.top, (int16_t)bar.right, (int16_t)bar.bottom};
    DrawText(dc, w.text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    platform::DeleteScreenDC(dc);
}

} // namespace

DamageRect SystemMenuBox(const Window& w) {
    int frame, caption;
    FrameThickness(w.style, w.exStyle, &frame, &caption);
    if (!caption || !(w.style & WS_SYSMENU))
        return {0, 0, 0, 0};
    DamageRect r = WindowScreenRect(w);
    return {r.left + frame, r.top + frame, r.left + frame + caption - 1,
            r.top + frame + caption - 1};
}

void DrawFrame(Window& w, int activeState) {
    int frame, caption;
    FrameThickness(w.style, w.exStyle, &frame, &caption);
    if (frame == 0 && caption == 0)
        return;
    DamageRect r = WindowScreenRect(w);
    // Saved bits over the frame hold it as it was: it is drawn anew beneath them.
    DiscardSaveBitsUnder(w, SubtractRect(Region{r}, ClientScreenRect(w)));
    Region nonClient = SubtractRect(VisibleWindowRegion(w), ClientScreenRect(w));
    if (RegionEmpty(nonClient))
        return;
    bool active =
        activeState >= 0 ? activeState != 0 : S().active == TopLevelOf(w.handle) && S().appActive;
    Fill(nonClient, r, COLOR_WINDOWFRAME);
    if (frame > 2) {
        int band = ModalFrame(w) ? (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
                                 : (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        DamageRect outer{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        DamageRect inner{r.left + frame - 1, r.top + frame - 1, r.right - frame + 1,
                         r.bottom - frame + 1};
        Region ring = SubtractRect(IntersectRegion(nonClient, outer), inner);
        for (const DamageRect& part : ring)
            platform::FillScreenRect(part, SysColorPixel(band));
    }
    if (caption) {
        DamageRect bar{r.left + frame, r.top + frame, r.right - frame, r.top + frame + caption - 1};
        Fill(nonClient, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        DamageRect box = SystemMenuBox(w);
        if (box.right > box.left) {
            DrawSystemMenuBox(nonClient, box);
            bar.left = box.right;
        }
        DrawCaptionText(w, nonClient, bar, active);
    }
}

} // namespace platform::user

// Making and freeing device contexts: screen DCs for the window system, memory DCs for the
// program; their colours, modes and capabilities.
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/screen.h"
#include "platform/kernel/faults.h"
#include "win16/gdi.h"

namespace platform {

namespace {

// Adds delta to the selection count of a brush, pen or font. A handle that is 0, freed or of
// another kind finds no T and is skipped, so callers need not check their slots first.
template <class T> void CountSelection(HGDIOBJ handle, int delta) {
    if (T* object = Lookup<T>(handle))
        object->selections += delta;
}

// Reads as the result of a failed colour call; the low 24 bits hold no colour.
constexpr COLORREF kBadColor = CLR_INVALID;

} // namespace

// Reads the stock table as it stands, so EnsureStockObjects must have run, and dc.screen must
// already be set because it decides whether a bitmap goes in. The default bitmap gets no count or
// owner, since it may sit in many DCs at once.
void SelectDefaultObjects(DeviceContextObject& dc) {
    GdiTable& t = Table();
    dc.brush = t.stock[WHITE_BRUSH];
    dc.pen = t.stock[BLACK_PEN];
    dc.font = t.stock[SYSTEM_FONT];
    CountSelection<BrushObject>(dc.brush, 1);
    CountSelection<PenObject>(dc.pen, 1);
    CountSelection<FontObject>(dc.font, 1);
    if (!dc.screen)
        dc.bitmap = t.defaultBitmap;
}

// Must run before the DC's slot is freed: a count left behind would make IsSelected true for good,
// and DeleteObject would refuse that brush, pen or font from then on.
void ReleaseSelections(DeviceContextObject& dc) {
    CountSelection<BrushObject>(dc.brush, -1);
    CountSelection<PenObject>(dc.pen, -1);
    CountSelection<FontObject>(dc.font, -1);
    // Only a program's own bitmap records its holder; clearing that lets another memory DC select
    // it or DeleteObject free it.
    if (BitmapObject* bitmap = Lookup<BitmapObject>(dc.bitmap)) {
        if (!bitmap->stock)
            bitmap->selectedIn = 0;
    }
    // With the handles at 0, a second call finds no objects and lowers no count twice.
    dc.brush = dc.pen = dc.font = dc.bitmap = 0;
}

HDC CreateScreenDC(int originX, int originY, const std::vector<DamageRect>& clip) {
    EnsureStockObjects();
    auto owned = std::make_unique<DeviceContextObject>();
    DeviceContextObject* dc = owned.get();
    dc->screen = true;
    dc->originX = originX;
    dc->originY = originY;
    dc->requestedClip = clip;
    HDC handle = AddObject(std::move(owned));
    // When the table is full, AddObject has already destroyed the object and dc dangles, so this
    // test comes before any use of it. No selection count has been raised yet, so nothing needs
    // undoing.
    if (handle == 0)
        return 0;
    SelectDefaultObjects(*dc);
    // Comes last because it works from the origin, requested clip and selections set above.
    BindSurface(*dc);
    return handle;
}

// Moves a live screen DC without changing its handle, selections, colours or modes. Handles that
// are unknown or name a memory DC are ignored.
void SetScreenDCGeometry(HDC handle, int originX, int originY,
                         const std::vector<DamageRect>& clip) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(handle);
    if (dc == nullptr || !dc->screen)
        return;
    dc->originX = originX;
    dc->originY = originY;
    dc->requestedClip = clip;
    // Drawing tests clip and clipBox, not requestedClip, so the new geometry counts only once the
    // surface is bound again.
    BindSurface(*dc);
}

void DeleteScreenDC(HDC handle) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(handle);
    if (dc == nullptr || !dc->screen)
        return;
    ReleaseSelections(*dc);
    RemoveObject(handle);
}

bool IsScreenDC(HDC handle) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(handle);
    return dc != nullptr && dc->screen;
}

} // namespace platform

using namespace platform;

// The given DC is only checked, and nothing is copied from it: the new memory DC starts with the
// default objects, colours and modes. It draws on the 1x1 monochrome bitmap until the program
// selects another.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (ShouldFail("CreateCompatibleDC"))
        return 0;
    // 0 is accepted and stands for the display; any other value must name a live DC.
    if (hdc != 0 && Lookup<DeviceContextObject>(hdc) == nullptr)
        return 0;
    EnsureStockObjects();
    auto owned = std::make_unique<DeviceContextObject>();
    DeviceContextObject* dc = owned.get();
    HDC handle = AddObject(std::move(owned));
    if (handle == 0)
        return 0;
    SelectDefaultObjects(*dc);
    BindSurface(*dc);
    return handle;
}

// Screen DCs belong to the window system (ReleaseDC/EndPaint), so DeleteDC refuses them.
BOOL WINAPI DeleteDC(HDC hdc) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr || dc->screen)
        return FALSE;
    // Selections go first, while the DC still holds the handles whose counts must drop.
    ReleaseSelections(*dc);
    RemoveObject(hdc);
    return TRUE;
}

// Every DC is on the one display device, so the answers do not depend on the bitmap selected.
int16_t WINAPI GetDeviceCaps(HDC hdc, int16_t iCapability) {
    // A bad handle gives 0, the same answer as a capability not listed below.
    if (Lookup<DeviceContextObject>(hdc) == nullptr)
        return 0;
    switch (iCapability) {
    case HORZRES: return (int16_t)CurrentScreen().Width();
    case VERTRES: return (int16_t)CurrentScreen().Height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1; // more than a palette's worth
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64;
    case LOGPIXELSX:
    // 96 pixels to the inch on both axes, so a 12-point font comes to 12 * 96 / 72 = 16 pixels.
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return kBadColor;
    COLORREF old = dc->bkColor;
    // Only the 24 colour bits are kept, so 0x12345678 is stored as 0x00345678, and an old colour
    // handed back later cannot be mistaken for kBadColor.
    dc->bkColor = clrref & 0x00FFFFFF;
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    return dc == nullptr ? kBadColor : dc->bkColor;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return kBadColor;
    COLORREF old = dc->textColor;
    dc->textColor = clrref & 0x00FFFFFF;
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    return dc == nullptr ? kBadColor : dc->textColor;
}

// Returns the previous mode. 0 is neither TRANSPARENT nor OPAQUE, so it can only mean failure, and
// a refused mode leaves the current one in place.
int16_t WINAPI SetBkMode(HDC hdc, int16_t fnBkMode) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr || (fnBkMode != TRANSPARENT && fnBkMode != OPAQUE))
        return 0;
    int16_t old = dc->bkMode;
    dc->bkMode = fnBkMode;
    return old;
}

int16_t WINAPI GetBkMode(HDC hdc) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    return dc == nullptr ? 0 : dc->bkMode;
}

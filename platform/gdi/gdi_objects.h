// GDI's objects and the handle table that finds them.
//
// Every object (device context, bitmap, brush, pen, font, palette) lives in one table; its
// handle is kFirstHandle + its slot, so a lookup is one subtraction and one array access (the
// sand's SetPixel traffic goes through here tens of thousands of times a tick). Freed slots are
// reused only once the table has grown to its limit, so a stale handle stays invalid for a long
// time instead of naming a new object at once.
#pragma once

#include "platform/display/display.h"
#include "platform/gdi/pixel_storage.h"
#include "platform/session/platform.h"
#include "win16/gdi.h"
#include "win16/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

enum class ObjectKind : uint8_t { DeviceContext, Bitmap, Brush, Pen, Font, Palette };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    ObjectKind kind;
    bool stock = false; // never deleted, may be selected into any number of DCs at once
};

// 32 bits a pixel, 0x00RRGGBB. A monochrome bitmap holds only 0 (black) and 0xFFFFFF (white).
struct BitmapObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;
    BitmapObject() : GdiObject(kKind) {}
    int width = 0;
    int height = 0;
    bool mono = false;
    PixelVector pixels; // width * height, sized once at creation
    HDC selectedIn = 0; // the memory DC holding it (non-stock bitmaps hold one at most)
};

struct BrushObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Brush;
    BrushObject() : GdiObject(kKind) {}
    bool hollow = false; // NULL_BRUSH: paints nothing
    COLORREF color = 0;
    int selections = 0; // DCs that have it selected
};

struct PenObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Pen;
    PenObject() : GdiObject(kKind) {}
    int16_t style = 0; // PS_*; PS_NULL draws nothing
    int16_t width = 1;
    COLORREF color = 0;
    int selections = 0;
};

struct SizedFont;

// A logical font and, once realised, the sized face that measures and draws it. Fonts made by
// CreateFont are realised at once (no face, no font); stock fonts on their first use.
struct FontObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Font;
    FontObject() : GdiObject(kKind) {}
    LOGFONT logfont{};
    SizedFont* realized = nullptr; // shared, owned by the font cache
    int selections = 0;
};

struct PaletteObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Palette;
    PaletteObject() : GdiObject(kKind) {}
};

struct DeviceContextObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::DeviceContext;
    DeviceContextObject() : GdiObject(kKind) {}

    bool screen = false; // made by CreateScreenDC; else a memory DC

    // Logical (0,0) in device coordinates (screen coordinates for a screen DC).
    int originX = 0;
    int originY = 0;

    // The surface drawn on, rebound whenever the screen or the selected bitmap changes.
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool mono = false;

    // Where drawing may land, in device coordinates: inside the surface, no two overlapping.
    // A memory DC's clip is its whole bitmap. When there is exactly one rectangle, clipBox is it
    // and singleClip is set: the common case, tested without walking the list.
    std::vector<DamageRect> requestedClip; // screen DCs: as the window system gave it
    std::vector<DamageRect> clip;
    DamageRect clipBox{0, 0, 0, 0};
    bool singleClip = false;

    HBITMAP bitmap = 0; // memory DCs only
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;

    COLORREF bkColor = 0x00FFFFFF;
    COLORREF textColor = 0;
    int16_t bkMode = 2; // OPAQUE
    int penX = 0;       // current position, logical
    int penY = 0;
};

constexpr WORD kFirstHandle = 0x4000;
constexpr unsigned kMaxObjects = 0x4000; // handles 0x4000..0x7FFF

struct GdiTable {
    std::vector<std::unique_ptr<GdiObject>> slots;
    unsigned reuseCursor = 0;  // where the search for a free slot goes on once full
    HGDIOBJ stock[17] = {};    // GetStockObject index -> handle, 0 where none
    HBITMAP defaultBitmap = 0; // the 1x1 monochrome bitmap new memory DCs start with
    bool stockMade = false;
};

inline GdiTable& Table() {
    GdiTable* table = Platform::CurrentGdiObjects();
    if (!table) [[unlikely]]
        NoCurrentPlatform();
    return *table;
}

[[gnu::always_inline]] inline GdiObject* LookupObject(GdiTable& t, WORD handle) {
    unsigned slot = (unsigned)(WORD)(handle - kFirstHandle);
    if (slot >= t.slots.size())
        return nullptr;
    return t.slots[slot].get();
}

[[gnu::always_inline]] inline GdiObject* LookupObject(WORD handle) {
    return LookupObject(Table(), handle);
}

// The object of `handle` in `t` if it is a T, leaving the pixels queued for the screen queued:
// only for the single-pixel paths, which queue pixels themselves, and the queue's own pass.
template <class T> [[gnu::always_inline]] inline T* LookupUnflushed(GdiTable& t, WORD handle) {
    GdiObject* object = LookupObject(t, handle);
    if (object == nullptr || object->kind != T::kKind)
        return nullptr;
    return static_cast<T*>(object);
}
template <class T> [[gnu::always_inline]] inline T* LookupUnflushed(WORD handle) {
    return LookupUnflushed<T>(Table(), handle);
}

// Writes the pixels queued for the current screen (screen.h), if there are any.
void WriteQueuedScreenPixels();

// The object of `handle` if it is a T. Writes the screen's queue first, so that whatever the
// caller does next sees, and draws over, surfaces that are up to date.
template <class T> T* Lookup(WORD handle) {
    WriteQueuedScreenPixels();
    return LookupUnflushed<T>(handle);
}

// Makes the stock objects if they are not there yet; every call that creates or selects
// objects does this first, so the stock objects always hold the first handles.
void EnsureStockObjects();

// Puts `object` in a free slot; 0 when the table is full.
WORD AddObject(std::unique_ptr<GdiObject> object);

// Frees the slot of `handle` (no checks: callers decide whether it may go).
void RemoveObject(WORD handle);

// The screen DCs of `t`, for rebinding when the screen changes.
std::vector<DeviceContextObject*> AllScreenDCs(GdiTable& t);

} // namespace platform

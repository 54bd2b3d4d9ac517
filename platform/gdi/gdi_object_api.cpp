// Stock objects, brushes and pens, and the rules of selecting and deleting objects.
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/screen.h"
#include "platform/kernel/faults.h"
#include "win16/gdi.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

// Brushes, pens and fonts may be selected into many DCs at once; each keeps a count.
template <class T> HGDIOBJ SwapCounted(HGDIOBJ* slot, HGDIOBJ handle) {
    HGDIOBJ old = *slot;
    // Selecting the same object again leaves its count alone, as the DC already holds it once.
    if (old == handle)
        return old;
    if (T* previous = Lookup<T>(old))
        previous->selections--;
    // Needs no null test: SelectObject has looked the handle up and chosen T by its kind.
    Lookup<T>(handle)->selections++;
    *slot = handle;
    // The caller gets the old handle so that it can select it back later, which also frees its own
    // object for deletion.
    return old;
}

// A bitmap goes into one memory DC at a time (the stock 1x1 bitmap into any number).
HGDIOBJ SelectBitmap(HDC hdc, DeviceContextObject& dc, HBITMAP handle, BitmapObject& bitmap) {
    // A screen DC draws on the frame buffer and has no bitmap to swap.
    if (dc.screen)
        return 0;
    if (ShouldFail("SelectObject"))
        return 0;
    // A bitmap held by this same DC passes here and is returned unchanged by the test below; one
    // held by another DC is refused. All refusals come before the first change, so a failed call
    // leaves both DCs and bitmaps as they were.
    if (!bitmap.stock && bitmap.selectedIn != 0 && bitmap.selectedIn != hdc)
        return 0;
    HBITMAP old = dc.bitmap;
    if (old == handle)
        return old;
    // The outgoing bitmap loses its holder, so it may now be deleted or go into another DC. Stock
    // bitmaps carry no holder in either direction.
    if (BitmapObject* previous = Lookup<BitmapObject>(old)) {
        if (!previous->stock)
            previous->selectedIn = 0;
    }
    if (!bitmap.stock)
        bitmap.selectedIn = hdc;
    dc.bitmap = handle;
    // The DC keeps a raw pointer to its surface's pixels along with size and stride; without this
    // it would go on drawing into the old bitmap.
    BindSurface(dc);
    return old;
}

// Tells DeleteObject whether a DC still holds the object. Bitmaps answer by their one holder,
// brushes, pens and fonts by their count; other kinds keep no such record and give false.
bool IsSelected(const GdiObject& object) {
    switch (object.kind) {
    case ObjectKind::Bitmap: return static_cast<const BitmapObject&>(object).selectedIn != 0;
    case ObjectKind::Brush: return static_cast<const BrushObject&>(object).selections > 0;
    case ObjectKind::Pen: return static_cast<const PenObject&>(object).selections > 0;
    case ObjectKind::Font: return static_cast<const FontObject&>(object).selections > 0;
    default: return false;
    }
}

// Copies as much of value as fits and returns the bytes written: a buffer of 4 gets the first 4
// bytes and the result is 4. A null out asks for the full size instead, and is tested first so
// that it works with a cbBuffer of 0.
template <class T> int16_t CopyOut(const T& value, int16_t cbBuffer, void* out) {
    if (out == nullptr)
        return (int16_t)sizeof(T);
    if (cbBuffer <= 0)
        return 0;
    size_t n = std::min<size_t>((size_t)cbBuffer, sizeof(T));
    std::memcpy(out, &value, n);
    return (int16_t)n;
}

} // namespace

HGDIOBJ WINAPI GetStockObject(int16_t fnObject) {
    EnsureStockObjects();
    // The table has 17 entries, so 0 to 16 pass. An index inside that range with no object, such
    // as 9, still gives 0 because its entry was never filled.
    if (fnObject < 0 || fnObject >= (int16_t)std::size(Table().stock))
        return 0;
    return Table().stock[fnObject];
}

HBRUSH WINAPI CreateSolidBrush(COLORREF clrref) {
    if (ShouldFail("CreateSolidBrush"))
        return 0;
    EnsureStockObjects();
    auto brush = std::make_unique<BrushObject>();
    brush->color = clrref & 0x00FFFFFF;
    return AddObject(std::move(brush));
}

// Unknown styles are refused with 0, while a negative width is taken as 0 and not treated as an
// error.
HPEN WINAPI CreatePen(int16_t fnPenStyle, int16_t nWidth, COLORREF clrref) {
    if (fnPenStyle < PS_SOLID || fnPenStyle > PS_INSIDEFRAME)
        return 0;
    EnsureStockObjects();
    auto pen = std::make_unique<PenObject>();
    pen->style = fnPenStyle;
    pen->width = std::max<int16_t>(nWidth, 0);
    pen->color = clrref & 0x00FFFFFF;
    return AddObject(std::move(pen));
}

// The kind of hgdiobj picks the slot of the DC that changes, and the handle it held is returned.
// Looking up the DC writes the queued screen pixels first, so drawing done before the change lands
// before it.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    GdiObject* object = LookupObject(hgdiobj);
    if (dc == nullptr || object == nullptr)
        return 0;
    switch (object->kind) {
    case ObjectKind::Bitmap:
        return SelectBitmap(hdc, *dc, hgdiobj, static_cast<BitmapObject&>(*object));
    case ObjectKind::Brush: return SwapCounted<BrushObject>(&dc->brush, hgdiobj);
    case ObjectKind::Pen: return SwapCounted<PenObject>(&dc->pen, hgdiobj);
    case ObjectKind::Font: return SwapCounted<FontObject>(&dc->font, hgdiobj);
    default: return 0; // palettes go through SelectPalette; DCs are not selectable
    }
}

// Refusing selected objects is what keeps the handles inside a DC valid: a program must first
// select something else in their place. DCs are turned away because they have their own calls,
// which release their selections.
BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj) {
    GdiObject* object = LookupObject(hgdiobj);
    if (object == nullptr || object->kind == ObjectKind::DeviceContext)
        return FALSE;
    // Stock objects stay; saying FALSE tells a caller its delete did nothing.
    if (object->stock || IsSelected(*object))
        return FALSE;
    // Has to come before RemoveObject, which destroys the pixels such a copy would read.
    CurrentScreen().BitmapChanging(); // a queued copy may read the bitmap
    RemoveObject(hgdiobj);
    return TRUE;
}

int16_t WINAPI GetObject(HGDIOBJ hgdiobj, int16_t cbBuffer, void FAR* lpvObject) {
    GdiObject* object = LookupObject(hgdiobj);
    if (object == nullptr)
        return 0;
    switch (object->kind) {
    // The row size depends on the format: a width of 17 gives (17 + 15) / 16 * 2 = 4 bytes in
    // monochrome and 17 * 4 = 68 in colour. Fields not set here stay 0 from the initialiser, so no
    // pixel pointer is given out.
    case ObjectKind::Bitmap: {
        const auto& b = static_cast<const BitmapObject&>(*object);
        BITMAP info{};
        info.bmWidth = (int16_t)b.width;
        info.bmHeight = (int16_t)b.height;
        // Monochrome rows are padded to 16 bits, as Windows 3.1 lays them out.
        info.bmWidthBytes = (int16_t)(b.mono ? (b.width + 15) / 16 * 2 : b.width * 4);
        info.bmPlanes = 1;
        info.bmBitsPixel = b.mono ? 1 : 32;
        return CopyOut(info, cbBuffer, lpvObject);
    }
    case ObjectKind::Brush: {
        const auto& b = static_cast<const BrushObject&>(*object);
        LOGBRUSH info{};
        // NULL_BRUSH is the hollow one; brushes made by CreateSolidBrush report BS_SOLID.
        info.lbStyle = b.hollow ? BS_NULL : BS_SOLID;
        info.lbColor = b.color;
        return CopyOut(info, cbBuffer, lpvObject);
    }
    case ObjectKind::Pen: {
        const auto& p = static_cast<const PenObject&>(*object);
        LOGPEN info{};
        info.lopnStyle = (UINT)p.style;
        // Only x carries the width; y stays 0.
        info.lopnWidth.x = p.width;
        info.lopnColor = p.color;
        return CopyOut(info, cbBuffer, lpvObject);
    }
    case ObjectKind::Font:
        return CopyOut(static_cast<const FontObject&>(*object).logfont, cbBuffer, lpvObject);
    default: return 0;
    }
}

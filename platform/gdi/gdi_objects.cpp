// The handle table, the stock objects and the reset for tests.
#include "platform/gdi/gdi_objects.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/text/font_objects.h"
#include "win16/gdi.h"

namespace platform {

namespace {

// Sets the flag before the object enters the table, so DeleteObject refuses it from the start.
HGDIOBJ AddStock(std::unique_ptr<GdiObject> object) {
    object->stock = true;
    return AddObject(std::move(object));
}

HGDIOBJ StockBrush(bool hollow, COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->hollow = hollow;
    brush->color = color;
    return AddStock(std::move(brush));
}

HGDIOBJ StockPen(int16_t style, COLORREF color) {
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->color = color;
    return AddStock(std::move(pen));
}

// Only the description is filled in; realized stays null until the font is first used.
HGDIOBJ StockFont(int16_t index) {
    auto font = std::make_unique<FontObject>();
    font->logfont = StockFontLogfont(index);
    return AddStock(std::move(font));
}

} // namespace

// Fills the stock table once per GdiTable. In an empty table the order below fixes the handles:
// WHITE_BRUSH is 0x4000, LTGRAY_BRUSH 0x4001, and the 17 objects end at 0x4010, so a program's
// first object gets 0x4011. Reordering these lines changes those values.
void EnsureStockObjects() {
    GdiTable& t = Table();
    if (t.stockMade)
        return;
    t.stockMade = true;
    t.stock[WHITE_BRUSH] = StockBrush(false, RGB(255, 255, 255));
    t.stock[LTGRAY_BRUSH] = StockBrush(false, RGB(192, 192, 192));
    t.stock[GRAY_BRUSH] = StockBrush(false, RGB(128, 128, 128));
    t.stock[DKGRAY_BRUSH] = StockBrush(false, RGB(64, 64, 64));
    t.stock[BLACK_BRUSH] = StockBrush(false, RGB(0, 0, 0));
    t.stock[NULL_BRUSH] = StockBrush(true, 0);
    t.stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    t.stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    t.stock[NULL_PEN] = StockPen(PS_NULL, 0);
    for (int16_t f : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                      DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT})
        t.stock[f] = StockFont(f);
    t.stock[DEFAULT_PALETTE] = AddStock(std::make_unique<PaletteObject>());

    // Kept out of the stock array, so GetStockObject cannot return it; memory DCs reach it through
    // defaultBitmap. Its single pixel starts black.
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->width = bitmap->height = 1;
    bitmap->mono = true;
    bitmap->pixels.assign(1, 0);
    t.defaultBitmap = AddStock(std::move(bitmap));
}

// Takes ownership. Growing the vector moves only the owning pointers, so pointers to objects
// already in the table stay valid. On failure the object is destroyed with the parameter.
WORD AddObject(std::unique_ptr<GdiObject> object) {
    GdiTable& t = Table();
    // Until the table reaches kMaxObjects a new slot is added even when earlier ones are empty,
    // which keeps freed handles from being handed out again soon.
    if (t.slots.size() < kMaxObjects) {
        t.slots.push_back(std::move(object));
        return (WORD)(kFirstHandle + t.slots.size() - 1);
    }
    for (unsigned n = 0; n < kMaxObjects; ++n) {
        // Searches on from the slot after the last one reused and wraps at the end: with the
        // cursor at 16383, n = 1 looks at slot 0. One full round visits each slot once.
        unsigned slot = (t.reuseCursor + n) % kMaxObjects;
        if (!t.slots[slot]) {
            t.slots[slot] = std::move(object);
            t.reuseCursor = (slot + 1) % kMaxObjects;
            return (WORD)(kFirstHandle + slot);
        }
    }
    return 0;
}

void RemoveObject(WORD handle) {
    // The subtraction wraps in 16 bits, so a handle below kFirstHandle becomes a large slot and
    // fails the range test: 0 gives 0xC000.
    unsigned slot = (unsigned)(WORD)(handle - kFirstHandle);
    // The slot is emptied but not erased, since erasing would shift the objects behind it and
    // change what their handles name.
    if (slot < Table().slots.size())
        Table().slots[slot].reset();
}

// The pointers are borrowed from the table and hold only until their DC is removed.
std::vector<DeviceContextObject*> AllScreenDCs(GdiTable& t) {
    std::vector<DeviceContextObject*> out;
    for (auto& object : t.slots) {
        if (object && object->kind == ObjectKind::DeviceContext) {
            auto* dc = static_cast<DeviceContextObject*>(object.get());
            if (dc->screen)
                out.push_back(dc);
        }
    }
    return out;
}

// On false, *color is left unwritten, so the caller must test the result before reading it.
bool BrushColor(HBRUSH brush, COLORREF* color) {
    BrushObject* b = Lookup<BrushObject>(brush);
    if (b == nullptr || b->hollow)
        return false;
    *color = b->color;
    return true;
}

} // namespace platform

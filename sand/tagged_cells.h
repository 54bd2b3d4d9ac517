// A field that keeps each pixel's background and what the pixel shows in one 4-byte cell.
//
// The cell holds the background's colour and a tag: BackgroundTag when the pixel shows its
// background, OverflowTag when its colour is in the field's overflow plane, otherwise the tag
// under which the field's SandColourTags keep the colour. Restoring a pixel or plotting one of
// the few colours the sands draw is then a one-byte store into a 4-byte cell: nothing is read
// from the field, and sixteen pixels share a cache line.
#pragma once

#include <win16.h>

struct SandCell {
    BYTE red; // the background's colour
    BYTE green;
    BYTE blue;
    BYTE tag;
};

const BYTE BackgroundTag = 0;
const BYTE OverflowTag = 255;

inline COLORREF BackgroundOf(const SandCell& cell) {
    return RGB(cell.red, cell.green, cell.blue);
}

inline SandCell CellOver(COLORREF background) {
    return SandCell{GetRValue(background), GetGValue(background), GetBValue(background),
                    BackgroundTag};
}

// The colours plotted on one field, tags 1 to 254 in the order they first came, each found
// again through a small open-addressed hash of the colour. A colour that comes after all 254
// are taken gets OverflowTag: the field then keeps it in the overflow plane, so every COLORREF
// is drawn exactly however many there are.
class SandColourTags {
  public:
    SandColourTags() { Clear(); }

    // Forgets every colour: only for when no cell carries a colour's tag any more.
    void Clear() {
        for (Slot& slot : slots_)
            slot = Slot{0, BackgroundTag};
        count_ = 0;
    }

    // The first slot a colour's search looks at holds it nearly always, so only that look (one
    // slot, colour and tag side by side) is made where the grains are drawn; the rest of the
    // search stays out of the grain loop.
    BYTE TagOf(COLORREF colour) {
        const WORD at = SlotOf(colour);
        const Slot& slot = slots_[at];
        if (slot.colour == colour && slot.tag != BackgroundTag)
            return slot.tag;
        return Search(colour, at);
    }

    // The colour under a tag that TagOf gave.
    COLORREF Colour(BYTE tag) const { return colours_[tag]; }

  private:
    struct Slot {
        COLORREF colour;
        BYTE tag; // BackgroundTag while the slot is empty
    };

    // Twice the tags, so a search ends at an empty slot within a few steps.
    static const WORD SlotCount = 512;

    static WORD SlotOf(COLORREF colour) {
        return static_cast<WORD>((colour * 0x9E3779B1u) >> 23); // top 9 bits
    }

    [[gnu::noinline]] BYTE Search(COLORREF colour, WORD at) {
        for (;; at = (at + 1) & (SlotCount - 1)) {
            const Slot& slot = slots_[at];
            if (slot.tag == BackgroundTag)
                return Add(colour, at);
            if (slot.colour == colour)
                return slot.tag;
        }
    }

    BYTE Add(COLORREF colour, WORD at) {
        if (count_ == OverflowTag - 1)
            return OverflowTag; // the slot stays empty: a later search still ends there
        ++count_;
        const BYTE tag = static_cast<BYTE>(count_);
        colours_[tag] = colour;
        slots_[at] = Slot{colour, tag};
        return tag;
    }

    Slot slots_[SlotCount];
    COLORREF colours_[256]; // by tag, for reading the field back
    WORD count_;
};

// The colour a cell shows; `overflow` is its place in the overflow plane, read only when the
// tag sends there.
inline COLORREF ShownColour(const SandCell& cell, const COLORREF* overflow,
                            const SandColourTags& tags) {
    switch (cell.tag) {
    case BackgroundTag: return BackgroundOf(cell);
    case OverflowTag: return *overflow;
    default: return tags.Colour(cell.tag);
    }
}

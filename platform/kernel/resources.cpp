// Module resources bound to instances: LoadString, LoadIcon, FindResource and the dialog-template
// lookup, over the data the resource compiler emitted.
#include "platform/kernel/resources.h"

#include "platform/kernel/kernel_state.h"
#include "platform/kernel/resources_ico.h"

#include <win16/strings.h>

#include <cstring>
#include <map>
#include <memory>

namespace platform {

// The stock icons, from the platform's own icon files (resources_stock_icons.cpp).
IconPicture StockIcon(uint16_t id);
bool IsStockIcon(uint16_t id);

namespace {

// Three maps work together here: `bindings` leads from an instance to its tables, `loaded` from an
// icon's owner and index to its handle, and `pictures` from a handle to the picture it owns.
ResourceState& State() {
    return Kernel().resources;
}

// Icon handles come from their own block of 16-bit values, apart from every other kind.
constexpr HICON kFirstIconHandle = 0x6000;
constexpr HICON kLastIconHandle = 0x6FFF;

bool SameName(const char* a, const char* b) {
    return lstrcmpi(a, b) == 0;
}

// Whether resource `id` is the one `name` asks for (an ordinal or a name; "#100" is 100).
bool Matches(const ResourceId& id, LPCSTR name) {
    // This test has to come first: an ordinal travels in the pointer value itself, so reading
    // name[0] from it would access an invalid address.
    if (IS_INTRESOURCE(name))
        return id.name == nullptr &&
               id.ordinal == static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    if (name[0] == '#') {
        uint32_t v = 0;
        const char* p = name + 1;
        // A lone "#" has no digits and matches nothing, rather than ordinal 0.
        if (*p == '\0')
            return false;
        for (; *p; ++p) {
            // The limit is checked after each digit, so v is at most 0xFFFF before the next
            // multiplication and cannot overflow 32 bits. "#65535" passes; "#65536" matches
            // nothing.
            if (*p < '0' || *p > '9' || (v = v * 10 + static_cast<uint32_t>(*p - '0')) > 0xFFFF)
                return false;
        }
        return id.name == nullptr && id.ordinal == v;
    }
    return id.name != nullptr && SameName(id.name, name);
}

const StringResource* FindString(const ModuleResources* r, UINT id) {
    for (uint16_t i = 0; r && i < r->stringCount; ++i) {
        if (r->strings[i].id == id)
            return &r->strings[i];
    }
    return nullptr;
}

// Gives each (owner, index) pair one handle for good; a repeated call returns the first handle and
// drops the new picture. The next handle is derived from the number of pictures (0x6000, then
// 0x6001), so erasing a single entry from `pictures` would let a handle still in use be given out
// again.
HICON RememberIcon(const void* owner, uint32_t index, std::unique_ptr<IconPicture> picture) {
    ResourceState& s = State();
    auto key = std::make_pair(owner, index);
    if (auto it = s.loaded.find(key); it != s.loaded.end())
        return it->second;
    HICON handle = static_cast<HICON>(kFirstIconHandle + s.pictures.size());
    // With 4096 pictures stored the next value would be 0x7000, outside the block, so nothing is
    // stored and the caller gets 0.
    if (handle > kLastIconHandle)
        return 0;
    s.pictures[handle] = std::move(picture);
    s.loaded[key] = handle;
    return handle;
}

} // namespace

// Only the pointer is kept, so the tables must outlive the binding. Null removes the binding but
// leaves icons already loaded from it, and their handles, in place.
void BindModuleResources(HINSTANCE instance, const ModuleResources* resources) {
    if (resources)
        State().bindings[instance] = resources;
    else
        State().bindings.erase(instance);
}

const ModuleResources* BoundResources(HINSTANCE instance) {
    auto it = State().bindings.find(instance);
    return it == State().bindings.end() ? nullptr : it->second;
}

const DialogTemplateData* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* r = BoundResources(instance);
    if (!r || !name)
        return nullptr;
    for (uint16_t i = 0; i < r->dialogCount; ++i) {
        if (Matches(r->dialogs[i].id, name))
            return &r->dialogs[i];
    }
    return nullptr;
}

// The picture still belongs to the `pictures` map; callers only borrow the pointer.
const IconPicture* IconFromHandle(HICON icon) {
    auto it = State().pictures.find(icon);
    return it == State().pictures.end() ? nullptr : it->second.get();
}

} // namespace platform

using namespace platform;

int16_t WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int16_t cchBuffer) {
    if (!lpBuffer || cchBuffer <= 0)
        return 0;
    const StringResource* s = FindString(BoundResources(hInstance), uID);
    size_t length = s ? std::strlen(s->text) : 0;
    // One byte is reserved for the terminator: "Hello" into a buffer of 4 gives "Hel" and returns
    // 3.
    size_t n = length < static_cast<size_t>(cchBuffer - 1) ? length : cchBuffer - 1;
    // A missing string has length 0, so this test also keeps a null `s` from being dereferenced.
    if (n)
        std::memcpy(lpBuffer, s->text, n);
    lpBuffer[n] = '\0';
    return static_cast<int16_t>(n);
}

HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpszIcon) {
    if (!lpszIcon)
        return 0;
    if (hInstance == 0) {
        if (!IS_INTRESOURCE(lpszIcon))
            return 0;
        uint16_t id = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(lpszIcon));
        if (!IsStockIcon(id))
            return 0;
        // The null owner keeps stock icons apart from module icons, whose owner is a non-null
        // resource table.
        return RememberIcon(nullptr, id, std::make_unique<IconPicture>(StockIcon(id)));
    }
    const ModuleResources* r = BoundResources(hInstance);
    for (uint16_t i = 0; r && i < r->iconCount; ++i) {
        const IconResourceData& icon = r->icons[i];
        if (!Matches(icon.id, lpszIcon))
            continue;
        // The key is the resource table, not the instance, so instances bound to the same table
        // share one handle and the icon is decoded once.
        if (auto it = State().loaded.find({r, i}); it != State().loaded.end())
            return it->second;
        auto picture = std::make_unique<IconPicture>();
        std::string error;
        // A failed decode isn't remembered, so a later call tries again.
        if (!DecodeIcoFile(icon.bytes, icon.size, picture.get(), &error))
            return 0;
        return RememberIcon(r, i, std::move(picture));
    }
    return 0;
}

HRSRC WINAPI FindResource(HINSTANCE hInstance, LPCSTR lpszName, LPCSTR lpszType) {
    const ModuleResources* r = BoundResources(hInstance);
    if (!r || !lpszName || !IS_INTRESOURCE(lpszType))
        return 0;
    // The handle tells the kind and the index: kind in the top four bits, index + 1 below.
    const uint16_t type = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(lpszType));
    // For example, the third dialog (index 2) gives 5 << 12 | 3, which is 0x5003.
    auto handle = [](uint16_t kind, uint16_t index) {
        return static_cast<HRSRC>(kind << 12 | ((index + 1) & 0x0FFF));
    };
    switch (type) {
    case 5: // RT_DIALOG
        for (uint16_t i = 0; i < r->dialogCount; ++i)
            if (Matches(r->dialogs[i].id, lpszName))
                return handle(5, i);
        return 0;
    case 14: // RT_GROUP_ICON
        for (uint16_t i = 0; i < r->iconCount; ++i)
            if (Matches(r->icons[i].id, lpszName))
                return handle(14 & 0xF, i);
        return 0;
    case 16: // RT_VERSION
        // Type 16 does not fit in four bits, so the version resource uses kind 1; its handle is
        // 0x1001.
        return r->version && Matches(ResourceId{r->version->id, nullptr}, lpszName) ? handle(1, 0)
                                                                                    : 0;
    case 6: { // RT_STRING: block n holds ids (n - 1) * 16 to n * 16 - 1
        if (!IS_INTRESOURCE(lpszName))
            return 0;
        // The handle carries the block number, not a string's position, and the block exists once
        // one string falls in it. String 100 lies in block 100 / 16 + 1 = 7, which gives 0x6007.
        uint16_t block = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(lpszName));
        for (uint16_t i = 0; i < r->stringCount; ++i)
            if (block != 0 && r->strings[i].id / 16 + 1 == block)
                return handle(6, static_cast<uint16_t>(block - 1));
        return 0;
    }
    default: return 0;
    }
}

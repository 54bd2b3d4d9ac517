// The window system's record of the host windows, and a backend's way of reading it.
#include "platform/display/display.h"

#include <algorithm>
#include <utility>

namespace platform {

// Keeps the descriptions of host windows in a list searched by id, and gives a Display read access
// to it. Add and Raise both put their window at the end of the list.
const HostWindowDesc* HostWindowList::Find(uint16_t id) const {
    for (const HostWindowDesc& d : windows_)
        if (d.id == id)
            return &d;
    return nullptr;
}

HostWindowDesc* HostWindowList::Find(uint16_t id) {
    // as_const selects the const overload; without it this function would call itself forever.
    return const_cast<HostWindowDesc*>(std::as_const(*this).Find(id));
}

HostWindowDesc& HostWindowList::Add(const HostWindowDesc& desc) {
    // Adding a known id replaces its entry and moves it to the end.
    Remove(desc.id);
    return windows_.emplace_back(desc);
}

void HostWindowList::Raise(uint16_t id) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](auto& d) { return d.id == id; });
    // With ids 3, 5, 7, raising 3 gives 5, 7, 3.
    if (it != windows_.end())
        std::rotate(it, it + 1, windows_.end());
}

void HostWindowList::Remove(uint16_t id) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](const HostWindowDesc& d) { return d.id == id; }),
                   windows_.end());
}

const HostWindowList& Display::Record() const {
    static const HostWindowList kNone;
    return hostWindows_ ? *hostWindows_ : kNone;
}

const HostWindowDesc& Display::Entry(uint16_t id) const {
    // Static, so the returned reference stays valid when the id is unknown.
    static const HostWindowDesc kUnknown;
    const HostWindowDesc* d = Record().Find(id);
    return d ? *d : kUnknown;
}

} // namespace platform

// The extra bytes of windows and classes, read and written as words and longs.
#include "platform/user/user_state.h"

namespace platform::user {

static bool Inside(const std::vector<BYTE>& extra, int16_t index, size_t size) {
    return index >= 0 && (size_t)index + size <= extra.size();
}

bool ReadExtra(const std::vector<BYTE>& extra, int16_t index, size_t size, DWORD* value) {
    if (!Inside(extra, index, size))
        return false;
    DWORD v = 0;
    for (size_t i = 0; i < size; ++i)
        v |= (DWORD)extra[(size_t)index + i] << (8 * i);
    *value = v;
    return true;
}

bool WriteExtra(std::vector<BYTE>& extra, int16_t index, size_t size, DWORD value) {
    if (!Inside(extra, index, size))
        return false;
    for (size_t i = 0; i < size; ++i)
        extra[(size_t)index + i] = (BYTE)(value >> (8 * i));
    return true;
}

} // namespace platform::user

/*
 * Finds topics by a linear scan, first match winning, and decides which bytes help text may hold.
 */
#include "platform/help/help_document.h"

namespace platform::help {

const Topic* Document::Find(uint32_t context) const {
    for (const Topic& topic : topics)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

bool IsTextCharacter(unsigned char c) {
    return c >= 0x20 && c != 0x7F;
}

} // namespace platform::help

/*
 * Reads a key twice, by the symbol it types now and by its level 0 symbol, to choose the virtual
 * key; character and modifiers come straight from the state.
 */
#include "platform/display/wayland/xkb_keys.h"

#include "platform/display/x11/x11_keys.h"

#include <win16/user.h>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace platform {

KeyMeaning MeaningOf(xkb_state* state, uint32_t code, bool press) {
    xkb_keymap* keymap = xkb_state_get_keymap(state);
    const xkb_keysym_t typed = xkb_state_key_get_one_sym(state, code);
    const xkb_keysym_t* syms = nullptr;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state, code);
    const int count = xkb_keymap_key_get_syms_by_level(keymap, code, layout, 0, &syms);
    const xkb_keysym_t base = count > 0 ? syms[0] : XKB_KEY_NoSymbol;
    KeyMeaning m;
    // Keypad 7 is KP_7 or KP_Home depending on Num Lock; both lie in this range.
    if (typed >= XKB_KEY_KP_Space && typed <= XKB_KEY_KP_9)
        m.vk = KeysymToVirtualKey(typed);
    if (m.vk == 0)
        m.vk = KeysymToVirtualKey(base);
    if (m.vk == 0)
        m.vk = KeysymToVirtualKey(typed);
    if (press) {
        const uint32_t cp = xkb_state_key_get_utf32(state, code);
        // Without the bound, the cast would cut the euro sign, 0x20AC, to 0xAC.
        m.ch = cp > 0 && cp < 256 ? static_cast<char>(cp) : 0;
    }
    auto active = [&](const char* name) {
        return xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    // The state predates the key's own change, so Alt's own press is not active in it yet.
    m.alt = active(XKB_MOD_NAME_ALT) || (press && m.vk == VK_MENU);
    m.shift = active(XKB_MOD_NAME_SHIFT);
    m.control = active(XKB_MOD_NAME_CTRL);
    return m;
}

} // namespace platform

// Raw input and what it becomes.
#pragma once

#include "platform/display/display.h"

#include <win16/user.h>

namespace platform::user {

bool IsSystemEvent(const InputEvent& e);
bool SystemShortcut(const MSG& m); // handled as a system command: not delivered as a key
bool ClassifyInput(const InputEvent& e, MSG* msg);
bool CommitInput(const InputEvent& e, MSG* msg); // false: the message is not delivered
void HandleSystemEvent(const InputEvent& e);
char CharOfKey(uint16_t vk); // what the key typed when it was last pressed

} // namespace platform::user

// The sand patterns' display names in the string table, indexed by SandPattern value. The ids
// do not run in value order.
#pragma once

#include <win16.h>

#define PATTERN_COUNT 5

extern const UINT PatternNameIds[PATTERN_COUNT];

/*
 * Links styles and display names both ways: the dialog lists these strings, and OK compares the
 * chosen text with them.
 */
#include "settings/pattern_names.h"

#include "resources/resource_ids.h"

const UINT PatternNameIds[PATTERN_COUNT] = {
    IDS_PATTERN_RANDOM,         // Random
    IDS_PATTERN_BANDS,          // Bands
    IDS_PATTERN_STREAMS,        // Streams
    IDS_PATTERN_NARROW_SOURCES, // NarrowSources
    IDS_PATTERN_WIDE_SOURCES,   // WideSources
};

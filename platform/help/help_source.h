// The help source: the text form a help file is written in, which the help compiler turns into
// the binary help file. Line by line:
//
//   # a comment                  (a line that starts with '#')
//   .title Orv Grainfall Help    the file's title, once, before the first topic
//   .topic 1040 Settings         a topic: its context number and its title
//   .heading The four sands      a heading line inside the topic
//   - A list item                a bullet paragraph; the lines after it continue it
//   Any other text               a paragraph; the lines after it continue it
//                                (an empty line ends a paragraph or an item)
//
// Inside text, [shown text](9000) is a link to the topic of context 9000, and a backslash makes
// the next '[', ']' or '\' plain. The text is ASCII; a tab counts as a space.
#pragma once

#include "platform/help/help_document.h"

#include <string>
#include <string_view>

namespace platform::help {

struct SourceError {
    int line = 0;
    std::string message;
};

// False, with the first error in *error, when the source is malformed: a missing or repeated
// title, a bad or repeated context, text outside a topic, a topic without text, a broken link
// or one to a topic the file lacks, a character that is not printable ASCII.
bool ParseHelpSource(std::string_view source, Document* document, SourceError* error);

} // namespace platform::help

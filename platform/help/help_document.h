// A help file in memory: its title and its topics, each a title and blocks of text with links
// to other topics. The help compiler builds one from a source text, the help file holds one in
// the binary form of help_file_format.h, and the help window shows its topics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::help {

// A run of text of one kind: plain, or a link that shows the topic of context `target`.
struct Span {
    std::string text;
    bool isLink = false;
    uint32_t target = 0;

    bool operator==(const Span&) const = default;
};

enum class BlockKind : uint8_t {
    Paragraph = 0,
    Bullet = 1,  // a paragraph of a list, indented behind a bullet
    Heading = 2, // a line in bold above the paragraphs it heads
};
constexpr uint8_t kLastBlockKind = 2;

struct Block {
    BlockKind kind = BlockKind::Paragraph;
    std::vector<Span> spans;

    bool operator==(const Block&) const = default;
};

struct Topic {
    uint32_t context = 0; // the number WinHelp's HELP_CONTEXT names it by
    std::string title;
    std::vector<Block> blocks;

    bool operator==(const Topic&) const = default;
};

struct Document {
    std::string title; // the help window's caption
    std::vector<Topic> topics;

    // The topic of `context`, null when the file has none.
    const Topic* Find(uint32_t context) const;

    bool operator==(const Document&) const = default;
};

// True for a character a help text may hold: printable ANSI, no control characters.
bool IsTextCharacter(unsigned char c);

} // namespace platform::help

// The text of a single-line edit with its selection.
#include "platform/user/controls/edit_buffer.h"

#include <algorithm>

namespace platform::controls {
namespace {

// Keeps the text with two offsets into it, anchor and caret, neither beyond its end; the selection
// is the span between them, in either order. Typing and deleting both go through ReplaceSelection,
// which leaves the offsets equal.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

void EditBuffer::SetText(const std::string& text) {
    text_ = text;
    anchor_ = caret_ = 0;
}

void EditBuffer::Select(size_t anchor, size_t caret) {
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

void EditBuffer::MoveCaret(size_t to, bool extend) {
    caret_ = std::min(to, text_.size());
    if (!extend)
        anchor_ = caret_;
}

bool EditBuffer::ReplaceSelection(const std::string& insert, bool* changed) {
    size_t start = SelStart(), end = SelEnd();
    size_t kept = text_.size() - (end - start);
    // SetText ignores the limit, so kept may exceed it, and a bare subtraction would wrap. With
    // limit 5 and two of four characters selected, kept is 2 and room 3.
    size_t room = limit_ > kept ? limit_ - kept : 0;
    size_t n = std::min(room, insert.size());
    *changed = end > start || n > 0;
    text_.replace(start, end - start, insert, 0, n);
    anchor_ = caret_ = start + n;
    return n == insert.size();
}

bool EditBuffer::DeleteBack() {
    if (!HasSelection()) {
        if (caret_ == 0)
            return false;
        // Selects the one character before the caret, so that ReplaceSelection removes it.
        anchor_ = caret_ - 1;
    }
    bool changed;
    ReplaceSelection("", &changed);
    return changed;
}

bool EditBuffer::DeleteForward() {
    if (!HasSelection()) {
        if (caret_ >= text_.size())
            return false;
        anchor_ = caret_ + 1;
    }
    bool changed;
    ReplaceSelection("", &changed);
    return changed;
}

size_t EditBuffer::WordLeft(size_t from) const {
    size_t i = std::min(from, text_.size());
    // Blanks first, then the word: in "ab  cd", 4 goes to 0 and 5 to 4.
    while (i > 0 && IsBlank(text_[i - 1]))
        --i;
    while (i > 0 && !IsBlank(text_[i - 1]))
        --i;
    return i;
}

size_t EditBuffer::WordRight(size_t from) const {
    size_t i = std::min(from, text_.size());
    while (i < text_.size() && !IsBlank(text_[i]))
        ++i;
    while (i < text_.size() && IsBlank(text_[i]))
        ++i;
    return i;
}

void EditBuffer::WordAround(size_t at, size_t* start, size_t* end) const {
    at = std::min(at, text_.size());
    if (text_.empty()) {
        *start = *end = 0;
        return;
    }
    // At the end of the text the last character decides: in "ab  cd", 6 gives 4 to 6, while 2
    // gives the blanks, 2 to 4.
    size_t probe = at < text_.size() ? at : at - 1;
    bool blank = IsBlank(text_[probe]);
    size_t s = probe, e = probe + 1;
    while (s > 0 && IsBlank(text_[s - 1]) == blank)
        --s;
    while (e < text_.size() && IsBlank(text_[e]) == blank)
        ++e;
    *start = s;
    *end = e;
}

} // namespace platform::controls

// The text of a single-line edit with its selection, apart from how it is shown.
#pragma once

#include <cstddef>
#include <string>

namespace platform::controls {

class EditBuffer {
  public:
    static constexpr size_t kDefaultLimit = 30000; // until EM_LIMITTEXT says otherwise
    static constexpr size_t kMaxLimit = 65535;     // EM_LIMITTEXT with 0

    const std::string& Text() const { return text_; }
    size_t Length() const { return text_.size(); }
    size_t Caret() const { return caret_; }
    size_t Anchor() const { return anchor_; }
    size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    size_t Limit() const { return limit_; }
    void SetLimit(size_t limit) { limit_ = limit == 0 ? kMaxLimit : limit; }

    // The whole text, the selection collapsed at the start; the limit does not apply.
    void SetText(const std::string& text);
    // Both ends clamped to the text; the caret is the end that moves.
    void Select(size_t anchor, size_t caret);
    // The caret to `to` (clamped); `extend` keeps the anchor, else the selection collapses.
    void MoveCaret(size_t to, bool extend);

    // Replaces the selection with as much of `insert` as the limit lets in and puts the caret
    // after it. False when some of `insert` had to be left out; *changed tells whether the
    // text is different now.
    bool ReplaceSelection(const std::string& insert, bool* changed);
    // Backspace and Delete: the selection, else the character before or after the caret.
    bool DeleteBack();
    bool DeleteForward();

    // Where Ctrl+Left and Ctrl+Right go: the start of the word before or after `from`.
    size_t WordLeft(size_t from) const;
    size_t WordRight(size_t from) const;
    // The word (or the run of blanks) around `at`, for a double click.
    void WordAround(size_t at, size_t* start, size_t* end) const;

  private:
    std::string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t limit_ = kDefaultLimit;
};

} // namespace platform::controls

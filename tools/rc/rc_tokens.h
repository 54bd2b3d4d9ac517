// Tokens of a resource script after preprocessing: #include, #define (object-like), #undef,
// #ifdef, #ifndef, #else, #endif and #pragma are handled here; defined names are replaced by
// their tokens. Every token remembers its file and line.
#pragma once

#include "tools/rc/rc_model.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rc {

enum class TokenKind { Word, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;    // the word, the punctuation, or a string's decoded bytes
    uint32_t number = 0; // a number's value (modulo 2^32)
    const std::string* file = nullptr;
    int line = 0;
    size_t column = 0; // offset of its first character in the file
};

class TokenStream {
  public:
    // Preprocesses `text` (named `file`); #include "x" is looked up next to the including file,
    // then in `includeDirs`. False with *error on the first failure.
    bool Load(const std::string& file, const std::string& text,
              const std::vector<std::string>& includeDirs, Diagnostic* error);

    const Token& Peek(size_t ahead = 0) const;
    Token Next();
    bool AtEnd() const { return Peek().kind == TokenKind::End; }

    // A diagnostic at the current token.
    Diagnostic ErrorHere(const std::string& message) const;

  private:
    bool LoadFile(const std::string& file, const std::string& text, int depth, Diagnostic* error);

    std::vector<std::string> includeDirs_;
    std::vector<std::unique_ptr<std::string>> fileNames_;
    std::map<std::string, std::vector<Token>> defines_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    Token end_;
};

} // namespace rc

#pragma once
// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// Replies, names and file contents come from outside; everything that checks
// or shows them decodes here.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

struct Utf8Char {
  std::size_t length = 0;  // bytes of the sequence; 0 when text[i] starts none
  char32_t code_point = 0;
};

// The well-formed sequence that starts at text[i] (i < text.size()).
Utf8Char Utf8At(std::string_view text, std::size_t i);

bool IsUtf8(std::string_view text);

// Appends the UTF-8 of `code_point` (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& out, char32_t code_point);

// `text` made fit for a one-line message (a name or a line from a file the
// user gave): bytes that are not UTF-8 and control characters become U+FFFD;
// past `max_chars` characters it is cut and ends in "…".
std::string ShownInLine(std::string_view text, std::size_t max_chars = std::string_view::npos);

}  // namespace quorvel

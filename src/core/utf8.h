#pragma once
// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// Replies, names and file contents come from outside; everything that checks
// or shows them decodes here.
#include <cstddef>
#include <string_view>

namespace quorvel {

struct Utf8Char {
  std::size_t length = 0;  // bytes of the sequence; 0 when text[i] starts none
  char32_t code_point = 0;
};

// The well-formed sequence that starts at text[i] (i < text.size()).
Utf8Char Utf8At(std::string_view text, std::size_t i);

bool IsUtf8(std::string_view text);

}  // namespace quorvel

#pragma once
// Inside the field book library: a text from the book made fit for a
// one-line message, as the replies file's messages show theirs. The book
// stands on the core alone (the page links a replies layer of its own), so
// it keeps this small twin of the replies file's. Not part of the public
// interface.
#include <string>
#include <string_view>

#include "core/utf8.h"

namespace quorvel::fieldbook {

// Bytes that are not UTF-8 and control characters become U+FFFD; past
// `max_chars` characters the text is cut and ends in "…".
inline std::string Shown(std::string_view text, std::size_t max_chars = std::string_view::npos) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++chars) {
    if (chars == max_chars) {
      out += "…";
      break;
    }
    const std::size_t len = Utf8At(text, i).length;
    const auto c = static_cast<unsigned char>(text[i]);
    if (len == 0 || c < 0x20 || c == 0x7F) {
      out += "\xEF\xBF\xBD";
      i += len == 0 ? 1 : len;
    } else {
      out.append(text.substr(i, len));
      i += len;
    }
  }
  return out;
}

}  // namespace quorvel::fieldbook

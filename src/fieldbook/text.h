#pragma once
// Inside the field book library: a text from the book made fit for a
// one-line message, by the core's rule that the replies file's messages
// follow too. Not part of the public interface.
#include <string>
#include <string_view>

#include "core/utf8.h"

namespace quorvel::fieldbook {

// As the replies file's messages show a text from the file.
inline std::string Shown(std::string_view text, std::size_t max_chars = std::string_view::npos) {
  return ShownInLine(text, max_chars);
}

}  // namespace quorvel::fieldbook

#pragma once
// Inside the field book library: a text from the book made fit for a
// one-line message, by the core's rule that the replies file's messages
// follow too, and the lines of a text as every reader walks them. Not part
// of the public interface.
#include <string>
#include <string_view>

#include "core/utf8.h"

namespace quorvel::fieldbook {

// As the replies file's messages show a text from the file.
inline std::string Shown(std::string_view text, std::size_t max_chars = std::string_view::npos) {
  return ShownInLine(text, max_chars);
}

// The one line that refuses a file: "book.csv:17: what is wrong", or
// "book.csv: what is wrong" where no line is at fault (`line` 0).
inline std::string Refusal(std::string_view shown_name, int line, std::string_view what) {
  std::string out(shown_name);
  if (line > 0) out.append(":").append(std::to_string(line));
  return out.append(": ").append(what);
}

// The lines of a text, each without its '\n' and the '\r's before it, with
// its number from 1; `f(line, number)` until it returns false.
template <class F>
void EachLine(std::string_view text, F f) {
  int number = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    ++number;
    while (line.ends_with('\r')) line.remove_suffix(1);
    if (!f(line, number)) return;
  }
}

}  // namespace quorvel::fieldbook

#include "win32/caption_wrap.h"

namespace quorvel::win32 {

std::vector<std::wstring> WrapCaption(std::wstring_view text, const std::function<int(std::wstring_view)>& advance,
                                      int width) {
  std::vector<std::wstring> lines;
  std::wstring line;
  bool line_has_word = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const std::size_t blanks_from = i;
    while (i < n && text[i] == L' ') ++i;
    const std::wstring_view blanks = text.substr(blanks_from, i - blanks_from);
    const std::size_t word_from = i;
    while (i < n && text[i] != L' ') ++i;
    const std::wstring_view word = text.substr(word_from, i - word_from);
    if (word.empty()) break;  // trailing blanks
    if (!line_has_word) {
      line.append(blanks).append(word);  // leading blanks of the caption, or a fresh line
      line_has_word = true;
      continue;
    }
    std::wstring longer = line;
    longer.append(blanks).append(word);
    if (advance(longer) <= width) {
      line = std::move(longer);
    } else {
      lines.push_back(std::move(line));
      line.assign(word);
    }
  }
  if (line_has_word) lines.push_back(std::move(line));
  return lines;
}

}  // namespace quorvel::win32

#include "fieldbook/encoding.h"

#include <algorithm>
#include <optional>

#include "core/gbk.h"
#include "core/utf8.h"
#include "fieldbook/text.h"

namespace quorvel::fieldbook {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

// What a book should be saved as, said where its bytes are none of them.
constexpr std::string_view kSaveAs = "（手簿应存为 UTF-8、GBK 或 UTF-16 文本）";

// The number of the first line of `text` where `f(line)` holds; 0 where none does.
template <class F>
std::size_t FirstLineWhere(std::string_view text, F f) {
  std::size_t found = 0;
  EachLine(text, [&](std::string_view line, int number) {
    if (f(line)) found = static_cast<std::size_t>(number);
    return found == 0;
  });
  return found;
}

bool IsGbk(std::string_view line) { return DecodeGbk(line).has_value(); }

}  // namespace

BookText::BookText(std::string_view bytes, bool head) {
  if (bytes.starts_with(kLittleEndianMark) || bytes.starts_with(kBigEndianMark)) {
    Utf16(bytes.substr(2), bytes.starts_with(kBigEndianMark), head);
    return;
  }
  // No mark, but a NUL byte at one of the first two: UTF-16 that lost its
  // mark (no book's text holds a NUL), the side of the NUL telling the order.
  if (bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0')) {
    Utf16(bytes, bytes[0] == '\0', head);
    return;
  }
  const bool marked = bytes.starts_with(kUtf8Mark);
  if (marked) bytes.remove_prefix(kUtf8Mark.size());
  // The first part of a longer file may end inside a character: its last
  // line is left out then.
  if (head && !IsUtf8(bytes) && bytes.find('\n') != std::string_view::npos) {
    const std::string_view whole_lines = bytes.substr(0, bytes.rfind('\n') + 1);
    if (IsUtf8(whole_lines) || !marked) bytes = whole_lines;
  }
  view_ = bytes;
  if (IsUtf8(bytes)) return;
  if (marked) {
    line_ = static_cast<int>(FirstLineWhere(bytes, [](std::string_view l) { return !IsUtf8(l); }));
    error_ = "文件标明是 UTF-8 文本，这一行却不是";
    return;
  }
  if (std::optional<std::string> gbk = DecodeGbk(bytes)) {
    storage_ = std::move(*gbk);
    decoded_ = true;
    return;
  }
  // Neither: the first line that is neither, or where the two are mixed,
  // the first that is not UTF-8.
  const std::size_t neither =
      FirstLineWhere(bytes, [](std::string_view l) { return !IsUtf8(l) && !IsGbk(l); });
  if (neither > 0) {
    line_ = static_cast<int>(neither);
    error_ = "这一行既不是 UTF-8 也不是 GBK 文本" + std::string(kSaveAs);
  } else {
    line_ = static_cast<int>(FirstLineWhere(bytes, [](std::string_view l) { return !IsUtf8(l); }));
    error_ = "文件混用了 UTF-8 与 GBK：这一行不是 UTF-8 文本，而别的行不是 GBK 文本" + std::string(kSaveAs);
  }
}

void BookText::Utf16(std::string_view bytes, bool big_endian, bool head) {
  decoded_ = true;
  storage_.reserve(bytes.size() + bytes.size() / 2);
  const auto unit = [bytes, big_endian](std::size_t at) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
    return big_endian ? (char32_t{first} << 8 | second) : (char32_t{second} << 8 | first);
  };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    char32_t c = unit(i);
    if (c >= 0xDC00 && c <= 0xDFFF) return Refuse(storage_, "这一行不是完好的 UTF-16 文本（有落单的低代理项）");
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 3 >= bytes.size()) {
        if (head) break;
        return Refuse(storage_, "UTF-16 文件在这一行的一个字符中间截断");
      }
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return Refuse(storage_, "这一行不是完好的 UTF-16 文本（有落单的高代理项）");
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    i += 2;
    AppendUtf8(storage_, c);
  }
  if (i < bytes.size() && !head) Refuse(storage_, "UTF-16 文件在这一行的一个字符中间截断（字节数为奇数）");
}

void BookText::Refuse(std::string_view decoded_before, std::string what) {
  line_ = 1 + static_cast<int>(std::count(decoded_before.begin(), decoded_before.end(), '\n'));
  error_ = std::move(what);
}

}  // namespace quorvel::fieldbook

#include "report/gbk.h"

#include <vector>

#include "core/utf8.h"

namespace quorvel::report_detail {

namespace {

// Every code point's code, made once from the committed table.
std::vector<std::uint16_t> MakeTable() {
  std::vector<std::uint16_t> code(0x10000, 0);
  for (char32_t c = 0; c < 0x80; ++c) code[c] = static_cast<std::uint16_t>(c);
  code[0x20AC] = 0x80;
  for (std::size_t i = 0; i < kGbkAreaSize; ++i) {
    if (kGbkArea[i] != 0) code[kGbkArea[i]] = static_cast<std::uint16_t>((0xA1 + i / 94) << 8 | (0xA1 + i % 94));
  }
  std::vector<bool> taken(0x10000, false);
  for (const auto& [cp, gbk] : kGbkOthers) {
    code[cp] = gbk;
    taken[gbk] = true;
  }
  // GBK/3 (lead 0x81..0xA0) and GBK/4 (lead 0xAA..0xFE, trail up to 0xA0)
  // hold the ideographs the GB 2312 area lacks, in code point order, trail
  // bytes 0x40..0xFE without 0x7F.
  char32_t next = 0x4E00;
  const auto place = [&](unsigned lead, unsigned last_trail) {
    for (unsigned trail = 0x40; trail <= last_trail; ++trail) {
      const auto gbk = static_cast<std::uint16_t>(lead << 8 | trail);
      if (trail == 0x7F || taken[gbk]) continue;
      while (next <= 0x9FA5 && code[next] != 0) ++next;
      if (next > 0x9FA5) return;
      code[next++] = gbk;
    }
  };
  for (unsigned lead = 0x81; lead <= 0xA0; ++lead) place(lead, 0xFE);
  for (unsigned lead = 0xAA; lead <= 0xFE; ++lead) place(lead, 0xA0);
  return code;
}

}  // namespace

std::uint16_t GbkCode(char32_t code_point) {
  static const std::vector<std::uint16_t> table = MakeTable();
  return code_point < table.size() ? table[code_point] : 0;
}

std::optional<std::string> ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Char c = Utf8At(utf8, i);
    if (c.length == 0) return std::nullopt;
    i += c.length;
    const std::uint16_t code = c.code_point == 0 ? 0 : GbkCode(c.code_point);
    if (c.code_point != 0 && code == 0) return std::nullopt;
    if (code < 0x100) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
  return out;
}

}  // namespace quorvel::report_detail

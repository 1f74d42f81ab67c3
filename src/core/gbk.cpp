#include "core/gbk.h"

#include <vector>

#include "core/utf8.h"

namespace quorvel {

namespace {

using gbk_detail::GbkArea;
using gbk_detail::kGbkAreaSize;
using gbk_detail::kGbkOthers;

// Every code point's code, made once from the committed table.
std::vector<std::uint16_t> MakeCodes() {
  std::vector<std::uint16_t> code(0x10000, 0);
  for (char32_t c = 0; c < 0x80; ++c) code[c] = static_cast<std::uint16_t>(c);
  code[0x20AC] = 0x80;
  const std::uint16_t* area = GbkArea();
  for (std::size_t i = 0; i < kGbkAreaSize; ++i) {
    if (area[i] != 0) code[area[i]] = static_cast<std::uint16_t>((0xA1 + i / 94) << 8 | (0xA1 + i % 94));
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

const std::vector<std::uint16_t>& Codes() {
  static const std::vector<std::uint16_t> codes = MakeCodes();
  return codes;
}

// Every code's code point (0 where there is none), the same table turned
// round: GBK gives each character one code, so it turns round whole.
const std::vector<char16_t>& CodePoints() {
  static const std::vector<char16_t> points = [] {
    std::vector<char16_t> cp(0x10000, 0);
    const std::vector<std::uint16_t>& codes = Codes();
    for (char32_t c = 1; c < codes.size(); ++c) {
      if (codes[c] != 0) cp[codes[c]] = static_cast<char16_t>(c);
    }
    return cp;
  }();
  return points;
}

}  // namespace

std::uint16_t GbkCode(char32_t code_point) {
  const std::vector<std::uint16_t>& codes = Codes();
  return code_point < codes.size() ? codes[code_point] : 0;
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

std::optional<std::string> DecodeGbk(std::string_view bytes) {
  const std::vector<char16_t>& points = CodePoints();
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    char32_t cp = 0;
    if (lead == 0x80) {
      cp = points[0x80];
      ++i;
    } else if (lead < 0xFF && i + 1 < bytes.size()) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      if (trail >= 0x40 && trail != 0x7F && trail != 0xFF) cp = points[lead << 8 | trail];
      i += 2;
    }
    if (cp == 0) return std::nullopt;
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace quorvel

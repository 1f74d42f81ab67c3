#pragma once
// Text in GBK (Windows' code page 936), as CASS, a Chinese AutoCAD and the
// other programs of a Chinese Windows write and read their files: the
// exchange files are written in it, and field books saved by such programs
// are read from it. The table comes from scripts/gbk-table.py (gbk_table.cpp,
// generated and committed: the Windows and page builds have no iconv); one
// table serves both directions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The GBK code of a code point: below 0x100 a single byte (ASCII, and the
// euro sign at 0x80), else lead byte times 256 plus trail byte; 0 where GBK
// has none.
std::uint16_t GbkCode(char32_t code_point);

// `utf8` in GBK; nullopt when a character has no GBK code or the text is not
// UTF-8.
std::optional<std::string> ToGbk(std::string_view utf8);

// GBK `bytes` as UTF-8: ASCII as it is, 0x80 the euro sign, a lead byte
// 0x81..0xFE with its trail byte 0x40..0xFE (not 0x7F); nullopt when a byte
// starts no code, a code is cut short or GBK gives it no character.
std::optional<std::string> DecodeGbk(std::string_view bytes);

namespace gbk_detail {

// The code point of every code of the GB 2312 area (lead 0xA1..0xF7, trail
// 0xA1..0xFE, row by row); 0 where there is none. The program that links
// quorvel_core chooses where it comes from: the committed table
// (gbk_table.cpp), or, in the page, the browser's own GBK decoder
// (gbk_table_web.cpp), which spares the page the table's bytes.
inline constexpr std::size_t kGbkAreaSize = 87 * 94;
const std::uint16_t* GbkArea();
// The codes outside that area that are not the CJK ideographs U+4E00..U+9FA5
// in code point order: {code point, code}, by code point.
inline constexpr std::size_t kGbkOthersSize = 174;
extern const std::uint16_t kGbkOthers[kGbkOthersSize][2];

}  // namespace gbk_detail

}  // namespace quorvel

// GBK both ways: the encoder the exchange files are written with, and the
// decoder a field book saved by a Chinese Windows program is read with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/gbk.h"

namespace quorvel {
namespace {

TEST(Gbk, ToGbkKeepsAsciiAndRefusesWhatGbkLacks) {
  EXPECT_EQ(ToGbk("A1-2 中\xE2\x82\xAC"), std::optional<std::string>("A1-2 \xD6\xD0\x80"));
  EXPECT_EQ(ToGbk("\xE4\xB8"), std::nullopt);  // cut short
  EXPECT_EQ(ToGbk("가"), std::nullopt);
}

TEST(Gbk, DecodeGbkTakesWhatGbkHasAndRefusesTheRest) {
  const struct {
    std::string bytes;
    std::optional<std::string> utf8;
  } cases[] = {
      {"", ""},
      {"A1,,3.5\r\n", "A1,,3.5\r\n"},
      {"\xD6\xD0\xD0\xC4\xB5\xE3", "中心点"},     // the GB 2312 area
      {"\x81\x40\xE5\x76", "丂鍁"},               // GBK/3 and GBK/4's ideographs
      {"\x80", "\xE2\x82\xAC"},                   // the euro sign
      {"\xA1\xA4", "\xC2\xB7"},                   // the middle dot, as code page 936 has it
      {"\xD6", std::nullopt},                     // a lead byte cut short
      {"\xD6\x7F", std::nullopt},                 // 0x7F is no trail byte
      {"\xD6\x30", std::nullopt},                 // nor is a digit (a four-byte GB 18030 code)
      {"\xFF", std::nullopt},                     // starts nothing
      {"\xA2\xA0", std::nullopt},                 // a code GBK leaves empty
      {"\xD6\xD0\xC8", std::nullopt},             // a good character, then one cut short
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeGbk(c.bytes), c.utf8) << c.bytes;
}

TEST(Gbk, EveryEncodedCharacterDecodesBack) {
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    const std::uint16_t code = GbkCode(cp);
    if (code == 0) continue;
    std::string bytes;
    if (code >= 0x100) bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    const std::optional<std::string> utf8 = DecodeGbk(bytes);
    ASSERT_TRUE(utf8.has_value()) << std::hex << code;
    ASSERT_EQ(ToGbk(*utf8), bytes) << std::hex << code;
  }
}

}  // namespace
}  // namespace quorvel

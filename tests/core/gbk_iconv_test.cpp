// The committed GBK table against glibc's own CP936: every code point
// encoded, and every one- and two-byte sequence decoded.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/gbk.h"

namespace quorvel {
namespace {

TEST(Gbk, EveryCodePointAsGlibcsCp936EncodesIt) {
  iconv_t cd = iconv_open("CP936", "UTF-32LE");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int mapped = 0;
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8 & 0xFF), 0, 0};
    char out[8];
    char* pin = in;
    char* pout = out;
    std::size_t nin = 4, nout = sizeof out;
    std::uint16_t expected = 0;
    if (iconv(cd, &pin, &nin, &pout, &nout) == static_cast<std::size_t>(-1)) {
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else if (pout - out == 1) {
      expected = static_cast<unsigned char>(out[0]);
    } else {
      ASSERT_EQ(pout - out, 2) << std::hex << static_cast<unsigned>(cp);
      expected = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1]));
    }
    ASSERT_EQ(GbkCode(cp), expected) << "U+" << std::hex << static_cast<unsigned>(cp);
    mapped += expected != 0;
  }
  iconv_close(cd);
  EXPECT_EQ(mapped, 127 + 21792);  // ASCII, and what glibc's CP936 maps beyond it
}

// glibc's decoding of `bytes` from CP936, nullopt where it refuses them or
// stops short of their end.
std::optional<std::string> IconvDecode(iconv_t cd, std::string bytes) {
  char out[16];
  char* pin = bytes.data();
  char* pout = out;
  std::size_t nin = bytes.size(), nout = sizeof out;
  const bool failed = iconv(cd, &pin, &nin, &pout, &nout) == static_cast<std::size_t>(-1) || nin != 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (failed) return std::nullopt;
  return std::string(out, pout);
}

TEST(Gbk, EveryByteAndBytePairAsGlibcsCp936DecodesIt) {
  iconv_t cd = iconv_open("UTF-8", "CP936");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int decoded = 0;
  for (int lead = 0; lead < 0x100; ++lead) {
    const std::string one(1, static_cast<char>(lead));
    if (lead < 0x81 || lead == 0xFF) {
      ASSERT_EQ(DecodeGbk(one), IconvDecode(cd, one)) << std::hex << lead;
      continue;
    }
    for (int trail = 0; trail < 0x100; ++trail) {
      const std::string two{static_cast<char>(lead), static_cast<char>(trail)};
      // A trail byte below 0x40 is no part of a two-byte code: glibc reads it
      // as a character of its own, or as the start of a four-byte one.
      if (trail < 0x40) {
        ASSERT_EQ(DecodeGbk(two), std::nullopt) << std::hex << lead << ' ' << trail;
        continue;
      }
      const std::optional<std::string> expected = IconvDecode(cd, two);
      ASSERT_EQ(DecodeGbk(two), expected) << std::hex << lead << ' ' << trail;
      decoded += expected.has_value();
    }
  }
  iconv_close(cd);
  EXPECT_EQ(decoded, 21792 - 1);  // every two-byte code (the euro sign is one byte)
}

}  // namespace
}  // namespace quorvel

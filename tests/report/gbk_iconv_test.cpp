// The committed GBK table against glibc's own CP936, code point by code point.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

#include "report/gbk.h"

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
    ASSERT_EQ(report_detail::GbkCode(cp), expected) << "U+" << std::hex << static_cast<unsigned>(cp);
    mapped += expected != 0;
  }
  iconv_close(cd);
  EXPECT_EQ(mapped, 127 + 21792);  // ASCII, and what glibc's CP936 maps beyond it
}

}  // namespace
}  // namespace quorvel

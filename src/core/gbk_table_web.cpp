// The GB 2312 area of the GBK table in the page: read once, at its first
// use, from the browser's own GBK decoder (the Encoding Standard's), instead
// of carrying the committed table's bytes. That decoder agrees with code
// page 936 on every code of the area but the user-defined rows, which it
// reads as private-use characters and code page 936 leaves empty.
#include <emscripten.h>

#include <array>

#include "core/gbk.h"

namespace quorvel::gbk_detail {

namespace {

// Writes into `area` (kGbkAreaSize entries) the code point of every code of
// the area as TextDecoder('gbk') reads it; 0 for a private-use character or
// a code it does not read.
EM_JS(void, ReadGbkArea, (std::uint16_t* area), {
  const decoder = new TextDecoder('gbk');
  const code = new Uint8Array(2);
  let at = area >> 1;
  for (let lead = 0xA1; lead <= 0xF7; ++lead) {
    for (let trail = 0xA1; trail <= 0xFE; ++trail) {
      code[0] = lead;
      code[1] = trail;
      const text = decoder.decode(code);
      const cp = text.length === 1 ? text.charCodeAt(0) : 0;
      HEAPU16[at++] = (cp >= 0xE000 && cp <= 0xF8FF) || cp === 0xFFFD ? 0 : cp;
    }
  }
});

}  // namespace

const std::uint16_t* GbkArea() {
  static const std::array<std::uint16_t, kGbkAreaSize> area = [] {
    std::array<std::uint16_t, kGbkAreaSize> read{};
    ReadGbkArea(read.data());
    return read;
  }();
  return area.data();
}

}  // namespace quorvel::gbk_detail

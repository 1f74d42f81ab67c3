#pragma once
// The colours of Form1's design, the one place every window takes them from:
// the Qt window, the Win32 window and the page (through the parts generated
// from this layer).
#include <cstdint>

#include "layout/layout.h"

namespace quorvel::layout {

struct Rgb {
  std::uint8_t r, g, b;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kGround{255, 255, 192};        // the window's ground
inline constexpr Rgb kFieldGround{255, 255, 255};   // a field's ground
inline constexpr Rgb kButtonGround{192, 255, 255};  // 计 算 and 结 束
inline constexpr Rgb kButtonLight{255, 255, 255};   // a raised button's lit edges
inline constexpr Rgb kButtonDark{64, 112, 112};     // its shaded edges
inline constexpr Rgb kText{0, 0, 0};

// A line of the box or of a sketch; Default is drawn in the text's colour.
constexpr Rgb ColourOf(LineColour colour) {
  switch (colour) {
    case LineColour::Red: return {255, 0, 0};
    case LineColour::Brown: return {192, 64, 0};
    case LineColour::Green: return {0, 192, 0};
    case LineColour::Default: break;
  }
  return kText;
}

}  // namespace quorvel::layout

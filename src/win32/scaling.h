#pragma once
// The layout is in twips; the window is drawn in device pixels at the
// monitor's resolution. 1440 twips make an inch, and Windows counts 96 dots
// to the inch at 100 %, so at 100 % this is the Qt window's 15 twips to a
// pixel (layout::Px), at 150 % 10 twips and at 200 % 7.5.
#include <cmath>

#include "layout/layout.h"

namespace quorvel::win32 {

inline constexpr int kDefaultDpi = 96;

// Twips to device pixels, rounded to the nearest pixel.
constexpr int Scaled(int twips, int dpi) {
  const long long twice = 2LL * twips * dpi;
  const long long unit = 2LL * 1440;
  return static_cast<int>(twice >= 0 ? (twice + 1440) / unit : -((-twice + 1440) / unit));
}

// Pixels at 100 % to device pixels.
constexpr int FromLogical(int pixels, int dpi) { return Scaled(pixels * 15, dpi); }

struct PixelRect {
  int x, y, width, height;
};

// A control's box. The far edges are rounded on their own, so that boxes
// that meet in the layout still meet on the screen.
constexpr PixelRect ControlRect(const layout::Control& c, int dpi) {
  const int x = Scaled(c.left, dpi), y = Scaled(c.top, dpi);
  return {x, y, Scaled(c.left + c.width, dpi) - x, Scaled(c.top + c.height, dpi) - y};
}

// The character height of a font of `points` points, as LOGFONT's negative
// lfHeight wants it.
inline int FontHeight(double points, int dpi) {
  return -static_cast<int>(std::lround(points * dpi / 72.0));
}

// A pen of `width` pixels at 100 %; never thinner than one pixel.
inline int PenWidth(int width, int dpi) {
  const long scaled = std::lround(static_cast<double>(width) * dpi / kDefaultDpi);
  return scaled < 1 ? 1 : static_cast<int>(scaled);
}

}  // namespace quorvel::win32

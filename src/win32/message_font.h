#pragma once
// The message font of the system (on a Chinese Windows a face made for
// Chinese; elsewhere Windows links one in) at a window's resolution: the
// face of the dialogs and the replies table.
#include <windows.h>

namespace quorvel::win32 {

// A new font, for the caller to delete.
inline HFONT MessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace quorvel::win32

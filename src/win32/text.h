#pragma once
// Texts cross the Windows API as UTF-16; everything else in the program is
// UTF-8. The conversion happens here and only here, and a window's text is
// read here.
#include <windows.h>

#include <string>
#include <string_view>

namespace quorvel::win32 {

// An invalid UTF-8 sequence becomes U+FFFD, as everywhere in Windows.
std::wstring Wide(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view wide);

// The whole text of a window or control, as it stands.
std::wstring WindowText(HWND hwnd);

}  // namespace quorvel::win32

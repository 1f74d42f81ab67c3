#pragma once
// Texts cross the Windows API as UTF-16; everything else in the program is
// UTF-8. The conversion is the files seam's (one for the whole program), and a
// window's text is read here.
#include <windows.h>

#include <string>
#include <string_view>

#include "files/files.h"

namespace quorvel::win32 {

// An invalid UTF-8 sequence becomes U+FFFD, as everywhere in Windows.
using files::Wide;
// A lone surrogate becomes U+FFFD.
using files::Utf8;

// The whole text of a window or control, as it stands.
std::wstring WindowText(HWND hwnd);

}  // namespace quorvel::win32

// The terminal front end on Windows. The protocol's bytes are the same as on
// Linux: UTF-8, LF line ends. The C runtime's text mode would turn every LF
// written into CR LF and drop CRs read, so all three standard streams are
// put into binary mode (a CR before LF in a reply is dropped by the line
// reader, as everywhere).
//
// A console is not a byte stream: what is typed arrives as UTF-16 and is
// read with ReadConsoleW whatever the console's input code page; output
// goes out with WriteConsoleW. The output code page is still set to UTF-8
// while the program runs (and put back at its end, or on Ctrl+C), so that
// anything else written to the console, such as a message on standard
// error, shows its Chinese too.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "console/stream_io.h"
#include "files/files.h"

namespace quorvel::stream_io {
namespace {

UINT saved_output_code_page = 0;

void RestoreOutputCodePage() {
  if (saved_output_code_page != 0) SetConsoleOutputCP(saved_output_code_page);
}

// Ctrl+C or a closed console ends the program without its exit handlers:
// the code page is put back here first, then Windows goes on as usual.
BOOL WINAPI RestoreOnBreak(DWORD /*event*/) {
  RestoreOutputCodePage();
  return FALSE;
}

// The console behind a descriptor, or nullptr when it is a file or a pipe.
HANDLE ConsoleOf(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
  return handle;
}

// What was typed on the console and not yet handed out, as UTF-8; a high
// surrogate read without its partner waits for the next read.
std::string console_pending;
wchar_t console_high_surrogate = 0;
bool console_ended = false;

std::ptrdiff_t ReadConsole(HANDLE console, char* buffer, std::size_t size) {
  while (console_pending.empty()) {
    if (console_ended) return 0;
    wchar_t typed[4096];
    int count = 0;
    if (console_high_surrogate != 0) {
      typed[count++] = console_high_surrogate;
      console_high_surrogate = 0;
    }
    DWORD got = 0;
    if (!ReadConsoleW(console, typed + count, static_cast<DWORD>(std::size(typed) - 1), &got, nullptr)) {
      errno = EIO;
      return -1;
    }
    if (got == 0) return 0;
    count += static_cast<int>(got);
    if (typed[count - 1] >= 0xD800 && typed[count - 1] <= 0xDBFF) {
      console_high_surrogate = typed[--count];
    }
    // Ctrl+Z at the start of a line ends the input, as Ctrl+D does on a
    // Linux terminal.
    for (int k = 0; k < count; ++k) {
      const bool line_start = k == 0 || typed[k - 1] == L'\n';
      if (line_start && typed[k] == 0x1A) {
        count = k;
        console_ended = true;
        break;
      }
    }
    console_pending = files::Utf8(std::wstring_view(typed, static_cast<std::size_t>(count)));
  }
  const std::size_t n = std::min(size, console_pending.size());
  console_pending.copy(buffer, n);
  console_pending.erase(0, n);
  return static_cast<std::ptrdiff_t>(n);
}

std::ptrdiff_t WriteConsole(HANDLE console, const char* data, std::size_t size) {
  const std::size_t length = std::min<std::size_t>(size, INT_MAX / 2);
  const std::wstring wide = files::Wide(std::string_view(data, length));
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD wrote = 0;
    std::size_t chunk = std::min<std::size_t>(wide.size() - done, 8192);
    const wchar_t last = wide[done + chunk - 1];
    if (chunk > 1 && last >= 0xD800 && last <= 0xDBFF) --chunk;  // keep a surrogate pair whole
    if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(chunk), &wrote, nullptr) || wrote == 0) {
      errno = EIO;
      return -1;
    }
    done += wrote;
  }
  return static_cast<std::ptrdiff_t>(length);
}

}  // namespace

void Prepare() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  if (ConsoleOf(1) != nullptr || ConsoleOf(2) != nullptr) {
    saved_output_code_page = GetConsoleOutputCP();
    if (saved_output_code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      std::atexit(RestoreOutputCodePage);
      SetConsoleCtrlHandler(RestoreOnBreak, TRUE);
    } else {
      saved_output_code_page = 0;
    }
  }
}

std::ptrdiff_t Read(int fd, char* buffer, std::size_t size) {
  if (HANDLE console = ConsoleOf(fd)) return ReadConsole(console, buffer, size);
  return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

std::ptrdiff_t Write(int fd, const char* data, std::size_t size) {
  if (HANDLE console = ConsoleOf(fd)) return WriteConsole(console, data, size);
  return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

}  // namespace quorvel::stream_io

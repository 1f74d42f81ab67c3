#include "win32/test_log.h"

#include <string>

namespace quorvel::win32 {

TestLog::TestLog() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetEnvironmentVariableW(L"QUORVEL_TEST_LOG", path, MAX_PATH * 4);
  if (length == 0 || length >= MAX_PATH * 4) return;
  file_ = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

TestLog::~TestLog() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

void TestLog::Line(std::string_view a, std::string_view b, std::string_view c) {
  if (file_ == INVALID_HANDLE_VALUE) return;
  std::string line;
  line.append(a).append(b).append(c).push_back('\n');
  DWORD wrote = 0;
  WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &wrote, nullptr);
}

}  // namespace quorvel::win32

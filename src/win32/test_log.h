#pragma once
// The window's test hook. With the environment variable QUORVEL_TEST_LOG
// naming a file, the window writes there, each line at once, what the
// terminal front end prints for the same events: the waiting line whenever
// the window waits for a command, each dialog's prompt (once the dialog is
// up with its edit box focused), each field and label written, each error
// report (before its message box opens). A test that types into the window
// compares the file with the terminal's transcript of the same replies.
// Without the variable nothing is written anywhere.
#include <windows.h>

#include <string_view>

namespace quorvel::win32 {

class TestLog {
 public:
  TestLog();
  ~TestLog();
  TestLog(const TestLog&) = delete;
  TestLog& operator=(const TestLog&) = delete;

  void Line(std::string_view a, std::string_view b = {}, std::string_view c = {});

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace quorvel::win32

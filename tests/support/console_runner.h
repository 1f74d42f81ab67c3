#pragma once
// Runs the terminal front end, quorvel-console, as a separate process: the
// one way every test drives it. No GoogleTest here.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

// The program the build made.
const char* ConsolePath();

struct ConsoleRun {
  std::string out;   // standard output, byte for byte
  std::string err;   // standard error
  int status = -1;   // exit status; -1 when it did not exit normally (a signal, or the time ran out)
};

// Runs quorvel-console with `args`, gives it `input` on standard input and
// then end of input, and waits for it to end (at most `limit`).
ConsoleRun RunConsole(std::string_view input, const std::vector<std::string>& args = {},
                      std::chrono::seconds limit = std::chrono::seconds(120));

// The console's input for one computation: the compute command, every reply
// a line, then the end command.
std::string ComputeOnce(const std::vector<std::string>& replies);

// Each text a line.
std::string Lines(const std::vector<std::string>& lines);

// Standard output split into lines, without their newlines.
std::vector<std::string> SplitLines(std::string_view text);

// "" when equal; else the number and both versions of the first line that
// differs (a missing line shows as "(none)").
std::string FirstDifference(std::string_view actual, std::string_view expected);

// quorvel-console in a conversation: what it writes can be awaited before
// anything more is sent, as a person at the terminal would.
class ConsoleSession {
 public:
  explicit ConsoleSession(const std::vector<std::string>& args = {});
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  bool Send(std::string_view bytes);
  // Reads standard output until `text` has appeared (true) or the time is up.
  bool WaitFor(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The next whole line of standard output, without its newline, after the
  // lines it gave before; nothing when the output ends or stays silent for
  // `limit`.
  std::optional<std::string> NextLine(std::chrono::milliseconds limit = std::chrono::seconds(30));
  void CloseInput();
  // Closes standard input and waits for the program to end: its exit status,
  // or -1 when it did not exit normally.
  int Finish();
  // Ends the program with SIGKILL, as a power cut or `kill -9` would: true
  // when that signal is what ended it.
  bool Kill();
  const std::string& Seen() const { return seen_; }

 private:
  // Reads what the program wrote next into seen_, waiting for it until
  // `deadline`: false at the end of the output or when the time is up.
  bool ReadMore(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string seen_;
  std::size_t lines_given_ = 0;  // bytes of seen_ that NextLine has given
};

}  // namespace quorvel::testing

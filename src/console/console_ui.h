#pragma once
// The terminal front end: one line per event on standard output, replies one
// line each from standard input.
//
//   > 1 = 计 算, 2 = 结 束     waiting for a command
//   ? <prompt>                a dialog; the next input line is the reply
//   Text17 =   Q1             a field written
//   Label27 = W5              a label caption written
//   ! <message>               an error report
//
// Output is buffered but always flushed before the program waits for input,
// so whoever drives it sees every line before it has to answer.
#include <optional>
#include <string>

#include "console/options.h"
#include "core/ui.h"

namespace quorvel {

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line without its newline and trailing CR; nullopt at end of input.
  // `before_wait` runs before the reader blocks on the descriptor.
  template <class F>
  std::optional<std::string> Next(F&& before_wait);

 private:
  int fd_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  bool Fill();
};

class ConsoleUi final : public Ui {
 public:
  ConsoleUi(int in_fd, int out_fd) : in_(in_fd), out_fd_(out_fd) {}
  ~ConsoleUi() override { Flush(); }

  // The suggested reply has no place on a terminal line: it is not shown.
  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override;
  void SetText(Field field, std::string_view text) override;
  void SetCaption(Label label, std::string_view text) override;
  void ReportError(std::string_view message) override;

  // A dialog answered from a replies file or a field book: its line is
  // written as for any other, and no reply is read.
  void Answered(std::string_view prompt, std::string_view reply) override;

  // Shows the waiting line and reads commands until one is given: true for
  // the compute command, false for the end command or end of input. With
  // `given` (answers are left to give), the compute command is taken as given.
  bool WaitForCommand(bool given);
  void Flush();

 private:
  void Line(std::string_view a, std::string_view b, std::string_view c = {});
  std::optional<std::string> ReadLine();

  LineReader in_;
  int out_fd_;
  std::string out_;
};

// The whole program: wait, compute, wait again, until the end command; or,
// with --help or --version, the usage or the version on out_fd and nothing else.
// Problems with the files of the options go to err_fd as one line each: a
// replies file that cannot be read, or a record file that cannot be made,
// ends the program with status 2 before anything is computed, as does a field
// book that cannot be reduced; a field book's exceeded station checks are one
// line each there before the computation; a report that cannot be written is
// reported and the program goes on. A drawing or a CASS file that cannot be
// written (or a point name the CASS file cannot hold) is reported likewise,
// and the program ends with status 2.
int RunConsole(int in_fd, int out_fd, const ConsoleOptions& options = {}, int err_fd = 2);

}  // namespace quorvel

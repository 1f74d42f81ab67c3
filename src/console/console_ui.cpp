#include "console/console_ui.h"

#include <cerrno>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/stream_io.h"
#include "session/session.h"
#include "session/texts.h"

namespace quorvel {

bool LineReader::Fill() {
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  char chunk[1 << 16];
  for (;;) {
    const std::ptrdiff_t got = stream_io::Read(fd_, chunk, sizeof chunk);
    if (got > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    eof_ = true;
    return false;
  }
}

template <class F>
std::optional<std::string> LineReader::Next(F&& before_wait) {
  for (;;) {
    const std::size_t end = buffer_.find('\n', pos_);
    if (end != std::string::npos) {
      std::string line = buffer_.substr(pos_, end - pos_);
      pos_ = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (eof_) break;
    before_wait();
    if (!Fill()) break;
  }
  if (pos_ < buffer_.size()) {  // a last line without its newline
    std::string line = buffer_.substr(pos_);
    pos_ = buffer_.size();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  return std::nullopt;
}

void ConsoleUi::Flush() {
  std::size_t done = 0;
  while (done < out_.size()) {
    const std::ptrdiff_t wrote = stream_io::Write(out_fd_, out_.data() + done, out_.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // nobody is reading any more; nothing to keep
    done += static_cast<std::size_t>(wrote);
  }
  out_.clear();
}

void ConsoleUi::Line(std::string_view a, std::string_view b, std::string_view c) {
  out_ += a;
  out_ += b;
  out_ += c;
  out_ += '\n';
  if (out_.size() >= (1 << 16)) Flush();
}

std::optional<std::string> ConsoleUi::ReadLine() {
  return in_.Next([this] { Flush(); });
}

std::string ConsoleUi::InputBox(std::string_view prompt, std::string_view /*suggested*/) {
  Line("? ", prompt);
  return ReadLine().value_or(std::string());  // end of input answers as Cancel does
}

void ConsoleUi::Answered(std::string_view prompt, std::string_view /*reply*/) { Line("? ", prompt); }

void ConsoleUi::SetText(Field field, std::string_view text) { Line(NameOf(field), " = ", text); }

void ConsoleUi::SetCaption(Label label, std::string_view text) { Line(NameOf(label), " = ", text); }

void ConsoleUi::ReportError(std::string_view message) {
  Line("! ", message);
  Flush();
}

bool ConsoleUi::WaitForCommand(bool given) {
  for (;;) {
    Line(session::kWaitingLine, "");
    if (given) return true;
    const auto command = ReadLine();
    if (!command || *command == "2") return false;
    if (*command == "1") return true;
  }
}

namespace {

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::ptrdiff_t wrote = stream_io::Write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

void ErrorLine(int fd, std::string_view message) { WriteAll(fd, std::string(message) + '\n'); }

// A book that reduces station by station but is no central polygon (a
// traverse's set-ups): its stations table alone, nothing computed. Why it is
// no polygon and each exceeded station check, a line each; the result files
// asked besides cannot be made, which fails the run as a file not written.
int StationsAlone(const Session& session, const ConsoleOptions& options, int err_fd) {
  ErrorLine(err_fd, session::StationsOnly(session.BookRefusal()));
  for (const std::string& line : session.BookFailures()) ErrorLine(err_fd, line);
  bool failed = false;
  if (const std::optional<std::string> error = session.WriteStations(options.stations)) {
    ErrorLine(err_fd, *error);
    failed = true;
  }
  std::string unmade;
  for (const auto& [option, file] :
       {std::pair<std::string_view, const std::string*>{"--record", &options.record}, {"--report", &options.report},
        {"--csv", &options.csv}, {"--angles", &options.angles}, {"--dxf", &options.dxf}, {"--dat", &options.dat}}) {
    if (file->empty()) continue;
    if (!unmade.empty()) unmade += "、";
    unmade += option;
  }
  if (!unmade.empty()) {
    ErrorLine(err_fd, session::NotComputed(unmade));
    failed = true;
  }
  return failed ? 2 : 0;
}

#ifndef QUORVEL_VERSION
#error "QUORVEL_VERSION names the program's version in the report"
#endif

}  // namespace

int RunConsole(int in_fd, int out_fd, const ConsoleOptions& options, int err_fd) {
  if (options.help) {
    WriteAll(out_fd, Help());
    return 0;
  }
  if (options.version) {
    WriteAll(out_fd, std::string("Quorvel ") + QUORVEL_VERSION + "\n");
    return 0;
  }
  // The session does the work: the files of the options, the journal, the
  // book's answers and checks, the computation and its files; the terminal
  // draws it and says on standard error what went wrong.
  SessionSetup setup;
  setup.sync_journal = false;  // a killed process cannot lose a reply handed to the system
  setup.tell = [err_fd](std::string_view message) { ErrorLine(err_fd, message); };
  setup.version = QUORVEL_VERSION;
  Session session(std::move(setup));
  session.ChooseGrade(options.grade);
  if (!options.replies.empty()) {
    if (const Notice opened = session.OpenRepliesFile(FileNamed(options.replies));
        opened.kind == Notice::Kind::Warning) {
      ErrorLine(err_fd, opened.text);
      return 2;
    }
    if (const std::optional<std::string> unknown = session.AnswerWithOffered(options.set)) {
      ErrorLine(err_fd, "quorvel-console：选项 --set 的名称“" + *unknown + "”，回答文件“" + options.replies +
                            "”中没有这个回答。");
      return 2;
    }
    if (options.table) {
      std::string table;
      for (const NamedReply& reply : session.Table()) table += reply.name + " = " + reply.value + "\n";
      WriteAll(out_fd, table);
      return 0;
    }
  }
  if (!options.fieldbook.empty()) {
    // The header values given take the book's own place before it is read.
    if (const std::optional<std::string> refused = session.SetBookHeader(options.set)) {
      ErrorLine(err_fd, "quorvel-console：选项 --set " + *refused);
      return 2;
    }
    if (session.OpenFieldBook(FileNamed(options.fieldbook)).kind == Notice::Kind::Warning) {
      if (options.stations.empty() || !session.BookStationsOnly()) {
        ErrorLine(err_fd, session.BookRefusal());
        return 2;
      }
      return StationsAlone(session, options, err_fd);
    }
  }
  if (!options.record.empty()) {
    if (const Notice refused = session.RecordTo(FileNamed(options.record))) {
      ErrorLine(err_fd, refused.text);
      return 2;
    }
  }
  // What the book's reading took upon itself, then each exceeded station
  // check, a line each, then what to observe again, before anything is computed.
  for (const std::string& line : session.BookNotes()) ErrorLine(err_fd, line);
  for (const std::string& line : session.BookFailures()) ErrorLine(err_fd, line);
  for (const std::string& line : session.BookPlan()) ErrorLine(err_fd, line);
  // Every file asked for and not written makes the run a failure.
  bool failed = false;
  // The stations table is the book's, not the computation's: written before
  // it, and whether or not it completes.
  if (!options.stations.empty()) {
    if (const std::optional<std::string> error = session.WriteStations(options.stations)) {
      ErrorLine(err_fd, *error);
      failed = true;
    }
  }

  ConsoleUi console(in_fd, out_fd);
  const ResultsPaths paths{options.report, options.csv, options.angles, options.dxf, options.dat};
  // A typed computation that stops is shown in the transcript, and another
  // can be typed; the book's computation that stops (a fault, or a value the
  // book lacks with standard input ended) ends the run a failure, none of
  // its result files written.
  while (console.WaitForCommand(session.AnswersLeft())) {
    const bool from_book = session.BookPending();
    session.Compute(console);
    console.Flush();  // the transcript first, then whatever the files say
    if (!session.LastResults().complete) {
      if (from_book) return 2;
      continue;
    }
    const ResultsWritten files = session.WriteResults(paths);
    for (const std::string& error : files.errors) ErrorLine(err_fd, error);
    failed = failed || !files.errors.empty();
  }
  console.Flush();
  return failed ? 2 : 0;
}

}  // namespace quorvel

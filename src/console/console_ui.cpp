#include "console/console_ui.h"

#include <cerrno>

#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "compute/compute.h"
#include "console/stream_io.h"
#include "export/export.h"
#include "files/files.h"
#include "record/journal.h"
#include "record/replies_file.h"
#include "report/report.h"
#include "session/session.h"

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
  if (answers_ != nullptr) {
    if (auto answer = answers_->Offer(prompt)) return std::move(*answer);
  }
  if (book_ != nullptr) {
    if (auto answer = book_->Offer(prompt)) return std::move(*answer);
  }
  return ReadLine().value_or(std::string());  // end of input answers as Cancel does
}

void ConsoleUi::SetText(Field field, std::string_view text) { Line(NameOf(field), " = ", text); }

void ConsoleUi::SetCaption(Label label, std::string_view text) { Line(NameOf(label), " = ", text); }

void ConsoleUi::ReportError(std::string_view message) {
  Line("! ", message);
  Flush();
}

bool ConsoleUi::WaitForCommand() {
  for (;;) {
    Line("> 1 = 计 算, 2 = 结 束", "");
    if (answers_ != nullptr && !answers_->Exhausted()) return true;
    if (book_ != nullptr && !book_->Used()) return true;
    const auto command = ReadLine();
    if (!command || *command == "2") return false;
    if (*command == "1") return true;
  }
}

namespace {

// A file name from the command line, in UTF-8 (the Windows build has Windows
// hand it the command line in UTF-8). std::filesystem reads a char8_t name
// as UTF-8 everywhere; a char name it reads in the C library's narrow code
// page, which on Windows is not UTF-8. On Linux both give the same bytes.
std::filesystem::path FileNamed(const std::string& name) {
  try {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
  } catch (const std::exception&) {
    return std::filesystem::path(name);  // not UTF-8: as the system reads it
  }
}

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

#ifndef QUORVEL_VERSION
#error "QUORVEL_VERSION names the program's version in the report"
#endif

// The report, the points, the angles, the drawing and the CASS file of a
// completed computation, where the options ask for them (with the field
// book's station reduction when the book answered it). False when the
// drawing or the CASS file was not written.
bool WriteResults(const Results& results, const ConsoleOptions& options, int err_fd,
                  const fieldbook::Reduction* book) {
  if (options.report.empty() && options.csv.empty() && options.angles.empty() && options.dxf.empty() &&
      options.dat.empty()) {
    return true;
  }
  const ReportFiles files = ReportOf(results, options.grade, QUORVEL_VERSION, book);
  if (files.refusal) {
    ErrorLine(err_fd, files.refusal.text);
    return options.dxf.empty() && options.dat.empty();
  }
  const auto write = [&](const std::string& path, const std::string& bytes) {
    if (path.empty()) return true;
    if (auto error = WriteFileReplacing(FileNamed(path), bytes)) {
      ErrorLine(err_fd, *error);
      return false;
    }
    return true;
  };
  write(options.report, files.html);
  write(options.csv, files.points_csv);
  write(options.angles, files.angles_csv);
  bool written = write(options.dxf, files.dxf);
  if (!options.dat.empty() && files.dat_refused) {
    ErrorLine(err_fd, DatRefusal(*files.dat_refused, options.dat));
    written = false;
  } else {
    written = write(options.dat, files.dat) && written;
  }
  return written;
}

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
  std::optional<ReplyQueue> answers;
  if (!options.replies.empty()) {
    RepliesOrError read = ReadRepliesFile(FileNamed(options.replies));
    if (!read.ok()) {
      ErrorLine(err_fd, read.error);
      return 2;
    }
    EditedReplies edited = EditReplies(std::move(read.replies), options.set);
    if (!edited.unknown.empty()) {
      ErrorLine(err_fd, "quorvel-console：选项 --set 的名称“" + edited.unknown + "”，回答文件“" + options.replies +
                            "”中没有这个回答。");
      return 2;
    }
    if (options.table) {
      std::string table;
      for (const NamedReply& reply : NameReplies(edited.replies)) table += reply.name + " = " + reply.value + "\n";
      WriteAll(out_fd, table);
      return 0;
    }
    answers.emplace(std::move(edited.replies));
  }
  std::optional<fieldbook::Reduction> book;
  if (!options.fieldbook.empty()) {
    fieldbook::ReductionOrError reduced = fieldbook::ReduceFieldBookFile(FileNamed(options.fieldbook));
    if (!reduced.ok()) {
      ErrorLine(err_fd, reduced.error);
      return 2;
    }
    book = std::move(reduced.reduction);
  }
  std::optional<Journal> journal;
  if (!options.record.empty()) {
    JournalOptions journal_options;
    journal_options.on_failure = [err_fd](const std::string& message) { ErrorLine(err_fd, message); };
    JournalOrError created = Journal::Create(FileNamed(options.record), std::move(journal_options));
    if (!created.journal) {
      ErrorLine(err_fd, created.error);
      return 2;
    }
    journal = std::move(created.journal);
  }

  ConsoleUi console(in_fd, out_fd);
  if (answers) console.AnswerFrom(&*answers);
  std::optional<fieldbook::BookAnswers> book_answers;
  if (book) {
    // Each exceeded station check a line, before anything is computed.
    const std::optional<int> grade = options.grade ? fieldbook::GradeIndex(NameOf(*options.grade)) : std::nullopt;
    const fieldbook::BookChecks checks = fieldbook::CheckBook(*book, grade);
    for (const fieldbook::CheckFailure& failure : checks.Told().failures)
      ErrorLine(err_fd, fieldbook::FailureText(failure, checks.Told().grade, book->book.instrument));
    book_answers.emplace(fieldbook::ValuesOf(*book));
    console.AnswerFrom(&*book_answers);
  }
  std::optional<RecordingUi> recording;
  if (journal) recording.emplace(console, &*journal);
  Ui& ui = recording ? static_cast<Ui&>(*recording) : console;
  Network net;
  bool written = true;
  while (console.WaitForCommand()) {
    // The book answers its one computation; a later one is typed.
    const bool from_book = book_answers && !book_answers->Used();
    const Results results = ComputeNetwork(ui, net);
    if (book_answers) console.AnswerFrom(static_cast<fieldbook::BookAnswers*>(nullptr));
    if (results.complete) {
      console.Flush();  // the transcript first, then whatever the files say
      written = WriteResults(results, options, err_fd, from_book ? &*book : nullptr) && written;
    }
  }
  console.Flush();
  return written ? 0 : 2;
}

}  // namespace quorvel

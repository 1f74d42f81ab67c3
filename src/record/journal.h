#pragma once
// Keeping a computation's replies on disk as they are typed.
//
// A Journal is a replies file the program creates new and appends to, one
// dialog at a time: both lines of a dialog in one write, and, when asked,
// pushed to the device before Append returns. It never opens a file that
// already exists, so nothing is ever overwritten, and it deletes nothing.
//
// A journal that cannot be written any more (disk full, the device gone) is
// reported once through the failure callback; it then stops writing and the
// computation goes on. What it holds stays a readable replies file with
// every reply kept so far: a write that fails half way is cut back to the
// last whole dialog. A prompt or reply the format cannot hold (one with a
// newline, see Keepable()) is treated the same way: reported once, and the
// journal stops there, because a file with a dialog missing would replay the
// later replies against the wrong prompts.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/ui.h"
#include "files/files.h"
#include "record/replies_file.h"

namespace quorvel {

struct JournalOptions {
  // Push every reply to the device before Append returns (the window: a
  // power cut loses nothing confirmed). Off, a reply is handed to the system
  // before Append returns, which a killed process cannot lose (the terminal).
  bool sync = false;
  // Called at most once, with one Chinese line naming the file, when the
  // journal stops keeping replies. May be empty.
  std::function<void(const std::string& message)> on_failure;
};

struct JournalOrError;

class Journal {
 public:
  // Creates `file`, which must not exist, and writes the header line. The
  // folder must exist. On failure nothing is created (or, when the header
  // itself cannot be written, an empty file is left) and the error says why.
  static JournalOrError Create(const std::filesystem::path& file, JournalOptions options);

  // Creates the folder if it is missing, then a new file in it named by the
  // start time (TimestampedFileName); when that name is taken, "-2", "-3" …
  // are added before the extension.
  static JournalOrError CreateInFolder(const std::filesystem::path& folder,
                                       std::chrono::system_clock::time_point start, JournalOptions options);

  Journal(Journal&&) noexcept = default;
  Journal& operator=(Journal&&) noexcept = default;

  // Keeps one dialog. Does nothing once the journal has stopped.
  void Append(std::string_view prompt, std::string_view reply);

  // Still keeping replies: no failure so far.
  bool Writing() const { return writing_; }
  const std::filesystem::path& Path() const { return path_; }
  // How many replies the file holds.
  std::size_t Kept() const { return kept_; }

 private:
  Journal(std::filesystem::path path, files::NewFile file, JournalOptions options);
  static JournalOrError Open(const std::filesystem::path& file, JournalOptions options, std::error_code& create_error);
  void Stop(std::string_view why);

  std::filesystem::path path_;
  files::NewFile file_;
  JournalOptions options_;
  bool writing_ = true;
  std::size_t kept_ = 0;
  std::uint64_t bytes_ = 0;  // what the file holds, all whole lines
  std::size_t lines_ = 0;
};

struct JournalOrError {
  std::optional<Journal> journal;
  std::string error;  // one Chinese line naming the file when there is no journal
};

// "2026-12-12_14-03-05": a time, local, as it goes into file names.
std::string FileTimestamp(std::chrono::system_clock::time_point when);

// "2026-12-12_14-03-05.replies": the start time, local, as a file name.
std::string TimestampedFileName(std::chrono::system_clock::time_point start);

// Writes `replies` to a new file (never over an existing one), pushed to the
// device. Returns "" when every reply is kept, else one Chinese line saying
// why not. Replies the format cannot hold are refused before anything is
// created; a file whose writing failed is left empty.
std::string SaveRepliesFile(const std::filesystem::path& file, const std::vector<RecordedReply>& replies);

// Records every dialog of a computation: forwards each operation to `inner`
// unchanged and in order, and after the inner dialog returns keeps the
// prompt and the reply, in memory and in the journal (when there is one),
// before the reply goes back to the computation. So each reply is in the
// file before the next dialog opens.
class RecordingUi final : public ForwardingUi {
 public:
  // `journal` may be null: the replies are then kept in memory only.
  RecordingUi(Ui& inner, Journal* journal) : ForwardingUi(inner), journal_(journal) {}

  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override;

  // Every dialog of this computation so far, whatever the journal could keep.
  const std::vector<RecordedReply>& Replies() const { return replies_; }

 private:
  Journal* journal_;
  std::vector<RecordedReply> replies_;
};

}  // namespace quorvel

#pragma once
// Files, the one seam to the operating system's file calls below the front
// ends: reading a file whole (never more than a limit), a new file that is
// never an existing one, writing a file whole or not at all by replacing it
// atomically, and saying why any of it failed. The rules live in files.cpp;
// each system's calls in one file of its own, files_posix.cpp,
// files_windows.cpp or files_web.cpp (the page's IndexedDB store).
//
// A call that can fail says so as the field book's do: the message alone as
// std::optional<std::string> (WriteFileReplacing), or, below the messages,
// the system's std::error_code beside what was read (WholeFile) or alone.
//
// Errors are std::error_code values that compare equal to the portable
// conditions (std::errc::file_exists, ...) on every system, so that the
// messages read the same everywhere.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvel {

// Writes `bytes` to `path`: into a new temporary file in the same folder,
// written whole and flushed to the disk, then renamed over `path`. A
// symbolic link at `path` is followed, so the file it points to is replaced.
// An existing file keeps its permissions. Returns nullopt on success; on
// failure a Chinese message that names the file and says why, and then the
// file at `path` is as it was and the temporary file is removed.
std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

namespace files {

struct WholeFile {
  std::string bytes;
  std::error_code error;  // set when the file could not be opened or read
  bool too_big = false;   // more than the limit: refused, the rest not read
};

// Reads the whole file, but never more than `limit` bytes: a regular file
// whose size is over the limit is refused before any of it is read.
WholeFile ReadWhole(const std::filesystem::path& path, std::size_t limit);

// A file this program created and alone writes to. Moving and ending it
// are the same on every system: only Create, Write, SyncData, SyncAll,
// TruncateTo, KeepPermissions and Close are the system's.
class NewFile {
 public:
  NewFile() = default;
  NewFile(NewFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  NewFile& operator=(NewFile&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.handle_;
      other.handle_ = -1;
    }
    return *this;
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() { Close(); }

  // Creates `path`, which must not exist yet (not even as a link): an
  // existing file is never opened, so never overwritten.
  static NewFile Create(const std::filesystem::path& path, std::error_code& error);

  bool IsOpen() const { return handle_ != -1; }
  // All of `bytes`, in as few system calls as the system allows (one for a
  // pair of lines), carrying on after interruptions and short writes.
  std::error_code Write(std::string_view bytes);
  // The written data on the device, not just in the system's cache.
  std::error_code SyncData();
  // The data and everything the system keeps about the file (its
  // permissions among them) on the device.
  std::error_code SyncAll();
  // Drops what a failed write left past `size`.
  std::error_code TruncateTo(std::uint64_t size);
  // Gives the file the permissions of an existing one (`Existing::permissions`);
  // where the system keeps none of its own kind, nothing.
  std::error_code KeepPermissions(std::uint32_t permissions);
  // Ends the file; an error here may be the write's own, reported late.
  std::error_code Close();

 private:
  std::intptr_t handle_ = -1;
};

// What stands at a path.
struct Existing {
  enum class Kind { None, File, Folder, Other } kind = Kind::None;  // Other: a device, a pipe
  std::uint32_t permissions = 0;  // of a File, for NewFile::KeepPermissions
  std::error_code error;          // the system cannot replace files at all
};
Existing Look(const std::filesystem::path& path);

// Puts `from` in the place of `to` in one step: a rename over it, which
// either happens whole or not at all.
std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes `folder` and every folder above it that is missing. In the page,
// whose files live in the browser's storage, there are no folders to make.
std::error_code CreateFolders(const std::filesystem::path& folder);

// Makes the folder's list of names durable, so a file just created or
// renamed is still there after a power cut. Best effort: some file systems
// cannot.
void SyncFolder(const std::filesystem::path& folder);

// A number of this running program's own, for names no other one takes.
unsigned long ProcessId();

std::tm LocalTime(std::time_t when);

// Why a file could not be opened, made or added to, in the surveyor's words
// ("文件或它所在的文件夹不存在"): a replies file or a field book read, a
// journal kept; what has no words of its own here is "系统错误 N".
std::string Reason(std::error_code error);

// Why writing a file whole failed, in the surveyor's words ("没有写入权限");
// what has no words of its own here is "系统错误 N（the system's own words）".
// Both wordings are one table in files.cpp.
std::string WriteReason(std::error_code error);

// The words of the system's own for an error that the portable conditions do
// not tell apart (a file that another program holds, on Windows); empty for
// every other error.
std::string_view OwnWords(std::error_code error);

// A path as a message shows it: its name in UTF-8 (on POSIX, its bytes as
// they are).
std::string NameOf(const std::filesystem::path& path);

#ifdef _WIN32
// Text between Windows' UTF-16 and the UTF-8 of everything else here; what
// is not valid in one becomes U+FFFD in the other.
std::string Utf8(std::wstring_view wide);
std::wstring Wide(std::string_view utf8);
#endif

}  // namespace files

}  // namespace quorvel

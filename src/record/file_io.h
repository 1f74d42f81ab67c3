#pragma once
// The few things the replies file needs from the operating system. Everything
// here is implemented in file_io_posix.cpp; a port to another system replaces
// that one file. Not part of the public interface.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvel::file_io {

struct WholeFile {
  std::string bytes;
  std::error_code error;  // set when the file could not be opened or read
  bool too_big = false;   // more than the limit: refused, the rest not read
};

// Reads the whole file, but never more than `limit` bytes: a regular file
// whose size is over the limit is refused before any of it is read.
WholeFile ReadWhole(const std::filesystem::path& path, std::size_t limit);

// A file this program created and alone writes to. Moving and ending it
// are the same on every system: only Create, Write, SyncData, TruncateTo and
// Close are the system's.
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
  // Drops what a failed write left past `size`.
  std::error_code TruncateTo(std::uint64_t size);
  void Close();

 private:
  std::intptr_t handle_ = -1;
};

// Makes the folder's list of names durable, so a file just created is still
// there after a power cut. Best effort: some file systems cannot.
void SyncFolder(const std::filesystem::path& folder);

std::tm LocalTime(std::time_t when);

}  // namespace quorvel::file_io

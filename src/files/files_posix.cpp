// The file calls of a POSIX system; files_windows.cpp and files_web.cpp are
// its twins.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/files.h"

namespace quorvel::files {

namespace {

// This must be read straight after the failing call, before anything else can change errno. The
// generic category makes it compare equal to the std::errc conditions the messages are looked up
// by.
std::error_code LastError() { return {errno, std::generic_category()}; }

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  for (;;) {
    const int fd = ::open(path, flags, mode);
    // Only an interrupted open is retried. Any other failure returns -1 with errno left for
    // LastError.
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace

WholeFile ReadWhole(const std::filesystem::path& path, std::size_t limit) {
  WholeFile out;
  const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.error = LastError();
    return out;
  }
  struct stat info {};
  // If fstat fails, the size check is skipped and the read loop below still enforces the limit.
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      out.error = std::make_error_code(std::errc::is_a_directory);
      ::close(fd);
      return out;
    }
    if (S_ISREG(info.st_mode)) {
      // A regular file over the limit is refused before any of it is read.
      if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        out.too_big = true;
        ::close(fd);
        return out;
      }
      out.bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
  }
  // A pipe or a device has no size to look at first: read up to the limit.
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      out.error = LastError();
      break;
    }
    // This is checked before appending, so bytes never exceed the limit. With limit 100, 90 held
    // and 20 read, the result is too_big. This also catches a file that grew after fstat.
    if (out.bytes.size() + static_cast<std::size_t>(got) > limit) {
      out.too_big = true;
      break;
    }
    out.bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  // Nothing partial is handed back: an error or an oversized file leaves bytes empty.
  if (out.error || out.too_big) out.bytes.clear();
  return out;
}

NewFile NewFile::Create(const std::filesystem::path& path, std::error_code& error) {
  NewFile file;
  // O_CREAT with O_EXCL fails with EEXIST if anything already has the name, including a symbolic
  // link. WriteFileReplacing relies on that failure to try its next temporary name. Mode 0666 is
  // reduced by the process umask.
  const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = LastError();
    return file;
  }
  error.clear();
  file.handle_ = fd;
  return file;
}

std::error_code NewFile::Write(std::string_view bytes) {
  const int fd = static_cast<int>(handle_);
  while (!bytes.empty()) {
    // Short writes go round the loop again until every byte is written.
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // A write that makes no progress would loop forever, so it is reported as a full disk.
    if (wrote == 0) return std::make_error_code(std::errc::no_space_on_device);
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return {};
}

std::error_code NewFile::SyncData() {
  while (::fdatasync(static_cast<int>(handle_)) != 0) {
    if (errno != EINTR) return LastError();
  }
  return {};
}

std::error_code NewFile::SyncAll() {
  while (::fsync(static_cast<int>(handle_)) != 0) {
    if (errno != EINTR) return LastError();
  }
  return {};
}

std::error_code NewFile::TruncateTo(std::uint64_t size) {
  while (::ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return LastError();
  }
  return {};
}

std::error_code NewFile::KeepPermissions(std::uint32_t permissions) {
  // fchmod is not retried on EINTR, unlike the sync calls.
  if (::fchmod(static_cast<int>(handle_), static_cast<mode_t>(permissions)) != 0) return LastError();
  return {};
}

std::error_code NewFile::Close() {
  if (handle_ == -1) return {};
  // A close interrupted by a signal has still released the descriptor on
  // this system: it is not retried.
  const int result = ::close(static_cast<int>(handle_));
  // The handle is reset before returning, so the destructor and move assignment never close the
  // same descriptor twice.
  handle_ = -1;
  return result == 0 ? std::error_code() : LastError();
}

Existing Look(const std::filesystem::path& path) {
  Existing out;
  struct stat info {};
  // stat follows symbolic links. A failed stat leaves Kind::None with no error set, so a path that
  // cannot be examined looks the same as a missing one.
  if (::stat(path.c_str(), &info) != 0) return out;
  if (S_ISREG(info.st_mode)) {
    out.kind = Existing::Kind::File;
    // The mask keeps the permission bits together with setuid, setgid and sticky, and drops the
    // file type.
    out.permissions = info.st_mode & 07777;
  } else {
    out.kind = S_ISDIR(info.st_mode) ? Existing::Kind::Folder : Existing::Kind::Other;
  }
  return out;
}

std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // rename replaces the target in one step only within one file system. WriteFileReplacing puts
  // the temporary file in the target's folder for that reason.
  if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
  return {};
}

std::error_code CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return error;
}

void SyncFolder(const std::filesystem::path& folder) {
  // An empty folder means the current one. Every failure here is ignored.
  const int fd = OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

// POSIX errors are fully told apart by the portable conditions, so WriteReason always falls
// through to its table.
std::string_view OwnWords(std::error_code) { return {}; }

std::string NameOf(const std::filesystem::path& path) { return path.native(); }

}  // namespace quorvel::files

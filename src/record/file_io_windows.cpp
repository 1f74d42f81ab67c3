// The only file of the replies file layer that calls the operating system,
// on Windows (file_io_posix.cpp is its POSIX twin). File names are passed to
// Windows as UTF-16, as std::filesystem holds them there. Windows' errors
// are told in the terms of the portable error conditions, so that the
// messages read the same on every system.
#include <windows.h>

#include <algorithm>
#include <ctime>
#include <limits>

#include "record/file_io.h"

namespace quorvel::file_io {

namespace {

std::error_code ErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the file
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::not_a_directory);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_TOO_LARGE:
      return std::make_error_code(std::errc::file_too_large);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    case ERROR_TOO_MANY_OPEN_FILES:
      return std::make_error_code(std::errc::too_many_files_open);
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return std::make_error_code(std::errc::io_error);
    default:
      return {static_cast<int>(error), std::system_category()};
  }
}

std::error_code LastError() { return ErrorOf(GetLastError()); }

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

WholeFile ReadWhole(const std::filesystem::path& path, std::size_t limit) {
  WholeFile out;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    out.error = std::make_error_code(std::errc::is_a_directory);
    return out;
  }
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    out.error = LastError();
    return out;
  }
  LARGE_INTEGER size{};
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size)) {
    if (static_cast<std::uint64_t>(size.QuadPart) > limit) {
      out.too_big = true;
      CloseHandle(file);
      return out;
    }
    out.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  }
  // A pipe or a device has no size to look at first: read up to the limit.
  char chunk[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) out.error = ErrorOf(error);
      break;
    }
    if (got == 0) break;
    if (out.bytes.size() + got > limit) {
      out.too_big = true;
      break;
    }
    out.bytes.append(chunk, got);
  }
  CloseHandle(file);
  if (out.error || out.too_big) out.bytes.clear();
  return out;
}

NewFile NewFile::Create(const std::filesystem::path& path, std::error_code& error) {
  NewFile file;
  // CREATE_NEW: an existing file (or link) of that name is never opened.
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return file;
  }
  error.clear();
  file.handle_ = reinterpret_cast<std::intptr_t>(handle);
  return file;
}

std::error_code NewFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
    DWORD wrote = 0;
    if (!WriteFile(HandleOf(handle_), bytes.data(), chunk, &wrote, nullptr)) return LastError();
    if (wrote == 0) return std::make_error_code(std::errc::no_space_on_device);
    bytes.remove_prefix(wrote);
  }
  return {};
}

std::error_code NewFile::SyncData() {
  if (!FlushFileBuffers(HandleOf(handle_))) return LastError();
  return {};
}

std::error_code NewFile::TruncateTo(std::uint64_t size) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(HandleOf(handle_), at, nullptr, FILE_BEGIN) || !SetEndOfFile(HandleOf(handle_))) {
    return LastError();
  }
  return {};
}

void NewFile::Close() {
  if (handle_ == -1) return;
  CloseHandle(HandleOf(handle_));
  handle_ = -1;
}

// Windows gives ordinary programs no call that makes a folder's list of
// names durable; NTFS logs a new name in its own journal, which it writes
// out by itself within seconds. Nothing to do here.
void SyncFolder(const std::filesystem::path& /*folder*/) {}

std::tm LocalTime(std::time_t when) {
  std::tm out{};
  localtime_s(&out, &when);
  return out;
}

}  // namespace quorvel::file_io

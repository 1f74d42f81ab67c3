// The file calls of Windows (files_posix.cpp is its POSIX twin). File names
// are passed to Windows as UTF-16, as std::filesystem holds them there.
// Windows' errors keep their own numbers, in an error category whose
// conditions are the portable ones (one table, below), so that the messages
// read the same on every system.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "files/files.h"

namespace quorvel::files {

namespace {

// What Windows' errors are in the portable terms, and the words of their own
// that a few of them get when a file cannot be written.
struct WindowsError {
  DWORD code;
  std::errc condition;     // std::errc{} where none says it
  std::string_view words;  // empty where the condition says it all
};

constexpr WindowsError kWindowsErrors[] = {
    {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory, {}},
    {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory, {}},
    {ERROR_INVALID_DRIVE, std::errc::no_such_file_or_directory, {}},
    {ERROR_BAD_NETPATH, std::errc::no_such_file_or_directory, {}},
    {ERROR_BAD_NET_NAME, std::errc::no_such_file_or_directory, {}},
    {ERROR_FILE_EXISTS, std::errc::file_exists, {}},
    {ERROR_ALREADY_EXISTS, std::errc::file_exists, {}},
    {ERROR_ACCESS_DENIED, std::errc::permission_denied, {}},
    // Another program holds the file: refused as without the right to it.
    {ERROR_SHARING_VIOLATION, std::errc::permission_denied, "文件正被另一个程序使用"},
    {ERROR_LOCK_VIOLATION, std::errc::permission_denied, "文件正被另一个程序使用"},
    {ERROR_INVALID_NAME, std::errc{}, "文件名中有 Windows 不允许的字符"},
    {ERROR_WRITE_PROTECT, std::errc::read_only_file_system, {}},
    {ERROR_DIRECTORY, std::errc::not_a_directory, {}},
    {ERROR_DISK_FULL, std::errc::no_space_on_device, {}},
    {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device, {}},
    {ERROR_FILE_TOO_LARGE, std::errc::file_too_large, {}},
    {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long, {}},
    {ERROR_TOO_MANY_OPEN_FILES, std::errc::too_many_files_open, {}},
    {ERROR_CRC, std::errc::io_error, {}},
    {ERROR_READ_FAULT, std::errc::io_error, {}},
    {ERROR_WRITE_FAULT, std::errc::io_error, {}},
    {ERROR_GEN_FAILURE, std::errc::io_error, {}},
    {ERROR_IO_DEVICE, std::errc::io_error, {}},
};

const WindowsError* Find(int code) {
  for (const WindowsError& e : kWindowsErrors) {
    if (static_cast<int>(e.code) == code) return &e;
  }
  return nullptr;
}

class WindowsErrors final : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }
  std::error_condition default_error_condition(int code) const noexcept override {
    const WindowsError* e = Find(code);
    if (e != nullptr && e->condition != std::errc{}) return std::make_error_condition(e->condition);
    return {code, *this};
  }
  // Windows' own sentence, without its closing full stop.
  std::string message(int code) const override {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring said;
    if (length > 0 && text != nullptr) said.assign(text, length);
    if (text != nullptr) LocalFree(text);
    while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L' ' ||
                             said.back() == L'.' || said.back() == L'。')) {
      said.pop_back();
    }
    return Utf8(said);
  }
};

const std::error_category& WindowsCategory() {
  static const WindowsErrors category;
  return category;
}

std::error_code ErrorOf(DWORD error) { return {static_cast<int>(error), WindowsCategory()}; }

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

std::error_code NewFile::SyncAll() { return SyncData(); }

std::error_code NewFile::TruncateTo(std::uint64_t size) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(HandleOf(handle_), at, nullptr, FILE_BEGIN) || !SetEndOfFile(HandleOf(handle_))) {
    return LastError();
  }
  return {};
}

// Windows keeps a file's rights in its folder's inherited list, not in bits
// that a new file could take over.
std::error_code NewFile::KeepPermissions(std::uint32_t /*permissions*/) { return {}; }

std::error_code NewFile::Close() {
  if (handle_ == -1) return {};
  const bool closed = CloseHandle(HandleOf(handle_)) != 0;
  handle_ = -1;
  return closed ? std::error_code() : LastError();
}

Existing Look(const std::filesystem::path& path) {
  Existing out;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return out;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    out.kind = Existing::Kind::Folder;
    return out;
  }
  // A device such as NUL or COM1 is no file to replace.
  out.kind = (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? Existing::Kind::Other : Existing::Kind::File;
  if (out.kind == Existing::Kind::File) {
    HANDLE probe = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
      if (GetFileType(probe) != FILE_TYPE_DISK) out.kind = Existing::Kind::Other;
      CloseHandle(probe);
    }
  }
  return out;
}

// A rename over the old file, which either happens whole or not at all.
// (ReplaceFileW would keep the old file's access rights, but where it fails
// half way it may leave the old file gone.)
std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return LastError();
  return {};
}

// Windows gives ordinary programs no call that makes a folder's list of
// names durable; NTFS logs a new name in its own journal, which it writes
// out by itself within seconds. Nothing to do here.
std::error_code CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return error;
}

void SyncFolder(const std::filesystem::path& /*folder*/) {}

unsigned long ProcessId() { return GetCurrentProcessId(); }

std::string_view OwnWords(std::error_code error) {
  if (error.category() != WindowsCategory()) return {};
  const WindowsError* e = Find(error.value());
  return e != nullptr ? e->words : std::string_view();
}

std::string NameOf(const std::filesystem::path& path) { return Utf8(path.native()); }

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  if (wide.size() > INT_MAX) throw std::length_error("text too long");
  const int length = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  if (utf8.size() > INT_MAX) throw std::length_error("text too long");
  const int length = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, out.data(), units);
  return out;
}

}  // namespace quorvel::files

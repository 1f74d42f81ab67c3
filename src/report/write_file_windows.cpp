// Writing a file whole or not at all, on Windows (write_file_posix.cpp is
// its POSIX twin): a temporary file beside the target, written and flushed
// to the disk, then put in the target's place in one step. File names go to
// Windows as UTF-16, as std::filesystem holds them there.
#include <windows.h>

#include <algorithm>
#include <limits>
#include <string>

#include "report/report.h"
#include "report/write_file.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED: return "没有写入权限";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "文件正被另一个程序使用";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return "文件夹不存在";
    case ERROR_DIRECTORY: return "路径中有一段不是文件夹";
    case ERROR_WRITE_PROTECT: return "文件系统是只读的";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "磁盘空间不足";
    case ERROR_FILE_TOO_LARGE: return "文件太大";
    case ERROR_FILENAME_EXCED_RANGE: return "文件名或路径太长";
    case ERROR_INVALID_NAME: return "文件名中有 Windows 不允许的字符";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return "读写设备出错";
    case ERROR_TOO_MANY_OPEN_FILES: return "打开的文件太多";
    default: break;
  }
  std::string reason = "系统错误 " + std::to_string(error);
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length > 0 && text != nullptr) {
    std::wstring said(text, length);
    while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L' ' ||
                             said.back() == L'.' || said.back() == L'。')) {
      said.pop_back();
    }
    if (!said.empty()) reason += "（" + Utf8(said) + "）";
  }
  if (text != nullptr) LocalFree(text);
  return reason;
}

class Failure {
 public:
  Failure(const fs::path& path, bool existed) : path_(Utf8(path.wstring())), existed_(existed) {}
  std::string operator()(std::string_view when, DWORD error) const { return (*this)(std::string(when) + Reason(error)); }
  std::string operator()(const std::string& why) const { return report_detail::WriteFailure(path_, why, existed_); }

 private:
  std::string path_;
  bool existed_;
};

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::optional<std::string> WriteFileReplacing(const fs::path& path, std::string_view bytes) {
  if (path.empty()) return std::string("无法写入文件：没有给出文件名。");
  const fs::path target = report_detail::LinkTarget(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
  const bool folder_there = existed && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const Failure failure(path, existed && !folder_there);
  if (!target.has_filename() || folder_there) return failure("这是一个文件夹");
  // Only a plain file is replaced: a device such as NUL or COM1 stays as it is.
  if (existed && (attributes & FILE_ATTRIBUTE_DEVICE) != 0) return failure("这不是一个普通文件");
  if (existed) {
    HANDLE probe = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
      const DWORD type = GetFileType(probe);
      CloseHandle(probe);
      if (type != FILE_TYPE_DISK) return failure("这不是一个普通文件");
    }
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");
  // A name beside the target, short enough for any file system.
  const std::wstring stem = target.filename().wstring().substr(0, 160);
  HANDLE file = INVALID_HANDLE_VALUE;
  fs::path temporary;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = folder / (L"." + stem + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(attempt));
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt >= 1000) {
        return failure("无法在该文件夹中建立临时文件：", error);
      }
    }
  }

  const auto give_up = [&](std::string_view when) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    return failure(when, error);
  };
  if (!WriteAll(file, bytes)) return give_up("写入时");
  if (!FlushFileBuffers(file)) return give_up("写入磁盘时");
  CloseHandle(file);
  // The new file takes the old one's place in one step: a rename over it,
  // which either happens whole or not at all. (ReplaceFileW would keep the
  // old file's access rights, but where it fails half way it may leave the
  // old file gone.)
  const bool replaced = MoveFileExW(temporary.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    return failure("替换原文件时", error);
  }
  return std::nullopt;
}

}  // namespace quorvel

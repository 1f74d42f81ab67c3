// What writing a file whole or not at all means on every system, and how a
// failure is worded; the system's calls are in files_<system>.cpp.
#include "files/files.h"

#include <cerrno>

namespace quorvel {

namespace {

namespace fs = std::filesystem;

// The file a symbolic link leads to; the path itself when it is none.
fs::path LinkTarget(const fs::path& path) {
  fs::path target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) break;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// "无法写入文件“F”：<why>。", and where a file was there, that it is unchanged.
class Failure {
 public:
  Failure(const fs::path& path, bool existed) : file_(files::NameOf(path)), existed_(existed) {}
  std::string operator()(std::string_view when, std::error_code error) const {
    return (*this)(std::string(when) + files::WriteReason(error));
  }
  std::string operator()(std::string_view why) const {
    std::string message = "无法写入文件“";
    message += file_;
    message += "”：";
    message += why;
    message += "。";
    if (existed_) message += "原有的文件没有改动。";
    return message;
  }

 private:
  std::string file_;
  bool existed_;
};

// How many names beside the target are tried for the temporary file.
constexpr int kMaxAttempts = 1000;

}  // namespace

std::optional<std::string> WriteFileReplacing(const fs::path& path, std::string_view bytes) {
  using Kind = files::Existing::Kind;
  if (path.empty()) return std::string("无法写入文件：没有给出文件名。");
  const fs::path target = LinkTarget(path);
  const files::Existing old = files::Look(target);
  const Failure failure(path, old.kind == Kind::File);
  if (old.error) return failure("", old.error);
  if (!target.has_filename() || old.kind == Kind::Folder) return failure("这是一个文件夹");
  // Only a plain file is replaced: a device or a pipe at the path stays as it is.
  if (old.kind == Kind::Other) return failure("这不是一个普通文件");

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A hidden name beside the target, short enough for any file system.
  const fs::path::string_type stem = target.filename().native().substr(0, 160);
  files::NewFile file;
  fs::path temporary;
  for (int attempt = 0; !file.IsOpen(); ++attempt) {
    fs::path name = fs::path::string_type(1, '.') + stem;
    name += ".tmp-" + std::to_string(files::ProcessId()) + "-" + std::to_string(attempt);
    temporary = folder / name;
    std::error_code error;
    file = files::NewFile::Create(temporary, error);
    if (error && (error != std::errc::file_exists || attempt >= kMaxAttempts)) {
      return failure("无法在该文件夹中建立临时文件：", error);
    }
  }

  const auto give_up = [&](std::string_view when, std::error_code error) {
    file.Close();
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return failure(when, error);
  };
  if (old.kind == Kind::File) {
    if (const std::error_code error = file.KeepPermissions(old.permissions)) return give_up("无法设置权限：", error);
  }
  if (const std::error_code error = file.Write(bytes)) return give_up("写入时", error);
  if (const std::error_code error = file.SyncAll()) return give_up("写入磁盘时", error);
  if (const std::error_code error = file.Close()) return give_up("写入磁盘时", error);
  if (const std::error_code error = files::Replace(temporary, target)) return give_up("替换原文件时", error);
  // The new name itself lasts only once the folder is on the disk too.
  files::SyncFolder(folder);
  return std::nullopt;
}

namespace files {

std::tm LocalTime(std::time_t when) {
  std::tm out{};
#ifdef _WIN32
  localtime_s(&out, &when);
#else
  localtime_r(&when, &out);
#endif
  return out;
}

namespace {

// Why a file call failed, in the surveyor's words, one row per condition:
// the words for a file opened, made or added to (a replies file read, a
// journal kept) and those for a file written whole (WriteFileReplacing).
// An empty cell: that use has no words of its own for the condition.
struct Words {
  std::errc condition;
  std::string_view kept;
  std::string_view written;
};
constexpr Words kWords[] = {
    {std::errc::no_such_file_or_directory, "文件或它所在的文件夹不存在", "文件夹不存在"},
    {std::errc::file_exists, "同名的文件已经存在，程序不会覆盖它", ""},
    {std::errc::permission_denied, "没有权限", "没有写入权限"},
    {std::errc::operation_not_permitted, "没有权限", "没有写入权限"},
    {std::errc::read_only_file_system, "所在的磁盘是只读的", "文件系统是只读的"},
    {std::errc::is_a_directory, "这是一个文件夹，不是文件", "这是一个文件夹"},
    {std::errc::not_a_directory, "路径中有一段不是文件夹", "路径中有一段不是文件夹"},
    {std::errc::no_space_on_device, "磁盘已满", "磁盘空间不足"},
    {std::errc::file_too_large, "文件超出了系统允许的大小", "文件太大"},
    {std::errc::filename_too_long, "文件名太长", "文件名或路径太长"},
    {std::errc::too_many_symbolic_link_levels, "", "符号链接的层数太多"},
    {std::errc::io_error, "磁盘读写出错", "读写设备出错"},
    {std::errc::too_many_files_open, "打开的文件太多", "打开的文件太多"},
    {std::errc::too_many_files_open_in_system, "打开的文件太多", "打开的文件太多"},
};

std::string_view WordsFor(std::error_code error, std::string_view Words::*use) {
  for (const Words& row : kWords) {
    if (error == row.condition) return row.*use;
  }
  return {};
}

}  // namespace

std::string Reason(std::error_code error) {
  if (const std::string_view words = WordsFor(error, &Words::kept); !words.empty()) return std::string(words);
  return "系统错误 " + std::to_string(error.value());
}

std::string WriteReason(std::error_code error) {
  if (const std::string_view own = OwnWords(error); !own.empty()) return std::string(own);
  if (const std::string_view words = WordsFor(error, &Words::written); !words.empty()) return std::string(words);
#ifdef EDQUOT
  if (error == std::error_condition(EDQUOT, std::generic_category())) return "超出了磁盘配额";
#endif
  std::string reason = "系统错误 " + std::to_string(error.value());
  const std::string said = error.message();
  if (!said.empty()) reason += "（" + said + "）";
  return reason;
}

}  // namespace files

}  // namespace quorvel

// Writing a file whole or not at all, with the POSIX calls; a port to
// another system replaces this file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "report/report.h"
#include "report/write_file.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "没有写入权限";
    case ENOENT: return "文件夹不存在";
    case ENOTDIR: return "路径中有一段不是文件夹";
    case EISDIR: return "这是一个文件夹";
    case EROFS: return "文件系统是只读的";
    case ENOSPC: return "磁盘空间不足";
    case EDQUOT: return "超出了磁盘配额";
    case EFBIG: return "文件太大";
    case ENAMETOOLONG: return "文件名或路径太长";
    case ELOOP: return "符号链接的层数太多";
    case EIO: return "读写设备出错";
    case EMFILE:
    case ENFILE: return "打开的文件太多";
    default: break;
  }
  return "系统错误 " + std::to_string(error) + "（" + std::strerror(error) + "）";
}

class Failure {
 public:
  Failure(const fs::path& path, bool existed) : path_(path.string()), existed_(existed) {}
  std::string operator()(std::string_view when, int error) const {
    return (*this)(std::string(when) + Reason(error));
  }
  std::string operator()(const std::string& why) const { return report_detail::WriteFailure(path_, why, existed_); }

 private:
  std::string path_;
  bool existed_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> WriteFileReplacing(const fs::path& path, std::string_view bytes) {
  if (path.empty()) return std::string("无法写入文件：没有给出文件名。");
  const fs::path target = report_detail::LinkTarget(path);
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  const Failure failure(path, existed && S_ISREG(old.st_mode));
  if (!target.has_filename() || (existed && S_ISDIR(old.st_mode))) return failure("这是一个文件夹");
  // Only a plain file is replaced: a device or a pipe at the path stays as it is.
  if (existed && !S_ISREG(old.st_mode)) return failure("这不是一个普通文件");

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A hidden name beside the target, short enough for any file system.
  std::string stem = target.filename().string().substr(0, 160);
  int fd = -1;
  fs::path temporary;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = folder / ("." + stem + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
    // 0666 before the umask, as a new file of the user's would be.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt >= 1000)) return failure("无法在该文件夹中建立临时文件：", errno);
  }

  const auto give_up = [&](std::string_view when) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return failure(when, error);
  };
  if (existed && ::fchmod(fd, old.st_mode & 07777) != 0) return give_up("无法设置权限：");
  if (!WriteAll(fd, bytes)) return give_up("写入时");
  if (::fsync(fd) != 0) return give_up("写入磁盘时");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failure("写入磁盘时", error);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failure("替换原文件时", error);
  }
  // The new name itself lasts only once the folder is on the disk too.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

}  // namespace quorvel

#include "report/write_file.h"

namespace quorvel::report_detail {

namespace fs = std::filesystem;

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

std::string WriteFailure(std::string_view file, std::string_view why, bool existed) {
  std::string message = "无法写入文件“";
  message += file;
  message += "”：";
  message += why;
  message += "。";
  if (existed) message += "原有的文件没有改动。";
  return message;
}

}  // namespace quorvel::report_detail

#include "record/text.h"

#include <cstdint>

#include "core/utf8.h"

namespace quorvel::record_detail {

std::string Shown(std::string_view text, std::size_t max_chars) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++chars) {
    if (chars == max_chars) {
      out += "…";
      break;
    }
    const std::size_t len = Utf8At(text, i).length;
    const auto c = static_cast<unsigned char>(text[i]);
    if (len == 0) {
      out += kReplacement;
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      out += kReplacement;
      i += len;
    } else {
      out.append(text.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::string Describe(std::error_code error) {
  if (error == std::errc::no_such_file_or_directory) return "文件或它所在的文件夹不存在";
  if (error == std::errc::file_exists) return "同名的文件已经存在，程序不会覆盖它";
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) return "没有权限";
  if (error == std::errc::read_only_file_system) return "所在的磁盘是只读的";
  if (error == std::errc::is_a_directory) return "这是一个文件夹，不是文件";
  if (error == std::errc::not_a_directory) return "路径中有一段不是文件夹";
  if (error == std::errc::no_space_on_device) return "磁盘已满";
  if (error == std::errc::file_too_large) return "文件超出了系统允许的大小";
  if (error == std::errc::filename_too_long) return "文件名太长";
  if (error == std::errc::io_error) return "磁盘读写出错";
  if (error == std::errc::too_many_files_open || error == std::errc::too_many_files_open_in_system)
    return "打开的文件太多";
  return "系统错误 " + std::to_string(error.value());
}

}  // namespace quorvel::record_detail

#include "record/text.h"

#include <cstdint>

#include "core/utf8.h"

namespace quorvel::record_detail {

std::string Shown(std::string_view text, std::size_t max_chars) { return ShownInLine(text, max_chars); }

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

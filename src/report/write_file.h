#pragma once
// What writing a file whole means on every system; the system's own calls are
// in write_file_posix.cpp or write_file_windows.cpp. Not part of the public
// interface.
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::report_detail {

// The file a symbolic link leads to; the path itself when it is none.
std::filesystem::path LinkTarget(const std::filesystem::path& path);

// "无法写入文件“F”：<why>。", and where a file was there, that it is unchanged.
std::string WriteFailure(std::string_view file, std::string_view why, bool existed);

}  // namespace quorvel::report_detail

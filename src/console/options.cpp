#include "console/options.h"

#include <string_view>

namespace quorvel {

OptionsOrError ParseOptions(int argc, const char* const* argv) {
  OptionsOrError result;
  ConsoleOptions& o = result.options;
  for (int k = 1; k < argc; ++k) {
    const std::string_view option = argv[k];
    if (option == "--table") {
      if (o.table) {
        result.error = "quorvel-console：选项 --table 只能给一次。" + std::string(kUsage);
        return result;
      }
      o.table = true;
      continue;
    }
    if (option == "--set") {
      const std::string_view edit = k + 1 < argc ? std::string_view(argv[++k]) : std::string_view();
      const std::size_t eq = edit.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        result.error = "quorvel-console：选项 --set 后面应为“名称=值”，如 --set B7=57.2256，给的是“" +
                       std::string(edit) + "”。" + kUsage;
        return result;
      }
      o.set.push_back({std::string(edit.substr(0, eq)), std::string(edit.substr(eq + 1))});
      continue;
    }
    std::string* file = option == "--record"    ? &o.record
                        : option == "--replies" ? &o.replies
                        : option == "--fieldbook" ? &o.fieldbook
                        : option == "--report"  ? &o.report
                        : option == "--csv"     ? &o.csv
                        : option == "--angles"  ? &o.angles
                                                : nullptr;
    if (file == nullptr && option != "--grade") {
      result.error = "quorvel-console：不认识的选项“" + std::string(option) + "”。" + kUsage;
      return result;
    }
    if (k + 1 >= argc || std::string_view(argv[k + 1]).empty()) {
      result.error = "quorvel-console：选项 " + std::string(option) + " 后面缺少" +
                     (file != nullptr ? "文件名" : "等级") + "。" + kUsage;
      return result;
    }
    const std::string_view value = argv[++k];
    if (file != nullptr) {
      if (!file->empty()) {
        result.error = "quorvel-console：选项 " + std::string(option) + " 只能给一次。" + kUsage;
        return result;
      }
      *file = value;
    } else {
      if (o.grade) {
        result.error = "quorvel-console：选项 --grade 只能给一次。" + std::string(kUsage);
        return result;
      }
      o.grade = GradeFromName(value);
      if (!o.grade) {
        result.error = "quorvel-console：不认识的等级“" + std::string(value) + "”。" + kUsage;
        return result;
      }
    }
  }
  if (!o.fieldbook.empty() && !o.replies.empty()) {
    result.error = "quorvel-console：选项 --fieldbook 与 --replies 不能一起用。" + std::string(kUsage);
    return result;
  }
  if ((o.table || !o.set.empty()) && o.replies.empty()) {
    result.error = std::string("quorvel-console：选项 ") + (o.table ? "--table" : "--set") +
                   " 只能与 --replies 一起用。" + kUsage;
  }
  return result;
}

}  // namespace quorvel

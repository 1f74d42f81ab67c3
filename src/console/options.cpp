#include "console/options.h"

#include <string_view>

namespace quorvel {

OptionsOrError ParseOptions(int argc, const char* const* argv) {
  OptionsOrError result;
  ConsoleOptions& o = result.options;
  for (int k = 1; k < argc; ++k) {
    const std::string_view option = argv[k];
    std::string* file = option == "--record"    ? &o.record
                        : option == "--replies" ? &o.replies
                        : option == "--report"  ? &o.report
                        : option == "--csv"     ? &o.csv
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
  return result;
}

}  // namespace quorvel

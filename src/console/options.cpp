#include "console/options.h"

#include <algorithm>
#include <string_view>

namespace quorvel {

namespace {

// Columns on a terminal: a character of three or four UTF-8 bytes (Chinese)
// takes two, every other one.
std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      ++columns;
    } else if (byte >= 0xE0) {
      columns += 2;
    }
  }
  return columns;
}

}  // namespace

std::string Usage() {
  std::string usage = "用法：quorvel-console";
  for (const OptionText& o : kOptions) {
    if (o.synopsis.empty()) continue;
    usage += ' ';
    usage += o.synopsis;
  }
  return usage;
}

std::string Help() {
  std::string help = Usage() + "\n";
  std::size_t width = 0;
  for (const OptionText& o : kOptions) width = std::max(width, Columns(o.option) + 1 + Columns(o.value));
  for (const OptionText& o : kOptions) {
    std::string head(o.option);
    if (!o.value.empty()) head += " " + std::string(o.value);
    help += "  " + head + std::string(width - Columns(head) + 2, ' ') + std::string(o.effect) + "\n";
  }
  return help;
}

OptionsOrError ParseOptions(int argc, const char* const* argv) {
  OptionsOrError result;
  ConsoleOptions& o = result.options;
  const std::string usage = Usage();
  for (int k = 1; k < argc; ++k) {
    const std::string_view option = argv[k];
    if (option == "--help" || option == "--version") {
      // Whatever else the line says: the usage or the version, and nothing computed.
      (option == "--help" ? o.help : o.version) = true;
      return result;
    }
    if (option == "--table") {
      if (o.table) {
        result.error = "quorvel-console：选项 --table 只能给一次。" + usage;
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
                       std::string(edit) + "”。" + usage;
        return result;
      }
      o.set.push_back({std::string(edit.substr(0, eq)), std::string(edit.substr(eq + 1))});
      continue;
    }
    std::string* file = option == "--record"    ? &o.record
                        : option == "--replies" ? &o.replies
                        : option == "--fieldbook" ? &o.fieldbook
                        : option == "--stations" ? &o.stations
                        : option == "--report"  ? &o.report
                        : option == "--csv"     ? &o.csv
                        : option == "--angles"  ? &o.angles
                        : option == "--dxf"     ? &o.dxf
                        : option == "--dat"     ? &o.dat
                                                : nullptr;
    if (file == nullptr && option != "--grade") {
      result.error = "quorvel-console：不认识的选项“" + std::string(option) + "”。" + usage;
      return result;
    }
    if (k + 1 >= argc || std::string_view(argv[k + 1]).empty()) {
      result.error = "quorvel-console：选项 " + std::string(option) + " 后面缺少" +
                     (file != nullptr ? "文件名" : "等级") + "。" + usage;
      return result;
    }
    const std::string_view value = argv[++k];
    if (file != nullptr) {
      if (!file->empty()) {
        result.error = "quorvel-console：选项 " + std::string(option) + " 只能给一次。" + usage;
        return result;
      }
      *file = value;
    } else {
      if (o.grade) {
        result.error = "quorvel-console：选项 --grade 只能给一次。" + usage;
        return result;
      }
      o.grade = GradeFromName(value);
      if (!o.grade) {
        result.error = "quorvel-console：不认识的等级“" + std::string(value) + "”。" + usage;
        return result;
      }
    }
  }
  if (!o.fieldbook.empty() && !o.replies.empty()) {
    result.error = "quorvel-console：选项 --fieldbook 与 --replies 不能一起用。" + usage;
    return result;
  }
  if (!o.stations.empty() && o.fieldbook.empty()) {
    result.error = "quorvel-console：选项 --stations 只能与 --fieldbook 一起用。" + usage;
  } else if (o.table && o.replies.empty()) {
    result.error = "quorvel-console：选项 --table 只能与 --replies 一起用。" + usage;
  } else if (!o.set.empty() && o.replies.empty() && o.fieldbook.empty()) {
    result.error = "quorvel-console：选项 --set 只能与 --replies 或 --fieldbook 一起用。" + usage;
  }
  return result;
}

}  // namespace quorvel

#include "support/golden.h"

#include <algorithm>

#include "support/files.h"

namespace quorvel::testing {

std::filesystem::path GoldenDir() { return QUORVEL_GOLDEN_DIR; }

std::vector<std::string> GoldenNames(const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(GoldenDir(), error))
    if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string GoldenBytes(const std::string& name, const std::string& extension) {
  return ReadBytes(GoldenDir() / (name + extension));
}

std::vector<std::string> InputLines(std::string_view input) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < input.size()) {
    std::size_t end = input.find('\n', pos);
    if (end == std::string_view::npos) end = input.size();
    std::string line(input.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

std::vector<std::string> GoldenLines(const std::string& name, const std::string& extension) {
  return InputLines(GoldenBytes(name, extension));
}

}  // namespace quorvel::testing

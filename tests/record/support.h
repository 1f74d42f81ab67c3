#pragma once
// Temporary folders and file helpers for the replies file tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::record_test {

// A fresh folder, removed with everything in it when the test ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-record-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test may have taken the write permission away.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Every path under the folder, with each regular file's bytes.
  std::set<std::pair<std::string, std::string>> Snapshot() const;

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::set<std::pair<std::string, std::string>> TempFolder::Snapshot() const {
  std::set<std::pair<std::string, std::string>> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    // A file too big to compare whole is compared by its size.
    std::string content;
    if (entry.is_regular_file())
      content = entry.file_size() > (1u << 24) ? "size " + std::to_string(entry.file_size()) : ReadBytes(entry.path());
    out.insert({entry.path().string(), content});
  }
  return out;
}

// The standard input of one golden case of the terminal front end, line by
// line as the terminal reads it (a trailing CR dropped); or, with ".out",
// what it printed.
inline std::vector<std::string> GoldenInput(const std::string& name, const std::string& extension = ".in") {
  const std::string bytes = ReadBytes(std::filesystem::path(QUORVEL_GOLDEN_DIR) / (name + extension));
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// Every golden case by name, sorted.
inline std::vector<std::string> GoldenCases() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_GOLDEN_DIR))
    if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quorvel::record_test

namespace quorvel::record_test {

// The replies of the worked example: five triangles from the outer side A-B.
inline std::vector<std::string> WorkedExampleReplies() {
  std::vector<std::string> lines = GoldenInput("corpus_outer_worked");
  lines.erase(lines.begin());  // the compute command
  return lines;
}

}  // namespace quorvel::record_test

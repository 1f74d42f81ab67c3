#pragma once
// Temporary folders and whole files, for tests that read and write files or
// check that nothing was written. No GoogleTest here.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel::testing {

// A fresh folder, removed with everything in it when it goes out of scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Every path under the folder, with each regular file's bytes (a file too
  // big to compare whole by its size): equal snapshots, nothing changed.
  std::set<std::pair<std::string, std::string>> Snapshot() const;

 private:
  std::filesystem::path path_;
};

// The file's bytes; "" when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

// Creates or replaces the file with exactly these bytes.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quorvel::testing

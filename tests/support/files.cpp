#include "support/files.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace quorvel::testing {

TempFolder::TempFolder() {
#ifdef _WIN32
  // Windows has no mkdtemp: a random name, taken only if the folder is new.
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    path_ = std::filesystem::temp_directory_path() / ("quorvel-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) break;
    if (attempt >= 100) throw std::runtime_error("no new temporary folder");
  }
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
#endif
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have taken the write permission away.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::set<std::pair<std::string, std::string>> TempFolder::Snapshot() const {
  std::set<std::pair<std::string, std::string>> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    std::string content;
    if (entry.is_regular_file())
      content = entry.file_size() > (1u << 24) ? "size " + std::to_string(entry.file_size()) : ReadBytes(entry.path());
    out.insert({entry.path().string(), content});
  }
  return out;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quorvel::testing

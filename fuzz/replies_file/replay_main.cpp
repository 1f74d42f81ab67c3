// Runs the replies file fuzz check on every file of the seed corpus, without
// libFuzzer, and checks each seed's outcome against its name: ok_* must be
// read, bad_* refused.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_replies_file.h"

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int k = 1; k < argc; ++k) {
    const std::filesystem::path arg(argv[k]);
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(arg);
    }
  }
  int wrong = 0;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      ++wrong;
      continue;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool read = quorvel::fuzz::CheckRepliesFile(bytes);
    const std::string name = file.filename().string();
    const bool expect_read = name.starts_with("ok_");
    const bool expect_refused = name.starts_with("bad_");
    if ((expect_read && !read) || (expect_refused && read)) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), read ? "read, but should be refused" : "refused, but should be read");
      ++wrong;
    }
  }
  std::printf("replayed %zu replies files, %d with the wrong outcome\n", files.size(), wrong);
  return files.empty() || wrong != 0 ? 1 : 0;
}

// Runs a fuzz target once on each file named (folders: on each file in
// them), so the seed corpus and any saved crash replay in every build,
// without libFuzzer; each seed's outcome is checked against its name where
// the target's names promise one. Linked with either fuzz target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay.h"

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
  int failed = 0;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
      ++failed;
      continue;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = file.filename().string();
    if (const std::string wrong = quorvel::fuzz::ReplaySeed(name, bytes); !wrong.empty()) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), wrong.c_str());
      ++failed;
    }
  }
  std::printf("replayed %zu inputs, %d failed\n", files.size(), failed);
  return files.empty() || failed != 0 ? 1 : 0;
}

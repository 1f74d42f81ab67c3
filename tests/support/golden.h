#pragma once
// The golden transcripts of the terminal front end (tests/golden): for each
// case NAME, NAME.in is what the program read on standard input and NAME.out
// what it printed. They are data, never regenerated. No GoogleTest here.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

std::filesystem::path GoldenDir();

// The names of the files with this extension (".in" or ".out"), sorted.
std::vector<std::string> GoldenNames(const std::string& extension = ".in");

// The bytes of NAME.in, or with ".out" of NAME.out.
std::string GoldenBytes(const std::string& name, const std::string& extension = ".in");

// The lines of a terminal's input as the program reads them: without their
// newlines and a CR before one; a last line without its newline counts.
std::vector<std::string> InputLines(std::string_view input);

// The lines of NAME.in (or NAME.out) as the program reads them.
std::vector<std::string> GoldenLines(const std::string& name, const std::string& extension = ".in");

}  // namespace quorvel::testing

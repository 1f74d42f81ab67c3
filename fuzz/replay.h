#pragma once
// What the corpus replay (replay_main.cpp) asks of each fuzz target besides
// LLVMFuzzerTestOneInput.
#include <string>
#include <string_view>

namespace quorvel::fuzz {

// Runs the target's checks on one seed, as libFuzzer would (a check that
// fails aborts), and says whether the outcome is the one the seed's file
// name promises: "" when it is or the name promises nothing, else why not.
std::string ReplaySeed(std::string_view file_name, std::string_view bytes);

}  // namespace quorvel::fuzz

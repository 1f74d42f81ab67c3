// The terminal front end prints byte for byte what it printed before the
// code was divided into layers: every tests/golden/NAME.in given on standard
// input must give tests/golden/NAME.out on standard output. The cases: the
// generated networks of the three starting cases, the fuzzer's seed corpus
// (the worked example, the hexagons, broken inputs) and a session of several
// computations; tests/golden/make_inputs.py wrote the inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/console_runner.h"
#include "support/golden.h"

namespace quorvel {
namespace {

using testing::GoldenBytes;
using testing::GoldenNames;

TEST(GoldenTranscripts, EveryInputHasItsOutput) {
  ASSERT_TRUE(std::filesystem::is_directory(testing::GoldenDir())) << testing::GoldenDir();
  const auto inputs = GoldenNames(".in");
  const auto outputs = GoldenNames(".out");
  EXPECT_EQ(inputs, outputs);
  // Fifteen generated networks, the nineteen files of the corpus, a session.
  EXPECT_GE(inputs.size(), 35u);
  for (const char* kind : {"gen_outer_", "gen_central_", "gen_azimuth_", "corpus_", "session_"}) {
    EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [&](const std::string& n) { return n.starts_with(kind); }))
        << "no " << kind << "* case";
  }
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, PrintsTheTranscriptByteForByte) {
  const std::string name = GetParam();
  const std::string input = GoldenBytes(name, ".in");
  const std::string expected = GoldenBytes(name, ".out");
  ASSERT_FALSE(input.empty()) << name << ".in";
  ASSERT_FALSE(expected.empty()) << name << ".out";
  const testing::ConsoleRun run = testing::RunConsole(input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string difference = testing::FirstDifference(run.out, expected);
  EXPECT_TRUE(difference.empty()) << name << ".out, " << difference;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(GoldenNames(".in")),
                         [](const auto& tp) { return tp.param; });

}  // namespace
}  // namespace quorvel

// The fault table through the terminal front end: each fault, then a clean
// computation in the same process, printed exactly as the scripted Ui saw
// them, and the program ends with status 0.
#include <gtest/gtest.h>

#include "compute/compute.h"
#include "support/console_runner.h"
#include "support/fault_cases.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::FaultCase;
using testing::ScriptedUi;

const std::string kWaiting = "> 1 = 计 算, 2 = 结 束\n";

// The worked example of the outer side case on a fresh Network.
const ScriptedUi& Reference() {
  static const ScriptedUi reference = [] {
    ScriptedUi ui(testing::Replies(testing::WorkedExample()));
    Network net;
    ComputeNetwork(ui, net);
    return ui;
  }();
  return reference;
}

// Runs the replies a fault consumed, then the clean computation, then ends;
// the console must print exactly what the scripted Ui recorded, with the
// waiting line after each computation, and exit with status 0.
void ExpectConsoleRecovers(const std::vector<std::string>& replies) {
  ScriptedUi scripted(replies);
  Network net;
  ComputeNetwork(scripted, net);
  ASSERT_EQ(scripted.errors.size(), 1u);
  const std::vector<std::string> clean = testing::Replies(testing::WorkedExample());

  std::vector<std::string> lines{"1"};
  lines.insert(lines.end(), replies.begin(), replies.end() - static_cast<std::ptrdiff_t>(scripted.Unused()));
  lines.push_back("1");
  lines.insert(lines.end(), clean.begin(), clean.end());
  lines.push_back("2");

  const testing::ConsoleRun run = testing::RunConsole(testing::Lines(lines));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string expected =
      kWaiting + testing::Transcript(scripted.log) + kWaiting + testing::Transcript(Reference().log) + kWaiting;
  EXPECT_EQ(run.out, expected) << testing::FirstDifference(run.out, expected);
}

class ConsoleFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ConsoleFaults, ReportsReturnsToWaitingAndComputesCleanlyAfter) {
  ExpectConsoleRecovers(testing::Replies(GetParam().input));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleFaults, ::testing::ValuesIn(testing::FaultCases()),
                         [](const auto& tp) { return tp.param.name; });

TEST(ConsoleFaults, BadTriangleCounts) {
  for (const std::string& n : testing::BadTriangleCounts()) {
    SCOPED_TRACE("N = “" + n + "”");
    ExpectConsoleRecovers({n});
  }
}

TEST(ConsoleFaults, PerfectNetworkThenCleanComputation) {
  ExpectConsoleRecovers(testing::Replies(testing::HexagonFromAzimuth()));
}

// End of input in the middle of a computation answers every dialog as Cancel
// does: the first value read is empty, reported, and the program ends with 0.
TEST(ConsoleFaults, EndOfInputInsideAComputation) {
  const testing::ConsoleRun run = testing::RunConsole(testing::Lines({"1", "5", "1000", ""}));
  EXPECT_EQ(run.status, 0);
  const auto report = run.out.find("\n! ");
  ASSERT_NE(report, std::string::npos) << run.out;
  const auto after = run.out.find('\n', report + 1);
  EXPECT_EQ(run.out.substr(after + 1), kWaiting);
}

}  // namespace
}  // namespace quorvel

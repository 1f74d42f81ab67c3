// Bad input and arithmetic faults. Whatever is typed, a computation either
// runs to its end or stops with one Chinese report naming the fault (and the
// value and the text typed, where a reply caused it); nothing is written
// after the report, the fields keep what was written, and the next
// computation in the same Network runs exactly as on a fresh one. (The same
// table through the terminal front end: tests/console.)
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "entry/texts.h"
#include "support/fault_cases.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::Entry;
using testing::FaultCase;
using testing::Op;
using testing::OutOfReplies;
using testing::ScriptedUi;

// ---------------------------------------------------------------------------
// The clean computation that follows every fault

const StartingCase kCases[3] = {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth};

// The worked example from each starting case, on a fresh Network.
const ScriptedUi& Reference(int starting_case = 0) {
  static const std::array<ScriptedUi, 3> references = [] {
    std::array<ScriptedUi, 3> uis;
    for (std::size_t k = 0; k < 3; ++k) {
      uis[k].Add(testing::Replies(testing::WorkedExample(kCases[k])));
      Network net;
      ComputeNetwork(uis[k], net);
    }
    return uis;
  }();
  return references.at(static_cast<std::size_t>(starting_case));
}

TEST(CleanComputation, WorkedExampleRunsToTheEndAndClosesOnTheKnownPoint) {
  // The traverse comes back to A from B and in the azimuth case, to C from A.
  const std::array<std::pair<const char*, const char*>, 3> closing{
      {{"1000.000", "1000.000"}, {"1100.000", "1050.000"}, {"1000.000", "1000.000"}}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const ScriptedUi& ui = Reference(k);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(ui.Unused(), 0u);
    EXPECT_EQ(ui.Writes(Text20), (std::vector<std::string>{"2 秒", "1 秒", "6 秒", "0 秒", "1 秒"}));
    EXPECT_EQ(ui.fields.at(Text10), "1.67 秒");
    EXPECT_EQ(ui.fields.at(Text11), "-2.71 单位");
    EXPECT_EQ(ui.fields.at(Text12), "1.47 秒");
    const std::size_t points = k == 2 ? 6 : 5;
    EXPECT_EQ(ui.labels.at(Label35), "D$" + std::to_string(points));
    EXPECT_EQ(ui.fields.at(Text17), "  P" + std::to_string(points));
    EXPECT_EQ(ui.fields.at(Text18), closing[static_cast<std::size_t>(k)].first);
    EXPECT_EQ(ui.fields.at(Text19), closing[static_cast<std::size_t>(k)].second);
    EXPECT_EQ(ui.Writes(Text15).size(), 1u);
    EXPECT_EQ(ui.log.back().kind, 'T');
    EXPECT_TRUE(ui.log.back().Writes(Text15)) << ui.log.back();
  }
}

// After a fault, the same Network computes exactly as a fresh one, in each
// starting case: the same dialogs, the same writes, in the same order, none
// of the failed values.
void ExpectCleanComputationAfter(Network& net) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ScriptedUi ui(testing::Replies(testing::WorkedExample(kCases[k])));
    ComputeNetwork(ui, net);
    EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
    EXPECT_EQ(ui.Unused(), 0u);
    EXPECT_EQ(ui.log, Reference(k).log);
  }
}

// A fault's report is one line, the last thing the computation does.
void ExpectStoppedWithOneReport(const ScriptedUi& ui) {
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.log.back().kind, '!') << "written after the report: " << ui.log.back();
  EXPECT_EQ(ui.errors[0].find('\n'), std::string::npos);
}

std::size_t Count(const ScriptedUi& ui, Label label) {
  std::size_t count = 0;
  for (const Op& op : ui.log) count += op.Writes(label);
  return count;
}

// ---------------------------------------------------------------------------
// N outside 3..100000 or not whole: reported right after the N prompt.

class BadTriangleCount : public ::testing::TestWithParam<std::string> {};

TEST_P(BadTriangleCount, IsReportedBeforeAnyOtherDialog) {
  const std::string n = GetParam();
  Entry in = testing::WorkedExample();
  in.n = n;
  ScriptedUi ui(testing::Replies(in));
  Network net;
  ComputeNetwork(ui, net);
  const std::vector<Op> expected{Op::Dialog(texts::NPrompt), Op{Text9, "中心多边形有" + n + "个三角形"},
                                 Op::Error(ui.errors.empty() ? "" : ui.errors[0])};
  EXPECT_EQ(ui.log, expected);
  ExpectStoppedWithOneReport(ui);
  if (!ui.errors.empty()) {
    EXPECT_NE(ui.errors[0].find("N"), std::string::npos) << ui.errors[0];
    if (!n.empty()) {
      EXPECT_NE(ui.errors[0].find("“" + n + "”"), std::string::npos) << ui.errors[0];
    }
  }
  ExpectCleanComputationAfter(net);
}

INSTANTIATE_TEST_SUITE_P(Replies, BadTriangleCount, ::testing::ValuesIn(testing::BadTriangleCounts()));

// Whole numbers in range, however typed, are taken: the next dialog is Xa.
class GoodTriangleCount : public ::testing::TestWithParam<std::string> {};

TEST_P(GoodTriangleCount, GoesOnToTheStartingData) {
  ScriptedUi ui({GetParam()});
  Network net;
  EXPECT_THROW(ComputeNetwork(ui, net), OutOfReplies);
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(ui.Prompts(), (std::vector<std::string>{std::string(texts::NPrompt), std::string(texts::Xa.prompt)}));
}

INSTANTIATE_TEST_SUITE_P(Replies, GoodTriangleCount,
                         ::testing::Values("3", "100000", " 4 ", "1e5", "3.0", "5.", "+6", "\xEF\xBC\x94"));  // full-width 4

// The largest N is sized and entered like any other; its first bad angle is
// reported with the triangle's number.
TEST(LargestTriangleCount, IsSizedAndItsFirstBadAngleReported) {
  Entry in = testing::Outer({{"", "1", "2"}});
  in.n = "100000";
  in.names = testing::Numbered("P", 100000);
  in.pacing.clear();
  ScriptedUi ui(testing::Replies(in));
  Network net;
  ComputeNetwork(ui, net);
  ExpectStoppedWithOneReport(ui);
  EXPECT_EQ(ui.Unused(), 0u);
  EXPECT_EQ(ui.fields.at(Text9), "中心多边形有100000个三角形");
  EXPECT_EQ(ui.fields.at(Text5), " 1");
  EXPECT_NE(ui.errors.at(0).find("三角形 1"), std::string::npos) << ui.errors.at(0);
  ExpectCleanComputationAfter(net);
}

// ---------------------------------------------------------------------------
// Faults in the middle of a computation

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, StopWithOneReportAndLeaveTheFieldsAsWritten) {
  const FaultCase& c = GetParam();
  ScriptedUi ui(testing::Replies(c.input));
  Network net;
  ComputeNetwork(ui, net);
  ExpectStoppedWithOneReport(ui);
  for (const std::string& piece : c.report) {
    if (ui.errors.empty()) break;
    EXPECT_NE(ui.errors[0].find(piece), std::string::npos) << "“" << piece << "” not in " << ui.errors[0];
  }
  EXPECT_EQ(ui.Prompts().back(), c.last_prompt);
  for (const auto& [field, text] : c.fields) EXPECT_EQ(ui.fields[field], text) << NameOf(field);
  for (const auto& [label, text] : c.labels) EXPECT_EQ(ui.labels[label], text) << NameOf(label);
  EXPECT_EQ(Count(ui, Label35), c.points);
  for (Field field : c.unwritten) EXPECT_EQ(ui.fields.count(field), 0u) << NameOf(field) << " was written";
  // What was typed before the stop is still on screen.
  EXPECT_EQ(ui.fields[Text9], "中心多边形有" + c.input.n + "个三角形");
  ExpectCleanComputationAfter(net);
}

INSTANTIATE_TEST_SUITE_P(Cases, Faults, ::testing::ValuesIn(testing::FaultCases()),
                         [](const auto& tp) { return tp.param.name; });

// ---------------------------------------------------------------------------
// The perfect network: mb and mlogS are 0, every point is listed, and the
// relative error then divides by zero. Text15 keeps the previous result.

struct PerfectCase {
  std::string name;
  Entry input;
  std::size_t points;
  std::string last_x, last_y;  // the closing known point
};

std::ostream& operator<<(std::ostream& os, const PerfectCase& c) { return os << c.name; }

class PerfectNetwork : public ::testing::TestWithParam<PerfectCase> {};

TEST_P(PerfectNetwork, ListsEveryPointThenStopsAtTheRelativeError) {
  const PerfectCase& c = GetParam();
  ScriptedUi ui(testing::Replies(testing::WorkedExample()));
  Network net;
  ComputeNetwork(ui, net);
  ASSERT_TRUE(ui.errors.empty());
  const std::string relative_error = ui.fields.at(Text15);
  const std::size_t before = ui.log.size();
  const std::size_t points_before = Count(ui, Label35);

  ui.Add(testing::Replies(c.input));
  ComputeNetwork(ui, net);
  ExpectStoppedWithOneReport(ui);
  EXPECT_EQ(ui.Unused(), 0u);
  EXPECT_NE(ui.errors.at(0).find("mlogS"), std::string::npos) << ui.errors.at(0);
  EXPECT_EQ(ui.fields.at(Text10), "0 秒");
  EXPECT_EQ(ui.fields.at(Text11), "0 单位");
  EXPECT_EQ(ui.fields.at(Text12), "0 秒");
  EXPECT_EQ(ui.fields.at(Text14), "0 单位");
  EXPECT_EQ(Count(ui, Label35) - points_before, c.points);
  EXPECT_EQ(ui.fields.at(Text18), c.last_x);
  EXPECT_EQ(ui.fields.at(Text19), c.last_y);
  EXPECT_EQ(ui.fields.at(Text15), relative_error);
  for (std::size_t k = before; k < ui.log.size(); ++k)
    EXPECT_FALSE(ui.log[k].Writes(Text15)) << "Text15 written";
  ExpectCleanComputationAfter(net);
}

INSTANTIATE_TEST_SUITE_P(Cases, PerfectNetwork,
                         ::testing::Values(PerfectCase{"OuterSide", testing::HexagonFromB(), 6, "1100.000", "2000.000"},
                                           PerfectCase{"CentralSide", testing::HexagonFromC(), 6, "1000.000", "2000.000"},
                                           PerfectCase{"Azimuth", testing::HexagonFromAzimuth(), 7, "1000.000", "1000.000"}),
                         [](const auto& tp) { return tp.param.name; });

// ---------------------------------------------------------------------------
// Several faults in a row in one Network, and on one window: every report is
// its own, and a clean computation after them all is as on a fresh Network.
TEST(FaultsInARow, EachReportedOnceAndNoneLeaksIntoTheNext) {
  const std::vector<FaultCase> cases = testing::FaultCases();
  ScriptedUi ui;
  Network net;
  for (const FaultCase& c : cases) {
    ui.Add(testing::Replies(c.input));
    const std::size_t errors = ui.errors.size();
    ComputeNetwork(ui, net);
    EXPECT_EQ(ui.errors.size(), errors + 1) << c.name;
    ScriptedUi fresh(testing::Replies(c.input));
    Network fresh_net;
    ComputeNetwork(fresh, fresh_net);
    ASSERT_FALSE(fresh.errors.empty()) << c.name;
    EXPECT_EQ(ui.errors.back(), fresh.errors.back()) << c.name;
    // Leftover replies of a stopped computation are not fed to the next.
    while (ui.Unused() > 0) ui.InputBox("");
  }
  ExpectCleanComputationAfter(net);
}

}  // namespace
}  // namespace quorvel

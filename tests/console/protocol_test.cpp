// The terminal front end's line protocol: whole computations print exactly
// the writes of the scripted Ui, commands, carriage returns and end of
// input, a fault followed by another computation, and every line out before
// the program waits.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/console_runner.h"
#include "support/expect.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::ConsoleRun;
using testing::Entry;
using testing::FivePolygonOuter;
using testing::RunConsole;
using testing::ScriptedUi;

// The same network started from the central side A-C instead.
Entry FivePolygonCentral() {
  Entry e = FivePolygonOuter();
  e.xb = "0", e.yb = "0", e.xc = "2245.6", e.yc = "1500.25";
  e.names = {"P1", "P2", "P3", "P4", "C"};
  return e;
}

Entry HexagonAzimuth() {
  Entry e{.n = "6", .xa = "1000", .ya = "1000", .ta = "10.3", .qa = "19.3", .s1 = "100"};
  e.names = {"1", "2", "3", "4", "5", "O", "A"};
  e.triangles = testing::Hexagon();
  e.triangles[2] = {"60.0002", "59.5959", "59.5959"};
  e.pacing = testing::Blanks(7);
  return e;
}

const std::string kWaiting = "> 1 = 计 算, 2 = 结 束";

std::vector<std::string> LinesOf(const ConsoleRun& run) { return testing::SplitLines(run.out); }

TEST(Console, WholeComputationsPrintExactlyTheScriptedWrites) {
  for (const Entry& e : {FivePolygonOuter(), FivePolygonCentral(), HexagonAzimuth()}) {
    const auto replies = testing::Replies(e);
    ScriptedUi ui(replies);
    Network net;
    testing::Run(ui, net);
    ASSERT_TRUE(ui.errors.empty()) << ui.errors.front();
    ASSERT_TRUE(ui.log.back().Writes(Text15)) << ui.log.back();  // from the first dialog to 1/m

    const ConsoleRun run = RunConsole(testing::ComputeOnce(replies));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string expected = kWaiting + "\n" + testing::Transcript(ui.log) + kWaiting + "\n";
    EXPECT_EQ(run.out, expected) << testing::FirstDifference(run.out, expected);
  }
}

TEST(Console, FiveTriangleExampleShowsItsFigures) {
  const ConsoleRun run = RunConsole("1\n" + testing::Lines(testing::Replies(FivePolygonOuter())));
  EXPECT_EQ(run.status, 0);  // end of input at the waiting line ends the program
  const auto lines = LinesOf(run);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  for (const char* line : {"Text9 = 中心多边形有5个三角形", "Text20 = 6 秒", "Label27 = W5", "Text10 = 1.67 秒",
                           "Text11 = -2.71 单位", "Text12 = 1.47 秒", "Text1 =  3245.600", "Text17 =   A",
                           "Label35 = D$5", "Text25 = 由 A--B 的外侧边为起算起始边"}) {
    EXPECT_TRUE(has(line)) << line;
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with(kWaiting));
}

TEST(Console, CommandsCarriageReturnsAndEndOfInput) {
  // Anything but 1 or 2 asks again; 2 ends at once.
  ConsoleRun run = RunConsole("x\n\n3\n2\n1\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(LinesOf(run), std::vector<std::string>(4, kWaiting));

  // End of input in a dialog answers as Cancel does: an empty N is reported,
  // then end of input at the waiting line ends the program.
  run = RunConsole("1\n");
  EXPECT_EQ(run.status, 0);
  const auto lines = LinesOf(run);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "? 请输入三角形的个数 N ");
  EXPECT_EQ(lines[2], "Text9 = 中心多边形有个三角形");
  EXPECT_TRUE(lines[3].starts_with("! 计算中止：三角形的个数 N 必须是 3 到 100000 之间的整数"));
  EXPECT_EQ(lines[4], kWaiting);

  // Replies ending in CR LF read like plain lines.
  std::string crlf;
  for (const auto& reply : testing::Replies(FivePolygonOuter())) crlf += reply + "\r\n";
  run = RunConsole("1\r\n" + crlf + "2\r\n");
  EXPECT_EQ(run.status, 0);
  const auto crlf_lines = LinesOf(run);
  EXPECT_TRUE(std::any_of(crlf_lines.begin(), crlf_lines.end(), [](const std::string& l) { return l.starts_with("Text15 = 1/"); }));
  EXPECT_TRUE(std::none_of(crlf_lines.begin(), crlf_lines.end(), [](const std::string& l) { return l.starts_with("! "); }));
}

TEST(Console, AFaultIsReportedAndTheNextComputationRuns) {
  Entry broken = FivePolygonOuter();
  broken.triangles[2].b = "abc";
  const auto replies = testing::Replies(broken);
  // The reply script stops where the fault stops the computation: after triangle 3.
  std::vector<std::string> until_fault(replies.begin(), replies.begin() + 13 + 5 + 18);
  const ConsoleRun run =
      RunConsole("1\n" + testing::Lines(until_fault) + testing::ComputeOnce(testing::Replies(FivePolygonOuter())));
  EXPECT_EQ(run.status, 0);
  const auto lines = LinesOf(run);
  const auto fault = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("! "); });
  ASSERT_NE(fault, lines.end());
  EXPECT_EQ(*fault, "! 计算中止：三角形 3 的前进角 B 的输入“abc”不能读作数值。");
  EXPECT_EQ(*(fault + 1), kWaiting);
  EXPECT_EQ(std::count(fault, lines.end(), "Text12 = 1.47 秒"), 1);
  EXPECT_EQ(lines.back(), kWaiting);
}

// Whoever drives the console sees each prompt before it has to answer.
TEST(Console, EveryLineIsOutBeforeTheProgramWaits) {
  testing::ConsoleSession console;
  EXPECT_TRUE(console.WaitFor(kWaiting + "\n"));
  EXPECT_TRUE(console.Send("1\n"));
  EXPECT_TRUE(console.WaitFor("? 请输入三角形的个数 N \n"));
  EXPECT_TRUE(console.Send("5\n"));
  EXPECT_TRUE(console.WaitFor("Text9 = 中心多边形有5个三角形\n? 请输入起始点 A 的纵座标 Xa :\n"));
  EXPECT_TRUE(console.Send("12.5\n"));
  EXPECT_TRUE(console.WaitFor("Text1 =  12.500\n? 输入的起始点 A 的纵座标 Xa 是否正确?"));
  // End of input: every later dialog is cancelled, then the program ends.
  EXPECT_EQ(console.Finish(), 0);
}

}  // namespace
}  // namespace quorvel

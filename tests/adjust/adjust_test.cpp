// The angle adjustment: figure misclosures, the central and pole conditions,
// the second stage and the angle precision.
#include <gtest/gtest.h>

#include <cmath>

#include "adjust/adjustment.h"
#include "core/angles.h"
#include "core/numbers.h"
#include "support/expect.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::Entry;
using testing::Op;
using testing::ScriptedUi;

constexpr double kTen = 5e-11;  // agreement to ten decimals

// The five-triangle example, entered with B given and C zero but Yb zero, so
// that no coordinate routine runs after the precision.
Network AdjustFivePolygon(ScriptedUi& ui) {
  Entry e{.n = "5", .xa = "1000", .ya = "1000", .xb = "2000", .yb = "0"};
  e.names = {"P1", "P2", "P3", "P4", "A"};
  e.triangles = testing::FiveTriangles();
  ui.Add(testing::Replies(e));
  Network net;
  testing::Run(ui, net);
  EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
  return net;
}

// The same angles through the adjustment's own steps, without any dialog:
// converted, then each triangle's step, the conditions, the second stage
// and the precision.
Network AdjustFivePolygonByItsSteps(ScriptedUi& ui) {
  Network net;
  SizeNetwork(net, 5);
  const auto angles = testing::FiveTriangles();
  for (int i = 1; i <= 5; ++i) {
    const auto& t = angles[static_cast<std::size_t>(i - 1)];
    net.a1[i] = DmsToDeg(*ReadNumber(t.a.typed()));
    net.b1[i] = DmsToDeg(*ReadNumber(t.b.typed()));
    net.c1[i] = DmsToDeg(*ReadNumber(t.c.typed()));
    TriangleStep(ui, net, i);
  }
  CloseConditions(ui, net);
  SecondStage(net);
  AnglePrecision(ui, net);
  return net;
}

TEST(Adjustment, FivePolygonShowsItsMisclosuresAndPrecision) {
  ScriptedUi ui;
  AdjustFivePolygon(ui);
  EXPECT_EQ(ui.Writes(Text20), (std::vector<std::string>{"2 秒", "1 秒", "6 秒", "0 秒", "1 秒"}));
  EXPECT_EQ(ui.labels[Label27], "W5");
  EXPECT_EQ(ui.fields[Text10], "1.67 秒");
  EXPECT_EQ(ui.fields[Text11], "-2.71 单位");
  EXPECT_EQ(ui.fields[Text12], "1.47 秒");
  // The last writes: w1, w2, mb, and nothing of a coordinate routine.
  ASSERT_GE(ui.log.size(), 3u);
  EXPECT_EQ(ui.log.back(), (Op{Text12, "1.47 秒"}));
}

void ExpectFivePolygonIntermediateValues(const Network& net) {
  EXPECT_NEAR(net.w1, 1.6666666666, 1e-9);
  EXPECT_NEAR(net.w2, -2.7074495819, 1e-9);
  EXPECT_NEAR(net.ra[1], 1.3312514023, kTen);
  EXPECT_NEAR(net.rb[1], -1.9426286011, kTen);
  EXPECT_NEAR(net.e1[2][1], 1.5350438019, kTen);
  EXPECT_NEAR(net.e1[2][2], -1.7388362015, kTen);
  EXPECT_NEAR(net.e1[2][3], 0.2037923996, kTen);
  EXPECT_EQ(net.ncc, 30);
  EXPECT_NEAR(net.ncp, 0.0577920169, kTen);
  EXPECT_NEAR(net.npp, 24.7313752904, kTen);
  EXPECT_NEAR(net.aa1, 741.9379187957, 1e-9);
  EXPECT_NEAR(net.k1, -0.1668783092, kTen);
  EXPECT_NEAR(net.k2, 0.1098642426, kTen);
  const double vc[] = {0.3355247339, -0.0241576132, -0.3113671208};
  const double vc3[] = {0.3018665538, -0.0042465722, -0.2976199817};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(net.vc[1 + k], vc[k], kTen);
    EXPECT_NEAR(net.vc[7 + k], vc3[k], kTen);
  }
  EXPECT_NEAR(net.a1[1], 57.6960191272, kTen);
  EXPECT_NEAR(net.b1[1], 47.3039747710, kTen);
  EXPECT_NEAR(net.c1[1], 75.0000061017, kTen);
  EXPECT_NEAR(net.vv1, 14, 1e-9);
  EXPECT_NEAR(net.vv2, 1.1318434438, kTen);
  EXPECT_NEAR(net.mb, 1.4702693361, kTen);
}

TEST(Adjustment, FivePolygonIntermediateValues) {
  ScriptedUi ui;
  const Network net = AdjustFivePolygon(ui);
  ExpectFivePolygonIntermediateValues(net);
}

// The layer alone, fed converted angles, gives what the whole computation gives
// and writes exactly its misclosures and precision, in the same order.
TEST(Adjustment, TheStepsAloneGiveTheSameAsTheComputeCommand) {
  ScriptedUi whole;
  const Network by_command = AdjustFivePolygon(whole);
  ScriptedUi steps;
  const Network by_steps = AdjustFivePolygonByItsSteps(steps);
  ExpectFivePolygonIntermediateValues(by_steps);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(by_steps.a1[i], by_command.a1[i]) << i;
    EXPECT_EQ(by_steps.b1[i], by_command.b1[i]) << i;
    EXPECT_EQ(by_steps.c1[i], by_command.c1[i]) << i;
  }
  EXPECT_EQ(by_steps.mb, by_command.mb);
  std::vector<Op> adjustment_writes;
  for (const Op& op : whole.log) {
    if (op.Writes(Label27) || op.Writes(Text20) || op.Writes(Text10) || op.Writes(Text11) || op.Writes(Text12))
      adjustment_writes.push_back(op);
  }
  EXPECT_EQ(steps.log, adjustment_writes);
  EXPECT_EQ(by_steps.shown.w, by_command.shown.w);
  EXPECT_EQ(by_steps.shown.mb, "1.47 秒");
}

TEST(Adjustment, AdjustedAnglesSatisfyEveryCondition) {
  ScriptedUi ui;
  const Network net = AdjustFivePolygon(ui);
  double central = 0, pole = 0;
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NEAR((net.a1[i] + net.b1[i] + net.c1[i] - 180) * 3600, 0, 1e-9) << i;
    for (int row = 1; row <= 2; ++row) {
      EXPECT_NEAR(net.e1[row][3 * i - 2] + net.e1[row][3 * i - 1] + net.e1[row][3 * i], 0, 1e-12);
    }
    central += net.c1[i];
    pole += LogSin(net.a1[i]) - LogSin(net.b1[i]);
  }
  EXPECT_NEAR((central - 360) * 3600, 0, 1e-9);
  EXPECT_LT(std::fabs(pole * 1e6), 1e-4);  // only the linearisation error is left
}

TEST(Adjustment, PerfectNetworkHasZeroPrecisionAndCorrectionsLowerEachAngleEqually) {
  ScriptedUi perfect;
  Entry e{.n = "6", .xa = "1", .ya = "1", .xb = "1", .yb = "0"};
  e.names = std::vector<std::string>(6, "P");
  e.triangles = testing::Hexagon();
  perfect.Add(testing::Replies(e));
  Network net;
  testing::Run(perfect, net);
  EXPECT_EQ(perfect.fields[Text12], "0 秒");
  EXPECT_EQ(perfect.fields[Text10], "0 秒");
  EXPECT_EQ(perfect.fields[Text11], "0 单位");
  EXPECT_EQ(net.ncc, 36);

  // 60.0005, 60.0003, 60.0004 close with 12 seconds; each angle loses 4.
  ScriptedUi twelve;
  e.triangles[0] = {"60.0005", "60.0003", "60.0004"};
  e.triangles[1] = {"59.5955", "59.5957", "59.5956"};
  twelve.Add(testing::Replies(e));
  testing::Run(twelve, net);
  EXPECT_EQ(twelve.Writes(Text20).front(), "12 秒");
  EXPECT_EQ(twelve.Writes(Text20)[1], "-12 秒");
  EXPECT_NEAR(net.vv1, 96, 1e-9);
  EXPECT_NEAR(net.wt[1] * 3600, 12, 1e-9);
}

}  // namespace
}  // namespace quorvel

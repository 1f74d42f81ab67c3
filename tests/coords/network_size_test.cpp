// A Network is built the way the benchmark and the tests build one: sized by
// SizeNetwork, filled by hand. N's text is then only a text: whatever it
// says, the adjustment and the coordinate routines read the size the record
// was given (under the sanitizers, an overrun here would stop the test).
#include <gtest/gtest.h>

#include <type_traits>

#include "adjust/adjustment.h"
#include "compute/compute.h"
#include "core/angles.h"
#include "core/numbers.h"
#include "coords/coords.h"
#include "support/fault_cases.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::ScriptedUi;

// N has no setter but SizeNetwork, which sizes every array with it.
static_assert(!std::is_assignable_v<decltype(std::declval<Network&>().n()), int>);

// The worked example of one starting case, entered by hand into a Network
// of five triangles whose N text says seven, adjusted by the adjustment's
// steps.
Network ByHand(StartingCase starting, const std::string& n_text, ScriptedUi& ui) {
  const testing::Entry e = testing::WorkedExample(starting);
  Network net;
  SizeNetwork(net, 5);
  net.n1 = n_text;
  net.xa1.Set(e.xa.typed()), net.ya1.Set(e.ya.typed());
  net.xb1.Set(e.xb.typed()), net.yb1.Set(e.yb.typed());
  net.xc1.Set(e.xc.typed()), net.yc1.Set(e.yc.typed());
  net.ta1.Set(e.ta.typed()), net.qa1.Set(e.qa.typed()), net.sa1.Set(e.s1.typed());
  for (std::size_t j = 0; j < e.names.size(); ++j) net.na1[j + 1] = e.names[j];
  for (int i = 1; i <= 5; ++i) {
    const auto& t = e.triangles[static_cast<std::size_t>(i - 1)];
    net.ta[i].Set(t.a.typed()), net.tb[i].Set(t.b.typed()), net.tc[i].Set(t.c.typed());
    net.a1[i] = DmsToDeg(*net.ta[i].number());
    net.b1[i] = DmsToDeg(*net.tb[i].number());
    net.c1[i] = DmsToDeg(*net.tc[i].number());
    TriangleStep(ui, net, i);
  }
  CloseConditions(ui, net);
  SecondStage(net);
  AnglePrecision(ui, net);
  return net;
}

TEST(NetworkSize, NsTextCannotMakeTheRoutinesReadMoreTrianglesThanTheRecordHas) {
  for (StartingCase starting : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    SCOPED_TRACE(static_cast<int>(starting));
    // The same example computed whole, for the figures it must give.
    ScriptedUi whole(testing::Replies(testing::WorkedExample(starting)));
    Network reference;
    const Results expected = ComputeNetwork(whole, reference);
    ASSERT_TRUE(expected.complete) << expected.fault;

    for (const char* n_text : {"7", "100000", "", "abc"}) {
      SCOPED_TRACE(std::string("N text \"") + n_text + "\"");
      const std::size_t points = expected.points.size();
      // Exactly one reply per listed point: a further dialog would throw.
      ScriptedUi ui(testing::Blanks(static_cast<int>(points)));
      Network net = ByHand(starting, n_text, ui);
      switch (starting) {
        case StartingCase::OuterSide: Cam1(ui, net); break;
        case StartingCase::CentralSide: Cam2(ui, net); break;
        case StartingCase::Azimuth: Cam3(ui, net); break;
        case StartingCase::None: break;
      }
      EXPECT_TRUE(ui.errors.empty());
      EXPECT_EQ(ui.Unused(), 0u);
      EXPECT_EQ(net.n(), 5);
      EXPECT_EQ(net.n1, n_text);
      EXPECT_EQ(net.e1[3].size(), 16u);
      EXPECT_EQ(ui.Writes(Text20).size(), 5u);
      EXPECT_EQ(ui.labels[Label27], "W5");
      ASSERT_EQ(net.listed.size(), points);
      for (std::size_t k = 0; k < points; ++k) {
        EXPECT_EQ(net.listed[k].name, expected.points[k].name) << k;
        EXPECT_EQ(net.listed[k].x_text, expected.points[k].x_text) << k;
        EXPECT_EQ(net.listed[k].y_text, expected.points[k].y_text) << k;
      }
      for (Field f : {Text10, Text11, Text12, Text13, Text14, Text15, Text17, Text18, Text19}) {
        EXPECT_EQ(ui.fields[f], whole.fields[f]) << NameOf(f);
      }
      EXPECT_EQ(ui.labels[Label35], "D$" + std::to_string(points));
    }
  }
}

// A network sized again for fewer triangles is read at its new size: nothing
// of the larger one is left to run over.
TEST(NetworkSize, SizingAgainForFewerTrianglesIsReadAtTheNewSize) {
  ScriptedUi first(testing::Blanks(5));
  Network net = ByHand(StartingCase::OuterSide, "5", first);
  Cam1(first, net);
  ASSERT_EQ(net.listed.size(), 5u);

  ScriptedUi again(testing::Replies(testing::Outer(testing::FiveTriangles())));
  const Results five = ComputeNetwork(again, net);
  EXPECT_TRUE(five.complete) << five.fault;
  EXPECT_EQ(net.listed.size(), 5u);

  testing::Entry three = testing::Outer({{"30", "30", "120"}, {"30", "30", "120"}, {"30", "30", "120.0001"}});
  ScriptedUi small(testing::Replies(three));
  const Results r = ComputeNetwork(small, net);
  EXPECT_EQ(net.n(), 3);
  EXPECT_EQ(net.a1.size(), 4u);
  EXPECT_EQ(r.triangles.size(), 3u);
  EXPECT_TRUE(r.complete) << r.fault;
  EXPECT_EQ(net.listed.size(), 3u);
}

}  // namespace
}  // namespace quorvel

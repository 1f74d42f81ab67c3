// The results record the compute command leaves: for the worked example and
// for generated networks in each starting case it says exactly what the
// fields showed; after a fault it says how far the computation got.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "core/angles.h"
#include "core/numbers.h"
#include "support/expect.h"
#include "support/fault_cases.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::Entry;
using testing::ScriptedUi;

// The one text written to `field` in the whole computation.
std::string OnlyWrite(const ScriptedUi& ui, Field field) {
  // Expects exactly one write; with none it returns an empty string, so the caller's comparison
  // fails instead of reading past an empty list, and with several it returns the last.
  const auto writes = ui.Writes(field);
  EXPECT_EQ(writes.size(), 1u) << NameOf(field);
  return writes.empty() ? std::string() : writes.back();
}

// The kept value must hold both the typed text and whatever ReadNumber makes of that same text, so
// the record keeps the number exactly as the reader parsed it.
void ExpectTyped(const TypedValue& kept, const testing::Value& typed, const char* what) {
  EXPECT_EQ(kept.text(), typed.typed()) << what;
  EXPECT_EQ(kept.number(), ReadNumber(typed.typed())) << what;
}

// The record of a completed computation against the replies typed and the
// writes the scripted Ui saw.
void ExpectRecordAgreesWithTheFields(const Results& r, const ScriptedUi& ui, const Entry& e, StartingCase starting) {
  // Stops here if the scripted Ui reported anything; gtest evaluates the streamed errors.front()
  // only when the assertion fails, so it never touches an empty list.
  ASSERT_TRUE(ui.errors.empty()) << ui.errors.front();
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.reached, Stage::Complete);
  EXPECT_EQ(r.fault, "");
  EXPECT_NE(r.started, 0);

  // N, the starting data and the names as typed.
  EXPECT_EQ(r.n_text, e.n);
  // std::stoi would throw on unreadable text, but only completed computations reach this helper,
  // so e.n is a readable count.
  EXPECT_EQ(r.n, std::stoi(e.n));
  EXPECT_EQ(r.starting, starting);
  EXPECT_EQ(r.case_text, OnlyWrite(ui, Text25));
  ExpectTyped(r.xa, e.xa, "Xa");
  ExpectTyped(r.ya, e.ya, "Ya");
  ExpectTyped(r.xb, e.xb, "Xb");
  ExpectTyped(r.yb, e.yb, "Yb");
  ExpectTyped(r.xc, e.xc, "Xc");
  ExpectTyped(r.yc, e.yc, "Yc");
  // Ta, Qa and S1 are typed only in the azimuth case; in the other cases their texts must stay
  // empty.
  if (starting == StartingCase::Azimuth) {
    ExpectTyped(r.ta, e.ta, "Ta");
    ExpectTyped(r.qa, e.qa, "Qa");
    ExpectTyped(r.s1, e.s1, "S1");
  } else {
    for (const TypedValue* v : {&r.ta, &r.qa, &r.s1}) EXPECT_EQ(v->text(), "");
  }
  EXPECT_EQ(r.names, e.names);

  // Each triangle: its angles as typed and observed, its misclosure as Text20
  // showed it, and adjusted angles that are the observed ones plus both
  // stages' corrections.
  const auto w_texts = ui.Writes(Text20);
  // One triangle per N and one Text20 write per triangle, so index k pairs each triangle with the
  // write it caused.
  ASSERT_EQ(r.triangles.size(), static_cast<std::size_t>(r.n));
  ASSERT_EQ(w_texts.size(), r.triangles.size());
  for (std::size_t k = 0; k < r.triangles.size(); ++k) {
    SCOPED_TRACE("triangle " + std::to_string(k + 1));
    const TriangleResult& t = r.triangles[k];
    const testing::Angles& typed = e.triangles[k];
    EXPECT_EQ(t.w_text, w_texts[k]);
    EXPECT_EQ(t.w_text, RoundedText(t.w, kSeconds));
    ExpectTyped(t.a_typed, typed.a, "A");
    ExpectTyped(t.b_typed, typed.b, "B");
    ExpectTyped(t.c_typed, typed.c, "C");
    // The observed angle is the typed DMS number converted to degrees.
    EXPECT_EQ(t.a, DmsToDeg(*ReadNumber(typed.a.typed())));
    EXPECT_EQ(t.b, DmsToDeg(*ReadNumber(typed.b.typed())));
    EXPECT_EQ(t.c, DmsToDeg(*ReadNumber(typed.c.typed())));
    // The misclosure w is in seconds: angles summing to 180°00′05″ give w = 5.
    EXPECT_NEAR(t.w, (t.a + t.b + t.c - 180) * 3600, 1e-6);
    // The first stage spreads the misclosure equally: w = 6 gives v1 = −2″ on each angle.
    EXPECT_NEAR(t.v1, -t.w / 3, 1e-9);
    // Both corrections are in seconds, hence the division by 3600 before adding them to degrees.
    EXPECT_NEAR(t.adjusted_a, t.a + t.v1 / 3600 + t.va / 3600, 1e-9);
    EXPECT_NEAR(t.adjusted_b, t.b + t.v1 / 3600 + t.vb / 3600, 1e-9);
    EXPECT_NEAR(t.adjusted_c, t.c + t.v1 / 3600 + t.vc / 3600, 1e-9);
    // The three v1 corrections add up to −w, so this closure holds only if va, vb and vc sum to
    // zero.
    EXPECT_NEAR((t.adjusted_a + t.adjusted_b + t.adjusted_c - 180) * 3600, 0, 1e-6);
    // delta_a and delta_b are taken from the angles after the first correction only, and delta_b
    // carries the opposite sign.
    EXPECT_NEAR(t.delta_a, LogSinPerSec(t.a + t.v1 / 3600), 1e-9);
    EXPECT_NEAR(t.delta_b, -LogSinPerSec(t.b + t.v1 / 3600), 1e-9);
  }
  // The label reads W followed by N as typed, e.g. W5 for N = 5.
  EXPECT_EQ(ui.labels.at(Label27), "W" + e.n);

  // The conditions, the precision and the weakest side, as shown.
  EXPECT_EQ(r.w1_text, OnlyWrite(ui, Text10));
  EXPECT_EQ(r.w2_text, OnlyWrite(ui, Text11));
  EXPECT_EQ(r.mb_text, OnlyWrite(ui, Text12));
  EXPECT_EQ(r.inv_p_text, OnlyWrite(ui, Text13));
  EXPECT_EQ(r.mlogs_text, OnlyWrite(ui, Text14));
  EXPECT_EQ(r.m_text, OnlyWrite(ui, Text15));
  // Each shown text must be the record's own number rounded in the same way. The precision 1/p
  // takes 2 decimals in the azimuth case and 6 otherwise.
  EXPECT_EQ(r.w1_text, RoundedText(r.w1, kSeconds));
  EXPECT_EQ(r.w2_text, RoundedText(r.w2, kLogUnits));
  EXPECT_EQ(r.mb_text, RoundedText(r.mb, kSeconds));
  EXPECT_EQ(r.inv_p_text, RoundedNumberText(r.inv_p, starting == StartingCase::Azimuth ? 2 : 6));
  EXPECT_EQ(r.mlogs_text, RoundedText(r.mlogs, kLogUnits));
  EXPECT_EQ(r.m_text, "1/" + NumberText(r.m));

  // Every listed point, as Text17, Text18 and Text19 showed it.
  const auto names = ui.Writes(Text17), xs = ui.Writes(Text18), ys = ui.Writes(Text19);
  // Text17, Text18 and Text19 are written once per listed point, and there are as many points as
  // the entry's pacing has entries.
  ASSERT_EQ(r.points.size(), names.size());
  ASSERT_EQ(r.points.size(), xs.size());
  ASSERT_EQ(r.points.size(), ys.size());
  ASSERT_EQ(r.points.size(), e.pacing.size());
  for (std::size_t k = 0; k < r.points.size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k + 1));
    // Text17 shows each name with two leading spaces.
    EXPECT_EQ("  " + r.points[k].name, names[k]);
    EXPECT_EQ(r.points[k].x_text, xs[k]);
    EXPECT_EQ(r.points[k].y_text, ys[k]);
    EXPECT_EQ(FormatPattern(r.points[k].x, kCoordinatePattern), r.points[k].x_text);
    EXPECT_EQ(FormatPattern(r.points[k].y, kCoordinatePattern), r.points[k].y_text);
  }

  // The known points: A first, then B or C.
  ASSERT_FALSE(r.known.empty());
  // A always comes first and carries the typed Xa, Ya exactly.
  EXPECT_EQ(r.known[0].role, 'A');
  EXPECT_EQ(r.known[0].x, *ReadNumber(e.xa.typed()));
  EXPECT_EQ(r.known[0].y, *ReadNumber(e.ya.typed()));
  switch (starting) {
    // In the outer side case, A takes the last typed name and B follows it.
    case StartingCase::OuterSide:
      ASSERT_EQ(r.known.size(), 2u);
      EXPECT_EQ(r.known[0].name, e.names.back());
      EXPECT_EQ(r.known[1].role, 'B');
      EXPECT_EQ(r.known[1].x, *ReadNumber(e.xb.typed()));
      EXPECT_EQ(r.known[1].y, *ReadNumber(e.yb.typed()));
      break;
    // In the central side case, C is the second known point and takes the last name.
    case StartingCase::CentralSide:
      ASSERT_EQ(r.known.size(), 2u);
      EXPECT_EQ(r.known[1].role, 'C');
      EXPECT_EQ(r.known[1].name, e.names.back());
      EXPECT_EQ(r.known[1].x, *ReadNumber(e.xc.typed()));
      EXPECT_EQ(r.known[1].y, *ReadNumber(e.yc.typed()));
      break;
    // The azimuth case has A alone, named after the last name.
    case StartingCase::Azimuth:
      ASSERT_EQ(r.known.size(), 1u);
      EXPECT_EQ(r.known[0].name, e.names.back());
      break;
    // StartingCase::None adds no check on the known points.
    case StartingCase::None: break;
  }
}

// Runs the outer side case through the helper, then pins the worked example's own figures: five
// points, the last being P5 at 1000.000, 1000.000.
TEST(ResultsRecord, TheWorkedExampleAgreesWithTheFields) {
  const Entry e = testing::WorkedExample(StartingCase::OuterSide);
  ScriptedUi ui(testing::Replies(e));
  Network net;
  const Results r = testing::Run(ui, net);
  ExpectRecordAgreesWithTheFields(r, ui, e, StartingCase::OuterSide);
  // The figures of the worked example, for the record itself.
  EXPECT_EQ(r.w1_text, "1.67 秒");
  EXPECT_EQ(r.w2_text, "-2.71 单位");
  EXPECT_EQ(r.mb_text, "1.47 秒");
  ASSERT_EQ(r.points.size(), 5u);
  EXPECT_EQ(r.points.back().name, "P5");
  EXPECT_EQ(r.points.back().x_text, "1000.000");
  EXPECT_EQ(r.points.back().y_text, "1000.000");
}

TEST(ResultsRecord, TheWorkedExampleFromEveryCaseAgreesWithTheFields) {
  // The outer side case is covered by the test above; only the other two cases are run here.
  for (StartingCase starting : {StartingCase::CentralSide, StartingCase::Azimuth}) {
    SCOPED_TRACE(static_cast<int>(starting));
    const Entry e = testing::WorkedExample(starting);
    ScriptedUi ui(testing::Replies(e));
    Network net;
    ExpectRecordAgreesWithTheFields(testing::Run(ui, net), ui, e, starting);
  }
}

TEST(ResultsRecord, GeneratedNetworksInEveryCaseAgreeWithTheFields) {
  // A fixed seed makes the generated polygons the same on every run.
  std::mt19937 rng(20261213);
  // Each polygon size is entered in all three starting cases.
  for (int n : {3, 8, 13}) {
    const testing::Polygon p = testing::GeneratePolygon(rng, n);
    for (StartingCase starting : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
      SCOPED_TRACE("N = " + std::to_string(n) + ", case " + std::to_string(static_cast<int>(starting)));
      const testing::TypedPolygon t = testing::EnterPolygon(p, starting, 2, 3.0, rng);
      ScriptedUi ui(testing::Replies(t.entry));
      Network net;
      const Results r = testing::Run(ui, net);
      ExpectRecordAgreesWithTheFields(r, ui, t.entry, starting);
      // The points are the polygon's: a few seconds of noise move them by centimetres.
      ASSERT_EQ(r.points.size(), t.expected.size());
      for (std::size_t k = 0; k < r.points.size(); ++k) {
        // A tolerance of 0.5 allows for the angle noise moving points by centimetres.
        EXPECT_NEAR(r.points[k].x, t.expected[k].first, 0.5) << k;
        EXPECT_NEAR(r.points[k].y, t.expected[k].second, 0.5) << k;
      }
    }
  }
}

// The record of the last computation only: a second one on the same Network
// gives a record of its own.
TEST(ResultsRecord, EachComputationGivesItsOwnRecord) {
  // Both runs share one Network. The azimuth example lists 6 points and the central side example
  // 5, so each count shows that each record holds only its own run.
  Network net;
  ScriptedUi first(testing::Replies(testing::WorkedExample(StartingCase::Azimuth)));
  const Results azimuth = testing::Run(first, net);
  const Entry e = testing::WorkedExample(StartingCase::CentralSide);
  ScriptedUi second(testing::Replies(e));
  const Results central = testing::Run(second, net);
  ExpectRecordAgreesWithTheFields(central, second, e, StartingCase::CentralSide);
  EXPECT_EQ(azimuth.points.size(), 6u);
  EXPECT_EQ(central.points.size(), 5u);
}

// ---------------------------------------------------------------------------
// After a fault: the report, how far it got, and what it had found by then.

TEST(ResultsRecord, AfterABadAngleInTriangle3) {
  // Makes triangle 3's angle A unreadable, so triangles 1 and 2 complete before the stop.
  Entry e = testing::WorkedExample();
  e.triangles[2].a = "abc";
  ScriptedUi ui(testing::Replies(e));
  Network net;
  // Calls ComputeNetwork directly so the incomplete Results can be inspected.
  const Results r = ComputeNetwork(ui, net);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.fault, ui.errors[0]);
  EXPECT_EQ(r.fault, "计算中止：三角形 3 的求距角 A 的输入“abc”不能读作数值。");
  // The stop falls in the Observations stage, after two Text20 writes (2 秒 and 1 秒).
  EXPECT_EQ(r.reached, Stage::Observations);
  EXPECT_EQ(r.n, 5);
  EXPECT_EQ(r.starting, StartingCase::OuterSide);
  EXPECT_EQ(r.case_text, ui.fields.at(Text25));
  EXPECT_EQ(r.names, e.names);
  ASSERT_EQ(r.triangles.size(), 2u);
  EXPECT_EQ(ui.Writes(Text20), (std::vector<std::string>{r.triangles[0].w_text, r.triangles[1].w_text}));
  EXPECT_EQ(r.triangles[0].w_text, "2 秒");
  EXPECT_EQ(r.triangles[1].w_text, "1 秒");
  // Nothing of the stages not reached.
  EXPECT_EQ(r.triangles[0].va, 0);
  EXPECT_EQ(r.w1_text, "");
  EXPECT_EQ(r.mb_text, "");
  EXPECT_EQ(r.m_text, "");
  EXPECT_TRUE(r.points.empty());
  EXPECT_TRUE(r.known.empty());
}

// Gives, for each stopping input, the stage it must reach and how many triangles and points must
// be recorded by then.
struct StopCase {
  const char* name;
  Entry input;
  Stage reached;
  std::size_t triangles;
  std::size_t points;
};

TEST(ResultsRecord, EachStopSaysHowFarItGotAndAgreesWithTheFields) {
  // A name missing from the fault table adds a failure and yields an empty Entry, so that case
  // fails its assertions instead of aborting the loop.
  const auto fault = [](const char* name) {
    for (const auto& c : testing::FaultCases())
      if (c.name == name) return c.input;
    ADD_FAILURE() << "no fault case " << name;
    return Entry{};
  };
  // An unreadable N is not in the fault table, so it is built here from the worked example.
  Entry bad_n = testing::WorkedExample();
  bad_n.n = "abc";
  const StopCase cases[] = {
      {"BadN", bad_n, Stage::TriangleCount, 0, 0},
      {"UnreadableXb", fault("UnreadableXb"), Stage::StartingData, 0, 0},
      {"InfIntervalAngleOfTriangle5", fault("InfIntervalAngleOfTriangle5"), Stage::Observations, 4, 0},
      {"ProportionalConditionsGiveDZero", fault("ProportionalConditionsGiveDZero"), Stage::Adjustment, 3, 0},
      {"SameAAndB", fault("SameAAndB"), Stage::Coordinates, 5, 0},
      {"TraverseOverflowAtTheThirdPoint", fault("TraverseOverflowAtTheThirdPoint"), Stage::Coordinates, 6, 2},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi ui(testing::Replies(c.input));
    Network net;
    const Results r = ComputeNetwork(ui, net);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.fault, ui.errors[0]);
    EXPECT_EQ(r.reached, c.reached);
    EXPECT_EQ(r.n_text, c.input.n);
    EXPECT_EQ(r.triangles.size(), c.triangles);
    const auto w_texts = ui.Writes(Text20);
    ASSERT_EQ(w_texts.size(), c.triangles);
    for (std::size_t k = 0; k < c.triangles; ++k) EXPECT_EQ(r.triangles[k].w_text, w_texts[k]) << k;
    EXPECT_EQ(r.points.size(), c.points);
    for (std::size_t k = 0; k < r.points.size(); ++k) EXPECT_EQ("  " + r.points[k].name, ui.Writes(Text17)[k]);
    // These comparisons rely on Stage ordering Adjustment before Coordinates. They read the
    // field's final content because the stop may come after several writes.
    if (c.reached >= Stage::Adjustment) {
      EXPECT_EQ(r.w1_text, ui.fields.at(Text10));
    }
    if (c.reached >= Stage::Coordinates) {
      EXPECT_EQ(r.mb_text, ui.fields.at(Text12));
    }
    // No stop case records a known point, including the coordinate overflow that had already
    // listed two points.
    EXPECT_TRUE(r.known.empty());
  }
}

}  // namespace
}  // namespace quorvel

#include "support/fault_cases.h"

#include <utility>

#include "coords/coords.h"
#include "entry/texts.h"

namespace quorvel::testing {

namespace {

Entry Around(StartingCase starting, std::vector<Angles> angles, int extra_points) {
  Entry e = WorkedExample(starting);
  const int n = static_cast<int>(angles.size());
  e.n = std::to_string(n);
  e.names = Numbered("P", n + extra_points);
  e.pacing = Blanks(n + extra_points);
  e.triangles = std::move(angles);
  return e;
}

template <class F>
Entry With(Entry e, F change) {
  change(e);
  return e;
}

std::vector<Angles> PerfectHexagon() { return Hexagon(); }

}  // namespace

Entry Outer(std::vector<Angles> angles) { return Around(StartingCase::OuterSide, std::move(angles), 0); }
Entry Central(std::vector<Angles> angles) { return Around(StartingCase::CentralSide, std::move(angles), 0); }
Entry Azimuth(std::vector<Angles> angles) { return Around(StartingCase::Azimuth, std::move(angles), 1); }

std::vector<FaultCase> FaultCases() {
  const std::string last_angle(texts::AngleC.confirm);
  const auto worked = FiveTriangles;
  std::vector<FaultCase> cases;

  // An empty or unreadable reply to a value prompt. Coordinates of A are
  // first read by the coordinate routine, after every angle is in; B and C
  // are read right after their Y is confirmed; an angle when its triangle is
  // complete; Ta, Qa and S1 by the routine of the azimuth case.
  cases.push_back({"EmptyXa", With(Outer(worked()), [](Entry& e) { e.xa = ""; }),
                   {"Xa", "空"}, last_angle, {{Text1, " "}, {Text12, "1.47 秒"}}, {}, 0, {Text15}});
  cases.push_back({"UnreadableYa", With(Outer(worked()), [](Entry& e) { e.ya = "1,5"; }),
                   {"Ya", "“1,5”"}, last_angle, {{Text2, " 1,5"}, {Text1, " 1000.000"}}, {}, 0, {Text15}});
  cases.push_back({"UnreadableReenteredXa",
                   With(Outer(worked()), [](Entry& e) { e.xa = Value::Exactly({"1000", "0", "1O00", ""}); }),
                   {"Xa", "“1O00”"}, last_angle, {{Text1, " 1O00"}}, {}, 0, {Text15}});
  cases.push_back({"UnreadableXb", With(Outer(worked()), [](Entry& e) { e.xb = "abc"; }),
                   {"Xb", "“abc”"}, std::string(texts::Yb.confirm),
                   {{Text16, " abc"}, {Text22, " 1050.000"}, {Text1, " 1000.000"}}, {}, 0, {Text23, Text5}});
  cases.push_back({"EmptyYc", With(Outer(worked()), [](Entry& e) { e.yc = ""; }),
                   {"Yc", "空"}, std::string(texts::Yc.confirm), {{Text23, " 0.000"}, {Text24, " "}}, {}, 0,
                   {Text25, Text5}});
  cases.push_back({"UnreadableXcInCentralCase",
                   With(Central(worked()), [](Entry& e) { e.xc = "11OO"; }),
                   {"Xc", "“11OO”"}, std::string(texts::Yc.confirm), {{Text23, " 11OO"}, {Text24, " 1050.000"}},
                   {}, 0, {Text5}});
  cases.push_back({"EmptyS1", With(Azimuth(worked()), [](Entry& e) { e.s1 = ""; }),
                   {"S1", "空"}, last_angle, {{Text21, " "}, {Text3, " 45.30150"}, {Text4, " 30.00000"}}, {}, 0,
                   {Text13, Text14, Text15}});
  cases.push_back({"UnreadableTa", With(Azimuth(worked()), [](Entry& e) { e.ta = "45°30'15\""; }),
                   {"Ta", "“45°30'15\"”"}, last_angle, {{Text3, " 45°30'15\""}, {Text21, " 250.5000"}}, {}, 0,
                   {Text15}});
  cases.push_back({"UnreadableQa", With(Azimuth(worked()), [](Entry& e) { e.qa = "三十"; }),
                   {"Qa", "“三十”"}, last_angle, {{Text4, " 三十"}}, {}, 0, {Text15}});
  cases.push_back({"EmptyDistanceAngleOfTriangle2",
                   With(Outer(worked()), [](Entry& e) { e.triangles[1].a = ""; }),
                   {"三角形 2", "求距角 A", "空"}, last_angle,
                   {{Text5, " 2"}, {Text6, " "}, {Text7, " 58.26190"}, {Text8, " 75.00030"}, {Text20, "2 秒"}},
                   {{Label9, "A2"}, {Label11, "C2"}, {Label27, "W1"}}, 0, {Text10}});
  cases.push_back({"InfIntervalAngleOfTriangle5",
                   With(Outer(worked()), [](Entry& e) { e.triangles[4].c = "inf"; }),
                   {"三角形 5", "间隔角 C", "“inf”"}, last_angle, {{Text8, " inf"}, {Text20, "0 秒"}},
                   {{Label27, "W4"}}, 0, {Text10}});
  cases.push_back({"NanForwardAngle",
                   With(Outer(worked()), [](Entry& e) { e.triangles[0].b = "nan"; }),
                   {"三角形 1", "前进角 B", "“nan”"}, last_angle, {{Text7, " nan"}}, {}, 0, {Text20}});
  cases.push_back({"AngleBeyondADouble",
                   With(Outer(worked()), [](Entry& e) { e.triangles[2].b = "1e999"; }),
                   {"三角形 3", "“1e999”"}, last_angle, {{Text7, " 1e999"}, {Text20, "1 秒"}}, {}, 0, {Text10}});
  // Beyond the largest double however it is written: not read as zero.
  cases.push_back({"CoordinateBeyondADoubleWithLeadingZero",
                   With(Outer(worked()), [](Entry& e) { e.xb = "0.1e400"; }),
                   {"Xb", "“0.1e400”"}, std::string(texts::Yb.confirm), {{Text16, " 0.1e400"}}, {}, 0, {Text23}});
  cases.push_back({"AngleBeyondADoubleWithNegativeExponent",
                   With(Outer(worked()), [](Entry& e) { e.triangles[1].b = "1" + std::string(400, '0') + "e-10"; }),
                   {"三角形 2", "前进角 B", "“1" + std::string(400, '0') + "e-10”"}, last_angle,
                   {{Text7, " 1" + std::string(400, '0') + "e-10"}}, {}, 0, {Text10}});
  cases.push_back({"ReenteredAngleEmpty",
                   With(Outer(worked()), [](Entry& e) { e.triangles[0].c = Value::Exactly({"75.0001", "0", "", ""}); }),
                   {"三角形 1", "间隔角 C", "空"}, std::string(texts::AngleC.confirm_again), {{Text8, " "}}, {}, 0,
                   {Text20}});

  // The confirmation reply "abc" stops at once, whichever value it confirms.
  cases.push_back({"ConfirmationAbcForXa",
                   With(Outer(worked()), [](Entry& e) { e.xa = Value::Exactly({"1000", "abc"}); }),
                   {"Xa", "“abc”"}, std::string(texts::Xa.confirm), {{Text1, " 1000.000"}}, {}, 0, {Text2}});
  cases.push_back({"ConfirmationAbcForForwardAngle",
                   With(Outer(worked()), [](Entry& e) { e.triangles[2].b = Value::Exactly({"48.0825", "abc"}); }),
                   {"三角形 3", "前进角 B", "“abc”"}, std::string(texts::AngleB.confirm),
                   {{Text6, " 66.51420"}, {Text7, " 48.08250"}, {Text8, " 75.00030"}, {Text20, "1 秒"}},
                   {{Label10, "B3"}, {Label11, "C2"}}, 0, {Text10}});
  cases.push_back({"LaterConfirmationAbcForS1",
                   With(Azimuth(worked()), [](Entry& e) { e.s1 = Value::Exactly({"250.5", "0", "205.5", "abc"}); }),
                   {"S1", "“abc”"}, std::string(texts::S1.confirm_again), {{Text21, " 205.5000"}}, {}, 0, {Text5}});
  cases.push_back({"ConfirmationWithComma",
                   With(Outer(worked()), [](Entry& e) { e.yb = Value::Exactly({"1050", "0,0"}); }),
                   {"Yb", "“0,0”"}, std::string(texts::Yb.confirm), {{Text22, " 1050.000"}}, {}, 0, {Text23}});

  // Two known points typed alike: the starting side has no length.
  cases.push_back({"SameAAndB",
                   With(Outer(worked()), [](Entry& e) { e.xb = "1000"; e.yb = "1000.0"; }),
                   {"相同"}, last_angle, {{Text16, " 1000.000"}, {Text22, " 1000.000"}, {Text12, "1.47 秒"}}, {}, 0,
                   {Text15}});
  cases.push_back({"SameAAndC",
                   With(Central(worked()), [](Entry& e) { e.xc = "1000"; e.yc = "1e3"; }),
                   {"相同"}, last_angle, {{Text23, " 1000.000"}, {Text24, " 1000.000"}}, {}, 0, {Text15}});

  // Angles whose sine or tangent the adjustment cannot take. Each triangle
  // closes exactly, so the typed angle is the corrected one.
  const auto triangle2 = [](const char* a, const char* b, const char* c) {
    return Outer({{"60", "60", "60"}, {a, b, c}, {"60", "60", "60"}});
  };
  cases.push_back({"DistanceAngle190", triangle2("190", "30", "-40"), {"三角形 2", "求距角 A", "190"},
                   last_angle, {{Text6, " 190.00000"}, {Text20, "0 秒"}}, {{Label27, "W2"}}, 0, {Text10}});
  cases.push_back({"ForwardAngle190", triangle2("30", "190", "-40"), {"三角形 2", "前进角 B", "190"}, last_angle,
                   {{Text7, " 190.00000"}}, {{Label27, "W2"}}, 0, {Text10}});
  cases.push_back({"ForwardAngle360", triangle2("60", "360", "-240"), {"三角形 2", "前进角 B", "360"}, last_angle,
                   {{Text7, " 360.00000"}}, {{Label27, "W2"}}, 0, {Text10}});
  cases.push_back({"DistanceAngle0", triangle2("0", "90", "90"), {"三角形 2", "求距角 A", "除数为零"}, last_angle,
                   {{Text6, " 0.00000"}}, {{Label27, "W2"}}, 0, {Text10}});

  // A network that satisfies every condition exactly keeps its angles; an
  // interval angle of 0 then divides.
  cases.push_back({"AdjustedC1ZeroInWeakestSide",
                   Outer({{"90", "90", "0"}, {"30", "30", "120"}, {"30", "30", "120"}, {"30", "30", "120"}}),
                   {"C1", "除数为零"}, last_angle, {{Text10, "0 秒"}, {Text11, "0 单位"}, {Text12, "0 秒"}}, {}, 0,
                   {Text13, Text14}});
  cases.push_back({"AdjustedC2ZeroInSideChain",
                   Outer({{"30", "30", "120"}, {"90", "90", "0"}, {"30", "30", "120"}, {"30", "30", "120"}}),
                   {"正弦", "除数为零"}, last_angle, {{Text12, "0 秒"}, {Text14, "0 单位"}}, {}, 0, {Text15}});

  // D = 0: in every triangle A + B = 180, so the pole row is a multiple of
  // the central row.
  cases.push_back({"ProportionalConditionsGiveDZero",
                   Outer({{"60", "120", "0"}, {"60", "120", "0"}, {"60", "120", "0"}}),
                   {"行列式"}, last_angle, {{Text10, "-1296000 秒"}, {Text11, "0 单位"}}, {}, 0, {Text12}});

  // Overflow.
  cases.push_back({"AngleOverflow",
                   With(Outer(worked()), [](Entry& e) { e.triangles[0].a = "1e300"; }),
                   {"溢出"}, last_angle, {{Text5, " 1"}}, {{Label27, "W1"}}, 0, {Text10, Text12}});
  cases.push_back({"CoordinateOverflow",
                   With(Outer(worked()), [](Entry& e) { e.xa = "1e300"; e.xb = "-1e300"; }),
                   {"溢出"}, last_angle, {{Text12, "1.47 秒"}}, {}, 0, {Text15}});
  cases.push_back({"CoordinateDifferenceOverflow",
                   With(Outer(worked()), [](Entry& e) { e.xa = "1.7e308"; e.xb = "-1.7e308"; }),
                   {"溢出"}, last_angle, {}, {}, 0, {Text15}});
  // Sides of 1e308 around the hexagon: the east coordinate passes the largest
  // double at the third point, 1.5e308 plus 0.5e308.
  cases.push_back({"TraverseOverflowAtTheThirdPoint",
                   With(Azimuth(PerfectHexagon()),
                        [](Entry& e) {
                          e.ta = "10.3";
                          e.qa = "19.3";
                          e.s1 = "1e308";
                        }),
                   {"溢出", "横座标"}, std::string(PacingPrompt), {{Text17, "  P2"}}, {{Label35, "D$2"}}, 2,
                   {Text15}});
  return cases;
}

const std::vector<std::string>& BadTriangleCounts() {
  static const std::vector<std::string> counts{"",    "abc", "2",   "0",   "-3",          "-5",      "100001",
                                               "4.5", "5.5", "1e6", "1,5", "inf",         "nan",     "1e400",
                                               "3 4", "五",  "N",   "5a",  "99999999999", "-100000"};
  return counts;
}

Entry HexagonFromB() {
  Entry e = Outer(PerfectHexagon());
  e.xa = "1100";
  e.ya = "2000";
  e.xb = "1050";
  e.yb = "2086.6025403784";
  return e;
}

Entry HexagonFromC() {
  Entry e = Central(PerfectHexagon());
  e.xa = "1100";
  e.ya = "2000";
  e.xc = "1000";
  e.yc = "2000";
  return e;
}

Entry HexagonFromAzimuth() {
  Entry e = Azimuth(PerfectHexagon());
  e.ta = "10.3";
  e.qa = "19.3";
  e.s1 = "100";
  return e;
}

}  // namespace quorvel::testing

// Sides and coordinates: azimuths, the weakest side, the three starting
// cases, and agreement with a rigorous adjustment of generated networks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "adjust/adjustment.h"
#include "core/angles.h"
#include "core/numbers.h"
#include "coords/coords.h"
#include "support/expect.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::Entry;
using testing::Op;
using testing::ScriptedUi;

TEST(AzimuthOf, QuadrantsAndTheDueEastWestGuard) {
  struct Case {
    double dx, dy, azimuth;
  };
  const Case cases[] = {
      {100, 100, 45.0000000013},   {-100, 100, 134.9999999987}, {-100, -100, 225.0000000013},
      {100, -100, 314.9999999987}, {100, 0, 0},                  {-100, 0, 180},
      {0, 100, 89.9999919030},     {0, -100, -89.9999919030},
  };
  for (const auto& c : cases) {
    const auto [length, azimuth] = AzimuthOf(c.dx, c.dy, kFa);
    EXPECT_NEAR(azimuth, c.azimuth, 5e-11) << c.dx << " " << c.dy;
    EXPECT_NEAR(length, std::hypot(c.dx, c.dy), 1e-12);
  }
  EXPECT_NEAR(AzimuthOf(100, 100, kFa).first, 141.4213562373, 5e-11);
}

// The regular hexagon adjusted (every angle exactly 60 degrees), with no
// routine run; the tests then call one routine themselves, with mb = 2.
Network AdjustedHexagon() {
  ScriptedUi ui;
  Entry e{.n = "6", .xa = "1", .ya = "1", .xb = "1", .yb = "0"};
  e.names = {"1", "2", "3", "4", "5", "6"};
  e.triangles = testing::Hexagon();
  ui.Add(testing::Replies(e));
  Network net;
  testing::Run(ui, net);
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_NE(net.aa1, 0);  // the normal equations the routines solve against
  net.mb = 2;
  return net;
}

struct Point {
  std::string name, x, y;
  bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Point& p) { return os << p.name << " " << p.x << " " << p.y; }

// The listed points, in order, as the fields showed them.
std::vector<Point> Listed(const ScriptedUi& ui) {
  std::vector<Point> points;
  for (const auto& op : ui.log) {
    if (op.Writes(Text17)) points.push_back({op.text, "", ""});
    if (op.Writes(Text18)) points.back().x = op.text;
    if (op.Writes(Text19)) points.back().y = op.text;
  }
  return points;
}

// Exactly one pacing dialog before each point, none after the last; the
// relative error is the last write.
void ExpectPaced(const ScriptedUi& ui, int points) {
  int dialogs = 0;
  for (std::size_t k = 0; k < ui.log.size(); ++k) {
    if (ui.log[k].kind != '?') continue;
    EXPECT_EQ(ui.log[k].text, PacingPrompt);
    ++dialogs;
    ASSERT_GE(ui.log.size(), k + 7);
    EXPECT_EQ(ui.log[k + 1], (Op{Label35, "D$" + std::to_string(dialogs)}));
    EXPECT_EQ(ui.log[k + 3], (Op{Label36, "X" + std::to_string(dialogs)}));
    EXPECT_EQ(ui.log[k + 5], (Op{Label37, "Y" + std::to_string(dialogs)}));
  }
  EXPECT_EQ(dialogs, points);
  EXPECT_TRUE(ui.log.back().Writes(Text15)) << ui.log.back();
}

TEST(Hexagon, OuterSideCase) {
  Network net = AdjustedHexagon();
  net.xa1.Set("1100"), net.ya1.Set("2000"), net.xb1.Set("1050"), net.yb1.Set("2086.6025403784");
  ScriptedUi ui({"", "0", "abc", "", "", ""});  // the pacing replies are not looked at
  Cam1(ui, net);
  EXPECT_EQ(ui.log[0], (Op{Text13, "7.38855"}));
  EXPECT_EQ(ui.log[1], (Op{Text14, "5.44 单位"}));
  EXPECT_EQ(ui.fields[Text15], "1/79885");
  EXPECT_EQ(Listed(ui), (std::vector<Point>{{"  1", "950.000", "2086.603"},
                                            {"  2", "900.000", "2000.000"},
                                            {"  3", "950.000", "1913.397"},
                                            {"  4", "1050.000", "1913.397"},
                                            {"  5", "1000.000", "2000.000"},
                                            {"  6", "1100.000", "2000.000"}}));
  ExpectPaced(ui, 6);
  // The weight function reaches triangle K = 4 and no further.
  for (int k = 13; k <= 18; ++k) EXPECT_EQ(net.e1[3][k], 0) << k;
  EXPECT_NE(net.e1[3][12], 0);
}

TEST(Hexagon, CentralSideCase) {
  Network net = AdjustedHexagon();
  net.xa1.Set("1100"), net.ya1.Set("2000"), net.xc1.Set("1000"), net.yc1.Set("2000");
  ScriptedUi ui(std::vector<std::string>(6, "1"));
  Cam2(ui, net);
  EXPECT_EQ(ui.fields[Text13], "5.41827");
  EXPECT_EQ(ui.fields[Text14], "4.66 单位");
  EXPECT_EQ(ui.fields[Text15], "1/93286");
  EXPECT_EQ(Listed(ui), (std::vector<Point>{{"  1", "1050.000", "2086.603"},
                                            {"  2", "950.000", "2086.603"},
                                            {"  3", "900.000", "2000.000"},
                                            {"  4", "950.000", "1913.397"},
                                            {"  5", "1050.000", "1913.397"},
                                            {"  6", "1000.000", "2000.000"}}));
  ExpectPaced(ui, 6);
}

TEST(Hexagon, AzimuthCase) {
  Network net = AdjustedHexagon();
  net.na1 = {"", "1", "2", "3", "4", "5", "O", "A"};
  net.xa1.Set("1000"), net.ya1.Set("1000"), net.ta1.Set("10.3"), net.qa1.Set("19.3"), net.sa1.Set("100");
  ScriptedUi ui(std::vector<std::string>(7, ""));
  Cam3(ui, net);
  EXPECT_EQ(ui.log[0], (Op{Text13, "7.39"}));  // two decimals in this case
  EXPECT_EQ(ui.fields[Text14], "5.44 单位");
  EXPECT_EQ(ui.fields[Text15], "1/79885");
  EXPECT_EQ(Listed(ui), (std::vector<Point>{{"  1", "1086.603", "1050.000"},
                                            {"  2", "1086.603", "1150.000"},
                                            {"  3", "1000.000", "1200.000"},
                                            {"  4", "913.397", "1150.000"},
                                            {"  5", "913.397", "1050.000"},
                                            {"  O", "1000.000", "1100.000"},
                                            {"  A", "1000.000", "1000.000"}}));
  ExpectPaced(ui, 7);
  EXPECT_EQ(ui.labels[Label35], "D$7");
}

TEST(Hexagon, SidesAllEqualTheStartingSide) {
  const Network net = AdjustedHexagon();
  for (auto side : {StartingSide::Outer, StartingSide::Central}) {
    std::vector<double> s(7);
    s[0] = 100;
    SideChain(s, net, side);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(s[i], 100, 1e-9) << i;
  }
}

TEST(WeakestSide, TriangleKIsHalfNPlusOne) {
  for (int n = 3; n <= 9; ++n) {
    Network net;
    SizeNetwork(net, n);
    for (int i = 1; i <= n; ++i) {
      net.c1[i] = 360.0 / n;
      net.ra[i] = 1;
      net.rb[i] = -0.5;
      net.e1[1][3 * i - 2] = -1, net.e1[1][3 * i - 1] = -1, net.e1[1][3 * i] = 2;
      net.e1[2][3 * i - 2] = 0.1 * i, net.e1[2][3 * i - 1] = -0.2, net.e1[2][3 * i] = 0.2 - 0.1 * i;
    }
    SecondStage(net);  // the normal matrix and its determinant
    net.mb = 1;
    ScriptedUi ui;
    WeakestSidePrecision(ui, net, StartingSide::Outer, 6);
    const int k_weak = n / 2 + 1;
    const int expected_k[] = {2, 3, 3, 4, 4, 5, 5};
    EXPECT_EQ(k_weak, expected_k[n - 3]);
    for (int k = 3 * k_weak + 1; k <= 3 * n; ++k) EXPECT_EQ(net.e1[3][k], 0) << n << " " << k;
    // Each chain triangle's reduced coefficients sum to zero; its last one has
    // no coefficient on the distance angle before the reduction.
    for (int i = 1; i <= k_weak; ++i) {
      EXPECT_NEAR(net.e1[3][3 * i - 2] + net.e1[3][3 * i - 1] + net.e1[3][3 * i], 0, 1e-12);
    }
  }
}

// ---------------------------------------------------------------------------
// Generated networks, against the truth and against a rigorous adjustment.

using testing::TypedPolygon;

std::vector<std::pair<double, double>> Coordinates(const ScriptedUi& ui) {
  std::vector<std::pair<double, double>> points;
  for (const auto& point : Listed(ui)) points.emplace_back(std::stod(point.x), std::stod(point.y));
  return points;
}

TEST(GeneratedNetworks, ExactAnglesReproduceTheTrueCoordinates) {
  std::mt19937 rng(20261211);
  for (int n = 3; n <= 12; ++n) {
    const testing::Polygon p = testing::GeneratePolygon(rng, n);
    for (StartingCase which : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
      SCOPED_TRACE("N = " + std::to_string(n) + ", case " + std::to_string(static_cast<int>(which)));
      const TypedPolygon t = testing::EnterPolygon(p, which, 3, 0, rng);
      ScriptedUi ui(testing::Replies(t.entry));
      Network net;
      testing::Run(ui, net);
      ASSERT_TRUE(ui.errors.empty()) << ui.errors.front();
      const auto listed = Coordinates(ui);
      ASSERT_EQ(listed.size(), t.expected.size());
      for (std::size_t k = 0; k < listed.size(); ++k) {
        EXPECT_NEAR(listed[k].first, t.expected[k].first, 0.001) << k;
        EXPECT_NEAR(listed[k].second, t.expected[k].second, 0.001) << k;
      }
      EXPECT_EQ(ui.labels[Label35], "D$" + std::to_string(listed.size()));
    }
  }
}

// Natively only: under Emscripten, whose long double is a 128-bit float done
// in software, this oracle's solution lies 1.5 seconds away from the one it
// finds natively (the computation itself gives the terminal's transcripts
// byte for byte there).
#ifndef __EMSCRIPTEN__
// The rigorous equal-weight adjustment of the same angles: every figure
// condition, the central condition and the pole condition (in natural
// logarithms of the sines), solved by Gauss-Newton iteration until the
// nonlinear conditions hold, in long double. Angles in radians, 3N unknowns.
std::vector<long double> RigorousAdjustment(const std::vector<long double>& observed, int n) {
  const int u = 3 * n, r = n + 2;
  std::vector<long double> x = observed;
  for (int iteration = 0; iteration < 8; ++iteration) {
    std::vector<std::vector<long double>> jac(r, std::vector<long double>(u, 0));
    std::vector<long double> g(r, 0);
    for (int i = 0; i < n; ++i) {
      const long double a = x[3 * i], b = x[3 * i + 1], c = x[3 * i + 2];
      jac[i][3 * i] = jac[i][3 * i + 1] = jac[i][3 * i + 2] = 1;
      g[i] = a + b + c - std::numbers::pi_v<long double>;
      jac[n][3 * i + 2] = 1;
      g[n] += c;
      jac[n + 1][3 * i] = std::cos(a) / std::sin(a);
      jac[n + 1][3 * i + 1] = -std::cos(b) / std::sin(b);
      g[n + 1] += std::log(std::sin(a)) - std::log(std::sin(b));
    }
    g[n] -= 2 * std::numbers::pi_v<long double>;
    // J v = -(g(x) + J (l - x)), v of least norm: v = J^T k, (J J^T) k = rhs.
    std::vector<long double> rhs(r);
    for (int i = 0; i < r; ++i) {
      long double s = g[i];
      for (int k = 0; k < u; ++k) s += jac[i][k] * (observed[k] - x[k]);
      rhs[i] = -s;
    }
    std::vector<std::vector<long double>> m(r, std::vector<long double>(r + 1, 0));
    for (int i = 0; i < r; ++i) {
      for (int j = 0; j < r; ++j)
        for (int k = 0; k < u; ++k) m[i][j] += jac[i][k] * jac[j][k];
      m[i][r] = rhs[i];
    }
    for (int col = 0; col < r; ++col) {
      int pivot = col;
      for (int i = col + 1; i < r; ++i)
        if (std::fabs(m[i][col]) > std::fabs(m[pivot][col])) pivot = i;
      std::swap(m[col], m[pivot]);
      for (int i = 0; i < r; ++i) {
        if (i == col) continue;
        const long double f = m[i][col] / m[col][col];
        for (int j = col; j <= r; ++j) m[i][j] -= f * m[col][j];
      }
    }
    for (int k = 0; k < u; ++k) {
      long double v = 0;
      for (int i = 0; i < r; ++i) v += jac[i][k] * m[i][r] / m[i][i];
      x[k] = observed[k] + v;
    }
  }
  return x;
}

// Coordinates of Q0..Q(N-1) and O from adjusted angles, built around the
// central point: O from the starting data, then each radius by the sine rule
// and each direction from O turned on by the interval angle.
struct Placed {
  std::vector<long double> qx, qy;
  long double ox, oy;
};

Placed Place(const std::vector<long double>& x, int n, long double ax, long double ay, long double az0,
             long double len0, bool central_start) {
  Placed p{std::vector<long double>(n), std::vector<long double>(n), 0, 0};
  p.qx[0] = ax, p.qy[0] = ay;
  long double radius, az_o;  // |O Q0| and the azimuth from O to Q0
  if (central_start) {
    radius = len0;
    az_o = az0 + std::numbers::pi_v<long double>;
  } else {
    // Triangle 1 on the outer side Q0-Q1: |O Q0| lies opposite B_1, and O
    // lies A_1 clockwise of the direction Q0 to Q1.
    radius = len0 * std::sin(x[1]) / std::sin(x[2]);
    az_o = az0 + x[0] + std::numbers::pi_v<long double>;
  }
  p.ox = ax - radius * std::cos(az_o);
  p.oy = ay - radius * std::sin(az_o);
  for (int i = 1; i < n; ++i) {
    radius = radius * std::sin(x[3 * (i - 1)]) / std::sin(x[3 * (i - 1) + 1]);
    az_o += x[3 * (i - 1) + 2];
    p.qx[i] = p.ox + radius * std::cos(az_o);
    p.qy[i] = p.oy + radius * std::sin(az_o);
  }
  return p;
}

TEST(GeneratedNetworks, NoisyAnglesAgreeWithARigorousAdjustmentAndCloseOnTheKnownPoint) {
  std::mt19937 rng(7);
  for (int n = 3; n <= 12; ++n) {
    const testing::Polygon p = testing::GeneratePolygon(rng, n);
    for (StartingCase which : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
      SCOPED_TRACE("N = " + std::to_string(n) + ", case " + std::to_string(static_cast<int>(which)));
      const TypedPolygon t = testing::EnterPolygon(p, which, 2, 3.0, rng);  // a few seconds of noise
      ScriptedUi ui(testing::Replies(t.entry));
      Network net;
      testing::Run(ui, net);
      ASSERT_TRUE(ui.errors.empty()) << ui.errors.front();
      const auto listed = Coordinates(ui);
      ASSERT_EQ(listed.size(), t.expected.size());

      // The last listed point is a known point computed afresh.
      const auto typed = [](const testing::Value& v) { return std::stod(v.typed()); };
      const bool central = which == StartingCase::CentralSide;
      EXPECT_NEAR(listed.back().first, central ? typed(t.entry.xc) : typed(t.entry.xa), 0.0001 + 0.0005);
      EXPECT_NEAR(listed.back().second, central ? typed(t.entry.yc) : typed(t.entry.ya), 0.0001 + 0.0005);

      std::vector<long double> observed;
      for (const auto& a : t.entry.triangles) {
        for (const auto* v : {&a.a, &a.b, &a.c}) observed.push_back(DmsToDeg(std::stod(v->typed())) * std::numbers::pi_v<long double> / 180);
      }
      const auto adjusted = RigorousAdjustment(observed, n);
      for (int i = 1; i <= n; ++i) {
        const long double to_seconds = 180 * 3600 / std::numbers::pi_v<long double>;
        EXPECT_NEAR(static_cast<double>(adjusted[3 * i - 3] * to_seconds), net.a1[i] * 3600, 1e-4) << i;
        EXPECT_NEAR(static_cast<double>(adjusted[3 * i - 2] * to_seconds), net.b1[i] * 3600, 1e-4) << i;
        EXPECT_NEAR(static_cast<double>(adjusted[3 * i - 1] * to_seconds), net.c1[i] * 3600, 1e-4) << i;
      }

      const long double ax = typed(t.entry.xa), ay = typed(t.entry.ya);
      Placed placed;
      if (which == StartingCase::OuterSide) {
        const long double bx = typed(t.entry.xb), by = typed(t.entry.yb);
        placed = Place(adjusted, n, ax, ay, std::atan2(by - ay, bx - ax), std::hypot(bx - ax, by - ay), false);
      } else if (central) {
        const long double cx = typed(t.entry.xc), cy = typed(t.entry.yc);
        placed = Place(adjusted, n, ax, ay, std::atan2(cy - ay, cx - ax), std::hypot(cx - ax, cy - ay), true);
      } else {
        const long double az = (DmsToDeg(typed(t.entry.ta)) + DmsToDeg(typed(t.entry.qa))) *
                               std::numbers::pi_v<long double> / 180;
        placed = Place(adjusted, n, ax, ay, az, typed(t.entry.s1), false);
      }
      std::vector<std::pair<long double, long double>> rigorous;
      for (int i = which == StartingCase::OuterSide ? 2 : 1; i < n; ++i) rigorous.emplace_back(placed.qx[i], placed.qy[i]);
      rigorous.emplace_back(placed.ox, placed.oy);
      if (!central) rigorous.emplace_back(ax, ay);
      ASSERT_EQ(rigorous.size(), listed.size());
      // The fields show millimetres: each shown value is the rigorous one rounded.
      for (std::size_t k = 0; k < listed.size(); ++k) {
        EXPECT_NEAR(listed[k].first, static_cast<double>(rigorous[k].first), 0.0005 + 2e-5) << k;
        EXPECT_NEAR(listed[k].second, static_cast<double>(rigorous[k].second), 0.0005 + 2e-5) << k;
      }
    }
  }
}
#endif

}  // namespace
}  // namespace quorvel

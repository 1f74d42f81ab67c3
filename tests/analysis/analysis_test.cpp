// The analysis against dense references built here from the condition
// matrix: Qvv, the redundancy numbers, the total corrections and the test
// statistics; the point precision against the numerical Jacobian of the
// coordinate routines themselves, and against another route to the same
// point; Student's t against its tables; the verdict's four cases on
// networks made to order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "compute/compute.h"
#include "core/angles.h"
#include "coords/coords.h"
#include "support/expect.h"
#include "support/networks.h"
#include "support/replies.h"

namespace quorvel {
namespace {

using testing::MadeToOrder;
using testing::NetworkSpec;
using testing::Replies;

// A whole computation whose Network is kept, adjusted, for running the
// coordinate routine again.
struct Adjusted {
  Network net;
  Results results;
};

Adjusted ComputeKeeping(const testing::Entry& entry) {
  Adjusted run;
  testing::ScriptedUi ui(Replies(entry));
  run.results = ComputeNetwork(ui, run.net);
  EXPECT_TRUE(run.results.complete) << run.results.fault;
  return run;
}

Adjusted Made(StartingCase start, int n, unsigned seed, double noise, std::vector<testing::Blunder> blunders = {}) {
  NetworkSpec wanted;
  wanted.start = start;
  wanted.n = n;
  wanted.seed = seed;
  wanted.noise = noise;
  wanted.blunders = std::move(blunders);
  return ComputeKeeping(MadeToOrder(wanted).entry);
}

// ---------------------------------------------------------------------------
// Dense linear algebra, plain and small.

using Matrix = std::vector<std::vector<double>>;

Matrix Zero(std::size_t rows, std::size_t columns) { return Matrix(rows, std::vector<double>(columns, 0.0)); }

// Solves A X = B by Gauss-Jordan elimination with partial pivoting.
Matrix Solve(Matrix a, Matrix b) {
  const std::size_t n = a.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < n; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (std::size_t row = 0; row < n; ++row) {
      if (row == col) continue;
      const double factor = a[row][col] / a[col][col];
      for (std::size_t k = col; k < n; ++k) a[row][k] -= factor * a[col][k];
      for (std::size_t k = 0; k < b[row].size(); ++k) b[row][k] -= factor * b[col][k];
    }
  }
  for (std::size_t row = 0; row < n; ++row) {
    for (double& v : b[row]) v /= a[row][row];
  }
  return b;
}

Matrix Product(const Matrix& a, const Matrix& b) {
  Matrix c = Zero(a.size(), b[0].size());
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t k = 0; k < b.size(); ++k)
      for (std::size_t j = 0; j < b[0].size(); ++j) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Matrix Transposed(const Matrix& a) {
  Matrix t = Zero(a[0].size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a[0].size(); ++j) t[j][i] = a[i][j];
  return t;
}

// The condition matrix over the 3N angles (A1 B1 C1 …), unreduced: N figure
// rows, the central row (1 on every C), the pole row (δA on A, δB on B, in
// units of the sixth log decimal per second, at the angles after the
// first stage where the adjustment linearises it).
Matrix Conditions(const Results& r) {
  const std::size_t n = r.triangles.size();
  Matrix b = Zero(n + 2, 3 * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < 3; ++k) b[i][3 * i + k] = 1;
    b[n][3 * i + 2] = 1;
    b[n + 1][3 * i] = r.triangles[i].delta_a;
    b[n + 1][3 * i + 1] = r.triangles[i].delta_b;
  }
  return b;
}

// Qvv = Bᵀ (B Bᵀ)⁻¹ B.
Matrix DenseQvv(const Results& r) {
  const Matrix b = Conditions(r);
  return Product(Transposed(b), Solve(Product(b, Transposed(b)), b));
}

// The least-squares corrections of the observed angles in one step,
// v = -Bᵀ (B Bᵀ)⁻¹ w, the misclosures w of the observed angles: figure,
// central, and the pole misclosure carried back from the angles after the
// first stage (where the adjustment forms it) along its linear row.
std::vector<double> DenseCorrections(const Results& r) {
  const std::size_t n = r.triangles.size();
  Matrix w = Zero(n + 2, 1);
  double central = -1296000;
  double pole = r.w2;
  for (std::size_t i = 0; i < n; ++i) {
    const TriangleResult& t = r.triangles[i];
    w[i][0] = (t.a + t.b + t.c - 180) * 3600;
    central += t.c * 3600;
    pole -= (t.delta_a + t.delta_b) * (-w[i][0] / 3);
  }
  w[n][0] = central;
  w[n + 1][0] = pole;
  const Matrix b = Conditions(r);
  const Matrix k = Solve(Product(b, Transposed(b)), w);
  const Matrix v = Product(Transposed(b), k);
  std::vector<double> out;
  for (const auto& row : v) out.push_back(-row[0]);
  return out;
}

TEST(Redundancy, QvvRAndTheCorrectionsEqualTheDenseOnesFromTheConditionMatrix) {
  for (const StartingCase start : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    for (const int n : {3, 5, 12}) {
      SCOPED_TRACE("N = " + std::to_string(n));
      const Adjusted run = Made(start, n, static_cast<unsigned>(7 + n), 2.0, {{2, 'B', 9.0}});
      const Results& r = run.results;
      const Matrix q = DenseQvv(r);
      const std::vector<double> v = DenseCorrections(r);
      const Analysis a = Analyse(r, std::nullopt);
      ASSERT_EQ(a.angles.size(), 3u * static_cast<std::size_t>(n));
      double sum_r = 0;
      for (std::size_t j = 0; j < q.size(); ++j) {
        for (std::size_t k = 0; k < q.size(); ++k) EXPECT_NEAR(Cofactor(r, j, k), q[j][k], 1e-12) << j << " " << k;
        EXPECT_NEAR(a.angles[j].r, q[j][j], 1e-12) << j;
        EXPECT_NEAR(a.angles[j].v, v[j], 1e-9) << j;
        EXPECT_EQ(a.angles[j].triangle, static_cast<int>(j / 3 + 1));
        EXPECT_EQ(a.angles[j].angle, "ABC"[j % 3]);
        sum_r += a.angles[j].r;
      }
      EXPECT_NEAR(sum_r, n + 2, 1e-10);  // the redundancy numbers sum to the number of conditions
      // Qvv is the projection onto the conditions: Qvv Qvv = Qvv.
      const Matrix qq = Product(q, q);
      for (std::size_t j = 0; j < q.size(); ++j) EXPECT_NEAR(qq[j][j], q[j][j], 1e-12);
    }
  }
}

// Both tests' statistics, MDBs, estimated blunders and shares from the
// dense Qvv and corrections, by their definitions.
TEST(Redundancy, TheStatisticsFollowFromTheDenseQvvAndCorrections) {
  const Adjusted run = Made(StartingCase::OuterSide, 7, 3, 1.5, {{4, 'C', 7.0}});
  const Results& r = run.results;
  const Matrix q = DenseQvv(r);
  const std::vector<double> v = DenseCorrections(r);
  double vtv = 0;
  for (const double x : v) vtv += x * x;
  EXPECT_NEAR(std::sqrt(vtv / (r.n + 2)), r.mb, 1e-9);

  for (const std::optional<double> sigma : {std::optional<double>(), std::optional<double>(1.8)}) {
    const Analysis a = Analyse(r, sigma);
    EXPECT_EQ(a.test, sigma ? BlunderTest::W : BlunderTest::T);
    const double s = sigma ? *sigma : r.mb;
    EXPECT_DOUBLE_EQ(a.sigma, s);
    std::vector<double> stat(v.size());
    long double total = 0;
    for (std::size_t j = 0; j < v.size(); ++j) {
      const double rj = q[j][j];
      if (sigma) {
        stat[j] = std::fabs(v[j]) / (s * std::sqrt(rj));
      } else {
        const double others = (vtv - v[j] * v[j] / rj) / (r.n + 1);
        stat[j] = std::fabs(v[j]) / std::sqrt(others * rj);
      }
      total += std::exp(static_cast<long double>(stat[j]) * stat[j] / 2);
    }
    for (std::size_t j = 0; j < v.size(); ++j) {
      const AngleStatistics& x = a.angles[j];
      EXPECT_NEAR(x.statistic, stat[j], 1e-8 * (1 + stat[j])) << j;
      EXPECT_NEAR(x.mdb, 4.13 * s / std::sqrt(q[j][j]), 1e-10) << j;
      EXPECT_NEAR(x.blunder, -v[j] / q[j][j], 1e-8) << j;
      const double share = static_cast<double>(std::exp(static_cast<long double>(stat[j]) * stat[j] / 2) / total);
      EXPECT_NEAR(x.share, share, 1e-9) << j;
    }
    EXPECT_DOUBLE_EQ(a.critical, sigma ? 3.29 : StudentTCritical(r.n + 1, 0.001));
    EXPECT_EQ(a.dof, sigma ? 0 : r.n + 1);
  }
}

TEST(StudentT, CriticalValuesAtTheTenthOfAPercentAgreeWithTheTables) {
  // Two-sided α = 0.001, i.e. the 0.9995 quantile, as tabulated to three decimals.
  const struct {
    int dof;
    double t;
  } table[] = {{1, 636.619}, {2, 31.599}, {3, 12.924}, {4, 8.610}, {5, 6.869}, {6, 5.959},
               {7, 5.408},   {8, 5.041},  {10, 4.587}, {20, 3.850}, {30, 3.646}, {60, 3.460}, {120, 3.373}};
  for (const auto& row : table) EXPECT_NEAR(StudentTCritical(row.dof, 0.001), row.t, 0.0006) << row.dof;
  // Toward the normal distribution's 3.2905 for many degrees of freedom.
  EXPECT_NEAR(StudentTCritical(100001, 0.001), 3.2905, 0.0005);
  EXPECT_GT(StudentTCritical(100001, 0.001), 3.29052);
  // Other levels: the 0.975 quantile of ν = 10 and the 0.95 of ν = 1.
  EXPECT_NEAR(StudentTCritical(10, 0.05), 2.228, 0.0005);
  EXPECT_NEAR(StudentTCritical(1, 0.1), 6.314, 0.0005);
  // The tail at the quantile gives the level back, in either parity.
  for (const int dof : {3, 4, 99, 100}) EXPECT_NEAR(StudentTTwoSidedTail(StudentTCritical(dof, 0.001), dof), 0.001, 1e-12);
  EXPECT_DOUBLE_EQ(StudentTTwoSidedTail(0, 5), 1.0);
  EXPECT_THROW(StudentTCritical(0, 0.001), std::invalid_argument);
  EXPECT_THROW(StudentTCritical(5, 0), std::invalid_argument);
}

// ---------------------------------------------------------------------------
// Point precision

class Silent final : public Ui {
 public:
  std::string InputBox(std::string_view, std::string_view = {}) override { return {}; }
  void SetText(Field, std::string_view) override {}
  void SetCaption(Label, std::string_view) override {}
  void ReportError(std::string_view message) override { ADD_FAILURE() << message; }
};

// The listed points of the coordinate routine run again on the adjusted
// network with the angles moved by `delta` (seconds, in the order observed).
std::vector<ListedPoint> Relisted(const Adjusted& run, const std::vector<double>& delta) {
  Network net = run.net;
  for (int i = 1; i <= net.n(); ++i) {
    const auto at = static_cast<std::size_t>(3 * (i - 1));
    net.a1[i] += delta[at] / 3600;
    net.b1[i] += delta[at + 1] / 3600;
    net.c1[i] += delta[at + 2] / 3600;
  }
  net.listed.clear();
  Silent ui;
  switch (run.results.starting) {
    case StartingCase::OuterSide: Cam1(ui, net); break;
    case StartingCase::CentralSide: Cam2(ui, net); break;
    case StartingCase::Azimuth: Cam3(ui, net); break;
    case StartingCase::None: break;
  }
  return net.listed;
}

// The Jacobian of a function of the angles (2 values per point) by central
// differences of `step` seconds: rows value by value, columns angle by angle.
Matrix Jacobian(std::size_t angles, const std::function<std::vector<double>(const std::vector<double>&)>& f,
                double step) {
  std::vector<double> delta(angles, 0.0);
  Matrix j;
  for (std::size_t k = 0; k < angles; ++k) {
    delta[k] = step;
    const auto plus = f(delta);
    delta[k] = -step;
    const auto minus = f(delta);
    delta[k] = 0;
    if (j.empty()) j = Zero(plus.size(), angles);
    for (std::size_t row = 0; row < plus.size(); ++row) j[row][k] = (plus[row] - minus[row]) / (2 * step);
  }
  return j;
}

// J mb² (I - Qvv) Jᵀ in mm², J in metres per second.
Matrix Propagated(const Matrix& j, const Results& r) {
  Matrix cov = DenseQvv(r);
  for (std::size_t a = 0; a < cov.size(); ++a)
    for (std::size_t b = 0; b < cov.size(); ++b) cov[a][b] = r.mb * r.mb * ((a == b ? 1.0 : 0.0) - cov[a][b]) * 1e6;
  return Product(Product(j, cov), Transposed(j));
}

std::vector<double> Flat(const std::vector<ListedPoint>& points) {
  std::vector<double> out;
  for (const ListedPoint& p : points) out.push_back(p.x), out.push_back(p.y);
  return out;
}

void ExpectSameCovariance(const PointPrecision& p, double sxx, double sxy, double syy, double scale) {
  EXPECT_NEAR(p.sxx, sxx, 1e-6 * scale);
  EXPECT_NEAR(p.sxy, sxy, 1e-6 * scale);
  EXPECT_NEAR(p.syy, syy, 1e-6 * scale);
}

TEST(PointPrecision, EqualsTheDensePropagationThroughTheCoordinateRoutineInEveryStartingCase) {
  for (const StartingCase start : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    for (const int n : {3, 4, 9}) {
      SCOPED_TRACE("case " + std::to_string(static_cast<int>(start)) + ", N = " + std::to_string(n));
      const Adjusted run = Made(start, n, static_cast<unsigned>(40 + n), 2.0);
      const Results& r = run.results;
      const Analysis a = Analyse(r, std::nullopt);
      const Matrix j = Jacobian(3 * static_cast<std::size_t>(n),
                                [&](const std::vector<double>& d) { return Flat(Relisted(run, d)); }, 5.0);
      const Matrix cov = Propagated(j, r);
      ASSERT_EQ(a.points.size() + 1, r.points.size());
      double largest = 0;
      for (std::size_t k = 0; k < r.points.size(); ++k) largest = std::max(largest, cov[2 * k][2 * k] + cov[2 * k + 1][2 * k + 1]);
      ASSERT_GT(largest, 0);
      for (std::size_t k = 0; k < a.points.size(); ++k) {
        SCOPED_TRACE("point " + std::to_string(k + 1));
        const PointPrecision& p = a.points[k];
        ExpectSameCovariance(p, cov[2 * k][2 * k], cov[2 * k][2 * k + 1], cov[2 * k + 1][2 * k + 1], largest);
        EXPECT_NEAR(p.mp * p.mp, p.mx * p.mx + p.my * p.my, 1e-9 * largest);
        EXPECT_NEAR(p.e * p.e + p.f * p.f, p.mp * p.mp, 1e-9 * largest);
        EXPECT_GE(p.e, p.f);
        EXPECT_GE(p.phi, 0);
        EXPECT_LT(p.phi, 180);
        // E lies along φ: the variance in that direction is E².
        const double t = p.phi * std::numbers::pi / 180;
        const double along = p.sxx * std::cos(t) * std::cos(t) + 2 * p.sxy * std::sin(t) * std::cos(t) +
                             p.syy * std::sin(t) * std::sin(t);
        EXPECT_NEAR(along, p.e * p.e, 1e-9 * largest);
      }
      // The closing point is a known point reached round the polygon: the
      // dense propagation and the analysis both find no error there.
      const std::size_t last = r.points.size() - 1;
      EXPECT_LT(cov[2 * last][2 * last] + cov[2 * last + 1][2 * last + 1], 1e-8 * largest);
      EXPECT_LT(a.closing.mp * a.closing.mp, 1e-8 * largest);
      // The weakest point is the one of the largest mp.
      for (const PointPrecision& p : a.points) EXPECT_LE(p.mp, a.points[a.weakest].mp);
    }
  }
}

// The azimuth case fixes Q1 by Ta, Qa and S1: no error reaches it.
TEST(PointPrecision, AStartingSideFixesItsEndPoint) {
  const Adjusted run = Made(StartingCase::Azimuth, 6, 5, 2.0);
  const Analysis a = Analyse(run.results, std::nullopt);
  EXPECT_EQ(a.points[0].mp, 0.0);
  EXPECT_EQ(a.points[0].e, 0.0);
  EXPECT_GT(a.points[1].mp, 0.0);
}

// The adjusted angles' covariance has no component along the conditions,
// so a point reached by another route has the same covariance: the central
// point straight from the starting side through triangle 1 (outer side and
// azimuth cases, where A and Q1 are fixed), Q(N-1) straight from A and C
// through triangle N (central side case), against the traverse round the rim.
TEST(PointPrecision, AnotherRouteToThePointGivesTheSameCovariance) {
  for (const StartingCase start : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    for (const int n : {5, 12}) {
      SCOPED_TRACE("case " + std::to_string(static_cast<int>(start)) + ", N = " + std::to_string(n));
      const Adjusted run = Made(start, n, static_cast<unsigned>(60 + n), 3.0);
      const Results& r = run.results;
      const Network& net = run.net;
      const double fa = net.fa;
      const auto sin = [&](double degrees) { return std::sin(degrees * fa); };
      const KnownPoint& a_point = r.known[0];
      std::function<std::vector<double>(const std::vector<double>&)> route;
      std::size_t index = 0;  // of the point in Analysis::points
      if (start == StartingCase::CentralSide) {
        // Q(N-1) from C by triangle N: |C Q(N-1)| = |CA| sin B_N / sin A_N, turned C_N back from C-A.
        const KnownPoint& c = r.known[1];
        const double length = std::hypot(a_point.x - c.x, a_point.y - c.y);
        const double azimuth = std::atan2(a_point.y - c.y, a_point.x - c.x);
        route = [&, length, azimuth](const std::vector<double>& d) {
          const auto at = static_cast<std::size_t>(3 * (n - 1));
          const double an = net.a1[n] + d[at] / 3600, bn = net.b1[n] + d[at + 1] / 3600, cn = net.c1[n] + d[at + 2] / 3600;
          const double s = length * sin(bn) / sin(an);
          const double t = azimuth - cn * fa;
          return std::vector<double>{c.x + s * std::cos(t), c.y + s * std::sin(t)};
        };
        index = static_cast<std::size_t>(n - 2);
      } else {
        // O from A by triangle 1: |AO| = |AQ1| sin B_1 / sin C_1, turned A_1 on from A-Q1.
        const double qx = start == StartingCase::OuterSide ? r.known[1].x : r.points[0].x;
        const double qy = start == StartingCase::OuterSide ? r.known[1].y : r.points[0].y;
        const double length = std::hypot(qx - a_point.x, qy - a_point.y);
        const double azimuth = std::atan2(qy - a_point.y, qx - a_point.x);
        route = [&, length, azimuth](const std::vector<double>& d) {
          const double a1 = net.a1[1] + d[0] / 3600, b1 = net.b1[1] + d[1] / 3600, c1 = net.c1[1] + d[2] / 3600;
          const double s = length * sin(b1) / sin(c1);
          const double t = azimuth + a1 * fa;
          return std::vector<double>{a_point.x + s * std::cos(t), a_point.y + s * std::sin(t)};
        };
        index = static_cast<std::size_t>(start == StartingCase::OuterSide ? n - 2 : n - 1);
      }
      // The other route lands where the traverse did.
      const auto there = route(std::vector<double>(3 * static_cast<std::size_t>(n), 0.0));
      EXPECT_NEAR(there[0], r.points[index].x, 1e-3);
      EXPECT_NEAR(there[1], r.points[index].y, 1e-3);
      const Matrix cov = Propagated(Jacobian(3 * static_cast<std::size_t>(n), route, 5.0), r);
      const Analysis a = Analyse(r, std::nullopt);
      const PointPrecision& p = a.points[index];
      ASSERT_GT(p.mp, 0);
      ExpectSameCovariance(p, cov[0][0], cov[0][1], cov[1][1], p.mp * p.mp * 1e2);
    }
  }
}

// ---------------------------------------------------------------------------
// The verdict

TEST(Verdict, ACleanNetworkHasNoBlunderAndSaysWhatCouldStillHide) {
  const Adjusted run = Made(StartingCase::OuterSide, 12, 21, 1.0);
  for (const std::optional<double> sigma : {std::optional<double>(), std::optional<double>(1.0)}) {
    const Analysis a = Analyse(run.results, sigma);
    EXPECT_EQ(a.verdict.kind, VerdictKind::NoBlunder);
    EXPECT_LE(a.angles[a.verdict.largest].statistic, a.critical);
    EXPECT_GT(a.mdb_min, 0);
    EXPECT_GE(a.mdb_max, a.mdb_min);
    for (const AngleStatistics& x : a.angles) {
      EXPECT_GE(x.mdb, a.mdb_min);
      EXPECT_LE(x.mdb, a.mdb_max);
    }
    ASSERT_EQ(a.ranked.size(), 20u);
    for (std::size_t k = 1; k < a.ranked.size(); ++k)
      EXPECT_GE(a.angles[a.ranked[k - 1]].statistic, a.angles[a.ranked[k]].statistic);
  }
}

TEST(Verdict, ALargeBlunderInADistanceAngleOfASmallNetworkIsNamed) {
  const Adjusted run = Made(StartingCase::OuterSide, 5, 2, 0.5, {{3, 'A', 20.0}});
  for (const std::optional<double> sigma : {std::optional<double>(), std::optional<double>(1.0)}) {
    const Analysis a = Analyse(run.results, sigma);
    ASSERT_EQ(a.verdict.kind, VerdictKind::Angle);
    const AngleStatistics& x = a.angles[a.verdict.largest];
    EXPECT_EQ(x.triangle, 3);
    EXPECT_EQ(x.angle, 'A');
    EXPECT_EQ(a.verdict.largest, 6u);
    EXPECT_GE(x.share, 0.95);
    EXPECT_NEAR(x.blunder, 20.0, 1.0);
  }
}

// A blunder of some nine times the noise (uniform in ±2″, σ 1.15″): the
// figure condition of triangle 7 holds it, and only the pole condition could
// tell A7 from B7, which in sixteen triangles it hardly does.
TEST(Verdict, InASixteenTriangleNetworkTheTriangleOfABlunderInBIsNamedButNotTheAngle) {
  const Adjusted run = Made(StartingCase::CentralSide, 16, 38, 2.0, {{7, 'B', 10.0}});
  const Analysis a = Analyse(run.results, std::nullopt);
  ASSERT_EQ(a.verdict.kind, VerdictKind::Triangle);
  EXPECT_EQ(a.verdict.triangle, 7);
  EXPECT_GE(a.verdict.triangle_share, 0.95);
  ASSERT_GE(a.verdict.candidates.size(), 2u);
  std::string angles;
  for (const Candidate& c : a.verdict.candidates) {
    EXPECT_EQ(c.triangle, 7);
    EXPECT_GE(c.share, 0.01);
    EXPECT_LT(c.share, 0.95);
    angles += c.angle;
  }
  std::sort(angles.begin(), angles.end());
  EXPECT_EQ(angles.substr(0, 2), "AB");  // A and B: only the pole condition tells them apart
  for (std::size_t k = 1; k < a.verdict.candidates.size(); ++k)
    EXPECT_GE(a.verdict.candidates[k - 1].share, a.verdict.candidates[k].share);
  // Either angle's estimate is the blunder's size, with its own sign.
  for (const Candidate& c : a.verdict.candidates) {
    if (c.angle == 'B') {
      EXPECT_NEAR(c.blunder, 10.0, 3.0);
    }
  }
}

// Two blunders alike in two triangles, tested against a given σ (the
// t-test's σ from the other angles would take in the other blunder): the
// likelihood of "the one blunder" is shared, and no triangle is named alone.
TEST(Verdict, TwoTrianglesSharingTheLikelihoodLeaveThePlaceUncertain) {
  const Adjusted run = Made(StartingCase::OuterSide, 12, 32, 1.0, {{3, 'C', 6.0}, {9, 'C', 6.0}});
  const Analysis a = Analyse(run.results, 1.0);
  ASSERT_EQ(a.verdict.kind, VerdictKind::Uncertain);
  ASSERT_GE(a.verdict.candidates.size(), 2u);
  std::vector<int> triangles;
  double shares = 0;
  for (const Candidate& c : a.verdict.candidates) {
    EXPECT_EQ(c.angle, 0);  // triangles, never one angle
    EXPECT_LT(c.share, 0.95);
    triangles.push_back(c.triangle);
    shares += c.share;
  }
  EXPECT_LE(triangles.size(), 3u);
  std::sort(triangles.begin(), triangles.begin() + 2);
  EXPECT_EQ(triangles[0], 3);
  EXPECT_EQ(triangles[1], 9);
  EXPECT_LE(shares, 1.0 + 1e-12);
}

// The t-test has no σ to estimate where every condition closes: the
// corrections all (as shown) zero. The w-test still tests against its σ.
TEST(Verdict, APerfectNetworkIsNotTestedByTheTTest) {
  const Adjusted run = Made(StartingCase::OuterSide, 8, 3, 0.0);
  ASSERT_LT(run.results.mb, 0.005);
  const Analysis t = Analyse(run.results, std::nullopt);
  EXPECT_TRUE(t.perfect);
  EXPECT_EQ(t.verdict.kind, VerdictKind::NothingToTest);
  EXPECT_TRUE(t.ranked.empty());
  for (const AngleStatistics& x : t.angles) {
    EXPECT_EQ(x.statistic, 0.0);
    EXPECT_EQ(x.share, 0.0);
  }
  const Analysis w = Analyse(run.results, 2.5);
  EXPECT_TRUE(w.perfect);
  EXPECT_EQ(w.verdict.kind, VerdictKind::NoBlunder);
  EXPECT_NEAR(w.mdb_min, 4.13 * 2.5, 4.13 * 2.5 * 0.8);
}

// ---------------------------------------------------------------------------
// Odd records

TEST(Analysis, NothingWholeNothingAnalysed) {
  const Adjusted good = Made(StartingCase::OuterSide, 5, 1, 1.0);
  Results stopped = good.results;
  stopped.complete = false;
  EXPECT_THROW(Analyse(stopped, std::nullopt), std::invalid_argument);
  Results nan = good.results;
  nan.triangles[1].vb = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(Analyse(nan, std::nullopt), std::invalid_argument);
  Results singular = good.results;
  singular.npp = singular.ncp * singular.ncp / singular.ncc;
  EXPECT_THROW(Analyse(singular, std::nullopt), std::invalid_argument);
  Results short_of_points = good.results;
  short_of_points.points.pop_back();
  EXPECT_THROW(Analyse(short_of_points, std::nullopt), std::invalid_argument);
  for (const double sigma : {0.0, -1.0, std::numeric_limits<double>::infinity()})
    EXPECT_THROW(Analyse(good.results, sigma), std::invalid_argument) << sigma;
}

// A network whose only error is one blunder leaves nothing for σ from the
// other angles: the statistic is huge but finite, and the angle is named.
TEST(Analysis, ABlunderWithoutNoiseStaysFinite) {
  const Adjusted run = Made(StartingCase::OuterSide, 6, 4, 0.0, {{2, 'C', 12.0}});
  const Analysis a = Analyse(run.results, std::nullopt);
  for (const AngleStatistics& x : a.angles) {
    EXPECT_TRUE(std::isfinite(x.statistic));
    EXPECT_TRUE(std::isfinite(x.share));
  }
  EXPECT_EQ(a.verdict.kind, VerdictKind::Angle);
  EXPECT_EQ(a.verdict.largest, 5u);
  EXPECT_NEAR(a.angles[5].blunder, 12.0, 0.01);
}

// A small simulation: regular-ish networks of twelve triangles, normal
// noise of σ 1″ on every angle, the w-test with that σ. One blunder of 8σ in
// a random angle is flagged nearly always and its triangle named (alone, or
// first where the place is uncertain); one of 4σ, below the MDB of about 7σ,
// mostly goes unnoticed; clean networks raise a false alarm now and then
// (α = 0.001 for each of 36 angles).
TEST(Simulation, DetectionRatesAreThoseOfTheMethod) {
  std::mt19937 rng(20240917);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 35);
  const int runs = 150;
  int alarms = 0, flagged8 = 0, placed8 = 0, flagged4 = 0;
  for (int k = 0; k < runs; ++k) {
    const testing::Polygon p = testing::GeneratePolygon(rng, 12);
    for (const double size : {0.0, 8.0, 4.0}) {
      std::vector<testing::AngleErrors> errors(12);
      for (auto& e : errors) e = {noise(rng), noise(rng), noise(rng)};
      const int at = pick(rng);
      auto& e = errors[static_cast<std::size_t>(at / 3)];
      (at % 3 == 0 ? e.a : at % 3 == 1 ? e.b : e.c) += size * (k % 2 == 0 ? 1 : -1);
      const auto typed = testing::EnterPolygon(p, StartingCase::OuterSide, 4, errors);
      testing::ScriptedUi ui(Replies(typed.entry));
      Network net;
      const Results r = ComputeNetwork(ui, net);
      ASSERT_TRUE(r.complete) << r.fault;
      const Analysis a = Analyse(r, 1.0);
      const bool flagged = a.verdict.kind != VerdictKind::NoBlunder;
      // The triangle the verdict names, or puts first where it is uncertain.
      const int leading = !flagged ? 0
                          : a.verdict.kind == VerdictKind::Uncertain ? a.verdict.candidates.front().triangle
                                                                     : a.verdict.triangle;
      const bool placed = flagged && leading == at / 3 + 1;
      if (size == 0) alarms += flagged;
      if (size == 8) flagged8 += flagged, placed8 += placed;
      if (size == 4) flagged4 += flagged;
    }
  }
  EXPECT_GE(flagged8, runs * 90 / 100) << flagged8 << " of " << runs;
  EXPECT_GE(placed8, runs * 85 / 100) << placed8 << " of " << runs;
  EXPECT_LE(flagged4, runs * 50 / 100) << flagged4 << " of " << runs;
  EXPECT_LE(alarms, runs * 8 / 100) << alarms << " of " << runs;
  std::printf("of %d: 8σ flagged %d, its triangle named %d; 4σ flagged %d; clean alarms %d\n", runs, flagged8, placed8,
              flagged4, alarms);
}

// The largest network the program takes: every figure finite, the
// redundancy numbers summing to the number of conditions, twenty statistics
// ranked, the blunder's triangle found, a precision for every new point.
TEST(Analysis, TheLargestNetworkIsAnalysedWhole) {
  class Quiet final : public Ui {
   public:
    explicit Quiet(std::vector<std::string> replies) : replies_(std::move(replies)) {}
    std::string InputBox(std::string_view, std::string_view = {}) override {
      return next_ < replies_.size() ? replies_[next_++] : std::string();
    }
    void SetText(Field, std::string_view) override {}
    void SetCaption(Label, std::string_view) override {}
    void ReportError(std::string_view message) override { ADD_FAILURE() << message; }

   private:
    std::vector<std::string> replies_;
    std::size_t next_ = 0;
  };
  NetworkSpec wanted;
  wanted.n = kMaxTriangles;
  wanted.noise = 1.0;
  wanted.blunders = {{54321, 'C', 30.0}};
  Quiet ui(Replies(MadeToOrder(wanted).entry));
  Network net;
  const Results r = ComputeNetwork(ui, net);
  ASSERT_TRUE(r.complete) << r.fault;
  const Analysis a = Analyse(r, std::nullopt);
  ASSERT_EQ(a.angles.size(), 3u * kMaxTriangles);
  EXPECT_EQ(a.dof, kMaxTriangles + 1);
  EXPECT_NEAR(a.critical, 3.2906, 0.0005);
  double sum_r = 0, shares = 0;
  for (const AngleStatistics& x : a.angles) {
    ASSERT_TRUE(std::isfinite(x.statistic) && std::isfinite(x.share) && std::isfinite(x.blunder) && std::isfinite(x.mdb));
    sum_r += x.r;
    shares += x.share;
  }
  EXPECT_NEAR(sum_r, kMaxTriangles + 2, 1e-6);
  EXPECT_NEAR(shares, 1.0, 1e-9);
  EXPECT_EQ(a.ranked.size(), 20u);
  // Among 100,000 triangles the central and pole conditions hardly reach one
  // triangle: its figure condition finds the blunder, its angles look alike.
  EXPECT_EQ(a.verdict.kind, VerdictKind::Triangle);
  EXPECT_EQ(a.verdict.triangle, 54321);
  ASSERT_EQ(a.points.size(), r.points.size() - 1);
  for (const PointPrecision& p : a.points) ASSERT_TRUE(std::isfinite(p.mp) && std::isfinite(p.e) && std::isfinite(p.phi));
}

}  // namespace
}  // namespace quorvel

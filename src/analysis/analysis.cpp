// Redundancy numbers, the blunder test, the shares of the likelihood and
// the verdict; the point precision is in point_precision.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/internal.h"
#include "core/numbers.h"

namespace quorvel {

namespace analysis {

std::array<double, 2> Reduced(const TriangleResult& t, int angle) {
  // Row 1: the central condition less its triangle mean, three times over;
  // row 2: the pole condition less its triangle mean. As the adjustment writes them.
  const double q = (t.delta_a + t.delta_b) / 3;
  switch (angle) {
    case 0: return {-1.0, t.delta_a - q};
    case 1: return {-1.0, t.delta_b - q};
    default: return {2.0, -q};
  }
}

Normal NormalOf(const Results& r) {
  Normal s{r.ncc, r.ncp, r.npp, r.ncc * r.npp - r.ncp * r.ncp};
  if (!std::isfinite(s.det) || !(s.det > 0)) Refuse("平差的法方程行列式不是正的有限数值。");
  return s;
}

double Normal::Form(const std::array<double, 2>& a, const std::array<double, 2>& b) const {
  // aᵀ S⁻¹ b, S⁻¹ = [npp -ncp; -ncp ncc] / det.
  return (npp * a[0] * b[0] - ncp * (a[0] * b[1] + a[1] * b[0]) + ncc * a[1] * b[1]) / det;
}

}  // namespace analysis

namespace {

using analysis::Checked;
using analysis::Refuse;

void CheckRecord(const Results& r) {
  if (!r.complete || r.reached != Stage::Complete) Refuse("计算没有完成。");
  const int n = r.n;
  if (n < 3 || r.triangles.size() != static_cast<std::size_t>(n)) Refuse("记录中的三角形个数与 N 不符。");
  if (r.starting == StartingCase::None) Refuse("记录中没有起算方式。");
  const bool azimuth = r.starting == StartingCase::Azimuth;
  if (r.points.size() != static_cast<std::size_t>(azimuth ? n + 1 : n)) Refuse("记录中的点数与 N 不符。");
  if (r.known.size() != (azimuth ? 1u : 2u)) Refuse("记录中的已知点个数与起算方式不符。");
  for (const TriangleResult& t : r.triangles) {
    for (const double v : {t.v1, t.va, t.vb, t.vc, t.adjusted_a, t.adjusted_b, t.adjusted_c, t.delta_a, t.delta_b})
      Checked(v, "平差的数值");
  }
  Checked(r.mb, "测角中误差 mb");
  for (const double v : {r.ncc, r.ncp, r.npp}) Checked(v, "法方程系数");
  for (const ListedPoint& p : r.points) Checked(p.x, "点的座标"), Checked(p.y, "点的座标");
  for (const KnownPoint& k : r.known) Checked(k.x, "已知点的座标"), Checked(k.y, "已知点的座标");
}

double TotalCorrection(const TriangleResult& t, int angle) {
  return t.v1 + (angle == 0 ? t.va : angle == 1 ? t.vb : t.vc);
}

// The blunder test: statistics, MDBs, estimated blunders and shares.
void Test(const Results& r, const analysis::Normal& s, Analysis& a) {
  const std::size_t count = 3 * r.triangles.size();
  a.angles.resize(count);
  double vtv = 0.0;
  for (std::size_t i = 0; i < r.triangles.size(); ++i) {
    const TriangleResult& t = r.triangles[i];
    for (int k = 0; k < 3; ++k) {
      AngleStatistics& x = a.angles[3 * i + static_cast<std::size_t>(k)];
      x.triangle = static_cast<int>(i + 1);
      x.angle = "ABC"[k];
      x.v = TotalCorrection(t, k);
      const auto g = analysis::Reduced(t, k);
      // Rounding cannot take Qvv outside its bounds by more than a hair; keep it inside.
      x.r = std::clamp(1.0 / 3 + s.Form(g, g), 1.0 / 3, 1.0);
      x.blunder = -x.v / x.r;
      vtv += x.v * x.v;
    }
  }

  const double sigma = a.sigma;
  for (AngleStatistics& x : a.angles) x.mdb = kMdbFactor * sigma / std::sqrt(x.r);
  const auto [low, high] = std::minmax_element(a.angles.begin(), a.angles.end(),
                                               [](const AngleStatistics& p, const AngleStatistics& q) {
                                                 return p.mdb < q.mdb;
                                               });
  a.mdb_min = low->mdb;
  a.mdb_max = high->mdb;

  if (a.test == BlunderTest::T && a.perfect) return;  // no σ to estimate: nothing tested, no shares

  if (a.test == BlunderTest::W) {
    for (AngleStatistics& x : a.angles) x.statistic = std::fabs(x.v) / (sigma * std::sqrt(x.r));
  } else {
    // σ from the other angles: the sum of squares less what this angle's
    // blunder would explain. A network whose whole misclosure one angle
    // explains leaves nothing; a floor keeps the statistic finite (and huge).
    const double dof = a.dof;
    const double floor = vtv * 1e-14 / dof;  // below it, only the rounding of vᵀv
    for (AngleStatistics& x : a.angles) {
      const double s2 = std::max((vtv - x.v * x.v / x.r) / dof, floor);
      // A correction of zero is no sign of a blunder, whatever σ.
      x.statistic = x.v == 0 ? 0.0 : std::fabs(x.v) / (std::sqrt(s2) * std::sqrt(x.r));
    }
  }

  double top = 0.0;
  for (const AngleStatistics& x : a.angles) top = std::max(top, x.statistic);
  // exp(T²/2) over its sum, every exponent taken from the largest so that none overflows.
  double sum = 0.0;
  for (AngleStatistics& x : a.angles) sum += (x.share = std::exp((x.statistic - top) * (x.statistic + top) / 2));
  for (AngleStatistics& x : a.angles) x.share /= sum;
}

// The largest statistics, largest first (the earlier angle first among
// equals), in one pass that keeps only the kRanked best.
void Rank(Analysis& a) {
  std::vector<std::size_t>& best = a.ranked;
  best.clear();
  best.reserve(kRanked + 1);
  for (std::size_t j = 0; j < a.angles.size(); ++j) {
    const double t = a.angles[j].statistic;
    if (best.size() == kRanked && !(t > a.angles[best.back()].statistic)) continue;
    auto at = best.end();
    while (at != best.begin() && t > a.angles[*(at - 1)].statistic) --at;
    best.insert(at, j);
    if (best.size() > kRanked) best.pop_back();
  }
}

void Decide(Analysis& a) {
  Verdict& v = a.verdict;
  if (a.test == BlunderTest::T && a.perfect) {
    v.kind = VerdictKind::NothingToTest;
    return;
  }
  v.largest = a.ranked.front();
  const AngleStatistics& top = a.angles[v.largest];
  if (!(top.statistic > a.critical)) {
    v.kind = VerdictKind::NoBlunder;
    return;
  }
  v.triangle = top.triangle;
  if (top.share >= kSingleShare) {
    v.kind = VerdictKind::Angle;
    return;
  }
  const std::size_t first = 3 * static_cast<std::size_t>(top.triangle - 1);
  const double triangle_share = a.angles[first].share + a.angles[first + 1].share + a.angles[first + 2].share;
  if (triangle_share >= kSingleShare) {
    v.kind = VerdictKind::Triangle;
    v.triangle_share = triangle_share;
    for (std::size_t j = first; j < first + 3; ++j) {
      const AngleStatistics& x = a.angles[j];
      v.candidates.push_back({x.triangle, x.angle, j, x.share, x.blunder});
    }
    std::stable_sort(v.candidates.begin(), v.candidates.end(),
                     [](const Candidate& p, const Candidate& q) { return p.share > q.share; });
    // Those of at least 1 %, but never one alone: no single angle holds 95 %.
    while (v.candidates.size() > 2 && v.candidates.back().share < kCandidateShare) v.candidates.pop_back();
    return;
  }
  v.kind = VerdictKind::Uncertain;
  v.triangle = 0;
  std::vector<Candidate> triangles(a.angles.size() / 3);
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    triangles[i].triangle = static_cast<int>(i + 1);
    triangles[i].share = a.angles[3 * i].share + a.angles[3 * i + 1].share + a.angles[3 * i + 2].share;
  }
  const std::size_t kept = std::min<std::size_t>(3, triangles.size());
  std::partial_sort(triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(kept), triangles.end(),
                    [](const Candidate& p, const Candidate& q) {
                      return p.share != q.share ? p.share > q.share : p.triangle < q.triangle;
                    });
  for (std::size_t i = 0; i < kept; ++i) {
    if (i == 0 || triangles[i].share >= kCandidateShare) v.candidates.push_back(triangles[i]);
  }
}

}  // namespace

double Cofactor(const Results& results, std::size_t j, std::size_t k) {
  const analysis::Normal s = analysis::NormalOf(results);
  const std::size_t tj = j / 3, tk = k / 3;
  if (tj >= results.triangles.size() || tk >= results.triangles.size()) Refuse("角的序号超出范围。");
  const auto gj = analysis::Reduced(results.triangles[tj], static_cast<int>(j % 3));
  const auto gk = analysis::Reduced(results.triangles[tk], static_cast<int>(k % 3));
  return (tj == tk ? 1.0 / 3 : 0.0) + s.Form(gj, gk);
}

Analysis Analyse(const Results& results, std::optional<double> sigma_seconds) {
  CheckRecord(results);
  const analysis::Normal s = analysis::NormalOf(results);
  Analysis a;
  // Where the window shows mb as 0, every condition closes to within the
  // rounding of the typed angles.
  a.perfect = ShownAsZero(results.mb);
  if (sigma_seconds) {
    if (!std::isfinite(*sigma_seconds) || !(*sigma_seconds > 0)) Refuse("σ 必须是正数。");
    a.test = BlunderTest::W;
    a.sigma = *sigma_seconds;
    a.critical = kWCritical;
  } else {
    a.test = BlunderTest::T;
    a.sigma = results.mb;
    a.dof = results.n + 1;
    a.critical = StudentTCritical(a.dof, kAlpha);
  }
  Test(results, s, a);
  if (!(a.test == BlunderTest::T && a.perfect)) Rank(a);
  Decide(a);
  analysis::PointPrecisions(results, s, a);
  return a;
}

}  // namespace quorvel

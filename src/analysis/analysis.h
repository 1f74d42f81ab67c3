#pragma once
// What the adjustment says of itself, from the record a computation leaves:
// per angle its redundancy number, the test for a blunder and the size of
// the blunder it could hide; the verdict on where a blunder sits; and the
// precision and error ellipse of every new point. Everything in O(N), from
// the adjustment's own reduced rows: no N×N matrix is formed.
//
// Standard library only; no user-visible text but the messages of the
// exceptions (the report words the results).
#include <cstddef>
#include <optional>
#include <vector>

#include "compute/results.h"

namespace quorvel {

// Baarda's w-test when σ is given (the chosen grade's mβ); Student's t-test
// when it is estimated from the other angles.
enum class BlunderTest { W, T };

inline constexpr double kAlpha = 0.001;         // two-sided significance of both tests
inline constexpr double kWCritical = 3.29;      // the normal quantile at 1 - kAlpha/2
inline constexpr double kMdbFactor = 4.13;      // 3.29 + 0.84: power 0.80 at kAlpha
inline constexpr double kSingleShare = 0.95;    // one angle, or one triangle, holds the blunder
inline constexpr double kCandidateShare = 0.01; // an angle or triangle worth naming beside it
inline constexpr std::size_t kRanked = 20;      // the largest statistics listed

struct AngleStatistics {
  int triangle = 0;        // from 1
  char angle = 'A';        // 'A' distance angle, 'B' forward angle, 'C' interval angle
  double v = 0.0;          // total correction, first stage plus second, seconds
  double r = 0.0;          // redundancy number, Qvv of the angle (1/3 .. 1)
  double statistic = 0.0;  // w or t; 0 where nothing is tested
  double mdb = 0.0;        // minimal detectable blunder, seconds (power 0.80)
  double blunder = 0.0;    // the blunder, if it sits here: -v / r, seconds
  double share = 0.0;      // share in the likelihood of "the one blunder is here", 0..1
};

enum class VerdictKind {
  NothingToTest,  // t-test on a network whose corrections are all (as shown) zero: no σ to estimate
  NoBlunder,      // no statistic beyond the critical value
  Angle,          // one angle holds at least kSingleShare of the likelihood
  Triangle,       // one triangle does, its angles cannot be told apart
  Uncertain,      // neither: the leading triangles
};

// An angle (Triangle verdict) or a whole triangle (Uncertain verdict, angle 0).
struct Candidate {
  int triangle = 0;
  char angle = 0;        // 'A', 'B', 'C'; 0 for the triangle as a whole
  std::size_t index = 0; // the angle's place in Analysis::angles (angle verdicts only)
  double share = 0.0;
  double blunder = 0.0;  // seconds (angles only)
};

struct Verdict {
  VerdictKind kind = VerdictKind::NothingToTest;
  std::size_t largest = 0;           // the angle of the largest statistic (index into Analysis::angles)
  int triangle = 0;                  // Angle, Triangle: the triangle named
  double triangle_share = 0.0;       // Triangle: its share
  std::vector<Candidate> candidates; // Triangle: its angles of at least 1 %, but at least two,
                                     // largest share first; Uncertain: up to three triangles of at
                                     // least 1 % (the first whatever its share), largest first
};

// The precision of one new point, in the coordinates' unit taken as metres:
// mx, my, mp and the semi-axes in millimetres, φ the azimuth of E in degrees
// clockwise from north (+X), 0 <= φ < 180.
struct PointPrecision {
  double mx = 0.0, my = 0.0, mp = 0.0;
  double e = 0.0, f = 0.0, phi = 0.0;
  double sxx = 0.0, sxy = 0.0, syy = 0.0;  // the covariance, mm²
};

struct Analysis {
  BlunderTest test = BlunderTest::T;
  double sigma = 0.0;      // σ of the test: mβ, or mb for the t-test (seconds)
  int dof = 0;             // t-test: N + 1
  double critical = 0.0;   // the critical value of the statistic
  bool perfect = false;    // mb shows as 0: every condition closes to within rounding

  std::vector<AngleStatistics> angles;  // 3N, as observed: A1 B1 C1 … AN BN CN
  std::vector<std::size_t> ranked;      // the largest statistics, largest first, at most kRanked
  double mdb_min = 0.0, mdb_max = 0.0;  // over all angles, seconds
  Verdict verdict;

  // points[k] is the precision of results.points[k]: every listed point but
  // the last (the closing one). A point the starting data fix (Q1 in the
  // azimuth case) has none.
  std::vector<PointPrecision> points;
  std::size_t weakest = 0;  // the point of the largest mp
  // The closing point, a known point computed once more round the polygon:
  // another route to a fixed point, so its covariance is zero but for
  // rounding and the linearisation of the pole condition.
  PointPrecision closing;
};

// The analysis of a completed computation. `sigma_seconds`: the chosen
// grade's mβ for Baarda's w-test; none for the t-test with σ estimated.
// A record that is not complete, not shaped as a computation leaves it, or
// holds a value that is not finite, and a σ that is not positive, throw
// std::invalid_argument (a Chinese message). No value of the result is
// infinite or NaN.
Analysis Analyse(const Results& results, std::optional<double> sigma_seconds);

// Qvv of angles j and k (0-based, in the order observed), from the reduced
// rows and the normal matrix kept in the record: [j, k in one triangle]/3 +
// g_jᵀ S⁻¹ g_k. Precondition: the adjustment was completed.
double Cofactor(const Results& results, std::size_t j, std::size_t k);

// Student's t quantile: the t with P(|T| > t) = alpha_two_sided for `dof`
// degrees of freedom (dof >= 1, 0 < alpha < 1).
double StudentTCritical(int dof, double alpha_two_sided);

// P(|T| > t) for Student's t with `dof` degrees of freedom, t >= 0: the
// closed form for whole degrees of freedom.
double StudentTTwoSidedTail(double t, int dof);

}  // namespace quorvel

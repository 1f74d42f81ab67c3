// Student's t distribution for whole degrees of freedom, by its closed form
// (a finite trigonometric series), and its quantile by Newton's steps kept
// inside a bracket that every step narrows.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "analysis/analysis.h"
#include "analysis/internal.h"

namespace quorvel {

double StudentTTwoSidedTail(double t, int dof) {
  if (dof < 1 || !(t >= 0)) analysis::Refuse("t 分布的参数无效。");
  if (std::isinf(t)) return 0.0;
  const double nu = dof;
  const double theta = std::atan(t / std::sqrt(nu));
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  const double c2 = c * c;
  // P(|T| <= t): for odd ν, (2/π)(θ + sin θ (cos θ + 2/3 cos³θ + … + 2·4…(ν-3)/(1·3…(ν-2)) cos^(ν-2) θ));
  // for even ν, sin θ (1 + 1/2 cos²θ + … + 1·3…(ν-3)/(2·4…(ν-2)) cos^(ν-2) θ).
  double inside = 0.0;
  if (dof % 2 == 1) {
    double sum = 0.0;
    if (dof > 1) {
      double term = c;
      sum = c;
      for (int k = 3; k <= dof - 2; k += 2) {
        term *= c2 * (k - 1) / k;
        sum += term;
      }
    }
    inside = 2 / std::numbers::pi * (theta + s * sum);
  } else {
    double term = 1.0;
    double sum = 1.0;
    for (int k = 2; k <= dof - 2; k += 2) {
      term *= c2 * (k - 1) / k;
      sum += term;
    }
    inside = s * sum;
  }
  return std::clamp(1.0 - inside, 0.0, 1.0);
}

namespace {

// The density of Student's t at t.
double Density(double t, int dof) {
  const double nu = dof;
  const double log_density = std::lgamma((nu + 1) / 2) - std::lgamma(nu / 2) - 0.5 * std::log(nu * std::numbers::pi) -
                             (nu + 1) / 2 * std::log1p(t * t / nu);
  return std::exp(log_density);
}

}  // namespace

double StudentTCritical(int dof, double alpha_two_sided) {
  if (dof < 1 || !(alpha_two_sided > 0 && alpha_two_sided < 1))
    analysis::Refuse("t 分布的参数无效。");
  // The tail falls as t grows: bracket the quantile, then Newton's steps on
  // the tail (its slope is twice the density), each kept inside the bracket
  // and the bracket narrowed by every value; a step that would leave it
  // halves the bracket instead. Each tail costs O(dof), so few steps matter.
  double lo = 0.0, hi = 1.0;
  while (StudentTTwoSidedTail(hi, dof) > alpha_two_sided) {
    lo = hi;
    hi *= 2;
  }
  double t = lo + (hi - lo) / 2;
  for (int k = 0; k < 200; ++k) {
    const double excess = StudentTTwoSidedTail(t, dof) - alpha_two_sided;
    if (excess > 0) {
      lo = t;
    } else {
      hi = t;
    }
    if (excess == 0 || hi - lo <= 1e-14 * hi) break;
    double next = t + excess / (2 * Density(t, dof));
    if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
    if (std::fabs(next - t) <= 1e-14 * t) {
      t = next;
      break;
    }
    t = next;
  }
  return t;
}

}  // namespace quorvel

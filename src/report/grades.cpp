#include <cmath>

#include "report/format.h"
#include "report/report.h"

namespace quorvel {

const GradeCheck& ToleranceCheck::Of(Grade grade) const { return grades[static_cast<std::size_t>(grade)]; }

namespace {

CheckedValue AtMost(double value, double limit) { return {value, limit, value <= limit}; }

}  // namespace

ToleranceCheck CheckTolerances(const Results& results) {
  report::ShapeOf(results);  // the record's preconditions
  using report::Shown;
  ToleranceCheck check;

  // Each value as the window showed it.
  std::vector<double> w;
  for (std::size_t i = 0; i < results.triangles.size(); ++i) {
    const TriangleResult& t = results.triangles[i];
    w.push_back(std::fabs(Shown(t.w, 2, "三角形闭合差")));
    check.sum_delta_squared += t.delta_a * t.delta_a + t.delta_b * t.delta_b;
    if (check.worst_triangle == 0 || w.back() > w[static_cast<std::size_t>(check.worst_triangle - 1)]) {
      check.worst_triangle = static_cast<int>(i + 1);
    }
  }
  report::Checked(check.sum_delta_squared, "极条件系数的平方和");
  const double worst = w[static_cast<std::size_t>(check.worst_triangle - 1)];
  const double w1 = std::fabs(Shown(results.w1, 2, "中心条件闭合差 w1"));
  const double w2 = std::fabs(Shown(results.w2, 2, "极条件闭合差 w2"));
  const double mb = Shown(results.mb, 2, "测角中误差 mb");
  const double root_n = std::sqrt(static_cast<double>(results.n));
  const double root_delta = std::sqrt(check.sum_delta_squared);

  for (const Grade grade : kGrades) {
    const standard::NetworkRow& limits = standard::LimitsOf(grade);
    GradeCheck& g = check.grades[static_cast<std::size_t>(grade)];
    g.grade = grade;
    g.triangle = AtMost(worst, limits.triangle_misclosure);
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (w[i] > limits.triangle_misclosure) g.triangles_over.push_back(static_cast<int>(i + 1));
    }
    g.w1 = AtMost(w1, Shown(2 * limits.m_beta * root_n, 2, "w1 的限差"));
    g.w2 = AtMost(w2, Shown(2 * limits.m_beta * root_delta, 2, "w2 的限差"));
    g.mb = AtMost(mb, limits.m_beta);
    g.weakest_side = {results.m, limits.weakest_side_denominator, results.m >= limits.weakest_side_denominator};
    g.pass = g.triangle.pass && g.w1.pass && g.w2.pass && g.mb.pass && g.weakest_side.pass;
    if (g.pass && !check.highest) check.highest = grade;
  }
  return check;
}

}  // namespace quorvel

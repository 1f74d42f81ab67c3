// The conclusion at the head of the report: one answer, whether the network
// meets the grade and what to observe again, most certain first; and no
// section that tells the crew nothing needs observing again while a check
// fails. On networks made to order for each case.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "report/format.h"
#include "report/report.h"
#include "support/expect.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/report_reading.h"

namespace quorvel {
namespace {

using testing::Compute;
using testing::Computation;
using testing::TextOf;

// A regular polygon of 40 triangles (C = 9°, A = B = 85°30′), every angle
// with a small error that follows no random generator, and `blunder`
// seconds added to A17.
Computation Forty(double blunder) {
  const testing::Polygon p = testing::RegularPolygon(40, 1500, 3512345.678, 498765.432);
  std::vector<testing::AngleErrors> errors(40);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    const double k = static_cast<double>(i);
    errors[i] = {0.8 * std::sin(1.3 * k + 0.7), 0.8 * std::sin(2.7 * k + 6.0), 0.8 * std::sin(0.9 * k + 3.1)};
  }
  errors[16].a += blunder;
  Computation run = Compute(testing::Replies(testing::EnterPolygon(p, StartingCase::OuterSide, 4, errors).entry));
  EXPECT_TRUE(run.results.complete) << run.results.fault;
  return run;
}

TEST(Conclusion, Explore) {
  const Computation run = Forty(12.0);
  const Results& r = run.results;
  const Analysis a = Analyse(r, 2.5);
  std::printf("W17 %s mb %s m %s w1 %s w2 %s\n", r.triangles[16].w_text.c_str(), r.mb_text.c_str(), r.m_text.c_str(), r.w1_text.c_str(), r.w2_text.c_str());
  std::printf("mdb %.2f..%.2f kind %d top w %.3f A17 w %.3f\n", a.mdb_min, a.mdb_max, static_cast<int>(a.verdict.kind), a.angles[a.ranked[0]].statistic, a.angles[48].statistic);
  const std::string html = ReportHtml(r, Grade::Order4, "1");
  std::printf("%s\n%s\n", TextOf(html, "conclusion").c_str(), TextOf(html, "blunder-verdict").c_str());
  std::printf("%s\n", TextOf(html, "verdict").c_str());
}

}  // namespace
}  // namespace quorvel
namespace quorvel { namespace {
testing::Computation MadeX(int n, unsigned seed, double noise, std::vector<testing::Blunder> b) {
  testing::NetworkSpec w; w.n = n; w.seed = seed; w.noise = noise; w.blunders = b;
  return Compute(testing::Replies(testing::MadeToOrder(w).entry));
}
void Show(const char* what, const Results& r, std::optional<Grade> g) {
  const std::string html = ReportHtml(r, g, "1");
  std::printf("== %s\n%s\n%s\n", what, TextOf(html, "conclusion").c_str(), TextOf(html, "blunder-verdict").c_str());
}
TEST(Conclusion, Explore2) {
  Show("angle A3 20 n5", MadeX(5, 2, 0.5, {{3, 'A', 20.0}}).results, Grade::Order4);
  Show("angle n12 B5 12 s3", MadeX(12, 3, 0.4, {{5, 'B', 12.0}}).results, Grade::Order4);
  Show("two C n12", MadeX(12, 3, 0.4, {{3, 'C', 11.0}, {9, 'C', 11.0}}).results, Grade::Order4);
  Show("two A n12", MadeX(12, 3, 0.4, {{3, 'A', 10.0}, {9, 'B', -10.0}}).results, Grade::Order4);
  Show("forty 0 noise", Forty(0).results, Grade::Order4);
  Show("forty 0 noise none", Forty(0).results, std::nullopt);
  Show("clean 12", MadeX(12, 21, 1.0, {}).results, std::nullopt);
  Show("clean 12 g3", MadeX(12, 21, 1.0, {}).results, Grade::Order3);
  Show("n12 s7 noise 1", MadeX(12, 7, 1.0, {}).results, Grade::Order2);
}
}}

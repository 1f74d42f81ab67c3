// The survey grades and the tolerance check, on networks made to pass one
// grade and fail the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "report/report.h"
#include "support/expect.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/report_reading.h"

namespace quorvel {
namespace {

using testing::Blunder;
using testing::Compute;
using testing::NetworkSpec;
using testing::TextOf;

// One computation of a network made to order.
testing::Computation Compute(const NetworkSpec& spec) {
  return Compute(testing::Replies(testing::MadeToOrder(spec).entry));
}

// The limits as the standard's table gives them, written here once more so a
// slip in the library's table shows.
struct Expected {
  const char* name;
  double m_beta, triangle, denominator;
};
constexpr Expected kTable[] = {
    {"二等", 1.0, 3.5, 120000}, {"三等", 1.8, 7.0, 70000}, {"四等", 2.5, 9.0, 40000},
    {"一级", 5.0, 15.0, 20000}, {"二级", 10.0, 30.0, 10000},
};

TEST(Grades, NamesAndLimitsFollowTheTable) {
  for (int i = 0; i < kGradeCount; ++i) {
    const auto grade = GradeFromName(kTable[i].name);
    ASSERT_TRUE(grade) << kTable[i].name;
    EXPECT_EQ(static_cast<int>(*grade), i);
    EXPECT_EQ(NameOf(*grade), kTable[i].name);
    EXPECT_EQ(standard::LimitsOf(*grade).m_beta, kTable[i].m_beta);
    EXPECT_EQ(standard::LimitsOf(*grade).triangle_misclosure, kTable[i].triangle);
    EXPECT_EQ(standard::LimitsOf(*grade).weakest_side_denominator, kTable[i].denominator);
  }
  for (const char* other : {"", "二", "二等 ", " 二等", "2等", "一等", "三级", "二等三等"}) {
    EXPECT_FALSE(GradeFromName(other)) << other;
  }
}

// How far a record is from a grade: the largest ratio of value to limit over
// the five checks (at most 1 passes), from the raw values and the table above.
double Ratio(const Results& r, const Expected& g) {
  double worst_w = 0, sum_delta = 0;
  for (const TriangleResult& t : r.triangles) {
    worst_w = std::max(worst_w, std::fabs(t.w));
    sum_delta += t.delta_a * t.delta_a + t.delta_b * t.delta_b;
  }
  return std::max({worst_w / g.triangle, std::fabs(r.w1) / (2 * g.m_beta * std::sqrt(r.n)),
                   std::fabs(r.w2) / (2 * g.m_beta * std::sqrt(sum_delta)), r.mb / g.m_beta, g.denominator / r.m});
}

// The same network with its errors scaled: every check value scales alike.
Results Network(double scale, int n = 12, StartingCase start = StartingCase::OuterSide) {
  NetworkSpec spec;
  spec.start = start;
  spec.n = n;
  spec.seed = 7;
  spec.noise = scale;
  auto run = Compute(spec);
  EXPECT_TRUE(run.results.complete) << run.results.fault;
  return run.results;
}

// For each grade below the strictest, in each starting case: the same
// network's errors scaled to lie between the two grades' limits passes the
// grade and fails the stricter one, and the verdict names it.
TEST(ToleranceCheck, NetworksMadeToPassOneGradeAndFailTheNext) {
  for (const StartingCase start : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    const Results unit = Network(1.0, 12, start);
    for (int g = 1; g < kGradeCount; ++g) {
      // Every check value grows in proportion to the errors: choose the
      // scale halfway between the two grades' thresholds.
      const double looser = Ratio(unit, kTable[g]);
      const double stricter = Ratio(unit, kTable[g - 1]);
      const double scale = 2 / (looser + stricter);
      const Results r = Network(scale, 12, start);
      ASSERT_LT(Ratio(r, kTable[g]), 0.95) << kTable[g].name;
      ASSERT_GT(Ratio(r, kTable[g - 1]), 1.05) << kTable[g].name;

      const ToleranceCheck check = CheckTolerances(r);
      const Grade grade = *GradeFromName(kTable[g].name);
      SCOPED_TRACE(kTable[g].name);
      EXPECT_TRUE(check.Of(grade).pass);
      EXPECT_FALSE(check.grades[static_cast<std::size_t>(g - 1)].pass);
      ASSERT_TRUE(check.highest);
      EXPECT_EQ(*check.highest, grade);
      const std::string html = ReportHtml(r, std::nullopt, "t");
      EXPECT_NE(TextOf(html, "verdict").find(std::string("本网满足的最高等级：") + kTable[g].name),
                std::string::npos)
          << TextOf(html, "verdict");
    }
  }
}

TEST(ToleranceCheck, ExtremesPassTheStrictestOrNoGrade) {
  const Results unit = Network(1.0);
  const Results fine = Network(0.8 / Ratio(unit, kTable[0]));
  EXPECT_EQ(CheckTolerances(fine).highest, Grade::Order2);
  const Results coarse = Network(1.3 / Ratio(unit, kTable[4]));
  const ToleranceCheck check = CheckTolerances(coarse);
  EXPECT_FALSE(check.highest);
  for (const GradeCheck& g : check.grades) EXPECT_FALSE(g.pass);
  const std::string verdict = TextOf(ReportHtml(coarse, std::nullopt, "t"), "verdict");
  EXPECT_NE(verdict.find("本网不满足任何等级的全部限差"), std::string::npos) << verdict;
}

// One blunder of 10″ in a single angle: its triangle is beyond the limits up
// to 四等, the verdict drops, and the report marks that triangle alone.
TEST(ToleranceCheck, ABlunderInOneAngleMarksItsTriangleAndDropsTheVerdict) {
  NetworkSpec spec;
  spec.n = 12;
  spec.seed = 3;
  spec.noise = 0.4;
  const auto clean = Compute(spec);
  ASSERT_TRUE(clean.results.complete);
  const ToleranceCheck before = CheckTolerances(clean.results);
  ASSERT_TRUE(before.highest);
  ASSERT_LE(static_cast<int>(*before.highest), static_cast<int>(Grade::Order3));

  spec.blunders = {Blunder{5, 'B', 10.0}};
  const auto run = Compute(spec);
  ASSERT_TRUE(run.results.complete);
  const ToleranceCheck after = CheckTolerances(run.results);
  // The network is strong enough that the triangle is all that fails 四等
  // (a ring with a weaker side fails it on the side as well).
  const GradeCheck& order4 = after.Of(Grade::Order4);
  ASSERT_TRUE(order4.w1.pass && order4.w2.pass && order4.mb.pass && order4.weakest_side.pass);
  EXPECT_EQ(after.worst_triangle, 5);
  for (const Grade g : {Grade::Order2, Grade::Order3, Grade::Order4}) {
    EXPECT_EQ(after.Of(g).triangles_over, std::vector<int>{5}) << NameOf(g);
    EXPECT_FALSE(after.Of(g).triangle.pass);
  }
  EXPECT_TRUE(after.Of(Grade::Class1).triangles_over.empty());
  ASSERT_TRUE(after.highest);
  EXPECT_EQ(*after.highest, Grade::Class1);

  for (const std::optional<Grade> chosen : {std::optional<Grade>(), std::optional<Grade>(Grade::Order3)}) {
    const std::string html = ReportHtml(run.results, chosen, "t");
    for (int i = 1; i <= 12; ++i) {
      const bool marked = html.find("<table class=\"tri over\" id=\"tri-" + std::to_string(i) + "\"") != std::string::npos;
      EXPECT_EQ(marked, i == 5) << "triangle " << i;
    }
    // Shaded in the plot as well: one triangle.
    std::size_t shaded = 0;
    for (std::size_t at = html.find("<path class=\"over\""); at != std::string::npos;
         at = html.find("<path class=\"over\"", at + 1)) {
      ++shaded;
    }
    EXPECT_EQ(shaded, 1u);
    EXPECT_NE(TextOf(html, "verdict").find("本网满足的最高等级：一级"), std::string::npos);
  }
  const std::string chosen = ReportHtml(run.results, Grade::Order3, "t");
  EXPECT_NE(TextOf(chosen, "verdict").find("按三等检核：不合格，超限项：三角形闭合差（三角形 5）"),
            std::string::npos)
      << TextOf(chosen, "verdict");
}

// Values are compared as the window shows them: a misclosure shown as 7 秒
// is within 三等's 7.0″, one shown as 7.01 秒 is not.
TEST(ToleranceCheck, LimitsHoldAtTheShownValue) {
  for (const auto& [seconds, passes] : {std::pair{7.0, true}, std::pair{7.004, true}, std::pair{7.01, false}}) {
    NetworkSpec spec;
    spec.n = 12;
    spec.noise = 0;
    spec.blunders = {Blunder{3, 'A', seconds}};
    const auto run = Compute(spec);
    ASSERT_TRUE(run.results.complete);
    const ToleranceCheck check = CheckTolerances(run.results);
    EXPECT_EQ(check.Of(Grade::Order3).triangle.pass, passes) << seconds << " shown as " << run.results.triangles[2].w_text;
    EXPECT_EQ(check.Of(Grade::Order3).triangles_over.empty(), passes);
    EXPECT_TRUE(check.Of(Grade::Order4).triangle.pass);
  }
}

TEST(ToleranceCheck, ThePoleLimitUsesEveryCoefficientOfThePoleCondition) {
  const Results r = Network(1.0, 5);
  double sum = 0;
  for (const TriangleResult& t : r.triangles) sum += t.delta_a * t.delta_a + t.delta_b * t.delta_b;
  const ToleranceCheck check = CheckTolerances(r);
  EXPECT_NEAR(check.sum_delta_squared, sum, 1e-9 * sum);
  // 三等: 2 · 1.8 · √Σδ², as shown at two decimals.
  EXPECT_NEAR(check.Of(Grade::Order3).w2.limit, 3.6 * std::sqrt(sum), 0.005 + 1e-12);
  EXPECT_NEAR(check.Of(Grade::Order3).w1.limit, 3.6 * std::sqrt(5.0), 0.005 + 1e-12);
}

TEST(ToleranceCheck, OnlyForACompleteRecord) {
  auto replies = testing::Replies(testing::MadeToOrder({.start = StartingCase::OuterSide, .n = 5}).entry);
  replies[20] = "不是角度";  // an angle of triangle 1: the computation stops there
  const auto run = Compute(replies);
  ASSERT_FALSE(run.results.complete);
  ASSERT_FALSE(run.ui.errors.empty());
  EXPECT_THROW(CheckTolerances(run.results), std::invalid_argument);
  EXPECT_THROW(CheckTolerances(Results{}), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel

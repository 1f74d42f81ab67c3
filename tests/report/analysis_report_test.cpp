// What the report and the two CSV files make of the analysis: the precision
// of every new point, the blunder detection worded for a field crew, r and
// the statistic in the triangle tables; a network whose
// corrections are all zero, and a large one.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "export/export.h"
#include "report/format.h"
#include "report/report.h"
#include "support/expect.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/report_reading.h"

namespace quorvel {
namespace {

using testing::CellsOf;
using testing::Compute;
using testing::Computation;
using testing::MadeToOrder;
using testing::NetworkSpec;
using testing::ParseCsv;
using testing::Replies;
using testing::TextOf;

Computation Made(StartingCase start, int n, unsigned seed, double noise, std::vector<testing::Blunder> blunders = {}) {
  NetworkSpec wanted;
  wanted.start = start;
  wanted.n = n;
  wanted.seed = seed;
  wanted.noise = noise;
  wanted.blunders = std::move(blunders);
  Computation run = Compute(Replies(MadeToOrder(wanted).entry));
  EXPECT_TRUE(run.results.complete) << run.results.fault;
  return run;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

constexpr StartingCase kStartingCases[] = {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth};

// ---------------------------------------------------------------------------
// Point precision

TEST(PrecisionReport, EveryNewPointHasItsRowInTheReportAndItsColumnsInThePointsCsv) {
  const std::regex mm(R"(\d+\.\d{3})"), degrees(R"(\d{1,3}\.\d{2})");
  for (const StartingCase start : kStartingCases) {
    SCOPED_TRACE(static_cast<int>(start));
    const Computation run = Made(start, 7, 11, 2.0);
    const Results& r = run.results;
    const Analysis a = Analyse(r, std::nullopt);
    const std::string html = ReportHtml(r, std::nullopt, "1");
    const auto rows = ParseCsv(PointsCsv(r));
    ASSERT_EQ(rows.size(), 1 + r.known.size() + a.points.size());
    ASSERT_EQ(rows[0].size(), 10u);
    std::string header;
    for (const auto& cell : rows[0]) header += (header.empty() ? "" : ",") + cell.text;
    EXPECT_EQ(header, "点名,X,Y,类型,mx,my,mp,E,F,φ");
    for (std::size_t k = 1; k <= r.known.size(); ++k) {
      ASSERT_EQ(rows[k].size(), 10u);
      EXPECT_EQ(rows[k][3].text, "已知");
      for (std::size_t c = 4; c < 10; ++c) EXPECT_EQ(rows[k][c].text, "") << "known point, column " << c;
    }
    EXPECT_EQ(Count(html, "class=\"weakest\""), 1u);
    for (std::size_t k = 0; k < a.points.size(); ++k) {
      SCOPED_TRACE("point " + std::to_string(k + 1));
      const PointPrecision& p = a.points[k];
      const auto cells = CellsOf(html, "pp-" + std::to_string(k + 1));
      ASSERT_EQ(cells.size(), 8u);
      const auto& row = rows[1 + r.known.size() + k];
      ASSERT_EQ(row.size(), 10u);
      EXPECT_EQ(row[0].text, r.points[k].name);
      EXPECT_EQ(cells[0].rfind(r.points[k].name, 0), 0u);
      EXPECT_EQ(row[3].text, "待定");
      const double values[] = {p.mx, p.my, p.mp, p.e, p.f};
      for (std::size_t c = 0; c < 5; ++c) {
        EXPECT_EQ(cells[2 + c], report::Fixed(values[c], 3, "")) << c;
        EXPECT_EQ(row[4 + c].text, cells[2 + c]) << c;
        EXPECT_TRUE(std::regex_match(row[4 + c].text, mm)) << row[4 + c].text;
      }
      EXPECT_EQ(cells[7], row[9].text + "°");
      EXPECT_TRUE(std::regex_match(row[9].text, degrees)) << row[9].text;
      EXPECT_LT(std::stod(row[9].text), 180.0);
      EXPECT_EQ(Has(cells[0], "最弱点"), k == a.weakest);
    }
    EXPECT_EQ(TextOf(html, "weakest-point").rfind("最弱点：" + r.points[a.weakest].name + "，点位中误差 mp = " +
                                                      report::Fixed(a.points[a.weakest].mp, 3, "") + " mm",
                                                  0),
              0u)
        << TextOf(html, "weakest-point");
  }
}

// ---------------------------------------------------------------------------
// Blunder detection

// The verdict of each case, as a field crew reads it.
TEST(BlunderReport, TheVerdictOfEachCaseTellsTheCrewWhatToReobserve) {
  const auto verdict_of = [](const Computation& run, std::optional<Grade> grade) {
    return TextOf(ReportHtml(run.results, grade, "1"), "blunder-verdict");
  };
  const auto angle_words = [](const std::string& text) {
    return Count(text, "求距角") + Count(text, "前进角") + Count(text, "间隔角");
  };

  const Computation clean_run = Made(StartingCase::OuterSide, 12, 21, 1.0);
  const std::string clean = verdict_of(clean_run, std::nullopt);
  EXPECT_EQ(clean.rfind("未发现粗差", 0), 0u) << clean;
  // No shares of "the one blunder" where none is found.
  EXPECT_EQ(CellsOf(ReportHtml(clean_run.results, std::nullopt, "1"), "bl-1").size(), 8u);
  // The test's own statement; whether anything is to be observed again is the conclusion's to say.
  EXPECT_FALSE(Has(clean, "重测")) << clean;
  EXPECT_TRUE(Has(TextOf(ReportHtml(clean_run.results, std::nullopt, "1"), "conclusion-redo"), "无需重测"));
  EXPECT_TRUE(Has(clean, "MDB")) << clean;
  EXPECT_EQ(angle_words(clean), 0u) << clean;

  const Computation small = Made(StartingCase::OuterSide, 5, 2, 0.5, {{3, 'A', 20.0}});
  const Analysis small_a = Analyse(small.results, std::nullopt);
  ASSERT_EQ(small_a.verdict.kind, VerdictKind::Angle);
  const std::string one = verdict_of(small, std::nullopt);
  EXPECT_EQ(one.rfind("发现粗差：三角形 3 的求距角 A3（测站 " + small.results.points[0].name + "）", 0), 0u) << one;
  EXPECT_TRUE(Has(one, "估计粗差 +" + report::Fixed(small_a.angles[6].blunder, 1, "") + "″（观测值偏大）")) << one;
  EXPECT_TRUE(Has(one, "请重测该角")) << one;
  EXPECT_EQ(angle_words(one), 1u) << one;

  const Computation sixteen = Made(StartingCase::CentralSide, 16, 38, 2.0, {{7, 'B', 10.0}});
  ASSERT_EQ(Analyse(sixteen.results, std::nullopt).verdict.kind, VerdictKind::Triangle);
  const std::string triangle = verdict_of(sixteen, std::nullopt);
  EXPECT_EQ(triangle.rfind("发现粗差，位于三角形 7（占 ", 0), 0u) << triangle;
  EXPECT_TRUE(Has(triangle, "不能确定是其中哪一个角")) << triangle;
  EXPECT_TRUE(Has(triangle, "三角形 7 的求距角 A7")) << triangle;
  EXPECT_TRUE(Has(triangle, "三角形 7 的前进角 B7")) << triangle;
  EXPECT_TRUE(Has(triangle, "请重测三角形 7 的全部三个角")) << triangle;
  EXPECT_FALSE(Has(triangle, "请重测该角")) << triangle;
  EXPECT_GE(angle_words(triangle), 2u) << triangle;

}

// Case 4 worded: the triangles with their shares, no angle, re-observe them.
TEST(BlunderReport, AnUncertainPlaceNamesTrianglesNeverAnAngle) {
  const Computation two = Made(StartingCase::OuterSide, 12, 32, 1.0, {{3, 'C', 6.0}, {9, 'C', 6.0}});
  // Checked against 二等, whose mβ is 1.0″.
  ASSERT_EQ(Analyse(two.results, 1.0).verdict.kind, VerdictKind::Uncertain);
  const std::string html = ReportHtml(two.results, Grade::Order2, "1");
  const std::string text = TextOf(html, "blunder-verdict");
  EXPECT_EQ(text.rfind("发现粗差，但不能确定在哪个三角形：", 0), 0u) << text;
  EXPECT_TRUE(Has(text, "三角形 3（占 ")) << text;
  EXPECT_TRUE(Has(text, "三角形 9（占 ")) << text;
  EXPECT_TRUE(Has(text, "请重测这些三角形的全部角")) << text;
  for (const char* word : {"求距角", "前进角", "间隔角", "请重测该角"}) EXPECT_FALSE(Has(text, word)) << text;
}

TEST(BlunderReport, ItSaysWhichTestSigmaAndCriticalValueAndHowManyAnglesWereTested) {
  const Computation run = Made(StartingCase::Azimuth, 12, 4, 2.0, {{5, 'B', 20.0}});
  const std::string t = ReportHtml(run.results, std::nullopt, "1");
  const std::string t_line = TextOf(t, "blunder-test");
  EXPECT_TRUE(Has(t_line, "t 检验")) << t_line;
  EXPECT_TRUE(Has(t_line, "mb = " + report::Fixed(run.results.mb, 2, "") + "″")) << t_line;
  EXPECT_TRUE(Has(t_line, "自由度 N + 1 = 13")) << t_line;
  EXPECT_TRUE(Has(t_line, "临界值 " + report::Fixed(StudentTCritical(13, 0.001), 3, ""))) << t_line;
  EXPECT_TRUE(Has(t_line, "假定全网只有一个粗差")) << t_line;  // what the percentages mean
  EXPECT_EQ(TextOf(t, "blunder-count").rfind("共检验 36 个角，", 0), 0u) << TextOf(t, "blunder-count");

  const std::string w = ReportHtml(run.results, Grade::Order3, "1");
  const std::string w_line = TextOf(w, "blunder-test");
  EXPECT_TRUE(Has(w_line, "w 检验")) << w_line;
  EXPECT_TRUE(Has(w_line, "三等的测角中误差 mβ = 1.8″")) << w_line;
  EXPECT_TRUE(Has(w_line, "临界值 3.29")) << w_line;

  // The table: the largest statistics, largest first, as the analysis has
  // them; with the shares, since both tests find the blunder.
  for (const std::optional<Grade> grade : {std::optional<Grade>(), std::optional<Grade>(Grade::Order3)}) {
    const std::string html = grade ? w : t;
    const Analysis a = Analyse(run.results, grade ? std::optional<double>(1.8) : std::nullopt);
    EXPECT_NE(a.verdict.kind, VerdictKind::NoBlunder);
    ASSERT_EQ(a.ranked.size(), 20u);
    EXPECT_EQ(CellsOf(html, "bl-21").size(), 0u);
    for (std::size_t k = 0; k < a.ranked.size(); ++k) {
      const AngleStatistics& x = a.angles[a.ranked[k]];
      const auto cells = CellsOf(html, "bl-" + std::to_string(k + 1));
      // The shares only where a blunder is found: they are those of "the one blunder".
      const bool found = a.verdict.kind != VerdictKind::NoBlunder;
      ASSERT_EQ(cells.size(), found ? 9u : 8u);
      if (found) {
        EXPECT_TRUE(cells[8].ends_with("%") || cells[8].ends_with("以上")) << cells[8];
      }
      EXPECT_EQ(cells[0], std::to_string(k + 1));
      EXPECT_TRUE(Has(cells[1], "三角形 " + std::to_string(x.triangle) + " 的")) << cells[1];
      EXPECT_EQ(cells[1].back(), std::to_string(x.triangle).back());
      EXPECT_EQ(cells[4], report::Fixed(x.r, 3, ""));
      EXPECT_EQ(cells[5], report::Fixed(x.statistic, 2, ""));
      if (k > 0) {
        EXPECT_GE(a.angles[a.ranked[k - 1]].statistic, x.statistic);
      }
    }
  }
}

TEST(BlunderReport, TheTriangleTablesCarryEachAnglesRAndStatistic) {
  const Computation run = Made(StartingCase::OuterSide, 6, 9, 1.0, {{2, 'C', 12.0}});
  for (const std::optional<Grade> grade : {std::optional<Grade>(), std::optional<Grade>(Grade::Order4)}) {
    const std::string html = ReportHtml(run.results, grade, "1");
    const Analysis a = Analyse(run.results, grade ? std::optional<double>(2.5) : std::nullopt);
    EXPECT_TRUE(Has(html, grade ? "<th>w</th>" : "<th>t</th>"));
    std::size_t beyond = 0;
    for (std::size_t j = 0; j < a.angles.size(); ++j) {
      const AngleStatistics& x = a.angles[j];
      const std::string id = "tri-" + std::to_string(x.triangle) + "-" + x.angle;
      const auto cells = CellsOf(html, id);
      ASSERT_EQ(cells.size(), 8u) << id;
      EXPECT_EQ(cells[6], report::Fixed(x.r, 3, "")) << id;
      EXPECT_EQ(cells[7], report::Fixed(x.statistic, 2, "")) << id;
      // A statistic beyond the critical value is marked.
      const std::size_t at = html.find("id=\"" + id + "\"");
      const std::string row = html.substr(at, html.find("</tr>", at) - at);
      EXPECT_EQ(Has(row, "<td class=\"num fail\">"), x.statistic > a.critical) << id;
      beyond += x.statistic > a.critical ? 1 : 0;
    }
    EXPECT_GE(beyond, 1u);
  }
}

// ---------------------------------------------------------------------------
// Odd input

// Every condition closing to within the typed angles' rounding (mb shows as
// 0″): the t-test has no σ to estimate, the report says so and tests
// nothing; no ellipse is drawn. The same with mb exactly zero.
TEST(OddInput, APerfectNetworkIsNotTestedAndDrawsNoEllipse) {
  const Computation run = Made(StartingCase::CentralSide, 8, 3, 0.0);
  ASSERT_EQ(run.results.mb_text, "0 秒");
  Results exact = run.results;
  for (TriangleResult& t : exact.triangles) t.v1 = t.va = t.vb = t.vc = 0;
  exact.mb = 0;
  for (const Results* r : {&run.results, static_cast<const Results*>(&exact)}) {
    const std::string html = ReportHtml(*r, std::nullopt, "1");
    const std::string verdict = TextOf(html, "blunder-verdict");
    EXPECT_TRUE(Has(verdict, "不作粗差检验")) << verdict;
    EXPECT_FALSE(Has(html, "id=\"blunder-count\""));
    EXPECT_FALSE(Has(html, "id=\"bl-1\""));
    EXPECT_EQ(Count(html, "<ellipse"), 0u);
    EXPECT_FALSE(Has(html, "误差椭圆放大"));
    EXPECT_EQ(CellsOf(html, "tri-1-A")[7], "—");
    EXPECT_TRUE(Has(html, "网图中不绘误差椭圆"));
    EXPECT_EQ(html.find("nan"), std::string::npos);
    EXPECT_EQ(html.find("inf"), std::string::npos);
    const auto angles = ParseCsv(AnglesCsv(*r, std::nullopt));
    for (std::size_t j = 1; j < angles.size(); ++j) EXPECT_EQ(angles[j][7].text, "") << j;
    // Against a grade's mβ the w-test still has its σ: nothing beyond it.
    EXPECT_EQ(TextOf(ReportHtml(*r, Grade::Order2, "1"), "blunder-verdict").rfind("未发现粗差", 0), 0u);
  }
  // mb exactly zero: every precision is zero.
  const auto points = ParseCsv(PointsCsv(exact));
  for (std::size_t k = 1 + exact.known.size(); k < points.size(); ++k) {
    for (std::size_t c = 4; c < 9; ++c) EXPECT_EQ(points[k][c].text, "0.000");
    EXPECT_EQ(points[k][9].text, "0.00");
  }
}

// A large network: the blunder table keeps to the twenty largest statistics
// and says how many angles were tested; nothing infinite or NaN anywhere.
TEST(OddInput, ALargeNetworkKeepsTheBlunderTableShort) {
  const Computation run = Made(StartingCase::OuterSide, 2000, 6, 2.0, {{1234, 'B', 12.0}});
  const std::string html = ReportHtml(run.results, std::nullopt, "1");
  EXPECT_EQ(TextOf(html, "blunder-count").rfind("共检验 6000 个角，", 0), 0u) << TextOf(html, "blunder-count");
  EXPECT_EQ(Count(html, "<tr id=\"bl-"), 20u);
  EXPECT_TRUE(Has(TextOf(html, "blunder-verdict"), "三角形 1234")) << TextOf(html, "blunder-verdict");
  for (const std::string& text : {html, PointsCsv(run.results), AnglesCsv(run.results, std::nullopt)}) {
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
  }
}

}  // namespace
}  // namespace quorvel

// The conclusion at the head of the report: one answer, whether the network
// meets the grade and what to observe again, most certain first; and no
// section that tells the crew nothing needs observing again while a check
// fails. On networks made to order for each case.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "report/format.h"
#include "fieldbook/fieldbook.h"
#include "report/report.h"
#include "report/stations.h"
#include "support/books.h"
#include "support/expect.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/report_reading.h"

namespace quorvel {
namespace {

using testing::Compute;
using testing::Computation;
using testing::TextOf;

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// A regular polygon of 40 triangles (C = 9°, A = B = 85°30′), every angle
// with an error of at most `noise` seconds that follows no random
// generator (triangle 17's three add up to -1.10 × noise / 0.8), and
// `blunder` seconds added to A17.
Computation Forty(double noise, double blunder) {
  const testing::Polygon p = testing::RegularPolygon(40, 1500, 3512345.678, 498765.432);
  std::vector<testing::AngleErrors> errors(40);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    const double k = static_cast<double>(i);
    errors[i] = {noise * std::sin(1.3 * k + 0.7), noise * std::sin(2.7 * k + 6.0), noise * std::sin(0.9 * k + 3.1)};
  }
  errors[16].a += blunder;
  Computation run = Compute(testing::Replies(testing::EnterPolygon(p, StartingCase::OuterSide, 4, errors).entry));
  EXPECT_TRUE(run.results.complete) << run.results.fault;
  return run;
}

Computation Made(int n, unsigned seed, double noise, std::vector<testing::Blunder> blunders = {},
                 StartingCase start = StartingCase::OuterSide) {
  testing::NetworkSpec wanted;
  wanted.start = start;
  wanted.n = n;
  wanted.seed = seed;
  wanted.noise = noise;
  wanted.blunders = std::move(blunders);
  Computation run = Compute(testing::Replies(testing::MadeToOrder(wanted).entry));
  EXPECT_TRUE(run.results.complete) << run.results.fault;
  return run;
}

// The conclusion's items to observe again, in order.
std::vector<std::string> Redo(const std::string& html) {
  std::vector<std::string> items;
  for (int k = 1; Has(html, "id=\"redo-" + std::to_string(k) + "\""); ++k) {
    items.push_back(TextOf(html, "redo-" + std::to_string(k)));
  }
  return items;
}

// Where the conclusion stands: under the header, before the starting data,
// and the only place that may say nothing needs observing again.
void ExpectPlacedAndConsistent(const std::string& html) {
  const auto at = [&](const std::string& what) { return html.find(what); };
  ASSERT_NE(at("<section id=\"conclusion\">"), std::string::npos);
  EXPECT_LT(at("</header>"), at("<section id=\"conclusion\">"));
  EXPECT_LT(at("<section id=\"conclusion\">"), at("<section id=\"start-data\">"));
  EXPECT_EQ(TextOf(html, "conclusion").rfind("结论", 0), 0u);
  EXPECT_FALSE(Has(html, "不需要重测"));
  const bool all_clear = Has(TextOf(html, "conclusion-redo"), "无需重测");
  EXPECT_EQ(all_clear, Redo(html).empty());
  if (all_clear) {
    const std::size_t first = at("无需重测");
    EXPECT_GT(first, at("<section id=\"conclusion\">"));
    EXPECT_LT(first, at("<section id=\"start-data\">"));
    EXPECT_EQ(html.find("无需重测", first + 1), std::string::npos) << "said again outside the conclusion";
  } else {
    EXPECT_FALSE(Has(html, "无需重测"));
  }
}

// The case of the field crew: a 12″ blunder in A17 of forty triangles,
// checked against 四等. Its triangle's misclosure (10.90″) is beyond the
// limit (9.0″, GB 50026-2007 table 3.4.1), while the w-test, whose MDB at
// σ = 2.5″ is 17.5″ for every angle, finds no blunder. The conclusion
// sends the crew back to triangle 17; the blunder section keeps its own
// statement and points to the conclusion.
TEST(Conclusion, ATriangleBeyondTheLimitIsReobservedThoughTheBlunderTestFindsNothing) {
  const Computation run = Forty(0.8, 12.0);
  const Results& r = run.results;
  ASSERT_EQ(r.triangles[16].w_text, "10.9 秒");
  const Analysis a = Analyse(r, 2.5);
  ASSERT_EQ(a.verdict.kind, VerdictKind::NoBlunder);
  ASSERT_GT(a.mdb_min, 12.0);
  const ToleranceCheck check = CheckTolerances(r);
  ASSERT_EQ(check.Of(Grade::Order4).triangles_over, std::vector<int>{17});

  const std::string html = ReportHtml(r, Grade::Order4, "1");
  ExpectPlacedAndConsistent(html);
  const std::string grade = TextOf(html, "conclusion-grade");
  EXPECT_EQ(grade.rfind("按四等检核：不合格。", 0), 0u) << grade;
  const std::vector<std::string> redo = Redo(html);
  ASSERT_GE(redo.size(), 1u);
  EXPECT_EQ(redo[0], "三角形 17：闭合差 W = +10.90″，超过四等限差 9.0″。重测三角形 17 的全部三个角。");
  // The weakest side of forty triangles lies opposite a 9° angle: with the
  // blunder's share of mb in it, it fails 四等 too. Re-observing comes first.
  for (std::size_t k = 1; k < redo.size(); ++k) {
    EXPECT_FALSE(Has(redo[k], "三角形 ")) << redo[k];
    EXPECT_TRUE(Has(redo[k], "先重测上列各项")) << redo[k];
  }

  const std::string blunder = TextOf(html, "blunder-verdict");
  EXPECT_EQ(blunder.rfind("未发现粗差：全部 120 个角的检验量都不超过临界值 3.29。", 0), 0u) << blunder;
  EXPECT_TRUE(Has(blunder, "MDB 均为 17.5″")) << blunder;
  EXPECT_TRUE(Has(blunder, "但限差检核不合格，需重测的观测见本报告开头的结论。")) << blunder;
  EXPECT_TRUE(Has(html, "<a href=\"#conclusion\">结论</a>"));
  EXPECT_TRUE(Has(html, "class=\"verdict\" id=\"blunder-verdict\""));  // neither green nor red
}

// Each case worded: the grade line, then the items in their order.
TEST(Conclusion, WhatToReobserveMostCertainFirst) {
  // A single angle named, as the window names it (三角形 7 的前进角 B7).
  const auto angle_words = [](const std::string& text) {
    static const std::regex named("(求距角|前进角|间隔角) [ABC][0-9]");
    return std::regex_search(text, named);
  };

  {
    SCOPED_TRACE("a blunder the test names: its angle first, then its triangle");
    const Computation run = Made(5, 2, 0.5, {{3, 'A', 20.0}});
    ASSERT_EQ(Analyse(run.results, 2.5).verdict.kind, VerdictKind::Angle);
    const std::string html = ReportHtml(run.results, Grade::Order4, "1");
    ExpectPlacedAndConsistent(html);
    EXPECT_EQ(TextOf(html, "conclusion-grade").rfind("按四等检核：不合格。", 0), 0u);
    const auto redo = Redo(html);
    ASSERT_GE(redo.size(), 2u);
    EXPECT_EQ(redo[0].rfind("三角形 3 的求距角 A3（测站 " + run.results.points[0].name + "）：粗差检验指出此角有粗差，估计粗差 +", 0),
              0u)
        << redo[0];
    EXPECT_TRUE(Has(redo[0], "重测该角")) << redo[0];
    EXPECT_TRUE(angle_words(redo[0])) << redo[0];
    EXPECT_EQ(redo[1].rfind("三角形 3：闭合差 W = +", 0), 0u) << redo[1];
    EXPECT_TRUE(Has(redo[1], "超过四等限差 9.0″。同上")) << redo[1];
  }
  {
    SCOPED_TRACE("the triangle the blunder test names, its angles not told apart");
    const Computation run = Made(16, 38, 2.0, {{7, 'B', 10.0}}, StartingCase::CentralSide);
    ASSERT_EQ(Analyse(run.results, std::nullopt).verdict.kind, VerdictKind::Triangle);
    const std::string html = ReportHtml(run.results, std::nullopt, "1");
    ExpectPlacedAndConsistent(html);
    const auto redo = Redo(html);
    ASSERT_GE(redo.size(), 1u);
    EXPECT_EQ(redo[0].rfind("三角形 7：粗差检验指出粗差在此三角形（占 ", 0), 0u) << redo[0];
    EXPECT_TRUE(Has(redo[0], "分不清是哪一个角。重测三角形 7 的全部三个角。")) << redo[0];
    for (const std::string& item : redo) EXPECT_FALSE(angle_words(item)) << item;
  }
  {
    SCOPED_TRACE("the triangles the blunder test cannot choose between, largest share first");
    const Computation run = Made(12, 32, 1.0, {{3, 'C', 6.0}, {9, 'C', 6.0}});
    const Analysis a = Analyse(run.results, 1.0);
    ASSERT_EQ(a.verdict.kind, VerdictKind::Uncertain);
    const std::string html = ReportHtml(run.results, Grade::Order2, "1");
    ExpectPlacedAndConsistent(html);
    const auto redo = Redo(html);
    ASSERT_GE(redo.size(), a.verdict.candidates.size());
    for (std::size_t k = 0; k < a.verdict.candidates.size(); ++k) {
      const std::string t = std::to_string(a.verdict.candidates[k].triangle);
      EXPECT_EQ(redo[k].rfind("三角形 " + t + "：粗差检验发现粗差，可能在此三角形（占 ", 0), 0u) << redo[k];
    }
    for (const std::string& item : redo) EXPECT_FALSE(angle_words(item)) << item;
  }
  {
    SCOPED_TRACE("two triangles beyond the limit, each with its misclosure");
    const Computation run = Made(12, 3, 0.4, {{3, 'C', 11.0}, {9, 'C', 11.0}});
    const std::string html = ReportHtml(run.results, Grade::Order4, "1");
    ExpectPlacedAndConsistent(html);
    const auto redo = Redo(html);
    ASSERT_GE(redo.size(), 2u);
    for (const int i : {3, 9}) {
      const std::size_t k = i == 3 ? 0 : 1;
      EXPECT_EQ(redo[k], "三角形 " + std::to_string(i) + "：闭合差 W = +" +
                             report::Fixed(report::Shown(run.results.triangles[static_cast<std::size_t>(i - 1)].w, 2, ""), 2, "") +
                             "″，超过四等限差 9.0″。重测三角形 " + std::to_string(i) + " 的全部三个角。");
    }
    for (std::size_t k = 2; k < redo.size(); ++k) EXPECT_FALSE(Has(redo[k], "三角形 ")) << redo[k];
  }
  {
    SCOPED_TRACE("only the weakest side fails: no single angle named");
    const Computation run = Forty(1.6, 0.0);
    const auto checks = CheckTolerances(run.results);
    const GradeCheck& g = checks.Of(Grade::Order4);
    ASSERT_TRUE(g.triangle.pass && g.w1.pass && g.w2.pass && g.mb.pass);
    ASSERT_FALSE(g.weakest_side.pass);
    const std::string html = ReportHtml(run.results, Grade::Order4, "1");
    ExpectPlacedAndConsistent(html);
    EXPECT_EQ(TextOf(html, "conclusion-grade").rfind("按四等检核：不合格。", 0), 0u);
    const auto redo = Redo(html);
    ASSERT_EQ(redo.size(), 1u);
    EXPECT_EQ(redo[0], "全网精度（四等）：最弱边边长相对中误差 " + run.results.m_text +
                           "，低于 1/40000。这是全网的精度，重测任何单个角都不能解决。增加测回数，或加强图形。");
    EXPECT_FALSE(angle_words(TextOf(html, "conclusion")));
    EXPECT_FALSE(Has(TextOf(html, "conclusion"), "三角形 "));
  }
}

// Nothing fails and no blunder is found: the only all-clear, with the MDB,
// with a grade (w-test) and without (t-test, the highest grade met).
TEST(Conclusion, ACleanNetworkNeedsNothingObservedAgainAndSaysWhatCouldHide) {
  const Computation forty = Forty(0.8, 0.0);
  const std::string graded = ReportHtml(forty.results, Grade::Order4, "1");
  ExpectPlacedAndConsistent(graded);
  EXPECT_EQ(TextOf(graded, "conclusion-grade"), "按四等检核：合格。");
  EXPECT_TRUE(Has(graded, "class=\"verdict good\" id=\"conclusion-grade\""));
  EXPECT_EQ(TextOf(graded, "conclusion-redo"),
            "无需重测：各项检核合格，粗差检验未发现粗差。小于最小可发现粗差（MDB）的粗差仍可能存在：本网各角的 MDB 均为 17.5″。");

  const Computation twelve = Made(12, 21, 1.0);
  const Analysis a = Analyse(twelve.results, std::nullopt);
  const ToleranceCheck check = CheckTolerances(twelve.results);
  ASSERT_TRUE(check.highest);
  const std::string ungraded = ReportHtml(twelve.results, std::nullopt, "1");
  ExpectPlacedAndConsistent(ungraded);
  const std::string name(NameOf(*check.highest));
  EXPECT_EQ(TextOf(ungraded, "conclusion-grade"), "未选检核等级：本网满足的最高等级为" + name + "，按" + name + "合格。");
  EXPECT_TRUE(Has(TextOf(ungraded, "conclusion-redo"), "无需重测")) << TextOf(ungraded, "conclusion-redo");
  EXPECT_TRUE(Has(TextOf(ungraded, "conclusion-redo"), "MDB 在 " + report::Fixed(a.mdb_min, 1, "") + "″ 到 " +
                                                            report::Fixed(a.mdb_max, 1, "") + "″ 之间"));
}

// The field book's station checks, handed in: they come first, before
// anything the adjustment says, and a network that meets its grade is then
// no all-clear.
TEST(Conclusion, StationRoundsOverTheirLimitComeFirst) {
  const std::vector<StationCheckFailure> stations = {
      {"Q5", 2, "半测回归零差", "", 12.0, 8.0},
      {"O", 3, "一测回内 2C 互差", "Q<7>", 20.5, 13.0},
      {"Q9", 0, "测回数", "", 4, 6},
  };
  const Computation clean = Forty(0.8, 0.0);
  const std::string html = ReportHtml(clean.results, Grade::Order4, "1", stations);
  ExpectPlacedAndConsistent(html);
  // Stations over their limits fail the grade: never 合格 beside them.
  EXPECT_EQ(TextOf(html, "conclusion-grade"), "按四等检核：不合格。测站检核不合格，重测计划见下。");
  EXPECT_TRUE(Has(html, "class=\"verdict bad\" id=\"conclusion-grade\""));
  const auto redo = Redo(html);
  ASSERT_EQ(redo.size(), 3u);
  EXPECT_EQ(redo[0], "测站 Q5 第 2 测回：半测回归零差 12.0″，超过限差 8.0″。重测该测回。");
  EXPECT_EQ(redo[1], "测站 O 第 3 测回（方向 Q<7>）：一测回内 2C 互差 20.5″，超过限差 13.0″。重测该测回。");
  EXPECT_TRUE(Has(html, "方向 Q&lt;7&gt;"));  // a name typed in the book stays text
  EXPECT_EQ(redo[2], "测站 Q9：测回数 4，少于规定的 6 测回。补测 2 个测回。");
  EXPECT_TRUE(Has(TextOf(html, "conclusion"), "外业手簿的测站检核"));
  EXPECT_TRUE(Has(TextOf(html, "blunder-verdict"), "但限差检核不合格，需重测的观测见本报告开头的结论。"));

  // With the forty triangles' blunder: the station first, then triangle 17.
  const Computation blunder = Forty(0.8, 12.0);
  const auto both = Redo(ReportHtml(blunder.results, Grade::Order4, "1", {stations[0]}));
  ASSERT_GE(both.size(), 2u);
  EXPECT_EQ(both[0].rfind("测站 Q5 第 2 测回：", 0), 0u) << both[0];
  EXPECT_EQ(both[1].rfind("三角形 17：", 0), 0u) << both[1];

  // Without a book the report is as before the book: no word of stations.
  EXPECT_FALSE(Has(TextOf(ReportHtml(clean.results, Grade::Order4, "1"), "conclusion"), "测站"));
}

// The cells of the station tables marked 超限: the target of their row, their
// column (0 测回, 1 目标, 2 盘左, 3 盘右, 4 2C, 5 平均读数, 6 归零方向值), their text.
struct Marked {
  std::string target;
  int column;
  std::string text;
  bool operator==(const Marked&) const = default;
};

std::vector<Marked> MarkedCells(const std::string& html) {
  std::vector<Marked> out;
  const std::regex row("<tr>(.*?)</tr>");
  const std::regex cell("<td[^>]*>(.*?)</td>");
  for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator(); ++r) {
    const std::string tr = (*r)[1];
    std::vector<std::pair<std::string, bool>> cells;
    for (auto c = std::sregex_iterator(tr.begin(), tr.end(), cell); c != std::sregex_iterator(); ++c)
      cells.emplace_back((*c)[1], c->str().find("fail") != std::string::npos);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (cells[k].second) out.push_back({cells.size() > 1 ? cells[1].first : "", static_cast<int>(k), cells[k].first});
    }
  }
  return out;
}

// The station tables mark what is off alone: the outlying 2C, the outlying
// round's value, the reading of the face that does not close.
TEST(StationReduction, OnlyTheValuesOffAreMarked) {
  using Shift = testing::BookOptions::Shift;
  struct Case {
    const char* what;
    std::vector<Shift> shifts;
    std::vector<Marked> marked;
  } const cases[] = {
      // Q4's 2C -4″ + 20″ in round 3; the round's other 2C stay unmarked.
      {"2C", {{"中心点", 3, "Q4", false, 10, -10}}, {{"Q4", 4, "+16.0″ 超限"}}},
      // Q3 12″ further in round 5 alone: that round's value of Q3.
      {"spread", {{"中心点", 5, "Q3", false, 12, 12}}, {{"Q3", 6, ""}}},
      // Face left of round 2 does not close: the closing pointing's 盘左.
      {"归零差", {{"中心点", 2, "Q1", true, 10, 0}}, {{"Q1", 2, ""}}},
  };
  for (const Case& c : cases) {
    testing::BookOptions options;
    options.rounds = 6;
    options.header = "仪器,2\n";
    options.shifts = c.shifts;
    const fieldbook::ReductionOrError r =
        fieldbook::ReduceFieldBook(testing::GeneratedBook(testing::PolygonGeometry(5), options), "b.csv");
    ASSERT_TRUE(r.ok()) << r.error;
    std::string html;
    report::StationReduction(html, *r.reduction, Grade::Order4);
    std::vector<Marked> got = MarkedCells(html);
    // Angles: the column and the row are what is checked.
    for (Marked& m : got) {
      if (m.column != 4) m.text.clear();
    }
    EXPECT_EQ(got.size(), c.marked.size()) << c.what;
    EXPECT_TRUE(got == c.marked) << c.what << ": " << (got.empty() ? "nothing" : got[0].target + " " + std::to_string(got[0].column));
  }
}

}  // namespace
}  // namespace quorvel

// The report and the points against what the window showed for the same
// replies, in the three starting cases; typed names that must stay text; and
// no report where there is nothing whole to report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ctime>
#include <limits>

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
using testing::WorkedExample;

std::string Trimmed(std::string s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// The last echo written to a field (an echo begins with a blank; the notes
// that may follow it, such as "B点为待定点", do not).
std::string LastEcho(const std::vector<std::string>& writes) {
  for (auto it = writes.rbegin(); it != writes.rend(); ++it) {
    if (!it->empty() && it->front() == ' ') return Trimmed(*it);
  }
  return {};
}

// An echo of an angle in ddd.mmss ("57.41460") as the report writes the angle.
std::string EchoAsDms(const std::string& echo) {
  const auto point = echo.find('.');
  return echo.substr(0, point) + "°" + echo.substr(point + 1, 2) + "′" + echo.substr(point + 3, 2) + "." +
         echo.substr(point + 5, 1) + "″";
}

// Every value of the report and every row of the CSV against the window's
// writes for the same computation.
void ExpectShowsWhatTheWindowShowed(const Computation& run) {
  const Results& r = run.results;
  const auto& ui = run.ui;
  ASSERT_TRUE(r.complete) << r.fault;
  const std::string html = ReportHtml(r, std::nullopt, "9.9.9");
  const auto rows = ParseCsv(PointsCsv(r));

  EXPECT_EQ(TextOf(html, "case"), ui.Writes(Text25).back());
  EXPECT_NE(html.find(ui.Writes(Text9).back()), std::string::npos);
  EXPECT_EQ(TextOf(html, "n"), std::to_string(r.n));

  // The starting data as read equal their echoes.
  std::vector<std::pair<const char*, Field>> start{{"xa", Text1},  {"ya", Text2},  {"xb", Text16},
                                                   {"yb", Text22}, {"xc", Text23}, {"yc", Text24}};
  if (r.starting == StartingCase::Azimuth) start.insert(start.end(), {{"ta", Text3}, {"qa", Text4}, {"s1", Text21}});
  for (const auto& [id, field] : start) {
    const std::string read = TextOf(html, std::string(id) + "-read");
    EXPECT_EQ(read.substr(0, read.find("（")), LastEcho(ui.Writes(field))) << id;
  }

  // Triangles: misclosure as shown, observed angles as echoed, adjusted = observed + both corrections.
  const Field echo_fields[3] = {Text6, Text7, Text8};
  for (int i = 1; i <= r.n; ++i) {
    const std::string k = std::to_string(i);
    EXPECT_EQ(TextOf(html, "w-" + k), ui.Writes(Text20)[static_cast<std::size_t>(i - 1)]) << i;
    const TriangleResult& t = r.triangles[static_cast<std::size_t>(i - 1)];
    const double observed[3] = {t.a, t.b, t.c}, second[3] = {t.va, t.vb, t.vc};
    const double adjusted[3] = {t.adjusted_a, t.adjusted_b, t.adjusted_c};
    for (int a = 0; a < 3; ++a) {
      const auto cells = CellsOf(html, "tri-" + k + "-" + "ABC"[a]);
      ASSERT_EQ(cells.size(), 8u);  // angle, station, observed, two corrections, adjusted, r, statistic
      const std::string echo = ui.Writes(echo_fields[a])[static_cast<std::size_t>(2 * i - 1)];
      EXPECT_EQ(cells[2], EchoAsDms(Trimmed(echo))) << "triangle " << i << " angle " << "ABC"[a];
      EXPECT_NEAR(observed[a] * 3600 + t.v1 + second[a], adjusted[a] * 3600, 1e-6);
      const double shown = testing::SecondsOfDms(cells[2]) + std::stod(cells[3]) + std::stod(cells[4]);
      EXPECT_NEAR(shown, testing::SecondsOfDms(cells[5]), 0.05 + 0.005 + 0.005 + 0.005 + 1e-9);
    }
  }

  EXPECT_EQ(TextOf(html, "w1"), ui.Writes(Text10).back());
  EXPECT_EQ(TextOf(html, "w2"), ui.Writes(Text11).back());
  EXPECT_EQ(TextOf(html, "mb"), ui.Writes(Text12).back());
  EXPECT_EQ(TextOf(html, "inv-p"), ui.Writes(Text13).back());
  EXPECT_EQ(TextOf(html, "mlogs"), ui.Writes(Text14).back());
  EXPECT_EQ(TextOf(html, "m"), ui.Writes(Text15).back());

  // Points: the known ones as read, then every listed one as the window
  // showed it but the closing point; the same rows in the CSV.
  std::vector<std::vector<std::string>> expected;
  const auto echo_of = [&](char role, bool x) {
    switch (role) {
      case 'A': return LastEcho(ui.Writes(x ? Text1 : Text2));
      case 'B': return LastEcho(ui.Writes(x ? Text16 : Text22));
      default: return LastEcho(ui.Writes(x ? Text23 : Text24));
    }
  };
  for (const KnownPoint& k : r.known) expected.push_back({k.name, echo_of(k.role, true), echo_of(k.role, false), "已知"});
  const auto& names = ui.Writes(Text17);
  ASSERT_EQ(names.size(), r.points.size());
  for (std::size_t j = 0; j + 1 < names.size(); ++j) {
    ASSERT_EQ(names[j].substr(0, 2), "  ");
    expected.push_back({names[j].substr(2), ui.Writes(Text18)[j], ui.Writes(Text19)[j], "待定"});
  }
  ASSERT_EQ(rows.size(), expected.size() + 1);
  EXPECT_EQ(rows[0].size(), 10u);
  for (std::size_t j = 0; j < expected.size(); ++j) {
    const auto cells = CellsOf(html, "pt-" + std::to_string(j + 1));
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], expected[j][0]);
    EXPECT_EQ(cells[2], expected[j][3]);
    EXPECT_EQ(cells[3], expected[j][1]);
    EXPECT_EQ(cells[4], expected[j][2]);
    ASSERT_EQ(rows[j + 1].size(), 10u);
    for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(rows[j + 1][c].text, expected[j][c]) << "CSV row " << j + 1;
  }
  EXPECT_EQ(TextOf(html, "closing-x"), ui.Writes(Text18).back());
  EXPECT_EQ(TextOf(html, "closing-y"), ui.Writes(Text19).back());
  EXPECT_EQ(html.find("nan"), std::string::npos);
  EXPECT_EQ(html.find("inf"), std::string::npos);
}

constexpr StartingCase kStartingCases[] = {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth};

TEST(Report, TheWorkedExamplesShowWhatTheWindowShowed) {
  for (const StartingCase start : kStartingCases) {
    SCOPED_TRACE("case " + std::to_string(static_cast<int>(start)));
    ExpectShowsWhatTheWindowShowed(Compute(Replies(WorkedExample(start))));
  }
}

TEST(Report, GeneratedNetworksShowWhatTheWindowShowed) {
  for (const StartingCase start : kStartingCases) {
    for (const int n : {3, 4, 12, 40}) {
      NetworkSpec spec;
      spec.start = start;
      spec.n = n;
      spec.seed = static_cast<unsigned>(100 + n);
      spec.noise = 2.5;
      SCOPED_TRACE("case " + std::to_string(static_cast<int>(start)) + ", N = " + std::to_string(n));
      ExpectShowsWhatTheWindowShowed(Compute(Replies(MadeToOrder(spec).entry)));
    }
  }
}

// The outer worked example as the terminal printed it.
TEST(Report, TheOuterWorkedExampleInFigures) {
  const Computation run = Compute(Replies(WorkedExample()));
  const std::string html = ReportHtml(run.results, std::nullopt, "1.0.0");
  const char* w[] = {"2 秒", "1 秒", "6 秒", "0 秒", "1 秒"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(html, "w-" + std::to_string(i + 1)), w[i]);
  EXPECT_EQ(TextOf(html, "w1"), "1.67 秒");
  EXPECT_EQ(TextOf(html, "w2"), "-2.71 单位");
  EXPECT_EQ(TextOf(html, "mb"), "1.47 秒");
  EXPECT_EQ(TextOf(html, "inv-p"), "7.007047");
  EXPECT_EQ(TextOf(html, "mlogs"), "3.89 单位");
  EXPECT_EQ(TextOf(html, "m"), "1/111587");
  EXPECT_EQ(CellsOf(html, "tri-1-A")[2], "57°41′46.0″");
  EXPECT_EQ(CellsOf(html, "tri-3-C")[2], "64°59′59.0″");
  // Each angle at its station: A of triangle 1 at A (P5), B at B, C at the central point P4.
  EXPECT_EQ(CellsOf(html, "tri-1-A")[1], "P5");
  EXPECT_EQ(CellsOf(html, "tri-1-B")[1], "B");
  EXPECT_EQ(CellsOf(html, "tri-1-C")[1], "P4");
  EXPECT_EQ(CellsOf(html, "tri-2-A")[1], "B");
  EXPECT_EQ(CellsOf(html, "tri-5-B")[1], "P5");
  // The triangles are A (P5), B, P4; P1 B P4; …: the first outer side is the
  // known side A-B, dx 100, dy 50: 111.803, azimuth 26°33′54.2″.
  const auto side = CellsOf(html, "side-1");
  ASSERT_EQ(side.size(), 7u);
  EXPECT_EQ(side[1], "P5 — B");
  EXPECT_EQ(side[2], "111.803");
  EXPECT_EQ(side[3], "26°33′54.2″");
  EXPECT_EQ(side[4], "P4 — P5");
  EXPECT_EQ(TextOf(html, "closing-x"), "1000.000");

  // The points as the window listed them, each new one with its precision.
  const std::string csv = PointsCsv(run.results);
  const char* const points[] = {"P5,1000.000,1000.000,已知,", "B,1100.000,1050.000,已知,", "P1,1057.201,1152.313,待定,",
                                "P2,958.194,1174.443,待定,",  "P3,921.112,1062.429,待定,",  "P4,1008.507,1084.644,待定,"};
  std::size_t at = csv.find("\r\n") + 2;
  EXPECT_EQ(csv.substr(0, at), "\xEF\xBB\xBF点名,X,Y,类型,mx,my,mp,E,F,φ\r\n");
  for (const char* row : points) {
    EXPECT_EQ(csv.compare(at, std::strlen(row), row), 0) << csv.substr(at, std::strlen(row));
    at = csv.find("\r\n", at) + 2;
  }
  EXPECT_EQ(at, csv.size());
}

TEST(Report, KnownPointsNotAskedForByNameGoByTheirLetter) {
  const Computation central = Compute(Replies(WorkedExample(StartingCase::CentralSide)));
  const auto rows = ParseCsv(PointsCsv(central.results));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1][0].text, "A");   // the name of A is never asked in the central side case
  EXPECT_EQ(rows[2][0].text, "P5");  // C, named last
  EXPECT_EQ(rows[2][3].text, "已知");
  EXPECT_EQ(rows.size(), 1 + 2 + 4u);  // header, A and C, then P1 .. P4: the closing P5 once only
}

// Names typed by the user, each as it must come out: text in the HTML and the
// plot, text in a spreadsheet, never markup or a formula.
TEST(Report, TypedNamesStayTextInTheReportThePlotAndTheCsv) {
  const std::vector<std::string> names = {
      "<script>alert(1)</script>", "a&b", "\"x\"", "=1+1", "'q'", "+A1", "-3", "@SUM(A1:A2)", "\tT",
      "</svg><b>x</b>", "a,b", "a\"b", "&amp;", "测站一号点", "=HYPERLINK(\"http://x\",\"y\")", "O"};
  // Outer side case: N names, the last two the central point and A.
  NetworkSpec spec;
  spec.n = static_cast<int>(names.size());
  spec.names = names;
  const Computation run = Compute(Replies(MadeToOrder(spec).entry));
  ASSERT_TRUE(run.results.complete) << run.results.fault;
  const std::string html = ReportHtml(run.results, std::nullopt, "<v>");

  std::string lower = html;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(lower.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<b>x"), std::string::npos);
  EXPECT_EQ(html.find("</svg><b>"), std::string::npos);
  EXPECT_EQ(html.find("<v>"), std::string::npos);

  const auto rows = ParseCsv(PointsCsv(run.results));
  // Known A (the last name) and B first, then the listed points but the closing one.
  ASSERT_EQ(rows.size(), 1 + 2 + names.size() - 1);
  const auto read_back = [](const testing::CsvCell& cell) {
    // A guarded cell is quoted and begins with the apostrophe, which a spreadsheet drops.
    return cell.quoted && !cell.text.empty() && cell.text.front() == '\'' ? cell.text.substr(1) : cell.text;
  };
  for (std::size_t j = 0; j + 1 < names.size(); ++j) {
    const std::string& typed = names[j];
    SCOPED_TRACE(typed);
    const auto& cell = rows[3 + j][0];
    EXPECT_EQ(read_back(cell), typed);
    const char first = typed.front();
    const bool formula = first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\'';
    EXPECT_EQ(cell.quoted && cell.text.front() == '\'', formula);
    // In the table and in the plot, as typed.
    const auto point = CellsOf(html, "pt-" + std::to_string(3 + j));
    ASSERT_FALSE(point.empty());
    EXPECT_EQ(point[0], typed == "\tT" ? "\u2409T" : typed);  // a tab shows as its picture ␉
  }
  // Every label of the plot decodes to a typed name (control characters shown as their pictures).
  std::size_t labels = 0;
  for (std::size_t at = html.find("<text class=\"name\""); at != std::string::npos;
       at = html.find("<text class=\"name\"", at + 1)) {
    const std::size_t start = html.find('>', at) + 1;
    std::string inner = html.substr(start, html.find("</text>", start) - start);
    if (inner.rfind("<title>", 0) == 0) inner = inner.substr(7, inner.find("</title>") - 7);
    bool found = false;
    for (const std::string& typed : names) found = found || inner == report::Html(typed);
    for (const KnownPoint& k : run.results.known) found = found || inner == report::Html(k.name);
    EXPECT_TRUE(found) << inner;
    ++labels;
  }
  EXPECT_EQ(labels, names.size() + 1u);  // the N outer points (B among them) and the central point
}

TEST(Report, IsOneSelfContainedUtf8FileThatFetchesAndRunsNothing) {
  const Computation run = Compute(Replies(MadeToOrder({.start = StartingCase::Azimuth, .n = 6}).entry));
  const std::string html = ReportHtml(run.results, Grade::Order4, "1.0.0");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(report::ValidUtf8(html), html);
  for (const char* fetches : {"<script", "<link", "<img", "<iframe", "<object", "src=", "href=", "url(", "@import",
                              "http:", "https:", "javascript:"}) {
    EXPECT_EQ(html.find(fetches), std::string::npos) << fetches;
  }
  EXPECT_NE(html.find("<svg class=\"plot\""), std::string::npos);
  EXPECT_NE(html.find("@media print"), std::string::npos);
  // In the order the issue asks for.
  const std::size_t order[] = {html.find("<header>"),           html.find("id=\"start-data\""),
                               html.find("id=\"triangles\""),   html.find("id=\"figures\""),
                               html.find("id=\"points\""),      html.find("id=\"precision\""),
                               html.find("id=\"plot\""),        html.find("id=\"tolerance\""),
                               html.find("id=\"blunders\"")};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    ASSERT_NE(order[i], std::string::npos) << i;
    if (i > 0) {
      EXPECT_LT(order[i - 1], order[i]) << i;
    }
  }
}

TEST(Report, TheChosenGradeLeadsAndTheVerdictSpeaksOfIt) {
  const Computation run = Compute(Replies(MadeToOrder({.start = StartingCase::CentralSide, .n = 9}).entry));
  for (const Grade grade : kGrades) {
    const std::string name(NameOf(grade));
    const std::string html = ReportHtml(run.results, grade, "1");
    const auto column = [&](Grade g) { return "grade-" + std::to_string(static_cast<int>(g)); };
    EXPECT_EQ(TextOf(html, column(grade)).rfind(name + "（所选）", 0), 0u);
    const std::size_t chosen = html.find("id=\"" + column(grade) + "\"");
    for (const Grade other : kGrades) {
      if (other != grade) {
        EXPECT_LT(chosen, html.find("id=\"" + column(other) + "\"")) << NameOf(other);
      }
    }
    EXPECT_EQ(TextOf(html, "verdict").rfind("检核结论：按" + name + "检核：", 0), 0u)
        << TextOf(html, "verdict");
  }
  const std::string html = ReportHtml(run.results, std::nullopt, "1");
  EXPECT_EQ(html.find("（所选）"), std::string::npos);
}

// Zone names of the POSIX time zone database, which Windows' C library does
// not read; under Emscripten the zone is the JavaScript engine's, fixed when
// it starts.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
TEST(Report, TheDateIsWhenTheComputationBeganInLocalTime) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  Computation run = Compute(Replies(MadeToOrder({.start = StartingCase::OuterSide, .n = 5}).entry));
  run.results.started = 1765540800 + 3 * 3600 + 4 * 60 + 5;  // 2025-12-12 15:04:05 UTC
  const std::string html = ReportHtml(run.results, std::nullopt, "1");
  EXPECT_EQ(TextOf(html, "started"), "2025-12-12 15:04:05");
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  EXPECT_EQ(TextOf(ReportHtml(run.results, std::nullopt, "1"), "started"), "2025-12-12 23:04:05");
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}
#endif

// A computation stopped by a fault has no report and no points; neither has a
// record holding a value that is not finite.
TEST(Report, NothingWholeNothingReported) {
  auto replies = Replies(MadeToOrder({.start = StartingCase::OuterSide, .n = 5}).entry);
  for (const std::size_t stop : {std::size_t{0}, std::size_t{3}, std::size_t{24}}) {
    auto broken = replies;
    broken[stop] = "x";
    const Computation run = Compute(broken);
    ASSERT_FALSE(run.results.complete) << stop;
    EXPECT_THROW(ReportHtml(run.results, std::nullopt, "1"), std::invalid_argument) << stop;
    EXPECT_THROW(PointsCsv(run.results), std::invalid_argument) << stop;
  }

  const Computation good = Compute(replies);
  ASSERT_TRUE(good.results.complete);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<std::pair<const char*, std::function<void(Results&)>>> spoil = {
      {"a second-stage correction", [&](Results& r) { r.triangles[2].va = nan; }},
      {"an adjusted angle", [&](Results& r) { r.triangles[0].adjusted_c = inf; }},
      {"a pole coefficient", [&](Results& r) { r.triangles[4].delta_b = -inf; }},
      {"mb", [&](Results& r) { r.mb = nan; }},
      {"m", [&](Results& r) { r.m = inf; }},
      {"a listed point", [&](Results& r) { r.points[1].y = nan; }},
      {"a known point", [&](Results& r) { r.known[1].x = inf; }},
      {"the record's shape", [&](Results& r) { r.points.pop_back(); }},
      {"the triangles", [&](Results& r) { r.triangles.pop_back(); }},
  };
  for (const auto& [what, change] : spoil) {
    Results r = good.results;
    change(r);
    EXPECT_THROW(ReportHtml(r, std::nullopt, "1"), std::invalid_argument) << what;
    EXPECT_THROW(PointsCsv(r), std::invalid_argument) << what;
  }
  try {
    Results r = good.results;
    r.triangles[2].va = nan;
    ReportHtml(r, std::nullopt, "1");
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("三角形 3 的角 A 的第二次改正数"), std::string::npos) << e.what();
  }
}

// The plot: every point named, every triangle numbered, the starting side
// drawn apart, north arrow and scale bar, the error ellipses; within the page
// for 3 and for 40 triangles, long names and coordinates in the millions.
TEST(Report, ThePlotNamesEveryPointAndStaysOnThePage) {
  const auto count = [](const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  for (const StartingCase start : kStartingCases) {
    for (const int n : {3, 40}) {
      for (const bool long_names : {false, true}) {
        NetworkSpec spec;
        spec.start = start;
        spec.n = n;
        if (long_names) {
          const int count_names = start == StartingCase::Azimuth ? n + 1 : n;
          for (int j = 0; j < count_names; ++j) spec.names.push_back("控制点第" + std::to_string(j) + "号（北山顶）Station");
        }
        const Computation run = Compute(Replies(MadeToOrder(spec).entry));
        ASSERT_TRUE(run.results.complete);
        const std::string html = ReportHtml(run.results, std::nullopt, "1");
        const std::size_t begin = html.find("<svg");
        const std::string svg = html.substr(begin, html.find("</svg>") - begin);
        SCOPED_TRACE(std::to_string(static_cast<int>(start)) + " " + std::to_string(n) + (long_names ? " long" : ""));
        EXPECT_EQ(count(svg, "<text class=\"name\""), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(count(svg, "<text class=\"number"), static_cast<std::size_t>(n));
        EXPECT_EQ(count(svg, "<line class=\"side\""), static_cast<std::size_t>(2 * n));
        EXPECT_EQ(count(svg, "<line class=\"start\""), 2u);  // the side, and its legend
        EXPECT_EQ(count(svg, "class=\"azimuth\"") > 0, start == StartingCase::Azimuth);
        EXPECT_NE(svg.find(">北</text>"), std::string::npos);
        EXPECT_EQ(count(svg, "class=\"bar-"), 5u);  // the scale bar's four, and the ellipses' bar
        // An ellipse at every new point but Q1 of the azimuth case, which its
        // starting data fix; one more in the legend, with the magnification.
        EXPECT_EQ(count(svg, "<ellipse class=\"ellipse"), static_cast<std::size_t>(n));
        EXPECT_EQ(count(svg, "<ellipse class=\"ellipse weakest\""), 1u);
        EXPECT_NE(svg.find(">误差椭圆放大 "), std::string::npos);
        EXPECT_EQ(count(svg, "class=\"known\""), start == StartingCase::Azimuth ? 2u : 3u);  // symbols and legend
        // The drawing is made for a 180 mm column: it keeps about that width.
        const std::size_t vb = svg.find("viewBox=\"") + 9;
        double x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(std::sscanf(svg.c_str() + vb, "%lf %lf %lf %lf", &x, &y, &w, &h), 4);
        EXPECT_GE(w, 170);
        EXPECT_LE(w, 200);
        EXPECT_LE(h, 240);
        EXPECT_GT(h, 40);
      }
    }
  }
}

}  // namespace
}  // namespace quorvel

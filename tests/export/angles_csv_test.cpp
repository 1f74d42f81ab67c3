// The angles as CSV: one row per angle in the order observed, its figures as
// the analysis and the report give them, station names kept text; nothing
// from a computation that did not complete.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <stdexcept>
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

// Counts every place `what` starts, overlapping ones included, because each search resumes one
// byte past the last hit; with "\r\n" it counts line ends.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Five triangles give 15 angles, so 16 lines with the header; 16 "\r\n" and 16 "\n" together prove
// no line ends in a bare LF.
TEST(AnglesCsv, OneRowPerAngleInTheOrderObservedWithItsFigures) {
  const Computation run = Compute(Replies(testing::WorkedExample()));
  const Results& r = run.results;
  const std::string csv = AnglesCsv(r, std::nullopt);
  // rfind at position 0 is a prefix test: the file must begin with the UTF-8 byte-order mark, then
  // this header row.
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF三角形,角,测站,观测值,改正数,平差值,r,检验量,MDB,估计粗差\r\n", 0), 0u);
  EXPECT_EQ(Count(csv, "\r\n"), 16u);
  EXPECT_EQ(Count(csv, "\n"), 16u);  // CRLF only
  const auto rows = ParseCsv(csv);
  ASSERT_EQ(rows.size(), 16u);
  const Analysis a = Analyse(r, std::nullopt);
  const std::string html = ReportHtml(r, std::nullopt, "1");
  const auto typed = testing::FiveTriangles();
  // dotted is d.mmss with six decimals (seconds to the hundredth), two is two decimals that may be
  // negative, three has three decimals, and four is one digit with four decimals.
  const std::regex dotted(R"(\d{1,3}\.\d{6})"), two(R"(-?\d+\.\d{2})"), three(R"(\d+\.\d{3})"), four(R"(\d\.\d{4})");
  for (std::size_t j = 0; j < 15; ++j) {
    const auto& row = rows[j + 1];
    ASSERT_EQ(row.size(), 10u);
    // Rows run triangle by triangle, A, B, C: for example j = 7 gives triangle index 2 (the third)
    // and letter "ABC"[1] = 'B'.
    const std::size_t i = j / 3;
    const char letter = "ABC"[j % 3];
    EXPECT_EQ(row[0].text, std::to_string(i + 1));
    EXPECT_EQ(row[1].text, std::string(1, letter));
    // Cell 1 of the report's row for this triangle and angle holds the station name.
    EXPECT_EQ(row[2].text, CellsOf(html, "tri-" + std::to_string(i + 1) + "-" + letter)[1]);  // the station
    const auto& angles = typed[i];
    const std::string& as_typed = (letter == 'A' ? angles.a : letter == 'B' ? angles.b : angles.c).typed();
    // A typed reply such as "57.4146" carries seconds only, so the observed column shows it as
    // "57.414600".
    EXPECT_EQ(row[3].text, as_typed + "00");  // typed to the second: two more digits
    for (const std::size_t c : {3u, 5u}) EXPECT_TRUE(std::regex_match(row[c].text, dotted)) << row[c].text;
    for (const std::size_t c : {4u, 8u, 9u}) EXPECT_TRUE(std::regex_match(row[c].text, two)) << row[c].text;
    EXPECT_TRUE(std::regex_match(row[6].text, four)) << row[6].text;
    EXPECT_TRUE(std::regex_match(row[7].text, three)) << row[7].text;
    // The analysis lists its angles in the same observed order as the rows, so index j matches row
    // j + 1.
    const AngleStatistics& x = a.angles[j];
    EXPECT_EQ(row[4].text, report::Fixed(x.v, 2, ""));
    EXPECT_EQ(row[6].text, report::Fixed(x.r, 4, ""));
    EXPECT_EQ(row[7].text, report::Fixed(x.statistic, 3, ""));
    EXPECT_EQ(row[8].text, report::Fixed(x.mdb, 2, ""));
    EXPECT_EQ(row[9].text, report::Fixed(x.blunder, 2, ""));
    // observed + correction = adjusted, to the rounding of the three texts.
    const auto seconds = [](const std::string& dotted_text) {
      // For "57.414567" this gives 57·3600 + 41·60 + 45.67 seconds.
      const std::size_t point = dotted_text.find('.');
      return std::stod(dotted_text.substr(0, point)) * 3600 + std::stod(dotted_text.substr(point + 1, 2)) * 60 +
             std::stod(dotted_text.substr(point + 3, 2) + "." + dotted_text.substr(point + 5));
    };
    // Each of the three texts is rounded to 0.005″, so their sum may be off by up to 0.015″;
    // 0.0151 admits exactly that.
    EXPECT_NEAR(seconds(row[3].text) + std::stod(row[4].text), seconds(row[5].text), 0.0151);
  }
  // Triangle 1's angles, as typed and adjusted (57°41′46.0″ + 0.34″ - 0.67″ … to the hundredth).
  EXPECT_EQ(rows[1][5].text, report::DmsDotted(r.triangles[0].adjusted_a, 2, ""));
  // 57.696019127° is 57°41′45.669″; to the hundredth, 45.67 gives "57.414567". The last case
  // rounds up to 60″, which carries into the degree.
  EXPECT_EQ(report::DmsDotted(57.696019127, 2, ""), "57.414567");
  EXPECT_EQ(report::DmsDotted(-0.5, 2, ""), "-0.300000");
  EXPECT_EQ(report::DmsDotted(59.99999999, 2, ""), "60.000000");

  // With a grade the statistic is w against its mβ.
  const auto graded = ParseCsv(AnglesCsv(r, Grade::Order2));
  // The graded file's statistic and MDB match an analysis given 1.0, which is the value Order2
  // must stand for here.
  const Analysis w = Analyse(r, 1.0);
  for (std::size_t j = 0; j < 15; ++j) {
    EXPECT_EQ(graded[j + 1][7].text, report::Fixed(w.angles[j].statistic, 3, ""));
    EXPECT_EQ(graded[j + 1][8].text, report::Fixed(w.angles[j].mdb, 2, ""));
  }
}

// Station names are guarded as the points' names are: text, never a formula.
TEST(AnglesCsv, StationNamesStayTextInASpreadsheet) {
  // Each name starts with a character a spreadsheet reads as a formula, or holds a comma or quote;
  // "O" needs no guard. Seven names make 21 angle rows.
  const std::vector<std::string> names = {"=1+1", "+A1", "-3", "@SUM(A1:A2)", "a,b", "'q'", "O"};
  NetworkSpec wanted;
  wanted.n = static_cast<int>(names.size());
  wanted.names = names;
  const Computation run = Compute(Replies(MadeToOrder(wanted).entry));
  ASSERT_TRUE(run.results.complete) << run.results.fault;
  const std::string csv = AnglesCsv(run.results, std::nullopt);
  const auto rows = ParseCsv(csv);
  ASSERT_EQ(rows.size(), 1 + 3 * names.size());
  for (std::size_t j = 1; j < rows.size(); ++j) {
    const auto& station = rows[j][2];
    // A guarded cell is quoted and starts with an apostrophe. Stripping it leaves the name, whose
    // first character decides whether a guard was due; "'q'" itself starts with one.
    const std::string shown = station.quoted && station.text.front() == '\'' ? station.text.substr(1) : station.text;
    const char first = shown.empty() ? ' ' : shown.front();
    const bool formula = first == '=' || first == '+' || first == '-' || first == '@' || first == '\'';
    EXPECT_EQ(station.quoted && station.text.front() == '\'', formula) << station.text;
  }
  EXPECT_NE(csv.find(",\"'=1+1\","), std::string::npos) << "the name =1+1 as a station, guarded";
}


TEST(AnglesCsv, NothingWholeNoAnglesCsv) {
  // One reply replaced by "x" leaves the computation incomplete, as asserted; AnglesCsv then
  // throws rather than writing a partial table.
  auto replies = Replies(MadeToOrder({.start = StartingCase::OuterSide, .n = 5}).entry);
  replies[24] = "x";
  const Computation run = Compute(replies);
  ASSERT_FALSE(run.results.complete);
  EXPECT_THROW(AnglesCsv(run.results, std::nullopt), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel

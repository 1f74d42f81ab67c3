// quorvel-console --fieldbook BOOK, end to end through the program: the
// transcript of a book with nothing on standard input is the transcript of
// the same computation typed; what the book lacks is read from standard
// input; exceeded station checks on standard error, one line each; a bad
// book ends with status 2 before anything is computed or written; and it
// combines with --record, --report and --grade.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fieldbook/fieldbook.h"
#include "session/book_answers.h"
#include "record/replies_file.h"
#include "support/books.h"
#include "support/console_runner.h"
#include "support/files.h"

namespace quorvel {
namespace {

using testing::ConsoleRun;
using testing::RunConsole;
using testing::TempFolder;

const std::string kStarting = "Xa,6000\nYa,5000\nXb,5611.735\nYb,5972.783\nXc,0\nYc,0\n";

std::string Book(const std::string& header, int rounds = 2) {
  testing::BookOptions options;
  options.header = header;
  options.rounds = rounds;
  return testing::GeneratedBook(testing::PolygonGeometry(5), options);
}

// The replies the book gives, typed.
std::vector<std::string> Typed(const std::string& book) {
  const fieldbook::ReductionOrError reduced = fieldbook::ReduceFieldBook(book, "book.csv");
  EXPECT_TRUE(reduced.ok()) << reduced.error;
  std::vector<std::string> replies;
  if (!reduced.ok()) return replies;
  for (const RecordedReply& r : BookReplies(*reduced.reduction)) replies.push_back(r.reply);
  return replies;
}

TEST(ConsoleFieldBook, TheTranscriptIsTheTypedComputations) {
  TempFolder folder;
  const std::string book = Book("仪器,2\n等级,一级\n起算点,Q1\n" + kStarting);
  testing::WriteBytes(folder / "手簿.csv", book);
  const ConsoleRun typed = RunConsole(testing::ComputeOnce(Typed(book)));
  ASSERT_EQ(typed.status, 0);
  const ConsoleRun from_book = RunConsole("", {"--fieldbook", (folder / "手簿.csv").string()});
  EXPECT_EQ(from_book.status, 0);
  EXPECT_EQ(from_book.err, "");  // a clean book says nothing there
  EXPECT_EQ(testing::FirstDifference(from_book.out, typed.out), "");
  EXPECT_NE(from_book.out.find("Text15 = 1/"), std::string::npos);
}

TEST(ConsoleFieldBook, WhatTheBookLacksIsReadFromStandardInput) {
  TempFolder folder;
  const std::string book = Book("Xb,5611.735\nYb,5972.783\nXc,0\nYc,0\n");
  testing::WriteBytes(folder / "b.csv", book);
  const ConsoleRun run = RunConsole("6000\n\n5000\n\n", {"--fieldbook", (folder / "b.csv").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Text15 = 1/"), std::string::npos) << run.out;
  std::vector<std::string> typed = Typed("Xa,6000\nYa,5000\n" + book);
  EXPECT_EQ(testing::FirstDifference(run.out, RunConsole(testing::ComputeOnce(typed)).out), "");
}

TEST(ConsoleFieldBook, TheNamesFollowTheStartingCaseTypedNotTheOneTheBookGuessed) {
  // The book gives no B: the names were put in the order of a case without
  // B, and B typed at run time then listed every point under its
  // neighbour's name (A's coordinates under the centre's). The names follow
  // the case the computation takes: as the complete book's.
  TempFolder folder;
  const std::string lacking = Book("Xa,6000\nYa,5000\nXc,0\nYc,0\n");
  testing::WriteBytes(folder / "b.csv", lacking);
  testing::WriteBytes(folder / "whole.csv", Book("Xa,6000\nYa,5000\nXb,5611.735\nYb,5972.783\nXc,0\nYc,0\n"));
  const ConsoleRun typed = RunConsole("5611.735\n\n5972.783\n\n", {"--fieldbook", (folder / "b.csv").string(),
                                                                   "--csv", (folder / "b-points.csv").string()});
  const ConsoleRun whole = RunConsole("", {"--fieldbook", (folder / "whole.csv").string(), "--csv",
                                           (folder / "whole-points.csv").string()});
  ASSERT_EQ(typed.status, 0);
  ASSERT_EQ(whole.status, 0);
  const std::string points = testing::ReadBytes(folder / "whole-points.csv");
  EXPECT_NE(points.find("\r\nQ1,6000.000,5000.000,已知"), std::string::npos) << points;
  EXPECT_EQ(testing::ReadBytes(folder / "b-points.csv"), points);
}

TEST(ConsoleFieldBook, ExceededChecksOneLineEachOnStandardError) {
  TempFolder folder;
  testing::WriteBytes(folder / "b.csv", Book("仪器,2\n" + kStarting, 1));
  // 一级 asks two rounds of a 2″ instrument: each of the six stations has one.
  const ConsoleRun run = RunConsole("", {"--fieldbook", (folder / "b.csv").string(), "--grade", "一级"});
  EXPECT_EQ(run.status, 0);
  const auto lines = testing::SplitLines(run.err);
  // The book names no 起算点: the point taken is said first, then the checks,
  // then the plan, a line per station.
  ASSERT_EQ(lines.size(), 13u) << run.err;
  EXPECT_EQ(lines[0], "手簿未给起算点：取 Q1 为起算点 A");
  EXPECT_EQ(lines[1], "测站 中心点 只有 1 个测回，少于规定（一级 2″级仪器 应测 2 个测回）");
  EXPECT_EQ(lines[7], "测站 中心点 的重测：补测 1 个测回");
  EXPECT_NE(run.out.find("Text15 = 1/"), std::string::npos);  // the surveyor decides: computed
  // Without a grade, the loosest grade is told: 二级 asks one round.
  EXPECT_EQ(RunConsole("", {"--fieldbook", (folder / "b.csv").string()}).err, "手簿未给起算点：取 Q1 为起算点 A\n");
}

TEST(ConsoleFieldBook, ABadBookEndsWithStatus2AndWritesNothing) {
  TempFolder folder;
  std::string book = Book(kStarting);
  const std::size_t at = book.find("Q3,");
  book.replace(at, 3, "Q3,x,");
  testing::WriteBytes(folder / "b.csv", book);
  const std::size_t line = static_cast<std::size_t>(std::count(book.begin(), book.begin() + static_cast<long>(at), '\n')) + 1;
  const ConsoleRun run = RunConsole("", {"--fieldbook", (folder / "b.csv").string(), "--report",
                                         (folder / "r.html").string(), "--record", (folder / "r.replies").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, (folder / "b.csv").string() + ":" + std::to_string(line) + ": 观测行应有 5 项（测站,测回,目标,盘左,盘右），这一行有 6 项\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "r.html"));
  EXPECT_FALSE(std::filesystem::exists(folder / "r.replies"));
  // Not there at all.
  EXPECT_EQ(RunConsole("", {"--fieldbook", (folder / "none.csv").string()}).status, 2);
}

TEST(ConsoleFieldBook, WithRecordAndReport) {
  TempFolder folder;
  const std::string book = Book("仪器,2\n" + kStarting);
  testing::WriteBytes(folder / "b.csv", book);
  const ConsoleRun run =
      RunConsole("", {"--fieldbook", (folder / "b.csv").string(), "--record", (folder / "r.replies").string(),
                      "--report", (folder / "r.html").string(), "--grade", "二级"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The record holds the computation as typed replies: replayed, the same transcript.
  const RepliesOrError recorded = ReadRepliesFile(folder / "r.replies");
  ASSERT_TRUE(recorded.ok()) << recorded.error;
  std::vector<std::string> replies;
  for (const RecordedReply& r : recorded.replies) replies.push_back(r.reply);
  EXPECT_EQ(replies, Typed(book));
  const ConsoleRun replayed = RunConsole("", {"--replies", (folder / "r.replies").string()});
  EXPECT_EQ(testing::FirstDifference(replayed.out, run.out), "");
  const std::string html = testing::ReadBytes(folder / "r.html");
  EXPECT_NE(html.find("<h2>测站平差</h2>"), std::string::npos);
  EXPECT_NE(html.find("观测手簿符合二级（2″级仪器）的测站限差。"), std::string::npos);
  EXPECT_EQ(RunConsole("", {"--fieldbook", "a.csv", "--replies", "b.replies"}).status, 2);
}


// The grade the book names judges the network too where none is chosen; a
// grade chosen is the grade.
TEST(ConsoleFieldBook, TheBooksGradeIsTheReportsWhereNoneIsChosen) {
  TempFolder folder;
  testing::WriteBytes(folder / "b.csv", Book("仪器,2\n等级,一级\n" + kStarting));
  const struct {
    std::vector<std::string> grade;
    const char* says;
  } cases[] = {{{}, "按一级检核："}, {{"--grade", "二级"}, "按二级检核："}};
  for (const auto& c : cases) {
    std::vector<std::string> args{"--fieldbook", (folder / "b.csv").string(), "--report", (folder / "r.html").string()};
    args.insert(args.end(), c.grade.begin(), c.grade.end());
    const ConsoleRun run = RunConsole("", args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = testing::ReadBytes(folder / "r.html");
    EXPECT_NE(html.find(c.says), std::string::npos) << c.says;
    EXPECT_EQ(html.find("未选检核等级"), std::string::npos);
  }
}

// The text of the report's conclusion, its tags dropped.
std::string ConclusionOf(const std::string& html) {
  const std::size_t from = html.find("<section id=\"conclusion\">");
  const std::size_t to = html.find("</section>", from);
  if (from == std::string::npos || to == std::string::npos) return {};
  std::string text;
  bool tag = false;
  for (std::size_t k = from; k < to; ++k) {
    if (html[k] == '<') tag = true;
    if (!tag) text += html[k];
    if (html[k] == '>') tag = false;
  }
  return text;
}

// The plan of each rule is one line on standard error, after the
// exceedances, and the same words in the report's conclusion, which then
// says 不合格.
TEST(ConsoleFieldBook, ThePlanIsTheSameWordsOnStandardErrorAndInTheConclusion) {
  using Shift = testing::BookOptions::Shift;
  auto closure = [](int round) { return Shift{"中心点", round, "Q1", true, 10, 0}; };
  struct Case {
    const char* grade;
    int rounds;
    std::vector<Shift> shifts;
    const char* plan;  // the central station's line
  } const cases[] = {
      {"四等", 6, {{"中心点", 3, "Q4", false, 10, -10}}, "测站 中心点 的重测：重测第 3 测回的方向 Q4（联测零方向 Q1）"},
      {"四等", 6, {{"中心点", 5, "Q3", false, 12, 12}}, "测站 中心点 的重测：重测第 5 测回的方向 Q3（联测零方向 Q1）"},
      {"四等", 6, {closure(2)}, "测站 中心点 的重测：重测第 2 测回"},
      {"四等", 6, {{"中心点", 4, "Q1", false, 10, -10}, {"中心点", 4, "Q1", true, 10, -10}},
       "测站 中心点 的重测：重测第 4 测回"},
      // Two of the five directions: more than a third.
      {"四等", 6, {{"中心点", 2, "Q3", false, 12, 12}, {"中心点", 2, "Q4", false, 12, 12}},
       "测站 中心点 的重测：重测第 2 测回"},
      {"四等", 6, {closure(1), closure(3), closure(5)}, "测站 中心点 的重测：重测该测站（全部 6 个测回）"},
      {"四等", 2, {}, "测站 中心点 的重测：补测 4 个测回"},
      {"二等", 2, {}, "全部测站的重测：用 1″级仪器，每站 12 个测回"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    testing::BookOptions options;
    options.rounds = c.rounds;
    options.header = "仪器,2\n起算点,Q1\n" + kStarting;
    options.shifts = c.shifts;
    testing::WriteBytes(folder / "b.csv", testing::GeneratedBook(testing::PolygonGeometry(5), options));
    const ConsoleRun run = RunConsole(
        "", {"--fieldbook", (folder / "b.csv").string(), "--grade", c.grade, "--report", (folder / "r.html").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = testing::SplitLines(run.err);
    const auto first_plan = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("的重测：") != std::string::npos;
    });
    ASSERT_NE(first_plan, lines.end()) << run.err;
    EXPECT_EQ(*first_plan, c.plan);
    // The exceedances first, each with its figures and no advice of its own.
    ASSERT_NE(first_plan, lines.begin());
    for (auto line = lines.begin(); line != first_plan; ++line) EXPECT_TRUE(line->ends_with("）")) << *line;
    const std::string conclusion = ConclusionOf(testing::ReadBytes(folder / "r.html"));
    EXPECT_EQ(conclusion.find("结论按" + std::string(c.grade) + "检核：不合格。"), 0u) << conclusion;
    EXPECT_EQ(conclusion.find("合格。但"), std::string::npos) << conclusion;
    for (auto line = first_plan; line != lines.end(); ++line)
      EXPECT_NE(conclusion.find(*line + "。"), std::string::npos) << *line << "\n" << conclusion;
  }
}

// One verdict: the grade judged is the one chosen, and the conclusion says
// when the book names another; without any grade the highest grade met is
// one the stations meet too; 无需重测 only where everything passes.
TEST(ConsoleFieldBook, OneVerdictOverTheGrades) {
  TempFolder folder;
  const auto conclusion = [&](const std::string& header, std::vector<std::string> grade,
                              std::vector<testing::BookOptions::Shift> shifts = {}) {
    testing::BookOptions options;
    options.header = "仪器,2\n起算点,Q1\n" + header + kStarting;
    options.shifts = std::move(shifts);
    testing::WriteBytes(folder / "b.csv", testing::GeneratedBook(testing::PolygonGeometry(5), options));
    std::vector<std::string> args{"--fieldbook", (folder / "b.csv").string(), "--report", (folder / "r.html").string()};
    args.insert(args.end(), grade.begin(), grade.end());
    const ConsoleRun run = RunConsole("", args);
    EXPECT_EQ(run.status, 0) << run.err;
    return ConclusionOf(testing::ReadBytes(folder / "r.html"));
  };
  // Two rounds of a 2″ instrument: 一级 is met, 四等 asks six rounds.
  const std::string book_grade = conclusion("等级,一级\n", {});
  EXPECT_EQ(book_grade.find("结论按一级检核：合格。"), 0u) << book_grade;
  EXPECT_NE(book_grade.find("无需重测"), std::string::npos) << book_grade;
  const std::string four = conclusion("等级,一级\n", {"--grade", "四等"});
  EXPECT_EQ(four.find("结论按四等检核：不合格。手簿注明的等级为一级，本报告按所选的四等检核。"), 0u) << four;
  EXPECT_NE(four.find("补测 4 个测回"), std::string::npos) << four;
  EXPECT_EQ(four.find("无需重测"), std::string::npos) << four;
  const std::string two = conclusion("", {"--grade", "二等"});
  EXPECT_NE(two.find("二等 不能用 2″级仪器观测"), std::string::npos) << two;
  EXPECT_NE(two.find("用 1″级仪器"), std::string::npos) << two;
  // Without a grade: not 二等, which the network's figures alone would meet.
  const std::string none = conclusion("", {});
  EXPECT_EQ(none.find("结论未选检核等级：本网满足的最高等级为一级，按一级合格。"), 0u) << none;
  // A 2C of 30″ fails every grade's station limit: no grade is claimed.
  const std::string failing = conclusion("", {}, {{"中心点", 1, "Q3", false, 15, -15}});
  EXPECT_EQ(failing.find("结论未选检核等级：本网不满足任何等级，按二级也不合格。测站检核不合格，重测计划见下。"), 0u)
      << failing;
  EXPECT_NE(failing.find("测站 中心点 的重测：重测第 1 测回的方向 Q3（联测零方向 Q1）。"), std::string::npos) << failing;
}

// An instrument's GSI file takes a book's place as it is: the example's
// polygon written as GSI-16 in DDDMMSSs gives the transcript of the same
// observations written as a text book, the starting data neither holds read
// from standard input; as GSI-8 in gon it computes too; a bad one ends with
// status 2, its line named.
TEST(ConsoleFieldBook, AnInstrumentsGsiFileIsABook) {
  TempFolder folder;
  std::string csv = testing::ReadBytes(std::filesystem::path(QUORVEL_EXAMPLES) / u8"中心多边形-手簿.csv");
  csv.erase(0, csv.find("测站,测回"));  // the observations alone, as the instrument's file holds them
  for (std::size_t at; (at = csv.find("中心点")) != std::string::npos;) csv.replace(at, std::string("中心点").size(), "ZX");
  testing::WriteBytes(folder / "p.csv", csv);
  const std::string typed = "5012.345\n\n6021.118\n\n4410.870\n\n6968.412\n\n0\n\n0\n\n";
  const ConsoleRun from_csv = RunConsole(typed, {"--fieldbook", (folder / "p.csv").string()});
  ASSERT_EQ(from_csv.status, 0) << from_csv.err;
  ASSERT_NE(from_csv.out.find("Text15 = 1/"), std::string::npos) << from_csv.out;
  const std::filesystem::path here = QUORVEL_FIELDBOOK_TESTS;
  const ConsoleRun dms = RunConsole(typed, {"--fieldbook", (here / "polygon-gsi16-dms.gsi").string()});
  EXPECT_EQ(dms.status, 0) << dms.err;
  EXPECT_EQ(testing::FirstDifference(dms.out, from_csv.out), "");
  const ConsoleRun gon = RunConsole(typed, {"--fieldbook", (here / "polygon-gsi8-gon.gsi").string()});
  EXPECT_EQ(gon.status, 0) << gon.err;
  EXPECT_NE(gon.out.find("Text15 = 1/"), std::string::npos) << gon.out;

  testing::WriteBytes(folder / "bad.gsi", "410001+00000002 42....+0000000O\n110002+0000000A 21.325+00000000 22.324+09000000\n");
  const ConsoleRun bad = RunConsole("", {"--fieldbook", (folder / "bad.gsi").string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, (folder / "bad.gsi").string() + ":2: 水平角的单位是密位（mil，单位代码 5），不读密位的角度\n");
}

// A computation from the book that stops (a value the book lacks with
// standard input ended, or a fault) is a failure: the transcript shows it
// as a typed one would, the program ends with status 2, and no result file
// is written.
TEST(ConsoleFieldBook, AComputationThatStopsEndsWithStatus2AndWritesNothing) {
  TempFolder folder;
  testing::WriteBytes(folder / "whole.csv", Book(kStarting));
  testing::WriteBytes(folder / "lacking.csv", Book("Xb,5611.735\nYb,5972.783\nXc,0\nYc,0\n"));
  const struct {
    const char* what;
    std::string book;
    std::string input;
    std::vector<std::string> set;
    std::string stopped;  // the transcript's last line
  } cases[] = {
      {"nothing typed", "lacking.csv", "", {}, "! 计算中止：起始点 A 的纵座标 Xa 没有输入数值（空白的输入或取消）。"},
      {"input ended before Ya", "lacking.csv", "6000\n\n", {}, "! 计算中止：起始点 A 的横座标 Ya 没有输入数值（空白的输入或取消）。"},
      {"B on A: a fault", "whole.csv", "", {"--set", "Xb=6000", "--set", "Yb=5000"},
       "! 计算中止：除数为零（两个已知点的座标相同或相距太近，边长为零）。"},
  };
  const std::vector<std::string> outputs{"r.html", "p.csv", "a.csv", "n.dxf", "n.dat"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"--fieldbook", (folder / c.book).string(), "--report", (folder / "r.html").string(),
                                  "--csv", (folder / "p.csv").string(), "--angles", (folder / "a.csv").string(),
                                  "--dxf", (folder / "n.dxf").string(), "--dat", (folder / "n.dat").string()};
    args.insert(args.end(), c.set.begin(), c.set.end());
    const ConsoleRun run = RunConsole(c.input, args);
    EXPECT_EQ(run.status, 2);
    const auto lines = testing::SplitLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.stopped) << run.out;
    for (const std::string& file : outputs) EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
  }
  // What the book lacks, typed: the same book computes, writes, and ends with 0.
  const ConsoleRun typed = RunConsole("6000\n\n5000\n\n", {"--fieldbook", (folder / "lacking.csv").string(), "--report",
                                                           (folder / "r.html").string()});
  EXPECT_EQ(typed.status, 0) << typed.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "r.html"));
}

// --set NAME=VALUE with a book: the header value the book lacks, or one
// that replaces the book's own; the run is the run of the book whose header
// says so.
TEST(ConsoleFieldBook, SetGivesTheBooksHeaderValues) {
  TempFolder folder;
  const std::filesystem::path gsi = std::filesystem::path(QUORVEL_FIELDBOOK_TESTS) / "polygon-gsi16-dms.gsi";
  const struct {
    const char* what;
    std::string book;  // the book run with --set
    std::vector<std::string> set;
    std::string as_if;  // the book that says so itself
    std::string typed;  // standard input of the run of as_if
  } cases[] = {
      {"a GSI file's starting data", "", {"Xa=5012.345", "Ya=6021.118", "Xb=4410.870", "Yb=6968.412", "Xc=0", "Yc=0"},
       "", "5012.345\n\n6021.118\n\n4410.870\n\n6968.412\n\n0\n\n0\n\n"},
      {"起算点 decides A", Book(kStarting), {"起算点=Q3"}, Book("起算点,Q3\n" + kStarting), ""},
      {"the instrument replaced", Book("仪器,6\n等级,一级\n" + kStarting), {"仪器=DJ2"},
       Book("仪器,2\n等级,一级\n" + kStarting), ""},
      {"the grade the stations are checked by", Book("仪器,2\n" + kStarting, 1), {"等级=一级"},
       Book("仪器,2\n等级,一级\n" + kStarting, 1), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path book = c.book.empty() ? gsi : folder / "set.csv";
    const std::filesystem::path as_if = c.as_if.empty() ? gsi : folder / "as-if.csv";
    if (!c.book.empty()) testing::WriteBytes(book, c.book);
    if (!c.as_if.empty()) testing::WriteBytes(as_if, c.as_if);
    std::vector<std::string> args{"--fieldbook", book.string()};
    for (const std::string& value : c.set) args.insert(args.end(), {"--set", value});
    const ConsoleRun set = RunConsole("", args);
    const ConsoleRun expected = RunConsole(c.typed, {"--fieldbook", as_if.string()});
    ASSERT_EQ(expected.status, 0) << expected.err;
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(testing::FirstDifference(set.out, expected.out), "");
    EXPECT_EQ(set.err, expected.err);
    EXPECT_NE(set.out.find("Text15 = 1/"), std::string::npos);
    // Without the values set, the run is another.
    const ConsoleRun plain = RunConsole("", {"--fieldbook", book.string()});
    EXPECT_TRUE(plain.out != set.out || plain.err != set.err);
  }
}

// A value the book's header would refuse is refused as the option's: one
// line, status 2, nothing computed, recorded or written.
TEST(ConsoleFieldBook, ABadSetIsOneLineAndNothingIsDone) {
  TempFolder folder;
  testing::WriteBytes(folder / "b.csv", Book(kStarting));
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--set", "仪器=7"}, "quorvel-console：选项 --set 仪器=7：仪器应为 1、2 或 6（秒级，也可写作 2″、2秒、J2、DJ2），不是“7”"},
      {{"--set", "等级=五等"}, "quorvel-console：选项 --set 等级=五等：等级应为二等、三等、四等、一级或二级，不是“五等”"},
      {{"--set", "Xa=6000", "--set", "S1=1km"}, "quorvel-console：选项 --set S1=1km：S1 的值“1km”不是数"},
      {{"--set", "起算点="}, "quorvel-console：选项 --set 起算点=：起算点的点名为空"},
      {{"--set", "B7=57.2256"},
       "quorvel-console：选项 --set B7=57.2256：“B7”不是手簿表头的值（仪器、等级、起算点、Xa、Ya、Xb、Yb、Xc、Yc、Ta、Qa、S1）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    std::vector<std::string> args{"--fieldbook", (folder / "b.csv").string(), "--report", (folder / "r.html").string(),
                                  "--record", (folder / "r.replies").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ConsoleRun run = RunConsole("", args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.said + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "r.html"));
    EXPECT_FALSE(std::filesystem::exists(folder / "r.replies"));
  }
}

}  // namespace
}  // namespace quorvel

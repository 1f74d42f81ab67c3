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
  // The book names no 起算点: the point taken is said first, then the checks.
  ASSERT_EQ(lines.size(), 7u) << run.err;
  EXPECT_EQ(lines[0], "手簿未给起算点：取 Q1 为起算点 A");
  EXPECT_EQ(lines[1], "测站 中心点 只有 1 个测回，少于规定（一级 2″级仪器 应测 2 个测回），应补测");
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

// An instrument's GSI file takes a book's place as it is: the example's
// polygon written as GSI-16 in DDDMMSSs gives the transcript of the same
// observations written as a text book, the starting data neither holds read
// from standard input; as GSI-8 in gon it computes too; a bad one ends with
// status 2, its line named.
TEST(ConsoleFieldBook, AnInstrumentsGsiFileIsABook) {
  TempFolder folder;
  std::string csv = testing::ReadBytes(std::filesystem::path(QUORVEL_EXAMPLES) / "中心多边形-手簿.csv");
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

}  // namespace
}  // namespace quorvel

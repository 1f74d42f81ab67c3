// The terminal front end's options, end to end through the program:
// --record and --replies (a recorded run replayed from its file alone prints
// the same transcript), files and options it refuses before computing
// anything, and --report, --csv and --grade after completed computations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "export/export.h"
#include "record/replies_file.h"
#include "report/report.h"
#include "session/reply_names.h"
#include "support/console_runner.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/report_reading.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using testing::ConsoleRun;
using testing::RunConsole;
using testing::TempFolder;

const std::string kWaiting = "> 1 = 计 算, 2 = 结 束";
const std::string kUsage =
    "用法：quorvel-console [--record 文件] [--replies 文件 [--set 名称=值]… [--table]] [--fieldbook 手簿 [--set 名称=值]… [--stations 文件]] "
    "[--report 文件] "
    "[--csv 文件] [--angles 文件] [--dxf 文件] [--dat 文件] [--grade 二等|三等|四等|一级|二级]";

std::size_t Count(const std::string& text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// ---------------------------------------------------------------------------
// --record, then --replies with nothing on standard input.

// The golden cases that are one computation ended by the end command or by
// the end of input: their transcript waits for a command exactly twice,
// first and last.
std::vector<std::string> SingleComputations() {
  std::vector<std::string> names;
  for (const std::string& name : testing::GoldenNames()) {
    const std::vector<std::string> out = testing::GoldenLines(name, ".out");
    const auto waits = std::count(out.begin(), out.end(), kWaiting);
    if (waits == 2 && out.front() == kWaiting && out.back() == kWaiting) names.push_back(name);
  }
  return names;
}

TEST(RecordedRuns, TheSelectionHoldsEveryKindOfSingleComputation) {
  const std::vector<std::string> names = SingleComputations();
  for (const char* name : {"corpus_outer_worked", "corpus_central_worked", "corpus_azimuth_worked", "gen_outer_40",
                           "gen_central_3", "gen_azimuth_12", "corpus_broken_n", "corpus_no_starting_case"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_EQ(std::find(names.begin(), names.end(), "session_fault_then_clean"), names.end());
}

class RecordedRun : public ::testing::TestWithParam<std::string> {};

// The done-when of the replies file: a run recorded with --record, replayed
// with --replies and empty standard input, prints exactly the transcript of
// the original run; the file holds the prompts asked and the replies typed.
TEST_P(RecordedRun, ReplayedFromItsFileAlonePrintsTheSameTranscript) {
  const std::string name = GetParam();
  const std::string input = testing::GoldenBytes(name, ".in");
  const std::string transcript = testing::GoldenBytes(name, ".out");
  TempFolder folder;
  const fs::path file = folder / "run.replies";

  const ConsoleRun recorded = RunConsole(input, {"--record", file.string()});
  EXPECT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_EQ(recorded.err, "");
  EXPECT_EQ(recorded.out, transcript) << testing::FirstDifference(recorded.out, transcript);

  // The replies typed: the input after the compute command, as many lines as
  // dialogs; the end of input answers the rest with the empty reply. After
  // them, at most the end command.
  std::vector<std::string> prompts;
  for (const std::string& line : testing::InputLines(transcript))
    if (line.starts_with("? ")) prompts.push_back(line.substr(2));
  const std::vector<std::string> lines = testing::InputLines(input);
  ASSERT_EQ(lines.front(), "1");
  ASSERT_LE(lines.size(), prompts.size() + 2);
  if (lines.size() == prompts.size() + 2) {
    ASSERT_EQ(lines.back(), "2");
  }

  const RepliesOrError read = ReadRepliesFile(file);
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.replies.size(), prompts.size());
  for (std::size_t k = 0; k < prompts.size(); ++k) {
    EXPECT_EQ(read.replies[k].prompt, prompts[k]) << "dialog " << k + 1;
    EXPECT_EQ(read.replies[k].reply, k + 1 < lines.size() ? lines[k + 1] : "") << "dialog " << k + 1;
  }

  const auto before = folder.Snapshot();
  const ConsoleRun replayed = RunConsole("", {"--replies", file.string()});
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.err, "");
  EXPECT_EQ(replayed.out, transcript) << testing::FirstDifference(replayed.out, transcript);
  EXPECT_EQ(folder.Snapshot(), before);  // replaying writes nothing
}

INSTANTIATE_TEST_SUITE_P(Golden, RecordedRun, ::testing::ValuesIn(SingleComputations()),
                         [](const auto& tp) { return tp.param; });

// ---------------------------------------------------------------------------
// Refusals: status 2 and one line on standard error before anything is
// computed; nothing on standard output, no file made or changed.

// Runs the console with `args` and a whole computation on standard input,
// and checks the refusal; returns its line.
std::string ExpectRefused(const std::vector<std::string>& args, const TempFolder& folder) {
  const auto before = folder.Snapshot();
  const ConsoleRun run = RunConsole(testing::ComputeOnce(testing::Replies(testing::WorkedExample())), args);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.empty()) << "standard output begins: " << run.out.substr(0, run.out.find('\n'));
  EXPECT_EQ(Count(run.err, '\n'), 1u) << run.err;
  EXPECT_TRUE(run.err.ends_with('\n')) << run.err;
  EXPECT_EQ(folder.Snapshot(), before);
  return run.err.substr(0, run.err.find('\n'));
}

TEST(BadRepliesFiles, EachEndsTheProgramWithOneLineNamingTheFileAndTheLine) {
  const std::string header = "quorvel-replies 1\n";
  // One line past the most a file may have, each of them a comment.
  std::string too_long = header;
  for (std::size_t k = 1; k < kMaxRepliesLines + 1; ++k) too_long += "#\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t line;  // the line the message names
  };
  const std::vector<Case> cases{
      {"wrong header", "quorvel-answers 1\n? N\n= 5\n", 1},
      {"a later version", "quorvel-replies 2\n? N\n= 5\n", 1},
      {"a reply without its prompt", header + "? N\n= 5\n= 6\n", 4},
      {"a prompt without its reply", header + "? N\n? Xa\n= 5\n", 2},
      {"not UTF-8", header + "? \xC7\xEB\xCA\xE4\xC8\xEB N\n= 5\n", 2},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 1},
      {"a NUL byte", header + std::string("? N\n= 5\0\n", 9), 3},
      {"empty", "", 1},
      {"the last line cut short", header + "? N\n= 5\n? Xa\n= 11", 5},
      {"too many lines", too_long, kMaxRepliesLines + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path bad = folder / "bad.replies";
    testing::WriteBytes(bad, c.bytes);
    const std::string line =
        ExpectRefused({"--replies", bad.string(), "--record", (folder / "new.replies").string(), "--report",
                       (folder / "r.html").string(), "--csv", (folder / "c.csv").string()},
                      folder);
    EXPECT_TRUE(line.starts_with("无法读取回答文件“" + bad.string() + "”：")) << line;
    EXPECT_NE(line.find("第 " + std::to_string(c.line) + " 行"), std::string::npos) << line;
    // The console says what the reader says.
    EXPECT_EQ(line, ReadRepliesFile(bad).error);
  }
}

TEST(BadRepliesFiles, PathsThatCannotBeReadEndTheProgramWithOneLineNamingThem) {
  TempFolder folder;
  testing::WriteBytes(folder / "plain.txt", "x\n");
  fs::create_directory(folder / "folder.replies");
  std::vector<fs::path> paths{folder / "missing.replies", folder / "missing" / "a.replies",
                              folder / "plain.txt" / "a.replies", folder / "folder.replies"};
#ifndef _WIN32  // POSIX permission bits
  if (::geteuid() != 0) {  // permission bits do not stop the superuser
    testing::WriteBytes(folder / "locked.replies", "quorvel-replies 1\n");
    fs::permissions(folder / "locked.replies", fs::perms::none);
    paths.push_back(folder / "locked.replies");
  }
#endif
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    const std::string line = ExpectRefused({"--record", (folder / "new.replies").string(), "--replies", path.string()},
                                           folder);
    EXPECT_TRUE(line.starts_with("无法读取回答文件“" + path.string() + "”：")) << line;
    EXPECT_EQ(line, ReadRepliesFile(path).error);
  }
}

TEST(BadRecordFiles, AMissingFolderOrAnExistingFileEndsTheProgramAndNothingIsOverwritten) {
  TempFolder folder;
  const fs::path existing = folder / "earlier.replies";
  testing::WriteBytes(existing, "quorvel-replies 1\n? 旧\n= 1\n");
  testing::WriteBytes(folder / "good.replies", "quorvel-replies 1\n");
  for (const fs::path& path : {folder / "missing" / "run.replies", existing}) {
    SCOPED_TRACE(path.string());
    const std::string line = ExpectRefused({"--record", path.string()}, folder);
    EXPECT_TRUE(line.starts_with("无法新建回答文件“" + path.string() + "”：")) << line;
    // A good replies file beside it changes nothing.
    ExpectRefused({"--replies", (folder / "good.replies").string(), "--record", path.string()}, folder);
  }
  EXPECT_EQ(testing::ReadBytes(existing), "quorvel-replies 1\n? 旧\n= 1\n");
}

TEST(BadOptions, EndTheProgramWithTheUsageLine) {
  TempFolder folder;
  const std::string a = (folder / "a").string(), b = (folder / "b").string();
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the line must name
  };
  const std::vector<Case> cases{
      {{"--reply", a}, "--reply"},                            // an unknown option
      {{"-r", a}, "-r"},
      {{"--report", a, "extra"}, "extra"},                    // a value without its option
      {{"--record"}, "--record"},                             // a missing value
      {{"--csv", a, "--grade"}, "--grade"},
      {{"--report", ""}, "--report"},                         // an empty file name
      {{"--grade", "一等"}, "一等"},                          // an unknown grade
      {{"--grade", "三等 "}, "三等 "},
      {{"--csv", a, "--csv", b}, "--csv"},                    // an option given twice
      {{"--dxf", a, "--dxf", b}, "--dxf"},
      {{"--dat"}, "--dat"},
      {{"--record", a, "--record", a}, "--record"},
      {{"--grade", "三等", "--grade", "四等"}, "--grade"},
      {{"--stations", a}, "--stations"},                      // the book's table without a book
      {{"--stations", a, "--replies", b}, "--stations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const std::string line = ExpectRefused(c.args, folder);
    EXPECT_TRUE(line.starts_with("quorvel-console：")) << line;
    EXPECT_NE(line.find(c.named), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with(kUsage)) << line;
  }
}

// ---------------------------------------------------------------------------
// --help and --version: standard output, status 0, nothing computed.

TEST(HelpAndVersion, HelpPrintsTheUsageAndEveryOptionOnALineOfItsOwn) {
  const std::vector<std::string> options{"--record", "--replies", "--set", "--table", "--fieldbook", "--stations",
                                         "--report", "--csv",     "--angles", "--dxf", "--dat",
                                         "--grade",  "--help",    "--version"};
  // Wherever --help stands, and whatever standard input holds.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"--grade", "三等", "--help", "--bad"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ConsoleRun run = RunConsole(testing::ComputeOnce(testing::Replies(testing::WorkedExample())), args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = testing::SplitLines(run.out);
    ASSERT_EQ(lines.size(), 1 + options.size()) << run.out;
    EXPECT_EQ(lines[0], kUsage);
    for (std::size_t k = 0; k < options.size(); ++k) {
      EXPECT_TRUE(lines[k + 1].starts_with("  " + options[k] + " ")) << lines[k + 1];
      EXPECT_GT(lines[k + 1].size(), options[k].size() + 8) << "no effect said: " << lines[k + 1];
    }
  }
}

TEST(HelpAndVersion, EveryOptionTheHelpListsIsUnderstood) {
  const ConsoleRun help = RunConsole("", {"--help"});
  std::vector<std::pair<std::string, bool>> listed;  // the option, and whether a value follows it
  for (const std::string& line : testing::SplitLines(help.out)) {
    if (!line.starts_with("  --")) continue;
    const std::string option = line.substr(2, line.find(' ', 2) - 2);
    const std::size_t after = 2 + option.size();
    listed.emplace_back(option, line.size() > after + 1 && line[after + 1] != ' ');
  }
  ASSERT_EQ(listed.size(), 14u) << help.out;
  for (const auto& [option, takes_value] : listed) {
    TempFolder folder;
    std::vector<std::string> args{option};
    if (takes_value) args.push_back(option == "--grade" ? "三等" : (folder / "f").string());
    const ConsoleRun run = RunConsole("2\n", args);
    EXPECT_EQ(run.err.find("不认识的选项"), std::string::npos) << option << ": " << run.err;
  }
}

TEST(HelpAndVersion, VersionPrintsTheProgramAndItsVersion) {
  const ConsoleRun run = RunConsole(testing::ComputeOnce(testing::Replies(testing::WorkedExample())), {"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, std::string("Quorvel ") + QUORVEL_VERSION + "\n");
}

// ---------------------------------------------------------------------------
// --set and --table.

// --set NAME=VALUE replays the file with that reply changed: the transcript
// is the one a person typing the mended replies would see. Each golden
// single computation, mending its first and its last named reply.
TEST(SetAndTable, ASetReplyReplaysAsIfTypedSo) {
  int mended = 0;
  for (const std::string& name : SingleComputations()) {
    SCOPED_TRACE(name);
    TempFolder folder;
    const fs::path file = folder / "run.replies";
    ASSERT_EQ(RunConsole(testing::GoldenBytes(name, ".in"), {"--record", file.string()}).status, 0);
    const RepliesOrError read = ReadRepliesFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    const std::vector<NamedReply> named = NameReplies(read.replies);
    if (named.size() < 2) continue;  // N alone: a fault at once
    for (const NamedReply& target : {named[1], named.back()}) {
      SCOPED_TRACE(target.name);
      // A plain number gets one more digit and stays a number: the computation goes the same way.
      if (target.value.empty() || target.value.find_first_not_of("0123456789.-") != std::string::npos) continue;
      const std::string value = target.value + (target.value.find('.') == std::string::npos ? ".5" : "5");
      std::vector<std::string> lines = testing::InputLines(testing::GoldenBytes(name, ".in"));
      lines.resize(std::max(lines.size(), read.replies.size() + 1));
      lines[target.index + 1] = value;  // the compute command comes first
      const ConsoleRun typed = RunConsole(testing::Lines(lines));
      const ConsoleRun set = RunConsole("", {"--replies", file.string(), "--set", target.name + "=" + value});
      EXPECT_EQ(set.status, 0) << set.err;
      EXPECT_EQ(set.err, "");
      EXPECT_TRUE(set.out == typed.out) << testing::FirstDifference(set.out, typed.out);
      ++mended;
    }
  }
  EXPECT_GT(mended, 40);
}

TEST(SetAndTable, TheTablePrintsTheNamedRepliesAndComputesNothing) {
  TempFolder folder;
  const fs::path file = folder / "worked.replies";
  ASSERT_EQ(RunConsole(testing::GoldenBytes("corpus_outer_worked", ".in"), {"--record", file.string()}).status, 0);
  const RepliesOrError read = ReadRepliesFile(file);
  ASSERT_TRUE(read.ok());
  std::string expected;
  for (const NamedReply& r : NameReplies(read.replies)) expected += r.name + " = " + r.value + "\n";
  const auto before = folder.Snapshot();
  const ConsoleRun table = RunConsole("1\n", {"--replies", file.string(), "--table"});
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.out, expected);
  EXPECT_TRUE(table.out.starts_with("N = 5\nXa = ")) << table.out;
  EXPECT_NE(table.out.find("\nB3 = 48.0825\n"), std::string::npos) << table.out;

  // With --set the table shows the value set; --record makes no file.
  const ConsoleRun set = RunConsole("", {"--replies", file.string(), "--set", "B3=48.0830", "--table", "--record",
                                         (folder / "new.replies").string()});
  EXPECT_EQ(set.status, 0) << set.err;
  std::string edited = expected;
  edited.replace(edited.find("B3 = 48.0825"), 12, "B3 = 48.0830");
  EXPECT_EQ(set.out, edited);
  EXPECT_EQ(folder.Snapshot(), before);
}

TEST(SetAndTable, BadSetsAndTablesEndTheProgramNamingTheOption) {
  TempFolder folder;
  const fs::path twelve = folder / "twelve.replies";
  ASSERT_EQ(RunConsole(testing::GoldenBytes("gen_outer_12", ".in"), {"--record", twelve.string()}).status, 0);
  const std::string f = twelve.string();
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the line must name
  };
  const std::vector<Case> cases{
      {{"--replies", f, "--set", "B13=57.2256"}, "B13"},  // a triangle the file does not have
      {{"--replies", f, "--set", "Q1=1"}, "Q1"},          // no such name at all
      {{"--replies", f, "--set", "Ta=1"}, "Ta"},          // not asked in the outer side case
      {{"--replies", f, "--set", "b7=1"}, "b7"},          // names are as written
      {{"--replies", f, "--set", "B7"}, "B7"},            // without =
      {{"--replies", f, "--set", "=57"}, "=57"},          // without a name
      {{"--replies", f, "--set"}, "--set"},               // without anything
      {{"--set", "B7=57.2256"}, "--set"},                 // without --replies
      {{"--table"}, "--table"},
      {{"--replies", f, "--table", "--table"}, "--table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const std::string line = ExpectRefused(c.args, folder);
    EXPECT_TRUE(line.starts_with("quorvel-console：")) << line;
    EXPECT_NE(line.find(c.named), std::string::npos) << line;
    EXPECT_NE(line.find(c.named == "--table" ? "--table" : "--set"), std::string::npos) << line;
  }
}

// ---------------------------------------------------------------------------
// --report, --csv and --grade.

// The last text each field was given in a transcript.
std::map<std::string, std::string> Fields(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> fields;
  for (const std::string& line : lines) {
    const std::size_t eq = line.find(" = ");
    if (line.starts_with("Text") && eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 3);
  }
  return fields;
}

// The listed points of a transcript: name (without the two blanks the
// listing puts before it), X and Y.
std::vector<std::vector<std::string>> Listed(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> points;
  for (const std::string& line : lines) {
    if (line.starts_with("Text17 =   ")) points.push_back({line.substr(11)});
    if (line.starts_with("Text18 = ") && !points.empty()) points.back().push_back(line.substr(9));
    if (line.starts_with("Text19 = ") && !points.empty()) points.back().push_back(line.substr(9));
  }
  return points;
}

// The report holds the misclosures and precision figures the transcript
// shows.
void ExpectReportShows(const std::vector<std::string>& transcript, const fs::path& report) {
  const std::string html = testing::ReadBytes(report);
  ASSERT_TRUE(html.starts_with("<!DOCTYPE html>")) << report;
  const auto fields = Fields(transcript);
  const std::pair<const char*, const char*> figures[] = {{"w1", "Text10"},    {"w2", "Text11"},   {"mb", "Text12"},
                                                         {"inv-p", "Text13"}, {"mlogs", "Text14"}, {"m", "Text15"}};
  for (const auto& [id, field] : figures) {
    ASSERT_EQ(fields.count(field), 1u) << field;
    EXPECT_EQ(testing::TextOf(html, id), fields.at(field)) << id;
  }
}

// The CSV holds the known points (A, and B or C where the case has one),
// then the listed points of the transcript but the last, which is a known
// point computed again.
void ExpectPointsShow(const std::vector<std::string>& transcript, std::size_t known, const fs::path& csv) {
  const auto rows = testing::ParseCsv(testing::ReadBytes(csv));
  const auto listed = Listed(transcript);
  ASSERT_GE(listed.size(), 3u);
  ASSERT_EQ(rows.size(), 1 + known + listed.size() - 1);
  for (std::size_t k = 1; k <= known; ++k) EXPECT_EQ(rows[k].at(3).text, "已知") << "row " << k;
  for (std::size_t j = 0; j + 1 < listed.size(); ++j) {
    const auto& row = rows[1 + known + j];
    ASSERT_EQ(row.size(), 10u);  // the point, its kind and its precision
    EXPECT_EQ((std::vector<std::string>{row[0].text, row[1].text, row[2].text}), listed[j]) << "point " << j + 1;
    EXPECT_EQ(row[3].text, "待定");
  }
}

std::size_t KnownPoints(const testing::Entry& e) { return testing::AzimuthCase(e) ? 1 : 2; }

// What the computation of these replies leaves, made in this process.
Results ResultsOf(const testing::Entry& e) {
  testing::ScriptedUi ui(testing::Replies(e));
  Network net;
  return ComputeNetwork(ui, net);
}

TEST(ReportOption, ACompletedComputationWritesTheReportThePointsAndTheAngles) {
  const std::vector<testing::Entry> entries{
      testing::WorkedExample(StartingCase::OuterSide), testing::WorkedExample(StartingCase::CentralSide),
      testing::MadeToOrder({.start = StartingCase::Azimuth, .n = 12, .seed = 3}).entry};
  for (const testing::Entry& e : entries) {
    for (const std::optional<Grade> grade : {std::optional<Grade>(), std::optional<Grade>(Grade::Order4)}) {
      TempFolder folder;
      const fs::path report = folder / "报告.html", csv = folder / "点.csv", angles = folder / "角.csv";
      std::vector<std::string> args{"--report", report.string(), "--csv", csv.string(), "--angles", angles.string()};
      if (grade) args.insert(args.end(), {"--grade", std::string(NameOf(*grade))});
      const ConsoleRun run = RunConsole(testing::ComputeOnce(testing::Replies(e)), args);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      const auto transcript = testing::SplitLines(run.out);
      ExpectReportShows(transcript, report);
      ExpectPointsShow(transcript, KnownPoints(e), csv);
      // The angles' statistics are those of the grade's test, or of the t-test.
      EXPECT_EQ(testing::ReadBytes(angles), AnglesCsv(ResultsOf(e), grade));
    }
  }
}

// In one run: a faulty computation leaves an earlier report as it was and
// makes no points; each completed one replaces both. The files are written
// before the program waits for the next command.
TEST(ReportOption, EveryCompletedComputationReplacesTheFilesAndAFaultyOneLeavesThem) {
  TempFolder folder;
  const fs::path report = folder / "r.html", csv = folder / "c.csv";
  testing::WriteBytes(report, "旧的报告");
  const fs::path angles = folder / "a.csv";
  testing::ConsoleSession console({"--report", report.string(), "--csv", csv.string(), "--angles", angles.string()});
  // Sends one computation's replies and returns its lines up to the next
  // waiting line.
  const auto compute = [&](const testing::Entry& e) {
    std::vector<std::string> lines;
    EXPECT_TRUE(console.Send("1\n" + testing::Lines(testing::Replies(e))));
    while (const std::optional<std::string> line = console.NextLine()) {
      if (*line == kWaiting && !lines.empty()) break;
      if (*line != kWaiting) lines.push_back(*line);
    }
    return lines;
  };
  // The last angle cannot be read: every reply but the listing's is taken.
  testing::Entry faulty = testing::WorkedExample();
  faulty.triangles[4].c = "69.59O8";
  faulty.pacing.clear();

  std::vector<std::string> lines = compute(faulty);
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("! "); }), 1);
  EXPECT_EQ(testing::ReadBytes(report), "旧的报告");
  EXPECT_FALSE(fs::exists(csv));
  EXPECT_FALSE(fs::exists(angles));

  lines = compute(testing::WorkedExample(StartingCase::Azimuth));
  ExpectReportShows(lines, report);
  ExpectPointsShow(lines, 1, csv);
  EXPECT_EQ(testing::ReadBytes(angles), AnglesCsv(ResultsOf(testing::WorkedExample(StartingCase::Azimuth)), {}));
  const std::string first_report = testing::ReadBytes(report), first_points = testing::ReadBytes(csv);
  const std::string first_angles = testing::ReadBytes(angles);

  lines = compute(faulty);
  EXPECT_EQ(testing::ReadBytes(report), first_report);
  EXPECT_EQ(testing::ReadBytes(csv), first_points);
  EXPECT_EQ(testing::ReadBytes(angles), first_angles);

  lines = compute(testing::MadeToOrder({.start = StartingCase::CentralSide, .n = 7}).entry);
  ExpectReportShows(lines, report);
  ExpectPointsShow(lines, 2, csv);
  EXPECT_NE(testing::ReadBytes(report), first_report);
  EXPECT_EQ(console.Finish(), 0);
}

// A file not written is a failure: the program goes on computing, and ends
// with status 2.
TEST(ReportOption, AReportThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  TempFolder folder;
  const fs::path report = folder / "missing" / "r.html", csv = folder / "c.csv";
  const std::vector<std::string> first = testing::Replies(testing::WorkedExample());
  const std::vector<std::string> second = testing::Replies(testing::WorkedExample(StartingCase::Azimuth));
  const ConsoleRun run = RunConsole("1\n" + testing::Lines(first) + testing::ComputeOnce(second),
                                    {"--report", report.string(), "--csv", csv.string()});
  EXPECT_EQ(run.status, 2);
  // One line for each computation, naming the report.
  const auto errors = testing::SplitLines(run.err);
  ASSERT_EQ(errors.size(), 2u) << run.err;
  for (const std::string& line : errors) EXPECT_NE(line.find(report.string()), std::string::npos) << line;
  EXPECT_FALSE(fs::exists(report.parent_path()));

  // Both computations whole on standard output, exactly as without the option.
  const ConsoleRun plain = RunConsole("1\n" + testing::Lines(first) + testing::ComputeOnce(second));
  EXPECT_EQ(run.out, plain.out) << testing::FirstDifference(run.out, plain.out);
  // The points of the second computation are written all the same.
  const auto lines = testing::SplitLines(run.out);
  const auto second_start = std::find(lines.begin() + 1, lines.end(), kWaiting);
  ExpectPointsShow({second_start, lines.end()}, 1, csv);
}

TEST(GradeOption, TheChosenGradeLeadsTheReport) {
  const std::string input = testing::ComputeOnce(testing::Replies(testing::WorkedExample()));
  TempFolder folder;
  const fs::path chosen = folder / "chosen.html", plain = folder / "plain.html";
  ASSERT_EQ(RunConsole(input, {"--grade", "三等", "--report", chosen.string()}).status, 0);
  ASSERT_EQ(RunConsole(input, {"--report", plain.string()}).status, 0);

  const std::string html = testing::ReadBytes(chosen);
  const auto column = [](Grade g) { return "grade-" + std::to_string(static_cast<int>(g)); };
  EXPECT_TRUE(testing::TextOf(html, column(Grade::Order3)).starts_with("三等（所选）"));
  const std::size_t lead = html.find("id=\"" + column(Grade::Order3) + "\"");
  ASSERT_NE(lead, std::string::npos);
  for (const Grade other : kGrades) {
    if (other != Grade::Order3) {
      EXPECT_LT(lead, html.find("id=\"" + column(other) + "\"")) << NameOf(other);
    }
  }
  EXPECT_TRUE(testing::TextOf(html, "verdict").starts_with("检核结论：按三等检核：")) << testing::TextOf(html, "verdict");
  EXPECT_EQ(testing::ReadBytes(plain).find("（所选）"), std::string::npos);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// --dxf and --dat: written after a completed computation, the transcript
// unchanged; a file that cannot be written (any of them, the report and the
// CSV files too), or a point name the CASS file
// cannot hold, is one line on standard error and status 2, the other files
// written all the same.
TEST(DrawingOptions, TheDrawingAndTheCassFileBesideAnUnchangedTranscript) {
  TempFolder folder;
  const fs::path dxf = folder / "网.dxf", dat = folder / "点.dat";
  const std::string input = testing::ComputeOnce(testing::Replies(testing::WorkedExample()));
  const ConsoleRun run = RunConsole(input, {"--dxf", dxf.string(), "--dat", dat.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, RunConsole(input).out);
  // The same drawing but for the title's time, which is this process's computation's.
  const auto untimed = [](std::string text) {
    return std::regex_replace(text, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"), "T");
  };
  EXPECT_EQ(untimed(testing::ReadBytes(dxf)), untimed(NetworkDxf(ResultsOf(testing::WorkedExample()))));
  EXPECT_EQ(testing::ReadBytes(dat), PointsDat(ResultsOf(testing::WorkedExample())).bytes);
}

TEST(DrawingOptions, ARefusedOrUnwritableFileIsOneLineAndStatusTwo) {
  TempFolder folder;
  testing::Entry hangul = testing::WorkedExample();
  hangul.names[1] = "한강";
  const std::string worked = testing::ComputeOnce(testing::Replies(testing::WorkedExample()));
  struct Case {
    std::string input;
    std::vector<std::string> args;
    std::string named;    // what the one line names
    fs::path unwritten;   // the file that is not written
    fs::path written;     // the one that is
  };
  const fs::path missing = folder / "no such folder";
  const std::vector<Case> cases{
      {testing::ComputeOnce(testing::Replies(hangul)),
       {"--dat", (folder / "a.dat").string(), "--dxf", (folder / "a.dxf").string()},
       "한강", folder / "a.dat", folder / "a.dxf"},
      {worked, {"--dxf", (missing / "b.dxf").string(), "--dat", (folder / "b.dat").string()},
       (missing / "b.dxf").string(), missing / "b.dxf", folder / "b.dat"},
      {worked, {"--dat", (missing / "c.dat").string(), "--csv", (folder / "c.csv").string()},
       (missing / "c.dat").string(), missing / "c.dat", folder / "c.csv"},
      // The report and the two CSV files alike.
      {worked, {"--report", (missing / "d.html").string(), "--dat", (folder / "d.dat").string()},
       (missing / "d.html").string(), missing / "d.html", folder / "d.dat"},
      {worked, {"--csv", (missing / "e.csv").string(), "--report", (folder / "e.html").string()},
       (missing / "e.csv").string(), missing / "e.csv", folder / "e.html"},
      {worked, {"--angles", (missing / "f-角度.csv").string(), "--csv", (folder / "f.csv").string()},
       (missing / "f-角度.csv").string(), missing / "f-角度.csv", folder / "f.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const ConsoleRun run = RunConsole(c.input, c.args);
    EXPECT_EQ(run.status, 2);
    const auto errors = testing::SplitLines(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.unwritten.filename().string()), std::string::npos) << errors[0];
    EXPECT_EQ(run.out, RunConsole(c.input).out);
    EXPECT_FALSE(fs::exists(c.unwritten));
    EXPECT_TRUE(fs::exists(c.written));
  }
}

}  // namespace
}  // namespace quorvel

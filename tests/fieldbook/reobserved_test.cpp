// Re-observed rounds in the field book (备注 重测): a book whose bad
// readings were re-observed computes as the clean book with the re-observed
// values in place; what was replaced and what re-observed stays in the
// record; a re-observation is checked as a round is; and the re-observations
// the reduction cannot place are refused at their line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fieldbook/fieldbook.h"
#include "report/stations.h"
#include "standard/standard.h"
#include "support/case_name.h"
#include "support/books.h"
#include "support/files.h"

namespace quorvel::fieldbook {
namespace {

constexpr double kTolerance = 1e-6;  // seconds: the arithmetic's noise, far below any reading's 0.1″

// One row of a book as text is written: the station and round on every row.
struct Row {
  std::string station;
  int round = 0;
  std::string target;
  double left = 0, right = 0;
  std::string remark;
};

std::vector<Row> RowsOf(const std::string& text) {
  const BookOrError read = ParseFieldBook(text, "clean.csv");
  EXPECT_TRUE(read.ok()) << read.error;
  std::vector<Row> rows;
  if (!read.ok()) return rows;
  for (const Observation& o : read.book->observations) rows.push_back({o.station, o.round, o.target, o.left, o.right, ""});
  return rows;
}

double Wrapped(double s) { return std::fmod(std::fmod(s, kCircle) + kCircle, kCircle); }

// The rows as a book with the 备注 column; a row's station and round written
// where the row before had others (and on a 重测 row), blank below it, as
// crews write them.
std::string BookOf(const std::vector<Row>& rows) {
  std::string text = "仪器,2\n测站,测回,目标,盘左,盘右,备注\n";
  const Row* above = nullptr;
  for (const Row& r : rows) {
    const bool first = !above || above->station != r.station || above->round != r.round || r.remark == kAgain;
    text += first ? r.station + "," + std::to_string(r.round) : std::string(",");
    text += "," + r.target + "," + DmsText(Wrapped(r.left)) + "," + DmsText(Wrapped(r.right)) + "," + r.remark + "\n";
    above = &r;
  }
  return text;
}

// The rows of one station's round.
std::vector<Row> RoundOf(const std::vector<Row>& rows, std::string_view station, int round) {
  std::vector<Row> out;
  for (const Row& r : rows)
    if (r.station == station && r.round == round) out.push_back(r);
  return out;
}

// Rows re-observed: the same pointings at another setting of the circle,
// their first marked 重测.
std::vector<Row> Again(std::vector<Row> rows, double setting) {
  for (Row& r : rows) {
    r.left += setting;
    r.right += setting;
  }
  rows.front().remark = std::string(kAgain);
  return rows;
}

// Spoils the readings of `target` in a round as `spoil` says.
void Spoil(std::vector<Row>& rows, std::string_view station, int round, std::string_view target,
           const std::function<void(Row&)>& spoil, bool closing = false) {
  Row* last = nullptr;
  for (Row& r : rows)
    if (r.station == station && r.round == round && r.target == target) {
      if (!closing && !last) spoil(r);
      last = &r;
    }
  if (closing && last) spoil(*last);
}

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The limits exceeded at 四等 (the rounds a book of two falls short of aside).
std::vector<CheckFailure> Exceeded(const Reduction& r) {
  std::vector<CheckFailure> out;
  const BookChecks checks = CheckBook(r, Grade::Order4);
  for (const CheckFailure& f : checks.Told().failures)
    if (f.check != Check::Rounds) out.push_back(f);
  return out;
}

Reduction Reduced(const std::string& text) {
  ReductionOrError r = ReduceFieldBook(text, "book.csv");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.ok() ? std::move(*r.reduction) : Reduction{};
}

// A hexagon observed in two rounds whose bad readings were re-observed:
// a direction of the centre's round 2 (twice: the first re-observation was
// bad too), the whole of the centre's round 1 (closing, six directions), the
// whole of an outer station's round 1 (three directions, no closing), placed
// at the book's end and right after their rounds.
struct Twins {
  std::string clean, spoilt, reobserved;
};

Twins HexagonTwins() {
  const testing::BookGeometry g = testing::PolygonGeometry(6);
  const std::string clean = testing::GeneratedBook(g, {});
  const std::vector<Row> rows = RowsOf(clean);
  std::vector<Row> spoilt = rows;
  const std::string centre = g.centre.name;
  // Q3 30″ off in both faces in round 2: the spread between rounds.
  Spoil(spoilt, centre, 2, "Q3", [](Row& r) { r.left += 30, r.right += 30; });
  // Round 1 does not close by 40″ on face left, and Q5's 2C is 25″ off.
  Spoil(spoilt, centre, 1, "Q1", [](Row& r) { r.left += 40; }, true);
  Spoil(spoilt, centre, 1, "Q5", [](Row& r) { r.left += 25; });
  // Q2's round 1: the centre's direction 2C 30″ off.
  Spoil(spoilt, "Q2", 1, centre, [](Row& r) { r.right += 30; });

  std::vector<Row> again;  // the re-observed book: the spoilt rows, then what was observed again
  std::vector<Row> at_end;
  for (std::size_t k = 0; k < spoilt.size(); ++k) {
    again.push_back(spoilt[k]);
    const bool round_ends = k + 1 == spoilt.size() || spoilt[k + 1].station != spoilt[k].station ||
                            spoilt[k + 1].round != spoilt[k].round;
    if (!round_ends) continue;
    // Q2's round 1 again at once, at another setting.
    if (spoilt[k].station == "Q2" && spoilt[k].round == 1)
      for (const Row& r : Again(RoundOf(rows, "Q2", 1), 3600 * 47 + 13.4)) again.push_back(r);
  }
  // At the end: Q3 of the centre's round 2 with its zero direction, badly
  // (10″ off again), then once more, well; and the centre's round 1 whole.
  std::vector<Row> round2 = RoundOf(rows, centre, 2);
  std::vector<Row> q3{round2.front()};
  for (const Row& r : round2)
    if (r.target == "Q3") q3.push_back(r);
  std::vector<Row> bad = Again(q3, 7.0);
  bad.back().left += 10, bad.back().right += 10;
  for (const Row& r : bad) again.push_back(r);
  for (const Row& r : Again(q3, 3600 * 110 + 5.5)) again.push_back(r);
  for (const Row& r : Again(RoundOf(rows, centre, 1), 3600 * 200 + 21.7)) again.push_back(r);
  return {BookOf(rows), BookOf(spoilt), BookOf(again)};
}

TEST(Reobserved, ComputesToTheAnglesOfItsCleanTwin) {
  const Twins twins = HexagonTwins();
  const Reduction clean = Reduced(twins.clean);
  const Reduction reobserved = Reduced(twins.reobserved);
  ASSERT_EQ(clean.network.n(), 6);
  ASSERT_EQ(reobserved.network.n(), 6);
  EXPECT_EQ(reobserved.network.outer, clean.network.outer);
  for (std::size_t i = 0; i < clean.network.angles.size(); ++i)
    for (std::size_t a = 0; a < 3; ++a)
      EXPECT_NEAR(reobserved.network.angles[i][a], clean.network.angles[i][a], kTolerance) << "triangle " << i + 1;
  ASSERT_EQ(reobserved.stations.size(), clean.stations.size());
  for (std::size_t s = 0; s < clean.stations.size(); ++s) {
    EXPECT_EQ(reobserved.stations[s].rounds.size(), clean.stations[s].rounds.size()) << clean.stations[s].name;
    for (std::size_t t = 0; t < clean.stations[s].directions.size(); ++t) {
      EXPECT_NEAR(reobserved.stations[s].directions[t], clean.stations[s].directions[t], kTolerance);
      EXPECT_NEAR(reobserved.stations[s].spreads[t], clean.stations[s].spreads[t], kTolerance);
    }
  }
  // The spoilt book without its re-observations differs and fails its
  // checks; with them it passes as the clean one does.
  const Reduction spoilt = Reduced(twins.spoilt);
  EXPECT_GT(std::fabs(spoilt.network.angles[2][2] - clean.network.angles[2][2]), 1.0);
  EXPECT_FALSE(Exceeded(spoilt).empty());
  ASSERT_TRUE(Exceeded(clean).empty());
  const std::vector<CheckFailure> exceeded = Exceeded(reobserved);
  EXPECT_TRUE(exceeded.empty()) << (exceeded.empty() ? "" : FailureText(exceeded.front(), Grade::Order4, 2));
}

TEST(Reobserved, TheRecordKeepsWhatWasReplacedAndWhatReobserved) {
  const Reduction r = Reduced(HexagonTwins().reobserved);
  const ReducedStation& o = r.stations[r.network.central];
  ASSERT_EQ(o.rounds.size(), 2u);
  // Round 2: Q3 replaced, the zero direction and the rest not; two
  // re-observations, the first's Q3 replaced by the second's.
  const ReducedRound& two = o.rounds[1];
  ASSERT_EQ(two.again.size(), 2u);
  for (const ReducedRow& row : two.rows) {
    EXPECT_FALSE(row.again);
    EXPECT_EQ(row.replaced, row.target == "Q3") << row.target;
  }
  for (std::size_t a = 0; a < 2; ++a) {
    const ReducedRound& redo = two.again[a];
    EXPECT_EQ(redo.round, 2);
    ASSERT_EQ(redo.rows.size(), 2u);
    EXPECT_TRUE(redo.rows[0].again && redo.rows[1].again);
    // The first wholly replaced by the second (its zero direction too).
    EXPECT_EQ(redo.rows[0].replaced, a == 0);
    EXPECT_EQ(redo.rows[1].replaced, a == 0);
  }
  const std::size_t q3 = static_cast<std::size_t>(std::find(o.targets.begin(), o.targets.end(), "Q3") - o.targets.begin());
  EXPECT_EQ(two.InUse(q3).again, 2u);
  EXPECT_EQ(two.InUse(q3).row, 1u);
  EXPECT_EQ(two.InUse(0).again, 0u);
  // The first re-observation's 10″ no longer counts in its checks either.
  EXPECT_EQ(two.again[0].two_c_range, 0);
  // Round 1 wholly re-observed: every row replaced, its closing too, and
  // its checks' values of no row.
  const ReducedRound& one = o.rounds[0];
  ASSERT_EQ(one.again.size(), 1u);
  for (const ReducedRow& row : one.rows) EXPECT_TRUE(row.replaced) << row.target;
  EXPECT_EQ(one.closure_left, 0);
  EXPECT_EQ(one.two_c_range, 0);
  EXPECT_TRUE(one.again[0].closed);
  EXPECT_EQ(one.again[0].rows.size(), one.rows.size());
  EXPECT_EQ(one.InUse(0).again, 1u);
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The report's station table: the replaced readings struck through and
// said so, the re-observations' rows below their round marked 重测.
TEST(Reobserved, TheStationTableShowsTheReplacedAndTheReobserved) {
  std::string h;
  report::StationReduction(h, Reduced(HexagonTwins().reobserved), Grade::Order4);
  // Replaced: the centre's round 1 whole (six and its closing), Q3 of its
  // round 2, its first re-observation of Q3 (two), Q2's round 1 (three).
  EXPECT_EQ(Count(h, "<tr class=\"replaced\">"), 11u);
  EXPECT_EQ(Count(h, "<tr class=\"again replaced\">"), 2u);
  EXPECT_EQ(Count(h, "已重测</span>"), 13u);
  // Re-observed: Q2's round 1 (three), Q3 twice (two each), the centre's round 1 (seven).
  EXPECT_EQ(Count(h, "<tr class=\"again"), 14u);
  EXPECT_EQ(Count(h, "<td>1 重测</td>"), 2u);
  EXPECT_EQ(Count(h, "<td>2 重测</td>"), 2u);
  // Struck: each replaced row's readings, 2C, mean and (but on the one
  // closing row) its reduced direction.
  EXPECT_EQ(Count(h, "<s>"), 13u * 4 + 12u);
  // Each below its round: the centre's round 1, its re-observation, round 2, its two.
  const std::size_t centre = h.find("（中心点）");
  ASSERT_NE(centre, std::string::npos);
  const std::size_t again1 = h.find("<td>1 重测</td>", centre);
  EXPECT_LT(h.find("<td>1</td>", centre), again1);
  EXPECT_LT(again1, h.find("<td>2</td>", centre));
  EXPECT_LT(h.find("<td>2</td>", centre), h.find("<td>2 重测</td>", centre));
  // The clean book's table has none of it.
  std::string clean;
  report::StationReduction(clean, Reduced(HexagonTwins().clean), Grade::Order4);
  EXPECT_EQ(clean.find("重测</"), std::string::npos);
  EXPECT_EQ(clean.find("<s>"), std::string::npos);
}

// The example book's copy whose centre's round 2 did not close and was
// observed again whole: the example's angles, no limit exceeded; without
// its re-observation, the closure is.
TEST(Reobserved, TheExampleReobservedIsTheExample) {
  const std::filesystem::path examples(QUORVEL_EXAMPLES_DIR);
  const std::string text = testing::ReadBytes(examples / u8"中心多边形-手簿-重测.csv");
  const Reduction example = Reduced(testing::ReadBytes(examples / u8"中心多边形-手簿.csv"));
  const Reduction again = Reduced(text);
  ASSERT_EQ(again.network.n(), 5);
  EXPECT_EQ(again.network.angles, example.network.angles);
  const BookChecks checks = CheckBook(again, Grade::Class1);
  EXPECT_TRUE(checks.Told().passed());
  // The message a book opens with names the round observed again; the example's has none.
  EXPECT_NE(BookSummary(again, checks, "b.csv").find("\n手簿中有重测：测站 中心点 第 2 测回；计算用重测的方向。\n"),
            std::string::npos)
      << BookSummary(again, checks, "b.csv");
  EXPECT_EQ(BookSummary(example, CheckBook(example, Grade::Class1), "b.csv").find("重测"), std::string::npos);
  // As a spreadsheet saves it: every row padded to nine cells, CRLF, a BOM.
  std::string padded = "\xEF\xBB\xBF";
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line[0] != '#') line += std::string(8 - static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')), ',');
    padded += line + "\r\n";
    from = end + 1;
  }
  EXPECT_EQ(Reduced(padded).network.angles, example.network.angles);
  // Without the rows of its re-observation (from the 重测 row to the next station).
  const std::size_t from = text.rfind('\n', text.find(",重测")) + 1;
  const std::size_t to = text.find("\nQL01,1,", from) + 1;
  const Reduction spoilt = Reduced(text.substr(0, from) + text.substr(to));
  const BookChecks spoilt_checks = CheckBook(spoilt, Grade::Class1);
  ASSERT_EQ(spoilt_checks.Told().failures.size(), 1u);
  EXPECT_EQ(spoilt_checks.Told().failures[0].check, Check::HalfRoundClosure);
  EXPECT_EQ(spoilt_checks.Told().failures[0].round, 2);
  EXPECT_EQ(spoilt.stations[0].rounds[1].Note(spoilt.stations[0].rounds[1].rows.size() - 1), "归零差超限");
}

// A small book: O observes A, B, C, D (closing) in two rounds; each outer
// station O and its neighbours once. Round 2's rows and what follows are
// given.
std::string FourBook(const std::string& after_round_1, const std::string& at_end = "") {
  return "仪器,2\n测站,测回,目标,盘左,盘右,备注\n"
         "O,1,A,0.0000,180.0000\n,,B,90.0000,270.0000\n,,C,180.0000,0.0000\n,,D,270.0000,90.0000\n,,A,0.0000,180.0000\n" +
         after_round_1 +
         "A,1,O,0.0000,180.0000\n,,B,315.0000,135.0000\n,,D,45.0000,225.0000\n"
         "B,1,O,0.0000,180.0000\n,,C,315.0000,135.0000\n,,A,45.0000,225.0000\n"
         "C,1,O,0.0000,180.0000\n,,D,315.0000,135.0000\n,,B,45.0000,225.0000\n"
         "D,1,O,0.0000,180.0000\n,,A,315.0000,135.0000\n,,C,45.0000,225.0000\n" +
         at_end;
}
const std::string kRound2 =
    "O,2,A,45.0000,225.0000\n,,B,135.0000,315.0000\n,,C,225.0000,45.0000\n,,D,315.0000,135.0000\n,,A,45.0000,225.0000\n";

TEST(Reobserved, AReobservationsOwnChecksAreTold) {
  const standard::StationLimits limits = standard::StationLimitsFor(Grade::Order4, 2);
  ASSERT_TRUE(limits.two_c && limits.closure);
  struct Case {
    const char* name;
    std::string again;  // the re-observation of round 2, at the book's end
    Check check;
    std::string face;
    std::size_t row;    // the row off, in the re-observation
    std::string plan;   // what O's plan asks, of the round's own targets
  };
  const Case cases[] = {
      // C's 2C 20″ off, its mean where it was.
      {"2C", "O,2,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n,,C,225.0010,44.5950\n", Check::TwoCRange, "", 2,
       "重测第 2 测回的方向 C（联测零方向 A）"},
      // The same with B not observed again: the re-observation's second row is C, the round's is B.
      {"2C, B left out", "O,2,A,45.0000,225.0000,重测\n,,C,225.0010,44.5950\n,,D,315.0000,135.0000\n",
       Check::TwoCRange, "", 1,
       "重测第 2 测回的方向 C（联测零方向 A）"},
      // One round of two observed again is more than a third of them: the
      // station, all the rounds 四等 asks of a 2″ instrument.
      {"归零差", "O,2,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n,,C,225.0000,45.0000\n,,D,315.0000,135.0000\n"
                 ",,A,45.0015,225.0000\n",
       Check::HalfRoundClosure, "盘左", 4, "重测该测站（全部 6 个测回）"},
  };
  for (const Case& c : cases) {
    const Reduction r = Reduced(FourBook(kRound2, c.again));
    const GradeResult told = CheckBook(r, Grade::Order4).Told();
    const std::vector<CheckFailure> exceeded = Exceeded(r);
    ASSERT_EQ(exceeded.size(), 1u) << c.name;
    const CheckFailure& f = exceeded.front();
    EXPECT_EQ(f.check, c.check) << c.name;
    EXPECT_EQ(f.round, 2);
    EXPECT_EQ(f.again, 1u);
    EXPECT_EQ(f.face, c.face);
    EXPECT_NE(FailureText(f, told.grade, 2).find("测站 O 第 2 测回重测 "), std::string::npos) << FailureText(f, told.grade, 2);
    // The value off is the re-observation's row, not the round's own.
    const std::vector<OffValue> off = OffValues(r, told);
    ASSERT_EQ(off.size(), 1u) << c.name;
    EXPECT_EQ(off[0].round, 1u);
    EXPECT_EQ(off[0].again, 1u);
    EXPECT_EQ(off[0].row, c.row) << c.name;
    const std::vector<std::string> plan = PlanLines(r, told);
    const auto o = std::find_if(plan.begin(), plan.end(),
                                [](const std::string& line) { return line.starts_with("测站 O 的重测："); });
    ASSERT_NE(o, plan.end()) << c.name;
    EXPECT_NE(o->find(c.plan), std::string::npos) << c.name << ": " << *o;
  }
  // The same 20″ 2C in round 2's own C is told of the round; re-observed
  // well, nothing is.
  const std::string spoilt = Replace(kRound2, ",,C,225.0000,45.0000", ",,C,225.0010,44.5950");
  const std::vector<CheckFailure> own = Exceeded(Reduced(FourBook(spoilt)));
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].check, Check::TwoCRange);
  EXPECT_EQ(own[0].again, 0u);
  EXPECT_TRUE(Exceeded(Reduced(FourBook(spoilt, "O,2,A,45.0000,225.0000,重测\n,,C,225.0000,45.0000\n"))).empty());
}

// The rows' other remarks are notes, never refused; the column alone
// changes nothing.
TEST(Reobserved, OtherRemarksAreNotesOnTheirRows) {
  const std::string noted = FourBook(Replace(kRound2, ",,B,135.0000,315.0000", ",,B,135.0000,315.0000,目标晃动"));
  const Reduction r = Reduced(noted);
  const Reduction plain = Reduced(FourBook(kRound2));
  ASSERT_EQ(r.stations.size(), plain.stations.size());
  EXPECT_EQ(r.stations[0].rounds[1].Note(1), "目标晃动");
  EXPECT_EQ(r.stations[0].rounds[1].Note(2), "");
  EXPECT_EQ(r.stations[0].directions, plain.stations[0].directions);
  // Without the column: the book reads as it always did.
  std::string without = FourBook(kRound2);
  without.replace(without.find(",备注"), std::string_view(",备注").size(), "");
  const Reduction five = Reduced(without);
  EXPECT_EQ(five.stations[0].directions, plain.stations[0].directions);
  EXPECT_EQ(five.network.angles, plain.network.angles);
}

struct BadAgain {
  const char* name;
  std::string text;
  std::string message;  // what the one line says, from the file's name and line on
};

class BadReobservations : public ::testing::TestWithParam<BadAgain> {};

TEST_P(BadReobservations, AreRefusedAtTheirLine) {
  const BadAgain& bad = GetParam();
  const ReductionOrError r = ReduceFieldBook(bad.text, "book.csv");
  ASSERT_FALSE(r.ok()) << bad.name;
  EXPECT_EQ(r.error.rfind(bad.message, 0), 0u) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  // Read whole, then reduced: the same answer.
  const BookOrError read = ParseFieldBook(bad.text, "book.csv");
  EXPECT_EQ(read.ok() ? Reduce(*read.book).error : read.error, r.error);
}

// The book's lines: 1 仪器, 2 the columns, 3-7 O round 1, 8-12 O round 2,
// 13-24 the outer stations, 25 on what follows.
INSTANTIATE_TEST_SUITE_P(
    Table, BadReobservations,
    ::testing::Values(
        BadAgain{"a round the station does not have", FourBook(kRound2, "O,3,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n"),
                 "book.csv:25: 备注为“重测”，而此前没有测站“O”第 3 测回"},
        BadAgain{"a station there is not", FourBook(kRound2, "E,1,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n"),
                 "book.csv:25: 备注为“重测”，而此前没有测站“E”第 1 测回"},
        BadAgain{"before its round",
                 FourBook("O,2,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n" + kRound2),
                 "book.csv:8: 备注为“重测”，而此前没有测站“O”第 2 测回"},
        BadAgain{"not from the zero direction", FourBook(kRound2, "O,2,B,135.0000,315.0000,重测\n,,C,225.0000,45.0000\n"),
                 "book.csv:25: 测站“O”第 2 测回的重测应从零方向“A”开始，不是“B”"},
        BadAgain{"a target the round does not have",
                 FourBook(kRound2, "O,2,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n,,E,200.0000,20.0000\n"),
                 "book.csv:27: 目标“E”不在测站“O”第 2 测回中"},
        BadAgain{"the zero direction alone", FourBook(kRound2, "O,2,A,45.0000,225.0000,重测\n,,A,45.0000,225.0000\n"),
                 "book.csv:25: 测站“O”第 2 测回的重测只有零方向"},
        BadAgain{"all four directions, not closing",
                 FourBook(kRound2, "O,2,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n,,C,225.0000,45.0000\n"
                                   ",,D,315.0000,135.0000\n"),
                 "book.csv:28: 测站“O”第 2 测回的重测重测了全部 4 个方向，没有归零"},
        BadAgain{"a target twice",
                 FourBook(kRound2, "O,2,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n,,B,135.0000,315.0000\n"),
                 "book.csv:27: 目标“B”在同一测回中重复"},
        BadAgain{"重测 without its round", FourBook(kRound2, "O,,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n"),
                 "book.csv:25: 备注为“重测”而测回为空"},
        BadAgain{"a row after it closed",
                 FourBook(kRound2, "O,2,A,45.0000,225.0000,重测\n,,B,135.0000,315.0000\n,,A,45.0000,225.0000\n"
                                   ",,C,225.0000,45.0000\n"),
                 "book.csv:28: 测站、测回为空，而第 25 行开始的重测已在第 27 行归零"},
        BadAgain{"seven cells", FourBook(kRound2, "O,2,A,45.0000,225.0000,重测,x\n"), "book.csv:25: 观测行应有 6 项"}),
    testing::CaseName());

}  // namespace
}  // namespace quorvel::fieldbook

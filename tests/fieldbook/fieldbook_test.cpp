// The field book: its reader (bad books as a table), the station reduction
// against a hand-worked example, the standard's checks at, under and over
// every limit, the network it describes, and the computation it gives
// against the same computation typed.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "fieldbook/fieldbook.h"
#include "session/book_answers.h"
#include "support/books.h"
#include "support/expect.h"
#include "support/files.h"
#include "support/replies.h"
#include "support/scripted_ui.h"

namespace quorvel::fieldbook {
namespace {

using testing::BookGeometry;
using testing::BookPoint;
using testing::BookOptions;
using testing::GeneratedBook;
using testing::PolygonGeometry;

double Sec(int d, int m, double s) { return d * 3600.0 + m * 60.0 + s; }

// Worked by hand (the values in the comments): the central station O, four
// targets, two rounds that return to P1; round 1 starts across 0°. P1 .. P4
// observe O and their neighbours once, without 归零.
constexpr std::string_view kWorked =
    "\xEF\xBB\xBF# 手算的例子\r\n"
    "仪器,2\n"
    "\n"
    "测站,测回,目标,盘左,盘右\n"
    "O,1,P1,359.5958,180.0004\n"     // 2C -6, mean 0°00′01″
    ",,P2,72.1534,252.1540\n"        // 2C -6, mean 72°15′37″
    ",,P3,165.3010,345.3012\n"       // 2C -2, mean 165°30′11″
    ",,P4,260.4520,80.4530\n"        // 2C -10, mean 260°45′25″
    ",,P1,0.0004,180.0006\n"         // 2C -2, mean 0°00′05″; 归零差 L +6, R +2; zero 0°00′03″
    "O,2,P1,90.0010,270.0014\n"      // mean 90°00′12″
    ",,P2,162.1550,342.1552\n"       // mean 162°15′51″ -> 72°15′38″
    ",,P3,255.3018,75.3024\n"        // mean 255°30′21″ -> 165°30′08″
    ",,P4,350.4530,170.4536\n"       // mean 350°45′33″ -> 260°45′20″
    ",,P1,90.0012,270.0016\n"        // mean 90°00′14″; zero 90°00′13″
    "P1,1,O,10.2030,190.2036\n"      // 2C -6, mean 10°20′33″ (the zero)
    ",,P2,75.0000,255.0002\n"        // mean 75°00′01″ -> 64°39′28″
    ",,P4,300.10105,120.10125\n"     // mean 300°10′11.5″ -> 289°49′38.5″
    "P2,1,O,0.0000,180.0000\n"
    ",,P3,300.0000,120.0000\n"
    ",,P1,60.0000,240.0000\n"
    "P3,1,O,0.0000,180.0000\n"
    ",,P4,300.0000,120.0000\n"
    ",,P2,60.0000,240.0000\n"
    "P4,1,O,0.0000,180.0000\n"
    ",,P1,300.0000,120.0000\n"
    ",,P3,60.0000,240.0000\n";

Reduction Reduced(std::string_view text) {
  ReductionOrError r = ReduceFieldBook(text, "book.csv");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.ok() ? std::move(*r.reduction) : Reduction{};
}

TEST(Reduction, TheHandWorkedStations) {
  const Reduction r = Reduced(kWorked);
  ASSERT_EQ(r.stations.size(), 5u);
  const ReducedStation& o = r.stations[0];
  ASSERT_EQ(o.rounds.size(), 2u);
  const ReducedRound& one = o.rounds[0];
  ASSERT_EQ(one.rows.size(), 5u);
  EXPECT_TRUE(one.closed);
  EXPECT_TRUE(one.rows[4].closing);
  const double two_c[] = {-6, -6, -2, -10, -2};
  const double mean[] = {Sec(0, 0, 1), Sec(72, 15, 37), Sec(165, 30, 11), Sec(260, 45, 25), Sec(0, 0, 5)};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(one.rows[k].two_c, two_c[k], 1e-6) << k;
    EXPECT_NEAR(one.rows[k].mean, mean[k], 1e-6) << k;  // across 0°: 0°00′01″, not 180°
  }
  EXPECT_NEAR(one.zero, Sec(0, 0, 3), 1e-6);
  EXPECT_NEAR(one.closure_left, 6, 1e-6);
  EXPECT_NEAR(one.closure_right, 2, 1e-6);
  EXPECT_NEAR(one.two_c_range, 8, 1e-6);  // -10 to -2, the closing row not counted
  EXPECT_NEAR(one.rows[1].reduced, Sec(72, 15, 34), 1e-6);
  EXPECT_NEAR(one.rows[2].reduced, Sec(165, 30, 8), 1e-6);
  EXPECT_NEAR(one.rows[3].reduced, Sec(260, 45, 22), 1e-6);
  const ReducedRound& two = o.rounds[1];
  EXPECT_NEAR(two.zero, Sec(90, 0, 13), 1e-6);
  EXPECT_NEAR(two.two_c_range, 4, 1e-6);
  EXPECT_NEAR(two.rows[1].reduced, Sec(72, 15, 38), 1e-6);
  EXPECT_NEAR(two.rows[3].reduced, Sec(260, 45, 20), 1e-6);
  // The mean of the rounds, and the spread of each direction.
  ASSERT_EQ(o.targets, (std::vector<std::string>{"P1", "P2", "P3", "P4"}));
  EXPECT_NEAR(o.directions[0], 0, 1e-6);
  EXPECT_NEAR(o.directions[1], Sec(72, 15, 36), 1e-6);
  EXPECT_NEAR(o.directions[2], Sec(165, 30, 8), 1e-6);
  EXPECT_NEAR(o.directions[3], Sec(260, 45, 21), 1e-6);
  EXPECT_NEAR(o.spreads[1], 4, 1e-6);
  EXPECT_NEAR(o.spreads[2], 0, 1e-6);
  EXPECT_NEAR(o.spreads[3], 2, 1e-6);

  // Three targets, no 归零: the zero is the opening mean reading.
  const ReducedStation& p1 = r.stations[1];
  ASSERT_EQ(p1.name, "P1");
  EXPECT_FALSE(p1.rounds[0].closed);
  EXPECT_NEAR(p1.rounds[0].zero, Sec(10, 20, 33), 1e-6);
  EXPECT_NEAR(p1.Direction("P2"), Sec(64, 39, 28), 1e-6);
  EXPECT_NEAR(p1.Direction("P4"), Sec(289, 49, 38.5), 1e-6);
  EXPECT_NEAR(p1.rounds[0].two_c_range, 4, 1e-6);
}

TEST(Reduction, TheNetworkClockwiseFromA) {
  const Reduction r = Reduced(kWorked);
  EXPECT_EQ(r.network.central, 0u);
  EXPECT_EQ(r.network.outer, (std::vector<std::string>{"P1", "P2", "P3", "P4"}));
  ASSERT_EQ(r.network.angles.size(), 4u);
  // Triangle 1 (P1, P2, O): A at P1 = D(O) - D(P2), B at P2 = D(P1) - D(O), C at O.
  EXPECT_NEAR(r.network.angles[0][0], Sec(295, 20, 32), 1e-6);
  EXPECT_NEAR(r.network.angles[0][1], Sec(60, 0, 0), 1e-6);
  EXPECT_NEAR(r.network.angles[0][2], Sec(72, 15, 36), 1e-6);
  // Triangle 4 (P4, P1, O) closes the polygon: C4 = 360° - D(P4).
  EXPECT_NEAR(r.network.angles[3][2], Sec(99, 14, 39), 1e-6);

  // 起算点 names A; the order still runs clockwise.
  std::string from_p3(kWorked);
  from_p3.insert(from_p3.find("仪器"), "起算点,P3\n");
  EXPECT_EQ(Reduced(from_p3).network.outer, (std::vector<std::string>{"P3", "P4", "P1", "P2"}));
}

TEST(Reduction, AnglesAsReplies) {
  EXPECT_EQ(DmsText(Sec(72, 15, 34.5)), "72.15345");
  EXPECT_EQ(DmsText(Sec(60, 0, 0)), "60.0000");
  EXPECT_EQ(DmsText(Sec(0, 0, 0.0004)), "0.0000");
  EXPECT_EQ(DmsText(Sec(12, 34, 59.9996)), "12.3500");  // carried into the minute
  EXPECT_EQ(DmsText(Sec(359, 59, 59.9999)), "0.0000");
  EXPECT_EQ(DmsText(Sec(1, 2, 3.125)), "1.0203125");
}

// ---------------------------------------------------------------------------
// Bad books: status 2 in the front ends, one line naming the file and line.

struct BadBook {
  const char* name;
  std::string text;
  std::string message;  // the line must contain this
};

std::string Columns() { return "测站,测回,目标,盘左,盘右\n"; }
std::string Triangle3(const std::string& o_rows, int rounds = 1) {
  // A three-point polygon whose central rows are given; each outer station
  // observes `rounds` rounds.
  std::string text = Columns() + o_rows;
  for (const char* station : {"A,%d,O,0.0000,180.0000\n,,B,30.0000,210.0000\n,,C,60.0000,240.0000\n",
                              "B,%d,O,0.0000,180.0000\n,,C,30.0000,210.0000\n,,A,60.0000,240.0000\n",
                              "C,%d,O,0.0000,180.0000\n,,A,30.0000,210.0000\n,,B,60.0000,240.0000\n"}) {
    for (int r = 1; r <= rounds; ++r) {
      char rows[200];
      std::snprintf(rows, sizeof rows, station, r);
      text += rows;
    }
  }
  return text;
}
const std::string kO3 = "O,1,A,0.0000,180.0000\n,,B,120.0000,300.0000\n,,C,240.0000,60.0000\n";

class BadBooks : public ::testing::TestWithParam<BadBook> {};

TEST_P(BadBooks, AreRefusedWithFileAndLine) {
  const BadBook& bad = GetParam();
  const ReductionOrError r = ReduceFieldBook(bad.text, "book.csv");
  ASSERT_FALSE(r.ok()) << bad.name;
  EXPECT_NE(r.error.find(bad.message), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBooks,
    ::testing::Values(
        BadBook{"minutes", Triangle3("O,1,A,0.6000,180.0000\n,,B,120.0000,300.0000\n,,C,240.0000,60.0000\n"),
                "book.csv:2: 盘左读数“0.6000”的分数 60"},
        BadBook{"seconds", Triangle3("O,1,A,0.0000,180.0075\n,,B,120.0000,300.0000\n,,C,240.0000,60.0000\n"),
                "book.csv:2: 盘右读数“180.0075”的秒数 75"},
        BadBook{"letters", Triangle3("O,1,A,0.00x0,180.0000\n,,B,120.0000,300.0000\n,,C,240.0000,60.0000\n"),
                "book.csv:2: 盘左读数“0.00x0”不是 ddd.mmss"},
        BadBook{"degrees", Triangle3("O,1,A,360.0000,180.0000\n,,B,120.0000,300.0000\n,,C,240.0000,60.0000\n"),
                "book.csv:2: 盘左读数“360.0000”的度数应小于 360"},
        BadBook{"four fields", Triangle3("O,1,A,0.0000\n"), "book.csv:2: 观测行应有 5 项"},
        BadBook{"six fields", Triangle3("O,1,A,0.0000,180.0000,1\n"), "book.csv:2: 观测行应有 5 项"},
        BadBook{"faces apart", Triangle3("O,1,A,0.0000,181.0001\n,,B,120.0000,300.0000\n,,C,240.0000,60.0000\n"),
                "book.csv:2: 盘右读数与盘左读数 ± 180° 相差超过 1°"},
        BadBook{"unknown key", "仪器,2\n坐标系,北京54\n" + Triangle3(kO3), "book.csv:2: 不认识的表头“坐标系”"},
        BadBook{"instrument", "仪器,3\n" + Triangle3(kO3), "book.csv:1: 仪器应为 1、2 或 6"},
        BadBook{"grade", "等级,五等\n" + Triangle3(kO3), "book.csv:1: 等级应为"},
        BadBook{"starting value", "Xa,12a\n" + Triangle3(kO3), "book.csv:1: Xa 的值“12a”不是数"},
        BadBook{"round not closed",
                Columns() + "O,1,A,0.0000,180.0000\n,,B,90.0000,270.0000\n,,C,180.0000,0.0000\n,,D,270.0000,90.0000\n",
                "book.csv:5: 测站“O”有 4 个方向，第 1 测回没有归零"},
        BadBook{"order differs",
                Triangle3(kO3 + "O,2,A,90.0000,270.0000\n,,C,330.0000,150.0000\n,,B,210.0000,30.0000\n"),
                "book.csv:5: 测站“O”第 2 测回的目标或其顺序与第一个测回不同"},
        BadBook{"round twice", Triangle3(kO3) + kO3, "book.csv:14: 测站“O”第 1 测回重复出现"},
        BadBook{"outer point no station",
                Columns() + kO3 + "A,1,O,0.0000,180.0000\n,,B,30.0000,210.0000\n,,C,60.0000,240.0000\n"
                                  "B,1,O,0.0000,180.0000\n,,C,30.0000,210.0000\n,,A,60.0000,240.0000\n",
                "外围点“C”没有设站观测"},
        BadBook{"no central station",
                Columns() + "A,1,B,0.0000,180.0000\n,,X,30.0000,210.0000\nB,1,C,0.0000,180.0000\n,,X,30.0000,210.0000\n"
                            "C,1,A,0.0000,180.0000\n,,X,30.0000,210.0000\n",
                "book.csv: 没有一个测站照准了其余所有测站"},
        BadBook{"two outer points",
                Columns() + "O,1,A,0.0000,180.0000\n,,B,120.0000,300.0000\n"
                            "A,1,O,0.0000,180.0000\n,,B,30.0000,210.0000\nB,1,O,0.0000,180.0000\n,,A,30.0000,210.0000\n",
                "至少要 3 个"},
        BadBook{"no observation", "仪器,2\n" + Columns(), "book.csv: 没有观测"},
        BadBook{"no columns", "仪器,2\n", "book.csv: 没有“测站,测回,目标,盘左,盘右”一行"},
        BadBook{"empty", "", "book.csv: 没有"},
        BadBook{"blank station first", Columns() + ",1,A,0.0000,180.0000\n", "book.csv:2: 第一行观测的测站为空"},
        BadBook{"round zero", Columns() + "O,0,A,0.0000,180.0000\n", "book.csv:2: 测回“0”应为正整数"},
        BadBook{"not utf-8", Columns() + "O,1,\xFF,0.0000,180.0000\n", "book.csv: 文件不是 UTF-8"},
        BadBook{"start not outer", "起算点,Z\n" + Triangle3(kO3), "起算点“Z”不是中心点“O”照准的外围点"},
        BadBook{"neighbour not seen",
                Columns() + kO3 + "A,1,O,0.0000,180.0000\n,,B,30.0000,210.0000\n"
                                  "B,1,O,0.0000,180.0000\n,,C,30.0000,210.0000\n,,A,60.0000,240.0000\n"
                                  "C,1,O,0.0000,180.0000\n,,A,30.0000,210.0000\n,,B,60.0000,240.0000\n",
                "book.csv:5: 外围点“A”没有照准“C”"}),
    [](const auto& param_info) {
      std::string name;
      for (char c : std::string(param_info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// From bytes, each round is reduced as its rows are read: the answer must be
// that of reading the whole book first and reducing it then.
TEST_P(BadBooks, AreRefusedAsWhenReadWholeThenReduced) {
  const BadBook& bad = GetParam();
  const BookOrError read = ParseFieldBook(bad.text, "book.csv");
  const std::string whole = read.ok() ? Reduce(*read.book).error : read.error;
  EXPECT_EQ(ReduceFieldBook(bad.text, "book.csv").error, whole);
}

TEST(Reader, ARowItCannotReadOutranksAnEarlierRoundThatCannotBeReduced) {
  // Line 2 cannot be reduced (the faces are more than 1° apart); line 14
  // cannot be read at all.
  const std::string reducible_not =
      Triangle3("O,1,A,0.0000,181.0001\n,,B,120.0000,300.0000\n,,C,240.0000,60.0000\n");
  EXPECT_EQ(ReduceFieldBook(reducible_not + "O,2,A,0.6000,180.0000\n", "book.csv").error,
            "book.csv:14: 盘左读数“0.6000”的分数 60 应小于 60");
  EXPECT_EQ(ReduceFieldBook(reducible_not, "book.csv").error, "book.csv:2: 盘右读数与盘左读数 ± 180° 相差超过 1°");
}

TEST(Reader, TellsABookFromARepliesFile) {
  EXPECT_TRUE(LooksLikeFieldBook(kWorked));
  EXPECT_TRUE(LooksLikeFieldBook("仪器,2\n 测站 , 测回 ,目标,盘左,盘右\r\n"));
  EXPECT_FALSE(LooksLikeFieldBook("quorvel-replies 1\n? 测站,测回,目标,盘左,盘右\n= 1\n"));
  EXPECT_FALSE(LooksLikeFieldBook("测站,测回\n"));
}

TEST(Reader, BlankCellsRepeatTheRowAboveAndTheHeaderIsRead) {
  const BookOrError read = ParseFieldBook(
      "等级,一级\n仪器,6\n起算点,B\nXa,1000\nYb, 0 \n" + Triangle3(kO3 + "O,2,A,90.0000,270.0000\n,,B,210.0000,30.0000\n,,C,330.0000,150.0000\n"),
      "b.csv");
  ASSERT_TRUE(read.ok()) << read.error;
  const FieldBook& book = *read.book;
  EXPECT_EQ(book.instrument, 6);
  EXPECT_EQ(book.grade, std::optional<int>(3));
  EXPECT_EQ(book.start, "B");
  EXPECT_EQ(book.starting.at("Xa"), "1000");
  EXPECT_EQ(book.starting.at("Yb"), "0");
  ASSERT_GE(book.observations.size(), 6u);
  EXPECT_EQ(book.observations[5].station, "O");
  EXPECT_EQ(book.observations[5].round, 2);
  EXPECT_EQ(book.observations[5].line, 12);
  EXPECT_DOUBLE_EQ(book.observations[3].left, Sec(90, 0, 0));
  EXPECT_DOUBLE_EQ(book.observations[4].left, Sec(210, 0, 0));
}

// ---------------------------------------------------------------------------
// The checks: every limit at, just under and just over, for every grade and
// instrument the grade allows.

// A three-point polygon, `rounds` rounds of O closing on A; `change` alters
// the text of O's rows before it is read.
std::string CheckBookText(int instrument, int rounds, double closure, double two_c, double spread) {
  char row[160];
  std::string o;
  for (int r = 1; r <= rounds; ++r) {
    const double start = 3600 + (r - 1) * 10.0 * 60;  // each round 10′ further on
    auto dms = [](double s) {
      char t[40];
      const long long tenths = std::llround(s * 10);
      std::snprintf(t, sizeof t, "%lld.%02lld%02lld%lld", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
      return std::string(t);
    };
    const double b_shift = r == 2 ? spread : 0;
    std::snprintf(row, sizeof row, "O,%d,A,%s,%s\n", r, dms(start).c_str(), dms(start + 648000).c_str());
    o += row;
    o += ",," "B," + dms(Sec(120, 0, 0) + start + b_shift) + "," + dms(Sec(300, 0, 0) + start + b_shift - two_c) + "\n";
    o += ",," "C," + dms(Sec(240, 0, 0) + start) + "," + dms(Sec(60, 0, 0) + start) + "\n";
    o += ",," "A," + dms(start + closure) + "," + dms(start + 648000) + "\n";
  }
  return "仪器," + std::to_string(instrument) + "\n" + Triangle3(o, rounds);
}

std::vector<CheckFailure> FailuresOf(const std::string& text, int grade, Check kind) {
  const ReductionOrError r = ReduceFieldBook(text, "b.csv");
  EXPECT_TRUE(r.ok()) << r.error;
  if (!r.ok()) return {};
  std::vector<CheckFailure> found;
  const BookChecks checks = CheckBook(*r.reduction, grade);
  for (const CheckFailure& f : checks.grades.front().failures)
    if (f.check == kind && f.station == "O") found.push_back(f);
  return found;
}

TEST(Checks, EveryLimitAtUnderAndOver) {
  for (int grade = 0; grade < 5; ++grade) {
    for (int instrument : {1, 2, 6}) {
      const StationLimits limits = LimitsFor(grade, instrument);
      if (!limits.rounds) continue;
      const int rounds = 2;
      struct Case {
        Check check;
        std::optional<double> limit;
      };
      for (const Case& c : {Case{Check::HalfRoundClosure, limits.closure}, Case{Check::TwoCRange, limits.two_c},
                            Case{Check::RoundSpread, limits.spread}}) {
        if (!c.limit) continue;
        for (double delta : {-0.1, 0.0, 0.1}) {
          const double v = *c.limit + delta;
          const std::string text = CheckBookText(instrument, rounds, c.check == Check::HalfRoundClosure ? v : 0,
                                                 c.check == Check::TwoCRange ? v : 0,
                                                 c.check == Check::RoundSpread ? v : 0);
          const auto found = FailuresOf(text, grade, c.check);
          const std::string where = std::string(kGradeNames[grade]) + " " + std::to_string(instrument) +
                                    "″ check " + std::to_string(static_cast<int>(c.check)) + " value " + std::to_string(v);
          if (delta <= 0) {
            EXPECT_TRUE(found.empty()) << where;
          } else {
            // The closure is exceeded in each of the two rounds, the others once.
            ASSERT_FALSE(found.empty()) << where;
            EXPECT_NEAR(std::fabs(found.front().value), v, 1e-6) << where;
            EXPECT_EQ(found.front().limit, *c.limit) << where;
          }
        }
      }
      // Rounds: one fewer than asked is told, as many as asked is not.
      const int asked = *limits.rounds;
      EXPECT_TRUE(FailuresOf(CheckBookText(instrument, asked, 0, 0, 0), grade, Check::Rounds).empty());
      if (asked > 1) {
        const auto few = FailuresOf(CheckBookText(instrument, asked - 1, 0, 0, 0), grade, Check::Rounds);
        ASSERT_EQ(few.size(), 1u) << kGradeNames[grade] << instrument;
        EXPECT_EQ(few.front().value, asked - 1);
        EXPECT_EQ(few.front().limit, asked);
      }
    }
  }
}

TEST(Checks, TheStandardsTable) {
  // GB 50026-2007 表 3.3.8 and 表 3.4.1, as the checks hold them.
  auto same = [](StationLimits l, std::optional<double> closure, std::optional<double> two_c, std::optional<double> spread,
                 std::optional<int> rounds) {
    EXPECT_EQ(l.closure, closure);
    EXPECT_EQ(l.two_c, two_c);
    EXPECT_EQ(l.spread, spread);
    EXPECT_EQ(l.rounds, rounds);
  };
  same(LimitsFor(0, 1), 6, 9, 6, 12);
  same(LimitsFor(1, 1), 6, 9, 6, 6);
  same(LimitsFor(1, 2), 8, 13, 9, 9);
  same(LimitsFor(2, 1), 6, 9, 6, 4);
  same(LimitsFor(2, 2), 8, 13, 9, 6);
  same(LimitsFor(3, 2), 12, 18, 12, 2);
  same(LimitsFor(3, 6), 18, std::nullopt, 24, 4);
  same(LimitsFor(4, 2), 12, 18, 12, 1);
  same(LimitsFor(4, 6), 18, std::nullopt, 24, 2);
  EXPECT_FALSE(LimitsFor(0, 2).rounds);  // 二等 asks a 1″ instrument
  EXPECT_FALSE(LimitsFor(2, 6).rounds);
}

TEST(Checks, WithoutAGradeEveryGradeAndTheHighestMet) {
  // 2″, two rounds, a 2C range of 15″: over 四等's 13″, within 一级's 18″.
  const ReductionOrError r = ReduceFieldBook(CheckBookText(2, 2, 0, 15, 0), "b.csv");
  ASSERT_TRUE(r.ok()) << r.error;
  const BookChecks all = CheckBook(*r.reduction, std::nullopt);
  ASSERT_EQ(all.grades.size(), 5u);
  EXPECT_EQ(all.highest, std::optional<int>(3));
  EXPECT_TRUE(all.Told().failures.empty());  // the loosest grade, 二级, is met
  // The book's grade comes before the one chosen for the report.
  const BookChecks four = CheckBook(*r.reduction, 2);
  ASSERT_EQ(four.grades.size(), 1u);
  ASSERT_FALSE(four.Told().failures.empty());
  EXPECT_EQ(FailureText(four.Told().failures.front(), 2, 2),
            "测站 O 第 1 测回 2C 互差 15.0″ 超限（四等 2″级仪器 限差 13″），应重测该测回");
  std::string graded = CheckBookText(2, 2, 0, 15, 0);
  graded.insert(0, "等级,一级\n");
  const ReductionOrError g = ReduceFieldBook(graded, "b.csv");
  ASSERT_TRUE(g.ok()) << g.error;
  EXPECT_EQ(CheckBook(*g.reduction, 2).grade, std::optional<int>(3));
}

TEST(Checks, TheClosureExampleLine) {
  const ReductionOrError r = ReduceFieldBook(CheckBookText(2, 6, -15, 0, 0), "b.csv");
  ASSERT_TRUE(r.ok()) << r.error;
  const BookChecks checks = CheckBook(*r.reduction, 2);
  const auto& failures = checks.Told().failures;
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(FailureText(failures.front(), 2, 2),
            "测站 O 第 1 测回 半测回归零差 -15.0″ 超限（四等 2″级仪器 限差 8″），应重测该测回");
  EXPECT_EQ(failures.front().face, "盘左");
}

// ---------------------------------------------------------------------------
// Books against the computation typed.

std::string Coordinate(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

struct StartingCaseBook {
  StartingCase starting;
  std::string header;
  testing::Entry typed;  // without its angles
};

StartingCaseBook CaseOf(StartingCase starting, const BookGeometry& g) {
  const auto& a = g.outer[0];
  const auto& q1 = g.outer[1];
  const int n = static_cast<int>(g.outer.size());
  StartingCaseBook c{starting, {}, {}};
  testing::Entry& e = c.typed;
  e.n = std::to_string(n);
  e.xa = Coordinate(a.x);
  e.ya = Coordinate(a.y);
  c.header = "仪器,2\nXa," + Coordinate(a.x) + "\nYa," + Coordinate(a.y) + "\n";
  // The names as each case asks them: from B = Q1 on to A; from A on to C; or all with A last.
  switch (starting) {
    case StartingCase::OuterSide:
      e.xb = Coordinate(q1.x), e.yb = Coordinate(q1.y);
      c.header += "Xb," + Coordinate(q1.x) + "\nYb," + Coordinate(q1.y) + "\nXc,0\nYc,0\n";
      for (int i = 2; i < n; ++i) e.names.push_back(g.outer[i].name);
      e.names.push_back(g.centre.name);
      e.names.push_back(a.name);
      break;
    case StartingCase::CentralSide:
      e.xc = Coordinate(g.centre.x), e.yc = Coordinate(g.centre.y);
      c.header += "Xb,0\nYb,0\nXc," + Coordinate(g.centre.x) + "\nYc," + Coordinate(g.centre.y) + "\n";
      for (int i = 1; i < n; ++i) e.names.push_back(g.outer[i].name);
      e.names.push_back(g.centre.name);
      break;
    default: {
      const double az = testing::AzimuthSeconds(a, q1) / 3600 - 30;
      const double s1 = std::hypot(q1.x - a.x, q1.y - a.y);
      e.ta = DmsText(az * 3600), e.qa = "30", e.s1 = Coordinate(s1);
      c.header += "Xb,0\nYb,0\nXc,0\nYc,0\nTa," + DmsText(az * 3600) + "\nQa,30\nS1," + Coordinate(s1) + "\n";
      for (int i = 1; i < n; ++i) e.names.push_back(g.outer[i].name);
      e.names.push_back(g.centre.name);
      e.names.push_back(a.name);
    }
  }
  e.pacing = testing::Blanks(static_cast<int>(e.names.size()));
  return c;
}

TEST(BookComputation, TheThreeStartingCasesAsTyped) {
  const BookGeometry g = PolygonGeometry(7);
  for (StartingCase starting : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    StartingCaseBook c = CaseOf(starting, g);
    BookOptions options;
    options.header = c.header;
    options.first = 3;  // the centre's zero direction is not A: A comes from nowhere but Xa's point
    options.header += "起算点,Q1\n";
    const ReductionOrError r = ReduceFieldBook(GeneratedBook(g, options), "b.csv");
    ASSERT_TRUE(r.ok()) << r.error;
    const Reduction& red = *r.reduction;
    ASSERT_EQ(red.network.outer[0], "Q1");
    // The angles against the geometry's own (the readings carry 0.1″).
    for (int i = 1; i <= 7; ++i) {
      const auto& p = g.outer[i - 1];
      const auto& q = g.outer[i % 7];
      auto wrap = [](double s) { return std::fmod(s + 2 * 1296000, 1296000); };
      const double a = wrap(testing::AzimuthSeconds(p, g.centre) - testing::AzimuthSeconds(p, q));
      const double b = wrap(testing::AzimuthSeconds(q, p) - testing::AzimuthSeconds(q, g.centre));
      const double cc = wrap(testing::AzimuthSeconds(g.centre, q) - testing::AzimuthSeconds(g.centre, p));
      EXPECT_NEAR(red.network.angles[i - 1][0], a, 0.2) << i;
      EXPECT_NEAR(red.network.angles[i - 1][1], b, 0.2) << i;
      EXPECT_NEAR(red.network.angles[i - 1][2], cc, 0.2) << i;
      c.typed.triangles.push_back({DmsText(red.network.angles[i - 1][0]), DmsText(red.network.angles[i - 1][1]),
                                   DmsText(red.network.angles[i - 1][2])});
    }
    testing::ScriptedUi typed(testing::Replies(c.typed));
    Network typed_net;
    const Results typed_results = ComputeNetwork(typed, typed_net);
    ASSERT_TRUE(typed_results.complete) << static_cast<int>(starting);
    EXPECT_EQ(typed.Unused(), 0u);

    // From the book: no reply typed at all.
    testing::ScriptedUi nobody(std::vector<std::string>{});
    quorvel::BookUi book(nobody, ValuesOf(red));
    Network book_net;
    const Results book_results = ComputeNetwork(book, book_net);
    ASSERT_TRUE(book_results.complete) << static_cast<int>(starting);
    // Every write as typed; no dialog was shown.
    std::vector<testing::Op> writes;
    for (const testing::Op& op : typed.log)
      if (op.kind != '?') writes.push_back(op);
    EXPECT_EQ(testing::Transcript(nobody.log), testing::Transcript(writes));

    // The replies list as a replies file would hold it: the typed dialogs.
    const std::vector<RecordedReply> replies = quorvel::BookReplies(red);
    const auto typed_replies = testing::Replies(c.typed);
    const auto prompts = typed.Prompts();
    ASSERT_EQ(replies.size(), typed_replies.size());
    for (std::size_t k = 0; k < replies.size(); ++k) {
      EXPECT_EQ(replies[k].prompt, prompts[k]) << k;
      EXPECT_EQ(replies[k].reply, typed_replies[k]) << k;
    }
    // And the points where they are (the readings' 0.1″ move them little).
    for (const ListedPoint& p : book_results.points) {
      const BookPoint* truth = p.name == g.centre.name ? &g.centre : nullptr;
      for (const auto& q : g.outer)
        if (q.name == p.name) truth = &q;
      if (truth == nullptr) continue;  // A in the central case is listed as "A"
      EXPECT_NEAR(p.x, truth->x, 0.01) << p.name;
      EXPECT_NEAR(p.y, truth->y, 0.01) << p.name;
    }
  }
}

TEST(BookComputation, WhatTheBookLacksIsAsked) {
  const BookGeometry g = PolygonGeometry(4);
  BookOptions options;
  options.header = "Xb,0\nYb,0\nXc,5000\nYc,5000\n";  // no Xa, Ya
  const ReductionOrError r = ReduceFieldBook(GeneratedBook(g, options), "b.csv");
  ASSERT_TRUE(r.ok()) << r.error;
  const BookValues values = ValuesOf(*r.reduction);
  EXPECT_EQ(values.missing, (std::vector<std::string>{"Xa", "Ya"}));
  testing::ScriptedUi person(std::vector<std::string>{"4000", "", "5000", ""});
  quorvel::BookUi book(person, values);
  Network net;
  const Results results = ComputeNetwork(book, net);
  EXPECT_TRUE(results.complete) << results.fault;
  EXPECT_EQ(person.Unused(), 0u);
  const auto prompts = person.Prompts();
  ASSERT_EQ(prompts.size(), 4u);
  EXPECT_EQ(prompts[0], "请输入起始点 A 的纵座标 Xa :");
}

}  // namespace
}  // namespace quorvel::fieldbook

// The field book: its reader (bad books as a table), the station reduction
// against a hand-worked example, the standard's checks at, under and over
// every limit, the network it describes, and the computation it gives
// against the same computation typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <string_view>
#include <vector>

#include "compute/compute.h"
#include "core/gbk.h"
#include "core/utf8.h"
#include "fieldbook/fieldbook.h"
#include "session/book_answers.h"
#include "support/case_name.h"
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

// A point no station is set up on (a distant point the zero direction is
// set on, an extra direction) is reduced and checked with the rest and left
// out of the network; an outer point whose station is missing is still named,
// at the centre's row that observes it.
TEST(Reduction, APointOutsideTheNetworkIsLeftOutAndNamed) {
  const Reduction clean = Reduced(kWorked);
  std::string zero_on_gp08(kWorked);  // each of O's rounds zeroed on GP08 and closed on it
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"O,1,P1,359.5958,180.0004\n", "O,1,GP08,340.0000,160.0004\n,,P1,359.5958,180.0004\n"},
           {",,P1,0.0004,180.0006\n", ",,GP08,340.0002,160.0004\n"},
           {"O,2,P1,90.0010,270.0014\n", "O,2,GP08,70.0010,250.0014\n,,P1,90.0010,270.0014\n"},
           {",,P1,90.0012,270.0016\n", ",,GP08,70.0010,250.0014\n"}}) {
    ASSERT_NE(zero_on_gp08.find(from), std::string::npos) << from;
    zero_on_gp08.replace(zero_on_gp08.find(from), from.size(), to);
  }
  std::string extra(kWorked);  // P2 and P4 also observe far points (closing their rounds then)
  extra.insert(extra.find("P3,1,O"), ",,GP09,200.0000,20.0002\n,,O,0.0000,180.0000\n");
  extra += ",,GP08,100.0000,280.0000\n,,GP09,110.0000,290.0000\n,,O,0.0000,180.0000\n";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> outside;
    double within;  // of the clean book's angles, seconds
  } cases[] = {
      {"the centre's zero direction", zero_on_gp08, {"GP08"}, 3.0},
      {"extra directions at outer stations", extra, {"GP09", "GP08"}, 1e-9},
      {"both", zero_on_gp08 + ",,GP09,110.0000,290.0000\n,,O,0.0000,180.0000\n", {"GP08", "GP09"}, 3.0},
  };
  for (const auto& c : cases) {
    const ReductionOrError r = ReduceFieldBook(c.text, "book.csv");
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    const BookNetwork& net = r.reduction->network;
    // A is the centre's first point of the network, not the far point.
    EXPECT_EQ(net.outer, (std::vector<std::string>{"P1", "P2", "P3", "P4"})) << c.name;
    EXPECT_EQ(net.outside, c.outside) << c.name;
    ASSERT_EQ(net.angles.size(), 4u) << c.name;
    for (std::size_t i = 0; i < 4; ++i)
      for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(net.angles[i][k], clean.network.angles[i][k], c.within) << c.name;
    // Reduced with the rest: the far point is a direction of its station.
    EXPECT_EQ(r.reduction->stations[net.central].targets.size(), c.text == extra ? 4u : 5u) << c.name;
    std::string names;
    for (const std::string& name : c.outside) names += (names.empty() ? "" : "、") + name;
    EXPECT_EQ(ReadingNotes(*r.reduction), (std::vector<std::string>{"手簿未给起算点：取 P1 为起算点 A",
                                                                    names + " 不属于本网，只用于定向与检核"}))
        << c.name;
  }
  EXPECT_TRUE(clean.network.outside.empty());

  // 起算点 on the far point: it is no outer point.
  const ReductionOrError far_start = ReduceFieldBook("起算点,GP08\n" + zero_on_gp08, "book.csv");
  ASSERT_FALSE(far_start.ok());
  EXPECT_NE(far_start.error.find("起算点“GP08”不是中心点“O”照准的外围点"), std::string::npos) << far_start.error;

  // P3's station left out of the book: P3 is no far point but an outer point
  // whose station is missing, named at the centre's row that observes it.
  std::string no_p3(kWorked);
  const std::size_t p3 = no_p3.find("P3,1,O");
  no_p3.erase(p3, no_p3.find("P4,1,O") - p3);
  const ReductionOrError missing = ReduceFieldBook(no_p3, "book.csv");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, "book.csv:7: 外围点“P3”没有设站观测");

  // The same with P4's rows first: P3 is first observed there, from P4.
  std::string p4_first(no_p3);
  const std::size_t p4 = p4_first.find("P4,1,O");
  const std::string p4_rows = p4_first.substr(p4);
  p4_first.erase(p4);
  p4_first.insert(p4_first.find("O,1,P1"), p4_rows);
  EXPECT_EQ(ReduceFieldBook(p4_first, "book.csv").error, "book.csv:7: 外围点“P3”没有设站观测");
  EXPECT_EQ(p4_first.substr(p4_first.find(",,P3"), 4), ",,P3");
}

// Where the book names no 起算点, the point taken as A is said; where it names
// one, nothing is.
TEST(Reduction, TheStartTakenIsSaid) {
  EXPECT_EQ(ReadingNotes(Reduced(kWorked)), std::vector<std::string>{"手簿未给起算点：取 P1 为起算点 A"});
  std::string from_p3(kWorked);
  from_p3.insert(from_p3.find("仪器"), "起算点,P3\n");
  EXPECT_TRUE(ReadingNotes(Reduced(from_p3)).empty());
  const Reduction r = Reduced(kWorked);
  const std::string summary = BookSummary(r, CheckBook(r, std::nullopt), "book.csv");
  EXPECT_NE(summary.find("\n手簿未给起算点：取 P1 为起算点 A\n"), std::string::npos) << summary;
  // A book reduced station by station has no network and takes no A.
  const ReductionOrError stations = ReduceFieldBookStations(kWorked, "book.csv");
  ASSERT_TRUE(stations.ok()) << stations.error;
  EXPECT_TRUE(ReadingNotes(*stations.reduction).empty());
}

TEST(Reduction, AnglesAsReplies) {
  EXPECT_EQ(DmsText(Sec(72, 15, 34.5)), "72.15345");
  EXPECT_EQ(DmsText(Sec(60, 0, 0)), "60.0000");
  EXPECT_EQ(DmsText(Sec(0, 0, 0.0004)), "0.0000");
  EXPECT_EQ(DmsText(Sec(12, 34, 59.9996)), "12.3500");  // carried into the minute
  EXPECT_EQ(DmsText(Sec(359, 59, 59.9999)), "0.0000");
  EXPECT_EQ(DmsText(Sec(1, 2, 3.125)), "1.0203125");
}

// UTF-8 text as UTF-16 code units, little or big endian, with or without the
// byte order mark.
std::string Utf16(std::string_view utf8, bool big_endian, bool mark = true) {
  std::string out;
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += big_endian ? high : low;
    out += big_endian ? low : high;
  };
  if (mark) unit(0xFEFF);
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Char c = Utf8At(utf8, i);
    if (c.length == 0) return {};  // the test's own text is UTF-8
    i += c.length;
    if (c.code_point >= 0x10000) {
      unit(0xD800 + ((c.code_point - 0x10000) >> 10));
      unit(0xDC00 + ((c.code_point - 0x10000) & 0x3FF));
    } else {
      unit(c.code_point);
    }
  }
  return out;
}

// UTF-8 text in GBK, as a plain CSV save on a Chinese Windows writes it.
std::string Gbk(std::string_view utf8) { return ToGbk(utf8).value_or(""); }

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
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
        BadBook{"columns misspelt", "仪器,2\n测站,测回,目标,盘左,盘右角\n" + Triangle3(kO3), "book.csv:2: 表头应为“名称,值”两项"},
        BadBook{"a row before the columns", "仪器,2\nO,1,A,0.0000,180.0000,,\n" + Triangle3(kO3),
                "book.csv:2: 表头应为“名称,值”两项"},
        BadBook{"header without a name", ",2\n" + Triangle3(kO3), "book.csv:1: 表头的名称为空"},
        BadBook{"instrument", "仪器,3\n" + Triangle3(kO3), "book.csv:1: 仪器应为 1、2 或 6"},
        BadBook{"six fields, padded", Triangle3("O,1,A,0.0000,180.0000,1,,\n"), "book.csv:2: 观测行应有 5 项"},
        BadBook{"a reading missing, padded", Triangle3("O,1,A,0.0000,,,\n"), "book.csv:2: 盘右缺少读数"},
        BadBook{"grade", "等级,五等\n" + Triangle3(kO3), "book.csv:1: 等级应为"},
        BadBook{"starting value", "Xa,12a\n" + Triangle3(kO3), "book.csv:1: Xa 的值“12a”不是数"},
        BadBook{"round not closed",
                Columns() + "O,1,A,0.0000,180.0000\n,,B,90.0000,270.0000\n,,C,180.0000,0.0000\n,,D,270.0000,90.0000\n",
                "book.csv:5: 测站“O”有 4 个方向，第 1 测回没有归零"},
        BadBook{"order differs",
                Triangle3(kO3 + "O,2,A,90.0000,270.0000\n,,C,330.0000,150.0000\n,,B,210.0000,30.0000\n"),
                "book.csv:5: 测站“O”第 2 测回的目标或其顺序与第一个测回不同"},
        BadBook{"a target not in the first round, at its own row",
                Triangle3(kO3 + "O,2,A,90.0000,270.0000\n,,BB,210.0000,30.0000\n,,C,330.0000,150.0000\n"),
                "book.csv:6: 测站“O”第 2 测回的目标“BB”不在第 1 测回中（第 1 测回照准“A”、“B”、“C”）"},
        BadBook{"a target of the first round left out",
                Triangle3(kO3 + "O,2,A,90.0000,270.0000\n,,C,330.0000,150.0000\n"),
                "book.csv:5: 测站“O”第 2 测回没有照准“B”（第 1 测回照准“A”、“B”、“C”）"},
        BadBook{"a target not in a long first round",
                Columns() + "O,1,T1,0.0000,180.0000\n,,T2,40.0000,220.0000\n,,T3,80.0000,260.0000\n,,T4,120.0000,300.0000\n"
                            ",,T5,160.0000,340.0000\n,,T6,200.0000,20.0000\n,,T7,240.0000,60.0000\n,,T8,280.0000,100.0000\n"
                            ",,T1,0.0000,180.0000\n"
                            "O,2,T1,90.0000,270.0000\n,,T2,130.0000,310.0000\n,,T3,170.0000,350.0000\n,,T4,210.0000,30.0000\n"
                            ",,T5,250.0000,70.0000\n,,T6,290.0000,110.0000\n,,T7,330.0000,150.0000\n,,T9,10.0000,190.0000\n"
                            ",,T1,90.0000,270.0000\n",
                "book.csv:18: 测站“O”第 2 测回的目标“T9”不在第 1 测回中（第 1 测回照准“T1”、“T2”、“T3”、“T4”、“T5”、“T6” 等 8 个）"},
        BadBook{"round twice", Triangle3(kO3) + kO3, "book.csv:14: 测站“O”第 1 测回重复出现"},
        BadBook{"outer point no station",
                Columns() + kO3 + "A,1,O,0.0000,180.0000\n,,B,30.0000,210.0000\n,,C,60.0000,240.0000\n"
                                  "B,1,O,0.0000,180.0000\n,,C,30.0000,210.0000\n,,A,60.0000,240.0000\n",
                "book.csv:4: 外围点“C”没有设站观测"},
        BadBook{"no central station",
                Columns() + "A,1,B,0.0000,180.0000\n,,X,30.0000,210.0000\nB,1,C,0.0000,180.0000\n,,X,30.0000,210.0000\n"
                            "C,1,A,0.0000,180.0000\n,,X,30.0000,210.0000\n",
                "book.csv: 没有一个测站照准了其余所有测站"},
        BadBook{"a centre that never observes an outer point",
                Columns() + "A,1,O,0.0000,180.0000\n,,B,30.0000,210.0000\n,,D,60.0000,240.0000\n"
                            "O,1,A,0.0000,180.0000\n,,B,90.0000,270.0000\n,,D,270.0000,90.0000\n"
                            "B,1,O,0.0000,180.0000\n,,C,30.0000,210.0000\n,,A,60.0000,240.0000\n"
                            "C,1,O,0.0000,180.0000\n,,D,30.0000,210.0000\n,,B,60.0000,240.0000\n"
                            "D,1,O,0.0000,180.0000\n,,A,30.0000,210.0000\n,,C,60.0000,240.0000\n",
                "book.csv:5: 中心点“O”没有照准外围点“C”（“C”设了站并照准了中心点）"},
        BadBook{"two outer points",
                Columns() + "O,1,A,0.0000,180.0000\n,,B,120.0000,300.0000\n"
                            "A,1,O,0.0000,180.0000\n,,B,30.0000,210.0000\nB,1,O,0.0000,180.0000\n,,A,30.0000,210.0000\n",
                "至少要 3 个"},
        BadBook{"no observation", "仪器,2\n" + Columns(), "book.csv: 没有观测"},
        BadBook{"no columns", "仪器,2\n", "book.csv: 没有“测站,测回,目标,盘左,盘右”一行"},
        BadBook{"empty", "", "book.csv: 没有"},
        BadBook{"blank station first", Columns() + ",1,A,0.0000,180.0000\n", "book.csv:2: 第一行观测的测站为空"},
        BadBook{"round zero", Columns() + "O,0,A,0.0000,180.0000\n", "book.csv:2: 测回“0”应为正整数"},
        BadBook{"neither utf-8 nor gbk", "仪器,2\n" + Columns() + "O,1,\xFF,0.0000,180.0000\n",
                "book.csv:3: 这一行既不是 UTF-8 也不是 GBK 文本（手簿应存为 UTF-8、GBK 或 UTF-16 文本）"},
        BadBook{"gbk cut inside a character", Gbk(Triangle3(kO3)) + "\xB5",
                "book.csv:14: 这一行既不是 UTF-8 也不是 GBK 文本"},
        BadBook{"utf-8 and gbk mixed", Triangle3(kO3) + Gbk("测站,测回,目标,盘左,盘右\n"),
                "book.csv:14: 文件混用了 UTF-8 与 GBK"},
        BadBook{"marked utf-8, not utf-8", "\xEF\xBB\xBF" + Columns() + Gbk("中心,1,A,0.0000,180.0000\n"),
                "book.csv:2: 文件标明是 UTF-8 文本，这一行却不是"},
        BadBook{"utf-16 cut inside a code unit", Utf16(Triangle3(kO3), false).substr(0, Utf16(Triangle3(kO3), false).size() - 1),
                "book.csv:13: UTF-16 文件在这一行的一个字符中间截断（字节数为奇数）"},
        BadBook{"utf-16 cut inside a pair", Utf16(Triangle3(kO3) + "\xF0\x9F\x98\x80", true).substr(0, Utf16(Triangle3(kO3), true).size() + 2),
                "book.csv:14: UTF-16 文件在这一行的一个字符中间截断"},
        BadBook{"utf-16 lone surrogate", Utf16(Columns(), false) + std::string("\x00\xD8" "A\x00", 4),
                "book.csv:2: 这一行不是完好的 UTF-16 文本（有落单的高代理项）"},
        BadBook{"forgotten round after a closing",
                Triangle3("O,1,A,0.0000,180.0000\n,,B,120.0000,300.0000\n,,C,240.0000,60.0000\n,,A,0.0002,180.0002\n"
                          "O,,A,90.0000,270.0000\n,,B,210.0000,30.0000\n,,C,330.0000,150.0000\n,,A,90.0002,270.0002\n"),
                "book.csv:6: 测回为空，而测站“O”第 1 测回已在第 5 行归零：这一行不属于任何测回（漏填了测回？）"},
        BadBook{"forgotten round, no closing",
                Triangle3(kO3 + "O,,A,90.0000,270.0000\n,,B,210.0000,30.0000\n,,C,330.0000,150.0000\n"),
                "book.csv:5: 测回为空，而“A”是测站“O”第 1 测回的零方向：这一行写了测站，应是下一测回的第一行（漏填了测回？）"},
        BadBook{"forgotten round of a new station",
                Replaced(Triangle3(kO3 + "O,2,A,90.0000,270.0000\n,,B,210.0000,30.0000\n,,C,330.0000,150.0000\n", 2),
                         "A,1,O", "A,,O"),
                "book.csv:8: 测站“A”第一行的测回为空，沿用了上一测站的第 2 测回，而第 11 行又是“A”的第 2 测回：漏填了测回？"},
        BadBook{"forgotten station, the target is the station", Replaced(Triangle3(kO3), "A,1,O", ",1,O"),
                "book.csv:5: 测站为空，沿用上一行的“O”，而目标也是“O”：漏填了测站？"},
        BadBook{"forgotten station, a round again",
                Columns() + kO3 + "O,2,A,90.0000,270.0000\n,,B,210.0000,30.0000\n,,C,330.0000,150.0000\n" +
                    ",1,B,0.0000,180.0000\n,,C,30.0000,210.0000\n",
                "book.csv:8: 测站为空，沿用上一行的“O”，而“O”的第 1 测回已从第 2 行开始：漏填了测站？"},
        BadBook{"start not outer", "起算点,Z\n" + Triangle3(kO3), "起算点“Z”不是中心点“O”照准的外围点"},
        BadBook{"neighbour not seen",
                Columns() + kO3 + "A,1,O,0.0000,180.0000\n,,B,30.0000,210.0000\n"
                                  "B,1,O,0.0000,180.0000\n,,C,30.0000,210.0000\n,,A,60.0000,240.0000\n"
                                  "C,1,O,0.0000,180.0000\n,,A,30.0000,210.0000\n,,B,60.0000,240.0000\n",
                "book.csv:5: 外围点“A”没有照准“C”"}),
    testing::CaseName());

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
  // By the first part of a file, in any encoding, cut inside a character.
  const std::string book = "仪器,2\n测站,测回,目标,盘左,盘右\n中心点,1,甲,0.0000,180.0000\n,,乙";
  for (const std::string& whole : {Utf16(book, false), Utf16(Replaced(book, ",", "\t"), true), Gbk(book),
                                   "\xEF\xBB\xBF" + book})
    EXPECT_TRUE(LooksLikeFieldBook(std::string_view(whole).substr(0, whole.size() - 1)));
  EXPECT_FALSE(LooksLikeFieldBook(Utf16("quorvel-replies 1\n? 测站,测回,目标,盘左,盘右\n", false)));
}

TEST(Reader, BlankCellsRepeatTheRowAboveAndTheHeaderIsRead) {
  const BookOrError read = ParseFieldBook(
      "等级,一级\n仪器,6\n起算点,B\nXa,1000\nYb, 0 \n" + Triangle3(kO3 + "O,2,A,90.0000,270.0000\n,,B,210.0000,30.0000\n,,C,330.0000,150.0000\n"),
      "b.csv");
  ASSERT_TRUE(read.ok()) << read.error;
  const FieldBook& book = *read.book;
  EXPECT_EQ(book.instrument, 6);
  EXPECT_EQ(book.grade, Grade::Class1);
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
// What spreadsheets save: the same book in every encoding and layout a
// spreadsheet writes it in reads to the same record, and so to the same
// reduction.

// As a spreadsheet saves a sheet: every row padded with empty cells to the
// widest, an empty row of cells between the stations, CRLF.
std::string SpreadsheetRows(std::string_view text, int width = 7) {
  std::string out;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(from, end - from);
    from = end + 1;
    if (line.starts_with('#')) continue;
    // A station's first row: an empty row before it.
    if (!line.empty() && line[0] != ',' && line.find(",1,") != std::string_view::npos)
      out += std::string(static_cast<std::size_t>(width - 1), ',') + "\r\n";
    out += line;
    const auto cells = static_cast<int>(std::count(line.begin(), line.end(), ',')) + 1;
    out += std::string(static_cast<std::size_t>(std::max(0, width - cells)), ',') + "\r\n";
  }
  return out;
}

// The record a book reads to, without the lines the rows are on.
void ExpectSameRecord(const FieldBook& got, const FieldBook& want, const std::string& what) {
  EXPECT_EQ(got.instrument, want.instrument) << what;
  EXPECT_EQ(got.grade, want.grade) << what;
  EXPECT_EQ(got.start, want.start) << what;
  EXPECT_EQ(got.starting, want.starting) << what;
  ASSERT_EQ(got.observations.size(), want.observations.size()) << what;
  for (std::size_t k = 0; k < got.observations.size(); ++k) {
    const Observation& g = got.observations[k];
    const Observation& w = want.observations[k];
    EXPECT_EQ(g.station, w.station) << what << " row " << k;
    EXPECT_EQ(g.round, w.round) << what << " row " << k;
    EXPECT_EQ(g.target, w.target) << what << " row " << k;
    EXPECT_EQ(g.left, w.left) << what << " row " << k;
    EXPECT_EQ(g.right, w.right) << what << " row " << k;
  }
}

const std::string kSheetHeader = "仪器,2\n等级,一级\n起算点,Q1\nXa,6000\nYa,5000\nXb,5611.735\nYb,5972.783\nXc,0\nYc,0\n";

std::string CleanBook() {
  testing::BookOptions options;
  options.header = "# 手簿\n" + kSheetHeader;
  return testing::GeneratedBook(testing::PolygonGeometry(5), options);
}

struct Twin {
  const char* name;
  std::string bytes;
};

TEST(Spreadsheet, EveryTwinReadsToTheCleanBooksRecordAndReduction) {
  const std::string clean = CleanBook();
  const BookOrError want = ParseFieldBook(clean, "b.csv");
  ASSERT_TRUE(want.ok()) << want.error;
  const Reduction reduced = Reduced(clean);
  ASSERT_EQ(reduced.network.n(), 5);
  const std::string tabs = Replaced(clean, ",", "\t");
  const std::vector<Twin> twins{
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + clean},
      {"GBK, a spreadsheet's rows", Gbk(SpreadsheetRows(clean))},
      {"UTF-8, a spreadsheet's rows", "\xEF\xBB\xBF" + SpreadsheetRows(clean)},
      {"UTF-16 LE, tabs", Utf16(Replaced(tabs, "\n", "\r\n"), false)},
      {"UTF-16 LE, tabs padded", Utf16(Replaced(SpreadsheetRows(clean), ",", "\t"), false)},
      {"UTF-16 BE", Utf16(clean, true)},
      {"UTF-16 LE without its mark", Utf16(tabs, false, false)},
      {"UTF-16 BE without its mark", Utf16(clean, true, false)},
      {"tabs, UTF-8", tabs},
      {"full-width commas", Replaced(clean, ",", "，")},
      {"full-width commas, GBK", Gbk(Replaced(SpreadsheetRows(clean), ",", "，"))},
      {"quoted cells", Replaced(Replaced(clean, "仪器,2", "\"仪器\",\"2\""), "中心点,", "\"中心点\",")},
      {"header lines",
       "水平方向观测手簿,,,,\n观测者,张三,,,\n记录者,李四\n检查者,王五\n日期,2026-11-03\n天气,晴，微风\n成像,清晰\n"
       "仪器型号,DJ2\n仪器编号,07215\n坐标系,北京54\n" + clean},
      {"header lines, GBK tabs",
       Gbk("观测者\t张三\t\t\n日期\t2026-11-03\n" + Replaced(SpreadsheetRows(clean), ",", "\t"))},
  };
  for (const Twin& twin : twins) {
    const BookOrError got = ParseFieldBook(twin.bytes, "b.csv");
    ASSERT_TRUE(got.ok()) << twin.name << ": " << got.error;
    ExpectSameRecord(*got.book, *want.book, twin.name);
    EXPECT_TRUE(LooksLikeFieldBook(twin.bytes)) << twin.name;
    // The reduction from the bytes, row by row, is the same.
    const ReductionOrError r = ReduceFieldBook(twin.bytes, "b.csv");
    ASSERT_TRUE(r.ok()) << twin.name << ": " << r.error;
    ASSERT_EQ(r.reduction->network.outer, reduced.network.outer) << twin.name;
    for (std::size_t i = 0; i < reduced.network.angles.size(); ++i)
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(r.reduction->network.angles[i][k], reduced.network.angles[i][k]) << twin.name << " " << i;
    EXPECT_EQ(BookReplies(*r.reduction).size(), BookReplies(reduced).size()) << twin.name;
  }
}

TEST(Spreadsheet, TheExampleAsASpreadsheetSavesItIsTheExample) {
  // The two example books: the plain one, and the same as a spreadsheet's
  // "CSV UTF-8" save with the crew's header lines.
  const std::filesystem::path examples = QUORVEL_EXAMPLES_DIR;
  const auto reduce = [&](const std::u8string& name) {
    return ReduceFieldBook(testing::ReadBytes(examples / name), "example.csv");
  };
  const ReductionOrError plain = reduce(u8"中心多边形-手簿.csv");
  const ReductionOrError sheet = reduce(u8"中心多边形-手簿-电子表格.csv");
  ASSERT_TRUE(plain.ok()) << plain.error;
  ASSERT_TRUE(sheet.ok()) << sheet.error;
  ExpectSameRecord(sheet.reduction->book, plain.reduction->book, "example");
  EXPECT_EQ(sheet.reduction->network.outer, plain.reduction->network.outer);
  EXPECT_EQ(sheet.reduction->network.angles, plain.reduction->network.angles);
  EXPECT_TRUE(plain.reduction->book.notes.empty());
  std::vector<std::string> labels;
  for (const HeaderNote& note : sheet.reduction->book.notes) labels.push_back(note.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"水平方向观测手簿", "观测者", "记录者", "检查者", "日期", "天气", "成像",
                                               "仪器型号", "仪器编号"}));
}

TEST(Spreadsheet, TheRowsAreOnTheLinesOfTheFileWhateverItsEncoding) {
  // A row's line is its line in the file: after the empty rows, in UTF-16.
  const std::string book = "仪器,2\n,,,,\n" + Columns() + ",,,,\n" + kO3;
  for (const std::string& bytes : {book, Utf16(book, false), Utf16(Replaced(book, ",", "\t"), true), Gbk(book)}) {
    const BookOrError read = ParseFieldBook(bytes, "b.csv");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.book->observations.size(), 3u);
    EXPECT_EQ(read.book->observations[0].line, 5);
    EXPECT_EQ(read.book->observations[2].line, 7);
  }
}

TEST(Spreadsheet, HeaderLinesTheBookDoesNotUseAreKeptInTheirOrder) {
  const std::string book =
      "水平方向观测手簿\n观测者,张三,,,\n记录者,\"李\"\"四\"\"\"\n天气,晴，微风\n仪器,DJ2\n日期\t2026-11-03\n观测者,赵六\n" +
      Triangle3(kO3);
  const BookOrError read = ParseFieldBook(book, "b.csv");
  ASSERT_TRUE(read.ok()) << read.error;
  std::vector<std::string> notes;
  for (const HeaderNote& note : read.book->notes)
    notes.push_back(note.label + "=" + note.value + "@" + std::to_string(note.line));
  // A tab in a comma book is a blank, not a separator: that line is one label.
  EXPECT_EQ(notes, (std::vector<std::string>{"水平方向观测手簿=@1", "观测者=张三@2", "记录者=李\"四\"@3",
                                              "天气=晴，微风@4", "日期\t2026-11-03=@6", "观测者=赵六@7"}));
  EXPECT_EQ(read.book->instrument, 2);
}

TEST(Spreadsheet, TheInstrumentAsCrewsWriteIt) {
  struct Case {
    const char* written;
    int seconds;  // 0: refused
  };
  for (const Case& c : {Case{"1", 1}, Case{"2", 2}, Case{"6", 6}, Case{"2″", 2}, Case{"2\"\"", 2}, Case{"2秒", 2},
                        Case{"J2", 2}, Case{"DJ2", 2}, Case{"dj6", 6}, Case{"DJ1", 1}, Case{"J6″", 6},
                        Case{"2″级", 2}, Case{"6秒级", 6}, Case{"2''", 2}, Case{"3", 0}, Case{"DJ3", 0},
                        Case{"2.0", 0}, Case{"J", 0}, Case{"22", 0}, Case{"2″″", 0}, Case{"", 0}}) {
    // The quote in 2" is doubled inside quotes, as a spreadsheet saves it.
    const std::string cell = std::string(c.written).find('"') != std::string::npos
                                 ? "\"" + std::string(c.written) + "\""
                                 : std::string(c.written);
    const BookOrError read = ParseFieldBook("仪器," + cell + "\n" + Triangle3(kO3), "b.csv");
    if (c.seconds == 0) {
      ASSERT_FALSE(read.ok()) << c.written;
      EXPECT_NE(read.error.find("b.csv:1: 仪器应为 1、2 或 6"), std::string::npos) << read.error;
    } else {
      ASSERT_TRUE(read.ok()) << c.written << ": " << read.error;
      EXPECT_EQ(read.book->instrument, c.seconds) << c.written;
    }
  }
}

TEST(Spreadsheet, BooksWrittenInFullOrTerselyStillRead) {
  // The station and round on every row; a closing row with its station
  // written; a one-round book with its round on the first row only: as read
  // before, the same record as the plain book.
  const std::string plain = Triangle3(kO3 + "O,2,A,90.0000,270.0000\n,,B,210.0000,30.0000\n,,C,330.0000,150.0000\n");
  const BookOrError want = ParseFieldBook(plain, "b.csv");
  ASSERT_TRUE(want.ok()) << want.error;
  const std::string full =
      Triangle3("O,1,A,0.0000,180.0000\nO,1,B,120.0000,300.0000\nO,1,C,240.0000,60.0000\n"
                "O,2,A,90.0000,270.0000\nO,2,B,210.0000,30.0000\nO,2,C,330.0000,150.0000\n");
  const BookOrError got = ParseFieldBook(full, "b.csv");
  ASSERT_TRUE(got.ok()) << got.error;
  ExpectSameRecord(*got.book, *want.book, "in full");

  const std::string closing = Columns() + "O,1,A,0.0000,180.0000\n,,B,90.0000,270.0000\n,,C,180.0000,0.0000\n"
                                          ",,D,270.0000,90.0000\nO,,A,0.0002,180.0002\n";
  EXPECT_TRUE(ParseFieldBook(closing, "b.csv").ok()) << ParseFieldBook(closing, "b.csv").error;

  std::string terse = Triangle3(kO3);
  terse = Replaced(Replaced(Replaced(terse, "A,1,O", "A,,O"), "B,1,O", "B,,O"), "C,1,O", "C,,O");
  const BookOrError one = ParseFieldBook(terse, "b.csv");
  ASSERT_TRUE(one.ok()) << one.error;
  ExpectSameRecord(*one.book, *ParseFieldBook(Triangle3(kO3), "b.csv").book, "terse");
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

std::vector<CheckFailure> FailuresOf(const std::string& text, Grade grade, Check kind) {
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
  for (const Grade grade : kGrades) {
    for (int instrument : {1, 2, 6}) {
      const standard::StationLimits limits = standard::StationLimitsFor(grade, instrument);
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
          const std::string where = std::string(NameOf(grade)) + " " + std::to_string(instrument) +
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
        ASSERT_EQ(few.size(), 1u) << NameOf(grade) << instrument;
        EXPECT_EQ(few.front().value, asked - 1);
        EXPECT_EQ(few.front().limit, asked);
      }
    }
  }
}

TEST(Checks, WithoutAGradeEveryGradeAndTheHighestMet) {
  // 2″, two rounds, a 2C range of 15″: over 四等's 13″, within 一级's 18″.
  const ReductionOrError r = ReduceFieldBook(CheckBookText(2, 2, 0, 15, 0), "b.csv");
  ASSERT_TRUE(r.ok()) << r.error;
  const BookChecks all = CheckBook(*r.reduction, std::nullopt);
  ASSERT_EQ(all.grades.size(), 5u);
  EXPECT_EQ(all.highest, Grade::Class1);
  EXPECT_TRUE(all.Told().failures.empty());  // the loosest grade, 二级, is met
  // The grade chosen comes before the book's own.
  const BookChecks four = CheckBook(*r.reduction, Grade::Order4);
  ASSERT_EQ(four.grades.size(), 1u);
  ASSERT_FALSE(four.Told().failures.empty());
  EXPECT_EQ(FailureText(four.Told().failures.front(), Grade::Order4, 2),
            "测站 O 第 1 测回 2C 互差 15.0″ 超限（四等 2″级仪器 限差 13″）");
  std::string graded = CheckBookText(2, 2, 0, 15, 0);
  graded.insert(0, "等级,一级\n");
  const ReductionOrError g = ReduceFieldBook(graded, "b.csv");
  ASSERT_TRUE(g.ok()) << g.error;
  EXPECT_EQ(CheckBook(*g.reduction, Grade::Order4).grade, Grade::Order4);
  EXPECT_EQ(CheckBook(*g.reduction, std::nullopt).grade, Grade::Class1);
}

TEST(Checks, TheClosureExampleLine) {
  const ReductionOrError r = ReduceFieldBook(CheckBookText(2, 6, -15, 0, 0), "b.csv");
  ASSERT_TRUE(r.ok()) << r.error;
  const BookChecks checks = CheckBook(*r.reduction, Grade::Order4);
  const auto& failures = checks.Told().failures;
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(FailureText(failures.front(), Grade::Order4, 2),
            "测站 O 第 1 测回 半测回归零差 -15.0″ 超限（四等 2″级仪器 限差 8″）");
  EXPECT_EQ(failures.front().face, "盘左");
}

// What is off, as marked and asked again: the pointing whose 2C is the
// outlier of its round, the round whose value is the outlier of the rounds
// (both of two), the closing pointing of a round that does not close.
TEST(Checks, TheValuesOffAreTheOutliers) {
  struct Case {
    int rounds;
    double closure, two_c, spread;
    std::vector<std::tuple<std::size_t, std::size_t, Check, std::string>> off;  // round, row, check, face
  };
  const Case cases[] = {
      // B's 2C is 15″ in every round, A's and C's 0: B (row 1) is off in each.
      {3, 0, 15, 0, {{0, 1, Check::TwoCRange, ""}, {1, 1, Check::TwoCRange, ""}, {2, 1, Check::TwoCRange, ""}}},
      // B 10″ further in round 2 of three: round 2 alone.
      {3, 0, 0, 10, {{1, 1, Check::RoundSpread, ""}}},
      // ... of two: both rounds.
      {2, 0, 0, 10, {{0, 1, Check::RoundSpread, ""}, {1, 1, Check::RoundSpread, ""}}},
      // Face left does not close in either round: the closing pointing (row 3).
      {2, -15, 0, 0, {{0, 3, Check::HalfRoundClosure, "盘左"}, {1, 3, Check::HalfRoundClosure, "盘左"}}},
      // Within every limit: nothing.
      {3, 7.9, 12.9, 8.9, {}},
  };
  for (const Case& c : cases) {
    const ReductionOrError r = ReduceFieldBook(CheckBookText(2, c.rounds, c.closure, c.two_c, c.spread), "b.csv");
    ASSERT_TRUE(r.ok()) << r.error;
    const BookChecks checks = CheckBook(*r.reduction, Grade::Order4);
    std::vector<std::tuple<std::size_t, std::size_t, Check, std::string>> got;
    for (const OffValue& v : OffValues(*r.reduction, checks.Told())) {
      EXPECT_EQ(r.reduction->stations[v.station].name, "O");
      got.emplace_back(v.round, v.row, v.check, v.face);
    }
    EXPECT_EQ(got, c.off) << c.rounds << " rounds, closure " << c.closure << ", 2C " << c.two_c << ", spread "
                          << c.spread;
  }
}

// The plan of each rule, from a six-direction central station observed in
// six rounds (四等 with a 2″ instrument: 归零差 8″, 2C 13″, spread 9″, six
// rounds), readings moved off as each case says.
TEST(Checks, ThePlanOfEachRule) {
  using Shift = BookOptions::Shift;
  auto spread = [](int round, const char* target) { return Shift{"中心点", round, target, false, 12, 12}; };
  auto closure = [](int round) { return Shift{"中心点", round, "Q1", true, 10, 0}; };
  struct Case {
    const char* rule;
    Grade grade;
    int rounds;
    std::vector<Shift> shifts;
    std::vector<std::string> plan;
  };
  const std::string q4_in_3 = "测站 中心点 的重测：重测第 3 测回的方向 Q4（联测零方向 Q1）";
  const Case cases[] = {
      {"2C: the outlying pointing, with the zero direction", Grade::Order4, 6, {{"中心点", 3, "Q4", false, 10, -10}},
       {q4_in_3}},
      {"spread: the outlying round's direction", Grade::Order4, 6, {spread(3, "Q4")}, {q4_in_3}},
      {"spread over two rounds: both", Grade::Class1, 2, {{"中心点", 2, "Q4", false, 15, 15}},
       {"测站 中心点 的重测：重测第 1 测回的方向 Q4（联测零方向 Q1）；重测第 2 测回的方向 Q4（联测零方向 Q1）"}},
      {"归零差: the round", Grade::Order4, 6, {closure(2)}, {"测站 中心点 的重测：重测第 2 测回"}},
      {"the zero direction's own 2C: the round", Grade::Order4, 6,
       {{"中心点", 4, "Q1", false, 10, -10}, {"中心点", 4, "Q1", true, 10, -10}},
       {"测站 中心点 的重测：重测第 4 测回"}},
      {"two of six directions: still the directions", Grade::Order4, 6, {spread(2, "Q3"), spread(2, "Q4")},
       {"测站 中心点 的重测：重测第 2 测回的方向 Q3、Q4（联测零方向 Q1）"}},
      {"three of six directions: the round", Grade::Order4, 6, {spread(2, "Q3"), spread(2, "Q4"), spread(2, "Q5")},
       {"测站 中心点 的重测：重测第 2 测回"}},
      {"two of six rounds: still the rounds", Grade::Order4, 6, {closure(1), closure(4)},
       {"测站 中心点 的重测：重测第 1 测回；重测第 4 测回"}},
      {"three of six rounds: the station", Grade::Order4, 6, {closure(1), closure(3), closure(5)},
       {"测站 中心点 的重测：重测该测站（全部 6 个测回）"}},
      {"one round of two, six asked: the station, all six rounds; the others' rounds lacking", Grade::Order4, 2,
       {closure(2)},
       {"测站 中心点 的重测：重测该测站（全部 6 个测回）", "测站 Q1 的重测：补测 4 个测回", "测站 Q2 的重测：补测 4 个测回",
        "测站 Q3 的重测：补测 4 个测回", "测站 Q4 的重测：补测 4 个测回", "测站 Q5 的重测：补测 4 个测回",
        "测站 Q6 的重测：补测 4 个测回"}},
      {"the grade's instrument", Grade::Order2, 6, {}, {"全部测站的重测：用 1″级仪器，每站 12 个测回"}},
      {"within every limit", Grade::Order4, 6, {{"中心点", 3, "Q4", false, 4, -4}, {"中心点", 5, "Q2", false, 8.5, 8.5}}, {}},
  };
  for (const Case& c : cases) {
    BookOptions options;
    options.rounds = c.rounds;
    options.header = "仪器,2\n";
    options.shifts = c.shifts;
    const ReductionOrError r = ReduceFieldBook(GeneratedBook(PolygonGeometry(6), options), "b.csv");
    ASSERT_TRUE(r.ok()) << r.error;
    const BookChecks checks = CheckBook(*r.reduction, c.grade);
    EXPECT_EQ(PlanLines(*r.reduction, checks.Told()), c.plan) << c.rule;
  }
  // Too few rounds alone: the rounds lacking, at every station.
  BookOptions two;
  two.header = "仪器,2\n";
  const ReductionOrError r = ReduceFieldBook(GeneratedBook(PolygonGeometry(6), two), "b.csv");
  ASSERT_TRUE(r.ok()) << r.error;
  const BookChecks four = CheckBook(*r.reduction, Grade::Order4);
  const std::vector<std::string> lines = PlanLines(*r.reduction, four.Told());
  ASSERT_EQ(lines.size(), 7u);
  for (const std::string& line : lines) EXPECT_TRUE(line.ends_with("的重测：补测 4 个测回")) << line;
  EXPECT_EQ(lines.front(), "测站 中心点 的重测：补测 4 个测回");
  EXPECT_EQ(InstrumentAsked(Grade::Order3, 6), 2);
  EXPECT_EQ(InstrumentAsked(Grade::Order4, 2), std::nullopt);
}

// The grade judged is the one chosen; the book's own 等级 only where none is.
TEST(Checks, TheChosenGradeIsJudgedBeforeTheBooks) {
  BookOptions options;
  options.header = "仪器,2\n等级,一级\n";
  const ReductionOrError r = ReduceFieldBook(GeneratedBook(PolygonGeometry(5), options), "b.csv");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(CheckBook(*r.reduction, Grade::Order4).grade, Grade::Order4);
  EXPECT_FALSE(CheckBook(*r.reduction, Grade::Order4).Told().passed());  // two rounds, six asked
  EXPECT_EQ(CheckBook(*r.reduction, std::nullopt).grade, Grade::Class1);
  EXPECT_TRUE(CheckBook(*r.reduction, std::nullopt).Told().passed());
}

// The line of each kind of failure, as the terminal, the session's notice
// and the report write it.
TEST(Checks, TheLineOfEachFailure) {
  struct Case {
    CheckFailure failure;
    Grade grade;
    int instrument;
    const char* line;
  };
  const Case cases[] = {
      {{"QL04", 2, Check::TwoCRange, "", "", 19.04, 18}, Grade::Class2, 2,
       "测站 QL04 第 2 测回 2C 互差 19.0″ 超限（二级 2″级仪器 限差 18″）"},
      {{"中心点", 0, Check::RoundSpread, "QL03", "", 31, 9}, Grade::Order4, 2,
       "测站 中心点 方向 QL03 各测回较差 31.0″ 超限（四等 2″级仪器 限差 9″）"},
      {{"QL01", 0, Check::Rounds, "", "", 2, 4}, Grade::Class1, 6,
       "测站 QL01 只有 2 个测回，少于规定（一级 6″级仪器 应测 4 个测回）"},
      {{"", 0, Check::Instrument, "", "", 2, 0}, Grade::Order2, 2,
       "二等 不能用 2″级仪器观测（GB 50026-2007 表 3.4.1）"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureText(c.failure, c.grade, c.instrument), c.line);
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

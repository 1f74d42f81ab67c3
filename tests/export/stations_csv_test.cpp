// The station reduction as the classic direction-method table: every
// reading's row to the digit on a station worked by hand, the readings the
// checks find off marked and no others, and the file's form (byte-order
// mark, CRLF, names a spreadsheet would take as formulas kept text, a
// reading that rounds to 360° written as 0°).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/export.h"
#include "fieldbook/fieldbook.h"
#include "support/report_reading.h"

namespace quorvel {
namespace {

using fieldbook::CheckBook;
using fieldbook::Reduction;
using testing::ParseCsv;

// The hand-worked stations of the field book's tests (the centre O and P1;
// the other outer stations add nothing here): O's round 1 starts across 0°,
// and its zero direction is the mean of the opening and the closing
// pointing; P1 has three targets, no 归零, and readings to 0.1″.
constexpr std::string_view kWorked =
    "仪器,2\n"
    "测站,测回,目标,盘左,盘右\n"
    "O,1,P1,359.5958,180.0004\n"     // 2C -6, mean 0°00′01″
    ",,P2,72.1534,252.1540\n"        // 2C -6, mean 72°15′37″
    ",,P3,165.3010,345.3012\n"       // 2C -2, mean 165°30′11″
    ",,P4,260.4520,80.4530\n"        // 2C -10, mean 260°45′25″
    ",,P1,0.0004,180.0006\n"         // 2C -2, mean 0°00′05″; zero 0°00′03″
    "O,2,P1,90.0010,270.0014\n"      // 2C -4, mean 90°00′12″
    ",,P2,162.1550,342.1552\n"       // 2C -2, mean 162°15′51″ -> 72°15′38″
    ",,P3,255.3018,75.3024\n"        // 2C -6, mean 255°30′21″ -> 165°30′08″
    ",,P4,350.4530,170.4536\n"       // 2C -6, mean 350°45′33″ -> 260°45′20″
    ",,P1,90.0012,270.0016\n"        // 2C -4, mean 90°00′14″; zero 90°00′13″
    "P1,1,O,10.2030,190.2036\n"      // 2C -6, mean 10°20′33″ (the zero)
    ",,P2,75.0000,255.0002\n"        // 2C -2, mean 75°00′01″ -> 64°39′28″
    ",,P4,300.10105,120.10125\n";    // 2C -2, mean 300°10′11.5″ -> 289°49′38.5″

constexpr std::string_view kHeader = "测站,测回,目标,盘左,盘右,2C,平均读数,归零方向值,各测回平均方向值,备注";

Reduction Stations(std::string_view book) {
  fieldbook::ReductionOrError r = fieldbook::ReduceFieldBookStations(book, "book.csv");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.ok() ? std::move(*r.reduction) : Reduction{};
}

// The table's lines after the header, without their CRLF.
std::vector<std::string> Rows(const std::string& csv) {
  std::vector<std::string> rows;
  std::size_t at = csv.find("\r\n");
  while (at != std::string::npos && at + 2 < csv.size()) {
    const std::size_t end = csv.find("\r\n", at + 2);
    rows.push_back(csv.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2));
    at = end;
  }
  return rows;
}

TEST(StationsCsv, TheHandWorkedStationsToTheDigit) {
  const Reduction r = Stations(kWorked);
  const std::string csv = StationsCsv(r, CheckBook(r, std::nullopt));
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF" + std::string(kHeader) + "\r\n")) << csv;
  EXPECT_TRUE(csv.ends_with("\r\n"));
  EXPECT_EQ(csv.find('\n'), csv.find("\r\n") + 1);  // no bare LF: every line ends in CRLF
  const std::vector<std::string> expected{
      // 测站,测回,目标,盘左,盘右,2C,平均读数,归零方向值,各测回平均方向值,备注
      "O,1,P1,359.59580,180.00040,-6.0,0.00010,0.00000,0.00000,",
      ",,P2,72.15340,252.15400,-6.0,72.15370,72.15340,72.15360,",
      ",,P3,165.30100,345.30120,-2.0,165.30110,165.30080,165.30080,",
      ",,P4,260.45200,80.45300,-10.0,260.45250,260.45220,260.45210,",
      ",,P1,0.00040,180.00060,-2.0,0.00050,,,",  // the closing pointing
      ",2,P1,90.00100,270.00140,-4.0,90.00120,0.00000,,",
      ",,P2,162.15500,342.15520,-2.0,162.15510,72.15380,,",
      ",,P3,255.30180,75.30240,-6.0,255.30210,165.30080,,",
      ",,P4,350.45300,170.45360,-6.0,350.45330,260.45200,,",
      ",,P1,90.00120,270.00160,-4.0,90.00140,,,",
      "P1,1,O,10.20300,190.20360,-6.0,10.20330,0.00000,0.00000,",
      ",,P2,75.00000,255.00020,-2.0,75.00010,64.39280,64.39280,",
      ",,P4,300.10105,120.10125,-2.0,300.10115,289.49385,289.49385,",
  };
  EXPECT_EQ(Rows(csv), expected);
}

// Each case puts one reading of O's round 2 off and names the rows that must
// be marked (O's rows 0 … 9, round 1's then round 2's); the grade is 四等,
// which the clean book meets in everything but its count of rounds.
TEST(StationsCsv, TheReadingThatIsOffIsMarkedAndNoOther) {
  const struct {
    const char* name;
    std::string from, to;      // a row of kWorked changed
    std::vector<int> marked;   // O's rows marked 超限
  } cases[] = {
      {"clean", "", "", {}},
      // P3's faces 60″ apart each way: its 2C -126″, its mean as before.
      {"an outlying 2C", ",,P3,255.3018,75.3024\n", ",,P3,255.2918,75.3124\n", {7}},
      // The closing pointing 60″ off each way: 归零差 +62″ and -58″, the mean as before.
      {"归零差", ",,P1,90.0012,270.0016\n", ",,P1,90.0112,269.5916\n", {9}},
      // P3 40″ later on both faces in round 2: 40″ between the rounds, both off.
      {"a spread between the rounds", ",,P3,255.3018,75.3024\n", ",,P3,255.3058,75.3104\n", {2, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string book = "等级,四等\n" + std::string(kWorked);
    if (!c.from.empty()) {
      ASSERT_NE(book.find(c.from), std::string::npos);
      book.replace(book.find(c.from), c.from.size(), c.to);
    }
    const Reduction r = Stations(book);
    const fieldbook::BookChecks checks = CheckBook(r, std::nullopt);
    const std::vector<std::vector<testing::CsvCell>> cells = ParseCsv(StationsCsv(r, checks));
    ASSERT_EQ(cells.size(), 1u + 13u);
    std::vector<int> marked;
    for (int k = 1; k < static_cast<int>(cells.size()); ++k) {
      ASSERT_EQ(cells[k].size(), 10u) << k;
      const std::string& remark = cells[k][9].text;
      EXPECT_TRUE(remark.empty() || remark == "超限") << remark;
      if (remark == "超限") marked.push_back(k - 1);
    }
    EXPECT_EQ(marked, c.marked);
  }
}

// A re-observed direction: the re-observation's rows follow their round,
// the first naming it, each said 重测; the reading it replaces is said 已重测
// and is no longer off; what the book wrote beside a row follows.
TEST(StationsCsv, AReobservationFollowsItsRoundAndTheReplacedReadingIsSaid) {
  std::string book = "等级,四等\n" + std::string(kWorked);
  const auto replace = [&book](const std::string& from, const std::string& to) {
    ASSERT_NE(book.find(from), std::string::npos) << from;
    book.replace(book.find(from), from.size(), to);
  };
  replace("测站,测回,目标,盘左,盘右\n", "测站,测回,目标,盘左,盘右,备注\n");
  // P3's 2C -126″ in round 2, then P3 observed again with the zero direction.
  replace(",,P3,255.3018,75.3024\n", ",,P3,255.2918,75.3124,有风\n");
  replace(",,P1,90.0012,270.0016\n",
          ",,P1,90.0012,270.0016\nO,2,P1,90.0010,270.0014,重测\n,,P3,255.3018,75.3024\n");
  const Reduction r = Stations(book);
  const std::vector<std::vector<testing::CsvCell>> cells = ParseCsv(StationsCsv(r, CheckBook(r, std::nullopt)));
  ASSERT_EQ(cells.size(), 1u + 15u);
  std::vector<std::vector<std::string>> o_round_2;
  for (std::size_t k = 6; k <= 12; ++k) {
    ASSERT_EQ(cells[k].size(), 10u) << k;
    o_round_2.push_back({cells[k][1].text, cells[k][2].text, cells[k][9].text});
  }
  const std::vector<std::vector<std::string>> expected{
      {"2", "P1", ""}, {"", "P2", ""}, {"", "P3", "已重测；有风"}, {"", "P4", ""}, {"", "P1", ""},
      {"2", "P1", "重测"}, {"", "P3", "重测"}};
  EXPECT_EQ(o_round_2, expected);
  // The re-observed P3 reduces to its own zero direction, the opening
  // pointing's mean 90°00′12″ (no closing pointing): 255°30′21″ -> 165°30′09″.
  EXPECT_EQ(cells[12][7].text, "165.30090");
}

TEST(StationsCsv, NamesStayTextAndAReadingNearFullCircleIsZero) {
  // Names a spreadsheet would take as formulas, and one with a quote; the
  // first reading 359°59′59.96″, which is 0°00′00.0″ at 0.1″.
  const std::string book =
      "测站,测回,目标,盘左,盘右\n"
      "=O,1,@P1,359.595996,180.0000\n"
      ",,-P2,72.1534,252.1540\n"
      ",,P\"3,165.3010,345.3012\n";
  const Reduction r = Stations(book);
  const std::string csv = StationsCsv(r, CheckBook(r, std::nullopt));
  const std::vector<std::string> rows = Rows(csv);
  ASSERT_EQ(rows.size(), 3u) << csv;
  EXPECT_EQ(rows[0], "\"'=O\",1,\"'@P1\",0.00000,180.00000,0.0,0.00000,0.00000,0.00000,");
  EXPECT_TRUE(rows[1].starts_with(",,\"'-P2\",72.15340,")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with(",,\"P\"\"3\",165.30100,")) << rows[2];
  // As a spreadsheet reads it back: the names as written, quoted.
  const auto cells = ParseCsv(csv);
  EXPECT_EQ(cells[1][0].text, "'=O");
  EXPECT_TRUE(cells[1][0].quoted);
  EXPECT_EQ(cells[3][2].text, "P\"3");
}

}  // namespace
}  // namespace quorvel

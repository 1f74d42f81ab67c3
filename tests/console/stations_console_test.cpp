// quorvel-console --fieldbook BOOK --stations FILE, end to end through the
// program: the table of a central polygon's book beside its computation
// (every reading of the book in its row, the transcript unchanged); a
// polygon from the total station's GSI file giving the same table as its CSV
// book; the shared GSI sample, which is no central polygon, giving the table
// alone with every direction as a peer reduced it; and the failures: a file
// that cannot be written, other files asked of a book that computes nothing,
// a book that does not reduce.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/books.h"
#include "support/console_runner.h"
#include "support/files.h"
#include "support/report_reading.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using testing::ConsoleRun;
using testing::RunConsole;
using testing::TempFolder;

const fs::path kExamples = QUORVEL_EXAMPLES;
const fs::path kBooks = QUORVEL_FIELDBOOK_TESTS;
const fs::path kSamples = QUORVEL_GSI_SAMPLES;  // the shared instrument file and the peer's reduction

constexpr double kCircle = 1296000;

const fs::path kExampleBook = kExamples / u8"中心多边形-手簿.csv";

// ddd.mmss… as seconds of arc: "359.59548" is 359°59′54.8″.
double SecondsOf(const std::string& text) {
  const std::size_t point = text.find('.');
  EXPECT_NE(point, std::string::npos) << text;
  if (point == std::string::npos) return NAN;
  std::string digits = text.substr(point + 1);
  digits.resize(std::max<std::size_t>(digits.size(), 4), '0');
  const double fraction = digits.size() > 4 ? std::stod("0." + digits.substr(4)) : 0;
  return std::stod(text.substr(0, point)) * 3600 + std::stod(digits.substr(0, 2)) * 60 +
         std::stod(digits.substr(2, 2)) + fraction;
}

// A difference of directions into [-648000, 648000) seconds.
double Signed(double s) {
  s = std::fmod(s, kCircle);
  if (s < 0) s += kCircle;
  return s >= kCircle / 2 ? s - kCircle : s;
}

// The table's rows as cells, the header checked and left out, the station
// and the round carried down to the rows that leave them empty.
struct TableRow {
  std::string station, round, target, left, right, two_c, mean, reduced, direction, remark;
};

std::vector<TableRow> ReadTable(const fs::path& file) {
  const std::string bytes = testing::ReadBytes(file);
  EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << file;
  const auto cells = testing::ParseCsv(bytes);  // CRLF rows, a byte-order mark
  std::vector<TableRow> rows;
  if (cells.empty()) {
    ADD_FAILURE() << file << " is empty";
    return rows;
  }
  std::vector<std::string> header;
  for (const auto& cell : cells[0]) header.push_back(cell.text);
  EXPECT_EQ(header, (std::vector<std::string>{"测站", "测回", "目标", "盘左", "盘右", "2C", "平均读数", "归零方向值",
                                              "各测回平均方向值", "备注"}));
  std::string station, round;
  for (std::size_t k = 1; k < cells.size(); ++k) {
    const auto& c = cells[k];
    if (c.size() != 10) {
      ADD_FAILURE() << "row " << k << " has " << c.size() << " cells";
      continue;
    }
    if (!c[0].text.empty()) station = c[0].text;
    if (!c[1].text.empty()) round = c[1].text;
    rows.push_back({station, round, c[2].text, c[3].text, c[4].text, c[5].text, c[6].text, c[7].text, c[8].text,
                    c[9].text});
  }
  return rows;
}

// The observation rows of a CSV book: station (carried down), round, target, L, R.
std::vector<std::vector<std::string>> BookRows(const std::string& book) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(book);
  std::string line, station, round;
  bool observing = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("测站,测回,目标,盘左,盘右")) {
      observing = true;
      continue;
    }
    if (!observing || line.empty()) continue;
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
    if (cells.size() != 5) continue;
    if (!cells[0].empty()) station = cells[0];
    if (!cells[1].empty()) round = cells[1];
    rows.push_back({station, round, cells[2], cells[3], cells[4]});
  }
  return rows;
}

TEST(ConsoleStations, TheExampleBooksTableBesideItsComputation) {
  TempFolder folder;
  const fs::path table = folder / "测站平差.csv";
  const ConsoleRun run = RunConsole("", {"--fieldbook", kExampleBook.string(), "--stations", table.string(), "--csv",
                                         (folder / "points.csv").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The computation is the book's as without the table.
  EXPECT_EQ(testing::FirstDifference(run.out, RunConsole("", {"--fieldbook", kExampleBook.string()}).out), "");
  EXPECT_TRUE(fs::exists(folder / "points.csv"));

  const std::vector<TableRow> rows = ReadTable(table);
  const auto book = BookRows(testing::ReadBytes(kExampleBook));
  // Every reading of the book, in its order, the closing pointings too.
  ASSERT_EQ(rows.size(), book.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE("row " + std::to_string(k + 1));
    EXPECT_EQ(rows[k].station, book[k][0]);
    EXPECT_EQ(rows[k].round, book[k][1]);
    EXPECT_EQ(rows[k].target, book[k][2]);
    EXPECT_NEAR(SecondsOf(rows[k].left), SecondsOf(book[k][3]), 1e-6);
    EXPECT_NEAR(SecondsOf(rows[k].right), SecondsOf(book[k][4]), 1e-6);
  }
  // The first row worked by hand: L 0°00′16.0″, R 180°00′14.5″: 2C +1.5″,
  // mean 0°00′15.25″ (to 0.1″ as 0°00′15.2″), the zero direction.
  const std::string bytes = testing::ReadBytes(table);
  EXPECT_NE(bytes.find("\r\n中心点,1,QL01,0.00160,180.00145,1.5,0.00152,0.00000,0.00000,\r\n"), std::string::npos)
      << bytes.substr(0, 300);
}

// The header values a GSI file lacks, as the example book has them.
std::vector<std::string> ExampleHeader() {
  std::vector<std::string> args;
  for (const char* value : {"仪器=2", "等级=一级", "起算点=QL01", "Xa=5012.345", "Ya=6021.118", "Xb=4410.870",
                            "Yb=6968.412", "Xc=0", "Yc=0"}) {
    args.push_back("--set");
    args.push_back(value);
  }
  return args;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ConsoleStations, AGsiPolygonGivesTheTableOfItsCsvBook) {
  // The GSI-16 file holds the example book's readings exactly, 中心点 as ZX.
  TempFolder folder;
  const ConsoleRun csv = RunConsole("", {"--fieldbook", kExampleBook.string(), "--stations",
                                         (folder / "csv.csv").string()});
  const ConsoleRun gsi =
      RunConsole("", Joined({"--fieldbook", (kBooks / "polygon-gsi16-dms.gsi").string(), "--stations",
                             (folder / "gsi.csv").string()},
                            ExampleHeader()));
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(gsi.status, 0) << gsi.err;
  EXPECT_EQ(gsi.err, "");
  std::string expected = testing::ReadBytes(folder / "csv.csv");
  for (std::size_t at = expected.find("中心点"); at != std::string::npos; at = expected.find("中心点", at))
    expected.replace(at, std::string("中心点").size(), "ZX");
  EXPECT_EQ(testing::FirstDifference(testing::ReadBytes(folder / "gsi.csv"), expected), "");
  // And the gon file of GSI-8, within its rounding (0.00001 gon is 0.0324″).
  const ConsoleRun gon = RunConsole("", Joined({"--fieldbook", (kBooks / "polygon-gsi8-gon.gsi").string(),
                                                "--stations", (folder / "gon.csv").string()},
                                               ExampleHeader()));
  EXPECT_EQ(gon.status, 0) << gon.err;
  const std::vector<TableRow> from_gon = ReadTable(folder / "gon.csv"), from_csv = ReadTable(folder / "csv.csv");
  ASSERT_EQ(from_gon.size(), from_csv.size());
  for (std::size_t k = 0; k < from_gon.size(); ++k) {
    if (from_csv[k].direction.empty()) {
      EXPECT_EQ(from_gon[k].direction, "") << k;
      continue;
    }
    // The mean of the rounds to 0.1″: within one step of the CSV book's.
    EXPECT_NEAR(Signed(SecondsOf(from_gon[k].direction) - SecondsOf(from_csv[k].direction)), 0, 0.1 + 1e-6) << k;
  }
}

TEST(ConsoleStations, TheSharedGsiSampleIsTheTableAloneAsThePeerReducedIt) {
  const fs::path sample = kSamples / "gsisample.gsi";
  ASSERT_TRUE(fs::is_regular_file(sample)) << kSamples
                                           << ": the shared sample is not there (CMake's QUORVEL_GSI_SAMPLES names its folder)";
  TempFolder folder;
  const fs::path table = folder / "sample.csv";
  const ConsoleRun run = RunConsole("", {"--fieldbook", sample.string(), "--stations", table.string()});
  // Five set-ups that are no central polygon: the table, nothing computed, status 0.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, sample.string() +
                         ": 没有一个测站照准了其余所有测站，找不到中心点；手簿不是中心多边形网，只写出测站平差表，不计算\n");

  // station -> target -> the mean of the rounds, as the table writes it.
  std::map<std::string, std::map<std::string, double>> ours;
  for (const TableRow& row : ReadTable(table)) {
    if (!row.direction.empty()) ours[row.station][row.target] = SecondsOf(row.direction);
  }
  const testing::PeerSets read_peer = testing::PeerDirections(testing::ReadBytes(kSamples / "gsisample.msr"));
  EXPECT_TRUE(read_peer.unread.empty()) << "D lines the test does not read: " << read_peer.unread.size();
  const auto& peer = read_peer.directions;
  ASSERT_EQ(ours.size(), peer.size());
  for (const auto& [station, set] : peer) {
    SCOPED_TRACE("station " + station);
    ASSERT_EQ(ours.count(station), 1u);
    const auto& mine = ours[station];
    ASSERT_EQ(mine.size(), set.size());
    // The peer does not reduce to a zero direction: the differences of two
    // targets compare, to 0.06″ at full precision (the field book's GSI
    // test). The table rounds each direction to 0.1″, by up to 0.05″: a
    // difference of two by up to 0.1″ more.
    for (const auto& [a, peer_a] : set) {
      for (const auto& [b, peer_b] : set) {
        ASSERT_EQ(mine.count(a), 1u) << a;
        ASSERT_EQ(mine.count(b), 1u) << b;
        EXPECT_NEAR(Signed(mine.at(a) - mine.at(b) - (peer_a - peer_b)), 0, 0.06 + 0.1) << a << " - " << b;
      }
    }
  }
}

TEST(ConsoleStations, FailuresAreOneLineAndStatusTwo) {
  TempFolder folder;
  const fs::path missing = folder / "no such folder";
  const std::string sample = (kSamples / "gsisample.gsi").string();
  std::string bad = testing::ReadBytes(kExampleBook);
  bad.replace(bad.find(",,QL03,132.22211"), 16, ",,QL09,132.22211");  // a target round 2 does not have
  testing::WriteBytes(folder / "bad.csv", bad);
  const std::string no_polygon = sample + ": 没有一个测站照准了其余所有测站，找不到中心点；手簿不是中心多边形网，只写出测站平差表，不计算";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> err;  // the lines, or their beginnings where they end in a system's reason
    fs::path unwritten, written;
    bool computed;
  } cases[] = {
      {"a polygon's table in no folder: the computation goes on",
       {"--fieldbook", kExampleBook.string(), "--stations", (missing / "t.csv").string(), "--csv",
        (folder / "a.csv").string()},
       {"无法"},
       missing / "t.csv",
       folder / "a.csv",
       true},
      {"the sample's table in no folder",
       {"--fieldbook", sample, "--stations", (missing / "t.csv").string()},
       {no_polygon, "无法"},
       missing / "t.csv",
       {},
       false},
      {"result files asked of a book that computes nothing",
       {"--fieldbook", sample, "--stations", (folder / "b.csv").string(), "--report", (folder / "b.html").string(),
        "--csv", (folder / "b-points.csv").string()},
       {no_polygon, "没有计算，--report、--csv 没有写出"},
       folder / "b.html",
       folder / "b.csv",
       false},
      {"a book that does not reduce",
       {"--fieldbook", (folder / "bad.csv").string(), "--stations", (folder / "c.csv").string()},
       {(folder / "bad.csv").string() + ":"},
       folder / "c.csv",
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ConsoleRun run = RunConsole("", c.args);
    EXPECT_EQ(run.status, 2);
    const auto lines = testing::SplitLines(run.err);
    ASSERT_EQ(lines.size(), c.err.size()) << run.err;
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_TRUE(lines[k].starts_with(c.err[k])) << lines[k];
    EXPECT_EQ(run.out.find("Text15 = 1/") != std::string::npos, c.computed) << run.out;
    EXPECT_FALSE(fs::exists(c.unwritten));
    if (!c.written.empty()) {
      EXPECT_TRUE(fs::exists(c.written));
    }
  }
  EXPECT_FALSE(fs::exists(folder / "b-points.csv"));
}

}  // namespace
}  // namespace quorvel

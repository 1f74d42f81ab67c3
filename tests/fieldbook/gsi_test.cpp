// The total station's GSI file as a field book: a real instrument's file
// against a peer's reduction of it, a central polygon written in both word
// widths and two angle units against its text book, the units, and bad
// files as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fieldbook/fieldbook.h"
#include "support/case_name.h"
#include "support/books.h"
#include "support/files.h"

namespace quorvel::fieldbook {
namespace {

// Tests that a GSI instrument file reads and reduces like any other field book. A shared sample is
// checked station by station against a peer program's directions. A central polygon written as
// GSI-16 in DDDMMSSs and as GSI-8 in gon must give the same rows and triangle angles as its CSV
// book. Small files built in the tests pin down the angle units, blank handling, UTF-8 point
// numbers and distances. A parameterized table requires each bad file to fail with one exact
// message, the same whether reduced at once or parsed first and then reduced.
const std::filesystem::path kSamples = QUORVEL_GSI_SAMPLES;  // the shared instrument files
// Holds the GSI files written for these tests; kExamples holds the CSV books they are compared
// with.
const std::filesystem::path kHere = QUORVEL_FIELDBOOK_TESTS;
const std::filesystem::path kExamples = QUORVEL_EXAMPLES;

// A difference of directions into [-648000, 648000) seconds.
double Signed(double s) {
  // Signed works in arc seconds on the full circle kCircle. fmod keeps the sign of s, so a
  // negative remainder is lifted into [0, circle) before the upper half is folded down. With a
  // circle of 1296000″, both 1295999 and -1 give -1, so two readings either side of zero compare
  // as 1″ apart rather than almost a whole circle.
  s = std::fmod(s, kCircle);
  if (s < 0) s += kCircle;
  return s >= kCircle / 2 ? s - kCircle : s;
}

// The peer's .msr file supplies, for each station, one unreduced direction per target, and the GSI
// sample must yield the same stations, targets and angles between targets.
TEST(Gsi, TheSharedSampleAgainstThePeersDirections) {
  ASSERT_TRUE(std::filesystem::is_regular_file(kSamples / "gsisample.gsi"))
      << kSamples << ": the shared sample is not there (CMake's QUORVEL_GSI_SAMPLES names its folder)";
  const std::string gsi = testing::ReadBytes(kSamples / "gsisample.gsi");
  // Peer lines the helper cannot interpret are counted in unread rather than skipped silently, so
  // the next expectation flags a peer file that is only partly compared.
  const testing::PeerSets read_peer = testing::PeerDirections(testing::ReadBytes(kSamples / "gsisample.msr"));
  EXPECT_TRUE(read_peer.unread.empty()) << "D lines the test does not read: " << read_peer.unread.size();
  const auto& peer = read_peer.directions;
  ASSERT_FALSE(peer.empty());
  // Five set-ups that are no central polygon: the stations reduce on their own.
  EXPECT_EQ(ReduceFieldBook(gsi, "gsisample.gsi").error, "gsisample.gsi: 没有一个测站照准了其余所有测站，找不到中心点");
  const ReductionOrError reduced = ReduceFieldBookStations(gsi, "gsisample.gsi");
  ASSERT_TRUE(reduced.ok()) << reduced.error;
  const Reduction& r = *reduced.reduction;
  EXPECT_EQ(r.network.n(), 0);
  std::vector<std::string> ours, theirs;
  for (const ReducedStation& s : r.stations) ours.push_back(s.name);
  for (const auto& [name, set] : peer) theirs.push_back(name);
  std::sort(ours.begin(), ours.end());
  // Both reductions must find exactly the same stations, no more and no fewer.
  EXPECT_EQ(ours, theirs);
  for (const ReducedStation& s : r.stations) {
    SCOPED_TRACE("station " + s.name);
    // find must succeed because the name lists matched; the ASSERT leaves the whole test if it
    // does not, so a missing station is not reported once for every later one.
    const auto set = peer.find(s.name);
    ASSERT_NE(set, peer.end());
    std::vector<std::string> targets = s.targets, peer_targets;
    for (const auto& [target, value] : set->second) peer_targets.push_back(target);
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, peer_targets);
    // Each pairwise difference below goes through Signed, so, for example, our 359°59′59.99″
    // against a peer difference of −0.01″ leaves 0, and the 0.06″ bound applies only to what is
    // left after that wrap.
    EXPECT_EQ(s.directions[0], 0);  // ours is reduced to the first target
    // Every pair of targets: the peer's directions are not reduced to a zero
    // direction, so their differences are what compares. The peer writes them
    // to 0.01″.
    for (const auto& [a, peer_a] : set->second)
      for (const auto& [b, peer_b] : set->second)
        EXPECT_NEAR(Signed(s.Direction(a) - s.Direction(b) - (peer_a - peer_b)), 0, 0.06) << a << " - " << b;
  }
  // The distances stay on the record: station 8's first pointing, at 9.
  ASSERT_FALSE(r.book.distances.empty());
  // Station and Target turn a distance's stored station and target into point names, and the first
  // entry is the sample's first pointing.
  const MeasuredDistance& first = r.book.distances[0];
  EXPECT_EQ(r.book.distances.Station(first), "8");
  EXPECT_EQ(r.book.distances.Target(first), "9");
  EXPECT_EQ(first.line, 2);
  ASSERT_TRUE(first.slope && first.horizontal);
  // The bound is only floating rounding, so the digits of the sample's distance words must come
  // through unchanged.
  EXPECT_NEAR(*first.slope, 57.8473, 1e-9);
  EXPECT_NEAR(*first.horizontal, 57.7445, 1e-9);
}

// The example book's central polygon as an instrument would write it: in
// GSI-16 with DDDMMSSs (its readings exactly, set-ups by station coordinates,
// face II in the reverse order) and in GSI-8 with gon (set-ups by a code
// block, face II in the same order). 中心点 is ZX there: a GSI point number is
// eight or sixteen characters of the instrument's own.
TEST(Gsi, APolygonInEitherWidthAndUnitIsItsTextBook) {
  // The CSV book is the reference: both its parsed rows and its reduced network are what each GSI
  // file must reproduce.
  const std::string csv = testing::ReadBytes(kExamples / u8"中心多边形-手簿.csv");
  const BookOrError csv_book = ParseFieldBook(csv, "手簿.csv");
  const ReductionOrError csv_reduced = ReduceFieldBook(csv, "手簿.csv");
  ASSERT_TRUE(csv_book.ok() && csv_reduced.ok()) << csv_reduced.error;
  // reading bounds each face reading of a row, and angle bounds each triangle angle; the DMS file
  // holds the CSV readings exactly, so its bounds allow only floating noise.
  const struct {
    const char* file;
    // A reading in gon is rounded to 0.00001 gon, 0.0324″: by at most 0.0162″.
    // A row's mean, its reduction (less the zero direction, a mean itself),
    // and the mean of the rounds keep that to 0.0324″ a direction, an angle
    // (two directions) to 0.0648″.
    double reading, angle;
  } cases[] = {{"polygon-gsi16-dms.gsi", 1e-9, 1e-9}, {"polygon-gsi8-gon.gsi", 0.0162, 0.0648}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string gsi = testing::ReadBytes(kHere / c.file);
    // Both widths must be recognised as a field book before they are parsed.
    EXPECT_TRUE(LooksLikeFieldBook(gsi));
    const BookOrError book = ParseFieldBook(gsi, c.file);
    ASSERT_TRUE(book.ok()) << book.error;
    // What a GSI file lacks the record lacks.
    EXPECT_FALSE(book.book->grade);
    EXPECT_TRUE(book.book->start.empty());
    EXPECT_TRUE(book.book->starting.empty());
    const auto& rows = book.book->observations;
    const auto& csv_rows = csv_book.book->observations;
    // Rows must come out one for one in the CSV's order, so the GSI reader has to keep the file's
    // order of stations, rounds and targets.
    ASSERT_EQ(rows.size(), csv_rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      // The CSV names the centre 中心点, whose three characters take nine bytes in UTF-8, one more
      // than a GSI-8 point number holds, so both GSI files call it ZX; every other name is
      // identical.
      const auto name = [](const std::string& s) { return s == "中心点" ? std::string("ZX") : s; };
      EXPECT_EQ(rows[k].station, name(csv_rows[k].station)) << k;
      EXPECT_EQ(rows[k].round, csv_rows[k].round) << k;
      EXPECT_EQ(rows[k].target, name(csv_rows[k].target)) << k;
      // Readings compare through Signed, so a gon reading that rounds just below 0° still matches
      // a CSV reading of 0.
      EXPECT_NEAR(Signed(rows[k].left - csv_rows[k].left), 0, c.reading) << k;
      EXPECT_NEAR(Signed(rows[k].right - csv_rows[k].right), 0, c.reading) << k;
    }
    const ReductionOrError reduced = ReduceFieldBook(gsi, c.file);
    ASSERT_TRUE(reduced.ok()) << reduced.error;
    const BookNetwork& net = reduced.reduction->network;
    const BookNetwork& csv_net = csv_reduced.reduction->network;
    // outer must match exactly; the angles are compared triangle by triangle, three per triangle,
    // each wrapped by Signed.
    EXPECT_EQ(net.outer, csv_net.outer);
    ASSERT_EQ(net.angles.size(), csv_net.angles.size());
    for (std::size_t i = 0; i < net.angles.size(); ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(Signed(net.angles[i][k] - csv_net.angles[i][k]), 0, c.angle) << "triangle " << i + 1 << " angle " << k;
  }
}

// A station O with one round of three targets, face II in reverse; `a_left`
// is the word 21 of A's face I pointing.
std::string OneRound(const std::string& a_left, bool wide) {
  // word pads data with leading zeros to the width and puts the seven-character head in front. For
  // example, word("110002+", "A") gives 110002+0000000A, 15 characters narrow or 23 wide. data
  // must be no longer than the width.
  const auto word = [wide](const std::string& head, const std::string& data) {
    return head + std::string((wide ? 16 : 8) - data.size(), '0') + data;
  };
  // GSI-16 lines begin with a star and narrow lines have none, which is how OneRound writes the
  // same round in either width.
  const std::string star = wide ? "*" : "";
  // The set-up line names O with word 11 and carries a station coordinate word 84, which makes it
  // a set-up by coordinates rather than by code block.
  std::string text = star + word("110001+", "O") + " " + word("84..16+", "1") + "\n";
  const struct {
    const char* target;
    std::string hz;
    const char* v;
  } pointings[] = {{"A", a_left, "9000000"}, {"B", "12000000", "9000000"}, {"C", "24000000", "9000000"},
                   {"C", "6000000", "27000000"}, {"B", "30000000", "27000000"}, {"A", "18000000", "27000000"}};
  for (const auto& p : pointings)
    text += star + word("110002+", p.target) + " " + (p.hz.size() > 8 ? p.hz : word("21.324+", p.hz)) + " " +
            word("22.324+", p.v) + " " + word("51..1.+", "0") + "\n";
  return text;
}

// The same file with its words spaced otherwise (blanks before a line's
// first word, two between words, after the last, CR LF line ends) reads as
// the same book: rows, readings and distances alike.
TEST(Gsi, ReadsTheSameWhateverTheBlanksBetweenWords) {
  for (const char* file : {"polygon-gsi16-dms.gsi", "polygon-gsi8-gon.gsi"}) {
    SCOPED_TRACE(file);
    const std::string gsi = testing::ReadBytes(kHere / file);
    std::string spaced;
    std::istringstream lines(gsi);
    int number = 0;
    for (std::string line; std::getline(lines, line); ++number) {
      // Stripping a carriage return first lets a file already in CR LF be re-spaced the same way.
      if (line.ends_with('\r')) line.pop_back();
      // On a GSI-16 line the blank goes after the star, between it and the first word.
      if (number % 3 == 1) line.insert(line.starts_with('*') ? 1 : 0, " ");
      // Searching from 1 skips a blank already put at 0 by the step above, so it is always the
      // blank after the first word that is doubled.
      if (number % 4 == 2) line.insert(line.find(' ', 1), " ");
      if (number % 5 == 3) line += " ";
      spaced += line + (number % 2 ? "\r\n" : "\n");
    }
    // The re-spaced text must parse to the same rows, line numbers and distances, compared exactly
    // because no digit has changed.
    const BookOrError plain = ParseFieldBook(gsi, file), other = ParseFieldBook(spaced, file);
    ASSERT_TRUE(plain.ok()) << plain.error;
    ASSERT_TRUE(other.ok()) << other.error;
    const auto& a = plain.book->observations;
    const auto& b = other.book->observations;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].station, b[k].station) << k;
      EXPECT_EQ(a[k].round, b[k].round) << k;
      EXPECT_EQ(a[k].target, b[k].target) << k;
      EXPECT_EQ(a[k].left, b[k].left) << k;
      EXPECT_EQ(a[k].right, b[k].right) << k;
      EXPECT_EQ(a[k].line, b[k].line) << k;
    }
    const MeasuredDistances &da = plain.book->distances, &db = other.book->distances;
    EXPECT_EQ(da.points, db.points);
    ASSERT_EQ(da.size(), db.size());
    for (std::size_t k = 0; k < da.size(); ++k) {
      EXPECT_EQ(da[k].station, db[k].station) << k;
      EXPECT_EQ(da[k].target, db[k].target) << k;
      EXPECT_EQ(da[k].slope, db[k].slope) << k;
      EXPECT_EQ(da[k].horizontal, db[k].horizontal) << k;
      EXPECT_EQ(da[k].line, db[k].line) << k;
    }
  }
}

TEST(Gsi, TheAngleUnitsInEitherWidth) {
  const struct {
    const char* name;
    std::string a;   // A's word 21
    bool wide;
    double seconds;  // A's face I reading
  } cases[] = {
      {"DMS, tenths of a second", "21.324+12345078", false, 123 * 3600 + 45 * 60 + 7.8},
      {"DMS, sixteen wide", "21.324+0000000012345078", true, 123 * 3600 + 45 * 60 + 7.8},
      {"gon", "21.322+12345678", false, 123.45678 * 3240},  // 1 gon = 3240″
      {"gon, sixteen wide", "21.322+0000000012345678", true, 123.45678 * 3240},
      {"decimal degrees", "21.323+12345678", false, 123.45678 * 3600},
      {"decimal degrees, sixteen wide", "21.323+0000000012345678", true, 123.45678 * 3600},
      {"zero", "21.324+00000000", false, 0},
  };
  for (const auto& c : cases) {
    const BookOrError read = ParseFieldBook(OneRound(c.a, c.wide), "g.gsi");
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error;
    ASSERT_EQ(read.book->observations.size(), 3u) << c.name;
    const Observation& a = read.book->observations[0];
    EXPECT_EQ(a.station, "O") << c.name;
    EXPECT_EQ(a.target, "A") << c.name;
    EXPECT_NEAR(a.left, c.seconds, 1e-6) << c.name;
    EXPECT_EQ(a.right, 180 * 3600.0) << c.name;  // face II of A: the last pointing
    EXPECT_EQ(read.book->observations[2].right, 60 * 3600.0) << c.name;  // of C: the first
  }
}

// A GSI file in either width, even after a leading blank line, and a CSV book with its header are
// recognised as books; a line of digits that form no word, and an empty text, are not.
TEST(Gsi, IsToldFromABookAndARepliesFile) {
  EXPECT_TRUE(LooksLikeFieldBook(OneRound("21.324+00000000", false)));
  EXPECT_TRUE(LooksLikeFieldBook("\r\n" + OneRound("21.324+00000000", true)));
  EXPECT_TRUE(LooksLikeFieldBook("测站,测回,目标,盘左,盘右\nO,1,A,0.0000,180.0000\n"));
  EXPECT_FALSE(LooksLikeFieldBook("11 is not a word\n"));
  EXPECT_FALSE(LooksLikeFieldBook(""));
}

// Point numbers beyond ASCII are kept where they are UTF-8 text (the bad
// ones are refused in the table below).
TEST(Gsi, KeepsUtf8PointNumbers) {
  // The code block sets the station with word 42. 00中心 fills eight bytes because each of its two
  // characters takes three in UTF-8. Leading zeros are dropped from names, so 00000甲 becomes 甲.
  const std::string gsi =
      "410001+00000002 42....+00中心 43....+00001500\n"
      "110002+00000甲 21.324+00000000 22.324+09000000\n"
      "110003+00000乙 21.324+12000000 22.324+09000000\n"
      "110004+00000乙 21.324+30000000 22.324+27000000\n"
      "110005+00000甲 21.324+18000000 22.324+27000000\n";
  const BookOrError read = ParseFieldBook(gsi, "g.gsi");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.book->observations.size(), 2u);
  for (const Observation& o : read.book->observations) EXPECT_EQ(o.station, "中心");
  EXPECT_EQ(read.book->observations[0].target, "甲");
  EXPECT_EQ(read.book->observations[1].target, "乙");
}

// The distances measured with the pointings, each point's name kept once:
// the same point in either width and padding is one point, a unit in feet
// keeps no value, a pointing without distance words keeps no distance.
TEST(Gsi, KeepsTheDistancesByPointName) {
  const std::string gsi =
      "410001+00000002 42....+0000000O 43....+00001500\n"
      "110002+0000000A 21.324+00000000 22.324+09000000 31..00+00012345 32..06+00123440\n"
      "*110003+000000000000000B 21.324+0000000012000000 22.324+0000000009000000 31..00+0000000100000000 "
      "32..18+0000000001234567\n"
      "110004+0000000B 21.324+30000000 22.324+27000000 31..01+00012345\n"
      "110005+0000000A 21.324+18000000 22.324+27000000\n"
      "*84..16+0000000000001000 85..16+0000000000002000 11....+000000000000000A\n"
      "110008+0000000O 21.324+00000000 22.324+09000000 31..00+00001000\n"
      "110009+0000000O 21.324+18000000 22.324+27000000 31..00+00001001\n";
  const BookOrError read = ParseFieldBook(gsi, "g.gsi");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.book->observations.size(), 3u);
  const MeasuredDistances& d = read.book->distances;
  // points holds each name once in the order first met: O from the set-up, then A and B. A written
  // as 0000000A and as 000000000000000A counts as one point.
  EXPECT_EQ(d.points, (std::vector<std::string>{"O", "A", "B"}));
  const struct {
    const char* station;
    const char* target;
    std::optional<double> slope, horizontal;
    int line;
  } expected[] = {
      {"O", "A", 12.345, 12.344, 2},
      {"O", "B", 100000.0, 12.34567, 3},
      {"O", "B", std::nullopt, std::nullopt, 4},  // feet
      {"A", "O", 1.0, std::nullopt, 7},
      {"A", "O", 1.001, std::nullopt, 8},
  };
  ASSERT_EQ(d.size(), std::size(expected));
  for (std::size_t k = 0; k < d.size(); ++k) {
    SCOPED_TRACE("distance " + std::to_string(k));
    EXPECT_EQ(d.Station(d[k]), expected[k].station);
    EXPECT_EQ(d.Target(d[k]), expected[k].target);
    EXPECT_EQ(d[k].line, expected[k].line);
    // has_value is asserted first, so the dereferences below never touch an empty optional.
    ASSERT_EQ(d[k].slope.has_value(), expected[k].slope.has_value());
    ASSERT_EQ(d[k].horizontal.has_value(), expected[k].horizontal.has_value());
    if (d[k].slope) {
      EXPECT_NEAR(*d[k].slope, *expected[k].slope, 1e-12);
    }
    if (d[k].horizontal) {
      EXPECT_NEAR(*d[k].horizontal, *expected[k].horizontal, 1e-12);
    }
  }
}

// A round of more targets than the reader keeps lately met words for: every
// distance still names its own target, every name once.
TEST(Gsi, KeepsTheDistancesOfManyTargets) {
  constexpr int kTargets = 700;
  const auto pointing = [](int t, bool face_two) {
    char line[128];
    std::snprintf(line, sizeof line, "*110001+%016d 21.324+%016d 22.324+%016d 31..00+%016d\n", t,
                  ((face_two ? 180 : 0) + t % 180) * 100000, face_two ? 27000000 : 9000000, 1000 + t);
    return std::string(line);
  };
  std::string gsi = "410001+00000002 42....+0000000O 43....+00001500\n";
  for (int t = 1; t <= kTargets; ++t) gsi += pointing(t, false);
  for (int t = kTargets; t >= 1; --t) gsi += pointing(t, true);
  const BookOrError read = ParseFieldBook(gsi, "g.gsi");
  ASSERT_TRUE(read.ok()) << read.error;
  const MeasuredDistances& d = read.book->distances;
  // One distance for each pointing makes 1400, and points holds O plus the 700 targets.
  ASSERT_EQ(d.size(), 2u * kTargets);
  EXPECT_EQ(d.points.size(), kTargets + 1u);
  for (std::size_t k = 0; k < d.size(); ++k) {
    // Entries follow file order: for k below 700 the target is k + 1, and from 700 up it is 1400 −
    // k, so k = 700 gives 700 and k = 1399 gives 1. The ASSERTs stop at the first mismatch instead
    // of reporting hundreds.
    const int t = k < kTargets ? static_cast<int>(k) + 1 : 2 * kTargets - static_cast<int>(k);
    ASSERT_EQ(d.Station(d[k]), "O") << k;
    ASSERT_EQ(d.Target(d[k]), std::to_string(t)) << k;
    ASSERT_NEAR(*d[k].slope, (1000 + t) / 1000.0, 1e-12) << k;
  }
}

// One row of the refusal table: name labels the case, and text is the whole file handed to the
// reader.
struct BadGsi {
  std::string name;
  std::string text;
  std::string message;  // the whole message
};

const std::string kSetUp = "410001+00000002 42....+0000000O 43....+00001500\n";
const std::string kFaceOne =
    "110002+0000000A 21.324+00000000 22.324+09000000\n"
    "110003+0000000B 21.324+12000000 22.324+09000000\n"
    "110004+0000000C 21.324+24000000 22.324+09000000\n";
const std::string kFaceTwo =
    "110005+0000000C 21.324+06000000 22.324+27000000\n"
    "110006+0000000B 21.324+30000000 22.324+27000000\n"
    "110007+0000000A 21.324+18000000 22.324+27000000\n";

// `n` replacement characters (U+FFFD), as a message shows what is no text.
std::string Replacements(int n) {
  // U+FFFD is the three UTF-8 bytes EF BF BD, so n bytes that are not text show as n such
  // characters; the 15 NULs of one case below show as 15.
  std::string shown;
  for (int k = 0; k < n; ++k) shown += "\xEF\xBF\xBD";
  return shown;
}

class BadGsiFiles : public ::testing::TestWithParam<BadGsi> {};

TEST_P(BadGsiFiles, AreRefusedInOneLineWithFileAndLine) {
  const BadGsi& bad = GetParam();
  // ReduceFieldBook parses and reduces in one call, and every table file must fail somewhere along
  // that path.
  const ReductionOrError r = ReduceFieldBook(bad.text, "g.gsi");
  ASSERT_FALSE(r.ok()) << bad.name;
  EXPECT_EQ(r.error, bad.message);
  // Read whole and reduced then, the same answer.
  const BookOrError read = ParseFieldBook(bad.text, "g.gsi");
  // A parse failure must already carry the final message; otherwise Reduce on the parsed book must
  // produce it, which is how the last case, whose faces differ by more than a degree, is refused.
  EXPECT_EQ(read.ok() ? Reduce(*read.book).error : read.error, r.error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadGsiFiles,
    ::testing::Values(
        BadGsi{"word cut short", kSetUp + "110002+0000000A 21.324+0000000 22.324+09000000\n",
               "g.gsi:2: 第 2 个词“21.324+0000000”不完整：GSI-8 的词应有 15 个字符，这个只有 14 个"},
        BadGsi{"word cut short, sixteen wide", "*110001+000000000000000O 84..16+00000000000\n",
               "g.gsi:1: 第 2 个词“84..16+00000000000”不完整：GSI-16 的词应有 23 个字符，这个只有 18 个"},
        BadGsi{"word cut short after two blanks, the line as long as three words",
               kSetUp + "110002+0000000A 21.324+00000000  22.324+0900000\n",
               "g.gsi:2: 第 3 个词“22.324+0900000”不完整：GSI-8 的词应有 15 个字符，这个只有 14 个"},
        BadGsi{"word cut in its head", kSetUp + "110002+0000000A 21.32\n",
               "g.gsi:2: 第 2 个词“21.32”不完整：GSI-8 的词应有 15 个字符，这个只有 5 个"},
        BadGsi{"word too long", kSetUp + "110002+0000000A 21.324+000000000 22.324+09000000\n",
               "g.gsi:2: 第 2 个词“21.324+000000000”过长：GSI-8 的词应有 15 个字符"},
        BadGsi{"not a word", kSetUp + "110002+0000000A 21,324+00000000 22.324+09000000\n",
               "g.gsi:2: 第 2 个词“21,324+00000000”不是 GSI 的词（两位词号、四个信息字符、正负号、数据）"},
        BadGsi{"a word of NUL characters where no line had a word before",
               kSetUp + "110002+0000000A 21.324+00000000 22.324+09000000 " + std::string(15, '\0') + "\n",
               "g.gsi:2: 第 4 个词“" + Replacements(15) + "”不是 GSI 的词（两位词号、四个信息字符、正负号、数据）"},
        BadGsi{"mil", kSetUp + "110002+0000000A 21.325+00000000 22.324+09000000\n",
               "g.gsi:2: 水平角的单位是密位（mil，单位代码 5），不读密位的角度"},
        BadGsi{"unit not read", kSetUp + "110002+0000000A 21.324+00000000 22.327+09000000\n",
               "g.gsi:2: 天顶距的单位代码“7”不是能读的角度单位（2 gon、3 十进制度、4 度分秒）"},
        BadGsi{"point number not UTF-8", kSetUp + "110002+000000\xFF\xFE 21.324+00000000 22.324+09000000\n",
               "g.gsi:2: 点号“\xEF\xBF\xBD\xEF\xBF\xBD”不是 UTF-8 文本"},
        BadGsi{"no point number", kSetUp + "21.324+00000000 22.324+09000000\n", "g.gsi:2: 照准没有点号（11）"},
        BadGsi{"face II of a target face I did not point",
               kSetUp + kFaceOne + "110005+0000000D 21.324+06000000 22.324+27000000\n",
               "g.gsi:5: 测站“O”第 1 测回的盘右照准了“D”，这一测回的盘左没有照准它"},
        BadGsi{"face II first", kSetUp + "110005+0000000D 21.324+06000000 22.324+27000000\n",
               "g.gsi:2: 盘右照准了“D”，之前没有盘左照准"},
        BadGsi{"round left without face II at the next set-up",
               kSetUp + kFaceOne + kFaceTwo + kFaceOne + "410001+00000002 42....+0000000P\n",
               "g.gsi:8: 测站“O”第 2 测回只有盘左观测，没有盘右（盘右应照准同样的目标）"},
        BadGsi{"round left without face II at the end", kSetUp + kFaceOne + kFaceTwo + kFaceOne,
               "g.gsi:8: 测站“O”第 2 测回只有盘左观测，没有盘右（盘右应照准同样的目标）"},
        BadGsi{"face II in another order",
               kSetUp + kFaceOne +
                   "110005+0000000B 21.324+30000000 22.324+27000000\n"
                   "110006+0000000C 21.324+06000000 22.324+27000000\n"
                   "110007+0000000A 21.324+18000000 22.324+27000000\n",
               "g.gsi:5: 测站“O”第 1 测回盘右照准的目标与盘左的不对应（盘右应照准盘左的每个目标，逆序或同序）"},
        BadGsi{"face II short of a target",
               kSetUp + kFaceOne +
                   "110005+0000000C 21.324+06000000 22.324+27000000\n"
                   "110006+0000000B 21.324+30000000 22.324+27000000\n",
               "g.gsi:5: 测站“O”第 1 测回盘右照准的目标与盘左的不对应（盘右应照准盘左的每个目标，逆序或同序）"},
        BadGsi{"face II one pointing too many",
               kSetUp + kFaceOne + kFaceTwo + "110008+0000000A 21.324+18000000 22.324+27000000\n",
               "g.gsi:8: 测站“O”第 1 测回的盘右多照准了一次“A”：这一照准不属于任何测回（盘右应照准盘左的每个目标各一次）"},
        BadGsi{"a target not in the first round",
               kSetUp + kFaceOne + kFaceTwo +
                   "110008+0000000A 21.324+09000000 22.324+09000000\n"
                   "110009+0000000D 21.324+21000000 22.324+09000000\n"
                   "110010+0000000C 21.324+33000000 22.324+09000000\n"
                   "110011+0000000C 21.324+15000000 22.324+27000000\n"
                   "110012+0000000D 21.324+03000000 22.324+27000000\n"
                   "110013+0000000A 21.324+27000000 22.324+27000000\n",
               "g.gsi:9: 测站“O”第 2 测回的目标“D”不在第 1 测回中（第 1 测回照准“A”、“B”、“C”）"},
        BadGsi{"pointing before a set-up", kFaceOne,
               "g.gsi:1: 照准“A”之前没有设站（测站坐标 84–86 或代码块 41、42 的一行）"},
        BadGsi{"no zenith angle", kSetUp + "110002+0000000A 21.324+00000000\n",
               "g.gsi:2: 照准“A”没有天顶距（22），分不出盘左盘右"},
        BadGsi{"minutes", kSetUp + "110002+0000000A 21.324+00060000 22.324+09000000\n",
               "g.gsi:2: 水平角“00060000”的分数应小于 60"},
        BadGsi{"seconds", kSetUp + "110002+0000000A 21.324+00000600 22.324+09000000\n",
               "g.gsi:2: 水平角“00000600”的秒数应小于 60"},
        BadGsi{"degrees", kSetUp + "110002+0000000A 21.324+36000000 22.324+09000000\n",
               "g.gsi:2: 水平角“36000000”的度数应小于 360"},
        BadGsi{"degrees, sixteen wide",
               kSetUp + "*110002+000000000000000A 21.324+0000000136000000 22.324+0000000009000000\n",
               "g.gsi:2: 水平角“0000000136000000”的度数应小于 360"},
        BadGsi{"letters in the first eight of sixteen",
               kSetUp + "*110002+000000000000000A 21.324+x000000000000000 22.324+0000000009000000\n",
               "g.gsi:2: 水平角“x000000000000000”不是角度"},
        BadGsi{"letters in the last eight of sixteen",
               kSetUp + "*110002+000000000000000A 21.324+0000000000000000 22.324+000000000900000:\n",
               "g.gsi:2: 天顶距“000000000900000:”不是角度"},
        BadGsi{"gon beyond the circle", kSetUp + "110002+0000000A 21.322+40000000 22.324+09000000\n",
               "g.gsi:2: 水平角“40000000”超出 400 gon"},
        BadGsi{"negative", kSetUp + "110002+0000000A 21.324-00100000 22.324+09000000\n",
               "g.gsi:2: 水平角“00100000”不是角度"},
        BadGsi{"letters", kSetUp + "110002+0000000A 21.324+0010000x 22.324+09000000\n",
               "g.gsi:2: 水平角“0010000x”不是角度"},
        BadGsi{"code block without its station", "410001+00000002 43....+00001500\n",
               "g.gsi:1: 设站的代码块（41）没有测站点号（42）"},
        BadGsi{"coordinates without a station", "84..16+00000001 85..16+00000001\n",
               "g.gsi:1: 设站的一行（测站坐标 84–86）没有测站点号（11）"},
        BadGsi{"set-ups only", kSetUp + "410001+00000002 42....+0000000P\n", "g.gsi: 没有观测"},
        BadGsi{"faces apart (the reduction)",
               kSetUp + kFaceOne +
                   "110005+0000000C 21.324+06000000 22.324+27000000\n"
                   "110006+0000000B 21.324+30000000 22.324+27000000\n"
                   "110007+0000000A 21.324+18100010 22.324+27000000\n",
               "g.gsi:2: 盘右读数与盘左读数 ± 180° 相差超过 1°"}),
    testing::CaseName());

}  // namespace
}  // namespace quorvel::fieldbook

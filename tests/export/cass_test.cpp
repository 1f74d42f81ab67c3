// The CASS coordinate file: GBK, CRLF, name,,Y,X, in the order of the points
// CSV; a name it cannot hold refuses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/compute.h"
#include "export/export.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

Results Computed(const testing::Entry& e) {
  testing::ScriptedUi ui(testing::Replies(e));
  Network net;
  Results results = ComputeNetwork(ui, net);
  EXPECT_TRUE(results.complete);
  return results;
}

testing::Entry WithNames(std::vector<std::string> names, StartingCase start = StartingCase::OuterSide) {
  testing::Entry e = testing::WorkedExample(start);
  e.names = std::move(names);
  return e;
}

TEST(CassFile, ChineseNamesInGbkWithCrLfEastThenNorth) {
  // The worked example of the outer side case, A (the fifth name) and B first;
  // the GBK bytes as Python's gbk codec gives them.
  const Results results = Computed(WithNames({"张庄", "李家山", "王村·北", "中心点", "赵岗"}));
  const CassPoints dat = PointsDat(results);
  EXPECT_FALSE(dat.refused_point);
  EXPECT_EQ(dat.bytes,
            "\xD5\xD4\xB8\xDA,,1000.000,1000.000,\r\n"
            "B,,1050.000,1100.000,\r\n"
            "\xD5\xC5\xD7\xAF,,1152.313,1057.201,\r\n"
            "\xC0\xEE\xBC\xD2\xC9\xBD,,1174.443,958.194,\r\n"
            "\xCD\xF5\xB4\xE5\xA1\xA4\xB1\xB1,,1062.429,921.112,\r\n"
            "\xD6\xD0\xD0\xC4\xB5\xE3,,1084.644,1008.507,\r\n");
}

TEST(CassFile, EveryPointOfThePointsCsvInItsOrder) {
  for (const StartingCase start : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    const Results results = Computed(testing::WorkedExample(start));
    const std::string csv = PointsCsv(results), dat = PointsDat(results).bytes;
    // Row by row: the CSV's name, X, Y against the file's name, Y, X.
    std::size_t c = csv.find("\r\n") + 2, d = 0;
    int rows = 0;
    while (c < csv.size()) {
      const std::string row = csv.substr(c, csv.find("\r\n", c) - c);
      const std::string line = dat.substr(d, dat.find("\r\n", d) - d);
      const std::size_t x = row.find(','), y = row.find(',', x + 1), kind = row.find(',', y + 1);
      EXPECT_EQ(line, row.substr(0, x) + ",," + row.substr(y + 1, kind - y - 1) + "," + row.substr(x + 1, y - x - 1) +
                          ",");
      c += row.size() + 2;
      d += line.size() + 2;
      ++rows;
    }
    EXPECT_EQ(d, dat.size());
    EXPECT_EQ(rows, 6);  // five triangles: every point once, the closing point left out
  }
}

TEST(CassFile, ANameGbkCannotHoldOrThatWouldShiftTheColumnsRefusesTheFile) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"한강", "Hangul"}, {"P\xF0\x9F\x98\x80", "beyond the BMP"}, {"A,B", "a comma"}, {"\xC3", "not UTF-8"}};
  for (const auto& [name, why] : cases) {
    const Results results = Computed(WithNames({"P1", name, "P3", "P4", "P5"}));
    const CassPoints dat = PointsDat(results);
    EXPECT_EQ(dat.refused_point, name) << why;
    EXPECT_TRUE(dat.bytes.empty()) << why;
  }
  const std::string line = DatRefusal("한강", "点.dat");
  EXPECT_NE(line.find("“한강”"), std::string::npos) << line;
  EXPECT_NE(line.find("点.dat"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace quorvel

// The texts the report is made of: angles, signed corrections, escaping of
// typed names in HTML and CSV.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report/format.h"

namespace quorvel::report {
namespace {

double Deg(int d, int m, double s) { return d + m / 60.0 + s / 3600.0; }

TEST(ReportFormat, AnglesRoundOnTheWholeValueAndCarry) {
  const struct {
    double degrees;
    int decimals;
    const char* text;
  } cases[] = {
      {Deg(57, 41, 46), 1, "57°41′46.0″"},
      {Deg(57, 41, 59.96), 1, "57°42′00.0″"},    // 59.96″ rounds into the next minute
      {Deg(57, 59, 59.96), 1, "58°00′00.0″"},    // and on into the next degree
      {Deg(57, 59, 59.996), 2, "58°00′00.00″"},
      {Deg(57, 59, 59.94), 1, "57°59′59.9″"},
      {Deg(0, 0, 5.25), 2, "0°00′05.25″"},
      {Deg(359, 59, 59.99), 2, "359°59′59.99″"},
      {Deg(75, 0, 0.45), 2, "75°00′00.45″"},
      {-Deg(0, 0, 1.5), 1, "-0°00′01.5″"},
      {-Deg(0, 0, 0.01), 1, "0°00′00.0″"},        // no minus before a zero
      {Deg(120, 5, 3.04), 1, "120°05′03.0″"},
  };
  for (const auto& c : cases) EXPECT_EQ(Dms(c.degrees, c.decimals, "角"), c.text) << c.degrees;
}

TEST(ReportFormat, CorrectionsCarryTheirSign) {
  EXPECT_EQ(Signed(0.123, 2, "v"), "+0.12");
  EXPECT_EQ(Signed(-0.666, 2, "v"), "-0.67");
  EXPECT_EQ(Signed(0.004, 2, "v"), "0.00");
  EXPECT_EQ(Signed(-0.004, 2, "v"), "0.00");
  EXPECT_EQ(Signed(0.125, 2, "v"), "+0.12");  // half to even on the exact value, as the window rounds
}

TEST(ReportFormat, NonFiniteValuesRefuseTheReport) {
  for (const double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(Fixed(bad, 3, "X"), std::invalid_argument);
    EXPECT_THROW(Dms(bad, 1, "A"), std::invalid_argument);
    EXPECT_THROW(Signed(bad, 2, "v"), std::invalid_argument);
  }
  try {
    Fixed(std::nan(""), 3, "三角形 2 的平差角 A");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("三角形 2 的平差角 A"), std::string::npos) << e.what();
  }
}

TEST(ReportFormat, HtmlShowsEveryTypedTextAsTyped) {
  const struct {
    const char* typed;
    const char* html;
  } cases[] = {
      {"<script>", "&lt;script&gt;"},
      {"a&b", "a&amp;b"},
      {"\"x\"", "&quot;x&quot;"},
      {"'q'", "&#39;q&#39;"},
      {"=1+1", "=1+1"},
      {"&amp;", "&amp;amp;"},
      {"测站一", "测站一"},
      {"a\tb\x01", "a\xE2\x90\x89" "b\xE2\x90\x81"},  // ␉ and ␁: control characters stay visible
      {"\xFF" "A\xC3", "\xEF\xBF\xBD" "A\xEF\xBF\xBD"},  // not UTF-8: U+FFFD
      {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an overlong form is not UTF-8 either
  };
  for (const auto& c : cases) EXPECT_EQ(Html(c.typed), c.html) << c.typed;
}

TEST(ReportFormat, CsvCellsAreNeverFormulasAndReadBackAsTyped) {
  const struct {
    const char* typed;
    const char* cell;
  } cases[] = {
      {"P1", "P1"},
      {"测站一", "测站一"},
      {"=1+1", "\"'=1+1\""},
      {"+5", "\"'+5\""},
      {"-3", "\"'-3\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tT", "\"'\tT\""},
      {"\rR", "\"'\rR\""},
      {"  =x", "\"'  =x\""},  // blanks before the formula sign do not hide it
      {"'q", "\"''q\""},      // a leading apostrophe would be eaten as the text mark
      {"a,b", "\"a,b\""},
      {"a\"b", "\"a\"\"b\""},
      {"=\"x\",y", "\"'=\"\"x\"\",y\""},
      {"a\nb", "\"a\nb\""},
      {"a-b", "a-b"},
      {"<script>", "<script>"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvText(c.typed), c.cell) << c.typed;
}

TEST(ReportFormat, WidthCountsWideCharactersAsOneEm) {
  EXPECT_DOUBLE_EQ(WidthInEms("测站"), 2.0);
  EXPECT_NEAR(WidthInEms("Q12"), 1.8, 1e-12);
  EXPECT_NEAR(WidthInEms("A测"), 1.6, 1e-12);
}

}  // namespace
}  // namespace quorvel::report

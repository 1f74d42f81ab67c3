// Reading replies as numbers, and the number texts the fields show.
#include <gtest/gtest.h>

#include <cmath>

#include "core/fault.h"
#include "core/numbers.h"
#include "core/typed_value.h"

namespace quorvel {
namespace {

// The analysis calls a network perfect where the window shows mb as 0: the
// rule is the shown text's, at the tie too (0.005 is stored a little above
// it, so it shows 0.01).
TEST(NumberTexts, ShownAsZeroIsWhatTheResultTextShows) {
  const struct {
    double value;
    bool zero;
  } cases[] = {{0.0, true},    {-0.0, true},   {1e-300, true},   {0.004999, true}, {0.005, false},
               {0.0051, false}, {-0.004, true}, {-0.006, false}, {0.01, false},    {12.0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShownAsZero(c.value), c.zero) << c.value;
    EXPECT_EQ(ShownAsZero(c.value), RoundedText(c.value, kSeconds) == "0 秒") << c.value;
  }
}

TEST(NumberTexts, RoundHalfToEvenAndNeverShowMinusZero) {
  EXPECT_EQ(RoundedText(0.125, kSeconds), "0.12 秒");
  EXPECT_EQ(RoundedText(0.375, kSeconds), "0.38 秒");
  EXPECT_EQ(RoundedText(-0.375, kLogUnits), "-0.38 单位");
  EXPECT_EQ(RoundedText(3.5, kSeconds), "3.5 秒");
  EXPECT_EQ(RoundedText(-0.001, kSeconds), "0 秒");
  EXPECT_EQ(RoundedText(1.6666666666, kSeconds), "1.67 秒");
  EXPECT_EQ(RoundedText(-1296000, kSeconds), "-1296000 秒");
  EXPECT_EQ(RoundedText(12.000000001, kSeconds), "12 秒");
  EXPECT_EQ(NumberText(0.5), "0.5");
  EXPECT_EQ(NumberText(-0.0), "0");
  EXPECT_EQ(NumberText(100000), "100000");
  EXPECT_EQ(RoundedNumberText(7.3885504177, 6), "7.38855");
  EXPECT_EQ(RoundedNumberText(7.3885504177, 2), "7.39");

  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case patterns[] = {
      {3245.6, 3, "3245.600"},   {-12.34567, 3, "-12.346"}, {0, 3, "0.000"},
      {-0.0004, 3, "0.000"},     {1234.56789, 3, "1234.568"}, {0.0625, 3, "0.062"},
      {45.3015, 5, "45.30150"},  {45.30155, 5, "45.30155"}, {250.5, 4, "250.5000"},
      {123.453, 5, "123.45300"}, {-12.3456, 3, "-12.346"},   {0.5, 0, "0"},
  };
  for (const auto& p : patterns) EXPECT_EQ(FormatPattern(p.value, p.decimals), p.text) << p.value;
  EXPECT_THROW(FormatPattern(INFINITY, 3), Fault);
  EXPECT_THROW(NumberText(NAN), Fault);
}

// Seconds of arc as every report and message writes them: the pattern, the
// sign where asked, never -0 or +0, and the unit.
TEST(SecondsText, SignAndZeroAsShown) {
  struct Case {
    double value;
    int decimals;
    const char* plain;
    const char* signed_text;
  };
  const Case cases[] = {
      {-15, 1, "-15.0″", "-15.0″"},     {9.7, 1, "9.7″", "+9.7″"},    {8, 0, "8″", "+8″"},
      {-0.04, 1, "0.0″", "0.0″"},       {0.04, 1, "0.0″", "0.0″"},    {-0.0, 1, "0.0″", "0.0″"},
      {2.25, 1, "2.2″", "+2.2″"},       {0.05, 1, "0.1″", "+0.1″"},   {-0.005, 2, "-0.01″", "-0.01″"},
      {12.5, 0, "12″", "+12″"},         {13.5, 0, "14″", "+14″"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsText(c.value, c.decimals), c.plain) << c.value;
    EXPECT_EQ(SignedSecondsText(c.value, c.decimals), c.signed_text) << c.value;
    // The signed pattern is the same text without the unit.
    EXPECT_EQ(SignedPattern(c.value, c.decimals) + "″", c.signed_text) << c.value;
  }
  EXPECT_THROW(SecondsText(NAN, 1), Fault);
}

TEST(ReadNumber, ReadsDecimalsAndWhatAChineseInputMethodTypes) {
  struct Case {
    const char* text;
    double value;
  };
  const Case readable[] = {
      {"1", 1},       {" 1.5 ", 1.5},  {"+2", 2},        {"-0", 0},          {".5", 0.5},
      {"5.", 5},      {"1e3", 1000},   {"1E-2", 0.01},   {"\t7\t", 7},       {"0045.3015", 45.3015},
      {"１２．５", 12.5}, {"－３", -3},  {"＋４", 4},      {"\u3000７\u3000", 7}, {"1e-400", 0},
  };
  for (const auto& c : readable) {
    const auto v = ReadNumber(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.value) << c.text;
  }
  for (const char* text : {"", " ", "1,5", "abc", "inf", "nan", "1e400", "1e", "--1", "0x10", "1 2", "+",
                           ".", "1.2.3", "５a", "e5", "1e+"}) {
    EXPECT_FALSE(ReadNumber(text).has_value()) << text;
  }
}

TEST(Echo, ShowsTheValueInItsPatternOrTheTextAsTyped) {
  EXPECT_EQ(Echo(TypedValue("3245.6"), kCoordinatePattern), " 3245.600");
  EXPECT_EQ(Echo(TypedValue("0"), kCoordinatePattern), " 0.000");
  EXPECT_EQ(Echo(TypedValue("45.3015"), kAnglePattern), " 45.30150");
  EXPECT_EQ(Echo(TypedValue("abc"), kAnglePattern), " abc");
  EXPECT_EQ(Echo(TypedValue(""), kAnglePattern), " ");
}

// A reply is read as a number once, when it is typed, and kept beside its text.
TEST(TypedValue, KeepsTheTextAndTheNumberItReadsAs) {
  TypedValue v("１２．５");
  EXPECT_EQ(v.text(), "１２．５");
  ASSERT_TRUE(v.number().has_value());
  EXPECT_EQ(*v.number(), 12.5);
  EXPECT_EQ(v.Value("Xa"), 12.5);
  v.Set(" 7 ");
  EXPECT_EQ(v.text(), " 7 ");
  EXPECT_EQ(v.number(), 7.0);
  EXPECT_EQ(TypedValue().text(), "");
  EXPECT_FALSE(TypedValue().number().has_value());
}

TEST(TypedValue, ANonNumberIsAFaultOnlyWhereItsValueIsNeeded) {
  const TypedValue v("1O00");
  EXPECT_FALSE(v.number().has_value());
  try {
    v.Value("起始点 A 的纵座标 Xa");
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), "计算中止：起始点 A 的纵座标 Xa 的输入“1O00”不能读作数值。");
  }
  try {
    TypedValue().Value("外方位角 Ta");
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), "计算中止：外方位角 Ta 没有输入数值（空白的输入或取消）。");
  }
}

}  // namespace
}  // namespace quorvel

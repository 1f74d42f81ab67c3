// Doubles to decimal text and back: one table of cases that every build must
// give byte for byte, whichever library does the work (the standard library
// natively, fmt and fast_float in the browser's build).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/decimal.h"

namespace quorvel {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
// The exact value of the largest double.
constexpr const char* kMaxDigits =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154045895"
    "35143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685084551339423045832"
    "36903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";

TEST(Decimal, FixedRoundsHalfToEvenOnTheExactValue) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.5, 0, "0"},
      {1.5, 0, "2"},
      {2.5, 0, "2"},
      {-0.5, 0, "-0"},
      {0.125, 2, "0.12"},       // exactly half: to even
      {0.375, 2, "0.38"},
      {0.0625, 3, "0.062"},
      {1.0005, 3, "1.000"},     // 1.000499999... in binary
      {2.675, 2, "2.67"},       // 2.67499999... in binary
      {-12.34567, 3, "-12.346"},
      {-0.0004, 3, "-0.000"},
      {3245.6, 3, "3245.600"},
      {45.30155, 5, "45.30155"},
      {0.1, 6, "0.100000"},
      {1e-7, 6, "0.000000"},
      {5e-7, 6, "0.000000"},    // just below half in binary
      {6e-7, 6, "0.000001"},
      {123456789.123456789, 4, "123456789.1235"},
      {1e21, 1, "1000000000000000000000.0"},
      {kMinSubnormal, 6, "0.000000"},
      {-0.0, 2, "-0.00"},
      {kMax, 0, kMaxDigits},
  };
  for (const Case& c : cases) EXPECT_EQ(decimal::Fixed(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
  // 1234.5678125 is exact in binary: its last 5 ties to even at 6 decimals.
  const char* const each[] = {"1235", "1234.6", "1234.57", "1234.568", "1234.5678", "1234.56781", "1234.567812"};
  for (int decimals = 0; decimals <= 6; ++decimals) {
    EXPECT_EQ(decimal::Fixed(1234.5678125, decimals), each[decimals]) << decimals;
  }
}

TEST(Decimal, GeneralWritesAtMostTheDigitsAskedAsPrintfWould) {
  struct Case {
    double v;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {12, 15, "12"},
      {1.67, 15, "1.67"},
      {-2.71, 15, "-2.71"},
      {-1296000, 15, "-1296000"},
      {0.1 + 0.2, 15, "0.3"},
      {0.1 + 0.2, 17, "0.30000000000000004"},
      {1.0 / 3, 15, "0.333333333333333"},
      {1.0 / 3, 12, "0.333333333333"},
      {2.0 / 3, 12, "0.666666666667"},
      {123456789012345.6, 15, "123456789012346"},
      {1234567890123456.0, 15, "1.23456789012346e+15"},
      {1e15, 15, "1e+15"},
      {1e-5, 15, "1e-05"},
      {1e-4, 15, "0.0001"},
      {0.00012345, 12, "0.00012345"},
      {1e100, 12, "1e+100"},
      {-45.508333333333333, 12, "-45.5083333333"},
      {kMax, 15, "1.79769313486232e+308"},
      {kMinNormal, 15, "2.2250738585072e-308"},
      {kMinSubnormal, 15, "4.94065645841247e-324"},
      {kMinSubnormal, 12, "4.94065645841e-324"},
      {-0.0, 15, "-0"},
      {0.5, 15, "0.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(decimal::General(c.v, c.digits), c.text) << c.v << " " << c.digits;
}

// As from_chars does in fixed notation: the shortest digits that read back,
// and for a whole number its exact digits.
TEST(Decimal, ShortestFixedGivesTheDigitsThatReadBackWithoutAnExponent) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {45.3015, "45.3015"},
      {0.1, "0.1"},
      {123.453, "123.453"},
      {0.001, "0.001"},
      {1e-5, "0.00001"},
      {1.5e-7, "0.00000015"},
      {1e15, "1000000000000000"},
      {1e20, "100000000000000000000"},
      {1.25e22, "12499999999999998951424"},  // from 2^53 on, a double is a whole number: its exact digits
      {999999999999999.9, "999999999999999.9"},
      {359.595999, "359.595999"},
      {-2.5, "-2.5"},
      {0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(decimal::ShortestFixed(c.v), c.text) << c.v;
  EXPECT_EQ(decimal::ShortestFixed(kMinSubnormal), "0." + std::string(323, '0') + "5");
  EXPECT_EQ(decimal::ShortestFixed(kMax), kMaxDigits);
}

TEST(Decimal, ParseReadsTheWholeTextAndSaysWhatIsOutOfRange) {
  using decimal::Status;
  struct Case {
    const char* text;
    Status status;
    double value;
  };
  const Case cases[] = {
      {"1", Status::Ok, 1},
      {"-0", Status::Ok, -0.0},
      {".5", Status::Ok, 0.5},
      {"5.", Status::Ok, 5},
      {"0045.3015", Status::Ok, 45.3015},
      {"1e3", Status::Ok, 1000},
      {"1E-2", Status::Ok, 0.01},
      {"0.30000000000000004", Status::Ok, 0.1 + 0.2},
      {"1.7976931348623157e308", Status::Ok, kMax},
      {"2.2250738585072014e-308", Status::Ok, kMinNormal},
      {"4.9e-324", Status::Ok, kMinSubnormal},                // subnormals are values, not out of range
      {"2.4703282292062328e-324", Status::Ok, kMinSubnormal},  // just over half the least: rounds up
      {"2e-320", Status::Ok, 2e-320},
      {"0e999", Status::Ok, 0},
      {"0.000e-999", Status::Ok, 0},
      {"1e309", Status::OutOfRange, 0},
      {"1.8e308", Status::OutOfRange, 0},
      {"-1e400", Status::OutOfRange, 0},
      {"1e-400", Status::OutOfRange, 0},
      {"2.4703282292062327e-324", Status::OutOfRange, 0},  // under half the least subnormal
      {"-1e-999", Status::OutOfRange, 0},
      {"", Status::Invalid, 0},
      {"+1", Status::Invalid, 0},
      {" 1", Status::Invalid, 0},
      {"1 ", Status::Invalid, 0},
      {"1x", Status::Invalid, 0},
      {"inf", Status::Invalid, 0},
      {"-inf", Status::Invalid, 0},
      {"nan", Status::Invalid, 0},
      {"infinity", Status::Invalid, 0},
      {"0x10", Status::Invalid, 0},
      {"e5", Status::Invalid, 0},
      {".", Status::Invalid, 0},
      {"-", Status::Invalid, 0},
      {"1,5", Status::Invalid, 0},
  };
  for (const Case& c : cases) {
    const decimal::Read read = decimal::Parse(c.text);
    EXPECT_EQ(read.status, c.status) << c.text;
    EXPECT_EQ(read.value, c.value) << c.text;
    if (c.status == Status::Ok) {
      EXPECT_EQ(std::signbit(read.value), std::signbit(c.value)) << c.text;
    }
  }
}

// Every text written reads back as the value it was written from.
TEST(Decimal, WhatIsWrittenReadsBack) {
  for (const double v : {0.1, 1.0 / 3, 45.3015, 1e-300, 123456.789e10, kMax, kMinSubnormal, 6.02214076e23}) {
    EXPECT_EQ(decimal::Parse(decimal::General(v, 17)).value, v) << v;
    EXPECT_EQ(decimal::Parse(decimal::ShortestFixed(v)).value, v) << v;
    EXPECT_EQ(decimal::Parse(decimal::ShortestFixed(-v)).value, -v) << v;
  }
}

}  // namespace
}  // namespace quorvel

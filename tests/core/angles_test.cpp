// Angle units: ddd.mmss as typed, decimal degrees, log sines.
#include <gtest/gtest.h>

#include "core/angles.h"
#include "core/fault.h"

namespace quorvel {
namespace {

constexpr double kTen = 5e-11;  // agreement to ten decimals

TEST(DmsToDeg, ConvertsTheTypedDigits) {
  struct Case {
    double typed;
    double degrees;
  };
  const Case cases[] = {
      {45.3015, 45.5041666667},  {45.30155, 45.5043055556},  // 15.5 seconds
      {12, 12},                  {35.30, 35.5},               // 100 * 35.30 lies a hair below 3530
      {0.29, 0.4833333333},      {1.15, 1.25},
      {64.10, 64.1666666667},    {45.75, 46.25},  // 75 minutes simply add
      {-45.3015, -45.5041666667}, {359.5959, 359.9997222222},
      {0.0001, 1.0 / 3600},      {10.3, 10.5},
      {1e-20, 1e-20 * 10000 / 3600}, {-1e-300, -1e-300 * 10000 / 3600},
      {123456789.1234, 123456789 + 12 / 60.0 + 34 / 3600.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(DmsToDeg(c.typed), c.degrees, kTen) << c.typed;
}

TEST(DmsToDeg, KeepsFractionsOfASecondAndDoesNotSnapNearbyMinutes) {
  // 29 minutes and 99.99999 seconds, not 30 minutes.
  EXPECT_NEAR(DmsToDeg(45.2999999999), 45 + 29 / 60.0 + 99.999999 / 3600, 1e-10);
  EXPECT_NEAR(DmsToDeg(57.4146123), 57 + 41 / 60.0 + 46.123 / 3600, 1e-12);
}

TEST(LogSin, UsesTheNineDecimalLogTenAndTheTenDecimalPi) {
  EXPECT_NEAR(LogSin(30), 9.6989700043, kTen);
  EXPECT_NEAR(LogSin(90), 10, kTen);
  EXPECT_NEAR(LogSinPerSec(45), 2.1055000001, kTen);
  EXPECT_NEAR(LogSinPerSec(60), 1.2156109919, kTen);
  EXPECT_NEAR(LogSinPerSec(1), 120.6240142170, 1e-9);
  EXPECT_GT(LogSinPerSec(90), 0);  // tan is large but finite at 90 degrees
  EXPECT_LT(LogSinPerSec(90), 1e-9);
}

TEST(LogSin, ZeroOrNegativeSineAndZeroTangentAreFaults) {
  EXPECT_THROW(LogSin(0), Fault);
  EXPECT_THROW(LogSin(-5), Fault);
  EXPECT_THROW(LogSin(190), Fault);
  EXPECT_THROW(LogSinPerSec(0), Fault);
  EXPECT_NO_THROW(LogSin(180));  // fa is a hair below pi/180: the sine is tiny, not zero
}

}  // namespace
}  // namespace quorvel

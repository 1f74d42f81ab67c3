#include "core/angles.h"

#include <cmath>
#include <string>

#include "core/decimal.h"
#include "core/fault.h"

namespace quorvel {

namespace {

// The whole number m formed by the digits of x up to its second decimal, with
// the sign of x. The digits are those of the shortest decimal that reads back
// as x, which are the digits the surveyor typed.
double MinuteDigits(double x) {
  if (!(std::fabs(x) < 1e15)) return std::trunc(100 * x);
  if (std::fabs(x) < 1e-3) return 0;  // no minute digits; spares printing a long run of zeros
  std::string digits = decimal::ShortestFixed(std::fabs(x));
  std::string fraction;
  if (const auto point = digits.find('.'); point != std::string::npos) {
    fraction = digits.substr(point + 1);
    digits.erase(point);
  }
  fraction.resize(2, '0');
  digits += fraction.substr(0, 2);
  const double m = decimal::Parse(digits).value;
  return std::signbit(x) ? -m : m;
}

}  // namespace

double DmsToDeg(double x) {
  const double d = std::trunc(x);
  const double m = MinuteDigits(x);
  const double mm = m - 100 * d;
  const double ss = 10000 * x - 100 * m;
  return Finite(d + mm / 60 + ss / 3600, "度分秒换算");
}

namespace {

std::string AngleContext(std::string_view what, double x, std::string_view detail) {
  std::string text(what);
  text += " = ";
  text += decimal::General(x, 12);
  text += " 度";
  text += detail;
  return text;
}

}  // namespace

double LogSin(double x, std::string_view what) {
  const double s = std::sin(x * kFa);
  if (!(s > 0.0)) Stop(kLogOfNonPositive, AngleContext(what, x, "，其正弦为零或负数"));
  return Ln(s, what) / kLn10 + 10;
}

double LogSinPerSec(double x, std::string_view what) {
  const double t = std::tan(x * kFa);
  const double r = 2.1055 / t;
  if (t == 0.0) Stop(kDivisionByZero, AngleContext(what, x, "，其正切为零"));
  if (!std::isfinite(r)) Stop(std::isnan(r) ? kInvalidOperation : kOverflow, AngleContext(what, x, "，其正切为零"));
  return r;
}

}  // namespace quorvel

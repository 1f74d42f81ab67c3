#include "core/fault.h"

#include <cmath>

namespace quorvel {

void Stop(std::string_view kind, std::string_view what) {
  std::string message = "计算中止：";
  message += kind;
  message += "（";
  message += what;
  message += "）。";
  throw Fault(message);
}

double Div(double a, double b, std::string_view what) {
  if (b == 0.0) Stop(kDivisionByZero, what);
  if (std::isnan(a) || std::isnan(b)) Stop(kInvalidOperation, what);
  return Finite(a / b, what);
}

double Ln(double x, std::string_view what) {
  if (std::isnan(x) || x <= 0.0) Stop(kLogOfNonPositive, what);
  return Finite(std::log(x), what);
}

double Sqrt(double x, std::string_view what) {
  if (std::isnan(x) || x < 0.0) Stop(kRootOfNegative, what);
  return Finite(std::sqrt(x), what);
}

double Finite(double x, std::string_view what) {
  if (std::isnan(x)) Stop(kInvalidOperation, what);
  if (std::isinf(x)) Stop(kOverflow, what);
  return x;
}

void Refuse(std::string_view who, std::string_view why) {
  std::string message(who);
  message += why;
  throw std::invalid_argument(message);
}

double Checked(double v, std::string_view who, std::string_view what) {
  if (!std::isfinite(v)) {
    std::string why(what);
    why += " 不是有限的数值。";
    Refuse(who, why);
  }
  return v;
}

}  // namespace quorvel

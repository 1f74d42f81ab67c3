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

}  // namespace quorvel

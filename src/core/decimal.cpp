#include "core/decimal.h"

#include <cmath>
#include <system_error>

#ifdef QUORVEL_DECIMAL_FMT
#include <fast_float/fast_float.h>
#include <fmt/compile.h>
#include <fmt/format.h>
#else
#include <charconv>
#endif

namespace quorvel::decimal {

namespace {

// What both libraries would read beyond a decimal (inf, nan) is refused alike.
bool StartsLikeADecimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && ((text.front() >= '0' && text.front() <= '9') || text.front() == '.');
}

}  // namespace

#ifdef QUORVEL_DECIMAL_FMT

namespace {

// fmt's shortest form is either plain ("123.456", "1000000000000000") or
// "d[.ddd]e±XX"; the exponent is moved into the digits.
std::string Unexponent(const std::string& shortest) {
  const std::size_t e = shortest.find('e');
  if (e == std::string::npos) return shortest;
  std::string sign;
  std::string mantissa = shortest.substr(0, e);
  if (mantissa.front() == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  const int exponent = std::stoi(shortest.substr(e + 1));
  std::string digits = mantissa;
  int point = 1;  // digits before the point
  if (const std::size_t p = digits.find('.'); p != std::string::npos) {
    digits.erase(p, 1);
    point = static_cast<int>(p);
  }
  point += exponent;
  if (point <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  if (point >= static_cast<int>(digits.size()))
    return sign + digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  return sign + digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
}

}  // namespace

// Format strings compiled: the window's writes format tens of thousands of
// numbers in a large computation.
std::string Fixed(double v, int decimals) { return fmt::format(FMT_COMPILE("{:.{}f}"), v, decimals); }

std::string General(double v, int digits) { return fmt::format(FMT_COMPILE("{:.{}g}"), v, digits); }

std::string ShortestFixed(double v) {
  // From 2^53 on a double is a whole number, and from_chars writes its exact
  // digits rather than the shortest ones padded with zeros.
  if (!std::isfinite(v) || std::fabs(v) >= 9007199254740992.0) return Fixed(v, 0);
  return Unexponent(fmt::format(FMT_COMPILE("{}"), v));
}

Read Parse(std::string_view text) {
  Read out;
  if (!StartsLikeADecimal(text)) return out;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto result = fast_float::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return out;
  // fast_float gives an infinity for a value too large and zero for one too
  // small, where from_chars says it is out of range.
  bool digits_not_zero = false;
  for (const char c : text) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') digits_not_zero = true;
  }
  if (std::isinf(value) || (value == 0.0 && digits_not_zero)) {
    out.status = Status::OutOfRange;
    return out;
  }
  out.value = value;
  out.status = Status::Ok;
  return out;
}

#else

namespace {

// `room` is enough for any double in the format asked.
std::string ToChars(double v, std::chars_format format, int precision, std::size_t room) {
  std::string buffer(room, '\0');
  const auto result = precision < 0 ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, format)
                                    : std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, format, precision);
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  return buffer;
}

}  // namespace

std::string Fixed(double v, int decimals) {
  return ToChars(v, std::chars_format::fixed, decimals, 330 + static_cast<std::size_t>(decimals > 0 ? decimals : 0));
}

std::string General(double v, int digits) { return ToChars(v, std::chars_format::general, digits, 64 + static_cast<std::size_t>(digits > 0 ? digits : 0)); }

std::string ShortestFixed(double v) { return ToChars(v, std::chars_format::fixed, -1, 400); }

Read Parse(std::string_view text) {
  Read out;
  if (!StartsLikeADecimal(text)) return out;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
    out.status = Status::OutOfRange;
    return out;
  }
  if (result.ec != std::errc() || result.ptr != end) return out;
  out.value = value;
  out.status = Status::Ok;
  return out;
}

#endif

}  // namespace quorvel::decimal

#include "core/numbers.h"

#include <algorithm>
#include <cmath>

#include "core/decimal.h"
#include "core/fault.h"

namespace quorvel {

namespace {

// Folds what a Chinese input method types for a number into ASCII: the
// full-width digits, signs and point (U+FF10..FF19, FF0B, FF0D, FF0E) and the
// ideographic space (U+3000). Returns false on any other non-ASCII byte.
bool FoldFullWidth(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (i + 3 > text.size()) return false;
    const auto c1 = static_cast<unsigned char>(text[i + 1]);
    const auto c2 = static_cast<unsigned char>(text[i + 2]);
    if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) {
      out += ' ';  // U+3000
    } else if (c == 0xEF && c1 == 0xBC && c2 >= 0x90 && c2 <= 0x99) {
      out += static_cast<char>('0' + (c2 - 0x90));  // U+FF10..FF19
    } else if (c == 0xEF && c1 == 0xBC && c2 == 0x8B) {
      out += '+';
    } else if (c == 0xEF && c1 == 0xBC && c2 == 0x8D) {
      out += '-';
    } else if (c == 0xEF && c1 == 0xBC && c2 == 0x8E) {
      out += '.';
    } else {
      return false;
    }
    i += 3;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// sign? (digits [. digits?] | . digits) ([eE] sign? digits)?
bool IsDecimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == s.size();
}

// For a decimal that a double cannot hold: whether its magnitude lies below
// one (it underflows) rather than at or above it (it overflows). Decided by
// the decimal exponent of its leading digit, since neither a negative
// exponent (1000...0e-10) nor a zero whole part (0.1e400) settles it alone.
bool BelowOne(std::string_view s) {
  const std::size_t e = s.find_first_of("eE");
  const std::string_view mantissa = s.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    const bool minus = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
    if (minus) exponent = -exponent;
  }
  const auto whole_digits = static_cast<long long>(std::min(mantissa.find('.'), mantissa.size()));
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return true;  // zero
  const auto at = static_cast<long long>(first);
  const long long leading = at < whole_digits ? whole_digits - at - 1 : whole_digits - at;
  return leading + exponent < 0;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  std::string folded;
  if (!FoldFullWidth(text, folded)) return std::nullopt;
  std::string_view s = folded;
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  if (!IsDecimal(s)) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Independent of the process locale, unlike strtod.
  const decimal::Read read = decimal::Parse(s);
  if (read.status == decimal::Status::OutOfRange) {
    // A value too small for a double reads as zero; one too large cannot be read.
    if (!BelowOne(s)) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (read.status != decimal::Status::Ok || !std::isfinite(read.value)) return std::nullopt;
  return negative ? -read.value : read.value;
}

double NumberOf(std::string_view text, std::string_view what) {
  if (const auto value = ReadNumber(text)) return *value;
  NotANumber(text, what);
}

void NotANumber(std::string_view text, std::string_view what) {
  std::string message = "计算中止：";
  message += what;
  // A name that ends in a Latin letter (Xa, 求距角 A) reads better spaced from the Chinese.
  if (!what.empty() && static_cast<unsigned char>(what.back()) < 0x80) message += ' ';
  if (text.empty()) {
    message += "没有输入数值（空白的输入或取消）。";
  } else {
    message += "的输入“";
    message += text;
    message += "”不能读作数值。";
  }
  throw Fault(message);
}

std::string NumberText(double v) {
  if (!std::isfinite(v)) throw Fault("计算中止：数值溢出（无法显示的数值）。");
  if (v == 0.0) return "0";
  return decimal::General(v, 15);
}

std::string RoundedNumberText(double v, int decimals) {
  const std::string fixed = FormatPattern(v, decimals);
  return NumberText(decimal::Parse(fixed).value);
}

std::string FormatPattern(double v, int decimals) {
  if (!std::isfinite(v)) throw Fault("计算中止：数值溢出（无法显示的数值）。");
  std::string text = decimal::Fixed(v, decimals);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);  // a value that rounds to zero shows as 0, never -0
  }
  return text;
}

std::string SignedPattern(double v, int decimals) {
  std::string text = FormatPattern(v, decimals);
  if (text.front() != '-' && text.find_first_not_of("0.") != std::string::npos) text.insert(0, 1, '+');
  return text;
}

std::string SecondsText(double seconds, int decimals) { return FormatPattern(seconds, decimals) + "″"; }

std::string SignedSecondsText(double seconds, int decimals) { return SignedPattern(seconds, decimals) + "″"; }

std::string Echo(const TypedValue& reply, int decimals) {
  std::string echo = " ";
  if (const auto& value = reply.number()) {
    echo += FormatPattern(*value, decimals);
  } else {
    echo += reply.text();
  }
  return echo;
}

std::string RoundedText(double v, std::string_view suffix) {
  std::string text = RoundedNumberText(v, kResultDecimals);
  text += suffix;
  return text;
}

bool ShownAsZero(double v) { return RoundedNumberText(v, kResultDecimals) == "0"; }

}  // namespace quorvel

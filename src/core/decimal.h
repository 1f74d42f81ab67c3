#pragma once
// Doubles to decimal text and back, the one place that does it. The standard
// library's floating-point to_chars and from_chars where the library has
// them; where it lacks them (the C++ library of Debian's Emscripten), fmt and
// fast_float, which give the same bytes (tests/core/decimal_test.cpp holds
// the table both builds must give).
#include <string>
#include <string_view>

namespace quorvel::decimal {

// `decimals` digits after the point, rounded half to even on the exact value
// of v ("%.*f").
std::string Fixed(double v, int decimals);

// At most `digits` significant digits, trailing zeros dropped, an exponent
// where printf's %g would write one ("%.*g").
std::string General(double v, int digits);

// The shortest digits that read back as v, written without an exponent
// (1e+20 as 100000000000000000000, 1e-05 as 0.00001).
std::string ShortestFixed(double v);

enum class Status { Ok, OutOfRange, Invalid };

struct Read {
  double value = 0.0;  // 0 unless Ok
  Status status = Status::Invalid;
};

// Reads the whole of `text` as from_chars reads a decimal: an optional minus,
// digits with an optional point, an optional exponent; no blanks, no plus.
// A value beyond the range of a double (too large, or too small to be other
// than zero) is OutOfRange.
Read Parse(std::string_view text);

}  // namespace quorvel::decimal

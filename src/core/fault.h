#pragma once
// A fault stops the computation at once; the compute command reports it and
// the program keeps running. Every check of a value for being finite is here:
// the computation's (a fault) and that of the layers that read its record (a
// refusal).
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

struct Fault : std::runtime_error {
  explicit Fault(const std::string& message) : std::runtime_error(message) {}
};

// The kinds of arithmetic fault, as the report words them.
inline constexpr std::string_view kDivisionByZero = "除数为零";
inline constexpr std::string_view kInvalidOperation = "无效的运算";
inline constexpr std::string_view kOverflow = "数值溢出";
inline constexpr std::string_view kLogOfNonPositive = "对数的自变量无效，必须大于零";
inline constexpr std::string_view kRootOfNegative = "平方根的自变量无效，不能为负数";

// Stops the computation: "计算中止：<kind>（<what>）。"
[[noreturn]] void Stop(std::string_view kind, std::string_view what);

// Checked arithmetic: each names the quantity being formed in the report.
double Div(double a, double b, std::string_view what);   // a / b
double Ln(double x, std::string_view what);              // natural logarithm
double Sqrt(double x, std::string_view what);            // square root
double Finite(double x, std::string_view what);          // overflow test

// What reads the record of a finished computation (the analysis, the report)
// refuses one it cannot use: a std::invalid_argument "<who><why>", `who`
// saying what cannot go on ("报告无法生成：").
[[noreturn]] void Refuse(std::string_view who, std::string_view why);

// `v` itself; a value that is infinite or NaN is refused: "<who><what> 不是有限的数值。"
double Checked(double v, std::string_view who, std::string_view what);

}  // namespace quorvel

#pragma once
// How each typed value is named in a fault report: one name per value,
// wherever the fault arises.
#include <string_view>

namespace quorvel::names {

inline constexpr std::string_view Xa = "起始点 A 的纵座标 Xa";
inline constexpr std::string_view Ya = "起始点 A 的横座标 Ya";
inline constexpr std::string_view Xb = "起始点 B 的纵座标 Xb";
inline constexpr std::string_view Yb = "起始点 B 的横座标 Yb";
inline constexpr std::string_view Xc = "中心点 C 的纵座标 Xc";
inline constexpr std::string_view Yc = "中心点 C 的横座标 Yc";
inline constexpr std::string_view Ta = "外方位角 Ta";
inline constexpr std::string_view Qa = "定向角 Qa";
inline constexpr std::string_view S1 = "起算边长 S1";

}  // namespace quorvel::names

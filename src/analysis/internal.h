#pragma once
// Inside the analysis: the reduced condition rows, the adjustment's normal
// matrix, and the point precision that analysis.cpp calls.
#include <array>
#include <string_view>

#include "analysis/analysis.h"
#include "core/fault.h"

namespace quorvel::analysis {

inline constexpr std::string_view kRefused = "分析无法进行：";

// Throws std::invalid_argument "分析无法进行：<why>".
[[noreturn]] inline void Refuse(std::string_view why) { quorvel::Refuse(kRefused, why); }

// `v` itself; a value that is not finite refuses, naming `what`.
inline double Checked(double v, std::string_view what) { return quorvel::Checked(v, kRefused, what); }

// Column `angle` (0 A, 1 B, 2 C) of triangle t in the two reduced rows.
std::array<double, 2> Reduced(const TriangleResult& t, int angle);

// S, the 2×2 product matrix of the reduced rows, as the adjustment summed it.
struct Normal {
  double ncc, ncp, npp, det;
  double Form(const std::array<double, 2>& a, const std::array<double, 2>& b) const;  // aᵀ S⁻¹ b
};

// S of the record; refuses where it is not positive definite.
Normal NormalOf(const Results& r);

// Fills a.points, a.weakest and a.closing.
void PointPrecisions(const Results& r, const Normal& s, Analysis& a);

}  // namespace quorvel::analysis

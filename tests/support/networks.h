#pragma once
// The networks the tests share: the five-triangle worked example, the regular
// hexagon, and generated polygons of any size in the three starting cases.
// No GoogleTest here.
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "compute/results.h"
#include "support/replies.h"

namespace quorvel::testing {

// The five-triangle worked example: misclosures 2, 1, 6, 0, 1 seconds.
std::vector<Angles> FiveTriangles();

// The regular hexagon: every angle exactly 60 degrees.
std::vector<Angles> Hexagon();

// The worked example whole, from each starting case: A at (1000, 1000); the
// outer side case with B at (1100, 1050), the central side case with C
// there instead, the azimuth case with Ta 45.3015, Qa 30 and S1 250.5. Points
// P1, P2, ...; every value confirmed with Enter, every listing dialog too.
Entry WorkedExample(StartingCase starting = StartingCase::OuterSide);

// ddd.mmss of `degrees` with `digits` further digits (fractions of a second).
std::string Dms(double degrees, int digits);

// Six decimals.
std::string Fixed(double v);

// A central polygon of random shape: the central point O, the outer points
// Q0 .. Q(N-1) clockwise around it (A = Q0), the true angles of each
// triangle at 1..N, degrees. Every angle at least 20 degrees.
struct Polygon {
  double ox = 0, oy = 0;
  std::vector<double> qx, qy;
  std::vector<double> a, b, c;
};

Polygon GeneratePolygon(std::mt19937& rng, int n);

// The entry of a generated polygon in one starting case (not None), its
// angles typed with `digits` decimals of a second and `noise` seconds of
// error, and the points the listing must show, in order.
struct TypedPolygon {
  Entry entry;
  std::vector<std::pair<double, double>> expected;
};

TypedPolygon EnterPolygon(const Polygon& p, StartingCase starting, int digits, double noise, std::mt19937& rng);

}  // namespace quorvel::testing

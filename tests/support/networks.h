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

// A central polygon of any size: the outer points at random distances of
// 600 to 1400 from O, at random steps of azimuth around it; the angles are
// whatever comes of that (at 40 triangles some are narrow).
Polygon GenerateRing(std::mt19937& rng, int n);

// The regular polygon of n triangles: the outer points at `radius` from the
// central point (x, y), Q0 due north of it and the rest clockwise; every
// angle exact (C = 360/n, A = B = 90 - 180/n).
Polygon RegularPolygon(int n, double radius, double x, double y);

// The entry of a generated polygon in one starting case (not None), its
// angles typed with `digits` decimals of a second and `noise` seconds of
// error, and the points the listing must show, in order.
struct TypedPolygon {
  Entry entry;
  std::vector<std::pair<double, double>> expected;
};

TypedPolygon EnterPolygon(const Polygon& p, StartingCase starting, int digits, double noise, std::mt19937& rng);

// The same with the error of every angle given: errors[i - 1] holds the
// seconds added to the true angles A, B and C of triangle i.
struct AngleErrors {
  double a = 0, b = 0, c = 0;
};

TypedPolygon EnterPolygon(const Polygon& p, StartingCase starting, int digits, const std::vector<AngleErrors>& errors);

// A network made to order: the ring of `seed` moved so that its central
// point lies at (centre_x, centre_y), Gauss coordinates in the millions;
// every angle typed to 1/10000 second with an error uniform in +-noise
// seconds, plus the blunders. The errors grow in proportion to `noise` while
// the shape stays the same, so every check value of the adjustment does too:
// a network can be made to pass one grade and fail the next.
struct Blunder {
  int triangle = 1;     // from 1
  char angle = 'A';     // 'A', 'B' or 'C'
  double seconds = 0;   // added to the observed angle
};

struct NetworkSpec {
  StartingCase start = StartingCase::OuterSide;  // not None
  int n = 5;
  unsigned seed = 1;
  double noise = 1.0;
  std::vector<Blunder> blunders{};
  // As many names as the case asks for, in place of the generated ones
  // (Q2 .. O A, Q1 .. C, or Q1 .. O A); empty: the generated ones.
  std::vector<std::string> names{};
  double centre_x = 3512345.678, centre_y = 498765.432;
};

TypedPolygon MadeToOrder(const NetworkSpec& spec);

// The five triangles of the worked example around other starting data: A at
// (3245.6, 1000), B at (4000, 2000), the points P1, P2, P3, O and A.
Entry FivePolygonOuter();

}  // namespace quorvel::testing

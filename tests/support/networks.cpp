#include "support/networks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace quorvel::testing {

std::vector<Angles> FiveTriangles() {
  return {{"57.4146", "47.1815", "75.0001"},
          {"46.3339", "58.2619", "75.0003"},
          {"66.5142", "48.0825", "64.5959"},
          {"47.3440", "57.2516", "75.0004"},
          {"52.3707", "57.2256", "69.5958"}};
}

std::vector<Angles> Hexagon() { return std::vector<Angles>(6, Angles{"60", "60", "60"}); }

Entry WorkedExample(StartingCase starting) {
  Entry e{.n = "5", .xa = "1000", .ya = "1000", .xb = "1100", .yb = "1050"};
  e.triangles = FiveTriangles();
  int points = 5;
  switch (starting) {
    case StartingCase::OuterSide: break;
    case StartingCase::CentralSide:
      e.xb = "0", e.yb = "0", e.xc = "1100", e.yc = "1050";
      break;
    case StartingCase::Azimuth:
      e.xb = "0", e.yb = "0";
      e.ta = "45.3015", e.qa = "30", e.s1 = "250.5";
      points = 6;
      break;
    case StartingCase::None:
      e.yb = "0";
      points = 0;
      break;
  }
  e.names = Numbered("P", starting == StartingCase::None ? 5 : points);
  e.pacing = Blanks(points);
  return e;
}

std::string Dms(double degrees, int digits) {
  const double scale = std::pow(10.0, digits);
  const auto total = static_cast<long long>(std::llround(std::fabs(degrees) * 3600 * scale));
  const long long unit = static_cast<long long>(scale);
  const long long d = total / (3600 * unit), m = total / (60 * unit) % 60, s = total % (60 * unit);
  std::string seconds = std::to_string(s);
  seconds.insert(0, static_cast<std::size_t>(std::max(0, 2 + digits - static_cast<int>(seconds.size()))), '0');
  std::string minutes = std::to_string(m);
  if (minutes.size() < 2) minutes.insert(0, "0");
  return (degrees < 0 ? "-" : "") + std::to_string(d) + "." + minutes + seconds;
}

std::string Fixed(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

namespace {

constexpr double kPi = std::numbers::pi;

double Deg(double rad) { return rad * 180 / kPi; }

// Azimuth from (x0, y0) to (x1, y1), radians, clockwise from north.
double Az(double x0, double y0, double x1, double y1) { return std::atan2(y1 - y0, x1 - x0); }

// Interior angle at a vertex between two directions, radians in (0, pi).
double Between(double az_from, double az_to) {
  double d = std::fmod(az_to - az_from + 4 * kPi, 2 * kPi);
  return d > kPi ? 2 * kPi - d : d;
}

// The angles A and B of every triangle from its points: A at Q(i-1), B at
// Q(i), each between the other outer point and O.
void MeasureOuterAngles(Polygon& p) {
  const std::size_t size = p.qx.size();
  for (std::size_t i = 1; i <= size; ++i) {
    const std::size_t j = i % size;  // Q(N) is Q0
    const double x0 = p.qx[i - 1], y0 = p.qy[i - 1], x1 = p.qx[j], y1 = p.qy[j];
    p.a[i] = Deg(Between(Az(x0, y0, x1, y1), Az(x0, y0, p.ox, p.oy)));
    p.b[i] = Deg(Between(Az(x1, y1, x0, y0), Az(x1, y1, p.ox, p.oy)));
  }
}

}  // namespace

Polygon GeneratePolygon(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> unit(0, 1);
  const auto size = static_cast<std::size_t>(n);
  for (;;) {
    Polygon p;
    p.ox = 3000 + 4000 * unit(rng);
    p.oy = 5000 + 4000 * unit(rng);
    std::vector<double> weights(size), radius(size);
    double sum = 0;
    for (auto& w : weights) sum += (w = 0.2 + unit(rng));
    for (auto& r : radius) r = 600 + 800 * unit(rng);
    double az = 2 * kPi * unit(rng);
    p.qx.resize(size), p.qy.resize(size), p.a.assign(size + 1, 0), p.b.assign(size + 1, 0),
        p.c.assign(size + 1, 0);
    for (std::size_t i = 0; i < size; ++i) {
      if (i > 0) {
        p.c[i] = 20 + (360.0 - 20 * n) * weights[i - 1] / sum;
        az += p.c[i] * kPi / 180;
      }
      p.qx[i] = p.ox + radius[i] * std::cos(az);
      p.qy[i] = p.oy + radius[i] * std::sin(az);
    }
    p.c[size] = 20 + (360.0 - 20 * n) * weights[size - 1] / sum;
    MeasureOuterAngles(p);
    bool ok = true;
    for (std::size_t i = 1; i <= size; ++i) ok = ok && p.a[i] >= 20 && p.b[i] >= 20;
    if (ok) return p;
  }
}

Polygon GenerateRing(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> unit(0, 1);
  const auto size = static_cast<std::size_t>(n);
  Polygon p;
  p.ox = 3000 + 4000 * unit(rng);
  p.oy = 5000 + 4000 * unit(rng);
  std::vector<double> steps(size);
  double sum = 0;
  for (double& s : steps) sum += (s = 0.7 + 0.6 * unit(rng));
  double az = 2 * kPi * unit(rng);
  p.qx.resize(size), p.qy.resize(size), p.a.assign(size + 1, 0), p.b.assign(size + 1, 0), p.c.assign(size + 1, 0);
  for (std::size_t i = 0; i < size; ++i) {
    const double radius = 600 + 800 * unit(rng);
    p.qx[i] = p.ox + radius * std::cos(az);
    p.qy[i] = p.oy + radius * std::sin(az);
    p.c[i + 1] = 360 * steps[i] / sum;  // from Q(i) on to Q(i+1), Q(N) being Q0
    az += p.c[i + 1] * kPi / 180;
  }
  MeasureOuterAngles(p);
  return p;
}

Polygon RegularPolygon(int n, double radius, double x, double y) {
  const auto size = static_cast<std::size_t>(n);
  Polygon p;
  p.ox = x, p.oy = y;
  p.qx.resize(size), p.qy.resize(size);
  p.a.assign(size + 1, 90 - 180.0 / n), p.b.assign(size + 1, 90 - 180.0 / n), p.c.assign(size + 1, 360.0 / n);
  p.a[0] = p.b[0] = p.c[0] = 0;  // numbered from 1
  for (std::size_t i = 0; i < size; ++i) {
    const double az = 2 * kPi * static_cast<double>(i) / n;
    p.qx[i] = x + radius * std::cos(az);
    p.qy[i] = y + radius * std::sin(az);
  }
  return p;
}

TypedPolygon EnterPolygon(const Polygon& p, StartingCase starting, int digits, double noise, std::mt19937& rng) {
  std::normal_distribution<double> error(0, noise);
  std::vector<AngleErrors> errors(p.qx.size());
  if (noise > 0) {
    for (AngleErrors& t : errors) {
      t.a = error(rng);
      t.b = error(rng);
      t.c = error(rng);
    }
  }
  return EnterPolygon(p, starting, digits, errors);
}

TypedPolygon EnterPolygon(const Polygon& p, StartingCase starting, int digits, const std::vector<AngleErrors>& errors) {
  const int n = static_cast<int>(p.qx.size());
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  TypedPolygon t;
  Entry& e = t.entry;
  e.n = std::to_string(n);
  e.xa = Fixed(p.qx[0]), e.ya = Fixed(p.qy[0]);
  for (int i = 1; i <= n; ++i) {
    const AngleErrors& error = errors.at(at(i - 1));
    const auto typed = [&](double v, double seconds) { return Dms(v + seconds / 3600, digits); };
    e.triangles.push_back({typed(p.a[at(i)], error.a), typed(p.b[at(i)], error.b), typed(p.c[at(i)], error.c)});
  }
  auto outer_from = [&](int first) {
    for (int i = first; i < n; ++i) {
      e.names.push_back("Q" + std::to_string(i));
      t.expected.emplace_back(p.qx[at(i)], p.qy[at(i)]);
    }
  };
  switch (starting) {
    case StartingCase::OuterSide:
      e.xb = Fixed(p.qx[1]), e.yb = Fixed(p.qy[1]);
      outer_from(2);
      break;
    case StartingCase::CentralSide:
      e.xc = Fixed(p.ox), e.yc = Fixed(p.oy);
      outer_from(1);
      break;
    case StartingCase::Azimuth:
    case StartingCase::None: {
      const double az = Deg(Az(p.qx[0], p.qy[0], p.qx[1], p.qy[1]));
      const double ta = std::fmod(az + 137.123456 + 720, 360);
      e.ta = Dms(ta, 3);
      e.qa = Dms(std::fmod(az - ta + 720, 360), 3);
      e.s1 = Fixed(std::hypot(p.qx[1] - p.qx[0], p.qy[1] - p.qy[0]));
      outer_from(1);
      break;
    }
  }
  e.names.push_back("O");
  t.expected.emplace_back(p.ox, p.oy);
  if (starting != StartingCase::CentralSide) {
    e.names.push_back("A");
    t.expected.emplace_back(p.qx[0], p.qy[0]);
  }
  if (starting == StartingCase::CentralSide) e.names.back() = "C";
  e.pacing = Blanks(static_cast<int>(t.expected.size()));
  return t;
}

TypedPolygon MadeToOrder(const NetworkSpec& spec) {
  std::mt19937 rng(spec.seed);
  Polygon p = GenerateRing(rng, spec.n);
  const double dx = spec.centre_x - p.ox, dy = spec.centre_y - p.oy;
  p.ox += dx, p.oy += dy;
  for (double& x : p.qx) x += dx;
  for (double& y : p.qy) y += dy;
  // Drawn as unit errors and then scaled, so that another noise moves every
  // angle in proportion.
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<AngleErrors> errors(static_cast<std::size_t>(spec.n));
  for (AngleErrors& t : errors) {
    t.a = unit(rng) * spec.noise;
    t.b = unit(rng) * spec.noise;
    t.c = unit(rng) * spec.noise;
  }
  for (const Blunder& b : spec.blunders) {
    AngleErrors& t = errors.at(static_cast<std::size_t>(b.triangle - 1));
    (b.angle == 'A' ? t.a : b.angle == 'B' ? t.b : t.c) += b.seconds;
  }
  TypedPolygon typed = EnterPolygon(p, spec.start, 4, errors);
  if (!spec.names.empty()) typed.entry.names = spec.names;
  return typed;
}

Entry FivePolygonOuter() {
  Entry e{.n = "5", .xa = "3245.6", .ya = "1000", .xb = "4000", .yb = "2000"};
  e.names = {"P1", "P2", "P3", "O", "A"};
  e.triangles = FiveTriangles();
  e.pacing = Blanks(5);
  return e;
}

}  // namespace quorvel::testing

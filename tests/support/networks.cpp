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
    bool ok = true;
    for (std::size_t i = 1; i <= size; ++i) {
      const std::size_t j = i % size;  // Q(N) is Q0
      const double x0 = p.qx[i - 1], y0 = p.qy[i - 1], x1 = p.qx[j], y1 = p.qy[j];
      p.a[i] = Deg(Between(Az(x0, y0, x1, y1), Az(x0, y0, p.ox, p.oy)));
      p.b[i] = Deg(Between(Az(x1, y1, x0, y0), Az(x1, y1, p.ox, p.oy)));
      ok = ok && p.a[i] >= 20 && p.b[i] >= 20;
    }
    if (ok) return p;
  }
}

TypedPolygon EnterPolygon(const Polygon& p, StartingCase starting, int digits, double noise, std::mt19937& rng) {
  const int n = static_cast<int>(p.qx.size());
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  std::normal_distribution<double> error(0, noise);
  TypedPolygon t;
  Entry& e = t.entry;
  e.n = std::to_string(n);
  e.xa = Fixed(p.qx[0]), e.ya = Fixed(p.qy[0]);
  for (int i = 1; i <= n; ++i) {
    auto noisy = [&](double v) { return Dms(v + (noise > 0 ? error(rng) / 3600 : 0), digits); };
    e.triangles.push_back({noisy(p.a[at(i)]), noisy(p.b[at(i)]), noisy(p.c[at(i)])});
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

}  // namespace quorvel::testing

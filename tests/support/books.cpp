#include "support/books.h"

#include <cmath>
#include <cstdio>

namespace quorvel::testing {

namespace {

constexpr double kCircle = 1296000.0;
constexpr double kPi = 3.14159265358979323846;

double Wrap(double s) {
  s = std::fmod(s, kCircle);
  return s < 0 ? s + kCircle : s;
}

// Seconds as ddd.mmss to 0.1″.
std::string Dms(double seconds) {
  long long tenths = std::llround(Wrap(seconds) * 10);
  if (tenths >= static_cast<long long>(kCircle) * 10) tenths = 0;
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%02lld%02lld%lld", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60,
                tenths % 10);
  return text;
}

}  // namespace

BookGeometry PolygonGeometry(int n) {
  BookGeometry g;
  g.centre = {"中心点", 5000, 5000};
  for (int k = 0; k < n; ++k) {
    const double azimuth = (360.0 * k / n + 7.0 * std::sin(k * 1.7) * 12.0 / (n + 6)) * kPi / 180;
    const double distance = 1000 + 200 * std::sin(k * 2.3);
    g.outer.push_back({"Q" + std::to_string(k + 1), 5000 + distance * std::cos(azimuth),
                       5000 + distance * std::sin(azimuth)});
  }
  return g;
}

double AzimuthSeconds(const BookPoint& p, const BookPoint& q) {
  return Wrap(std::atan2(q.y - p.y, q.x - p.x) * 180 / kPi * 3600);
}

std::string GeneratedBook(const BookGeometry& g, const BookOptions& options) {
  std::string book = options.header + "测站,测回,目标,盘左,盘右\n";
  const int n = static_cast<int>(g.outer.size());
  auto station = [&](const BookPoint& at, const std::vector<const BookPoint*>& targets, bool close) {
    const double orientation = AzimuthSeconds(at, *targets.front()) - 12.3;
    for (int r = 1; r <= options.rounds; ++r) {
      const double start = (r - 1) * kCircle / 2 / options.rounds;
      bool first_row = true;
      auto row = [&](const BookPoint* target, int k) {
        // The collimation error 2C moves the faces apart, not their mean.
        const double reading = AzimuthSeconds(at, *target) - orientation + start;
        const double two_c = (k % 3 - 1) * 4.0;  // -4″, 0, 4″
        book += first_row ? at.name + "," + std::to_string(r) : std::string(",");
        book += "," + target->name + "," + Dms(reading + two_c / 2) + "," + Dms(reading + kCircle / 2 - two_c / 2) + "\n";
        first_row = false;
      };
      for (std::size_t k = 0; k < targets.size(); ++k) row(targets[k], static_cast<int>(k));
      if (close) row(targets.front(), 0);
    }
  };
  std::vector<const BookPoint*> around;
  for (int k = 0; k < n; ++k) around.push_back(&g.outer[static_cast<std::size_t>((k + options.first) % n)]);
  station(g.centre, around, n > 3);
  for (int k = 0; k < n; ++k) {
    const BookPoint& q = g.outer[static_cast<std::size_t>(k)];
    station(q, {&g.centre, &g.outer[static_cast<std::size_t>((k + 1) % n)], &g.outer[static_cast<std::size_t>((k + n - 1) % n)]},
            false);
  }
  return book;
}

}  // namespace quorvel::testing

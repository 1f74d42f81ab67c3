/*
 * Builds made-up field observations for tests: a polygon of outer points around a centre, the rows
 * a station would record per round, and two text forms of those rows, plus a reader that gathers
 * directions from "D " lines. PolygonGeometry gives the points, and Rows turns geometry and
 * options into both-face readings with a fixed 2C pattern and optional per-row shifts.
 * GeneratedBook and GeneratedGsi only format the rows that Rows returns, so the two forms always
 * carry the same readings. Angles are kept in seconds of arc throughout, wrapped into one circle.
 */
#include "support/books.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace quorvel::testing {

namespace {

// Seconds in a full circle, 360 × 3600.
constexpr double kCircle = 1296000.0;
constexpr double kPi = 3.14159265358979323846;

double Wrap(double s) {
  // fmod keeps the sign of s, so a negative remainder is moved up one circle, giving a result in
  // [0, kCircle).
  s = std::fmod(s, kCircle);
  return s < 0 ? s + kCircle : s;
}

// Seconds to 0.1″ as degrees, minutes, seconds and tenths, in `format`
// (four long long fields).
std::string Tenths(double seconds, const char* format) {
  long long tenths = std::llround(Wrap(seconds) * 10);
  // Rounding can reach a full circle, for example 1295999.96″ gives 12960000 tenths; that is reset
  // to 0 so 360° never appears.
  if (tenths >= static_cast<long long>(kCircle) * 10) tenths = 0;
  char text[40];
  // 36000 tenths make a degree and 600 a minute; for example 3723.4″ gives 37234 tenths, that is
  // 1°, 02′, 03″ and 4 tenths, which Dms writes as "1.02034".
  std::snprintf(text, sizeof text, format, tenths / 36000, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
  return text;
}

// Seconds as ddd.mmss to 0.1″.
std::string Dms(double seconds) { return Tenths(seconds, "%lld.%02lld%02lld%lld"); }

}  // namespace

BookGeometry PolygonGeometry(int n) {
  BookGeometry g;
  g.centre = {"中心点", 5000, 5000};
  for (int k = 0; k < n; ++k) {
    // Evenly spaced azimuths with a sine wobble that shrinks as n grows, so the angles between
    // neighbours are not all equal; distances range from 800 to 1200.
    const double azimuth = (360.0 * k / n + 7.0 * std::sin(k * 1.7) * 12.0 / (n + 6)) * kPi / 180;
    const double distance = 1000 + 200 * std::sin(k * 2.3);
    g.outer.push_back({"Q" + std::to_string(k + 1), 5000 + distance * std::cos(azimuth),
                       5000 + distance * std::sin(azimuth)});
  }
  return g;
}

double AzimuthSeconds(const BookPoint& p, const BookPoint& q) {
  // The angle runs from the x axis toward the y axis, wrapped into one circle.
  return Wrap(std::atan2(q.y - p.y, q.x - p.x) * 180 / kPi * 3600);
}

namespace {

// One target of one round, both faces, seconds.
struct Row {
  const BookPoint* station;
  int round;
  const BookPoint* target;
  double left, right;
  bool first;  // the round's first row
};

// The book's rows: the central station (closing its rounds when it has more
// than three targets), then each outer station observing the centre and its
// two neighbours (no 归零).
std::vector<Row> Rows(const BookGeometry& g, const BookOptions& options) {
  std::vector<Row> rows;
  const int n = static_cast<int>(g.outer.size());
  auto station = [&](const BookPoint& at, const std::vector<const BookPoint*>& targets, bool close) {
    // The orientation puts the first target's round-1 reading at 12.3″.
    const double orientation = AzimuthSeconds(at, *targets.front()) - 12.3;
    for (int r = 1; r <= options.rounds; ++r) {
      // Each round starts kCircle/2/rounds further on; with 3 rounds the starts are 0°, 60° and
      // 120°.
      const double start = (r - 1) * kCircle / 2 / options.rounds;
      bool first_row = true;
      auto row = [&](const BookPoint* target, int k) {
        // The collimation error 2C moves the faces apart, not their mean.
        const double reading = AzimuthSeconds(at, *target) - orientation + start;
        // In C++, -3 % 3 is 0, so the closing row (k = -3) gets -4″, the same 2C as the opening
        // row k = 0.
        const double two_c = (k % 3 - 1) * 4.0;  // -4″, 0, 4″
        double left = reading + two_c / 2, right = reading + kCircle / 2 - two_c / 2;
        for (const BookOptions::Shift& shift : options.shifts) {
          if (shift.station == at.name && shift.round == r && shift.target == target->name &&
              shift.closing == (k < 0)) {
            left += shift.left;
            right += shift.right;
          }
        }
        rows.push_back({&at, r, target, left, right, first_row});
        first_row = false;
      };
      for (std::size_t k = 0; k < targets.size(); ++k) row(targets[k], static_cast<int>(k));
      if (close) row(targets.front(), -3);  // the closing pointing: the opening one's 2C
    }
  };
  std::vector<const BookPoint*> around;
  // options.first rotates which outer point the centre observes first.
  for (int k = 0; k < n; ++k) around.push_back(&g.outer[static_cast<std::size_t>((k + options.first) % n)]);
  station(g.centre, around, n > 3);
  for (int k = 0; k < n; ++k) {
    const BookPoint& q = g.outer[static_cast<std::size_t>(k)];
    station(q, {&g.centre, &g.outer[static_cast<std::size_t>((k + 1) % n)], &g.outer[static_cast<std::size_t>((k + n - 1) % n)]},
            false);
  }
  return rows;
}

// Seconds as DDDMMSSs, tenths of a second.
std::string GsiDms(double seconds) { return Tenths(seconds, "%03lld%02lld%02lld%lld"); }

// Left-pads with '0' to 16 characters; data that is already longer is left as it is.
std::string Padded(const std::string& data) { return std::string(data.size() < 16 ? 16 - data.size() : 0, '0') + data; }

}  // namespace

std::string GeneratedBook(const BookGeometry& g, const BookOptions& options) {
  std::string book = options.header + "测站,测回,目标,盘左,盘右\n";
  for (const Row& row : Rows(g, options)) {
    book += row.first ? row.station->name + "," + std::to_string(row.round) : std::string(",");
    book += "," + row.target->name + "," + Dms(row.left) + "," + Dms(row.right) + "\n";
  }
  return book;
}

std::string GeneratedGsi(const BookGeometry& g, const BookOptions& options) {
  std::string gsi;
  long block = 0;
  const auto word = [&](const char* head, const std::string& data) {
    gsi += head;
    gsi += Padded(data);
    gsi += ' ';
  };
  const auto point = [&](const BookPoint& p) {
    char head[16];
    // Point numbers run through the whole file, kept to four digits by the modulo.
    std::snprintf(head, sizeof head, "*11%04ld+", ++block % 10000);
    word(head, p.name);
  };
  const auto pointing = [&](const Row& row, bool face_two) {
    const double distance = std::hypot(row.target->x - row.station->x, row.target->y - row.station->y);
    const long long tenth_mm = std::llround(distance * 10000);
    point(*row.target);
    word("21.324+", GsiDms(face_two ? row.right : row.left));
    word("22.324+", GsiDms(face_two ? 270 * 3600.0 - 12.3 : 90 * 3600.0 + 12.3));
    word("31..06+", std::to_string(tenth_mm + 25));
    word("32..16+", std::to_string(tenth_mm));
    word("87..16+", "15000");
    word("88..16+", "16450");
    // The last word's trailing space becomes a line break, so each pointing ends its line.
    gsi.back() = '\n';
  };
  const std::vector<Row> rows = Rows(g, options);
  const BookPoint* set_up = nullptr;
  for (std::size_t from = 0; from < rows.size();) {
    std::size_t to = from + 1;
    while (to < rows.size() && !rows[to].first) ++to;
    // A set-up line is written only when the station changes, not for each of its rounds.
    if (rows[from].station != set_up) {
      set_up = rows[from].station;
      point(*set_up);
      word("84..16+", std::to_string(std::llround(set_up->y * 1000)));
      word("85..16+", std::to_string(std::llround(set_up->x * 1000)));
      word("86..16+", "100000");
      word("87..16+", "0");
      word("88..16+", "16450");
      gsi.back() = '\n';
    }
    for (std::size_t k = from; k < to; ++k) pointing(rows[k], false);
    // Face two runs through the same targets in reverse; counting down with k-- > from also stops
    // cleanly when from is 0.
    for (std::size_t k = to; k-- > from;) pointing(rows[k], true);
    from = to;
  }
  return gsi;
}

PeerSets PeerDirections(const std::string& msr) {
  PeerSets peer;
  std::istringstream lines(msr);
  std::string line, station;
  while (std::getline(lines, line)) {
    if (!line.starts_with("D ")) continue;
    std::istringstream words(line.substr(2));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Only seven-word lines name the station; the shorter lines after them keep the last station
    // named.
    if (w.size() == 7) {  // station, target, count, d, m, s, deviation
      station = w[0];
      w.erase(w.begin());      // the station
      w.erase(w.begin() + 1);  // the count
    }
    if (w.size() != 5) {
      peer.unread.push_back(line);
      continue;
    }
    // Degrees, minutes and seconds become seconds, keyed by station then target; the deviation in
    // w[4] is not read.
    peer.directions[station][w[0]] = std::stod(w[1]) * 3600 + std::stod(w[2]) * 60 + std::stod(w[3]);
  }
  return peer;
}

}  // namespace quorvel::testing

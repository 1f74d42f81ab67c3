#pragma once
// Field books made from known coordinates: a central point and N outer
// points around it, every station observed by the direction method with
// readings that come from the true azimuths (to 0.1″), so that the angles a
// book gives and the coordinates computed from it are known in advance.
// The tests, the benchmark and the fuzzer's corpus use them. No GoogleTest here.
#include <map>
#include <string>
#include <vector>

namespace quorvel::testing {

struct BookPoint {
  std::string name;
  double x = 0, y = 0;
};

struct BookGeometry {
  BookPoint centre;
  std::vector<BookPoint> outer;  // clockwise, outer[0] is A
};

// N outer points about (5000, 5000), 800 to 1200 m out, clockwise from north,
// a little irregular; named Q1 … QN, the centre 中心点.
BookGeometry PolygonGeometry(int n);

// Azimuth from p to q, seconds of arc in [0, 1296000).
double AzimuthSeconds(const BookPoint& p, const BookPoint& q);

struct BookOptions {
  int rounds = 2;
  std::string header;  // lines before the columns, each ending in a newline
  // Each station's first target; the central station's is outer[first].
  int first = 0;
  // Readings moved off their true values, seconds added to each face: a
  // pointing off (a 2C, a round's value) or a round that does not close.
  struct Shift {
    std::string station;
    int round = 1;
    std::string target;
    bool closing = false;  // the closing pointing (the zero direction again) rather than the opening one
    double left = 0, right = 0;
  };
  std::vector<Shift> shifts = {};
};

// The whole book's text: the header, the columns' line, the central station
// (closing its rounds when it has more than three targets), then each outer
// station observing the centre and its two neighbours (no 归零).
std::string GeneratedBook(const BookGeometry& g, const BookOptions& options = {});

// The same observations as the total station's GSI-16 file holds them: a
// set-up line (station coordinates) before each station's rounds, each
// round's face I pointings then its face II pointings in the reverse order,
// angles in DDDMMSSs with the zenith angle, distances and heights. A point
// name is written as it is (an instrument's are ASCII, at most 16 characters).
std::string GeneratedGsi(const BookGeometry& g, const BookOptions& options = {});

// The peer's reduction of the shared GSI sample (its .msr records): its
// direction sets, station -> target -> direction in seconds. A set is a `D`
// line naming the station, its first target and how many follow, then a `D`
// line per target; each ends in d m s and the standard deviation. `unread`:
// the D lines of any other shape, which the test should see empty.
struct PeerSets {
  std::map<std::string, std::map<std::string, double>> directions;
  std::vector<std::string> unread;
};
PeerSets PeerDirections(const std::string& msr);

}  // namespace quorvel::testing

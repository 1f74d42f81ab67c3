#pragma once
// Inside the report library: the texts of numbers and angles, escaping of
// what the user typed, and the shape of the network drawn from the record.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "compute/results.h"
#include "core/fault.h"

namespace quorvel::report {

inline constexpr std::string_view kRefused = "报告无法生成：";

// Stops the report: a std::invalid_argument with "报告无法生成：<why>".
[[noreturn]] inline void Refuse(std::string_view why) { quorvel::Refuse(kRefused, why); }

// `v` itself; a value that is infinite or NaN refuses the report, naming `what`.
inline double Checked(double v, std::string_view what) { return quorvel::Checked(v, kRefused, what); }

// Exactly `decimals` decimals, rounded half to even on the exact value, never
// "-0.00"; a non-finite value refuses the report.
std::string Fixed(double v, int decimals, std::string_view what);

// As Fixed, with a + before a value that does not round to zero.
std::string Signed(double v, int decimals, std::string_view what);

// Seconds of arc as Fixed and Signed show them, with the ″ (SecondsText).
std::string Seconds(double v, int decimals, std::string_view what);
std::string SignedSeconds(double v, int decimals, std::string_view what);

// The value as Fixed shows it, read back: what a reader compares.
double Shown(double v, int decimals, std::string_view what);

// Decimal degrees as ddd°mm′ss.s″ with `decimals` decimals of the second.
// The whole value is rounded first, so 59.96″ at one decimal carries into the
// next minute (and 59′59.96″ into the next degree).
std::string Dms(double degrees, int decimals, std::string_view what);

// The azimuth of an ellipse's major axis, 0 <= φ < 180, at two decimals: a
// value that rounds to 180.00 is the same axis as 0.00.
std::string AxisAzimuth(double degrees);

// The same angle as typed in the window, ddd.mmss, followed by `decimals`
// further digits of the second: 57°41′46.00″ at two decimals is 57.414600.
std::string DmsDotted(double degrees, int decimals, std::string_view what);

// Text the user typed made safe for HTML and SVG, showing as typed: & < > " '
// as character references, control characters as their visible pictures
// (U+2400 …), bytes that are not UTF-8 as U+FFFD.
std::string Html(std::string_view text);

// `text` as valid UTF-8: each byte that does not belong to a well-formed
// sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// A CSV cell of text typed by the user (see PointsCsv).
std::string CsvText(std::string_view text);

// How wide a text shows, in ems: CJK and other wide characters one em, the
// rest about six tenths. For placing labels, not for layout to the pixel.
double WidthInEms(std::string_view text);

// The network as drawn and listed: the outer points Q0..Q(N-1) clockwise with
// A = Q0, the central point O, and the closing point.
struct ShapePoint {
  std::string name;
  double x = 0.0, y = 0.0;
  std::string x_text, y_text;  // as the window showed them (known: as read, three decimals)
  bool known = false;
  char role = 0;               // 'A', 'B', 'C' for a known point, else 0
  bool centre = false;         // the central point O
};

struct NetworkShape {
  std::vector<ShapePoint> rim;     // Q0..Q(N-1)
  ShapePoint center;               // O
  std::vector<ShapePoint> listed;  // known points first, then the listed points, closing point left out
  ShapePoint closing;              // the last listed point, as computed
  ShapePoint closing_known;        // the known point it closes on
};

// Checks the record (complete, sizes as a computation leaves them, every
// value finite) and sorts its points into the shape; refuses the report otherwise.
NetworkShape ShapeOf(const Results& results);

// The date and time `t` in local time, 2024-05-01 14:03:09.
std::string LocalTime(std::time_t t);

}  // namespace quorvel::report

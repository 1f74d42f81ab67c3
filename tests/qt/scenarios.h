#pragma once
// The computations the window tests type, as a surveyor would type them, built
// with the shared reply-script builder. The angles are those of the
// five-triangle worked example (misclosures 2, 1, 6, 0 and 1 seconds).
#include <QStringList>
#include <string>
#include <vector>

#include "support/networks.h"
#include "support/replies.h"

namespace quorvel::testing {

// Outer side case: A and B known, C given as 0. Xa is first typed wrong,
// refused with 0 and typed again; Ya is confirmed with 1 instead of Enter.
inline Entry OuterSide() {
  Entry e{.n = "5"};
  e.xa = Value::Exactly({"1000", "0", "1100", ""});
  e.ya = Value::Exactly({"2000", "1"});
  e.xb = "1050", e.yb = "2086.6025403784";
  e.names = {"P2", "P3", "P4", "O", "A"};
  e.triangles = FiveTriangles();
  e.pacing = {"1", "", "", "", ""};
  return e;
}

// Azimuth case: only A known; Ta, Qa and S1 asked. Qa is refused once.
inline Entry AzimuthSide() {
  Entry e{.n = "5", .xa = "500", .ya = "600"};
  e.ta = "123.453";
  e.qa = Value::Exactly({"61", "0", "60", ""});
  e.s1 = "250.5";
  e.names = {"Q1", "Q2", "Q3", "Q4", "O", "A"};
  e.triangles = FiveTriangles();
  e.pacing = {"1", "", "", "", "", ""};
  return e;
}

// B half given (Yb 0) and C zero: no starting case and no coordinate
// routine; the computation ends once the angle precision is shown.
inline Entry NoStartingCase() {
  Entry e{.n = "5", .xa = "1100", .ya = "2000", .xb = "1050", .yb = "0"};
  e.names = {"P2", "P3", "P4", "O", "A"};
  e.triangles = FiveTriangles();
  return e;
}

inline QStringList ToQt(const std::vector<std::string>& replies) {
  QStringList list;
  for (const std::string& reply : replies) list << QString::fromStdString(reply);
  return list;
}

}  // namespace quorvel::testing

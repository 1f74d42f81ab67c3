#pragma once
// The table of faults: reply scripts that stop a computation, with what the
// stop must leave behind. The compute tests run them through the scripted
// Ui, the console tests through quorvel-console. No GoogleTest here.
#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/ui.h"
#include "support/networks.h"
#include "support/replies.h"

namespace quorvel::testing {

// The worked example's starting data (A at 1000, 1000; B, or C, at 1100,
// 1050; Ta 45.3015, Qa 30, S1 250.5) around other angles: one point name and
// one listing dialog per triangle, one more in the azimuth case.
Entry Outer(std::vector<Angles> angles);
Entry Central(std::vector<Angles> angles);
Entry Azimuth(std::vector<Angles> angles);

struct FaultCase {
  std::string name;
  Entry input;
  std::vector<std::string> report;        // pieces the report must contain
  std::string last_prompt;                // the dialog asked last before the stop
  std::map<Field, std::string> fields;    // texts the stop leaves in fields
  std::map<Label, std::string> labels;    // and in labels
  std::size_t points = 0;                 // points listed before the stop
  std::set<Field> unwritten;              // fields this computation never reached
};

inline std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.name; }

// Faults in the middle of a computation.
std::vector<FaultCase> FaultCases();

// Replies to the N dialog that are no number of triangles.
const std::vector<std::string>& BadTriangleCounts();

// The perfect hexagon from each starting case: mb and mlogS come out 0.
Entry HexagonFromB();
Entry HexagonFromC();
Entry HexagonFromAzimuth();

}  // namespace quorvel::testing

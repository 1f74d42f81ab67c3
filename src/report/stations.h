#pragma once
// Inside the report library: the section of a field book's station
// reduction (测站平差), before the triangles' angles.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fieldbook/fieldbook.h"
#include "report/report.h"

namespace quorvel::report {

// The checks against `chosen` (else the book's own grade); without either,
// every grade side by side. Each station's table marks the values off, and
// the plan follows the failures.
void StationReduction(std::string& h, const fieldbook::Reduction& reduction, std::optional<Grade> chosen);

// Whether the book's stations pass each grade's checks (instrument, rounds,
// limits), in the order of kGrades.
std::array<bool, kGradeCount> StationPasses(const fieldbook::Reduction& reduction);

// The book judged at one grade, as the conclusion says it.
struct BookJudgement {
  bool passed = true;                // every station check of the grade passes
  std::vector<std::string> general;  // the failures of the whole book (the instrument), as lines
  struct Line {
    std::string plan;                // a line of fieldbook::PlanLines
    std::vector<std::string> why;    // the failures it answers, as fieldbook::FailureText words them
  };
  std::vector<Line> plan;
};
BookJudgement JudgeBook(const fieldbook::Reduction& reduction, Grade grade);

}  // namespace quorvel::report

#pragma once
// Inside the report library: the section of a field book's station
// reduction (测站平差), before the triangles' angles.
#include <optional>
#include <string>
#include <vector>

#include "fieldbook/fieldbook.h"
#include "report/report.h"

namespace quorvel::report {

// The checks against `chosen` (the book's own grade first); without either,
// every grade side by side.
void StationReduction(std::string& h, const fieldbook::Reduction& reduction, std::optional<Grade> chosen);

// The book's exceeded station checks as the conclusion lists them, against
// the same grade as the section (a grade that does not allow the instrument
// is said in the section alone).
std::vector<StationCheckFailure> StationFailures(const fieldbook::Reduction& reduction, std::optional<Grade> chosen);

}  // namespace quorvel::report

#pragma once
// Inside the report library: the section of a field book's station
// reduction (测站平差), before the triangles' angles.
#include <optional>
#include <string>

#include "fieldbook/fieldbook.h"
#include "report/report.h"

namespace quorvel::report {

// The checks against `chosen` (the book's own grade first); without either,
// every grade side by side.
void StationReduction(std::string& h, const fieldbook::Reduction& book, std::optional<Grade> chosen);

}  // namespace quorvel::report

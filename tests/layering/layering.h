#pragma once
// The layering rule of src/, read from the #include lines themselves:
//
//   core/                      includes nothing of the project outside core/
//   entry/, adjust/, coords/   include core/ and themselves only
//   compute/                   includes core/, entry/, adjust/, coords/ and itself
//   analysis/                  includes core/, compute/ and itself
//   files/                     includes nothing of the project outside files/
//   record/                    includes core/, files/ and itself
//   standard/                  includes nothing of the project outside standard/
//   fieldbook/                 includes core/, entry/, standard/ and itself
//   report/                    includes core/, compute/, analysis/, standard/, fieldbook/ and itself
//   export/                    includes core/, compute/, analysis/, standard/, report/ and itself
//   session/                   includes those below it (not adjust/)
//
// and none of them includes a front end (console/, qt/), the layers above
// them or any Qt header.
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::layering {

// Every breach of the rule in the tree at `src`, one line each ("core/network.h:5:
// includes console/console_ui.h, outside core/"); a layer folder that is
// missing is a breach too.
std::vector<std::string> Violations(const std::filesystem::path& src);

}  // namespace quorvel::layering

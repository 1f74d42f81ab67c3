#pragma once
// Small readers of the results report's HTML and of the points' CSV, for
// checking what the report library wrote. No GoogleTest here.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

// The inner text of the element with this id: tags dropped, the five
// character references the report writes decoded. Empty if there is none.
std::string TextOf(const std::string& html, std::string_view id);

// The texts of the cells of the row with this id.
std::vector<std::string> CellsOf(const std::string& html, std::string_view id);

// CSV as a spreadsheet reads it: byte-order mark checked and dropped, CRLF
// rows, quoted cells with doubled quotes; throws std::runtime_error where
// the text is not such CSV.
struct CsvCell {
  std::string text;
  bool quoted = false;  // the cell was quoted
};
std::vector<std::vector<CsvCell>> ParseCsv(const std::string& csv);

// Seconds of arc of "ddd°mm′ss.ss″" (with an optional sign).
double SecondsOfDms(std::string_view text);

}  // namespace quorvel::testing

#pragma once
// For the report's tests and its sample tool: a Ui that answers from a list of
// replies and keeps every write, networks made to order in the three starting
// cases, and small readers of the report's HTML and CSV.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "compute/compute.h"
#include "core/ui.h"

namespace quorvel::report_test {

// Answers the dialogs from the list in order, then with the empty reply (as
// the terminal front end does at the end of its input).
class ScriptedUi final : public Ui {
 public:
  explicit ScriptedUi(std::vector<std::string> replies) : replies_(std::move(replies)) {}

  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override;
  void SetText(Field field, std::string_view text) override;
  void SetCaption(Label label, std::string_view text) override;
  void ReportError(std::string_view message) override;

  // Every text written to the field, in order.
  const std::vector<std::string>& Writes(Field field) const;
  std::vector<std::string> errors;

 private:
  std::vector<std::string> replies_;
  std::size_t next_ = 0;
  std::map<Field, std::vector<std::string>> writes_;
};

struct Computation {
  Results results;
  ScriptedUi ui;
};

// One computation with these replies.
Computation Compute(std::vector<std::string> replies);

// The replies of a terminal session file: line 1 is the compute command,
// the rest are the replies in order.
std::vector<std::string> RepliesFromFile(const std::filesystem::path& file);

// A central polygon made to order: true angles from a random polygon around
// Gauss coordinates in the millions, each angle then moved by an error.
enum class Case { Outer, Central, Azimuth };

struct Blunder {
  int triangle;   // from 1
  char angle;     // 'A', 'B' or 'C'
  double seconds; // added to the observed angle
};

struct NetworkSpec {
  Case start = Case::Outer;
  int n = 5;
  unsigned seed = 1;
  double noise = 1.0;   // each angle's error is uniform in ±noise seconds ...
  double scale = 1.0;   // ... times this
  std::vector<Blunder> blunders;
  std::vector<std::string> names;  // as many as the case asks; empty: Q1 .. O A, or Q2 .., or .. C
  double centre_x = 3512345.678, centre_y = 498765.432;
};

std::vector<std::string> Replies(const NetworkSpec& spec);
NetworkSpec Spec(Case start, int n);

// "ddd.mmssffff": an angle in decimal degrees as typed, to 1/10000 second.
std::string Typed(double degrees);

// The inner text of the element with this id: tags dropped, the five
// character references the report writes decoded. Empty if there is none.
std::string TextOf(const std::string& html, std::string_view id);
bool HasId(const std::string& html, std::string_view id);

// The texts of the cells of the row with this id.
std::vector<std::string> CellsOf(const std::string& html, std::string_view id);

// Decodes &amp; &lt; &gt; &quot; &#39;.
std::string Decoded(std::string_view html);

// CSV as a spreadsheet reads it: byte-order mark checked and dropped, CRLF
// rows, quoted cells with doubled quotes. `raw_quoted` tells which cells were quoted.
struct CsvCell {
  std::string text;
  bool quoted = false;
};
std::vector<std::vector<CsvCell>> ParseCsv(const std::string& csv);

// Seconds of arc of "ddd°mm′ss.ss″" (with an optional sign).
double SecondsOfDms(std::string_view text);

}  // namespace quorvel::report_test

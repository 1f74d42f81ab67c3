#pragma once
// The direction-method field book (观测手簿): reading it, reducing each
// station (2C, the mean readings, 归零, the mean of the rounds), checking the
// reduction against the standard, finding the central polygon it describes,
// and its values by the names of the replies a computation asks.
//
//   BookOrError read = ParseFieldBook(bytes, "book.csv");
//   if (!read.ok()) … read.error …;              // "book.csv:17: …"
//   ReductionOrError reduced = Reduce(*read.book);
//   BookChecks checks = CheckBook(reduced.reduction, grade);
//   BookValues values = ValuesOf(*reduced.reduction);  // by reply name: N, Xa …, D3, B7
//
// The reader makes a FieldBook: the header's values and the observations,
// one row per target and round in the order observed. Everything after it
// works on that record alone, so another source of observations (an
// instrument's own file format) is one more reader that fills the same record:
// the total station's GSI file is one, told from a book by its content.
// It stops at its record: the bytes come from whoever read the file, and the
// book's answers to a computation are the session's. Standard library only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/formats.h"
#include "entry/prompts.h"
#include "standard/standard.h"

namespace quorvel::fieldbook {

// ---------------------------------------------------------------------------
// The book as read

// Seconds of arc in a full circle; readings are carried in seconds.
inline constexpr double kCircle = 1296000.0;

// One row: one target of one round, both faces.
struct Observation {
  std::string station;
  int round = 0;
  std::string target;
  double left = 0;   // face left reading, seconds of arc in [0, kCircle)
  double right = 0;  // face right reading
  int line = 0;      // its line in the file (0 where there is none)
  // The rows of a re-observation (备注 重测) of the round `round` carry its
  // number in the book, from 1; the round's own rows 0.
  int again = 0;
  std::string note;  // the row's 备注 where it is other than 重测, as written
};

// A header line the book's reading does not use (a title, 观测者, 记录者, 日期,
// 天气, 仪器编号 …): kept as written and shown with the station reduction.
struct HeaderNote {
  std::string label;
  std::string value;  // "" where the line has none
  int line = 0;
};

// A distance an instrument measured with one pointing, as its file gives it;
// kept for a network that will use sides, used by nothing yet. The station and
// the target are named by their place in MeasuredDistances::points, so that a
// file of many pointings holds each name once, not twice a pointing.
struct MeasuredDistance {
  std::uint32_t station = 0, target = 0;    // in MeasuredDistances::points
  std::optional<double> slope, horizontal;  // metres; none where not measured or in feet
  int line = 0;
};

// An instrument's file's distances, in the order measured, and the points
// they name.
struct MeasuredDistances {
  std::vector<std::string> points;         // each once, in the order first named
  std::vector<MeasuredDistance> measured;
  bool empty() const { return measured.empty(); }
  std::size_t size() const { return measured.size(); }
  const MeasuredDistance& operator[](std::size_t k) const { return measured[k]; }
  std::string_view Station(const MeasuredDistance& d) const { return points[d.station]; }
  std::string_view Target(const MeasuredDistance& d) const { return points[d.target]; }
};

struct FieldBook {
  std::string file_name;                         // as the messages name it
  int instrument = 2;                            // 1, 2 or 6 seconds
  std::optional<Grade> grade;                    // 等级, where the header gives it
  std::string start;                             // the name of A; "" for the default
  std::map<std::string, std::string> starting;   // "Xa" -> "3412.508", as written
  std::vector<Observation> observations;         // in the order observed
  std::vector<HeaderNote> notes;                 // the other header lines, in their order
  MeasuredDistances distances;                   // an instrument's file's
};

// Errors, here and in files/: a call that can fail returns what it gives
// with the message beside it (BookOrError, ReductionOrError: the value, or
// one line naming the file and the line), or, with nothing to give, the
// message alone as std::optional<std::string>. Success is the message's
// absence, said by the type; an empty string never means success.
struct BookOrError {
  std::optional<FieldBook> book;
  std::string error;  // one line: "book.csv:17: …", or "book.csv: …"
  bool ok() const { return book.has_value(); }
};

// The reply names the header may give, in the order the computation asks
// them: those of the prompt table's starting data.
inline constexpr std::array<std::string_view, prompts::kStartingData.size()> kStartingNames = [] {
  std::array<std::string_view, prompts::kStartingData.size()> names{};
  for (std::size_t k = 0; k < names.size(); ++k) names[k] = prompts::kStartingData[k].name;
  return names;
}();

// The line that begins the observations; a book may add the 备注 column
// (kRemark) after 盘右: 重测 there begins a re-observation of the round its
// 测回 cell names, any other text is the row's note.
inline constexpr std::string_view kColumns = "测站,测回,目标,盘左,盘右";
inline constexpr std::string_view kRemarkColumn = "备注";
inline constexpr std::string_view kAgain = "重测";

// Whether these bytes are a field book rather than a replies file: the
// columns' line is there and the replies header is not the first line.
bool LooksLikeFieldBook(std::string_view bytes);

// Reads a field book's bytes, as a spreadsheet may save them: UTF-8, UTF-16
// or GBK; cells separated by commas (full-width ones too) or by tabs, padded
// with empty cells or not; or a total station's GSI file. `file_name` names
// it in the message.
BookOrError ParseFieldBook(std::string_view bytes, std::string_view file_name);

// The header's own values besides the starting data, in the order a book
// writes them.
inline constexpr std::array<std::string_view, 3> kHeaderNames{"仪器", "等级", "起算点"};

// A header value of kHeaderNames as the book is read with it: the instrument
// (2 where the book names none), the grade and the starting point where it
// names them, else "".
std::string HeaderValueOf(const FieldBook& book, std::string_view name);

// A header value given from elsewhere than the book (the terminal's --set
// NAME=VALUE, for a GSI file that has none): 仪器, 等级, 起算点 or one of the
// starting data, replacing the book's own.
struct HeaderValue {
  std::string name;
  std::string value;
};

// Sets a header value as the book's own line `name,value` would (trimmed, the
// same checks); what is wrong with it, naming the value, when it is refused
// or `name` is none of the header's values: the book is then unchanged.
std::optional<std::string> SetHeader(FieldBook& book, std::string_view name, std::string_view value);

// ---------------------------------------------------------------------------
// The reduction of each station

struct ReducedRow {
  std::string target;
  double left = 0, right = 0;  // seconds, as read
  double two_c = 0;            // 2C = L - (R ± 180°), seconds
  double mean = 0;             // (L + (R ± 180°)) / 2, seconds in [0, kCircle)
  double reduced = 0;          // reduced to the zero direction; the closing row: 0
  bool closing = false;        // the zero direction again, closing the round
  bool again = false;          // a row of a re-observation (重测) of its round
  // Re-observed later: the direction is taken from a re-observation instead.
  // The zero direction (and the closing row) only once every other
  // direction of the round is.
  bool replaced = false;
  int line = 0;
};

// One round of a station, or a re-observation of one (its rows `again`).
// The checks' values (the closures, the 2C range) are of the rows in use:
// a replaced row no longer counts, and a round whose every row is replaced
// has none.
struct ReducedRound {
  int round = 0;
  std::vector<ReducedRow> rows;     // as observed, the closing row last
  bool closed = false;              // the round returns to its zero direction
  double zero = 0;                  // the zero direction's value: mean of opening and closing
  double closure_left = 0;          // 半测回归零差 of face left, seconds (0 where not closed)
  double closure_right = 0;         // and of face right
  double two_c_range = 0;           // 一测回内 2C 互差: range of the 2C of its directions
  // The round's re-observations (备注 重测), in the order observed: each
  // begins with the zero direction, is reduced to it and checked as a round
  // is, and its directions replace those of the same targets before it.
  std::vector<ReducedRound> again;
  // The book's remarks (备注, other than 重测) on rows of this round, as
  // written: by the row's place in `rows`, in order. Few rows have one: they
  // are kept beside the rows, not in each.
  std::vector<std::pair<std::size_t, std::string>> notes;
  std::string_view Note(std::size_t row) const {
    for (const auto& [at, note] : notes)
      if (at == row) return note;
    return {};
  }
  // Where direction t (in the station's targets' order, rows[t] as
  // observed) is taken from: `again` 0 for the round's own row, else 1 + the
  // re-observation's place in `again`; `row` in that one's rows.
  struct At {
    std::size_t again = 0;
    std::size_t row = 0;
  };
  At InUse(std::size_t t) const;
  const ReducedRow& Row(At at) const { return at.again == 0 ? rows[at.row] : again[at.again - 1].rows[at.row]; }
};

struct ReducedStation {
  std::string name;
  std::vector<std::string> targets;  // in the order of the first round
  std::vector<ReducedRound> rounds;
  std::vector<double> directions;    // per target: mean of the rounds' reduced values, seconds
  std::vector<double> spreads;       // per target: 各测回较差, range over the rounds, seconds
  // The direction to a target, seconds; the target must be one of targets.
  double Direction(std::string_view target) const;
};

// The central polygon the book describes: the central station O, the outer
// points Q0 = A, Q1, … clockwise, and the 3N angles.
struct BookNetwork {
  std::size_t central = 0;              // index of O in Reduction::stations
  std::vector<std::string> outer;       // Q0 = A, Q1, … Q(N-1)
  // Triangle i (Q(i-1), Q(i), O), from 1: A_i, B_i, C_i in seconds, full precision.
  std::vector<std::array<double, 3>> angles;
  // The points observed that are none of the network's (a distant point the
  // zero direction is set on, an extra direction): reduced and checked with
  // the rest, left out of the network. In the order first observed.
  std::vector<std::string> outside;
  int n() const { return static_cast<int>(outer.size()); }
};

struct Reduction {
  FieldBook book;                        // the starting data and header (its rows are in the stations)
  std::vector<ReducedStation> stations;  // in the order they first appear
  BookNetwork network;
};

struct ReductionOrError {
  std::optional<Reduction> reduction;
  std::string error;  // one line naming the file and, where a line is at fault, the line
  bool ok() const { return reduction.has_value(); }
};

// Reduces every station and finds the network; refuses a book that cannot be.
ReductionOrError Reduce(FieldBook book);

// Reduces every station alone, without looking for a network: a book of
// set-ups that are no central polygon (a traverse's) reduces too. The
// reduction's network is empty (n() == 0).
ReductionOrError ReduceStations(FieldBook book);

// Read, reduce: the whole way from bytes; `header` set on the book read
// (SetHeader, in order) before its network is found and checked.
ReductionOrError ReduceFieldBook(std::string_view bytes, std::string_view file_name,
                                 const std::vector<HeaderValue>& header = {});
// Read, reduce the stations alone.
ReductionOrError ReduceFieldBookStations(std::string_view bytes, std::string_view file_name);

// An angle in seconds as a reply in ddd.mmss, to 0.001″ with trailing zeros
// of the fraction dropped: 72°15′34.5″ is "72.15345".
std::string DmsText(double seconds);

// ---------------------------------------------------------------------------
// The standard's checks (their limits: standard::StationLimitsFor)

using Check = standard::Check;

struct CheckFailure {
  std::string station;
  int round = 0;            // 0 where the check is not of one round
  Check check = Check::HalfRoundClosure;
  std::string direction;    // the target; for 归零差 the zero direction; "" where none
  std::string face;         // 盘左 / 盘右 for 归零差, else ""
  double value = 0;         // seconds (rounds: the count observed)
  double limit = 0;         // seconds (rounds: the count asked)
  // A check of a re-observation of the round: 1 + its place in the round's
  // `again`; 0 where the check is of the round's own rows or of no round.
  std::size_t again = 0;
};

struct GradeResult {
  Grade grade = Grade::Order2;
  std::vector<CheckFailure> failures;
  bool passed() const { return failures.empty(); }
};

struct BookChecks {
  std::optional<Grade> grade;           // the grade checked against; none: every grade
  std::vector<GradeResult> grades;      // the one grade, or all five strictest first
  std::optional<Grade> highest;         // without a grade: the highest the book meets
  // What is told: the failures against the grade, or (without one) those of
  // the loosest grade the instrument allows.
  const GradeResult& Told() const;
};

// Checks the reduction against `grade` (the one chosen; else the book's own
// 等级); without either, against every grade.
BookChecks CheckBook(const Reduction& reduction, std::optional<Grade> grade);

// A value the checks find off: what the report and the stations table mark
// and the re-observation plan asks again. Of a 2C range over its limit, the
// pointing whose 2C lies farthest from the median 2C of its round's
// directions; of a spread between rounds over its limit, the round(s) whose
// value of the direction lies farthest from the median of the rounds (with
// two rounds, both); of a 归零差 over its limit, the round's closing
// pointing. Values equally far are all off.
struct OffValue {
  std::size_t station = 0;  // in Reduction::stations
  std::size_t round = 0;    // in the station's rounds
  std::size_t row = 0;      // in the round's rows (of the re-observation where `again` says one)
  Check check = Check::TwoCRange;
  std::string face;         // 盘左 / 盘右 for 归零差, else ""
  std::size_t again = 0;    // 1 + the re-observation's place in the round's `again`; 0: the round's own rows
};

// The values off in `result` (the failures of one grade), by station, round
// and row in the reduction's order.
std::vector<OffValue> OffValues(const Reduction& reduction, const GradeResult& result);

// One line per failure, its figures and limit: "测站 QL04 第 2 测回 半测回归零差
// -15.0″ 超限（四等 2″级仪器 限差 8″）". What to do is the plan's (PlanLines).
std::string FailureText(const CheckFailure& failure, Grade grade, int instrument);

// The re-observation plan of one station at a grade: what its exceeded checks
// ask to observe again, in round order. A 2C range or a spread between rounds
// asks the direction off (OffValues) in its round, joined to the zero
// direction; a 归零差, or the zero direction's own 2C the one off, the round;
// more than a third of a round's directions, the round; more than a third of
// the rounds observed, the station (all the rounds the grade asks); too few
// rounds, the rounds lacking.
struct StationPlan {
  std::string station;
  // "重测第 3 测回的方向 QL04（联测零方向 中心点）", "重测第 2 测回",
  // "重测该测站（全部 6 个测回）", "补测 4 个测回".
  std::vector<std::string> items;
};

// The plans of the stations with an exceeded check in `result` (the failures
// of one grade), in the reduction's order. None where the grade does not
// allow the instrument: the whole book is then observed again (PlanLines).
std::vector<StationPlan> PlanOf(const Reduction& reduction, const GradeResult& result);

// "测站 QL03 的重测：重测第 3 测回的方向 QL04（联测零方向 中心点）；重测第 5 测回".
std::string PlanText(const StationPlan& plan);

// The instrument `grade` asks where it does not allow `instrument` (the least
// precise one it allows); none where it allows it.
std::optional<int> InstrumentAsked(Grade grade, int instrument);

// The plan as the terminal, the message and the report say it, one line
// each: where the grade does not allow the instrument, the one line
// "全部测站的重测：用 1″级仪器，每站 12 个测回"; else a line per station with a plan.
std::vector<std::string> PlanLines(const Reduction& reduction, const GradeResult& result);

// ---------------------------------------------------------------------------
// The book as replies

// The book's values by reply name: N, the starting data it holds, the point
// names D1 … in the order the starting case asks them, A1 B1 C1 ….
struct BookValues {
  std::unordered_map<std::string, std::string> values;  // N and the starting data, by name
  std::vector<std::string> names;                       // D1, D2, …
  // The points by what they are (the outer points Q0 = A … Q(N-1), then the
  // centre), and `names` as their order: names[k] is points[order[k]].
  std::vector<std::string> points;
  std::vector<std::size_t> order;
  std::vector<std::array<std::string, 3>> angles;       // A_i, B_i, C_i of triangle i (from 1)
  std::vector<std::string> missing;  // starting data the book does not give, in asking order
  // The value of a name (N, Xa …, D3, B7); nothing where the book has none.
  const std::string* Find(std::string_view name) const;
  // The value of a name set, as the replies table sets it: a name the book
  // lacked is given (and no longer missing); a name beyond the book's
  // triangles or points, or one it does not know, changes nothing.
  void Set(std::string_view name, std::string value);
  // Puts the point names in the order the starting case asks them, the case
  // read from these coordinates as the computation reads them: from B = Q1
  // when B is known (Q2 … the centre, A), from A when C is (Q1 … the centre),
  // else Q1 … the centre, A. A name set before keeps its point.
  void OrderNames(std::string_view xb, std::string_view yb, std::string_view xc, std::string_view yc);
};
// The starting case decides the names' order; one the book cannot decide
// (B or C missing) is taken as the case the given values point to.
BookValues ValuesOf(const Reduction& reduction);

// What the reading took upon itself, one sentence each, as the terminal,
// the message and the report say them alike: the point taken as A where the
// book names no 起算点, the points left out of the network. No warnings.
std::vector<std::string> ReadingNotes(const Reduction& reduction);

// The message that says what a book holds, every exceeded check and the
// re-observation plan (PlanLines), in the terminal's words.
std::string BookSummary(const Reduction& reduction, const BookChecks& checks, std::string_view shown_name);

}  // namespace quorvel::fieldbook

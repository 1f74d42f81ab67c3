// The station checks of the direction method against the grade and the
// instrument.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/numbers.h"
#include "fieldbook/fieldbook.h"
#include "fieldbook/reducer.h"
#include "standard/standard.h"

namespace quorvel::fieldbook {

namespace {

// A value over its limit by more than the arithmetic's noise.
bool Over(double value, double limit) { return std::fabs(value) > limit + 1e-6; }


// Takes the limits for the grade and instrument, then checks each round and each of its
// re-observations against the closure and 2C limits. It then checks each target's spread between
// rounds and the station's count of rounds. A limit that is absent skips its check. Re-observation
// failures carry `again` as 1 + their place, so round 3's second re-observation reports again 2.
GradeResult CheckGrade(const Reduction& reduction, Grade grade) {
  GradeResult result;
  result.grade = grade;
  const standard::StationLimits limits = standard::StationLimitsFor(grade, reduction.book.instrument);
  auto& failures = result.failures;
  // Without a rounds limit the grade does not allow the instrument. Only the one Instrument
  // failure is returned: no station, the instrument as its value, and limit 0. Told relies on it
  // being first.
  if (!limits.rounds) {
    failures.push_back({"", 0, Check::Instrument, "", "", static_cast<double>(reduction.book.instrument), 0});
    return result;
  }
  for (const ReducedStation& station : reduction.stations) {
    for (const ReducedRound& round : station.rounds) {
      // The zero direction names both closure failures. This assumes every round has at least one
      // row.
      const std::string& zero = round.rows.front().target;
      // Closures exist only for a round that returns to its zero direction; an open round is never
      // checked for 归零差.
      if (limits.closure && round.closed) {
        if (Over(round.closure_left, *limits.closure))
          failures.push_back({station.name, round.round, Check::HalfRoundClosure, zero, "盘左", round.closure_left, *limits.closure});
        if (Over(round.closure_right, *limits.closure))
          failures.push_back({station.name, round.round, Check::HalfRoundClosure, zero, "盘右", round.closure_right, *limits.closure});
      }
      if (limits.two_c && Over(round.two_c_range, *limits.two_c))
        failures.push_back({station.name, round.round, Check::TwoCRange, "", "", round.two_c_range, *limits.two_c});
      // The round's re-observations, each by the same limits.
      for (std::size_t a = 0; a < round.again.size(); ++a) {
        const ReducedRound& redo = round.again[a];
        if (limits.closure && redo.closed) {
          if (Over(redo.closure_left, *limits.closure))
            failures.push_back({station.name, round.round, Check::HalfRoundClosure, zero, "盘左", redo.closure_left, *limits.closure, a + 1});
          if (Over(redo.closure_right, *limits.closure))
            failures.push_back({station.name, round.round, Check::HalfRoundClosure, zero, "盘右", redo.closure_right, *limits.closure, a + 1});
        }
        if (limits.two_c && Over(redo.two_c_range, *limits.two_c))
          failures.push_back({station.name, round.round, Check::TwoCRange, "", "", redo.two_c_range, *limits.two_c, a + 1});
      }
    }
    if (limits.spread) {
      for (std::size_t t = 0; t < station.targets.size(); ++t) {
        if (Over(station.spreads[t], *limits.spread))
          failures.push_back({station.name, 0, Check::RoundSpread, station.targets[t], "", station.spreads[t], *limits.spread});
      }
    }
    // The count compared is of rounds only; re-observations add nothing to it.
    if (static_cast<int>(station.rounds.size()) < *limits.rounds)
      failures.push_back({station.name, 0, Check::Rounds, "", "", static_cast<double>(station.rounds.size()),
                          static_cast<double>(*limits.rounds)});
  }
  return result;
}

}  // namespace

const GradeResult& BookChecks::Told() const {
  // With a grade, `grades` holds that grade's result alone.
  if (grade) return grades.front();
  // The loosest grade that allows the instrument: every instrument has one.
  for (auto it = grades.rbegin(); it != grades.rend(); ++it) {
    if (it->failures.empty() || it->failures.front().check != Check::Instrument) return *it;
  }
  // Reached only if every grade refuses the instrument.
  return grades.back();
}

BookChecks CheckBook(const Reduction& reduction, std::optional<Grade> grade) {
  BookChecks checks;
  // A grade chosen by the caller overrides the book's own 等级.
  checks.grade = grade ? grade : reduction.book.grade;
  if (checks.grade) {
    checks.grades.push_back(CheckGrade(reduction, *checks.grade));
    if (checks.grades.front().passed()) checks.highest = checks.grade;
    return checks;
  }
  // In kGrades order, so `highest` becomes the first grade that passes. The results are kept
  // whether they pass or fail, for Told.
  for (const Grade g : kGrades) {
    checks.grades.push_back(CheckGrade(reduction, g));
    if (!checks.highest && checks.grades.back().passed()) checks.highest = g;
  }
  return checks;
}

namespace {

// The median of values (sorted in place).
double Median(std::vector<double>& values) {
  // Sorts in place; for [9, 1, 4, 3] the middle pair 3 and 4 gives 3.5. `values` must not be
  // empty.
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The places among `values` lying farthest from their median; all those
// within the arithmetic's noise of the farthest.
std::vector<std::size_t> Outliers(const std::vector<double>& values) {
  // Works on a sorted copy so the indices returned still refer to `values`. For {2, 4, 11} the
  // median is 4 and the farthest distance 7, so only place 2 is returned. For two values {1, 5}
  // both are 2 from the median 3, so both are returned.
  std::vector<double> sorted = values;
  const double median = Median(sorted);
  double farthest = 0;
  for (const double v : values) farthest = std::max(farthest, std::fabs(v - median));
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (std::fabs(values[k] - median) >= farthest - 1e-6) out.push_back(k);
  }
  return out;
}

// Returns rounds.size() when no round has that number; callers test for it.
std::size_t RoundIndex(const ReducedStation& station, int round) {
  for (std::size_t r = 0; r < station.rounds.size(); ++r) {
    if (station.rounds[r].round == round) return r;
  }
  return station.rounds.size();
}

// Returns targets.size() when the target is not among them.
std::size_t TargetIndex(const ReducedStation& station, const std::string& target) {
  return static_cast<std::size_t>(std::find(station.targets.begin(), station.targets.end(), target) -
                                  station.targets.begin());
}

}  // namespace

// Maps each failure back to the rows it blames. Failures of a station name not in the reduction,
// such as the instrument's, produce nothing.
std::vector<OffValue> OffValues(const Reduction& reduction, const GradeResult& result) {
  std::unordered_map<std::string, std::size_t> station_at;
  for (std::size_t s = 0; s < reduction.stations.size(); ++s) station_at.emplace(reduction.stations[s].name, s);
  std::vector<OffValue> out;
  for (const CheckFailure& f : result.failures) {
    const auto found = station_at.find(f.station);
    if (found == station_at.end()) continue;  // the instrument: no station's
    const std::size_t s = found->second;
    const ReducedStation& station = reduction.stations[s];
    switch (f.check) {
      case Check::HalfRoundClosure: {
        const std::size_t r = RoundIndex(station, f.round);
        // `f.again` counts from 1, so a value equal to again.size() is the last re-observation and
        // still valid.
        if (r == station.rounds.size() || f.again > station.rounds[r].again.size()) break;
        const ReducedRound& round = f.again == 0 ? station.rounds[r] : station.rounds[r].again[f.again - 1];
        // A closure failure blames the closing pointing, the last row.
        if (round.closed) out.push_back({s, r, round.rows.size() - 1, f.check, f.face, f.again});
        break;
      }
      case Check::TwoCRange: {
        const std::size_t r = RoundIndex(station, f.round);
        if (r == station.rounds.size() || f.again > station.rounds[r].again.size()) break;
        const ReducedRound& round = f.again == 0 ? station.rounds[r] : station.rounds[r].again[f.again - 1];
        // Of the rows in use (a replaced one no longer counts).
        std::vector<double> two_c;
        std::vector<std::size_t> at;
        for (std::size_t k = 0; k < round.rows.size(); ++k) {
          // The closing row repeats the zero direction and a replaced row no longer counts. `at`
          // maps each kept 2C back to its place in `rows`.
          if (round.rows[k].closing || round.rows[k].replaced) continue;
          two_c.push_back(round.rows[k].two_c);
          at.push_back(k);
        }
        if (two_c.empty()) break;
        for (const std::size_t k : Outliers(two_c)) out.push_back({s, r, at[k], f.check, "", f.again});
        break;
      }
      case Check::RoundSpread: {
        const std::size_t t = TargetIndex(station, f.direction);
        if (t == station.targets.size()) break;
        // About the first round's value, as the spread is taken; a round's
        // value where a re-observation replaced it is the re-observation's.
        const auto value = [t](const ReducedRound& round) { return round.Row(round.InUse(t)).reduced; };
        // Each round's value becomes its difference from the first round's value, passed through
        // Signed, so the rounds are compared by their offsets.
        const double base = value(station.rounds.front());
        std::vector<double> values;
        for (const ReducedRound& round : station.rounds) values.push_back(Signed(value(round) - base));
        for (const std::size_t r : Outliers(values)) {
          // The row reported is the one in use. When a re-observation replaced the direction, that
          // re-observation's row and its `again` are reported.
          const ReducedRound::At at = station.rounds[r].InUse(t);
          out.push_back({s, r, at.row, f.check, "", at.again});
        }
        break;
      }
      case Check::Rounds:
      case Check::Instrument:
        break;
    }
  }
  // This is the order StationsCsv groups by: station and round first, then (again, row) within a
  // round.
  std::sort(out.begin(), out.end(), [](const OffValue& a, const OffValue& b) {
    return std::tie(a.station, a.round, a.again, a.row) < std::tie(b.station, b.round, b.again, b.row);
  });
  return out;
}

std::string FailureText(const CheckFailure& f, Grade grade, int instrument) {
  const std::string grade_name(NameOf(grade));
  // For example "四等 2″级仪器", quoted in every message.
  const std::string against = grade_name + " " + std::to_string(instrument) + "″级仪器";
  const std::string limit = SecondsText(f.limit, 0);
  // A re-observation's failure carries the same round number and is told apart only by this
  // wording.
  const std::string of_round = f.again > 0 ? " 测回重测 " : " 测回 ";
  switch (f.check) {
    case Check::HalfRoundClosure:
      return "测站 " + f.station + " 第 " + std::to_string(f.round) + of_round + "半测回归零差 " + SecondsText(f.value, 1) +
             " 超限（" + against + " 限差 " + limit + "）";
    case Check::TwoCRange:
      return "测站 " + f.station + " 第 " + std::to_string(f.round) + of_round + "2C 互差 " + SecondsText(f.value, 1) +
             " 超限（" + against + " 限差 " + limit + "）";
    case Check::RoundSpread:
      return "测站 " + f.station + " 方向 " + f.direction + " 各测回较差 " + SecondsText(f.value, 1) + " 超限（" +
             against + " 限差 " + limit + "）";
    case Check::Rounds:
      // The value and the limit are counts of rounds.
      return "测站 " + f.station + " 只有 " + FormatPattern(f.value, 0) + " 个测回，少于规定（" + against + " 应测 " +
             FormatPattern(f.limit, 0) + " 个测回）";
    case Check::Instrument: {
      // Cites the code and network table of the standard's edition in force.
      const standard::Edition& edition = standard::InForce();
      return grade_name + " 不能用 " + std::to_string(instrument) + "″级仪器观测（" + std::string(edition.code) + " " +
             standard::TableName(edition.network_table) + "）";
    }
  }
  // Reached only if `f.check` holds a value none of the cases name.
  return {};
}

}  // namespace quorvel::fieldbook

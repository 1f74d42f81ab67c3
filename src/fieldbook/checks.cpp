// The station checks of the direction method against the grade and the
// instrument.
#include <cmath>

#include "core/numbers.h"
#include "fieldbook/fieldbook.h"
#include "standard/standard.h"

namespace quorvel::fieldbook {

namespace {

// A value over its limit by more than the arithmetic's noise.
bool Over(double value, double limit) { return std::fabs(value) > limit + 1e-6; }


GradeResult CheckGrade(const Reduction& reduction, Grade grade) {
  GradeResult result;
  result.grade = grade;
  const standard::StationLimits limits = standard::StationLimitsFor(grade, reduction.book.instrument);
  auto& failures = result.failures;
  if (!limits.rounds) {
    failures.push_back({"", 0, Check::Instrument, "", "", static_cast<double>(reduction.book.instrument), 0});
    return result;
  }
  for (const ReducedStation& station : reduction.stations) {
    for (const ReducedRound& round : station.rounds) {
      const std::string& zero = round.rows.front().target;
      if (limits.closure && round.closed) {
        if (Over(round.closure_left, *limits.closure))
          failures.push_back({station.name, round.round, Check::HalfRoundClosure, zero, "盘左", round.closure_left, *limits.closure});
        if (Over(round.closure_right, *limits.closure))
          failures.push_back({station.name, round.round, Check::HalfRoundClosure, zero, "盘右", round.closure_right, *limits.closure});
      }
      if (limits.two_c && Over(round.two_c_range, *limits.two_c))
        failures.push_back({station.name, round.round, Check::TwoCRange, "", "", round.two_c_range, *limits.two_c});
    }
    if (limits.spread) {
      for (std::size_t t = 0; t < station.targets.size(); ++t) {
        if (Over(station.spreads[t], *limits.spread))
          failures.push_back({station.name, 0, Check::RoundSpread, station.targets[t], "", station.spreads[t], *limits.spread});
      }
    }
    if (static_cast<int>(station.rounds.size()) < *limits.rounds)
      failures.push_back({station.name, 0, Check::Rounds, "", "", static_cast<double>(station.rounds.size()),
                          static_cast<double>(*limits.rounds)});
  }
  return result;
}

}  // namespace

const GradeResult& BookChecks::Told() const {
  if (grade) return grades.front();
  // The loosest grade that allows the instrument: every instrument has one.
  for (auto it = grades.rbegin(); it != grades.rend(); ++it) {
    if (it->failures.empty() || it->failures.front().check != Check::Instrument) return *it;
  }
  return grades.back();
}

BookChecks CheckBook(const Reduction& reduction, std::optional<Grade> grade) {
  BookChecks checks;
  checks.grade = reduction.book.grade ? reduction.book.grade : grade;
  if (checks.grade) {
    checks.grades.push_back(CheckGrade(reduction, *checks.grade));
    if (checks.grades.front().passed()) checks.highest = checks.grade;
    return checks;
  }
  for (const Grade g : kGrades) {
    checks.grades.push_back(CheckGrade(reduction, g));
    if (!checks.highest && checks.grades.back().passed()) checks.highest = g;
  }
  return checks;
}

std::string FailureText(const CheckFailure& f, Grade grade, int instrument) {
  const std::string grade_name(NameOf(grade));
  const std::string against = grade_name + " " + std::to_string(instrument) + "″级仪器";
  const std::string limit = SecondsText(f.limit, 0);
  switch (f.check) {
    case Check::HalfRoundClosure:
      return "测站 " + f.station + " 第 " + std::to_string(f.round) + " 测回 半测回归零差 " + SecondsText(f.value, 1) +
             " 超限（" + against + " 限差 " + limit + "），应重测该测回";
    case Check::TwoCRange:
      return "测站 " + f.station + " 第 " + std::to_string(f.round) + " 测回 2C 互差 " + SecondsText(f.value, 1) +
             " 超限（" + against + " 限差 " + limit + "），应重测该测回";
    case Check::RoundSpread:
      return "测站 " + f.station + " 方向 " + f.direction + " 各测回较差 " + SecondsText(f.value, 1) + " 超限（" +
             against + " 限差 " + limit + "），应重测该方向超限的测回";
    case Check::Rounds:
      // The value and the limit are counts of rounds.
      return "测站 " + f.station + " 只有 " + FormatPattern(f.value, 0) + " 个测回，少于规定（" + against + " 应测 " +
             FormatPattern(f.limit, 0) + " 个测回），应补测";
    case Check::Instrument: {
      const standard::Edition& edition = standard::InForce();
      return grade_name + " 不能用 " + std::to_string(instrument) + "″级仪器观测（" + std::string(edition.code) + " " +
             standard::TableName(edition.network_table) + "）";
    }
  }
  return {};
}

}  // namespace quorvel::fieldbook

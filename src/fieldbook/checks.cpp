// The station checks of the direction method against the grade and the
// instrument.
#include <cmath>
#include <cstdio>

#include "fieldbook/fieldbook.h"

namespace quorvel::fieldbook {

namespace {

// A value over its limit by more than the arithmetic's noise.
bool Over(double value, double limit) { return std::fabs(value) > limit + 1e-6; }

std::string Seconds(double v, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string out(text);
  if (out == "-0.0" || out == "-0") out.erase(0, 1);
  return out;
}

}  // namespace

StationLimits LimitsFor(int grade, int instrument) {
  // GB 50026-2007《工程测量规范》表 3.3.8 水平角方向观测法的技术要求:
  //   四等及以上, 1″: 半测回归零差 6″, 一测回内 2C 互差 9″, 同一方向值各测回较差 6″
  //   四等及以上, 2″: 8″, 13″, 9″
  //   一级及以下, 2″: 12″, 18″, 12″
  //   一级及以下, 6″: 18″, 2C 互差不作要求, 24″
  // 表 3.4.1 三角形网测量的主要技术要求, 测回数:
  //   二等 1″ 12; 三等 1″ 6, 2″ 9; 四等 1″ 4, 2″ 6; 一级 2″ 2, 6″ 4; 二级 2″ 1, 6″ 2.
  // Below 四等 a 1″ instrument is held to what the table asks of a 2″ one.
  static constexpr int kRounds[5][3] = {
      // 1″, 2″, 6″; 0: the grade does not allow the instrument
      {12, 0, 0}, {6, 9, 0}, {4, 6, 0}, {2, 2, 4}, {1, 1, 2}};
  const bool high = grade <= 2;
  const int column = instrument == 1 ? 0 : instrument == 2 ? 1 : 2;
  StationLimits limits;
  if (kRounds[grade][column] > 0) limits.rounds = kRounds[grade][column];
  if (high) {
    if (instrument == 1) limits.closure = 6, limits.two_c = 9, limits.spread = 6;
    if (instrument == 2) limits.closure = 8, limits.two_c = 13, limits.spread = 9;
  } else {
    if (instrument <= 2) limits.closure = 12, limits.two_c = 18, limits.spread = 12;
    if (instrument == 6) limits.closure = 18, limits.spread = 24;
  }
  return limits;
}

namespace {

GradeResult CheckGrade(const Reduction& reduction, int grade) {
  GradeResult result;
  result.grade = grade;
  const StationLimits limits = LimitsFor(grade, reduction.book.instrument);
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

BookChecks CheckBook(const Reduction& reduction, std::optional<int> grade) {
  BookChecks checks;
  checks.grade = reduction.book.grade ? reduction.book.grade : grade;
  if (checks.grade) {
    checks.grades.push_back(CheckGrade(reduction, *checks.grade));
    if (checks.grades.front().passed()) checks.highest = checks.grade;
    return checks;
  }
  for (int g = 0; g < static_cast<int>(kGradeNames.size()); ++g) {
    checks.grades.push_back(CheckGrade(reduction, g));
    if (!checks.highest && checks.grades.back().passed()) checks.highest = g;
  }
  return checks;
}

std::string FailureText(const CheckFailure& f, int grade, int instrument) {
  const std::string grade_name(kGradeNames[static_cast<std::size_t>(grade)]);
  const std::string against = grade_name + " " + std::to_string(instrument) + "″级仪器";
  const std::string limit = Seconds(f.limit, 0);
  switch (f.check) {
    case Check::HalfRoundClosure:
      return "测站 " + f.station + " 第 " + std::to_string(f.round) + " 测回 半测回归零差 " + Seconds(f.value, 1) +
             "″ 超限（" + against + " 限差 " + limit + "″），应重测该测回";
    case Check::TwoCRange:
      return "测站 " + f.station + " 第 " + std::to_string(f.round) + " 测回 2C 互差 " + Seconds(f.value, 1) +
             "″ 超限（" + against + " 限差 " + limit + "″），应重测该测回";
    case Check::RoundSpread:
      return "测站 " + f.station + " 方向 " + f.direction + " 各测回较差 " + Seconds(f.value, 1) + "″ 超限（" +
             against + " 限差 " + limit + "″），应重测该方向超限的测回";
    case Check::Rounds:
      return "测站 " + f.station + " 只有 " + Seconds(f.value, 0) + " 个测回，少于规定（" + against + " 应测 " +
             limit + " 个测回），应补测";
    case Check::Instrument:
      return grade_name + " 不能用 " + std::to_string(instrument) + "″级仪器观测（GB 50026-2007 表 3.4.1）";
  }
  return {};
}

}  // namespace quorvel::fieldbook

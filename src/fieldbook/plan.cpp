// The re-observation plan: what the exceeded station checks of one grade ask
// to observe again, per station, by the standard's rules and shares.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "fieldbook/fieldbook.h"
#include "standard/standard.h"

namespace quorvel::fieldbook {

namespace {

// What one round of a station asks.
struct RoundRedo {
  bool whole = false;
  std::set<std::size_t> rows;  // the directions (rows of the round) to observe again, with the zero direction
};

std::size_t DirectionCount(const ReducedRound& round) {
  return static_cast<std::size_t>(
      std::count_if(round.rows.begin(), round.rows.end(), [](const ReducedRow& row) { return !row.closing; }));
}

}  // namespace

std::optional<int> InstrumentAsked(Grade grade, int instrument) {
  if (standard::StationLimitsFor(grade, instrument).rounds) return std::nullopt;
  // The least precise instrument the grade allows: the tables' columns run
  // from the most precise.
  for (auto it = standard::kInstruments.rbegin(); it != standard::kInstruments.rend(); ++it) {
    if (*it < instrument && standard::StationLimitsFor(grade, *it).rounds) return *it;
  }
  for (auto it = standard::kInstruments.rbegin(); it != standard::kInstruments.rend(); ++it) {
    if (standard::StationLimitsFor(grade, *it).rounds) return *it;
  }
  return std::nullopt;
}

std::vector<StationPlan> PlanOf(const Reduction& reduction, const GradeResult& result) {
  std::vector<StationPlan> plans;
  const standard::StationLimits limits = standard::StationLimitsFor(result.grade, reduction.book.instrument);
  if (!limits.rounds) return plans;  // the instrument: the whole book, not a station's plan
  // The values off come by station; the rounds lacking, by name.
  const std::vector<OffValue> off = OffValues(reduction, result);
  std::unordered_map<std::string, int> lacking;
  for (const CheckFailure& f : result.failures) {
    if (f.check == Check::Rounds) lacking[f.station] = static_cast<int>(f.limit - f.value);
  }
  auto next = off.begin();
  for (std::size_t s = 0; s < reduction.stations.size(); ++s) {
    const ReducedStation& station = reduction.stations[s];
    std::vector<RoundRedo> rounds(station.rounds.size());
    bool any = false;
    for (; next != off.end() && next->station == s; ++next) {
      const OffValue& v = *next;
      any = true;
      const ReducedRound& round = station.rounds[v.round];
      // A value off in a re-observation is asked again in its round: the
      // round's row of the same target.
      const ReducedRound& holder = v.again == 0 ? round : round.again[v.again - 1];
      const ReducedRow& off_row = holder.rows[v.row];
      const bool zero_direction = v.row == 0 || off_row.closing;
      const std::optional<standard::Redo> redo = standard::RedoFor(v.check, zero_direction);
      if (!redo) continue;
      if (*redo == standard::Redo::DirectionWithZero) {
        std::size_t row = v.row;
        if (v.again > 0) {
          const auto same = std::find_if(round.rows.begin(), round.rows.end(), [&](const ReducedRow& r) {
            return !r.closing && r.target == off_row.target;
          });
          if (same == round.rows.end()) continue;
          row = static_cast<std::size_t>(same - round.rows.begin());
        }
        rounds[v.round].rows.insert(row);
      } else {
        rounds[v.round].whole = true;
      }
    }
    int short_by = 0;
    if (const auto found = lacking.find(station.name); found != lacking.end()) {
      any = true;
      short_by = found->second;
    }
    if (!any) continue;
    // More than the share of a round's directions: the round; more than the
    // share of the station's rounds: the station.
    int whole_rounds = 0;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
      RoundRedo& redo = rounds[r];
      if (!redo.whole && !redo.rows.empty() &&
          standard::Escalated(standard::Redo::DirectionWithZero, static_cast<int>(redo.rows.size()),
                              static_cast<int>(DirectionCount(station.rounds[r]))) == standard::Redo::Round)
        redo.whole = true;
      if (redo.whole) ++whole_rounds;
    }
    StationPlan plan;
    plan.station = station.name;
    const int observed = static_cast<int>(station.rounds.size());
    if (standard::Escalated(standard::Redo::Round, whole_rounds, observed) == standard::Redo::Station) {
      plan.items.push_back("重测该测站（全部 " + std::to_string(std::max(observed, *limits.rounds)) + " 个测回）");
      plans.push_back(std::move(plan));
      continue;
    }
    for (std::size_t r = 0; r < rounds.size(); ++r) {
      const ReducedRound& round = station.rounds[r];
      const std::string number = "第 " + std::to_string(round.round) + " 测回";
      if (rounds[r].whole) {
        plan.items.push_back("重测" + number);
      } else if (!rounds[r].rows.empty()) {
        std::string targets;
        for (const std::size_t row : rounds[r].rows) targets += (targets.empty() ? "" : "、") + round.rows[row].target;
        plan.items.push_back("重测" + number + "的方向 " + targets + "（联测零方向 " + round.rows.front().target + "）");
      }
    }
    if (short_by > 0) plan.items.push_back("补测 " + std::to_string(short_by) + " 个测回");
    if (!plan.items.empty()) plans.push_back(std::move(plan));
  }
  return plans;
}

std::string PlanText(const StationPlan& plan) {
  std::string text = "测站 " + plan.station + " 的重测：";
  for (std::size_t k = 0; k < plan.items.size(); ++k) text += (k > 0 ? "；" : "") + plan.items[k];
  return text;
}

std::vector<std::string> PlanLines(const Reduction& reduction, const GradeResult& result) {
  std::vector<std::string> lines;
  const int instrument = reduction.book.instrument;
  if (const std::optional<int> asked = InstrumentAsked(result.grade, instrument)) {
    const std::optional<int> rounds = standard::StationLimitsFor(result.grade, *asked).rounds;
    lines.push_back("全部测站的重测：用 " + std::to_string(*asked) + "″级仪器，每站 " + std::to_string(rounds.value_or(0)) +
                    " 个测回");
    return lines;
  }
  for (const StationPlan& plan : PlanOf(reduction, result)) lines.push_back(PlanText(plan));
  return lines;
}

}  // namespace quorvel::fieldbook

// The station reduction of the direction method, and the central polygon the
// reduced directions describe.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fieldbook/fieldbook.h"
#include "fieldbook/reducer.h"
#include "fieldbook/text.h"

namespace quorvel::fieldbook {

namespace {

// The mean of two readings of about one direction, across 0° as well.
double MeanOf(double a, double b) { return Wrap(a + Signed(b - a) / 2); }

std::string Quoted(std::string_view name) { return "“" + Shown(name, 40) + "”"; }


}  // namespace

ReducedRound::At ReducedRound::InUse(std::size_t t) const {
  if (!rows[t].replaced) return {0, t};
  // The last re-observation that holds the target: those after it replace it.
  for (std::size_t a = again.size(); a > 0; --a) {
    const std::vector<ReducedRow>& redo = again[a - 1].rows;
    for (std::size_t k = 0; k < redo.size(); ++k)
      if (!redo[k].closing && redo[k].target == rows[t].target) return {a, k};
  }
  return {0, t};
}

double ReducedStation::Direction(std::string_view target) const {
  for (std::size_t k = 0; k < targets.size(); ++k)
    if (targets[k] == target) return directions[k];
  return 0;
}

Reducer::Reducer(std::string_view file_name, std::size_t stations)
    : shown_(Shown(file_name)), station_at_(stations) {
  out_.stations.reserve(stations);
}

std::string Reducer::Refused(int line, std::string_view what) const { return Refusal(shown_, line, what); }

namespace {

// A row's place in the round and its two readings: 2C = L - (R ± 180°), the
// mean reading (L + (R ± 180°)) / 2. The target is the caller's to set.
void SetReadings(ReducedRow& row, const Observation& o, bool closing) {
  row.left = o.left;
  row.right = o.right;
  row.line = o.line;
  row.closing = closing;
  const double r = Wrap(o.right - kHalf);
  row.two_c = Signed(o.left - r);
  row.mean = MeanOf(o.left, r);
}

// The checks' values of the rows in use, once rows are replaced: the
// half-round closures (none once the closing row is) and the range of the
// 2C of the directions.
void CheckValues(ReducedRound& round) {
  round.closure_left = round.closure_right = 0;
  if (round.closed && !round.rows.back().replaced) {
    const ReducedRow& opening = round.rows.front();
    const ReducedRow& closing = round.rows.back();
    round.closure_left = Signed(closing.left - opening.left);
    round.closure_right = Signed(closing.right - opening.right);
  }
  double low = 0, high = 0;
  bool any = false;
  for (const ReducedRow& row : round.rows) {
    if (row.closing || row.replaced) continue;
    low = any ? std::min(low, row.two_c) : row.two_c;
    high = any ? std::max(high, row.two_c) : row.two_c;
    any = true;
  }
  round.two_c_range = high - low;
}

// The zero direction (the opening row's mean, or with the closing row the
// mean of both), every row reduced to the zero, and the checks' values.
// A round just read has no row replaced: its checks' values are taken in the
// same pass.
void ReduceToZero(ReducedRound& round) {
  const ReducedRow& opening = round.rows.front();
  round.zero = opening.mean;
  round.closure_left = round.closure_right = 0;
  if (round.closed) {
    const ReducedRow& closing = round.rows.back();
    round.zero = MeanOf(opening.mean, closing.mean);
    round.closure_left = Signed(closing.left - opening.left);
    round.closure_right = Signed(closing.right - opening.right);
  }
  double low = 0, high = 0;
  bool any = false;
  for (ReducedRow& row : round.rows) {
    row.reduced = row.closing ? 0 : Wrap(row.mean - round.zero);
    if (row.closing) continue;
    low = any ? std::min(low, row.two_c) : row.two_c;
    high = any ? std::max(high, row.two_c) : row.two_c;
    any = true;
  }
  round.rows.front().reduced = 0;
  round.two_c_range = high - low;
}

// Marks the rows of `round` whose targets `redo` re-observes as replaced, the
// zero direction and the closing row too once every other direction is; the
// checks' values follow. `holds` says whether a target is among redo's.
template <class Holds>
void Replace(ReducedRound& round, const Holds& holds) {
  bool any = false, all = true;
  for (std::size_t k = 1; k < round.rows.size(); ++k) {
    ReducedRow& row = round.rows[k];
    if (row.closing) continue;
    if (!row.replaced && holds(row.target)) {
      row.replaced = true;
      any = true;
    }
    all = all && row.replaced;
  }
  if (!any) return;
  if (all)
    for (ReducedRow& row : round.rows) row.replaced = true;
  CheckValues(round);
}

// The mean of the rounds and the spread of each direction over them, taken
// about the first round's value so that a direction near 0° is not torn.
void MeanOfRounds(ReducedStation& station) {
  station.directions.assign(station.targets.size(), 0);
  station.spreads.assign(station.targets.size(), 0);
  for (std::size_t t = 0; t < station.targets.size(); ++t) {
    // The rounds' values in use: a re-observation's where it replaced the row.
    const auto value = [t](const ReducedRound& round) {
      return round.again.empty() ? round.rows[t].reduced : round.Row(round.InUse(t)).reduced;
    };
    const double base = value(station.rounds.front());
    double sum = 0, low = 0, high = 0;
    for (const ReducedRound& round : station.rounds) {
      const double d = Signed(value(round) - base);
      sum += d;
      low = std::min(low, d);
      high = std::max(high, d);
    }
    station.directions[t] = Wrap(base + sum / static_cast<double>(station.rounds.size()));
    station.spreads[t] = high - low;
  }
}

std::string RoundNamed(const Observation& first) {
  return "测站" + Quoted(first.station) + "第 " + std::to_string(first.round) + " 测回";
}

// The targets a round points, as a message names them: the first few, and
// how many there are where there are more.
std::string TargetList(const std::vector<std::string>& targets) {
  constexpr std::size_t kNamed = 6;
  std::string out;
  for (std::size_t k = 0; k < targets.size() && k < kNamed; ++k) out += (k > 0 ? "、" : "") + Quoted(targets[k]);
  if (targets.size() > kNamed) out += " 等 " + std::to_string(targets.size()) + " 个";
  return out;
}

// Where and why a round's targets are not those of its station's first
// round: a target that round has not (at its row), else one it has that this
// round lacks, else their order (at the round's first row).
std::pair<int, std::string> TargetsDiffer(const ReducedStation& station, const ReducedRound& round,
                                          const std::string& named) {
  const std::string first = "第 " + std::to_string(station.rounds.front().round) + " 测回";
  const std::string has = "（" + first + "照准" + TargetList(station.targets) + "）";
  const std::set<std::string_view> in_first(station.targets.begin(), station.targets.end());
  std::set<std::string_view> in_this;
  for (const ReducedRow& row : round.rows) {
    if (row.closing) continue;
    if (!in_first.contains(row.target))
      return {row.line, named + "的目标" + Quoted(row.target) + "不在" + first + "中" + has};
    in_this.insert(row.target);
  }
  const int line = round.rows.front().line;
  for (const std::string& target : station.targets)
    if (!in_this.contains(target)) return {line, named + "没有照准" + Quoted(target) + has};
  return {line, named + "的目标或其顺序与第一个测回不同"};
}

}  // namespace

ReducedStation& Reducer::StationOf(const Observation& first) {
  // A station's rounds usually follow one another: its place is known then.
  if (out_.stations.empty() || out_.stations[last_].name != first.station) {
    const std::size_t rounds_before = out_.stations.empty() ? 0 : out_.stations[last_].rounds.size();
    const auto [at, fresh] = station_at_.FindOrAdd(first.station, out_.stations.size());
    if (fresh) {
      out_.stations.push_back({first.station, {}, {}, {}, {}});
      // Stations are usually observed in as many rounds as the one before.
      out_.stations.back().rounds.reserve(rounds_before);
    }
    last_ = at;
  }
  return out_.stations[last_];
}

std::optional<std::string> Reducer::RoundShape(const ReducedStation& station, const Observation* rows, std::size_t count,
                                               bool closed) const {
  const Observation& first = rows[0];
  for (const ReducedRound& earlier : station.rounds)
    if (earlier.round == first.round) return Refused(first.line, RoundNamed(first) + "重复出现");
  const std::size_t directions = count - (closed ? 1 : 0);
  if (directions < 2) return Refused(first.line, RoundNamed(first) + "只有一个方向");
  if (directions > 3 && !closed)
    return Refused(rows[count - 1].line, "测站" + Quoted(first.station) + "有 " + std::to_string(directions) +
                                             " 个方向，第 " + std::to_string(first.round) +
                                             " 测回没有归零（最后应再照准" + Quoted(first.target) + "）");
  return {};
}

std::optional<std::string> Reducer::TakeRows(ReducedRound& round, Observation* rows, std::size_t count) {
  targets_.clear();
  const bool large = count > 16;
  if (large) in_round_.Reset(count);
  targets_.reserve(count);
  round.rows.reserve(count);  // reserved: the names in `targets_` stay where they are
  for (std::size_t k = 0; k < count; ++k) {
    Observation& o = rows[k];
    ReducedRow& row = round.rows.emplace_back();  // reserved: never moved; a refused round is dropped whole
    SetReadings(row, o, round.closed && k == count - 1);
    if (std::fabs(row.two_c) > 3600) return Refused(o.line, "盘右读数与盘左读数 ± 180° 相差超过 1°");
    if (!row.closing) {
      // A few targets are compared; many are hashed.
      const std::string_view target = o.target;
      const bool twice = large ? in_round_.Find(target).has_value()
                               : std::find(targets_.begin(), targets_.end(), target) != targets_.end();
      if (twice) return Refused(o.line, "目标" + Quoted(o.target) + "在同一测回中重复");
    }
    row.target = std::move(o.target);  // the rows keep the names from here on
    if (!o.note.empty()) round.notes.emplace_back(k, std::move(o.note));
    if (!row.closing) {
      targets_.push_back(row.target);
      if (large) in_round_.FindOrAdd(targets_.back(), 0);
    }
  }
  return {};
}

std::optional<std::string> Reducer::Again(Observation* rows, std::size_t count) {
  const Observation& first = rows[0];
  const std::string redo_of = RoundNamed(first) + "的重测";
  // The round re-observed: already read, at its station.
  ReducedStation* at = nullptr;
  ReducedRound* round = nullptr;
  if (const auto s = station_at_.Find(first.station)) {
    at = &out_.stations[*s];
    for (ReducedRound& r : at->rounds)
      if (r.round == first.round) round = &r;
  }
  if (!round)
    return Refused(first.line, "备注为“重测”，而此前没有" + RoundNamed(first) + "：重测的应是已观测的测回");
  const ReducedStation& station = *at;
  const std::string& zero = round->rows.front().target;
  if (first.target != zero)
    return Refused(first.line, redo_of + "应从零方向" + Quoted(zero) + "开始，不是" + Quoted(first.target));
  ReducedRound redo;
  redo.round = first.round;
  redo.closed = count > 1 && rows[count - 1].target == first.target;
  const std::size_t directions = count - (redo.closed ? 1 : 0);
  if (directions < 2) return Refused(first.line, redo_of + "只有零方向，没有重测的方向");
  if (auto error = TakeRows(redo, rows, count)) return error;
  // Every target one the round has: a station of many targets hashed.
  NameTable<std::string_view> round_has(station.targets.size() > 16 ? station.targets.size() : 0);
  if (station.targets.size() > 16)
    for (const std::string& target : station.targets) round_has.FindOrAdd(target, 0);
  std::size_t held = 0;
  for (const ReducedRow& row : redo.rows) {
    if (row.closing) continue;
    ++held;
    const bool has = station.targets.size() > 16
                         ? round_has.Find(row.target).has_value()
                         : std::find(station.targets.begin(), station.targets.end(), row.target) != station.targets.end();
    if (!has) return Refused(row.line, "目标" + Quoted(row.target) + "不在" + RoundNamed(first) + "中，无从重测");
  }
  if (held == station.targets.size() && held > 3 && !redo.closed)
    return Refused(redo.rows.back().line, redo_of + "重测了全部 " + std::to_string(held) + " 个方向，没有归零（最后应再照准" +
                                              Quoted(zero) + "）");
  for (ReducedRow& row : redo.rows) row.again = true;
  ReduceToZero(redo);
  // Its directions replace those of the same targets, in the round and in
  // the re-observations before it.
  const bool large = count > 16;
  const auto holds = [&](const std::string& target) {
    return large ? in_round_.Find(target).has_value()
                 : std::find(targets_.begin(), targets_.end(), target) != targets_.end();
  };
  Replace(*round, holds);
  for (ReducedRound& earlier : round->again) Replace(earlier, holds);
  round->again.push_back(std::move(redo));
  return {};
}

std::optional<std::string> Reducer::Round(Observation* rows, std::size_t count) {
  const Observation& first = rows[0];
  if (first.again != 0) return Again(rows, count);
  ReducedStation& station = StationOf(first);
  ReducedRound round;
  round.round = first.round;
  round.closed = count > 1 && rows[count - 1].target == first.target;
  if (auto error = RoundShape(station, rows, count, round.closed)) return error;
  if (auto error = TakeRows(round, rows, count)) return error;
  if (station.targets.empty()) {
    station.targets.assign(targets_.begin(), targets_.end());
  } else if (!std::equal(targets_.begin(), targets_.end(), station.targets.begin(), station.targets.end())) {
    const auto [line, what] = TargetsDiffer(station, round, RoundNamed(first));
    return Refused(line, what);
  }
  ReduceToZero(round);
  station.rounds.push_back(std::move(round));
  return {};
}

std::optional<std::size_t> Reducer::Central() const {
  // The central station sees every other station.
  const auto& stations = out_.stations;
  for (std::size_t s = 0; s < stations.size(); ++s) {
    const auto& seen_from = stations[s].targets;
    if (seen_from.size() + 1 < stations.size()) continue;
    // A round's targets are distinct: every other station is seen when as
    // many of them are stations other than this one.
    std::size_t seen = 0;
    for (const std::string& target : seen_from) {
      const auto at = station_at_.Find(target);
      seen += at && *at != s ? 1 : 0;
    }
    if (seen + 1 == stations.size()) return s;
  }
  return std::nullopt;
}

std::optional<std::string> Reducer::CentreMissing() const {
  // The centre is what every outer station observes: a station every other
  // one observes is the centre, and the stations it does not observe are
  // outer points it missed. Of two such (a polygon of three), the one that
  // observes more.
  const auto& stations = out_.stations;
  std::vector<std::size_t> seen_by(stations.size(), 0);
  std::vector<std::size_t> sees(stations.size(), 0);
  for (std::size_t s = 0; s < stations.size(); ++s) {
    for (const std::string& target : stations[s].targets) {
      const auto at = station_at_.Find(target);
      if (!at || *at == s) continue;
      ++seen_by[*at];
      ++sees[s];
    }
  }
  std::optional<std::size_t> centre;
  for (std::size_t s = 0; s < stations.size(); ++s)
    if (seen_by[s] + 1 == stations.size() && (!centre || sees[s] > sees[*centre])) centre = s;
  if (!centre || stations.size() < 3) return std::nullopt;
  const ReducedStation& o = stations[*centre];
  const std::set<std::string_view> observed(o.targets.begin(), o.targets.end());
  for (std::size_t s = 0; s < stations.size(); ++s) {
    if (s == *centre || observed.contains(stations[s].name)) continue;
    return Refused(o.rounds.front().rows.front().line, "中心点" + Quoted(o.name) + "没有照准外围点" +
                                                           Quoted(stations[s].name) + "（" + Quoted(stations[s].name) +
                                                           "设了站并照准了中心点）");
  }
  return std::nullopt;
}

int Reducer::FirstLineAsTarget(std::string_view name) const {
  int first = 0;
  for (const ReducedStation& station : out_.stations)
    for (const ReducedRound& round : station.rounds)
      for (const ReducedRow& row : round.rows)
        if (row.target == name && row.line > 0 && (first == 0 || row.line < first)) first = row.line;
  return first;
}

std::optional<std::string> Reducer::Network(std::string_view start_name) {
  const std::optional<std::size_t> central = Central();
  if (!central) {
    if (auto missed = CentreMissing()) return std::move(*missed);
    return Refused(0, "没有一个测站照准了其余所有测站，找不到中心点");
  }
  const ReducedStation& o = out_.stations[*central];
  // O's targets that are stations are the outer points; the others (a
  // distant point the zero direction is set on) lie outside the network,
  // unless the polygon cannot close without them.
  std::vector<std::size_t> in_network;  // indices into o.targets
  std::vector<std::size_t> target_station(o.targets.size());
  std::optional<std::size_t> not_set_up;  // the first of O's targets that is no station
  for (std::size_t k = 0; k < o.targets.size(); ++k) {
    if (const auto at = station_at_.Find(o.targets[k])) {
      target_station[k] = *at;
      in_network.push_back(k);
    } else if (!not_set_up) {
      not_set_up = k;
    }
  }
  // An outer point without its station: said at the first row that observes it.
  const auto no_station = [&](std::size_t k) {
    return Refused(FirstLineAsTarget(o.targets[k]), "外围点" + Quoted(o.targets[k]) + "没有设站观测");
  };
  if (in_network.size() < 3) {
    if (not_set_up) return no_station(*not_set_up);
    return Refused(0, "中心点" + Quoted(o.name) + "只照准了 " + std::to_string(in_network.size()) +
                          " 个外围点，至少要 3 个");
  }
  const std::string start = start_name.empty() ? o.targets[in_network.front()] : std::string(start_name);
  const auto start_at = std::find_if(in_network.begin(), in_network.end(),
                                     [&](std::size_t k) { return o.targets[k] == start; });
  if (start_at == in_network.end())
    return Refused(0, "起算点" + Quoted(start) + "不是中心点" + Quoted(o.name) + "照准的外围点");

  // The outer points clockwise from A, as O sees them.
  BookNetwork& net = out_.network;
  net.central = *central;
  const double from_a = o.directions[*start_at];
  std::vector<std::pair<double, std::size_t>> clockwise;
  clockwise.reserve(in_network.size());
  for (std::size_t k : in_network) clockwise.emplace_back(Wrap(o.directions[k] - from_a), k);
  std::stable_sort(clockwise.begin(), clockwise.end());
  const std::size_t n = clockwise.size();
  net.outer.resize(n);
  for (std::size_t i = 0; i < n; ++i) net.outer[i] = o.targets[clockwise[i].second];
  // Q(i)'s station, and its direction from O.
  std::vector<std::size_t> outer_at(n);
  std::vector<double> from_o(n);
  for (std::size_t i = 0; i < n; ++i) {
    outer_at[i] = target_station[clockwise[i].second];
    from_o[i] = o.directions[clockwise[i].second];
  }
  // A target of O that is no station, seen between Q(i) and Q(i + 1): where
  // the two do not see each other, it is the outer point whose station is missing.
  const auto between = [&](std::size_t i) -> std::optional<std::size_t> {
    const double low = clockwise[i].first;
    const double high = i + 1 < n ? clockwise[i + 1].first : kCircle;
    for (std::size_t k = 0; k < o.targets.size(); ++k) {
      if (station_at_.Find(o.targets[k])) continue;
      const double at = Wrap(o.directions[k] - from_a);
      if (at > low && at < high) return k;
    }
    return std::nullopt;
  };
  // Each outer station sees the central point and its two neighbours.
  for (std::size_t i = 0; i < n; ++i) {
    const ReducedStation& q = out_.stations[outer_at[i]];
    const std::array<const std::string*, 3> needed{&o.name, &net.outer[(i + n - 1) % n], &net.outer[(i + 1) % n]};
    for (std::size_t m = 0; m < needed.size(); ++m) {
      if (std::find(q.targets.begin(), q.targets.end(), *needed[m]) != q.targets.end()) continue;
      if (m > 0) {
        if (const auto missing = between(m == 1 ? (i + n - 1) % n : i)) return no_station(*missing);
      }
      return Refused(q.rounds.front().rows.front().line,
                     "外围点" + Quoted(q.name) + "没有照准" + Quoted(*needed[m]) + "（应照准中心点和两侧相邻的外围点）");
    }
  }
  // Every other point observed lies outside the network.
  std::set<std::string_view> outside;
  for (const ReducedStation& station : out_.stations) {
    for (const std::string& target : station.targets) {
      if (station_at_.Find(target) || !outside.insert(target).second) continue;
      net.outside.push_back(target);
    }
  }
  // Triangle i (Q(i-1), Q(i), O): A at Q(i-1), B at Q(i), C at O.
  net.angles.resize(n);
  for (std::size_t i = 1; i <= n; ++i) {
    const std::string& prev = net.outer[i - 1];
    const std::string& next = net.outer[i % n];
    const ReducedStation& qp = out_.stations[outer_at[i - 1]];
    const ReducedStation& qn = out_.stations[outer_at[i % n]];
    net.angles[i - 1] = {Wrap(qp.Direction(o.name) - qp.Direction(next)),
                         Wrap(qn.Direction(prev) - qn.Direction(o.name)),
                         Wrap(from_o[i % n] - from_o[i - 1])};
  }
  return {};
}

ReductionOrError Reducer::Finish(FieldBook book, Reach reach) {
  if (out_.stations.empty()) return {std::nullopt, Refusal(shown_, 0, "没有观测")};
  for (ReducedStation& station : out_.stations) MeanOfRounds(station);
  if (reach == Reach::Network) {
    if (auto error = Network(book.start)) return {std::nullopt, std::move(*error)};
  }
  book.observations.clear();  // the stations' rows hold them now
  book.observations.shrink_to_fit();
  out_.book = std::move(book);
  return {std::move(out_), {}};
}

namespace {

ReductionOrError ReduceRows(FieldBook book, Reducer::Reach reach) {
  if (book.observations.empty()) return {std::nullopt, Refusal(Shown(book.file_name), 0, "没有观测")};
  auto& obs = book.observations;
  // At most one station for every change of station from row to row.
  std::size_t runs = 1;
  for (std::size_t k = 1; k < obs.size(); ++k) runs += obs[k].station != obs[k - 1].station ? 1 : 0;
  Reducer reducer(book.file_name, runs);
  for (std::size_t from = 0; from < obs.size();) {
    // One round of one station: the rows with its station and round.
    std::size_t to = from + 1;
    while (to < obs.size() && obs[to].station == obs[from].station && obs[to].round == obs[from].round &&
           obs[to].again == obs[from].again)
      ++to;
    if (auto error = reducer.Round(obs.data() + from, to - from)) return {std::nullopt, std::move(*error)};
    from = to;
  }
  return reducer.Finish(std::move(book), reach);
}

ReductionOrError ReduceBytes(std::string_view bytes, std::string_view file_name, Reducer::Reach reach,
                             const std::vector<HeaderValue>& header = {}) {
  // Each round is reduced as soon as its rows are read, so that the book's
  // rows are never all held at once. A book the reader refuses is refused as
  // the reader says, even where an earlier round could not be reduced: the
  // same answer as reading it whole and then reducing it.
  Reducer reducer(file_name);
  std::vector<Observation> round;
  std::optional<std::string> refused;  // the first round that could not be reduced
  const auto reduce = [&] {
    if (!round.empty() && !refused) refused = reducer.Round(round.data(), round.size());
    round.clear();
  };
  BookOrError read = ParseFieldBookRows(
      bytes, file_name,
      [&](Observation& row) {
        if (!round.empty() && (row.station != round.front().station || row.round != round.front().round ||
                               row.again != round.front().again))
          reduce();
        round.push_back(std::move(row));
      },
      [&](Observation* rows, std::size_t count) {
        if (!refused) refused = reducer.Round(rows, count);
      });
  if (!read.ok()) return {std::nullopt, std::move(read.error)};
  reduce();
  if (refused) return {std::nullopt, std::move(*refused)};
  for (const HeaderValue& value : header) {
    if (std::optional<std::string> error = SetHeader(*read.book, value.name, value.value))
      return {std::nullopt, Refusal(Shown(file_name), 0, Shown(value.name + "=" + value.value, 40) + "：" + *error)};
  }
  return reducer.Finish(std::move(*read.book), reach);
}

}  // namespace

ReductionOrError Reduce(FieldBook book) { return ReduceRows(std::move(book), Reducer::Reach::Network); }

ReductionOrError ReduceStations(FieldBook book) { return ReduceRows(std::move(book), Reducer::Reach::Stations); }

ReductionOrError ReduceFieldBook(std::string_view bytes, std::string_view file_name,
                                 const std::vector<HeaderValue>& header) {
  return ReduceBytes(bytes, file_name, Reducer::Reach::Network, header);
}

ReductionOrError ReduceFieldBookStations(std::string_view bytes, std::string_view file_name) {
  return ReduceBytes(bytes, file_name, Reducer::Reach::Stations);
}

std::string DmsText(double seconds) {
  // Whole thousandths of a second, so that 59.9996″ carries into the minute.
  long long ms = std::llround(Wrap(seconds) * 1000);
  if (ms >= static_cast<long long>(kCircle) * 1000) ms = 0;
  const long long degrees = ms / 3600000;
  const long long minutes = ms / 60000 % 60;
  const long long secs = ms / 1000 % 60;
  const long long frac = ms % 1000;
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%02lld%02lld%03lld", degrees, minutes, secs, frac);
  std::string out(text);
  while (out.size() > out.find('.') + 5 && out.back() == '0') out.pop_back();
  return out;
}

}  // namespace quorvel::fieldbook

#pragma once
// Inside the field book library: the station reduction fed one round at a
// time, so that reading and reducing a book need not hold all its rows, and
// the reader that hands each row on as it is read. Not part of the public
// interface.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fieldbook/fieldbook.h"

namespace quorvel::fieldbook {

inline constexpr double kHalf = kCircle / 2;

// An angle in seconds into [0, kCircle).
inline double Wrap(double s) {
  // fmod leaves a value within one circle as it is: only larger ones need it.
  if (!(std::fabs(s) < kCircle)) s = std::fmod(s, kCircle);
  if (s < 0) s += kCircle;
  if (s >= kCircle) s -= kCircle;
  return s;
}

// A difference of angles into [-kHalf, kHalf).
inline double Signed(double s) {
  s = Wrap(s);
  return s >= kHalf ? s - kCircle : s;
}

// Names to indices (the stations by name, a round's targets): open addressing
// over the names (kept, or viewed where the book's rows hold them), so that a book of a hundred
// thousand stations is not a hundred thousand nodes to allocate and chase. A
// slot is eight bytes (part of the hash, the entry), so that the probes stay
// in the caches; the names themselves are looked at only where the hashes agree.
template <class Key>
class NameTable {
 public:
  explicit NameTable(std::size_t expected = 0) { Reset(expected); }
  void Reset(std::size_t expected) {
    std::size_t size = 16;
    while (size < expected * 2) size *= 2;
    slots_.assign(size, Slot{});
    names_.clear();
    names_.reserve(expected);
  }
  // The name's index, or `fresh` entered under `name` (a view must outlive
  // the table) when it is not there yet; the second is whether it was new.
  std::pair<std::size_t, bool> FindOrAdd(std::string_view name, std::size_t fresh) {
    if ((names_.size() + 1) * 2 > slots_.size()) Grow();
    const std::uint64_t hash = HashOf(name);
    Slot& slot = SlotOf(name, hash);
    if (slot.entry != 0) return {names_[slot.entry - 1].second, false};
    names_.emplace_back(name, fresh);
    slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(names_.size())};
    return {fresh, true};
  }
  std::optional<std::size_t> Find(std::string_view name) const {
    const Slot& slot = const_cast<NameTable<Key>*>(this)->SlotOf(name, HashOf(name));
    if (slot.entry == 0) return std::nullopt;
    return names_[slot.entry - 1].second;
  }

 private:
  struct Slot {
    std::uint32_t high = 0;   // the hash's high half (the low bits chose the slot)
    std::uint32_t entry = 0;  // 1 + the entry's place in names_; 0: empty
  };
  // 64 bits wherever std::hash gives fewer (the page's 32-bit size_t): the
  // low ones choose the slot, the high ones are kept in it.
  static std::uint64_t HashOf(std::string_view name) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(name)) * 0x9E3779B97F4A7C15ull;
  }
  Slot& SlotOf(std::string_view name, std::uint64_t hash) {
    const std::size_t mask = slots_.size() - 1;
    const auto high = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.entry == 0 || (slot.high == high && names_[slot.entry - 1].first == name)) return slot;
    }
  }
  void Grow() {
    std::vector<Slot> grown(slots_.size() * 2);
    grown.swap(slots_);
    for (std::size_t k = 0; k < names_.size(); ++k) {
      const std::uint64_t hash = HashOf(names_[k].first);
      SlotOf(names_[k].first, hash) = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(k + 1)};
    }
  }
  std::vector<Slot> slots_;
  std::vector<std::pair<Key, std::size_t>> names_;  // in the order entered
};

class Reducer {
 public:
  // How far Finish goes: the stations alone, or the central polygon too.
  enum class Reach { Stations, Network };
  // `stations`: how many to make room for at once (a guess is enough).
  explicit Reducer(std::string_view file_name, std::size_t stations = 0);
  // One round: the rows of one station and round, as observed; their targets
  // are taken. Why it cannot be reduced, one line naming the file and line;
  // nothing where it is.
  // A re-observation (its rows' `again` set) goes to the round it
  // re-observes, which must be in already.
  std::optional<std::string> Round(Observation* rows, std::size_t count);
  // The directions of every station once every round is in, and with
  // Reach::Network the central polygon they describe; `book` gives the header.
  ReductionOrError Finish(FieldBook book, Reach reach = Reach::Network);

 private:
  std::string Refused(int line, std::string_view what) const;
  // The station of a round's first row, entered when it is new.
  ReducedStation& StationOf(const Observation& first);
  // Why a round of these rows cannot be reduced at its station, or nothing.
  std::optional<std::string> RoundShape(const ReducedStation& station, const Observation* rows, std::size_t count,
                                        bool closed) const;
  // The round's rows, 2C and mean of each, its targets in targets_; or why not.
  std::optional<std::string> TakeRows(ReducedRound& round, Observation* rows, std::size_t count);
  // A re-observation of a round that is in: its rows reduced and checked as
  // a round's, its directions replacing those of the same targets; or why not.
  std::optional<std::string> Again(Observation* rows, std::size_t count);
  // The station that sees every other one.
  std::optional<std::size_t> Central() const;
  // Where there is none: the station every other one sees, and a station it
  // does not see, said at its first line; nothing where no station is seen by all.
  std::optional<std::string> CentreMissing() const;
  // The first line where a point is observed as a target (0: none).
  int FirstLineAsTarget(std::string_view name) const;
  // The central polygon into out_.network, A named `start` (or O's first
  // target), or why the stations are none.
  std::optional<std::string> Network(std::string_view start);

  std::string shown_;
  Reduction out_;
  NameTable<std::string> station_at_;
  std::vector<std::string_view> targets_;  // one round's, as its rows hold them
  NameTable<std::string_view> in_round_;   // those of a large round
  std::size_t last_ = 0;                   // the station of the last round
};

// Reads a book's bytes as ParseFieldBook does, but hands its rows on as they
// are read instead of keeping them: the book returned has no observations. A
// text book's go to `row` one at a time; a GSI file's to `round` a round at a
// time (the rows of one station and round, as observed, theirs to take), as
// its reader makes them whole.
BookOrError ParseFieldBookRows(std::string_view bytes, std::string_view file_name,
                               const std::function<void(Observation&)>& row,
                               const std::function<void(Observation*, std::size_t)>& round);

}  // namespace quorvel::fieldbook

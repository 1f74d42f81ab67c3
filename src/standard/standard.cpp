#include "standard/standard.h"

namespace quorvel {

namespace {

inline constexpr std::array<std::string_view, kGradeCount> kGradeNames{"二等", "三等", "四等", "一级", "二级"};

}  // namespace

std::string_view NameOf(Grade grade) { return kGradeNames[static_cast<std::size_t>(grade)]; }

std::optional<Grade> GradeFromName(std::string_view name) {
  for (const Grade grade : kGrades) {
    if (NameOf(grade) == name) return grade;
  }
  return std::nullopt;
}

namespace standard {

namespace {

// The tables are indexed by the grade: each row must stand at its own grade,
// and the station groups must cover the grades strictest first.
constexpr bool InOrder(const Edition& e) {
  for (std::size_t i = 0; i < kGrades.size(); ++i) {
    if (kGrades[i] != static_cast<Grade>(i) || e.network[i].grade != kGrades[i]) return false;
  }
  for (std::size_t g = 1; g < e.station.size(); ++g) {
    if (e.station[g - 1].loosest >= e.station[g].loosest) return false;
  }
  return e.station.back().loosest == kGrades.back();
}
static_assert(InOrder(kGB50026_2007));

const StationGroup& GroupOf(Grade grade, const Edition& edition) {
  for (const StationGroup& group : edition.station) {
    if (grade <= group.loosest) return group;
  }
  return edition.station.back();
}

// The first entry from the instrument's own column towards the less
// precise ones; none where the table gives none.
template <class T>
std::optional<T> FromColumn(const std::array<std::optional<T>, kInstruments.size()>& row, std::size_t column) {
  for (std::size_t c = column; c < row.size(); ++c) {
    if (row[c]) return row[c];
  }
  return std::nullopt;
}

}  // namespace

const Edition& InForce() { return kGB50026_2007; }

std::optional<std::size_t> InstrumentColumn(int instrument) {
  for (std::size_t c = 0; c < kInstruments.size(); ++c) {
    if (kInstruments[c] == instrument) return c;
  }
  return std::nullopt;
}

StationLimits StationLimitsFor(Grade grade, int instrument, const Edition& edition) {
  StationLimits limits;
  const std::optional<std::size_t> column = InstrumentColumn(instrument);
  if (!column) return limits;
  limits.rounds = FromColumn(edition.Network(grade).rounds, *column);
  if (const std::optional<StationRow> row = FromColumn(GroupOf(grade, edition).rows, *column)) {
    limits.closure = row->closure;
    limits.two_c = row->two_c;
    limits.spread = row->spread;
  }
  return limits;
}

std::optional<Redo> RedoFor(Check check, bool zero_direction, const Edition& edition) {
  // The rule of the zero direction where there is one, else the check's own.
  std::optional<Redo> general;
  for (const RedoRule& rule : edition.redo) {
    if (rule.check != check) continue;
    if (rule.zero_direction == zero_direction) return rule.redo;
    if (!rule.zero_direction) general = rule.redo;
  }
  return general;
}

Redo Escalated(Redo part, int redone, int total, const Edition& edition) {
  for (const RedoEscalation& e : edition.escalations) {
    if (e.part == part && total > 0 &&
        static_cast<long long>(redone) * e.denominator > static_cast<long long>(total) * e.numerator)
      return e.whole;
  }
  return part;
}

std::string EditionName(const Edition& edition) {
  return std::string(edition.code) + "《" + std::string(edition.title) + "》";
}

std::string TableName(const Table& table) { return "表 " + std::string(table.number); }

}  // namespace standard
}  // namespace quorvel

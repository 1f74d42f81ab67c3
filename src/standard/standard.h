#pragma once
// The surveying standard the network and the field book are checked against:
// the grades of triangulation networks, and, per edition of the standard, its
// tables as data: the network's limits and the rounds per instrument, the
// station limits of the direction method, and what a station check exceeded
// asks to observe again. Every text that names the standard is made from the
// edition's fields here, so an edition is named in one place.
//
//   const standard::Edition& e = standard::InForce();
//   const standard::NetworkRow& row = e.Network(Grade::Order4);   // mβ 2.5″ …
//   standard::StationLimits s = standard::StationLimitsFor(Grade::Order4, 2);
//
// Another edition is one more Edition value below; InForce() says which one
// the checks use. Standard library only; stands on nothing of the project.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// ---------------------------------------------------------------------------
// Survey grades

// The grades of triangulation networks, strictest first.
enum class Grade {
  Order2,  // 二等
  Order3,  // 三等
  Order4,  // 四等
  Class1,  // 一级
  Class2,  // 二级
};

inline constexpr int kGradeCount = 5;

// Every grade, strictest first.
inline constexpr std::array<Grade, kGradeCount> kGrades{Grade::Order2, Grade::Order3, Grade::Order4, Grade::Class1,
                                                        Grade::Class2};

// The grade's name: 二等 三等 四等 一级 二级.
std::string_view NameOf(Grade grade);

// The grade of a name exactly as NameOf writes it; nullopt for anything
// else, blanks included. For the edges where a grade is text: a command
// line, a header of a file, a setting kept by name.
std::optional<Grade> GradeFromName(std::string_view name);

namespace standard {

// ---------------------------------------------------------------------------
// The instruments, by the nominal error of one direction in one round: 1″,
// 2″ and 6″ instruments (the tables' columns, in this order).
inline constexpr std::array<int, 3> kInstruments{1, 2, 6};

// ---------------------------------------------------------------------------
// The station checks of the direction method, and the network's checks on a
// field book's rounds and instrument.
enum class Check {
  HalfRoundClosure,  // 半测回归零差
  TwoCRange,         // 一测回内 2C 互差
  RoundSpread,       // 同一方向值各测回较差
  Rounds,            // 测回数
  Instrument,        // the grade does not allow the instrument
};

// ---------------------------------------------------------------------------
// The tables of an edition

// A table of the standard as the texts cite it.
struct Table {
  std::string_view number;  // "3.4.1"
  std::string_view title;   // "三角形网测量的主要技术要求"
};

// One grade's row of the network table.
struct NetworkRow {
  Grade grade;
  double m_beta;                    // 测角中误差 mβ, seconds
  double triangle_misclosure;       // 三角形最大闭合差, seconds
  double weakest_side_denominator;  // 最弱边边长相对中误差: at most 1/this
  // 测回数 per instrument, in the order of kInstruments; none where the
  // table has no entry (the grade is not observed with that instrument).
  std::array<std::optional<int>, kInstruments.size()> rounds;
};

// The station limits of the direction method for one instrument, seconds;
// two_c none where the table asks nothing.
struct StationRow {
  double closure;               // 半测回归零差
  std::optional<double> two_c;  // 一测回内 2C 互差
  double spread;                // 同一方向值各测回较差
};

// The station table holds the grades in groups (四等及以上, 一级及以下).
struct StationGroup {
  Grade loosest;  // the group holds this grade and the stricter ones not in an earlier group
  // Per instrument, in the order of kInstruments; none where the table has no row.
  std::array<std::optional<StationRow>, kInstruments.size()> rows;
};

// What a station check exceeded asks to observe again, from the least to the most.
enum class Redo {
  DirectionWithZero,  // the exceeded direction again, joined to the zero direction
  Round,              // the whole round
  Station,            // the whole station
};

// A check exceeded and what it asks to observe again. `zero_direction`:
// the rule is of the check exceeded at the zero direction (its 2C), which
// asks more than the same check at another direction.
struct RedoRule {
  Check check;
  bool zero_direction;
  Redo redo;
};

// Where more than numerator/denominator of the parts of a whole are to be
// observed again, the whole is: of a round's directions, the round; of a
// station's rounds, the station.
struct RedoEscalation {
  Redo part;   // what is counted: DirectionWithZero (directions of a round) or Round (rounds of a station)
  Redo whole;  // what it then becomes
  int numerator;
  int denominator;
};

// One edition of the standard: its name and the tables the checks use.
struct Edition {
  std::string_view code;   // "GB 50026-2007"
  std::string_view title;  // "工程测量规范"
  Table network_table;
  std::array<NetworkRow, kGradeCount> network;  // strictest first, one row per grade in the order of kGrades
  Table station_table;
  std::array<StationGroup, 2> station;  // strictest group first
  std::string_view redo_clause;         // the clause the re-observation rules come from
  std::array<RedoRule, 4> redo;
  std::array<RedoEscalation, 2> escalations;

  const NetworkRow& Network(Grade grade) const { return network[static_cast<std::size_t>(grade)]; }
};

// GB 50026-2007《工程测量规范》.
inline constexpr Edition kGB50026_2007{
    "GB 50026-2007",
    "工程测量规范",
    // 表 3.4.1 三角形网测量的主要技术要求: 测角中误差, 三角形最大闭合差,
    // 最弱边边长相对中误差, 测回数 (1″级, 2″级, 6″级仪器).
    {"3.4.1", "三角形网测量的主要技术要求"},
    {{
        {Grade::Order2, 1.0, 3.5, 120000, {12, std::nullopt, std::nullopt}},
        {Grade::Order3, 1.8, 7.0, 70000, {6, 9, std::nullopt}},
        {Grade::Order4, 2.5, 9.0, 40000, {4, 6, std::nullopt}},
        {Grade::Class1, 5.0, 15.0, 20000, {std::nullopt, 2, 4}},
        {Grade::Class2, 10.0, 30.0, 10000, {std::nullopt, 1, 2}},
    }},
    // 表 3.3.8 水平角方向观测法的技术要求: 半测回归零差, 一测回内 2C 互差,
    // 同一方向值各测回较差 (the 2C of a 6″ instrument is not asked).
    {"3.3.8", "水平角方向观测法的技术要求"},
    {{
        {Grade::Order4, {StationRow{6, 9, 6}, StationRow{8, 13, 9}, std::nullopt}},     // 四等及以上
        {Grade::Class2, {std::nullopt, StationRow{12, 18, 12}, StationRow{18, std::nullopt, 24}}},  // 一级及以下
    }},
    // 3.3.10: an exceeded check is observed again in the same circle
    // position: 2C range or round spread, the direction joined to the zero
    // direction; the lower half round's closure or the zero direction's 2C,
    // the round; more than a third of a round's directions, the round; more
    // than a third of the rounds, the station.
    "3.3.10",
    {{
        {Check::TwoCRange, false, Redo::DirectionWithZero},
        {Check::RoundSpread, false, Redo::DirectionWithZero},
        {Check::HalfRoundClosure, false, Redo::Round},
        {Check::TwoCRange, true, Redo::Round},
    }},
    {{
        {Redo::DirectionWithZero, Redo::Round, 1, 3},
        {Redo::Round, Redo::Station, 1, 3},
    }},
};

// The edition the checks use.
const Edition& InForce();

// The network's limits of `grade` in the edition in force.
inline const NetworkRow& LimitsOf(Grade grade) { return InForce().Network(grade); }

// ---------------------------------------------------------------------------
// The tables' use

// The column of an instrument (1, 2 or 6 seconds) in the tables; none for
// any other.
std::optional<std::size_t> InstrumentColumn(int instrument);

// The limits of one grade for one instrument; a missing limit is not checked.
struct StationLimits {
  std::optional<double> closure, two_c, spread;  // seconds
  std::optional<int> rounds;                     // none: the grade does not allow the instrument
};

// The station limits and the rounds of `grade` for `instrument` (1, 2 or 6
// seconds) in `edition`. An instrument the tables give nothing for in a
// grade that a less precise one serves is held to what that one is asked (a
// 1″ instrument in 一级 observes the rounds and limits of a 2″ one). An
// instrument the grade does not allow has no rounds; its station limits are
// still those its group of grades gives it, if any (a 2″ instrument in 二等
// is shown the limits of 四等及以上).
StationLimits StationLimitsFor(Grade grade, int instrument, const Edition& edition = InForce());

// What exceeding `check` asks to observe again (`zero_direction`: exceeded
// at the zero direction); none for a check the rules do not cover (测回数,
// the instrument).
std::optional<Redo> RedoFor(Check check, bool zero_direction, const Edition& edition = InForce());

// What `redone` parts (directions of a round when part is
// DirectionWithZero, rounds of a station when Round) out of `total` make of
// the whole: the whole where they are more than the edition's share, else
// the part itself.
Redo Escalated(Redo part, int redone, int total, const Edition& edition = InForce());

// ---------------------------------------------------------------------------
// The texts that name the edition

// "GB 50026-2007《工程测量规范》".
std::string EditionName(const Edition& edition = InForce());
// "表 3.4.1".
std::string TableName(const Table& table);

}  // namespace standard
}  // namespace quorvel

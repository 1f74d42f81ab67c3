// The standard's tables in use: the station limits and rounds of a grade and
// an instrument, the order of the grades' limits, the re-observation rules,
// and an edition other than the one in force taken where it is given.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "standard/standard.h"

namespace quorvel::standard {
namespace {

TEST(Grades, EachNameReadsBackAsItsGradeAndNothingElseIsAGrade) {
  for (const Grade grade : kGrades) EXPECT_EQ(GradeFromName(NameOf(grade)), grade) << NameOf(grade);
  for (const char* other : {"", "二", "二等 ", " 二等", "2等", "一等", "三级", "二等三等", "Order2"}) {
    EXPECT_FALSE(GradeFromName(other)) << other;
  }
}

// GB 50026-2007 表 3.3.8 (the station limits by group of grades and
// instrument) and 表 3.4.1 (the rounds), as a grade and an instrument find
// them: the table's own entries, an instrument the table does not list for
// the grade, and one that is no instrument class at all.
TEST(StationLimits, OfAGradeAndAnInstrument) {
  struct Case {
    Grade grade;
    int instrument;
    std::optional<double> closure, two_c, spread;
    std::optional<int> rounds;
  };
  const Case cases[] = {
      {Grade::Order2, 1, 6, 9, 6, 12},  // 四等及以上, 1″
      {Grade::Order3, 1, 6, 9, 6, 6},
      {Grade::Order3, 2, 8, 13, 9, 9},  // 四等及以上, 2″
      {Grade::Order4, 1, 6, 9, 6, 4},
      {Grade::Order4, 2, 8, 13, 9, 6},
      {Grade::Class1, 2, 12, 18, 12, 2},            // 一级及以下, 2″
      {Grade::Class1, 6, 18, std::nullopt, 24, 4},  // 一级及以下, 6″: no 2C asked
      {Grade::Class2, 2, 12, 18, 12, 1},
      {Grade::Class2, 6, 18, std::nullopt, 24, 2},
      // A 1″ instrument below 四等 does what a 2″ one is asked.
      {Grade::Class1, 1, 12, 18, 12, 2},
      {Grade::Class2, 1, 12, 18, 12, 1},
      // Not allowed: no rounds; the limits its group gives it, where any.
      {Grade::Order2, 2, 8, 13, 9, std::nullopt},
      {Grade::Order4, 6, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      // Not an instrument class.
      {Grade::Class2, 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {Grade::Class2, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const StationLimits l = StationLimitsFor(c.grade, c.instrument);
    const std::string where = std::string(NameOf(c.grade)) + " " + std::to_string(c.instrument) + "″";
    EXPECT_EQ(l.closure, c.closure) << where;
    EXPECT_EQ(l.two_c, c.two_c) << where;
    EXPECT_EQ(l.spread, c.spread) << where;
    EXPECT_EQ(l.rounds, c.rounds) << where;
  }
}

// A looser grade never asks more than a stricter one: a row out of place in
// the table would break the order.
TEST(NetworkLimits, LoosenFromTheStrictestGrade) {
  for (std::size_t k = 1; k < kGrades.size(); ++k) {
    const NetworkRow& stricter = LimitsOf(kGrades[k - 1]);
    const NetworkRow& looser = LimitsOf(kGrades[k]);
    EXPECT_EQ(looser.grade, kGrades[k]);
    EXPECT_GT(looser.m_beta, stricter.m_beta) << NameOf(looser.grade);
    EXPECT_GT(looser.triangle_misclosure, stricter.triangle_misclosure) << NameOf(looser.grade);
    EXPECT_LT(looser.weakest_side_denominator, stricter.weakest_side_denominator) << NameOf(looser.grade);
    for (const int instrument : kInstruments) {
      const auto s = StationLimitsFor(kGrades[k - 1], instrument), l = StationLimitsFor(kGrades[k], instrument);
      if (s.rounds && l.rounds) {
        EXPECT_LE(*l.rounds, *s.rounds) << NameOf(looser.grade) << " " << instrument;
      }
      if (s.closure && l.closure) {
        EXPECT_GE(*l.closure, *s.closure) << NameOf(looser.grade) << " " << instrument;
      }
    }
  }
  // Every grade is observed with some instrument.
  for (const Grade grade : kGrades) {
    bool any = false;
    for (const int instrument : kInstruments) any = any || StationLimitsFor(grade, instrument).rounds.has_value();
    EXPECT_TRUE(any) << NameOf(grade);
  }
}

// What a check exceeded asks to observe again (GB 50026-2007 3.3.10).
TEST(Reobservation, WhatEachCheckExceededAsks) {
  struct Case {
    Check check;
    bool zero_direction;
    std::optional<Redo> redo;
  };
  const Case cases[] = {
      {Check::TwoCRange, false, Redo::DirectionWithZero},
      {Check::TwoCRange, true, Redo::Round},  // the zero direction's 2C: the round
      {Check::RoundSpread, false, Redo::DirectionWithZero},
      {Check::RoundSpread, true, Redo::DirectionWithZero},  // no rule of its own at the zero direction
      {Check::HalfRoundClosure, false, Redo::Round},
      {Check::HalfRoundClosure, true, Redo::Round},
      {Check::Rounds, false, std::nullopt},
      {Check::Instrument, false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RedoFor(c.check, c.zero_direction), c.redo)
        << static_cast<int>(c.check) << (c.zero_direction ? " at the zero direction" : "");
  }
}

// More than a third of a round's directions: the round; more than a third
// of a station's rounds: the station. Exactly a third is not more.
TEST(Reobservation, MoreThanAThirdTakesTheWhole) {
  struct Case {
    Redo part;
    int redone, total;
    Redo expected;
  };
  const Case cases[] = {
      {Redo::DirectionWithZero, 1, 6, Redo::DirectionWithZero},
      {Redo::DirectionWithZero, 2, 6, Redo::DirectionWithZero},
      {Redo::DirectionWithZero, 3, 6, Redo::Round},
      {Redo::DirectionWithZero, 1, 3, Redo::DirectionWithZero},
      {Redo::DirectionWithZero, 1, 2, Redo::Round},
      {Redo::Round, 3, 9, Redo::Round},
      {Redo::Round, 4, 9, Redo::Station},
      {Redo::Round, 1, 2, Redo::Station},
      {Redo::Round, 0, 0, Redo::Round},
      {Redo::Station, 6, 6, Redo::Station},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Escalated(c.part, c.redone, c.total), c.expected)
        << static_cast<int>(c.part) << " " << c.redone << "/" << c.total;
  }
}

// Another edition is one more table: given, it is the one read, and its name
// is the one written; the edition in force is untouched.
constexpr Edition kOther = [] {
  Edition e = kGB50026_2007;
  e.code = "GB 00000-2099";
  e.title = "另一版";
  e.network[static_cast<std::size_t>(Grade::Order4)].rounds = {5, 7, 9};
  e.station[1].rows[2] = StationRow{20, 30, 25};
  e.escalations[0] = {Redo::DirectionWithZero, Redo::Round, 1, 2};
  return e;
}();

TEST(Editions, AnEditionGivenIsTheOneRead) {
  EXPECT_EQ(StationLimitsFor(Grade::Order4, 2, kOther).rounds, 7);
  EXPECT_EQ(StationLimitsFor(Grade::Order4, 6, kOther).rounds, 9);
  EXPECT_EQ(StationLimitsFor(Grade::Class1, 6, kOther).two_c, 30);
  EXPECT_EQ(Escalated(Redo::DirectionWithZero, 2, 6, kOther), Redo::DirectionWithZero);
  EXPECT_EQ(Escalated(Redo::DirectionWithZero, 4, 6, kOther), Redo::Round);
  EXPECT_EQ(EditionName(kOther), "GB 00000-2099《另一版》");

  EXPECT_EQ(&InForce(), &kGB50026_2007);
  EXPECT_EQ(StationLimitsFor(Grade::Order4, 2).rounds, 6);
  EXPECT_FALSE(StationLimitsFor(Grade::Order4, 6).rounds);
  EXPECT_EQ(EditionName(), "GB 50026-2007《工程测量规范》");
  EXPECT_EQ(TableName(InForce().network_table), "表 3.4.1");
  EXPECT_EQ(TableName(InForce().station_table), "表 3.3.8");
}

}  // namespace
}  // namespace quorvel::standard

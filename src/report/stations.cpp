// The report's station reduction (测站平差): the field book's classic table
// per station, the station checks against their limits, and whether the
// whole book meets the grade.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "core/numbers.h"
#include "fieldbook/fieldbook.h"
#include "report/format.h"
#include "report/report.h"
#include "report/stations.h"
#include "standard/standard.h"

namespace quorvel::report {

namespace {

// A reading or direction in seconds as ddd°mm′ss.s″.
std::string Angle(double seconds) {
  long long tenths = std::llround(seconds * 10);
  const long long circle = 12960000;
  tenths = ((tenths % circle) + circle) % circle;
  char text[48];
  std::snprintf(text, sizeof text, "%lld°%02lld′%02lld.%lld″", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60,
                tenths % 10);
  return text;
}

std::string Cell(const std::string& html, bool over = false) {
  return over ? "<td class=\"num fail\">" + html + " 超限</td>" : "<td class=\"num\">" + html + "</td>";
}

// Which stations have a failure, and which of their rounds and directions.
struct Marks {
  bool any = false;
  std::vector<std::pair<int, std::string>> closure;  // round, face
  std::vector<int> two_c;                             // rounds
  std::vector<std::string> spread;                    // targets
  bool rounds = false;
  // A re-observation's: round, 1 + its place in the round's re-observations,
  // and the face for 归零差 ("" for 2C).
  std::vector<std::tuple<int, std::size_t, std::string>> again;
};

// By station name, in one pass over the failures.
std::unordered_map<std::string, Marks> MarksOf(const std::vector<fieldbook::CheckFailure>& failures) {
  std::unordered_map<std::string, Marks> marks;
  for (const fieldbook::CheckFailure& f : failures) {
    if (f.station.empty()) continue;
    Marks& m = marks[f.station];
    m.any = true;
    switch (f.check) {
      case fieldbook::Check::HalfRoundClosure:
        if (f.again > 0) m.again.emplace_back(f.round, f.again, f.face);
        else m.closure.emplace_back(f.round, f.face);
        break;
      case fieldbook::Check::TwoCRange:
        if (f.again > 0) m.again.emplace_back(f.round, f.again, "");
        else m.two_c.push_back(f.round);
        break;
      case fieldbook::Check::RoundSpread: m.spread.push_back(f.direction); break;
      case fieldbook::Check::Rounds: m.rounds = true; break;
      case fieldbook::Check::Instrument: break;
    }
  }
  return marks;
}

// The values off in one station: the cells the table marks. `again`: 0 for
// the round's own rows, else 1 + the re-observation's place in its `again`.
struct OffCells {
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> two_c;    // round, again, row: the outlying 2C
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> reduced;  // round, again, row: the outlying round's value
  std::vector<std::tuple<std::size_t, std::size_t, std::string>> closing;  // round, again, face: the reading that does not close
};

// Per station, in the reduction's order.
std::vector<OffCells> OffCellsOf(const std::vector<fieldbook::OffValue>& off, std::size_t stations) {
  std::vector<OffCells> all(stations);
  for (const fieldbook::OffValue& v : off) {
    OffCells& cells = all[v.station];
    switch (v.check) {
      case fieldbook::Check::TwoCRange: cells.two_c.emplace_back(v.round, v.again, v.row); break;
      case fieldbook::Check::RoundSpread: cells.reduced.emplace_back(v.round, v.again, v.row); break;
      case fieldbook::Check::HalfRoundClosure: cells.closing.emplace_back(v.round, v.again, v.face); break;
      case fieldbook::Check::Rounds:
      case fieldbook::Check::Instrument: break;
    }
  }
  return all;
}

template <class T>
bool Has(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// The target's cell: a replaced reading says so, and the book's remark for
// the row follows the name.
std::string NameCell(const fieldbook::ReducedRow& row, std::string_view note) {
  std::string cell = "<td class=\"name\">" + Html(row.target);
  if (row.replaced) cell += " <span class=\"replaced\">已重测</span>";
  if (!note.empty()) cell += " <span class=\"row-note\">" + Html(note) + "</span>";
  return cell + "</td>";
}

// A replaced row's values struck through: "<td …>value</td>" as "<td …><s>value</s></td>".
std::string Struck(std::string cell, const fieldbook::ReducedRow& row) {
  if (!row.replaced) return cell;
  const std::size_t open = cell.find('>') + 1;
  cell.insert(cell.size() - std::string_view("</td>").size(), "</s>");
  cell.insert(open, "<s>");
  return cell;
}

// The rows of a round's re-observation `a`, below the round's own: marked
// 重测, its readings, 2C and reduced directions as the round's are.
void AgainRows(std::string& h, const fieldbook::ReducedRound& round, std::size_t r, std::size_t a,
               const OffCells& off) {
  const fieldbook::ReducedRound& redo = round.again[a];
  const auto closing_over = [&](const char* face) {
    return Has(off.closing, std::make_tuple(r, a + 1, std::string(face)));
  };
  for (std::size_t k = 0; k < redo.rows.size(); ++k) {
    const fieldbook::ReducedRow& row = redo.rows[k];
    h += row.replaced ? "<tr class=\"again replaced\">" : "<tr class=\"again\">";
    h += k == 0 ? "<td>" + std::to_string(round.round) + " 重测</td>" : "<td>重测</td>";
    h += NameCell(row, redo.Note(k));
    h += Struck(Cell(Angle(row.left), row.closing && closing_over("盘左")), row) +
         Struck(Cell(Angle(row.right), row.closing && closing_over("盘右")), row);
    h += Struck(Cell(SignedSecondsText(row.two_c, 1), !row.closing && Has(off.two_c, std::make_tuple(r, a + 1, k))), row);
    h += Struck(Cell(Angle(row.mean)), row);
    h += row.closing ? "<td></td>" : Struck(Cell(Angle(row.reduced), Has(off.reduced, std::make_tuple(r, a + 1, k))), row);
    h += "<td></td></tr>\n";
  }
}

void StationTable(std::string& h, const fieldbook::ReducedStation& s, const Marks& m, const OffCells& off,
                  const standard::StationLimits& limits, bool central) {
  h += "<h3>测站 <span class=\"name\">" + Html(s.name) + "</span>" + (central ? "（中心点）" : "") + "</h3>";
  h += "<table class=\"station\"><thead><tr><th>测回</th><th>目标</th><th class=\"num\">盘左</th><th class=\"num\">盘右</th>"
       "<th class=\"num\">2C</th><th class=\"num\">平均读数</th><th class=\"num\">归零方向值</th>"
       "<th class=\"num\">各测回平均方向值</th></tr></thead><tbody>\n";
  for (std::size_t r = 0; r < s.rounds.size(); ++r) {
    const fieldbook::ReducedRound& round = s.rounds[r];
    for (std::size_t k = 0; k < round.rows.size(); ++k) {
      const fieldbook::ReducedRow& row = round.rows[k];
      // Only the values off: the reading of the face that does not close,
      // the outlying 2C, the outlying round's value.
      const bool closing_over_left = row.closing && Has(off.closing, std::make_tuple(r, std::size_t{0}, std::string("盘左")));
      const bool closing_over_right = row.closing && Has(off.closing, std::make_tuple(r, std::size_t{0}, std::string("盘右")));
      h += row.replaced ? "<tr class=\"replaced\">" : "<tr>";
      h += k == 0 ? "<td>" + std::to_string(round.round) + "</td>" : "<td></td>";
      h += NameCell(row, round.Note(k));
      h += Struck(Cell(Angle(row.left), closing_over_left), row) + Struck(Cell(Angle(row.right), closing_over_right), row);
      h += Struck(Cell(SignedSecondsText(row.two_c, 1), !row.closing && Has(off.two_c, std::make_tuple(r, std::size_t{0}, k))), row);
      h += Struck(Cell(Angle(row.mean)), row);
      h += row.closing ? "<td></td>" : Struck(Cell(Angle(row.reduced), Has(off.reduced, std::make_tuple(r, std::size_t{0}, k))), row);
      if (r == 0 && !row.closing) {
        h += Cell(Angle(s.directions[k]));
      } else {
        h += "<td></td>";
      }
      h += "</tr>\n";
    }
    for (std::size_t a = 0; a < round.again.size(); ++a) AgainRows(h, round, r, a, off);
  }
  h += "</tbody></table>\n";
  // The three checks against their limits, the largest value of each.
  double closure = 0, two_c = 0, spread = 0;
  bool again_closure = false, again_two_c = false;  // a re-observation's over its limit
  for (const auto& [round, again, face] : m.again) (face.empty() ? again_two_c : again_closure) = true;
  for (const fieldbook::ReducedRound& round : s.rounds) {
    const auto largest = [&](const fieldbook::ReducedRound& x) {
      if (std::fabs(x.closure_left) > std::fabs(closure)) closure = x.closure_left;
      if (std::fabs(x.closure_right) > std::fabs(closure)) closure = x.closure_right;
      two_c = std::max(two_c, x.two_c_range);
    };
    largest(round);
    for (const fieldbook::ReducedRound& redo : round.again) largest(redo);
  }
  for (double x : s.spreads) spread = std::max(spread, x);
  auto check = [&](const char* name, const std::string& value, std::optional<double> limit, bool over) {
    std::string text = std::string(name) + " " + value;
    text += limit ? "（限差 " + SecondsText(*limit, 0) + "）" : "（不作要求）";
    return over ? "<span class=\"fail\">" + text + " 超限</span>" : text;
  };
  bool closed = false;
  for (const auto& round : s.rounds) closed = closed || round.closed;
  std::string line;
  line += closed ? check("半测回归零差", SignedSecondsText(closure, 1), limits.closure, !m.closure.empty() || again_closure)
                 : std::string("半测回归零差 不归零");
  line += "；" + check("2C 互差", SecondsText(two_c, 1), limits.two_c, !m.two_c.empty() || again_two_c);
  line += "；" + check("各测回较差", SecondsText(spread, 1), limits.spread, !m.spread.empty());
  line += "；测回数 " + std::to_string(s.rounds.size());
  if (limits.rounds) {
    const std::string asked = "（应测 " + std::to_string(*limits.rounds) + "）";
    line += m.rounds ? "<span class=\"fail\">" + asked + " 超限</span>" : asked;
  }
  h += "<p class=\"note station-checks\">" + line + "</p>\n";
}

}  // namespace

std::array<bool, kGradeCount> StationPasses(const fieldbook::Reduction& reduction) {
  std::array<bool, kGradeCount> passes{};
  for (const fieldbook::GradeResult& g : fieldbook::CheckBook(reduction, std::nullopt).grades)
    passes[static_cast<std::size_t>(g.grade)] = g.passed();
  return passes;
}

BookJudgement JudgeBook(const fieldbook::Reduction& reduction, Grade grade) {
  const fieldbook::BookChecks checks = fieldbook::CheckBook(reduction, grade);
  const fieldbook::GradeResult& told = checks.Told();
  BookJudgement j;
  j.passed = told.passed();
  const int instrument = reduction.book.instrument;
  for (const fieldbook::CheckFailure& f : told.failures) {
    if (f.check == fieldbook::Check::Instrument) j.general.push_back(fieldbook::FailureText(f, grade, instrument));
  }
  std::unordered_map<std::string, std::vector<std::string>> why;  // by station
  for (const fieldbook::CheckFailure& f : told.failures) {
    if (!f.station.empty()) why[f.station].push_back(fieldbook::FailureText(f, grade, instrument));
  }
  for (const fieldbook::StationPlan& plan : fieldbook::PlanOf(reduction, told))
    j.plan.push_back({fieldbook::PlanText(plan), std::move(why[plan.station])});
  if (fieldbook::InstrumentAsked(grade, instrument)) {
    for (const std::string& line : fieldbook::PlanLines(reduction, told)) j.plan.push_back({line, j.general});
  }
  return j;
}

void StationReduction(std::string& h, const fieldbook::Reduction& reduction, std::optional<Grade> chosen) {
  const fieldbook::BookChecks checks = fieldbook::CheckBook(reduction, chosen);
  const fieldbook::GradeResult& told = checks.Told();
  const int instrument = reduction.book.instrument;
  h += "<section id=\"stations\"><h2>测站平差</h2>";
  // The book's own header lines (观测者, 日期, 天气 …), as it writes them.
  if (!reduction.book.notes.empty()) {
    std::string notes;
    for (const fieldbook::HeaderNote& note : reduction.book.notes) {
      if (!notes.empty()) notes += "；";
      notes += Html(note.label);
      if (!note.value.empty()) notes += "：" + Html(note.value);
    }
    h += "<p class=\"note book-notes\">" + notes + "</p>";
  }
  // What the reading took upon itself: the point taken as A, the points left out.
  for (const std::string& note : fieldbook::ReadingNotes(reduction))
    h += "<p class=\"note book-reading\">" + Html(note) + "</p>";
  std::string verdict;
  bool good = false;
  if (checks.grade) {
    const std::string grade(NameOf(*checks.grade));
    good = told.passed();
    verdict = good ? "观测手簿符合" + grade + "（" + std::to_string(instrument) + "″级仪器）的测站限差。"
                   : "观测手簿不符合" + grade + "（" + std::to_string(instrument) + "″级仪器）的测站限差：" +
                         std::to_string(told.failures.size()) + " 项超限，见下列重测计划。";
  } else {
    good = checks.highest.has_value();
    verdict = good ? "观测手簿符合的最高等级：" +
                         std::string(NameOf(*checks.highest)) + "（" +
                         std::to_string(instrument) + "″级仪器）。"
                   : "观测手簿不符合任何等级的测站限差。";
  }
  h += "<p class=\"verdict " + std::string(good ? "good" : "bad") + "\" id=\"stations-verdict\">" + verdict + "</p>";
  if (!checks.grade) {
    h += "<table class=\"station-grades\"><thead><tr><th>等级</th>";
    for (const auto& g : checks.grades)
      h += "<th>" + std::string(NameOf(g.grade)) + "</th>";
    h += "</tr></thead><tbody><tr><th>测站检验</th>";
    for (const auto& g : checks.grades)
      h += g.passed() ? std::string("<td>合格</td>")
                      : "<td class=\"fail\">超限 " + std::to_string(g.failures.size()) + " 项</td>";
    h += "</tr></tbody></table>\n";
  }
  if (!told.failures.empty()) {
    h += "<ul class=\"station-failures\">";
    for (const fieldbook::CheckFailure& f : told.failures)
      h += "<li class=\"fail\">" + Html(fieldbook::FailureText(f, told.grade, instrument)) + "</li>";
    h += "</ul>\n";
    // What they ask to observe again, in the words of the terminal and the conclusion.
    h += "<ul class=\"station-plan\">";
    for (const std::string& line : fieldbook::PlanLines(reduction, told)) h += "<li>" + Html(line) + "</li>";
    h += "</ul>\n";
  }
  const standard::Edition& edition = standard::InForce();
  h += "<p class=\"note\">2C = 盘左 − (盘右 ± 180°)；平均读数 = (盘左 + 盘右 ± 180°) / 2；限差依 " +
       standard::EditionName(edition) + standard::TableName(edition.station_table) + "，测回数依" +
       standard::TableName(edition.network_table) + "；秒值取至 0.1″。</p>\n";
  // A big book: the central station and every station with an exceeded
  // check in full, the rest counted.
  constexpr std::size_t kAllStations = 40;
  const standard::StationLimits limits = standard::StationLimitsFor(told.grade, instrument);
  const std::vector<OffCells> off = OffCellsOf(fieldbook::OffValues(reduction, told), reduction.stations.size());
  const std::unordered_map<std::string, Marks> all_marks = MarksOf(told.failures);
  std::size_t left_out = 0;
  for (std::size_t k = 0; k < reduction.stations.size(); ++k) {
    const fieldbook::ReducedStation& s = reduction.stations[k];
    const auto found = all_marks.find(s.name);
    const Marks marks = found == all_marks.end() ? Marks{} : found->second;
    const bool central = k == reduction.network.central;
    if (reduction.stations.size() > kAllStations && !central && !marks.any) {
      ++left_out;
      continue;
    }
    StationTable(h, s, marks, off[k], limits, central);
  }
  if (left_out > 0)
    h += "<p id=\"stations-left-out\">其余 " + std::to_string(left_out) + " 个测站的检验全部合格，未列出。</p>\n";
  h += "</section>\n";
}

}  // namespace quorvel::report

// The station reduction as the classic direction-method table, as CSV for
// spreadsheets.
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <string>

#include "export/export.h"
#include "report/format.h"

namespace quorvel {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Tenths of a second in a full circle.
constexpr long long kCircleTenths = static_cast<long long>(fieldbook::kCircle) * 10;

// A reading or direction in seconds as ddd.mmss with the seconds to 0.1″,
// within the circle: 359°59′59.96″ is 0.00000, not 360.00000.
std::string Reading(double seconds, std::string_view what) {
  const double tenths = std::nearbyint(report::Checked(seconds, what) * 10);
  const double wrapped = std::fmod(tenths, static_cast<double>(kCircleTenths));
  const double within = wrapped < 0 ? wrapped + static_cast<double>(kCircleTenths) : wrapped;
  return report::DmsDotted(within / 36000, 1, what);
}

// One round's rows, or a re-observation's (`again` 1 + its place in the
// round's; its first row names the round, as the book's 重测 row does).
void RoundRows(std::string& csv, const fieldbook::ReducedStation& station, const fieldbook::ReducedRound& rows,
               int round_number, bool first_of_station, bool first_round, std::size_t again,
               const std::set<std::pair<std::size_t, std::size_t>>& off) {
  for (std::size_t k = 0; k < rows.rows.size(); ++k) {
    const fieldbook::ReducedRow& row = rows.rows[k];
    if (first_of_station && k == 0) csv += report::CsvText(station.name);
    csv += ',';
    if (k == 0) csv += std::to_string(round_number);
    csv += ',';
    csv += report::CsvText(row.target);
    csv += ',' + Reading(row.left, "盘左读数");
    csv += ',' + Reading(row.right, "盘右读数");
    csv += ',' + report::Fixed(row.two_c, 1, "2C");
    csv += ',' + Reading(row.mean, "平均读数");
    // The closing pointing is the zero direction again: its value is the zero's.
    csv += ',';
    if (!row.closing) csv += Reading(row.reduced, "归零方向值");
    csv += ',';
    if (first_round && again == 0 && !row.closing) csv += Reading(station.Direction(row.target), "各测回平均方向值");
    // 备注: a re-observation's row, a reading replaced by one, a value off,
    // and what the book wrote beside the row.
    std::string remark;
    const auto add = [&remark](std::string_view part) {
      if (part.empty()) return;
      if (!remark.empty()) remark += "；";
      remark += part;
    };
    if (again > 0) add("重测");
    if (row.replaced) add("已重测");
    if (off.count({again, k}) > 0) add("超限");
    add(rows.Note(k));
    csv += ',' + report::CsvText(remark);
    csv += "\r\n";
  }
}

}  // namespace

std::string StationsCsv(const fieldbook::Reduction& reduction, const fieldbook::BookChecks& checks) {
  // The rows a check finds off, by station and round: (again, row).
  std::map<std::pair<std::size_t, std::size_t>, std::set<std::pair<std::size_t, std::size_t>>> off;
  for (const fieldbook::OffValue& v : fieldbook::OffValues(reduction, checks.Told()))
    off[{v.station, v.round}].emplace(v.again, v.row);
  const std::set<std::pair<std::size_t, std::size_t>> none;

  std::string csv(kBom);
  csv += "测站,测回,目标,盘左,盘右,2C,平均读数,归零方向值,各测回平均方向值,备注\r\n";
  for (std::size_t s = 0; s < reduction.stations.size(); ++s) {
    const fieldbook::ReducedStation& station = reduction.stations[s];
    for (std::size_t r = 0; r < station.rounds.size(); ++r) {
      const fieldbook::ReducedRound& round = station.rounds[r];
      const auto found = off.find({s, r});
      const auto& round_off = found == off.end() ? none : found->second;
      RoundRows(csv, station, round, round.round, r == 0, r == 0, 0, round_off);
      for (std::size_t a = 0; a < round.again.size(); ++a)
        RoundRows(csv, station, round.again[a], round.round, false, r == 0, a + 1, round_off);
    }
  }
  return csv;
}

}  // namespace quorvel

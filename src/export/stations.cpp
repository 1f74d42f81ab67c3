// The station reduction as the classic direction-method table, as CSV for
// spreadsheets.
#include <cmath>
#include <set>
#include <string>
#include <tuple>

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

}  // namespace

std::string StationsCsv(const fieldbook::Reduction& reduction, const fieldbook::BookChecks& checks) {
  // The rows a check finds off, by station, round and row.
  std::set<std::tuple<std::size_t, std::size_t, std::size_t>> off;
  for (const fieldbook::OffValue& v : fieldbook::OffValues(reduction, checks.Told()))
    off.emplace(v.station, v.round, v.row);

  std::string csv(kBom);
  csv += "测站,测回,目标,盘左,盘右,2C,平均读数,归零方向值,各测回平均方向值,备注\r\n";
  for (std::size_t s = 0; s < reduction.stations.size(); ++s) {
    const fieldbook::ReducedStation& station = reduction.stations[s];
    for (std::size_t r = 0; r < station.rounds.size(); ++r) {
      const fieldbook::ReducedRound& round = station.rounds[r];
      for (std::size_t k = 0; k < round.rows.size(); ++k) {
        const fieldbook::ReducedRow& row = round.rows[k];
        if (r == 0 && k == 0) csv += report::CsvText(station.name);
        csv += ',';
        if (k == 0) csv += std::to_string(round.round);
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
        if (r == 0 && !row.closing) csv += Reading(station.Direction(row.target), "各测回平均方向值");
        csv += ',';
        if (off.count({s, r, k}) > 0) csv += "超限";
        csv += "\r\n";
      }
    }
  }
  return csv;
}

}  // namespace quorvel

// The points and the angles as CSV, for spreadsheets.
#include "analysis/analysis.h"
#include "export/export.h"
#include "report/format.h"

namespace quorvel {

namespace {

// The byte-order mark tells a spreadsheet the file is UTF-8; CRLF as CSV has it.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

std::string PointsCsv(const Results& results) {
  const report::NetworkShape shape = report::ShapeOf(results);
  const Analysis analysis = Analyse(results, std::nullopt);
  std::string csv(kBom);
  csv += "点名,X,Y,类型,mx,my,mp,E,F,φ\r\n";
  for (std::size_t row = 0; row < shape.listed.size(); ++row) {
    const report::ShapePoint& p = shape.listed[row];
    csv += report::CsvText(p.name);
    csv += ',';
    csv += p.x_text;
    csv += ',';
    csv += p.y_text;
    if (p.known) {
      csv += ",已知,,,,,,\r\n";
      continue;
    }
    // The known points come first; the listed ones follow in the order listed.
    const PointPrecision& q = analysis.points[row - results.known.size()];
    csv += ",待定";
    for (const double mm : {q.mx, q.my, q.mp, q.e, q.f}) {
      csv += ',';
      csv += report::Fixed(mm, 3, "点位精度");
    }
    csv += ',';
    csv += report::AxisAzimuth(q.phi);
    csv += "\r\n";
  }
  return csv;
}

std::string AnglesCsv(const Results& results, std::optional<Grade> chosen) {
  const report::NetworkShape shape = report::ShapeOf(results);
  const Analysis analysis =
      Analyse(results, chosen ? std::optional<double>(standard::LimitsOf(*chosen).m_beta) : std::nullopt);
  const bool tested = analysis.verdict.kind != VerdictKind::NothingToTest;
  const std::size_t n = shape.rim.size();
  std::string csv(kBom);
  csv += "三角形,角,测站,观测值,改正数,平差值,r,检验量,MDB,估计粗差\r\n";
  for (std::size_t j = 0; j < analysis.angles.size(); ++j) {
    const AngleStatistics& x = analysis.angles[j];
    const std::size_t i = j / 3;
    const TriangleResult& t = results.triangles[i];
    // A at Q(i-1), B at Q(i), C at the centre.
    const std::string& station = x.angle == 'A' ? shape.rim[i].name
                                 : x.angle == 'B' ? shape.rim[(i + 1) % n].name
                                                  : shape.center.name;
    const double observed = x.angle == 'A' ? t.a : x.angle == 'B' ? t.b : t.c;
    const double adjusted = x.angle == 'A' ? t.adjusted_a : x.angle == 'B' ? t.adjusted_b : t.adjusted_c;
    csv += std::to_string(x.triangle);
    csv += ',';
    csv += x.angle;
    csv += ',';
    csv += report::CsvText(station);
    csv += ',' + report::DmsDotted(observed, 2, "观测角");
    csv += ',' + report::Fixed(x.v, 2, "改正数");
    csv += ',' + report::DmsDotted(adjusted, 2, "平差角");
    csv += ',' + report::Fixed(x.r, 4, "多余观测分量");
    csv += ',' + (tested ? report::Fixed(x.statistic, 3, "检验量") : std::string());
    csv += ',' + report::Fixed(x.mdb, 2, "最小可发现粗差");
    csv += ',' + report::Fixed(x.blunder, 2, "估计粗差");
    csv += "\r\n";
  }
  return csv;
}

}  // namespace quorvel

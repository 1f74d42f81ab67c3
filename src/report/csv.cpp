#include "report/format.h"
#include "report/report.h"

namespace quorvel {

std::string PointsCsv(const Results& results) {
  const report::NetworkShape shape = report::ShapeOf(results);
  // The byte-order mark tells a spreadsheet the file is UTF-8; CRLF as CSV has it.
  std::string csv = "\xEF\xBB\xBF点名,X,Y,类型\r\n";
  for (const report::ShapePoint& p : shape.listed) {
    csv += report::CsvText(p.name);
    csv += ',';
    csv += p.x_text;
    csv += ',';
    csv += p.y_text;
    csv += p.known ? ",已知\r\n" : ",待定\r\n";
  }
  return csv;
}

}  // namespace quorvel

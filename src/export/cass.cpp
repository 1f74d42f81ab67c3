// The points as a CASS coordinate file, in GBK as CASS reads it.
#include <optional>
#include <string>

#include "core/gbk.h"
#include "export/export.h"
#include "report/format.h"

namespace quorvel {

CassPoints PointsDat(const Results& results) {
  const report::NetworkShape shape = report::ShapeOf(results);
  std::string dat;
  for (const report::ShapePoint& p : shape.listed) {
    const std::optional<std::string> name = ToGbk(p.name);
    // A comma or a line break in a name would shift the columns CASS reads.
    if (!name || p.name.find_first_of(",\r\n") != std::string::npos) return {{}, p.name};
    dat += *name;
    dat += ",,";
    dat += p.y_text;  // as the points CSV has them
    dat += ',';
    dat += p.x_text;
    dat += ",\r\n";
  }
  return {std::move(dat), std::nullopt};
}

std::string DatRefusal(std::string_view point, std::string_view file) {
  return "点名“" + report::ValidUtf8(point) + "”无法写入 CASS 座标文件（GBK 编码中没有它的字，或它含有逗号、换行），文件“" +
         std::string(file) + "”没有写入。";
}

}  // namespace quorvel

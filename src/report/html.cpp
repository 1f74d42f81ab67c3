#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "core/angles.h"
#include "core/names.h"
#include "core/numbers.h"
#include "report/format.h"
#include "report/plot.h"
#include "report/report.h"
#include "report/stations.h"

namespace quorvel {

namespace {

using report::Dms;
using report::Fixed;
using report::Html;
using report::LocalTime;
using report::NetworkShape;
using report::Seconds;
using report::ShapePoint;
using report::Signed;
using report::SignedSeconds;

// Screen and print. Fonts: the CJK faces of Linux, macOS and Windows in turn;
// nothing is fetched.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light; }
body { font-family: "Noto Sans CJK SC", "Source Han Sans SC", "PingFang SC", "Hiragino Sans GB",
  "Microsoft YaHei", "微软雅黑", "WenQuanYi Micro Hei", "SimSun", "宋体", sans-serif;
  font-size: 14px; line-height: 1.45; color: #111; background: #fff; max-width: 980px; margin: 0 auto; padding: 18px 24px 32px; }
h1 { font-size: 21px; margin: 0 0 6px; }
h2 { font-size: 16px; margin: 22px 0 8px; padding-bottom: 2px; border-bottom: 2px solid #2b3a4a; }
h3 { font-size: 14px; margin: 14px 0 6px; }
p { margin: 6px 0; }
.meta { display: flex; flex-wrap: wrap; gap: 2px 28px; color: #222; }
.meta b { font-weight: 600; color: #555; margin-right: 6px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #a9b3bd; padding: 2px 7px; vertical-align: top; }
th { background: #edf1f5; font-weight: 600; text-align: left; }
td.num, th.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.name { overflow-wrap: anywhere; }
.note { color: #444; font-size: 12.5px; }
.tri-grid { display: grid; grid-template-columns: repeat(auto-fill, minmax(440px, 1fr)); gap: 10px 18px; }
table.tri { width: 100%; table-layout: fixed; font-size: 13px; }
table.tri col.c-angle { width: 1.6em; }
table.tri col.c-v { width: 15%; }
table.tri col.c-at { width: 10%; }
table.tri col.c-dms { width: 18%; }
table.tri col.c-r { width: 8.5%; }
table.tri col.c-stat { width: 7.5%; }
table.tri td.num { padding-left: 3px; padding-right: 5px; }
table.tri th { padding-left: 2px; padding-right: 2px; white-space: nowrap; }
table.tri caption { text-align: left; padding: 0 0 2px; caption-side: top; }
table.tri caption .w { float: right; }
table.tri th { text-align: center; }
table.station { font-size: 13px; margin-bottom: 4px; }
table.tri.over { outline: 2px solid #c62828; outline-offset: 1px; }
.over-text, .fail { color: #b71c1c; font-weight: 700; }
td.fail { background: #fde7e7; }
td.pass { color: #1b5e20; }
.figures th { white-space: nowrap; }
.figures td { min-width: 7em; }
table.points tr.known td { background: #f6f8fa; }
table.points tbody.closure td { color: #333; font-style: italic; border-top: 2px solid #a9b3bd; }
tr.start td { color: #c62828; }
table.precision tr.weakest td { background: #fff4cc; font-weight: 600; }
.weak-tag { font-size: 11.5px; font-weight: 600; color: #8a5a00; border: 1px solid #d9a400; border-radius: 3px; padding: 0 3px; }
table.blunders tr.over td { color: #b71c1c; }
table.blunders { font-size: 13px; }
.grades th.chosen, .grades td.chosen { background: #fff4cc; }
.grades td.fail.chosen { background: #fbd3d3; }
.grades small { font-weight: 400; color: #555; }
.grades { width: 100%; font-size: 13px; }
.grades th { white-space: nowrap; }
.grades td.num { white-space: normal; }
.grades .limit { white-space: nowrap; }
.grades .result { white-space: nowrap; margin-left: 0.5em; }
.verdict { font-size: 15px; font-weight: 700; margin-top: 10px; }
.verdict.bad { color: #b71c1c; }
.verdict.good { color: #1b5e20; }
#conclusion { border: 2px solid #2b3a4a; border-radius: 4px; padding: 0 12px 8px; margin-top: 14px; }
#conclusion h2 { border-bottom: none; margin-top: 8px; }
#conclusion .verdict { margin-top: 4px; }
ol.redo { margin: 4px 0 2px; padding-left: 2em; }
ol.redo li { margin: 3px 0; }
ol.redo .what { font-weight: 700; }
ol.redo .todo { font-weight: 700; color: #b71c1c; }
table.start td, table.start th { text-align: right; }
table.start tbody th { text-align: left; }
svg.plot { display: block; width: 100%; height: auto; margin: 4px 0; }
svg.plot .frame { fill: none; stroke: #c5ccd3; stroke-width: 0.3; }
svg.plot .side { stroke: #2b3a4a; stroke-width: 0.3; }
svg.plot .start { stroke: #e00000; stroke-width: 0.9; }
svg.plot .azimuth { stroke: #e00000; stroke-width: 0.5; stroke-dasharray: 1.6 0.8; }
svg.plot .orientation { fill: none; stroke: #00a000; stroke-width: 0.45; }
svg.plot .over { fill: #f8c9c9; stroke: none; }
svg.plot .known { fill: #111; stroke: #fff; stroke-width: 0.25; }
svg.plot .new { fill: #fff; stroke: #111; stroke-width: 0.35; }
svg.plot text { paint-order: stroke; stroke: #fff; stroke-width: 0.55; stroke-linejoin: round; }
svg.plot .name { fill: #000; }
svg.plot .number { fill: #7a8691; font-size: 0.8em; }
svg.plot .number-over { fill: #b71c1c; font-weight: 700; }
svg.plot .tag { fill: #222; font-size: 2.6px; }
svg.plot .azimuth-text { fill: #e00000; }
svg.plot .qa-text { fill: #00a000; }
svg.plot .north path { fill: #111; stroke: #111; stroke-width: 0.25; }
svg.plot .north path.north-open { fill: #fff; }
svg.plot .bar-dark { fill: #111; stroke: #111; stroke-width: 0.2; }
svg.plot .bar-light { fill: #fff; stroke: #111; stroke-width: 0.2; }
svg.plot .ellipse { fill: rgba(21, 101, 192, 0.14); stroke: #1565c0; stroke-width: 0.3; }
svg.plot .ellipse.weakest { fill: rgba(230, 126, 0, 0.22); stroke: #c25e00; stroke-width: 0.45; }
svg.plot .ellipse-axis { stroke: #1565c0; stroke-width: 0.2; }
footer { margin-top: 20px; color: #666; font-size: 12px; }
@page { size: A4; margin: 11mm 11mm 12mm; }
@media print {
  body { font-size: 8pt; line-height: 1.22; max-width: none; padding: 0; }
  h1 { font-size: 12.5pt; margin-bottom: 2pt; }
  h2 { font-size: 9.5pt; margin: 7pt 0 3pt; border-bottom-width: 1pt; break-after: avoid; }
  h3 { font-size: 8.5pt; margin: 5pt 0 2pt; break-after: avoid; }
  th, td { padding: 0.3pt 3pt; border-color: #888; }
  .note { font-size: 7pt; }
  .tri-grid { grid-template-columns: 1fr 1fr; gap: 3pt 10pt; }
  table.tri, table.blunders { font-size: 7.5pt; }
  table.tri col.c-v { width: 16.5%; }
  table.tri col.c-at { width: 8.5%; }
  table.tri col.c-dms { width: 17.5%; }
  table.tri col.c-r { width: 8%; }
  table.tri col.c-stat { width: 7%; }
  .weak-tag { font-size: 6.5pt; }
  table, svg.plot, .verdict, #conclusion { break-inside: avoid; }
  table.points, table.sides, table.precision, table.blunders { break-inside: auto; }
  tr { break-inside: avoid; }
  svg.plot { width: 180mm; max-width: 100%; max-height: 190mm; margin: 0 auto; }
  .verdict { font-size: 9pt; }
  .grades { font-size: 7.5pt; }
  .grades td.num { white-space: nowrap; }
  footer { margin-top: 6pt; font-size: 7pt; }
}
)";

std::string Td(const std::string& html, std::string_view cls = {}, std::string_view id = {}) {
  std::string out = "<td";
  if (!cls.empty()) out += " class=\"" + std::string(cls) + "\"";
  if (!id.empty()) out += " id=\"" + std::string(id) + "\"";
  return out + ">" + html + "</td>";
}

std::string Th(const std::string& html, std::string_view cls = {}) {
  return cls.empty() ? "<th>" + html + "</th>" : "<th class=\"" + std::string(cls) + "\">" + html + "</th>";
}

// The grade the marks of the triangles refer to: the chosen one, else the
// strictest grade whose checks other than the triangles' pass.
Grade MarkingGrade(const ToleranceCheck& check, std::optional<Grade> chosen) {
  if (chosen) return *chosen;
  for (const GradeCheck& g : check.grades) {
    if (g.w1.pass && g.w2.pass && g.mb.pass && g.weakest_side.pass) return g.grade;
  }
  return Grade::Class2;
}

// ---------------------------------------------------------------------------

void Header(std::string& h, const Results& r, std::string_view version) {
  h += "<header><h1>中心多边形三角网平差计算报告</h1><div class=\"meta\">";
  h += "<span><b>程序</b>Quorvel " + Html(version) + "</span>";
  h += "<span><b>计算时间</b><span id=\"started\">" + LocalTime(r.started) + "</span></span>";
  h += "<span><b>三角形个数</b>N = <span id=\"n\">" + std::to_string(r.n) + "</span>（" +
       Html("中心多边形有" + r.n_text + "个三角形") + "）</span>";
  h += "<span><b>起算方式</b><span id=\"case\">" + Html(r.case_text) + "</span></span>";
  h += "</div></header>\n";
}

void StartingData(std::string& h, const Results& r) {
  enum Kind { Coordinate, Angle, Side };
  struct Column {
    const char* symbol;
    const char* words;
    const TypedValue* value;
    Kind kind;
    std::string_view what;
    const char* id;
  };
  std::vector<Column> columns{{"Xa", "A 纵座标", &r.xa, Coordinate, names::Xa, "xa"},
                              {"Ya", "A 横座标", &r.ya, Coordinate, names::Ya, "ya"},
                              {"Xb", "B 纵座标", &r.xb, Coordinate, names::Xb, "xb"},
                              {"Yb", "B 横座标", &r.yb, Coordinate, names::Yb, "yb"},
                              {"Xc", "C 纵座标", &r.xc, Coordinate, names::Xc, "xc"},
                              {"Yc", "C 横座标", &r.yc, Coordinate, names::Yc, "yc"}};
  if (r.starting == StartingCase::Azimuth) {
    columns.push_back({"Ta", "外方位角", &r.ta, Angle, names::Ta, "ta"});
    columns.push_back({"Qa", "定向角", &r.qa, Angle, names::Qa, "qa"});
    columns.push_back({"S1", "起算边长", &r.s1, Side, names::S1, "s1"});
  }
  h += "<section id=\"start-data\"><h2>起算数据</h2><table class=\"start\"><thead><tr>" + Th("");
  for (const Column& c : columns) h += Th(std::string(c.symbol) + "<br><small>" + c.words + "</small>", "num");
  h += "</tr></thead><tbody><tr>" + Th("输入（原样）");
  for (const Column& c : columns) h += Td(Html(c.value->text()), "num name", std::string(c.id) + "-typed");
  h += "</tr><tr>" + Th("读作");
  for (const Column& c : columns) {
    std::string read = "不能读作数值";
    if (const auto& number = c.value->number()) {
      switch (c.kind) {
        case Coordinate: read = Fixed(*number, kCoordinatePattern, c.what); break;
        case Side: read = Fixed(*number, kSidePattern, c.what); break;
        case Angle:
          read = Fixed(*number, kAnglePattern, c.what) + "<br><span class=\"note\">（" +
                 Dms(DmsToDeg(*number), 1, c.what) + "）</span>";
          break;
      }
    }
    h += Td(read, "num", std::string(c.id) + "-read");
  }
  h += "</tr></tbody></table>";
  switch (r.starting) {
    case StartingCase::OuterSide: h += "<p class=\"note\">C 的座标输入为零：C 为待定点。</p>"; break;
    case StartingCase::CentralSide: h += "<p class=\"note\">B 的座标输入为零：B 为待定点。</p>"; break;
    case StartingCase::Azimuth: h += "<p class=\"note\">B、C 的座标输入为零：B、C 为待定点。</p>"; break;
    case StartingCase::None: break;
  }
  h += "</section>\n";
}

void Triangles(std::string& h, const Results& r, const NetworkShape& s, const std::vector<bool>& marked,
               const standard::NetworkRow& reference, const Analysis& analysis) {
  const bool tested = analysis.verdict.kind != VerdictKind::NothingToTest;
  const char* statistic = analysis.test == BlunderTest::W ? "w" : "t";
  h += "<section id=\"triangles\"><h2>三角形的观测角、改正数与平差角</h2>";
  h += "<p class=\"note\">观测角为输入的角度；第一次改正数为各三角形闭合差的三分之一，反号；"
       "第二次改正数由中心条件和极条件的平差得出；改正数以秒为单位；平差角 = 观测角 + 第一次改正数 + 第二次改正数。"
       "r 为多余观测分量，" +
       std::string(statistic) + " 为粗差检验的检验量（见“粗差探测”），超过临界值的以红色标出。</p>";
  if (std::find(marked.begin(), marked.end(), true) != marked.end()) {
    h += "<p class=\"over-text\">红框标出的三角形，其闭合差超出" + std::string(NameOf(reference.grade)) + "的限差 " +
         Seconds(reference.triangle_misclosure, 1, "限差") + "。</p>";
  }
  h += "<div class=\"tri-grid\">\n";
  const std::size_t n = s.rim.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TriangleResult& t = r.triangles[i];
    const std::string k = std::to_string(i + 1);
    const bool over = marked[i];
    const std::string what = "三角形 " + k + " 的";
    h += "<table class=\"tri" + std::string(over ? " over" : "") + "\" id=\"tri-" + k + "\"><caption><b>三角形 " + k +
         "</b><span class=\"w" + std::string(over ? " over-text" : "") +
         "\">W = <span id=\"w-" + k + "\">" + Html(t.w_text) + "</span>" + (over ? "（超限）" : "") +
         "</span></caption>";
    h += "<colgroup><col class=\"c-angle\"><col class=\"c-at\"><col class=\"c-dms\"><col class=\"c-v\">"
         "<col class=\"c-v\"><col class=\"c-dms2\"><col class=\"c-r\"><col class=\"c-stat\"></colgroup>";
    h += "<thead><tr>" + Th("角") + Th("测站") + Th("观测值") + Th("第一次改正") + Th("第二次改正") + Th("平差值") +
         Th("r") + Th(statistic) + "</tr></thead><tbody>";
    // A at Q(i-1), B at Q(i), C at the centre.
    const struct {
      const char* letter;
      const std::string& at;
      double observed, second, adjusted;
    } angles[3] = {{"A", s.rim[i].name, t.a, t.va, t.adjusted_a},
                   {"B", s.rim[(i + 1) % n].name, t.b, t.vb, t.adjusted_b},
                   {"C", s.center.name, t.c, t.vc, t.adjusted_c}};
    for (int m = 0; m < 3; ++m) {
      const auto& a = angles[m];
      const AngleStatistics& x = analysis.angles[3 * i + static_cast<std::size_t>(m)];
      const bool beyond = tested && x.statistic > analysis.critical;
      const std::string id = "tri-" + k + "-" + a.letter;
      h += "<tr id=\"" + id + "\">" + Th(a.letter) + Td(Html(a.at), "name") + Td(Dms(a.observed, 1, what + "观测角"), "num") +
           Td(Signed(t.v1, 2, what + "第一次改正数"), "num") + Td(Signed(a.second, 2, what + "第二次改正数"), "num") +
           Td(Dms(a.adjusted, 2, what + "平差角"), "num") + Td(Fixed(x.r, 3, what + "多余观测分量"), "num") +
           Td(tested ? Fixed(x.statistic, 2, what + "检验量") : "—", beyond ? "num fail" : "num") + "</tr>";
    }
    h += "</tbody></table>\n";
  }
  h += "</div></section>\n";
}

void Figures(std::string& h, const Results& r) {
  h += "<section id=\"figures\"><h2>条件闭合差与精度</h2><table class=\"figures\"><tbody>";
  h += "<tr>" + Th("中心条件闭合差 w1") + Td(Html(r.w1_text), "num", "w1") + Th("最弱边边长权倒数 1/P") +
       Td(Html(r.inv_p_text), "num", "inv-p") + "</tr>";
  h += "<tr>" + Th("极条件闭合差 w2") + Td(Html(r.w2_text), "num", "w2") + Th("最弱边边长对数中误差 mlogS") +
       Td(Html(r.mlogs_text), "num", "mlogs") + "</tr>";
  h += "<tr>" + Th("测角中误差 mb") + Td(Html(r.mb_text), "num", "mb") + Th("最弱边边长相对中误差 1/m") +
       Td(Html(r.m_text), "num", "m") + "</tr>";
  h += "</tbody></table><p class=\"note\">w2 与 mlogS 以常用对数第六位小数为单位；各值与窗口显示的相同。</p></section>\n";
}

std::string RoleOf(const ShapePoint& p) {
  switch (p.role) {
    case 'A': return "起始点 A";
    case 'B': return "起始点 B";
    case 'C': return "中心点 C";
    default: break;
  }
  return p.centre ? "中心点" : "外围点";
}

struct Bearing {
  std::string length, azimuth;
};

Bearing Between(const ShapePoint& a, const ShapePoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  double azimuth = std::atan2(dy, dx) * 180 / std::numbers::pi;
  if (azimuth < 0) azimuth += 360;
  if (std::nearbyint(azimuth * 36000) >= 360 * 36000) azimuth = 0;  // shows as 360°00′00.0″ otherwise
  return {Fixed(length, 3, "边长"), Dms(azimuth, 1, "方位角")};
}

void Points(std::string& h, const Results& r, const NetworkShape& s) {
  h += "<section id=\"points\"><h2>点的座标</h2>";
  h += "<table class=\"points\"><thead><tr>" + Th("点名") + Th("点位") + Th("类型") + Th("X（纵座标）", "num") +
       Th("Y（横座标）", "num") + "</tr></thead><tbody>\n";
  for (std::size_t i = 0; i < s.listed.size(); ++i) {
    const ShapePoint& p = s.listed[i];
    h += "<tr id=\"pt-" + std::to_string(i + 1) + "\"" + (p.known ? " class=\"known\"" : "") + ">" +
         Td(Html(p.name), "name") + Td(RoleOf(p)) + Td(p.known ? "已知" : "待定") + Td(p.x_text, "num") +
         Td(p.y_text, "num") + "</tr>\n";
  }
  // The closing point: the last point listed lands on a known point again;
  // it is not a new point, only the closure of the chain.
  const ShapePoint& c = s.closing;
  const ShapePoint& k = s.closing_known;
  h += "</tbody><tbody class=\"closure\" id=\"closure\"><tr>" + Td(Html(c.name), "name") +
       Td("最后推算（闭合）") + Td("") + Td(c.x_text, "num", "closing-x") + Td(c.y_text, "num", "closing-y") + "</tr>";
  h += "<tr>" + Td("") + Td("闭合差：推算 − 已知 " + Html(k.name)) + Td("") +
       Td(Signed(c.x - k.x, 3, "闭合差"), "num", "closure-x") + Td(Signed(c.y - k.y, 3, "闭合差"), "num", "closure-y") +
       "</tr>";
  h += "</tbody></table>\n";

  // Sides and spokes, each triangle's outer side with the spoke it starts from.
  const std::size_t n = s.rim.size();
  const bool central = r.starting == StartingCase::CentralSide;
  h += "<h3>边长与方位角 <small class=\"note\">由上表的座标反算；方位角自北（+X）顺时针量；红色为起算边</small></h3>";
  h += "<table class=\"sides\"><thead><tr>" + Th("三角形") + Th("外围边") + Th("边长", "num") + Th("方位角", "num") +
       Th("中心边") + Th("边长", "num") + Th("方位角", "num") + "</tr></thead><tbody>\n";
  for (std::size_t i = 0; i < n; ++i) {
    const ShapePoint& a = s.rim[i];
    const ShapePoint& b = s.rim[(i + 1) % n];
    const Bearing outer = Between(a, b);
    const Bearing spoke = Between(s.center, a);
    const bool outer_start = i == 0 && !central;
    const bool spoke_start = i == 0 && central;
    const auto cells = [](const std::string& from, const std::string& to, const Bearing& bearing, bool start) {
      const char* cls = start ? "num start" : "num";
      return Td(Html(from) + " — " + Html(to), start ? "name start" : "name") + Td(bearing.length, cls) +
             Td(bearing.azimuth, cls);
    };
    h += "<tr id=\"side-" + std::to_string(i + 1) + "\"" + ((outer_start || spoke_start) ? " class=\"start\"" : "") +
         ">" + Td(std::to_string(i + 1), "num") + cells(a.name, b.name, outer, outer_start) +
         cells(s.center.name, a.name, spoke, spoke_start) + "</tr>\n";
  }
  h += "</tbody></table></section>\n";
}

void Precision(std::string& h, const Results& r, const NetworkShape& s, const Analysis& a) {
  h += "<section id=\"precision\"><h2>点位精度</h2>";
  h += "<p class=\"note\">各待定点的点位中误差与误差椭圆，以毫米计（座标以米为单位时）：mx、my 为纵、横座标中误差，"
       "mp = √(mx² + my²)；E、F 为误差椭圆的长、短半轴，φ 为长半轴的方位角（自北顺时针）。由测角中误差 mb 与平差角的"
       "协因数阵 (I − Qvv) 沿推算路线传播而得，起算数据视为无误差；因平差角已满足全部条件，结果与推算路线无关。</p>";
  h += "<table class=\"precision\"><thead><tr>" + Th("点名") + Th("点位") + Th("mx", "num") + Th("my", "num") +
       Th("mp", "num") + Th("E", "num") + Th("F", "num") + Th("φ", "num") + "</tr></thead><tbody>\n";
  const std::size_t known = r.known.size();
  for (std::size_t k = 0; k < a.points.size(); ++k) {
    const PointPrecision& p = a.points[k];
    const ShapePoint& at = s.listed[known + k];
    const bool weakest = k == a.weakest;
    std::string name = Html(at.name);
    if (weakest) name += " <span class=\"weak-tag\">最弱点</span>";
    h += "<tr id=\"pp-" + std::to_string(k + 1) + "\"" + (weakest ? " class=\"weakest\"" : "") + ">" +
         Td(name, "name") + Td(RoleOf(at)) + Td(Fixed(p.mx, 3, "mx"), "num") + Td(Fixed(p.my, 3, "my"), "num") +
         Td(Fixed(p.mp, 3, "mp"), "num") + Td(Fixed(p.e, 3, "E"), "num") + Td(Fixed(p.f, 3, "F"), "num") +
         Td(report::AxisAzimuth(p.phi) + "°", "num") + "</tr>\n";
  }
  h += "</tbody></table>\n";
  const PointPrecision& w = a.points[a.weakest];
  h += "<p id=\"weakest-point\">最弱点：" + Html(s.listed[known + a.weakest].name) + "，点位中误差 mp = " +
       Fixed(w.mp, 3, "mp") + " mm（误差椭圆长半轴 E = " + Fixed(w.e, 3, "E") + " mm，方位角 φ = " +
       report::AxisAzimuth(w.phi) + "°）。</p>";
  if (r.starting == StartingCase::Azimuth) {
    h += "<p class=\"note\">" + Html(s.listed[known].name) +
         " 由起算数据（A 的座标、Ta、Qa、S1）直接定出，不受测角误差影响，其中误差为零。</p>";
  }
  if (a.perfect) {
    h += "<p class=\"note\">测角中误差 mb 显示为 0″：各点的点位中误差近于零，网图中不绘误差椭圆。</p>";
  }
  h += "</section>\n";
}

void Plot(std::string& h, const Results& r, const NetworkShape& s, const std::vector<bool>& marked,
          const Analysis& analysis) {
  // A network whose corrections all show as zero has no ellipses to draw.
  const std::vector<report::EllipseAt> ellipses = report::EllipsesOf(r, analysis);
  h += "<section id=\"plot\"><h2>网图 <small class=\"note\">按比例绘制，上方为北（+X），三角形编号在各三角形内";
  if (!ellipses.empty()) h += "；待定点上为放大的误差椭圆";
  h += "</small></h2>";
  h += report::PlotSvg(r, s, report::LayOutPlot(r, s, ellipses), marked);
  h += "</section>\n";
}

std::string Limit(double v, int decimals, std::string_view unit) {
  return "<span class=\"limit\">≤ " + Fixed(v, decimals, "限差") + std::string(unit) + "</span>";
}

void Tolerances(std::string& h, const Results& r, const ToleranceCheck& check, std::optional<Grade> chosen,
                const std::optional<std::array<bool, kGradeCount>>& stations) {
  std::vector<Grade> order;
  if (chosen) order.push_back(*chosen);
  for (const Grade g : kGrades) {
    if (!chosen || g != *chosen) order.push_back(g);
  }
  const auto cls = [&](Grade g, bool pass) {
    std::string c = pass ? "num pass" : "num fail";
    if (chosen && g == *chosen) c += " chosen";
    return c;
  };
  const auto mark = [](bool pass) {
    return std::string("<span class=\"result\">") + (pass ? "合格" : "超限") + "</span>";
  };

  h += "<section id=\"tolerance\"><h2>限差检核</h2>";
  const standard::Edition& edition = standard::InForce();
  h += "<p class=\"note\">限差依据 " + standard::EditionName(edition) + standard::TableName(edition.network_table) + " " +
       std::string(edition.network_table.title) +
       "。各值按窗口显示的数值（两位小数）与限差比较；w1、w2 的限差亦取两位小数。</p>";
  h += "<table class=\"grades\"><thead><tr>" + Th("检核项") + Th("本网", "num");
  for (const Grade g : order) {
    const standard::NetworkRow& l = standard::LimitsOf(g);
    h += "<th class=\"num" + std::string(chosen && g == *chosen ? " chosen" : "") + "\" id=\"grade-" +
         std::to_string(static_cast<int>(g)) + "\">" + std::string(NameOf(g)) + (chosen && g == *chosen ? "（所选）" : "") +
         " <small>mβ " + Seconds(l.m_beta, 1, "限差") + "</small></th>";
  }
  h += "</tr></thead><tbody>\n";

  const TriangleResult& worst = r.triangles[static_cast<std::size_t>(check.worst_triangle - 1)];
  h += "<tr id=\"check-triangle\">" + Th("三角形最大闭合差") +
       Td(Html(worst.w_text) + "<small>（三角形 " + std::to_string(check.worst_triangle) + "）</small>", "num");
  for (const Grade g : order) {
    const GradeCheck& c = check.Of(g);
    std::string cell = Limit(c.triangle.limit, 1, "″") + mark(c.triangle.pass);
    if (!c.triangles_over.empty()) {
      cell += "<br><small>超限的三角形：";
      for (std::size_t i = 0; i < c.triangles_over.size(); ++i) {
        if (i > 0) cell += "、";
        cell += std::to_string(c.triangles_over[i]);
      }
      cell += "</small>";
    }
    h += Td(cell, cls(g, c.triangle.pass));
  }
  h += "</tr>\n";

  const auto row = [&](std::string_view id, const std::string& head, const std::string& value, auto member,
                       int decimals, std::string_view unit) {
    h += "<tr id=\"" + std::string(id) + "\">" + Th(head) + Td(Html(value), "num");
    for (const Grade g : order) {
      const CheckedValue& c = check.Of(g).*member;
      h += Td(Limit(c.limit, decimals, unit) + mark(c.pass), cls(g, c.pass));
    }
    h += "</tr>\n";
  };
  row("check-w1", "中心条件闭合差 w1", r.w1_text, &GradeCheck::w1, 2, "″");
  row("check-w2", "极条件闭合差 w2", r.w2_text, &GradeCheck::w2, 2, "");
  row("check-mb", "测角中误差 mb", r.mb_text, &GradeCheck::mb, 1, "″");

  h += "<tr id=\"check-side\">" + Th("最弱边边长相对中误差") + Td(Html(r.m_text), "num");
  for (const Grade g : order) {
    const CheckedValue& c = check.Of(g).weakest_side;
    h += Td("<span class=\"limit\">≤ 1/" + NumberText(c.limit) + "</span>" + mark(c.pass), cls(g, c.pass));
  }
  h += "</tr>\n";
  // The field book's station checks (instrument, rounds, limits) are the
  // grade's too: one verdict.
  if (stations) {
    h += "<tr id=\"check-stations\">" + Th("测站检核（观测手簿）") + Td("");
    for (const Grade g : order) {
      const bool pass = (*stations)[static_cast<std::size_t>(g)];
      h += Td(mark(pass), cls(g, pass));
    }
    h += "</tr>\n";
  }
  h += "<tr id=\"check-all\">" + Th("结果") + Td("");
  for (const Grade g : order) {
    const bool pass = check.Of(g).pass;
    h += Td(pass ? "全部合格" : "不合格", cls(g, pass));
  }
  h += "</tr>\n</tbody></table>\n";

  const auto failures = [&](Grade g) {
    const GradeCheck& c = check.Of(g);
    std::vector<std::string> items;
    if (!c.triangle.pass) {
      std::string t = "三角形闭合差（三角形 ";
      for (std::size_t i = 0; i < c.triangles_over.size(); ++i) {
        if (i > 0) t += "、";
        t += std::to_string(c.triangles_over[i]);
      }
      items.push_back(t + "）");
    }
    if (!c.w1.pass) items.push_back("中心条件闭合差 w1");
    if (!c.w2.pass) items.push_back("极条件闭合差 w2");
    if (!c.mb.pass) items.push_back("测角中误差 mb");
    if (!c.weakest_side.pass) items.push_back("最弱边边长相对中误差");
    if (stations && !(*stations)[static_cast<std::size_t>(g)]) items.push_back("测站检核（见测站平差）");
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? "、" : "") + items[i];
    return text;
  };
  const std::string highest =
      check.highest ? "本网满足的最高等级：" + std::string(NameOf(*check.highest)) + "。" : "本网不满足任何等级的全部限差。";
  std::string verdict;
  bool good = false;
  if (chosen) {
    good = check.Of(*chosen).pass;
    verdict = "按" + std::string(NameOf(*chosen)) + "检核：" +
              (good ? std::string("全部合格。") : "不合格，超限项：" + failures(*chosen) + "。") + highest;
  } else if (check.highest) {
    good = true;
    verdict = highest;
    if (*check.highest != Grade::Order2) {
      const auto stricter = static_cast<Grade>(static_cast<int>(*check.highest) - 1);
      verdict += "未达" + std::string(NameOf(stricter)) + "：" + failures(stricter) + "超限。";
    }
  } else {
    verdict = highest + "二级的超限项：" + failures(Grade::Class2) + "。";
  }
  h += "<p class=\"verdict " + std::string(good ? "good" : "bad") + "\" id=\"verdict\">检核结论：" + verdict + "</p>";
  h += "<p class=\"note\">限差：三角形闭合差与最弱边边长相对中误差按表列；w1 ≤ 2·mβ·√N（N = " + std::to_string(r.n) +
       "）；w2 ≤ 2·mβ·√Σδ²（Σδ² = " + Fixed(check.sum_delta_squared, 2, "Σδ²") +
       "，δ 为极条件中各求距角 A、前进角 B 的正弦对数每秒之变化，以对数第六位小数为单位）；mb ≤ mβ。</p></section>\n";
}

// The angle as the window names it: 三角形 7 的前进角 B7.
std::string AngleName(int triangle, char letter) {
  const char* word = letter == 'A' ? "求距角" : letter == 'B' ? "前进角" : "间隔角";
  const std::string k = std::to_string(triangle);
  return "三角形 " + k + " 的" + word + " " + letter + k;
}

// The point where the angle is observed: A at Q(i-1), B at Q(i), C at the centre.
const std::string& StationOf(const NetworkShape& s, int triangle, char letter) {
  const std::size_t i = static_cast<std::size_t>(triangle - 1);
  if (letter == 'A') return s.rim[i].name;
  if (letter == 'B') return s.rim[(i + 1) % s.rim.size()].name;
  return s.center.name;
}

// A share of the likelihood as a percentage, one decimal; the ends said as such.
std::string Percent(double share) {
  if (share >= 0.9995 && share < 1) return "99.9% 以上";
  if (share > 0 && share < 0.0005) return "不足 0.1%";
  return Fixed(share * 100, 1, "占比") + "%";
}

// The estimated blunder with its sign and what it means for the observation.
std::string Estimated(double blunder) {
  return SignedSeconds(blunder, 1, "估计粗差") + "（观测值" + (blunder >= 0 ? "偏大" : "偏小") + "）";
}

// The MDB of the angles, from the smallest to the largest.
std::string MdbRange(const Analysis& a) {
  const std::string low = Fixed(a.mdb_min, 1, "MDB"), high = Fixed(a.mdb_max, 1, "MDB");
  return low == high ? "均为 " + low + "″" : "在 " + low + "″ 到 " + high + "″ 之间";
}

// What the conclusion has to say, for the sections that point to it.
struct Conclusion {
  Grade grade = Grade::Class2;     // the grade it speaks of: the chosen one, else the highest met, else 二级
  bool limits_pass = false;        // that grade's every tolerance check passes
  std::vector<std::string> redo;   // what to observe again, most certain first (HTML)
  std::size_t stations = 0;        // of which the field book's station checks, first
  bool stations_fail = false;      // the field book's station checks fail the grade
  std::vector<std::string> general;  // the book's failures of the whole (the instrument), HTML
  std::string book_grade;          // the grade the book names where it is another than the one judged
  bool highest_known = true;       // the check's highest grade counts the stations too
};

void Blunders(std::string& h, const NetworkShape& s, const Analysis& a, std::optional<Grade> chosen,
              const Conclusion& conclusion) {
  const bool w_test = a.test == BlunderTest::W;
  const std::size_t count = a.angles.size();
  const std::string critical = w_test ? Fixed(a.critical, 2, "临界值") : Fixed(a.critical, 3, "临界值");
  const Verdict& v = a.verdict;
  h += "<section id=\"blunders\"><h2>粗差探测</h2>";

  std::string text;
  bool good = true;
  switch (v.kind) {
    case VerdictKind::NothingToTest:
      text = "各条件均已闭合（测角中误差 mb 显示为 0″），改正数为零：没有可供估计 σ 的改正数，因此不作粗差检验。";
      break;
    case VerdictKind::NoBlunder:
      // The test's own statement: what it cannot see is said, what to do is the conclusion's.
      text = "未发现粗差：全部 " + std::to_string(count) + " 个角的检验量都不超过临界值 " + critical +
             "。小于最小可发现粗差（MDB）的粗差检验不出：本网各角的 MDB " + MdbRange(a) + "。";
      break;
    case VerdictKind::Angle: {
      good = false;
      const AngleStatistics& x = a.angles[v.largest];
      text = "发现粗差：" + AngleName(x.triangle, x.angle) + "（测站 " + Html(StationOf(s, x.triangle, x.angle)) +
             "），估计粗差 " + Estimated(x.blunder) + "，检验量 " + Fixed(x.statistic, 2, "检验量") + "，可能性占 " +
             Percent(x.share) + "。请重测该角；若重测值与原观测值相符，再重测三角形 " + std::to_string(x.triangle) +
             " 的另外两个角。";
      break;
    }
    case VerdictKind::Triangle: {
      good = false;
      const std::string k = std::to_string(v.triangle);
      text = "发现粗差，位于三角形 " + k + "（占 " + Percent(v.triangle_share) +
             "），但不能确定是其中哪一个角。可能的角：";
      for (std::size_t c = 0; c < v.candidates.size(); ++c) {
        const Candidate& x = v.candidates[c];
        if (c > 0) text += "；";
        text += AngleName(x.triangle, x.angle) + " 占 " + Percent(x.share) + "，估计粗差 " + Estimated(x.blunder);
      }
      text += "。同一三角形的角只能靠极条件区分，本网中无法分清。请重测三角形 " + k + " 的全部三个角。";
      break;
    }
    case VerdictKind::Uncertain: {
      good = false;
      text = "发现粗差，但不能确定在哪个三角形：";
      for (std::size_t c = 0; c < v.candidates.size(); ++c) {
        if (c > 0) text += "、";
        text += "三角形 " + std::to_string(v.candidates[c].triangle) + "（占 " + Percent(v.candidates[c].share) + "）";
      }
      text += "。也可能不止一个粗差。请重测" + std::string(v.candidates.size() > 1 ? "这些三角形" : "该三角形") +
              "的全部角，先从占比最大的开始，重测后重新计算。";
      break;
    }
  }
  // Where something is still to be observed again, the test's finding no
  // blunder is no all-clear: the verdict points to the conclusion instead.
  if (!conclusion.redo.empty() && (v.kind == VerdictKind::NoBlunder || v.kind == VerdictKind::NothingToTest)) {
    text += conclusion.limits_pass ? "但仍有需重测的观测，见" : "但限差检核不合格，需重测的观测见";
    text += "本报告开头的<a href=\"#conclusion\">结论</a>。";
    h += "<p class=\"verdict\" id=\"blunder-verdict\">" + text + "</p>";
  } else {
    h += "<p class=\"verdict " + std::string(good ? "good" : "bad") + "\" id=\"blunder-verdict\">" + text + "</p>";
  }

  std::string method;
  if (w_test) {
    method = "检验方法：Baarda 数据探测（w 检验），σ 取所选等级" + std::string(NameOf(*chosen)) + "的测角中误差 mβ = " +
             Seconds(a.sigma, 1, "σ") + "；临界值 " + critical + "（显著水平 α = 0.001，双侧）；MDB = 4.13·σ/√r（检验功效 80%）。";
  } else {
    method = "检验方法：t 检验，σ 由其余各角的改正数估计（本网 mb = " + Seconds(a.sigma, 2, "mb") +
             "），自由度 N + 1 = " + std::to_string(a.dof) + "；临界值 " + critical +
             "（学生 t 分布，显著水平 α = 0.001，双侧）；MDB = 4.13·mb/√r（检验功效 80%）。";
  }
  method += "占比：假定全网只有一个粗差，它在该角（或该三角形）的相对可能性，全部角合计 100%；未发现粗差时不列。"
            "r 为多余观测分量，r 越小，粗差越少反映在改正数中，越难发现。";
  h += "<p class=\"note\" id=\"blunder-test\">" + method + "</p>";

  if (v.kind != VerdictKind::NothingToTest) {
    std::size_t beyond = 0;
    for (const AngleStatistics& x : a.angles) beyond += x.statistic > a.critical ? 1 : 0;
    h += "<p id=\"blunder-count\">共检验 " + std::to_string(count) + " 个角，" +
         (beyond > 0 ? std::to_string(beyond) + " 个超过临界值" : std::string("都未超过临界值")) + "；下表列出检验量最大的 " +
         std::to_string(a.ranked.size()) + " 个。</p>";
    const char* statistic = w_test ? "w" : "t";
    // Where no blunder is found, the shares of "the one blunder" would only mislead.
    const bool shares = v.kind != VerdictKind::NoBlunder;
    h += "<table class=\"blunders\"><thead><tr>" + Th("序", "num") + Th("角") + Th("测站") + Th("改正数 v", "num") +
         Th("r", "num") + Th(std::string("检验量 ") + statistic, "num") + Th("MDB", "num") + Th("估计粗差", "num") +
         (shares ? Th("占比", "num") : std::string()) + "</tr></thead><tbody>\n";
    for (std::size_t k = 0; k < a.ranked.size(); ++k) {
      const AngleStatistics& x = a.angles[a.ranked[k]];
      const bool over = x.statistic > a.critical;
      h += "<tr id=\"bl-" + std::to_string(k + 1) + "\"" + (over ? " class=\"over\"" : "") + ">" +
           Td(std::to_string(k + 1), "num") + Td(AngleName(x.triangle, x.angle)) +
           Td(Html(StationOf(s, x.triangle, x.angle)), "name") + Td(SignedSeconds(x.v, 2, "改正数"), "num") +
           Td(Fixed(x.r, 3, "r"), "num") + Td(Fixed(x.statistic, 2, "检验量"), over ? "num fail" : "num") +
           Td(Seconds(x.mdb, 1, "MDB"), "num") + Td(SignedSeconds(x.blunder, 1, "估计粗差"), "num") +
           (shares ? Td(Percent(x.share), "num") : std::string()) + "</tr>\n";
    }
    h += "</tbody></table>\n";
  }
  h += "</section>\n";
}

// One thing to observe again: what, why, and what to do.
std::string Item(const std::string& what, const std::string& why, const std::string& todo) {
  return "<span class=\"what\">" + what + "</span>：" + why + "。<span class=\"todo\">" + todo + "。</span>";
}

std::string StationItem(const StationCheckFailure& f) {
  if (f.check == "测回数") {
    return Item("测站 " + Html(f.station), "测回数 " + Fixed(f.value, 0, "测回数") + "，少于规定的 " +
                                               Fixed(f.limit, 0, "测回数") + " 测回",
                "补测 " + Fixed(f.limit - f.value, 0, "测回数") + " 个测回");
  }
  std::string what = "测站 " + Html(f.station);
  if (f.round > 0) what += " 第 " + std::to_string(f.round) + " 测回";
  if (!f.direction.empty()) what += "（方向 " + Html(f.direction) + "）";
  return Item(what,
              Html(f.check) + " " + Seconds(f.value, 1, "测站检核") + "，超过限差 " + Seconds(f.limit, 1, "测站检核"),
              f.round > 0 ? "重测该测回" : "重测该测站");
}

// The grade the conclusion speaks of, and what to observe again, most
// certain first: the field book's station checks (a reading over its limit
// is a fact), the blunder test's angle, its triangles, the triangles beyond
// the misclosure limit, the central condition, and last the figures of the
// whole network, which no single angle mends.
Conclusion Conclude(const Results& r, const NetworkShape& s, const ToleranceCheck& check, const Analysis& a,
                    std::optional<Grade> chosen, const std::vector<StationCheckFailure>& stations,
                    const fieldbook::Reduction* book) {
  Conclusion c;
  c.grade = chosen ? *chosen : check.highest ? *check.highest : Grade::Class2;
  const GradeCheck& g = check.Of(c.grade);
  const standard::NetworkRow& limits = standard::LimitsOf(c.grade);
  const std::string name(NameOf(c.grade));

  for (const StationCheckFailure& f : stations) c.redo.push_back(StationItem(f));
  c.stations = stations.size();
  c.stations_fail = !stations.empty();
  // Failures handed in are of the one grade: the highest met is then unknown.
  c.highest_known = stations.empty();
  if (book != nullptr) {
    // The plan of the stations, in the words the terminal and the message use.
    const report::BookJudgement judged = report::JudgeBook(*book, c.grade);
    c.stations_fail = !judged.passed;
    for (const std::string& line : judged.general) c.general.push_back(Html(line));
    for (const report::BookJudgement::Line& line : judged.plan) {
      std::string why;
      for (const std::string& w : line.why) why += (why.empty() ? "" : "；") + Html(w);
      c.redo.push_back("<span class=\"todo\">" + Html(line.plan) + "。</span>" +
                       (why.empty() ? std::string() : "<br><small class=\"why\">" + why + "</small>"));
    }
    c.stations = judged.plan.size();
    if (book->book.grade && *book->book.grade != c.grade && chosen)
      c.book_grade = std::string(NameOf(*book->book.grade));
  }
  c.limits_pass = g.pass && !c.stations_fail;

  // The triangles the blunder test points into, so that a misclosure beyond
  // the limit there is said to be the same finding.
  std::vector<int> named;
  const Verdict& v = a.verdict;
  switch (v.kind) {
    case VerdictKind::NothingToTest:
    case VerdictKind::NoBlunder: break;
    case VerdictKind::Angle: {
      const AngleStatistics& x = a.angles[v.largest];
      c.redo.push_back(Item(AngleName(x.triangle, x.angle) + "（测站 " + Html(StationOf(s, x.triangle, x.angle)) + "）",
                            "粗差检验指出此角有粗差，估计粗差 " + Estimated(x.blunder),
                            "重测该角；若与原观测值相符，再重测三角形 " + std::to_string(x.triangle) + " 的另外两个角"));
      named.push_back(x.triangle);
      break;
    }
    case VerdictKind::Triangle: {
      const std::string k = std::to_string(v.triangle);
      c.redo.push_back(Item("三角形 " + k, "粗差检验指出粗差在此三角形（占 " + Percent(v.triangle_share) +
                                               "），分不清是哪一个角",
                            "重测三角形 " + k + " 的全部三个角"));
      named.push_back(v.triangle);
      break;
    }
    case VerdictKind::Uncertain:
      for (const Candidate& x : v.candidates) {
        const std::string k = std::to_string(x.triangle);
        c.redo.push_back(Item("三角形 " + k, "粗差检验发现粗差，可能在此三角形（占 " + Percent(x.share) + "）",
                              "重测三角形 " + k + " 的全部三个角"));
        named.push_back(x.triangle);
      }
      break;
  }

  for (const int i : g.triangles_over) {
    const TriangleResult& t = r.triangles[static_cast<std::size_t>(i - 1)];
    const std::string k = std::to_string(i);
    const bool same = std::find(named.begin(), named.end(), i) != named.end();
    c.redo.push_back(Item("三角形 " + k,
                          "闭合差 W = " + SignedSeconds(report::Shown(t.w, 2, "三角形闭合差"), 2, "三角形闭合差") + "，超过" +
                              name + "限差 " + Seconds(limits.triangle_misclosure, 1, "限差"),
                          same ? "同上，重测后重新计算" : "重测三角形 " + k + " 的全部三个角"));
  }

  if (!g.w1.pass) {
    c.redo.push_back(Item("中心点 " + Html(s.center.name) + " 的间隔角",
                          "中心条件闭合差 w1 = " + Seconds(g.w1.value, 2, "w1") + "，超过" + name +
                              "限差 " + Seconds(g.w1.limit, 2, "w1 的限差") + "，间隔角之和不闭合",
                          "检查并重测中心点 " + Html(s.center.name) + " 的测站"));
  }

  // The figures of the whole network: the pole condition, mb, the weakest side.
  std::vector<std::string> figures;
  if (!g.w2.pass) {
    figures.push_back("极条件闭合差 w2 = " + Fixed(g.w2.value, 2, "w2") + "，超过限差 " + Fixed(g.w2.limit, 2, "w2 的限差"));
  }
  if (!g.mb.pass) {
    figures.push_back("测角中误差 mb = " + Seconds(g.mb.value, 2, "mb") + "，超过 mβ " + Seconds(limits.m_beta, 1, "mβ"));
  }
  if (!g.weakest_side.pass) {
    figures.push_back("最弱边边长相对中误差 " + Html(r.m_text) + "，低于 1/" + NumberText(g.weakest_side.limit));
  }
  if (!figures.empty()) {
    std::string why;
    for (std::size_t i = 0; i < figures.size(); ++i) why += (i > 0 ? "；" : "") + figures[i];
    // Alone, these are the network's own precision; beside a named fault
    // they may be its echo, gone once it is observed again.
    if (c.redo.empty()) {
      c.redo.push_back(Item("全网精度（" + name + "）", why + "。这是全网的精度，重测任何单个角都不能解决",
                            "增加测回数，或加强图形"));
    } else {
      c.redo.push_back(Item("全网精度（" + name + "）", why,
                            "先重测上列各项并重新计算；仍超限时，增加测回数，或加强图形"));
    }
  }
  return c;
}

void ConclusionSection(std::string& h, const Conclusion& c, const ToleranceCheck& check, const Analysis& a,
                       std::optional<Grade> chosen) {
  // The verdict, then what to observe again: never 合格 while a station fails.
  const std::string grade(NameOf(c.grade));
  const bool redo = !c.redo.empty();
  std::string line;
  if (chosen) {
    line = "按" + grade + "检核：" + (c.limits_pass ? "合格。" : "不合格。");
    if (!c.book_grade.empty()) line += "手簿注明的等级为" + c.book_grade + "，本报告按所选的" + grade + "检核。";
    for (const std::string& general : c.general) line += general + "。";
    if (c.stations_fail) line += "测站检核不合格，重测计划见下。";
    if (!c.limits_pass && c.highest_known) {
      line += check.highest ? "本网满足的最高等级：" + std::string(NameOf(*check.highest)) + "。"
                            : std::string("本网不满足任何等级。");
    }
  } else if (check.highest) {
    line = "未选检核等级：本网满足的最高等级为" + grade + "，按" + grade + "合格。";
  } else {
    line = "未选检核等级：本网不满足任何等级，按二级也不合格。";
    if (c.stations_fail) line += "测站检核不合格，重测计划见下。";
  }
  if (c.limits_pass && redo) line += "但下列观测需重测。";

  h += "<section id=\"conclusion\"><h2>结论</h2>";
  h += "<p class=\"verdict " + std::string(c.limits_pass && !redo ? "good" : "bad") + "\" id=\"conclusion-grade\">" +
       line + "</p>";
  if (redo) {
    h += "<p id=\"conclusion-redo\">需重测（确定的在前）：</p><ol class=\"redo\">";
    for (std::size_t i = 0; i < c.redo.size(); ++i) {
      h += "<li id=\"redo-" + std::to_string(i + 1) + "\">" + c.redo[i] + "</li>";
    }
    h += "</ol>";
  } else {
    std::string text = "无需重测：各项检核合格，";
    if (a.verdict.kind == VerdictKind::NothingToTest) {
      text += "各条件均已闭合（mb 显示为 0″），未作粗差检验。";
    } else {
      text += "粗差检验未发现粗差。小于最小可发现粗差（MDB）的粗差仍可能存在：本网各角的 MDB " + MdbRange(a) + "。";
    }
    h += "<p class=\"verdict good\" id=\"conclusion-redo\">" + text + "</p>";
  }
  h += "<p class=\"note\">依据：下文的“限差检核”与“粗差探测”" +
       std::string(c.stations > 0 ? "，以及外业手簿的测站检核" : "") + "。</p></section>\n";
}

}  // namespace

namespace {

std::string WholeReport(const Results& results, std::optional<Grade> chosen, std::string_view version,
                        const std::vector<StationCheckFailure>& stations, const fieldbook::Reduction* reduction) {
  const NetworkShape shape = report::ShapeOf(results);
  const ToleranceCheck check = CheckTolerances(results);
  const Grade reference = MarkingGrade(check, chosen);
  const Analysis analysis = Analyse(results, chosen ? std::optional<double>(standard::LimitsOf(*chosen).m_beta) : std::nullopt);
  // A grade is met where the network's figures and the book's stations both
  // meet it: one verdict for the check, the conclusion and the highest grade.
  ToleranceCheck judged = check;
  std::optional<std::array<bool, kGradeCount>> station_passes;
  if (reduction != nullptr) {
    station_passes = report::StationPasses(*reduction);
    judged.highest.reset();
    for (GradeCheck& g : judged.grades) {
      g.pass = g.pass && (*station_passes)[static_cast<std::size_t>(g.grade)];
      if (g.pass && !judged.highest) judged.highest = g.grade;
    }
  }
  const Conclusion conclusion = Conclude(results, shape, judged, analysis, chosen, stations, reduction);
  std::vector<bool> marked(shape.rim.size(), false);
  for (const int i : check.Of(reference).triangles_over) marked[static_cast<std::size_t>(i - 1)] = true;

  std::string h;
  h.reserve(64 * 1024);
  h += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n";
  // Nothing may be fetched and nothing run, whatever the names hold.
  h += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n";
  h += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  h += "<meta name=\"generator\" content=\"Quorvel " + Html(version) + "\">\n";
  h += "<title>平差计算报告 " + LocalTime(results.started) + "</title>\n<style>";
  h += kStyle;
  h += "</style>\n</head>\n<body>\n";
  Header(h, results, version);
  ConclusionSection(h, conclusion, judged, analysis, chosen);
  StartingData(h, results);
  if (reduction != nullptr) report::StationReduction(h, *reduction, chosen);
  Triangles(h, results, shape, marked, standard::LimitsOf(reference), analysis);
  Figures(h, results);
  Points(h, results, shape);
  Precision(h, results, shape, analysis);
  Plot(h, results, shape, marked, analysis);
  Tolerances(h, results, judged, chosen, station_passes);
  Blunders(h, shape, analysis, chosen, conclusion);
  h += "<footer>由 Quorvel " + Html(version) + " 生成。</footer>\n</body>\n</html>\n";
  return h;
}

}  // namespace

std::string ReportHtml(const Results& results, std::optional<Grade> chosen, std::string_view version,
                       const std::vector<StationCheckFailure>& stations) {
  return WholeReport(results, chosen, version, stations, nullptr);
}

std::string ReportHtml(const Results& results, std::optional<Grade> chosen, std::string_view version,
                       const fieldbook::Reduction* reduction) {
  return WholeReport(results, chosen, version, {}, reduction);
}

}  // namespace quorvel

// The network as a DXF drawing for the drawing office: ASCII DXF of AutoCAD
// 2000 (AC1015), the oldest version with ELLIPSE and $INSUNITS, so that every
// CAD program of the last twenty years reads it. Survey coordinates: the
// drawing's x is Y (east), its y is X (north), in metres.
//
// Text: the code page is ANSI_936 and every character GBK has is written in
// GBK, as a Chinese AutoCAD writes it itself, so that every reader that
// honours $DWGCODEPAGE (AutoCAD, CASS, LibreCAD, ezdxf) decodes layer names
// and texts alike; a character GBK lacks is written as \U+XXXX, as AutoCAD
// does. (DXF 2007 and later would be UTF-8, but AutoCAD 2000 to 2006 and the
// CASS versions built on them cannot open it.)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "analysis/analysis.h"
#include "core/decimal.h"
#include "core/gbk.h"
#include "core/numbers.h"
#include "core/utf8.h"
#include "export/export.h"
#include "report/format.h"
#include "report/plot.h"

namespace quorvel {

namespace {

using report::ShapePoint;

// The layers, with their colours (AutoCAD's colour index).
struct Layer {
  std::string_view name;
  int colour;
};
constexpr Layer kKnownLayer{"已知点", 7};
constexpr Layer kNewLayer{"待定点", 7};
constexpr Layer kNameLayer{"点名", 7};
constexpr Layer kNetworkLayer{"三角网", 7};
constexpr Layer kStartLayer{"起算边", 1};  // red
constexpr Layer kEllipseLayer{"误差椭圆", 5};
constexpr Layer kNoteLayer{"注记", 3};
constexpr Layer kLayers[] = {kKnownLayer, kNewLayer, kNameLayer, kNetworkLayer, kStartLayer, kEllipseLayer, kNoteLayer};

// Handles of the drawing's fixed records; the entities' follow from kFirstEntity.
enum Handle : unsigned {
  kVportTable = 0x1,
  kActiveVport,
  kLtypeTable,
  kByBlock,
  kByLayer,
  kContinuous,
  kLayerTable,
  kLayerZero,
  kStyleTable,
  kStandardStyle,
  kViewTable,
  kUcsTable,
  kAppidTable,
  kAcadAppid,
  kDimstyleTable,
  kStandardDimstyle,
  kBlockRecordTable,
  kModelRecord,
  kPaperRecord,
  kModelBlock,
  kModelEnd,
  kPaperBlock,
  kPaperEnd,
  kRootDictionary,
  kGroupDictionary,
  kFirstLayer = 0x40,  // one per entry of kLayers
  kFirstEntity = 0x100,
};

std::string Hex(unsigned handle) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", handle);
  return buffer;
}

// Text for a DXF string: printable ASCII as it is, except the characters
// that start AutoCAD's control codes (\ % ^); the rest in GBK, or as
// \U+XXXX where GBK has none. A control character shows as its visible
// picture; a character beyond the BMP, which \U+ cannot name, as U+FFFD.
std::string Escaped(std::string_view utf8) {
  const std::string text = report::ValidUtf8(utf8);
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = Utf8At(text, i);
    i += c.length;
    char32_t cp = c.code_point;
    if (cp >= 0x20 && cp < 0x7F && cp != '\\' && cp != '%' && cp != '^') {
      out += static_cast<char>(cp);
      continue;
    }
    if (cp < 0x20) cp += 0x2400;
    if (cp == 0x7F) cp = 0x2421;
    if (cp > 0xFFFF) cp = 0xFFFD;
    if (const std::uint16_t gbk = cp >= 0x80 ? GbkCode(cp) : 0; gbk >= 0x100) {
      out += static_cast<char>(gbk >> 8);
      out += static_cast<char>(gbk & 0xFF);
      continue;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(cp));
    out += buffer;
  }
  return out;
}

struct Xy {
  double x = 0.0, y = 0.0;  // east, north
};

Xy At(const ShapePoint& p) { return {p.y, p.x}; }

class Dxf {
 public:
  // A group: its code right-aligned in three places, then its value, each on
  // a line of its own.
  void Tag(int code, std::string_view value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%3d\r\n", code);
    out_ += buffer;
    out_ += value;
    out_ += "\r\n";
  }
  void Int(int code, int value) { Tag(code, std::to_string(value)); }
  void Real(int code, double value) {
    report::Checked(value, "网图的座标");
    Tag(code, value == 0 ? "0.0" : decimal::ShortestFixed(value));
  }
  void Point(int code, Xy p) {
    Real(code, p.x);
    Real(code + 10, p.y);
    Real(code + 20, 0.0);
  }
  void Text(int code, std::string_view utf8) { Tag(code, Escaped(utf8)); }

  // The start of an entity in model space, on `layer`.
  void Entity(std::string_view type, const Layer& layer, std::string_view subclass) {
    Tag(0, type);
    Tag(5, Hex(next_++));
    Tag(330, Hex(kModelRecord));
    Tag(100, "AcDbEntity");
    Text(8, layer.name);
    Tag(100, subclass);
  }
  // The start of a symbol table record.
  void Record(std::string_view type, unsigned handle, unsigned table, std::string_view subclass) {
    Tag(0, type);
    Tag(5, Hex(handle));
    Tag(330, Hex(table));
    Tag(100, "AcDbSymbolTableRecord");
    Tag(100, subclass);
  }
  void Table(std::string_view name, unsigned handle, int entries) {
    Tag(0, "TABLE");
    Tag(2, name);
    Tag(5, Hex(handle));
    Tag(330, "0");
    Tag(100, "AcDbSymbolTable");
    Int(70, entries);
  }

  void Line(const Layer& layer, Xy a, Xy b) {
    Entity("LINE", layer, "AcDbLine");
    Point(10, a);
    Point(11, b);
  }
  // Text of height h at p; halign 0 left, 1 centre, 2 right; valign 1
  // bottom, 2 middle, 3 top (p is then the alignment point).
  void Words(const Layer& layer, Xy p, double h, std::string_view utf8, int halign, int valign) {
    Entity("TEXT", layer, "AcDbText");
    Point(10, p);
    Real(40, h);
    Text(1, utf8);
    Tag(7, "Standard");
    Int(72, halign);
    Point(11, p);
    Tag(100, "AcDbText");
    Int(73, valign);
  }

  unsigned NextHandle() const { return next_; }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  unsigned next_ = kFirstEntity;
};

void Header(Dxf& d, Xy low, Xy high, unsigned seed) {
  d.Tag(0, "SECTION");
  d.Tag(2, "HEADER");
  d.Tag(9, "$ACADVER");
  d.Tag(1, "AC1015");
  d.Tag(9, "$DWGCODEPAGE");
  d.Tag(3, "ANSI_936");
  d.Tag(9, "$INSBASE");
  d.Point(10, {});
  d.Tag(9, "$EXTMIN");
  d.Point(10, low);
  d.Tag(9, "$EXTMAX");
  d.Point(10, high);
  d.Tag(9, "$LIMMIN");
  d.Real(10, low.x);
  d.Real(20, low.y);
  d.Tag(9, "$LIMMAX");
  d.Real(10, high.x);
  d.Real(20, high.y);
  d.Tag(9, "$LUNITS");
  d.Int(70, 2);  // decimal
  d.Tag(9, "$LUPREC");
  d.Int(70, 3);  // millimetres of a coordinate
  d.Tag(9, "$AUNITS");
  d.Int(70, 0);
  d.Tag(9, "$ANGBASE");
  d.Real(50, 0);
  d.Tag(9, "$ANGDIR");
  d.Int(70, 0);
  d.Tag(9, "$MEASUREMENT");
  d.Int(70, 1);  // metric
  d.Tag(9, "$INSUNITS");
  d.Int(70, 6);  // metres
  d.Tag(9, "$TEXTSTYLE");
  d.Tag(7, "Standard");
  d.Tag(9, "$CLAYER");
  d.Tag(8, "0");
  d.Tag(9, "$HANDSEED");
  d.Tag(5, Hex(seed));
  d.Tag(0, "ENDSEC");
  d.Tag(0, "SECTION");
  d.Tag(2, "CLASSES");
  d.Tag(0, "ENDSEC");
}

void Tables(Dxf& d, Xy low, Xy high) {
  d.Tag(0, "SECTION");
  d.Tag(2, "TABLES");

  // The view the drawing opens with: the whole network.
  d.Table("VPORT", kVportTable, 1);
  d.Record("VPORT", kActiveVport, kVportTable, "AcDbViewportTableRecord");
  d.Tag(2, "*Active");
  d.Int(70, 0);
  d.Real(10, 0);
  d.Real(20, 0);
  d.Real(11, 1);
  d.Real(21, 1);
  d.Real(12, (low.x + high.x) / 2);
  d.Real(22, (low.y + high.y) / 2);
  d.Real(13, 0);
  d.Real(23, 0);
  d.Real(14, 1);
  d.Real(24, 1);
  d.Real(15, 10);
  d.Real(25, 10);
  d.Real(16, 0);
  d.Real(26, 0);
  d.Real(36, 1);
  d.Point(17, {0, 0});
  d.Real(40, std::max(high.y - low.y, (high.x - low.x) / 1.5));
  d.Real(41, 1.5);
  d.Real(42, 50);
  d.Real(43, 0);
  d.Real(44, 0);
  d.Real(50, 0);
  d.Real(51, 0);
  d.Int(71, 0);
  d.Int(72, 1000);
  d.Int(73, 1);
  d.Int(74, 3);
  d.Int(75, 0);
  d.Int(76, 0);
  d.Int(77, 0);
  d.Int(78, 0);
  d.Tag(0, "ENDTAB");

  d.Table("LTYPE", kLtypeTable, 3);
  for (const auto& [handle, name, words] : {std::tuple{kByBlock, "ByBlock", ""}, std::tuple{kByLayer, "ByLayer", ""},
                                            std::tuple{kContinuous, "Continuous", "Solid line"}}) {
    d.Record("LTYPE", handle, kLtypeTable, "AcDbLinetypeTableRecord");
    d.Tag(2, name);
    d.Int(70, 0);
    d.Tag(3, words);
    d.Int(72, 65);
    d.Int(73, 0);
    d.Real(40, 0);
  }
  d.Tag(0, "ENDTAB");

  d.Table("LAYER", kLayerTable, 1 + static_cast<int>(std::size(kLayers)));
  const auto layer = [&](unsigned handle, std::string_view name, int colour) {
    d.Record("LAYER", handle, kLayerTable, "AcDbLayerTableRecord");
    d.Text(2, name);
    d.Int(70, 0);
    d.Int(62, colour);
    d.Tag(6, "Continuous");
  };
  layer(kLayerZero, "0", 7);
  for (std::size_t k = 0; k < std::size(kLayers); ++k) {
    layer(kFirstLayer + static_cast<unsigned>(k), kLayers[k].name, kLayers[k].colour);
  }
  d.Tag(0, "ENDTAB");

  // AutoCAD's own fonts for Chinese: txt.shx with the big font gbcbig.shx.
  d.Table("STYLE", kStyleTable, 1);
  d.Record("STYLE", kStandardStyle, kStyleTable, "AcDbTextStyleTableRecord");
  d.Tag(2, "Standard");
  d.Int(70, 0);
  d.Real(40, 0);
  d.Real(41, 1);
  d.Real(50, 0);
  d.Int(71, 0);
  d.Real(42, 2.5);
  d.Tag(3, "txt");
  d.Tag(4, "gbcbig.shx");
  d.Tag(0, "ENDTAB");

  d.Table("VIEW", kViewTable, 0);
  d.Tag(0, "ENDTAB");
  d.Table("UCS", kUcsTable, 0);
  d.Tag(0, "ENDTAB");

  d.Table("APPID", kAppidTable, 1);
  d.Record("APPID", kAcadAppid, kAppidTable, "AcDbRegAppTableRecord");
  d.Tag(2, "ACAD");
  d.Int(70, 0);
  d.Tag(0, "ENDTAB");

  d.Table("DIMSTYLE", kDimstyleTable, 1);
  d.Tag(100, "AcDbDimStyleTable");
  d.Tag(0, "DIMSTYLE");
  d.Tag(105, Hex(kStandardDimstyle));
  d.Tag(330, Hex(kDimstyleTable));
  d.Tag(100, "AcDbSymbolTableRecord");
  d.Tag(100, "AcDbDimStyleTableRecord");
  d.Tag(2, "Standard");
  d.Int(70, 0);
  d.Tag(0, "ENDTAB");

  d.Table("BLOCK_RECORD", kBlockRecordTable, 2);
  d.Record("BLOCK_RECORD", kModelRecord, kBlockRecordTable, "AcDbBlockTableRecord");
  d.Tag(2, "*Model_Space");
  d.Record("BLOCK_RECORD", kPaperRecord, kBlockRecordTable, "AcDbBlockTableRecord");
  d.Tag(2, "*Paper_Space");
  d.Tag(0, "ENDTAB");

  d.Tag(0, "ENDSEC");
}

void Blocks(Dxf& d) {
  d.Tag(0, "SECTION");
  d.Tag(2, "BLOCKS");
  for (const auto& [block, end, record, name, paper] :
       {std::tuple{kModelBlock, kModelEnd, kModelRecord, "*Model_Space", false},
        std::tuple{kPaperBlock, kPaperEnd, kPaperRecord, "*Paper_Space", true}}) {
    d.Tag(0, "BLOCK");
    d.Tag(5, Hex(block));
    d.Tag(330, Hex(record));
    d.Tag(100, "AcDbEntity");
    if (paper) d.Int(67, 1);
    d.Tag(8, "0");
    d.Tag(100, "AcDbBlockBegin");
    d.Tag(2, name);
    d.Int(70, 0);
    d.Point(10, {});
    d.Tag(3, name);
    d.Tag(1, "");
    d.Tag(0, "ENDBLK");
    d.Tag(5, Hex(end));
    d.Tag(330, Hex(record));
    d.Tag(100, "AcDbEntity");
    if (paper) d.Int(67, 1);
    d.Tag(8, "0");
    d.Tag(100, "AcDbBlockEnd");
  }
  d.Tag(0, "ENDSEC");
}

// AutoCAD refuses a drawing whose named objects lack the groups' dictionary.
void Objects(Dxf& d) {
  d.Tag(0, "SECTION");
  d.Tag(2, "OBJECTS");
  d.Tag(0, "DICTIONARY");
  d.Tag(5, Hex(kRootDictionary));
  d.Tag(330, "0");
  d.Tag(100, "AcDbDictionary");
  d.Int(281, 1);
  d.Tag(3, "ACAD_GROUP");
  d.Tag(350, Hex(kGroupDictionary));
  d.Tag(0, "DICTIONARY");
  d.Tag(5, Hex(kGroupDictionary));
  d.Tag(330, Hex(kRootDictionary));
  d.Tag(100, "AcDbDictionary");
  d.Int(281, 1);
  d.Tag(0, "ENDSEC");
}

}  // namespace

std::string NetworkDxf(const Results& results) {
  const report::NetworkShape shape = report::ShapeOf(results);
  const Analysis analysis = Analyse(results, std::nullopt);
  const std::size_t n = shape.rim.size();

  // Sized as the report's plot draws it: its symbols, its letters and its
  // ellipses' magnification, from millimetres of its page to metres.
  const std::vector<report::EllipseAt> ellipses = report::EllipsesOf(results, analysis);
  const report::PlotLayout plot = report::LayOutPlot(results, shape, ellipses);
  const double metre = 1 / std::max(plot.mm_per_metre, 1e-300);  // metres of the network per mm of the page
  const double h = report::Checked(plot.font * metre, "网图的字高");
  const double r = report::Checked(1.5 * metre, "网图的符号");

  Dxf body;
  body.Tag(0, "SECTION");
  body.Tag(2, "ENTITIES");

  // The points, and their symbols: a triangle for a known point, a circle for a new one.
  const Xy centre = At(shape.center);
  Xy low = centre, high = centre;
  for (const ShapePoint& p : shape.listed) {
    const Xy at = At(p);
    low = {std::min(low.x, at.x), std::min(low.y, at.y)};
    high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    const Layer& layer = p.known ? kKnownLayer : kNewLayer;
    body.Entity("POINT", layer, "AcDbPoint");
    body.Point(10, at);
    if (p.known) {
      body.Entity("LWPOLYLINE", layer, "AcDbPolyline");
      body.Int(90, 3);
      body.Int(70, 1);  // closed
      for (const double turn : {90.0, 210.0, 330.0}) {
        const double t = turn * std::numbers::pi / 180;
        body.Real(10, at.x + 1.3 * r * std::cos(t));
        body.Real(20, at.y + 1.3 * r * std::sin(t));
      }
    } else {
      body.Entity("CIRCLE", layer, "AcDbCircle");
      body.Point(10, at);
      body.Real(40, r);
    }
    // The name beside it, away from the centre (the centre's to the upper right).
    Xy u{at.x - centre.x, at.y - centre.y};
    const double length = std::hypot(u.x, u.y);
    u = p.centre || !(length > 0) ? Xy{std::sqrt(0.5), std::sqrt(0.5)} : Xy{u.x / length, u.y / length};
    const int halign = u.x > 0.38 ? 0 : u.x < -0.38 ? 2 : 1;
    const int valign = u.y > 0.38 ? 1 : u.y < -0.38 ? 3 : 2;
    body.Words(kNameLayer, {at.x + 1.8 * r * u.x, at.y + 1.8 * r * u.y}, h, p.name, halign, valign);
  }

  // Every side once: the spokes and the outer sides; the starting side again, on its own layer.
  for (std::size_t k = 0; k < n; ++k) body.Line(kNetworkLayer, centre, At(shape.rim[k]));
  for (std::size_t k = 0; k < n; ++k) body.Line(kNetworkLayer, At(shape.rim[k]), At(shape.rim[(k + 1) % n]));
  body.Line(kStartLayer, At(shape.rim[0]),
            results.starting == StartingCase::CentralSide ? centre : At(shape.rim[1]));

  // The error ellipses: E along the azimuth φ, clockwise from north, so at
  // 90° − φ from the x axis; E and F in millimetres, magnified.
  for (const report::EllipseAt& e : ellipses) {
    if (!(e.e > 0) || !(plot.magnification > 0)) continue;
    const double major = e.e / 1000 * plot.magnification;
    const double phi = e.phi * std::numbers::pi / 180;
    body.Entity("ELLIPSE", kEllipseLayer, "AcDbEllipse");
    body.Point(10, {e.y, e.x});
    body.Real(11, major * std::sin(phi));
    body.Real(21, major * std::cos(phi));
    body.Real(31, 0);
    body.Real(210, 0);
    body.Real(220, 0);
    body.Real(230, 1);
    body.Real(40, std::clamp(e.f / e.e, 1e-6, 1.0));  // AutoCAD takes no flat ellipse
    body.Real(41, 0);
    body.Real(42, 2 * std::numbers::pi);
  }

  // The triangles' numbers, the magnification and the title.
  for (std::size_t i = 0; i < n; ++i) {
    const Xy a = At(shape.rim[i]), b = At(shape.rim[(i + 1) % n]);
    body.Words(kNoteLayer, {(a.x + b.x + centre.x) / 3, (a.y + b.y + centre.y) / 3}, h, std::to_string(i + 1), 1, 2);
  }
  const Xy middle{(low.x + high.x) / 2, (low.y + high.y) / 2};
  if (plot.magnification > 0) {
    body.Words(kNoteLayer, {middle.x, low.y - 4 * h}, h,
               "误差椭圆放大 " + NumberText(plot.magnification) + " 倍", 1, 3);
  }
  body.Words(kNoteLayer, {middle.x, high.y + 4 * h}, 1.4 * h,
             "中心多边形三角网略图　计算时间 " + report::LocalTime(results.started), 1, 1);
  body.Tag(0, "ENDSEC");

  const double margin = 8 * h;
  Dxf d;
  Header(d, {low.x - margin, low.y - margin}, {high.x + margin, high.y + margin}, body.NextHandle());
  Tables(d, {low.x - margin, low.y - margin}, {high.x + margin, high.y + margin});
  Blocks(d);
  std::string dxf = d.Take();
  dxf += body.Take();
  Objects(d);
  dxf += d.Take();
  dxf += "  0\r\nEOF\r\n";
  return dxf;
}

}  // namespace quorvel

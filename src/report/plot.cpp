// The plot's drawing: the network as its layout places it, as SVG, with the
// north arrow, the scale bar and the legend.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "report/format.h"
#include "report/plot.h"

namespace quorvel::report {

namespace {

// The strip sits below extent.y1 and outside the frame. PlotSvg adds 6 mm to it when ellipses are
// drawn, to make room for the magnification row.
constexpr double kStrip = 15;          // the strip under the drawing: scale bar and legend, mm
// This is the size of the north arrow's box in millimetres. The box sits 1 mm inside the top right
// corner of the extent. When something is drawn in that box, the whole view grows upwards by
// kNorthHeight + 2 = 19 mm, and the arrow is drawn in that added space.
constexpr double kNorthWidth = 12, kNorthHeight = 17;

using Pt = PlotLayout::Point;
using Box = PlotLayout::Box;
using Label = PlotLayout::Label;

// Every coordinate and length in the SVG goes through this helper, so each is written with two
// decimals, to hundredths of a millimetre.
std::string N(double v) { return Fixed(v, 2, "网图的座标"); }

// Returns true when either end lies in the box or when the segment crosses it. PlotSvg uses it
// only to decide whether the north arrow's corner is free.
bool SegmentHitsBox(Pt a, Pt b, const Box& box) {
  if (box.Contains(a) || box.Contains(b)) return true;
  // Clip the segment against the box (Liang–Barsky).
  double t0 = 0, t1 = 1;
  // Each index k stands for one side of the box: left, right, top and bottom in turn. A point a +
  // t·(b − a) is on the inner side of side k when p[k]·t <= q[k].
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int k = 0; k < 4; ++k) {
    // A segment parallel to a side that starts outside it can never enter the box.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    // Where p[k] is negative the segment enters the box across that side, so t0 rises; where it is
    // positive the segment leaves, so t1 falls. For a = (0,5), b = (10,5) and a box with x from 2
    // to 4 and y from 0 to 10, t0 = 0.2 and t1 = 0.4, so the segment hits the box.
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// The text is escaped with Html. A nonzero rotate turns it about its own anchor point. A title,
// when given, becomes the tooltip.
void Text(std::string& svg, Pt at, const std::string& cls, const char* anchor, const std::string& text,
          double rotate = 0, const std::string& title = {}) {
  svg += "<text class=\"" + cls + "\" x=\"" + N(at.x) + "\" y=\"" + N(at.y) + "\" text-anchor=\"" + anchor + "\"";
  if (rotate != 0) svg += " transform=\"rotate(" + N(rotate) + " " + N(at.x) + " " + N(at.y) + ")\"";
  svg += ">";
  if (!title.empty()) svg += "<title>" + Html(title) + "</title>";
  svg += Html(text) + "</text>";
}

void Line(std::string& svg, Pt a, Pt b, const std::string& cls) {
  svg += "<line class=\"" + cls + "\" x1=\"" + N(a.x) + "\" y1=\"" + N(a.y) + "\" x2=\"" + N(b.x) + "\" y2=\"" +
         N(b.y) + "\"/>";
}

// The triangle's apex is 1.9 mm above the point and its base 1.14 mm below it, about 1.89 mm
// either side. This matches the legend's sample symbols.
void Symbol(std::string& svg, Pt p, bool known) {
  if (known) {
    // A control point: a filled triangle with its centre on the point.
    const double h = 1.9;
    svg += "<path class=\"known\" d=\"M" + N(p.x) + " " + N(p.y - h) + "L" + N(p.x + 0.866 * h * 1.15) + " " +
           N(p.y + h * 0.6) + "L" + N(p.x - 0.866 * h * 1.15) + " " + N(p.y + h * 0.6) + "Z\"/>";
  } else {
    svg += "<circle class=\"new\" cx=\"" + N(p.x) + "\" cy=\"" + N(p.y) + "\" r=\"1.1\"/>";
  }
}

}  // namespace


// The body is built first because the frame and the viewBox depend on the north arrow's shift.
// That shift depends on the sides, spokes and labels collected while the body is drawn.
std::string PlotSvg(const Results& r, const NetworkShape& shape, const PlotLayout& layout,
                    const std::vector<bool>& marked) {
  // layout.rim must hold at least n points. A marked vector shorter than n leaves the remaining
  // triangles unshaded.
  const std::size_t n = shape.rim.size();
  const double fs = layout.font, scale = layout.mm_per_metre, magnification = layout.magnification;
  const std::vector<Pt>& rim = layout.rim;
  const Pt centre = layout.centre;
  const std::vector<Label>& labels = layout.labels;
  const std::vector<PlotLayout::Ellipse>& drawn = layout.ellipses;
  const Box extent = layout.extent;
  const bool azimuth = layout.azimuth;
  const double ta = layout.ta, qa = layout.qa, arrow = layout.arrow;

  std::string body;
  // Triangles beyond the limit, shaded under everything else.
  for (std::size_t i = 0; i < n; ++i) {
    if (i < marked.size() && marked[i]) {
      // Triangle i is rim i, rim i+1 and the centre, wrapping round. With n = 6, triangle 5 uses
      // rim[5] and rim[0].
      const Pt a = rim[i], b = rim[(i + 1) % n];
      body += "<path class=\"over\" d=\"M" + N(a.x) + " " + N(a.y) + "L" + N(b.x) + " " + N(b.y) + "L" + N(centre.x) +
              " " + N(centre.y) + "Z\"/>";
    }
  }
  // The outer sides and the spokes; the starting side again on top, as the
  // window's sketches draw it.
  for (std::size_t k = 0; k < n; ++k) {
    Line(body, rim[k], rim[(k + 1) % n], "side");
    Line(body, centre, rim[k], "side");
  }
  // These are the same sides and spokes, kept for the north arrow's corner test.
  std::vector<std::pair<Pt, Pt>> lines;
  for (std::size_t k = 0; k < n; ++k) lines.push_back({rim[k], rim[(k + 1) % n]}), lines.push_back({centre, rim[k]});
  // The starting side is drawn a second time with its own class, after all the sides, so it lies
  // on top. It is the spoke to Q0 in the CentralSide case, and Q0 to Q1 otherwise.
  if (r.starting == StartingCase::CentralSide) {
    Line(body, centre, rim[0], "start");
  } else {
    Line(body, rim[0], rim[1], "start");
  }
  if (azimuth) {
    // The outer direction Ta at A, and the orientation angle Qa from it to the starting side.
    const Pt a = rim[0];
    // Angles run clockwise from north, and page y grows downwards, hence x + sin and y − cos. With
    // ta = 90° the tip lies arrow mm due east of A.
    const Pt tip{a.x + arrow * std::sin(ta), a.y - arrow * std::cos(ta)};
    Line(body, a, tip, "azimuth");
    const double head = 2.2;
    // The two barbs run back from the tip at ±0.45 rad either side of Ta.
    for (const double side : {-0.45, 0.45}) {
      Line(body, tip, Pt{tip.x - head * std::sin(ta + side), tip.y + head * std::cos(ta + side)}, "azimuth");
    }
    const double radius = 7;
    const Pt from{a.x + radius * std::sin(ta), a.y - radius * std::cos(ta)};
    const Pt to{a.x + radius * std::sin(ta + qa), a.y - radius * std::cos(ta + qa)};
    // Qa runs clockwise from Ta; beyond half a turn the arc goes the short way round.
    double sweep = std::fmod(std::fmod(qa, 2 * std::numbers::pi) + 2 * std::numbers::pi, 2 * std::numbers::pi);
    if (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
    body += "<path class=\"orientation\" d=\"M" + N(from.x) + " " + N(from.y) + "A" + N(radius) + " " + N(radius) +
            " 0 0 " + (sweep >= 0 ? "1" : "0") + " " + N(to.x) + " " + N(to.y) + "\"/>";
    Text(body, Pt{tip.x + 1.2, tip.y}, "tag azimuth-text", "start", "Ta");
    // The Qa tag sits at the middle of the arc, 2.5 mm outside its radius and 1 mm lower.
    const double mid = ta + sweep / 2;
    Text(body, Pt{a.x + (radius + 2.5) * std::sin(mid), a.y - (radius + 2.5) * std::cos(mid) + 1}, "tag qa-text",
         "middle", "Qa");
  }
  // Triangle numbers, where each triangle is widest.
  for (std::size_t i = 0; i < n; ++i) {
    const Pt a = rim[i], b = rim[(i + 1) % n];
    // The tag goes at the triangle's centroid. Its baseline is lowered by 0.28·fs so the digits
    // sit roughly centred on that point.
    const Pt g{(a.x + b.x + centre.x) / 3, (a.y + b.y + centre.y) / 3 + 0.35 * fs * 0.8};
    const bool over = i < marked.size() && marked[i];
    Text(body, g, over ? "number number-over" : "number", "middle", std::to_string(i + 1));
  }
  for (const PlotLayout::Ellipse& d : drawn) {
    body += "<ellipse class=\"ellipse" + std::string(d.weakest ? " weakest" : "") + "\" cx=\"" + N(d.at.x) +
            "\" cy=\"" + N(d.at.y) + "\" rx=\"" + N(d.rx) + "\" ry=\"" + N(d.ry) + "\" transform=\"rotate(" +
            N(d.rotate) + " " + N(d.at.x) + " " + N(d.at.y) + ")\"/>";
  }
  // Symbols are drawn after the lines and ellipses, and the labels after the symbols, so that each
  // lies above what comes before it.
  for (std::size_t k = 0; k < n; ++k) Symbol(body, rim[k], shape.rim[k].known);
  Symbol(body, centre, shape.center.known);
  for (const Label& l : labels) {
    // A tooltip is added only where the name was cut.
    Text(body, l.at, "name", l.anchor, l.shown, l.rotate, l.shown == l.full ? std::string() : l.full);
  }

  // North arrow in the top right corner, or above the drawing where the
  // network reaches into that corner.
  const Box north{extent.x1 - kNorthWidth - 1, extent.y0 + 1, extent.x1 - 1, extent.y0 + 1 + kNorthHeight};
  bool corner_free = true;
  // The corner counts as taken when any side, spoke or label box reaches into the north arrow's
  // box.
  for (const auto& [a, b] : lines) corner_free = corner_free && !SegmentHitsBox(a, b, north);
  for (const Label& l : labels) corner_free = corner_free && !l.box.Overlaps(north);
  const double shift = corner_free ? 0 : kNorthHeight + 2;
  const double arrow_x = north.x0 + kNorthWidth / 2;
  // The arrow's top is 5.5 mm below the box's top, which leaves room for the character drawn 1.2
  // mm above it.
  const double arrow_top = north.y0 + 5.5 - shift;

  // A second row in the strip for the ellipses' magnification.
  const double strip_height = drawn.empty() ? kStrip : kStrip + 6;
  const double height = extent.y1 - extent.y0 + shift + strip_height;
  std::string svg = "<svg class=\"plot\" viewBox=\"" + N(extent.x0) + " " +
                    N(extent.y0 - shift) + " " + N(extent.x1 - extent.x0) + " " + N(height) +
                    "\" role=\"img\" aria-label=\"网图\" font-size=\"" + N(fs) + "\">";
  // The frame is inset by 0.2 mm. Its height excludes the strip, so the scale bar and legend lie
  // below the frame.
  svg += "<rect class=\"frame\" x=\"" + N(extent.x0 + 0.2) + "\" y=\"" + N(extent.y0 - shift + 0.2) + "\" width=\"" +
         N(extent.x1 - extent.x0 - 0.4) + "\" height=\"" + N(height - strip_height) + "\"/>";
  svg += body;
  // The arrow has two halves, the right one filled and the left one open. They meet at a notch 6.8
  // mm below the top.
  svg += "<g class=\"north\"><path d=\"M" + N(arrow_x) + " " + N(arrow_top) + "L" + N(arrow_x + 2.6) + " " +
         N(arrow_top + 9) + "L" + N(arrow_x) + " " + N(arrow_top + 6.8) + "Z\"/>";
  svg += "<path class=\"north-open\" d=\"M" + N(arrow_x) + " " + N(arrow_top) + "L" + N(arrow_x - 2.6) + " " +
         N(arrow_top + 9) + "L" + N(arrow_x) + " " + N(arrow_top + 6.8) + "Z\"/>";
  Text(svg, Pt{arrow_x, arrow_top - 1.2}, "tag", "middle", "北");
  svg += "</g>";

  // The strip: scale bar, then the legend.
  const double strip = extent.y1 + 2;
  const double metres = layout.scale_bar;
  // The bar's length in millimetres is drawn as four alternating quarters. For example, 200 m at
  // 0.2 mm/m gives 40 mm with 10 mm quarters, labelled 0, 100 and 200 m.
  const double bar = metres * scale;
  const double x0 = extent.x0 + 4;
  for (int k = 0; k < 4; ++k) {
    svg += "<rect class=\"" + std::string(k % 2 == 0 ? "bar-dark" : "bar-light") + "\" x=\"" + N(x0 + bar * k / 4) +
           "\" y=\"" + N(strip + 4) + "\" width=\"" + N(bar / 4) + "\" height=\"1.4\"/>";
  }
  Text(svg, Pt{x0, strip + 2.8}, "tag", "middle", "0");
  Text(svg, Pt{x0 + bar / 2, strip + 2.8}, "tag", "middle", NumberText(metres / 2));
  Text(svg, Pt{x0 + bar, strip + 2.8}, "tag", "middle", NumberText(metres) + " m");
  // The legend starts 14 mm after the bar. Each item takes 20 mm, and the starting side's item
  // takes 24 mm.
  double lx = x0 + bar + 14;
  const double ly = strip + 5;
  Symbol(svg, Pt{lx, ly - 0.3}, true);
  Text(svg, Pt{lx + 3, ly + 0.8}, "tag", "start", "已知点");
  lx += 20;
  Symbol(svg, Pt{lx, ly}, false);
  Text(svg, Pt{lx + 3, ly + 0.8}, "tag", "start", "待定点");
  lx += 20;
  Line(svg, Pt{lx - 2, ly}, Pt{lx + 5, ly}, "start");
  // In the azimuth case the legend names the starting side S1.
  Text(svg, Pt{lx + 7, ly + 0.8}, "tag", "start", r.starting == StartingCase::Azimuth ? "起算边 S1" : "起算边");
  lx += 24;
  // The misclosure entry appears only when at least one triangle is marked.
  if (std::find(marked.begin(), marked.end(), true) != marked.end()) {
    svg += "<rect class=\"over\" x=\"" + N(lx - 2) + "\" y=\"" + N(ly - 1.6) + "\" width=\"6\" height=\"3.2\"/>";
    Text(svg, Pt{lx + 6, ly + 0.8}, "tag", "start", "闭合差超限的三角形");
  }
  if (!drawn.empty()) {
    // Under the scale bar: a sample ellipse, the factor, and a bar of so many
    // millimetres of error as drawn at that factor.
    const double ey = strip + 11.5;
    svg += "<ellipse class=\"ellipse\" cx=\"" + N(x0 + 2.5) + "\" cy=\"" + N(ey - 0.9) +
           "\" rx=\"2.5\" ry=\"1.3\"/>";
    const std::string factor = "误差椭圆放大 " + NumberText(magnification) + " 倍";
    Text(svg, Pt{x0 + 6.5, ey}, "tag", "start", factor);
    const double errors = layout.error_bar;
    // The error is converted from millimetres to metres of network, then to page millimetres, then
    // magnified. For example, 5 mm at 0.5 mm/m and a factor of 2000 gives 5/1000 · 0.5 · 2000 = 5
    // mm.
    const double length = errors / 1000 * scale * magnification;
    // The bar starts 4 mm past the factor's text. That text's width is taken as 2.6 mm per em,
    // whatever the label font is.
    const double bx = x0 + 6.5 + WidthInEms(factor) * 2.6 + 4;
    svg += "<rect class=\"bar-dark\" x=\"" + N(bx) + "\" y=\"" + N(ey - 1.5) + "\" width=\"" + N(length) +
           "\" height=\"1\"/>";
    Text(svg, Pt{bx + length + 1.5, ey}, "tag", "start", "= " + NumberText(errors) + " mm 误差");
  }
  svg += "</svg>";
  return svg;
}

}  // namespace quorvel::report

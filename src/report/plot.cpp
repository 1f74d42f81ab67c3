// The plot of the network: to scale, north up, in millimetres of an A4 page
// (the drawing is 180 mm wide), so it prints at its own size and fonts keep
// one size whatever the extent of the network or the size of its numbers.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/numbers.h"
#include "report/format.h"

namespace quorvel::report {

namespace {

constexpr double kWidth = 180;         // the drawing, mm
constexpr double kMaxHeight = 110;     // of the network itself, mm
constexpr double kGap = 1.6;           // from a point to its label, mm
constexpr double kMaxLabel = 40;       // longest label, mm; longer names are cut, the full name in the tooltip
constexpr double kStrip = 15;          // the strip under the drawing: scale bar and legend, mm
constexpr double kNorthWidth = 12, kNorthHeight = 17;

struct Pt {
  double x = 0, y = 0;
};

struct Box {
  double x0, y0, x1, y1;
  bool Overlaps(const Box& o, double pad = 0) const {
    return x0 - pad < o.x1 && o.x0 - pad < x1 && y0 - pad < o.y1 && o.y0 - pad < y1;
  }
  bool Contains(Pt p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

struct Label {
  std::string shown;  // as drawn, perhaps cut
  std::string full;   // as typed
  Pt at;
  double width = 0;
  const char* anchor = "start";
  double rotate = 0;  // degrees, about `at`
  Box box{};          // unrotated extent, or the box around the rotated one
};

std::string N(double v) { return Fixed(v, 2, "网图的座标"); }

// Cuts `text` to at most `max_ems` wide, with an ellipsis where it is cut.
std::string Cut(const std::string& text, double max_ems) {
  if (WidthInEms(text) <= max_ems) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    const std::string candidate = out + text.substr(i, next - i);
    if (WidthInEms(candidate) + 1 > max_ems) break;
    out = candidate;
    i = next;
  }
  return out + "…";
}

bool SegmentHitsBox(Pt a, Pt b, const Box& box) {
  if (box.Contains(a) || box.Contains(b)) return true;
  // Clip the segment against the box (Liang–Barsky).
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// The box of a rotated label: its four corners turned about `at`.
Box Rotated(const Box& b, Pt at, double degrees) {
  const double r = degrees * std::numbers::pi / 180;
  const double c = std::cos(r), s = std::sin(r);
  Box out{1e300, 1e300, -1e300, -1e300};
  for (const Pt p : {Pt{b.x0, b.y0}, Pt{b.x1, b.y0}, Pt{b.x0, b.y1}, Pt{b.x1, b.y1}}) {
    const double x = at.x + (p.x - at.x) * c - (p.y - at.y) * s;
    const double y = at.y + (p.x - at.x) * s + (p.y - at.y) * c;
    out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x), std::max(out.y1, y)};
  }
  return out;
}

// A label beside point p, pushed out along the unit direction u: anchored so
// the text runs away from the point.
Label Beside(Pt p, Pt u, const std::string& name, double fs) {
  Label l;
  l.full = name;
  l.shown = Cut(name, kMaxLabel / fs);
  l.width = WidthInEms(l.shown) * fs;
  l.at = {p.x + kGap * u.x * 1.2, p.y + kGap * u.y * 1.2};
  double left = l.at.x;
  if (u.x > 0.38) {
    l.anchor = "start";
  } else if (u.x < -0.38) {
    l.anchor = "end";
    left -= l.width;
  } else {
    l.anchor = "middle";
    left -= l.width / 2;
  }
  // `at` becomes the baseline: below the point the text hangs, above it stands.
  if (u.y > 0.38) {
    l.at.y += 0.8 * fs;
  } else if (u.y < -0.38) {
    l.at.y -= 0.15 * fs;
  } else {
    l.at.y += 0.35 * fs;
  }
  l.box = {left, l.at.y - 0.8 * fs, left + l.width, l.at.y + 0.2 * fs};
  return l;
}

// A label along the spoke from the centre through p, read left to right.
Label Radial(Pt p, Pt u, const std::string& name, double fs) {
  Label l;
  l.full = name;
  l.shown = Cut(name, kMaxLabel / fs);
  l.width = WidthInEms(l.shown) * fs;
  const double angle = std::atan2(u.y, u.x) * 180 / std::numbers::pi;
  l.at = {p.x + kGap * u.x * 1.3, p.y + kGap * u.y * 1.3};
  Box flat{};
  if (u.x >= 0) {
    l.anchor = "start";
    l.rotate = angle;
    flat = {l.at.x, l.at.y - 0.45 * fs, l.at.x + l.width, l.at.y + 0.45 * fs};
  } else {
    l.anchor = "end";
    l.rotate = angle + 180;
    flat = {l.at.x - l.width, l.at.y - 0.45 * fs, l.at.x, l.at.y + 0.45 * fs};
  }
  l.box = Rotated(flat, l.at, l.rotate);
  return l;
}

// The direction (unit, screen) of the widest opening between the spokes at
// the centre: where the centre's own label has most room.
Pt WidestGap(Pt centre, const std::vector<Pt>& rim) {
  std::vector<double> angles;
  for (const Pt& q : rim) angles.push_back(std::atan2(q.y - centre.y, q.x - centre.x));
  std::sort(angles.begin(), angles.end());
  double best = 0, at = 0;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const double a = angles[i];
    const double b = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * std::numbers::pi;
    if (b - a > best) best = b - a, at = (a + b) / 2;
  }
  return {std::cos(at), std::sin(at)};
}

// 1, 2 or 5 times a power of ten, at most `v`.
double NiceBelow(double v) {
  const double p = std::pow(10.0, std::floor(std::log10(v)));
  for (const double m : {5.0, 2.0, 1.0}) {
    if (m * p <= v) return m * p;
  }
  return p;
}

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

std::string PlotSvg(const Results& r, const NetworkShape& shape, const std::vector<bool>& marked) {
  const std::size_t n = shape.rim.size();
  const double fs = n <= 12 ? 2.9 : n <= 24 ? 2.6 : 2.3;  // label size, mm

  // Extent of the network, in its own units.
  double min_x = shape.center.x, max_x = shape.center.x, min_y = shape.center.y, max_y = shape.center.y;
  for (const ShapePoint& q : shape.rim) {
    min_x = std::min(min_x, q.x), max_x = std::max(max_x, q.x);
    min_y = std::min(min_y, q.y), max_y = std::max(max_y, q.y);
  }
  const double span_x = std::max(Checked(max_x - min_x, "网的范围"), 1e-9);  // north
  const double span_y = std::max(Checked(max_y - min_y, "网的范围"), 1e-9);  // east

  double longest = 0;
  for (const ShapePoint& q : shape.rim) longest = std::max(longest, WidthInEms(Cut(q.name, kMaxLabel / fs)) * fs);
  longest = std::max(longest, WidthInEms(Cut(shape.center.name, kMaxLabel / fs)) * fs);

  double scale = 0, left = 0, top = 0;
  std::vector<Pt> rim(n);
  Pt centre;
  std::vector<Label> labels;
  bool radial = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    radial = attempt == 1;
    const double side = kGap * 1.3 + longest + 1.5;
    const double margin_x = side;
    const double margin_y = radial ? side : kGap + fs + 1.5;
    scale = std::min((kWidth - 2 * margin_x) / span_y, (kMaxHeight - 2 * margin_y) / span_x);
    left = (kWidth - span_y * scale) / 2;
    top = margin_y;
    const auto screen = [&](const ShapePoint& q) {
      return Pt{left + (q.y - min_y) * scale, top + (max_x - q.x) * scale};
    };
    for (std::size_t k = 0; k < n; ++k) rim[k] = screen(shape.rim[k]);
    centre = screen(shape.center);

    labels.clear();
    bool clash = false;
    for (std::size_t k = 0; k < n; ++k) {
      Pt u{rim[k].x - centre.x, rim[k].y - centre.y};
      const double length = std::hypot(u.x, u.y);
      u = length > 0 ? Pt{u.x / length, u.y / length} : Pt{0, -1};
      labels.push_back(radial ? Radial(rim[k], u, shape.rim[k].name, fs) : Beside(rim[k], u, shape.rim[k].name, fs));
    }
    labels.push_back(Beside(centre, WidestGap(centre, rim), shape.center.name, fs));
    // Labels must not cover each other nor another point.
    for (std::size_t i = 0; i < labels.size() && !clash; ++i) {
      for (std::size_t j = i + 1; j < labels.size() && !clash; ++j) clash = labels[i].box.Overlaps(labels[j].box, 0.3);
      for (std::size_t k = 0; k < n && !clash; ++k) {
        if (k != i) clash = labels[i].box.Overlaps(Box{rim[k].x - 1.2, rim[k].y - 1.2, rim[k].x + 1.2, rim[k].y + 1.2});
      }
    }
    if (!clash || radial) break;
  }

  // What the drawing covers, labels included.
  Box extent{0, 0, kWidth, 0};
  for (const Pt& p : rim) extent.y1 = std::max(extent.y1, p.y + 2);
  for (const Label& l : labels) {
    extent = {std::min(extent.x0, l.box.x0 - 1), std::min(extent.y0, l.box.y0 - 1), std::max(extent.x1, l.box.x1 + 1),
              std::max(extent.y1, l.box.y1 + 1)};
  }

  std::string body;
  // Triangles beyond the limit, shaded under everything else.
  for (std::size_t i = 0; i < n; ++i) {
    if (i < marked.size() && marked[i]) {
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
  std::vector<std::pair<Pt, Pt>> lines;
  for (std::size_t k = 0; k < n; ++k) lines.push_back({rim[k], rim[(k + 1) % n]}), lines.push_back({centre, rim[k]});
  if (r.starting == StartingCase::CentralSide) {
    Line(body, centre, rim[0], "start");
  } else {
    Line(body, rim[0], rim[1], "start");
  }
  if (r.starting == StartingCase::Azimuth && r.ta.number() && r.qa.number()) {
    // The outer direction Ta at A, and the orientation angle Qa from it to the starting side.
    const double ta = DmsToDeg(*r.ta.number()) * std::numbers::pi / 180;
    const double qa = DmsToDeg(*r.qa.number()) * std::numbers::pi / 180;
    const Pt a = rim[0];
    const Pt tip{a.x + 16 * std::sin(ta), a.y - 16 * std::cos(ta)};
    Line(body, a, tip, "azimuth");
    const double head = 2.2;
    for (const double side : {-0.45, 0.45}) {
      Line(body, tip, Pt{tip.x - head * std::sin(ta + side), tip.y + head * std::cos(ta + side)}, "azimuth");
    }
    const double radius = 7;
    const Pt from{a.x + radius * std::sin(ta), a.y - radius * std::cos(ta)};
    const Pt to{a.x + radius * std::sin(ta + qa), a.y - radius * std::cos(ta + qa)};
    const double sweep = std::fmod(std::fmod(qa, 2 * std::numbers::pi) + 2 * std::numbers::pi, 2 * std::numbers::pi);
    body += "<path class=\"orientation\" d=\"M" + N(from.x) + " " + N(from.y) + "A" + N(radius) + " " + N(radius) +
            " 0 " + (sweep > std::numbers::pi ? "1" : "0") + " 1 " + N(to.x) + " " + N(to.y) + "\"/>";
    Text(body, Pt{tip.x + 1.2, tip.y}, "tag azimuth-text", "start", "Ta");
    const double mid = ta + sweep / 2;
    Text(body, Pt{a.x + (radius + 2.5) * std::sin(mid), a.y - (radius + 2.5) * std::cos(mid) + 1}, "tag qa-text",
         "middle", "Qa");
    for (const Pt p : {tip, Pt{a.x + (radius + 4) * std::sin(mid), a.y - (radius + 4) * std::cos(mid)}}) {
      extent = {std::min(extent.x0, p.x - 4), std::min(extent.y0, p.y - 4), std::max(extent.x1, p.x + 6),
                std::max(extent.y1, p.y + 4)};
    }
  }
  // Triangle numbers, where each triangle is widest.
  for (std::size_t i = 0; i < n; ++i) {
    const Pt a = rim[i], b = rim[(i + 1) % n];
    const Pt g{(a.x + b.x + centre.x) / 3, (a.y + b.y + centre.y) / 3 + 0.35 * fs * 0.8};
    const bool over = i < marked.size() && marked[i];
    Text(body, g, over ? "number number-over" : "number", "middle", std::to_string(i + 1));
  }
  for (std::size_t k = 0; k < n; ++k) Symbol(body, rim[k], shape.rim[k].known);
  Symbol(body, centre, shape.center.known);
  for (const Label& l : labels) {
    Text(body, l.at, "name", l.anchor, l.shown, l.rotate, l.shown == l.full ? std::string() : l.full);
  }

  // North arrow in the top right corner, or above the drawing where the
  // network reaches into that corner.
  const Box north{extent.x1 - kNorthWidth - 1, extent.y0 + 1, extent.x1 - 1, extent.y0 + 1 + kNorthHeight};
  bool corner_free = true;
  for (const auto& [a, b] : lines) corner_free = corner_free && !SegmentHitsBox(a, b, north);
  for (const Label& l : labels) corner_free = corner_free && !l.box.Overlaps(north);
  const double shift = corner_free ? 0 : kNorthHeight + 2;
  const double arrow_x = north.x0 + kNorthWidth / 2;
  const double arrow_top = north.y0 + 5.5 - shift;

  const double height = extent.y1 - extent.y0 + shift + kStrip;
  std::string svg = "<svg class=\"plot\" viewBox=\"" + N(extent.x0) + " " +
                    N(extent.y0 - shift) + " " + N(extent.x1 - extent.x0) + " " + N(height) +
                    "\" role=\"img\" aria-label=\"网图\" font-size=\"" + N(fs) + "\">";
  svg += "<rect class=\"frame\" x=\"" + N(extent.x0 + 0.2) + "\" y=\"" + N(extent.y0 - shift + 0.2) + "\" width=\"" +
         N(extent.x1 - extent.x0 - 0.4) + "\" height=\"" + N(height - kStrip) + "\"/>";
  svg += body;
  svg += "<g class=\"north\"><path d=\"M" + N(arrow_x) + " " + N(arrow_top) + "L" + N(arrow_x + 2.6) + " " +
         N(arrow_top + 9) + "L" + N(arrow_x) + " " + N(arrow_top + 6.8) + "Z\"/>";
  svg += "<path class=\"north-open\" d=\"M" + N(arrow_x) + " " + N(arrow_top) + "L" + N(arrow_x - 2.6) + " " +
         N(arrow_top + 9) + "L" + N(arrow_x) + " " + N(arrow_top + 6.8) + "Z\"/>";
  Text(svg, Pt{arrow_x, arrow_top - 1.2}, "tag", "middle", "北");
  svg += "</g>";

  // The strip: scale bar, then the legend.
  const double strip = extent.y1 + 2;
  const double metres = NiceBelow(45 / scale);
  const double bar = metres * scale;
  const double x0 = extent.x0 + 4;
  for (int k = 0; k < 4; ++k) {
    svg += "<rect class=\"" + std::string(k % 2 == 0 ? "bar-dark" : "bar-light") + "\" x=\"" + N(x0 + bar * k / 4) +
           "\" y=\"" + N(strip + 4) + "\" width=\"" + N(bar / 4) + "\" height=\"1.4\"/>";
  }
  Text(svg, Pt{x0, strip + 2.8}, "tag", "middle", "0");
  Text(svg, Pt{x0 + bar / 2, strip + 2.8}, "tag", "middle", NumberText(metres / 2));
  Text(svg, Pt{x0 + bar, strip + 2.8}, "tag", "middle", NumberText(metres) + " m");
  double lx = x0 + bar + 14;
  const double ly = strip + 5;
  Symbol(svg, Pt{lx, ly - 0.3}, true);
  Text(svg, Pt{lx + 3, ly + 0.8}, "tag", "start", "已知点");
  lx += 20;
  Symbol(svg, Pt{lx, ly}, false);
  Text(svg, Pt{lx + 3, ly + 0.8}, "tag", "start", "待定点");
  lx += 20;
  Line(svg, Pt{lx - 2, ly}, Pt{lx + 5, ly}, "start");
  Text(svg, Pt{lx + 7, ly + 0.8}, "tag", "start", r.starting == StartingCase::Azimuth ? "起算边 S1" : "起算边");
  lx += 24;
  if (std::find(marked.begin(), marked.end(), true) != marked.end()) {
    svg += "<rect class=\"over\" x=\"" + N(lx - 2) + "\" y=\"" + N(ly - 1.6) + "\" width=\"6\" height=\"3.2\"/>";
    Text(svg, Pt{lx + 6, ly + 0.8}, "tag", "start", "闭合差超限的三角形");
  }
  svg += "</svg>";
  return svg;
}

}  // namespace quorvel::report

// The plot of the network: to scale, north up, in millimetres of an A4 page
// (the drawing is 180 mm wide), so it prints at its own size and fonts keep
// one size whatever the extent of the network or the size of its numbers.
#include <algorithm>
#include <array>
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
constexpr double kMaxHeight = 100;     // the network with its labels, mm (more for many triangles)
constexpr double kGap = 1.6;           // from a point to its label, mm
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

// A stretch of text along a line: from a to b, h either side.
struct Segment {
  Pt a, b;
  double h = 0;
};

struct Label {
  std::string shown;  // as drawn, perhaps cut
  std::string full;   // as typed
  Pt at;
  double width = 0;
  const char* anchor = "start";
  double rotate = 0;  // degrees, about `at`
  Box box{};          // unrotated extent, or the box around the rotated one
  Segment corners{};  // a label along a spoke: the line it covers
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
// the text runs away from the point. A name wider than `cap` mm is cut (the
// whole name stays in its tooltip).
Label Beside(Pt p, Pt u, const std::string& name, const std::string& shown, double fs) {
  Label l;
  l.full = name;
  l.shown = shown;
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

Label Beside(Pt p, Pt u, const std::string& name, double fs, double cap) {
  return Beside(p, u, name, Cut(name, cap / fs), fs);
}

// A label along the direction `angle` (radians, screen) from p, read left
// to right, centred on that line.
Label Radial(Pt p, double angle, const std::string& name, const std::string& shown, double fs) {
  Label l;
  l.full = name;
  l.shown = shown;
  l.width = WidthInEms(l.shown) * fs;
  const Pt d{std::cos(angle), std::sin(angle)};
  const Pt start{p.x + kGap * d.x * 1.3, p.y + kGap * d.y * 1.3};
  const double degrees = angle * 180 / std::numbers::pi;
  Box flat{};
  if (d.x >= 0) {
    l.anchor = "start";
    l.rotate = degrees;
    flat = {start.x, start.y - 0.45 * fs, start.x + l.width, start.y + 0.45 * fs};
  } else {
    l.anchor = "end";
    l.rotate = degrees + 180;
    flat = {start.x - l.width, start.y - 0.45 * fs, start.x, start.y + 0.45 * fs};
  }
  l.box = Rotated(flat, start, l.rotate);
  // The text stands on its baseline, a third of its height below the line.
  const double r = l.rotate * std::numbers::pi / 180;
  l.at = {start.x - 0.35 * fs * std::sin(r), start.y + 0.35 * fs * std::cos(r)};
  l.corners = {start, Pt{start.x + l.width * d.x, start.y + l.width * d.y}, 0.45 * fs};
  return l;
}

Label Radial(Pt p, double angle, const std::string& name, double fs, double cap) {
  return Radial(p, angle, name, Cut(name, cap / fs), fs);
}

// Whether two labels along lines cover each other: each is the band of half
// height h around a segment; they meet when no axis of either separates them.
bool Cross(const Segment& a, const Segment& b, double pad) {
  const auto corners = [](const Segment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double len = std::max(std::hypot(dx, dy), 1e-9);
    const Pt n{-dy / len * s.h, dx / len * s.h};
    return std::array<Pt, 4>{Pt{s.a.x + n.x, s.a.y + n.y}, Pt{s.a.x - n.x, s.a.y - n.y}, Pt{s.b.x - n.x, s.b.y - n.y},
                             Pt{s.b.x + n.x, s.b.y + n.y}};
  };
  const auto ca = corners(a), cb = corners(b);
  for (const auto* c : {&ca, &cb}) {
    for (int e = 0; e < 2; ++e) {
      const Pt axis{(*c)[e + 1].y - (*c)[e].y, (*c)[e].x - (*c)[e + 1].x};
      const double len = std::max(std::hypot(axis.x, axis.y), 1e-12);
      double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
      for (const Pt& p : ca) {
        const double v = (p.x * axis.x + p.y * axis.y) / len;
        a0 = std::min(a0, v), a1 = std::max(a1, v);
      }
      for (const Pt& p : cb) {
        const double v = (p.x * axis.x + p.y * axis.y) / len;
        b0 = std::min(b0, v), b1 = std::max(b1, v);
      }
      if (a1 + pad < b0 || b1 + pad < a0) return false;
    }
  }
  return true;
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

// 1, 2 or 5 times a power of ten, the nearest to `v` in ratio.
double NiceNear(double v) {
  const double p = std::pow(10.0, std::floor(std::log10(v)));
  double best = p;
  for (const double m : {2.0, 5.0, 10.0}) {
    if (std::fabs(std::log(m * p / v)) < std::fabs(std::log(best / v))) best = m * p;
  }
  return best;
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

namespace {

// What must fit on the drawing for one point: the point's place relative to
// the middle of the network (east, south; network units) and what is drawn
// around it (mm, relative to the point).
struct Reach {
  Pt offset;
  Box around;
};

// The largest scale (mm per network unit) at which everything fits into
// width by height with the network centred; 0 when nothing would.
double FitScale(const std::vector<Reach>& reaches, double width, double height) {
  double scale = 1e300;
  const auto bound = [&](double offset, double low, double high, double size) {
    // size/2 + offset·scale + low >= 0  and  size/2 + offset·scale + high <= size
    if (size / 2 + low < 0 || size / 2 - high < 0) {
      scale = 0;
    } else if (offset > 0) {
      scale = std::min(scale, (size / 2 - high) / offset);
    } else if (offset < 0) {
      scale = std::min(scale, (size / 2 + low) / -offset);
    }
  };
  for (const Reach& r : reaches) {
    bound(r.offset.x, r.around.x0, r.around.x1, width);
    bound(r.offset.y, r.around.y0, r.around.y1, height);
  }
  return scale;
}

Box Shifted(const Box& b, Pt by) { return {b.x0 + by.x, b.y0 + by.y, b.x1 + by.x, b.y1 + by.y}; }

}  // namespace

std::string PlotSvg(const Results& r, const NetworkShape& shape, const std::vector<bool>& marked,
                    const std::vector<EllipseAt>& ellipses, PlotScale* drawn_at) {
  const std::size_t n = shape.rim.size();
  const double fs = n <= 12 ? 2.9 : n <= 24 ? 2.6 : 2.3;  // label size, mm

  // The middle of the network, and each point's place from it (east, south).
  double min_x = shape.center.x, max_x = shape.center.x, min_y = shape.center.y, max_y = shape.center.y;
  for (const ShapePoint& q : shape.rim) {
    min_x = std::min(min_x, q.x), max_x = std::max(max_x, q.x);
    min_y = std::min(min_y, q.y), max_y = std::max(max_y, q.y);
  }
  Checked(max_x - min_x, "网的范围");
  Checked(max_y - min_y, "网的范围");
  const double mid_x = min_x + (max_x - min_x) / 2, mid_y = min_y + (max_y - min_y) / 2;
  const double span = std::max({max_x - min_x, max_y - min_y, 1e-9});
  const auto offset = [&](const ShapePoint& q) { return Pt{q.y - mid_y, mid_x - q.x}; };
  std::vector<Pt> at(n);
  for (std::size_t k = 0; k < n; ++k) at[k] = offset(shape.rim[k]);
  const Pt at_centre = offset(shape.center);

  // The directions labels leave their points by, the same at any scale.
  std::vector<Pt> away(n);
  for (std::size_t k = 0; k < n; ++k) {
    Pt u{at[k].x - at_centre.x, at[k].y - at_centre.y};
    const double length = std::hypot(u.x, u.y);
    away[k] = length > 0 ? Pt{u.x / length, u.y / length} : Pt{0, -1};
  }
  const Pt centre_away = WidestGap(at_centre, at);

  // The starting data of the azimuth case reach out from A as well.
  const bool azimuth = r.starting == StartingCase::Azimuth && r.ta.number() && r.qa.number();
  const double ta = azimuth ? DmsToDeg(*r.ta.number()) * std::numbers::pi / 180 : 0;
  const double qa = azimuth ? DmsToDeg(*r.qa.number()) * std::numbers::pi / 180 : 0;
  const double arrow = 16;
  const Box symbol{-2, -2, 2, 2};

  // Horizontal labels first; where they would cover each other, labels along
  // the spokes. Long names are cut only as far as the network needs room.
  double scale = 0;
  std::vector<Label> labels;
  bool along_spokes = false;
  for (const bool radial : {false, true}) {
    // Beyond a few hundred points horizontal labels cannot be free of each
    // other anyway, and trying costs the square of their number.
    if (!radial && n > 300) continue;
    along_spokes = radial;
    for (const double cap : {80.0, 55.0, 40.0, 28.0}) {
      labels.clear();
      std::vector<Reach> reaches;
      for (std::size_t k = 0; k < n; ++k) {
        labels.push_back(radial ? Radial(Pt{}, std::atan2(away[k].y, away[k].x), shape.rim[k].name, fs, cap)
                                : Beside(Pt{}, away[k], shape.rim[k].name, fs, cap));
        reaches.push_back({at[k], labels.back().box});
        reaches.push_back({at[k], symbol});
      }
      labels.push_back(Beside(Pt{}, centre_away, shape.center.name, fs, cap));
      reaches.push_back({at_centre, labels.back().box});
      if (azimuth) {
        const Pt tip{arrow * std::sin(ta), -arrow * std::cos(ta)};
        reaches.push_back({at[0], Box{tip.x - 3, tip.y - 4, tip.x + 6, tip.y + 3}});
      }
      scale = FitScale(reaches, kWidth - 2, (n <= 16 ? kMaxHeight : 1.5 * kMaxHeight) - 2);
      if (scale * span >= 70) break;
    }
    if (radial) break;
    // Horizontal labels must not cover each other nor another point: each
    // takes the first of a few directions around its own that is free.
    bool clash = false;
    std::vector<Box> taken;
    for (std::size_t k = 0; k <= n; ++k) {
      const Pt p = k < n ? at[k] : at_centre;
      taken.push_back(Shifted(Box{-1.2, -1.2, 1.2, 1.2}, Pt{p.x * scale, p.y * scale}));
    }
    for (std::size_t i = 0; i < labels.size() && !clash; ++i) {
      const Pt p{(i < n ? at[i] : at_centre).x * scale, (i < n ? at[i] : at_centre).y * scale};
      const Pt u = i < n ? away[i] : centre_away;
      clash = true;
      for (const double turn : {0.0, 25.0, -25.0, 50.0, -50.0, 75.0, -75.0}) {
        const double t = turn * std::numbers::pi / 180;
        const Pt v{u.x * std::cos(t) - u.y * std::sin(t), u.x * std::sin(t) + u.y * std::cos(t)};
        const Label l = Beside(Pt{}, v, labels[i].full, labels[i].shown, fs);
        const Box box = Shifted(l.box, p);
        bool free = true;
        for (std::size_t j = 0; j < taken.size() && free; ++j) {
          free = j == (i < n ? i : n) ? true : !box.Overlaps(taken[j], 0.3);
        }
        if (free) {
          labels[i] = l;
          taken.push_back(box);
          clash = false;
          break;
        }
      }
    }
    if (!clash) break;
  }

  // Labels along the spokes of points close in direction are fanned out a
  // little, as far as they need to clear each other (at most 25°).
  if (along_spokes) {
    std::vector<double> angle(n), base(n);
    for (std::size_t k = 0; k < n; ++k) angle[k] = base[k] = std::atan2(away[k].y, away[k].x);
    std::vector<std::size_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return angle[i] < angle[j]; });
    const auto segment = [&](std::size_t k) {
      const Segment& s0 = labels[k].corners;
      return Segment{Pt{s0.a.x + at[k].x * scale, s0.a.y + at[k].y * scale},
                     Pt{s0.b.x + at[k].x * scale, s0.b.y + at[k].y * scale}, s0.h};
    };
    const double step = 0.5 * std::numbers::pi / 180, limit = 25 * std::numbers::pi / 180;
    for (int round = 0; round < 120; ++round) {
      bool moved = false;
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = order[i], next = order[(i + 1) % n];
        if (k == next || !Cross(segment(k), segment(next), 0.25)) continue;
        if (angle[k] - base[k] > -limit) angle[k] -= step;
        if (angle[next] - base[next] < limit) angle[next] += step;
        labels[k] = Radial(Pt{}, angle[k], labels[k].full, labels[k].shown, fs);
        labels[next] = Radial(Pt{}, angle[next], labels[next].full, labels[next].shown, fs);
        moved = true;
      }
      if (!moved) break;
    }
  }

  // The centre's own label lies among the spokes: cut shorter while it would
  // cover a label along a spoke.
  if (along_spokes) {
    const auto band = [&](const Label& l, Pt p) {
      const double mid = (l.box.y0 + l.box.y1) / 2 + p.y * scale;
      return Segment{Pt{l.box.x0 + p.x * scale, mid}, Pt{l.box.x1 + p.x * scale, mid}, (l.box.y1 - l.box.y0) / 2};
    };
    for (const double cap : {20.0, 12.0, 6.0}) {
      bool clear = true;
      for (std::size_t k = 0; k < n && clear; ++k) {
        const Segment& s0 = labels[k].corners;
        clear = !Cross(band(labels[n], at_centre),
                       Segment{Pt{s0.a.x + at[k].x * scale, s0.a.y + at[k].y * scale},
                               Pt{s0.b.x + at[k].x * scale, s0.b.y + at[k].y * scale}, s0.h},
                       0.25);
      }
      if (clear) break;
      labels[n] = Beside(Pt{}, centre_away, shape.center.name, fs, cap);
    }
  }

  // On the page: centred across the width; the top where the highest thing drawn reaches.
  std::vector<Pt> rim(n);
  const auto place = [&](Pt p) { return Pt{kWidth / 2 + p.x * scale, p.y * scale}; };
  for (std::size_t k = 0; k < n; ++k) rim[k] = place(at[k]);
  Pt centre = place(at_centre);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Pt p = i < n ? rim[i] : centre;
    labels[i].at = {labels[i].at.x + p.x, labels[i].at.y + p.y};
    labels[i].box = Shifted(labels[i].box, p);
  }
  Box extent{0, 1e300, kWidth, -1e300};
  const auto cover = [&](const Box& b) {
    extent = {std::min(extent.x0, b.x0), std::min(extent.y0, b.y0), std::max(extent.x1, b.x1), std::max(extent.y1, b.y1)};
  };
  for (const Pt& p : rim) cover(Shifted(symbol, p));
  cover(Shifted(symbol, centre));
  for (const Label& l : labels) cover(l.box);
  if (azimuth) {
    const Pt tip{rim[0].x + arrow * std::sin(ta), rim[0].y - arrow * std::cos(ta)};
    cover(Box{tip.x - 3, tip.y - 4, tip.x + 6, tip.y + 3});
  }

  // Error ellipses, all magnified alike: the largest about half the outer
  // side of middle length as drawn, but clear of the point's own symbol and
  // at most some 12 mm; the factor the round number nearest to that.
  struct Drawn {
    Pt at;
    double rx, ry, rotate;
    bool weakest;
  };
  std::vector<Drawn> drawn;
  double magnification = 0, largest = 0;
  for (const EllipseAt& e : ellipses) largest = std::max(largest, Checked(e.e, "误差椭圆"));
  if (largest > 0) {
    std::vector<double> sides(n);
    for (std::size_t k = 0; k < n; ++k) sides[k] = std::hypot(rim[k].x - rim[(k + 1) % n].x, rim[k].y - rim[(k + 1) % n].y);
    std::nth_element(sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(n / 2), sides.end());
    const double target = std::clamp(0.45 * sides[n / 2], 3.5, 12.0);
    // Millimetres of error to metres of network, to millimetres of drawing.
    const double per_mm = scale / 1000;
    magnification = NiceNear(target / (largest * per_mm));
    if (largest * per_mm * magnification > 14) magnification = NiceBelow(target / (largest * per_mm));
    for (const EllipseAt& e : ellipses) {
      if (!(e.e > 0)) continue;
      ShapePoint point;
      point.x = e.x, point.y = e.y;
      // SVG turns clockwise on the screen; 0 is east, while φ counts from north.
      drawn.push_back({place(offset(point)), e.e * per_mm * magnification, e.f * per_mm * magnification, e.phi - 90,
                       e.weakest});
      const double a = drawn.back().rx, b = drawn.back().ry, t = drawn.back().rotate * std::numbers::pi / 180;
      const double hx = std::hypot(a * std::cos(t), b * std::sin(t)), hy = std::hypot(a * std::sin(t), b * std::cos(t));
      cover(Box{drawn.back().at.x - hx, drawn.back().at.y - hy, drawn.back().at.x + hx, drawn.back().at.y + hy});
    }
  }
  // Everything down so the drawing starts 2 mm below the frame's top.
  const double down = 2 - extent.y0;
  for (Pt& p : rim) p.y += down;
  centre.y += down;
  for (Label& l : labels) {
    l.at.y += down;
    l.box = Shifted(l.box, Pt{0, down});
  }
  for (Drawn& d : drawn) d.at.y += down;
  extent = {std::min(extent.x0, 0.0), 0, std::max(extent.x1, kWidth), extent.y1 + down + 2};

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
  if (azimuth) {
    // The outer direction Ta at A, and the orientation angle Qa from it to the starting side.
    const Pt a = rim[0];
    const Pt tip{a.x + arrow * std::sin(ta), a.y - arrow * std::cos(ta)};
    Line(body, a, tip, "azimuth");
    const double head = 2.2;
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
    const double mid = ta + sweep / 2;
    Text(body, Pt{a.x + (radius + 2.5) * std::sin(mid), a.y - (radius + 2.5) * std::cos(mid) + 1}, "tag qa-text",
         "middle", "Qa");
  }
  // Triangle numbers, where each triangle is widest.
  for (std::size_t i = 0; i < n; ++i) {
    const Pt a = rim[i], b = rim[(i + 1) % n];
    const Pt g{(a.x + b.x + centre.x) / 3, (a.y + b.y + centre.y) / 3 + 0.35 * fs * 0.8};
    const bool over = i < marked.size() && marked[i];
    Text(body, g, over ? "number number-over" : "number", "middle", std::to_string(i + 1));
  }
  for (const Drawn& d : drawn) {
    body += "<ellipse class=\"ellipse" + std::string(d.weakest ? " weakest" : "") + "\" cx=\"" + N(d.at.x) +
            "\" cy=\"" + N(d.at.y) + "\" rx=\"" + N(d.rx) + "\" ry=\"" + N(d.ry) + "\" transform=\"rotate(" +
            N(d.rotate) + " " + N(d.at.x) + " " + N(d.at.y) + ")\"/>";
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

  // A second row in the strip for the ellipses' magnification.
  const double strip_height = drawn.empty() ? kStrip : kStrip + 6;
  const double height = extent.y1 - extent.y0 + shift + strip_height;
  std::string svg = "<svg class=\"plot\" viewBox=\"" + N(extent.x0) + " " +
                    N(extent.y0 - shift) + " " + N(extent.x1 - extent.x0) + " " + N(height) +
                    "\" role=\"img\" aria-label=\"网图\" font-size=\"" + N(fs) + "\">";
  svg += "<rect class=\"frame\" x=\"" + N(extent.x0 + 0.2) + "\" y=\"" + N(extent.y0 - shift + 0.2) + "\" width=\"" +
         N(extent.x1 - extent.x0 - 0.4) + "\" height=\"" + N(height - strip_height) + "\"/>";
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
  if (!drawn.empty()) {
    // Under the scale bar: a sample ellipse, the factor, and a bar of so many
    // millimetres of error as drawn at that factor.
    const double ey = strip + 11.5;
    svg += "<ellipse class=\"ellipse\" cx=\"" + N(x0 + 2.5) + "\" cy=\"" + N(ey - 0.9) +
           "\" rx=\"2.5\" ry=\"1.3\"/>";
    const std::string factor = "误差椭圆放大 " + NumberText(magnification) + " 倍";
    Text(svg, Pt{x0 + 6.5, ey}, "tag", "start", factor);
    const double errors = NiceBelow(largest);
    const double length = errors / 1000 * scale * magnification;
    const double bx = x0 + 6.5 + WidthInEms(factor) * 2.6 + 4;
    svg += "<rect class=\"bar-dark\" x=\"" + N(bx) + "\" y=\"" + N(ey - 1.5) + "\" width=\"" + N(length) +
           "\" height=\"1\"/>";
    Text(svg, Pt{bx + length + 1.5, ey}, "tag", "start", "= " + NumberText(errors) + " mm 误差");
  }
  svg += "</svg>";
  if (drawn_at != nullptr) *drawn_at = {scale, drawn.empty() ? 0.0 : magnification, fs};
  return svg;
}

}  // namespace quorvel::report

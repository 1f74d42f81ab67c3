// The plot's layout: the scale at which the network, its labels and its
// error ellipses fit the page, where each goes, and the ellipses' factor.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/angles.h"
#include "report/format.h"
#include "report/plot.h"

namespace quorvel::report {

namespace {

constexpr double kWidth = 180;         // the drawing, mm
constexpr double kMaxHeight = 100;     // the network with its labels, mm (more for many triangles)
constexpr double kGap = 1.6;           // from a point to its label, mm

using Pt = PlotLayout::Point;
using Box = PlotLayout::Box;
using Segment = PlotLayout::Segment;
using Label = PlotLayout::Label;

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

PlotLayout LayOutPlot(const Results& r, const NetworkShape& shape, const std::vector<EllipseAt>& ellipses) {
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
  using Drawn = PlotLayout::Ellipse;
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

  PlotLayout layout;
  layout.font = fs;
  layout.mm_per_metre = scale;
  layout.magnification = drawn.empty() ? 0.0 : magnification;
  layout.largest = largest;
  layout.scale_bar = NiceBelow(45 / scale);
  layout.error_bar = largest > 0 ? NiceBelow(largest) : 0.0;
  layout.rim = std::move(rim);
  layout.centre = centre;
  layout.labels = std::move(labels);
  layout.ellipses = std::move(drawn);
  layout.extent = extent;
  layout.azimuth = azimuth;
  layout.ta = ta;
  layout.qa = qa;
  layout.arrow = arrow;
  return layout;
}

std::vector<EllipseAt> EllipsesOf(const Results& results, const Analysis& analysis) {
  std::vector<EllipseAt> ellipses;
  if (analysis.perfect) return ellipses;
  for (std::size_t k = 0; k < analysis.points.size(); ++k) {
    const PointPrecision& p = analysis.points[k];
    ellipses.push_back({results.points[k].x, results.points[k].y, p.e, p.f, p.phi, k == analysis.weakest});
  }
  return ellipses;
}

}  // namespace quorvel::report

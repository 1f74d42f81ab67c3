#pragma once
// Inside the report library: the plot of the network in two steps. Its
// layout (the scale, where every point, label and error ellipse goes on the
// page, the ellipses' magnification) is worked out once; the report draws it
// as SVG, and the drawing for the drawing office (export/, the DXF) sizes its
// symbols and letters and magnifies its ellipses as the layout says.
//
// The page is an A4 page's drawing, 180 mm wide, north up, in millimetres
// (y downwards), so the plot prints at its own size and fonts keep one size
// whatever the extent of the network or the size of its numbers.
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "compute/results.h"
#include "report/format.h"

namespace quorvel::report {

// An error ellipse to draw: at a point (network coordinates), semi-axes in
// millimetres, the azimuth of E in degrees clockwise from north.
struct EllipseAt {
  double x = 0.0, y = 0.0;
  double e = 0.0, f = 0.0, phi = 0.0;
  bool weakest = false;
};

// The error ellipses of the new points, in the order of the points; none for
// a network whose corrections all show as zero.
std::vector<EllipseAt> EllipsesOf(const Results& results, const Analysis& analysis);

struct PlotLayout {
  struct Point {
    double x = 0, y = 0;
  };
  struct Box {
    double x0, y0, x1, y1;
    bool Overlaps(const Box& o, double pad = 0) const {
      return x0 - pad < o.x1 && o.x0 - pad < x1 && y0 - pad < o.y1 && o.y0 - pad < y1;
    }
    bool Contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  };
  // A stretch of text along a line: from a to b, h either side.
  struct Segment {
    Point a, b;
    double h = 0;
  };
  struct Label {
    std::string shown;  // as drawn, perhaps cut
    std::string full;   // as typed
    Point at;           // the baseline's anchor
    double width = 0;
    const char* anchor = "start";
    double rotate = 0;  // degrees, about `at`
    Box box{};          // unrotated extent, or the box around the rotated one
    Segment corners{};  // a label along a spoke: the line it covers
  };
  // An error ellipse as drawn: semi-axes in mm of the page, turned clockwise
  // from east by `rotate` degrees.
  struct Ellipse {
    Point at;
    double rx, ry, rotate;
    bool weakest;
  };

  double font = 0;           // the labels' size, mm
  double mm_per_metre = 0;   // millimetres of the page per metre of the network
  double magnification = 0;  // of the error ellipses; 0 where none is drawn
  double largest = 0;        // the largest semi-axis E of the ellipses given, mm of error
  double scale_bar = 0;      // the scale bar's length, metres of the network
  double error_bar = 0;      // the error bar's length, mm of error (where ellipses are drawn)
  std::vector<Point> rim;    // Q0..Q(N-1) on the page
  Point centre;              // O on the page
  std::vector<Label> labels;  // the names of Q0..Q(N-1), then O's
  std::vector<Ellipse> ellipses;
  Box extent{};              // what the frame holds
  bool azimuth = false;      // the azimuth case's Ta and Qa are drawn at A
  double ta = 0, qa = 0;     // radians
  double arrow = 0;          // Ta's arrow, mm
};

// The layout of the network's plot, its ellipses magnified all by one factor
// (those of no size left out). Refuses the report (std::invalid_argument)
// where a value it needs is infinite or NaN.
PlotLayout LayOutPlot(const Results& results, const NetworkShape& shape, const std::vector<EllipseAt>& ellipses);

// The plot as an inline <svg> element, as `layout` places it. `marked` (one
// entry per triangle) shades the triangles whose misclosure is beyond the
// limit; the strip under the drawing states the scale and the ellipses'
// magnification.
std::string PlotSvg(const Results& results, const NetworkShape& shape, const PlotLayout& layout,
                    const std::vector<bool>& marked);

}  // namespace quorvel::report

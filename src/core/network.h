#pragma once
// The data of one computation. Arrays are indexed from 0 and filled from 1,
// as the surveying formulas number triangles, angles and points.
#include <array>
#include <string>
#include <vector>

#include "core/typed_value.h"

namespace quorvel {

// e1: rows 0..3 by columns 0..3N. Row 1 the central condition and row 2 the
// pole condition, both reduced by the figure conditions; row 3 the weight
// function of the weakest side.
using ConditionTable = std::array<std::vector<double>, 4>;

// A point of the paced listing, as computed and as shown.
struct ListedPoint {
  std::string name;
  double x = 0.0, y = 0.0;
  std::string x_text, y_text;
};

struct Network {
  // Set afresh by every computation, before N is known.
  std::string n1;                            // N as typed
  TypedValue xa1, ya1, xb1, yb1, xc1, yc1;   // starting coordinates
  TypedValue ta1, qa1, sa1;                  // azimuth case only: Ta, Qa (ddd.mmss) and S1
  std::string confirmation;                  // the last confirmation reply

  // Set by SizeNetwork: N triangles, N + 2 names, 3N angles, and fa.
  double fa = 0.0;                           // degrees to radians, with the ten-decimal pi
  std::vector<std::string> na1;              // point names, 1..N+1
  std::vector<TypedValue> ta, tb, tc;        // angles of triangle i as typed
  std::vector<double> a1, b1, c1;            // angles of triangle i, decimal degrees
  std::vector<double> wt;                    // figure misclosure W(i), degrees
  std::vector<double> ra, rb;                // pole-condition coefficients
  std::vector<double> vc;                    // second-stage corrections, seconds, 1..3N
  ConditionTable e1;

  // Results of the adjustment.
  double sc = 0.0, sla = 0.0, slb = 0.0;     // sums of corrected C, of LogSin A, of LogSin B
  double vv1 = 0.0, vv2 = 0.0;               // squared corrections of the two stages
  double w1 = 0.0, w2 = 0.0;                 // central and pole misclosures
  double ncc = 0.0, ncp = 0.0, npp = 0.0;    // reduced normal matrix
  double aa1 = 0.0;                          // its determinant
  double k1 = 0.0, k2 = 0.0;                 // correlates
  double mb = 0.0;                           // angle precision, seconds

  // The result texts exactly as the fields showed them.
  struct Shown {
    std::string case_text;                        // Text25, where a starting case is found
    std::vector<std::string> w;                   // Text20 for triangle i
    std::string w1, w2, mb;                       // Text10, Text11, Text12
    std::string inv_p, mlogs, m;                  // Text13, Text14, Text15
  } shown;

  // Results of the coordinates.
  double inv_p = 0.0;                        // weight reciprocal of the weakest side
  double mlogs = 0.0;                        // its log-length error, sixth-decimal units
  double m = 0.0;                            // its relative error is 1/m
  std::vector<ListedPoint> listed;           // in the order listed

  // N: only SizeNetwork sets it, together with every array's size.
  int n() const { return n_; }

 private:
  int n_ = 0;
  friend void SizeNetwork(Network& net, int n);
};

// Sizes every array for n triangles and empties them; every result and sum
// back to zero; fa to the computation's degrees-to-radians factor. The
// starting data and N's text are left as they are.
void SizeNetwork(Network& net, int n);

}  // namespace quorvel

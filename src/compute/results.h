#pragma once
// What one computation found, kept after it ends: the starting data as typed
// and as read, the observations and their corrections, the misclosures and
// precision figures exactly as the window showed them, and every listed
// point. After a fault it says how far the computation got.
#include <ctime>
#include <string>
#include <vector>

#include "core/network.h"

namespace quorvel {

// The starting case, as Text25 words it.
enum class StartingCase {
  None,         // the starting data call for no coordinate routine
  OuterSide,    // A and B known: the outer side A-B starts the chain
  CentralSide,  // A and C known: the central side A-C starts it
  Azimuth,      // only A known: Ta, Qa and S1 start it
};

// How far a computation got, in the order it goes.
enum class Stage {
  TriangleCount,  // N asked (a fault here: N could not be used)
  StartingData,   // the coordinates of A, B, C and the starting case
  Names,
  Observations,   // triangle by triangle; `triangles` holds those completed
  Adjustment,     // w1, w2, the second stage, mb
  Coordinates,    // the weakest side, the side chain, the listing
  Complete,
};

struct TriangleResult {
  TypedValue a_typed, b_typed, c_typed;  // A, B, C as typed (ddd.mmss)
  double a = 0.0, b = 0.0, c = 0.0;      // observed, decimal degrees
  double w = 0.0;                        // figure misclosure A + B + C - 180, seconds
  std::string w_text;                    // as Text20 showed it ("2 秒")
  double v1 = 0.0;                       // first-stage correction of each of A, B, C: -w/3, seconds
  double va = 0.0, vb = 0.0, vc = 0.0;   // second-stage corrections, seconds
  double adjusted_a = 0.0, adjusted_b = 0.0, adjusted_c = 0.0;  // decimal degrees
  // The pole condition's coefficients of A and B: the change of the sixth
  // decimal of log sin per second, at the angles after the first stage.
  double delta_a = 0.0, delta_b = 0.0;
};

struct KnownPoint {
  char role = 'A';   // 'A', 'B' or 'C'
  std::string name;  // as typed where a name is asked for it, else the letter
  double x = 0.0, y = 0.0;
};

struct Results {
  Stage reached = Stage::TriangleCount;
  bool complete = false;
  std::string fault;         // the report, when a fault stopped the computation
  std::time_t started = 0;   // when the compute command began

  std::string n_text;        // N as typed
  int n = 0;                 // 0 until N is read
  StartingCase starting = StartingCase::None;  // the coordinate routine the data called for
  std::string case_text;     // Text25's words, as written; empty where none was written

  // The starting data as typed and as read; ta, qa, s1 in the azimuth case only.
  TypedValue xa, ya, xb, yb, xc, yc, ta, qa, s1;

  std::vector<std::string> names;          // as typed, in the order asked
  std::vector<TriangleResult> triangles;   // triangle i at index i - 1

  // The condition misclosures and the angle precision, as computed and as shown.
  double w1 = 0.0, w2 = 0.0, mb = 0.0;     // seconds, sixth-decimal units, seconds
  std::string w1_text, w2_text, mb_text;   // Text10, Text11, Text12
  // The normal matrix the second stage solved: the products of the two
  // reduced condition rows (central three times over, pole) over all angles.
  double ncc = 0.0, ncp = 0.0, npp = 0.0;

  // The weakest side.
  double inv_p = 0.0, mlogs = 0.0, m = 0.0;
  std::string inv_p_text, mlogs_text, m_text;  // Text13, Text14, Text15 ("1/29467")

  std::vector<ListedPoint> points;  // every listed point, in order (the last is the closing one)
  std::vector<KnownPoint> known;    // A first, then B or C where known
};

}  // namespace quorvel

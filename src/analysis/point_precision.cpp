// The precision of every new point: the covariance of the adjusted angles,
// mb² (I - Qvv), carried through the traverse of the coordinate routine at
// the adjusted angles, the starting data held fixed.
//
// Point k of the traverse is P0 + Σ_{i<=k} S_i (cos T_i, sin T_i). An angle
// moves the azimuths T_i from some leg s on by τ (±1 per radian) and the log
// lengths ln S_i from some leg s on by κ (±cot of the angle), so its effect
// on point k is a sum over such terms of
//
//   (κ I + τ R)(P_k - P_(s-1)),  R = [0 -1; 1 0],
//
// which is linear in (X_k, Y_k, 1). Every sum over the angles that the
// covariance needs is therefore a quadratic form in (X_k, Y_k, 1) whose
// coefficients are running sums along the traverse: O(1) per point after
// O(1) per term. With F_i the figure rows and G the two reduced rows,
//
//   I - Qvv = Σ_i (I_i - F_i F_iᵀ / 3) - G S⁻¹ Gᵀ,
//
// the first part per triangle (its three columns less their mean), the
// second from the 2×2 matrix J G.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "analysis/internal.h"
#include "core/angles.h"

namespace quorvel::analysis {

namespace {

// One way an angle moves the traverse: from the leg where the term begins
// on, the log lengths by `kappa` and the azimuths by `tau`, per second of arc.
struct Term {
  int angle;  // 0-based, as observed: 3(i-1) + 0, 1, 2 for A_i, B_i, C_i
  double kappa, tau;
};

// A second of arc in radians, as the computation takes its degrees.
constexpr double kRho = kFa / 3600;

int A(int i) { return 3 * (i - 1); }
int B(int i) { return 3 * (i - 1) + 1; }
int C(int i) { return 3 * (i - 1) + 2; }

// The terms that begin at one leg of the traverse of the starting case: the
// turns of the azimuths and the sine-rule steps of the side chain.
class Chain {
 public:
  explicit Chain(const Results& r) : r_(r), n_(r.n) {}

  // The terms that begin at `leg` (1..L), at most six.
  std::size_t Leg(int leg, std::array<Term, 6>& out) {
    count_ = 0;
    out_ = &out;
    switch (r_.starting) {
      case StartingCase::OuterSide: Outer(leg); break;
      case StartingCase::Azimuth: Outer(leg - 1); break;  // its leg 1, A-Q1, is fixed by Ta, Qa and S1
      case StartingCase::CentralSide: Central(leg); break;
      case StartingCase::None: break;
    }
    return count_;
  }

 private:
  // The log length of the legs from here on grows with +cot (sign 1) or
  // -cot (sign -1) of the angle.
  void Length(int angle, int sign) {
    const TriangleResult& t = r_.triangles[static_cast<std::size_t>(angle / 3)];
    const double degrees = angle % 3 == 0 ? t.adjusted_a : angle % 3 == 1 ? t.adjusted_b : t.adjusted_c;
    const double cot = 1 / std::tan(degrees * kFa);
    (*out_)[count_++] = {angle, Checked(sign * cot * kRho, "角度的余切"), 0.0};
  }
  // The azimuths of the legs from here on turn with the angle, by sign (±1).
  void Turn(int angle, int sign) { (*out_)[count_++] = {angle, 0.0, sign * kRho}; }

  // The outer side case: legs from B (Q1) on, Q1Q2 .. Q(N-2)Q(N-1),
  // Q(N-1)O, OA.
  void Outer(int leg) {
    const int n = n_;
    if (leg >= 1 && leg <= n - 2) {
      const int i = leg;
      Turn(B(i), -1), Turn(A(i + 1), -1);
      Length(A(i), 1), Length(C(i + 1), 1), Length(C(i), -1), Length(B(i + 1), -1);
    } else if (leg == n - 1) {
      Turn(B(n - 1), -1), Length(A(n - 1), 1), Length(C(n - 1), -1);
    } else if (leg == n) {
      Turn(C(n), 1), Length(A(n), 1), Length(B(n), -1);
    }
  }

  // The central side case: legs from A, AQ1 .. Q(N-2)Q(N-1), Q(N-1)C.
  void Central(int leg) {
    const int n = n_;
    if (leg == 1) {
      Turn(A(1), -1), Length(C(1), 1), Length(B(1), -1);
    } else if (leg <= n - 1) {
      Turn(B(leg - 1), -1), Turn(A(leg), -1);
      Length(A(leg - 1), 1), Length(C(leg), 1), Length(C(leg - 1), -1), Length(B(leg), -1);
    } else if (leg == n) {
      Turn(B(n - 1), -1), Length(A(n - 1), 1), Length(C(n - 1), -1);
    }
  }

  const Results& r_;
  int n_;
  std::array<Term, 6>* out_ = nullptr;
  std::size_t count_ = 0;
};

using Vec3 = std::array<double, 3>;  // coefficients of (X, Y, 1)
using Mat3 = std::array<double, 9>;

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The column of one angle in the Jacobian of the current point, rows X and
// Y, each linear in (X, Y, 1).
struct Column {
  Vec3 x{}, y{};
};

// Σ over the triangles of J_i (I - 1 1ᵀ/3) J_iᵀ, as three quadratic forms
// (XX, XY, YY) in (X, Y, 1).
struct Forms {
  Mat3 xx{}, xy{}, yy{};

  // Adds (sign 1) or takes away (sign -1) the part of one triangle.
  void Triangle(const Column* c, double sign) {
    Vec3 mx{}, my{};
    for (int k = 0; k < 3; ++k) {
      for (int m = 0; m < 3; ++m) mx[m] += c[k].x[m] / 3, my[m] += c[k].y[m] / 3;
    }
    for (int k = 0; k < 3; ++k) {
      Vec3 dx, dy;
      for (int m = 0; m < 3; ++m) dx[m] = c[k].x[m] - mx[m], dy[m] = c[k].y[m] - my[m];
      for (int p = 0; p < 3; ++p) {
        for (int q = 0; q < 3; ++q) {
          xx[3 * p + q] += sign * dx[p] * dx[q];
          xy[3 * p + q] += sign * dx[p] * dy[q];
          yy[3 * p + q] += sign * dy[p] * dy[q];
        }
      }
    }
  }
};

double Quadratic(const Mat3& m, const Vec3& f) {
  double sum = 0.0;
  for (int p = 0; p < 3; ++p) sum += f[p] * (m[3 * p] * f[0] + m[3 * p + 1] * f[1] + m[3 * p + 2] * f[2]);
  return sum;
}

// Semi-axes and the azimuth of the major one from the covariance (mm²).
PointPrecision Ellipse(double sxx, double sxy, double syy, double mb) {
  PointPrecision p;
  const double scale = mb * mb * 1e6;  // per unit variance, m² per second² -> mm²
  p.sxx = std::max(sxx * scale, 0.0);
  p.syy = std::max(syy * scale, 0.0);
  p.sxy = sxy * scale;
  p.mx = std::sqrt(p.sxx);
  p.my = std::sqrt(p.syy);
  p.mp = std::sqrt(p.sxx + p.syy);
  const double mean = (p.sxx + p.syy) / 2;
  const double radius = std::hypot((p.sxx - p.syy) / 2, p.sxy);
  p.e = std::sqrt(mean + radius);
  p.f = std::sqrt(std::max(mean - radius, 0.0));
  if (radius > 0) {
    // Y is east, so the angle from +X towards +Y is clockwise from north.
    double phi = std::atan2(2 * p.sxy, p.sxx - p.syy) / 2 * 180 / std::numbers::pi;
    if (phi < 0) phi += 180;
    if (phi >= 180) phi -= 180;
    p.phi = phi;
  }
  return p;
}

}  // namespace

void PointPrecisions(const Results& r, const Normal& s, Analysis& a) {
  const KnownPoint* start = nullptr;
  for (const KnownPoint& k : r.known) {
    if (k.role == (r.starting == StartingCase::OuterSide ? 'B' : 'A')) start = &k;
  }
  if (!start || r.starting == StartingCase::None) Refuse("记录中缺少起算点。");
  Chain chain(r);

  // Coordinates from the starting point, which keeps the quadratic forms
  // free of the millions of Gauss coordinates.
  const auto local = [&](std::size_t k) {
    return k == 0 ? Vec3{0.0, 0.0, 1.0} : Vec3{r.points[k - 1].x - start->x, r.points[k - 1].y - start->y, 1.0};
  };

  // The columns of the triangles that terms still reach: a leg's terms touch
  // two neighbouring triangles, rising along the traverse, so four slots
  // hold every triangle whose columns can still move. A triangle's part of
  // the forms stays in them when its slot is taken.
  struct Slot {
    int triangle = -1;
    bool moved = false;  // a term has reached its columns, so it has a part in the forms
    std::array<Column, 3> columns{};
  };
  std::array<Slot, 4> slots{};
  const auto slot_of = [&](int triangle) -> Slot& {
    Slot& slot = slots[static_cast<std::size_t>(triangle % 4)];
    if (slot.triangle != triangle) slot = Slot{triangle, false, {}};
    return slot;
  };

  Forms forms;
  std::array<Vec3, 4> h{};  // J G: rows X, Y by the two reduced rows, each linear in (X, Y, 1)
  const double inv[2][2] = {{s.npp / s.det, -s.ncp / s.det}, {-s.ncp / s.det, s.ncc / s.det}};

  a.points.assign(r.points.size() - 1, PointPrecision{});
  const int legs = static_cast<int>(r.points.size());
  std::array<Term, 6> terms{};
  Vec3 from = local(0);
  for (int leg = 1; leg <= legs; ++leg) {
    const std::size_t count = chain.Leg(leg, terms);
    // The triangles whose angles this leg's terms touch: their parts taken
    // away, the columns moved, their parts added again.
    std::array<int, 6> touched{};
    std::size_t distinct = 0;
    for (std::size_t t = 0; t < count; ++t) {
      const int triangle = terms[t].angle / 3;
      bool seen = false;
      for (std::size_t u = 0; u < distinct; ++u) seen = seen || touched[u] == triangle;
      if (!seen) touched[distinct++] = triangle;
    }
    for (std::size_t t = 0; t < distinct; ++t) {
      Slot& slot = slot_of(touched[t]);
      if (slot.moved) forms.Triangle(slot.columns.data(), -1);
    }
    for (std::size_t t = 0; t < count; ++t) {
      const Term& term = terms[t];
      // (κ I + τ R)(P - P_(s-1)), each row as coefficients of (X, Y, 1).
      const Vec3 x{term.kappa, -term.tau, -(term.kappa * from[0] - term.tau * from[1])};
      const Vec3 y{term.tau, term.kappa, -(term.tau * from[0] + term.kappa * from[1])};
      Column& c = slot_of(term.angle / 3).columns[static_cast<std::size_t>(term.angle % 3)];
      const auto g = Reduced(r.triangles[static_cast<std::size_t>(term.angle / 3)], term.angle % 3);
      for (int m = 0; m < 3; ++m) {
        c.x[m] += x[m];
        c.y[m] += y[m];
        h[0][m] += g[0] * x[m];
        h[1][m] += g[1] * x[m];
        h[2][m] += g[0] * y[m];
        h[3][m] += g[1] * y[m];
      }
    }
    for (std::size_t t = 0; t < distinct; ++t) {
      Slot& slot = slot_of(touched[t]);
      forms.Triangle(slot.columns.data(), 1);
      slot.moved = true;
    }

    const Vec3 p = local(static_cast<std::size_t>(leg));
    from = p;
    const double hx[2] = {Dot(h[0], p), Dot(h[1], p)};
    const double hy[2] = {Dot(h[2], p), Dot(h[3], p)};
    const auto projected = [&](const double* u, const double* w) {
      return u[0] * (inv[0][0] * w[0] + inv[0][1] * w[1]) + u[1] * (inv[1][0] * w[0] + inv[1][1] * w[1]);
    };
    const double sxx = Quadratic(forms.xx, p) - projected(hx, hx);
    const double sxy = Quadratic(forms.xy, p) - projected(hx, hy);
    const double syy = Quadratic(forms.yy, p) - projected(hy, hy);
    PointPrecision precision = Ellipse(sxx, sxy, syy, r.mb);
    for (const double v : {precision.mx, precision.my, precision.e, precision.f, precision.phi, precision.sxy})
      Checked(v, "点位精度");
    if (leg < legs) {
      a.points[static_cast<std::size_t>(leg - 1)] = precision;
    } else {
      a.closing = precision;
    }
  }
  a.weakest = 0;
  for (std::size_t k = 1; k < a.points.size(); ++k) {
    if (a.points[k].mp > a.points[a.weakest].mp) a.weakest = k;
  }
}

}  // namespace quorvel::analysis

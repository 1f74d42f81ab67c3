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

// One way an angle moves the traverse: from leg `leg` on, the log lengths
// by `kappa` and the azimuths by `tau`, per second of arc.
struct Term {
  int angle;  // 0-based, as observed: 3(i-1) + 0, 1, 2 for A_i, B_i, C_i
  int leg;
  double kappa, tau;
};

// A second of arc in radians, as the computation takes its degrees.
constexpr double kRho = kFa / 3600;

int A(int i) { return 3 * (i - 1); }
int B(int i) { return 3 * (i - 1) + 1; }
int C(int i) { return 3 * (i - 1) + 2; }

class Terms {
 public:
  explicit Terms(const Results& r) : r_(r) { list.reserve(8 * r.triangles.size() + 8); }

  // The log length of legs `leg` on grows with +cot (sign 1) or -cot (sign -1) of the angle.
  void Length(int angle, int leg, int sign) {
    const TriangleResult& t = r_.triangles[static_cast<std::size_t>(angle / 3)];
    const double degrees = angle % 3 == 0 ? t.adjusted_a : angle % 3 == 1 ? t.adjusted_b : t.adjusted_c;
    const double cot = 1 / std::tan(degrees * kFa);
    list.push_back({angle, leg, Checked(sign * cot * kRho, "角度的余切"), 0.0});
  }
  // The azimuths of legs `leg` on turn with the angle, by sign (±1).
  void Turn(int angle, int leg, int sign) { list.push_back({angle, leg, 0.0, sign * kRho}); }

  std::vector<Term> list;

 private:
  const Results& r_;
};

// The outer side case: legs from B (Q1) on, Q1Q2 .. Q(N-2)Q(N-1), Q(N-1)O,
// OA; the azimuth case runs the same chain one leg later (its leg 1, A-Q1,
// is fixed by Ta, Qa and S1).
void OuterChain(Terms& t, int n, int shift) {
  for (int i = 1; i <= n - 2; ++i) {
    const int leg = i + shift;
    t.Turn(B(i), leg, -1);
    t.Turn(A(i + 1), leg, -1);
    t.Length(A(i), leg, 1);
    t.Length(C(i + 1), leg, 1);
    t.Length(C(i), leg, -1);
    t.Length(B(i + 1), leg, -1);
  }
  t.Turn(B(n - 1), n - 1 + shift, -1);
  t.Length(A(n - 1), n - 1 + shift, 1);
  t.Length(C(n - 1), n - 1 + shift, -1);
  t.Turn(C(n), n + shift, 1);
  t.Length(A(n), n + shift, 1);
  t.Length(B(n), n + shift, -1);
}

// The central side case: legs from A, AQ1 .. Q(N-2)Q(N-1), Q(N-1)C.
void CentralChain(Terms& t, int n) {
  t.Turn(A(1), 1, -1);
  t.Length(C(1), 1, 1);
  t.Length(B(1), 1, -1);
  for (int i = 2; i <= n - 1; ++i) {
    t.Turn(B(i - 1), i, -1);
    t.Turn(A(i), i, -1);
    t.Length(A(i - 1), i, 1);
    t.Length(C(i), i, 1);
    t.Length(C(i - 1), i, -1);
    t.Length(B(i), i, -1);
  }
  t.Turn(B(n - 1), n, -1);
  t.Length(A(n - 1), n, 1);
  t.Length(C(n - 1), n, -1);
}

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
  const int n = r.n;
  Terms terms(r);
  const KnownPoint* start = nullptr;
  for (const KnownPoint& k : r.known) {
    if (k.role == (r.starting == StartingCase::OuterSide ? 'B' : 'A')) start = &k;
  }
  if (!start) Refuse("记录中缺少起算点。");
  switch (r.starting) {
    case StartingCase::OuterSide: OuterChain(terms, n, 0); break;
    case StartingCase::CentralSide: CentralChain(terms, n); break;
    case StartingCase::Azimuth: OuterChain(terms, n, 1); break;
    case StartingCase::None: Refuse("记录中没有起算方式。");
  }
  std::stable_sort(terms.list.begin(), terms.list.end(), [](const Term& p, const Term& q) { return p.leg < q.leg; });

  // Coordinates from the starting point, which keeps the quadratic forms
  // free of the millions of Gauss coordinates.
  const auto local = [&](const ListedPoint& p) { return Vec3{p.x - start->x, p.y - start->y, 1.0}; };
  std::vector<Vec3> at(r.points.size() + 1);
  at[0] = {0.0, 0.0, 1.0};
  for (std::size_t k = 0; k < r.points.size(); ++k) at[k + 1] = local(r.points[k]);

  std::vector<Column> columns(3 * r.triangles.size());
  std::vector<std::array<double, 2>> g(columns.size());
  for (std::size_t j = 0; j < g.size(); ++j) g[j] = Reduced(r.triangles[j / 3], static_cast<int>(j % 3));
  Forms forms;
  std::array<Vec3, 4> h{};  // J G: rows X, Y by the two reduced rows, each linear in (X, Y, 1)
  const double inv[2][2] = {{s.npp / s.det, -s.ncp / s.det}, {-s.ncp / s.det, s.ncc / s.det}};

  a.points.assign(r.points.size() - 1, PointPrecision{});
  std::size_t next = 0;
  const int legs = static_cast<int>(r.points.size());
  for (int leg = 1; leg <= legs; ++leg) {
    const std::size_t first = next;
    while (next < terms.list.size() && terms.list[next].leg == leg) ++next;
    // The triangles whose angles this leg's terms touch: their parts taken
    // away, the columns moved, their parts added again.
    std::array<int, 8> touched{};
    std::size_t count = 0;
    for (std::size_t t = first; t < next; ++t) {
      const int triangle = terms.list[t].angle / 3;
      if (std::find(touched.begin(), touched.begin() + static_cast<std::ptrdiff_t>(count), triangle) ==
          touched.begin() + static_cast<std::ptrdiff_t>(count))
        touched[count++] = triangle;
    }
    for (std::size_t t = 0; t < count; ++t) forms.Triangle(&columns[3 * static_cast<std::size_t>(touched[t])], -1);
    const Vec3& from = at[static_cast<std::size_t>(leg - 1)];
    for (std::size_t t = first; t < next; ++t) {
      const Term& term = terms.list[t];
      // (κ I + τ R)(P - P_(s-1)), each row as coefficients of (X, Y, 1).
      const Vec3 x{term.kappa, -term.tau, -(term.kappa * from[0] - term.tau * from[1])};
      const Vec3 y{term.tau, term.kappa, -(term.tau * from[0] + term.kappa * from[1])};
      Column& c = columns[static_cast<std::size_t>(term.angle)];
      const auto& gj = g[static_cast<std::size_t>(term.angle)];
      for (int m = 0; m < 3; ++m) {
        c.x[m] += x[m];
        c.y[m] += y[m];
        h[0][m] += gj[0] * x[m];
        h[1][m] += gj[1] * x[m];
        h[2][m] += gj[0] * y[m];
        h[3][m] += gj[1] * y[m];
      }
    }
    for (std::size_t t = 0; t < count; ++t) forms.Triangle(&columns[3 * static_cast<std::size_t>(touched[t])], 1);

    const Vec3& p = at[static_cast<std::size_t>(leg)];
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

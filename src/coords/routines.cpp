#include <algorithm>
#include <tuple>

#include "core/angles.h"
#include "core/fault.h"
#include "core/names.h"
#include "coords/coords.h"

namespace quorvel {

namespace {

// At an outer point the traverse turns from the way back to the previous
// point by the forward angle b and the next distance angle a, on the side of
// the central point.
double TurnOnRim(double t, double b, double a) {
  double next = t - b - a - 180;
  if (next < 0) next = next + 360;
  return next;
}

// At the last outer point it turns by the forward angle alone, into the
// central point.
double TurnInward(double t, double b) {
  double next = t - b - 180;
  if (next < 0) next = next + 360;
  return next;
}

// At the central point it turns by the interval angle c back out to A.
double TurnOutward(double t, double c) {
  double next = t + c + 180;
  if (next >= 360) next = next - 360;
  return next;
}

// Azimuths of the outer side case: T(0) is the direction A to B, legs run
// B, Q2 .. Q(N-1), O, A. The azimuth case uses the same turns, one leg later.
void OuterAzimuths(std::vector<double>& t, const std::vector<double>& a1, const std::vector<double>& b1,
                   const std::vector<double>& c1, int n) {
  for (int i = 1; i <= n - 2; ++i) t[i] = TurnOnRim(t[i - 1], b1[i], a1[i + 1]);
  t[n - 1] = TurnInward(t[n - 2], b1[n - 1]);
  t[n] = TurnOutward(t[n - 1], c1[n]);
}

// The known side from A to the second known point P (B or C).
struct KnownSide {
  double xa, ya, xp, yp, length, azimuth;
};

struct SecondPoint {
  const TypedValue Network::*x;
  const TypedValue Network::*y;
  std::string_view x_name, y_name, side;
};

constexpr SecondPoint kPointB{&Network::xb1, &Network::yb1, names::Xb, names::Yb, "A-B"};
constexpr SecondPoint kPointC{&Network::xc1, &Network::yc1, names::Xc, names::Yc, "A-C"};

KnownSide SideFromA(const Network& net, const SecondPoint& p) {
  KnownSide k{};
  k.xp = (net.*p.x).Value(p.x_name);
  k.xa = net.xa1.Value(names::Xa);
  k.yp = (net.*p.y).Value(p.y_name);
  k.ya = net.ya1.Value(names::Ya);
  const std::string side(p.side);
  std::tie(k.length, k.azimuth) = AzimuthOf(Finite(k.xp - k.xa, side + " 的纵座标差"),
                                            Finite(k.yp - k.ya, side + " 的横座标差"), net.fa);
  return k;
}

}  // namespace

void Cam1(Ui& ui, Network& net) {
  const int n = net.n();
  WeakestSidePrecision(ui, net, StartingSide::Outer, 6);
  const KnownSide ab = SideFromA(net, kPointB);
  std::vector<double> s(n + 1), t(n + 1);
  s[0] = ab.length;
  t[0] = ab.azimuth;
  OuterAzimuths(t, net.a1, net.b1, net.c1, n);
  SideChain(s, net, StartingSide::Outer);
  ListPoints(ui, net, n, ab.xp, ab.yp, s, t);
  RelativeError(ui, net);
}

void Cam2(Ui& ui, Network& net) {
  const int n = net.n();
  const auto& a1 = net.a1;
  const auto& b1 = net.b1;
  WeakestSidePrecision(ui, net, StartingSide::Central, 6);
  const KnownSide ac = SideFromA(net, kPointC);
  std::vector<double> s(n + 1), t(n + 1);
  s[0] = ac.length;
  t[0] = ac.azimuth;
  // At A the outer side A-Q1 lies A_1 counter-clockwise of the central side A-C.
  t[1] = t[0] - a1[1];
  if (t[1] < 0) t[1] = t[1] + 360;
  for (int i = 2; i <= n - 1; ++i) t[i] = TurnOnRim(t[i - 1], b1[i - 1], a1[i]);
  t[n] = TurnInward(t[n - 1], b1[n - 1]);
  SideChain(s, net, StartingSide::Central);
  ListPoints(ui, net, n, ac.xa, ac.ya, s, t);
  RelativeError(ui, net);
}

void Cam3(Ui& ui, Network& net) {
  const int n = net.n();
  // The starting side A-Q1 is leg 1 itself. Its chain is that of the outer
  // side case, whose tables are indexed one lower: leg j here is entry j-1 there.
  std::vector<double> s(n + 1), t(n + 1);
  s[0] = net.sa1.Value(names::S1);
  WeakestSidePrecision(ui, net, StartingSide::Outer, 2);
  const double ta = DmsToDeg(net.ta1.Value(names::Ta));
  const double qa = DmsToDeg(net.qa1.Value(names::Qa));
  t[0] = Finite(ta + qa, "起算边的方位角 Ta + Qa");
  if (t[0] >= 360) t[0] = t[0] - 360;
  OuterAzimuths(t, net.a1, net.b1, net.c1, n);
  SideChain(s, net, StartingSide::Outer);
  std::vector<double> legs_s(n + 2), legs_t(n + 2);
  std::copy(s.begin(), s.end(), legs_s.begin() + 1);
  std::copy(t.begin(), t.end(), legs_t.begin() + 1);
  const double xa = net.xa1.Value(names::Xa);
  const double ya = net.ya1.Value(names::Ya);
  ListPoints(ui, net, n + 1, xa, ya, legs_s, legs_t);
  RelativeError(ui, net);
}

}  // namespace quorvel

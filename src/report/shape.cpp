#include <string>

#include "report/format.h"

namespace quorvel::report {

namespace {

std::string Numbered(const char* what, std::size_t i) { return "三角形 " + std::to_string(i + 1) + " 的" + what; }

// Every number the report shows or draws from must be finite.
void CheckValues(const Results& r) {
  for (std::size_t i = 0; i < r.triangles.size(); ++i) {
    const TriangleResult& t = r.triangles[i];
    Checked(t.a, Numbered("观测角 A", i));
    Checked(t.b, Numbered("观测角 B", i));
    Checked(t.c, Numbered("观测角 C", i));
    Checked(t.w, Numbered("闭合差", i));
    Checked(t.v1, Numbered("第一次改正数", i));
    Checked(t.va, Numbered("角 A 的第二次改正数", i));
    Checked(t.vb, Numbered("角 B 的第二次改正数", i));
    Checked(t.vc, Numbered("角 C 的第二次改正数", i));
    Checked(t.adjusted_a, Numbered("平差角 A", i));
    Checked(t.adjusted_b, Numbered("平差角 B", i));
    Checked(t.adjusted_c, Numbered("平差角 C", i));
    Checked(t.delta_a, Numbered("极条件系数 δA", i));
    Checked(t.delta_b, Numbered("极条件系数 δB", i));
  }
  Checked(r.w1, "中心条件闭合差 w1");
  Checked(r.w2, "极条件闭合差 w2");
  Checked(r.mb, "测角中误差 mb");
  Checked(r.inv_p, "最弱边边长权倒数 1/P");
  Checked(r.mlogs, "最弱边边长对数中误差 mlogS");
  Checked(r.m, "最弱边边长相对中误差 1/m");
  for (const ListedPoint& p : r.points) {
    Checked(p.x, "待定点的纵座标");
    Checked(p.y, "待定点的横座标");
  }
  for (const KnownPoint& k : r.known) {
    Checked(k.x, "已知点的纵座标");
    Checked(k.y, "已知点的横座标");
  }
}

ShapePoint FromKnown(const KnownPoint& k) {
  return {k.name, k.x, k.y, Fixed(k.x, 3, "已知点的纵座标"), Fixed(k.y, 3, "已知点的横座标"), true, k.role, k.role == 'C'};
}

ShapePoint FromListed(const ListedPoint& p, bool centre = false) {
  return {p.name, p.x, p.y, p.x_text, p.y_text, false, 0, centre};
}

const KnownPoint& KnownOf(const Results& r, char role) {
  for (const KnownPoint& k : r.known) {
    if (k.role == role) return k;
  }
  Refuse(std::string("记录中缺少已知点 ") + role + "。");
}

}  // namespace

NetworkShape ShapeOf(const Results& r) {
  if (!r.complete || r.reached != Stage::Complete) Refuse("计算没有完成，没有可报告的结果。");
  const int n = r.n;
  if (n < 3 || r.triangles.size() != static_cast<std::size_t>(n)) Refuse("记录中的三角形个数与 N 不符。");
  const bool azimuth = r.starting == StartingCase::Azimuth;
  if (r.starting == StartingCase::None) Refuse("记录中没有起算方式。");
  const std::size_t count = static_cast<std::size_t>(azimuth ? n + 1 : n);
  if (r.points.size() != count || r.names.size() != count) Refuse("记录中的点数与 N 不符。");
  if (r.known.size() != (azimuth ? 1u : 2u)) Refuse("记录中的已知点个数与起算方式不符。");
  CheckValues(r);

  NetworkShape s;
  const auto un = static_cast<std::size_t>(n);
  s.rim.reserve(un);
  s.rim.push_back(FromKnown(KnownOf(r, 'A')));
  switch (r.starting) {
    case StartingCase::OuterSide:
      // Listed from B on: Q2 .. Q(N-1), O, then A again.
      s.rim.push_back(FromKnown(KnownOf(r, 'B')));
      for (std::size_t k = 2; k < un; ++k) s.rim.push_back(FromListed(r.points[k - 2]));
      s.center = FromListed(r.points[un - 2], true);
      s.closing_known = FromKnown(KnownOf(r, 'A'));
      break;
    case StartingCase::CentralSide:
      // Listed from A on: Q1 .. Q(N-1), then C again.
      for (std::size_t k = 1; k < un; ++k) s.rim.push_back(FromListed(r.points[k - 1]));
      s.center = FromKnown(KnownOf(r, 'C'));
      s.closing_known = s.center;
      break;
    case StartingCase::Azimuth:
      // Listed from A on: Q1 .. Q(N-1), O, then A again.
      for (std::size_t k = 1; k < un; ++k) s.rim.push_back(FromListed(r.points[k - 1]));
      s.center = FromListed(r.points[un - 1], true);
      s.closing_known = FromKnown(KnownOf(r, 'A'));
      break;
    case StartingCase::None: break;
  }
  s.closing = FromListed(r.points.back());
  for (const KnownPoint& k : r.known) s.listed.push_back(FromKnown(k));
  // O is listed next to last in the outer side and azimuth cases.
  const std::size_t o = r.starting == StartingCase::CentralSide ? count : count - 2;
  for (std::size_t i = 0; i + 1 < r.points.size(); ++i) s.listed.push_back(FromListed(r.points[i], i == o));
  return s;
}

}  // namespace quorvel::report

#include "core/network.h"

#include "core/angles.h"

namespace quorvel {

void SizeNetwork(Network& net, int n) {
  const auto size = static_cast<std::size_t>(n);
  net.n_ = n;
  net.fa = kFa;
  net.na1.assign(size + 2, std::string());
  net.ta.assign(size + 1, TypedValue());
  net.tb.assign(size + 1, TypedValue());
  net.tc.assign(size + 1, TypedValue());
  net.a1.assign(size + 1, 0.0);
  net.b1.assign(size + 1, 0.0);
  net.c1.assign(size + 1, 0.0);
  net.wt.assign(size + 1, 0.0);
  net.ra.assign(size + 1, 0.0);
  net.rb.assign(size + 1, 0.0);
  net.vc.assign(3 * size + 1, 0.0);
  for (auto& row : net.e1) row.assign(3 * size + 1, 0.0);
  net.sc = net.sla = net.slb = net.vv1 = net.vv2 = 0.0;
  net.w1 = net.w2 = net.ncc = net.ncp = net.npp = net.aa1 = net.k1 = net.k2 = net.mb = 0.0;
  net.inv_p = net.mlogs = net.m = 0.0;
  net.shown = {};
  net.shown.w.assign(size + 1, std::string());
  net.listed.clear();
  net.listed.reserve(size + 1);
}

}  // namespace quorvel

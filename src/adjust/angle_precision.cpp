// The precision of the observed angles, mb (the mean square error of an
// angle), from the corrections of both stages; a new point's precision is the
// analysis' (analysis/point_precision.cpp).
#include "adjust/adjustment.h"
#include "core/fault.h"
#include "core/numbers.h"

namespace quorvel {

void AnglePrecision(Ui& ui, Network& net) {
  net.mb = Sqrt(Finite(net.vv1 + net.vv2, "改正数的平方和") / (net.n() + 2), "测角中误差 mb");
  ui.SetText(Text12, net.shown.mb = RoundedText(net.mb, kSeconds));
}

}  // namespace quorvel

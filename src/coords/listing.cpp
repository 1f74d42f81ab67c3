#include <cmath>
#include <utility>

#include "core/fault.h"
#include "core/numbers.h"
#include "coords/coords.h"

namespace quorvel {

void ListPoints(Ui& ui, Network& net, int l, double xp0, double yp0, const std::vector<double>& s,
                const std::vector<double>& t) {
  double xp = xp0;
  double yp = yp0;
  for (int i = 1; i <= l; ++i) {
    // The reply only paces the listing: whatever it is, the next point follows.
    ui.InputBox(PacingPrompt);
    const double dx = s[i] * std::cos(t[i] * net.fa);
    const double dy = s[i] * std::sin(t[i] * net.fa);
    xp = Finite(xp + dx, "待定点的纵座标");
    yp = Finite(yp + dy, "待定点的横座标");
    ListedPoint point{net.na1[i], xp, yp, FormatPattern(xp, kCoordinatePattern),
                      FormatPattern(yp, kCoordinatePattern)};
    const std::string k = NumberText(i);
    ui.SetCaption(Label35, "D$" + k);
    ui.SetText(Text17, "  " + point.name);
    ui.SetCaption(Label36, "X" + k);
    ui.SetText(Text18, point.x_text);
    ui.SetCaption(Label37, "Y" + k);
    ui.SetText(Text19, point.y_text);
    net.listed.push_back(std::move(point));
  }
}

}  // namespace quorvel

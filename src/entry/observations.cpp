#include <string>
#include <vector>

#include "core/angles.h"
#include "core/numbers.h"
#include "entry/entry.h"
#include "entry/prompts.h"
#include "entry/texts.h"

namespace quorvel {

void EnterNames(Ui& ui, Network& net) {
  // The azimuth case names the central point and A as well.
  const int count = BIsNew(net) && CIsNew(net) ? net.n() + 1 : net.n();
  for (int j = 1; j <= count; ++j) net.na1[j] = ui.InputBox(texts::NamePrompt);
}

namespace {

struct AngleRow {
  std::vector<TypedValue> Network::*typed;
  const prompts::Angle& angle;  // its texts, letter and words
  Field field;
  Label tag;
};

// One angle of triangle i: asked, tagged, echoed and confirmed.
void EnterAngle(Ui& ui, Network& net, int i, const AngleRow& row) {
  TypedValue& slot = (net.*row.typed)[i];
  const prompts::Angle& angle = row.angle;
  slot.Set(ui.InputBox(angle.texts.prompt));
  const std::string number = NumberText(i);
  ui.SetCaption(row.tag, std::string(1, angle.letter) + number);
  if (angle.letter == 'A') ui.SetText(Text5, " " + number);
  const std::string what = "三角形 " + number + " 的" + std::string(angle.what);
  ui.SetText(row.field, Echo(slot, kAnglePattern));
  ConfirmValue(ui, net, slot, row.field, kAnglePattern, angle.texts, "", what);
}

}  // namespace

void EnterTriangle(Ui& ui, Network& net, int i) {
  static const AngleRow rows[3] = {
      {&Network::ta, prompts::kAngles[0], Text6, Label9},
      {&Network::tb, prompts::kAngles[1], Text7, Label10},
      {&Network::tc, prompts::kAngles[2], Text8, Label11},
  };
  for (const AngleRow& row : rows) EnterAngle(ui, net, i, row);
  // Each angle is read as a number only once all three are confirmed.
  const std::string tri = "三角形 " + NumberText(i) + " 的";
  net.a1[i] = DmsToDeg(net.ta[i].Value(tri + std::string(prompts::kAngles[0].what)));
  net.b1[i] = DmsToDeg(net.tb[i].Value(tri + std::string(prompts::kAngles[1].what)));
  net.c1[i] = DmsToDeg(net.tc[i].Value(tri + std::string(prompts::kAngles[2].what)));
}

}  // namespace quorvel

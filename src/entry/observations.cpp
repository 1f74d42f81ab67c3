#include <string>
#include <vector>

#include "core/angles.h"
#include "core/numbers.h"
#include "entry/entry.h"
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
  const EntryTexts& texts;
  Field field;
  Label tag;
  char letter;
  const char* name;
};

// One angle of triangle i: asked, tagged, echoed and confirmed.
void EnterAngle(Ui& ui, Network& net, int i, const AngleRow& row) {
  TypedValue& slot = (net.*row.typed)[i];
  slot.Set(ui.InputBox(row.texts.prompt));
  const std::string number = NumberText(i);
  ui.SetCaption(row.tag, std::string(1, row.letter) + number);
  if (row.letter == 'A') ui.SetText(Text5, " " + number);
  const std::string what = "三角形 " + number + " 的" + row.name;
  ui.SetText(row.field, Echo(slot, kAnglePattern));
  ConfirmValue(ui, net, slot, row.field, kAnglePattern, row.texts, "", what);
}

}  // namespace

void EnterTriangle(Ui& ui, Network& net, int i) {
  static const AngleRow rows[3] = {
      {&Network::ta, texts::AngleA, Text6, Label9, 'A', "求距角 A"},
      {&Network::tb, texts::AngleB, Text7, Label10, 'B', "前进角 B"},
      {&Network::tc, texts::AngleC, Text8, Label11, 'C', "间隔角 C"},
  };
  for (const AngleRow& row : rows) EnterAngle(ui, net, i, row);
  // Each angle is read as a number only once all three are confirmed.
  const std::string tri = "三角形 " + NumberText(i) + " 的";
  net.a1[i] = DmsToDeg(net.ta[i].Value(tri + "求距角 A"));
  net.b1[i] = DmsToDeg(net.tb[i].Value(tri + "前进角 B"));
  net.c1[i] = DmsToDeg(net.tc[i].Value(tri + "间隔角 C"));
}

}  // namespace quorvel

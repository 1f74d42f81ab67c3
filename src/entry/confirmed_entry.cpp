#include "core/fault.h"
#include "core/names.h"
#include "core/numbers.h"
#include "entry/entry.h"
#include "entry/texts.h"

namespace quorvel {

void ConfirmedEntry(Ui& ui, Network& net, TypedValue& slot, Field field, int decimals,
                    const EntryTexts& texts, std::string_view blank, std::string_view what) {
  slot.Set(ui.InputBox(texts.prompt));
  ui.SetText(field, Echo(slot, decimals));
  ConfirmValue(ui, net, slot, field, decimals, texts, blank, what);
}

void ConfirmValue(Ui& ui, Network& net, TypedValue& slot, Field field, int decimals,
                  const EntryTexts& texts, std::string_view blank, std::string_view what) {
  net.confirmation = ui.InputBox(texts.confirm);
  // The empty confirmation (Enter, OK on the empty box, Cancel) accepts; any
  // other reply is read as a number, and only zero rejects.
  while (!net.confirmation.empty() &&
         NumberOf(net.confirmation, "对“" + std::string(what) + "”的确认回答") == 0.0) {
    ui.SetText(field, blank);
    slot.Set(ui.InputBox(texts.reenter));
    ui.SetText(field, Echo(slot, decimals));
    net.confirmation = ui.InputBox(texts.confirm_again);
  }
  ui.SetText(field, Echo(slot, decimals));
}

namespace {

bool IsZero(const TypedValue& v, std::string_view what) { return v.Value(what) == 0.0; }

}  // namespace

bool BIsNew(const Network& net) { return IsZero(net.xb1, names::Xb) && IsZero(net.yb1, names::Yb); }
bool CIsNew(const Network& net) { return IsZero(net.xc1, names::Xc) && IsZero(net.yc1, names::Yc); }
bool BIsKnown(const Network& net) { return !IsZero(net.xb1, names::Xb) && !IsZero(net.yb1, names::Yb); }
bool CIsKnown(const Network& net) { return !IsZero(net.xc1, names::Xc) && !IsZero(net.yc1, names::Yc); }

}  // namespace quorvel

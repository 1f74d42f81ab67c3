#pragma once
// Everything the computation says to the surveyor goes through this interface:
// every front end (the Qt and the Win32 window, the page, the terminal front
// end) implements it, as do the tests' scripted replies; the decorators that
// record or replay the replies wrap one (ForwardingUi).
#include <string>
#include <string_view>

namespace quorvel {

// The window's fields, by their names. Only these exist: a number that is
// not a field cannot be written.
enum class Field {
  Text1 = 1,
  Text2 = 2,
  Text3 = 3,
  Text4 = 4,
  Text5 = 5,
  Text6 = 6,
  Text7 = 7,
  Text8 = 8,
  Text9 = 9,
  Text10 = 10,
  Text11 = 11,
  Text12 = 12,
  Text13 = 13,
  Text14 = 14,
  Text15 = 15,
  Text16 = 16,
  Text17 = 17,
  Text18 = 18,
  Text19 = 19,
  Text20 = 20,
  Text21 = 21,
  Text22 = 22,
  Text23 = 23,
  Text24 = 24,
  Text25 = 25,
};

// The window's labels; the computation writes only the seven run-time tags.
enum class Label {
  Label1 = 1, Label2 = 2, Label3 = 3, Label4 = 4, Label5 = 5, Label6 = 6, Label7 = 7, Label8 = 8,
  Label9 = 9, Label10 = 10, Label11 = 11, Label12 = 12, Label13 = 13, Label14 = 14, Label15 = 15, Label16 = 16,
  Label17 = 17, Label18 = 18, Label19 = 19, Label20 = 20, Label21 = 21, Label22 = 22, Label23 = 23, Label24 = 24,
  Label25 = 25, Label26 = 26, Label27 = 27, Label28 = 28, Label29 = 29, Label30 = 30, Label31 = 31, Label32 = 32,
  Label33 = 33, Label34 = 34, Label35 = 35, Label36 = 36, Label37 = 37, Label38 = 38, Label39 = 39, Label40 = 40,
  Label41 = 41, Label42 = 42, Label43 = 43, Label44 = 44, Label45 = 45, Label46 = 46, Label47 = 47, Label48 = 48,
  Label49 = 49, Label50 = 50, Label51 = 51, Label52 = 52, Label53 = 53, Label54 = 54, Label55 = 55, Label56 = 56,
  Label57 = 57, Label58 = 58, Label59 = 59, Label60 = 60, Label61 = 61, Label62 = 62, Label63 = 63, Label64 = 64,
  Label65 = 65, Label66 = 66, Label67 = 67, Label68 = 68, Label69 = 69, Label70 = 70, Label71 = 71, Label72 = 72,
  Label73 = 73, Label74 = 74, Label75 = 75, Label76 = 76, Label77 = 77, Label78 = 78, Label79 = 79, Label80 = 80,
  Label81 = 81, Label82 = 82, Label83 = 83, Label84 = 84, Label85 = 85, Label86 = 86, Label87 = 87, Label88 = 88,
  Label89 = 89, Label90 = 90, Label91 = 91, Label92 = 92, Label93 = 93, Label94 = 94, Label95 = 95, Label96 = 96,
};

// The names read as in the design (Text17, Label27) and keep their own types.
using enum Field;
using enum Label;

inline constexpr int kFieldCount = 25;
inline constexpr int kLabelCount = 96;

constexpr int NumberOf(Field field) { return static_cast<int>(field); }
constexpr int NumberOf(Label label) { return static_cast<int>(label); }

// "Text17", "Label27": the control's name as the window and the terminal
// front end call it.
std::string NameOf(Field field);
std::string NameOf(Label label);

struct Ui {
  // Modal one-line dialog; the reply exactly as typed, "" on Cancel.
  // `suggested` is shown already typed and selected in the edit box (empty
  // for a fresh dialog); a front end that cannot show it ignores it.
  virtual std::string InputBox(std::string_view prompt, std::string_view suggested = {}) = 0;
  // The whole text of the field is replaced.
  virtual void SetText(Field field, std::string_view text) = 0;
  virtual void SetCaption(Label label, std::string_view text) = 0;
  // A fault stopped the computation; the message is Chinese and one line.
  virtual void ReportError(std::string_view message) = 0;
  // A dialog that a decorator answered without opening it (from a replies
  // file or a field book). A front end that writes every dialog as it comes
  // (the terminal's transcript) writes this one too; a window shows nothing.
  virtual void Answered(std::string_view /*prompt*/, std::string_view /*reply*/) {}
  virtual ~Ui() = default;
};

// A Ui that passes every operation on to another one, unchanged. The
// decorators (recording the replies, suggesting or answering earlier ones)
// derive from it and override only what they change.
class ForwardingUi : public Ui {
 public:
  explicit ForwardingUi(Ui& inner) : inner_(inner) {}

  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override {
    return inner_.InputBox(prompt, suggested);
  }
  void SetText(Field field, std::string_view text) override { inner_.SetText(field, text); }
  void SetCaption(Label label, std::string_view text) override { inner_.SetCaption(label, text); }
  void ReportError(std::string_view message) override { inner_.ReportError(message); }
  void Answered(std::string_view prompt, std::string_view reply) override { inner_.Answered(prompt, reply); }

 protected:
  Ui& inner_;
};

}  // namespace quorvel

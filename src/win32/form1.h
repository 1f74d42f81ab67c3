#pragma once
// Form1 as a Win32 window: the designed layout (the same table the Qt window
// draws) as STATIC, EDIT and BUTTON controls, the box and the three sketches
// drawn with GDI, the two commands, and the dialogs and writes through which
// the computation talks to the surveyor.
#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "compute/results.h"
#include "core/network.h"
#include "core/ui.h"
#include "win32/test_log.h"

namespace quorvel::win32 {

class Form1 final : public Ui {
 public:
  explicit Form1(HINSTANCE instance);
  ~Form1() override;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Creates the window at the size of the whole layout for its monitor's
  // resolution, wholly on the monitor, shows it and focuses the compute
  // command. False if Windows refused.
  bool Create(int show);
  // The message loop, until the window is closed; the program's exit code.
  int Run();

  // A modal one-line dialog: the prompt, and the suggested reply typed and
  // selected in its edit box; "" on 取消 or Esc.
  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override;
  void SetText(Field field, std::string_view text) override;
  void SetCaption(Label label, std::string_view text) override;
  void ReportError(std::string_view message) override;

  void Command1_Click();  // one whole computation
  void Command2_Click();  // ends the program

  HWND Handle() const { return hwnd_; }
  HWND FieldWindow(Field field) const { return text_[static_cast<std::size_t>(NumberOf(field))]; }
  HWND LabelWindow(Label label) const { return label_[static_cast<std::size_t>(NumberOf(label))]; }
  HWND CommandWindow(int n) const { return n == 1 || n == 2 ? command_[static_cast<std::size_t>(n)] : nullptr; }
  int Dpi() const { return dpi_; }
  const Results& LastResults() const { return results_; }

  // Places every control and makes the fonts for `dpi` dots per inch.
  void Arrange(int dpi);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  void ClipLabels();
  void DrawLines(HDC dc, int dx, int dy) const;
  void DrawLabel(const DRAWITEMSTRUCT& item) const;
  // The caption of `label`, its top left corner at (x, y) of `dc`.
  void DrawCaption(HDC dc, HWND label, int x, int y) const;
  void DrawCommand(const DRAWITEMSTRUCT& item) const;
  // Handles the keys the dialog manager does not: Enter on a focused command.
  bool PreTranslate(const MSG& msg);
  void Waiting();

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  HBRUSH ground_ = nullptr;
  std::array<HFONT, 8> fonts_{};
  std::array<HWND, 26> text_{};
  std::array<HWND, 97> label_{};
  std::array<HWND, 3> command_{};
  HWND focus_ = nullptr;  // the control to focus when the window is activated again
  bool computing_ = false;
  Network net_;
  Results results_;
  TestLog log_;
};

}  // namespace quorvel::win32

#pragma once
// Form1 as a Win32 window: the designed layout (the same table every window
// draws) as STATIC, EDIT and BUTTON controls, the box and the three sketches
// drawn with GDI, the two commands, and the dialogs and writes through which
// the computation talks to the surveyor.
#include <windows.h>

#include <shellapi.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui.h"
#include "session/session.h"
#include "win32/scaling.h"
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
  void Recompute();          // F5: the compute command, offering the last replies
  void RepliesTableDialog(); // F6: the last replies as a table, to mend and compute
  void OpenRepliesDialog();  // Ctrl+O
  void SaveRepliesDialog();  // Ctrl+Shift+S
  void SaveReportDialog();   // Ctrl+S

  // Where every computation's replies are kept as they are typed, a file
  // per computation named by its start time: %APPDATA%\Quorvel\replies.
  static std::filesystem::path JournalFolder();

  // The session's commands with a path chosen: false, with the session's
  // message in a message box, where the command refused or failed.
  bool OpenReplies(const std::filesystem::path& path);  // a drop, the command line
  bool SaveReplies(const std::filesystem::path& path);
  bool SaveReport(const std::filesystem::path& path);
  // The grade the report checks against, remembered in
  // HKEY_CURRENT_USER\Software\Quorvel.
  static std::optional<Grade> ReportGrade();
  void SetReportGrade(std::optional<Grade> grade);

  // The context menu (made once; the grades are checked as it opens).
  HMENU ContextMenu();

  HWND Handle() const { return hwnd_; }
  HWND FieldWindow(Field field) const { return text_[static_cast<std::size_t>(NumberOf(field))]; }
  HWND LabelWindow(Label label) const { return label_[static_cast<std::size_t>(NumberOf(label))]; }
  HWND CommandWindow(int n) const { return n == 1 || n == 2 ? command_[static_cast<std::size_t>(n)] : nullptr; }
  int Dpi() const { return dpi_; }
  const Results& LastResults() const { return session_.LastResults(); }
  // The replies of the last computation, or of the replies file opened since.
  const std::vector<RecordedReply>& LastReplies() const { return session_.LastReplies(); }

  // Places every control and makes the fonts for `dpi` dots per inch.
  void Arrange(int dpi);

  // Handles the keys the dialog manager does not: the commands' keys, Enter
  // on a focused command. True when the key was handled. The message loop
  // gives it every message first (and the tests their keys).
  bool PreTranslate(MSG& msg);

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
  void Waiting();
  // One computation of the session's (`run`), unless one is under way.
  void RunComputation(const std::function<void()>& run);
  SessionSetup Setup();
  // A session's message in a message box; true unless it is a warning or a
  // question answered no.
  bool Show(const Notice& notice);
  // What opening a file said, and the replies table where it asks for it.
  bool Opened(const Notice& said);
  void Tell(std::string_view message);  // a message that stops nothing
  void CreateCommands();
  static bool IsCommand(int id);  // a menu or key command of commands.cpp
  void OnDrop(HDROP drop);
  void ShowContextMenu(LPARAM where);
  void OnMenuCommand(int id);
  void CheckGradeItems(HMENU grades);

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  int dpi_ = kDefaultDpi;
  HBRUSH ground_ = nullptr;
  std::array<HFONT, 8> fonts_{};
  // Indexed by the control's number (Text1 is text_[1]); [0] is unused.
  std::array<HWND, kFieldCount + 1> text_{};
  std::array<HWND, kLabelCount + 1> label_{};
  std::array<HWND, 3> command_{};
  HWND focus_ = nullptr;  // the control to focus when the window is activated again
  bool computing_ = false;
  Session session_{Setup()};
  HACCEL keys_ = nullptr;
  HMENU menu_ = nullptr;
  TestLog log_;
  // FieldWindow and LabelWindow index them unchecked: the last field and
  // label must fit.
  static_assert(NumberOf(Text25) < std::tuple_size_v<decltype(text_)>);
  static_assert(NumberOf(Label96) < std::tuple_size_v<decltype(label_)>);
};

}  // namespace quorvel::win32

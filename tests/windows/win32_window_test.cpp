// The Win32 window itself, on a screen (under Wine: a virtual X display):
// the layout's controls where the table puts them, in the designed faces,
// at each resolution; the keyboard order; the names screen readers get; the
// dialog and the message box.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "entry/texts.h"
#include "export/export.h"
#include "layout/layout.h"
#include "record/replies_file.h"
#include "report/report.h"
#include "network_script.h"
#include "session/reply_names.h"
#include "session/session.h"
#include "session/texts.h"
#include "support/console_runner.h"
#include "support/networks.h"
#include "win32/form1.h"
#include "win32/message_font.h"
#include "win32/replies_table.h"
#include "win32/scaling.h"
#include "win32/text.h"

namespace quorvel::win32 {
namespace {

std::wstring TextOf(HWND hwnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(hwnd, text, 1024);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  std::wstring lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
  return lower;
}

RECT ClientBox(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW lf{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  return lf;
}

// Runs `act` once the current thread's message loop (a dialog's, a message
// box's) is running.
std::function<void()> pending;
void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto act = std::move(pending);
  pending = nullptr;
  if (act) act();
}
void Soon(std::function<void()> act) {
  pending = std::move(act);
  SetTimer(nullptr, 0, 50, OnTimer);
}

void Key(HWND hwnd, WPARAM key) {
  PostMessageW(hwnd, WM_KEYDOWN, key, 1);
  PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

// The name a screen reader gives the window.
std::wstring AccessibleName(HWND hwnd) {
  IAccessible* accessible = nullptr;
  if (AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&accessible)) != S_OK) {
    return L"(none)";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  accessible->get_accName(self, &name);
  std::wstring out = name != nullptr ? std::wstring(name) : std::wstring();
  SysFreeString(name);
  accessible->Release();
  return out;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "needs a display (xvfb-run)";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    form_ = std::make_unique<Form1>(GetModuleHandleW(nullptr));
    ASSERT_TRUE(form_->Create(SW_SHOWNORMAL));
  }
  void TearDown() override {
    form_.reset();
    MSG msg;  // the window's end posts the program's end; this test goes on
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CoUninitialize();
  }

  HWND WindowOf(const layout::Control& c) const {
    const int n = layout::NumberOf(c.name);
    switch (c.kind) {
      case layout::Kind::Field: return form_->FieldWindow(static_cast<Field>(n));
      case layout::Kind::Label: return form_->LabelWindow(static_cast<Label>(n));
      case layout::Kind::Button: return form_->CommandWindow(n);
    }
    return nullptr;
  }

  // Every control where the table puts it at `dpi`, in its designed face.
  void ExpectLayoutAt(int dpi) const {
    RECT client;
    GetClientRect(form_->Handle(), &client);
    EXPECT_EQ(client.right, Scaled(layout::kClientWidth, dpi));
    EXPECT_EQ(client.bottom, Scaled(layout::kClientHeight, dpi));
    for (const layout::Control& c : layout::Controls()) {
      HWND hwnd = WindowOf(c);
      ASSERT_NE(hwnd, nullptr) << c.name;
      const RECT r = ClientBox(hwnd);
      const PixelRect want = ControlRect(c, dpi);
      EXPECT_EQ(r.left, want.x) << c.name << " at " << dpi;
      EXPECT_EQ(r.top, want.y) << c.name << " at " << dpi;
      EXPECT_EQ(r.right - r.left, want.width) << c.name << " at " << dpi;
      EXPECT_EQ(r.bottom - r.top, want.height) << c.name << " at " << dpi;
      const layout::FontSpec& spec = layout::Font(c.font);
      const LOGFONTW lf = FontOf(hwnd);
      EXPECT_EQ(std::wstring(lf.lfFaceName), spec.designed_face == "宋体" ? L"SimSun" : L"Microsoft Sans Serif")
          << c.name;
      EXPECT_EQ(lf.lfHeight, FontHeight(spec.points, dpi)) << c.name << " at " << dpi;
      EXPECT_EQ(lf.lfWeight, FW_BOLD) << c.name;
    }
  }

  std::unique_ptr<Form1> form_;
};

TEST_F(Window, EveryControlOfTheLayoutInItsPlaceAndFace) {
  EXPECT_EQ(TextOf(form_->Handle()), L"Form1");
  for (const layout::Control& c : layout::Controls()) {
    HWND hwnd = WindowOf(c);
    ASSERT_NE(hwnd, nullptr) << c.name;
    switch (c.kind) {
      case layout::Kind::Field:
        EXPECT_EQ(ClassOf(hwnd), L"edit") << c.name;
        EXPECT_EQ(TextOf(hwnd), L"") << c.name;
        break;
      case layout::Kind::Label:
        EXPECT_EQ(ClassOf(hwnd), L"static") << c.name;
        EXPECT_EQ(TextOf(hwnd), Wide(c.caption)) << c.name;
        break;
      case layout::Kind::Button:
        EXPECT_EQ(ClassOf(hwnd), L"button") << c.name;
        EXPECT_EQ(TextOf(hwnd), Wide(c.caption)) << c.name;
        break;
    }
  }
  ExpectLayoutAt(form_->Dpi());
  EXPECT_EQ(GetFocus(), form_->CommandWindow(1));  // the program starts with 计 算 focused
}

TEST_F(Window, FieldsAndCommandsLieOverTheLabelsTheyReach) {
  // Where a label reaches under a field or a command (D$ under the listed
  // point's name, each caption's last pixel under its field), the label's
  // window leaves that part out; elsewhere it keeps its whole box.
  int overlaps = 0;
  for (const layout::Control& l : layout::Controls()) {
    if (l.kind != layout::Kind::Label) continue;
    HWND label = WindowOf(l);
    const RECT lr = ClientBox(label);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool clipped = GetWindowRgn(label, region) != ERROR;
    for (const layout::Control& f : layout::Controls()) {
      if (f.kind == layout::Kind::Label) continue;
      RECT fr = ClientBox(WindowOf(f)), both;
      if (!IntersectRect(&both, &lr, &fr)) continue;
      ++overlaps;
      ASSERT_TRUE(clipped) << l.name << " under " << f.name;
      EXPECT_FALSE(PtInRegion(region, both.left - lr.left, both.top - lr.top)) << l.name << " under " << f.name;
      EXPECT_FALSE(PtInRegion(region, both.right - 1 - lr.left, both.bottom - 1 - lr.top)) << l.name;
    }
    if (clipped) {
      EXPECT_TRUE(PtInRegion(region, 0, 0) || PtInRegion(region, lr.right - lr.left - 1, 0)) << l.name;
    }
    DeleteObject(region);
  }
  EXPECT_GT(overlaps, 0);
}

TEST_F(Window, FollowsAMoveToAMonitorOfAnotherScale) {
  // What Windows sends when the window is dragged to a 200 % monitor, and
  // back to a 100 % one.
  for (const int dpi : {192, 96}) {
    const RECT suggested{0, 0, 800 + dpi, 600 + dpi};
    SendMessageW(form_->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT frame;
    GetWindowRect(form_->Handle(), &frame);
    EXPECT_EQ(frame.right - frame.left, suggested.right) << dpi;  // the size Windows suggests
    for (const layout::Control& c : layout::Controls()) {
      const RECT r = ClientBox(WindowOf(c));
      const PixelRect want = ControlRect(c, dpi);
      EXPECT_EQ(r.left, want.x) << c.name << " at " << dpi;
      EXPECT_EQ(r.bottom - r.top, want.height) << c.name << " at " << dpi;
      EXPECT_EQ(FontOf(WindowOf(c)).lfHeight, FontHeight(layout::Font(c.font).points, dpi)) << c.name;
    }
  }
}

TEST_F(Window, TabWalksFieldsAndCommandsTopToBottomLeftToRight) {
  std::vector<const layout::Control*> expected;
  for (const layout::Control& c : layout::Controls()) {
    if (c.kind != layout::Kind::Label) expected.push_back(&c);
  }
  std::stable_sort(expected.begin(), expected.end(), [](const auto* a, const auto* b) {
    return a->top != b->top ? a->top < b->top : a->left < b->left;
  });
  std::map<HWND, std::string_view> names;
  for (const layout::Control& c : layout::Controls()) names[WindowOf(c)] = c.name;

  // The dialog manager's own walk, as Tab takes it.
  std::vector<std::string_view> walked;
  HWND first = GetNextDlgTabItem(form_->Handle(), nullptr, FALSE);
  HWND at = first;
  do {
    walked.push_back(names[at]);
    at = GetNextDlgTabItem(form_->Handle(), at, FALSE);
  } while (at != nullptr && at != first && walked.size() <= expected.size());
  ASSERT_EQ(walked.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(walked[k], expected[k]->name) << k;
  EXPECT_EQ(walked.front(), "Text9");
  EXPECT_EQ(walked.back(), "Command2");
}

std::wstring Collapsed(const std::wstring& text) {
  std::wstring out;
  for (const wchar_t ch : text) {
    if (ch == L' ' && (out.empty() || out.back() == L' ')) continue;
    out += ch;
  }
  while (!out.empty() && out.back() == L' ') out.pop_back();
  return out;
}

TEST_F(Window, ScreenReadersNameEachFieldByItsCaption) {
  for (const layout::Control& c : layout::Controls()) {
    if (c.kind == layout::Kind::Label) continue;
    const std::wstring got = AccessibleName(WindowOf(c));
    if (c.kind == layout::Kind::Button) {
      EXPECT_EQ(got, Wide(c.caption)) << c.name;
    } else {
      // The caption beside the field. Windows gives the annotation, with the
      // design's spacing blanks collapsed; Wine names a field by the label
      // made just before it, blanks and all. Either way the same words.
      const layout::Control* caption = layout::FindControl(c.named_by);
      ASSERT_NE(caption, nullptr) << c.name;
      EXPECT_EQ(Collapsed(got), Collapsed(Wide(caption->caption))) << c.name;
      EXPECT_FALSE(got.empty()) << c.name;
    }
  }
}

TEST_F(Window, WritesReachTheirControlsAsWritten) {
  form_->SetText(Field::Text17, "  Q1");
  form_->SetText(Field::Text9, "中心多边形有5个三角形");
  form_->SetCaption(Label::Label27, "W5");
  EXPECT_EQ(TextOf(form_->FieldWindow(Field::Text17)), L"  Q1");
  EXPECT_EQ(Utf8(TextOf(form_->FieldWindow(Field::Text9))), "中心多边形有5个三角形");
  EXPECT_EQ(TextOf(form_->LabelWindow(Label::Label27)), L"W5");
}

struct DialogSeen {
  bool found = false;
  std::wstring prompt, edit_text, title, edit_name;
  DWORD selection_from = 1, selection_to = 0;
  bool edit_focused = false, owner_enabled = true;
  int prompt_height = 0, line_height = 0;
};

// Looks at the open dialog, then does `answer` to it.
void LookAtDialog(HWND owner, DialogSeen& seen, std::function<void(HWND edit)> answer) {
  Soon([owner, &seen, answer] {
    HWND dialog = FindWindowW(L"QuorvelInputBox", nullptr);
    seen.found = dialog != nullptr;
    if (dialog == nullptr) return;
    HWND prompt = GetWindow(dialog, GW_CHILD);
    HWND edit = GetNextDlgTabItem(dialog, nullptr, FALSE);
    seen.title = TextOf(dialog);
    seen.prompt = TextOf(prompt);
    seen.edit_text = TextOf(edit);
    seen.edit_name = AccessibleName(edit);
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&seen.selection_from),
                 reinterpret_cast<LPARAM>(&seen.selection_to));
    seen.edit_focused = GetFocus() == edit;
    seen.owner_enabled = IsWindowEnabled(owner) != FALSE;
    RECT r;
    GetClientRect(prompt, &r);
    seen.prompt_height = r.bottom;
    HDC dc = GetDC(prompt);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(prompt, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(prompt, dc);
    seen.line_height = tm.tmHeight;
    answer(edit);
  });
}

TEST_F(Window, DialogOffersTheSuggestedReplySelectedAndEnterTakesIt) {
  DialogSeen seen;
  LookAtDialog(form_->Handle(), seen, [](HWND edit) { Key(edit, VK_RETURN); });
  EXPECT_EQ(form_->InputBox("请输入起始点 A 的纵座标 Xa :", "1000.5"), "1000.5");
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.title, L"Quorvel");
  EXPECT_EQ(Utf8(seen.prompt), "请输入起始点 A 的纵座标 Xa :");
  EXPECT_EQ(seen.edit_text, L"1000.5");
  EXPECT_EQ(Utf8(seen.edit_name), "请输入起始点 A 的纵座标 Xa :");  // screen readers name it by the prompt
  EXPECT_EQ(seen.selection_from, 0u);  // all of it selected: typing replaces it
  EXPECT_EQ(seen.selection_to, 6u);
  EXPECT_TRUE(seen.edit_focused);
  EXPECT_FALSE(seen.owner_enabled);  // modal: the window takes no input meanwhile
  EXPECT_TRUE(IsWindowEnabled(form_->Handle()));
}

TEST_F(Window, TypingReplacesTheSuggestionAndEscCancels) {
  DialogSeen seen;
  LookAtDialog(form_->Handle(), seen, [](HWND edit) {
    PostMessageW(edit, WM_CHAR, L'０', 1);  // a full-width digit, as a Chinese input method types it
    PostMessageW(edit, WM_CHAR, L'7', 1);
    Key(edit, VK_RETURN);
  });
  EXPECT_EQ(form_->InputBox("输入的求距角 A 是否正确?", "57.4146"), "０7");
  ASSERT_TRUE(seen.found);

  LookAtDialog(form_->Handle(), seen, [](HWND edit) {
    PostMessageW(edit, WM_CHAR, L'9', 1);
    Key(edit, VK_ESCAPE);
  });
  EXPECT_EQ(form_->InputBox("请输入三角形的个数 N ", "5"), "");  // 取消 over a typed reply: the empty reply
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.edit_text, L"5");
}

TEST_F(Window, DialogWrapsALongPrompt) {
  const std::string prompt =
      "请输入待定点的点名，依次为 1、2、3 …… 直至 N 号点，点名之间用逗号隔开；输入的点名将显示在计算结果中，"
      "并用于各点座标的列表。点名可以是汉字、字母或数字，长度不限，但不能含有逗号。";
  DialogSeen seen;
  LookAtDialog(form_->Handle(), seen, [](HWND edit) { Key(edit, VK_RETURN); });
  EXPECT_EQ(form_->InputBox(prompt), "");
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(Utf8(seen.prompt), prompt);
  EXPECT_GE(seen.prompt_height, 3 * seen.line_height);  // on several lines, none cut off
}

TEST_F(Window, AnErrorIsReportedInAMessageBox) {
  std::wstring shown;
  Soon([&shown] {
    HWND box = FindWindowW(L"#32770", L"Quorvel");
    if (box == nullptr) return;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if (TextOf(child).find(L"计算中止") != std::wstring::npos) shown = TextOf(child);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  form_->SetText(Field::Text1, " 1000.000");
  form_->ReportError("计算中止：除数为零。");
  EXPECT_EQ(Utf8(shown), "计算中止：除数为零。");
  EXPECT_EQ(TextOf(form_->FieldWindow(Field::Text1)), L" 1000.000");  // every field keeps what was written
}


// ---------------------------------------------------------------------------
// The replies file and the report, as the window keeps and offers them.
// ---------------------------------------------------------------------------

namespace fs = std::filesystem;

// The replies a scripted surveyor gives, with the prompts they answer, as
// the computation asks them.
std::vector<RecordedReply> Asked(const std::vector<std::string>& replies) {
  struct Asking final : Ui {
    const std::vector<std::string>& replies;
    std::vector<RecordedReply> asked;
    explicit Asking(const std::vector<std::string>& r) : replies(r) {}
    std::string InputBox(std::string_view prompt, std::string_view) override {
      const std::string reply = asked.size() < replies.size() ? replies[asked.size()] : std::string();
      asked.push_back({std::string(prompt), reply});
      return reply;
    }
    void SetText(Field, std::string_view) override {}
    void SetCaption(Label, std::string_view) override {}
    void ReportError(std::string_view) override {}
  } ui(replies);
  Network net;
  EXPECT_TRUE(ComputeNetwork(ui, net).complete);
  return ui.asked;
}

// The replies of the worked example (five triangles, the outer side case)
// with their prompts, as the computation asks them.
std::vector<RecordedReply> WorkedExample() {
  const std::vector<std::string> replies = {
      "5",      "1000",  "", "1000", "", "1100", "", "1050", "", "0",       "", "0",       "",
      "P1",     "P2",    "P3", "P4", "P5", "57.4146", "", "47.1815", "", "75.0001", "", "46.3339", "",
      "58.2619", "", "75.0003", "", "66.5142", "", "48.0825", "", "64.5959", "", "47.3440", "", "57.2516", "",
      "75.0004", "", "52.3707", "", "57.2256", "", "69.5958", "", "1", "", "", "", ""};
  return Asked(replies);
}

// A fresh folder under the temporary folder, removed at the end.
class Folder {
 public:
  Folder() {
    std::random_device random;
    do {
      path_ = fs::temp_directory_path() / (L"quorvel 测试 " + std::to_wstring(random()));
    } while (!fs::create_directory(path_));
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path operator/(const std::wstring& name) const { return path_ / name; }

 private:
  fs::path path_;
};

std::string BytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers every dialog and message box of the computation under way: each
// dialog is looked at as it opens (what it offers), then given `typed[k]`
// (or, past its end or where it is nullopt, left as offered) and Enter.
class Answerer {
 public:
  explicit Answerer(std::vector<std::optional<std::wstring>> typed = {}) : typed_(std::move(typed)) {
    current = this;
    timer_ = SetTimer(nullptr, 0, 10, Tick);
  }
  ~Answerer() {
    KillTimer(nullptr, timer_);
    current = nullptr;
  }
  std::vector<std::wstring> prompts;   // each dialog's prompt
  std::vector<std::wstring> offered;   // each dialog's edit box as it opened
  std::vector<std::wstring> messages;  // each message box's text

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current != nullptr) current->Look();
  }
  void Look() {
    if (HWND box = FindWindowW(L"#32770", L"Quorvel"); box != nullptr && GetPropW(box, L"seen") == nullptr) {
      SetPropW(box, L"seen", box);
      for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"static" && !TextOf(child).empty()) messages.push_back(TextOf(child));
      }
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return;
    }
    HWND dialog = FindWindowW(L"QuorvelInputBox", nullptr);
    if (dialog == nullptr || GetPropW(dialog, L"seen") != nullptr) return;
    SetPropW(dialog, L"seen", dialog);
    HWND edit = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const std::size_t k = offered.size();
    prompts.push_back(TextOf(GetWindow(dialog, GW_CHILD)));
    offered.push_back(TextOf(edit));
    if (k < typed_.size() && typed_[k]) SetWindowTextW(edit, typed_[k]->c_str());
    Key(edit, VK_RETURN);
  }
  static inline Answerer* current = nullptr;
  std::vector<std::optional<std::wstring>> typed_;
  UINT_PTR timer_ = 0;
};

// Answers every file dialog of Windows' that comes up while it lives, once
// each, noting its title: the file typed into its name box (the combo box
// cmb13, 0x47C) and 打开 pressed, as a person does; or, with no file, Cancel.
class FileDialogs {
 public:
  explicit FileDialogs(fs::path file = {}) : file_(std::move(file)) {
    current = this;
    timer_ = SetTimer(nullptr, 0, 20, Tick);
  }
  ~FileDialogs() {
    KillTimer(nullptr, timer_);
    current = nullptr;
  }
  std::vector<std::wstring> titles;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current == nullptr) return;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND hwnd, LPARAM) -> BOOL {
      const bool typing = !current->file_.empty();
      if (ClassOf(hwnd) == L"#32770" && IsWindowVisible(hwnd) && GetPropW(hwnd, L"seen") == nullptr &&
          (!typing || GetDlgItem(hwnd, 0x47C) != nullptr)) {
        SetPropW(hwnd, L"seen", hwnd);
        current->titles.push_back(TextOf(hwnd));
        if (typing) SetDlgItemTextW(hwnd, 0x47C, current->file_.c_str());
        PostMessageW(hwnd, WM_COMMAND, typing ? IDOK : IDCANCEL, 0);
      }
      return TRUE;
    }, 0);
  }
  static inline FileDialogs* current = nullptr;
  fs::path file_;
  UINT_PTR timer_ = 0;
};

std::set<fs::path> Journals() {
  std::set<fs::path> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(Form1::JournalFolder(), ignored)) files.insert(entry.path());
  return files;
}

TEST_F(Window, AReplyFileOpenedIsOfferedDialogByDialogAndEachComputationIsJournalled) {
  const std::vector<RecordedReply> example = WorkedExample();
  Folder folder;
  const fs::path file = folder / L"五个三角形.replies";
  std::ofstream(file, std::ios::binary) << FormatReplies(example);

  ASSERT_TRUE(form_->OpenReplies(file));
  EXPECT_EQ(form_->LastReplies().size(), example.size());
  const std::set<fs::path> before = Journals();
  {
    Answerer enter;  // Enter on every dialog: each offered reply taken as it is
    form_->Command1_Click();
    ASSERT_EQ(enter.offered.size(), example.size());
    for (std::size_t k = 0; k < example.size(); ++k) EXPECT_EQ(Utf8(enter.offered[k]), example[k].reply) << k;
    EXPECT_TRUE(enter.messages.empty()) << Utf8(enter.messages.front());
  }
  EXPECT_TRUE(form_->LastResults().complete);
  EXPECT_EQ(Utf8(TextOf(form_->FieldWindow(Field::Text15))), "1/111587");

  // The computation's replies, kept in a new file of the journal folder.
  std::vector<fs::path> added;
  for (const fs::path& f : Journals()) {
    if (before.count(f) == 0) added.push_back(f);
  }
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].extension(), L".replies");
  EXPECT_EQ(BytesOf(added[0]), FormatReplies(example));

  // F5: the same replies offered again.
  Answerer again;
  form_->Recompute();
  ASSERT_EQ(again.offered.size(), example.size());
  EXPECT_EQ(Utf8(again.offered[13]), "P1");
}

// The keyboard's modifiers as the window's thread sees them (GetKeyState):
// keys posted to a window carry none of their own.
void HoldKeys(bool ctrl, bool shift) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = state[VK_LCONTROL] = ctrl ? 0x80 : 0;
  state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
}

// Keys as a menu writes them ("F6", "Ctrl+Shift+S") pressed in the window,
// handed to it as its message loop hands it every message: true when the
// window took them. A command's dialogs and windows run before it returns.
bool Press(Form1& form, std::string_view keys) {
  bool ctrl = false, shift = false;
  for (std::size_t plus; (plus = keys.find('+')) != std::string_view::npos; keys.remove_prefix(plus + 1)) {
    ctrl = ctrl || keys.substr(0, plus) == "Ctrl";
    shift = shift || keys.substr(0, plus) == "Shift";
  }
  const WPARAM key = keys.size() > 1 && keys[0] == 'F' ? VK_F1 + std::stoi(std::string(keys.substr(1))) - 1
                                                         : static_cast<WPARAM>(keys[0]);
  HWND focused = GetFocus();
  MSG msg{focused != nullptr ? focused : form.Handle(), WM_KEYDOWN, key, 1, 0, {}};
  HoldKeys(ctrl, shift);
  const bool taken = form.PreTranslate(msg);
  HoldKeys(false, false);
  return taken;
}

void Type(HWND hwnd, std::wstring_view text) {
  for (const wchar_t ch : text) PostMessageW(hwnd, WM_CHAR, ch, 1);
}

// Ctrl+Enter: the Ctrl key is let go once the table has closed (HoldKeys).
void CtrlEnter(HWND hwnd) {
  HoldKeys(true, false);
  Key(hwnd, VK_RETURN);
}

// Does each step to the replies table once it is up, one step a tick, so
// that the keys a step posts are taken before the next step looks.
class TableDriver {
 public:
  using Step = std::function<void(HWND table)>;
  explicit TableDriver(std::vector<Step> steps) : steps_(std::move(steps)) {
    current = this;
    timer_ = SetTimer(nullptr, 0, 20, Tick);
  }
  ~TableDriver() {
    KillTimer(nullptr, timer_);
    current = nullptr;
    HoldKeys(false, false);
  }
  bool Finished() const { return done_ == steps_.size(); }
  std::size_t done() const { return done_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current != nullptr) current->Look();
  }
  void Look() {
    HWND table = FindWindowW(kRepliesTableClass, nullptr);
    if (table == nullptr || !IsWindowVisible(table) || done_ >= steps_.size()) return;
    steps_[done_++](table);
  }
  static inline TableDriver* current = nullptr;
  std::vector<Step> steps_;
  std::size_t done_ = 0;
  UINT_PTR timer_ = 0;
};

HWND SearchOf(HWND table) { return GetDlgItem(table, kTableSearchId); }
HWND ListOf(HWND table) { return GetDlgItem(table, kTableListId); }
// The editor of a reply, where one is open.
HWND EditorOf(HWND table) { return GetDlgItem(ListOf(table), kTableEditorId); }

std::wstring CellOf(HWND list, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int RowNamed(HWND list, std::wstring_view name) {
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    if (CellOf(list, row, 0) == name) return row;
  }
  return -1;
}

std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
  DWORD from = 0, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  return {from, to};
}

// The text of the message box that opens while `act` runs (closed with OK).
std::wstring MessageDuring(const std::function<void()>& act) {
  Answerer answer;
  act();
  return answer.messages.empty() ? L"(none)" : answer.messages.front();
}

// Each entry of the context menu, as a click on it sends it and as its keys
// press it, reaches its command: F5 a computation offering the last replies,
// F6 the replies table, the file commands Windows' file dialogs with the
// session's titles (closed with Cancel).
TEST_F(Window, EveryMenuEntryReachesItsCommand) {
  const std::vector<RecordedReply> example = WorkedExample();
  {
    std::vector<std::optional<std::wstring>> typed;
    for (const RecordedReply& r : example) typed.push_back(Wide(r.reply));
    Answerer answer(typed);
    form_->Command1_Click();
  }
  ASSERT_TRUE(form_->LastResults().complete);
  HMENU menu = form_->ContextMenu();
  std::vector<UINT> ids;
  for (int k = 0; k < GetMenuItemCount(menu); ++k) {
    if (GetSubMenu(menu, k) == nullptr && GetMenuItemID(menu, k) != 0) ids.push_back(GetMenuItemID(menu, k));
  }
  ASSERT_EQ(ids.size(), session::kMenu.size());
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const session::MenuItem& item = session::kMenu[k];
    wchar_t text[128] = {};
    GetMenuStringW(menu, ids[k], text, 128, MF_BYCOMMAND);
    EXPECT_EQ(Utf8(text), std::string(item.text) + (item.keys.empty() ? "" : "\t" + std::string(item.keys)));
    for (const bool by_key : {false, true}) {
      if (by_key && item.keys.empty()) continue;
      SCOPED_TRACE(std::string(item.text) + (by_key ? " by key" : " by menu"));
      const auto run = [&] {
        if (by_key) {
          EXPECT_TRUE(Press(*form_, item.keys));
        } else {
          SendMessageW(form_->Handle(), WM_COMMAND, ids[k], 0);
        }
      };
      switch (item.command) {
        case session::Command::Recompute: {
          Answerer enter;
          run();
          ASSERT_EQ(enter.offered.size(), example.size());
          EXPECT_EQ(Utf8(enter.offered[0]), example[0].reply);
          EXPECT_TRUE(form_->LastResults().complete);
          break;
        }
        case session::Command::RepliesTable: {
          std::wstring title;
          TableDriver esc({[&](HWND table) {
            title = TextOf(table);
            Key(SearchOf(table), VK_ESCAPE);
          }});
          run();
          EXPECT_TRUE(esc.Finished());
          EXPECT_EQ(Utf8(title), session::kTableTitle);
          EXPECT_EQ(FindWindowW(kRepliesTableClass, nullptr), nullptr);
          break;
        }
        case session::Command::OpenReplies:
        case session::Command::SaveReplies:
        case session::Command::SaveReport: {
          const std::wstring title = Wide(item.command == session::Command::OpenReplies   ? session::kOpenRepliesTitle
                                          : item.command == session::Command::SaveReplies ? session::kSaveRepliesTitle
                                                                                          : session::kSaveReportTitle);
          FileDialogs picker;
          run();
          ASSERT_EQ(picker.titles.size(), 1u);
          EXPECT_EQ(picker.titles[0], title);
          break;
        }
        case session::Command::OpenJournalFolder:
          break;  // Explorer's window: not opened under Wine's test prefix
      }
    }
  }
}

TEST_F(Window, ABadRepliesFileIsSaidAndChangesNothing) {
  Folder folder;
  const fs::path good = folder / L"good.replies", bad = folder / L"坏.replies";
  std::ofstream(good, std::ios::binary) << "quorvel-replies 1\n? 请输入三角形的个数 N \n= 7\n";
  std::ofstream(bad, std::ios::binary) << "quorvel-replies 9\n";
  ASSERT_TRUE(form_->OpenReplies(good));
  std::vector<std::wstring> said;
  Soon([&said] {
    HWND box = FindWindowW(L"#32770", L"Quorvel");
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!TextOf(child).empty()) said.push_back(TextOf(child));
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_FALSE(form_->OpenReplies(bad));
  const std::string expected = ReadRepliesFile(bad).error;
  EXPECT_NE(expected.find("坏.replies"), std::string::npos) << expected;  // the file named, in UTF-8
  EXPECT_NE(std::find(said.begin(), said.end(), Wide(expected)), said.end());
  ASSERT_EQ(form_->LastReplies().size(), 1u);  // still the good file's
  EXPECT_EQ(form_->LastReplies()[0].reply, "7");
}

TEST_F(Window, AFileDroppedOnTheWindowIsOpened) {
  Folder folder;
  const fs::path file = folder / L"拖入.replies";
  std::ofstream(file, std::ios::binary) << "quorvel-replies 1\n? 请输入三角形的个数 N \n= 6\n";
  // What Windows hands over for one file dragged from Explorer.
  const std::wstring name = file.wstring();
  const std::size_t bytes = sizeof(DROPFILES) + (name.size() + 2) * sizeof(wchar_t);
  HGLOBAL drop = GlobalAlloc(GHND, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  name.copy(reinterpret_cast<wchar_t*>(files + 1), name.size());
  GlobalUnlock(drop);
  SendMessageW(form_->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  ASSERT_EQ(form_->LastReplies().size(), 1u);
  EXPECT_EQ(form_->LastReplies()[0].reply, "6");
}

TEST_F(Window, TheReportAndItsPointsAreSavedForTheGradeChosenInTheMenu) {
  Folder folder;
  const fs::path report = folder / L"报告.html";
  std::wstring said;
  Soon([&said] {
    HWND box = FindWindowW(L"#32770", L"Quorvel");
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if (TextOf(child).find(L"报告") != std::wstring::npos) said = TextOf(child);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_FALSE(form_->SaveReport(report));  // nothing computed yet
  EXPECT_EQ(Utf8(said), "还没有计算，没有报告可以保存。");
  EXPECT_FALSE(fs::exists(report));

  // 三等 from the context menu's grade submenu, as a click on it sends it.
  HMENU menu = form_->ContextMenu();
  HMENU grades = GetSubMenu(menu, GetMenuItemCount(menu) - 1);
  ASSERT_NE(grades, nullptr);
  wchar_t item[64] = {};
  GetMenuStringW(grades, 2, item, 64, MF_BYPOSITION);
  EXPECT_EQ(Utf8(item), "三等");
  SendMessageW(form_->Handle(), WM_COMMAND, GetMenuItemID(grades, 2), 0);
  EXPECT_EQ(Form1::ReportGrade(), GradeFromName("三等"));

  {
    const std::vector<RecordedReply> example = WorkedExample();
    std::vector<std::optional<std::wstring>> typed;
    for (const RecordedReply& r : example) typed.push_back(Wide(r.reply));
    Answerer answer(typed);
    form_->Command1_Click();
  }
  ASSERT_TRUE(form_->LastResults().complete);
  ASSERT_TRUE(form_->SaveReport(report));
  const std::string html = BytesOf(report);
  EXPECT_EQ(html, ReportHtml(form_->LastResults(), GradeFromName("三等"), QUORVEL_VERSION));
  EXPECT_NE(html.find("按三等检核"), std::string::npos);
  EXPECT_EQ(BytesOf(folder / L"报告.csv"), PointsCsv(form_->LastResults()));

  // The replies beside it, byte for byte what was typed.
  ASSERT_TRUE(form_->SaveReplies(folder / L"回答.replies"));
  const RepliesOrError read = ReadRepliesFile(folder / L"回答.replies");
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.replies.size(), form_->LastReplies().size());
  form_->SetReportGrade(std::nullopt);
  EXPECT_EQ(Form1::ReportGrade(), std::nullopt);
}

// ---------------------------------------------------------------------------
// The replies table (F6).
// ---------------------------------------------------------------------------


// Every field and caption of the window as it shows them.
std::map<std::string, std::wstring> Shown(const Form1& form) {
  std::map<std::string, std::wstring> shown;
  for (const layout::Control& c : layout::Controls()) {
    const int n = layout::NumberOf(c.name);
    if (c.kind == layout::Kind::Field) shown[std::string(c.name)] = TextOf(form.FieldWindow(static_cast<Field>(n)));
    if (c.kind == layout::Kind::Label) shown[std::string(c.name)] = TextOf(form.LabelWindow(static_cast<Label>(n)));
  }
  return shown;
}

// The journal files that are in the folder now and were not `before`.
std::vector<fs::path> JournalsSince(const std::set<fs::path>& before) {
  std::vector<fs::path> added;
  for (const fs::path& f : Journals()) {
    if (before.count(f) == 0) added.push_back(f);
  }
  return added;
}

void ComputeTyped(Form1& form, const std::vector<std::string>& replies) {
  std::vector<std::optional<std::wstring>> typed;
  for (const std::string& r : replies) typed.push_back(Wide(r));
  Answerer answer(typed);
  form.Command1_Click();
  EXPECT_TRUE(answer.messages.empty());
}

// F6, the name, Enter, the new value, Ctrl+Enter: the table closes and the
// computation runs with the mended reply without a dialog; the window then
// shows what the terminal shows for --replies F --set B7=... (F the
// computation's journal). At most 15 keys.
TEST_F(Window, TheRepliesTableMendsOneAngleInAFewKeys) {
  std::mt19937 rng(12);
  const testing::Polygon polygon = testing::GeneratePolygon(rng, 12);
  const testing::Entry entry = testing::EnterPolygon(polygon, StartingCase::OuterSide, 2, 1.0, rng).entry;
  const std::map<std::string, std::wstring> fresh = Shown(*form_);
  const std::set<fs::path> before = Journals();
  ComputeTyped(*form_, testing::Replies(entry));
  ASSERT_TRUE(form_->LastResults().complete);
  const std::vector<fs::path> journal = JournalsSince(before);
  ASSERT_EQ(journal.size(), 1u);

  // A seven-character angle, ddd.mmss as a surveyor types it.
  const std::string typed = entry.triangles[6].b.typed();
  std::string value = typed.substr(0, 7);
  value[6] = value[6] == '7' ? '8' : '7';
  ASSERT_EQ(value.size(), 7u);

  int keys = 1;  // F6
  std::wstring selected;
  TableDriver drive({
      [&](HWND table) {
        EXPECT_EQ(GetFocus(), SearchOf(table));  // the search box has the focus as the table opens
        Type(SearchOf(table), L"B7");
        Key(SearchOf(table), VK_RETURN);
        keys += 3;
      },
      [&](HWND table) {
        HWND editor = EditorOf(table);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(GetFocus(), editor);
        const auto [from, to] = SelectionOf(editor);
        selected = TextOf(editor).substr(from, to - from);  // typing replaces all of it
        Type(editor, Wide(value));
        CtrlEnter(editor);
        keys += static_cast<int>(value.size()) + 1;
      },
  });
  Answerer none;  // notes any dialog or message box
  ASSERT_TRUE(Press(*form_, "F6"));
  HoldKeys(false, false);
  EXPECT_TRUE(drive.Finished());
  EXPECT_EQ(Utf8(selected), typed);
  EXPECT_EQ(FindWindowW(kRepliesTableClass, nullptr), nullptr);
  EXPECT_TRUE(none.offered.empty());  // every dialog answered from the table
  EXPECT_TRUE(none.messages.empty());
  EXPECT_EQ(keys, 12);
  EXPECT_LE(keys, 15);
  std::printf("12 triangles: %d keys to mend one angle with the replies table (F6)\n", keys);
  ASSERT_TRUE(form_->LastResults().complete);
  EXPECT_EQ(FindReply(form_->LastReplies(), "B7")->value, value);

  const testing::ConsoleRun set =
      testing::RunConsole("", {"--replies", Utf8(journal[0].wstring()), "--set", "B7=" + value});
  ASSERT_EQ(set.status, 0) << set.err;
  std::map<std::string, std::wstring> expected = fresh;
  int writes = 0;
  for (const std::string& line : testing::SplitLines(set.out)) {
    const std::size_t eq = line.find(" = ");
    if ((line.rfind("Text", 0) == 0 || line.rfind("Label", 0) == 0) && eq != std::string::npos) {
      expected[line.substr(0, eq)] = Wide(line.substr(eq + 3));
      ++writes;
    }
  }
  EXPECT_GT(writes, 100);
  const std::map<std::string, std::wstring> shown = Shown(*form_);
  for (const auto& [name, text] : expected) EXPECT_EQ(Utf8(shown.at(name)), Utf8(text)) << name;
  EXPECT_EQ(JournalsSince(before).size(), 2u);  // the table's computation is journalled too
}

// Before any computation F6 says why there is no table; Esc closes the
// table and changes nothing, an edit dropped with Esc first; a changed N
// hands over to the dialogs at the first prompt that no longer matches.
TEST_F(Window, TheRepliesTableEscChangesNothingAndANewNHandsOver) {
  {
    TableDriver never({[](HWND table) { Key(SearchOf(table), VK_ESCAPE); }});
    EXPECT_EQ(Utf8(MessageDuring([&] { EXPECT_TRUE(Press(*form_, "F6")); })), session::kNoTable);
    EXPECT_EQ(never.done(), 0u);
  }
  ComputeTyped(*form_, testing::Replies(testing::WorkedExample()));
  ASSERT_TRUE(form_->LastResults().complete);
  const std::map<std::string, std::wstring> done = Shown(*form_);
  const std::vector<RecordedReply> replies = form_->LastReplies();
  const std::set<fs::path> before = Journals();

  std::wstring dropped;
  TableDriver esc({
      [](HWND table) {
        Type(SearchOf(table), L"B3");
        Key(SearchOf(table), VK_RETURN);
      },
      [](HWND table) {
        Type(EditorOf(table), L"1.1");
        Key(EditorOf(table), VK_ESCAPE);  // drops the edit
      },
      [&](HWND table) {
        EXPECT_EQ(EditorOf(table), nullptr);
        EXPECT_EQ(GetFocus(), ListOf(table));
        dropped = CellOf(ListOf(table), RowNamed(ListOf(table), L"B3"), 2);
        Key(ListOf(table), VK_ESCAPE);  // closes the table
      },
  });
  Answerer none;
  ASSERT_TRUE(Press(*form_, "F6"));
  EXPECT_TRUE(esc.Finished());
  EXPECT_EQ(Utf8(dropped), FindReply(replies, "B3")->value);
  EXPECT_EQ(Shown(*form_), done);
  EXPECT_TRUE(form_->LastReplies() == replies);
  EXPECT_TRUE(JournalsSince(before).empty());
  EXPECT_TRUE(none.offered.empty());
  EXPECT_TRUE(none.messages.empty());
  EXPECT_EQ(GetActiveWindow(), form_->Handle());  // the window has the keyboard again

  // N typed over by name in any case, computed with the table's 计 算.
  TableDriver six({
      [](HWND table) {
        Type(SearchOf(table), L"n");
        Key(SearchOf(table), VK_RETURN);
      },
      [](HWND table) {
        Type(EditorOf(table), L"6");
        PostMessageW(GetDlgItem(table, kTableComputeId), BM_CLICK, 0, 0);
      },
  });
  Answerer shown;  // Enter in every dialog shown
  ASSERT_TRUE(Press(*form_, "F6"));
  EXPECT_TRUE(six.Finished());
  ASSERT_FALSE(form_->LastReplies().empty());
  EXPECT_EQ(form_->LastReplies().front().reply, "6");
  ASSERT_FALSE(shown.prompts.empty());
  EXPECT_EQ(Utf8(shown.prompts.front()), texts::NamePrompt);
  EXPECT_EQ(JournalsSince(before).size(), 1u);
}

// The reply edited in place: F2, a double click, or typing on a selected
// row opens the editor; Enter or leaving it keeps the edit, Esc drops it; a
// name the table does not have leaves the search box with its text selected.
TEST_F(Window, TheRepliesTableEditsInPlace) {
  ComputeTyped(*form_, testing::Replies(testing::WorkedExample()));
  ASSERT_TRUE(form_->LastResults().complete);
  std::pair<DWORD, DWORD> not_found;
  std::wstring after_f2, after_typing;
  TableDriver edit({
      [](HWND table) {
        Type(SearchOf(table), L"Q9");
        Key(SearchOf(table), VK_RETURN);
      },
      [&](HWND table) {
        EXPECT_EQ(GetFocus(), SearchOf(table));
        EXPECT_EQ(EditorOf(table), nullptr);
        not_found = SelectionOf(SearchOf(table));
        Type(SearchOf(table), L"xa");  // typed over the name not found
        Key(SearchOf(table), VK_RETURN);
      },
      [](HWND table) {
        Type(EditorOf(table), L"1000.5");
        SetFocus(SearchOf(table));  // leaving the editor keeps the edit
      },
      [](HWND table) {
        EXPECT_EQ(EditorOf(table), nullptr);
        EXPECT_EQ(CellOf(ListOf(table), RowNamed(ListOf(table), L"Xa"), 2), L"1000.5");
        // F2 on the selected row; Esc drops what was typed.
        SetFocus(ListOf(table));
        Key(ListOf(table), VK_F2);
      },
      [&](HWND table) {
        after_f2 = TextOf(EditorOf(table));
        Type(EditorOf(table), L"7");
        Key(EditorOf(table), VK_ESCAPE);
      },
      [](HWND table) {
        EXPECT_EQ(CellOf(ListOf(table), RowNamed(ListOf(table), L"Xa"), 2), L"1000.5");
        // Typing on a selected row: what is typed replaces the reply.
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(ListOf(table), LVM_SETITEMSTATE, static_cast<WPARAM>(RowNamed(ListOf(table), L"Ya")),
                     reinterpret_cast<LPARAM>(&item));
        Type(ListOf(table), L"999");
      },
      [&](HWND table) {
        after_typing = TextOf(EditorOf(table));
        Key(EditorOf(table), VK_RETURN);
      },
      [](HWND table) {
        // A double click on Xb's row.
        HWND list = ListOf(table);
        RECT cell{};
        cell.top = 2;
        cell.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(RowNamed(list, L"Xb")),
                     reinterpret_cast<LPARAM>(&cell));
        const LPARAM at = MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2);
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
      },
      [](HWND table) {
        ASSERT_NE(EditorOf(table), nullptr);
        Type(EditorOf(table), L"1200");
        CtrlEnter(EditorOf(table));  // the edit in progress is kept
      },
  });
  Answerer none;
  ASSERT_TRUE(Press(*form_, "F6"));
  HoldKeys(false, false);
  EXPECT_TRUE(edit.Finished()) << edit.done();
  EXPECT_EQ(not_found, std::make_pair(DWORD{0}, DWORD{2}));
  EXPECT_EQ(Utf8(after_f2), "1000.5");
  EXPECT_EQ(after_typing, L"999");
  EXPECT_TRUE(none.offered.empty());
  EXPECT_TRUE(none.messages.empty());
  const std::vector<RecordedReply>& last = form_->LastReplies();
  EXPECT_EQ(FindReply(last, "Xa")->value, "1000.5");
  EXPECT_EQ(FindReply(last, "Ya")->value, "999");
  EXPECT_EQ(FindReply(last, "Xb")->value, "1200");
  EXPECT_EQ(FindReply(last, "N")->value, "5");
}

// A reply typed into the replies table by its name: the name in the search
// box and Enter, then the value over the reply and Enter. Two steps.
void TypeRow(std::vector<TableDriver::Step>& steps, const std::string& name, const std::string& value) {
  steps.push_back([name](HWND table) {
    HoldKeys(false, false);  // Ctrl let go (Ctrl+O, Ctrl+Enter): Enter alone
    SetWindowTextW(SearchOf(table), L"");
    Type(SearchOf(table), Wide(name));
    Key(SearchOf(table), VK_RETURN);
  });
  steps.push_back([value](HWND table) {
    HWND editor = EditorOf(table);
    ASSERT_NE(editor, nullptr);
    Type(editor, Wide(value));
    Key(editor, VK_RETURN);
  });
}

// An instrument's GSI file opened with Ctrl+O: the session's message, the
// replies table where everything the file lacks is typed (the starting data,
// 仪器, 等级, 起算点), a grade the table refuses said in the words of the
// terminal's --set and the table up again with what was typed, Ctrl+Enter:
// the window and the report are the terminal's --fieldbook with --set of the
// same values.
TEST_F(Window, AGsiFileOpenedWithCtrlOIsComputedFromItsTable) {
  Folder folder;
  const fs::path gsi = folder / L"仪器 文件.gsi";
  std::ofstream(gsi, std::ios::binary)
      << BytesOf(fs::path(QUORVEL_FIELDBOOK_TESTS) / "polygon-gsi16-dms.gsi");
  const std::vector<std::pair<std::string, std::string>> typed{
      {"Xa", "5012.345"}, {"Ya", "6021.118"}, {"Xb", "4410.870"}, {"Yb", "6968.412"}, {"Xc", "0"},
      {"Yc", "0"},        {"仪器", "2″"},     {"等级", "五等"},   {"起算点", "QL02"}};
  const std::map<std::string, std::wstring> fresh = Shown(*form_);

  std::map<std::string, std::wstring> shown_again;  // the rows as the table came up again
  std::vector<TableDriver::Step> steps;
  for (const auto& [name, value] : typed) TypeRow(steps, name, value);
  steps.push_back([](HWND table) { CtrlEnter(SearchOf(table)); });
  steps.push_back([&](HWND table) {
    HoldKeys(false, false);
    const int count = static_cast<int>(SendMessageW(ListOf(table), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) shown_again[Utf8(CellOf(ListOf(table), row, 0))] = CellOf(ListOf(table), row, 2);
  });
  TypeRow(steps, "等级", "四等");
  steps.push_back([](HWND table) { CtrlEnter(SearchOf(table)); });
  TableDriver drive(std::move(steps));
  FileDialogs picker(gsi);
  Answerer answer;  // the messages, closed with OK; no dialog is expected
  ASSERT_TRUE(Press(*form_, "Ctrl+O"));
  HoldKeys(false, false);
  ASSERT_EQ(picker.titles, std::vector<std::wstring>{Wide(session::kOpenRepliesTitle)});
  EXPECT_TRUE(drive.Finished()) << drive.done();
  EXPECT_EQ(FindWindowW(kRepliesTableClass, nullptr), nullptr);
  EXPECT_TRUE(answer.offered.empty());  // everything answered from the file and the table

  // The book's message is the session's; the refusal is --set's.
  Session session(SessionSetup{});
  ASSERT_EQ(answer.messages.size(), 2u);
  EXPECT_EQ(Utf8(answer.messages[0]), session.OpenReplies(gsi).text);
  EXPECT_EQ(Utf8(answer.messages[1]), *session.SetBookHeader({{"等级", "五等"}}));
  for (const auto& [name, value] : typed) EXPECT_EQ(Utf8(shown_again[name]), value) << name;
  ASSERT_TRUE(form_->LastResults().complete) << form_->LastResults().fault;

  std::vector<std::string> args{"--fieldbook", Utf8(gsi.wstring()),
                                "--report",    Utf8((folder / L"t.html").wstring()),
                                "--csv",       Utf8((folder / L"t.csv").wstring()),
                                "--angles",    Utf8((folder / L"t-a.csv").wstring())};
  for (const auto& [name, value] : typed) args.insert(args.end(), {"--set", name + "=" + (name == "等级" ? "四等" : value)});
  const testing::ConsoleRun run = testing::RunConsole("", args);
  ASSERT_EQ(run.status, 0) << run.err;
  std::map<std::string, std::wstring> expected = fresh;
  for (const std::string& line : testing::SplitLines(run.out)) {
    const std::size_t eq = line.find(" = ");
    if ((line.rfind("Text", 0) == 0 || line.rfind("Label", 0) == 0) && eq != std::string::npos)
      expected[line.substr(0, eq)] = Wide(line.substr(eq + 3));
  }
  const std::map<std::string, std::wstring> shown = Shown(*form_);
  for (const auto& [name, text] : expected) EXPECT_EQ(Utf8(shown.at(name)), Utf8(text)) << name;

  // The report names the time of its computation; all else is the same.
  ASSERT_TRUE(form_->SaveReport(folder / L"报告.html"));
  const auto timeless = [](std::string html) {
    for (const std::string& open : {std::string("<title>"), std::string("id=\"started\">")}) {
      const std::size_t from = html.find(open);
      if (from != std::string::npos) html.erase(from, html.find('<', from + open.size()) - from);
    }
    return html;
  };
  const std::string html = BytesOf(folder / L"报告.html");
  EXPECT_NE(html.find("测站平差"), std::string::npos);
  EXPECT_EQ(timeless(html), timeless(BytesOf(folder / L"t.html")));
  EXPECT_EQ(BytesOf(folder / L"报告.csv"), BytesOf(folder / L"t.csv"));
  EXPECT_EQ(BytesOf(folder / L"报告-角度.csv"), BytesOf(folder / L"t-a.csv"));
}

// The search box takes a name as a Chinese input method types it: full
// width, in any case, with blanks (the ideographic one too) around it.
TEST_F(Window, TheRepliesTableFindsAFullWidthName) {
  const std::vector<RecordedReply> replies = Asked(bench::Replies(12));
  Folder folder;
  const fs::path file = folder / L"12.replies";
  std::ofstream(file, std::ios::binary) << FormatReplies(replies);
  ASSERT_TRUE(form_->OpenReplies(file));
  const std::optional<NamedReply> b7 = FindReply(replies, "B7");
  ASSERT_TRUE(b7.has_value());
  for (const std::wstring typed : {L"\uFF22\uFF17", L"\u3000\uFF42\uFF17 "}) {  // Ｂ７, then　ｂ７ and a blank
    std::wstring search, row = L"(none)", editing = L"(no editor)";
    TableDriver drive({
        [&](HWND table) {
          Type(SearchOf(table), typed);
          Key(SearchOf(table), VK_RETURN);
        },
        [&](HWND table) {
          search = TextOf(SearchOf(table));
          if (EditorOf(table) != nullptr) {
            const auto selected = SendMessageW(ListOf(table), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
            row = CellOf(ListOf(table), static_cast<int>(selected), 0);
            editing = TextOf(EditorOf(table));
            Key(EditorOf(table), VK_ESCAPE);
          }
        },
        [](HWND table) { Key(GetFocus() != nullptr && IsChild(table, GetFocus()) ? GetFocus() : table, VK_ESCAPE); },
    });
    Answerer none;
    ASSERT_TRUE(Press(*form_, "F6"));
    EXPECT_TRUE(drive.Finished()) << drive.done();
    EXPECT_EQ(search, typed);
    EXPECT_EQ(row, L"B7") << Utf8(typed);  // the editor is on B7's row, holding its reply
    EXPECT_EQ(Utf8(editing), b7->value) << Utf8(typed);
    EXPECT_TRUE(none.messages.empty());
  }
}

// Moved to a monitor of another scale, the table is laid out afresh: the
// system's message font at that scale, the columns scaled, nothing overlapping.
TEST_F(Window, TheRepliesTableFollowsAMoveToAMonitorOfAnotherScale) {
  ComputeTyped(*form_, testing::Replies(testing::WorkedExample()));
  ASSERT_TRUE(form_->LastResults().complete);
  for (const int dpi : {192, 96}) {
    SCOPED_TRACE(dpi);
    RECT frame{}, search{}, list{}, compute{};
    LOGFONTW font{}, wanted{};
    int reply_column = 0;
    TableDriver move({[&](HWND table) {
      const RECT suggested{10, 10, 10 + 6 * dpi, 10 + 6 * dpi};
      SendMessageW(table, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
      GetWindowRect(table, &frame);
      search = ClientBox(SearchOf(table));
      list = ClientBox(ListOf(table));
      compute = ClientBox(GetDlgItem(table, kTableComputeId));
      font = FontOf(SearchOf(table));
      HFONT message_font = MessageFont(dpi);
      GetObjectW(message_font, sizeof wanted, &wanted);
      DeleteObject(message_font);
      reply_column = static_cast<int>(SendMessageW(ListOf(table), LVM_GETCOLUMNWIDTH, 2, 0));
      Key(SearchOf(table), VK_ESCAPE);
    }});
    ASSERT_TRUE(Press(*form_, "F6"));
    ASSERT_TRUE(move.Finished());
    EXPECT_EQ(frame.right - frame.left, 6 * dpi);  // the size Windows suggests
    EXPECT_EQ(font.lfHeight, wanted.lfHeight);
    EXPECT_EQ(reply_column, FromLogical(180, dpi));
    EXPECT_LE(search.bottom, list.top);
    EXPECT_LT(list.bottom, compute.top);
    EXPECT_GE(list.bottom - list.top, 6 * dpi / 3);
  }
}

// The largest computation there is, 100 000 triangles, opened from its
// replies file: every named reply a row, and the search reaches the last.
TEST_F(Window, TheRepliesTableOfTheLargestComputation) {
  const std::vector<RecordedReply> replies = Asked(bench::Replies(100000));
  Folder folder;
  const fs::path file = folder / L"100000.replies";
  std::ofstream(file, std::ios::binary) << FormatReplies(replies);
  ASSERT_TRUE(form_->OpenReplies(file));
  const std::size_t named = NameReplies(form_->LastReplies()).size();

  using Clock = std::chrono::steady_clock;
  Clock::time_point pressed, up, found;
  int rows = 0;
  std::wstring editing;
  RECT list_box{}, editor_box{};
  TableDriver drive({
      [&](HWND table) {
        up = Clock::now();
        rows = static_cast<int>(SendMessageW(ListOf(table), LVM_GETITEMCOUNT, 0, 0));
        Type(SearchOf(table), L"C100000");
        Key(SearchOf(table), VK_RETURN);
      },
      [&](HWND table) {
        found = Clock::now();
        ASSERT_NE(EditorOf(table), nullptr);
        editing = TextOf(EditorOf(table));
        GetWindowRect(ListOf(table), &list_box);
        GetWindowRect(EditorOf(table), &editor_box);
        Key(EditorOf(table), VK_ESCAPE);
        Key(ListOf(table), VK_ESCAPE);
      },
  });
  pressed = Clock::now();
  ASSERT_TRUE(Press(*form_, "F6"));
  EXPECT_TRUE(drive.Finished());
  EXPECT_EQ(static_cast<std::size_t>(rows), named);
  EXPECT_GT(named, 400000u);
  EXPECT_EQ(Utf8(editing), FindReply(form_->LastReplies(), "C100000")->value);
  // The last row scrolled into view under the editor.
  EXPECT_GE(editor_box.top, list_box.top);
  EXPECT_LE(editor_box.bottom, list_box.bottom);
  const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
  std::printf("100000 triangles, %zu named replies: the table up %lld ms after F6, C100000 found in %lld ms\n",
              named, static_cast<long long>(ms(up - pressed)), static_cast<long long>(ms(found - up)));
}

}  // namespace
}  // namespace quorvel::win32

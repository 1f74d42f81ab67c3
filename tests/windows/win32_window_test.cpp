// The Win32 window itself, on a screen (under Wine: a virtual X display):
// the layout's controls where the table puts them, in the designed faces,
// at each resolution; the keyboard order; the names screen readers get; the
// dialog and the message box.
#include <windows.h>

#include <oleacc.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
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
#include "layout/layout.h"
#include "record/replies_file.h"
#include "report/report.h"
#include "win32/form1.h"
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

class Window : public testing::Test {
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

// The replies of the worked example (five triangles, the outer side case)
// with their prompts, as the computation asks them.
std::vector<RecordedReply> WorkedExample() {
  const std::vector<std::string> replies = {
      "5",      "1000",  "", "1000", "", "1100", "", "1050", "", "0",       "", "0",       "",
      "P1",     "P2",    "P3", "P4", "P5", "57.4146", "", "47.1815", "", "75.0001", "", "46.3339", "",
      "58.2619", "", "75.0003", "", "66.5142", "", "48.0825", "", "64.5959", "", "47.3440", "", "57.2516", "",
      "75.0004", "", "52.3707", "", "57.2256", "", "69.5958", "", "1", "", "", "", ""};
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
  const Results results = Command1_Click(ui, net);
  EXPECT_TRUE(results.complete);
  return ui.asked;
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
    offered.push_back(TextOf(edit));
    if (k < typed_.size() && typed_[k]) SetWindowTextW(edit, typed_[k]->c_str());
    Key(edit, VK_RETURN);
  }
  static inline Answerer* current = nullptr;
  std::vector<std::optional<std::wstring>> typed_;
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

TEST_F(Window, AfterAFaultF5OffersTheRepliesUpToTheFaultyOne) {
  // The worked example with its third angle mistyped: the computation stops
  // there with a report.
  std::vector<RecordedReply> example = WorkedExample();
  std::vector<std::optional<std::wstring>> typed;
  std::size_t faulty = 0;
  for (std::size_t k = 0; k < example.size(); ++k) {
    if (example[k].reply == "75.0001") faulty = k;
    typed.push_back(Wide(example[k].reply));
  }
  ASSERT_GT(faulty, 0u);
  typed[faulty] = L"75.00x1";
  {
    Answerer typing(typed);
    form_->Command1_Click();
    ASSERT_EQ(typing.messages.size(), 1u);  // the fault's report
    EXPECT_NE(typing.messages[0].find(L"75.00x1"), std::wstring::npos) << Utf8(typing.messages[0]);
  }
  EXPECT_FALSE(form_->LastResults().complete);
  // Kept: every reply up to the one the fault came with (the mistyped
  // angle is read once its echo is confirmed).
  const std::vector<RecordedReply> kept = form_->LastReplies();
  ASSERT_GT(kept.size(), faulty);
  ASSERT_LT(kept.size(), example.size());
  EXPECT_EQ(kept[faulty].reply, "75.00x1");

  // F5: everything up to the faulty reply offered; that one typed over, the
  // computation goes on to its end.
  typed.assign(faulty + 1, std::nullopt);
  typed[faulty] = L"75.0001";
  for (std::size_t k = faulty + 1; k < example.size(); ++k) typed.push_back(Wide(example[k].reply));
  Answerer mend(typed);
  form_->Recompute();
  ASSERT_EQ(mend.offered.size(), example.size());
  for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(Utf8(mend.offered[k]), kept[k].reply) << k;
  EXPECT_EQ(mend.offered[kept.size()], L"");  // beyond the kept replies the dialogs come empty
  EXPECT_TRUE(mend.messages.empty());
  EXPECT_TRUE(form_->LastResults().complete);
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

}  // namespace
}  // namespace quorvel::win32

#include "win32/form1.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "layout/caption.h"
#include "layout/colours.h"
#include "layout/layout.h"
#include "session/texts.h"
#include "win32/input_box.h"
#include "win32/modal.h"
#include "win32/replies_table.h"
#include "win32/scaling.h"
#include "win32/text.h"

namespace quorvel::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuorvelForm1";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

constexpr COLORREF Colour(layout::Rgb colour) { return RGB(colour.r, colour.g, colour.b); }

constexpr COLORREF kGround = Colour(layout::kGround);
constexpr COLORREF kButtonGround = Colour(layout::kButtonGround);
constexpr COLORREF kButtonLight = Colour(layout::kButtonLight);
constexpr COLORREF kButtonDark = Colour(layout::kButtonDark);
constexpr COLORREF kText = Colour(layout::kText);

// Control identifiers: field n is 1000 + n, label n 2000 + n, the commands
// 3001 and 3002 (never IDOK or IDCANCEL, which Enter and Esc in a field send).
constexpr int kFieldIds = 1000;
constexpr int kLabelIds = 2000;
constexpr int kCommandIds = 3000;

// The designed faces as Windows knows them. 宋体 is installed as SimSun; MS
// Sans Serif is a bitmap face that cannot follow the monitor's resolution,
// and Windows itself stands its TrueType twin in for it.
std::wstring FaceOf(std::string_view designed) {
  if (designed == layout::kSongFace) return L"SimSun";
  if (designed == "MS Sans Serif") return L"Microsoft Sans Serif";
  return Wide(designed);
}

// A caption with the design's spacing blanks collapsed, as screen readers
// should say it.
std::string Simplified(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char ch : text) {
    if (ch == ' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += ch;
  }
  return out;
}

int TextAdvance(HDC dc, std::wstring_view text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

Form1::Form1(HINSTANCE instance) : instance_(instance), ground_(CreateSolidBrush(kGround)) {}

Form1::~Form1() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  for (HFONT font : fonts_) {
    if (font != nullptr) DeleteObject(font);
  }
  DeleteObject(ground_);
}

bool Form1::Create(int show) {
  HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
  auto* small_icon = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  if (!RegisterWindowClass(instance_, kClassName, WindowProc, ground_, icon, small_icon) ||
      !RegisterInputBoxClass(instance_) || !RegisterRepliesTableClass(instance_)) {
    return false;
  }

  if (CreateWindowExW(kExStyle, kClassName, L"Form1", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, nullptr, nullptr, instance_, this) == nullptr) {
    return false;
  }
  CreateControls();
  CreateCommands();
  const int dpi = static_cast<int>(GetDpiForWindow(hwnd_));
  Arrange(dpi);

  // The whole layout, centred on the monitor but never above or left of
  // its working area, so that the title bar and the left side stay in reach.
  RECT frame{0, 0, Scaled(layout::kClientWidth, dpi), Scaled(layout::kClientHeight, dpi)};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, static_cast<UINT>(dpi));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& room = monitor.rcWork;
  const int x = std::max<int>(room.left, room.left + (room.right - room.left - width) / 2);
  const int y = std::max<int>(room.top, room.top + (room.bottom - room.top - height) / 2);
  SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

  ShowWindow(hwnd_, show);
  UpdateWindow(hwnd_);
  focus_ = command_[1];
  SetFocus(command_[1]);
  Waiting();
  return true;
}

void Form1::CreateControls() {
  // Windows draws and walks siblings in the order they were made. Fields and
  // commands are made in the order Tab walks them (top to bottom, then left
  // to right), each field just after the caption that names it, so that a
  // screen reader looking for a field's label finds it right before the
  // field; the other labels come last. Where a label reaches under a field
  // or a command, the label gives way (see ClipLabels).
  std::vector<const layout::Control*> focusable;
  for (const layout::Control& c : layout::Controls()) {
    if (c.kind != layout::Kind::Label) focusable.push_back(&c);
  }
  std::stable_sort(focusable.begin(), focusable.end(), [](const auto* a, const auto* b) {
    if (a->top != b->top) return a->top < b->top;
    return a->left < b->left;
  });

  auto make_label = [this](const layout::Control& c) {
    const auto n = static_cast<std::size_t>(layout::NumberOf(c.name));
    if (label_.at(n) != nullptr) return;
    label_[n] = CreateWindowExW(0, L"STATIC", Wide(c.caption).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_OWNERDRAW | SS_NOPREFIX, 0, 0, 0, 0,
                                hwnd_, ControlId(kLabelIds + static_cast<int>(n)), instance_, nullptr);
  };

  // Screen readers are also told each field's name outright, through the
  // annotations of Active Accessibility: the caption beside the field (or
  // the column head above it) with the design's spacing blanks collapsed.
  IAccPropServices* names = nullptr;
  CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                   reinterpret_cast<void**>(&names));

  for (const layout::Control* c : focusable) {
    const int n = layout::NumberOf(c->name);
    if (c->kind == layout::Kind::Field) {
      const layout::Control* caption = layout::FindControl(c->named_by);
      if (caption != nullptr) make_label(*caption);
      HWND field = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_LEFT | ES_AUTOHSCROLL,
                                   0, 0, 0, 0, hwnd_, ControlId(kFieldIds + n), instance_, nullptr);
      text_.at(static_cast<std::size_t>(n)) = field;
      if (names != nullptr && caption != nullptr) {
        std::wstring name = Wide(Simplified(caption->caption));
        names->SetHwndPropStr(field, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name.data());
      }
    } else {
      HWND command = CreateWindowExW(0, L"BUTTON", Wide(c->caption).c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW, 0, 0, 0,
                                     0, hwnd_, ControlId(kCommandIds + n), instance_, nullptr);
      command_.at(static_cast<std::size_t>(n)) = command;
    }
  }
  if (names != nullptr) names->Release();

  for (const layout::Control& c : layout::Controls()) {
    if (c.kind == layout::Kind::Label) make_label(c);
  }
}

void Form1::ClipLabels() {
  // Fields and commands lie over the labels wherever they overlap, whatever
  // order the windows were made in: each label's window leaves out the
  // fields and commands that reach into it.
  for (const layout::Control& l : layout::Controls()) {
    if (l.kind != layout::Kind::Label) continue;
    const PixelRect lr = ControlRect(l, dpi_);
    HRGN visible = nullptr;
    for (const layout::Control& f : layout::Controls()) {
      if (f.kind == layout::Kind::Label) continue;
      const PixelRect fr = ControlRect(f, dpi_);
      const bool overlap = fr.x < lr.x + lr.width && lr.x < fr.x + fr.width && fr.y < lr.y + lr.height &&
                           lr.y < fr.y + fr.height;
      if (!overlap) continue;
      if (visible == nullptr) visible = CreateRectRgn(0, 0, lr.width, lr.height);
      HRGN cut = CreateRectRgn(fr.x - lr.x, fr.y - lr.y, fr.x - lr.x + fr.width, fr.y - lr.y + fr.height);
      CombineRgn(visible, visible, cut, RGN_DIFF);
      DeleteObject(cut);
    }
    // The window owns the region from here on.
    SetWindowRgn(label_.at(static_cast<std::size_t>(layout::NumberOf(l.name))), visible, FALSE);
  }
}

void Form1::Arrange(int dpi) {
  dpi_ = dpi;
  std::array<HFONT, 8> old = fonts_;
  for (const layout::FontSpec& spec : layout::Fonts()) {
    LOGFONTW lf{};
    lf.lfHeight = FontHeight(spec.points, dpi);
    lf.lfWeight = FW_BOLD;  // the design's fonts are all bold
    lf.lfCharSet = spec.designed_face == layout::kSongFace ? GB2312_CHARSET : DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    const std::wstring face = FaceOf(spec.designed_face);
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    fonts_[static_cast<std::size_t>(spec.code)] = CreateFontIndirectW(&lf);
  }
  for (const layout::Control& c : layout::Controls()) {
    const auto n = static_cast<std::size_t>(layout::NumberOf(c.name));
    HWND hwnd = c.kind == layout::Kind::Field ? text_.at(n) : c.kind == layout::Kind::Label ? label_.at(n) : command_.at(n);
    if (hwnd == nullptr) continue;
    const PixelRect r = ControlRect(c, dpi);
    MoveWindow(hwnd, r.x, r.y, r.width, r.height, FALSE);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[static_cast<std::size_t>(c.font)]), FALSE);
  }
  for (HFONT font : old) {
    if (font != nullptr) DeleteObject(font);
  }
  ClipLabels();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int Form1::Run() {
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslate(msg)) continue;
    if (hwnd_ != nullptr && IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

bool Form1::PreTranslate(MSG& msg) {
  // The keys of the commands (F5, F6, Ctrl+O, Ctrl+Shift+S, Ctrl+S) work
  // wherever the focus is in the window.
  if (keys_ != nullptr && (msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd)) &&
      TranslateAcceleratorW(hwnd_, keys_, &msg)) {
    return true;
  }
  // Enter on a focused command runs it, as Space does.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    for (int n = 1; n <= 2; ++n) {
      if (msg.hwnd == command_[static_cast<std::size_t>(n)]) {
        SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(kCommandIds + n, BN_CLICKED),
                     reinterpret_cast<LPARAM>(msg.hwnd));
        return true;
      }
    }
  }
  return false;
}

// The terminal's waiting line; the test hook writes it when the window waits.
void Form1::Waiting() { log_.Line(session::kWaitingLine); }

LRESULT CALLBACK Form1::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form1*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    form->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return form->Handle(message, wparam, lparam);
}

LRESULT Form1::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (IsCommand(LOWORD(wparam))) {
        OnMenuCommand(LOWORD(wparam));
        return 0;
      }
      if (HIWORD(wparam) == BN_CLICKED) {
        if (LOWORD(wparam) == kCommandIds + 1) Command1_Click();
        if (LOWORD(wparam) == kCommandIds + 2) Command2_Click();
      }
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item.CtlType == ODT_STATIC) DrawLabel(item);
      if (item.CtlType == ODT_BUTTON) DrawCommand(item);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      DrawLines(dc, 0, 0);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ACTIVATE:
      // The window keeps its focused control across a dialog or a switch to
      // another program, as a dialog does.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused != nullptr && IsChild(hwnd_, focused)) focus_ = focused;
      } else if (focus_ != nullptr && IsWindowEnabled(hwnd_)) {
        SetFocus(focus_);
      }
      return 0;
    case WM_SETFOCUS:
      if (focus_ != nullptr) SetFocus(focus_);
      return 0;
    case WM_CONTEXTMENU:
      // Right click on the window's ground or a caption, or the Menu key.
      if (!computing_) ShowContextMenu(lparam);
      return 0;
    case WM_DROPFILES:
      OnDrop(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_DPICHANGED: {
      Arrange(HIWORD(wparam));
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY: {
      IAccPropServices* names = nullptr;
      if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                     reinterpret_cast<void**>(&names)))) {
        MSAAPROPID name = PROPID_ACC_NAME;
        for (HWND field : text_) {
          if (field != nullptr) names->ClearHwndProps(field, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
        }
        names->Release();
      }
      if (keys_ != nullptr) DestroyAcceleratorTable(keys_);
      keys_ = nullptr;
      if (menu_ != nullptr) DestroyMenu(menu_);
      menu_ = nullptr;
      PostQuitMessage(0);
      return 0;
    }
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      text_.fill(nullptr);
      label_.fill(nullptr);
      command_.fill(nullptr);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void Form1::DrawLines(HDC dc, int dx, int dy) const {
  for (const layout::Line& line : layout::Lines()) {
    LOGBRUSH brush{BS_SOLID, Colour(layout::ColourOf(line.colour)), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                            static_cast<DWORD>(PenWidth(line.width, dpi_)), &brush, 0, nullptr);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, Scaled(line.x1, dpi_) + dx, Scaled(line.y1, dpi_) + dy, nullptr);
    LineTo(dc, Scaled(line.x2, dpi_) + dx, Scaled(line.y2, dpi_) + dy);
    SelectObject(dc, previous);
    DeleteObject(pen);
  }
}

void Form1::DrawLabel(const DRAWITEMSTRUCT& item) const {
  // A label lies on the window's ground like a transparent sheet: the
  // sketches' lines and the captions of the labels it overlaps show through.
  HDC dc = item.hDC;
  const RECT box = item.rcItem;
  FillRect(dc, &box, ground_);
  POINT origin{0, 0};
  MapWindowPoints(item.hwndItem, hwnd_, &origin, 1);
  DrawLines(dc, -origin.x, -origin.y);

  const RECT own{origin.x, origin.y, origin.x + box.right, origin.y + box.bottom};
  for (HWND other : label_) {
    if (other == nullptr || other == item.hwndItem) continue;
    RECT theirs, both;
    GetWindowRect(other, &theirs);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&theirs), 2);
    if (!IntersectRect(&both, &own, &theirs)) continue;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, theirs.left - origin.x, theirs.top - origin.y, theirs.right - origin.x,
                      theirs.bottom - origin.y);
    DrawCaption(dc, other, theirs.left - origin.x, theirs.top - origin.y);
    RestoreDC(dc, saved);
  }
  DrawCaption(dc, item.hwndItem, 0, 0);
}

void Form1::DrawCaption(HDC dc, HWND label, int x, int y) const {
  const std::wstring text = WindowText(label);
  if (text.empty()) return;
  RECT box;
  GetClientRect(label, &box);
  auto* font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kText);
  const int width = box.right, height = box.bottom;
  const std::vector<std::wstring> lines = layout::WrapCaption<wchar_t>(
      text, [dc](std::wstring_view s) { return static_cast<double>(TextAdvance(dc, s)); }, width);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const std::vector<double> baselines = layout::CaptionBaselines(
      lines.size(), height,
      {static_cast<double>(metrics.tmHeight + metrics.tmExternalLeading), static_cast<double>(metrics.tmAscent),
       static_cast<double>(metrics.tmHeight - metrics.tmInternalLeading)});
  const int graphics_mode = SetGraphicsMode(dc, GM_ADVANCED);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const double baseline = baselines[k];
    const int advance = TextAdvance(dc, lines[k]);
    // A tag drawn in a wider face than the design's keeps its whole text
    // inside its box: condense it rather than cut it off.
    XFORM place{1.0F, 0.0F, 0.0F, 1.0F, static_cast<FLOAT>(x), static_cast<FLOAT>(y)};
    if (advance > width) place.eM11 = static_cast<FLOAT>(width) / static_cast<FLOAT>(advance);
    SetWorldTransform(dc, &place);
    ExtTextOutW(dc, 0, static_cast<int>(std::lround(baseline)), 0, nullptr, lines[k].data(),
                static_cast<UINT>(lines[k].size()), nullptr);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  }
  SetGraphicsMode(dc, graphics_mode);
  SelectObject(dc, previous);
}

void Form1::DrawCommand(const DRAWITEMSTRUCT& item) const {
  // The light cyan of the commands has to show, which the system's button
  // look does not allow; a focused command gets a dark frame so that
  // keyboard users see where Enter and Space go.
  HDC dc = item.hDC;
  const RECT box = item.rcItem;
  HBRUSH ground = CreateSolidBrush(kButtonGround);
  FillRect(dc, &box, ground);
  DeleteObject(ground);

  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const COLORREF top_left = focused ? kText : pressed ? kButtonDark : kButtonLight;
  const COLORREF bottom_right = focused ? kText : pressed ? kButtonLight : kButtonDark;
  const int edge = FromLogical(2, dpi_);
  auto band = [dc](RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  band({box.left, box.top, box.right, box.top + edge}, top_left);
  band({box.left, box.top, box.left + edge, box.bottom}, top_left);
  band({box.left, box.bottom - edge, box.right, box.bottom}, bottom_right);
  band({box.right - edge, box.top, box.right, box.bottom}, bottom_right);

  const std::wstring text = WindowText(item.hwndItem);
  auto* font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, (item.itemState & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT) : kText);
  RECT inside = box;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
}

std::string Form1::InputBox(std::string_view prompt, std::string_view suggested) {
  // The surveyor judges the echo written just before a confirmation dialog:
  // every write must be painted before the dialog takes over.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const auto reply = RunInputBox(hwnd_, Wide(prompt), Wide(suggested), [&] { log_.Line("? ", prompt); });
  return reply ? Utf8(*reply) : std::string();
}

void Form1::SetText(Field field, std::string_view text) {
  HWND edit = FieldWindow(field);
  SetWindowTextW(edit, Wide(text).c_str());
  SendMessageW(edit, EM_SETSEL, 0, 0);  // a long text shows its beginning
  log_.Line(NameOf(field), " = ", text);
}

void Form1::SetCaption(Label label, std::string_view text) {
  HWND hwnd = LabelWindow(label);
  SetWindowTextW(hwnd, Wide(text).c_str());
  InvalidateRect(hwnd, nullptr, FALSE);
  log_.Line(NameOf(label), " = ", text);
}

void Form1::ReportError(std::string_view message) {
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  log_.Line("! ", message);
  MessageBoxW(hwnd_, Wide(message).c_str(), L"Quorvel", MB_OK | MB_ICONERROR);
}

void Form1::Command1_Click() {
  RunComputation([this] { session_.Compute(*this); });
}

void Form1::Recompute() {
  RunComputation([this] { session_.Recompute(*this); });
}

void Form1::RunComputation(const std::function<void()>& run) {
  if (computing_) return;
  computing_ = true;
  run();
  computing_ = false;
  // The keyboard user carries on from the command just used.
  focus_ = command_[1];
  if (GetActiveWindow() == hwnd_) SetFocus(command_[1]);
  Waiting();
}

void Form1::Command2_Click() { DestroyWindow(hwnd_); }

}  // namespace quorvel::win32

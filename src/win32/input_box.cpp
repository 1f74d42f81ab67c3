/*
 * A modal one-line prompt dialog. RunInputBox keeps a State on its own stack and passes its
 * address as the creation parameter, which InputBoxProc stores in the window's user data on
 * WM_NCCREATE. RunInputBox then makes the children, and Arrange sizes them for the dpi and returns
 * the client size the window is fitted to. RunModal pumps messages until State::done is set.
 * Finish is reached from the OK or Cancel command or from WM_CLOSE; it records the outcome once
 * and reads the edit text only on acceptance. The font belongs to State: Arrange replaces it on
 * each call and WM_NCDESTROY deletes it.
 */
#include "win32/input_box.h"

#include <algorithm>

#include "session/texts.h"
#include "win32/modal.h"
#include "win32/message_font.h"
#include "win32/scaling.h"
#include "win32/text.h"

namespace quorvel::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuorvelInputBox";
constexpr int kPromptId = 100;
constexpr int kEditId = 101;

// Sizes in pixels at 100 %.
constexpr int kClientWidth = 460;
constexpr int kMargin = 11;
constexpr int kGap = 7;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 7;

// The dialog's State, on RunInputBox's stack for the window's whole life; done is what RunModal is
// given to watch.
struct State {
  std::wstring prompt;
  std::wstring reply;
  bool accepted = false;
  bool done = false;
  HFONT font = nullptr;
  int dpi = kDefaultDpi;
};

// Null for messages that arrive before WM_NCCREATE stores the pointer, so every caller checks it.
State* StateOf(HWND dialog) { return reinterpret_cast<State*>(GetWindowLongPtrW(dialog, GWLP_USERDATA)); }

// Places the controls for the dialog's resolution and returns the client
// size the dialog needs.
SIZE Arrange(HWND dialog, State& state) {
  const int dpi = state.dpi;
  HFONT old_font = state.font;
  // Every child gets the new font before the old one is deleted, so no control is left holding a
  // deleted font.
  state.font = MessageFont(dpi);
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  }
  if (old_font != nullptr) DeleteObject(old_font);

  const int margin = FromLogical(kMargin, dpi);
  const int width = FromLogical(kClientWidth, dpi);
  const int text_width = width - 2 * margin;

  // The prompt's height, by the same wrapping the static control draws with.
  HDC dc = GetDC(dialog);
  HGDIOBJ previous = SelectObject(dc, state.font);
  RECT text{0, 0, text_width, 0};
  // With DT_CALCRECT nothing is drawn; the bottom, starting at 0, grows to the wrapped prompt's
  // height at the fixed width.
  DrawTextW(dc, state.prompt.c_str(), static_cast<int>(state.prompt.size()), &text,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(dialog, dc);

  int y = margin;
  // An empty prompt still takes one line's height.
  const int prompt_height = std::max<int>(text.bottom, static_cast<int>(metrics.tmHeight));
  MoveWindow(GetDlgItem(dialog, kPromptId), margin, y, text_width, prompt_height, TRUE);
  y += prompt_height + FromLogical(kGap, dpi);
  const int edit_height = static_cast<int>(metrics.tmHeight) + FromLogical(8, dpi);
  MoveWindow(GetDlgItem(dialog, kEditId), margin, y, text_width, edit_height, TRUE);
  y += edit_height + FromLogical(kMargin, dpi);
  const int button_width = FromLogical(kButtonWidth, dpi);
  // Buttons are never shorter than the edit box, even when a large font makes the edit box taller
  // than kButtonHeight.
  const int button_height = std::max(FromLogical(kButtonHeight, dpi), edit_height);
  // The buttons are right-aligned. At 100 %: width 460 and margin 11 give Cancel at x 369 and OK
  // at 369 − 7 − 80 = 282.
  const int cancel_x = width - margin - button_width;
  const int ok_x = cancel_x - FromLogical(kButtonGap, dpi) - button_width;
  MoveWindow(GetDlgItem(dialog, IDOK), ok_x, y, button_width, button_height, TRUE);
  MoveWindow(GetDlgItem(dialog, IDCANCEL), cancel_x, y, button_width, button_height, TRUE);
  y += button_height + margin;
  return {width, y};
}

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;

SIZE WindowSize(SIZE client, int dpi) {
  RECT r{0, 0, client.cx, client.cy};
  AdjustWindowRectExForDpi(&r, kStyle, FALSE, kExStyle, static_cast<UINT>(dpi));
  return {r.right - r.left, r.bottom - r.top};
}

void Finish(HWND dialog, bool accepted) {
  State* state = StateOf(dialog);
  // The done check makes a later call a no-op, so a WM_CLOSE or Cancel after OK cannot overwrite
  // an accepted reply.
  if (state == nullptr || state->done) return;
  if (accepted) {
    state->reply = WindowText(GetDlgItem(dialog, kEditId));
  }
  state->accepted = accepted;
  state->done = true;
}

LRESULT CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) Finish(dialog, true);
      if (LOWORD(wparam) == IDCANCEL) Finish(dialog, false);
      return 0;
    case DM_GETDEFID:
      // Reports IDOK as the default button, so the dialog manager turns Enter into OK.
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_CLOSE:
      Finish(dialog, false);
      return 0;
    case WM_DPICHANGED: {
      State* state = StateOf(dialog);
      if (state == nullptr) break;
      state->dpi = HIWORD(wparam);
      // Only the suggested position is used; the size comes from re-arranging the controls at the
      // new dpi.
      const SIZE size = WindowSize(Arrange(dialog, *state), state->dpi);
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(dialog, nullptr, suggested->left, suggested->top, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NCDESTROY: {
      State* state = StateOf(dialog);
      // The State outlives the window, so the font is released here, where the window goes.
      if (state != nullptr && state->font != nullptr) {
        DeleteObject(state->font);
        state->font = nullptr;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(dialog, message, wparam, lparam);
}

}  // namespace

bool RegisterInputBoxClass(HINSTANCE instance) {
  // COLOR_BTNFACE + 1 is the Win32 form for using a system colour as the class background brush.
  return RegisterWindowClass(instance, kClassName, InputBoxProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

std::optional<std::wstring> RunInputBox(HWND owner, std::wstring_view prompt, std::wstring_view suggested,
                                        const std::function<void()>& shown) {
  State state;
  state.prompt.assign(prompt);
  // Without an owner the dialog is laid out at the default dpi.
  state.dpi = owner != nullptr ? static_cast<int>(GetDpiForWindow(owner)) : kDefaultDpi;
  HINSTANCE instance = GetModuleHandleW(nullptr);

  // The 100 × 100 size is replaced once Arrange has measured the prompt.
  HWND dialog = CreateWindowExW(kExStyle, kClassName, L"Quorvel", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                                owner, nullptr, instance, &state);
  if (dialog == nullptr) return std::nullopt;
  // The prompt is named first, so that a screen reader names the edit box
  // by it; then the edit box and the two buttons, in the order Tab walks.
  CreateWindowExW(0, L"STATIC", state.prompt.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                  dialog, ControlId(kPromptId), instance, nullptr);
  const std::wstring initial(suggested);
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", initial.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0, dialog,
                              ControlId(kEditId), instance, nullptr);
  CreateWindowExW(0, L"BUTTON", Wide(session::kOk).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0, dialog,
                  ControlId(IDOK), instance, nullptr);
  CreateWindowExW(0, L"BUTTON", Wide(session::kCancel).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, dialog,
                  ControlId(IDCANCEL), instance, nullptr);

  // Centred over the owner, kept on the owner's monitor.
  PlaceOver(dialog, owner, WindowSize(Arrange(dialog, state), state.dpi));
  ShowModal(dialog, owner);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);  // typing replaces a suggested reply; Enter keeps it
  if (shown) shown();
  // The program ending (WM_QUIT) cancels the dialog.
  if (!RunModal(dialog, owner, state.done)) state.accepted = false;
  if (!state.accepted) return std::nullopt;
  // An accepted empty edit box gives an empty string, which is distinct from the nullopt of a
  // cancel.
  return std::move(state.reply);
}

}  // namespace quorvel::win32

#include "win32/replies_table.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "session/texts.h"
#include "win32/message_font.h"
#include "win32/modal.h"
#include "win32/scaling.h"
#include "win32/text.h"

namespace quorvel::win32 {
namespace {

constexpr int kLabelId = 100;
constexpr int kHelpId = 105;

// Posted to the table: the editor `wparam` is ended, its text kept. An
// editor is never ended inside its own messages (it loses the focus, the
// list under it scrolls), only once they are done.
constexpr UINT kEndEdit = WM_APP + 1;
// Posted to the table: the editor opens on row `wparam` (a double click).
constexpr UINT kStartEdit = WM_APP + 2;

// Sizes in pixels at 100 %.
constexpr int kClientWidth = 560;
constexpr int kClientHeight = 600;
constexpr int kMinWidth = 380;
constexpr int kMinHeight = 300;
constexpr int kMargin = 11;
constexpr int kGap = 7;
constexpr int kLabelGap = 4;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kReplyWidth = 180;
constexpr int kMinWhatWidth = 100;
constexpr int kCellPadding = 16;  // what the list leaves beside a column's text

enum Column { kName, kWhat, kReply };

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;

struct Row {
  std::wstring name, what;
  std::wstring shown;  // the reply as the table opened with it
  std::wstring reply;  // as it stands
};

struct State {
  const std::vector<NamedReply>* named = nullptr;  // the session's rows, as the table opened with them
  std::vector<Row> rows;
  HWND table = nullptr, search = nullptr, list = nullptr, editor = nullptr;
  int editing = -1;  // the row whose reply the editor holds
  bool accepted = false;
  bool done = false;
  HFONT font = nullptr;
  int dpi = kDefaultDpi;
};

State* StateOf(HWND table) { return reinterpret_cast<State*>(GetWindowLongPtrW(table, GWLP_USERDATA)); }

int SelectedRow(const State& s) {
  return static_cast<int>(SendMessageW(s.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectRow(const State& s, int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(s.list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  SendMessageW(s.list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void EndEdit(State& s, bool keep) {
  if (s.editor == nullptr) return;
  HWND editor = std::exchange(s.editor, nullptr);
  const int row = std::exchange(s.editing, -1);
  if (keep) {
    s.rows[static_cast<std::size_t>(row)].reply = WindowText(editor);
    SendMessageW(s.list, LVM_UPDATE, static_cast<WPARAM>(row), 0);
  }
  if (GetFocus() == editor) SetFocus(s.list);
  DestroyWindow(editor);
}

// The editor over the reply of `row`, all of it selected: typing replaces it.
bool StartEdit(State& s, int row) {
  if (row < 0 || row >= static_cast<int>(s.rows.size())) return false;
  EndEdit(s, true);
  SelectRow(s, row);
  RECT cell{};
  cell.top = kReply;
  cell.left = LVIR_BOUNDS;
  if (!SendMessageW(s.list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell))) {
    return false;
  }
  s.editor = CreateWindowExW(0, L"EDIT", s.rows[static_cast<std::size_t>(row)].reply.c_str(),
                             WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL, cell.left, cell.top,
                             cell.right - cell.left, cell.bottom - cell.top, s.list, ControlId(kTableEditorId),
                             GetModuleHandleW(nullptr), nullptr);
  if (s.editor == nullptr) return false;
  s.editing = row;
  SendMessageW(s.editor, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
  SetFocus(s.editor);
  SendMessageW(s.editor, EM_SETSEL, 0, -1);
  return true;
}

// Enter in the search box: the focus on the reply of the name typed (by the
// session's rule of FindRow), editing it; a name the table does not have
// leaves the search box with its text selected, to be typed again at once.
void GoToName(State& s) {
  if (const std::optional<std::size_t> row = FindRow(*s.named, Utf8(WindowText(s.search)))) {
    StartEdit(s, static_cast<int>(*row));
    return;
  }
  SetFocus(s.search);
  SendMessageW(s.search, EM_SETSEL, 0, -1);
}

void Finish(State& s, bool accepted) {
  if (s.done) return;
  if (accepted) EndEdit(s, true);  // an edit in progress is taken as it stands
  s.accepted = accepted;
  s.done = true;
}

// The name column as wide as the widest name, the reply column of a fixed
// width, what each reply is in the rest.
void SetColumns(const State& s) {
  std::size_t widest = 0;
  for (std::size_t k = 1; k < s.rows.size(); ++k) {
    if (s.rows[k].name.size() > s.rows[widest].name.size()) widest = k;
  }
  const auto text_width = [&](const std::wstring& text) {
    return static_cast<int>(SendMessageW(s.list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
  };
  int name = text_width(Wide(session::kTableName));
  if (!s.rows.empty()) name = std::max(name, text_width(s.rows[widest].name));
  name += FromLogical(kCellPadding, s.dpi);
  RECT client{};
  GetClientRect(s.list, &client);
  const int reply = FromLogical(kReplyWidth, s.dpi);
  const int what = std::max(FromLogical(kMinWhatWidth, s.dpi), static_cast<int>(client.right) - name - reply);
  SendMessageW(s.list, LVM_SETCOLUMNWIDTH, kName, name);
  SendMessageW(s.list, LVM_SETCOLUMNWIDTH, kWhat, what);
  SendMessageW(s.list, LVM_SETCOLUMNWIDTH, kReply, reply);
}

int WrappedHeight(HDC dc, HWND control, int width) {
  const std::wstring text = WindowText(control);
  RECT box{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
  return box.bottom;
}

// Places the controls in the table's client area: the search above, the
// help line and 计 算 below, the list in between.
void Layout(State& s) {
  EndEdit(s, true);  // the editor does not move with its cell
  const int dpi = s.dpi;
  RECT client{};
  GetClientRect(s.table, &client);
  const int margin = FromLogical(kMargin, dpi);
  const int gap = FromLogical(kGap, dpi);
  const int width = std::max(1, static_cast<int>(client.right) - 2 * margin);

  HDC dc = GetDC(s.table);
  HGDIOBJ previous = SelectObject(dc, s.font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  HWND label = GetDlgItem(s.table, kLabelId);
  HWND help = GetDlgItem(s.table, kHelpId);
  const int label_height = std::max<int>(WrappedHeight(dc, label, width), metrics.tmHeight);
  const int help_height = std::max<int>(WrappedHeight(dc, help, width), metrics.tmHeight);
  SelectObject(dc, previous);
  ReleaseDC(s.table, dc);

  int y = margin;
  MoveWindow(label, margin, y, width, label_height, TRUE);
  y += label_height + FromLogical(kLabelGap, dpi);
  const int edit_height = static_cast<int>(metrics.tmHeight) + FromLogical(8, dpi);
  MoveWindow(s.search, margin, y, width, edit_height, TRUE);
  y += edit_height + gap;

  const int button_height = std::max(FromLogical(kButtonHeight, dpi), edit_height);
  const int button_width = FromLogical(kButtonWidth, dpi);
  const int button_y = static_cast<int>(client.bottom) - margin - button_height;
  const int help_y = button_y - gap - help_height;
  MoveWindow(GetDlgItem(s.table, kTableComputeId), margin + width - button_width, button_y, button_width,
             button_height, TRUE);
  MoveWindow(help, margin, help_y, width, help_height, TRUE);
  MoveWindow(s.list, margin, y, width, std::max(0, help_y - gap - y), TRUE);
  SetColumns(s);
}

// Every control in the system's message font at the table's resolution.
void ApplyFont(State& s) {
  HFONT old = std::exchange(s.font, MessageFont(s.dpi));
  for (HWND child = GetWindow(s.table, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
  }
  if (old != nullptr) DeleteObject(old);
}

SIZE WindowSize(SIZE client, int dpi) {
  RECT r{0, 0, client.cx, client.cy};
  AdjustWindowRectExForDpi(&r, kStyle, FALSE, kExStyle, static_cast<UINT>(dpi));
  return {r.right - r.left, r.bottom - r.top};
}

// The list, for the messages that move the rows under the editor.
LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR /*id*/, DWORD_PTR data) {
  const State& s = *reinterpret_cast<const State*>(data);
  switch (message) {
    case WM_COMMAND:
      // Leaving the editor keeps the edit.
      if (LOWORD(wparam) == kTableEditorId && HIWORD(wparam) == EN_KILLFOCUS) {
        PostMessageW(s.table, kEndEdit, static_cast<WPARAM>(lparam), 0);
      }
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (s.editor != nullptr) PostMessageW(s.table, kEndEdit, reinterpret_cast<WPARAM>(s.editor), 0);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, ListProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(list, message, wparam, lparam);
}

LRESULT OnNotify(State& s, const NMHDR& header) {
  if (header.hwndFrom == s.list) {
    switch (header.code) {
      case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
        if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 || item.iItem >= static_cast<int>(s.rows.size()) ||
            item.pszText == nullptr || item.cchTextMax <= 0) {
          return 0;
        }
        const Row& row = s.rows[static_cast<std::size_t>(item.iItem)];
        const std::wstring& text = item.iSubItem == kName ? row.name : item.iSubItem == kWhat ? row.what : row.reply;
        lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
        return 0;
      }
      case LVN_ODFINDITEMW:
        return -1;  // typing on a row edits it; the list's own search by typing is not used
      case NM_DBLCLK: {
        const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
        if (click.iItem >= 0) PostMessageW(s.table, kStartEdit, static_cast<WPARAM>(click.iItem), 0);
        return 0;
      }
      default:
        return 0;
    }
  }
  // A column dragged wider or narrower: the editor would stand beside its cell.
  if (s.editor != nullptr && header.hwndFrom == reinterpret_cast<HWND>(SendMessageW(s.list, LVM_GETHEADER, 0, 0)) &&
      (header.code == HDN_BEGINTRACKW || header.code == HDN_BEGINTRACKA)) {
    PostMessageW(s.table, kEndEdit, reinterpret_cast<WPARAM>(s.editor), 0);
  }
  return 0;
}

LRESULT CALLBACK RepliesTableProc(HWND table, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(table, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  State* s = StateOf(table);
  if (s == nullptr) return DefWindowProcW(table, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == kTableComputeId && HIWORD(wparam) == BN_CLICKED) Finish(*s, true);
      if (LOWORD(wparam) == IDCANCEL) Finish(*s, false);
      return 0;
    case WM_NOTIFY:
      return OnNotify(*s, *reinterpret_cast<const NMHDR*>(lparam));
    case kEndEdit:
      if (s->editor != nullptr && reinterpret_cast<HWND>(wparam) == s->editor) EndEdit(*s, true);
      return 0;
    case kStartEdit:
      StartEdit(*s, static_cast<int>(wparam));
      return 0;
    case WM_SIZE:
      if (s->list != nullptr) Layout(*s);
      return 0;
    case WM_GETMINMAXINFO: {
      const SIZE least = WindowSize({FromLogical(kMinWidth, s->dpi), FromLogical(kMinHeight, s->dpi)}, s->dpi);
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_CLOSE:
      Finish(*s, false);
      return 0;
    case WM_DPICHANGED: {
      s->dpi = HIWORD(wparam);
      ApplyFont(*s);
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(table, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      Layout(*s);
      return 0;
    }
    case WM_NCDESTROY:
      if (s->font != nullptr) DeleteObject(s->font);
      s->font = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(table, message, wparam, lparam);
}

// The keys of the table, before the dialog manager sees them: true when
// the key was the table's.
bool TableKey(State& s, const MSG& msg) {
  if (msg.hwnd != s.table && !IsChild(s.table, msg.hwnd)) return false;
  if (msg.message == WM_KEYDOWN) {
    switch (msg.wParam) {
      case VK_RETURN:
        if (GetKeyState(VK_CONTROL) < 0) {  // anywhere in the table, an edit in progress kept
          Finish(s, true);
          return true;
        }
        if (msg.hwnd == s.search) {
          GoToName(s);
          return true;
        }
        if (msg.hwnd == s.editor) {
          EndEdit(s, true);
          return true;
        }
        return msg.hwnd == s.list;  // no default command to press
      case VK_ESCAPE:
        if (msg.hwnd == s.editor) {
          EndEdit(s, false);
          return true;
        }
        Finish(s, false);
        return true;
      case VK_TAB:
        if (msg.hwnd != s.editor) return false;
        EndEdit(s, true);
        return true;
      case VK_F2:
        if (msg.hwnd != s.list) return false;
        StartEdit(s, SelectedRow(s));
        return true;
      default:
        return false;
    }
  }
  // Typing on a selected row starts its edit with what is typed.
  if (msg.message == WM_CHAR && msg.hwnd == s.list && msg.wParam >= L' ' && msg.wParam != 0x7F) {
    if (s.editor == nullptr && !StartEdit(s, SelectedRow(s))) return false;
    SendMessageW(s.editor, WM_CHAR, msg.wParam, msg.lParam);
    return true;
  }
  return false;
}

void CreateControls(State& s, const std::vector<NamedReply>& named) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // The search box is named by the label made just before it; then the
  // list, the help line and 计 算, in the order Tab walks.
  CreateWindowExW(0, L"STATIC", Wide(session::kTableSearch).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                  0, 0, 0, s.table, ControlId(kLabelId), instance, nullptr);
  s.search = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                             0, 0, 0, 0, s.table, ControlId(kTableSearchId), instance, nullptr);
  s.list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, Wide(session::kTableTitle).c_str(),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | LVS_REPORT | LVS_OWNERDATA |
                               LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                           0, 0, 0, 0, s.table, ControlId(kTableListId), instance, nullptr);
  CreateWindowExW(0, L"STATIC", Wide(session::kTableKeys).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0,
                  0, 0, s.table, ControlId(kHelpId), instance, nullptr);
  CreateWindowExW(0, L"BUTTON", Wide(session::kTableCompute).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                  0, 0, 0, 0, s.table, ControlId(kTableComputeId), instance, nullptr);
  SetWindowSubclass(s.list, ListProc, 1, reinterpret_cast<DWORD_PTR>(&s));
  SendMessageW(s.list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);

  int column = 0;
  for (const std::string_view head : {session::kTableName, session::kTableWhat, session::kTableReply}) {
    std::wstring text = Wide(head);
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    c.fmt = LVCFMT_LEFT;
    c.cx = 100;
    c.pszText = text.data();
    c.iSubItem = column;
    SendMessageW(s.list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
    ++column;
  }

  s.rows.reserve(named.size());
  for (const NamedReply& reply : named) {
    std::wstring value = Wide(reply.value);
    s.rows.push_back({Wide(reply.name), Wide(reply.description), value, value});
  }
  // The texts stay in the rows; the list asks for a row's as it draws it, so
  // that a table of 100 000 triangles opens at once.
  SendMessageW(s.list, LVM_SETITEMCOUNT, s.rows.size(), LVSICF_NOINVALIDATEALL);
  if (!s.rows.empty()) SelectRow(s, 0);
}

}  // namespace

bool RegisterRepliesTableClass(HINSTANCE instance) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  return RegisterWindowClass(instance, kRepliesTableClass, RepliesTableProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

std::optional<std::vector<ReplyEdit>> RunRepliesTable(HWND owner, const std::vector<NamedReply>& rows,
                                                      const std::function<void()>& shown) {
  State state;
  state.named = &rows;
  state.dpi = owner != nullptr ? static_cast<int>(GetDpiForWindow(owner)) : kDefaultDpi;
  HWND table = CreateWindowExW(kExStyle, kRepliesTableClass, Wide(session::kTableTitle).c_str(), kStyle,
                               CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner, nullptr, GetModuleHandleW(nullptr),
                               &state);
  if (table == nullptr) return std::nullopt;
  state.table = table;
  CreateControls(state, rows);
  ApplyFont(state);

  // Centred over the owner, wholly on the owner's monitor.
  PlaceOver(table, owner,
            WindowSize({FromLogical(kClientWidth, state.dpi), FromLogical(kClientHeight, state.dpi)}, state.dpi));
  Layout(state);
  ShowModal(table, owner);
  SetFocus(state.search);
  if (shown) shown();
  // The program ending (WM_QUIT) closes the table as Esc does.
  if (!RunModal(table, owner, state.done, [&state](MSG& msg) { return TableKey(state, msg); })) {
    state.accepted = false;
  }

  if (!state.accepted) return std::nullopt;
  // A reply left as it was keeps its bytes, whatever Windows made of them:
  // only a row whose text was changed counts as typed into.
  std::vector<RowValue> typed;
  for (std::size_t k = 0; k < state.rows.size(); ++k) {
    const Row& row = state.rows[k];
    if (row.reply != row.shown) typed.push_back({k, Utf8(row.reply)});
  }
  return EditsOf(rows, typed);
}

}  // namespace quorvel::win32

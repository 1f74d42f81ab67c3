// The commands beside the two buttons, reached by keys and by the window's
// context menu, wired to the session; a replies file dropped on the window.
// The window picks the files with Windows' own dialogs, shows the session's
// messages in message boxes and keeps the grade in the registry.
#include <windows.h>

#include <commdlg.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <utility>

#include "session/texts.h"
#include "win32/form1.h"
#include "win32/replies_table.h"
#include "win32/text.h"

namespace quorvel::win32 {
namespace {

namespace fs = std::filesystem;

// Menu and key commands: the session's menu from kMenuIds on, in its order;
// the grades from kGradeNone on, no grade first.
enum : int {
  kMenuIds = 4001,
  kGradeNone = 4100,
};

constexpr wchar_t kSettingsKey[] = L"Software\\Quorvel";
constexpr wchar_t kGradeValue[] = L"ReportGrade";

#ifndef QUORVEL_VERSION
#error "QUORVEL_VERSION names the program's version in the report"
#endif

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR found = nullptr;
  fs::path path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &found)) && found != nullptr) path = found;
  CoTaskMemFree(found);
  return path;
}

// "回答文件 (*.replies)\0*.replies\0所有文件 (*)\0*\0\0", as the file dialogs take it.
std::wstring Filter(std::initializer_list<session::FileKind> kinds) {
  std::wstring filter;
  for (const session::FileKind& kind : kinds) {
    filter += Wide(kind.name) + L" (" + Wide(kind.pattern) + L")";
    filter += L'\0';
    filter += Wide(kind.pattern);
    filter += L'\0';
  }
  return filter;
}

// The file chosen in Windows' own file dialog; empty when none was.
fs::path ChooseFile(HWND owner, bool save, std::string_view title, const std::wstring& filter,
                    const wchar_t* extension, const fs::path& folder, const std::wstring& name) {
  std::wstring chosen(32768, L'\0');
  name.copy(chosen.data(), std::min(name.size(), chosen.size() - 1));
  const std::wstring start = folder.wstring();
  const std::wstring caption = Wide(title);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = static_cast<DWORD>(chosen.size());
  dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  dialog.lpstrTitle = caption.c_str();
  dialog.lpstrDefExt = extension;
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL ok = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!ok) return {};
  chosen.resize(chosen.find(L'\0'));
  return fs::path(chosen);
}

// A key as the session's menu writes it ("F5", "Ctrl+Shift+S") as an
// accelerator for `id`.
ACCEL AcceleratorOf(std::string_view keys, int id) {
  ACCEL accel{FVIRTKEY, 0, static_cast<WORD>(id)};
  for (;;) {
    const std::size_t plus = keys.find('+');
    if (plus == std::string_view::npos) break;
    const std::string_view modifier = keys.substr(0, plus);
    if (modifier == "Ctrl") accel.fVirt |= FCONTROL;
    if (modifier == "Shift") accel.fVirt |= FSHIFT;
    if (modifier == "Alt") accel.fVirt |= FALT;
    keys.remove_prefix(plus + 1);
  }
  if (keys.size() > 1 && keys[0] == 'F') {
    accel.key = static_cast<WORD>(VK_F1 + std::stoi(std::string(keys.substr(1))) - 1);
  } else if (keys.size() == 1) {
    accel.key = static_cast<WORD>(keys[0]);  // a capital letter or a digit is its own virtual key
  }
  return accel;
}

}  // namespace

SessionSetup Form1::Setup() {
  SessionSetup setup;
  setup.journal_folder = JournalFolder();
  setup.tell = [this](std::string_view message) { Tell(message); };
  setup.grades.load = &Form1::ReportGrade;
  setup.grades.save = [](std::optional<Grade> grade) {
    if (!grade) {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kGradeValue);
      return;
    }
    const std::wstring name = Wide(NameOf(*grade));
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kGradeValue, REG_SZ, name.c_str(),
                    static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
  };
  setup.version = QUORVEL_VERSION;
  return setup;
}

fs::path Form1::JournalFolder() {
  fs::path data = KnownFolder(FOLDERID_RoamingAppData);
  if (data.empty()) {
    wchar_t temp[MAX_PATH + 1];
    data = GetTempPathW(MAX_PATH + 1, temp) != 0 ? fs::path(temp) : fs::path(L".");
  }
  return data / L"Quorvel" / L"replies";
}

std::optional<Grade> Form1::ReportGrade() {
  wchar_t name[64];
  DWORD size = sizeof name;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kGradeValue, RRF_RT_REG_SZ, nullptr, name, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return GradeFromName(Utf8(name));
}

void Form1::SetReportGrade(std::optional<Grade> grade) { session_.ChooseGrade(grade); }

HMENU Form1::ContextMenu() {
  if (menu_ != nullptr) return menu_;
  menu_ = CreatePopupMenu();
  int id = kMenuIds;
  for (const session::MenuItem& item : session::kMenu) {
    if (item.separator_before) AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    std::wstring text = Wide(item.text);
    if (!item.keys.empty()) text += L"\t" + Wide(item.keys);
    AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(id++), text.c_str());
  }
  HMENU grades = CreatePopupMenu();
  AppendMenuW(grades, MF_STRING, kGradeNone, Wide(session::kNoGrade).c_str());
  id = kGradeNone;
  for (const Grade grade : kGrades) {
    AppendMenuW(grades, MF_STRING, static_cast<UINT_PTR>(++id), Wide(NameOf(grade)).c_str());
  }
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(grades), Wide(session::kGradeMenu).c_str());
  return menu_;
}

void Form1::CheckGradeItems(HMENU grades) {
  const std::optional<Grade> chosen = session_.ChosenGrade();
  int checked = kGradeNone;
  int id = kGradeNone;
  for (const Grade grade : kGrades) {
    ++id;
    if (chosen == grade) checked = id;
  }
  CheckMenuRadioItem(grades, kGradeNone, id, static_cast<UINT>(checked), MF_BYCOMMAND);
}

void Form1::ShowContextMenu(LPARAM where) {
  POINT at{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  if (where == -1) {  // the Menu key or Shift+F10: under the focused control
    RECT box;
    HWND focused = GetFocus();
    GetWindowRect(focused != nullptr && IsChild(hwnd_, focused) ? focused : hwnd_, &box);
    at = {box.left, box.bottom};
  }
  HMENU menu = ContextMenu();
  CheckGradeItems(GetSubMenu(menu, GetMenuItemCount(menu) - 1));
  const int id = static_cast<int>(
      TrackPopupMenuEx(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, hwnd_, nullptr));
  if (id != 0) OnMenuCommand(id);
}

void Form1::OnMenuCommand(int id) {
  if (computing_) return;
  const int item = id - kMenuIds;
  if (item >= 0 && item < static_cast<int>(session::kMenu.size())) {
    switch (session::kMenu[static_cast<std::size_t>(item)].command) {
      case session::Command::Recompute: Recompute(); return;
      case session::Command::RepliesTable: RepliesTableDialog(); return;
      case session::Command::OpenReplies: OpenRepliesDialog(); return;
      case session::Command::SaveReplies: SaveRepliesDialog(); return;
      case session::Command::SaveReport: SaveReportDialog(); return;
      case session::Command::OpenJournalFolder:
        ShellExecuteW(hwnd_, L"open", session_.MakeJournalFolder().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
  }
  if (id == kGradeNone) {
    SetReportGrade(std::nullopt);
    return;
  }
  const int k = id - kGradeNone - 1;
  if (k >= 0 && k < static_cast<int>(kGrades.size())) SetReportGrade(kGrades[static_cast<std::size_t>(k)]);
}

void Form1::CreateCommands() {
  std::vector<ACCEL> keys;
  for (std::size_t k = 0; k < session::kMenu.size(); ++k) {
    if (!session::kMenu[k].keys.empty()) {
      keys.push_back(AcceleratorOf(session::kMenu[k].keys, kMenuIds + static_cast<int>(k)));
    }
  }
  keys_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
  DragAcceptFiles(hwnd_, TRUE);
}

bool Form1::IsCommand(int id) {
  return (id >= kMenuIds && id < kMenuIds + static_cast<int>(session::kMenu.size())) ||
         (id >= kGradeNone && id <= kGradeNone + static_cast<int>(kGrades.size()));
}

void Form1::OnDrop(HDROP drop) {
  // One file: a replies file, opened as with Ctrl+O.
  fs::path file;
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    std::wstring name(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
    file = name;
  }
  DragFinish(drop);
  if (!file.empty() && !computing_) OpenReplies(file);
}

bool Form1::Show(const Notice& notice) {
  if (!notice) return true;
  UINT style = MB_OK | MB_ICONINFORMATION;
  if (notice.kind == Notice::Kind::Warning) style = MB_OK | MB_ICONWARNING;
  if (notice.kind == Notice::Kind::Question) style = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1;
  const int answer = MessageBoxW(hwnd_, Wide(notice.text).c_str(), L"Quorvel", style);
  return notice.kind == Notice::Kind::Question ? answer == IDYES : notice.kind != Notice::Kind::Warning;
}

void Form1::Tell(std::string_view message) { Show({Notice::Kind::Warning, std::string(message)}); }

void Form1::RepliesTableDialog() {
  // Named once: at 100 000 triangles naming the replies is most of the time
  // the table takes to open.
  const std::vector<NamedReply> rows = session_.Table();
  if (rows.empty()) {
    Show(session_.TableRefusal());
    return;
  }
  const std::optional<std::vector<ReplyEdit>> edits = RunRepliesTable(hwnd_, rows);
  if (!edits) return;  // Esc: nothing changes
  Notice refused;  // a book's header value typed: told, and the table again
  RunComputation([&] { refused = session_.ComputeEdited(*this, *edits); });
  if (refused) Opened(refused);
}

bool Form1::OpenReplies(const fs::path& path) {
  return Opened(Unasked(session_.OpenReplies(path)));  // a drop, the command line
}

bool Form1::Opened(const Notice& said) {
  const bool shown = Show(said);
  if (said.show_table) RepliesTableDialog();
  return shown;
}

void Form1::OpenRepliesDialog() {
  const fs::path path = ChooseFile(hwnd_, false, session::kOpenRepliesTitle,
                                   Filter({session::kRepliesFiles, session::kFieldBookFiles, session::kAllFiles}),
                                   L"replies", session_.MakeJournalFolder(), L"");
  if (path.empty()) return;
  Opened(session_.OpenReplies(path));
}

bool Form1::SaveReplies(const fs::path& path) { return Show(session_.SaveReplies(path)); }

void Form1::SaveRepliesDialog() {
  const fs::path path = ChooseFile(hwnd_, true, session::kSaveRepliesTitle,
                                   Filter({session::kRepliesFiles, session::kAllFiles}), L"replies",
                                   KnownFolder(FOLDERID_Documents), Wide(session_.SuggestedRepliesName()));
  if (!path.empty()) SaveReplies(path);
}

bool Form1::SaveReport(const fs::path& path) {
  const Notice said = session_.SaveReport(path);
  return said.kind == Notice::Kind::Warning ? Show(said) : true;
}

void Form1::SaveReportDialog() {
  if (const Notice refused = session_.ReportRefusal()) {
    Show(refused);  // says why there is no report, without asking for a file
    return;
  }
  const fs::path path = ChooseFile(hwnd_, true, session::kSaveReportTitle, Filter({session::kReportFiles}), L"html",
                                   KnownFolder(FOLDERID_Documents), Wide(session_.SuggestedReportName()));
  if (path.empty()) return;
  const Notice said = session_.SaveReport(path);
  if (Show(said) && said.kind == Notice::Kind::Question) {
    ShellExecuteW(hwnd_, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);  // the default browser
  }
}

}  // namespace quorvel::win32

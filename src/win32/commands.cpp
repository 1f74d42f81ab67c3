// The commands beside the two buttons: replaying and keeping replies, the
// report, reached by keys and by the window's context menu; a replies file
// dropped on the window.
#include <windows.h>

#include <commdlg.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <ctime>
#include <stdexcept>
#include <utility>

#include "record/journal.h"
#include "win32/form1.h"
#include "win32/text.h"

namespace quorvel::win32 {
namespace {

namespace fs = std::filesystem;

// Menu and key commands.
enum : int {
  kRecompute = 4001,
  kOpenReplies,
  kSaveReplies,
  kOpenJournalFolder,
  kSaveReport,
  kGradeNone = 4100,  // then one per grade, in the order of kGradeLimits
};

constexpr wchar_t kSettingsKey[] = L"Software\\Quorvel";
constexpr wchar_t kGradeValue[] = L"ReportGrade";
constexpr wchar_t kRepliesFilter[] = L"回答文件 (*.replies)\0*.replies\0所有文件 (*)\0*.*\0";
constexpr wchar_t kReportFilter[] = L"网页报告 (*.html)\0*.html\0";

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

// yyyy-MM-dd_HH-mm-ss in local time.
std::wstring Stamp(std::time_t when) {
  std::tm t{};
  localtime_s(&t, &when);
  wchar_t text[32];
  if (std::wcsftime(text, 32, L"%Y-%m-%d_%H-%M-%S", &t) == 0) return L"quorvel";
  return text;
}

// The points' file beside the report: the same name, ending in .csv.
fs::path CsvBeside(const fs::path& report) { return report.parent_path() / (report.stem().wstring() + L".csv"); }

// The file chosen in Windows' own file dialog; empty when none was.
fs::path ChooseFile(HWND owner, bool save, const wchar_t* title, const wchar_t* filter, const wchar_t* extension,
                    const fs::path& folder, const std::wstring& name) {
  std::wstring chosen(32768, L'\0');
  name.copy(chosen.data(), std::min(name.size(), chosen.size() - 1));
  const std::wstring start = folder.wstring();
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = static_cast<DWORD>(chosen.size());
  dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  dialog.lpstrTitle = title;
  dialog.lpstrDefExt = extension;
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL ok = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!ok) return {};
  chosen.resize(chosen.find(L'\0'));
  return fs::path(chosen);
}

}  // namespace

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

void Form1::SetReportGrade(std::optional<Grade> grade) {
  if (!grade) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kGradeValue);
    return;
  }
  const std::wstring name = Wide(NameOf(*grade));
  RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kGradeValue, REG_SZ, name.c_str(),
                  static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
}

HMENU Form1::ContextMenu() {
  if (menu_ != nullptr) return menu_;
  menu_ = CreatePopupMenu();
  AppendMenuW(menu_, MF_STRING, kRecompute, L"重新计算，逐个提供上次的回答\tF5");
  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu_, MF_STRING, kOpenReplies, L"打开回答文件…\tCtrl+O");
  AppendMenuW(menu_, MF_STRING, kSaveReplies, L"保存回答文件…\tCtrl+Shift+S");
  AppendMenuW(menu_, MF_STRING, kOpenJournalFolder, L"打开保存回答的文件夹");
  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu_, MF_STRING, kSaveReport, L"保存报告…\tCtrl+S");
  HMENU grades = CreatePopupMenu();
  AppendMenuW(grades, MF_STRING, kGradeNone, L"不指定（报告通过的最高等级）");
  int id = kGradeNone;
  for (const GradeLimits& limits : kGradeLimits) {
    AppendMenuW(grades, MF_STRING, static_cast<UINT_PTR>(++id), Wide(limits.name).c_str());
  }
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(grades), L"报告的检验等级");
  return menu_;
}

void Form1::CheckGradeItems(HMENU grades) {
  const std::optional<Grade> chosen = ReportGrade();
  int checked = kGradeNone;
  int id = kGradeNone;
  for (const GradeLimits& limits : kGradeLimits) {
    ++id;
    if (chosen == limits.grade) checked = id;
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
  switch (id) {
    case kRecompute: Recompute(); return;
    case kOpenReplies: OpenRepliesDialog(); return;
    case kSaveReplies: SaveRepliesDialog(); return;
    case kSaveReport: SaveReportDialog(); return;
    case kOpenJournalFolder: {
      const fs::path folder = JournalFolder();
      std::error_code ignored;
      fs::create_directories(folder, ignored);
      ShellExecuteW(hwnd_, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return;
    }
    default: break;
  }
  if (id == kGradeNone) {
    SetReportGrade(std::nullopt);
    return;
  }
  const int k = id - kGradeNone - 1;
  if (k >= 0 && k < static_cast<int>(kGradeLimits.size())) SetReportGrade(kGradeLimits[static_cast<std::size_t>(k)].grade);
}

void Form1::CreateCommands() {
  ACCEL keys[] = {
      {FVIRTKEY, VK_F5, kRecompute},
      {FVIRTKEY | FCONTROL, 'O', kOpenReplies},
      {FVIRTKEY | FCONTROL | FSHIFT, 'S', kSaveReplies},
      {FVIRTKEY | FCONTROL, 'S', kSaveReport},
  };
  keys_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
  DragAcceptFiles(hwnd_, TRUE);
}

bool Form1::IsCommand(int id) { return id >= kRecompute && id <= kGradeNone + static_cast<int>(kGradeLimits.size()); }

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

void Form1::Tell(std::string_view message) {
  MessageBoxW(hwnd_, Wide(message).c_str(), L"Quorvel", MB_OK | MB_ICONWARNING);
}

void Form1::Recompute() {
  offered_ = last_replies_;
  Command1_Click();
}

bool Form1::OpenReplies(const fs::path& path) {
  RepliesOrError read = ReadRepliesFile(path);
  if (!read.ok()) {
    Tell(read.error);
    return false;
  }
  last_replies_ = read.replies;
  offered_ = std::move(read.replies);
  return true;
}

void Form1::OpenRepliesDialog() {
  const fs::path folder = JournalFolder();
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const fs::path path = ChooseFile(hwnd_, false, L"打开回答文件", kRepliesFilter, L"replies", folder, L"");
  if (path.empty() || !OpenReplies(path)) return;
  const std::wstring said = L"已打开回答文件“" + path.filename().wstring() + L"”（" +
                            std::to_wstring(offered_.size()) +
                            L" 个回答）。按“计 算”或 F5，每个对话框都会先填好文件中的回答。";
  MessageBoxW(hwnd_, said.c_str(), L"Quorvel", MB_OK | MB_ICONINFORMATION);
}

bool Form1::SaveReplies(const fs::path& path) {
  if (last_replies_.empty()) {
    Tell("还没有可保存的回答：请先计算一次。");
    return false;
  }
  if (KeepableCount(last_replies_) != last_replies_.size()) {
    Tell("有回答含有换行符，回答文件无法保存它。");
    return false;
  }
  if (auto error = WriteFileReplacing(path, FormatReplies(last_replies_))) {
    Tell(*error);
    return false;
  }
  return true;
}

void Form1::SaveRepliesDialog() {
  const fs::path path = ChooseFile(hwnd_, true, L"保存回答文件", kRepliesFilter, L"replies",
                                   KnownFolder(FOLDERID_Documents), Stamp(std::time(nullptr)) + L".replies");
  if (!path.empty()) SaveReplies(path);
}

bool Form1::SaveReport(const fs::path& path) {
  if (!results_.complete) {
    Tell(results_.started == 0 ? "还没有计算，没有报告可以保存。" : "上一次计算没有完成，没有报告可以保存。");
    return false;
  }
  try {
    const std::string html = ReportHtml(results_, ReportGrade(), QUORVEL_VERSION);
    const std::string csv = PointsCsv(results_);
    if (auto error = WriteFileReplacing(path, html)) {
      Tell(*error);
      return false;
    }
    if (auto error = WriteFileReplacing(CsvBeside(path), csv)) {
      Tell(*error);
      return false;
    }
  } catch (const std::invalid_argument& e) {
    Tell(e.what());
    return false;
  }
  return true;
}

void Form1::SaveReportDialog() {
  if (!results_.complete) {
    SaveReport({});  // says why there is no report
    return;
  }
  const fs::path path = ChooseFile(hwnd_, true, L"保存报告", kReportFilter, L"html", KnownFolder(FOLDERID_Documents),
                                   L"quorvel-" + Stamp(results_.started) + L".html");
  if (path.empty() || !SaveReport(path)) return;
  const std::wstring question = L"报告已保存为“" + path.wstring() + L"”，各点的座标另存为“" +
                                CsvBeside(path).wstring() + L"”。\n现在在浏览器中打开报告吗？";
  if (MessageBoxW(hwnd_, question.c_str(), L"Quorvel", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES) {
    ShellExecuteW(hwnd_, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);  // the default browser
  }
}

}  // namespace quorvel::win32

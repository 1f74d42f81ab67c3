#pragma once
// The replies table of the Win32 window (F6): a modal window of its own, as
// the one-line dialog is. A row per named reply in a list view (the name,
// what it is, the reply as typed), the reply edited in place; a search box
// that puts the focus on the reply of the name typed; Ctrl+Enter or 计 算
// takes the replies as edited, Esc closes it and changes nothing.
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "session/reply_names.h"

namespace quorvel::win32 {

inline constexpr wchar_t kRepliesTableClass[] = L"QuorvelRepliesTable";

// The table's controls, as GetDlgItem finds them; the editor of a reply is a
// child of the list.
enum RepliesTableControl : int {
  kTableSearchId = 101,
  kTableListId = 102,
  kTableComputeId = 103,
  kTableEditorId = 104,
};

// Registers the table's window class; once, before the first table.
bool RegisterRepliesTableClass(HINSTANCE instance);

// The replies changed in the table, by name, or nullopt when it was closed
// without computing. `shown` runs once the table is up and its search box
// has the focus. A WM_QUIT met while the table is open closes it as Esc
// does and is posted again for the caller's message loop.
std::optional<std::vector<ReplyEdit>> RunRepliesTable(HWND owner, const std::vector<NamedReply>& rows,
                                                      const std::function<void()>& shown = {});

}  // namespace quorvel::win32

#pragma once
// The one-line dialog of the computation: the prompt, wrapped to the
// dialog's width; an edit box that opens focused, holding the suggested
// reply typed and selected; 确定 and 取消. Enter accepts (确定), Esc, 取消
// and the close box cancel. The dialog is modal: its owner takes no input
// while it is open, and gets the activation back when it closes.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::win32 {

// Registers the dialog's window class; once, before the first dialog.
bool RegisterInputBoxClass(HINSTANCE instance);

// The reply as typed, or nullopt on cancel. `shown` runs once the dialog is
// up and its edit box has the focus. A WM_QUIT met while the dialog is open
// cancels it and is posted again for the caller's message loop.
std::optional<std::wstring> RunInputBox(HWND owner, std::wstring_view prompt, std::wstring_view suggested,
                                        const std::function<void()>& shown = {});

}  // namespace quorvel::win32

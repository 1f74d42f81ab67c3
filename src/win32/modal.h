#pragma once
// What the program's windows share: their window classes registered, and
// their controls' identifiers; and for the modal ones (the one-line dialog,
// the replies table) being placed over their owner and kept on its monitor,
// the owner disabled while they are up, and their own message loop.
#include <windows.h>

#include <functional>

namespace quorvel::win32 {

// Registers the window class `name` of this program's, handled by
// `procedure`, with the arrow cursor, `ground` as its background and its
// icons where given. True when the class is there (registered by an earlier
// call too).
bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HBRUSH ground,
                         HICON icon = nullptr, HICON small_icon = nullptr);

// A control's identifier as CreateWindowExW takes it (in place of a menu).
inline HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// `window` at `size` (no larger than the monitor's work area), centred over
// `owner` and wholly on the owner's monitor; without an owner, on the
// primary monitor's work area.
void PlaceOver(HWND window, HWND owner, SIZE size);

// Shows `window` in front, its owner disabled so that it takes no input.
void ShowModal(HWND window, HWND owner);

// Runs the messages until `done` is set: `key` (when given) sees each message
// first and returns true for one it has handled; the rest go through the
// dialog manager. Then enables the owner before `window` goes, so that the
// activation returns to it and not to some other program's window, and
// destroys `window`. False when a WM_QUIT ended the loop (the program is
// ending): it is posted again for the caller's loop.
bool RunModal(HWND window, HWND owner, const bool& done, const std::function<bool(MSG&)>& key = {});

}  // namespace quorvel::win32

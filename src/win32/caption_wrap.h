#pragma once
// A label's lines, by the rule of the Qt window's captions: greedy, breaking
// only at runs of blanks, which are dropped at a break. Blanks that start
// the text stay on the first line. A single word wider than the box keeps a
// line of its own. Several captions use runs of blanks to push their second
// half onto a second line of a two-line label; breaking inside a run of
// Chinese characters would undo that.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::win32 {

// `advance` measures a text in the label's font, in pixels.
std::vector<std::wstring> WrapCaption(std::wstring_view text, const std::function<int(std::wstring_view)>& advance,
                                      int width);

}  // namespace quorvel::win32

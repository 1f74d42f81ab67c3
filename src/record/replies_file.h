#pragma once
// The replies file: every reply of a computation in a plain UTF-8 text file
// that a person can read and edit.
//
//   quorvel-replies 1
//   # a line that starts with # is a comment; blank lines are ignored
//   ? 请输入三角形的个数 N 
//   = 5
//   ? 请输入起始点 A 的纵座标 Xa :
//   = 1100
//
// The first line names the format and its version. Then, for every dialog in
// order, "? " + the prompt exactly as asked and "= " + the reply exactly as
// typed; "=" alone is the empty reply ("?" alone the empty prompt). A CR
// before a line's newline is dropped (every CR there: a file whose line ends
// were converted twice has two), and so is a UTF-8 byte order mark before
// the first line (some editors add one).
//
// What the format cannot hold: a newline inside a prompt or a reply, a CR at
// its end, a NUL byte, or bytes that are not UTF-8. Keepable() says whether a
// text avoids all of these; the writers never write a text that is not.
//
// A replies file is data from outside. The reader refuses anything that is
// not exactly this format, with one Chinese line naming the file and, where
// there is one, the line:
//   无法读取回答文件“F”：第 3 行 …
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats.h"
#include "files/files.h"

namespace quorvel {

struct RecordedReply {
  std::string prompt;  // exactly as asked
  std::string reply;   // exactly as typed; "" for Enter on an empty box or Cancel
  bool operator==(const RecordedReply&) const = default;
};

// The header line and the limits (kRepliesHeader, kMaxRepliesLines,
// kMaxRepliesBytes) are core/formats.h's.

// Whether `text` can be written as a prompt or a reply and read back byte for
// byte: UTF-8, no NUL, no LF, not ending in CR.
bool Keepable(std::string_view text);

// How many replies, from the first, can be kept: the first pair whose prompt
// or reply is not Keepable() ends the sequence a file can hold.
std::size_t KeepableCount(const std::vector<RecordedReply>& replies);

// The two lines of one dialog, each ending in LF. Both texts must be Keepable().
std::string FormatPair(std::string_view prompt, std::string_view reply);

// The whole file: the header line, then the pairs of the first
// KeepableCount(replies) replies. A caller that must keep every reply checks
// KeepableCount() first.
std::string FormatReplies(const std::vector<RecordedReply>& replies);

// The replies a file holds, or why it is refused.
struct RepliesOrError {
  std::vector<RecordedReply> replies;
  std::string error;  // empty when read; else one Chinese line naming the file (and the line)
  bool ok() const { return error.empty(); }
};

// Reads a replies file's bytes. `file_name` is only used in the message.
RepliesOrError ParseReplies(std::string_view bytes, std::string_view file_name);

// Opens and reads `path` (at most kMaxRepliesBytes of it: a bigger file is
// refused before it is read), then parses it. A path that cannot be opened
// or read is reported like a bad file. Nothing is ever written.
RepliesOrError ReadRepliesFile(const std::filesystem::path& path);
// The same for a file already read (files::ReadWhole, at most
// kMaxRepliesBytes): whoever reads it once to tell a field book from a
// replies file.
RepliesOrError RepliesOf(const std::filesystem::path& path, const files::WholeFile& file);

}  // namespace quorvel

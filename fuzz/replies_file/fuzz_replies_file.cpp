// Arbitrary bytes through the replies file reader. The reader either returns
// replies or refuses with one message: one line, valid UTF-8, naming the
// file. Whatever it reads is the same after writing it and reading it again,
// and the written text is a fixed point. A file cut short of its last newline
// is refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../replay.h"
#include "record/replies_file.h"

namespace quorvel::fuzz {
namespace {

constexpr std::string_view kName = "模糊.replies";

[[noreturn]] void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "quorvel replies file fuzz: %s: \"%.*s\"\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

void CheckRefusal(const RepliesOrError& result) {
  const std::string& m = result.error;
  const std::string prefix = "无法读取回答文件“" + std::string(kName) + "”：";
  if (!m.starts_with(prefix) || m.size() == prefix.size()) Fail("refusal without the file's name or a reason", m);
  if (m.find('\n') != std::string::npos || m.find('\r') != std::string::npos) Fail("refusal not one line", m);
  // Keepable() is UTF-8 without NUL, LF or a final CR.
  if (!Keepable(m)) Fail("refusal is not UTF-8 text", m);
  if (!result.replies.empty()) Fail("refusal with replies", m);
}

// Parses `bytes` as a replies file and aborts when the reader misbehaves;
// true when it was read.
bool CheckRepliesFile(std::string_view bytes) {
  const RepliesOrError first = ParseReplies(bytes, kName);
  if (!first.ok()) {
    CheckRefusal(first);
    return false;
  }
  for (const RecordedReply& r : first.replies)
    if (!Keepable(r.prompt) || !Keepable(r.reply)) Fail("read a text the format cannot hold", r.prompt + " / " + r.reply);
  if (KeepableCount(first.replies) != first.replies.size()) Fail("keepable count", "");

  const std::string text = FormatReplies(first.replies);
  const RepliesOrError second = ParseReplies(text, kName);
  if (!second.ok()) Fail("written text refused", second.error);
  if (second.replies != first.replies) Fail("written and read again differ", text);
  if (FormatReplies(second.replies) != text) Fail("writing is not a fixed point", text);

  const RepliesOrError cut = ParseReplies(std::string_view(text).substr(0, text.size() - 1), kName);
  if (cut.ok()) Fail("a file without its last newline was read", text);
  CheckRefusal(cut);
  return true;
}

}  // namespace

// The seeds' names say what must become of them: ok_* read, bad_* refused.
std::string ReplaySeed(std::string_view file_name, std::string_view bytes) {
  const bool read = CheckRepliesFile(bytes);
  if (file_name.starts_with("ok_") && !read) return "refused, but should be read";
  if (file_name.starts_with("bad_") && read) return "read, but should be refused";
  return {};
}

}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::CheckRepliesFile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

#include "record/replies_file.h"

#include <algorithm>

#include "core/utf8.h"
#include "files/files.h"
#include "record/text.h"

namespace quorvel {

using record_detail::Shown;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kMagic = "quorvel-replies";
constexpr std::size_t kShownVersionChars = 20;

std::string ReadPrefix(std::string_view file_name) { return "无法读取回答文件“" + Shown(file_name) + "”："; }

RepliesOrError Refuse(std::string_view file_name, std::string_view what) {
  RepliesOrError out;
  out.error = ReadPrefix(file_name);
  out.error += what;
  return out;
}

RepliesOrError RefuseLine(std::string_view file_name, std::size_t line, std::string_view what) {
  return Refuse(file_name, "第 " + std::to_string(line) + " 行" + std::string(what));
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The header's complaint, or "" when it names this format and version.
std::string CheckHeader(std::string_view line) {
  const std::string expected = "应为“" + std::string(kRepliesHeader) + "”";
  if (line == kRepliesHeader) return {};
  if (!line.starts_with(kMagic) || line.size() == kMagic.size() || line[kMagic.size()] != ' ')
    return "不是回答文件的开头（" + expected + "）：这不是回答文件";
  const std::string_view version = line.substr(kMagic.size() + 1);
  if (AllDigits(version)) {
    const std::string_view value = version.substr(std::min(version.find_first_not_of('0'), version.size()));
    // Only "1" itself is this version; a larger number is a later one.
    if (value.size() > 1 || (value.size() == 1 && value[0] > '1'))
      return "：文件的版本 " + Shown(version, kShownVersionChars) + " 比本程序新，本程序只能读版本 1 的回答文件";
  }
  return "：回答文件的版本“" + Shown(version, kShownVersionChars) + "”不对（" + expected + "）";
}

void AppendLine(std::string& out, char mark, std::string_view text) {
  out += mark;
  if (!text.empty()) {
    out += ' ';
    out += text;
  }
  out += '\n';
}

}  // namespace

bool Keepable(std::string_view text) {
  return text.find('\n') == std::string_view::npos && text.find('\0') == std::string_view::npos &&
         !text.ends_with('\r') && IsUtf8(text);
}

std::size_t KeepableCount(const std::vector<RecordedReply>& replies) {
  std::size_t count = 0;
  while (count < replies.size() && Keepable(replies[count].prompt) && Keepable(replies[count].reply)) ++count;
  return count;
}

std::string FormatPair(std::string_view prompt, std::string_view reply) {
  std::string out;
  out.reserve(prompt.size() + reply.size() + 6);
  AppendLine(out, '?', prompt);
  AppendLine(out, '=', reply);
  return out;
}

std::string FormatReplies(const std::vector<RecordedReply>& replies) {
  std::string out(kRepliesHeader);
  out += '\n';
  const std::size_t count = KeepableCount(replies);
  for (std::size_t k = 0; k < count; ++k) {
    AppendLine(out, '?', replies[k].prompt);
    AppendLine(out, '=', replies[k].reply);
  }
  return out;
}

RepliesOrError ParseReplies(std::string_view bytes, std::string_view file_name) {
  if (bytes.size() > kMaxRepliesBytes)
    return Refuse(file_name, "文件大于 256 MiB，不是一次计算的回答");
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (bytes.empty())
    return Refuse(file_name, "文件是空的（第 1 行应为“" + std::string(kRepliesHeader) + "”）");

  RepliesOrError out;
  std::size_t line_number = 0;
  std::size_t pos = 0;
  bool prompt_pending = false;  // a "?" line waits for its "=" line
  std::size_t prompt_line = 0;
  std::string_view prompt;

  while (pos < bytes.size()) {
    ++line_number;
    if (line_number > kMaxRepliesLines)
      return RefuseLine(file_name, line_number,
                        "：文件超过 " + std::to_string(kMaxRepliesLines) + " 行，不是一次计算的回答");
    const std::size_t end = bytes.find('\n', pos);
    const bool has_newline = end != std::string_view::npos;
    std::string_view line = bytes.substr(pos, (has_newline ? end : bytes.size()) - pos);
    pos = has_newline ? end + 1 : bytes.size();

    if (line.find('\0') != std::string_view::npos)
      return RefuseLine(file_name, line_number, "含有空字符（NUL）：这是二进制文件，不是回答文件");
    // A file cut off in the middle of a character is incomplete before it is
    // anything else.
    if (!has_newline)
      return RefuseLine(file_name, line_number, "没有以换行结尾：文件不完整，可能在写入时被中断");
    if (!IsUtf8(line)) return RefuseLine(file_name, line_number, "不是 UTF-8 文本");
    // CRs before the newline are the line end of another system (twice over
    // when a file was converted twice); no text can end in one.
    while (line.ends_with('\r')) line.remove_suffix(1);

    if (line_number == 1) {
      if (const std::string complaint = CheckHeader(line); !complaint.empty())
        return RefuseLine(file_name, 1, complaint);
      continue;
    }
    if (line.starts_with('#') || IsBlank(line)) continue;

    const char mark = line[0];
    if ((mark != '?' && mark != '=') || (line.size() > 1 && line[1] != ' '))
      return RefuseLine(file_name, line_number,
                        "既不是“? ”开头的提示行，也不是“= ”开头的回答行，也不是“#”开头的注释");
    const std::string_view text = line.size() > 1 ? line.substr(2) : std::string_view();
    if (mark == '?') {
      if (prompt_pending)
        return RefuseLine(file_name, prompt_line, "的提示后面没有“= ”开头的回答行");
      prompt_pending = true;
      prompt_line = line_number;
      prompt = text;
    } else {
      if (!prompt_pending)
        return RefuseLine(file_name, line_number, "的回答前面没有“? ”开头的提示行");
      prompt_pending = false;
      out.replies.push_back({std::string(prompt), std::string(text)});
    }
  }
  if (prompt_pending) return RefuseLine(file_name, prompt_line, "的提示后面没有“= ”开头的回答行");
  return out;
}

RepliesOrError ReadRepliesFile(const std::filesystem::path& path) {
  return RepliesOf(path, files::ReadWhole(path, kMaxRepliesBytes));
}

RepliesOrError RepliesOf(const std::filesystem::path& path, const files::WholeFile& file) {
  const std::string name = path.string();
  if (file.too_big) return Refuse(name, "文件大于 256 MiB，不是一次计算的回答");
  if (file.error) return Refuse(name, files::Reason(file.error));
  return ParseReplies(file.bytes, name);
}

}  // namespace quorvel

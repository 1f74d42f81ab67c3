#include "session/reply_names.h"

#include <algorithm>
#include <map>
#include <utility>

#include "entry/prompts.h"
#include "entry/texts.h"

namespace quorvel {

namespace {

// The name of the value `prompt` asks (its first prompt or the prompt that
// asks it again), counting triangles and points as they come; nothing for
// any other prompt, confirmations included.
class Namer {
 public:
  std::optional<prompts::Asked> Name(std::string_view prompt) {
    std::optional<prompts::Asked> asked = counter_.Read(prompt);
    if (asked && (asked->dialog == prompts::Dialog::Ask || asked->dialog == prompts::Dialog::Reenter)) return asked;
    return std::nullopt;
  }

 private:
  prompts::Counter counter_;
};

}  // namespace

std::vector<NamedReply> NameReplies(const std::vector<RecordedReply>& replies) {
  // The last computation: from the last N dialog on.
  std::size_t from = 0;
  for (std::size_t k = 0; k < replies.size(); ++k) {
    if (replies[k].prompt == texts::NPrompt) from = k;
  }
  std::vector<NamedReply> named;
  named.reserve((replies.size() - from) / 2);
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> at;  // a name's key -> its place in `named`
  Namer namer;
  for (std::size_t k = from; k < replies.size(); ++k) {
    std::optional<prompts::Asked> name = namer.Name(replies[k].prompt);
    if (!name) continue;
    if (name->key >= at.size()) at.resize(std::max(name->key + 1, 2 * at.size()), kNone);
    NamedReply reply{std::move(name->name), std::move(name->description), replies[k].reply, k};
    // Asked again after a confirmation of 0: the value finally kept takes the name.
    if (at[name->key] == kNone) {
      at[name->key] = named.size();
      named.push_back(std::move(reply));
    } else {
      named[at[name->key]] = std::move(reply);
    }
  }
  return named;
}

bool HasNamedReplies(const std::vector<RecordedReply>& replies) {
  Namer namer;
  for (const RecordedReply& reply : replies) {
    if (namer.Name(reply.prompt)) return true;
  }
  return false;
}

namespace {

// A name as the search compares it: trimmed, full-width forms folded, lower
// case, the number without its leading zeros. Anything else is kept as it is,
// so a text that is no name matches none.
std::string SearchKey(std::string_view text) {
  std::string key;
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    // U+3000 (E3 80 80) and U+FF01..U+FF5E (EF BC 81..EF BD 9E) in UTF-8.
    if (byte == 0xE3 && text.substr(i, 3) == "\xE3\x80\x80") {
      byte = ' ';
      length = 3;
    } else if (byte == 0xEF && i + 2 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      const int code = ((b1 & 0x0F) << 6) | (b2 & 0x3F);  // the low 10 bits of U+FFxx
      if ((b1 == 0xBC || b1 == 0xBD) && (b2 & 0xC0) == 0x80 && code >= 0x301 && code <= 0x35E) {
        byte = static_cast<unsigned char>(code - 0x301 + 0x21);  // U+FF01 is '!'
        length = 3;
      }
    }
    key += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : static_cast<char>(byte);
    i += length;
  }
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!key.empty() && blank(key.back())) key.pop_back();
  std::size_t from = 0;
  while (from < key.size() && blank(key[from])) ++from;
  key.erase(0, from);
  // The number at the end: its leading zeros dropped, one digit kept.
  std::size_t digits = key.size();
  while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
  std::size_t zeros = digits;
  while (zeros + 1 < key.size() && key[zeros] == '0') ++zeros;
  if (digits < key.size()) key.erase(digits, zeros - digits);
  return key;
}

}  // namespace

std::optional<std::size_t> FindRow(const std::vector<NamedReply>& rows, std::string_view typed) {
  const std::string wanted = SearchKey(typed);
  if (wanted.empty()) return std::nullopt;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Names are ASCII letters and digits already in their shortest form:
    // only their case needs folding.
    const std::string& name = rows[i].name;
    if (name.size() == wanted.size() &&
        std::equal(name.begin(), name.end(), wanted.begin(),
                   [](char a, char b) { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; })) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<NamedReply> FindReply(const std::vector<RecordedReply>& replies, std::string_view name) {
  std::vector<NamedReply> rows = NameReplies(replies);
  const std::optional<std::size_t> row = FindRow(rows, name);
  if (!row) return std::nullopt;
  return std::move(rows[*row]);
}

std::vector<ReplyEdit> EditsOf(const std::vector<NamedReply>& rows, const std::vector<RowValue>& typed) {
  std::map<std::size_t, const std::string*> last;
  for (const RowValue& value : typed) {
    if (value.row < rows.size()) last[value.row] = &value.value;
  }
  std::vector<ReplyEdit> edits;
  for (const auto& [row, value] : last) {
    if (*value != rows[row].value) edits.push_back({rows[row].name, *value});
  }
  return edits;
}

EditedReplies EditReplies(std::vector<RecordedReply> replies, const std::vector<ReplyEdit>& edits) {
  std::map<std::string, std::size_t, std::less<>> places;
  for (const NamedReply& reply : NameReplies(replies)) places.emplace(reply.name, reply.index);
  std::string unknown;
  for (const ReplyEdit& edit : edits) {
    const auto found = places.find(edit.name);
    if (found != places.end()) {
      replies[found->second].reply = edit.value;
    } else if (unknown.empty()) {
      unknown = edit.name;
    }
  }
  return {std::move(replies), std::move(unknown)};
}

}  // namespace quorvel

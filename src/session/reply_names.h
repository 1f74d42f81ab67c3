#pragma once
// The short names of the replies, the same in every front end: N, Xa, Ya,
// Xb, Yb, Xc, Yc, Ta, Qa, S1, the point names D1, D2 … in the order asked,
// and the angles A1 B1 C1 … AN BN CN. They are derived from the prompts of a
// replies file and their order by the entry's table of what each prompt asks
// (entry/prompts.h), so any journal or replies file can be shown
// by name; confirmations and the listing's acknowledgements have none, nor
// has a prompt the program never asks.
//
// A value typed again after a confirmation of 0 keeps its name: the name
// belongs to the reply finally kept. In a file of several computations (the
// terminal's record of a whole run) the names are those of the last one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/replies_file.h"

namespace quorvel {

struct NamedReply {
  std::string name;         // "B7"
  std::string description;  // what it is in words: "三角形 7 前进角 B"
  std::string value;        // the reply as typed
  std::size_t index = 0;    // its place among the replies
  bool operator==(const NamedReply&) const = default;
};

// Every named reply, in the order the computation asks them.
std::vector<NamedReply> NameReplies(const std::vector<RecordedReply>& replies);

// Whether any reply has a name (without naming them all).
bool HasNamedReplies(const std::vector<RecordedReply>& replies);

// The replies table's search: the row whose name the text typed names, if
// any. One rule for every window: blanks around the text (ASCII and the
// full-width U+3000) are ignored, full-width letters and digits (Ｂ７) read as
// their ASCII twins, letters in any case, and leading zeros of the number
// ignored (B07 is B7: a surveyor reads them as the same angle).
std::optional<std::size_t> FindRow(const std::vector<NamedReply>& rows, std::string_view typed);

// The reply of that name, if the replies have one, by the same rule.
std::optional<NamedReply> FindReply(const std::vector<RecordedReply>& replies, std::string_view name);

// Each name given its value; every other reply, confirmations included, as
// it was. A name the replies do not have changes nothing and is noted.
struct ReplyEdit {
  std::string name;
  std::string value;
};
struct EditedReplies {
  std::vector<RecordedReply> replies;
  std::string unknown;  // the first name the replies do not have; "" when there is none
};
// What the replies table's rows hold when it computes: the value in each row
// the user typed into, in any order. The edits are those rows whose value
// differs from the reply the row showed; a row typed into again counts once,
// with its last value; a row out of range is no edit.
struct RowValue {
  std::size_t row = 0;
  std::string value;
};
std::vector<ReplyEdit> EditsOf(const std::vector<NamedReply>& rows, const std::vector<RowValue>& typed);

EditedReplies EditReplies(std::vector<RecordedReply> replies, const std::vector<ReplyEdit>& edits);

}  // namespace quorvel

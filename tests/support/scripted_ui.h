#pragma once
// A Ui that answers from a queue of replies and records every operation, so
// a computation reads as "these replies give these writes, in this order".
// No GoogleTest here: the fuzzer and the benchmark use it as well.
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui.h"

namespace quorvel::testing {

// One operation of the Ui, as the computation did it.
struct Op {
  char kind = '?';        // '?' dialog, 'T' field written, 'L' caption written, '!' error report
  Field field{};          // 'T' only
  Label label{};          // 'L' only
  std::string text;       // prompt, text, caption or message
  std::string suggested;  // '?' only: the reply shown already typed

  Op() = default;
  Op(Field f, std::string_view t) : kind('T'), field(f), text(t) {}
  Op(Label l, std::string_view t) : kind('L'), label(l), text(t) {}
  static Op Dialog(std::string_view prompt, std::string_view suggested = {});
  static Op Error(std::string_view message);

  bool Writes(Field f) const { return kind == 'T' && field == f; }
  bool Writes(Label l) const { return kind == 'L' && label == l; }
  bool operator==(const Op&) const = default;
};

// The line the terminal front end prints for the operation, without its
// newline: "? prompt", "Text17 =   Q1", "Label27 = W5", "! message".
std::string ProtocolLine(const Op& op);

// Every operation's protocol line, each ended by a newline.
std::string Transcript(const std::vector<Op>& log);

std::ostream& operator<<(std::ostream& os, const Op& op);

struct OutOfReplies : std::runtime_error {
  OutOfReplies() : std::runtime_error("the script ran out of replies") {}
};

class ScriptedUi final : public Ui {
 public:
  // What a dialog gets once the replies have run out.
  enum class WhenOut {
    Throw,   // OutOfReplies: the script was meant to cover the computation
    Cancel,  // the empty reply, as Cancel gives (the console at end of input)
  };

  ScriptedUi() = default;
  explicit ScriptedUi(const std::vector<std::string>& replies, WhenOut when_out = WhenOut::Throw)
      : when_out_(when_out) {
    Add(replies);
  }

  // A Ui whose dialogs are answered by `answer` (prompt and suggestion in,
  // reply out) instead of from a queue: replies that depend on what is
  // asked, or that come from somewhere else as the computation runs.
  using Answer = std::function<std::string(std::string_view prompt, std::string_view suggested)>;
  explicit ScriptedUi(Answer answer) : answer_(std::move(answer)) {}

  void Add(const std::vector<std::string>& replies) { replies_.insert(replies_.end(), replies.begin(), replies.end()); }

  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override;
  void SetText(Field field, std::string_view text) override;
  void SetCaption(Label label, std::string_view text) override;
  void ReportError(std::string_view message) override;

  // Replies not asked for yet.
  std::size_t Unused() const { return replies_.size(); }

  // Every prompt, in order.
  std::vector<std::string> Prompts() const;
  // Every text written to one field, or captioned on one label, in order.
  std::vector<std::string> Writes(Field field) const;
  std::vector<std::string> Writes(Label label) const;

  std::vector<Op> log;
  std::map<Field, std::string> fields;  // the last text of each field written
  std::map<Label, std::string> labels;
  std::vector<std::string> errors;

 private:
  std::deque<std::string> replies_;
  WhenOut when_out_ = WhenOut::Throw;
  Answer answer_;
};

}  // namespace quorvel::testing

#pragma once
// A Ui for the tests of the replies file: answers from a list of replies
// (the empty reply once they run out, as the terminal gives at end of input)
// or from a function, and logs every operation with what the dialog was
// offered.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui.h"

namespace quorvel::record_test {

struct Op {
  char kind;              // '?' dialog, 'T' field, 'L' label, '!' error
  int control = 0;        // field or label number
  std::string text;       // prompt, text, caption or message
  std::string suggested;  // a dialog's suggestion
  bool operator==(const Op&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Op& op) {
  return os << op.kind << op.control << " \"" << op.text << "\" [" << op.suggested << "]";
}

class FakeUi final : public Ui {
 public:
  FakeUi() = default;
  explicit FakeUi(std::vector<std::string> replies) : replies_(std::move(replies)) {}

  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override {
    if (on_dialog) on_dialog();
    log.push_back({'?', 0, std::string(prompt), std::string(suggested)});
    if (answer) return answer(prompt, suggested);
    return next_ < replies_.size() ? replies_[next_++] : std::string();
  }
  void SetText(Field field, std::string_view text) override { log.push_back({'T', NumberOf(field), std::string(text), {}}); }
  void SetCaption(Label label, std::string_view text) override {
    log.push_back({'L', NumberOf(label), std::string(text), {}});
  }
  void ReportError(std::string_view message) override { log.push_back({'!', 0, std::string(message), {}}); }

  std::size_t Used() const { return next_; }

  // Every dialog's prompt, in order.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const Op& op : log)
      if (op.kind == '?') prompts.push_back(op.text);
    return prompts;
  }

  // When set, answers every dialog instead of the list.
  std::function<std::string(std::string_view prompt, std::string_view suggested)> answer;
  // Runs as each dialog opens, before it is logged.
  std::function<void()> on_dialog;
  std::vector<Op> log;

 private:
  std::vector<std::string> replies_;
  std::size_t next_ = 0;
};

}  // namespace quorvel::record_test

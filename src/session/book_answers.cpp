#include "session/book_answers.h"

#include <utility>

#include "compute/compute.h"
#include "coords/coords.h"
#include "record/journal.h"

namespace quorvel {

std::optional<std::string> BookAnswers::Offer(std::string_view prompt) {
  if (prompt == PacingPrompt) {
    answered_last_ = false;
    return std::string();
  }
  const std::optional<prompts::Asked> asked = counter_.Read(prompt);
  if (asked && asked->dialog == prompts::Dialog::Confirm && answered_last_) {
    // A value the book gave is confirmed with Enter.
    answered_last_ = false;
    return std::string();
  }
  const std::string* value = nullptr;
  if (asked && asked->dialog == prompts::Dialog::Ask) {
    if (asked->name == prompts::kN) used_ = true;
    value = values_.Find(asked->name);
  }
  answered_last_ = value != nullptr;
  if (value != nullptr) return *value;
  return std::nullopt;
}

std::string BookUi::InputBox(std::string_view prompt, std::string_view suggested) {
  if (std::optional<std::string> answer = answers_.Offer(prompt)) {
    inner_.Answered(prompt, *answer);
    return std::move(*answer);
  }
  return inner_.InputBox(prompt, suggested);
}

namespace {

// Nobody: every dialog gets the empty reply, and nothing is shown.
struct Nobody final : Ui {
  std::string InputBox(std::string_view, std::string_view) override { return {}; }
  void SetText(Field, std::string_view) override {}
  void SetCaption(Label, std::string_view) override {}
  void ReportError(std::string_view) override {}
};

}  // namespace

std::vector<RecordedReply> BookReplies(const fieldbook::Reduction& reduction) {
  Nobody nobody;
  BookUi book(nobody, fieldbook::ValuesOf(reduction));
  RecordingUi kept(book, nullptr);
  Network net;
  ComputeNetwork(kept, net);
  return kept.Replies();
}

}  // namespace quorvel

#include "session/book_answers.h"

#include <utility>

#include "compute/compute.h"
#include "coords/coords.h"
#include "record/journal.h"

namespace quorvel {

namespace {

constexpr std::array<std::string_view, 4> kCoordinates{"Xb", "Yb", "Xc", "Yc"};

std::optional<std::size_t> CoordinateOf(std::string_view name) {
  for (std::size_t i = 0; i < kCoordinates.size(); ++i)
    if (kCoordinates[i] == name) return i;
  return std::nullopt;
}

}  // namespace

BookAnswers::BookAnswers(fieldbook::BookValues values) : values_(std::move(values)) {
  for (std::size_t i = 0; i < kCoordinates.size(); ++i)
    if (const std::string* given = values_.Find(kCoordinates[i])) coordinates_[i] = *given;
}

void BookAnswers::Typed(std::string_view reply) {
  if (asked_coordinate_) coordinates_[*asked_coordinate_] = reply;
}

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
    // The names are asked in the order of the starting case the computation
    // took, from the coordinates it was given, the typed ones too.
    if (asked->name == "D1") values_.OrderNames(coordinates_[0], coordinates_[1], coordinates_[2], coordinates_[3]);
    value = values_.Find(asked->name);
    asked_coordinate_ = CoordinateOf(asked->name);
    if (asked_coordinate_ && value != nullptr) coordinates_[*asked_coordinate_] = *value;
  } else {
    asked_coordinate_.reset();  // a confirmation's reply is no coordinate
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
  std::string reply = inner_.InputBox(prompt, suggested);
  answers_.Typed(reply);
  return reply;
}

void NameKnownPoints(const fieldbook::BookValues& values, Results& results) {
  if (!results.complete || values.points.size() < 2 || results.names != values.names) return;
  for (KnownPoint& known : results.known) {
    if (results.starting == StartingCase::OuterSide && known.role == 'B') known.name = values.points[1];
    if (results.starting == StartingCase::CentralSide && known.role == 'A') known.name = values.points[0];
  }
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

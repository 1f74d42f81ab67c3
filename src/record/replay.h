#pragma once
// Replaying the replies of an earlier computation.
//
// The rule: the recorded reply is offered while the recorded prompt equals
// the prompt being asked; from the first difference on nothing more is
// offered, even where a later prompt happens to match again (the sequence
// has gone its own way: a changed N, a rejected confirmation).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui.h"
#include "record/replies_file.h"

namespace quorvel {

class ReplyQueue {
 public:
  ReplyQueue() = default;
  explicit ReplyQueue(std::vector<RecordedReply> replies) : replies_(std::move(replies)) {}

  // The next recorded reply when its prompt is `prompt` (the empty reply is
  // offered as ""), and the queue moves on; otherwise nothing, now and for
  // every later call.
  std::optional<std::string> Offer(std::string_view prompt);

  // Nothing more will be offered: every reply was, or the prompts parted.
  bool Exhausted() const { return parted_ || next_ == replies_.size(); }
  // How many replies have been offered.
  std::size_t Offered() const { return next_; }

 private:
  std::vector<RecordedReply> replies_;
  std::size_t next_ = 0;
  bool parted_ = false;
};

// Offers the replies of an earlier computation dialog by dialog (through a
// ReplyQueue), in one of two ways; every other operation is forwarded
// unchanged.
class ReplayingUi : public ForwardingUi {
 public:
  enum class Way {
    // Each dialog gets the offered reply as its suggestion (the window shows
    // it typed and selected), or the caller's suggestion when nothing is
    // offered. The reply is whatever the inner dialog returns.
    Suggest,
    // The offered reply is the answer, and the inner dialog is not opened
    // (the inner Ui is told it was Answered). From the first difference on,
    // every dialog is the inner one, as usual.
    Answer,
  };

  ReplayingUi(Ui& inner, ReplyQueue queue, Way way) : ForwardingUi(inner), queue_(std::move(queue)), way_(way) {}

  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override;

  const ReplyQueue& Queue() const { return queue_; }
  // The queue as it stands, for the computation after this one (a file of
  // several computations answers them all, one after the other).
  ReplyQueue TakeQueue() { return std::move(queue_); }

 private:
  ReplyQueue queue_;
  Way way_;
};

// Shows the replies of an earlier computation in the dialogs.
class SuggestingUi final : public ReplayingUi {
 public:
  SuggestingUi(Ui& inner, ReplyQueue queue) : ReplayingUi(inner, std::move(queue), Way::Suggest) {}
};

// Answers the dialogs with the replies of an earlier computation while its
// prompts match, without showing them.
class AnsweringUi final : public ReplayingUi {
 public:
  AnsweringUi(Ui& inner, ReplyQueue queue) : ReplayingUi(inner, std::move(queue), Way::Answer) {}
};

}  // namespace quorvel

#include "record/replay.h"

#include <utility>

namespace quorvel {

std::optional<std::string> ReplyQueue::Offer(std::string_view prompt) {
  if (Exhausted()) return std::nullopt;
  if (replies_[next_].prompt != prompt) {
    parted_ = true;
    return std::nullopt;
  }
  return replies_[next_++].reply;
}

std::string ReplayingUi::InputBox(std::string_view prompt, std::string_view suggested) {
  std::optional<std::string> offered = queue_.Offer(prompt);
  if (offered && way_ == Way::Answer) {
    inner_.Answered(prompt, *offered);
    return std::move(*offered);
  }
  return inner_.InputBox(prompt, offered ? std::string_view(*offered) : suggested);
}

}  // namespace quorvel

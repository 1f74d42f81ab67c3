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

std::string SuggestingUi::InputBox(std::string_view prompt, std::string_view suggested) {
  const std::optional<std::string> offered = queue_.Offer(prompt);
  return inner_.InputBox(prompt, offered ? std::string_view(*offered) : suggested);
}

std::string AnsweringUi::InputBox(std::string_view prompt, std::string_view suggested) {
  if (std::optional<std::string> answer = queue_.Offer(prompt)) return std::move(*answer);
  return inner_.InputBox(prompt, suggested);
}

}  // namespace quorvel

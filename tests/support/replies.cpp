#include "support/replies.h"

#include "core/numbers.h"

namespace quorvel::testing {

Value Value::Exactly(std::vector<std::string> replies) {
  Value v;
  v.replies_ = std::move(replies);
  return v;
}

const std::string& Value::typed() const {
  static const std::string none;
  // Values and confirmations alternate: the last value is the last even entry.
  if (replies_.empty()) return none;
  return replies_[(replies_.size() - 1) / 2 * 2];
}

bool AzimuthCase(const Entry& e) {
  const auto zero = [](const Value& v) { return ReadNumber(v.typed()) == 0.0; };
  return zero(e.xb) && zero(e.yb) && zero(e.xc) && zero(e.yc);
}

std::vector<std::string> Replies(const Entry& e) {
  std::vector<std::string> r{e.n};
  const auto add = [&r](const Value& v) { r.insert(r.end(), v.replies().begin(), v.replies().end()); };
  for (const Value* v : {&e.xa, &e.ya, &e.xb, &e.yb, &e.xc, &e.yc}) add(*v);
  if (AzimuthCase(e)) {
    for (const Value* v : {&e.ta, &e.qa, &e.s1}) add(*v);
  }
  r.insert(r.end(), e.names.begin(), e.names.end());
  for (const Angles& t : e.triangles) {
    add(t.a);
    add(t.b);
    add(t.c);
  }
  r.insert(r.end(), e.pacing.begin(), e.pacing.end());
  return r;
}

std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int j = 1; j <= count; ++j) names.push_back(prefix + std::to_string(j));
  return names;
}

std::vector<std::string> Blanks(int count) { return std::vector<std::string>(static_cast<std::size_t>(count)); }

}  // namespace quorvel::testing

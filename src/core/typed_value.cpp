#include "core/typed_value.h"

#include "core/numbers.h"

namespace quorvel {

void TypedValue::Set(std::string_view text) {
  text_ = text;
  number_ = ReadNumber(text_);
}

double TypedValue::Value(std::string_view what) const {
  if (!number_) NotANumber(text_, what);
  return *number_;
}

}  // namespace quorvel

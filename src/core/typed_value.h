#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// A reply as typed, and the number it reads as, read once when it is typed.
// A reply that does not read as a number is a fault only where the
// computation needs its value; `what` names it in that report.
class TypedValue {
 public:
  TypedValue() = default;
  explicit TypedValue(std::string_view text) { Set(text); }

  void Set(std::string_view text);
  const std::string& text() const { return text_; }
  const std::optional<double>& number() const { return number_; }
  // The value; a reply that is not a number stops the computation.
  double Value(std::string_view what) const;

 private:
  std::string text_;
  std::optional<double> number_;
};

}  // namespace quorvel

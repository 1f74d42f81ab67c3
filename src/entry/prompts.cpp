#include <charconv>
#include <system_error>

#include "entry/prompts.h"

namespace quorvel::prompts {

std::optional<Counted> CountedOf(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'D' && name[0] != 'A' && name[0] != 'B' && name[0] != 'C')) return std::nullopt;
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size() || number == 0) return std::nullopt;
  return Counted{name[0], number};
}

std::string PointDescription(std::size_t k) { return "第 " + std::to_string(k) + " 个点名"; }

std::string AngleDescription(std::size_t triangle, const Angle& angle) {
  return "三角形 " + std::to_string(triangle) + " " + std::string(angle.what);
}

namespace {

std::optional<Dialog> DialogOf(const EntryTexts& texts, std::string_view prompt) {
  if (prompt == texts.prompt) return Dialog::Ask;
  if (prompt == texts.reenter) return Dialog::Reenter;
  if (prompt == texts.confirm) return Dialog::Confirm;
  if (prompt == texts.confirm_again) return Dialog::ConfirmAgain;
  return std::nullopt;
}

}  // namespace

std::optional<Asked> Counter::Read(std::string_view prompt) {
  // Keys: N 0, the starting data 1 … 9, then four to a number from 16 on:
  // the point name D k and the angles of triangle k.
  if (prompt == texts::NPrompt) {
    triangle_ = points_ = 0;
    return Asked{std::string(kN), std::string(kNDescription), Dialog::Ask, 0};
  }
  for (std::size_t k = 0; k < kStartingData.size(); ++k) {
    const Starting& value = kStartingData[k];
    if (const std::optional<Dialog> dialog = DialogOf(value.texts, prompt)) {
      return Asked{std::string(value.name), std::string(value.description), *dialog, 1 + k};
    }
  }
  if (prompt == texts::NamePrompt) {
    ++points_;
    return Asked{"D" + std::to_string(points_), PointDescription(points_), Dialog::Ask, 12 + 4 * points_};
  }
  for (std::size_t letter = 0; letter < kAngles.size(); ++letter) {
    const Angle& angle = kAngles[letter];
    const std::optional<Dialog> dialog = DialogOf(angle.texts, prompt);
    if (!dialog) continue;
    if (letter == 0 && *dialog == Dialog::Ask) ++triangle_;  // a triangle begins with its A
    return Asked{angle.letter + std::to_string(triangle_), AngleDescription(triangle_, angle), *dialog,
                 12 + 4 * triangle_ + 1 + letter};
  }
  return std::nullopt;
}

}  // namespace quorvel::prompts

#pragma once
// How every window sets a label's caption: where its lines break, and where
// each line stands in the label. A label is static text on the window's
// ground, left aligned from the top, wrapped only at blanks: several captions
// use runs of blanks to push their second half onto the second line of a
// 375-twip label, and breaking inside a run of Chinese characters would undo
// that. Measuring a text is each window's own (its fonts, its units); the
// rule is here, once.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::layout {

// The lines of `text` in a box `width` wide, `advance` measuring a text in
// the label's font: greedy, breaking only at runs of blanks, which are
// dropped at a break. Blanks that start the text stay on the first line;
// blanks that end it go. A single word wider than the box keeps a line of its
// own. Char is the window's text unit (char16_t for Qt, wchar_t for Windows).
template <class Char>
std::vector<std::basic_string<Char>> WrapCaption(std::basic_string_view<Char> text,
                                                 const std::function<double(std::basic_string_view<Char>)>& advance,
                                                 double width) {
  std::vector<std::basic_string<Char>> lines;
  std::basic_string<Char> line;
  bool line_has_word = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const std::size_t blanks_from = i;
    while (i < n && text[i] == Char(' ')) ++i;
    const std::basic_string_view<Char> blanks = text.substr(blanks_from, i - blanks_from);
    const std::size_t word_from = i;
    while (i < n && text[i] != Char(' ')) ++i;
    const std::basic_string_view<Char> word = text.substr(word_from, i - word_from);
    if (word.empty()) break;  // trailing blanks
    if (!line_has_word) {
      line.append(blanks).append(word);  // leading blanks of the caption, or a fresh line
      line_has_word = true;
      continue;
    }
    std::basic_string<Char> longer = line;
    longer.append(blanks).append(word);
    if (advance(longer) <= width) {
      line = std::move(longer);
    } else {
      lines.push_back(std::move(line));
      line.assign(word);
    }
  }
  if (line_has_word) lines.push_back(std::move(line));
  return lines;
}

// What the line spacing of a caption needs of its font, in the window's
// pixels: the distance from one line's baseline to the next, the height of
// the font's ascent, and its em (the character height without the internal
// leading).
struct CaptionFont {
  double line_spacing;
  double ascent;
  double em;
};

// The baselines of a caption's `count` lines in a label `height` high,
// measured from the label's top. The CJK faces have tall line boxes: where
// the lines would not fit the label at their natural spacing, the label's
// height is shared out among them and each line's em box centred in its
// share.
inline std::vector<double> CaptionBaselines(std::size_t count, double height, const CaptionFont& font) {
  std::vector<double> baselines;
  if (count == 0) return baselines;
  const double lines = static_cast<double>(count);
  const bool tight = font.line_spacing * lines > height;
  const double step = tight ? height / lines : font.line_spacing;
  baselines.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const double top = step * static_cast<double>(k);
    baselines.push_back(tight ? top + step / 2 + 0.38 * font.em : top + font.ascent);
  }
  return baselines;
}

}  // namespace quorvel::layout

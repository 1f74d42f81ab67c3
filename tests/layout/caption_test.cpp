// The caption rule every window follows: where a caption's lines break, and
// where they stand in their label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/caption.h"

namespace quorvel::layout {
namespace {

// Ten pixels to a UTF-16 unit, whatever the character.
double Advance(std::u16string_view text) { return static_cast<double>(text.size()) * 10; }

TEST(WrapCaption, BreaksOnlyAtRunsOfBlanks) {
  struct Case {
    std::u16string text;
    double width;
    std::vector<std::u16string> lines;
  };
  const std::vector<Case> cases = {
      // The design's blanks push the second half onto the second line.
      {u"   极条件    闭合差 w2", 65, {u"   极条件", u"闭合差 w2"}},
      {u" 中心条件 闭合差 w1", 65, {u" 中心条件", u"闭合差 w1"}},
      // What fits stays on one line, its inner blanks kept; a line exactly as
      // wide as the box fits.
      {u"a  b", 100, {u"a  b"}},
      {u"ab cd", 50, {u"ab cd"}},
      {u"ab cd", 49, {u"ab", u"cd"}},
      // A run of Chinese characters is one word: never broken inside.
      {u"三角形个数说明", 30, {u"三角形个数说明"}},
      // A word wider than the box keeps a line of its own.
      {u"abcdefghij k", 50, {u"abcdefghij", u"k"}},
      // Leading blanks stay with the first word; trailing blanks go.
      {u"     abc", 30, {u"     abc"}},
      {u"a b   ", 100, {u"a b"}},
      {u"", 100, {}},
      {u"    ", 100, {}},
      // Greedy: as much on each line as fits, onto three lines if need be.
      {u"a b c d e", 30, {u"a b", u"c d", u"e"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::u16string> lines = WrapCaption<char16_t>(c.text, Advance, c.width);
    EXPECT_EQ(lines, c.lines) << "case of " << c.text.size() << " units in " << c.width;
  }
}

TEST(CaptionBaselines, NaturalSpacingWhereTheLinesFitElseTheHeightShared) {
  const CaptionFont font{20.0, 15.0, 12.0};  // line spacing, ascent, em
  // Two lines of 20 in a label 40 high fit: a line every 20, each on its ascent.
  EXPECT_EQ(CaptionBaselines(2, 40, font), (std::vector<double>{15.0, 35.0}));
  EXPECT_EQ(CaptionBaselines(1, 25, font), (std::vector<double>{15.0}));
  // In a label 25 high two lines do not: 12.5 each, the em box centred in
  // its share (the baseline 0.38 em below the share's middle).
  const std::vector<double> tight = CaptionBaselines(2, 25, font);
  ASSERT_EQ(tight.size(), 2u);
  EXPECT_DOUBLE_EQ(tight[0], 6.25 + 0.38 * 12);
  EXPECT_DOUBLE_EQ(tight[1], 12.5 + 6.25 + 0.38 * 12);
  EXPECT_TRUE(CaptionBaselines(0, 25, font).empty());
}

}  // namespace
}  // namespace quorvel::layout

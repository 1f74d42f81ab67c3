// The parts of the Win32 window that need no screen.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "layout/layout.h"
#include "win32/scaling.h"
#include "win32/text.h"

namespace quorvel::win32 {
namespace {

TEST(Text, Utf8AndUtf16RoundTrip) {
  const std::vector<std::string> cases = {
      "",
      "Text17 =   Q1",
      "请输入三角形的个数 N ",
      "１０００．５\xE3\x80\x80",           // full-width digits and point, the ideographic space
      "\xF0\xA0\x80\x80\xF0\x9D\x84\x9E",  // two characters beyond the 16-bit range
      std::string("a\0b", 3),              // a NUL inside the text survives
  };
  for (const std::string& text : cases) EXPECT_EQ(Utf8(Wide(text)), text) << text;
}

TEST(Text, WideGivesUtf16CodeUnits) {
  EXPECT_EQ(Wide("计 算"), std::wstring(L"\x8BA1 \x7B97"));
  EXPECT_EQ(Wide("\xF0\x9D\x84\x9E"), std::wstring(L"\xD834\xDD1E"));  // a surrogate pair
}

TEST(Text, BrokenSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(Wide("a\xFF"
                 "b"),
            std::wstring(L"a\xFFFD"
                         L"b"));
  EXPECT_EQ(Utf8(std::wstring(L"x\xD800y")), "x\xEF\xBF\xBDy");  // a lone surrogate
}

TEST(Scaling, AtOneHundredPercentEveryBoxIsTheQtWindows) {
  for (const layout::Control& c : layout::Controls()) {
    const PixelRect r = ControlRect(c, 96);
    EXPECT_EQ(r.x, layout::Px(c.left)) << c.name;
    EXPECT_EQ(r.y, layout::Px(c.top)) << c.name;
    EXPECT_EQ(r.width, layout::Px(c.left + c.width) - layout::Px(c.left)) << c.name;
    EXPECT_EQ(r.height, layout::Px(c.top + c.height) - layout::Px(c.top)) << c.name;
  }
  for (const layout::Line& line : layout::Lines()) {
    EXPECT_EQ(Scaled(line.x1, 96), layout::Px(line.x1)) << line.name;
    EXPECT_EQ(Scaled(line.y2, 96), layout::Px(line.y2)) << line.name;
  }
  EXPECT_EQ(Scaled(layout::kClientWidth, 96), 937);
  EXPECT_EQ(Scaled(layout::kClientHeight, 96), 665);
}

TEST(Scaling, OtherResolutionsScaleTheWholeLayout) {
  struct Case {
    int dpi, width, height;
  };
  // 125 %, 150 %, 175 %, 200 %: the window is the designed size at each.
  for (const Case& c : {Case{120, 1171, 831}, Case{144, 1406, 998}, Case{168, 1640, 1164}, Case{192, 1874, 1330}}) {
    EXPECT_EQ(Scaled(layout::kClientWidth, c.dpi), c.width) << c.dpi;
    EXPECT_EQ(Scaled(layout::kClientHeight, c.dpi), c.height) << c.dpi;
  }
  EXPECT_EQ(FromLogical(460, 144), 690);
  EXPECT_EQ(FromLogical(2, 192), 4);
}

TEST(Scaling, BoxesThatMeetInTheDesignMeetOnTheScreen) {
  // Edges are rounded, not widths: boxes that touch in twips touch in
  // pixels at every scale, with neither a gap nor an overlap.
  const layout::Control left{"Left", layout::Kind::Label, {}, 1000, 1000, 1000, 255, layout::FontCode::F2, {}};
  const layout::Control right{"Right", layout::Kind::Field, {}, 2000, 1000, 1000, 285, layout::FontCode::F2, {}};
  const layout::Control below{"Below", layout::Kind::Field, {}, 1000, 1255, 1000, 285, layout::FontCode::F2, {}};
  for (const int dpi : {96, 120, 144, 168, 192}) {
    const PixelRect a = ControlRect(left, dpi), b = ControlRect(right, dpi), c = ControlRect(below, dpi);
    EXPECT_EQ(a.x + a.width, b.x) << dpi;
    EXPECT_EQ(a.y + a.height, c.y) << dpi;
  }
  // And in the layout itself, boxes apart in twips never overlap on the screen.
  for (const layout::Control& a : layout::Controls()) {
    for (const layout::Control& b : layout::Controls()) {
      if (a.left + a.width > b.left) continue;
      for (const int dpi : {96, 120, 144, 168, 192}) {
        const PixelRect ra = ControlRect(a, dpi), rb = ControlRect(b, dpi);
        EXPECT_LE(ra.x + ra.width, rb.x) << a.name << " " << b.name << " at " << dpi;
      }
    }
  }
}

TEST(Scaling, FontsAndPensFollowTheResolution) {
  EXPECT_EQ(FontHeight(8.25, 96), -11);  // the fields' face: 11 pixels at 100 %
  EXPECT_EQ(FontHeight(15.75, 96), -21);
  EXPECT_EQ(FontHeight(10.5, 144), -21);
  EXPECT_EQ(FontHeight(8.25, 192), -22);
  EXPECT_EQ(PenWidth(2, 96), 2);
  EXPECT_EQ(PenWidth(3, 144), 5);
  EXPECT_EQ(PenWidth(2, 192), 4);
  EXPECT_EQ(PenWidth(1, 72), 1);  // never thinner than a pixel
}

}  // namespace
}  // namespace quorvel::win32

// The names of the window's controls and the sizing of the Network record.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "core/angles.h"
#include "core/network.h"
#include "core/ui.h"

namespace quorvel {
namespace {

TEST(ControlNames, FieldsAndLabelsAreNamedAsTheWindowNamesThem) {
  EXPECT_EQ(NameOf(Text1), "Text1");
  EXPECT_EQ(NameOf(Text17), "Text17");
  EXPECT_EQ(NameOf(Text25), "Text25");
  EXPECT_EQ(NameOf(Label1), "Label1");
  EXPECT_EQ(NameOf(Label27), "Label27");
  EXPECT_EQ(NameOf(Label96), "Label96");
  EXPECT_EQ(NumberOf(Text20), 20);
  EXPECT_EQ(NumberOf(Label35), 35);
  for (int n = 1; n <= kFieldCount; ++n) EXPECT_EQ(NameOf(static_cast<Field>(n)), "Text" + std::to_string(n));
  for (int n = 1; n <= kLabelCount; ++n) EXPECT_EQ(NameOf(static_cast<Label>(n)), "Label" + std::to_string(n));
}

// A field is not a label and neither is a number: SetText(27, ...) and
// SetText(Label27, ...) do not compile.
static_assert(!std::is_convertible_v<int, Field>);
static_assert(!std::is_convertible_v<Label, Field>);
static_assert(!std::is_convertible_v<Field, Label>);

// N is read through n() only; nothing outside SizeNetwork can set it.
static_assert(!std::is_assignable_v<decltype(std::declval<Network&>().n()), int>);

TEST(SizeNetwork, SizesEveryArrayForNTrianglesSetsFaAndClearsTheResults) {
  Network net;
  EXPECT_EQ(net.n(), 0);
  net.n1 = "4";
  net.xa1.Set("1000");
  net.w1 = 3, net.mb = 2, net.inv_p = 1, net.m = 7;
  net.shown.w1 = "3 秒";
  net.listed.push_back({"Q", 1, 2, "1.000", "2.000"});
  SizeNetwork(net, 4);
  EXPECT_EQ(net.n(), 4);
  EXPECT_EQ(net.fa, kFa);
  EXPECT_EQ(net.na1.size(), 6u);
  for (const auto* v : {&net.a1, &net.b1, &net.c1, &net.wt, &net.ra, &net.rb}) EXPECT_EQ(v->size(), 5u);
  for (const auto* v : {&net.ta, &net.tb, &net.tc}) EXPECT_EQ(v->size(), 5u);
  EXPECT_EQ(net.vc.size(), 13u);
  for (const auto& row : net.e1) EXPECT_EQ(row.size(), 13u);
  EXPECT_EQ(net.shown.w.size(), 5u);
  EXPECT_EQ(net.w1, 0);
  EXPECT_EQ(net.mb, 0);
  EXPECT_EQ(net.inv_p, 0);
  EXPECT_EQ(net.m, 0);
  EXPECT_EQ(net.shown.w1, "");
  EXPECT_TRUE(net.listed.empty());
  // The starting data and N's text are left as they are.
  EXPECT_EQ(net.n1, "4");
  EXPECT_EQ(net.xa1.text(), "1000");

  SizeNetwork(net, 3);
  EXPECT_EQ(net.n(), 3);
  EXPECT_EQ(net.a1.size(), 4u);
  EXPECT_EQ(net.e1[3].size(), 10u);
}

}  // namespace
}  // namespace quorvel

// The entry layer on its own: the confirmed entry, the starting data and the
// starting case, the point names and one triangle's angles. (The order of the
// dialogs of a whole computation is the compute command's: tests/compute.)
#include <gtest/gtest.h>

#include <algorithm>

#include "core/angles.h"
#include "core/fault.h"
#include "core/numbers.h"
#include "entry/entry.h"
#include "entry/texts.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::Entry;
using testing::Op;
using testing::ScriptedUi;

// The confirmation: zero (as a number) re-enters, anything else accepts.
TEST(ConfirmedEntry, ZeroReentersAndEverythingElseAccepts) {
  for (const char* zero : {"0", "00", "0.0", "-0", " 0 ", "０"}) {
    ScriptedUi ui({"3245.6", zero, "12.5", ""});
    Network net;
    TypedValue slot;
    ConfirmedEntry(ui, net, slot, Text1, kCoordinatePattern, texts::Xa, "", "Xa");
    EXPECT_EQ(slot.text(), "12.5") << zero;
    EXPECT_EQ(ui.Prompts(), (std::vector<std::string>{std::string(texts::Xa.prompt), std::string(texts::Xa.confirm),
                                                      "输入起始点 A 正确的纵座标 Xa :",
                                                      std::string(texts::Xa.confirm_again)}));
    EXPECT_EQ(ui.Writes(Text1), (std::vector<std::string>{" 3245.600", "", " 12.500", " 12.500"}));
  }
  for (const char* yes : {"", "1", "5", "-1", "0.001"}) {
    ScriptedUi ui({"1234.56789", yes});
    Network net;
    TypedValue slot;
    ConfirmedEntry(ui, net, slot, Text1, kCoordinatePattern, texts::Xa, "", "Xa");
    EXPECT_EQ(slot.text(), "1234.56789") << yes;  // every typed digit is kept
    EXPECT_EQ(ui.Writes(Text1), (std::vector<std::string>{" 1234.568", " 1234.568"}));
  }
}

TEST(ConfirmedEntry, ThreeRejectionsKeepTheLastValueAndQaBlanksWithABlank) {
  ScriptedUi ui({"1", "0", "2", "0", "3", "0", "4", "7"});
  Network net;
  TypedValue slot;
  ConfirmedEntry(ui, net, slot, Text4, kAnglePattern, texts::Qa, " ", "Qa");
  EXPECT_EQ(slot.text(), "4");
  const auto p = ui.Prompts();
  ASSERT_EQ(p.size(), 8u);
  for (std::size_t k = 2; k < 8; k += 2) {
    EXPECT_EQ(p[k], "输入起始点 A 正确的定向角 Ta :");
    EXPECT_EQ(p[k + 1], "这次输入的起始点 A 的定向角 qa 是否正确  ?  输入正确按输入键或OK键( 即为:键或OK键 ); 输入错按零( 即为:0 )");
  }
  EXPECT_EQ(ui.Writes(Text4), (std::vector<std::string>{" 1.00000", " ", " 2.00000", " ", " 3.00000", " ",
                                                        " 4.00000", " 4.00000"}));
  EXPECT_EQ(net.confirmation, "7");
}

// A confirmation that is no number stops the entry, naming the value.
TEST(ConfirmedEntry, AConfirmationThatIsNoNumberIsAFault) {
  ScriptedUi ui({"1000", "abc"});
  Network net;
  TypedValue slot;
  try {
    ConfirmedEntry(ui, net, slot, Text1, kCoordinatePattern, texts::Xa, "", "起始点 A 的纵座标 Xa");
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_NE(std::string(fault.what()).find("“abc”"), std::string::npos) << fault.what();
    EXPECT_NE(std::string(fault.what()).find("Xa"), std::string::npos) << fault.what();
  }
  EXPECT_EQ(slot.text(), "1000");
  EXPECT_EQ(ui.Writes(Text1), (std::vector<std::string>{" 1000.000"}));
}

// The replies of the starting data alone: the six coordinates, and Ta, Qa
// and S1 in the azimuth case.
std::vector<std::string> StartingReplies(Entry e) {
  e.names.clear();
  e.triangles.clear();
  e.pacing.clear();
  auto replies = testing::Replies(e);
  replies.erase(replies.begin());  // N
  return replies;
}

TEST(StartingData, EachCaseWritesItsExplanationAndAsksTaQaS1OnlyFromAAlone) {
  struct Case {
    StartingCase starting;
    const char* explanation;  // Text25; "" where none is written
    const char *text3, *text4, *text21;
  };
  const Case cases[] = {
      {StartingCase::OuterSide, "由 A--B 的外侧边为起算起始边", "没有外方位角", "没有定向角", "由A-B边起算"},
      {StartingCase::CentralSide, "由 A--C 二点的中心边为起始边起算", "没有外方位角", "没有定向角", "由A-C边起算"},
      {StartingCase::Azimuth, "由 A 点为起始点，A 点的外方位角和定向角 Qa 起算", " 45.30150", " 30.00000",
       " 250.5000"},
      {StartingCase::None, "", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.starting));
    const Entry e = testing::WorkedExample(c.starting);
    ScriptedUi ui(StartingReplies(e));
    Network net;
    SizeNetwork(net, 5);
    EnterStartingData(ui, net);
    EXPECT_EQ(ui.Unused(), 0u);
    EXPECT_EQ(net.shown.case_text, c.explanation);
    EXPECT_EQ(ui.Writes(Text25), c.explanation[0] == '\0' ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.explanation});
    if (c.text3 == nullptr) {
      for (Field f : {Text3, Text4, Text21}) EXPECT_EQ(ui.fields.count(f), 0u) << NameOf(f);
    } else {
      EXPECT_EQ(ui.fields[Text3], c.text3);
      EXPECT_EQ(ui.fields[Text4], c.text4);
      EXPECT_EQ(ui.fields[Text21], c.text21);
    }
    const auto prompts = ui.Prompts();
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), texts::Ta.prompt),
              c.starting == StartingCase::Azimuth ? 1 : 0);
    EXPECT_EQ(net.xa1.text(), "1000");
    EXPECT_EQ(net.yb1.text(), e.yb.typed());
    EXPECT_EQ(net.xc1.text(), e.xc.typed());
    EXPECT_EQ(BIsNew(net), c.starting == StartingCase::CentralSide || c.starting == StartingCase::Azimuth);
    EXPECT_EQ(CIsNew(net), c.starting != StartingCase::CentralSide);
  }
}

TEST(StartingData, ANewPointIsSaidSoInItsFields) {
  ScriptedUi ui(StartingReplies(testing::WorkedExample(StartingCase::Azimuth)));
  Network net;
  EnterStartingData(ui, net);
  EXPECT_EQ(ui.Writes(Text16), (std::vector<std::string>{" 0.000", " 0.000", "B点为待定点"}));
  EXPECT_EQ(ui.Writes(Text22), (std::vector<std::string>{" 0.000", " 0.000", "B点为待定点"}));
  EXPECT_EQ(ui.Writes(Text23), (std::vector<std::string>{" 0.000", " 0.000", "C点为待定点"}));
  EXPECT_EQ(ui.Writes(Text24), (std::vector<std::string>{" 0.000", " 0.000", "C点为待定点"}));
  EXPECT_EQ(net.ta1.text(), "45.3015");
  EXPECT_EQ(net.qa1.text(), "30");
  EXPECT_EQ(net.sa1.text(), "250.5");
}

TEST(StartingData, ACoordinateOfBThatIsNoNumberIsAFaultRightAfterYb) {
  Entry e = testing::WorkedExample();
  e.xb = "abc";
  ScriptedUi ui(StartingReplies(e));
  Network net;
  EXPECT_THROW(EnterStartingData(ui, net), Fault);
  EXPECT_EQ(ui.Prompts().back(), texts::Yb.confirm);
  EXPECT_THROW(BIsNew(net), Fault);
  EXPECT_THROW(BIsKnown(net), Fault);
}

TEST(Names, NPlusOneWhenBAndCAreBothNewElseN) {
  for (StartingCase starting : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    SCOPED_TRACE(static_cast<int>(starting));
    const Entry e = testing::WorkedExample(starting);
    ScriptedUi ui(StartingReplies(e));
    Network net;
    SizeNetwork(net, 5);
    EnterStartingData(ui, net);
    ui.Add(e.names);
    EnterNames(ui, net);
    EXPECT_EQ(ui.Unused(), 0u);
    const auto prompts = ui.Prompts();
    const int expected = starting == StartingCase::Azimuth ? 6 : 5;
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), texts::NamePrompt), expected);
    for (int j = 1; j <= expected; ++j) EXPECT_EQ(net.na1[static_cast<std::size_t>(j)], "P" + std::to_string(j));
  }
}

TEST(Triangle, AnglesAreTaggedEchoedConfirmedAndConvertedButNotYetAdjusted) {
  ScriptedUi ui({"57.4146", "", "47.1815", "0", "47.1816", "", "75.0001", ""});
  Network net;
  SizeNetwork(net, 3);
  EnterTriangle(ui, net, 2);
  EXPECT_EQ(ui.Unused(), 0u);
  EXPECT_EQ(ui.log.front(), Op::Dialog(texts::AngleA.prompt));
  EXPECT_EQ(ui.log[1], (Op{Label9, "A2"}));
  EXPECT_EQ(ui.log[2], (Op{Text5, " 2"}));
  EXPECT_EQ(ui.log[3], (Op{Text6, " 57.41460"}));
  EXPECT_EQ(ui.Writes(Text7), (std::vector<std::string>{" 47.18150", "", " 47.18160", " 47.18160"}));
  EXPECT_EQ(ui.labels[Label10], "B2");
  EXPECT_EQ(ui.labels[Label11], "C2");
  EXPECT_EQ(ui.fields[Text8], " 75.00010");
  EXPECT_EQ(net.ta[2].text(), "57.4146");
  EXPECT_EQ(net.tb[2].text(), "47.1816");
  EXPECT_EQ(net.tc[2].text(), "75.0001");
  EXPECT_EQ(net.a1[2], DmsToDeg(57.4146));
  EXPECT_EQ(net.b1[2], DmsToDeg(47.1816));
  EXPECT_EQ(net.c1[2], DmsToDeg(75.0001));
  EXPECT_EQ(net.a1[1], 0);
  // The misclosure step is the compute command's, after the entry.
  EXPECT_EQ(ui.fields.count(Text20), 0u);
  EXPECT_EQ(ui.labels.count(Label27), 0u);
  EXPECT_EQ(net.wt[2], 0);
}

TEST(Triangle, AnUnreadableAngleIsEchoedAsTypedAndAFaultOnceAllThreeAreIn) {
  ScriptedUi ui({"60", "", "6O.5", "", "60", ""});
  Network net;
  SizeNetwork(net, 3);
  try {
    EnterTriangle(ui, net, 1);
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), "计算中止：三角形 1 的前进角 B 的输入“6O.5”不能读作数值。");
  }
  EXPECT_EQ(ui.Unused(), 0u);  // the interval angle was asked and confirmed first
  EXPECT_EQ(ui.fields[Text7], " 6O.5");
  EXPECT_EQ(ui.fields[Text8], " 60.00000");
}

}  // namespace
}  // namespace quorvel

// The one table of what each prompt asks, read over real computations: in
// each starting case, with values rejected and typed again, every named
// value's name finds the reply the computation kept, no prompt is named that
// asks no value, and the descriptions are those the replies table shows.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "core/names.h"
#include "entry/prompts.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/scripted_ui.h"

namespace quorvel {
namespace {

using testing::Entry;
using testing::Value;

// What the computation kept for each name, by the values typed.
std::map<std::string, std::string> Kept(const Entry& e) {
  std::map<std::string, std::string> kept{{"N", e.n},
                                          {"Xa", e.xa.typed()},
                                          {"Ya", e.ya.typed()},
                                          {"Xb", e.xb.typed()},
                                          {"Yb", e.yb.typed()},
                                          {"Xc", e.xc.typed()},
                                          {"Yc", e.yc.typed()}};
  if (testing::AzimuthCase(e)) {
    kept["Ta"] = e.ta.typed();
    kept["Qa"] = e.qa.typed();
    kept["S1"] = e.s1.typed();
  }
  for (std::size_t k = 0; k < e.names.size(); ++k) kept["D" + std::to_string(k + 1)] = e.names[k];
  for (std::size_t i = 0; i < e.triangles.size(); ++i) {
    const std::string t = std::to_string(i + 1);
    kept["A" + t] = e.triangles[i].a.typed();
    kept["B" + t] = e.triangles[i].b.typed();
    kept["C" + t] = e.triangles[i].c.typed();
  }
  return kept;
}

TEST(PromptTable, NamesEveryValueOfARecordedComputationInEachStartingCase) {
  for (const StartingCase starting : {StartingCase::OuterSide, StartingCase::CentralSide, StartingCase::Azimuth}) {
    SCOPED_TRACE(static_cast<int>(starting));
    Entry e = testing::WorkedExample(starting);
    // A starting value and an angle rejected once and typed again: the name
    // belongs to the value finally kept, asked by the re-entry prompt.
    e.xa = Value::Exactly({"999", "0", e.xa.typed(), ""});
    e.triangles[2].a = Value::Exactly({"1.0000", "0", e.triangles[2].a.typed(), ""});
    const std::vector<std::string> replies = testing::Replies(e);
    testing::ScriptedUi ui(replies);
    Network net;
    ASSERT_TRUE(ComputeNetwork(ui, net).complete);
    const std::vector<std::string> prompts = ui.Prompts();
    ASSERT_EQ(prompts.size(), replies.size());

    prompts::Counter counter;
    std::map<std::string, std::string> named;
    std::map<std::string, std::string> described;
    std::size_t confirmations = 0, asked = 0;
    for (std::size_t k = 0; k < prompts.size(); ++k) {
      const std::optional<prompts::Asked> read = counter.Read(prompts[k]);
      if (!read) continue;
      if (read->dialog == prompts::Dialog::Confirm || read->dialog == prompts::Dialog::ConfirmAgain) {
        ++confirmations;
        continue;
      }
      ++asked;
      named[read->name] = replies[k];
      described[read->name] = read->description;
    }
    EXPECT_EQ(named, Kept(e));
    // Every value but N and the names is confirmed, the two typed again twice.
    EXPECT_EQ(confirmations, named.size() - 1 - e.names.size() + 2);
    EXPECT_EQ(asked, named.size() + 2);
    EXPECT_EQ(described["N"], "三角形的个数 N");
    EXPECT_EQ(described["Xa"], names::Xa);
    EXPECT_EQ(described["D3"], "第 3 个点名");
    EXPECT_EQ(described["B3"], "三角形 3 前进角 B");
    EXPECT_EQ(described["C5"], "三角形 5 间隔角 C");
  }
}

// A counted value's name taken apart as the table names them; N, the
// starting data and anything not written as the table writes it are not.
TEST(PromptTable, ACountedNameTakenApart) {
  struct Case {
    const char* name;
    char letter;
    std::size_t number;  // 0: not a counted name
  };
  const Case cases[] = {{"D3", 'D', 3}, {"B7", 'B', 7}, {"A1", 'A', 1}, {"C100000", 'C', 100000}, {"N", 0, 0},
                        {"Xa", 0, 0},   {"S1", 0, 0},   {"D0", 0, 0},   {"D", 0, 0},           {"B7x", 0, 0},
                        {"E3", 0, 0},   {"d3", 0, 0},   {"B-7", 0, 0}};
  for (const Case& c : cases) {
    const std::optional<prompts::Counted> counted = prompts::CountedOf(c.name);
    if (c.number == 0) {
      EXPECT_FALSE(counted) << c.name;
      continue;
    }
    ASSERT_TRUE(counted) << c.name;
    EXPECT_EQ(counted->letter, c.letter) << c.name;
    EXPECT_EQ(counted->number, c.number) << c.name;
  }
}

TEST(PromptTable, NStartsTheCountAfreshAndOtherPromptsAreNotNamed) {
  prompts::Counter counter;
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(counter.Read(texts::NPrompt)->name, "N");
    EXPECT_EQ(counter.Read(texts::NamePrompt)->name, "D1");
    EXPECT_EQ(counter.Read(texts::NamePrompt)->name, "D2");
    EXPECT_EQ(counter.Read(texts::AngleB.prompt)->name, "B0");  // before any A: no triangle yet
    EXPECT_EQ(counter.Read(texts::AngleA.prompt)->name, "A1");
    EXPECT_EQ(counter.Read(texts::AngleA.reenter)->name, "A1");  // asked again: the same triangle
    EXPECT_EQ(counter.Read(texts::AngleA.confirm)->dialog, prompts::Dialog::Confirm);
    EXPECT_EQ(counter.Read(texts::AngleC.prompt)->name, "C1");
    EXPECT_EQ(counter.Read(texts::AngleA.prompt)->name, "A2");
  }
  EXPECT_FALSE(counter.Read("请输入别的"));
  EXPECT_FALSE(counter.Read(""));
}

}  // namespace
}  // namespace quorvel

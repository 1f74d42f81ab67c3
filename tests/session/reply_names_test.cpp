// The replies' short names: derived from the prompts alone, checked against
// what each computation itself kept (N, the starting data, the names, the
// angles as typed), for every golden transcript (every starting case,
// re-entries after a confirmation of 0, faults part way); hand-edited files
// with comments; editing by name.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "record/journal.h"
#include "record/replay.h"
#include "entry/texts.h"
#include "session/reply_names.h"
#include "support/golden.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/scripted_ui.h"

namespace quorvel::session_test {
namespace {

using testing::ScriptedUi;

struct Computation {
  std::vector<RecordedReply> replies;
  Results results;
};

// The computations of a terminal's input: commands, then the replies.
std::vector<Computation> RunInput(const std::vector<std::string>& input) {
  std::vector<Computation> out;
  std::size_t pos = 0;
  Network net;
  while (pos < input.size()) {
    const std::string command = input[pos++];
    if (command == "2") break;
    if (command != "1") continue;
    ScriptedUi typing([&](std::string_view, std::string_view) { return pos < input.size() ? input[pos++] : std::string(); });
    RecordingUi recording(typing, nullptr);
    Results results = ComputeNetwork(recording, net);
    out.push_back({recording.Replies(), std::move(results)});
  }
  return out;
}

// The names a computation's own record gives its kept values.
std::map<std::string, std::string> KeptValues(const Results& r) {
  std::map<std::string, std::string> kept;
  kept["N"] = r.n_text;
  if (r.reached == Stage::TriangleCount) return kept;
  const std::pair<const char*, const TypedValue*> data[] = {{"Xa", &r.xa}, {"Ya", &r.ya}, {"Xb", &r.xb}, {"Yb", &r.yb},
                                                           {"Xc", &r.xc}, {"Yc", &r.yc}, {"Ta", &r.ta}, {"Qa", &r.qa},
                                                           {"S1", &r.s1}};
  for (const auto& [name, value] : data) {
    if (!value->text().empty()) kept[name] = value->text();
  }
  for (std::size_t k = 0; k < r.names.size(); ++k) kept["D" + std::to_string(k + 1)] = r.names[k];
  for (std::size_t i = 0; i < r.triangles.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    kept["A" + n] = r.triangles[i].a_typed.text();
    kept["B" + n] = r.triangles[i].b_typed.text();
    kept["C" + n] = r.triangles[i].c_typed.text();
  }
  return kept;
}

TEST(ReplyNames, EveryGoldenComputationNamesTheValuesItKept) {
  int computations = 0, complete = 0;
  for (const std::string& name : testing::GoldenNames()) {
    SCOPED_TRACE(name);
    for (const Computation& c : RunInput(testing::GoldenLines(name))) {
      ++computations;
      const std::vector<NamedReply> named = NameReplies(c.replies);
      std::map<std::string, std::string> by_name;
      for (const NamedReply& reply : named) {
        EXPECT_TRUE(by_name.emplace(reply.name, reply.value).second) << "named twice: " << reply.name;
        ASSERT_LT(reply.index, c.replies.size());
        EXPECT_EQ(c.replies[reply.index].reply, reply.value);
      }
      const std::map<std::string, std::string> kept = KeptValues(c.results);
      if (c.results.complete) {
        ++complete;
        EXPECT_EQ(by_name, kept);
      } else {
        // Stopped part way: every value the record kept has its name; the
        // reply the fault came with may be named beyond them.
        for (const auto& [key, value] : kept) {
          if (value.empty() && by_name.count(key) == 0) continue;  // never asked
          EXPECT_EQ(by_name[key], value) << key;
        }
      }
    }
  }
  EXPECT_GE(computations, 35);
  EXPECT_GE(complete, 20);
}

TEST(ReplyNames, TheOrderAndTheWordsOfAComputation) {
  const std::vector<std::string> replies = testing::Replies(testing::WorkedExample(StartingCase::Azimuth));
  ScriptedUi ui(replies);
  RecordingUi recording(ui, nullptr);
  Network net;
  ASSERT_TRUE(ComputeNetwork(recording, net).complete);
  std::vector<std::string> names, words;
  for (const NamedReply& r : NameReplies(recording.Replies())) {
    names.push_back(r.name);
    words.push_back(r.description);
  }
  const std::vector<std::string> head{"N", "Xa", "Ya", "Xb", "Yb", "Xc", "Yc", "Ta", "Qa", "S1", "D1"};
  ASSERT_GT(names.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(head.size())), head);
  const std::vector<std::string> tail{"A5", "B5", "C5"};
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), tail);
  EXPECT_EQ(words[0], "三角形的个数 N");
  EXPECT_EQ(words[1], "起始点 A 的纵座标 Xa");
  EXPECT_EQ(words.back(), "三角形 5 间隔角 C");
  EXPECT_EQ(words[names.size() - 2], "三角形 5 前进角 B");
  EXPECT_EQ(words[10], "第 1 个点名");
}

// A file as a person edits it: comments and blank lines, a computation that
// broke off, then the one that counts; a prompt the program never asks.
TEST(ReplyNames, AHandEditedFileWithCommentsAndTwoComputations) {
  const std::string text =
      "quorvel-replies 1\n"
      "# first try: N mistyped\n"
      "? 请输入三角形的个数 N \n= 1o\n\n"
      "# then the real one\n"
      "? 请输入三角形的个数 N \n= 3\n"
      "? 请输入起始点 A 的纵座标 Xa :\n= 100\n"
      "? 输入的起始点 A 的纵座标 Xa 是否正确?  输入正确按输入键或OK键( 即为:Enter键或OK键 ); 输入错按零( 即为:0 )\n= 0\n"
      "? 输入起始点 A 正确的纵座标 Xa :\n= 1000\n"
      "? 这次输入的起始点 A 的纵座标 Xa 是否正确?  输入正确按输入键或OK键( 即为:Enter键或OK键 );  输入错按零( 即为:0 )\n=\n"
      "? 一个不认识的问题\n= 7\n"
      "? 请输入求距角 A :\n= 50.1\n"
      "? 请输入前进角 B :\n= 60.2\n"
      "? 输入正确的求距角 B : \n= 60.3\n"
      "? 请输入求距角 A :\n= 51\n";
  const RepliesOrError read = ParseReplies(text, "edited.replies");
  ASSERT_TRUE(read.ok()) << read.error;
  const std::vector<NamedReply> named = NameReplies(read.replies);
  std::vector<std::string> got;
  for (const NamedReply& r : named) got.push_back(r.name + "=" + r.value);
  EXPECT_EQ(got, (std::vector<std::string>{"N=3", "Xa=1000", "A1=50.1", "B1=60.3", "A2=51"}));
  EXPECT_TRUE(HasNamedReplies(read.replies));
  EXPECT_FALSE(HasNamedReplies({{"一个不认识的问题", "7"}, {std::string(texts::AngleA.confirm), ""}}));
  EXPECT_FALSE(HasNamedReplies({}));
  EXPECT_EQ(named[1].index, 4u);  // the re-entered value, not the first one
}

TEST(ReplyNames, EditingByNameChangesThatReplyAndNothingElse) {
  const std::vector<std::string> typed = testing::Replies(testing::WorkedExample());
  ScriptedUi ui(typed);
  RecordingUi recording(ui, nullptr);
  Network net;
  ComputeNetwork(recording, net);
  const std::vector<RecordedReply> replies = recording.Replies();

  const EditedReplies edited = EditReplies(replies, {{"B3", "48.0830"}, {"D2", "新点"}});
  EXPECT_EQ(edited.unknown, "");
  ASSERT_EQ(edited.replies.size(), replies.size());
  std::size_t changed = 0;
  for (std::size_t k = 0; k < replies.size(); ++k) changed += edited.replies[k] != replies[k];
  EXPECT_EQ(changed, 2u);
  EXPECT_EQ(FindReply(edited.replies, "B3")->value, "48.0830");
  EXPECT_EQ(FindReply(edited.replies, "D2")->value, "新点");

  // Names the replies do not have are noted and change nothing.
  for (const char* name : {"B6", "Q1", "", "b3"}) {
    const EditedReplies refused = EditReplies(replies, {{name, "1"}});
    EXPECT_EQ(refused.unknown, name);
    EXPECT_EQ(refused.replies, replies);
  }
  EXPECT_FALSE(FindReply(replies, "Ta"));  // the outer side case asks no Ta
}


// The search box of every window's replies table finds a row by this one rule.
TEST(ReplyNames, TheTableSearchFindsANameTypedAsASurveyorTypesIt) {
  const std::vector<NamedReply> rows = {{"N", "", "5", 0},   {"Xa", "", "1", 1},  {"S1", "", "2", 2},
                                        {"B7", "", "3", 3},  {"A12", "", "4", 4}, {"C10", "", "5", 5}};
  const struct {
    const char* typed;
    std::optional<std::size_t> row;
  } cases[] = {
      {"B7", 3},           {"b7", 3},         {" B7 ", 3},         {"\tB7\r\n", 3},
      {"\u3000B7\u3000", 3},  // full-width blanks around it
      {"\uFF22\uFF17", 3},  // Ｂ７, typed with a Chinese input method's full-width forms
      {"\uFF42\uFF17", 3},  // ｂ７
      {"B07", 3},          {"b007", 3},       {"XA", 1},           {"ｘａ", 1},  {"n", 0},
      {"s01", 2},          {"A12", 4},        {"a012", 4},         {"C10", 5},
      {"C1", std::nullopt},   // C10 is not found by its beginning
      {"B 7", std::nullopt},  // a blank inside is not ignored
      {"B70", std::nullopt},  {"B", std::nullopt},  {"", std::nullopt},  {"\u3000 ", std::nullopt},
      {"7", std::nullopt},    {"Ｂ", std::nullopt}, {"三角形 7", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindRow(rows, c.typed), c.row) << c.typed;
  EXPECT_EQ(FindRow({}, "B7"), std::nullopt);
}

TEST(ReplyNames, TheTableComputesWithTheRowsWhoseValueChanged) {
  const std::vector<NamedReply> rows = {{"N", "", "5", 0}, {"A1", "", "45.3015", 3}, {"B1", "", "60", 5}};
  // Typed into and changed; typed into and left as it was; typed twice (the
  // last value counts); beyond the table.
  const std::vector<ReplyEdit> edits =
      EditsOf(rows, {{2, "60.0001"}, {1, "45.3015"}, {0, "6"}, {0, "5"}, {2, "60.0002"}, {9, "1"}});
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].name, "B1");
  EXPECT_EQ(edits[0].value, "60.0002");
  EXPECT_TRUE(EditsOf(rows, {}).empty());
  // A reply emptied is an edit too: the empty reply is a reply.
  const std::vector<ReplyEdit> emptied = EditsOf(rows, {{1, ""}});
  ASSERT_EQ(emptied.size(), 1u);
  EXPECT_EQ(emptied[0].value, "");
}

}  // namespace
}  // namespace quorvel::session_test

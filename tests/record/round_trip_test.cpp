// Round trip: whole computations (the worked example, hexagons, generated
// networks in the three starting cases, faulty ones, a session of several)
// and random replies from the reply fuzzer's alphabet are written as they are
// typed, read back byte for byte, and replay the same computation.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "record/journal.h"
#include "record/replay.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

namespace quorvel::record_test {
namespace {

using testing::Op;
using testing::ReadBytes;
using testing::ScriptedUi;
using testing::TempFolder;

// One computation as the terminal front end ran it from a golden input.
struct Computation {
  std::vector<Op> log;                 // what the surveyor saw
  std::vector<RecordedReply> replies;  // kept by the recording decorator
  std::filesystem::path file;          // its journal
  std::vector<std::string> typed;      // the input lines its dialogs read
};

// Runs a golden input the way the terminal does (commands, then replies,
// the empty reply at end of input), each computation recorded to a journal
// of its own in `folder`, as the window keeps them.
std::vector<Computation> RunRecorded(const std::vector<std::string>& input, const std::filesystem::path& folder) {
  std::vector<Computation> out;
  std::size_t pos = 0;
  Network net;  // one program run: one Network for all its computations
  while (pos < input.size()) {
    const std::string command = input[pos++];
    if (command == "2") break;
    if (command != "1") continue;
    Computation c;
    c.file = folder / ("computation-" + std::to_string(out.size() + 1) + ".replies");
    std::vector<std::string> failures;
    JournalOrError opened =
        Journal::Create(c.file, {.sync = false, .on_failure = [&](const std::string& m) { failures.push_back(m); }});
    EXPECT_TRUE(opened.journal) << opened.error;
    ScriptedUi inner([&](std::string_view, std::string_view) {
      c.typed.push_back(pos < input.size() ? input[pos++] : std::string());
      return c.typed.back();
    });
    RecordingUi recording(inner, &*opened.journal);
    ComputeNetwork(recording, net);
    EXPECT_TRUE(failures.empty()) << failures.front();
    c.log = inner.log;
    c.replies = recording.Replies();
    out.push_back(std::move(c));
  }
  return out;
}

TEST(RoundTrip, GoldenComputationsAreKeptByteForByteAndReplayTheSame) {
  const std::vector<std::string> cases = testing::GoldenNames();
  ASSERT_GE(cases.size(), 30u);
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    const std::vector<std::string> input = testing::GoldenLines(name);
    TempFolder folder;
    const std::vector<Computation> computations = RunRecorded(input, folder.path());
    ASSERT_FALSE(computations.empty());

    for (const Computation& c : computations) {
      // The recorder saw each dialog's prompt and reply as the inner Ui did.
      std::vector<std::string> prompts;
      for (const Op& op : c.log)
        if (op.kind == '?') prompts.push_back(op.text);
      ASSERT_EQ(prompts.size(), c.replies.size());
      ASSERT_EQ(c.typed.size(), c.replies.size());
      for (std::size_t k = 0; k < prompts.size(); ++k) {
        EXPECT_EQ(c.replies[k].prompt, prompts[k]);
        EXPECT_EQ(c.replies[k].reply, c.typed[k]);
      }

      const RepliesOrError read = ReadRepliesFile(c.file);
      ASSERT_TRUE(read.ok()) << read.error;
      EXPECT_EQ(read.replies, c.replies);
      EXPECT_EQ(ReadBytes(c.file), FormatReplies(c.replies));

      // Answering from the file alone gives the same computation, fault and all.
      ReplyQueue queue(read.replies);
      ScriptedUi replayed([&](std::string_view prompt, std::string_view) { return queue.Offer(prompt).value_or(""); });
      Network fresh;
      ComputeNetwork(replayed, fresh);
      EXPECT_EQ(replayed.log, c.log);
      EXPECT_EQ(queue.Offered(), read.replies.size());

      // F5: every dialog shows its recorded reply; Enter on each gives the
      // same computation again.
      ScriptedUi window([](std::string_view, std::string_view suggested) { return std::string(suggested); });
      SuggestingUi suggesting(window, ReplyQueue(read.replies));
      Network fresh2;
      ComputeNetwork(suggesting, fresh2);
      ASSERT_EQ(window.log.size(), c.log.size());
      for (std::size_t k = 0, d = 0; k < c.log.size(); ++k) {
        Op expected = c.log[k];
        if (expected.kind == '?') expected.suggested = read.replies[d++].reply;
        EXPECT_EQ(window.log[k], expected);
      }
    }
  }
}

// The reply fuzzer's dictionary: name="value" lines with \xNN escapes.
std::vector<std::string> FuzzAlphabet() {
  std::vector<std::string> tokens;
  const std::string dict = ReadBytes(QUORVEL_FUZZ_DICT);
  std::size_t pos = 0;
  while (pos < dict.size()) {
    std::size_t end = dict.find('\n', pos);
    if (end == std::string::npos) end = dict.size();
    const std::string line = dict.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t open = line.find('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || line.back() != '"') continue;
    std::string token;
    for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
      if (line[i] == '\\' && line[i + 1] == 'x' && i + 3 < line.size()) {
        token += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else if (line[i] == '\\' && i + 2 < line.size()) {
        token += line[++i];
      } else {
        token += line[i];
      }
    }
    tokens.push_back(token);
  }
  return tokens;
}

TEST(RoundTrip, RandomRepliesFromTheFuzzersAlphabetSurvive) {
  // A newline ends a reply before it gets anywhere near the file; the CR
  // stays, so that a text ending in one (which the format cannot hold) comes
  // up now and then.
  std::vector<std::string> alphabet;
  for (const std::string& token : FuzzAlphabet())
    if (token.find('\n') == std::string::npos) alphabet.push_back(token);
  ASSERT_GE(alphabet.size(), 20u);
  // The format's own marks and blanks are in a reply's alphabet too.
  for (const char* extra : {"#", "?", "=", "? ", "= ", " ", "\t", "quorvel-replies 1", "中"}) alphabet.emplace_back(extra);

  std::mt19937 random(20261212);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 6);
  std::uniform_int_distribution<int> count(0, 40);
  const auto text = [&] {
    std::string t;
    for (int k = length(random); k > 0; --k) t += alphabet[pick(random)];
    return t;
  };

  TempFolder folder;
  int kept_sequences = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<RecordedReply> replies;
    for (int k = count(random); k > 0; --k) replies.push_back({text(), text()});
    const std::size_t keepable = KeepableCount(replies);
    const std::vector<RecordedReply> expected(replies.begin(), replies.begin() + keepable);
    kept_sequences += keepable == replies.size();

    const RepliesOrError parsed = ParseReplies(FormatReplies(replies), "r");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.replies, expected);

    // Through the journal: the same replies, and a report exactly when one
    // could not be kept.
    const auto file = folder / ("round-" + std::to_string(round) + ".replies");
    int reports = 0;
    JournalOrError opened = Journal::Create(file, {.sync = false, .on_failure = [&](const std::string&) { ++reports; }});
    ASSERT_TRUE(opened.journal) << opened.error;
    for (const RecordedReply& r : replies) opened.journal->Append(r.prompt, r.reply);
    EXPECT_EQ(reports, keepable == replies.size() ? 0 : 1);
    const RepliesOrError read = ReadRepliesFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.replies, expected);
  }
  // Both kinds came up: sequences kept whole, and sequences cut at a CR.
  EXPECT_GT(kept_sequences, 0) << kept_sequences;
  EXPECT_LT(kept_sequences, 300) << kept_sequences;
}

}  // namespace
}  // namespace quorvel::record_test

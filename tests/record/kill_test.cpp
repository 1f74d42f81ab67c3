// The terminal front end recording with --record FILE is killed with SIGKILL
// right after its k-th reply: the file holds the first k replies, whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "record/replies_file.h"
#include "support/console_runner.h"
#include "support/files.h"
#include "support/golden.h"

namespace quorvel::record_test {
namespace {

TEST(KilledTerminal, TheFileHoldsTheFirstKRepliesWhole) {
  std::vector<std::string> replies = testing::GoldenLines("gen_outer_9");
  ASSERT_EQ(replies.front(), "1");
  replies.erase(replies.begin());  // the compute command
  // The computation has as many dialogs as its transcript shows.
  std::size_t dialogs = 0;
  for (const std::string& line : testing::GoldenLines("gen_outer_9", ".out")) dialogs += line.starts_with("? ");
  ASSERT_EQ(dialogs, 85u);

  for (const std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{17}, std::size_t{50}, dialogs}) {
    SCOPED_TRACE("killed after reply " + std::to_string(k));
    testing::TempFolder folder;
    const auto file = folder / "run.replies";
    testing::ConsoleSession console({"--record", file.string()});
    ASSERT_TRUE(console.Send("1\n"));
    // Answer dialog after dialog; the (k+1)-th dialog, or the waiting line
    // after the last, shows that the k-th reply was taken.
    std::vector<std::string> prompts;
    for (;;) {
      const std::optional<std::string> line = console.NextLine();
      ASSERT_TRUE(line) << "the terminal stopped writing after " << prompts.size() << " dialogs";
      if (line->starts_with("? ")) {
        prompts.push_back(line->substr(2));
        if (prompts.size() == k + 1) break;
        ASSERT_LE(prompts.size(), dialogs);
        ASSERT_TRUE(console.Send(replies[prompts.size() - 1] + "\n"));
      } else if (line->starts_with("> ") && !prompts.empty()) {
        break;
      }
    }
    ASSERT_EQ(prompts.size(), std::min(k + 1, dialogs));
    EXPECT_TRUE(console.Kill());

    const RepliesOrError read = ReadRepliesFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.replies.size(), k);
    for (std::size_t j = 0; j < k; ++j) {
      EXPECT_EQ(read.replies[j].prompt, prompts[j]) << "dialog " << j + 1;
      EXPECT_EQ(read.replies[j].reply, replies[j]) << "dialog " << j + 1;
    }
    // Nothing after the k-th pair: the file ends with its reply line.
    EXPECT_EQ(testing::ReadBytes(file), FormatReplies(read.replies));
  }
}

}  // namespace
}  // namespace quorvel::record_test

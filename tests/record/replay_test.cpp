// The replay rule and the two decorators: recorded replies are offered while
// the prompts match and never after the first difference; every operation
// reaches the inner Ui unchanged and in order; each reply is on disk before
// the next dialog opens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "record/journal.h"
#include "record/replay.h"
#include "support/files.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel::record_test {
namespace {

using testing::Op;
using testing::ScriptedUi;
using testing::TempFolder;

std::vector<std::string> WorkedExampleReplies() { return testing::Replies(testing::WorkedExample()); }

using Offers = std::vector<std::optional<std::string>>;

Offers Ask(ReplyQueue& queue, const std::vector<std::string>& prompts) {
  Offers offers;
  for (const std::string& p : prompts) offers.push_back(queue.Offer(p));
  return offers;
}

TEST(ReplyQueue, OffersWhileThePromptsMatchAndNeverAfterTheFirstDifference) {
  const std::vector<RecordedReply> recorded{{"N", "5"}, {"Xa", ""}, {"Ya", "1000"}, {"Xa", "7"}};
  const std::nullopt_t none = std::nullopt;
  struct Case {
    const char* what;
    std::vector<std::string> asked;
    Offers offered;
    std::size_t count;
  };
  const std::vector<Case> cases{
      {"the same prompts", {"N", "Xa", "Ya", "Xa"}, {"5", "", "1000", "7"}, 4},
      {"the empty reply is offered as empty", {"N", "Xa"}, {"5", ""}, 2},
      {"more dialogs than recorded", {"N", "Xa", "Ya", "Xa", "Xb", "N"}, {"5", "", "1000", "7", none, none}, 4},
      {"a prompt that differs, then the recorded one again",
       {"N", "Yb", "Xa", "Ya", "Xa"}, {"5", none, none, none, none}, 1},
      {"a skipped dialog: the next prompt matches a later record",
       {"N", "Ya", "Xa"}, {"5", none, none}, 1},
      {"the first prompt differs", {"M", "N", "Xa"}, {none, none, none}, 0},
      {"a prompt that differs only in a trailing blank", {"N ", "Xa"}, {none, none}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplyQueue queue(recorded);
    EXPECT_FALSE(queue.Exhausted());
    EXPECT_EQ(Ask(queue, c.asked), c.offered);
    EXPECT_EQ(queue.Offered(), c.count);
    EXPECT_TRUE(queue.Exhausted() || c.count < recorded.size());
  }

  ReplyQueue parted(recorded);
  parted.Offer("N");
  EXPECT_FALSE(parted.Exhausted());
  parted.Offer("Ya");
  EXPECT_TRUE(parted.Exhausted());

  ReplyQueue empty;
  EXPECT_TRUE(empty.Exhausted());
  EXPECT_EQ(empty.Offer("N"), std::nullopt);
}

TEST(Decorators, ForwardEveryOperationUnchangedAndInOrder) {
  const auto drive = [](Ui& ui) {
    ui.SetText(Text9, "中心多边形有5个三角形");
    const std::string a = ui.InputBox("N", "");
    ui.SetCaption(Label27, "W5");
    const std::string b = ui.InputBox("Xa", "caller");
    ui.SetText(Text17, "  Q1");
    ui.ReportError("计算中止");
    return std::vector<std::string>{a, b};
  };
  const std::vector<Op> expected{Op(Text9, "中心多边形有5个三角形"), Op::Dialog("N", ""),
                                 Op(Label27, "W5"),                  Op::Dialog("Xa", "caller"),
                                 Op(Text17, "  Q1"),                 Op::Error("计算中止")};

  ScriptedUi inner({"5", " 1 "});
  RecordingUi recording(inner, nullptr);
  EXPECT_EQ(drive(recording), (std::vector<std::string>{"5", " 1 "}));
  EXPECT_EQ(inner.log, expected);
  EXPECT_EQ(recording.Replies(), (std::vector<RecordedReply>{{"N", "5"}, {"Xa", " 1 "}}));

  // Suggesting: the offered reply replaces the caller's suggestion; after the
  // prompts part, the caller's suggestion is passed on.
  ScriptedUi suggested_inner({"6", "x"});
  SuggestingUi suggesting(suggested_inner, ReplyQueue({{"N", "5"}, {"Ya", "9"}}));
  EXPECT_EQ(drive(suggesting), (std::vector<std::string>{"6", "x"}));
  std::vector<Op> with_offer = expected;
  with_offer[1].suggested = "5";
  EXPECT_EQ(suggested_inner.log, with_offer);
  EXPECT_TRUE(suggesting.Queue().Exhausted());
}

TEST(Decorators, EachReplyIsOnDiskBeforeTheNextDialogOpens) {
  TempFolder folder;
  for (const bool sync : {false, true}) {
    SCOPED_TRACE(sync ? "synced" : "not synced");
    const auto path = folder / (sync ? "synced.replies" : "plain.replies");
    JournalOrError opened = Journal::Create(path, {.sync = sync, .on_failure = {}});
    ASSERT_TRUE(opened.journal) << opened.error;

    std::vector<std::size_t> on_disk;  // replies in the file as each dialog opens
    std::vector<RecordedReply> last_on_disk;
    const std::vector<std::string> replies = WorkedExampleReplies();
    ScriptedUi inner([&](std::string_view, std::string_view) {
      const RepliesOrError read = ReadRepliesFile(path);
      EXPECT_TRUE(read.ok()) << read.error;
      on_disk.push_back(read.replies.size());
      last_on_disk = read.replies;
      return on_disk.size() <= replies.size() ? replies[on_disk.size() - 1] : std::string();
    });
    RecordingUi recording(inner, &*opened.journal);
    Network net;
    ComputeNetwork(recording, net);

    const std::size_t dialogs = recording.Replies().size();
    ASSERT_GT(dialogs, 40u);
    for (std::size_t k = 0; k < dialogs; ++k) EXPECT_EQ(on_disk[k], k) << "dialog " << k + 1;
    EXPECT_EQ(last_on_disk,
              std::vector<RecordedReply>(recording.Replies().begin(), recording.Replies().end() - 1));
    EXPECT_EQ(ReadRepliesFile(path).replies, recording.Replies());
  }
}

// F5 after N was changed: the dialogs before the first different prompt show
// the recorded replies, every dialog after it comes empty, even those whose
// prompts match the recorded ones again.
TEST(Decorators, ReplayingWithAChangedNOffersUpToTheFirstDifferentPrompt) {
  ScriptedUi first(WorkedExampleReplies());
  RecordingUi recording(first, nullptr);
  Network net;
  ComputeNetwork(recording, net);
  const std::vector<RecordedReply> recorded = recording.Replies();

  // 1 dialog for N, 12 for the starting data, 5 names: the 19th asks for
  // a sixth name where the recording asked for the first angle.
  constexpr std::size_t kMatching = 18;
  std::size_t asked = 0;
  ScriptedUi again([&](std::string_view, std::string_view suggested) -> std::string {
    const std::size_t k = asked++;
    if (k == 0) return "6";                                 // N changed from 5
    if (k < kMatching) return std::string(suggested);       // Enter on the shown reply
    if (k == kMatching) return "P6";                        // the sixth name
    return k - 1 < recorded.size() ? recorded[k - 1].reply : "";  // the same angles, typed again
  });
  SuggestingUi suggesting(again, ReplyQueue(recorded));
  Network net2;
  ComputeNetwork(suggesting, net2);

  std::vector<Op> dialogs;
  for (const Op& op : again.log)
    if (op.kind == '?') dialogs.push_back(op);
  ASSERT_GT(dialogs.size(), kMatching + 1);
  for (std::size_t k = 0; k < kMatching; ++k) {
    EXPECT_EQ(dialogs[k].text, recorded[k].prompt);
    EXPECT_EQ(dialogs[k].suggested, recorded[k].reply) << "dialog " << k + 1;
  }
  EXPECT_NE(dialogs[kMatching].text, recorded[kMatching].prompt);
  for (std::size_t k = kMatching; k < dialogs.size(); ++k) EXPECT_EQ(dialogs[k].suggested, "") << "dialog " << k + 1;
  // The dialog after the sixth name asks the very prompt the queue stood at:
  // the rule, not luck, keeps it empty.
  EXPECT_EQ(dialogs[kMatching + 1].text, recorded[kMatching].prompt);
  EXPECT_EQ(suggesting.Queue().Offered(), kMatching);
  EXPECT_TRUE(suggesting.Queue().Exhausted());
}

}  // namespace
}  // namespace quorvel::record_test

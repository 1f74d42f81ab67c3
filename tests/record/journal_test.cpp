// The journal: a new file, every reply in it when Append returns, a failure
// reported once while the computation goes on, nothing ever overwritten.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "record/journal.h"
#include "support/files.h"
#include "support/networks.h"
#include "support/scripted_ui.h"

namespace quorvel::record_test {
namespace {

using testing::ReadBytes;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteBytes;

std::vector<RecordedReply> NumberedReplies(int count) {
  std::vector<RecordedReply> replies;
  for (int k = 1; k <= count; ++k)
    replies.push_back({"提示 " + std::to_string(k), k % 3 == 0 ? std::string() : "回答 " + std::to_string(k)});
  return replies;
}

// Collects what the journal reports.
struct Reports {
  std::vector<std::string> messages;
  JournalOptions Options(bool sync = false) {
    return {.sync = sync, .on_failure = [this](const std::string& m) { messages.push_back(m); }};
  }
};

TEST(Journal, EveryReplyIsInTheFileWhenAppendReturns) {
  for (const bool sync : {false, true}) {
    SCOPED_TRACE(sync ? "synced" : "not synced");
    TempFolder folder;
    Reports reports;
    const auto file = folder / "run.replies";
    JournalOrError opened = Journal::Create(file, reports.Options(sync));
    ASSERT_TRUE(opened.journal) << opened.error;
    EXPECT_EQ(ReadBytes(file), "quorvel-replies 1\n");

    const std::vector<RecordedReply> replies = NumberedReplies(12);
    for (std::size_t k = 0; k < replies.size(); ++k) {
      opened.journal->Append(replies[k].prompt, replies[k].reply);
      // Read through a descriptor of its own, as another program would.
      const RepliesOrError read = ReadRepliesFile(file);
      ASSERT_TRUE(read.ok()) << read.error;
      EXPECT_EQ(read.replies, std::vector<RecordedReply>(replies.begin(), replies.begin() + k + 1));
    }
    EXPECT_EQ(opened.journal->Kept(), replies.size());
    EXPECT_TRUE(opened.journal->Writing());
    EXPECT_TRUE(reports.messages.empty());
  }
}

TEST(Journal, NeverOpensAFileThatExists) {
  TempFolder folder;
  const auto file = folder / "kept.replies";
  const std::string earlier = "quorvel-replies 1\n? 旧\n= 1\n";
  WriteBytes(file, earlier);
  std::filesystem::create_symlink(folder / "elsewhere.replies", folder / "link.replies");
  const auto before = folder.Snapshot();

  for (const auto& path : {file, folder / "link.replies"}) {
    Reports reports;
    const JournalOrError opened = Journal::Create(path, reports.Options());
    EXPECT_FALSE(opened.journal);
    EXPECT_EQ(opened.error, "无法新建回答文件“" + path.string() + "”：同名的文件已经存在，程序不会覆盖它");
    EXPECT_TRUE(reports.messages.empty());
  }
  EXPECT_EQ(folder.Snapshot(), before);  // the link's target was not created either

  // A device that fails every write is a file that exists: left alone too.
  EXPECT_EQ(Journal::Create("/dev/full", {}).error, "无法新建回答文件“/dev/full”：同名的文件已经存在，程序不会覆盖它");
}

TEST(Journal, AFolderThatCannotBeWrittenIsReportedAndNothingIsCreated) {
  TempFolder folder;
  WriteBytes(folder / "plain.txt", "x");
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  std::vector<Case> cases{
      {folder / "missing" / "a.replies", "文件或它所在的文件夹不存在"},
      {folder / "plain.txt" / "a.replies", "路径中有一段不是文件夹"},
      {folder.path(), "同名的文件已经存在，程序不会覆盖它"},
  };
  if (::geteuid() != 0) {  // permission bits do not stop the superuser
    std::filesystem::create_directory(folder / "locked");
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    cases.push_back({folder / "locked" / "a.replies", "没有权限"});
  }
  const auto before = folder.Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    Reports reports;
    const JournalOrError opened = Journal::Create(c.file, reports.Options(true));
    EXPECT_FALSE(opened.journal);
    EXPECT_EQ(opened.error, "无法新建回答文件“" + c.file.string() + "”：" + c.message);
    EXPECT_TRUE(reports.messages.empty());
  }
  const JournalOrError in_folder =
      Journal::CreateInFolder(folder / "plain.txt" / "sub", std::chrono::system_clock::now(), {});
  EXPECT_FALSE(in_folder.journal);
  EXPECT_EQ(in_folder.error,
            "无法新建存放回答文件的文件夹“" + (folder / "plain.txt" / "sub").string() + "”：路径中有一段不是文件夹");
  EXPECT_EQ(folder.Snapshot(), before);
}

// Local time is set to UTC for the test, so the name is known exactly.
class UtcTime {
 public:
  UtcTime() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  ~UtcTime() {
    if (saved_) ::setenv("TZ", saved_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST(Journal, FilesInAFolderAreNamedByTheStartTimeAndNeverReused) {
  UtcTime utc;
  const auto start = std::chrono::system_clock::from_time_t(1797084185);  // 2026-12-12 14:03:05 UTC
  EXPECT_EQ(TimestampedFileName(start), "2026-12-12_14-03-05.replies");

  TempFolder temp;
  const auto folder = temp / "数据" / "回答";  // missing folders are made
  std::vector<std::filesystem::path> files;
  for (int k = 0; k < 3; ++k) {
    JournalOrError opened = Journal::CreateInFolder(folder, start, {});
    ASSERT_TRUE(opened.journal) << opened.error;
    opened.journal->Append("提示", "第 " + std::to_string(k) + " 次");
    files.push_back(opened.journal->Path());
  }
  EXPECT_EQ(files, (std::vector<std::filesystem::path>{folder / "2026-12-12_14-03-05.replies",
                                                       folder / "2026-12-12_14-03-05-2.replies",
                                                       folder / "2026-12-12_14-03-05-3.replies"}));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(ReadBytes(files[k]), "quorvel-replies 1\n? 提示\n= 第 " + std::to_string(k) + " 次\n");
}

TEST(Journal, AReplyTheFormatCannotHoldStopsTheJournalOnceAndKeepsWhatCameBefore) {
  TempFolder folder;
  Reports reports;
  const auto file = folder / "run.replies";
  JournalOrError opened = Journal::Create(file, reports.Options());
  ASSERT_TRUE(opened.journal) << opened.error;
  Journal& journal = *opened.journal;
  journal.Append("N", "5");
  journal.Append("Xa", "11\n00");
  journal.Append("Ya", "1000");
  journal.Append("Xb", "a\nb");
  EXPECT_FALSE(journal.Writing());
  EXPECT_EQ(journal.Kept(), 1u);
  EXPECT_EQ(reports.messages,
            std::vector<std::string>{"无法写入回答文件“" + file.string() +
                                     "”：第 2 个对话框的提示或回答含有换行、空字符或不是 UTF-8 文本，回答文件存不下。"
                                     "以后的回答不再记入这个文件，计算照常进行"});
  EXPECT_EQ(ReadBytes(file), "quorvel-replies 1\n? N\n= 5\n");
}

#ifndef __EMSCRIPTEN__  // no file size limit (setrlimit) under node
// The file system refuses to let the file grow past a size, as a full disk
// does: the process's file size limit, with its signal ignored, makes the
// write fail with EFBIG part way through a dialog.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(Journal, AFailedWriteIsReportedOnceTheFileStaysWholeAndTheComputationGoesOn) {
  // The computation as it runs without a journal.
  ScriptedUi plain(testing::Replies(testing::WorkedExample()));
  Network plain_net;
  ComputeNetwork(plain, plain_net);
  const std::size_t dialogs = plain.Prompts().size();

  for (const bool sync : {false, true}) {
    SCOPED_TRACE(sync ? "synced" : "not synced");
    TempFolder folder;
    Reports reports;
    const auto file = folder / "run.replies";
    JournalOrError opened = Journal::Create(file, reports.Options(sync));
    ASSERT_TRUE(opened.journal) << opened.error;

    ScriptedUi inner(testing::Replies(testing::WorkedExample()));
    RecordingUi recording(inner, &*opened.journal);
    Network net;
    {
      const FileSizeLimit limit(1000);  // room for a few dozen dialogs
      ComputeNetwork(recording, net);
    }
    EXPECT_EQ(inner.log, plain.log);
    EXPECT_EQ(recording.Replies().size(), dialogs);
    EXPECT_EQ(reports.messages,
              std::vector<std::string>{"无法写入回答文件“" + file.string() +
                                       "”：文件超出了系统允许的大小。以后的回答不再记入这个文件，计算照常进行"});
    EXPECT_FALSE(opened.journal->Writing());

    // Cut back to the last whole dialog: a clean beginning of the computation.
    const std::size_t kept = opened.journal->Kept();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, dialogs);
    const RepliesOrError read = ReadRepliesFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.replies,
              std::vector<RecordedReply>(recording.Replies().begin(), recording.Replies().begin() + kept));
    EXPECT_LE(std::filesystem::file_size(file), 1000u);
  }
}
#endif

TEST(Journal, SavingWritesANewFileOrNothing) {
  TempFolder folder;
  const std::vector<RecordedReply> replies = NumberedReplies(7);
  const auto file = folder / "saved.replies";
  EXPECT_EQ(SaveRepliesFile(file, replies), "");
  EXPECT_EQ(ReadBytes(file), FormatReplies(replies));

  // Saving again over it is refused, and the file is as it was.
  EXPECT_EQ(SaveRepliesFile(file, NumberedReplies(2)),
            "无法保存回答文件“" + file.string() + "”：同名的文件已经存在，程序不会覆盖它");
  EXPECT_EQ(ReadBytes(file), FormatReplies(replies));

  // Replies the format cannot hold: refused before any file is made.
  const auto other = folder / "other.replies";
  EXPECT_EQ(SaveRepliesFile(other, {{"N", "5"}, {"Xa", "1\n2"}}),
            "无法保存回答文件“" + other.string() +
                "”：第 2 个对话框的提示或回答含有换行、空字符或不是 UTF-8 文本，回答文件存不下");
  EXPECT_FALSE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace quorvel::record_test

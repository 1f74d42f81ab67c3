// The files of the replies file and of the report, on Windows: names with
// Chinese in them, files another program holds open, folders where a file
// is expected; every refusal in the same words as on Linux, and nothing
// changed by it.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "record/journal.h"
#include "record/replies_file.h"
#include "files/files.h"
#include "win32/text.h"

namespace quorvel::win32 {
namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    std::random_device random;
    do {
      path_ = fs::temp_directory_path() / (L"quorvel 文件 " + std::to_wstring(random()));
    } while (!fs::create_directory(path_));
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::wstring& name) const { return path_ / name; }

  // Every name under the folder with its bytes.
  std::set<std::pair<std::wstring, std::string>> Snapshot() const {
    std::set<std::pair<std::wstring, std::string>> out;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
      out.emplace(entry.path().wstring(), entry.is_regular_file() ? BytesOf(entry.path()) : std::string("(folder)"));
    }
    return out;
  }

  static std::string BytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path path_;
};

void Write(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file opened as another program may hold it: readable by others, but
// neither writable nor deletable nor replaceable while it is open.
class Held {
 public:
  explicit Held(const fs::path& file)
      : handle_(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~Held() { CloseHandle(handle_); }
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

constexpr std::string_view kOneReply = "quorvel-replies 1\n? 请输入三角形的个数 N \n= 5\n";

TEST(RepliesFileOnWindows, AChineseNameIsReadAndShownAsTyped) {
  Folder folder;
  const fs::path file = folder / L"第一次 计算.replies";
  Write(file, kOneReply);
  const RepliesOrError read = ReadRepliesFile(file);
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.replies.size(), 1u);
  EXPECT_EQ(read.replies[0].reply, "5");

  const fs::path missing = folder / L"没有这个文件.replies";
  EXPECT_EQ(ReadRepliesFile(missing).error,
            "无法读取回答文件“" + Utf8(missing.wstring()) + "”：文件或它所在的文件夹不存在");
}

TEST(RepliesFileOnWindows, PathsThatCannotBeReadAreRefusedWithoutChangingAnything) {
  Folder folder;
  Write(folder / L"plain.txt", "x\n");
  fs::create_directory(folder / L"sub.replies");
  Write(folder / L"held.replies", kOneReply);
  struct Case {
    fs::path path;
    std::string why;
  };
  const std::vector<Case> cases = {
      {folder / L"missing.replies", "文件或它所在的文件夹不存在"},
      {folder / L"missing" / L"a.replies", "文件或它所在的文件夹不存在"},
      {folder / L"sub.replies", "这是一个文件夹，不是文件"},
      // Windows says of a path through a file that it is not there.
      {folder / L"plain.txt" / L"a.replies", "文件或它所在的文件夹不存在"},
  };
  const auto before = folder.Snapshot();
  for (const Case& c : cases) {
    EXPECT_EQ(ReadRepliesFile(c.path).error, "无法读取回答文件“" + Utf8(c.path.wstring()) + "”：" + c.why)
        << Utf8(c.path.wstring());
  }
  EXPECT_EQ(folder.Snapshot(), before);

  // Being read by another program is no hindrance to reading.
  Held held(folder / L"held.replies");
  ASSERT_TRUE(held.ok());
  EXPECT_TRUE(ReadRepliesFile(folder / L"held.replies").ok());
}

TEST(RepliesFileOnWindows, AFileOverTheSizeBoundIsRefusedBeforeItIsRead) {
  Folder folder;
  const fs::path file = folder / L"huge.replies";
  Write(file, "quorvel-replies 1\n");
  fs::resize_file(file, kMaxRepliesBytes + 1);
  EXPECT_EQ(ReadRepliesFile(file).error,
            "无法读取回答文件“" + Utf8(file.wstring()) + "”：文件大于 256 MiB，不是一次计算的回答");
}

TEST(JournalOnWindows, EachReplyIsInTheFileWhenAppendReturnsAndNothingIsOverwritten) {
  Folder folder;
  const fs::path nested = folder / L"数据" / L"回答";
  const auto start = std::chrono::system_clock::now();
  JournalOrError first = Journal::CreateInFolder(nested, start, {.sync = true, .on_failure = {}});
  ASSERT_TRUE(first.journal) << first.error;
  first.journal->Append("请输入三角形的个数 N ", "5");
  // Read through a handle of its own while the journal is open, as a
  // person opening the file in an editor would.
  EXPECT_EQ(Folder::BytesOf(first.journal->Path()), std::string(kOneReply));

  // The same start again: a name of its own, the first file untouched.
  JournalOrError second = Journal::CreateInFolder(nested, start, {.sync = true, .on_failure = {}});
  ASSERT_TRUE(second.journal) << second.error;
  EXPECT_NE(second.journal->Path(), first.journal->Path());
  EXPECT_EQ(second.journal->Path().stem().wstring(), first.journal->Path().stem().wstring() + L"-2");

  const fs::path taken = first.journal->Path();
  JournalOrError again = Journal::Create(taken, {});
  EXPECT_FALSE(again.journal);
  EXPECT_EQ(again.error, "无法新建回答文件“" + Utf8(taken.wstring()) + "”：同名的文件已经存在，程序不会覆盖它");
  EXPECT_EQ(Folder::BytesOf(taken), std::string(kOneReply));
}

TEST(WriteFileOnWindows, ANewFileAndAReplacedOneLeaveNothingElseBehind) {
  Folder folder;
  const fs::path report = folder / L"报告.html";
  ASSERT_EQ(WriteFileReplacing(report, "one"), std::nullopt);
  EXPECT_EQ(Folder::BytesOf(report), "one");
  ASSERT_EQ(WriteFileReplacing(report, "two, longer"), std::nullopt);
  EXPECT_EQ(Folder::BytesOf(report), "two, longer");
  EXPECT_EQ(folder.Snapshot().size(), 1u);  // no temporary file left
}

TEST(WriteFileOnWindows, AFileAnotherProgramHoldsIsLeftAsItWas) {
  // A spreadsheet that has the points open holds the file like this.
  Folder folder;
  const fs::path points = folder / L"点.csv";
  Write(points, "old");
  Held held(points);
  ASSERT_TRUE(held.ok());
  const auto error = WriteFileReplacing(points, "new");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind("无法写入文件“" + Utf8(points.wstring()) + "”：替换原文件时", 0), 0u) << *error;
  EXPECT_NE(error->find("。原有的文件没有改动。"), std::string::npos) << *error;
  EXPECT_EQ(Folder::BytesOf(points), "old");
  EXPECT_EQ(folder.Snapshot().size(), 1u);  // the temporary file removed again
}

TEST(WriteFileOnWindows, FoldersAreNeverReplacedAndMissingOnesAreSaid) {
  Folder folder;
  fs::create_directory(folder / L"a.html");
  EXPECT_EQ(WriteFileReplacing(folder / L"a.html", "x"),
            "无法写入文件“" + Utf8((folder / L"a.html").wstring()) + "”：这是一个文件夹。");
  const fs::path nowhere = folder / L"没有的文件夹" / L"r.html";
  EXPECT_EQ(WriteFileReplacing(nowhere, "x"),
            "无法写入文件“" + Utf8(nowhere.wstring()) + "”：无法在该文件夹中建立临时文件：文件夹不存在。");
  EXPECT_TRUE(fs::is_directory(folder / L"a.html"));
}

}  // namespace
}  // namespace quorvel::win32

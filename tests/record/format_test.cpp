// The text form of the replies file and its reader: what a file looks like,
// which awkward replies survive a write and a read, which files are refused
// and with what words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "record/replies_file.h"
#include "support/files.h"

namespace quorvel::record_test {
namespace {

using namespace std::string_literals;
using testing::TempFolder;
using testing::WriteBytes;

TEST(RepliesFormat, TheFileIsTheHeaderThenAPromptLineAndAReplyLinePerDialog) {
  const std::vector<RecordedReply> replies{
      {"请输入三角形的个数 N ", "5"}, {"请输入起始点 A 的纵座标 Xa :", ""}, {"", "x"}};
  EXPECT_EQ(FormatReplies(replies),
            "quorvel-replies 1\n"
            "? 请输入三角形的个数 N \n"
            "= 5\n"
            "? 请输入起始点 A 的纵座标 Xa :\n"
            "=\n"
            "?\n"
            "= x\n");
  EXPECT_EQ(FormatReplies({}), "quorvel-replies 1\n");
}

// Replies a surveyor can type that look like the format's own marks, blanks
// that matter, and characters beyond ASCII.
TEST(RepliesFormat, AwkwardRepliesSurviveByteForByte) {
  const std::vector<std::string> awkward{
      "#",
      "# not a comment",
      "?",
      "? 5",
      "=",
      "= x",
      "==",
      " 5",
      "5 ",
      "  1100  ",
      " ",
      "\t",
      "45.3015\t",
      "１１００",             // full-width digits
      "\xE3\x80\x80" "5",     // the ideographic space before a digit
      "5\xE3\x80\x80",        // and after it
      "",
      "a\rb",                 // a CR that is not at the end
      "\x1B[0m",              // an escape character typed by accident
      "quorvel-replies 1",
      "\xEF\xBB\xBF" "5",     // a byte order mark inside a reply
      std::string(100000, '9'),
      "点名Q１",
      "\xF0\x9F\x98\x80",     // outside the basic plane
  };
  std::vector<RecordedReply> replies;
  for (const std::string& text : awkward) {
    replies.push_back({"提示 " + text, text});  // the same text as a prompt's tail
    replies.push_back({text, "回答"});          // and as a whole prompt
  }
  ASSERT_EQ(KeepableCount(replies), replies.size());
  const RepliesOrError back = ParseReplies(FormatReplies(replies), "f.replies");
  ASSERT_TRUE(back.ok()) << back.error;
  ASSERT_EQ(back.replies.size(), replies.size());
  for (std::size_t k = 0; k < replies.size(); ++k) EXPECT_EQ(back.replies[k], replies[k]) << "pair " << k;
}

TEST(RepliesFormat, TextsTheFormatCannotHoldAreNotWritten) {
  for (const std::string& text : {"a\nb"s, "5\r"s, "\n"s, "a\0b"s, "\xC7\xEB"s /* GBK */, "\xE4\xBD"s}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    EXPECT_FALSE(Keepable(text));
    const std::vector<RecordedReply> replies{{"p1", "1"}, {"p2", text}, {"p3", "3"}};
    EXPECT_EQ(KeepableCount(replies), 1u);
    // What is written is the part a reader gets back whole.
    const RepliesOrError back = ParseReplies(FormatReplies(replies), "f");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.replies, std::vector<RecordedReply>({{"p1", "1"}}));
  }
}

TEST(RepliesReader, ReadsWhatAPersonMayWriteByHand) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<RecordedReply> replies;
  };
  const std::vector<Case> cases{
      {"comments and blank lines anywhere",
       "quorvel-replies 1\n# first\n\n? N\n# between\n   \n\t\n= 5\n#\n? Xa\n= 1\n# last\n",
       {{"N", "5"}, {"Xa", "1"}}},
      {"CR LF line ends", "quorvel-replies 1\r\n? N \r\n= 5 \r\n? Xa\r\n=\r\n", {{"N ", "5 "}, {"Xa", ""}}},
      {"a byte order mark before the header", "\xEF\xBB\xBFquorvel-replies 1\n? N\n= 5\n", {{"N", "5"}}},
      {"'= ' and '=' both the empty reply, '? ' and '?' the empty prompt", "quorvel-replies 1\n? \n= \n?\n=\n",
       {{"", ""}, {"", ""}}},
      {"only the header", "quorvel-replies 1\n", {}},
      {"line ends converted twice", "quorvel-replies 1\r\r\n? a\r\r\n= b \r\r\r\n? c\rd\r\n=\r\r\n",
       {{"a", "b "}, {"c\rd", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RepliesOrError read = ParseReplies(c.bytes, "f");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.replies, c.replies);
  }
}

// Every way a replies file can be bad, read from disk: the exact message, and
// nothing in the folder changed.
TEST(RepliesReader, BadFilesAreRefusedWithOneMessageNamingTheFileAndTheLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // after "无法读取回答文件“F”："
  };
  const std::string header = "quorvel-replies 1\n";
  const std::vector<Case> cases{
      {"empty", "", "文件是空的（第 1 行应为“quorvel-replies 1”）"},
      {"only a byte order mark", "\xEF\xBB\xBF", "文件是空的（第 1 行应为“quorvel-replies 1”）"},
      {"no header", "? N\n= 5\n", "第 1 行不是回答文件的开头（应为“quorvel-replies 1”）：这不是回答文件"},
      {"another program's text", "hello\n", "第 1 行不是回答文件的开头（应为“quorvel-replies 1”）：这不是回答文件"},
      {"the name without a version", "quorvel-replies\n",
       "第 1 行不是回答文件的开头（应为“quorvel-replies 1”）：这不是回答文件"},
      {"a comment before the header", "# x\nquorvel-replies 1\n",
       "第 1 行不是回答文件的开头（应为“quorvel-replies 1”）：这不是回答文件"},
      {"a later version", "quorvel-replies 2\n? N\n= 5\n",
       "第 1 行：文件的版本 2 比本程序新，本程序只能读版本 1 的回答文件"},
      {"a much later version", "quorvel-replies 123456789012345678901234567890\n",
       "第 1 行：文件的版本 12345678901234567890… 比本程序新，本程序只能读版本 1 的回答文件"},
      {"version 0", "quorvel-replies 0\n", "第 1 行：回答文件的版本“0”不对（应为“quorvel-replies 1”）"},
      {"version 1.0", "quorvel-replies 1.0\n", "第 1 行：回答文件的版本“1.0”不对（应为“quorvel-replies 1”）"},
      {"version with a trailing blank", "quorvel-replies 1 \n",
       "第 1 行：回答文件的版本“1 ”不对（应为“quorvel-replies 1”）"},
      {"a reply without its prompt", header + "= 5\n", "第 2 行的回答前面没有“? ”开头的提示行"},
      {"two replies for one prompt", header + "? N\n= 5\n= 6\n", "第 4 行的回答前面没有“? ”开头的提示行"},
      {"a prompt without its reply", header + "? N\n? Xa\n= 5\n", "第 2 行的提示后面没有“= ”开头的回答行"},
      {"a prompt without its reply at the end", header + "? N\n= 5\n# c\n? Xa\n\n",
       "第 5 行的提示后面没有“= ”开头的回答行"},
      {"a line that is neither", header + "? N\n5\n",
       "第 3 行既不是“? ”开头的提示行，也不是“= ”开头的回答行，也不是“#”开头的注释"},
      {"a mark without its blank", header + "? N\n=5\n",
       "第 3 行既不是“? ”开头的提示行，也不是“= ”开头的回答行，也不是“#”开头的注释"},
      {"an indented line", header + " ? N\n= 5\n",
       "第 2 行既不是“? ”开头的提示行，也不是“= ”开头的回答行，也不是“#”开头的注释"},
      {"GBK text", header + "? \xC7\xEB\xCA\xE4\xC8\xEB N\n= 5\n", "第 2 行不是 UTF-8 文本"},
      {"an overlong form", header + "? N\n= \xC0\xAF\n", "第 3 行不是 UTF-8 文本"},
      {"a surrogate", header + "? N\n= \xED\xA0\x80\n", "第 3 行不是 UTF-8 文本"},
      {"a NUL byte", header + "? N\n= 5\0\n"s, "第 3 行含有空字符（NUL）：这是二进制文件，不是回答文件"},
      {"a picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "第 1 行不是 UTF-8 文本"},
      {"binary with NULs first", "\0\0\0\x01\xFF\n"s, "第 1 行含有空字符（NUL）：这是二进制文件，不是回答文件"},
      {"cut in the middle of a line", header + "? N\n= 5\n? Xa\n= 11", "第 5 行没有以换行结尾：文件不完整，可能在写入时被中断"},
      {"cut in the middle of a character", header + "? N\n= \xE4\xBD",
       "第 3 行没有以换行结尾：文件不完整，可能在写入时被中断"},
      {"the header without its newline", "quorvel-replies 1",
       "第 1 行没有以换行结尾：文件不完整，可能在写入时被中断"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder / "bad.replies";
    WriteBytes(file, c.bytes);
    const auto before = folder.Snapshot();
    const RepliesOrError read = ReadRepliesFile(file);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.replies.empty());
    EXPECT_EQ(read.error, "无法读取回答文件“" + file.string() + "”：" + c.message);
    EXPECT_EQ(folder.Snapshot(), before);
    // The same words for the same bytes wherever they come from.
    EXPECT_EQ(ParseReplies(c.bytes, "名.replies").error, "无法读取回答文件“名.replies”：" + c.message);
  }
}

TEST(RepliesReader, PathsThatCannotBeReadAreRefusedWithoutChangingAnything) {
  TempFolder folder;
  WriteBytes(folder / "plain.txt", "x\n");
  std::filesystem::create_directory(folder / "sub.replies");
  struct Case {
    std::filesystem::path path;
    std::string message;
  };
  std::vector<Case> cases{
      {folder / "missing.replies", "文件或它所在的文件夹不存在"},
      {folder / "missing" / "a.replies", "文件或它所在的文件夹不存在"},
      {folder / "sub.replies", "这是一个文件夹，不是文件"},
      {folder / "plain.txt" / "a.replies", "路径中有一段不是文件夹"},
  };
  if (::geteuid() != 0) {  // permission bits do not stop the superuser
    WriteBytes(folder / "locked.replies", "quorvel-replies 1\n");
    std::filesystem::permissions(folder / "locked.replies", std::filesystem::perms::none);
    cases.push_back({folder / "locked.replies", "没有权限"});
  }
  const auto before = folder.Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const RepliesOrError read = ReadRepliesFile(c.path);
    EXPECT_EQ(read.error, "无法读取回答文件“" + c.path.string() + "”：" + c.message);
  }
  EXPECT_EQ(folder.Snapshot(), before);
}

TEST(RepliesReader, AFileNameIsShownOnOneLineWhateverItsBytes) {
  TempFolder folder;
  const auto file = folder / "a\nb\xFF.replies";
  EXPECT_EQ(ReadRepliesFile(file).error,
            "无法读取回答文件“" + (folder.path() / "a\xEF\xBF\xBD" "b\xEF\xBF\xBD.replies").string() +
                "”：文件或它所在的文件夹不存在");
}

TEST(RepliesReader, LinesAreBoundedWellAboveTheLargestComputation) {
  // The largest network, 100000 triangles, has about 600000 dialogs. This
  // file has exactly the most lines a file may have.
  const std::size_t pairs = (kMaxRepliesLines - 2) / 2;
  std::string at_limit = "quorvel-replies 1\n";
  for (std::size_t k = 0; k < pairs; ++k) at_limit += "? p\n= r\n";
  at_limit += "#\n";
  const RepliesOrError read = ParseReplies(at_limit, "big");
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.replies.size(), pairs);

  const RepliesOrError over = ParseReplies(at_limit + "#\n", "big");
  EXPECT_EQ(over.error, "无法读取回答文件“big”：第 4000001 行：文件超过 4000000 行，不是一次计算的回答");
}

TEST(RepliesReader, AFileOverTheSizeBoundIsRefusedBeforeItIsRead) {
  TempFolder folder;
  const auto file = folder / "huge.replies";
  WriteBytes(file, "quorvel-replies 1\n");
  std::filesystem::resize_file(file, kMaxRepliesBytes + 1);  // sparse: no disk used
  EXPECT_EQ(ReadRepliesFile(file).error, "无法读取回答文件“" + file.string() + "”：文件大于 256 MiB，不是一次计算的回答");

  // A device or a pipe has no size to look at: it is read up to the bound
  // and no further.
  const RepliesOrError from_pipe = ReadRepliesFile("/dev/zero");
  EXPECT_EQ(from_pipe.error, "无法读取回答文件“/dev/zero”：文件大于 256 MiB，不是一次计算的回答");
}

}  // namespace
}  // namespace quorvel::record_test

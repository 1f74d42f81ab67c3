// Writing a file whole or not at all: the old file stays until the new one is
// complete on the disk, and a failure says why and leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "files/files.h"
#include "support/files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class WriteFile : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& p) { return testing::ReadBytes(p); }
  static void Put(const fs::path& p, const std::string& bytes) { testing::WriteBytes(p, bytes); }
  // The names in the folder.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  testing::TempFolder folder_;
  const fs::path& dir_ = folder_.path();
};

TEST_F(WriteFile, WritesANewFileAndReplacesAnOldOneWhole) {
  const fs::path file = dir_ / "报告.html";
  std::string big(3 << 20, 'x');
  big += "终";
  EXPECT_EQ(WriteFileReplacing(file, big), std::nullopt);
  EXPECT_EQ(Read(file), big);
  Put(file, "old");
  ::chmod(file.c_str(), 0640);
  EXPECT_EQ(WriteFileReplacing(file, "new"), std::nullopt);
  EXPECT_EQ(Read(file), "new");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::set<std::string>{"报告.html"});  // no temporary file left
  EXPECT_EQ(WriteFileReplacing(file, ""), std::nullopt);
  EXPECT_EQ(Read(file), "");
}

TEST_F(WriteFile, FollowsASymbolicLinkToTheFileItNames) {
  fs::create_directory(dir_ / "real");
  Put(dir_ / "real" / "r.csv", "old");
  fs::create_symlink("real/r.csv", dir_ / "link.csv");
  EXPECT_EQ(WriteFileReplacing(dir_ / "link.csv", "new"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
  EXPECT_EQ(Read(dir_ / "real" / "r.csv"), "new");
}

TEST_F(WriteFile, APathThatCannotBeWrittenSaysWhyAndChangesNothing) {
  fs::create_directory(dir_ / "folder");
  Put(dir_ / "folder" / "keep", "kept");
  Put(dir_ / "plain", "plain");
  const struct {
    fs::path path;
    const char* why;
  } cases[] = {
      {dir_ / "missing" / "r.html", "文件夹不存在"},
      {dir_ / "folder", "这是一个文件夹"},
      {dir_ / "folder" / "", "这是一个文件夹"},
      {dir_ / "plain" / "r.html", "不是文件夹"},
      {"/dev/null", "不是一个普通文件"},
      {dir_ / std::string(300, 'n'), "太长"},
  };
  for (const auto& c : cases) {
    const auto message = WriteFileReplacing(c.path, "new");
    ASSERT_TRUE(message) << c.path;
    EXPECT_NE(message->find(c.why), std::string::npos) << *message;
    EXPECT_NE(message->find(c.path.string()), std::string::npos) << *message;
  }
  EXPECT_EQ(WriteFileReplacing("", "x").value_or(""), "无法写入文件：没有给出文件名。");
  EXPECT_EQ(Read(dir_ / "folder" / "keep"), "kept");
  EXPECT_EQ(Read(dir_ / "plain"), "plain");
  EXPECT_EQ(Entries(), (std::set<std::string>{"folder", "plain"}));
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The disk fills up (here: the file size limit) half way through: the old
// report is still there, whole, and no temporary file is left over.
TEST_F(WriteFile, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  const fs::path file = dir_ / "r.html";
  Put(file, "the old report");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto message = WriteFileReplacing(file, std::string(100000, 'n'));
    const std::string out = message.value_or("");
    [[maybe_unused]] const auto written = ::write(fds[1], out.data(), out.size());
    ::_exit(message ? 0 : 1);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(got));
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail";
  EXPECT_NE(message.find("文件太大"), std::string::npos) << message;
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_NE(message.find("原有的文件没有改动"), std::string::npos) << message;
  EXPECT_EQ(Read(file), "the old report");
  EXPECT_EQ(Entries(), std::set<std::string>{"r.html"});
}

}  // namespace
}  // namespace quorvel

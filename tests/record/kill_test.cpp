// A terminal front end that records its replies is killed with SIGKILL right
// after its k-th reply: the file holds the first k replies, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "record/replies_file.h"
#include "support.h"

extern char** environ;

namespace quorvel::record_test {
namespace {

// The recording terminal in a process of its own, driven through pipes.
class RecordingConsole {
 public:
  explicit RecordingConsole(const std::filesystem::path& file) {
    // A terminal that ends early (a refused file) must fail the test, not kill it.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string program = QUORVEL_RECORDING_CONSOLE;
    const std::string path = file.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
    const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
  }
  ~RecordingConsole() {
    if (pid_ > 0) Kill();
    ::close(to_);
    ::close(from_);
  }

  void Send(const std::string& line) {
    const std::string bytes = line + "\n";
    ASSERT_EQ(::write(to_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The next line it writes; nothing when it ends or stays silent too long.
  std::optional<std::string> Line() {
    for (;;) {
      if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      pollfd p{from_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t got = ::read(from_, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // Waits for it to end by itself: its exit status, or -1.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // SIGKILL; true when that is what ended it.
  bool Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string buffer_;
};

TEST(KilledTerminal, TheFileHoldsTheFirstKRepliesWhole) {
  std::vector<std::string> replies = GoldenInput("gen_outer_9");
  ASSERT_EQ(replies.front(), "1");
  replies.erase(replies.begin());  // the compute command
  // The computation has as many dialogs as its transcript shows.
  std::size_t dialogs = 0;
  for (const std::string& line : GoldenInput("gen_outer_9", ".out")) dialogs += line.starts_with("? ");
  ASSERT_EQ(dialogs, 85u);

  for (const std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{17}, std::size_t{50}, dialogs}) {
    SCOPED_TRACE("killed after reply " + std::to_string(k));
    TempFolder folder;
    const auto file = folder / "run.replies";
    RecordingConsole console(file);
    console.Send("1");
    // Answer dialog after dialog; the (k+1)-th dialog, or the waiting line
    // after the last, shows that the k-th reply was taken.
    std::vector<std::string> prompts;
    for (;;) {
      const std::optional<std::string> line = console.Line();
      ASSERT_TRUE(line) << "the terminal stopped writing after " << prompts.size() << " dialogs";
      if (line->starts_with("? ")) {
        prompts.push_back(line->substr(2));
        if (prompts.size() == k + 1) break;
        ASSERT_LE(prompts.size(), dialogs);
        console.Send(replies[prompts.size() - 1]);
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
  }
}

TEST(KilledTerminal, AnExistingFileIsNeitherOverwrittenNorComputedOn) {
  TempFolder folder;
  const auto file = folder / "earlier.replies";
  WriteBytes(file, "quorvel-replies 1\n? 旧\n= 1\n");
  const auto before = folder.Snapshot();
  RecordingConsole console(file);
  console.Send("1");
  EXPECT_EQ(console.Line(), std::nullopt);  // it exits before it computes: no line at all
  EXPECT_EQ(console.Wait(), 2);
  EXPECT_EQ(folder.Snapshot(), before);
}

}  // namespace
}  // namespace quorvel::record_test

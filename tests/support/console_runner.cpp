#include "support/console_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quorvel::testing {

namespace {

using Clock = std::chrono::steady_clock;

// A console that ends before reading all its input must not end the test
// with SIGPIPE.
void IgnoreBrokenPipes() {
  static const bool ignored = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

struct Pipe {
  int read = -1, write = -1;
};

Pipe MakePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  return {fds[0], fds[1]};
}

void Close(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Starts the console on three pipes; returns its pid, or -1.
pid_t Start(const std::vector<std::string>& args, Pipe& in, Pipe& out, Pipe* err) {
  IgnoreBrokenPipes();
  in = MakePipe();
  out = MakePipe();
  if (err != nullptr) *err = MakePipe();
  std::vector<char*> argv;
  std::string program = ConsolePath();
  argv.push_back(program.data());
  std::vector<std::string> copies(args);
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in.read, 0);
    dup2(out.write, 1);
    if (err != nullptr) dup2(err->write, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Close(in.read);
  Close(out.write);
  if (err != nullptr) Close(err->write);
  return pid;
}

int StatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

const char* ConsolePath() { return QUORVEL_CONSOLE; }

ConsoleRun RunConsole(std::string_view input, const std::vector<std::string>& args, std::chrono::seconds limit) {
  ConsoleRun run;
  Pipe in, out, err;
  const pid_t pid = Start(args, in, out, &err);
  if (pid < 0) return run;
  fcntl(in.write, F_SETFL, O_NONBLOCK);
  const auto deadline = Clock::now() + limit;
  std::size_t sent = 0;
  if (input.empty()) Close(in.write);
  char buffer[1 << 15];
  while ((out.read >= 0 || err.read >= 0) && Clock::now() < deadline) {
    pollfd fds[3];
    nfds_t count = 0;
    for (int fd : {out.read, err.read}) {
      if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
    }
    if (in.write >= 0) fds[count++] = {in.write, POLLOUT, 0};
    if (poll(fds, count, 100) <= 0) continue;
    for (nfds_t k = 0; k < count; ++k) {
      if (fds[k].revents == 0) continue;
      const int fd = fds[k].fd;
      if (fd == in.write) {
        const ssize_t wrote = write(fd, input.data() + sent, input.size() - sent);
        if (wrote > 0) sent += static_cast<std::size_t>(wrote);
        if ((wrote < 0 && errno != EAGAIN) || sent == input.size()) Close(in.write);
        continue;
      }
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        (fd == out.read ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        Close(fd == out.read ? out.read : err.read);
      }
    }
  }
  const bool timed_out = out.read >= 0 || err.read >= 0;
  Close(in.write);
  Close(out.read);
  Close(err.read);
  int status = 0;
  if (timed_out) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    run.status = -1;
    run.err += "\n(quorvel-console did not end in time and was killed)\n";
    return run;
  }
  waitpid(pid, &status, 0);
  run.status = StatusOf(status);
  return run;
}

std::string ComputeOnce(const std::vector<std::string>& replies) { return "1\n" + Lines(replies) + "2\n"; }

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string FirstDifference(std::string_view actual, std::string_view expected) {
  if (actual == expected) return {};
  const auto a = SplitLines(actual);
  const auto e = SplitLines(expected);
  std::size_t k = 0;
  while (k < a.size() && k < e.size() && a[k] == e[k]) ++k;
  if (k == a.size() && k == e.size()) {
    return "the lines agree but the bytes differ (a final newline?): " + std::to_string(actual.size()) +
           " bytes against " + std::to_string(expected.size());
  }
  const auto show = [k](const std::vector<std::string>& lines) {
    return k < lines.size() ? "\"" + lines[k] + "\"" : std::string("(none)");
  };
  return "line " + std::to_string(k + 1) + ": got " + show(a) + ", expected " + show(e);
}

ConsoleSession::ConsoleSession(const std::vector<std::string>& args) {
  Pipe in, out;
  pid_ = Start(args, in, out, nullptr);
  in_ = in.write;
  out_ = out.read;
}

ConsoleSession::~ConsoleSession() { Finish(); }

bool ConsoleSession::Send(std::string_view bytes) {
  std::size_t sent = 0;
  while (in_ >= 0 && sent < bytes.size()) {
    const ssize_t wrote = write(in_, bytes.data() + sent, bytes.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    sent += static_cast<std::size_t>(wrote);
  }
  return sent == bytes.size();
}

bool ConsoleSession::ReadMore(Clock::time_point deadline) {
  while (out_ >= 0 && Clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(out_, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  return false;
}

bool ConsoleSession::WaitFor(std::string_view text, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (seen_.find(text) == std::string::npos && ReadMore(deadline)) {
  }
  return seen_.find(text) != std::string::npos;
}

std::optional<std::string> ConsoleSession::NextLine(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::size_t end;
  while ((end = seen_.find('\n', lines_given_)) == std::string::npos) {
    if (!ReadMore(deadline)) return std::nullopt;
  }
  std::string line = seen_.substr(lines_given_, end - lines_given_);
  lines_given_ = end + 1;
  return line;
}

void ConsoleSession::CloseInput() { Close(in_); }

int ConsoleSession::Finish() {
  if (pid_ < 0) return -1;
  Close(in_);
  // Whatever it still writes is read, so that it never meets a closed pipe.
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (ReadMore(deadline)) {
  }
  if (Clock::now() >= deadline) kill(pid_, SIGKILL);
  Close(out_);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return StatusOf(status);
}

bool ConsoleSession::Kill() {
  if (pid_ < 0) return false;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  Close(in_);
  Close(out_);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace quorvel::testing

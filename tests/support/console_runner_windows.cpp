// The console runner on Windows (console_runner.cpp is its POSIX twin):
// quorvel-console.exe started with CreateProcess on three pipes.
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <map>
#include <thread>

#include "support/console_runner.h"

namespace quorvel::testing {

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  HANDLE read = nullptr, write = nullptr;
};

// The child's end is inherited, ours is not.
Pipe MakePipe(bool child_reads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Pipe p;
  if (!CreatePipe(&p.read, &p.write, &inherit, 1 << 16)) return {};
  SetHandleInformation(child_reads ? p.write : p.read, HANDLE_FLAG_INHERIT, 0);
  return p;
}

void Close(HANDLE& handle) {
  if (handle != nullptr) CloseHandle(handle);
  handle = nullptr;
}

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), units);
  return wide;
}

// One argument as the C runtime of the child splits the command line.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// Starts the console on three pipes (standard error on the output's pipe
// when `err` is null); the process, or null.
HANDLE Start(const std::vector<std::string>& args, Pipe& in, Pipe& out, Pipe* err) {
  in = MakePipe(true);
  out = MakePipe(false);
  if (err != nullptr) *err = MakePipe(false);
  std::wstring command = Quoted(Wide(ConsolePath()));
  for (const auto& a : args) command += L" " + Quoted(Wide(a));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = in.read;
  start.hStdOutput = out.write;
  start.hStdError = err != nullptr ? err->write : out.write;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                      nullptr, &start, &process);
  Close(in.read);
  Close(out.write);
  if (err != nullptr) Close(err->write);
  if (!started) return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

// What the pipe holds now, without waiting; false once the writer is gone
// and nothing is left.
bool Drain(HANDLE pipe, std::string& into) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
  while (available > 0) {
    char buffer[1 << 15];
    DWORD got = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) || got == 0) return false;
    into.append(buffer, got);
    available -= got;
  }
  return true;
}

int StatusOf(HANDLE process) {
  DWORD code = 0;
  return GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
}

// The processes of the sessions under way, by their ids.
std::map<pid_t, HANDLE>& Sessions() {
  static std::map<pid_t, HANDLE> sessions;
  return sessions;
}

}  // namespace

const char* ConsolePath() { return QUORVEL_CONSOLE; }

ConsoleRun RunConsole(std::string_view input, const std::vector<std::string>& args, std::chrono::seconds limit) {
  ConsoleRun run;
  Pipe in, out, err;
  HANDLE process = Start(args, in, out, &err);
  if (process == nullptr) {
    Close(in.write);
    Close(out.read);
    Close(err.read);
    return run;
  }
  // The input is written on a thread of its own, so that a console that
  // writes much before it reads never waits on us, nor we on it.
  std::thread feeder([&in, input] {
    std::size_t sent = 0;
    while (sent < input.size()) {
      DWORD wrote = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(input.size() - sent, 1 << 16));
      if (!WriteFile(in.write, input.data() + sent, chunk, &wrote, nullptr) || wrote == 0) break;
      sent += wrote;
    }
    Close(in.write);  // end of input
  });
  const auto deadline = Clock::now() + limit;
  bool out_open = true, err_open = true;
  while ((out_open || err_open) && Clock::now() < deadline) {
    if (out_open) out_open = Drain(out.read, run.out);
    if (err_open) err_open = Drain(err.read, run.err);
    if (out_open || err_open) WaitForSingleObject(process, 5);
  }
  // Its output closed, the program is ending, but the process may not have
  // ended yet: it is given what is left of the time.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  const bool timed_out = WaitForSingleObject(process, static_cast<DWORD>(std::max<long long>(left, 0))) != WAIT_OBJECT_0;
  if (timed_out) {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
  }
  // A console that ended before reading all its input leaves the feeder
  // with a broken pipe, which ends it.
  feeder.join();
  Close(out.read);
  Close(err.read);
  if (timed_out) {
    run.status = -1;
    run.err += "\n(quorvel-console did not end in time and was killed)\n";
  } else {
    run.status = StatusOf(process);
  }
  CloseHandle(process);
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

// The session keeps its pipes as C runtime descriptors (in_, out_) and its
// process by id (pid_), the process handle in Sessions().
ConsoleSession::ConsoleSession(const std::vector<std::string>& args) {
  Pipe in, out;
  HANDLE process = Start(args, in, out, nullptr);
  if (process == nullptr) {
    Close(in.write);
    Close(out.read);
    return;
  }
  pid_ = static_cast<pid_t>(GetProcessId(process));
  Sessions()[pid_] = process;
  in_ = _open_osfhandle(reinterpret_cast<intptr_t>(in.write), 0);
  out_ = _open_osfhandle(reinterpret_cast<intptr_t>(out.read), 0);
}

ConsoleSession::~ConsoleSession() { Finish(); }

bool ConsoleSession::Send(std::string_view bytes) {
  if (in_ < 0) return false;
  HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(in_));
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    DWORD wrote = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - sent, 1 << 16));
    if (!WriteFile(pipe, bytes.data() + sent, chunk, &wrote, nullptr) || wrote == 0) return false;
    sent += wrote;
  }
  return true;
}

bool ConsoleSession::ReadMore(Clock::time_point deadline) {
  while (out_ >= 0 && Clock::now() < deadline) {
    const std::size_t before = seen_.size();
    if (!Drain(reinterpret_cast<HANDLE>(_get_osfhandle(out_)), seen_)) return seen_.size() > before;
    if (seen_.size() > before) return true;
    Sleep(5);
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

void ConsoleSession::CloseInput() {
  if (in_ >= 0) _close(in_);
  in_ = -1;
}

int ConsoleSession::Finish() {
  if (pid_ < 0) return -1;
  CloseInput();
  HANDLE process = Sessions()[pid_];
  Sessions().erase(pid_);
  // Whatever it still writes is read, so that it never meets a closed pipe.
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (ReadMore(deadline)) {
  }
  const bool timed_out = Clock::now() >= deadline;
  if (timed_out) TerminateProcess(process, 1);
  if (out_ >= 0) _close(out_);
  out_ = -1;
  WaitForSingleObject(process, INFINITE);
  const int status = timed_out ? -1 : StatusOf(process);
  CloseHandle(process);
  pid_ = -1;
  return status;
}

// Windows' nearest to SIGKILL: the process ends at once, nothing of its own
// runs.
bool ConsoleSession::Kill() {
  if (pid_ < 0) return false;
  HANDLE process = Sessions()[pid_];
  Sessions().erase(pid_);
  const bool killed = TerminateProcess(process, 137) != 0 && WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0;
  CloseHandle(process);
  pid_ = -1;
  CloseInput();
  if (out_ >= 0) _close(out_);
  out_ = -1;
  return killed;
}

}  // namespace quorvel::testing

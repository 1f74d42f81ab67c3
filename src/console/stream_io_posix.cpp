#include <unistd.h>

#include <csignal>

#include "console/stream_io.h"

namespace quorvel::stream_io {

void Prepare() { std::signal(SIGPIPE, SIG_IGN); }

std::ptrdiff_t Read(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

std::ptrdiff_t Write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

}  // namespace quorvel::stream_io

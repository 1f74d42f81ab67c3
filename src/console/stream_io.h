#pragma once
// The terminal front end's only contact with the operating system: bytes in
// and out of file descriptors. stream_io_posix.cpp serves Linux and the other
// POSIX systems, stream_io_windows.cpp serves Windows.
#include <cstddef>

namespace quorvel::stream_io {

// Readies standard input, output and error for the line protocol, once, at
// the start of the program. POSIX: a reader that goes away (SIGPIPE) ends
// nothing badly. Windows: binary mode, so that no CR is added before a line
// end or taken away from one; and on an attached console, UTF-8 output.
void Prepare();

// As read(2) and write(2): the bytes moved (a short count is allowed), 0 at
// the end of input, -1 with errno set on an error (EINTR: try again).
std::ptrdiff_t Read(int fd, char* buffer, std::size_t size);
std::ptrdiff_t Write(int fd, const char* data, std::size_t size);

}  // namespace quorvel::stream_io

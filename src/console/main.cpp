// quorvel-console: the computation on standard input and output.
#include <cstdio>

#include "console/console_ui.h"
#include "console/options.h"
#include "console/stream_io.h"

int main(int argc, char** argv) {
  quorvel::stream_io::Prepare();  // a reader that goes away ends nothing badly; no CRLF on Windows
  const quorvel::OptionsOrError parsed = quorvel::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  return quorvel::RunConsole(0, 1, parsed.options);
}

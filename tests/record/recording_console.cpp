// The terminal front end with every reply recorded, as `--record FILE` is to
// run it: a journal created new, not synced (a reply handed to the system
// survives a killed process), wrapped around the terminal's own Ui.
//
//   recording_console FILE
#include <csignal>
#include <cstdio>

#include "compute/compute.h"
#include "console/console_ui.h"
#include "record/journal.h"

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  if (argc != 2) {
    std::fprintf(stderr, "usage: recording_console FILE\n");
    return 2;
  }
  quorvel::JournalOrError opened = quorvel::Journal::Create(
      argv[1], {.sync = false, .on_failure = [](const std::string& message) {
                  std::fprintf(stderr, "%s\n", message.c_str());
                }});
  if (!opened.journal) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 2;
  }
  quorvel::ConsoleUi console(0, 1);
  quorvel::RecordingUi recording(console, &*opened.journal);
  quorvel::Network net;
  while (console.WaitForCommand()) quorvel::Command1_Click(recording, net);
  console.Flush();
  return 0;
}

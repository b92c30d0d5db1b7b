// d88mend as Explorer starts it (the dropped dumps in the order of their
// content, the image beside the first), started from a test instead: on
// POSIX there is no console of its own to wait in, so the run ends by itself.
#include "frame/program_main.h"
#include "mend/mend_run.h"

int main(int argc, char** argv) {
  return frame::ProgramMain(
      argc, argv, {d88mend::ProgramName, d88mend::RunFromExplorer, d88mend::RunFromExplorer, frame::TerminalVoice});
}

// d88info as Explorer starts it (each dropped image reported on the screen
// and into a file beside it), started from a test instead: on POSIX there
// is no console of its own to wait in, so the run ends by itself.
#include "frame/program_main.h"
#include "info/disk_report.h"
#include "info/info_run.h"

int main(int argc, char** argv) {
  return frame::ProgramMain(
      argc, argv,
      {d88info::ProgramName, d88info::RunInfoFromExplorer, d88info::RunInfoFromExplorer, frame::TerminalVoice});
}

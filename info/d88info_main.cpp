// d88info IMAGE: what is inside a D88 image, and what d88cut would make of it.
#include "frame/program_main.h"
#include "info/disk_report.h"
#include "info/info_run.h"

int main(int argc, char** argv) {
  return frame::ProgramMain(
      argc, argv, {d88info::ProgramName, d88info::RunInfo, d88info::RunInfoFromExplorer, frame::TerminalVoice});
}

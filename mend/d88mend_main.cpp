// d88mend -o OUTPUT DUMP DUMP...: one D88 image from several dumps of the
// same disks.
#include "frame/program_main.h"
#include "mend/mend_run.h"

int main(int argc, char** argv) {
  return frame::ProgramMain(argc, argv,
                            {d88mend::ProgramName, d88mend::Run, d88mend::RunFromExplorer, frame::TerminalVoice});
}

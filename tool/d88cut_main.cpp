// d88cut IMAGE: the disks of the set in a D88 image, and the files cut from them.
#include "frame/program_main.h"
#include "tool/from_explorer.h"
#include "tool/run.h"

int main(int argc, char** argv) {
  return frame::ProgramMain(
      argc, argv,
      {d88cut::ProgramName, [](int count, char** arguments) { return d88cut::Run(count, arguments).status; },
       d88cut::RunFromExplorer, frame::ShiftJisVoice});
}

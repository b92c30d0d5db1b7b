#include "frame/program_main.h"

#include "platform/console.h"
#include "platform/os_file.h"
#include "platform/output_files.h"

namespace frame {

int ProgramMain(int argc, char** argv, ProgramRun run, ProgramRun fromExplorer) {
  d88os::PrepareStandardStreams();
  d88os::RemoveTemporaryOnInterrupt();
  d88os::Utf8CommandLine commandLine(argc, argv);
  const ProgramRun chosen = d88os::IsConsoleOfItsOwn(d88os::ReadConsoleFacts()) ? fromExplorer : run;
  return chosen(commandLine.Count(), commandLine.Arguments());
}

}  // namespace frame

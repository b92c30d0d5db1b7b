// d88info IMAGE: what is inside a D88 image, and what d88cut would make of it.
#include "info/info_run.h"
#include "platform/console.h"
#include "platform/os_file.h"
#include "platform/output_files.h"

int main(int argc, char** argv) {
  d88os::PrepareStandardStreams();
  // An interrupted report file leaves no temporary file behind.
  d88os::RemoveTemporaryOnInterrupt();
  d88os::Utf8CommandLine commandLine(argc, argv);
  // Started from Explorer, the window would close before anyone read it.
  if (d88os::IsConsoleOfItsOwn(d88os::ReadConsoleFacts())) {
    return d88info::RunInfoFromExplorer(commandLine.Count(), commandLine.Arguments());
  }
  return d88info::RunInfo(commandLine.Count(), commandLine.Arguments());
}

#include "platform/console.h"
#include "platform/os_file.h"
#include "platform/output_files.h"
#include "tool/from_explorer.h"
#include "tool/run.h"

int main(int argc, char** argv) {
  // Raw bytes on every platform; a closed pipe or a full disk is a failed
  // write like any other, reported, and the cutting goes on.
  d88os::PrepareStandardStreams();
  // An interrupted run leaves no temporary file behind.
  d88os::RemoveTemporaryOnInterrupt();
  d88os::Utf8CommandLine commandLine(argc, argv);
  // Started from Explorer, the window would close before anyone read it.
  if (d88os::IsConsoleOfItsOwn(d88os::ReadConsoleFacts())) {
    return d88cut::RunFromExplorer(commandLine.Count(), commandLine.Arguments());
  }
  return d88cut::Run(commandLine.Count(), commandLine.Arguments()).status;
}

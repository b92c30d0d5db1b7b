// d88mend -o OUTPUT DUMP DUMP...: one D88 image from several dumps of the
// same disks.
#include "mend/mend_run.h"
#include "platform/console.h"
#include "platform/os_file.h"
#include "platform/output_files.h"

int main(int argc, char** argv) {
  d88os::PrepareStandardStreams();
  // An interrupted image leaves no temporary file behind.
  d88os::RemoveTemporaryOnInterrupt();
  d88os::Utf8CommandLine commandLine(argc, argv);
  // Started from Explorer, the window would close before anyone read it.
  if (d88os::IsConsoleOfItsOwn(d88os::ReadConsoleFacts())) {
    return d88mend::RunFromExplorer(commandLine.Count(), commandLine.Arguments());
  }
  return d88mend::Run(commandLine.Count(), commandLine.Arguments());
}

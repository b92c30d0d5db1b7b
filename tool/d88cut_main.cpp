#include "os_file.h"
#include "run.h"

int main(int argc, char** argv) {
  // A closed pipe or a full disk is a failed write like any other, reported,
  // and the cutting goes on.
  d88os::ReportBrokenWritesAsErrors();
  return d88cut::Run(argc, argv);
}

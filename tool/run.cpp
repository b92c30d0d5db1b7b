#include "tool/run.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "d88/file_source.h"
#include "platform/text_output.h"
#include "tool/cut_catalogue.h"
#include "tool/diagnostic.h"
#include "tool/output_file.h"
#include "tool/recognise_disk.h"

namespace d88cut {

namespace {

// The program-wide objects: constructed before main runs; the image file is
// closed when the program ends.
d88::FileSource ImageFile;
d88::D88Image Image;
std::array<std::uint8_t, DataBufferSize> DataBuffer{};

}  // namespace

bool CutDisks(const Workspace& workspace) {
  bool allDone = true;
  const std::int32_t diskCount = workspace.image.DiskCount();
  for (std::int32_t index = 0; index < diskCount; ++index) {
    workspace.image.SelectDisk(index);
    workspace.image.SetSectorRange(FirstSector, LastSector);
    if (!RecogniseDisk(workspace)) allDone = false;
    // A read that failed outside a cut (a disk header, a boot sector) is said
    // after its disk: what could not be read is not simply missing.
    SayReadError(workspace);
  }
  if (!FinishOutputs(workspace)) allDone = false;
  return allDone && !workspace.image.IoError();
}

int Run(int argc, char** argv, RunCounts* counts) {
  if (argc != 2) {
    // Linux passes an empty name where a caller gave none.
    const bool named = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0';
    const char* program = named ? argv[0] : "d88cut";
    d88os::PrintText(stderr, "Usage: %s [d88file]\n", d88os::MessagePath(program).c_str());
    return ExitFailure;
  }
  std::error_code openError;
  if (!d88::OpenImageFile(Image, ImageFile, argv[1], openError)) {
    d88os::PrintText(stderr, "%s\n", OpenFailureText);
    d88os::PrintText(stderr, "d88cut: %s: %s\n", d88os::MessagePath(argv[1]).c_str(), openError.message().c_str());
    return ExitFailure;
  }

  const std::string imageName = d88os::MessagePath(argv[1]);
  const Workspace workspace{Image, DataBuffer, imageName.c_str(), GuardOf(ImageFile, argv[1]), stdout, stderr};
  int status = CutDisks(workspace) ? ExitSuccess : ExitFailure;
  if (counts != nullptr) *counts = {workspace.disksFound, workspace.filesWritten};
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const std::error_code error = d88os::StreamWriteError();
    std::clearerr(stdout);
    Diagnose(workspace, "d88cut: cannot write standard output: %s\n", error.message().c_str());
    status = ExitFailure;
  }
  return status;
}

}  // namespace d88cut

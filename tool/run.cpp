#include "run.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cut_catalogue.h"
#include "recognition.h"

namespace d88cut {

namespace {

// Disk after disk in file order; nothing here stops the walk.
bool WalkDisks() {
  bool allWritten = true;
  const std::int32_t diskCount = Image.DiskCount();
  for (std::int32_t index = 0; index < diskCount; ++index) {
    Image.SelectDisk(index);
    Image.SetSectorRange(FirstSector, LastSector);
    if (!RecogniseDisk()) allWritten = false;
  }
  return allWritten;
}

}  // namespace

int Run(int argc, char** argv) {
  if (argc != 2) {
    // Linux passes an empty name where a caller gave none.
    const bool named = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0';
    const char* program = named ? argv[0] : "d88cut";
    std::fprintf(stderr, "Usage: %s [d88file]\n", program);
    return ExitFailure;
  }
  if (!Image.Open(argv[1])) {
    std::fprintf(stderr, "%s\n", OpenFailureText);
    return ExitFailure;
  }

  int status = WalkDisks() ? ExitSuccess : ExitFailure;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "d88cut: cannot write standard output: %s\n", std::strerror(errno));
    status = ExitFailure;
  }
  return status;
}

}  // namespace d88cut

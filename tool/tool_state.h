// What the steps of d88cut work on. Run holds the program-wide objects and
// hands them down in a Workspace; no step reaches one by itself, so the same
// steps serve d88info, the tests and the fuzzers, and Run can run again.
#ifndef D88CUT_TOOL_TOOL_STATE_H
#define D88CUT_TOOL_TOOL_STATE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

#include "d88/d88_image.h"
#include "platform/os_file.h"
#include "platform/output_files.h"

namespace d88cut {

// Every boot sector and every cut run lands at the start of this buffer.
inline constexpr std::size_t DataBufferSize = 0x5A000;  // 368,640 bytes
using DataBufferSpan = std::span<std::uint8_t, DataBufferSize>;

struct Workspace {
  d88::D88Image& image;  // the selected disk is the one worked on
  // Never cleared: what one read leaves there stays until the next overwrites it.
  DataBufferSpan buffer;
  const char* imageName;  // as the diagnostics name the image
  // The image's own file, which no output may replace; none for an image
  // that is not a file.
  std::optional<d88os::FileIdentity> imageFile;
  std::FILE* out;  // the recognition messages and the "cutting" lines
  std::FILE* err;  // diagnostics
  // Where the output files are made: the system's, or a test's.
  d88os::OutputFiles* files = &d88os::SystemOutputFiles();
  // Whether the run has said that the image could not be read: it says so
  // once, at the first step that met the failure.
  mutable bool readErrorSaid = false;
};

}  // namespace d88cut

#endif  // D88CUT_TOOL_TOOL_STATE_H

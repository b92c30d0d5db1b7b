// What the steps of d88cut work on. Run holds the program-wide objects and
// hands them down in a Workspace; no step reaches one by itself, so the same
// steps serve d88info, the tests and the fuzzers, and Run can run again.
#ifndef D88CUT_TOOL_TOOL_STATE_H
#define D88CUT_TOOL_TOOL_STATE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <system_error>

#include "d88/d88_image.h"
#include "platform/os_file.h"
#include "platform/output_files.h"

namespace d88cut {

// Every boot sector and every cut run lands at the start of this buffer.
inline constexpr std::size_t DataBufferSize = 0x5A000;  // 368,640 bytes
using DataBufferSpan = std::span<std::uint8_t, DataBufferSize>;

// What tells an output name from the image being read.
struct ImageGuard {
  enum class Kind {
    NotAFile,  // an image in memory: nothing to guard
    File,      // a file, whose identity, size and modification time are in `file`
    Unknown,   // a file whose identity could not be read (`why`): every output is refused
  };
  Kind kind = Kind::NotAFile;
  d88os::EntryStatus file;
  std::error_code why;
  // The image's file name when it lies in the current folder and is short
  // enough to be an output's: an output of that name, ignoring case, that
  // holds a file of the image's size and modification time is the image,
  // whatever its identity says (a case-insensitive file system may give the
  // two names different ones). Empty otherwise.
  std::array<char, 16> nameHere{};
};

struct Workspace {
  d88::D88Image& image;  // the selected disk is the one worked on
  // Never cleared: what one read leaves there stays until the next overwrites it.
  DataBufferSpan buffer;
  const char* imageName;  // as the diagnostics name the image
  // The image's own file, which no output may replace.
  ImageGuard imageGuard;
  std::FILE* out;  // the recognition messages and the "cutting" lines
  std::FILE* err;  // diagnostics
  // Where the output files are made: the system's, or a test's.
  d88os::OutputFiles* files = &d88os::SystemOutputFiles();
  // Whether the run has said that the image could not be read: it says so
  // once, at the first step that met the failure.
  mutable bool readErrorSaid = false;
  // Whether an output was renamed into the folder, which is then flushed.
  mutable bool renamed = false;
  // What the run did, for a summary: disks of the set found, files written.
  mutable int disksFound = 0;
  mutable int filesWritten = 0;
  // The program that names itself in the output files' diagnostics.
  const char* program = "d88cut";
};

}  // namespace d88cut

#endif  // D88CUT_TOOL_TOOL_STATE_H

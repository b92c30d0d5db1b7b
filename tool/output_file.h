// Writing one output file so that nothing is lost on the way, not even when
// the machine crashes or the run is interrupted.
//
// The bytes go to a new temporary file in the same folder, created private,
// flushed to the disk and given the older file's permission bits (a new name
// gets what a new file gets), which takes the output's name only once it is
// written and closed whole; on any failure it is removed, and whatever had the
// name before is untouched. The folder itself is flushed once at the end of
// the run (FinishOutputs). A link with the output's name is replaced, never
// written through. The name is left alone, and the write reported as failed,
// when it is held by a directory, a FIFO, a device or a read-only file, or
// when it may be the image being read (ImageGuard).
//
// Every step goes through the workspace's OutputFiles (platform/output_files.h).
#ifndef D88CUT_TOOL_OUTPUT_FILE_H
#define D88CUT_TOOL_OUTPUT_FILE_H

#include <cstdint>
#include <span>

#include "d88/file_source.h"
#include "tool/tool_state.h"

namespace d88cut {

// Temporary names start with this, which no output name does.
inline constexpr char TemporaryPrefix[] = ".d88cut-";

// What the guard knows of the image file that `path` names and `file` has
// open: its identity, size and modification time, and its name when it lies
// in the current folder, where the outputs go. An image whose identity cannot
// be read guards against every output.
ImageGuard GuardOf(const d88::FileSource& file, const char* path);

// Writes `bytes` as the file `name` in the current directory. False, after a
// diagnostic on the workspace's error stream, when it was not written.
bool WriteOutput(const Workspace& workspace, const char* name, std::span<const std::uint8_t> bytes);

// Flushes the current folder once, after the outputs of a run, so that its
// renames survive a crash. False, after a diagnostic, when it could not be.
bool FinishOutputs(const Workspace& workspace);

}  // namespace d88cut

#endif  // D88CUT_TOOL_OUTPUT_FILE_H

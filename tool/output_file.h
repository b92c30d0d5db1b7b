// Writing one output file so that nothing is lost on the way.
//
// The bytes go to a new temporary file in the same folder, which takes the
// output's name only once it is written and closed whole; on any failure it
// is removed, and whatever had the name before is untouched. A link with the
// output's name is replaced, never written through. The name is left alone,
// and the write reported as failed, when it is held by a directory, a FIFO, a
// device or a read-only file, or when it leads to the image being read.
#ifndef D88CUT_TOOL_OUTPUT_FILE_H
#define D88CUT_TOOL_OUTPUT_FILE_H

#include <cstdint>
#include <span>

#include "tool/tool_state.h"

namespace d88cut {

// Temporary names start with this, which no output name does.
inline constexpr char TemporaryPrefix[] = ".d88cut-";

// Writes `bytes` as the file `name` in the current directory. False, after a
// diagnostic on the workspace's error stream, when it was not written.
bool WriteOutput(const Workspace& workspace, const char* name, std::span<const std::uint8_t> bytes);

}  // namespace d88cut

#endif  // D88CUT_TOOL_OUTPUT_FILE_H

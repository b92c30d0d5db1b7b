// The per-disk step of d88cut's walk: the boot sector read into the
// workspace's buffer, the disk's message, then its cuts.
#ifndef D88CUT_TOOL_RECOGNISE_DISK_H
#define D88CUT_TOOL_RECOGNISE_DISK_H

#include <cstdint>

#include "tool/tool_state.h"

namespace d88cut {

// Reads the boot sector of the selected disk (disk `index` of the
// directory) into the workspace's buffer, prints which disk of the set it
// is, counts it and runs its cuts. Silent for any other disk. False when an
// output file could not be written or a read of a cut failed.
[[nodiscard]] bool RecogniseDisk(const Workspace& workspace, CutTally& tally, std::int32_t index);

}  // namespace d88cut

#endif  // D88CUT_TOOL_RECOGNISE_DISK_H
